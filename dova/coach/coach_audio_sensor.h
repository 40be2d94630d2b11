// What the online coach hears: its players' say messages and the trainer.
#ifndef DOVA_COACH_COACH_AUDIO_SENSOR_H
#define DOVA_COACH_COACH_AUDIO_SENSOR_H

#include <dova/common/game_time.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dova {

class SayMessageParser;

/*!
  \brief keeps the own team's say messages of the latest hearing time and
  decodes them with the registered say-message parsers.

  Until the team name is set no player message is read; opponents' messages
  are dropped.
*/
class CoachAudioSensor {
public:
    struct PlayerMessage {
        int unum_;
        double dir_;  //!< always 0: the coach hears without direction
        std::string message_;

        PlayerMessage( const int unum, const double dir, const std::string & message )
            : unum_( unum ), dir_( dir ), message_( message )
        {
        }
    };

private:
    std::string M_team_name;  //!< in double quotes, as the hear message writes it
    std::map<char, std::shared_ptr<SayMessageParser>> M_say_message_parsers;

    GameTime M_teammate_message_time;
    std::vector<PlayerMessage> M_teammate_messages;

    GameTime M_trainer_message_time;
    std::string M_trainer_message;

public:
    CoachAudioSensor();

    void setTeamName( const std::string & team_name );

    void addParser( const std::shared_ptr<SayMessageParser> & parser );
    void removeParser( const char header );

    //! one "(hear " message whose sender is a player
    void parsePlayerMessage( const char * msg, const GameTime & current );

    //! one "(hear " message of the trainer
    void parseTrainerMessage( const char * msg, const GameTime & current );

    const GameTime & teammateMessageTime() const { return M_teammate_message_time; }
    const std::vector<PlayerMessage> & teammateMessages() const { return M_teammate_messages; }
    const GameTime & trainerMessageTime() const { return M_trainer_message_time; }
    const std::string & trainerMessage() const { return M_trainer_message; }

private:
    void parseTeammateMessage( const PlayerMessage & message );
};

}  // namespace dova

#endif
