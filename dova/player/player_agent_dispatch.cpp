// The player agent's dispatch of server messages by their prefix, and the server time.

#include <dova/player/player_agent.h>
#include <dova/player/player_agent_internal.h>

#include <dova/common/basic_client.h>
#include <dova/common/logger.h>
#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/common/text_scan.h>
#include <dova/common/version.h>
#include <dova/player/body_sensor.h>
#include <dova/player/fullstate_sensor.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/see_state.h>
#include <dova/player/visual_sensor.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace dova {

using namespace player_agent_internal;

// Reads server messages, routes each by its leading tag to an Impl analyzer, and decides when the
// agent acts. handleMessage reads every waiting message while the server is alive, then
// afterMessages warns about skipped cycles and calls action on a "(think)" mark or, outside synch
// mode, on a see of the current time. replayMessage and handleMessageOffline feed single messages
// through the same parse path. Sensor analyzers first pass the message to analyzeCycle, which
// reads the cycle and moves current_time_ through updateCurrentTime. Only then do they update the
// sensors, the see state and the world models, so every update is stamped with the new time.
void
PlayerAgent::handleMessage()
{
    // Without a registered client there is nothing to read, so no time moves and no decision is
    // made.
    if ( ! M_client )
    {
        std::cerr << "dova/player/player_agent"
                  << " (handleMessage) Client is not registered." << std::endl;
        return;
    }

    // When handleStopRequest reports true, this call neither reads nor decides.
    if ( handleStopRequest() )
    {
        return;
    }

    // The time before reading lets afterMessages see whether this batch moved the clock by more
    // than one cycle.
    const GameTime start_time = M_impl->current_time_;
    // Counts the messages read in this batch; the count appears only in the missed-action warning.
    int counter = 0;
    // a message may end the run (a goodbye, a failure): the rest is not read
    while ( M_client->isServerAlive()
            && M_client->receiveMessage() > 0 )
    {
        ++counter;
        parse( M_client->message().c_str() );
    }

    // If the server went down while reading, no decision is made on the partial batch.
    if ( ! M_client->isServerAlive() )
    {
        return;
    }
    M_impl->afterMessages( start_time, counter );
}

void
PlayerAgent::replayMessage( const char * msg )
{
    // One message is treated as a whole batch, so afterMessages gets a count of 1.
    const GameTime start_time = M_impl->current_time_;
    parse( msg );
    M_impl->afterMessages( start_time, 1 );
}

void
PlayerAgent::Impl::afterMessages( const GameTime & start_time,
                                  const int counter )
{
    // Warns when parsing moved time two or more cycles outside stopped time: start 10-0 and end
    // 12-0 gives 11 < 12, so a decision for cycle 11 may have been missed.
    if ( start_time.cycle() + 1 < current_time_.cycle()
         && start_time.stopped() == 0
         && current_time_.stopped() == 0 )
    {
        std::ostringstream os;
        os << agent_.world().ourTeamName() << ' '
           << agent_.world().self().unum() << ": "
           << "parser used several steps -- Missed an action?"
           << "  sensory counts= " << counter
           << "  start_time= " << start_time
           << "  end_time= " << current_time_;
        std::cout << os.str() << std::endl;
        debugLog.addText( Logger::SYSTEM, "%s", os.str().c_str() );
    }

    // A think mark wins over every other rule; the flag is cleared after acting so the next batch
    // needs a new mark.
    if ( think_received_ )
    {
        debugLog.addText( Logger::SYSTEM,
                          "(handleMessage) Got think message: decide action" );
        agent_.action();
        think_received_ = false;
        return;
    }

    // In synch mode only a think mark triggers a decision.
    if ( ServerParam::instance().synchMode() )
    {
        return;
    }

    // At most one decision per time: if the last decision was already made at this time, nothing
    // more happens.
    if ( current_time_ == last_decision_time_ )
    {
        return;
    }

    // In normal mode, a see whose time equals the current time is the cue to act.
    if ( current_time_ == agent_.world().seeTime() )
    {
        debugLog.addText( Logger::SYSTEM,
                          "(handleMessage) Got see info: decide action" );
        agent_.action();
    }
}

