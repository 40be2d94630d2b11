// Tests of FullstateSensor
#include <dova/player/fullstate_sensor.h>

#include "sensor_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using dova::FullstateSensor;
using dova::GameTime;

namespace {

// Drives FullstateSensor with fullstate messages taken from recorded v14 and v8 sessions and with
// hand-built texts, then checks the ball, score, time and per-side player records it holds. parse
// takes the text, a protocol version and the game time, and each call replaces everything from the
// call before. reverseSide mirrors the stored values afterwards. Hand-built messages start from
// HEAD, add player entries and close with ")". The tests also cover optional fields, flags and
// cards, the short form of version 7, cut and non-finite input, and printing. This helper returns
// the first recorded fullstate that starts with prefix; if none does, it adds a non-fatal failure
// and returns an empty string.
std::string
realFullstate( const char * file, const std::string & prefix )
{
    for ( const std::string & msg : sensor_fixture::messages( file, "(fullstate " ) )
    {
        // compare is limited to the prefix length, so this holds only when msg begins with prefix;
        // a shorter msg never matches.
        if ( msg.compare( 0, prefix.size(), prefix ) == 0 )
        {
            return msg;
        }
    }
    ADD_FAILURE() << "no message " << prefix << " in " << file;
    return std::string();
}

// Gives time 5, score 2 to 1, and the ball at (1, 2) moving (0.5, -0.5). The outer parenthesis is
// left open so each test can append player entries.
const char * const HEAD = "(fullstate 5 (pmode play_on) (vmode high normal) (count 0 3 1 0 0 2 1 0)"
                          " (arm (movable 0) (expires 15) (target 9.3 -56) (count 1)) (score 2 1) ((b) 1 2 0.5 -0.5)";

}  // namespace

TEST( FullstateSensorTest, RealV14 )
{
    FullstateSensor s;
    s.parse( realFullstate( "Alpha-0-v14.sensors.txt", "(fullstate 5 " ).c_str(), 14.0, GameTime( 5, 0 ) );

    EXPECT_EQ( s.time(), GameTime( 5, 0 ) );
    EXPECT_EQ( s.scoreLeft(), 0 );
    EXPECT_EQ( s.scoreRight(), 0 );
    EXPECT_DOUBLE_EQ( s.ballPos().x, -24.8 );
    EXPECT_DOUBLE_EQ( s.ballPos().y, -12.9 );
    EXPECT_DOUBLE_EQ( s.ballVel().x, 0.0 );
    // The recorded message holds five left and three right players, kept in message order, so
    // right index 2 is number 3.
    ASSERT_EQ( s.leftPlayers().size(), 5u );
    ASSERT_EQ( s.rightPlayers().size(), 3u );

    // ((p l 1 g 0) -2.52495 -36.3498 0.138857 0.18355 52.3516 21 9.34199 -0.979187 (stamina 7965 1 1 130515))
    const FullstateSensor::PlayerRecord & g = s.leftPlayers()[0];
    // The left side is 1; the right side is -1, as r3 shows.
    EXPECT_EQ( g.side, 1 );
    EXPECT_EQ( g.unum, 1 );
    EXPECT_TRUE( g.goalie );
    EXPECT_EQ( g.type, 0 );
    EXPECT_DOUBLE_EQ( g.pos.x, -2.52495 );
    EXPECT_DOUBLE_EQ( g.pos.y, -36.3498 );
    EXPECT_DOUBLE_EQ( g.vel.x, 0.138857 );
    EXPECT_DOUBLE_EQ( g.vel.y, 0.18355 );
    EXPECT_DOUBLE_EQ( g.body, 52.3516 );
    EXPECT_DOUBLE_EQ( g.neck, 21.0 );
    // The two numbers after the neck angle are the pointing distance and direction.
    EXPECT_DOUBLE_EQ( g.pointto_dist, 9.34199 );
    EXPECT_DOUBLE_EQ( g.pointto_dir, -0.979187 );
    EXPECT_DOUBLE_EQ( g.stamina, 7965.0 );
    EXPECT_DOUBLE_EQ( g.effort, 1.0 );
    EXPECT_DOUBLE_EQ( g.recovery, 1.0 );
    EXPECT_DOUBLE_EQ( g.stamina_capacity, 130515.0 );
    EXPECT_FALSE( g.kicked );
    EXPECT_EQ( g.card, dova::NO_CARD );

    // ((p l 2 0) -4.92867 -35.4527 0.171626 0.238116 57.2152 -55 (stamina 7945 1 1 130435))
    const FullstateSensor::PlayerRecord & p2 = s.leftPlayers()[1];
    EXPECT_EQ( p2.unum, 2 );
    EXPECT_FALSE( p2.goalie );
    EXPECT_DOUBLE_EQ( p2.neck, -55.0 );
    // Without pointing values the record keeps -1 for the distance and 0 for the direction.
    EXPECT_DOUBLE_EQ( p2.pointto_dist, -1.0 );
    EXPECT_DOUBLE_EQ( p2.pointto_dir, 0.0 );
    EXPECT_DOUBLE_EQ( p2.stamina, 7945.0 );

    // ((p r 3 0) 10.1447 -37.0688 ... (stamina 8000 1 1 130480) k)
    const FullstateSensor::PlayerRecord & r3 = s.rightPlayers()[2];
    EXPECT_EQ( r3.side, -1 );
    EXPECT_EQ( r3.unum, 3 );
    EXPECT_DOUBLE_EQ( r3.pos.x, 10.1447 );
    EXPECT_DOUBLE_EQ( r3.pointto_dir, 1.63219 );
    EXPECT_DOUBLE_EQ( r3.stamina_capacity, 130480.0 );
    // The trailing k sets kicked.
    EXPECT_TRUE( r3.kicked );
    EXPECT_FALSE( r3.tackle );
}

