// Tests of UDPSocket
#include <dova/net/udp_socket.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A plain blocking datagram socket on a loopback address, standing for the
// server or for a stranger.
class Peer {
public:
    explicit Peer( const char * address = "127.0.0.1" )
    {
        M_fd = ::socket( AF_INET, SOCK_DGRAM, 0 );
        struct sockaddr_in a = make_addr( address, 0 );
        socklen_t len = sizeof( a );
        if ( ::bind( M_fd, reinterpret_cast< sockaddr * >( &a ), len ) != 0
             || ::getsockname( M_fd, reinterpret_cast< sockaddr * >( &a ), &len ) != 0 )
        {
            ADD_FAILURE() << "cannot bind a peer to " << address;
        }
        M_port = ntohs( a.sin_port );
    }

    ~Peer() { ::close( M_fd ); }

    int port() const { return M_port; }

    void sendTo( int port, const std::string & bytes ) const
    {
        struct sockaddr_in a = make_addr( "127.0.0.1", port );
        ASSERT_EQ( ::sendto( M_fd, bytes.data(), bytes.size(), 0,
                             reinterpret_cast< sockaddr * >( &a ), sizeof( a ) ),
                   static_cast< ssize_t >( bytes.size() ) );
    }

    // the next datagram, "" on time-out
    std::string receive( int timeout_msec = 1000 ) const
    {
        struct pollfd p = { M_fd, POLLIN, 0 };
        if ( ::poll( &p, 1, timeout_msec ) != 1 ) return std::string();
        std::vector< char > buf( 70000 );
        struct sockaddr_in from;
        socklen_t len = sizeof( from );
        ssize_t n = ::recvfrom( M_fd, buf.data(), buf.size(), 0,
                                reinterpret_cast< sockaddr * >( &from ), &len );
        return n > 0 ? std::string( buf.data(), n ) : std::string();
    }

    static struct sockaddr_in make_addr( const char * address, int port )
    {
        struct sockaddr_in a;
        std::memset( &a, 0, sizeof( a ) );
        a.sin_family = AF_INET;
        a.sin_port = htons( port );
        ::inet_pton( AF_INET, address, &a.sin_addr );
        return a;
    }

private:
    int M_fd;
    int M_port;
};

int
local_port( const dova::BasicSocket & s )
{
    struct sockaddr_in a;
    socklen_t len = sizeof( a );
    ::getsockname( s.fd(), reinterpret_cast< sockaddr * >( &a ), &len );
    return ntohs( a.sin_port );
}

// a non-blocking receive may be asked before the loopback delivered
int
receive_soon( dova::UDPSocket & s, char * buf, std::size_t len )
{
    struct pollfd p = { s.fd(), POLLIN, 0 };
    ::poll( &p, 1, 1000 );
    return s.receive( buf, len );
}

TEST( UDPSocketTest, UnknownHostLeavesTheSocketClosed )
{
    testing::internal::CaptureStderr();
    dova::UDPSocket s( "no-such-host.invalid", 6000 );
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ( s.fd(), -1 );
    EXPECT_NE( err.find( "***ERROR*** BasicSocket::setAddr() failed to find host [no-such-host.invalid]\n" ),
               std::string::npos )
        << err;
    EXPECT_NE( err.find( "BasicSocket. error " ), std::string::npos ) << err;
    EXPECT_EQ( s.close(), 0 );
}

TEST( UDPSocketTest, ReceiveWithNothingWaitingIsQuiet )
{
    Peer server;
    dova::UDPSocket s( "127.0.0.1", server.port() );
    ASSERT_NE( s.fd(), -1 );

    char buf[64];
    testing::internal::CaptureStderr();
    EXPECT_EQ( s.receive( buf, sizeof( buf ) ), 0 );
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );
}

