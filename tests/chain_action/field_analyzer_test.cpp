// Tests of the field analyzer's estimators in planning scenes
#include "chain_action/field_analyzer.h"
#include "chain_action/pass_checker.h"
#include "chain_action/predict_state.h"

#include "support/scene_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/game_mode.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

// Copies the opponents of the world, in the order opponentsFromSelf gives them, into the container
// type the analyzer's estimators take.
FieldAnalyzer::PlayerCont
opponents_of( const dova::WorldModel & wm )
{
    return FieldAnalyzer::PlayerCont( wm.opponentsFromSelf().begin(), wm.opponentsFromSelf().end() );
}

// Builds an opponent for a scene; the goalie flag is set separately because the PlanPlayer
// constructor does not take it.
PlanPlayer
opponent( const int unum,
          const Vector2D & pos,
          const bool goalie = false )
{
    PlanPlayer p( unum, pos );
    p.goalie = goalie;
    return p;
}

// Without opponents, the distance alone decides: from x 36 the goal line is 16.5 m away and both
// modes allow the shot, while from x 35 it is 17.5 m and the shot is refused.
TEST( FieldAnalyzerTest, CanShootFromNeedsSeventeenMetresAndAClearDirection )
{
    const FieldAnalyzer::PlayerCont none;
    EXPECT_TRUE( FieldAnalyzer::canShootFrom( true, Vector2D( 36.0, 0.0 ), none, 8 ) );
    EXPECT_TRUE( FieldAnalyzer::canShootFrom( false, Vector2D( 36.0, 0.0 ), none, 8 ) );
    EXPECT_FALSE( FieldAnalyzer::canShootFrom( false, Vector2D( 35.0, 0.0 ), none, 8 ) );

    // their goalie at rest 5 m ahead blocks both modes
    PlanScene s;
    s.self_pos = Vector2D( 35.5, 0.0 );
    s.ball_pos = Vector2D( 36.0, 0.0 );
    s.opponents = { opponent( 1, Vector2D( 41.0, 0.0 ), true ) };
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );
    // Checked, so that the blocking cases really have the goalie in the list.
    const FieldAnalyzer::PlayerCont goalie = opponents_of( wm );
    ASSERT_EQ( 1U, goalie.size() );
    EXPECT_FALSE( FieldAnalyzer::canShootFrom( true, Vector2D( 36.0, 0.0 ), goalie, 8 ) );
    EXPECT_FALSE( FieldAnalyzer::canShootFrom( false, Vector2D( 36.0, 0.0 ), goalie, 8 ) );
    // a goalie whose position is older than the limit is not looked at
    EXPECT_TRUE( FieldAnalyzer::canShootFrom( true, Vector2D( 36.0, 0.0 ), goalie, -1 ) );

    // the same goalie off to one side leaves the far corner open in the loose mode
    s.opponents = { opponent( 1, Vector2D( 41.0, 4.0 ), true ) };
    // Only the loose mode is tried against the goalie 4 m to the side, and it finds an open
    // direction.
    const FieldAnalyzer::PlayerCont aside = opponents_of( f.build( s ) );
    EXPECT_TRUE( FieldAnalyzer::canShootFrom( false, Vector2D( 36.0, 0.0 ), aside, 8 ) );
}

