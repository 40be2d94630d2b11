// Winning the ball back: the self's reach, the point on the owner's way, the intercept.
#include "bhv_get_ball.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/common/server_param.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>

using dova::Rect2D;
using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

const Rect2D OUR_HALF( Vector2D( -52.5, -34.0 ), 52.5, 68.0 );

//! the default type's kickable area less 0.2
double
catch_dist()
{
    return dova_test::defaultKickableArea() - 0.2;
}

}  // namespace

TEST( GetBall, PredictsTheSelfsTurnsAndDashes )
{
    // the self at rest at the origin facing +x, stamina full
    const struct {
        const char * what;
        Vector2D target;
        int cycles;
    } cases[] = {
        { "within reach now", Vector2D( 0.5, 0.0 ), 0 },
        // dashes from rest cover 0.6, 1.44, 2.38, 3.35, 4.34 m
        { "5 m ahead: five dashes", Vector2D( 5.0, 0.0 ), 5 },
        { "5 m behind: a turn and five dashes", Vector2D( -5.0, 0.0 ), 6 },
        { "beyond 25 cycles", Vector2D( 40.0, 0.0 ), 1000 },
    };
    for ( const auto & c : cases )
    {
        const Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 10.0, 10.0 ) );
        SkillFixture f;
        int cycles = -1;
        double stamina = -1.0;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   cycles = Bhv_GetBall::predictSelfReachCycle( a->world(), c.target, catch_dist(), true, &stamina );
                   return true; } );
        EXPECT_EQ( c.cycles, cycles ) << c.what;
        if ( c.cycles == 0 )
        {
            EXPECT_DOUBLE_EQ( s.self_stamina, stamina ) << c.what;
        }
        else if ( c.cycles < 1000 )
        {
            // dashes cost more than a cycle recovers
            EXPECT_GT( stamina, 0.0 ) << c.what;
            EXPECT_LT( stamina, s.self_stamina ) << c.what;
        }
    }
}

TEST( GetBall, LeavesABallOurTeamHasAndGoesForOneItReachesFirst )
{
    // a teammate at the ball: nothing
    Scene ours = dova_test::ballScene( Vector2D( -30.0, 0.0 ), 0.0, Vector2D( -20.0, 0.0 ) );
    ours.teammates = { scenePlayer( 6, Vector2D( -20.5, 0.0 ) ) };
    ours.opponents = { scenePlayer( 9, Vector2D( -10.0, 0.0 ), 180.0 ) };
    bool done = true;
    const BodyCommand none = dova_test::runOnce( ours, Bhv_GetBall( OUR_HALF ), &done );
    EXPECT_FALSE( done );
    EXPECT_EQ( "", none.name );

    // a loose ball nearer the self than the opponent: intercept
    Scene loose = dova_test::ballScene( Vector2D( -30.0, 0.0 ), 0.0, Vector2D( -26.0, 0.0 ) );
    loose.opponents = { scenePlayer( 9, Vector2D( -15.0, 0.0 ), 180.0 ) };
    const BodyCommand intercept = dova_test::runOnce( loose, dova::Body_Intercept2009( true, Vector2D::INVALID ) );
    const BodyCommand get = dova_test::runOnce( loose, Bhv_GetBall( OUR_HALF ), &done );
    EXPECT_TRUE( done );
    ASSERT_FALSE( intercept.name.empty() );
    EXPECT_EQ( intercept.name, get.name );
    EXPECT_NEAR( intercept.power, get.power, 1.0e-6 );
    EXPECT_NEAR( intercept.dir, get.dir, 1.0e-6 );
}

TEST( GetBall, RunsToTheFirstPointOnTheOwnersWayItReachesClearlyFirst )
{
    // their 9 holds the ball at (-19.5, 10): it runs toward (-44, 0). The
    // self stands on that way 13 m from the owner, facing it.
    const Vector2D owner( -20.0, 10.0 );
    const Vector2D center( -44.0, 0.0 );
    const Vector2D self_pos = owner + ( center - owner ).scaledToLength( 13.0 );
    Scene s = dova_test::ballScene( self_pos, ( owner - self_pos ).angle().degree(), owner + Vector2D( 0.5, 0.0 ) );
    s.opponents = { scenePlayer( 9, owner, 180.0 ) };

    SkillFixture f;
    Bhv_GetBall::Result result;
    int first_too_late = -1;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               const dova::WorldModel & wm = a->world();
               Bhv_GetBall::findGetBallPoint( wm, center, OUR_HALF, catch_dist(), true, &result );
               if ( result.point.isValid() )
               {
                   // the sample 1 m nearer the owner is not clearly the self's
                   const double len = result.point.dist( owner );
                   if ( len > 1.0 )
                   {
                       const Vector2D before = owner + ( center - owner ).scaledToLength( len - 1.0 );
                       const int n = Bhv_GetBall::predictSelfReachCycle( wm, before, catch_dist(), true, nullptr );
                       const int m = dova_test::defaultPlayerType().dashCyclesForDistance( len - 1.0 ) + 1;
                       first_too_late = ( n < m - 1 || ( n < m && n <= 1 ) ? 0 : 1 );
                   }
               }
               return Bhv_GetBall( OUR_HALF ).execute( a ); } );

    ASSERT_TRUE( result.point.isValid() );
    // on the way, at 0.3 m plus whole metres from the owner
    EXPECT_LT( dova::Segment2D( owner, center ).dist( result.point ), 1.0e-6 );
    const double len = result.point.dist( owner );
    EXPECT_NEAR( 0.0, std::fmod( len - 0.3, 1.0 ), 1.0e-6 );
    // clearly first: two cycles ahead of the owner's dashes
    const int owner_cycles = dova_test::defaultPlayerType().dashCyclesForDistance( len ) + 1;
    EXPECT_LT( result.cycle, owner_cycles - 1 );
    EXPECT_EQ( 1, first_too_late );

    EXPECT_TRUE( f.result );
    const BodyCommand go = dova_test::runOnce( s, dova::Body_GoToPoint2010( result.point, catch_dist(), 100.0, -1.0,
                                                                            result.cycle, true, 15.0, false ) );
    ASSERT_FALSE( go.name.empty() );
    EXPECT_EQ( go.name, f.command.name );
    EXPECT_NEAR( go.power, f.command.power, 1.0e-6 );
    EXPECT_TRUE( f.others.turn_neck );

    // the same way outside the region: nothing
    bool done = true;
    const BodyCommand none = dova_test::runOnce( s, Bhv_GetBall( Rect2D( Vector2D( 0.0, -34.0 ), 52.5, 68.0 ) ), &done );
    EXPECT_FALSE( done );
    EXPECT_EQ( "", none.name );
}
