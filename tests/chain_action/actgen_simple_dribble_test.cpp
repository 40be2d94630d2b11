// ActGen_SimpleDribble: short dribbles of a later ball holder in eight directions
#include "chain_action/actgen_simple_dribble.h"
#include "chain_action/pass.h"

#include "support/scene_fixture.h"

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

//! the dribbles of number 9 after a pass from 7 puts the ball at his feet at pos
std::vector< ChainStep >
dribblesAfterPassTo( SceneFixture & f,
                     const Vector2D & pos,
                     const std::vector< PlanPlayer > & opponents = {} )
{
    PlanScene s;
    s.self_pos = pos + Vector2D( -10.0, 0.0 );
    s.ball_pos = s.self_pos + Vector2D( 0.5, 0.0 );
    s.teammates = { PlanPlayer( 9, pos ) };
    s.opponents = opponents;
    const dova::WorldModel & wm = f.build( s );

    const PredictState root( wm );
    auto pass = std::make_shared< dova::Pass >( 7, 9, pos, 2.0, 6, 1, false, "test" );
    const ChainStep first( pass, std::make_shared< PredictState >( root, 6, 9, pos ) );

    std::vector< ChainStep > out;
    ActGen_SimpleDribble().generate( &out, *first.state, wm, { first } );
    return out;
}

//! the directions, in degrees, of the dribbles from pos
std::set< int >
directionsFrom( const std::vector< ChainStep > & steps,
                const Vector2D & pos )
{
    std::set< int > dirs;
    for ( const ChainStep & s : steps )
    {
        dirs.insert( static_cast< int >( std::lround( ( s.action->targetPoint() - pos ).angle().degree() ) ) );
    }
    return dirs;
}

}  // namespace

TEST( ActGenSimpleDribbleTest, NothingAsAFirstAction )
{
    SceneFixture f;
    PlanScene s;
    s.self_pos = Vector2D( 20.0, 0.0 );
    s.ball_pos = Vector2D( 20.5, 0.0 );
    const dova::WorldModel & wm = f.build( s );
    std::vector< ChainStep > out;
    ActGen_SimpleDribble().generate( &out, PredictState( wm ), wm, {} );
    EXPECT_TRUE( out.empty() );
}

// Backward directions are left out in our half, and near our goal only the
// forward ones stay; three lengths each.
TEST( ActGenSimpleDribbleTest, DirectionsByWhereTheHolderIs )
{
    struct Case {
        Vector2D pos;
        std::set< int > dirs;
    };
    const Case cases[] = {
        { Vector2D( 20.0, 0.0 ), { 0, 45, 90, 135, 180, -135, -90, -45 } },
        { Vector2D( 10.0, 0.0 ), { 0, 45, 90, -90, -45 } },
        { Vector2D( -40.0, 0.0 ), { 0, 45, -45 } },
        { Vector2D( -40.0, 25.0 ), { 0, 45, 90, -90, -45 } },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.pos );
        SceneFixture f;
        const std::vector< ChainStep > steps = dribblesAfterPassTo( f, c.pos );
        EXPECT_EQ( directionsFrom( steps, c.pos ), c.dirs );
        EXPECT_EQ( steps.size(), 3 * c.dirs.size() );

        const dova::PlayerType & type = *dova::PlayerTypeSet::instance().get( -1 );
        for ( const ChainStep & s : steps )
        {
            const CooperativeAction & a = *s.action;
            EXPECT_STREQ( a.description(), "actgenDribble" );
            EXPECT_EQ( a.playerUnum(), 9 );
            const double length = a.targetPoint().dist( c.pos );
            const int dashes = type.dashCyclesForDistance( length - 0.5 * type.kickableArea() );
            EXPECT_EQ( a.dashCount(), dashes );
            EXPECT_EQ( a.durationStep(), dashes + 2 );
            EXPECT_EQ( s.state->ballHolderUnum(), 9 );
            EXPECT_EQ( s.state->spendTime(), 6u + a.durationStep() );
            // the ball, at the holder's feet, reaches the target in the duration
            const double decay = dova::ServerParam::instance().ballDecay();
            EXPECT_NEAR( a.firstBallSpeed() * ( 1.0 - std::pow( decay, a.durationStep() ) ) / ( 1.0 - decay ), length,
                         1.0e-9 );
        }
    }
}

// An opponent that needs a cycle more than the dribble still blocks it; one
// with two more does not.
TEST( ActGenSimpleDribbleTest, OpponentsInTimeBlockATarget )
{
    const Vector2D pos( 20.0, 0.0 );
    const dova::PlayerType & type = *dova::PlayerTypeSet::instance().get( -1 );
    const int duration = type.dashCyclesForDistance( 1.75 - 0.5 * type.kickableArea() ) + 2;
    const Vector2D target = pos + Vector2D( 0.0, -1.75 );  // the short dribble toward -90

    // the distance an opponent covers in n dashes, plus the holder's kickable area
    auto at_cycles = [&]( const int n )
    {
        double d = 0.0;
        while ( type.dashCyclesForDistance( d + 0.01 ) <= n ) d += 0.01;
        return target + Vector2D( 0.0, -( d + type.kickableArea() ) );
    };

    struct Case {
        int reach;
        bool blocked;
    };
    const Case cases[] = { { duration + 1, true }, { duration + 2, false } };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.reach );
        SceneFixture f;
        const Vector2D opp = at_cycles( c.reach );
        ASSERT_EQ( type.dashCyclesForDistance( opp.dist( target ) - type.kickableArea() ), c.reach );
        const std::vector< ChainStep > steps = dribblesAfterPassTo( f, pos, { PlanPlayer( 5, opp ) } );
        bool found = false;
        for ( const ChainStep & s : steps )
        {
            found = found || s.action->targetPoint().dist( target ) < 1.0e-6;
        }
        EXPECT_EQ( found, ! c.blocked );
    }
}