TEST( FieldAnalyzerTest, GoalPostsAndBallMovingToOurGoal )
{
    const double half_goal = dova::ServerParam::instance().goalWidth() * 0.5;
    // Seen from a point at y 5, their far post is on the negative side and the near post on the
    // positive side. From y -5 our far post is on the positive side, and our near post lies on our
    // goal line at x -52.5.
    EXPECT_DOUBLE_EQ( -half_goal, FieldAnalyzer::theirFarGoalPost( Vector2D( 40.0, 5.0 ) ).y );
    EXPECT_DOUBLE_EQ( half_goal, FieldAnalyzer::theirNearGoalPost( Vector2D( 40.0, 5.0 ) ).y );
    EXPECT_DOUBLE_EQ( half_goal, FieldAnalyzer::ourFarGoalPost( Vector2D( -40.0, -5.0 ) ).y );
    EXPECT_DOUBLE_EQ( -52.5, FieldAnalyzer::ourNearGoalPost( Vector2D( -40.0, -5.0 ) ).x );
    // From (42.5, half goal width) the post straight ahead on the goal line is 52.5 - 42.5 = 10 m
    // away; the same holds mirrored for our post.
    EXPECT_DOUBLE_EQ( 10.0, FieldAnalyzer::distanceToTheirGoalPost( Vector2D( 42.5, half_goal ) ) );
    EXPECT_DOUBLE_EQ( 10.0, FieldAnalyzer::distanceToOurGoalPost( Vector2D( -42.5, -half_goal ) ) );

    // Every case starts at (-40, 0), 12.5 m from our goal line. A velocity of (-12.5, y) reaches
    // the line at that y. With margin 1, 7.9 passes and 8.1 does not, on either side. With margin
    // 2 the same 8.1 passes. Moving away with a positive x is never toward our goal.
    struct Case {
        Vector2D vel;
        double margin;
        bool expected;
    };
    // from (-40, 0) toward our goal: the posts widened by the margin
    const Case cases[] = {
        { Vector2D( -1.0, 0.0 ), 1.0, true },
        { Vector2D( 1.0, 0.0 ), 1.0, false },
        { Vector2D( -12.5, 7.9 ), 1.0, true },  // inside 8.01 m
        { Vector2D( -12.5, 8.1 ), 1.0, false },  // outside
        { Vector2D( -12.5, -8.1 ), 1.0, false },
        { Vector2D( -12.5, 8.1 ), 2.0, true },
    };
    for ( const Case & c : cases )
    {
        EXPECT_EQ( c.expected, FieldAnalyzer::isBallMovingToOurGoal( Vector2D( -40.0, 0.0 ), c.vel, c.margin ) )
            << c.vel << " margin " << c.margin;
    }
}

TEST( FieldAnalyzerTest, ShootOpenToOurGoalWithinItsDistance )
{
    const FieldAnalyzer::PlayerCont none;
    // Starts at -1, so each call that writes the gap is seen.
    double gap = -1.0;
    // 45 m from both posts
    const Vector2D far( -52.5 + std::sqrt( 45.0 * 45.0 - 7.01 * 7.01 ), 0.0 );
    // A point 45 m from both posts, about x -8.05, is not open without opponents, and the gap
    // written is 0. The distance bound therefore excludes 45 m itself.
    EXPECT_FALSE( FieldAnalyzer::isShootOpenToOurGoal( far, none, 8, &gap, false, 0.0, 0.0, 0.0 ) );
    EXPECT_EQ( 0.0, gap );

    EXPECT_TRUE( FieldAnalyzer::isShootOpenToOurGoal( Vector2D( -30.0, 0.0 ), none, 8, &gap, false, 0.0, 0.0, 0.0 ) );
    // Nothing in the way gives the full gap of 180.
    EXPECT_EQ( 180.0, gap );
    // The same far point is accepted when the call passes true and 50.0, and a null gap pointer is
    // allowed.
    EXPECT_TRUE( FieldAnalyzer::isShootOpenToOurGoal( far, none, 8, nullptr, true, 50.0, 0.0, 0.0 ) );

    // a player standing on the line to our goal centre
    PlanScene s;
    s.opponents = { opponent( 5, Vector2D( -40.0, 0.0 ) ) };
    SceneFixture f;
    const FieldAnalyzer::PlayerCont blocker = opponents_of( f.build( s ) );
    // An opponent on the line from (-30, 0) to our goal centre closes the shot, and the gap
    // written stays below the 40 passed in.
    EXPECT_FALSE( FieldAnalyzer::isShootOpenToOurGoal( Vector2D( -30.0, 0.0 ), blocker, 8, &gap, true, 0.0, 40.0, 0.0 ) );
    EXPECT_LT( gap, 40.0 );
}

