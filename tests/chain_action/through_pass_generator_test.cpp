// Tests of the through pass generator in planning scenes
#include "chain_action/actgen_through_pass.h"
#include "chain_action/through_pass_generator.h"

#include "support/scene_fixture.h"

#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cstring>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

/*!
  our number 7 at (0, 0) with the ball; our number 9 resting at (15, 5)
  facing their goal; their line holds at 35
 */
PlanScene
throughScene()
{
    PlanScene s;
    s.self_pos = Vector2D( 0.0, 0.0 );
    s.ball_pos = Vector2D( 0.5, 0.0 );
    s.teammates.push_back( PlanPlayer( 9, Vector2D( 15.0, 5.0 ) ) );
    s.opponents.push_back( PlanPlayer( 2, Vector2D( 35.0, 20.0 ) ) );
    s.opponents.push_back( PlanPlayer( 3, Vector2D( 35.0, -20.0 ) ) );
    return s;
}

const ThroughPassGenerator::Cont &
generated( SceneFixture & f,
           const PlanScene & scene )
{
    ThroughPassGenerator & g = ThroughPassGenerator::instance();
    g.generate( f.build( scene ) );
    return g.courses();
}

int
coursesTo( const ThroughPassGenerator::Cont & courses,
           const int unum )
{
    int n = 0;
    for ( const CooperativeAction::Ptr & c : courses )
    {
        if ( c->targetPlayerUnum() == unum ) ++n;
    }
    return n;
}

}  // namespace

TEST( ThroughPassGeneratorTest, ReceiverAtRestWithSpaceAheadGetsThroughPasses )
{
    SceneFixture f;
    const ThroughPassGenerator::Cont & courses = generated( f, throughScene() );
    ASSERT_GT( coursesTo( courses, 9 ), 0 );

    const Vector2D goal( 52.5, 0.0 );
    int beyond_first_point = 0;
    for ( std::size_t i = 0; i < courses.size(); ++i )
    {
        const CooperativeAction & c = *courses[i];
        EXPECT_STREQ( c.description(), "RPXThrough" );
        EXPECT_EQ( c.playerUnum(), 7 );
        EXPECT_GE( c.targetPoint().dist( Vector2D( 15.0, 5.0 ) ), 10.0 - 1.0e-6 );
        if ( c.targetPoint().dist( Vector2D( 15.0, 5.0 ) ) > 11.0 ) ++beyond_first_point;
        EXPECT_LE( std::fabs( ( c.targetPoint() - Vector2D( 15.0, 5.0 ) ).angle().degree() ), 20.0 + 1.0e-6 );
        EXPECT_GE( c.durationStep(), 11 ) << "at least 10 cycles of ball travel and a kick";
        EXPECT_FALSE( c.isFinalAction() );
        if ( i > 0 )
        {
            EXPECT_LE( courses[i - 1]->targetPoint().distSquared( goal ), c.targetPoint().distSquared( goal ) );
        }
    }
    // points 12 m and more ahead are his too
    EXPECT_GT( beyond_first_point, 0 );
}

TEST( ThroughPassGeneratorTest, PointsNearerAnotherReceiverAreNotHis )
{
    PlanScene s = throughScene();
    s.teammates.push_back( PlanPlayer( 10, Vector2D( 21.0, 5.0 ) ) );
    SceneFixture f;
    const ThroughPassGenerator::Cont & courses = generated( f, s );
    EXPECT_EQ( coursesTo( courses, 9 ), 0 );
    EXPECT_GT( coursesTo( courses, 10 ), 0 );
}

TEST( ThroughPassGeneratorTest, OpponentAheadOfTheReceiverTakesEveryCourse )
{
    PlanScene s = throughScene();
    s.opponents.push_back( PlanPlayer( 4, Vector2D( 16.5, 5.0 ) ) );
    SceneFixture f;
    EXPECT_EQ( coursesTo( generated( f, s ), 9 ), 0 );
}

TEST( ThroughPassGeneratorTest, OnlyThePlayerItselfKicks )
{
    // the ball at a teammate's feet: he would be the passer, which this generator does not plan
    PlanScene s = throughScene();
    s.self_pos = Vector2D( -5.0, 0.0 );
    s.ball_pos = Vector2D( 0.5, 0.0 );
    s.teammates.push_back( PlanPlayer( 6, Vector2D( 0.0, 0.0 ) ) );
    SceneFixture f;
    EXPECT_TRUE( generated( f, s ).empty() );
}

TEST( ThroughPassGeneratorTest, WrapperMakesFirstStepsOnly )
{
    SceneFixture f;
    const dova::WorldModel & wm = f.build( throughScene() );
    const PredictState root( wm );
    std::vector< ChainStep > steps;
    ActGen_ThroughPass().generate( &steps, root, wm, {} );
    ASSERT_FALSE( steps.empty() );
    ASSERT_EQ( steps.size(), ThroughPassGenerator::instance().courses().size() );
    for ( const ChainStep & step : steps )
    {
        EXPECT_EQ( step.state->spendTime(), static_cast< unsigned long >( step.action->durationStep() ) );
        EXPECT_EQ( step.state->ballHolderUnum(), step.action->targetPlayerUnum() );
        EXPECT_NEAR( step.state->ballPos().dist( step.action->targetPoint() ), 0.0, 1.0e-9 );
    }
    std::vector< ChainStep > more;
    ActGen_ThroughPass().generate( &more, *steps.front().state, wm, { steps.front() } );
    EXPECT_TRUE( more.empty() );
}
