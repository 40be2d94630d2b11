// The player agent: construction, stop signals and accessors.

#include <dova/player/player_agent.h>
#include <dova/common/process_reset.h>
#include <dova/player/player_agent_internal.h>

#include <dova/common/basic_client.h>
#include <dova/player/audio_sensor.h>
#include <dova/player/body_sensor.h>
#include <dova/player/fullstate_sensor.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/see_state.h>
#include <dova/player/visual_sensor.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace dova {

namespace {

// set from the signal handler; read only by the loop's handlers
volatile std::sig_atomic_t g_stop_signal = 0;

// the loop took the stop and said goodbye: what is left is the finishing,
// which later signals must not cut short
volatile std::sig_atomic_t g_stop_taken = 0;

// a stop signal armed the last-resort alarm, not yet taken back
volatile std::sig_atomic_t g_stop_deadline_armed = 0;

// what the alarm was before the stop armed it; written before the flag
// above is set, read only while it is
struct sigaction g_saved_alarm_action;
unsigned int g_saved_alarm_seconds = 0;
struct timespec g_armed_at;

// The loop notices a stop within an interval, unless a decision never
// returns: then the alarm ends the process this long after the signal.
constexpr unsigned int STOP_DEADLINE_SECONDS = 1;

// No goodbye from here: the server's address and whether the bye was sent
// belong to the loop, which this may have interrupted halfway.
extern "C" void
player_agent_stop_deadline_handler( int )
{
    ::_exit( 1 );
}

extern "C" void
player_agent_stop_handler( int sig )
{
    PlayerAgent::onStopSignal( sig );
}

/*!
  \brief takes back the alarm a stop signal armed and puts back the action
  and the pending alarm that were there before it. alarm() tells whole
  seconds, rounded: a caller's alarm comes within half a second of its
  time, at once when it fell due meanwhile; only its first expiry is kept.
 */
void
disarm_stop_deadline()
{
    if ( g_stop_deadline_armed == 0 )
    {
        return;
    }
    ::alarm( 0 );
    std::atomic_signal_fence( std::memory_order_seq_cst );
    sigaction( SIGALRM, &g_saved_alarm_action, nullptr );
    const unsigned int saved_seconds = g_saved_alarm_seconds;
    const struct timespec armed_at = g_armed_at;
    std::atomic_signal_fence( std::memory_order_seq_cst );
    g_stop_deadline_armed = 0;

    if ( saved_seconds == 0 )
    {
        return;
    }
    struct timespec now;
    clock_gettime( CLOCK_MONOTONIC, &now );
    const long long elapsed_usec = ( now.tv_sec - armed_at.tv_sec ) * 1000000LL
                                   + ( now.tv_nsec - armed_at.tv_nsec ) / 1000;
    // setitimer shares alarm()'s timer and keeps the fraction of a second
    const long long left_usec = std::max( 1LL, saved_seconds * 1000000LL - elapsed_usec );
    struct itimerval timer;
    std::memset( &timer, 0, sizeof( timer ) );
    timer.it_value.tv_sec = static_cast< time_t >( left_usec / 1000000 );
    timer.it_value.tv_usec = static_cast< suseconds_t >( left_usec % 1000000 );
    setitimer( ITIMER_REAL, &timer, nullptr );
}

}  // namespace

/*-------------------------------------------------------------------*/

PlayerAgent::PlayerAgent()
    : SoccerAgent(),
      M_impl( new Impl( *this ) ),
      M_config(),
      M_debug_client(),
      M_worldmodel(),
      M_fullstate_worldmodel(),
      M_effector( *this )
{
    M_fullstate_worldmodel.setValid( false );
}

PlayerAgent::~PlayerAgent()
{
}

void
PlayerAgent::installSignalHandlers()
{
    struct sigaction sa;
    std::memset( &sa, 0, sizeof( sa ) );
    sa.sa_handler = &player_agent_stop_handler;
    sigemptyset( &sa.sa_mask );
    sa.sa_flags = 0;

    sigaction( SIGINT, &sa, nullptr );
    sigaction( SIGTERM, &sa, nullptr );
    sigaction( SIGHUP, &sa, nullptr );
}

