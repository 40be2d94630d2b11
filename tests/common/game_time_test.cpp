// Tests of GameTime
#include <dova/common/game_time.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Renders a time through its stream operator.
std::string
text_of( const dova::GameTime & t )
{
    std::ostringstream os;
    os << t;
    return os.str();
}

}  // namespace

// Written as "[cycle, stopped]". A default time is [0, 0], and a cycle past 32 bits prints in
// full.
TEST( GameTime, PrintsCycleAndStoppedInBrackets )
{
    EXPECT_EQ( "[123, 2]", text_of( dova::GameTime( 123, 2 ) ) );
    EXPECT_EQ( "[-1, 0]", text_of( dova::GameTime( -1, 0 ) ) );
    EXPECT_EQ( "[0, 0]", text_of( dova::GameTime() ) );
    // 64-bit counts print in full
    EXPECT_EQ( "[6000000000, 1]", text_of( dova::GameTime( 6000000000LL, 1 ) ) );
}

// Two times are equal only when both the cycle and the stopped count match.
TEST( GameTime, EqualOnlyWhenBothCountsAgree )
{
    EXPECT_EQ( dova::GameTime( 100, 0 ), dova::GameTime( 100, 0 ) );
    EXPECT_NE( dova::GameTime( 100, 0 ), dova::GameTime( 100, 1 ) );
    EXPECT_NE( dova::GameTime( 100, 1 ), dova::GameTime( 101, 1 ) );
}

TEST( GameTime, SetsCountsOneByOneAndTogether )
{
    dova::GameTime t( -1, 0 );
    t.setCycle( 42 );
    t.setStopped( t.stopped() + 1 );
    EXPECT_EQ( dova::GameTime( 42, 1 ), t );

    // assign returns the updated time, so the call can be compared directly.
    EXPECT_EQ( dova::GameTime( 7, 3 ), t.assign( 7, 3 ) );
    EXPECT_EQ( 7, t.cycle() );
    EXPECT_EQ( 3, t.stopped() );
}