void
PlayerAgent::handleMessageOffline()
{
    if ( ! M_client )
    {
        std::cerr << "dova/player/player_agent"
                  << " (handleMessageOffline) Client is not registered." << std::endl;
        return;
    }

    if ( handleStopRequest() )
    {
        return;
    }

    // Offline, one message is taken per call, unlike the online loop that reads until nothing is
    // waiting.
    if ( M_client->receiveMessage() > 0 )
    {
        parse( M_client->message().c_str() );
    }
    else if ( M_client->offlineLogEnded()
              && M_impl->dispatched_count_ == 0 )
    {
        std::cerr << M_config.teamName() << ": ***ERROR*** Nothing to replay in the offline client log file ["
                  << M_client->offlineLogPath() << "]: it holds no server message the player knows."
                  << std::endl;
    }

    if ( M_impl->think_received_ )
    {
        // The flag is cleared before the duplicate check, so a skipped duplicate mark does not
        // carry over into the next call.
        M_impl->think_received_ = false;
        // one decision per cycle, as online: a log may mark a cycle twice
        if ( M_impl->current_time_ == M_impl->last_decision_time_ )
        {
            return;
        }
        debugLog.addText( Logger::SYSTEM,
                          "(handleMessageOffline) Got think message: decide action" );
        action();
    }
}

void
PlayerAgent::parse( const char * msg )
{
    if ( ! msg )
    {
        return;
    }

    // Tags are matched with their trailing space or closing parenthesis, so a longer tag that
    // begins with the same letters is not taken for a shorter one.
    if ( starts_with( msg, "(see " ) )
    {
        M_impl->analyzeSee( msg );
    }
    else if ( starts_with( msg, "(sense_body " ) )
    {
        M_impl->analyzeSenseBody( msg );
    }
    else if ( starts_with( msg, "(hear " ) )
    {
        M_impl->analyzeHear( msg );
    }
    else if ( starts_with( msg, "(think)" ) )
    {
        M_impl->think_received_ = true;
    }
    else if ( starts_with( msg, "(fullstate " ) )
    {
        M_impl->analyzeFullstate( msg );
    }
    else if ( starts_with( msg, "(change_player_type " ) )
    {
        M_impl->analyzeChangePlayerType( msg );
    }
    else if ( starts_with( msg, "(player_type " ) )
    {
        M_impl->analyzePlayerType( msg );
    }
    else if ( starts_with( msg, "(player_param " ) )
    {
        M_impl->analyzePlayerParam( msg );
    }
    else if ( starts_with( msg, "(server_param " ) )
    {
        M_impl->analyzeServerParam( msg );
    }
    else if ( starts_with( msg, "(ok " ) )
    {
        M_impl->analyzeOk( msg );
    }
    else if ( starts_with( msg, "(error " ) )
    {
        M_impl->analyzeError( msg );
    }
    else if ( starts_with( msg, "(warning " ) )
    {
        M_impl->analyzeWarning( msg );
    }
    else if ( starts_with( msg, "(score " ) )
    {
        M_impl->analyzeScore( msg );
    }
    else if ( starts_with( msg, "(init " )
              || starts_with( msg, "(reconnect " ) )
    {
        // the player asks once: a later reply must neither end it nor
        // make it another player
        if ( M_impl->introduced() )
        {
            M_impl->dropUnaskedReply( msg );
        }
        else
        {
            M_impl->analyzeInit( msg );
        }
    }
    else
    {
        // Unknown messages are only printed; they are not counted in dispatched_count_.
        M_impl->longPrefix( std::cout ) << " Received unsupported message : ["
                                        << msg << "]" << std::endl;
        return;
    }

    // a "(think)" mark alone carries nothing to replay
    if ( ! starts_with( msg, "(think)" ) )
    {
        // The counter lets handleMessageOffline tell an empty log from one that held messages.
        ++M_impl->dispatched_count_;
    }
}

std::size_t
PlayerAgent::droppedReplyCount() const
{
    // Counts init and reconnect replies that arrived after the player already had a side.
    return M_impl->dropped_reply_count_;
}