//! accepts every pass and counts its calls
class AcceptAll
    : public PassChecker {
public:
    // Mutable, because operator() is const but must count each call.
    mutable int calls = 0;
    bool operator()( const PredictState &,
                     const dova::AbstractPlayerObject &,
                     const dova::AbstractPlayerObject &,
                     const Vector2D &,
                     const double & ) const override
    {
        ++calls;
        return true;
    }
};

// Five teammates, numbers 2 to 6, stand at x -10 and y -4, 4, 12, 20 and 28, with the ball at the
// self.
TEST( FieldAnalyzerTest, PassCountStopsAtItsMaximum )
{
    PlanScene s;
    for ( int unum = 2; unum <= 6; ++unum )
    {
        s.teammates.push_back( PlanPlayer( unum, Vector2D( -10.0, -20.0 + 8.0 * unum ) ) );
    }
    SceneFixture f;
    const PredictState root( f.build( s ) );
    struct Case {
        int max_count;
        int expected;
        int calls;
    };
    // A maximum of 0 counts nothing, but the checker is still called once. A maximum of 3 stops
    // after 3 calls. Both -1 and 10 let all 5 teammates count.
    const Case cases[] = { { 0, 0, 1 }, { 3, 3, 3 }, { -1, 5, 5 }, { 10, 5, 5 } };
    for ( const Case & c : cases )
    {
        AcceptAll checker;
        EXPECT_EQ( c.expected, get_pass_count( root, checker, c.max_count, 2.5 ) ) << c.max_count;
        EXPECT_EQ( c.calls, checker.calls ) << c.max_count;
    }

    // nobody holds the ball
    testing::internal::CaptureStderr();
    // The state built from the root has no ball holder. stderr is captured around it and thrown
    // away. With no holder the count is 0 and the checker is never called.
    const PredictState nobody( root, 1, 12, Vector2D( 0.0, 0.0 ) );
    AcceptAll checker;
    EXPECT_EQ( 0, get_pass_count( nobody, checker, 3, 2.5 ) );
    testing::internal::GetCapturedStderr();
    EXPECT_EQ( 0, checker.calls );
}

// The kick count here comes from the requested speed alone, even though the ball is 10 m away and
// not kickable.
TEST( FieldAnalyzerTest, KickCountByModeAndSpeed )
{
    PlanScene s;
    s.self_pos = Vector2D( 0.0, 0.0 );
    s.ball_pos = Vector2D( 10.0, 0.0 );  // not kickable
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );
    struct Case {
        double speed;
        int kicks;
    };
    // In play_on: 2.7 needs 3 kicks, 2.5 and 1.6 need 2, and 1.5 and 0.5 need 1.
    for ( const Case & c : { Case{ 2.7, 3 }, Case{ 2.5, 2 }, Case{ 1.6, 2 }, Case{ 1.5, 1 }, Case{ 0.5, 1 } } )
    {
        EXPECT_EQ( c.kicks, FieldAnalyzer::estimateKickCount( wm, wm.self(), c.speed, 0.0 ) ) << c.speed;
    }

    s.play_mode = "free_kick_l";
    const dova::WorldModel & set_play = f.build( s );
    // Checked, so the following call really runs outside play_on; there a single kick is counted
    // even at 2.7.
    ASSERT_NE( dova::GameMode::PlayOn, set_play.gameMode().type() );
    EXPECT_EQ( 1, FieldAnalyzer::estimateKickCount( set_play, set_play.self(), 2.7, 0.0 ) );
}

