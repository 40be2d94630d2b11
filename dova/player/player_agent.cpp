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

#include <csignal>
#include <cstring>

namespace dova {

namespace {

// set from the signal handler; read only by the loop's handlers
volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void
player_agent_stop_handler( int sig )
{
    g_stop_signal = sig;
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
PlayerAgent::requestStop()
{
    g_stop_signal = SIGTERM;
}

void
PlayerAgent::clearStopRequest()
{
    g_stop_signal = 0;
}

bool
PlayerAgent::handleStopRequest()
{
    if ( ! stopRequested() )
    {
        return false;
    }

    // the handler only set the flag; the goodbye is said from here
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
