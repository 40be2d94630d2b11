// Tests of BallObject
#include <dova/player/ball_object.h>

#include <dova/common/game_mode.h>
#include <dova/common/server_param.h>
#include <dova/player/self_object.h>

#include "object_effector_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

using dova::ActionEffector;
using dova::BallObject;
using dova::GameMode;
using dova::GameTime;
using dova::PlayerCommand;
using dova::SelfObject;
using dova::ServerParam;
using dova::Vector2D;

// Parses the play-mode text at cycle 1. A refused text only adds a non-fatal failure naming it,
// and the mode is still returned so the calling test runs to its end.
GameMode
mode( const std::string & text )
{
    GameMode m;
    EXPECT_TRUE( m.update( text, GameTime( 1, 0 ) ) ) << text;
    return m;
}

// Each test gets a fresh agent, whose effector supplies the last issued commands to
// BallObject::update, and a default-constructed ball.
class BallObjectTest
    : public testing::Test {
protected:
    objects_test::EffectorAgent agent;
    BallObject ball;

    ActionEffector & eff() { return agent.effector(); }

    //! the ball seen at pos moving vel, from a self at the origin
    void seen( const Vector2D & pos,
               const Vector2D & vel = Vector2D( 0.0, 0.0 ) )
    {
        // The same vector goes in as both the global and the relative position because self sits
        // at the origin. Both counts are 0, so position and velocity start fresh with small
        // errors.
        ball.updateAll( pos, Vector2D( 0.1, 0.1 ), 0, pos, Vector2D( 0.1, 0.1 ),
                        vel, Vector2D( 0.01, 0.01 ), 0 );
    }
};

// With no new sighting, update carries the ball along its velocity and decays it. Once the
// velocity count reaches velCountThr, the velocity is no longer trusted.
TEST_F( BallObjectTest, PredictionFollowsTheVelocityUntilItIsTooOld )
{
    seen( Vector2D( 10.0, 0.0 ), Vector2D( 1.0, 0.0 ) );
    const double decay = ServerParam::instance().ballDecay();

    // Worked step: position 10 + velocity 1 = 11, and the velocity becomes 1 × decay. Both counts
    // age from 0 to 1.
    ball.update( eff(), mode( "play_on" ) );
    EXPECT_DOUBLE_EQ( ball.pos().x, 11.0 );
    EXPECT_DOUBLE_EQ( ball.vel().x, decay );
    EXPECT_EQ( ball.posCount(), 1 );
    EXPECT_EQ( ball.velCount(), 1 );
    // The error is more than the seen 0.01 scaled by decay, so an unseen cycle adds uncertainty
    // beyond plain decay.
    EXPECT_GT( ball.velError().x, 0.01 * decay );

    // The loop starts at 1 because one update has already run, which leaves velCount exactly at
    // the threshold.
    for ( int i = 1; i < BallObject::velCountThr(); ++i ) ball.update( eff(), mode( "play_on" ) );
    ASSERT_EQ( ball.velCount(), BallObject::velCountThr() );
    const double x = ball.pos().x;
    // Past the threshold the prediction stops: the position stays where it was and the velocity
    // becomes 0.
    ball.update( eff(), mode( "play_on" ) );
    EXPECT_EQ( ball.pos().x, x );
    EXPECT_EQ( ball.vel().x, 0.0 );
}

TEST_F( BallObjectTest, SetPlaysStopTheBall )
{
    // kick-off: the ball is at the centre
    seen( Vector2D( 10.0, 0.0 ), Vector2D( 1.0, 0.0 ) );
    // A kick-off puts the ball at the centre with posCount 0 and zero velocity, whatever was seen
    // before.
    ball.update( eff(), mode( "kick_off_l" ) );
    EXPECT_EQ( ball.pos().x, 0.0 );
    EXPECT_EQ( ball.posCount(), 0 );
    EXPECT_EQ( ball.vel().x, 0.0 );

    // a kick-in: a ball 2 m away not seen in the last cycle is lost, one
    // 5 m away (beyond visible_distance) keeps its position
    for ( const double dist : { 2.0, 5.0 } )
    {
        // A fresh ball and self are made for each distance, so the two cases share no state.
        BallObject b;
        SelfObject self;
        self.updatePosBySee( Vector2D( 0.0, 0.0 ), Vector2D( 0.0, 0.0 ), 0.0, 0.0, GameTime( 1, 0 ) );
        b.updateAll( Vector2D( dist, 0.0 ), Vector2D(), 0, Vector2D( dist, 0.0 ), Vector2D(),
                     Vector2D( 0.3, 0.0 ), Vector2D(), 0 );
        b.updateSelfRelated( self );
        // One play_on update ages the sighting to posCount 1 before the set play begins.
        b.update( eff(), mode( "play_on" ) );
        ASSERT_EQ( b.posCount(), 1 );
        b.update( eff(), mode( "kick_in_l" ) );
        EXPECT_EQ( b.posCount(), dist < 3.0 ? 1000 : 1 ) << dist;
        // Whether or not the ball is lost, the set play zeroes its velocity. velCount stays at the
        // 1 reached in play_on.
        EXPECT_EQ( b.vel().x, 0.0 );
        EXPECT_EQ( b.velCount(), 1 );
    }
}

