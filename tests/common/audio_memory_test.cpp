// Tests of AudioMemory
#include <dova/common/audio_memory.h>

#include <gtest/gtest.h>

#include <sstream>

using dova::AudioMemory;
using dova::GameTime;
using dova::Vector2D;

namespace {

// Renders print() into a string, so an empty result means nothing was heard at the memory's
// current time.
std::string
printed( const AudioMemory & memory )
{
    std::ostringstream os;
    memory.print( os );
    return os.str();
}

}  // namespace

TEST( AudioMemoryTest, FreshMemoryIsStaleEverywhere )
{
    const AudioMemory memory;
    // Every kind starts at GameTime(-1, 0), before any real cycle, so no record counts as heard;
    // the check against (0, 0) makes sure the default is not the first cycle.
    const GameTime never( -1, 0 );
    EXPECT_EQ( memory.time(), never );
    EXPECT_EQ( memory.ballTime(), never );
    EXPECT_EQ( memory.passTime(), never );
    EXPECT_EQ( memory.ourInterceptTime(), never );
    EXPECT_EQ( memory.oppInterceptTime(), never );
    EXPECT_EQ( memory.goalieTime(), never );
    EXPECT_EQ( memory.playerTime(), never );
    EXPECT_EQ( memory.offsideLineTime(), never );
    EXPECT_EQ( memory.defenseLineTime(), never );
    EXPECT_EQ( memory.waitRequestTime(), never );
    EXPECT_EQ( memory.passRequestTime(), never );
    EXPECT_EQ( memory.runRequestTime(), never );
    EXPECT_EQ( memory.staminaTime(), never );
    EXPECT_EQ( memory.recoveryTime(), never );
    EXPECT_EQ( memory.dribbleTime(), never );
    EXPECT_EQ( memory.freeMessageTime(), never );
    EXPECT_TRUE( memory.ball().empty() );
    EXPECT_TRUE( memory.playerRecord().empty() );
    EXPECT_NE( memory.ballTime(), GameTime( 0, 0 ) );
    EXPECT_EQ( printed( memory ), "" );
}

TEST( AudioMemoryTest, ListKeepsOnlyTheRecordsOfOneHearing )
{
    AudioMemory memory;
    // Records heard at the same GameTime as the list's last hearing are appended, in call order.
    memory.setBall( 3, Vector2D( 1, 2 ), Vector2D( 0.1, 0.2 ), GameTime( 10, 0 ) );
    memory.setBall( 4, Vector2D( 5, 6 ), Vector2D( 0, 0 ), GameTime( 10, 0 ) );
    ASSERT_EQ( memory.ball().size(), 2u );
    EXPECT_EQ( memory.ball()[0].sender, 3 );
    EXPECT_EQ( memory.ball()[1].sender, 4 );
    EXPECT_DOUBLE_EQ( memory.ball()[0].vel.y, 0.2 );

    // same cycle, another stopped count: a new hearing
    memory.setBall( 5, Vector2D( 7, 8 ), Vector2D( 0, 0 ), GameTime( 10, 1 ) );
    ASSERT_EQ( memory.ball().size(), 1u );
    EXPECT_EQ( memory.ball()[0].sender, 5 );

    memory.setBall( 6, Vector2D( 7, 8 ), Vector2D( 0, 0 ), GameTime( 11, 0 ) );
    ASSERT_EQ( memory.ball().size(), 1u );
    EXPECT_EQ( memory.ball()[0].sender, 6 );
    EXPECT_EQ( memory.ballTime(), GameTime( 11, 0 ) );
}

TEST( AudioMemoryTest, OneKindLeavesTheOthersAlone )
{
    AudioMemory memory;
    // Each kind keeps its own time, while time() follows the latest hearing of any kind: here the
    // stamina at (6, 0); ball stays unheard.
    memory.setPass( 2, 9, Vector2D( 10, -3 ), GameTime( 5, 0 ) );
    memory.setStamina( 7, 0.5, GameTime( 6, 0 ) );
    EXPECT_EQ( memory.passTime(), GameTime( 5, 0 ) );
    EXPECT_EQ( memory.pass().size(), 1u );
    EXPECT_EQ( memory.pass()[0].receiver, 9 );
    EXPECT_EQ( memory.staminaTime(), GameTime( 6, 0 ) );
    EXPECT_EQ( memory.time(), GameTime( 6, 0 ) );
    EXPECT_EQ( memory.ballTime(), GameTime( -1, 0 ) );
}

