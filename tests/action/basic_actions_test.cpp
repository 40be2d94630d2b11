// Body turns, tackles, view, arm and neck actions, and the neck-and-body
// behaviours, each run in a small world built from a scene.
#include "support/skill_fixture.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using dova::AngleDeg;
using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova::ViewWidth;
using dova_test::Scene;
using dova_test::SkillFixture;

namespace {

//! the neck angle after the cycle's turn_neck
double
neck_after( const Scene & s,
            const SkillFixture & f )
{
    // A fixture with no turn_neck leaves the neck as the scene set it. Otherwise the moment is
    // added and the sum normalized, e.g. neck 30 with moment -50 gives -20.
    return AngleDeg::normalize( s.self_neck + ( f.others.turn_neck ? f.others.neck_moment : 0.0 ) );
}

//! where the neck ends when the field scan decides alone in the same scene
double
scan_neck( const Scene & s )
{
    // A fresh fixture over the same scene lets a test check that a neck action fell back to the
    // field scan. It compares the result with what Neck_ScanField alone chooses, with no
    // hard-coded angle.
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return dova::Neck_ScanField().execute( a ); } );
    return neck_after( s, f );
}

// Polar point from the origin. The tests read dir as the direction from the self, so the self is
// taken to stand at the origin.
Vector2D
point_at( const double dist,
          const double dir )
{
    return Vector2D::fromPolar( dist, dir );
}

TEST( BodyTurns, TurnToPointFailsOnlyWhenAlreadyFacingThePoint )
{
    struct Case {
        double dir;
        bool result;
    };
    // The body faces 30 and each target lies dir degrees off it. Every case still registers a turn
    // of about dir. Only the result flag separates them, so the "already facing" limit lies
    // between 0.4 and 1.5 degrees.
    const Case cases[] = {
        { 0.0, false },  // straight ahead
        { 0.4, false },  // less than a degree off
        { 1.5, true },
        { -60.0, true },
        { 179.0, true },
    };

    for ( const Case & c : cases )
    {
        Scene s;
        s.self_body = 30.0;
        SkillFixture f;
        f.run( s, [&]( PlayerAgent * a )
               { return dova::Body_TurnToPoint( point_at( 10.0, 30.0 + c.dir ), 1 ).execute( a ); } );
        EXPECT_EQ( c.result, f.result ) << "dir " << c.dir;
        EXPECT_EQ( "turn", f.command.name ) << "dir " << c.dir;
        EXPECT_NEAR( c.dir, f.command.power, 0.01 ) << "dir " << c.dir;
    }
}

TEST( BodyTurns, TurnToPointWithALostPositionTurnsSixtyDegrees )
{
    Scene s;
    s.age = 25;  // the self position is no longer trusted
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           {
               EXPECT_FALSE( a->world().self().posValid() );
               return dova::Body_TurnToPoint( Vector2D( -10.0, 3.0 ), 1 ).execute( a ); } );
    EXPECT_EQ( "turn", f.command.name );
    // Without a valid own position the target is ignored and the turn is a fixed 60 degrees.
    EXPECT_NEAR( 60.0, f.command.power, 1e-6 );
}

TEST( BodyTurns, TurnToAngleTurnsByTheDifference )
{
    Scene s;
    s.self_body = 170.0;
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return dova::Body_TurnToAngle( -170.0 ).execute( a ); } );
    EXPECT_TRUE( f.result );
    EXPECT_EQ( "turn", f.command.name );
    // From 170 to -170 the short way is +20 across the 180 line, not -340.
    EXPECT_NEAR( 20.0, f.command.power, 0.01 );
}

TEST( BodyTurns, TurnToBallRegistersNothingForALostBall )
{
    Scene s;
    s.ball_pos = Vector2D( 5.0, 5.0 );
    s.age = 12;
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return dova::Body_TurnToBall( 1 ).execute( a ); } );
    // The ball seen 12 cycles ago counts as lost, so nothing is registered and the call fails.
    EXPECT_FALSE( f.result );
    EXPECT_EQ( "", f.command.name );
}

TEST( BodyTurns, TurnToBallFacesTheBall )
{
    Scene s;
    s.ball_pos = Vector2D( 0.0, 5.0 );
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return dova::Body_TurnToBall( 1 ).execute( a ); } );
    EXPECT_TRUE( f.result );
    // The ball lies straight to the side of a body facing 0, so the whole 90 degrees is one turn.
    EXPECT_NEAR( 90.0, f.command.power, 0.01 );
}

