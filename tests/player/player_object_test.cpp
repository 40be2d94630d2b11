// Tests of PlayerObject
#include <dova/player/player_object.h>

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using dova::Localization;
using dova::PlayerObject;
using dova::Vector2D;

// Builds a sighting record at an absolute position; the relative position is taken from the given
// self position, so the default self at the origin makes rpos equal pos, and the default -1 leaves
// the number unknown.
Localization::LocalizedPlayer
seen_at( const Vector2D & pos,
         const Vector2D & self_pos = Vector2D( 0.0, 0.0 ),
         const int unum = -1 )
{
    Localization::LocalizedPlayer p;
    p.unum = unum;
    p.pos = pos;
    p.rpos = pos - self_pos;
    return p;
}

TEST( PlayerObjectTest, SightingBuildsAFreshEstimate )
{
    // (3,4) from a self at the origin gives the 5 m distance checked below.
    Localization::LocalizedPlayer p = seen_at( Vector2D( 3.0, 4.0 ), Vector2D( 0.0, 0.0 ), 7 );
    p.vel = Vector2D( 0.1, 0.0 );
    p.has_face = true;
    // Out-of-range angles are given on purpose: 190 must come back normalized to -170 and -200 to
    // 160.
    p.body = 190.0;
    p.face = -200.0;
    p.tackle = true;

    const PlayerObject o( -1, p );
    EXPECT_EQ( o.side(), -1 );
    EXPECT_EQ( o.unum(), 7 );
    EXPECT_EQ( o.unumCount(), 0 );
    EXPECT_EQ( o.posCount(), 0 );
    EXPECT_EQ( o.seenPosCount(), 0 );
    EXPECT_EQ( o.rposCount(), 0 );
    EXPECT_DOUBLE_EQ( o.distFromSelf(), 5.0 );
    EXPECT_EQ( o.velCount(), 0 );
    EXPECT_DOUBLE_EQ( o.body().degree(), -170.0 );
    EXPECT_DOUBLE_EQ( o.face().degree(), 160.0 );
    EXPECT_EQ( o.tackleCount(), 0 );
    EXPECT_TRUE( o.isTackling() );
    // A sighting without pointing leaves the pointing count at 1000, the same value the other
    // unknown fields show.
    EXPECT_EQ( o.pointtoCount(), 1000 );
    EXPECT_DOUBLE_EQ( o.staminaEstimate(), -1.0 );
    EXPECT_FALSE( o.heardPos().isValid() );

    // Without a number, velocity or body in the record, their counts start at 1000 instead of 0.
    const PlayerObject unknown( 0, seen_at( Vector2D( 1.0, 1.0 ) ) );
    EXPECT_EQ( unknown.unumCount(), 1000 );
    EXPECT_EQ( unknown.velCount(), 1000 );
    EXPECT_EQ( unknown.bodyCount(), 1000 );
}

// seen again two cycles later, 1 m further along x, with neither velocity
// nor body in the record
TEST( PlayerObjectTest, MotionBetweenSightingsGivesVelocityAndBody )
{
    // A known type is set so that its own decay, not the server's, scales the derived velocity.
    PlayerObject o( 1, seen_at( Vector2D( 10.0, 0.0 ) ) );
    o.setPlayerType( 0 );
    o.updateCounts();
    o.updateCounts();
    ASSERT_EQ( o.posCount(), 2 );

    // 1 m covered over 2 cycles is 0.5 m per cycle, multiplied by the type's decay; the velocity
    // count takes the 2 elapsed cycles, while the seen-velocity count is 0. The body follows the
    // direction of motion, along +x here.
    o.updateBySee( 1, seen_at( Vector2D( 11.0, 0.0 ) ) );
    const double decay = dova::PlayerTypeSet::instance().get( 0 )->playerDecay();
    EXPECT_NEAR( o.vel().x, 0.5 * decay, 1.0e-9 );
    EXPECT_NEAR( o.vel().y, 0.0, 1.0e-9 );
    EXPECT_EQ( o.velCount(), 2 );
    EXPECT_EQ( o.seenVelCount(), 0 );
    EXPECT_DOUBLE_EQ( o.body().degree(), 0.0 );
    EXPECT_EQ( o.bodyCount(), 1 );
    EXPECT_EQ( o.faceCount(), 1000 );
}

// At 40 m the sighting is too far for the motion between sightings to yield a velocity, so it
// stays zero and unknown.
TEST( PlayerObjectTest, FarSightingGivesNoVelocity )
{
    PlayerObject o( 1, seen_at( Vector2D( 40.0, 0.0 ) ) );
    o.updateCounts();
    o.updateBySee( 1, seen_at( Vector2D( 40.5, 0.0 ) ) );
    EXPECT_EQ( o.velCount(), 1000 );
    EXPECT_DOUBLE_EQ( o.vel().x, 0.0 );

    // unknown type: the server's speed limit cuts a jump
    PlayerObject near( 1, seen_at( Vector2D( 5.0, 0.0 ) ) );
    // A 10 m jump in one cycle is cut to the server's maximum speed times its decay, and the count
    // is the single elapsed cycle.
    near.updateCounts();
    near.updateBySee( 1, seen_at( Vector2D( 15.0, 0.0 ) ) );
    const dova::ServerParam & SP = dova::ServerParam::instance();
    EXPECT_NEAR( near.vel().x, SP.playerSpeedMax() * SP.playerDecay(), 1.0e-9 );
    EXPECT_EQ( near.velCount(), 1 );
}

