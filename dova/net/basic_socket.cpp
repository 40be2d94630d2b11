// BasicSocket: an IPv4 socket descriptor with its peer address
#include <dova/net/basic_socket.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace dova {

struct AddrImpl {
    struct sockaddr_in peer_addr;
    int socket_type;
    struct sockaddr_in last_from;  //!< the sender of the last datagram returned
    struct in_addr reply_from;  //!< where the peer's host answers from the port given
    bool peer_resolved;  //!< true once setAddr found the peer's host
    bool peer_answered;  //!< a datagram from the peer has been returned
    bool peer_locked;  //!< only the peer's current address and port are heard

    AddrImpl()
        : socket_type( -1 ),
          peer_resolved( false ),
          peer_answered( false ),
          peer_locked( false )
    {
        clearPeer();
    }

    void clearPeer()
    {
        std::memset( &peer_addr, 0, sizeof( peer_addr ) );
        std::memset( &last_from, 0, sizeof( last_from ) );
        std::memset( &reply_from, 0, sizeof( reply_from ) );
        peer_resolved = false;
        peer_answered = false;
        peer_locked = false;
    }

    //! the datagram may come from the peer's host
    bool fromPeerHost( const struct sockaddr_in & from ) const
    {
        if ( from.sin_addr.s_addr == peer_addr.sin_addr.s_addr )
        {
            return true;
        }

        // A peer on a loopback address is this machine, and the server there
        // may answer from another of them (a host name that resolves to
        // 127.0.1.1, or 0.0.0.0, is answered from 127.0.0.1). Loopback
        // senders can only be this machine; a foreign host's other addresses
        // cannot be told apart from other hosts, so only its own address
        // counts.
        return is_loopback( peer_addr.sin_addr )
               && is_loopback( from.sin_addr );
    }

    //! 127.0.0.0/8, or 0.0.0.0, which as a destination means this host
    static bool is_loopback( const struct in_addr & a )
    {
        return ( ntohl( a.s_addr ) >> 24 ) == 127
               || a.s_addr == htonl( INADDR_ANY );
    }
};

BasicSocket::BasicSocket()
    : M_fd( -1 ),
      M_addr( new AddrImpl ),
      M_dropped_count( 0 )
{
}

BasicSocket::~BasicSocket()
{
    this->close();
}

bool
BasicSocket::open( const SocketType type )
{
    int os_type = 0;
    switch ( type )
    {
    case UDP:
        os_type = SOCK_DGRAM;
        break;
    case TCP:
        os_type = SOCK_STREAM;
        break;
    default:
        std::cerr << "***ERROR*** BasicSocket::open() unknown socket type."
                  << std::endl;
        return false;
    }

    M_addr->socket_type = os_type;
    M_fd = ::socket( AF_INET, os_type, 0 );

    if ( M_fd == -1 )
    {
        const int err = errno;
        std::cerr << "***ERROR*** BasicSocket::open() failed to open a socket."
                  << std::endl;
        errno = err;
        std::perror( "socket" );
        std::cerr << err << std::endl;
        return false;
    }

    ::fcntl( M_fd, F_SETFD, FD_CLOEXEC );
    return true;
}

bool
BasicSocket::bind( const int port )
{
    if ( M_fd == -1 )
    {
        return false;
    }

    struct sockaddr_in my_addr;
    std::memset( &my_addr, 0, sizeof( my_addr ) );
    my_addr.sin_family = AF_INET;
    my_addr.sin_addr.s_addr = htonl( INADDR_ANY );
    my_addr.sin_port = htons( static_cast< uint16_t >( port ) );

    if ( ::bind( M_fd,
                 reinterpret_cast< struct sockaddr * >( &my_addr ),
                 sizeof( my_addr ) )
         == -1 )
    {
        std::cerr << "***ERROR*** BasicSocket::bind() failed to bind."
                  << std::endl;
        this->close();
        return false;
    }

    return true;
}

bool
BasicSocket::setAddr( const char * hostname,
                      const int port )
{
    struct addrinfo hints;
    std::memset( &hints, 0, sizeof( hints ) );
    hints.ai_family = AF_INET;
    hints.ai_socktype = M_addr->socket_type;
    hints.ai_protocol = 0;

    struct addrinfo * res = nullptr;
    const int err = ::getaddrinfo( hostname, nullptr, &hints, &res );
    if ( err != 0 )
    {
        std::cerr << "***ERROR*** BasicSocket::setAddr() failed to find host ["
                  << ( hostname ? hostname : "" ) << "]" << std::endl;
        std::cerr << "BasicSocket. error " << err << ::gai_strerror( err )
                  << std::endl;
        this->close();
        return false;
    }

    M_addr->peer_addr.sin_family = AF_INET;
    M_addr->peer_addr.sin_port = htons( static_cast< uint16_t >( port ) );
    M_addr->peer_addr.sin_addr.s_addr
        = reinterpret_cast< struct sockaddr_in * >( res->ai_addr )->sin_addr.s_addr;
    M_addr->peer_resolved = true;
    M_addr->reply_from = M_addr->peer_addr.sin_addr;

    ::freeaddrinfo( res );

    // A server on this machine bound to all its addresses answers from the
    // one our datagrams come from, which need not be the one given (127.0.1.1
    // and 0.0.0.0 are reached from 127.0.0.1): the kernel tells which without
    // anything being sent.
    if ( AddrImpl::is_loopback( M_addr->peer_addr.sin_addr ) )
    {
        const int probe = ::socket( AF_INET, SOCK_DGRAM, 0 );
        struct sockaddr_in local;
        std::memset( &local, 0, sizeof( local ) );
        socklen_t local_size = sizeof( local );
        if ( probe != -1
             && ::connect( probe,
                           reinterpret_cast< const struct sockaddr * >( &M_addr->peer_addr ),
                           sizeof( M_addr->peer_addr ) )
                    == 0
             && ::getsockname( probe, reinterpret_cast< struct sockaddr * >( &local ), &local_size ) == 0
             && local_size == sizeof( local )
             && local.sin_family == AF_INET
             && AddrImpl::is_loopback( local.sin_addr ) )
        {
            M_addr->reply_from = local.sin_addr;
        }
        if ( probe != -1 )
        {
            ::close( probe );
        }
    }
    return true;
}