TEST( Tackle, IsMadeOnlyWhenTheBallLeavesTowardsTheTarget )
{
    Scene s;
    s.ball_pos = Vector2D( 0.8, 0.0 );

    // a tackle backwards on a still ball sends it backwards
    {
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               { return dova::Body_TackleToPoint( Vector2D( -10.0, 0.0 ), 0.1, 0.0 ).execute( a ); } );
        EXPECT_TRUE( f.result );
        EXPECT_EQ( "tackle", f.command.name );
        // For a tackle the command's power field carries the direction; 180 in magnitude sends the
        // still ball straight back toward the target.
        EXPECT_NEAR( 180.0, std::fabs( f.command.power ), 0.01 );
    }

    // a fast ball forward is not turned round by a back tackle
    s.ball_vel = Vector2D( 2.0, 0.0 );
    {
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               { return dova::Body_TackleToPoint( Vector2D( -10.0, 0.0 ), 0.1, 0.0 ).execute( a ); } );
        EXPECT_FALSE( f.result );
        EXPECT_EQ( "", f.command.name );
    }

    // nor is a tackle made that leaves the ball too slow
    s.ball_vel = Vector2D();
    {
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               { return dova::Body_TackleToPoint( Vector2D( 10.0, 0.0 ), 0.1, 5.0 ).execute( a ); } );
        EXPECT_FALSE( f.result );
        EXPECT_EQ( "", f.command.name );
    }
}

TEST( ViewAndArm, ViewActionsAskTheAgent )
{
    Scene s;
    {
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               { return dova::View_Wide().execute( a ); } );
        EXPECT_TRUE( f.result );
        EXPECT_EQ( "wide", f.others.change_view );
    }
    {
        // the width in effect is refused
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               { return dova::View_Normal().execute( a ); } );
        EXPECT_FALSE( f.result );
        EXPECT_EQ( "", f.others.change_view );
    }
    {
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               {
                   // Running the clone through a ViewAction pointer checks that clone() keeps the
                   // NARROW width it was built with.
                   std::unique_ptr< dova::ViewAction > v( dova::View_ChangeWidth( ViewWidth::NARROW ).clone() );
                   return v->execute( a ); } );
        EXPECT_TRUE( f.result );
        EXPECT_EQ( "narrow", f.others.change_view );
    }
}

TEST( ViewAndArm, ArmPointsOnlyWhenMovable )
{
    Scene s;
    {
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               { return dova::Arm_PointToPoint( Vector2D( 10.0, 5.0 ) ).execute( a ); } );
        EXPECT_TRUE( f.result );
        EXPECT_NE( "", f.others.pointto );
    }

    // Once the scene sets arm_movable to 1 and age to 1, the same point is refused and no pointto
    // is sent.
    s.arm_movable = 1;
    s.age = 1;
    {
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               { return dova::Arm_PointToPoint( Vector2D( 10.0, 5.0 ) ).execute( a ); } );
        EXPECT_FALSE( f.result );
        EXPECT_EQ( "", f.others.pointto );
    }
}

TEST( NeckTurns, TurnToRelativeTurnsFromTheCurrentNeck )
{
    Scene s;
    s.self_neck = 30.0;
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return dova::Neck_TurnToRelative( -20.0 ).execute( a ); } );
    EXPECT_TRUE( f.result );
    // The argument is the wanted neck angle relative to the body, not an increment: from 30 the
    // neck ends at -20, a moment of -50.
    EXPECT_NEAR( -20.0, neck_after( s, f ), 0.01 );
}

TEST( NeckTurns, TurnToPointLooksAtTheFirstReachablePointOrScans )
{
    Scene s;
    s.self_body = 90.0;

    {
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               {
                   // With the body at 90, the first point lies 180 degrees off, out of the neck's
                   // reach, so it is skipped. The second lies 40 degrees off, and the neck ends
                   // there.
                   const std::vector< Vector2D > points = { point_at( 10.0, -90.0 ), // behind
                                                            point_at( 10.0, 130.0 ) };
                   return dova::Neck_TurnToPoint( points ).execute( a ); } );
        EXPECT_TRUE( f.result );
        EXPECT_NEAR( 40.0, neck_after( s, f ), 0.01 );
    }

    {
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               { return dova::Neck_TurnToPoint( point_at( 10.0, -90.0 ) ).execute( a ); } );
        EXPECT_TRUE( f.result );
        // With its only point unreachable, the action ends where the field scan alone would.
        EXPECT_NEAR( scan_neck( s ), neck_after( s, f ), 0.01 );
    }
}

