// The library's online coach.
#ifndef DOVA_COACH_COACH_AGENT_H
#define DOVA_COACH_COACH_AGENT_H

#include <dova/coach/coach_debug_client.h>
#include <dova/coach/coach_options.h>
#include <dova/coach/global_world_model.h>
#include <dova/common/soccer_agent.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dova {

class AudioMemory;
class CoachAudioSensor;
class CoachCommand;
class CoachVisualSensor;
class GameTime;
class SayMessageParser;
class TeamGraphic;

/*!
  \brief the online coach: connects to the server's coach port, follows the
  game from the full-field view, the referee and its players' messages, and
  calls actionImpl at most once per game time.

  A concrete coach derives from it, implements actionImpl and acts through
  the do... operations.
*/
class CoachAgent : public SoccerAgent {
public:
    using TileIndex = std::pair<int, int>;

private:
    class Impl;
    friend class Impl;

    std::unique_ptr<Impl> M_impl;

protected:
    CoachOptions M_config;
    CoachDebugClient M_debug_client;
    GlobalWorldModel M_world;
    std::set<TileIndex> M_team_graphic_ok_set;  //!< tiles the server acknowledged

public:
    CoachAgent();
    ~CoachAgent() override;

    CoachAgent( const CoachAgent & ) = delete;
    CoachAgent & operator=( const CoachAgent & ) = delete;

    const CoachOptions & config() const { return M_config; }
    const GlobalWorldModel & world() const { return M_world; }
    CoachDebugClient & debugClient() { return M_debug_client; }
    const CoachVisualSensor & visualSensor() const;
    const CoachAudioSensor & audioSensor() const;
    //! the memory the world model reads; build say-message parsers on it
    const std::shared_ptr<AudioMemory> & audioMemory() const;
    //! the agent's own game time: the cycle and the count of stopped sub-cycles
    const GameTime & currentTime() const;
    const std::set<TileIndex> & teamGraphicOkSet() const { return M_team_graphic_ok_set; }

    //! writes the command's text and sends it; an empty text is not sent
    bool sendCommand( const CoachCommand & com );

    bool doCheckBall();
    bool doLook();
    bool doTeamNames();
    bool doEye( const bool on );
    bool doChangePlayerType( const int unum, const int type );
    //! one change command per pair; the result of the last
    bool doChangePlayerTypes( const std::vector<std::pair<int, int>> & types );
    //! a freeform message, or the old say form below version 7
    bool doSayFreeform( const std::string & message );
    //! one tile; at most max_team_graphic_per_cycle tries per game time
    bool doTeamGraphic( const int x, const int y, const TeamGraphic & team_graphic );

    void addSayMessageParser( const std::shared_ptr<SayMessageParser> & parser );
    void removeSayMessageParser( const char header );

protected:
    bool configure( CmdLineParser & cmd_parser ) override;
    bool handleStart() override;
    bool handleStartOffline() override;
    void handleMessage() override;
    void handleMessageOffline() override;
    void handleTimeout( const int timeout_count, const int waited_msec ) override;
    void handleExit() override;

    //! the concrete coach's decision
    virtual void actionImpl() = 0;

    virtual void onServerParam() {}
    virtual void onPlayerParam() {}
    virtual void onPlayerType() {}
};

}  // namespace dova

#endif