TEST( FullstateSensorTest, RealV8GoalieWithoutType )
{
    FullstateSensor s;
    s.parse( realFullstate( "Alpha-3-v8.sensors.txt", "(fullstate 5 " ).c_str(), 8.0, GameTime( 5, 0 ) );
    ASSERT_EQ( s.leftPlayers().size(), 5u );
    ASSERT_EQ( s.rightPlayers().size(), 3u );

    // ((p l 1 g) -2.52495 -36.3498 ... (stamina 7965 1 1))
    const FullstateSensor::PlayerRecord & g = s.leftPlayers()[0];
    EXPECT_TRUE( g.goalie );
    // With no type after g the type stays 0, and three stamina values leave the capacity at -1.
    EXPECT_EQ( g.type, 0 );
    EXPECT_DOUBLE_EQ( g.pos.x, -2.52495 );
    EXPECT_DOUBLE_EQ( g.pointto_dist, 9.34199 );
    EXPECT_DOUBLE_EQ( g.stamina, 7965.0 );
    EXPECT_DOUBLE_EQ( g.stamina_capacity, -1.0 );
    EXPECT_EQ( s.rightPlayers()[0].unum, 1 );
    EXPECT_TRUE( s.rightPlayers()[0].goalie );
}

TEST( FullstateSensorTest, PlayerEntryForms )
{
    FullstateSensor s;
    // The entries are a goalie with type 3 and three stamina values, number 11 pointing and
    // kicking with a yellow card, number 9 with t and r, and number 2 with f. Each side keeps
    // message order, so left holds 1 then 9 and right holds 11 then 2.
    const std::string msg = std::string( HEAD )
                            + " ((p l 1 g 3) 10 -5 0.1 0.2 170 30 (stamina 7000 0.9 0.8))"
                              " ((p r 11 4) -1 2 0 0 -90 0 12.3 45 (stamina 6000 1 1 9000) k y)"
                              " ((p l 9 0) 3 4 0 0 0 0 (stamina 1 1 1 1) t r)"
                              " ((p r 2 0) 5 6 0 0 0 0 (stamina 1 1 1 1) f))";
    s.parse( msg.c_str(), 14.0, GameTime( 5, 0 ) );

    EXPECT_EQ( s.scoreLeft(), 2 );
    EXPECT_EQ( s.scoreRight(), 1 );
    EXPECT_DOUBLE_EQ( s.ballVel().y, -0.5 );
    ASSERT_EQ( s.leftPlayers().size(), 2u );
    ASSERT_EQ( s.rightPlayers().size(), 2u );

    const FullstateSensor::PlayerRecord & g = s.leftPlayers()[0];
    EXPECT_TRUE( g.goalie );
    EXPECT_EQ( g.type, 3 );
    EXPECT_DOUBLE_EQ( g.stamina_capacity, -1.0 );
    EXPECT_DOUBLE_EQ( g.pointto_dist, -1.0 );
    EXPECT_DOUBLE_EQ( g.recovery, 0.8 );

    const FullstateSensor::PlayerRecord & r11 = s.rightPlayers()[0];
    EXPECT_EQ( r11.unum, 11 );
    EXPECT_EQ( r11.type, 4 );
    EXPECT_DOUBLE_EQ( r11.pointto_dist, 12.3 );
    EXPECT_DOUBLE_EQ( r11.pointto_dir, 45.0 );
    EXPECT_DOUBLE_EQ( r11.stamina_capacity, 9000.0 );
    EXPECT_TRUE( r11.kicked );
    EXPECT_EQ( r11.card, dova::YELLOW );

    // t marks a tackle and r a red card; f sets foul_charged and gives no card.
    EXPECT_TRUE( s.leftPlayers()[1].tackle );
    EXPECT_EQ( s.leftPlayers()[1].card, dova::RED );
    EXPECT_TRUE( s.rightPlayers()[1].foul_charged );
    EXPECT_EQ( s.rightPlayers()[1].card, dova::NO_CARD );

    // a second message replaces everything
    s.parse( ( std::string( HEAD ) + ")" ).c_str(), 14.0, GameTime( 6, 0 ) );
    EXPECT_TRUE( s.leftPlayers().empty() );
    EXPECT_TRUE( s.rightPlayers().empty() );
    EXPECT_EQ( s.time(), GameTime( 6, 0 ) );
}

