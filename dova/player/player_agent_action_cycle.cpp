// The player agent's decision timing and action cycle.

#include <dova/player/player_agent.h>
#include <dova/player/player_agent_internal.h>

#include <dova/action/arm_action.h>
#include <dova/action/neck_action.h>
#include <dova/action/view_action.h>
#include <dova/common/basic_client.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/common/version.h>
#include <dova/player/player_command.h>
#include <dova/player/see_state.h>

#include <algorithm>
#include <limits>
#include <iostream>
#include <sstream>

namespace dova {

using namespace player_agent_internal;

namespace {

// after the goodbye (or any end of the run) the server hears nothing more,
// however many of its messages are still being read
void
send_while_alive( BasicClient * client,
                  const std::string & text )
{
    // Each send goes through this check, so a missing client or a server already marked as not
    // alive gets no text, whatever the caller is in the middle of.
    if ( client
         && client->isServerAlive() )
    {
        client->sendText( text.c_str() );
    }
}

}  // namespace

// The client loop calls this when no message came within its interval. The order matters: a
// pending stop is handled first, then the server-down check, and only then can a decision run from
// a time-out.
void
PlayerAgent::handleTimeout( const int timeout_count,
                            const int waited_msec )
{
    if ( ! M_client )
    {
        std::cerr << "dova/player/player_agent"
                  << " (handleTimeout) Client is not registered." << std::endl;
        return;
    }

    // A stop says goodbye and ends the loop, so no decision or server-down report may follow it.
    if ( handleStopRequest() )
    {
        return;
    }

    // This is -1 until a sense_body has been timed, which makes the decision rules below say no.
    const long msec_from_sense = M_impl->msecFromSenseBody();

    debugLog.addText( Logger::SYSTEM,
                      "----- Timeout. msec from sense_body = [%ld] ms. Timeout count = %d",
                      msec_from_sense / slow_down_factor(), timeout_count );

    // The limit is already scaled by the slow-down factor. Marking the server as not alive stops
    // every later send_while_alive.
    if ( M_impl->serverWaitLimitMSec() < waited_msec )
    {
        std::cout << M_worldmodel.ourTeamName() << ' '
                  << M_worldmodel.self().unum() << ": "
                  << "waited " << ( waited_msec / 1000 )
                  << " seconds. server down??" << std::endl;
        M_client->setServerAlive( false );
        return;
    }

    if ( M_impl->isDecisionTiming( msec_from_sense, timeout_count ) )
    {
        debugLog.addText( Logger::SYSTEM,
                          "----- TIMEOUT DECISION !! [%ld]ms from sense_body",
                          msec_from_sense / slow_down_factor() );
        action();
    }
}

// This tells the client how many intervals it may sleep before calling handleTimeout again. It
// picks the sooner of two moments: the time-out that passes the server wait limit, and the first
// time-out at which isDecisionTiming could say yes.
int
PlayerAgent::intervalsToWait( const int timeout_count,
                              const long waited_msec ) const
{
    if ( ! M_client
         || stopRequested() )
    {
        // With no client, or with a stop pending, the loop wakes at every interval so the stop is
        // taken at once.
        return 1;
    }

    // Clamping to at least 1 keeps the divisions below from dividing by zero.
    const long interval = std::max( 1L, M_client->intervalMSec() );

    // the time-out at which the server counts as down
    const long wait_limit = M_impl->serverWaitLimitMSec();
    // The +1 is needed because handleTimeout only gives up when the waited time is strictly
    // greater than the limit. For example, a limit of 5000, 4980 waited and an interval of 10 give
    // 20 / 10 + 1 = 3.
    long timeouts = std::max( 0L, wait_limit - waited_msec ) / interval + 1;

    timeouts = std::min( timeouts,
                         M_impl->timeoutsUntilDecisionTiming( M_impl->msecFromSenseBody(), timeout_count, interval ) );

    // The result is kept between 1 and 1000000, so the "never" from the decision count cannot
    // overflow the int.
    return static_cast< int >( std::max( 1L, std::min( timeouts, 1000000L ) ) );
}

long
PlayerAgent::Impl::msecFromSenseBody() const
{
    // A non-positive seconds field means no sense_body has been stamped yet.
    if ( body_time_stamp_.sec() <= 0 )
    {
        return -1L;
    }
    return static_cast< long >( now().msecFromInt( body_time_stamp_ ) );
}

long
PlayerAgent::Impl::serverWaitLimitMSec() const
{
    // a slowed server is silent longer, as long as its cycle is longer
    const ServerParam & SP = ServerParam::instance();
    // A synch-mode server is not slowed, so its limit is not stretched.
    const long factor = ( SP.synchMode() ? 1L : slow_down_factor() );
    // For example, 5 configured seconds and a slow-down factor of 2 give 10000 ms.
    const long limit = static_cast< long >( agent_.config().serverWaitSeconds() ) * 1000L * factor;
    // the client tells the waited time as an int: a longer limit would never pass
    return std::min( limit, static_cast< long >( std::numeric_limits< int >::max() ) - 1L );
}

/*!
  The first of the coming time-outs at which isDecisionTiming can say yes,
  counted from now: the rules below follow it one by one. Nothing but a
  message changes what they read, except the time-out count and the time
  since the sense_body, so until a message comes the earlier time-outs
  would only count.
 */
long
PlayerAgent::Impl::timeoutsUntilDecisionTiming( const long msec_from_sense,
                                                const int timeout_count,
                                                const long interval_msec ) const
{
    const long never = std::numeric_limits< long >::max();
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent_.world();

    // Each early return mirrors the same early return in isDecisionTiming. Synch mode never
    // decides on a time-out.
    if ( SP.synchMode() ) return never;
    if ( msec_from_sense < 0 ) return never;
    if ( current_time_ == last_decision_time_ ) return never;
    if ( wm.self().unum() == -1 ) return never;
    // A see for this cycle has already arrived, so the very next time-out decides.
    if ( current_time_ == wm.seeTime() ) return 1;

    // the sense_body of the new cycle is awaited for two time-outs
    long first = 1;
    if ( last_decision_time_ == wm.senseBodyTime() )
    {
        // isDecisionTiming refuses while the count is at most 2, and each later time-out raises
        // the count by one. From count 1, that means 3 - 1 = 2 more time-outs.
        first = std::max( 1L, 3L - timeout_count );
    }

    if ( see_state_.isSynch()
         && see_state_.cyclesTillNextSee() > 0 )
    {
        // A synch view with no see due this cycle decides at the first time-out the sense_body
        // wait allows.
        return first;
    }

    const long thr = ( see_state_.isSynch()
                           ? agent_.config().waitTimeThrSynchView()
                           : agent_.config().waitTimeThrNosynchView() )
                     * slow_down_factor();
    // The milliseconds are whole ones, taken again at each time-out; one
    // of slack keeps the wake-up at or before the time-out that decides.
    const long remaining = thr - 1 - msec_from_sense;
    // This is a ceiling division. For example, a threshold of 30, 12 ms since the sense_body and
    // an interval of 10 give remaining 17, so 2 time-outs.
    const long by_wait = ( remaining <= 0 ? 1L : ( remaining + interval_msec - 1 ) / interval_msec );
    return std::max( first, by_wait );
}

// Called on each time-out. It returns true when the cycle's decision should run now instead of
// waiting longer for a see.
bool
PlayerAgent::Impl::isDecisionTiming( const long msec_from_sense,
                                     const int timeout_count )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent_.world();

