// Tests of TCPSocket
#include <dova/net/tcp_socket.h>
#include <dova/net/udp_socket.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

class Listener {
public:
    Listener()
    {
        // sin_port is zeroed by the memset, so bind takes a free port chosen by the system, and
        // getsockname reads it back into M_port.
        M_fd = ::socket( AF_INET, SOCK_STREAM, 0 );
        struct sockaddr_in a;
        std::memset( &a, 0, sizeof( a ) );
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
        socklen_t len = sizeof( a );
        ::bind( M_fd, reinterpret_cast< sockaddr * >( &a ), len );
        ::listen( M_fd, 1 );
        ::getsockname( M_fd, reinterpret_cast< sockaddr * >( &a ), &len );
        M_port = ntohs( a.sin_port );
    }
    ~Listener() { ::close( M_fd ); }
    int port() const { return M_port; }
    // Blocks until a client connects, and returns the new connection's descriptor or -1.
    int accept() const { return ::accept( M_fd, nullptr, nullptr ); }

private:
    int M_fd;
    int M_port;
};

// After connecting, the five bytes sent arrive unchanged at the peer, the peer's two-byte reply is
// received, and once the peer closes, receive returns 0 for end of stream.
TEST( TCPSocketTest, ExchangesBytesWithTheServer )
{
    Listener server;
    dova::TCPSocket s( "127.0.0.1", server.port() );
    ASSERT_NE( s.fd(), -1 );
    const int conn = server.accept();
    ASSERT_NE( conn, -1 );

    EXPECT_EQ( s.send( "(dbg)", 5 ), 5 );
    char buf[16] = {};
    ASSERT_EQ( ::recv( conn, buf, sizeof( buf ), 0 ), 5 );
    EXPECT_EQ( std::string( buf, 5 ), "(dbg)" );

    ASSERT_EQ( ::send( conn, "ok", 2, 0 ), 2 );
    EXPECT_EQ( s.receive( buf, sizeof( buf ) ), 2 );

    // the peer has gone: end of stream
    ::close( conn );
    EXPECT_EQ( s.receive( buf, sizeof( buf ) ), 0 );
}

// The port came from a listener whose socket is already closed, so nothing listens there and the
// connection is refused. The constructor then writes a message containing "connect", leaves fd at
// -1, and close() on that socket returns 0.
TEST( TCPSocketTest, RefusedConnectionLeavesTheSocketClosed )
{
    int port = 0;
    {
        Listener gone;
        port = gone.port();
    }

    testing::internal::CaptureStderr();
    dova::TCPSocket s( "127.0.0.1", port );
    EXPECT_NE( testing::internal::GetCapturedStderr().find( "connect" ), std::string::npos );
    EXPECT_EQ( s.fd(), -1 );
    EXPECT_EQ( s.close(), 0 );
}

}  // namespace