// Receiving alone redirects nothing: sends follow a sender only once the
// caller took it as the peer.
TEST( UDPSocketTest, SendsGoWhereTheTakenAnswerCameFrom )
{
    Peer server;
    Peer server_child;  // the port the server answers from
    dova::UDPSocket s( "localhost", server.port() );
    ASSERT_NE( s.fd(), -1 );

    ASSERT_EQ( s.send( "(init)", 7 ), 7 );
    EXPECT_EQ( server.receive(), std::string( "(init)", 7 ) );

    server_child.sendTo( local_port( s ), std::string( "(init l 1 before_kick_off)", 27 ) );
    char buf[128];
    ASSERT_EQ( receive_soon( s, buf, sizeof( buf ) ), 27 );
    EXPECT_STREQ( buf, "(init l 1 before_kick_off)" );

    ASSERT_EQ( s.send( "(bye)", 6 ), 6 );
    EXPECT_EQ( server.receive(), std::string( "(bye)", 6 ) );
    EXPECT_TRUE( server_child.receive( 100 ).empty() );

    ASSERT_TRUE( s.lockPeer() );
    ASSERT_EQ( s.send( "(turn 10)", 10 ), 10 );
    EXPECT_EQ( server_child.receive(), std::string( "(turn 10)", 10 ) );
    EXPECT_TRUE( server.receive( 100 ).empty() );
}

// The server's host is the address the socket was given or, when that is a
// loopback address, any loopback address: this machine, whose server may
// answer from another of them. Locking takes the answer's address and port.
TEST( UDPSocketTest, TheServersHostIsItsAddressOrThisMachinesLoopback )
{
    struct Case {
        const char * given;  // never sent to
        const char * sender;
        bool heard;
    };
    const Case cases[] = {
        { "127.0.0.1", "127.0.0.1", true },
        { "127.0.0.1", "127.0.0.2", true },
        { "127.0.1.1", "127.0.0.1", true },
        { "localhost", "127.0.0.2", true },
        // as a destination, 0.0.0.0 is this host
        { "0.0.0.0", "127.0.0.1", true },
        // a foreign host's other addresses cannot be told from other hosts
        { "192.0.2.1", "127.0.0.1", false },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( std::string( c.given ) + " answered from " + c.sender );
        Peer sender( c.sender );
        Peer stranger;  // 127.0.0.1, another port
        dova::UDPSocket s( c.given, 6000 );
        ASSERT_NE( s.fd(), -1 );

        sender.sendTo( local_port( s ), "(init l 1 before_kick_off)" );
        char buf[128] = {};
        if ( ! c.heard )
        {
            EXPECT_EQ( receive_soon( s, buf, sizeof( buf ) ), 0 );
            EXPECT_EQ( s.droppedCount(), 1u );
            EXPECT_FALSE( s.lockPeer() );
            continue;
        }

        ASSERT_EQ( receive_soon( s, buf, sizeof( buf ) ), 26 );
        EXPECT_EQ( s.droppedCount(), 0u );
        ASSERT_TRUE( s.lockPeer() );

        ASSERT_EQ( s.send( "(turn 10)", 10 ), 10 );
        EXPECT_EQ( sender.receive(), std::string( "(turn 10)", 10 ) );

        stranger.sendTo( local_port( s ), "(see 1)" );
        EXPECT_EQ( receive_soon( s, buf, sizeof( buf ) ), 0 );
        EXPECT_EQ( s.droppedCount(), 1u );
    }
}

// Before the answer, the port the introduction went to counts only at the
// server's address: the one given, or the one a server on this machine bound
// to all its addresses answers from (127.0.0.1, whatever loopback name or
// 0.0.0.0 it was reached by). Another loopback address with the same port
// number is someone else.
TEST( UDPSocketTest, ThePeersPortCountsOnlyAtTheServersAddress )
{
    struct Case {
        const char * given;
        const char * sender;
        bool on_given_port;
        bool from_peer_port;
    };
    const Case cases[] = {
        { "127.0.0.1", "127.0.0.1", true, true },
        { "localhost", "127.0.0.1", true, true },
        { "127.0.1.1", "127.0.0.1", true, true },
        { "0.0.0.0", "127.0.0.1", true, true },
        // a server bound to the address given alone
        { "127.0.0.2", "127.0.0.2", true, true },
        { "127.0.0.1", "127.0.0.2", true, false },
        { "127.0.1.1", "127.0.0.2", true, false },
        { "0.0.0.0", "127.0.0.2", true, false },
        { "127.0.0.1", "127.0.0.1", false, false },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( std::string( c.given ) + ( c.on_given_port ? " from its port at " : " from another port at " )
                      + c.sender );
        Peer sender( c.sender );
        Peer elsewhere( c.sender );
        dova::UDPSocket s( c.given, c.on_given_port ? sender.port() : elsewhere.port() );
        ASSERT_NE( s.fd(), -1 );
        EXPECT_FALSE( s.fromPeerPort() ) << "nothing came yet";

        const std::string refusal = "(error no_more_team_or_player_or_goalie)";
        sender.sendTo( local_port( s ), refusal );
        char buf[128] = {};
        ASSERT_EQ( receive_soon( s, buf, sizeof( buf ) ), static_cast< int >( refusal.size() ) )
            << "a loopback sender is heard";
        EXPECT_EQ( c.from_peer_port, s.fromPeerPort() );
    }
}