    if ( SP.synchMode() ) return false;
    if ( msec_from_sense < 0 ) return false;
    // A decision has already been made for this server time.
    if ( current_time_ == last_decision_time_ ) return false;
    if ( wm.self().unum() == -1 ) return false;
    if ( current_time_ == wm.seeTime() ) return true;

    // After deciding on the latest sense_body, the next cycle's sense_body is awaited for up to
    // two time-outs before any decision.
    if ( last_decision_time_ == wm.senseBodyTime()
         && timeout_count <= 2 )
    {
        debugLog.addText( Logger::SYSTEM,
                          "(isDecisionTiming) last_decision_time=(%ld,%ld) is same as last_sense_body=(%ld,%ld)",
                          static_cast< long >( last_decision_time_.cycle() ),
                          static_cast< long >( last_decision_time_.stopped() ),
                          static_cast< long >( wm.senseBodyTime().cycle() ),
                          static_cast< long >( wm.senseBodyTime().stopped() ) );
        return false;
    }

    // With a synch view, no see is coming this cycle, so waiting longer gains nothing.
    if ( see_state_.isSynch()
         && see_state_.cyclesTillNextSee() > 0 )
    {
        debugLog.addText( Logger::SYSTEM,
                          "(isDicisionTiming) estimated cycles till next see ----- %d",
                          see_state_.cyclesTillNextSee() );
        return true;
    }

