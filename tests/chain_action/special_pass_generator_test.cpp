// SpecialPassGenerator and ActGen_SpecialPass: short passes beside a teammate near their line
#include "chain_action/actgen_special_pass.h"
#include "chain_action/special_pass_generator.h"

#include "support/chain_trial.h"
#include "support/scene_fixture.h"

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

/*!
  our number 7 at (10, 0) with the ball; their line is held by numbers 2
  and 3 at x = 30. Number 9 at (24, 2) may receive, number 8 at (25, 16) is
  too far to the side.
 */
PlanScene
lineScene()
{
    PlanScene s;
    s.self_pos = Vector2D( 10.0, 0.0 );
    s.ball_pos = Vector2D( 10.5, 0.0 );
    s.teammates = { PlanPlayer( 9, Vector2D( 24.0, 2.0 ) ), PlanPlayer( 8, Vector2D( 25.0, 16.0 ) ) };
    PlanPlayer goalie( 1, Vector2D( 50.0, 0.0 ) );
    goalie.goalie = true;
    s.opponents = { goalie, PlanPlayer( 2, Vector2D( 30.0, -15.0 ) ), PlanPlayer( 3, Vector2D( 30.0, 30.0 ) ) };
    return s;
}

//! the scene with number 11 exactly 10 m behind their offside line and number 10 a little deeper
PlanScene
specialScene()
{
    SceneFixture f;
    const double line = f.build( lineScene() ).offsideLineX();
    PlanScene s = lineScene();
    s.teammates.push_back( PlanPlayer( 11, Vector2D( line - 10.0, -3.0 ) ) );
    s.teammates.push_back( PlanPlayer( 10, Vector2D( line - 10.05, 6.0 ) ) );
    return s;
}

const SpecialPassGenerator::Cont &
generated( SceneFixture & f,
           const PlanScene & scene )
{
    SpecialPassGenerator & g = SpecialPassGenerator::instance();
    g.generate( f.build( scene ) );
    return g.courses();
}

Vector2D
receiverPos( const PlanScene & s,
             const int unum )
{
    for ( const PlanPlayer & p : s.teammates )
    {
        if ( p.unum == unum ) return p.pos;
    }
    return Vector2D::INVALID;
}

}  // namespace

TEST( SpecialPassGeneratorTest, PassesBesideReceiversNearTheLine )
{
    SceneFixture f;
    const PlanScene s = specialScene();
    const SpecialPassGenerator::Cont & courses = generated( f, s );
    ASSERT_FALSE( courses.empty() );

    const Vector2D goal( 52.5, 0.0 );
    std::set< int > receivers;
    std::set< int > offsets_y;
    for ( std::size_t i = 0; i < courses.size(); ++i )
    {
        const CooperativeAction & c = *courses[i];
        SCOPED_TRACE( i );
        EXPECT_STREQ( c.description(), "specialPass" );
        EXPECT_EQ( c.playerUnum(), 7 );
        receivers.insert( c.targetPlayerUnum() );

        // a point (-1..1, 4..10) from the receiver
        const Vector2D offset = c.targetPoint() - receiverPos( s, c.targetPlayerUnum() );
        EXPECT_NEAR( offset.x, std::round( offset.x ), 1.0e-9 );
        EXPECT_LE( std::fabs( offset.x ), 1.0 + 1.0e-9 );
        EXPECT_NEAR( offset.y, std::round( offset.y ), 1.0e-9 );
        EXPECT_GE( offset.y, 4.0 - 1.0e-9 );
        EXPECT_LE( offset.y, 10.0 + 1.0e-9 );
        offsets_y.insert( static_cast< int >( std::round( offset.y ) ) );

        EXPECT_GE( c.durationStep() - c.kickCount(), 5 ) << "at least 5 cycles of ball travel";
        EXPECT_LE( c.firstBallSpeed() * std::pow( 0.94, c.durationStep() - c.kickCount() ), 2.1 );
        if ( i > 0 )
        {
            EXPECT_LE( courses[i - 1]->targetPoint().distSquared( goal ), c.targetPoint().distSquared( goal ) );
        }
    }
    EXPECT_EQ( receivers, ( std::set< int >{ 9, 11 } ) ) << "exactly 10 m behind the line still receives";
    // the nearest receiver of a point need not be within 10 m of it
    EXPECT_EQ( offsets_y.count( 10 ), 1u );
}

// An opponent standing among 9's receive points takes every course to him.
TEST( SpecialPassGeneratorTest, OpponentAmongTheReceivePoints )
{
    SceneFixture f;
    PlanScene s = specialScene();
    s.opponents.push_back( PlanPlayer( 4, Vector2D( 24.0, 8.0 ) ) );
    const SpecialPassGenerator::Cont & courses = generated( f, s );
    ASSERT_FALSE( courses.empty() );
    for ( const CooperativeAction::Ptr & c : courses )
    {
        EXPECT_NE( c->targetPlayerUnum(), 9 ) << c->targetPoint();
    }
}

TEST( SpecialPassGeneratorTest, CandidatesOfTheChainSearch )
{
    SceneFixture f;
    const dova::WorldModel & wm = f.build( specialScene() );
    const dova_test::ChainTrial trial = dova_test::run_chain_search( wm, { std::make_shared< ActGen_SpecialPass >() } );
    EXPECT_EQ( static_cast< std::size_t >( trial.firstActions( "specialPass" ) ),
               SpecialPassGenerator::instance().courses().size() );
    EXPECT_EQ( trial.firstActions( "specialPass>specialPass" ), 0 ) << "first actions only";
}
