// StandInServer: a loopback UDP peer that talks to clients like the simulator server
#include "stand_in_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace dova_test {

// Each client is keyed by the address and port its first datagram came from. It owns the socket
// that serves it (fd, on the reply address) and keeps every datagram it sent. M_clients holds it
// through a unique_ptr, so clearing that vector closes the socket.
struct StandInServer::Client {
    struct sockaddr_in addr;
    int fd = -1;
    int reply_port = 0;
    std::vector< Datagram > datagrams;

    ~Client()
    {
        if ( fd != -1 ) ::close( fd );
    }
};

namespace {

// a non-blocking datagram socket on address:port; -1 and *bound_port 0 on failure
int
open_loopback_socket( const char * address,
                      int port,
                      int * bound_port )
{
    *bound_port = 0;
    // The socket is non-blocking so that readFrom can drain it with recvfrom until the call fails,
    // without ever stalling the serving thread.
    int fd = ::socket( AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0 );
    if ( fd == -1 )
    {
        std::perror( "StandInServer socket" );
        return -1;
    }

    struct sockaddr_in addr;
    std::memset( &addr, 0, sizeof( addr ) );
    addr.sin_family = AF_INET;
    addr.sin_port = htons( static_cast< uint16_t >( port ) );
    socklen_t len = sizeof( addr );
    // Binding to port 0 lets the kernel choose a free port. getsockname then reads back the port
    // actually bound, which is what *bound_port reports.
    if ( ::inet_pton( AF_INET, address, &addr.sin_addr ) != 1
         || ::bind( fd, reinterpret_cast< struct sockaddr * >( &addr ), len ) == -1
         || ::getsockname( fd, reinterpret_cast< struct sockaddr * >( &addr ), &len ) == -1 )
    {
        std::perror( "StandInServer bind" );
        ::close( fd );
        return -1;
    }

    *bound_port = ntohs( addr.sin_port );
    return fd;
}

bool
same_address( const struct sockaddr_in & a,
              const struct sockaddr_in & b )
{
    // Only the IPv4 address and the port are compared. Both are in network byte order on each
    // side, so no conversion is needed.
    return a.sin_addr.s_addr == b.sin_addr.s_addr
           && a.sin_port == b.sin_port;
}

}  // namespace

StandInServer::StandInServer( int port,
                              const std::string & reply_address )
    : M_listen_fd( -1 ),
      M_port( 0 ),
      M_reply_address( reply_address ),
      M_wake_fd{ -1, -1 }
{
    // If this fails, M_listen_fd stays -1 and M_port stays 0. No thread starts, isOpen() is false,
    // and the destructor skips the join.
    M_listen_fd = open_loopback_socket( "127.0.0.1", port, &M_port );
    if ( M_listen_fd == -1 )
    {
        return;
    }

    // The destructor writes to this pipe's write end, and serve polls its read end to know when to
    // stop.
    if ( ::pipe2( M_wake_fd, O_CLOEXEC ) == -1 )
    {
        std::perror( "StandInServer pipe" );
        ::close( M_listen_fd );
        M_listen_fd = -1;
        M_port = 0;
        return;
    }

    // The thread starts last because serve reads M_listen_fd, M_port and M_wake_fd. Those must be
    // set before it runs.
    M_thread = std::thread( [this]
                            { serve(); } );
}

StandInServer::~StandInServer()
{
    if ( M_thread.joinable() )
    {
        const char c = 'q';
        // One byte is enough to make the read end readable, which ends serve. The write is retried
        // only when a signal interrupts it.
        while ( ::write( M_wake_fd[1], &c, 1 ) == -1 && errno == EINTR )
        {}
        M_thread.join();
    }

    // Clients are cleared only after the join, because the serving thread polls and writes their
    // sockets. Each Client destructor closes its own socket.
    M_clients.clear();
    for ( int fd : { M_listen_fd, M_wake_fd[0], M_wake_fd[1] } )
    {
        if ( fd != -1 ) ::close( fd );
    }
}

