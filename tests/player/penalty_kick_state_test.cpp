// Tests of PenaltyKickState
#include <dova/player/penalty_kick_state.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using dova::GameMode;
using dova::GameTime;
using dova::PenaltyKickState;

// we play on the left
class PenaltyKickStateTest
    : public testing::Test {
protected:
    // The cycle starts at 100, and each referee() call advances it by one, so every mode arrives
    // at its own time.
    PenaltyKickState M_state;
    int M_cycle = 100;

    // Parses the mode at the current cycle and feeds it with our side given as 1 (left). The
    // ASSERT only leaves this helper, so a failed parse does not stop the calling test.
    void referee( const std::string & mode )
    {
        GameMode gm;
        ASSERT_TRUE( gm.update( mode, GameTime( M_cycle, 0 ) ) ) << mode;
        M_state.update( gm, 1, GameTime( M_cycle, 0 ) );
        ++M_cycle;
    }
};

// Before any kick there is no kicker side (0) and no number (-1). Our twelve setups name the
// takers 11 down to 1, and the twelfth wraps back to 11.
TEST_F( PenaltyKickStateTest, OurTakersCountDownFromElevenAndWrap )
{
    EXPECT_EQ( M_state.kickerSide(), 0 );
    EXPECT_EQ( M_state.kickerUnum(), -1 );

    int expected[12];
    for ( int i = 0; i < 12; ++i ) expected[i] = ( i < 11 ? 11 - i : 11 );

    for ( int i = 0; i < 12; ++i )
    {
        referee( "penalty_setup_l" );
        EXPECT_EQ( M_state.takerSide(), 1 );
        EXPECT_EQ( M_state.kickerSide(), 1 );
        EXPECT_EQ( M_state.kickerUnum(), expected[i] ) << "kick " << i + 1;
    }
    EXPECT_EQ( M_state.ourKicks(), 12 );
}

// Their setup counts as their kick and sets the taker side to -1, but it names no kicker.
TEST_F( PenaltyKickStateTest, TheirSetupBeforeOursLeavesNoKicker )
{
    referee( "penalty_setup_r" );
    EXPECT_EQ( M_state.takerSide(), -1 );
    EXPECT_EQ( M_state.kickerSide(), 0 );
    EXPECT_EQ( M_state.kickerUnum(), -1 );
    EXPECT_EQ( M_state.theirKicks(), 1 );
    EXPECT_EQ( M_state.ourKicks(), 0 );
}

TEST_F( PenaltyKickStateTest, PhasesRefreshOrClearTheKicker )
{
    referee( "penalty_onfield_r" );
    EXPECT_EQ( M_state.fieldSide(), -1 );

    for ( int i = 0; i < 3; ++i ) referee( "penalty_setup_l" );
    // The mode at cycle 100 was onfield, and the three setups came at cycles 101 to 103, so the
    // state time is that of the last setup. The third taker is 9.
    EXPECT_EQ( M_state.stateTime(), GameTime( 103, 0 ) );

    referee( "penalty_ready_l" );
    EXPECT_EQ( M_state.stateTime(), GameTime( 104, 0 ) );
    EXPECT_EQ( M_state.kickerUnum(), 9 );
    referee( "penalty_taken_l" );
    EXPECT_EQ( M_state.stateTime(), GameTime( 105, 0 ) );
    EXPECT_EQ( M_state.kickerSide(), 1 );

    // The miss at cycle 106 clears the kicker but leaves the state time at 105.
    referee( "penalty_miss_l" );
    EXPECT_EQ( M_state.kickerSide(), 0 );
    EXPECT_EQ( M_state.kickerUnum(), -1 );
    EXPECT_EQ( M_state.ourGoals() + M_state.theirGoals(), 0 );
    EXPECT_EQ( M_state.stateTime(), GameTime( 105, 0 ) );

    // their setup after three of ours names their side, which is not ours
    referee( "penalty_setup_r" );
    EXPECT_EQ( M_state.takerSide(), -1 );
    EXPECT_EQ( M_state.kickerSide(), -1 );
    EXPECT_EQ( M_state.kickerUnum(), 9 );

    referee( "penalty_score_r" );
    EXPECT_EQ( M_state.theirGoals(), 1 );
    EXPECT_EQ( M_state.ourGoals(), 0 );
    EXPECT_EQ( M_state.kickerUnum(), -1 );

    // setKicker sets the kicker directly. The foul then clears it and counts as no kick for either
    // side.
    M_state.setKicker( 1, 4 );
    EXPECT_EQ( M_state.kickerUnum(), 4 );
    referee( "penalty_foul_l" );
    EXPECT_EQ( M_state.kickerSide(), 0 );
    EXPECT_EQ( M_state.kickerUnum(), -1 );
    EXPECT_EQ( M_state.ourKicks(), 3 );
    EXPECT_EQ( M_state.theirKicks(), 1 );
}

}  // namespace