TEST( NeckTurns, TurnToBallOutOfReachScans )
{
    const double half = ViewWidth::viewAngle( ViewWidth::NORMAL ) * 0.5;
    // The farthest direction a neck turn can bring into a normal view is the neck limit plus half
    // the view. One degree beyond it forces the scan.
    const double reach = ServerParam::instance().maxNeckAng() + half;

    Scene s;
    s.ball_pos = point_at( 10.0, reach + 1.0 );
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return dova::Neck_TurnToBall().execute( a ); } );
    EXPECT_TRUE( f.result );
    EXPECT_NEAR( scan_neck( s ), neck_after( s, f ), 0.01 );
}

TEST( NeckTurns, TurnToBallKeepsTheBallInViewAndTakesTheRightOnATie )
{
    const double half = ViewWidth::viewAngle( ViewWidth::NORMAL ) * 0.5;
    // The neck turns only as far as leaves a 10 degree margin inside the normal view, and never to
    // a negative angle.
    const double buf = std::max( 0.0, half - 10.0 );

    // every direction equally old: the right side of the ball wins
    {
        Scene s;
        s.ball_pos = point_at( 20.0, 0.0 );
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               { return dova::Neck_TurnToBall().execute( a ); } );
        EXPECT_NEAR( buf, neck_after( s, f ), 0.01 );
    }

    // a ball far to one side in a wide view: the neck turns to that side
    // and the ball stays inside the view
    const double wide_half = ViewWidth::viewAngle( ViewWidth::WIDE ) * 0.5;
    for ( const double dir : { 150.0, -150.0 } )
    {
        Scene s;
        s.view_mode = "high wide";
        s.ball_pos = point_at( 20.0, dir );
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               { return dova::Neck_TurnToBall().execute( a ); } );
        const double neck = neck_after( s, f );
        // The sign test puts the neck on the ball's side; the second check keeps the ball within
        // half the wide view of the neck.
        EXPECT_GT( dir * neck, 0.0 ) << dir << ' ' << neck;
        EXPECT_LE( std::fabs( dir - neck ), wide_half ) << dir << ' ' << neck;
    }
}

TEST( NeckBodyBehaviours, NeckBodyToPointSplitsTheTurnByTheBuffer )
{
    struct Case {
        double dir;
        double buf;
        double turn;
        double neck;
    };
    // Each case lists the target's direction, the buffer, the expected body turn and the final
    // relative neck. At -100 the neck cannot reach, so the body turns and the neck ends at 0. A
    // turn command is sent even when the neck alone moves, with power 0. A buffer of 200 is cut to
    // 180, which leaves the neck no room, so the body turns the full 10.
    const Case cases[] = {
        { -100.0, 0.0, -100.0, 0.0 },  // the neck cannot reach it: the body turns
        { 10.0, 0.0, 0.0, 10.0 },  // the neck alone
        { 10.0, -5.0, 0.0, 10.0 },  // a negative buffer is none
        { 10.0, 200.0, 10.0, 0.0 },  // the buffer is at most 180
    };

    for ( const Case & c : cases )
    {
        Scene s;
        SkillFixture f;
        f.run( s, [&]( PlayerAgent * a )
               { return dova::Bhv_NeckBodyToPoint( point_at( 10.0, c.dir ), c.buf ).execute( a ); } );
        EXPECT_TRUE( f.result );
        EXPECT_EQ( "turn", f.command.name );
        EXPECT_NEAR( c.turn, f.command.power, 0.01 ) << c.dir << ' ' << c.buf;
        EXPECT_NEAR( c.neck, neck_after( s, f ), 0.01 ) << c.dir << ' ' << c.buf;
    }
}

TEST( NeckBodyBehaviours, BodyNeckToPointTurnsTheBodyFirst )
{
    Scene s;
    s.self_neck = 20.0;
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return dova::Bhv_BodyNeckToPoint( point_at( 10.0, 45.0 ) ).execute( a ); } );
    EXPECT_TRUE( f.result );
    EXPECT_NEAR( 45.0, f.command.power, 0.01 );
    // The body turns the whole 45 and the neck, which started at 20, ends at 0, looking along the
    // new body.
    EXPECT_NEAR( 0.0, neck_after( s, f ), 0.01 );
}

}  // namespace