void
StandInServer::replyTo( const std::string & prefix,
                        std::vector< std::string > replies )
{
    std::lock_guard< std::mutex > lock( M_mutex );
    M_rules.push_back( Rule{ prefix, std::move( replies ), false } );
}

void
StandInServer::refuse( const std::string & prefix,
                       const std::string & error )
{
    std::lock_guard< std::mutex > lock( M_mutex );
    M_rules.push_back( Rule{ prefix, { error }, true } );
}

bool
StandInServer::send( std::size_t client,
                     const std::string & text )
{
    // Texts go out with a terminating NUL, as the server's messages are NUL-terminated.
    return sendBytes( client, text + '\0' );
}

bool
StandInServer::sendBytes( std::size_t client,
                          const std::string & bytes )
{
    std::lock_guard< std::mutex > lock( M_mutex );
    if ( client >= M_clients.size() )
    {
        return false;
    }
    // The lock is held while sending because the serving thread may append to M_clients at the
    // same time.
    return sendTo( *M_clients[client], bytes );
}

bool
StandInServer::sendFromPublicPort( std::size_t client,
                                   const std::string & text )
{
    std::lock_guard< std::mutex > lock( M_mutex );
    if ( client >= M_clients.size() )
    {
        return false;
    }
    return sendTo( *M_clients[client], text + '\0', true );
}

bool
StandInServer::sendTo( const Client & c,
                       const std::string & bytes,
                       bool from_public_port ) const
{
    // Sending from M_listen_fd makes the datagram arrive from port(). Sending from c.fd makes it
    // arrive from the client's reply port.
    const ssize_t n = ::sendto( from_public_port ? M_listen_fd : c.fd, bytes.data(), bytes.size(), 0,
                                reinterpret_cast< const struct sockaddr * >( &c.addr ),
                                sizeof( c.addr ) );
    // The send counts as a success only when the whole datagram was sent.
    return n == static_cast< ssize_t >( bytes.size() );
}

std::size_t
StandInServer::clientCount() const
{
    std::lock_guard< std::mutex > lock( M_mutex );
    return M_clients.size();
}

int
StandInServer::clientPort( std::size_t client ) const
{
    std::lock_guard< std::mutex > lock( M_mutex );
    return client < M_clients.size()
               ? ntohs( M_clients[client]->addr.sin_port )
               : 0;
}

int
StandInServer::replyPort( std::size_t client ) const
{
    std::lock_guard< std::mutex > lock( M_mutex );
    return client < M_clients.size()
               ? M_clients[client]->reply_port
               : 0;
}

std::vector< StandInServer::Datagram >
StandInServer::received( std::size_t client ) const
{
    std::lock_guard< std::mutex > lock( M_mutex );
    return client < M_clients.size()
               ? M_clients[client]->datagrams
               : std::vector< Datagram >();
}

std::vector< std::string >
StandInServer::receivedTexts( std::size_t client ) const
{
    std::vector< std::string > texts;
    for ( const Datagram & d : received( client ) )
    {
        texts.push_back( d.text );
    }
    return texts;
}

bool
StandInServer::waitForClients( std::size_t n,
                               std::chrono::milliseconds timeout ) const
{
    std::unique_lock< std::mutex > lock( M_mutex );
    // The predicate is checked again on every notify_all from readFrom, so spurious wakeups and
    // early notifications are harmless.
    return M_changed.wait_for( lock, timeout,
                               [&]
                               { return M_clients.size() >= n; } );
}

bool
StandInServer::waitForDatagrams( std::size_t client,
                                 std::size_t n,
                                 std::chrono::milliseconds timeout ) const
{
    std::unique_lock< std::mutex > lock( M_mutex );
    return M_changed.wait_for( lock, timeout,
                               [&]
                               {
                                   // The index is checked first because the client may not have
                                   // spoken yet.
                                   return client < M_clients.size()
                                          && M_clients[client]->datagrams.size() >= n;
                               } );
}

