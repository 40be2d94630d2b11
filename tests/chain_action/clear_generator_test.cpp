// ClearGenerator: the clearing kick that leaves the opponents the most time
#include "chain_action/clear_generator.h"

#include "support/chain_trial.h"
#include "support/scene_fixture.h"

#include <dova/common/server_param.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

//! our number 4 at pos with the ball 0.5 m before him
PlanScene
clearScene( const Vector2D & pos,
            const std::vector< PlanPlayer > & opponents = {} )
{
    PlanScene s;
    s.self_unum = 4;
    s.self_pos = pos;
    s.ball_pos = pos + Vector2D( 0.5, 0.0 );
    s.opponents = opponents;
    return s;
}

const ClearGenerator::Cont &
generated( SceneFixture & f,
           const PlanScene & scene )
{
    ClearGenerator::instance().generate( f.build( scene ) );
    return ClearGenerator::instance().results();
}

//! the clears as chain steps: the ball comes to rest at the target
class ActGen_TestClear
    : public ActionGenerator {
public:
    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override
    {
        if ( ! path.empty() ) return;
        ClearGenerator::instance().generate( wm );
        for ( const std::shared_ptr< dova::ClearBall > & c : ClearGenerator::instance().results() )
        {
            result->emplace_back( c, std::make_shared< PredictState >( state, c->durationStep(), c->targetPoint() ) );
        }
    }
};

}  // namespace

// Two attackers close in from the front: the best clear goes wide, where
// the ball leaves the pitch before any of them can get to it.
TEST( ClearGeneratorTest, BestClearKeepsTheBallFromTheOpponents )
{
    SceneFixture f;
    const Vector2D ball( -39.5, 0.0 );
    const std::vector< PlanPlayer > attackers = { PlanPlayer( 9, Vector2D( -30.0, 3.0 ) ),
                                                  PlanPlayer( 10, Vector2D( -30.0, -3.0 ) ) };
    const ClearGenerator::Cont & clears = generated( f, clearScene( Vector2D( -40.0, 0.0 ), attackers ) );
    ASSERT_FALSE( clears.empty() );
    ASSERT_LE( clears.size(), 2u );

    const dova::ClearBall & best = *clears.front();
    EXPECT_STREQ( best.description(), "clearN" );
    EXPECT_EQ( best.playerUnum(), 4 );
    EXPECT_GT( best.durationStep(), 1000 ) << "out of the pitch before anyone reaches it";
    EXPECT_GT( std::fabs( ( best.targetPoint() - ball ).angle().degree() ), 20.0 ) << "not at the attackers";
    EXPECT_LE( best.firstBallSpeed(), dova::ServerParam::instance().ballSpeedMax() );
    if ( clears.size() == 2 )
    {
        EXPECT_STREQ( clears[1]->description(), "clear1" );
        EXPECT_GT( best.kickCount(), 1 );
        EXPECT_EQ( clears[1]->kickCount(), 1 );
    }
    else
    {
        EXPECT_EQ( best.kickCount(), 1 );
    }

    // a second call in the same game time keeps the results
    const std::shared_ptr< dova::ClearBall > first = clears.front();
    const int count = ClearGenerator::instance().totalCount();
    ClearGenerator::instance().generate( f.world() );
    EXPECT_EQ( ClearGenerator::instance().results().front(), first );
    EXPECT_EQ( ClearGenerator::instance().totalCount(), count );
}

// Every reach step is 50 without opponents, so the first kick evaluated
// (the lowest direction, the first speed) stays the best.
TEST( ClearGeneratorTest, WithoutOpponentsTheFirstKickStays )
{
    SceneFixture f;
    const ClearGenerator::Cont & clears = generated( f, clearScene( Vector2D( -0.5, 0.0 ) ) );
    ASSERT_EQ( clears.size(), 1u );
    EXPECT_EQ( clears.front()->durationStep(), 50 );
    EXPECT_NEAR( ( clears.front()->targetPoint() - Vector2D( 0.0, 0.0 ) ).angle().degree(), -110.0, 1.0e-6 );
}

