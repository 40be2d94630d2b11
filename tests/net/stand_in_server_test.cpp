// Tests of the stand-in server that other tests talk to
#include <dova/net/udp_socket.h>

#include "support/stand_in_server.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <string>

namespace {

using dova_test::StandInServer;

// the next datagram's text, "" when none comes within a second
std::string
receive_text( dova::UDPSocket & s )
{
    struct pollfd p = { s.fd(), POLLIN, 0 };
    // poll returns 1 only when the socket is readable; a timeout (0) or an error (-1) both give
    // "".
    if ( ::poll( &p, 1, 1000 ) != 1 ) return std::string();
    char buf[256] = {};
    // Reading at most 255 bytes into the zeroed buffer keeps a NUL at the end, so std::string(buf)
    // stops at the text's end.
    return s.receive( buf, sizeof( buf ) - 1 ) > 0 ? std::string( buf ) : std::string();
}

// The lengths passed to send count the closing NUL: "(init A)" is 8 characters plus 1, giving 9.
// Client a matches the "(init " rule, which answers with two datagrams, so the later "(init" rule
// is never used. Each client is served from a reply port of its own, different from port() and
// from the other client's reply port.
TEST( StandInServerTest, ServesEachClientFromAPortOfItsOwn )
{
    StandInServer server;
    ASSERT_TRUE( server.isOpen() );
    server.replyTo( "(init ", { "(init l 1 before_kick_off)", "(server_param)" } );
    server.replyTo( "(init", { "never: the first matching rule answers" } );

    dova::UDPSocket a( "127.0.0.1", server.port() );
    dova::UDPSocket b( "127.0.0.1", server.port() );
    ASSERT_EQ( a.send( "(init A)", 9 ), 9 );
    ASSERT_TRUE( server.waitForClients( 1 ) );
    ASSERT_EQ( b.send( "(reconnect B 2)", 16 ), 16 );
    ASSERT_TRUE( server.waitForClients( 2 ) );

    EXPECT_EQ( receive_text( a ), "(init l 1 before_kick_off)" );
    // Once the first reply has arrived, lockPeer is called before the second one is read.
    ASSERT_TRUE( a.lockPeer() );
    EXPECT_EQ( receive_text( a ), "(server_param)" );
    EXPECT_NE( server.replyPort( 0 ), server.port() );
    EXPECT_NE( server.replyPort( 0 ), server.replyPort( 1 ) );

    // b was not scripted: nothing came back, so it still talks to port()
    EXPECT_TRUE( server.send( 1, "(see 0)" ) );
    EXPECT_EQ( receive_text( b ), "(see 0)" );
    ASSERT_TRUE( b.lockPeer() );
    ASSERT_EQ( a.send( "(turn 1)", 9 ), 9 );
    ASSERT_EQ( b.send( "(turn 2)", 9 ), 9 );

    ASSERT_TRUE( server.waitForDatagrams( 0, 2 ) );
    ASSERT_TRUE( server.waitForDatagrams( 1, 2 ) );
    EXPECT_EQ( server.receivedTexts( 0 ), ( std::vector< std::string >{ "(init A)", "(turn 1)" } ) );
    EXPECT_EQ( server.receivedTexts( 1 ), ( std::vector< std::string >{ "(reconnect B 2)", "(turn 2)" } ) );
    // After lockPeer, each client's second datagram arrives at that client's own reply port, not
    // at port().
    EXPECT_EQ( server.received( 0 )[1].server_port, server.replyPort( 0 ) );
    EXPECT_EQ( server.received( 1 )[1].server_port, server.replyPort( 1 ) );
    EXPECT_EQ( server.received( 1 )[1].size, 9u );

    // unknown clients
    EXPECT_FALSE( server.send( 2, "(see 0)" ) );
    EXPECT_EQ( server.clientPort( 2 ), 0 );
    EXPECT_TRUE( server.received( 2 ).empty() );
    EXPECT_FALSE( server.waitForDatagrams( 2, 1, std::chrono::milliseconds( 10 ) ) );
}

}  // namespace
