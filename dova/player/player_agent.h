// PlayerAgent: the player, from its start-up through its per-cycle decisions
#ifndef DOVA_PLAYER_PLAYER_AGENT_H
#define DOVA_PLAYER_PLAYER_AGENT_H

#include <dova/common/soccer_agent.h>
#include <dova/common/time_stamp.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/action_effector.h>
#include <dova/player/debug_client.h>
#include <dova/player/player_config.h>
#include <dova/player/view_mode.h>
#include <dova/player/world_model.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace dova {

class ArmAction;
class AudioSensor;
class FreeformParser;
class FullstateSensor;
class NeckAction;
class SayMessage;
class SayMessageParser;
class SeeState;
class SenseBodySensor;
class SoccerIntention;
class ViewAction;
class VisualSensor;

/*!
  \brief a task the agent runs once per action cycle until it says it is
  finished.
 */
class PeriodicCallback {
public:
    bool finished;

    PeriodicCallback()
        : finished( false )
    {}

    virtual ~PeriodicCallback()
    {}

    virtual void execute() = 0;
};

/*!
  \brief the player's per-cycle driver.

  It connects and introduces itself, dispatches every server message by its
  prefix, keeps the server time, decides once per (sub-)cycle and sends the
  cycle's commands in one datagram. The team supplies decide().
 */
class PlayerAgent
    : public SoccerAgent {
public:
    //! the clock the decision timing reads; replaceable for tests and replays
    typedef std::function< TimeStamp() > Clock;

    class Impl;

private:
    friend class Impl;

    std::unique_ptr< Impl > M_impl;

protected:
    PlayerConfig M_config;
    DebugClient M_debug_client;
    WorldModel M_worldmodel;
    WorldModel M_fullstate_worldmodel;
    ActionEffector M_effector;

    std::vector< std::shared_ptr< PeriodicCallback > > M_pre_action_callbacks;
    std::vector< std::shared_ptr< PeriodicCallback > > M_post_action_callbacks;

public:
    PlayerAgent();
    ~PlayerAgent() override;

    PlayerAgent( const PlayerAgent & ) = delete;
    PlayerAgent & operator=( const PlayerAgent & ) = delete;

    //! says goodbye to a live server and reports the end
    void finish();

    /*!
      \brief the run came to its proper end: the referee ended the game,
      or the whole offline log was replayed and held at least one server
      message the player knows. Every other end of the client loop (no
      server, a refused or failed start, a silent server, a log that could
      not be read or written, a log with nothing to replay) is a failure.
     */
    bool endedNormally() const;

    /*!
      \brief a log the player wrote (the offline client log, the debug log,
      the debug server's ".dcl" file) stopped being written during the run,
      e.g. on a full disk. The run went on; its end is a failure all the same.
     */
    bool lostALog() const;

    //! dispatches one server message by its prefix
    void parse( const char * msg );

    //! the action cycle: world update, decision, actions, the datagram
    void action();

    /*!
      \brief hands one recorded message to the agent as if it had arrived
      alone, then applies the decision rule of a received burst.
      Used to replay captured messages without a server.
     */
    void replayMessage( const char * msg );

    void setClock( Clock clock );

    /*!
      \brief installs one handler for SIGINT, SIGTERM and SIGHUP, which
      calls onStopSignal. The client loop's next handler call says goodbye
      and ends the loop. The program then prints "Killed. Exiting..." and
      exits with status 1 (see stopRequested()).
     */
    static void installSignalHandlers();

    /*!
      \brief what a stop signal's handler does (async-signal-safe): records
      the stop for the loop and, as a last resort, arms SIGALRM to end the
      process with status 1 about a second later. The loop disarms it when
      it takes the stop, putting back the SIGALRM action and pending alarm
      that were there before; only a decision that does not return lets it
      fire. A signal after the loop took the stop is only recorded: the
      finishing (goodbye, log flushes, "finished.") is not cut short.
     */
    static void onStopSignal( int sig );

    //! a stop signal has arrived
    static bool stopRequested();

    //! the stop without the alarm; for callers that stop the agent themselves
    static void requestStop();
    //! forgets the stop and takes back its alarm
    static void clearStopRequest();

    // what the team layer reads
    const WorldModel & world() const { return M_worldmodel; }
    const WorldModel & fullstateWorld() const { return M_fullstate_worldmodel; }
    const ActionEffector & effector() const { return M_effector; }
    const PlayerConfig & config() const { return M_config; }
    DebugClient & debugClient() { return M_debug_client; }
    const SeeState & seeState() const;
    const TimeStamp & bodyTimeStamp() const;
    const TimeStamp & seeTimeStamp() const;
    const SenseBodySensor & bodySensor() const;
    const VisualSensor & visualSensor() const;
    const AudioSensor & audioSensor() const;
    const FullstateSensor & fullstateSensor() const;

    //! the agent's own copy of the referee's play mode
    const GameMode & gameMode() const;
    //! the server time of the latest message
    const GameTime & currentTime() const;
    const GameTime & lastDecisionTime() const;
    bool isServerCycleStopped() const;
    //! init and reconnect replies that came after the introduction and were dropped
    std::size_t droppedReplyCount() const;

    void setFreeformParser( std::shared_ptr< FreeformParser > parser );
    void addSayMessageParser( std::shared_ptr< SayMessageParser > parser );
    void removeSayMessageParser( const char header );

    // command requests; true when registered
    bool doDash( const double power,
                 const AngleDeg & rel_dir = 0.0 );
    bool doTurn( const AngleDeg & moment );
    bool doKick( const double power,
                 const AngleDeg & rel_dir );
    bool doTackle( const double power_or_dir,
                   const bool foul );
    bool doMove( const double x,
                 const double y );
    bool doCatch();
    bool doTurnNeck( const AngleDeg & moment );
    bool doChangeView( const ViewWidth & width );
    bool doPointto( const double x,
                    const double y );
    bool doPointtoOff();
    bool doAttentionto( const int side,
                        const int unum );
    bool doAttentiontoOff();

    //! takes the message over
    void addSayMessage( SayMessage * message );
    void removeSayMessage( const char header );

    // the agent takes over what it is given; null clears the slot
    void setNeckAction( NeckAction * action );
    void setViewAction( ViewAction * action );
    void setArmAction( ArmAction * action );
    void setIntention( SoccerIntention * intention );
    bool doIntention();

    void addPreActionCallback( const std::shared_ptr< PeriodicCallback > & cb );
    void addPostActionCallback( const std::shared_ptr< PeriodicCallback > & cb );

protected:
    bool configure( CmdLineParser & cmd_parser ) override;
    bool handleStart() override;
    bool handleStartOffline() override;
    void handleMessage() override;
    void handleMessageOffline() override;
    void handleTimeout( const int timeout_count,
                        const int waited_msec ) override;
    void handleExit() override;
    int intervalsToWait( const int timeout_count,
                         const long waited_msec ) const override;

    /*!
      \brief "(init <side> <unum> <play mode>)" when an init was sent,
      "(reconnect <side> <play mode>)" when a reconnect was: whole, and
      nothing else
     */
    bool isIntroductionAnswer( const char * msg ) const override;

    //! the team's decision
    virtual void decide() = 0;

    virtual void communicate() {}
    virtual void onActionStart() {}
    virtual void onActionEnd() {}
    virtual void onServerParam() {}
    virtual void onPlayerParam() {}
    virtual void onPlayerType() {}

    //! on a stop request: says goodbye and ends the client loop
    bool handleStopRequest() override;
};

}  // namespace dova

#endif