bool
PlayerAgent::stopRequested()
{
    return g_stop_signal != 0;
}

void
PlayerAgent::onStopSignal( const int sig )
{
    // only what is safe in a signal handler
    g_stop_signal = ( sig != 0 ? sig : SIGTERM );
    // once the loop took the stop only the finishing is left: no deadline
    if ( g_stop_taken != 0
         || g_stop_deadline_armed != 0 )
    {
        return;
    }
    struct sigaction sa;
    std::memset( &sa, 0, sizeof( sa ) );
    sa.sa_handler = &player_agent_stop_deadline_handler;
    sigemptyset( &sa.sa_mask );
    sa.sa_flags = 0;
    if ( sigaction( SIGALRM, &sa, &g_saved_alarm_action ) != 0 )
    {
        return;
    }
    clock_gettime( CLOCK_MONOTONIC, &g_armed_at );
    g_saved_alarm_seconds = ::alarm( STOP_DEADLINE_SECONDS );
    std::atomic_signal_fence( std::memory_order_seq_cst );
    g_stop_deadline_armed = 1;
}

void
PlayerAgent::requestStop()
{
    g_stop_signal = SIGTERM;
}

void
PlayerAgent::clearStopRequest()
{
    disarm_stop_deadline();
    g_stop_signal = 0;
    g_stop_taken = 0;
}

bool
PlayerAgent::handleStopRequest()
{
    if ( ! stopRequested() )
    {
        return false;
    }

    // the loop is alive: the goodbye is said from here, as always; a later
    // signal is only recorded, so that it cannot cut the finishing short
    g_stop_taken = 1;
    disarm_stop_deadline();
    M_impl->sendByeCommand();
    if ( M_client )
    {
        M_client->setServerAlive( false );
    }
    return true;
}

void
PlayerAgent::setClock( Clock clock )
{
    M_impl->clock_ = std::move( clock );
}

const SeeState &
PlayerAgent::seeState() const
{
    return M_impl->see_state_;
}

const TimeStamp &
PlayerAgent::bodyTimeStamp() const
{
    return M_impl->body_time_stamp_;
}

const TimeStamp &
PlayerAgent::seeTimeStamp() const
{
    return M_impl->see_time_stamp_;
}

const SenseBodySensor &
PlayerAgent::bodySensor() const
{
    return M_impl->body_;
}

const VisualSensor &
PlayerAgent::visualSensor() const
{
    return M_impl->visual_;
}

const AudioSensor &
PlayerAgent::audioSensor() const
{
    return M_impl->audio_;
}

const FullstateSensor &
PlayerAgent::fullstateSensor() const
{
    return M_impl->fullstate_;
}

const GameMode &
PlayerAgent::gameMode() const
{
    return M_impl->game_mode_;
}

const GameTime &
PlayerAgent::currentTime() const
{
    return M_impl->current_time_;
}

const GameTime &
PlayerAgent::lastDecisionTime() const
{
    return M_impl->last_decision_time_;
}

bool
PlayerAgent::isServerCycleStopped() const
{
    return M_impl->server_cycle_stopped_;
}

void
PlayerAgent::setFreeformParser( std::shared_ptr< FreeformParser > parser )
{
    M_impl->audio_.setFreeformParser( std::move( parser ) );
}

void
PlayerAgent::addSayMessageParser( std::shared_ptr< SayMessageParser > parser )
{
    M_impl->audio_.addSayMessageParser( std::move( parser ) );
}

void
PlayerAgent::removeSayMessageParser( const char header )
{
    M_impl->audio_.removeParser( header );
}

// a process that starts over (the tests) has no stop request
const ProcessReset s_process_reset( &PlayerAgent::clearStopRequest );

}  // namespace dova
