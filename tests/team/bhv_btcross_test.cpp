// The cross: its candidates on a teammate's line, the quick cross, the fixed fallback target and the announcement
#include "bhv_btcross.h"

#include "support/ball_holder_util.h"
#include "support/debug_log_capture.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using ball_holder_test::heard_pass;
using ball_holder_test::HeardPass;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

//! their goalie and a deep defender far out on the wing: the offside line at 49
std::vector< ScenePlayer >
deep_defence()
{
    return { scenePlayer( 1, Vector2D( 51.0, 0.0 ), 180.0, true ),
             scenePlayer( 2, Vector2D( 49.0, -25.0 ), 180.0 ) };
}

//! the self with the ball just in front, its teammates where the test puts them
Scene
cross_scene( const Vector2D & self,
             const std::vector< ScenePlayer > & teammates,
             const std::vector< ScenePlayer > & opponents = deep_defence() )
{
    Scene s = dova_test::ballScene( self, 0.0, self + Vector2D( 0.6, 0.0 ) );
    s.teammates = teammates;
    s.opponents = opponents;
    return s;
}

struct Crossed {
    bool result = false;
    std::vector< CrossCandidate > candidates;
    HeardPass heard;
    std::string log;
};

Crossed
cross( SkillFixture & f,
       const Scene & s )
{
    Crossed c;
    dova_test::DebugLogCapture log( dova::Logger::CROSS | dova::Logger::TEAM );
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               c.result = Bhv_Cross().execute( a );
               c.candidates = Bhv_Cross::candidates();
               c.heard = heard_pass( *a );
               return c.result; } );
    c.log = log.text();
    return c;
}

int
count_of( const std::string & text,
          const std::string & what )
{
    int n = 0;
    for ( std::size_t p = text.find( what ); p != std::string::npos; p = text.find( what, p + 1 ) ) ++n;
    return n;
}

class CrossTest
    : public dova_test::KickSkillTestBase {};

}  // namespace

TEST_F( CrossTest, CrossesAlongTheTeammatesLineAndTellsHim )
{
    // our 9 stands at (44, 3) in front of their goal; the points on his
    // line run from x 42 to below 48, the nearest to him scores best
    const Scene s = cross_scene( Vector2D( 40.0, -12.0 ), { scenePlayer( 9, Vector2D( 44.0, 3.0 ) ) } );
    const Crossed c = cross( F, s );
    ASSERT_FALSE( c.candidates.empty() );
    std::vector< double > xs;
    for ( const CrossCandidate & k : c.candidates )
    {
        EXPECT_EQ( k.receiver_unum, 9 );
        EXPECT_DOUBLE_EQ( k.target_point.y, 3.0 );
        xs.push_back( k.target_point.x );
    }
    EXPECT_DOUBLE_EQ( xs.front(), 42.0 );
    EXPECT_LT( xs.back(), 48.0 );

    // the kicks of the cross, stepped through the server's rules: nothing
    // is said while the ball stays at the feet, the pass once it leaves
    const Vector2D best( 44.0, 3.0 );
    Scene now = s;
    ServerModel m( s );
    Crossed k = c;
    for ( int kick = 0; kick < 3; ++kick )
    {
        ASSERT_TRUE( k.result );
        ASSERT_EQ( F.command.name, "kick" );
        m.step( F.command );
        if ( ! m.kickable() ) break;
        EXPECT_EQ( k.heard.queued, 0 );
        m.toScene( now );
        k = cross( F, now );
    }
    ASSERT_FALSE( m.kickable() );
    EXPECT_NEAR( m.ball_vel.angle().degree(), ( best - m.ball_pos ).angle().degree(), 2.0 );
    ASSERT_TRUE( k.heard.parsed );
    EXPECT_EQ( k.heard.pass.receiver, 9 );
    EXPECT_LT( k.heard.pass.receive_pos.dist( best ), 0.7 );
    EXPECT_NE( k.log.find( "src/bhv_btcross: set communication" ), std::string::npos );
}

TEST_F( CrossTest, AQuickCrossToANearTeammateEndsTheSearch )
{
    // our 9 running in 9 m away gets the ball 1.2 m ahead of him at once;
    // our 10, farther off, is not looked at
    const Scene s = cross_scene( Vector2D( 38.0, -8.0 ),
                                 { scenePlayer( 9, Vector2D( 45.0, -2.0 ) ),
                                   scenePlayer( 10, Vector2D( 46.0, 8.0 ) ) } );
    const Crossed c = cross( F, s );
    ASSERT_EQ( c.candidates.size(), 1u );
    EXPECT_EQ( c.candidates.front().receiver_unum, 9 );
    EXPECT_DOUBLE_EQ( c.candidates.front().score, 1000.0 );
    EXPECT_NEAR( c.candidates.front().target_point.x, 46.2, 1.0e-9 );
    EXPECT_NE( c.log.find( "--> teammate 9" ), std::string::npos );
    EXPECT_EQ( c.log.find( "--> teammate 10" ), std::string::npos );
}