// Each case checks which of seen and heard data wins, based on distance and on how old the seen
// data is.
TEST( PlayerObjectTest, HearingNeverOverridesFresherSightings )
{
    PlayerObject o( 1, seen_at( Vector2D( 5.0, 0.0 ), Vector2D( 0.0, 0.0 ), 4 ) );

    // side 0 and a number seen this cycle are kept
    o.updateByHear( 0, 9, false, Vector2D( 6.0, 0.0 ) );
    EXPECT_EQ( o.side(), 1 );
    EXPECT_EQ( o.unum(), 4 );
    EXPECT_EQ( o.heardPosCount(), 0 );
    // The heard position 6 m away is rejected because the player was seen this cycle and is close.
    EXPECT_DOUBLE_EQ( o.pos().x, 5.0 );  // seen this cycle, only 5 m away

    // a far player seen in the previous cycle takes the heard position
    PlayerObject far( 1, seen_at( Vector2D( 25.0, 0.0 ) ) );
    far.updateCounts();
    // Refreshes the distance from self (25 m) so the hearing rule sees a far player.
    far.updateSelfBallRelated( Vector2D( 0.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    far.updateByHear( 1, 3, true, Vector2D( 26.0, 1.0 ) );
    EXPECT_DOUBLE_EQ( far.pos().x, 26.0 );
    EXPECT_EQ( far.posCount(), 1 );
    EXPECT_EQ( far.unum(), 3 );
    EXPECT_TRUE( far.goalie() );

    // an old estimate takes the heard one with count 1
    for ( int i = 0; i < 5; ++i ) o.updateCounts();
    // After five more cycles the old estimate yields to the heard position, body and stamina; a -1
    // number does not erase the known number 4.
    o.updateByHear( 1, -1, false, Vector2D( 7.0, 2.0 ), 45.0, 3000.0 );
    EXPECT_DOUBLE_EQ( o.pos().y, 2.0 );
    EXPECT_EQ( o.posCount(), 1 );
    EXPECT_EQ( o.unum(), 4 );
    EXPECT_DOUBLE_EQ( o.body().degree(), 45.0 );
    EXPECT_EQ( o.bodyCount(), 1 );
    EXPECT_DOUBLE_EQ( o.staminaEstimate(), 3000.0 );
}

TEST( PlayerObjectTest, StaminaEstimateWearsDown )
{
    PlayerObject o;
    o.updateCounts();
    EXPECT_DOUBLE_EQ( o.staminaEstimate(), -1.0 );

    // The heard stamina of 4000 starts the estimate, and the next cycle's update lowers it to
    // 3945.
    o.updateByHear( 1, 2, false, Vector2D( 0.0, 0.0 ), -360.0, 4000.0 );
    EXPECT_EQ( o.bodyCount(), 1000 );  // -360: no body told
    o.updateCounts();
    EXPECT_DOUBLE_EQ( o.staminaEstimate(), 3945.0 );
}

TEST( PlayerObjectTest, PointingIsBannedForAWhile )
{
    Localization::LocalizedPlayer p = seen_at( Vector2D( 5.0, 0.0 ) );
    p.pointto = true;
    p.pointto_angle = 30.0;
    PlayerObject o( 1, p );
    EXPECT_EQ( o.pointtoCount(), 0 );

    // After 3 cycles a new angle of 60 is ignored and the old count keeps running; after 5 it is
    // taken and the count resets.
    for ( int i = 0; i < 3; ++i ) o.updateCounts();
    p.pointto_angle = 60.0;
    o.updateBySee( 1, p );
    EXPECT_DOUBLE_EQ( o.pointtoAngle().degree(), 30.0 );
    EXPECT_EQ( o.pointtoCount(), 3 );

    for ( int i = 0; i < 2; ++i ) o.updateCounts();
    o.updateBySee( 1, p );
    EXPECT_DOUBLE_EQ( o.pointtoAngle().degree(), 60.0 );
    EXPECT_EQ( o.pointtoCount(), 0 );
}

TEST( PlayerObjectTest, TacklingLastsTackleCyclesMinusOne )
{
    Localization::LocalizedPlayer p = seen_at( Vector2D( 5.0, 0.0 ) );
    p.tackle = true;
    PlayerObject o( 1, p );
    // With the tackle seen at count 0, isTackling holds for counts 0 through 8 and ends at 9.
    for ( int count = 0; count <= 10; ++count )
    {
        EXPECT_EQ( o.isTackling(), count <= 8 ) << count;
        o.updateCounts();
    }
    // a tackle seen while the previous one still runs keeps counting
    o.updateBySee( 1, p );
    EXPECT_EQ( o.tackleCount(), 0 );
    o.updateCounts();
    o.updateBySee( 1, p );
    EXPECT_EQ( o.tackleCount(), 1 );
    p.tackle = false;
    o.updateBySee( 1, p );
    EXPECT_EQ( o.tackleCount(), 1000 );
}

TEST( PlayerObjectTest, FullstateAndForget )
{
    dova::FullstateSensor::PlayerRecord r;
    r.side = -1;
    r.unum = 5;
    r.pos = Vector2D( 10.0, 0.0 );
    r.vel = Vector2D( 0.2, 0.0 );
    r.body = 170.0;
    r.neck = 30.0;
    r.pointto_dir = 20.0;

    PlayerObject o;
    // Self at the origin, ball at (10,1) and player at (10,0) give a 10 m distance from self, a 1
    // m distance from the ball, and a -90 degree angle from the ball.
    o.updateByFullstate( r, Vector2D( 0.0, 0.0 ), Vector2D( 10.0, 1.0 ) );
    EXPECT_EQ( o.unum(), 5 );
    // The face is body plus neck: 170 + 30 = 200, normalized to -160; the pointing direction is
    // relative to the face: -160 + 20 = -140.
    EXPECT_DOUBLE_EQ( o.face().degree(), -160.0 );
    EXPECT_DOUBLE_EQ( o.pointtoAngle().degree(), -140.0 );
    EXPECT_DOUBLE_EQ( o.distFromBall(), 1.0 );
    EXPECT_DOUBLE_EQ( o.angleFromBall().degree(), -90.0 );
    EXPECT_DOUBLE_EQ( o.distFromSelf(), 10.0 );
    EXPECT_EQ( o.tackleCount(), 1000 );

    o.updateCounts();
    // One cycle moves the position by the known velocity, 10.0 + 0.2.
    EXPECT_DOUBLE_EQ( o.pos().x, 10.2 );  // velocity still valid: moved on
    // Forgetting marks the position and velocity as unknown but leaves the body and number counts
    // at their aged value of 1.
    o.forget();
    EXPECT_EQ( o.posCount(), 1000 );
    EXPECT_EQ( o.velCount(), 1000 );
    EXPECT_EQ( o.bodyCount(), 1 );
    EXPECT_EQ( o.unumCount(), 1 );
}

TEST( PlayerObjectTest, TypeDependentPredictions )
{
    PlayerObject o( 1, seen_at( Vector2D( 0.0, 0.0 ) ) );
    // The ball sits 0.9 m from the player.
    o.updateSelfBallRelated( Vector2D( 0.0, 0.0 ), Vector2D( 0.9, 0.0 ) );

    // unknown type: no prediction, the server's kickable area, and the
    // default type's kick rate
    EXPECT_FALSE( o.predictPos( 3 ).isValid() );
    EXPECT_FALSE( o.stopPos().isValid() );
    // Without a type, the server's kickable area is used and the 0.5 buffer is ignored, so the 0.9
    // m ball counts as kickable.
    EXPECT_TRUE( o.isKickable( 0.5 ) );  // buffer not applied without a type
    const dova::PlayerType & def = *dova::PlayerTypeSet::instance().get( -1 );
    EXPECT_DOUBLE_EQ( o.kickRate(), def.kickRate( 0.9, 0.0 ) );

    o.setPlayerType( 0 );
    EXPECT_FALSE( o.isKickable( 0.5 ) );
    EXPECT_GT( o.kickRate(), 0.0 );
    // With a known type and zero velocity, the predicted position stays at x 0.
    EXPECT_DOUBLE_EQ( o.predictPos( 3 ).x, 0.0 );

    // an id the set does not hold is as good as unknown
    o.setPlayerType( 99 );
    EXPECT_EQ( o.playerTypePtr(), nullptr );
    EXPECT_DOUBLE_EQ( o.kickRate(), def.kickRate( 0.9, 0.0 ) );
}


// Without decay the n steps simply add up, where the closed form would
// divide by zero.
TEST( PlayerObjectTest, PredictionWithoutDecayDoesNotDivideByZero )
{
    // A type with decay 1 is put into the shared set under id 6 so that setPlayerType can find it.
    const dova::PlayerType undecayed( "(player_type (id 6) (player_decay 1))", 14.0 );
    dova::PlayerTypeSet::instance().insert( undecayed );

    Localization::LocalizedPlayer p = seen_at( Vector2D( 1.0, 0.0 ) );
    p.vel = Vector2D( 0.5, 0.0 );
    PlayerObject o( 1, p );
    o.setPlayerType( 6 );
    ASSERT_NE( o.playerTypePtr(), nullptr );
    ASSERT_DOUBLE_EQ( o.playerTypePtr()->playerDecay(), 1.0 );

    // Each step adds the full velocity: 1.0 + 4 × 0.5 = 3.0; the stop position here is 1.0 + 0.5.
    EXPECT_DOUBLE_EQ( o.predictPos( 4 ).x, 3.0 );
    EXPECT_DOUBLE_EQ( o.stopPos().x, 1.5 );
}

}  // namespace