void
StandInServer::serve()
{
    // The poll list is rebuilt on every round, since the previous readFrom may have added clients
    // with new sockets.
    for ( ;; )
    {
        std::vector< struct pollfd > fds;
        std::vector< int > ports;
        fds.push_back( { M_wake_fd[0], POLLIN, 0 } );
        ports.push_back( 0 );
        fds.push_back( { M_listen_fd, POLLIN, 0 } );
        ports.push_back( M_port );
        {
            std::lock_guard< std::mutex > lock( M_mutex );
            for ( const auto & c : M_clients )
            {
                fds.push_back( { c->fd, POLLIN, 0 } );
                ports.push_back( c->reply_port );
            }
        }

        if ( ::poll( fds.data(), fds.size(), -1 ) == -1 )
        {
            if ( errno == EINTR ) continue;
            std::perror( "StandInServer poll" );
            return;
        }

        // Shutdown is checked before any reading, so datagrams still pending at that moment are
        // left unread.
        if ( fds[0].revents != 0 )
        {
            return;
        }

        for ( std::size_t i = 1; i < fds.size(); ++i )
        {
            if ( fds[i].revents & POLLIN )
            {
                readFrom( fds[i].fd, ports[i] );
            }
        }
    }
}

void
StandInServer::readFrom( int fd,
                         int server_port )
{
    // 64 KiB holds the largest possible UDP payload, so no datagram is ever truncated.
    std::vector< char > buf( 65536 );
    for ( ;; )
    {
        struct sockaddr_in from;
        socklen_t from_len = sizeof( from );
        const ssize_t n = ::recvfrom( fd, buf.data(), buf.size(), 0,
                                      reinterpret_cast< struct sockaddr * >( &from ),
                                      &from_len );
        // Once the socket is drained, recvfrom fails with EAGAIN. Any other error also ends this
        // round.
        if ( n < 0 )
        {
            return;
        }

        const std::string bytes( buf.data(), static_cast< std::size_t >( n ) );
        // c_str cuts the text at the first NUL, while size keeps the full byte count. For example,
        // "(init)\0" gives the text "(init)" with a size of 7.
        Datagram d{ std::string( bytes.c_str() ), bytes.size(), server_port };

        // The lock is held through lookup, recording and replies. So when waitForDatagrams returns
        // true, the scripted answers have already been sent.
        std::unique_lock< std::mutex > lock( M_mutex );

        Client * client = nullptr;
        for ( auto & c : M_clients )
        {
            if ( same_address( c->addr, from ) )
            {
                client = c.get();
                break;
            }
        }

        if ( ! client )
        {
            // like the real server, only the public port takes new clients
            if ( fd != M_listen_fd )
            {
                // An unknown sender that writes to a reply socket is dropped.
                continue;
            }

            std::unique_ptr< Client > c( new Client );
            c->addr = from;
            // Port 0 gives each new client its own free port on the reply address. That port is
            // stored in reply_port.
            c->fd = open_loopback_socket( M_reply_address.c_str(), 0, &c->reply_port );
            if ( c->fd == -1 )
            {
                // If the socket cannot be opened, the datagram is dropped and no client is
                // recorded. The sender's next datagram to port() tries again.
                continue;
            }
            client = c.get();
            M_clients.push_back( std::move( c ) );
        }
        else if ( fd != M_listen_fd && fd != client->fd )
        {
            // a client talking to another client's port
            continue;
        }

        client->datagrams.push_back( d );

        for ( const Rule & r : M_rules )
        {
            // compare returns 0 when the text begins with the prefix, so an empty prefix matches
            // every datagram.
            if ( d.text.compare( 0, r.prefix.size(), r.prefix ) == 0 )
            {
                for ( const std::string & reply : r.replies )
                {
                    sendTo( *client, reply + '\0', r.from_public_port );
                }
                break;
            }
        }

        // The lock is released before notifying, so waiters can take it straight away.
        lock.unlock();
        M_changed.notify_all();
    }
}

}  // namespace dova_test