TEST( FieldAnalyzerTest, PositionErrorAndTurnCycles )
{
    PlanScene s;
    PlanPlayer old( 9, Vector2D( 10.0, 0.0 ) );
    old.count = 1;
    s.teammates = { PlanPlayer( 8, Vector2D( 5.0, 0.0 ) ), old };
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );
    // Number 9's position is one cycle old, and his error grows with his real top speed.
    const double speed = wm.ourPlayer( 9 )->playerTypePtr()->realSpeedMax();
    // A position seen this cycle has no error. One cycle old gives 0.8 * speed * exp(-1/15).
    EXPECT_EQ( 0.0, FieldAnalyzer::estimatePositionError( *wm.ourPlayer( 8 ) ) );
    EXPECT_NEAR( 0.8 * speed * std::exp( -1.0 / 15.0 ), FieldAnalyzer::estimatePositionError( *wm.ourPlayer( 9 ) ),
                 1.0e-12 );

    const dova::PlayerType & type = *dova::PlayerTypeSet::instance().get( -1 );
    const dova::ServerParam & SP = dova::ServerParam::instance();
    // distance 10, tolerance 1: 15 degrees allowed
    EXPECT_EQ( 0, FieldAnalyzer::estimateTurnCycles( type, 0.0, 0.0, 10.0, 15.0, 1.0, false ) );
    // At distance 10 with tolerance 1, 15 degrees need no turn, and 15.1 needs one.
    EXPECT_EQ( 1, FieldAnalyzer::estimateTurnCycles( type, 0.0, 0.0, 10.0, 15.1, 1.0, false ) );
    // within the tolerance no turn is needed
    EXPECT_EQ( 0, FieldAnalyzer::estimateTurnCycles( type, 0.0, 0.0, 1.0, 180.0, 1.0, false ) );
    // a turn of the largest moment at rest, then more while moving
    const double one_turn = SP.maxMoment() / ( 1.0 + type.inertiaMoment() * 0.0 );
    EXPECT_EQ( 1, FieldAnalyzer::estimateTurnCycles( type, 0.0, 0.0, 10.0, std::min( 179.0, one_turn + 14.0 ), 1.0,
                                                     false ) );
    // moving, each turn is weaker by the inertia, and the speed decays between
    const double s0 = 1.0, s1 = s0 * type.playerDecay();
    const double two_turns = SP.maxMoment() / ( 1.0 + type.inertiaMoment() * s0 )
                             + SP.maxMoment() / ( 1.0 + type.inertiaMoment() * s1 );
    // Two turns plus 14.9 degrees stays inside the 15 degree allowance; 15.1 needs a third turn.
    EXPECT_EQ( 2, FieldAnalyzer::estimateTurnCycles( type, 0.0, s0, 10.0, two_turns + 14.9, 1.0, false ) );
    EXPECT_EQ( 3, FieldAnalyzer::estimateTurnCycles( type, 0.0, s0, 10.0, two_turns + 15.1, 1.0, false ) );
    // a short way back is a back dash
    EXPECT_EQ( 0, FieldAnalyzer::estimateTurnCycles( type, 0.0, 0.0, 3.0, 180.0, 0.5, true ) );
    // With the back dash allowed, a point 3 m behind at tolerance 0.5 needs no turn, while one 6 m
    // behind still takes a turn.
    EXPECT_EQ( 1, FieldAnalyzer::estimateTurnCycles( type, 0.0, 0.0, 6.0, 180.0, 0.5, true ) );
}