TEST_F( BallObjectTest, OurKickAcceleratesThePrediction )
{
    // the agent's own world sees the ball at its feet
    agent.receive( "(fullstate 2 (pmode play_on) (vmode high normal) (count 0 0 0 0 0 0 0 0)"
                   " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0)"
                   " ((b) 0.5 0 0 0) ((p l 7 0) 0 0 0 0 0 0 (stamina 8000 1 1 130600)))" );
    // The fixture ball is placed at rest where the fullstate puts the ball, so only the kick can
    // move the prediction.
    seen( Vector2D( 0.5, 0.0 ), Vector2D( 0.0, 0.0 ) );

    // The kick goes through the agent's effector. The test needs it to be the last body command,
    // with a positive x acceleration.
    agent.decideKick( 100.0, 0.0 );
    ASSERT_EQ( PlayerCommand::KICK, eff().lastBodyCommandType() );
    const Vector2D accel = eff().kickAccel();
    ASSERT_GT( accel.x, 0.0 );

    ball.update( eff(), mode( "play_on" ) );
    // The ball was at rest, so the predicted step is just the kick's acceleration: 0.5 + accel.x.
    EXPECT_NEAR( ball.pos().x, 0.5 + accel.x, 1.0e-9 );

    // a teammate's report right after our own kick changes only the heard values
    ball.updateByHear( eff(), 1.0, Vector2D( 30.0, 0.0 ), Vector2D( 1.0, 0.0 ) );
    // The estimated position keeps the kick prediction. The heard position is stored with
    // heardPosCount 0.
    EXPECT_NEAR( ball.pos().x, 0.5 + accel.x, 1.0e-9 );
    EXPECT_EQ( ball.heardPos().x, 30.0 );
    EXPECT_EQ( ball.heardPosCount(), 0 );
}

TEST_F( BallObjectTest, HearingReplacesAnOlderEstimate )
{
    // The sighting has posCount 0, so the report that follows is only kept as heard.
    seen( Vector2D( 10.0, 0.0 ) );
    // seen in this cycle: the report is only kept as heard
    ball.updateByHear( eff(), 30.0, Vector2D( 10.5, 0.0 ), Vector2D::INVALID );
    EXPECT_EQ( ball.pos().x, 10.0 );

    ball.update( eff(), mode( "play_on" ) );
    // no velocity heard: the position is taken whenever it is not fresh
    ball.updateByHear( eff(), 30.0, Vector2D( 10.5, 0.0 ), Vector2D::INVALID );
    // After one unseen cycle the heard 10.5 replaces the position. The counts read 1, not 0, so a
    // heard value is not as fresh as a sighting.
    EXPECT_EQ( ball.pos().x, 10.5 );
    EXPECT_EQ( ball.posCount(), 1 );
    EXPECT_EQ( ball.velCount(), 1 );
}

TEST_F( BallObjectTest, GhostsAndOpponentControl )
{
    seen( Vector2D( 10.0, 0.0 ), Vector2D( 0.5, 0.0 ) );
    // The first setGhost only counts the ghost and leaves posCount 0. The second marks the ball
    // lost: both counts 1000 and distance 1000.
    ball.setGhost();
    EXPECT_EQ( ball.posCount(), 0 );
    EXPECT_EQ( ball.ghostCount(), 1 );
    ball.setGhost();
    EXPECT_EQ( ball.posCount(), 1000 );
    EXPECT_EQ( ball.rposCount(), 1000 );
    EXPECT_EQ( ball.ghostCount(), 2 );
    EXPECT_EQ( ball.distFromSelf(), 1000.0 );

    ball.setOpponentControlEffect();
    EXPECT_EQ( ball.vel().x, 0.0 );
    // The velocity is dropped to 0. The x error of 0.51 equals the dropped speed 0.5 plus the seen
    // error 0.01.
    EXPECT_DOUBLE_EQ( ball.velError().x, 0.51 );
    EXPECT_EQ( ball.velCount(), 1 );
}

