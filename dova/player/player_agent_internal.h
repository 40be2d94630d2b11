// The player agent's private state and helpers, shared by its source files;
// not part of the interface.

#ifndef DOVA_PLAYER_PLAYER_AGENT_INTERNAL_H
#define DOVA_PLAYER_PLAYER_AGENT_INTERNAL_H

#include <dova/player/player_agent.h>

#include <dova/common/game_mode.h>
#include <dova/common/server_param.h>
#include <dova/player/audio_sensor.h>
#include <dova/player/body_sensor.h>
#include <dova/player/fullstate_sensor.h>
#include <dova/player/see_state.h>
#include <dova/player/visual_sensor.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace dova {
namespace player_agent_internal {

// Compares only as many characters as the prefix has, so msg may be longer; an empty prefix
// matches anything.
inline bool
starts_with( const char * msg,
             const char * prefix )
{
    return std::strncmp( msg, prefix, std::strlen( prefix ) ) == 0;
}

//! the server's slow-down factor as a divisor: never below 1
inline long
slow_down_factor()
{
    // A factor of 0 or less becomes 1, so it can be used as a divisor.
    return std::max( 1, ServerParam::instance().slowDownFactor() );
}

}  // namespace player_agent_internal

// The shared state behind PlayerAgent, used by its separate source files; agent_ points back to
// the owning agent to reach its client, config, effector and world models.
class PlayerAgent::Impl {
public:
    PlayerAgent & agent_;

    // Set by parse on "(think)", cleared after the decision it triggers.
    bool think_received_;
    // Starts true, so cycle 0's sense_body messages count as stopped steps until the first referee
    // mode refreshes it.
    bool server_cycle_stopped_;
    // Starts at cycle -1, so no real time equals it before the first decision.
    GameTime last_decision_time_;
    GameTime current_time_;
    int clang_min_;
    int clang_max_;
    GameMode game_mode_;
    // Counted by dropUnaskedReply, read by droppedReplyCount.
    std::size_t dropped_reply_count_;
    bool finish_reported_;  //!< "finished." was printed
    //! server messages of a known kind dispatched, "(think)" marks aside
    std::size_t dispatched_count_;

    SenseBodySensor body_;
    VisualSensor visual_;
    AudioSensor audio_;
    FullstateSensor fullstate_;

    // Set by analyzeSenseBody; analyzeSee measures the see's delay from it.
    TimeStamp body_time_stamp_;
    TimeStamp see_time_stamp_;

    SeeState see_state_;

    std::shared_ptr< ArmAction > arm_action_;
    std::shared_ptr< NeckAction > neck_action_;
    std::shared_ptr< ViewAction > view_action_;
    std::shared_ptr< SoccerIntention > intention_;

    // When set, now() takes its time from it; otherwise from the current time.
    Clock clock_;

    explicit Impl( PlayerAgent & agent )
        : agent_( agent ),
          think_received_( false ),
          server_cycle_stopped_( true ),
          last_decision_time_( -1, 0 ),
          current_time_( 0, 0 ),
          clang_min_( 0 ),
          clang_max_( 0 ),
          dropped_reply_count_( 0 ),
          finish_reported_( false ),
          dispatched_count_( 0 )
    {}

    TimeStamp now() const
    {
        if ( clock_ )
        {
            return clock_();
        }
        TimeStamp t;
        t.SetCurrent();
        return t;
    }

    // report prefixes
    std::ostream & shortPrefix( std::ostream & os ) const
    {
        return os << agent_.config().teamName() << ": ";
    }

    // Uses the world's time, which can lag current_time_; currentPrefix shows current_time_
    // instead.
    std::ostream & longPrefix( std::ostream & os ) const
    {
        return os << agent_.world().ourTeamName() << ' '
                  << agent_.world().self().unum() << ": "
                  << agent_.world().time();
    }

    std::ostream & currentPrefix( std::ostream & os ) const
    {
        return os << agent_.config().teamName() << ' '
                  << agent_.world().self().unum() << ": "
                  << current_time_;
    }

    std::string logPathPrefix() const;

    void sendInitCommand();
    void sendSettingCommands();
    void sendByeCommand();
    //! false when one could not be opened: the player has left then
    bool openOutputs();
    bool openOfflineLog();

    void afterMessages( const GameTime & start_time,
                        const int counter );

    // False when no cycle in 0..MAX_CYCLE could be read; callers then drop the message.
    bool analyzeCycle( const char * msg,
                       const bool by_sense_body );
    void updateCurrentTime( const long new_cycle,
                            const bool by_sense_body );
    void updateServerStatus();

    //! the server's reply to the init or reconnect command has been taken
    bool introduced() const
    {
        // The side is 0 until the init or reconnect reply sets it; parse uses this to drop later
        // replies.
        return agent_.world().ourSide() != 0;
    }

    void analyzeInit( const char * msg );
    void dropUnaskedReply( const char * msg );
    void analyzeSenseBody( const char * msg );
    void analyzeSee( const char * msg );
    void analyzeFullstate( const char * msg );
    void analyzeServerParam( const char * msg );
    void analyzePlayerParam( const char * msg );
    void analyzePlayerType( const char * msg );
    void analyzeChangePlayerType( const char * msg );

    void analyzeHear( const char * msg );
    void analyzeReferee( const char * msg );
    void analyzePlayerMessage( const char * msg );
    void analyzeOurCoachMessage( const char * msg );
    void analyzeOpponentCoachMessage( const char * msg );
    void analyzeTrainerMessage( const char * msg );
    void analyzeOk( const char * msg );
    void analyzeError( const char * msg );
    void analyzeWarning( const char * msg );
    void analyzeScore( const char * msg );

    bool isDecisionTiming( const long msec_from_sense,
                           const int timeout_count );
    long timeoutsUntilDecisionTiming( const long msec_from_sense,
                                      const int timeout_count,
                                      const long interval_msec ) const;
    long msecFromSenseBody() const;
    //! the silence after which the server counts as down
    long serverWaitLimitMSec() const;
    void sendViewMode( const ViewWidth & width,
                       const ViewQuality & quality,
                       const char * tag );
    void adjustSeeSynchNormalMode();
    void adjustSeeSynchSynchMode();

    bool isTacklePeriod( const char * op );

    void doArmAction();
    void doViewAction();
    void doNeckAction();

    void writeDebugOutput();

    static void runCallbacks( std::vector< std::shared_ptr< PeriodicCallback > > & callbacks );
};

}  // namespace dova

#endif