// Once locked, the peer is one address and one port: a stranger on the same
// host, and the port the introduction went to, are heard no more.
TEST( UDPSocketTest, LockedPeerHearsOnlyItsPort )
{
    Peer server;
    Peer server_child;  // the port the server answers from
    Peer stranger;  // another socket on the server's host
    dova::UDPSocket s( "127.0.0.1", server.port() );
    ASSERT_NE( s.fd(), -1 );
    EXPECT_FALSE( s.lockPeer() ) << "nobody answered yet";
    EXPECT_FALSE( s.isPeerLocked() );

    ASSERT_EQ( s.send( "(init)", 7 ), 7 );
    ASSERT_FALSE( server.receive().empty() );
    server_child.sendTo( local_port( s ), "(init l 1 before_kick_off)" );
    char buf[128] = {};
    ASSERT_EQ( receive_soon( s, buf, sizeof( buf ) ), 26 );
    EXPECT_TRUE( s.lockPeer() );
    EXPECT_TRUE( s.isPeerLocked() );
    EXPECT_FALSE( s.lockPeer() ) << "locked once";

    Peer other_address( "127.0.0.2" );  // this machine, yet not the locked address
    stranger.sendTo( local_port( s ), "(ok)" );
    server.sendTo( local_port( s ), "(error unknown_command)" );
    other_address.sendTo( local_port( s ), "(see 0)" );
    server_child.sendTo( local_port( s ), "(sense_body 1)" );
    ASSERT_EQ( receive_soon( s, buf, sizeof( buf ) ), 14 );
    EXPECT_EQ( std::string( buf, 14 ), "(sense_body 1)" );
    EXPECT_EQ( s.droppedCount(), 3u );

    stranger.sendTo( local_port( s ), "(see 1)" );
    EXPECT_EQ( receive_soon( s, buf, sizeof( buf ) ), 0 );
    EXPECT_EQ( s.droppedCount(), 4u );

    // the stranger spoke last, yet our commands stay with the server
    ASSERT_EQ( s.send( "(dash 100)", 11 ), 11 );
    EXPECT_EQ( server_child.receive(), std::string( "(dash 100)", 11 ) );
    EXPECT_TRUE( stranger.receive( 100 ).empty() );
    EXPECT_TRUE( server.receive( 100 ).empty() );

    EXPECT_EQ( s.close(), 0 );
    EXPECT_FALSE( s.isPeerLocked() );
}

TEST( UDPSocketTest, OversizedSendFails )
{
    Peer server;
    dova::UDPSocket s( "127.0.0.1", server.port() );
    ASSERT_NE( s.fd(), -1 );

    const std::string big( 70000, 'x' );
    testing::internal::CaptureStderr();
    EXPECT_EQ( s.send( big.data(), big.size() ), -1 );
    EXPECT_NE( testing::internal::GetCapturedStderr().find( "sendto" ), std::string::npos );
}

TEST( UDPSocketTest, LocalPortSocketAndClose )
{
    dova::UDPSocket probe( 0 );
    ASSERT_NE( probe.fd(), -1 );
    const int port = local_port( probe );
    EXPECT_EQ( probe.close(), 0 );
    EXPECT_EQ( probe.fd(), -1 );
    EXPECT_EQ( probe.close(), 0 );

    dova::UDPSocket s( port );
    ASSERT_NE( s.fd(), -1 );
    EXPECT_EQ( local_port( s ), port );

    // a port in use cannot be bound twice
    testing::internal::CaptureStderr();
    dova::UDPSocket clash( port );
    EXPECT_NE( testing::internal::GetCapturedStderr().find( "***ERROR*** BasicSocket::bind() failed to bind." ),
               std::string::npos );
    EXPECT_EQ( clash.fd(), -1 );
}

}  // namespace