// A near point behind: the back dash saves the turn only as far as the
// back dash the server runs pushes as hard as a forward one; its lost
// cycles count as turns.
TEST( FieldAnalyzerTest, BackDashTurnCyclesFollowTheServersBackDash )
{
    // Held for the whole test; the loop parses new values into the process-wide ServerParam on
    // every case.
    const dova_test::ServerParamRestorer restore;
    const dova::PlayerType & type = *dova::PlayerTypeSet::instance().get( -1 );
    // The settings differ only in the minimum dash power, the dash angle range and the back dash
    // rate. FORWARD allows dashing only at angle 0.
    const char * NEGATIVE = "(min_dash_power -100)(min_dash_angle -180)(max_dash_angle 180)(back_dash_rate 0.7)";
    const char * BACK_07 = "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(back_dash_rate 0.7)";
    const char * BACK_10 = "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(back_dash_rate 1)";
    const char * FORWARD = "(min_dash_power 0)(min_dash_angle 0)(max_dash_angle 0)(back_dash_rate 0.7)";
    const struct {
        const char * what;
        const char * items;
        double speed;
        double dist;
        int turns;
    } cases[] = {
        { "a negative power pushes as hard", NEGATIVE, 0.0, 3.0, 0 },
        { "as hard at 180 degrees", BACK_10, 0.0, 3.0, 0 },
        // 5 back dashes against 4 forward: the one turn is no worse
        { "weaker at 180: a turn", BACK_07, 0.0, 3.0, 1 },
        // two dashes either way
        { "weaker but short", BACK_07, 0.0, 1.0, 0 },
        // fast, the turn takes many cycles: one lost dash is cheaper
        { "weaker, turning slowly", BACK_07, 1.0, 3.0, 1 },
        { "no back dash", FORWARD, 0.0, 1.0, 1 },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        // Every case also sets max_dash_power 100, and it is parsed as protocol version 14.
        ASSERT_TRUE( dova::ServerParam::instance().parse( ( std::string( "(server_param (max_dash_power 100)" ) + c.items + ")" ).c_str(),
                                                          14.0 ) );
        // With the back dash allowed the count must equal the case's turns. Without it, the count
        // is never smaller.
        EXPECT_EQ( c.turns, FieldAnalyzer::estimateTurnCycles( type, 0.0, c.speed, c.dist, 180.0, 0.5, true ) );
        // without the back dash, the turns alone
        EXPECT_LE( c.turns, FieldAnalyzer::estimateTurnCycles( type, 0.0, c.speed, c.dist, 180.0, 0.5, false ) );
    }
    // With forward dashes only, a player moving at 1.0 needs more than one turn for a point 3 m
    // behind.
    ASSERT_TRUE( dova::ServerParam::instance().parse( ( std::string( "(server_param " ) + FORWARD + ")" ).c_str(), 14.0 ) );
    EXPECT_GT( FieldAnalyzer::estimateTurnCycles( type, 0.0, 1.0, 3.0, 180.0, 0.5, true ), 1 );
}

TEST( FieldAnalyzerTest, ReachCycles )
{
    PlanScene s;
    s.self_pos = Vector2D( 0.0, 0.0 );
    s.ball_pos = Vector2D( 0.5, 0.0 );
    s.teammates = { PlanPlayer( 9, Vector2D( 10.0, 0.0 ) ) };
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );
    const dova::AbstractPlayerObject & p = *wm.ourPlayer( 9 );
    const dova::PlayerType & type = *p.playerTypePtr();

    // far: the first estimate, turns counted as given
    const Vector2D far( 30.0, 0.0 );
    // Number 9 at (10, 0) is 20 m from (30, 0). The counts passed in after the speed add to the
    // dash cycles: one call adds 2, the other adds 7.
    EXPECT_EQ( 2 + type.dashCyclesForDistance( 20.0 ),
               FieldAnalyzer::estimatePlayerReachCycles( p, far, 1.0, 0.0, -1, 2, 0, false ) );
    EXPECT_EQ( 7 + type.dashCyclesForDistance( 20.0 ),
               FieldAnalyzer::estimatePlayerReachCycles( p, far, 1.0, 0.0, 10, 0, 7, false ) );
    // near and ahead: found by the search
    const int near = FieldAnalyzer::estimatePlayerReachCycles( p, Vector2D( 12.0, 0.0 ), 0.5, 0.0, 10, 0, 0, false );
    EXPECT_EQ( type.dashCyclesForDistance( 2.0 - 0.25 ), near );
    EXPECT_EQ( 0, FieldAnalyzer::estimatePlayerReachCycles( p, Vector2D( 10.2, 0.0 ), 0.5, 0.0, 10, 0, 0, false ) );

    // the self
    EXPECT_EQ( 0, FieldAnalyzer::estimateSelfReachCycles( wm, Vector2D( 0.3, 0.0 ), 0.5, 0, false, nullptr ) );
    // 1000 comes back for a point 40 m off, and also for a point only 3 m off when 30 is passed
    // in.
    EXPECT_EQ( 1000, FieldAnalyzer::estimateSelfReachCycles( wm, Vector2D( 40.0, 0.0 ), 0.5, 0, false, nullptr ) );
    EXPECT_EQ( 1000, FieldAnalyzer::estimateSelfReachCycles( wm, Vector2D( 3.0, 0.0 ), 0.5, 30, false, nullptr ) );
    dova::StaminaModel after = wm.self().staminaModel();
    // With the stamina flag and a model passed in, the model is run through the dashes, and its
    // stamina ends below the current one.
    const int n = FieldAnalyzer::estimateSelfReachCycles( wm, Vector2D( 5.0, 0.0 ), 0.5, 0, true, &after );
    EXPECT_EQ( wm.self().playerType().dashCyclesForDistance( 5.0 - 0.25 ), n );
    EXPECT_LT( after.stamina(), wm.self().stamina() );
    // behind: a turn first
    EXPECT_EQ( n + 1, FieldAnalyzer::estimateSelfReachCycles( wm, Vector2D( -5.0, 0.0 ), 0.5, 0, false, nullptr ) );

    // With no players, the minimum distance is sqrt(65535). With number 9 in the list it is his 20
    // m to (30, 0).
    EXPECT_NEAR( std::sqrt( 65535.0 ), FieldAnalyzer::getMinPlayerDistance( far, {}, -1 ), 1.0e-12 );
    EXPECT_DOUBLE_EQ( 20.0, FieldAnalyzer::getMinPlayerDistance( far, { &p }, 0 ) );
}

