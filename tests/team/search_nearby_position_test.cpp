// The search for a better spot around the home position.
#include "search_nearby_position.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

//! our 9 holds the ball at midfield; their line at 30
Scene
our_ball_scene()
{
    Scene s = dova_test::ballScene( Vector2D( 10.0, 10.0 ), 0.0, Vector2D( 0.0, 0.0 ) );
    s.teammates = { scenePlayer( 9, Vector2D( -0.5, 0.0 ) ),
                    scenePlayer( 2, Vector2D( -30.0, -5.0 ) ),
                    scenePlayer( 3, Vector2D( -30.0, 5.0 ) ) };
    s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ),
                    scenePlayer( 2, Vector2D( 30.0, -5.0 ) ),
                    scenePlayer( 3, Vector2D( 30.0, 5.0 ) ) };
    return s;
}

}  // namespace

TEST( SearchNearbyPosition, KeepsThePointUnlessClearlyOurBall )
{
    const Vector2D home( 12.0, 8.0 );

    // their player next to the ball as well: not clearly ours
    Scene contested = our_ball_scene();
    contested.opponents.push_back( scenePlayer( 9, Vector2D( 0.5, 0.5 ) ) );
    SkillFixture f;
    Vector2D found;
    f.run( contested, [&]( dova::PlayerAgent * a )
           { found = searchNearbyPosition( a, home ); return true; } );
    EXPECT_EQ( home.x, found.x );
    EXPECT_EQ( home.y, found.y );

    // a point close to our own line is kept
    const Vector2D deep( -25.0, 0.0 );
    SkillFixture g;
    g.run( our_ball_scene(), [&]( dova::PlayerAgent * a )
           { found = searchNearbyPosition( a, deep ); return true; } );
    EXPECT_EQ( deep.x, found.x );
    EXPECT_EQ( deep.y, found.y );
}

TEST( SearchNearbyPosition, SamplesThreeRingsAndNeverGoesOffside )
{
    const Vector2D home( 12.0, 8.0 );
    SkillFixture f;
    Vector2D found;
    double offside_value = 0.0;
    double offside_x = 0.0;
    f.run( our_ball_scene(), [&]( dova::PlayerAgent * a )
           {
            found = searchNearbyPosition( a, home );
            offside_x = a->world().offsideLineX();
            offside_value = evaluateNearbyPosition( a->world(), Vector2D( offside_x, 0.0 ) );
            return true; } );

    EXPECT_DOUBLE_EQ( -std::numeric_limits< double >::max() / 2.0, offside_value );

    // the point itself or one on a ring: 2 and 5 m at multiples of 45
    // degrees, 3 m at 22.5 degrees off them
    const double d = home.dist( found );
    const double dir = ( found - home ).angle().degree();
    const double off = std::fmod( std::fabs( dir ) + 0.001, 45.0 ) - 0.001;
    const bool on_ring = ( d < 1.0e-9
                           || ( std::fabs( d - 2.0 ) < 1.0e-6 && std::fabs( off ) < 1.0e-6 )
                           || ( std::fabs( d - 5.0 ) < 1.0e-6 && std::fabs( off ) < 1.0e-6 )
                           || ( std::fabs( d - 3.0 ) < 1.0e-6 && std::fabs( off - 22.5 ) < 1.0e-6 ) );
    EXPECT_TRUE( on_ring ) << found;
    EXPECT_LE( found.x, offside_x - 0.5 );
}