void
PlayerAgent::Impl::dropUnaskedReply( const char * msg )
{
    // Each ignored reply is counted, printed and logged; the agent's side and number stay as they
    // were.
    ++dropped_reply_count_;
    currentPrefix( std::cerr ) << " ***WARNING*** dropped an init or reconnect reply that was not asked for. ["
                               << msg << "]" << std::endl;
    debugLog.addText( Logger::SYSTEM, "(parse) dropped an init or reconnect reply that was not asked for [%s]", msg );
}

bool
PlayerAgent::Impl::analyzeCycle( const char * msg,
                                 const bool by_sense_body )
{
    // a cycle beyond any game (or below 0) is garbage, not a time to count on
    static const long MAX_CYCLE = 0x7fffffffL;

    char id[16];
    int n = 0;
    long cycle = -1;
    // %15s reads the tag up to whitespace, and " %n" records the offset past the blanks after it.
    // For "(sense_body 37 ...", id becomes "sense_body" and begin points at "37".
    if ( std::sscanf( msg, "(%15s %n", id, &n ) == 1
         && n > 0 )
    {
        const char * begin = msg + n;
        char * end = nullptr;
        errno = 0;
        const long value = std::strtol( begin, &end, 10 );
        // end != begin requires at least one digit, and errno catches values that overflow long;
        // otherwise cycle stays -1 and the range check rejects it.
        if ( end != begin
             && errno == 0 )
        {
            cycle = value;
        }
    }

    if ( cycle < 0
         || MAX_CYCLE < cycle )
    {
        std::cerr << agent_.world().ourTeamName() << ' '
                  << agent_.world().self().unum() << ": "
                  << "time parse error in [" << msg << std::endl;
        debugLog.addText( Logger::SENSOR, "(analyzeCycle) Cycle parse error [%s]", msg );
        // Returning false makes every caller drop the whole message, so no sensor is stamped with
        // a bad time.
        return false;
    }

    updateCurrentTime( cycle, by_sense_body );
    return true;
}

void
PlayerAgent::Impl::updateCurrentTime( const long new_cycle,
                                      const bool by_sense_body )
{
    const GameTime old_time = current_time_;
    // All bits set, so the cycle marker is written at every log level.
    const std::int32_t all_levels = ~std::int32_t( 0 );

    // While the server's cycle is stopped, a new cycle number restarts the stopped count at 0. A
    // repeated cycle advances the count only on sense_body, so see or hear in the same cycle leave
    // time unchanged.
    if ( server_cycle_stopped_ )
    {
        if ( new_cycle != current_time_.cycle() )
        {
            current_time_.assign( new_cycle, 0 );
            debugLog.addText( all_levels,
                              "CYCLE %ld-0 -------------------- return from cycle stop",
                              new_cycle );
            // Leaving stopped mode is expected to land on the next cycle; 100-3 -> 102 is
            // reported.
            if ( new_cycle != old_time.cycle() + 1 )
            {
                std::ostringstream os;
                currentPrefix( os ) << " Stop Mode: previous server time is incorrect?? "
                                    << old_time << " -> " << new_cycle;
                std::cout << os.str() << std::endl;
                debugLog.addText( Logger::SYSTEM, "%s", os.str().c_str() );
            }
        }
        else if ( by_sense_body )
        {
            // Each sense_body in a stopped cycle is a new step: 100-2 becomes 100-3.
            current_time_.assign( current_time_.cycle(), old_time.stopped() + 1 );
            debugLog.addText( all_levels,
                              "CYCLE %ld-%ld -------------------- stopped time was updated by sense_body",
                              static_cast< long >( current_time_.cycle() ),
                              static_cast< long >( current_time_.stopped() ) );
            // Warns when the step just ended was a stopped one (stopped count not 0) and no
            // decision was made at it.
            if ( last_decision_time_ != old_time
                 && old_time.stopped() != 0 )
            {
                std::ostringstream os;
                currentPrefix( os ) << " missed last action?(1) last decision="
                                    << last_decision_time_;
                std::cout << os.str() << std::endl;
                debugLog.addText( Logger::SYSTEM, "%s", os.str().c_str() );
            }
        }
        return;
    }

    // In running mode the stopped count is always 0, and a repeat of the same cycle changes
    // nothing more.
    current_time_.assign( new_cycle, 0 );
    if ( new_cycle == old_time.cycle() )
    {
        return;
    }

    debugLog.addText( all_levels,
                      "CYCLE %ld-0  -------------------------------------------------",
                      new_cycle );

    // A jump such as 40-0 -> 42 means at least one cycle went unseen.
    if ( new_cycle != old_time.cycle() + 1 )
    {
        std::ostringstream os;
        currentPrefix( os ) << " skipped server time?? " << old_time << " -> " << new_cycle;
        std::cout << os.str() << std::endl;
        debugLog.addText( Logger::SYSTEM, "%s", os.str().c_str() );
    }

    // Warns when the last running-mode decision was not in the cycle just ended: a new cycle 51
    // after a decision at 49-0.
    if ( last_decision_time_.stopped() == 0
         && last_decision_time_.cycle() != new_cycle - 1 )
    {
        std::ostringstream os;
        currentPrefix( os ) << " missed last action?(2) last decision=" << last_decision_time_;
        std::cout << os.str() << std::endl;
        debugLog.addText( Logger::SYSTEM, "%s", os.str().c_str() );
    }
}

