// BasicClient: runs one agent over UDP with the server, or offline from a client log
#include <dova/common/basic_client.h>

#include <dova/common/soccer_agent.h>
#include <dova/common/write_error.h>
#include <dova/net/udp_socket.h>

#include <sys/select.h>
#include <sys/time.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>

namespace dova {

namespace {

bool
starts_with( const char * msg,
             const char * prefix )
{
    return std::strncmp( msg, prefix, std::strlen( prefix ) ) == 0;
}

// However long a wait is, it wakes up this often to let the agent carry
// out a stop request: a signal that comes just before the wait begins
// does not interrupt it.
constexpr long STOP_CHECK_USEC = 500L * 1000L;

/*!
  What makes a line of a replayed log no server message, or null when it
  may be one: the client writes each message up to its first NUL, and the
  server sends one parenthesised expression (strings in double quotes may
  hold parentheses).
 */
const char *
offline_line_fault( const char * line,
                    const std::size_t len )
{
    if ( std::memchr( line, '\0', len ) )
    {
        return "a NUL byte";
    }

    if ( line[0] != '(' )
    {
        return "no opening parenthesis";
    }

    int depth = 0;
    bool quoted = false;
    for ( std::size_t i = 0; i < len; ++i )
    {
        const char c = line[i];
        if ( quoted )
        {
            if ( c == '"' ) quoted = false;
        }
        else if ( c == '"' )
        {
            quoted = true;
        }
        else if ( c == '(' )
        {
            ++depth;
        }
        else if ( c == ')' )
        {
            if ( --depth < 0 )
            {
                return "a closing parenthesis too many";
            }
        }
    }

    if ( depth != 0 || quoted )
    {
        return "the message is cut";
    }
    return nullptr;
}

}  // namespace

BasicClient::BasicClient()
    : M_client_mode( ONLINE ),
      M_server_alive( false ),
      M_interval_msec( 10 ),
      M_received_online( false ),
      M_refused_count( 0 ),
      M_offline_log_ended( false ),
      M_agent( nullptr ),
      M_offline_line( 0 ),
      M_offline_bad_lines( 0 ),
      M_offline_first_bad_line( 0 ),
      M_offline_bad_reported( 0 ),
      M_offline_out_failed( false )
{
    std::memset( M_receive_buffer, 0, sizeof( M_receive_buffer ) );
    M_received_message.reserve( MAX_MESG );
}

BasicClient::~BasicClient()
{
    if ( M_offline_out.is_open() )
    {
        errno = 0;
        M_offline_out.flush();
        checkOfflineLog();
        M_offline_out.close();
    }
}

void
BasicClient::run( SoccerAgent * agent )
{
    assert( agent );

    M_agent = agent;

    if ( M_client_mode == OFFLINE )
    {
        runOffline( agent );
    }
    else
    {
        runOnline( agent );
    }

    // the messages after the last decision: a failure shows before the end
    if ( M_offline_out.is_open() )
    {
        errno = 0;
        M_offline_out.flush();
        checkOfflineLog();
    }

    agent->handleExit();
    M_agent = nullptr;
}

void
BasicClient::runOnline( SoccerAgent * agent )
{
    if ( ! agent->handleStart()
         || ! isServerAlive() )
    {
        agent->handleExit();
        return;
    }

    // select cannot watch a missing or out-of-range descriptor
    if ( ! M_socket
         || M_socket->fd() < 0
         || M_socket->fd() >= FD_SETSIZE )
    {
        std::cerr << "***ERROR*** BasicClient::runOnline() no connection." << std::endl;
        agent->handleExit();
        return;
    }

    const int fd = M_socket->fd();
    int timeout_count = 0;
    long waited_msec = 0;

    // a wait that only strangers' datagrams broke goes on to its end:
    // otherwise a steady stream of them would keep every time-out away
    bool resume_wait = false;
    long interval_msec = M_interval_msec;
    int intervals = 1;
    long wait_msec = interval_msec;
    auto wait_start = std::chrono::steady_clock::now();

    while ( isServerAlive() )
    {
        if ( ! resume_wait )
        {
            interval_msec = M_interval_msec;
            intervals = std::max( 1, agent->intervalsToWait( timeout_count, waited_msec ) );
            wait_msec = interval_msec * intervals;
            wait_start = std::chrono::steady_clock::now();
        }
        resume_wait = false;

        const auto elapsed_usec = [&]()
        {
            return static_cast< long >( std::chrono::duration_cast< std::chrono::microseconds >(
                                            std::chrono::steady_clock::now() - wait_start )
                                            .count() );
        };

        // Intervals that passed in a wait cut short by a signal were idle
        // ones (the agent said so): they count, so that a silent server is
        // still found out in time.
        const auto count_idle_intervals = [&]()
        {
            const long elapsed = elapsed_usec() / 1000;
            const long idle = std::min( static_cast< long >( intervals - 1 ), elapsed / interval_msec );
            timeout_count += static_cast< int >( idle );
            waited_msec += idle * interval_msec;
        };

        fd_set read_fds;
        FD_ZERO( &read_fds );
        FD_SET( fd, &read_fds );

        const long left_usec = std::max( 0L, wait_msec * 1000 - elapsed_usec() );
        const bool check_on_the_way = ( left_usec > STOP_CHECK_USEC );
        const long this_usec = std::min( left_usec, STOP_CHECK_USEC );
        struct timeval timeout;
        timeout.tv_sec = this_usec / 1000000;
        timeout.tv_usec = this_usec % 1000000;

        const int ret = ::select( fd + 1, &read_fds, nullptr, nullptr, &timeout );
        if ( ret < 0 && errno == EINTR )
        {
            // a signal the program handles: perhaps one that asks to stop
            count_idle_intervals();
            if ( agent->handleStopRequest() )
            {
                return;
            }
            continue;
        }
        if ( ret < 0 )
        {
            std::perror( "select" );
            return;
        }

        if ( ret == 0 && check_on_the_way )
        {
            if ( agent->handleStopRequest() )
            {
                return;
            }
            resume_wait = true;
            continue;
        }

        bool timed_out = ( ret == 0 );
        if ( ! timed_out )
        {
            // Datagrams from strangers are dropped by the socket; they must
            // not make a dead server look alive either.
            M_received_online = false;
            agent->handleMessage();
            if ( M_received_online )
            {
                timeout_count = 0;
                waited_msec = 0;
            }
            else if ( elapsed_usec() >= wait_msec * 1000 )
            {
                timed_out = true;
            }
            else
            {
                resume_wait = true;
            }
        }

        if ( timed_out )
        {
            timeout_count += intervals;
            waited_msec += wait_msec;
            // days of silence stay the longest wait the handler can be told
            agent->handleTimeout( timeout_count,
                                  static_cast< int >( std::min( waited_msec,
                                                                static_cast< long >( std::numeric_limits< int >::max() ) ) ) );
        }
    }
}

void
BasicClient::runOffline( SoccerAgent * agent )
{
    if ( ! agent->handleStartOffline() )
    {
        agent->handleExit();
        return;
    }

    while ( isServerAlive() )
    {
        agent->handleMessageOffline();
    }
}

bool
BasicClient::connectTo( const char * hostname,
                        const int port,
                        const long & interval_msec )
{
    if ( M_client_mode == OFFLINE )
    {
        M_socket.reset();
        return true;
    }

    M_socket = std::make_shared< UDPSocket >( hostname, port );

    if ( ! M_socket
         || M_socket->fd() == -1 )
    {
        // a closed socket is no connection: later sends report "no socket"
        M_socket.reset();
        std::cerr << "BasicClinet::connectTo() Failed to create connection."
                  << std::endl;
        setServerAlive( false );
        return false;
    }

    setServerAlive( true );
    setIntervalMSec( interval_msec );
    return true;
}

void
BasicClient::setIntervalMSec( const long & interval_msec )
{
    if ( interval_msec <= 0 )
    {
        std::cerr << "***ERROR*** interval msec must be positive value. ["
                  << interval_msec << "]" << std::endl;
        return;
    }

    if ( interval_msec < 10 )
    {
        std::cerr << "***ERROR*** interval msec should be more than or equal 10. ["
                  << interval_msec << "]" << std::endl;
        return;
    }

    M_interval_msec = interval_msec;
}

int
BasicClient::setCompressionLevel( const int )
{
    return 0;
}

int
BasicClient::sendText( const char * msg )
{
    if ( M_client_mode == OFFLINE )
    {
        return 1;
    }

    if ( ! M_socket )
    {
        return 0;
    }

    return M_socket->send( msg, std::strlen( msg ) + 1 );
}

int
BasicClient::receiveMessage()
{
    if ( M_client_mode == OFFLINE )
    {
        return receiveOfflineMessage();
    }

    if ( ! M_socket )
    {
        return 0;
    }

    int n = 0;
    for ( ;; )
    {
        n = M_socket->receive( M_receive_buffer, MAX_MESG );
        if ( n <= 0 )
        {
            return n;
        }
        M_receive_buffer[n] = '\0';

        if ( M_socket->isPeerLocked() )
        {
            break;
        }

        // The server answers the introduction from a port it keeps for this
        // client, maybe from another of its addresses, and sends nothing
        // before but a refusal from the port the introduction went to:
        // anything else is a stranger's, and so is everything from
        // elsewhere once the answer came.
        if ( M_agent
                 ? M_agent->isIntroductionAnswer( M_receive_buffer )
                 : SoccerAgent::isWholeIntroductionReply( M_receive_buffer ) )
        {
            M_socket->lockPeer();
            break;
        }
        if ( starts_with( M_receive_buffer, "(error " )
             && M_socket->fromPeerPort() )
        {
            break;
        }
        ++M_refused_count;
    }

    M_received_online = true;
    M_received_message.assign( M_receive_buffer );

    writeOfflineLog( M_received_message, false );

    return n;
}

int
BasicClient::receiveOfflineMessage()
{
    // Lines are read into the receive buffer, which is idle offline: a
    // line longer than a datagram is cut there and the rest skipped, so no
    // log can make the client hold more than one datagram's text.
    while ( M_offline_in.good() )
    {
        M_offline_in.getline( M_receive_buffer, MAX_MESG + 1 );
        const std::size_t extracted = static_cast< std::size_t >( M_offline_in.gcount() );
        if ( extracted == 0
             && M_offline_in.eof() )
        {
            break;
        }

        ++M_offline_line;

        const bool too_long = ( M_offline_in.fail()
                                && ! M_offline_in.eof()
                                && ! M_offline_in.bad() );
        if ( too_long )
        {
            M_offline_in.clear();
            M_offline_in.ignore( std::numeric_limits< std::streamsize >::max(), '\n' );
        }
        else if ( M_offline_in.bad() )
        {
            break;
        }

        // at the end of the file the last line had no newline: the file was cut there
        const bool at_end = M_offline_in.eof();
        const std::size_t len = ( too_long || at_end ) ? extracted : extracted - 1;

        if ( len == 0 )
        {
            continue;
        }

        const char * fault = ( too_long
                                   ? "longer than a datagram"
                                   : offline_line_fault( M_receive_buffer, len ) );
        if ( fault )
        {
            skipOfflineLine( fault, at_end );
            continue;
        }

        M_received_message.assign( M_receive_buffer, len );
        return static_cast< int >( len );
    }

    if ( M_offline_bad_lines > M_offline_bad_reported )
    {
        std::cerr << "***WARNING*** BasicClient: the offline client log [" << M_offline_in_path
                  << "] held " << M_offline_bad_lines << " lines that were no server message,"
                  << " the first at line " << M_offline_first_bad_line << "; all were skipped."
                  << std::endl;
        M_offline_bad_reported = M_offline_bad_lines;
    }

    // a read error is no end of the log
    M_offline_log_ended = ( M_offline_in.is_open()
                            && M_offline_in.eof()
                            && ! M_offline_in.bad() );
    M_received_message.clear();
    setServerAlive( false );
    return 0;
}

void
BasicClient::skipOfflineLine( const char * fault,
                              const bool cut )
{
    ++M_offline_bad_lines;
    if ( M_offline_bad_lines == 1 )
    {
        M_offline_first_bad_line = M_offline_line;
    }

    // the first bad line and a log cut inside its last line are told
    // at once; the others are summed up at the end
    if ( cut )
    {
        std::cerr << "***WARNING*** BasicClient: the offline client log [" << M_offline_in_path
                  << "] ends inside a message at line " << M_offline_line << " (" << fault
                  << "); the line was skipped." << std::endl;
        ++M_offline_bad_reported;
    }
    else if ( M_offline_bad_lines == 1 )
    {
        std::cerr << "***WARNING*** BasicClient: the offline client log [" << M_offline_in_path
                  << "] line " << M_offline_line << " is no server message (" << fault
                  << "); the line was skipped." << std::endl;
        ++M_offline_bad_reported;
    }
}

void
BasicClient::writeOfflineLog( const std::string & line,
                              const bool flush )
{
    if ( ! M_offline_out.is_open() )
    {
        return;
    }

    // a buffer that fills up is written out by the insertion itself
    errno = 0;
    M_offline_out << line << '\n';
    if ( flush )
    {
        M_offline_out.flush();
    }
    checkOfflineLog();
}

void
BasicClient::checkOfflineLog()
{
    if ( ! M_offline_out.is_open()
         || M_offline_out.good() )
    {
        return;
    }

    const int error = errno;
    std::cerr << "***ERROR*** BasicClient: Failed to write the offline client log file ["
              << M_offline_out_path << "]: " << write_error_text( error )
              << ". Nothing more is written to it." << std::endl;
    // a log with a hole in it would replay a game that never was
    M_offline_out.close();
    M_offline_out_failed = true;
}

std::size_t
BasicClient::droppedCount() const
{
    return M_refused_count + ( M_socket ? M_socket->droppedCount() : 0 );
}

bool
BasicClient::openOfflineLog( const std::string & filepath )
{
    if ( M_client_mode == OFFLINE )
    {
        if ( M_offline_in.is_open() )
        {
            M_offline_in.close();
        }
        M_offline_in.clear();
        M_offline_log_ended = false;
        M_offline_in_path = filepath;
        M_offline_line = 0;
        M_offline_bad_lines = 0;
        M_offline_first_bad_line = 0;
        M_offline_bad_reported = 0;
        M_offline_in.open( filepath.c_str() );
        return M_offline_in.is_open();
    }

    if ( M_offline_out.is_open() )
    {
        errno = 0;
        M_offline_out.flush();
        checkOfflineLog();
        M_offline_out.close();
    }
    M_offline_out.clear();
    M_offline_out_path = filepath;
    M_offline_out_failed = false;
    M_offline_out.open( filepath.c_str(), std::ios::out | std::ios::trunc );
    if ( ! M_offline_out.is_open() )
    {
        return false;
    }

    if ( ! M_received_message.empty() )
    {
        writeOfflineLog( M_received_message, true );
    }

    return true;
}

void
BasicClient::writeThinkMark()
{
    writeOfflineLog( "(think)", true );
}

}  // namespace dova