    const long factor = slow_down_factor();
    const long thr = ( see_state_.isSynch()
                           ? agent_.config().waitTimeThrSynchView()
                           : agent_.config().waitTimeThrNosynchView() );
    // The threshold is scaled by the slow-down factor, as in timeoutsUntilDecisionTiming.
    if ( msec_from_sense < thr * factor )
    {
        return false;
    }

    // The warning is printed unless synch see mode still has the current time within the server's
    // see offset. The decision goes ahead either way.
    if ( see_state_.isSynch()
         && ! ( SeeState::synchSeeMode()
                && msec_from_sense <= SP.synchSeeOffset() * factor ) )
    {
        currentPrefix( std::cout ) << " over offset - " << msec_from_sense
                                   << "   server response delayed??" << std::endl;
    }

    debugLog.addText( Logger::SYSTEM, "(isDecisionTiming) over offset - %ld", msec_from_sense );
    return true;
}

// Sends change_view at once instead of in the cycle's datagram. It then counts the command in the
// effector and updates the world model and see state, so they agree with what the server was told.
void
PlayerAgent::Impl::sendViewMode( const ViewWidth & width,
                                 const ViewQuality & quality,
                                 const char * tag )
{
    std::ostringstream os;
    PlayerChangeViewCommand( width, quality, agent_.config().version() ).print( os );
    const std::string text = os.str();

    send_while_alive( agent_.M_client, text );
    debugLog.addText( Logger::SYSTEM, "---- send[%s]%s", text.c_str(), tag );

    agent_.M_effector.incCommandCount( PlayerCommand::CHANGE_VIEW );
    agent_.M_worldmodel.setSelfViewMode( width, quality );
    see_state_.setViewMode( width, quality );
}

void
PlayerAgent::Impl::adjustSeeSynchNormalMode()
{
    if ( see_state_.isSynch() )
    {
        return;
    }

    const WorldModel & wm = agent_.world();

    // A see-count pattern taken as aligned sets the 0-ms timing and switches to normal width with
    // high quality.
    if ( see_state_.hasSeeCountPattern23() )
    {
        debugLog.addText( Logger::SYSTEM, "(adjustSeeSynchNormalMode) see count is synch case" );
        see_state_.setTiming( SeeState::TIME_0_00 );
        sendViewMode( ViewWidth::NORMAL, ViewQuality::HIGH, " see sync" );
        longPrefix( std::cout ) << "  see synch." << std::endl;
        return;
    }

    // During play on, no synch is attempted; only low quality is raised to high.
    if ( wm.gameMode().type() == GameMode::PlayOn )
    {
        if ( wm.self().viewQuality() == ViewQuality::LOW )
        {
            sendViewMode( ViewWidth::NARROW, ViewQuality::HIGH, " no sync. change to high" );
        }
        return;
    }

    // Outside play on, narrow width with low quality is set up as the starting mode for reaching
    // synch.
    if ( wm.self().viewWidth() != ViewWidth::NARROW
         || wm.self().viewQuality() != ViewQuality::LOW )
    {
        sendViewMode( ViewWidth::NARROW, ViewQuality::LOW, " prepare see sync" );
        longPrefix( std::cerr ) << "  prepare see synch" << std::endl;
    }
}

void
PlayerAgent::Impl::adjustSeeSynchSynchMode()
{
    if ( see_state_.isSynch() )
    {
        return;
    }

    const WorldModel & wm = agent_.world();

    // This is the synch-mode counterpart of the normal-mode adjustment, with its own pattern,
    // timing and narrow width.
    if ( see_state_.hasSeeCountPattern2323() )
    {
        see_state_.setTiming( SeeState::TIME_50_0 );
        sendViewMode( ViewWidth::NARROW, ViewQuality::HIGH, " synch_mode. see synch" );
        longPrefix( std::cout ) << "  see synch." << std::endl;
        return;
    }

    if ( wm.gameMode().type() == GameMode::PlayOn )
    {
        if ( wm.self().viewQuality() == ViewQuality::LOW )
        {
            sendViewMode( ViewWidth::NARROW, ViewQuality::HIGH, " synch_mode. no sync. change to high" );
        }
        return;
    }

    if ( wm.self().viewWidth() != ViewWidth::NARROW
         && wm.self().viewQuality() != ViewQuality::LOW )
    {
        sendViewMode( ViewWidth::NARROW, ViewQuality::LOW, " synch_mode. prepare see sync" );
        longPrefix( std::cerr ) << "  prepare see synch" << std::endl;
    }
}

