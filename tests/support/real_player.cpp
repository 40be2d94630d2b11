// RealPlayer: a player agent of the test program on a thread, connected to a real server
#include "real_player.h"

#include <dova/player/player_agent.h>

namespace dova_test {

//! the handlers of the client loop, each under the lock
class RealPlayer::LockedAgent
    : public MinimalAgent {
public:
    // The mutex is shared with RealPlayer, which locks the same one in withAgent().
    explicit LockedAgent( std::shared_ptr< std::mutex > mutex )
        : M_mutex( std::move( mutex ) )
    {}

protected:
    bool handleStart() override
    {
        std::lock_guard< std::mutex > lock( *M_mutex );
        return MinimalAgent::handleStart();
    }

    void handleMessage() override
    {
        std::lock_guard< std::mutex > lock( *M_mutex );
        MinimalAgent::handleMessage();
    }

    void handleTimeout( const int timeout_count,
                        const int waited_msec ) override
    {
        std::lock_guard< std::mutex > lock( *M_mutex );
        MinimalAgent::handleTimeout( timeout_count, waited_msec );
    }

    void handleExit() override
    {
        std::lock_guard< std::mutex > lock( *M_mutex );
        MinimalAgent::handleExit();
    }

    // Locked too, since the client loop calls it on the agent's thread while the test may change
    // the agent.
    int intervalsToWait( const int timeout_count,
                         const long waited_msec ) const override
    {
        std::lock_guard< std::mutex > lock( *M_mutex );
        return MinimalAgent::intervalsToWait( timeout_count, waited_msec );
    }

private:
    std::shared_ptr< std::mutex > M_mutex;
};

RealPlayer::RealPlayer( const int port,
                        std::vector< std::string > args )
    : M_port( port ),
      M_args( std::move( args ) ),
      M_mutex( std::make_shared< std::mutex >() ),
      M_agent_base( nullptr ),
      M_running( false )
{
}

RealPlayer::~RealPlayer()
{
    stop();
}

bool
RealPlayer::start( const std::chrono::milliseconds timeout )
{
    if ( M_thread.joinable() )
    {
        M_error = "started already";
        return false;
    }

    // The stop request is process-wide; clearing it first keeps one left by an earlier player from
    // ending this loop at once.
    dova::PlayerAgent::clearStopRequest();
    M_client = std::make_unique< dova::BasicClient >();
    M_agent = std::make_unique< LockedAgent >( M_mutex );
    // Set before the thread starts, so withAgent() always finds an agent while the loop runs.
    M_agent_base = M_agent.get();

    std::vector< std::string > args = { "--host", "127.0.0.1", "--port", std::to_string( M_port ) };
    args.insert( args.end(), M_args.begin(), M_args.end() );
    // On failure no thread has started, so stop() and the destructor have nothing to join.
    if ( ! M_agent->initWith( M_client.get(), args ) )
    {
        M_error = "the agent refused its options";
        return false;
    }

    M_running = true;
    M_thread = std::thread( [this]()
                            {
        M_client->run( M_agent.get() );
        // Cleared on the agent's thread when run() returns, which ends the wait below early.
        M_running = false; } );

    const auto end = std::chrono::steady_clock::now() + timeout;
    while ( std::chrono::steady_clock::now() < end && M_running )
    {
        // A uniform number above zero is taken as the server having answered the introduction; it
        // is checked under the lock every 20 ms.
        const bool introduced = withAgent( []( MinimalAgent & a )
                                           { return a.world().self().unum() > 0; } );
        if ( introduced ) return true;
        std::this_thread::sleep_for( std::chrono::milliseconds( 20 ) );
    }
    M_error = M_running ? "no answer to the introduction" : "the agent's loop ended";
    // Joins the thread whether it still runs or has ended, so a failed start leaves no thread
    // behind.
    stop();
    return false;
}

void
RealPlayer::stop()
{
    if ( ! M_thread.joinable() )
    {
        return;
    }
    // The loop ends only on the process-wide request; clearing it after the join lets a later
    // player start.
    dova::PlayerAgent::requestStop();
    M_thread.join();
    dova::PlayerAgent::clearStopRequest();
}

void
RealPlayer::setDecision( Decision decision )
{
    // The decision is moved in under the lock, so it is swapped only between two handlers.
    withAgent( [&decision]( MinimalAgent & a )
               { a.on_decide = std::move( decision ); } );
}

}  // namespace dova_test
