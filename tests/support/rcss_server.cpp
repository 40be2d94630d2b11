// RcssServer: the simulator server named by RCSS_SERVER, run as a child of the test
#include "rcss_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

// The child's environment is copied from this list by current_environment() before each launch, so
// variables set by the test are passed on to the server and its clients.
extern char ** environ;

namespace dova_test {

namespace {

using Clock = std::chrono::steady_clock;

// Binding succeeds only while no other socket holds the port on any address; the port is released
// again at once, so the answer holds only for that moment. A failed socket() counts as busy.
bool
udp_port_free( const int port )
{
    const int fd = ::socket( AF_INET, SOCK_DGRAM, 0 );
    if ( fd < 0 )
    {
        return false;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl( INADDR_ANY );
    addr.sin_port = htons( static_cast< uint16_t >( port ) );
    const bool ok = ( ::bind( fd, reinterpret_cast< sockaddr * >( &addr ), sizeof( addr ) ) == 0 );
    ::close( fd );
    return ok;
}

std::string
make_temp_dir()
{
    // mkdtemp rewrites the six X's in place, so it needs a writable buffer ending in a NUL, not
    // the string's own storage.
    std::string base = std::filesystem::temp_directory_path().string() + "/dova-rcss-XXXXXX";
    std::vector< char > buf( base.begin(), base.end() );
    buf.push_back( '\0' );
    if ( ! ::mkdtemp( buf.data() ) )
    {
        // An empty result tells start() that no folder was made; errno still holds mkdtemp's
        // reason.
        return std::string();
    }
    return std::string( buf.data() );
}

std::string
tail_of( const std::string & path,
         const std::size_t max_bytes = 2000 )
{
    // A missing file yields an empty string. Worked case: a 5000-byte output gives back its last
    // 2000 bytes, which usually hold the server's last error.
    std::ifstream in( path );
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string all = ss.str();
    return all.size() > max_bytes ? all.substr( all.size() - max_bytes ) : all;
}

/*!
  Forks and runs argv in a process group of its own, with its output in
  out_path, its working folder cwd (when not empty) and env as environment.
  Everything the child needs is prepared before the fork: a test program may
  have threads, and only async-signal-safe calls are made in the child.
 */
pid_t
spawn( const std::vector< std::string > & argv,
       const std::string & out_path,
       const std::string & cwd,
       const std::vector< std::string > & env,
       std::string * error )
{
    if ( argv.empty() )
    {
        *error = "no program to start";
        return -1;
    }

    // O_CLOEXEC keeps this descriptor out of the programs started later; the child's dup2 copies
    // onto 1 and 2 do not carry the flag, so they survive execve.
    const int out_fd = ::open( out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644 );
    if ( out_fd < 0 )
    {
        *error = "cannot open " + out_path + ": " + std::strerror( errno );
        return -1;
    }

    // The pointers refer into argv and env, which outlive the fork; execve needs NULL-terminated
    // arrays.
    std::vector< char * > c_argv;
    for ( const std::string & a : argv ) c_argv.push_back( const_cast< char * >( a.c_str() ) );
    c_argv.push_back( nullptr );

    std::vector< char * > c_env;
    for ( const std::string & e : env ) c_env.push_back( const_cast< char * >( e.c_str() ) );
    c_env.push_back( nullptr );

    // Taken before the fork so the child can tell whether the test program died before
    // PR_SET_PDEATHSIG was in place.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if ( pid < 0 )
    {
        *error = std::string( "fork: " ) + std::strerror( errno );
        ::close( out_fd );
        return -1;
    }

    if ( pid == 0 )
    {
        ::setpgid( 0, 0 );
        // the child must not outlive a test program that crashed
        ::prctl( PR_SET_PDEATHSIG, SIGKILL );
        // If the parent exited between fork and prctl, the death signal will never come, so the
        // child gives up rather than run orphaned.
        if ( ::getppid() != parent ) ::_exit( 127 );
        ::dup2( out_fd, STDOUT_FILENO );
        ::dup2( out_fd, STDERR_FILENO );
        const int null_fd = ::open( "/dev/null", O_RDONLY );
        if ( null_fd >= 0 ) ::dup2( null_fd, STDIN_FILENO );
        // An empty cwd keeps the test program's working folder, as startClient() uses it.
        if ( ! cwd.empty() && ::chdir( cwd.c_str() ) != 0 ) ::_exit( 127 );
        ::execve( c_argv[0], c_argv.data(), c_env.data() );
        ::_exit( 127 );
    }

    ::close( out_fd );
    // also from the parent, so a signal to the group cannot miss a child
    // that has not run yet
    ::setpgid( pid, pid );
    return pid;
}

std::vector< std::string >
current_environment()
{
    std::vector< std::string > env;
    for ( char ** e = environ; e && *e; ++e ) env.emplace_back( *e );
    return env;
}

//! reaps pid if it has exited; true when it has
bool
reap( const pid_t pid,
      int * status )
{
    int st = 0;
    // WNOHANG returns 0 while the child still runs, so this never blocks.
    const pid_t r = ::waitpid( pid, &st, WNOHANG );
    if ( r == pid )
    {
        if ( status ) *status = st;
        return true;
    }
    // not our child any more (reaped elsewhere): it is gone for us too
    return r < 0 && errno == ECHILD;
}

//! signals the group, waits up to grace for the leader to exit; true if it did
bool
signal_and_wait( const pid_t pid,
                 const int sig,
                 const std::chrono::milliseconds grace,
                 int * status )
{
    ::kill( -pid, sig );
    // Polls every 10 ms; the final reap after the deadline catches an exit in the last interval.
    const Clock::time_point end = Clock::now() + grace;
    while ( Clock::now() < end )
    {
        if ( reap( pid, status ) ) return true;
        std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
    }
    return reap( pid, status );
}

}  // namespace

std::string
rcss_server_path()
{
    const char * path = std::getenv( "RCSS_SERVER" );
    // Set, non-empty and executable by this process are all required; rcss_server_missing_reason()
    // gives the matching words.
    if ( ! path || ! *path || ::access( path, X_OK ) != 0 )
    {
        return std::string();
    }
    return std::string( path );
}

std::string
rcss_server_missing_reason()
{
    const char * path = std::getenv( "RCSS_SERVER" );
    if ( ! path || ! *path )
    {
        return "real-server test skipped: RCSS_SERVER is not set"
               " (set it to the path of an rcssserver binary to run it)";
    }
    return std::string( "real-server test skipped: RCSS_SERVER=" ) + path
           + " is not an executable file";
}

RcssServer::RcssServer( std::vector< std::string > options )
    : M_options( std::move( options ) ),
      M_server_pid( -1 ),
      M_port( 0 ),
      M_coach_port( 0 ),
      M_olcoach_port( 0 )
{
}

RcssServer::~RcssServer()
{
    // Stopping first makes the server close its logs before the folder is kept or removed.
    stop();
    if ( M_log_dir.empty() )
    {
        return;
    }

    // HasFailure() looks at the current test, so logs of a failed test stay for inspection.
    const bool keep = ( std::getenv( "DOVA_KEEP_SERVER_LOGS" ) != nullptr
                        || ::testing::Test::HasFailure() );
    if ( keep )
    {
        std::cerr << "real-server logs kept in " << M_log_dir << std::endl;
        return;
    }

    std::error_code ec;
    std::filesystem::remove_all( M_log_dir, ec );
}

bool
RcssServer::pickPorts()
{
    // Three distinct free ports far from the server's defaults; another
    // program may take one before the server binds it, so start() retries.
    std::mt19937 rng( static_cast< unsigned >( ::getpid() )
                      ^ static_cast< unsigned >( Clock::now().time_since_epoch().count() ) );
    // 20000-59999 keeps clear of 6000-6002 and of the low system ports.
    std::uniform_int_distribution< int > dist( 20000, 59999 );
    int ports[3] = { 0, 0, 0 };
    // Each port is drawn until it differs from those already chosen and binds; after 200 draws for
    // one port the whole pick fails.
    for ( int i = 0; i < 3; ++i )
    {
        int tries = 0;
        do
        {
            ports[i] = dist( rng );
            if ( ++tries > 200 ) return false;
        } while ( ( i > 0 && ports[i] == ports[0] )
                  || ( i > 1 && ports[i] == ports[1] )
                  || ! udp_port_free( ports[i] ) );
    }
    M_port = ports[0];
    M_coach_port = ports[1];
    M_olcoach_port = ports[2];
    return true;
}

bool
RcssServer::start( const std::chrono::milliseconds timeout )
{
    // Checked on every start so the error names the missing server rather than a spawn failure.
    const std::string server = rcss_server_path();
    if ( server.empty() )
    {
        M_error = rcss_server_missing_reason();
        return false;
    }
    if ( running() )
    {
        M_error = "the server is running already";
        return false;
    }

    // The folder is made once and reused by later starts and by startClient(), so logs of retries
    // share it.
    if ( M_log_dir.empty() )
    {
        M_log_dir = make_temp_dir();
        if ( M_log_dir.empty() )
        {
            M_error = std::string( "cannot make a temporary folder: " ) + std::strerror( errno );
            return false;
        }
    }

    // Three tries, each on fresh ports, in case another program takes a port between pickPorts()
    // and the server's bind.
    for ( int attempt = 0; attempt < 3; ++attempt )
    {
        if ( ! pickPorts() )
        {
            M_error = "no free UDP ports";
            return false;
        }

        // The fixed log names make gameLogPath() and textLogPath() predictable; compression 0
        // keeps the logs readable while the server runs.
        std::vector< std::string > argv = {
            server,
            "server::port=" + std::to_string( M_port ),
            "server::coach_port=" + std::to_string( M_coach_port ),
            "server::olcoach_port=" + std::to_string( M_olcoach_port ),
            "server::game_logging=true",
            "server::text_logging=true",
            "server::game_log_dir=" + M_log_dir,
            "server::text_log_dir=" + M_log_dir,
            "server::game_log_fixed=true",
            "server::text_log_fixed=true",
            "server::game_log_fixed_name=server",
            "server::text_log_fixed_name=server",
            "server::game_log_compression=0",
            "server::text_log_compression=0",
            "server::keepaway_log_dir=" + M_log_dir,
            "server::auto_mode=false",
        };
        // Appended last so a test's option for the same key overrides the defaults above.
        argv.insert( argv.end(), M_options.begin(), M_options.end() );

        // the server writes its configuration files into RCSS_CONF_DIR:
        // keep them out of the user's home
        std::vector< std::string > env = current_environment();
        // Added after the copy so it comes last in the list.
        env.push_back( "RCSS_CONF_DIR=" + M_log_dir );

        // The server's working folder is the log folder, so any file it writes by relative path
        // lands there too.
        M_server_pid = spawn( argv, outputPath(), M_log_dir, env, &M_error );
        if ( M_server_pid < 0 )
        {
            return false;
        }

        if ( waitUntilAnswering( timeout ) )
        {
            return true;
        }

        // Read before stopServer(), which resets the pid and would make running() false.
        const bool died = ! running();
        stopServer();
        // A server still alive but silent is not a port clash, so retrying would not help.
        if ( ! died )
        {
            return false;
        }
        // most likely a port was taken meanwhile: try other ports
        M_error = "the server exited at start: " + tail_of( outputPath() );
    }
    return false;
}

bool
RcssServer::waitUntilAnswering( const std::chrono::milliseconds timeout )
{
    const int fd = ::socket( AF_INET, SOCK_DGRAM, 0 );
    if ( fd < 0 )
    {
        M_error = std::string( "socket: " ) + std::strerror( errno );
        return false;
    }

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    to.sin_port = htons( static_cast< uint16_t >( M_port ) );

    // An unknown command on the player port is answered with an error and
    // leaves nothing behind in the server.
    static const char ping[] = "(ping)";
    // Each loop sends a ping and waits up to 100 ms for a reply, so pings repeat about ten times a
    // second until the deadline.
    const Clock::time_point end = Clock::now() + timeout;
    bool answered = false;
    // Leaving as soon as the server exits lets start() tell a crash from silence.
    while ( ! answered && Clock::now() < end && running() )
    {
        ::sendto( fd, ping, sizeof( ping ), 0, reinterpret_cast< sockaddr * >( &to ), sizeof( to ) );
        pollfd p{ fd, POLLIN, 0 };
        if ( ::poll( &p, 1, 100 ) > 0 )
        {
            char buf[512];
            // Any datagram back counts as an answer; its content is not checked.
            answered = ( ::recv( fd, buf, sizeof( buf ), 0 ) > 0 );
        }
    }
    ::close( fd );

    if ( ! answered )
    {
        // running() is asked again so the error reports an exit and its output when the server
        // died while being waited for.
        M_error = running()
                      ? "the server did not answer on port " + std::to_string( M_port )
                      : "the server exited: " + tail_of( outputPath() );
    }
    return answered;
}

bool
RcssServer::running() const
{
    // -1 after a stop and before any start; 0 and below never name a child here.
    if ( M_server_pid <= 0 )
    {
        return false;
    }
    // look without reaping: stopServer() reaps
    siginfo_t info{};
    // WNOWAIT leaves the exit status in place for stopServer() to collect; a failure such as
    // ECHILD is read as not running.
    if ( ::waitid( P_PID, static_cast< id_t >( M_server_pid ), &info, WEXITED | WNOHANG | WNOWAIT ) != 0 )
    {
        return false;
    }
    // si_pid stays 0 when the child has not changed state.
    return info.si_pid == 0;
}

void
RcssServer::stop()
{
    stopClients();
    stopServer();
}

void
RcssServer::killServer()
{
    if ( M_server_pid <= 0 )
    {
        return;
    }
    // SIGKILL goes to the whole server group; the status is dropped, and the client list is left
    // untouched.
    signal_and_wait( M_server_pid, SIGKILL, std::chrono::milliseconds( 3000 ), nullptr );
    M_server_pid = -1;
}

void
RcssServer::stopClients()
{
    // Clients already reaped by clientAlive() or waitClient() are skipped, which makes a second
    // call do nothing.
    for ( Child & c : M_clients )
    {
        if ( c.exited ) continue;
        // Each client leads its own group, so the signal reaches anything the client started too.
        if ( ! signal_and_wait( c.pid, SIGTERM, std::chrono::milliseconds( 3000 ), &c.status ) )
        {
            signal_and_wait( c.pid, SIGKILL, std::chrono::milliseconds( 3000 ), &c.status );
        }
        // Marked even when the SIGKILL wait timed out, so the client is not signalled again.
        c.exited = true;
    }
}

void
RcssServer::stopServer()
{
    if ( M_server_pid <= 0 )
    {
        return;
    }
    // SIGINT lets the server close its logs
    if ( ! signal_and_wait( M_server_pid, SIGINT, std::chrono::milliseconds( 5000 ), nullptr ) )
    {
        signal_and_wait( M_server_pid, SIGKILL, std::chrono::milliseconds( 3000 ), nullptr );
    }
    // Reset whatever the outcome, so a later stop() or the destructor returns at once.
    M_server_pid = -1;
}

std::string
RcssServer::gameLogPath() const
{
    return M_log_dir + "/server.rcg";
}

std::string
RcssServer::textLogPath() const
{
    return M_log_dir + "/server.rcl";
}

std::string
RcssServer::outputPath() const
{
    return M_log_dir + "/server.out";
}

std::string
RcssServer::clientOutputPath( const std::string & name ) const
{
    return M_log_dir + "/" + name + ".out";
}

RcssServer::Child *
RcssServer::findClient( const pid_t pid )
{
    for ( Child & c : M_clients )
    {
        if ( c.pid == pid ) return &c;
    }
    return nullptr;
}

pid_t
RcssServer::startClient( const std::vector< std::string > & argv,
                         const std::string & name )
{
    // The log folder exists only once start() has made it, even if that start later failed.
    if ( M_log_dir.empty() )
    {
        M_error = "start the server first";
        return -1;
    }
    // An empty cwd leaves the client in the test program's folder; a name used twice truncates the
    // earlier output file.
    const pid_t pid = spawn( argv, clientOutputPath( name ), std::string(),
                             current_environment(), &M_error );
    if ( pid > 0 )
    {
        // Only successful spawns are recorded, so the stop and wait functions know only these
        // pids.
        M_clients.push_back( Child{ pid, name, false, 0 } );
    }
    return pid;
}

bool
RcssServer::clientAlive( const pid_t pid )
{
    Child * c = findClient( pid );
    if ( ! c || c->exited )
    {
        return false;
    }
    // Reaping stores the wait status in the record for a later waitClient().
    if ( reap( pid, &c->status ) )
    {
        c->exited = true;
    }
    return ! c->exited;
}

bool
RcssServer::waitClient( const pid_t pid,
                        const std::chrono::milliseconds timeout,
                        int * status )
{
    Child * c = findClient( pid );
    if ( ! c )
    {
        return false;
    }
    const Clock::time_point end = Clock::now() + timeout;
    // A client reaped earlier skips the loop and returns its stored status at once.
    while ( ! c->exited )
    {
        if ( reap( pid, &c->status ) )
        {
            c->exited = true;
            break;
        }
        // Checked after a reap attempt, so a zero timeout still reports a client that has already
        // exited.
        if ( Clock::now() >= end ) return false;
        std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
    }
    if ( status ) *status = c->status;
    return true;
}

bool
RcssServer::signalClient( const pid_t pid,
                          const int sig )
{
    Child * c = findClient( pid );
    if ( ! c || c->exited )
    {
        return false;
    }
    // Unlike the stop functions, this signals the client process alone, not its group.
    return ::kill( pid, sig ) == 0;
}

}  // namespace dova_test