// A callback may push new callbacks during execute. Walking by index with the size read again each
// time runs those in the same pass. The copied shared_ptr keeps the callback alive even if the
// vector reallocates.
void
PlayerAgent::Impl::runCallbacks( std::vector< std::shared_ptr< PeriodicCallback > > & callbacks )
{
    // a callback may add others while it runs; walk by index
    for ( std::size_t i = 0; i < callbacks.size(); ++i )
    {
        std::shared_ptr< PeriodicCallback > cb = callbacks[i];
        cb->execute();
    }

    // Finished callbacks are removed only after every callback has run, so the walk's indexes stay
    // valid.
    callbacks.erase( std::remove_if( callbacks.begin(), callbacks.end(),
                                     []( const std::shared_ptr< PeriodicCallback > & cb )
                                     {
                                         return cb->finished;
                                     } ),
                     callbacks.end() );
}

void
PlayerAgent::action()
{
    Impl & impl = *M_impl;
    const TimeStamp start_time = impl.now();
    debugLog.addText( Logger::SYSTEM, "(action) start" );

    const ServerParam & SP = ServerParam::instance();

    // Think marks are written to the offline log only outside synch mode.
    if ( M_client
         && M_config.offlineLogging()
         && ! SP.synchMode() )
    {
        M_client->writeThinkMark();
    }

    Impl::runCallbacks( M_pre_action_callbacks );

    onActionStart();

    // A synch see was expected this cycle but did not come, so synch timing is dropped before the
    // world update.
    if ( impl.see_state_.isSynch()
         && impl.see_state_.cyclesTillNextSee() == 0
         && impl.current_time_ != M_worldmodel.seeTime() )
    {
        debugLog.addText( Logger::SYSTEM, "(action) missed see synch. action without see" );
        impl.longPrefix( std::cout ) << " missed see synch. action without see" << std::endl;
        impl.see_state_.setTiming( SeeState::TIME_NOSYNCH );
    }

    // The world model is brought to the current time before the effector is reset and decide()
    // reads it.
    M_worldmodel.updateJustBeforeDecision( M_effector, impl.current_time_ );
    if ( M_config.debugFullstate()
         && M_fullstate_worldmodel.isValid() )
    {
        M_fullstate_worldmodel.updateJustBeforeDecision( M_effector, impl.current_time_ );
    }

    // Clears the previous cycle's command state before decide() queues new commands.
    M_effector.reset();

    if ( SP.synchMode()
         && ! impl.see_state_.isSynch() )
    {
        impl.adjustSeeSynchSynchMode();
    }

    decide();

    // Arm, view and neck actions run after decide(), so they see what the decision queued. Each
    // slot empties as it runs.
    impl.doArmAction();
    impl.doViewAction();
    impl.doNeckAction();

    communicate();

    // Applies the queued commands' effects to the world model before the datagram is built.
    M_worldmodel.updateJustAfterDecision( M_effector );

    // The see state follows any view change the cycle made, so the next timing decisions read the
    // new mode.
    impl.see_state_.setViewMode( M_worldmodel.self().viewWidth(),
                                 M_worldmodel.self().viewQuality() );

    std::ostringstream os;
    M_effector.makeCommand( os );
    const std::string text = os.str();
    // An empty string means nothing was queued, and nothing is sent.
    if ( ! text.empty() )
    {
        debugLog.addText( Logger::SYSTEM, "---- send[%s]", text.c_str() );
        send_while_alive( M_client, text );
    }

    // From here on, isDecisionTiming refuses another decision until the server time moves on.
    impl.last_decision_time_ = impl.current_time_;

    debugLog.addText( Logger::SYSTEM, "(action) elapsed %lf [ms]",
                      impl.now().msecFrom( start_time ) );

    onActionEnd();

    Impl::runCallbacks( M_post_action_callbacks );

    impl.writeDebugOutput();

    // Commands are cleared only after the debug output, which reads the effector.
    M_effector.clearAllCommands();
}

void
PlayerAgent::Impl::writeDebugOutput()
{
    const PlayerConfig & config = agent_.config();
    // Without a debug server or debug logging, the debug client is cleared, so its contents do not
    // pile up from cycle to cycle.
    if ( config.debugServerConnect()
         || config.debugServerLogging() )
    {
        agent_.M_debug_client.writeAll( agent_.world(), agent_.M_effector );
    }
    else
    {
        agent_.M_debug_client.clear();
    }

    debugLog.flush();
}

}  // namespace dova