// The directions run from -110 to 110 (91 of them) or narrower near our
// goal line, never behind it; outside play each gets one speed.
TEST( ClearGeneratorTest, DirectionRangeAndOneSpeedOutsidePlay )
{
    struct Case {
        Vector2D self;
        const char * mode;
        int total;  //!< 0: more than one speed per direction
    };
    const Case cases[] = {
        { Vector2D( -0.5, 0.0 ), "free_kick_l", 91 },
        { Vector2D( -50.5, 0.0 ), "free_kick_l", 91 },
        { Vector2D( -0.5, 0.0 ), "play_on", 0 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.mode );
        SCOPED_TRACE( c.self );
        SceneFixture f;
        PlanScene s = clearScene( c.self, { PlanPlayer( 9, c.self + Vector2D( 12.0, 0.0 ) ) } );
        s.play_mode = c.mode;
        const ClearGenerator::Cont & clears = generated( f, s );
        ASSERT_FALSE( clears.empty() );
        if ( c.total > 0 )
        {
            EXPECT_EQ( ClearGenerator::instance().totalCount(), c.total );
        }
        else
        {
            EXPECT_GE( ClearGenerator::instance().totalCount(), 2 * 91 );
        }
        // never farther back than toward our corners
        const double bound = std::min( 110.0, ( Vector2D( -52.5, 34.0 ) - s.ball_pos ).angle().degree() );
        for ( const std::shared_ptr< dova::ClearBall > & clear : clears )
        {
            const double dir = ( clear->targetPoint() - s.ball_pos ).angle().degree();
            EXPECT_LE( std::fabs( dir ), bound + 1.0e-6 );
        }
    }
}

TEST( ClearGeneratorTest, NoClearWhenTheKickIsNotFree )
{
    struct Case {
        const char * what;
        const char * mode;
        double ball_dist;
    };
    const Case cases[] = {
        { "ball not kickable", "play_on", 3.0 },
        { "kick-off", "kick_off_l", 0.5 },
        { "corner kick", "corner_kick_l", 0.5 },
        { "penalty", "penalty_ready_l", 0.5 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        SceneFixture f;
        PlanScene s = clearScene( Vector2D( -30.0, 0.0 ) );
        s.ball_pos = s.self_pos + Vector2D( c.ball_dist, 0.0 );
        s.play_mode = c.mode;
        EXPECT_TRUE( generated( f, s ).empty() );
    }
}

// One opponent: his first reach cycle; a ball out of the pitch first counts above it.
TEST( ClearGeneratorTest, ReachStepsOfOneOpponent )
{
    SceneFixture f;
    const Vector2D ball( -39.5, 0.0 );
    const dova::WorldModel & wm = f.build( clearScene( Vector2D( -40.0, 0.0 ), { PlanPlayer( 9, Vector2D( -30.0, 0.0 ) ) } ) );
    ClearGenerator & g = ClearGenerator::instance();

    // straight at him: he stands on the ball's way
    const int at_him = g.predictOpponentsReachStep( wm, ball, 2.0, dova::AngleDeg( 0.0 ) );
    EXPECT_GE( at_him, 1 );
    EXPECT_LE( at_him, 10 );
    // hard toward the near side line: out after about 12 cycles, before he gets there
    const int wide = g.predictOpponentsReachStep( wm, ball, 3.0, dova::AngleDeg( 90.0 ) );
    EXPECT_GT( wide, 1000 );
    EXPECT_LT( wide, 1000 + 25 );
    // a soft kick backward along our goal: he needs more than the limit
    EXPECT_EQ( g.predictOpponentReachStep( *wm.theirPlayers().front(), ball, Vector2D( -0.5, 0.0 ),
                                           dova::AngleDeg( 180.0 ), 5 ),
               1000 );
}

TEST( ClearGeneratorTest, CandidatesOfTheChainSearch )
{
    SceneFixture f;
    const dova::WorldModel & wm = f.build(
        clearScene( Vector2D( -40.0, 0.0 ), { PlanPlayer( 9, Vector2D( -30.0, 3.0 ) ) } ) );
    const dova_test::ChainTrial trial = dova_test::run_chain_search( wm, { std::make_shared< ActGen_TestClear >() } );
    EXPECT_EQ( trial.firstActions( "clearN" ), 1 );
}