TEST( FieldAnalyzerTest, OpenLaneWalksDownhillAndStaysInside )
{
    PlanScene s;
    SceneFixture f;
    {
        const dova::WorldModel & wm = f.build( s );
        // An empty pitch has no congestion anywhere.
        EXPECT_EQ( 0.0, FieldAnalyzer::getCongestion( wm, Vector2D( 10.0, 0.0 ) ) );
        // no opponent: the sample nearest the target; ties to the lower y
        EXPECT_EQ( 4.0, FieldAnalyzer::findOpenLaneY( wm, 20.0, Vector2D( 20.0, 4.4 ) ) );
        EXPECT_EQ( 4.0, FieldAnalyzer::findOpenLaneY( wm, 20.0, Vector2D( 20.0, 5.0 ) ) );
        EXPECT_EQ( 16.0, FieldAnalyzer::findOpenLaneY( wm, 20.0, Vector2D( 20.0, 30.0 ) ) );
    }

    // an opponent on the sample y 0 (infinite congestion) and one near y 16
    s.opponents = { opponent( 5, Vector2D( 20.0, 0.0 ) ), opponent( 6, Vector2D( 20.0, 17.0 ) ) };
    // One opponent stands exactly on the sample y 0, which makes the congestion there infinite,
    // and another stands just above the top end at y 17.
    const dova::WorldModel & wm = f.build( s );
    EXPECT_TRUE( std::isinf( FieldAnalyzer::getCongestion( wm, Vector2D( 20.0, 0.0 ) ) ) );
    // Even with an infinite congestion in play, the result is a number: not 0, and within -16 to
    // 16.
    const double y = FieldAnalyzer::findOpenLaneY( wm, 20.0, Vector2D( 20.0, 0.0 ) );
    EXPECT_FALSE( std::isnan( y ) );
    EXPECT_NE( 0.0, y );
    EXPECT_GE( y, -16.0 );
    EXPECT_LE( y, 16.0 );
    // the walk from the top end goes down toward the middle, never outside
    EXPECT_LT( FieldAnalyzer::findOpenLaneY( wm, 20.0, Vector2D( 20.0, 16.0 ) ), 16.0 );
    // From the top end the walk moves down, while the bottom end -16 stays where it is.
    EXPECT_EQ( -16.0, FieldAnalyzer::findOpenLaneY( wm, 20.0, Vector2D( 20.0, -16.0 ) ) );
}