TEST( AudioMemoryTest, InterceptSplitsTheSidesAndCountsTheHearingCycle )
{
    AudioMemory memory;
    const GameTime t( 20, 0 );
    // Numbers above 11 are opponents, stored as unum - 11 (12 becomes opponent 1). The stored
    // cycle is one less than heard and never goes below 0: 0 stays 0, 1 becomes 0, 5 becomes 4.
    memory.setIntercept( 1, 11, 0, t );
    memory.setIntercept( 1, 12, 1, t );
    memory.setIntercept( 2, 5, 5, t );
    ASSERT_EQ( memory.ourIntercept().size(), 2u );
    EXPECT_EQ( memory.ourIntercept()[0].unum, 11 );
    EXPECT_EQ( memory.ourIntercept()[0].cycle, 0 );
    EXPECT_EQ( memory.ourIntercept()[1].unum, 5 );
    EXPECT_EQ( memory.ourIntercept()[1].cycle, 4 );
    ASSERT_EQ( memory.oppIntercept().size(), 1u );
    EXPECT_EQ( memory.oppIntercept()[0].unum, 1 );
    EXPECT_EQ( memory.oppIntercept()[0].cycle, 0 );
}

TEST( AudioMemoryTest, PlayerHistoryKeepsThirtyAcrossHearings )
{
    AudioMemory memory;
    // Without a body or stamina, setPlayer stores -360 and -1, the values the test expects for
    // "not heard".
    memory.setPlayer( 3, 14, Vector2D( 1, 1 ), GameTime( 1, 0 ) );
    ASSERT_EQ( memory.player().size(), 1u );
    EXPECT_DOUBLE_EQ( memory.player()[0].body, -360.0 );
    EXPECT_DOUBLE_EQ( memory.player()[0].stamina, -1.0 );

    // Together with the first hearing this makes 31 hearings, each at a new cycle; the record
    // keeps only the newest 30, and player() is cleared by every new time.
    for ( int i = 0; i < 30; ++i )
    {
        memory.setPlayerWithBody( 4, i % 22 + 1, Vector2D( i, 0 ), 45.0, 3000.0, GameTime( 2 + i, 0 ) );
    }
    ASSERT_EQ( memory.playerRecord().size(), 30u );
    // the first hearing dropped out; the second is now the oldest
    EXPECT_EQ( memory.playerRecord().front().first, GameTime( 2, 0 ) );
    EXPECT_EQ( memory.playerRecord().back().first, GameTime( 31, 0 ) );
    EXPECT_DOUBLE_EQ( memory.playerRecord().back().second.body, 45.0 );
    EXPECT_DOUBLE_EQ( memory.playerRecord().back().second.stamina, 3000.0 );
    // the list itself only holds the last hearing
    EXPECT_EQ( memory.player().size(), 1u );
}

TEST( AudioMemoryTest, PrintsOnlyTheLastHearing )
{
    AudioMemory memory;
    // print() shows only kinds heard at time(): once the pass request at cycle 11 is the latest
    // hearing, the ball heard at cycle 10 is left out.
    memory.setBall( 7, Vector2D( 0, 0 ), Vector2D( 0, 0 ), GameTime( 10, 0 ) );
    memory.setPassRequest( 8, Vector2D( 3, 4 ), GameTime( 11, 0 ) );
    EXPECT_EQ( printed( memory ), "(8 \"PassRequest\")" );

    // Printing follows a fixed order (ball, our intercept, opponent intercept, players, wait, free
    // message), whatever the call order. Opponents show as O_ and teammates as T_; the intercept
    // by 15 shows as opponent 4.
    memory.setBall( 7, Vector2D( 0, 0 ), Vector2D( 0, 0 ), GameTime( 12, 0 ) );
    memory.setPlayer( 7, 14, Vector2D( 0, 0 ), GameTime( 12, 0 ) );
    memory.setPlayer( 7, 2, Vector2D( 0, 0 ), GameTime( 12, 0 ) );
    memory.setIntercept( 6, 15, 3, GameTime( 12, 0 ) );
    memory.setIntercept( 6, 9, 3, GameTime( 12, 0 ) );
    memory.setFreeMessage( 5, "hello", GameTime( 12, 0 ) );
    memory.setWaitRequest( 5, GameTime( 12, 0 ) );
    EXPECT_EQ( printed( memory ),
               "(7 \"Ball\")(6 \"OurIntercept:9\")(6 \"OppIntercept:4\")(7 \"O_3\")(7 \"T_2\")"
               "(5 \"Wait\")(5 \"FreeMessage\")" );
}
