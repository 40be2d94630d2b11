// RealPlayer: a player agent of the test program on a thread, connected to a real server
#ifndef DOVA_TESTS_SUPPORT_REAL_PLAYER_H
#define DOVA_TESTS_SUPPORT_REAL_PLAYER_H

#include "minimal_agent.h"

#include <dova/common/basic_client.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dova_test {

/*!
  \brief one player agent of this test program, connected to a real server
  and run on a thread of its own, so that a test can hook a decision in
  and read the world model.

  The agent's handlers run under a lock; withAgent() runs a function under
  the same lock, so the test thread sees the agent between two handlers.
  The decision hook runs on the agent's thread, under that lock too.

  Only one RealPlayer may run at a time in a process: the parameters and
  the stop request of the library are process-wide. Players of several
  teams at once are separate programs (RcssServer::startClient).

      dova_test::RealPlayer player( server.port(), { "--team_name", "dova" } );
      ASSERT_TRUE( player.start() ) << player.error();
      player.setDecision( []( dova_test::MinimalAgent & a ) { ... } );
      ...
      player.stop(); // also done by the destructor
 */
class RealPlayer {
public:
    using Decision = std::function< void( MinimalAgent & ) >;

    //! args: the agent's options besides host and port (e.g. --team_name T --goalie)
    RealPlayer( int port,
                std::vector< std::string > args );
    ~RealPlayer();

    RealPlayer( const RealPlayer & ) = delete;
    RealPlayer & operator=( const RealPlayer & ) = delete;

    /*!
      Connects and starts the agent's loop; waits until the server has
      answered the introduction. False with error() otherwise.
     */
    bool start( std::chrono::milliseconds timeout = std::chrono::seconds( 20 ) );

    //! says goodbye (the agent's stop request) and joins the thread
    void stop();

    //! the agent's loop is running
    bool running() const { return M_running.load(); }

    //! replaces the decision (null: the effector's zero turn)
    void setDecision( Decision decision );

    //! runs f( agent ) under the agent's lock and returns what it returns
    template < typename F >
    auto withAgent( F f ) -> decltype( f( std::declval< MinimalAgent & >() ) )
    {
        std::lock_guard< std::mutex > lock( *M_mutex );
        return f( *M_agent_base );
    }

    const std::string & error() const { return M_error; }

private:
    class LockedAgent;

    int M_port;
    std::vector< std::string > M_args;
    std::shared_ptr< std::mutex > M_mutex;
    std::unique_ptr< dova::BasicClient > M_client;
    std::unique_ptr< LockedAgent > M_agent;
    MinimalAgent * M_agent_base;
    std::thread M_thread;
    std::atomic< bool > M_running;
    std::string M_error;
};

}  // namespace dova_test

#endif