int
BasicSocket::setNonBlocking()
{
    int flags = ::fcntl( M_fd, F_GETFL, 0 );
    if ( flags == -1 )
    {
        return flags;
    }

    return ::fcntl( M_fd, F_SETFL, O_NONBLOCK | flags );
}

int
BasicSocket::connectToPresetAddr()
{
    int ret = ::connect( M_fd,
                         reinterpret_cast< struct sockaddr * >( &M_addr->peer_addr ),
                         sizeof( M_addr->peer_addr ) );
    if ( ret == -1 )
    {
        std::perror( "connect" );
    }
    return ret;
}

int
BasicSocket::close()
{
    if ( M_fd == -1 )
    {
        return 0;
    }

    int ret = ::close( M_fd );
    M_fd = -1;
    M_addr->clearPeer();
    return ret;
}

bool
BasicSocket::lockPeer()
{
    if ( M_fd == -1
         || ! M_addr->peer_resolved
         || ! M_addr->peer_answered
         || M_addr->peer_locked )
    {
        return false;
    }

    M_addr->peer_addr.sin_addr = M_addr->last_from.sin_addr;
    M_addr->peer_addr.sin_port = M_addr->last_from.sin_port;
    M_addr->peer_locked = true;
    return true;
}

bool
BasicSocket::isPeerLocked() const
{
    return M_addr->peer_locked;
}

bool
BasicSocket::fromPeerPort() const
{
    // Another socket on this machine may use the port number on another
    // loopback address: the port alone does not make the sender the peer.
    return M_addr->peer_resolved
           && M_addr->peer_answered
           && M_addr->last_from.sin_port == M_addr->peer_addr.sin_port
           && ( M_addr->last_from.sin_addr.s_addr == M_addr->peer_addr.sin_addr.s_addr
                || M_addr->last_from.sin_addr.s_addr == M_addr->reply_from.s_addr );
}

int
BasicSocket::sendDatagramPacket( const void * data,
                                 std::size_t len )
{
    const ssize_t n = ::sendto( M_fd, data, len, 0,
                                reinterpret_cast< const struct sockaddr * >( &M_addr->peer_addr ),
                                sizeof( M_addr->peer_addr ) );
    if ( n != static_cast< ssize_t >( len ) )
    {
        std::perror( "sendto" );
        return -1;
    }

    return static_cast< int >( len );
}

int
BasicSocket::receiveDatagramPacket( void * buf,
                                    std::size_t len )
{
    for ( ;; )
    {
        struct sockaddr_in from_addr;
        socklen_t from_size = sizeof( from_addr );
        const ssize_t n = ::recvfrom( M_fd, buf, len, 0,
                                      reinterpret_cast< struct sockaddr * >( &from_addr ),
                                      &from_size );
        if ( n == -1 )
        {
            if ( errno == EAGAIN || errno == EWOULDBLOCK )
            {
                return 0;
            }

            std::perror( "recvfrom" );
            return -1;
        }

        // Anyone who can reach our port could otherwise feed us messages and
        // redirect our commands: once the peer's host is known, only its
        // datagrams count, and once the peer is locked, only its address
        // and port. Skip the others and read on.
        if ( M_addr->peer_resolved
             && ( from_size < sizeof( from_addr )
                  || from_addr.sin_family != AF_INET
                  || ( M_addr->peer_locked
                           ? ( from_addr.sin_addr.s_addr != M_addr->peer_addr.sin_addr.s_addr
                               || from_addr.sin_port != M_addr->peer_addr.sin_port )
                           : ! M_addr->fromPeerHost( from_addr ) ) ) )
        {
            ++M_dropped_count;
            continue;
        }

        // Where we send changes only when the caller takes the sender as
        // the peer (lockPeer): a datagram it drops must not redirect us.
        if ( M_addr->peer_resolved
             && ! M_addr->peer_locked )
        {
            M_addr->last_from = from_addr;
            M_addr->peer_answered = ( from_addr.sin_port != 0 );
        }

        return static_cast< int >( n );
    }
}

int
BasicSocket::sendStream( const void * data,
                         std::size_t len )
{
    const ssize_t n = ::send( M_fd, data, len, 0 );
    if ( n == -1 )
    {
        std::perror( "send" );
        return -1;
    }

    return static_cast< int >( n );
}

int
BasicSocket::receiveStream( void * buf,
                            std::size_t len )
{
    const ssize_t n = ::recv( M_fd, buf, len, 0 );
    if ( n == -1 )
    {
        if ( errno == EAGAIN || errno == EWOULDBLOCK )
        {
            return 0;
        }

        std::perror( "recv" );
        return -1;
    }

    return static_cast< int >( n );
}

}  // namespace dova