void
PlayerAgent::Impl::updateServerStatus()
{
    // The flag updateCurrentTime branches on; it follows the game mode's view of whether server
    // cycles are stopped.
    server_cycle_stopped_ = game_mode_.isServerCycleStoppedMode();
}

void
PlayerAgent::Impl::analyzeSenseBody( const char * msg )
{
    // Stamped before the cycle check, so analyzeSee can measure its delay even from a sense_body
    // whose cycle did not read.
    body_time_stamp_ = now();

    if ( ! analyzeCycle( msg, true ) )
    {
        return;
    }

    debugLog.addText( Logger::SENSOR, "===receive sense_body" );

    // Order matters: the body is parsed with the new time, the see state learns the view mode, the
    // effector checks its command counts against the body, and only then is the world model
    // updated from both.
    body_.parse( msg, agent_.config().version(), current_time_ );
    see_state_.updateBySenseBody( current_time_, body_.viewWidth(), body_.viewQuality() );
    agent_.M_effector.checkCommandCount( body_ );
    agent_.M_worldmodel.updateAfterSense( body_, agent_.M_effector, current_time_ );
}

void
PlayerAgent::Impl::analyzeSee( const char * msg )
{
    see_time_stamp_ = now();
    // -1 marks "no sense_body yet", as analyzeSee takes a zero second count to mean none was
    // stamped.
    const long msec_from_sense = ( body_time_stamp_.sec() > 0
                                       ? static_cast< long >( see_time_stamp_.msecFromInt( body_time_stamp_ ) )
                                       : -1L );

    if ( ! analyzeCycle( msg, false ) )
    {
        return;
    }

    debugLog.addText( Logger::SENSOR,
                      "===receive see --- [%ld]ms from sense_body", msec_from_sense );

    const WorldModel & wm = agent_.world();

    visual_.parse( msg, agent_.config().teamName(), agent_.config().version(), current_time_ );
    see_state_.updateBySee( current_time_, wm.self().viewWidth(), wm.self().viewQuality() );

    // The visual and body sensors are expected to hold the same time; a mismatch means this see
    // arrived in a step with no sense_body.
    if ( visual_.time() != body_.time() )
    {
        longPrefix( std::cout ) << " got see without sense_body." << std::endl;
        debugLog.addText( Logger::SYSTEM, "(analyzeSee) (%ld, %ld) without sense_body",
                          static_cast< long >( current_time_.cycle() ),
                          static_cast< long >( current_time_.stopped() ) );
    }

    // The world model takes a see only once per time, and only one stamped with the current time.
    if ( visual_.time() == current_time_
         && wm.seeTime() != current_time_ )
    {
        agent_.M_worldmodel.updateAfterSee( visual_, body_, agent_.M_effector, current_time_ );
    }

    // Outside synch mode, a see that does not fit the expected timing makes the agent try to
    // realign its view timing.
    if ( ! ServerParam::instance().synchMode()
         && ! see_state_.isSynch() )
    {
        debugLog.addText( Logger::SYSTEM,
                          "(analyzeSee) SEE received. but see timing is not synched. try to adjust" );
        adjustSeeSynchNormalMode();
    }
}