TEST_F( BallObjectTest, HistoryKeepsThirtyStates )
{
    // Forty states are pushed with x = 0..39. Only the newest thirty stay, with index 0 the
    // newest.
    for ( int i = 0; i < 40; ++i )
    {
        seen( Vector2D( i, 0.0 ) );
        ball.pushHistory();
    }
    ASSERT_NE( ball.historyState( 0 ), nullptr );
    EXPECT_EQ( ball.historyState( 0 )->pos.x, 39.0 );
    ASSERT_NE( ball.historyState( 29 ), nullptr );
    // Index 29 is the thirtieth newest push, x = 39 − 29 = 10. Index 30 is past the kept states
    // and gives null.
    EXPECT_EQ( ball.historyState( 29 )->pos.x, 10.0 );
    EXPECT_EQ( ball.historyState( 30 ), nullptr );
}

TEST_F( BallObjectTest, InertiaPredictions )
{
    seen( Vector2D( 0.0, 0.0 ), Vector2D( 1.0, 0.0 ) );
    // With decay 0.94 (see below) and speed 1, the stop point is 1 / (1 − 0.94) ≈ 16.67. Two
    // cycles move 1 + 0.94 = 1.94, and zero cycles move nothing.
    EXPECT_NEAR( ball.stopPos().x, 16.67, 0.005 );
    EXPECT_NEAR( ball.predictPos( 2 ).x, 1.94, 1.0e-9 );
    EXPECT_NEAR( ball.predictMove( 0 ).x, 0.0, 1.0e-12 );

    // Zero distance takes 0 cycles. A distance beyond the total reach speed / (1 − decay), or a
    // zero speed, gives −1. Distance 1.94 at speed 1 takes 2 cycles.
    EXPECT_EQ( dova::ball_travel_cycles( 0.0, 2.0 ), 0.0 );
    EXPECT_EQ( dova::ball_travel_cycles( 2.0 / ( 1.0 - 0.94 ) + 0.1, 2.0 ), -1.0 );
    EXPECT_EQ( dova::ball_travel_cycles( 5.0, 0.0 ), -1.0 );
    EXPECT_NEAR( dova::ball_travel_cycles( 1.94, 1.0 ), 2.0, 1.0e-9 );
}

TEST_F( BallObjectTest, SelfRelatedValues )
{
    SelfObject self;
    // Self sits at (1, 1) with position error 0.1, which feeds the relative error checked below.
    self.updatePosBySee( Vector2D( 1.0, 1.0 ), Vector2D( 0.1, 0.1 ), 0.0, 0.0, GameTime( 1, 0 ) );

    // seen relative position wins
    ball.updatePos( Vector2D( 4.0, 5.0 ), Vector2D(), 0, Vector2D( 3.0, 4.0 ), Vector2D() );
    ball.updateSelfRelated( self );
    EXPECT_DOUBLE_EQ( ball.distFromSelf(), 5.0 );

    // a heard position older than nothing: relative values from it
    BallObject heard;
    // Heard position (1, 4) minus self (1, 1) gives (0, 3): distance 3 at 90°. The x error 0.1
    // matches the self position error.
    heard.updateByCollision( Vector2D( 1.0, 4.0 ), 2, Vector2D::INVALID, 1000, Vector2D(), 0 );
    heard.updateSelfRelated( self );
    EXPECT_DOUBLE_EQ( heard.distFromSelf(), 3.0 );
    EXPECT_DOUBLE_EQ( heard.angleFromSelf().degree(), 90.0 );
    EXPECT_NEAR( heard.rposError().x, 0.1, 1.0e-12 );

    // nothing known
    BallObject lost;
    lost.updateSelfRelated( self );
    // With no position at all, distance falls back to 1000.
    EXPECT_EQ( lost.distFromSelf(), 1000.0 );
}


// ServerParam is a shared instance, so the decay is saved, changed to 1, and restored before any
// expectation. A failing check then cannot leave decay 1 for other tests.
TEST_F( BallObjectTest, PredictionWithoutDecayDoesNotDivideByZero )
{
    ServerParam & SP = ServerParam::instance();
    const double decay = SP.ballDecay();
    ASSERT_TRUE( SP.parse( "(server_param (ball_decay 1))", 14.0 ) );
    ASSERT_DOUBLE_EQ( SP.ballDecay(), 1.0 );

    seen( Vector2D( 0.0, 0.0 ), Vector2D( 1.0, 0.0 ) );
    const Vector2D move = ball.predictMove( 3 );
    const Vector2D pos = ball.predictPos( 3 );
    const Vector2D stop = ball.stopPos();

    ASSERT_TRUE( SP.parse( ( "(server_param (ball_decay " + std::to_string( decay ) + "))" ).c_str(), 14.0 ) );
    EXPECT_DOUBLE_EQ( move.x, 3.0 );
    EXPECT_DOUBLE_EQ( pos.x, 3.0 );
    // With decay 1 the travel is linear: 3 cycles move 3. stopPos yields 1.0, one cycle's travel,
    // rather than an unbounded value.
    EXPECT_DOUBLE_EQ( stop.x, 1.0 );
}

}  // namespace