TEST_F( CrossTest, WithoutCandidatesAFixedPointInFrontOfTheGoal )
{
    const struct {
        Vector2D self;
        Vector2D target;
    } cases[] = {
        { Vector2D( 36.0, 5.0 ), Vector2D( 42.0, 0.0 ) },
        { Vector2D( 32.0, 5.0 ), Vector2D( 36.0, 0.0 ) },
        { Vector2D( 25.0, 5.0 ), Vector2D( 36.0, -10.0 ) },
        { Vector2D( 25.0, -5.0 ), Vector2D( 36.0, 10.0 ) },
    };
    for ( const auto & k : cases )
    {
        const Scene s = cross_scene( k.self, {} );
        SkillFixture f;
        const Crossed c = cross( f, s );
        EXPECT_TRUE( c.candidates.empty() ) << k.self;
        EXPECT_TRUE( c.result ) << k.self;
        EXPECT_EQ( c.heard.queued, 0 ) << k.self;
        ASSERT_EQ( f.command.name, "kick" ) << k.self;
        ServerModel m( s );
        const Vector2D kicked = m.step( f.command );
        if ( ! m.kickable() )
        {
            EXPECT_NEAR( kicked.angle().degree(), ( k.target - s.ball_pos ).angle().degree(), 1.5 ) << k.self;
        }
    }
}

TEST_F( CrossTest, OneSearchPerCycle )
{
    const Scene s = cross_scene( Vector2D( 40.0, -12.0 ), { scenePlayer( 9, Vector2D( 44.0, 3.0 ) ) } );
    dova_test::DebugLogCapture log( dova::Logger::CROSS | dova::Logger::TEAM );
    std::size_t first = 0;
    F.run( s, [&]( dova::PlayerAgent * a )
           {
               Vector2D point;
               const bool found = Bhv_Cross::getBestCrossPoint( a, &point );
               first = Bhv_Cross::candidates().size();
               return found && Bhv_Cross::getBestCrossPoint( a, nullptr ); } );
    EXPECT_TRUE( F.result );
    EXPECT_GT( first, 0u );
    EXPECT_EQ( Bhv_Cross::candidates().size(), first );
    EXPECT_EQ( count_of( log.text(), "src/bhv_btcross: search. start" ), 1 );
}

TEST_F( CrossTest, ARefusedKickIsNoCrossAndIsNotAnnounced )
{
    // the self's tackle is still in effect: the kick is refused
    Scene s = cross_scene( Vector2D( 40.0, -12.0 ), { scenePlayer( 9, Vector2D( 44.0, 3.0 ) ) } );
    s.tackle_expires = 5;
    const Crossed c = cross( F, s );
    EXPECT_FALSE( c.candidates.empty() );
    EXPECT_FALSE( c.result );
    EXPECT_EQ( F.command.name, "" );
    EXPECT_EQ( c.heard.queued, 0 );
    EXPECT_EQ( c.log.find( "SaypCross" ), std::string::npos );
}

TEST_F( CrossTest, WithoutCommunicationNothingIsSaid )
{
    SkillFixture quiet( false, { "--use_communication", "off" } );
    const Crossed c = cross( quiet, cross_scene( Vector2D( 40.0, -12.0 ), { scenePlayer( 9, Vector2D( 44.0, 3.0 ) ) } ) );
    EXPECT_TRUE( c.result );
    EXPECT_EQ( quiet.command.name, "kick" );
    EXPECT_EQ( c.heard.queued, 0 );
}

TEST_F( CrossTest, TheGoalieNearTheTargetOrAnOpponentOnTheCourseRulesPointsOut )
{
    const Scene open = cross_scene( Vector2D( 40.0, -12.0 ), { scenePlayer( 9, Vector2D( 44.0, 3.0 ) ) } );
    SkillFixture f0;
    const Crossed all = cross( f0, open );

    // their goalie on our 9's line at x 48 keeps off the points he reaches first
    Scene goalie = open;
    goalie.opponents[0].pos = Vector2D( 48.0, 3.0 );
    SkillFixture f1;
    const Crossed g = cross( f1, goalie );
    EXPECT_LT( g.candidates.size(), all.candidates.size() );
    EXPECT_NE( g.log.find( " ______opp to target = " ), std::string::npos );

    // a defender right on the course, 6 m out, cuts every cross
    Scene cut = open;
    cut.opponents.push_back( scenePlayer( 4, Vector2D( 42.0, -6.0 ), 180.0 ) );
    SkillFixture f2;
    EXPECT_TRUE( cross( f2, cut ).candidates.empty() );
}