TEST( FieldAnalyzerTest, PlacesAroundThePlayer )
{
    PlanScene s;
    s.self_unum = 4;
    s.self_pos = Vector2D( 0.0, 0.0 );
    s.self_body = 90.0;
    s.ball_pos = Vector2D( 0.5, 0.0 );
    s.teammates = { PlanPlayer( 2, Vector2D( 2.0, 0.1 ) ), PlanPlayer( 3, Vector2D( 5.0, 0.0 ) ),
                    PlanPlayer( 5, Vector2D( -0.5, 0.0 ) ) };
    s.opponents = { opponent( 9, Vector2D( 0.0, 5.0 ) ) };
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );

    // Number 4 is not out of his zone in this scene.
    EXPECT_FALSE( FieldAnalyzer::isOutOfMyZone( wm ) );  // number 4

    // 3 is 5 m away, 5 is nearer than 1 m, 2 is the one
    const dova::AbstractPlayerObject * t = FieldAnalyzer::findTeammateInDirection( wm, Vector2D( 0.0, 0.0 ),
                                                                                   Vector2D( 10.0, 0.0 ) );
    ASSERT_NE( nullptr, t );
    EXPECT_EQ( 2, t->unum() );
    // No teammate lies toward (0, -10) or toward our goal, and both calls return null.
    EXPECT_EQ( nullptr, FieldAnalyzer::findTeammateInDirection( wm, Vector2D( 0.0, 0.0 ), Vector2D( 0.0, -10.0 ) ) );
    EXPECT_EQ( nullptr, FieldAnalyzer::findTeammateTowardOurGoal( wm, Vector2D( 0.0, 0.0 ) ) );

    // the body points at the opponent: the least crowded of the twelve is not there
    const Vector2D free = FieldAnalyzer::getLeastCongestedPoint( wm, 3.0 );
    EXPECT_NEAR( 3.0, free.length(), 1.0e-9 );
    EXPECT_LT( free.y, 0.0 );
}

TEST( FieldAnalyzerTest, BoundPredictionStaysOnThePitch )
{
    PlanScene s;
    s.self_pos = Vector2D( 40.0, 0.0 );
    s.ball_pos = Vector2D( 50.0, 0.0 );
    s.ball_vel = Vector2D( 2.5, 0.5 );
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );
    // The ball at (50, 0) moving (2.5, 0.5) would cross x 52.5 within 10 cycles. The result is set
    // back 0.5 m along its path inside the line: x = 52.5 - 0.5 * 2.5 / 2.55 ≈ 52.01.
    const Vector2D r = getBoundPredictBallPos( wm, 10, 0.5 );
    EXPECT_NEAR( 52.5 - 0.5 * 2.5 / std::hypot( 2.5, 0.5 ), r.x, 1.0e-9 );
    // on the line from the ball to its prediction
    EXPECT_NEAR( 0.0, ( r - s.ball_pos ).y / ( r - s.ball_pos ).x - 0.2, 1.0e-9 );

    // a ball rolling on the pitch stays where predicted
    s.ball_pos = Vector2D( 0.0, 0.0 );
    // A ball from (0, 0) stays on the pitch for 3 cycles, so the plain prediction is returned
    // unchanged.
    const dova::WorldModel & inside = f.build( s );
    EXPECT_NEAR( inside.ball().predictPos( 3 ).x, getBoundPredictBallPos( inside, 3, 0.5 ).x, 1.0e-9 );

    // The segment from (0, 0) to (10, 0) stops before the line at x 20, so its end at x 10 stays
    // where it is.
    EXPECT_EQ( Vector2D( 10.0, 0.0 ).x,
               FieldAnalyzer::pullBackFromLine( Vector2D( 0.0, 0.0 ), Vector2D( 10.0, 0.0 ),
                                                Vector2D( 20.0, -5.0 ), Vector2D( 20.0, 5.0 ), 1.0 )
                   .x );
}

TEST( FieldAnalyzerTest, UpdateOnlyRemembersTheTime )
{
    PlanScene s;
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );
    FieldAnalyzer & a = FieldAnalyzer::instance();
    // Every call to instance() gives the same object.
    EXPECT_EQ( &a, &FieldAnalyzer::instance() );
    // Two updates in a row on a scene without players leave the opponents' Voronoi diagram with no
    // segments.
    a.update( wm );
    a.update( wm );
    EXPECT_TRUE( a.opponentsVoronoiDiagram().segments().empty() );
}

}  // namespace