void
PlayerAgent::Impl::analyzeFullstate( const char * msg )
{
    if ( ! analyzeCycle( msg, false ) )
    {
        return;
    }

    debugLog.addText( Logger::SENSOR, "===receive fullstate" );

    fullstate_.parse( msg, agent_.config().version(), current_time_ );
    // Side -1 is the right side (see the coach mapping in analyzeHear); reverseSide is applied to
    // the parsed fullstate only then.
    if ( agent_.world().ourSide() == -1 )
    {
        fullstate_.reverseSide();
    }

    // The separate fullstate world is filled only with debugFullstate, and is marked valid so
    // other handlers also update it. The main world takes fullstate only with useFullstate, so
    // both may be updated from one message.
    if ( agent_.config().debugFullstate() )
    {
        agent_.M_fullstate_worldmodel.updateAfterFullstate( fullstate_, agent_.M_effector, current_time_ );
        agent_.M_fullstate_worldmodel.setValid( true );
    }

    if ( agent_.config().useFullstate() )
    {
        agent_.M_worldmodel.updateAfterFullstate( fullstate_, agent_.M_effector, current_time_ );
    }
}

void
PlayerAgent::Impl::analyzeServerParam( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive server_param" );

    ServerParam::instance().parse( msg, agent_.config().version() );
    // The default player type is rebuilt from the new parameters, then the agent's own type is set
    // back to 0 in each world that is kept.
    PlayerTypeSet::instance().rebuildDefaultType();

    agent_.M_worldmodel.setTeammatePlayerType( agent_.world().self().unum(), 0 );
    if ( agent_.config().debugFullstate() )
    {
        agent_.M_fullstate_worldmodel.setTeammatePlayerType( agent_.fullstateWorld().self().unum(), 0 );
    }

    const ServerParam & SP = ServerParam::instance();
    // Outside synch mode a slow-down stretches the client's wait: a 100 ms interval with factor 3
    // becomes 300 ms.
    if ( ! SP.synchMode()
         && SP.slowDownFactor() > 1
         && agent_.M_client )
    {
        agent_.M_client->setIntervalMSec( static_cast< long >( agent_.config().intervalMsec() )
                                          * SP.slowDownFactor() );
    }

    // The hook runs after all parameters and types are in place.
    agent_.onServerParam();
}

void
PlayerAgent::Impl::analyzePlayerParam( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive player_param" );
    PlayerParam::instance().parse( msg, agent_.config().version() );
    agent_.onPlayerParam();
}

void
PlayerAgent::Impl::analyzePlayerType( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive player_type" );
    PlayerTypeSet::instance().insert( PlayerType( msg, agent_.config().version() ) );
    agent_.onPlayerType();
}

void
PlayerAgent::Impl::analyzeChangePlayerType( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "(analyzeChangePlayerType) [%s]", msg );

    // The fullstate world is changed only when it is both kept and already filled.
    const bool fullstate_too = ( agent_.config().debugFullstate()
                                 && agent_.fullstateWorld().isValid() );

    int unum = -1;
    int type = -1;
    // Two numbers are a teammate's change with its new type: "(change_player_type 5 3)" sets
    // teammate 5 to type 3.
    if ( scan_text( msg, " ( change_player_type %d %d ) ", &unum, &type ) == 2 )
    {
        agent_.M_worldmodel.setTeammatePlayerType( unum, type );
        if ( fullstate_too )
        {
            agent_.M_fullstate_worldmodel.setTeammatePlayerType( unum, type );
        }
    }
    // the whole message: a second number that does not read is not the opponents' form
    else if ( int end = 0;
              scan_text( msg, " ( change_player_type %d ) %n", &unum, &end ) == 1
              && end > 0 )
    {
        // One number is an opponent's change, whose new type is not given, so the type is set to
        // -1: "(change_player_type 7)" marks opponent 7.
        agent_.M_worldmodel.setOpponentPlayerType( unum, -1 );
        if ( fullstate_too )
        {
            agent_.M_fullstate_worldmodel.setOpponentPlayerType( unum, -1 );
        }
    }
    else
    {
        longPrefix( std::cerr ) << " ***ERROR*** Failed to analyze change_player_type" << std::endl;
        debugLog.addText( Logger::SENSOR, "(analyzeChangePlayerType) error change_player_type" );
    }
}

}  // namespace dova
