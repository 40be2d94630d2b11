// RcssServer: the simulator server named by RCSS_SERVER, run as a child of the test
#ifndef DOVA_TESTS_SUPPORT_RCSS_SERVER_H
#define DOVA_TESTS_SUPPORT_RCSS_SERVER_H

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace dova_test {

/*!
  \brief the simulator server binary named by the environment variable
  RCSS_SERVER, or an empty string when it is unset or names no executable.
 */
std::string rcss_server_path();

//! why rcss_server_path() is empty, in words fit for a skip message
std::string rcss_server_missing_reason();

/*!
  \brief skips the current test with a clear message when no real server is
  available. Use it first thing in a test body (GTEST_SKIP returns).
 */
#define DOVA_REQUIRE_RCSS_SERVER()                                     \
    do                                                                 \
    {                                                                  \
        if ( ::dova_test::rcss_server_path().empty() )                 \
        {                                                              \
            GTEST_SKIP() << ::dova_test::rcss_server_missing_reason(); \
        }                                                              \
    } while ( 0 )

/*!
  \brief a real simulator server started for one test, and the client
  processes the test starts against it.

  Usage:

      DOVA_REQUIRE_RCSS_SERVER();
      dova_test::RcssServer server( { "server::synch_mode=true",
                                      "server::coach_w_referee=true" } );
      ASSERT_TRUE( server.start() ) << server.error();
      pid_t p = server.startClient( { player_program, "--port",
                                      std::to_string( server.port() ) },
                                    "player1" );
      ...
      // the destructor stops every client, then the server

  The server listens on three free UDP ports chosen at start (never
  6000-6002, so a server the user runs is not disturbed): port() for players,
  coachPort() for the trainer, onlineCoachPort() for the coaches. It runs
  in a temporary folder (logDir()) that also holds its configuration files,
  its output, the game log gameLogPath() and the text log textLogPath()
  (both uncompressed, written as they go). The folder is removed when the
  server object goes, unless the test failed or DOVA_KEEP_SERVER_LOGS is
  set in the environment; then its path is printed.

  The options given are passed after the launcher's own, so they win; a
  trainer needs "server::coach=true" (no referee) or
  "server::coach_w_referee=true".

  Every process started here dies with the test program (also when it
  crashes) and is stopped by stop() and by the destructor.
 */
class RcssServer {
public:
    //! options in the server's own form, e.g. "server::synch_mode=true"
    explicit RcssServer( std::vector< std::string > options = {} );
    ~RcssServer();

    RcssServer( const RcssServer & ) = delete;
    RcssServer & operator=( const RcssServer & ) = delete;

    /*!
      Starts the server and waits until it answers on the player port.
      False, with error() set, when RCSS_SERVER names no server, no ports
      were free, or the server did not answer within the timeout.
     */
    bool start( std::chrono::milliseconds timeout = std::chrono::seconds( 15 ) );

    /*!
      Stops every client started here (SIGTERM, then SIGKILL after a grace
      period), then the server (SIGINT, so it closes its logs, then
      SIGKILL). Safe to call more than once.
     */
    void stop();

    //! kills the server alone at once, as a crash would; the clients run on
    void killServer();

    //! the server process is running
    bool running() const;

    int port() const { return M_port; }
    int coachPort() const { return M_coach_port; }
    int onlineCoachPort() const { return M_olcoach_port; }

    const std::string & logDir() const { return M_log_dir; }
    std::string gameLogPath() const;
    std::string textLogPath() const;
    //! what the server printed on its standard output and error
    std::string outputPath() const;

    //! the last failure of start() or startClient(), in words
    const std::string & error() const { return M_error; }

    /*!
      Starts a client program (argv[0] is its path) in its own process
      group, with its output in logDir()/name.out (see clientOutputPath).
      Returns its pid, or -1 with error() set.
     */
    pid_t startClient( const std::vector< std::string > & argv,
                       const std::string & name );

    std::string clientOutputPath( const std::string & name ) const;

    //! true while the client has not exited
    bool clientAlive( pid_t pid );

    /*!
      Waits for the client to exit. Returns true and its wait status (see
      waitpid) when it did within the timeout.
     */
    bool waitClient( pid_t pid,
                     std::chrono::milliseconds timeout,
                     int * status = nullptr );

    //! sends a signal to one client started here
    bool signalClient( pid_t pid,
                       int sig );

private:
    struct Child {
        pid_t pid;
        std::string name;
        bool exited;
        int status;
    };

    std::vector< std::string > M_options;
    std::string M_log_dir;
    std::string M_error;
    pid_t M_server_pid;
    int M_port;
    int M_coach_port;
    int M_olcoach_port;
    std::vector< Child > M_clients;

    Child * findClient( pid_t pid );
    bool pickPorts();
    bool waitUntilAnswering( std::chrono::milliseconds timeout );
    void stopClients();
    void stopServer();
};

}  // namespace dova_test

#endif
