// Parser and holder of the hear messages that carry text: other players'
// voices, our online coach's and the trainer's messages.

#ifndef DOVA_PLAYER_AUDIO_SENSOR_H
#define DOVA_PLAYER_AUDIO_SENSOR_H

#include <dova/common/game_time.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dova {

class FreeformParser;
class SayMessageParser;

class AudioSensor {
public:
    struct PlayerMessage {
        int unum = -1;  // -1 when the voice came without a number
        double dir = 0.0;
        std::string str;

        PlayerMessage() { str.reserve( 10 ); }
    };

    typedef std::map<char, std::shared_ptr<SayMessageParser>> ParserMap;
    typedef std::vector<PlayerMessage> PlayerMessageCont;

    AudioSensor();

    void addSayMessageParser( std::shared_ptr<SayMessageParser> parser );
    void removeParser( char header );
    void setFreeformParser( std::shared_ptr<FreeformParser> parser );

    // Each takes the whole NUL-terminated message beginning with "(hear ".
    void parsePlayerMessage( const char * msg, const GameTime & current );
    void parseCoachMessage( const char * msg, const GameTime & current );
    void parseTrainerMessage( const char * msg, const GameTime & current );

    // Walks a teammate's said text through the registered parsers.
    void parseTeammateMessage( const PlayerMessage & message );

    const ParserMap & parsers() const { return M_parsers; }
    const std::shared_ptr<FreeformParser> & freeformParser() const { return M_freeform_parser; }
    const GameTime & teammateMessageTime() const { return M_teammate_message_time; }
    const PlayerMessageCont & teammateMessages() const { return M_teammate_messages; }
    const GameTime & opponentMessageTime() const { return M_opponent_message_time; }
    const PlayerMessageCont & opponentMessages() const { return M_opponent_messages; }
    const GameTime & freeformMessageTime() const { return M_freeform_message_time; }
    const std::string & freeformMessage() const { return M_freeform_message; }
    const GameTime & trainerMessageTime() const { return M_trainer_message_time; }
    const std::string & trainerMessage() const { return M_trainer_message; }

private:
    ParserMap M_parsers;
    std::shared_ptr<FreeformParser> M_freeform_parser;

    GameTime M_teammate_message_time;
    PlayerMessageCont M_teammate_messages;

    GameTime M_opponent_message_time;
    PlayerMessageCont M_opponent_messages;

    GameTime M_freeform_message_time;
    std::string M_freeform_message;

    GameTime M_trainer_message_time;
    std::string M_trainer_message;
};

}  // namespace dova

#endif
