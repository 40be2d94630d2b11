// The avoiding dribble: its target by number and place, the bend away from opponents, the escape
#include "bhv_bt_dribble.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

struct Dribbled {
    bool planned = false;
    Bhv_BTDribble::Plan plan;
    bool result = false;
    std::string command;
};

Dribbled
dribble( const Scene & s,
         const int unum )
{
    Dribbled d;
    SkillFixture f( false, {}, unum );
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               d.planned = Bhv_BTDribble::plan( a->world(), &d.plan );
               return Bhv_BTDribble().execute( a ); } );
    d.result = f.result;
    d.command = f.command.name;
    return d;
}

class BTDribbleTest
    : public dova_test::KickSkillTestBase {};

}  // namespace

TEST_F( BTDribbleTest, TargetAndDashesInWorkedScenes )
{
    const struct {
        const char * what;
        int unum;
        Vector2D self;
        double body;
        Vector2D ball;
        std::vector< ScenePlayer > opponents;
        Vector2D target;
        int dash_count;
    } cases[] = {
        // far up the pitch in the middle: beside their goal, 23.5 m capped to 7 dashes
        { "no opponent known", 9, Vector2D( 29.0, 10.0 ), 0.0, Vector2D( 30.0, 10.0 ), {}, Vector2D( 52.0, 5.0 ), 7 },
        // in front of their goal every earlier choice gives way to (46, 0)
        { "ball at (45, 0), opponent ahead beyond 3 m", 9, Vector2D( 44.4, 0.0 ), 0.0, Vector2D( 45.0, 0.0 ), { scenePlayer( 2, Vector2D( 49.0, 0.0 ), 180.0 ) }, Vector2D( 46.0, 0.0 ), 7 },
        // an opponent 4.5 m behind: five dashes along the body, where nobody is
        { "escape from an opponent 4.5 m behind", 7, Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ), { scenePlayer( 2, Vector2D( -4.5, 0.0 ) ) }, Vector2D( 5.0, 0.0 ), 5 },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s = dova_test::ballScene( c.self, c.body, c.ball, Vector2D( 0.0, 0.0 ), c.opponents );
        s.looks = { 0.0, 0.0 };  // what lies ahead was seen just now
        const Dribbled d = dribble( s, c.unum );
        ASSERT_TRUE( d.planned );
        EXPECT_NEAR( d.plan.target.x, c.target.x, 1.0e-6 );
        EXPECT_NEAR( d.plan.target.y, c.target.y, 1.0e-6 );
        EXPECT_EQ( d.plan.dash_count, c.dash_count );
        EXPECT_TRUE( d.result );
        EXPECT_NE( d.command, "" );
    }
}

TEST_F( BTDribbleTest, TheEscapeStartsOnlyInsideFiveMetres )
{
    // the same opponent behind at 4.5 m and at 5 m: only the nearer one
    // sends the self off along its body with five dashes
    for ( const double behind : { 4.5, 5.0 } )
    {
        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ), Vector2D( 0.0, 0.0 ),
                                        { scenePlayer( 2, Vector2D( -behind, 0.0 ) ) } );
        s.looks = { 0.0, 0.0 };
        const Dribbled d = dribble( s, 7 );
        ASSERT_TRUE( d.planned ) << behind;
        EXPECT_EQ( d.plan.dash_count == 5, behind < 5.0 ) << behind;
    }
}

TEST_F( BTDribbleTest, AnOpponentLevelOrAheadWithinThreeMetresStopsIt )
{
    const struct {
        Vector2D opponent;
        bool acts;
    } cases[] = {
        { Vector2D( 0.5, 2.8 ), false },  // ahead, 2.8 m away
        { Vector2D( 0.0, -2.9 ), false },  // level
        { Vector2D( 0.5, 3.5 ), true },  // ahead, but beyond 3 m
    };
    for ( const auto & c : cases )
    {
        const Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ), Vector2D( 0.0, 0.0 ),
                                              { scenePlayer( 2, c.opponent ) } );
        const Dribbled d = dribble( s, 7 );
        EXPECT_EQ( d.planned, c.acts ) << c.opponent;
        EXPECT_EQ( d.result, c.acts ) << c.opponent;
        EXPECT_EQ( d.command != "", c.acts ) << c.opponent;
    }
}

TEST_F( BTDribbleTest, AnOpponentAcrossTheBackwardSeamStillPushesAway )
{
    // our 9 beyond x 51 near the corner dribbles back toward (48, 0), about
    // -99 degrees. An opponent 4 m straight behind the ball lies 80 degrees
    // clockwise of that direction, across the +-180 seam: it must push the
    // dribble counter-clockwise (away from it), to the -45 sector, and its
    // mirror image clockwise.
    for ( const double side : { 1.0, -1.0 } )
    {
        const Vector2D self( 51.6, 23.0 * side );
        const Vector2D ball( 52.2, 23.3 * side );
        const Scene s = dova_test::ballScene( self, 0.0, ball, Vector2D( 0.0, 0.0 ),
                                              { scenePlayer( 2, ball + Vector2D( -4.0, 0.14 * side ) ) } );
        SkillFixture f( false, {}, 9 );
        int repelled = 0;
        bool found = false;
        double straight = 0.0;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   const Vector2D target = self + Vector2D::fromPolar( 12.0, ( Vector2D( 48.0, 0.0 ) - self ).angle().degree() );
                   straight = ( target - self ).angle().degree();
                   found = Bhv_BTDribble::repelledDirection( a->world(), target, &repelled );
                   return true; } );
        ASSERT_TRUE( found );
        EXPECT_GT( ( repelled - straight ) * side, 20.0 ) << "repelled " << repelled << " from " << straight;
        EXPECT_EQ( Bhv_BTDribble::sectorDirection( repelled ), -45.0 * side );
    }
}

TEST( BTDribbleSectors, EightDirectionsWithTheBackLeftOneAtMinus120 )
{
    const struct {
        int dir;
        double sector;
    } cases[] = {
        { 22, 0.0 },
        { -22, 0.0 },
        { 23, 45.0 },
        { 67, 45.0 },
        { 68, 90.0 },
        { 120, 135.0 },
        { 158, 180.0 },
        { 400, 180.0 },
        { -158, 180.0 },
        { -23, -45.0 },
        { -68, -90.0 },
        { -113, -120.0 },
        { -120, -120.0 },
    };
    for ( const auto & c : cases )
    {
        EXPECT_EQ( Bhv_BTDribble::sectorDirection( c.dir ), c.sector ) << c.dir;
    }
}