TEST( FullstateSensorTest, ReverseSide )
{
    FullstateSensor s;
    s.parse( ( std::string( HEAD ) + " ((p l 2 0) 10 -5 0.5 -0.25 170 30 7 -20 (stamina 1 1 1)))" ).c_str(), 14.0,
             GameTime( 1, 0 ) );
    // Mirroring negates ball and player positions and velocities and turns the body by 180
    // degrees, so 170 becomes -10. The neck angle and the pointing distance and direction come out
    // as they went in.
    s.reverseSide();
    EXPECT_DOUBLE_EQ( s.ballPos().x, -1.0 );
    EXPECT_DOUBLE_EQ( s.ballPos().y, -2.0 );
    EXPECT_DOUBLE_EQ( s.ballVel().x, -0.5 );
    EXPECT_DOUBLE_EQ( s.ballVel().y, 0.5 );
    const FullstateSensor::PlayerRecord & p = s.leftPlayers()[0];
    EXPECT_DOUBLE_EQ( p.pos.x, -10.0 );
    EXPECT_DOUBLE_EQ( p.pos.y, 5.0 );
    EXPECT_DOUBLE_EQ( p.vel.x, -0.5 );
    EXPECT_DOUBLE_EQ( p.vel.y, 0.25 );
    EXPECT_DOUBLE_EQ( p.body, -10.0 );
    EXPECT_DOUBLE_EQ( p.neck, 30.0 );
    EXPECT_DOUBLE_EQ( p.pointto_dist, 7.0 );
    EXPECT_DOUBLE_EQ( p.pointto_dir, -20.0 );
}

TEST( FullstateSensorTest, ShortForm )
{
    FullstateSensor s;
    // In the short form each player is "(l|r unum x y vx vy body neck stamina effort recovery)",
    // with no type, flags or pointing values. The ball's vy is the fourth number, 4.
    s.parse( "(fullstate 3 (pmode play_on) (vmode high normal) (score 1 2) ((b) 1 2 3 4)"
             " (l 1 -10 5 0.1 0.2 30 -10 3000 0.9 1) (r 10 4 -3 0 0 -170 0 2000 1 0.5))",
             7.0, GameTime( 3, 0 ) );
    EXPECT_EQ( s.scoreLeft(), 1 );
    EXPECT_EQ( s.scoreRight(), 2 );
    EXPECT_DOUBLE_EQ( s.ballVel().y, 4.0 );
    ASSERT_EQ( s.leftPlayers().size(), 1u );
    ASSERT_EQ( s.rightPlayers().size(), 1u );
    const FullstateSensor::PlayerRecord & l = s.leftPlayers()[0];
    EXPECT_EQ( l.unum, 1 );
    EXPECT_DOUBLE_EQ( l.pos.x, -10.0 );
    EXPECT_DOUBLE_EQ( l.body, 30.0 );
    EXPECT_DOUBLE_EQ( l.recovery, 1.0 );
    // a two-digit number does not shift the values
    const FullstateSensor::PlayerRecord & r = s.rightPlayers()[0];
    EXPECT_EQ( r.unum, 10 );
    EXPECT_DOUBLE_EQ( r.pos.x, 4.0 );
    EXPECT_DOUBLE_EQ( r.pos.y, -3.0 );
    EXPECT_DOUBLE_EQ( r.body, -170.0 );
    EXPECT_DOUBLE_EQ( r.stamina, 2000.0 );
    EXPECT_DOUBLE_EQ( r.recovery, 0.5 );
}

TEST( FullstateSensorTest, TruncatedAndCorruptedMessages )
{
    const std::string msg = realFullstate( "Alpha-0-v14.sensors.txt", "(fullstate 5 " );
    // Every prefix, from empty to whole, is read under both the version 14 and the version 7 form.
    for ( const double version : { 14.0, 7.0 } )
    {
        for ( std::size_t len = 0; len <= msg.size(); ++len )
        {
            FullstateSensor s;
            s.parse( msg.substr( 0, len ).c_str(), version, GameTime( 1, 0 ) );
            // Players can never outnumber the characters. At version 8 or above, no prefix may
            // yield more than the whole message's five and three.
            ASSERT_LE( s.leftPlayers().size() + s.rightPlayers().size(), msg.size() ) << len;
            if ( version >= 8.0 )
            {
                ASSERT_LE( s.leftPlayers().size(), 5u ) << len;
                ASSERT_LE( s.rightPlayers().size(), 3u ) << len;
            }
        }
    }

    // non-finite numbers never reach the records
    FullstateSensor s;
    // nan, inf, -inf and 1e999, which overflows a double, each become 0, while the entry itself is
    // still kept.
    s.parse( ( std::string( HEAD ) + " ((p l 2 0) nan inf 0 0 -inf 0 (stamina 1e999 1 1)))" ).c_str(), 14.0,
             GameTime( 1, 0 ) );
    ASSERT_EQ( s.leftPlayers().size(), 1u );
    EXPECT_EQ( s.leftPlayers()[0].pos.x, 0.0 );
    EXPECT_EQ( s.leftPlayers()[0].pos.y, 0.0 );
    EXPECT_EQ( s.leftPlayers()[0].body, 0.0 );
    EXPECT_EQ( s.leftPlayers()[0].stamina, 0.0 );
}

TEST( FullstateSensorTest, Print )
{
    FullstateSensor s;
    s.parse( ( std::string( HEAD ) + " ((p l 2 0) 10 -5 0.5 -0.25 170 30 (stamina 1 1 1)))" ).c_str(), 14.0,
             GameTime( 4, 0 ) );
    std::ostringstream os;
    s.print( os );
    EXPECT_NE( os.str().find( "[4, 0]" ), std::string::npos );
    EXPECT_NE( os.str().find( "score 2 1" ), std::string::npos );
    // "head -160" is body 170 plus neck 30, which is 200 degrees, brought into range by
    // subtracting 360.
    EXPECT_NE( os.str().find( "head -160" ), std::string::npos );
}
