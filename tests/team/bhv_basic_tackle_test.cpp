// The tackle decision: whether to tackle or foul, and where to.
#include "bhv_basic_tackle.h"

#include "chain_action/tackle_candidate_generator.h"

#include "support/debug_log_capture.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/logger.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

//! what one cycle of a tackle rule did
struct TackleRun {
    bool result = false;
    std::string command;  //!< the body command's text; empty when none
    double tackle_prob = 0.0;
    double foul_prob = 0.0;
    std::string log;
};

std::string
body_command_text( const dova::PlayerAgent & agent )
{
    const dova::PlayerBodyCommand * body = agent.effector().bodyCommand();
    if ( ! body ) return std::string();
    std::ostringstream os;
    body->print( os );
    return os.str();
}

TackleRun
run_tackle( const Scene & s,
            const std::function< bool( dova::PlayerAgent * ) > & rule )
{
    Bhv_BasicTackle::resetState();
    SkillFixture f;
    TackleRun r;
    dova_test::DebugLogCapture log( dova::Logger::TEAM );
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            r.tackle_prob = a->world().self().tackleProbability();
            r.foul_prob = a->world().self().foulProbability();
            const bool result = rule( a );
            r.command = body_command_text( *a );
            return result; } );
    r.result = f.result;
    r.log = log.text();
    return r;
}

//! the relative direction of a "(tackle DIR ...)" command
double
tackle_dir( const std::string & command )
{
    double dir = 1000.0;
    std::sscanf( command.c_str(), "(tackle %lf", &dir );
    return dir;
}

//! the self facing body, the ball 1.5 m ahead of it
Scene
tackle_scene( const Vector2D & self_pos,
              const double body )
{
    return dova_test::ballScene( self_pos, body, self_pos + Vector2D::fromPolar( 1.5, body ) );
}

}  // namespace

TEST( BasicTackle, Protocol12ChoosesTheFastestBallTowardTheirHalf )
{
    // the body faces back-left: the strongest tackle toward their half is at 90 degrees
    const Scene s = tackle_scene( Vector2D( 0.0, 0.0 ), 120.0 );
    const TackleRun r = run_tackle( s, []( dova::PlayerAgent * a )
                                    { return Bhv_BasicTackle( 0.5, 0.5, 0.5, 80.0 ).executeV12( a ); } );
    EXPECT_TRUE( r.result );
    EXPECT_NEAR( -30.0, tackle_dir( r.command ), 1.0e-6 ) << r.command;
    EXPECT_NE( std::string::npos, r.log.find( "src/bhv_basic_tackle: executeV12() angle=90" ) ) << r.log;
}

TEST( BasicTackle, Protocol12SkipsDirectionsAnOpponentWouldMeet )
{
    Scene s = tackle_scene( Vector2D( 0.0, 0.0 ), 120.0 );
    // where the 90-degree tackle sends the ball next cycle
    SkillFixture probe;
    Vector2D ball_next;
    probe.run( s, [&]( dova::PlayerAgent * a )
               {
            Bhv_BasicTackle::resetState();
            Bhv_BasicTackle( 0.5, 0.5, 0.5, 80.0 ).executeV12( a );
            ball_next = a->effector().queuedNextBallPos();
            return true; } );
    s.opponents = { scenePlayer( 9, ball_next + Vector2D( 0.3, 0.0 ) ) };

    // the balls of 90 and 80 degrees pass within its reach; 70 is next best
    const TackleRun r = run_tackle( s, []( dova::PlayerAgent * a )
                                    { return Bhv_BasicTackle( 0.5, 0.5, 0.5, 80.0 ).executeV12( a ); } );
    EXPECT_TRUE( r.result );
    EXPECT_NEAR( -50.0, tackle_dir( r.command ), 1.0e-6 ) << r.command;
}

TEST( BasicTackle, Protocol12PrefersAPathIntoTheirGoal )
{
    // the ball at (44.25, 1.3), the body at 60 degrees: of the paths into
    // their goal (within 4 m of its centre) 10 degrees is the strongest
    const Scene s = tackle_scene( Vector2D( 43.5, 0.0 ), 60.0 );
    const TackleRun r = run_tackle( s, []( dova::PlayerAgent * a )
                                    { return Bhv_BasicTackle( 0.5, 0.5, 0.5, 80.0 ).executeV12( a ); } );
    EXPECT_TRUE( r.result );
    EXPECT_NEAR( -50.0, tackle_dir( r.command ), 1.0e-6 ) << r.command;

    // away from their goal the strongest toward their half wins
    const TackleRun mid = run_tackle( tackle_scene( Vector2D( 0.0, 0.0 ), 60.0 ),
                                      []( dova::PlayerAgent * a )
                                      { return Bhv_BasicTackle( 0.5, 0.5, 0.5, 80.0 ).executeV12( a ); } );
    EXPECT_NEAR( 0.0, tackle_dir( mid.command ), 1.0e-6 ) << mid.command;
}

TEST( BasicTackle, Protocol12DecidesOncePerCycle )
{
    const Scene s = tackle_scene( Vector2D( 0.0, 0.0 ), 120.0 );
    std::string first, second;
    bool second_result = false;
    run_tackle( s, [&]( dova::PlayerAgent * a )
                {
            Bhv_BasicTackle( 0.5, 0.5, 0.5, 80.0 ).executeV12( a );
            first = body_command_text( *a );
            second_result = Bhv_BasicTackle( 0.5, 0.5, 0.5, 80.0 ).executeV12( a );
            second = body_command_text( *a );
            return true; } );
    EXPECT_TRUE( second_result );
    EXPECT_EQ( first, second );

    // every direction toward their half blocked: refused twice
    Scene blocked = tackle_scene( Vector2D( 0.0, 0.0 ), 180.0 );
    for ( int i = 0; i < 12; ++i )
    {
        blocked.opponents.push_back( scenePlayer( i < 11 ? i + 1 : 11,
                                                  blocked.ball_pos + Vector2D::fromPolar( 1.2, -90.0 + 15.0 * i ) ) );
    }
    blocked.opponents.resize( 11 );
    bool r1 = true, r2 = true;
    const TackleRun r = run_tackle( blocked, [&]( dova::PlayerAgent * a )
                                    {
            r1 = Bhv_BasicTackle( 0.5, 0.5, 0.5, 80.0 ).executeV12( a );
            r2 = Bhv_BasicTackle( 0.5, 0.5, 0.5, 80.0 ).executeV12( a );
            return r1 || r2; } );
    EXPECT_FALSE( r1 );
    EXPECT_FALSE( r2 );
    EXPECT_NE( std::string::npos, r.log.find( "failed executeV12" ) ) << r.log;
    EXPECT_NE( std::string::npos, r.log.find( "called several times" ) ) << r.log;
}

TEST( BasicTackle, Protocol14TacklesTowardTheGeneratorsBest )
{
    Scene s = tackle_scene( Vector2D( -20.0, 0.0 ), 30.0 );
    s.opponents = { scenePlayer( 9, s.ball_pos + Vector2D( 0.6, 0.0 ), 180.0 ) };

    double best_dir = 0.0;
    const TackleRun r = run_tackle( s, [&]( dova::PlayerAgent * a )
                                    {
            const bool acted = Bhv_BasicTackle( 0.5, 0.5, 0.65, 80.0 ).execute( a );
            best_dir = TackleCandidateGenerator::instance().bestCandidate().tackle_angle_.degree();
            return acted; } );
    ASSERT_GE( r.tackle_prob, 0.5 );
    EXPECT_TRUE( r.result );
    EXPECT_NEAR( dova::AngleDeg::normalize( best_dir - 30.0 ), tackle_dir( r.command ), 1.0e-6 ) << r.command;
    EXPECT_NE( std::string::npos, r.log.find( "(executeV14) tackle angle=" ) ) << r.log;
}

TEST( BasicTackle, FoulsOnlyOutsideOurPenaltyArea )
{
    // the ball 1.8 m ahead at an opponent's foot: a tackle short of 0.5, a foul above it
    const auto scene_at = []( const Vector2D & self_pos )
    {
        Scene s = dova_test::ballScene( self_pos, 0.0, self_pos + Vector2D( 1.8, 0.0 ) );
        s.opponents = { scenePlayer( 9, self_pos + Vector2D( 2.4, 0.0 ), 180.0 ) };
        return s;
    };
    const auto basic = []( const double min_foul )
    {
        return [min_foul]( dova::PlayerAgent * a )
        { return Bhv_BasicTackle( 0.5, 0.5, min_foul, 80.0 ).execute( a ); };
    };

    const TackleRun outside = run_tackle( scene_at( Vector2D( -20.0, 0.0 ) ), basic( 0.3 ) );
    ASSERT_LT( outside.tackle_prob, 0.5 );
    ASSERT_GT( outside.foul_prob, outside.tackle_prob );
    ASSERT_GE( outside.foul_prob, 0.5 );
    EXPECT_TRUE( outside.result );
    EXPECT_NE( std::string::npos, outside.command.find( "on" ) ) << outside.command;
    EXPECT_NE( std::string::npos, outside.log.find( "(executeV14) foul angle=" ) ) << outside.log;

    // the foul probability short of its minimum: refused without a word
    const TackleRun unlikely = run_tackle( scene_at( Vector2D( -20.0, 0.0 ) ), basic( 0.99 ) );
    EXPECT_FALSE( unlikely.result );
    EXPECT_EQ( "", unlikely.command );
    EXPECT_EQ( std::string::npos, unlikely.log.find( "src/bhv_basic_tackle" ) ) << unlikely.log;

    // inside our penalty area no foul: the weak tackle is refused
    const TackleRun inside = run_tackle( scene_at( Vector2D( -45.0, 0.0 ) ), basic( 0.3 ) );
    EXPECT_FALSE( inside.result );
    EXPECT_NE( std::string::npos, inside.log.find( "src/bhv_basic_tackle: failed. low tackle_prob=" ) ) << inside.log;
}

TEST( BasicTackle, RefusesWeakOrUnneededTackles )
{
    const auto basic = []( dova::PlayerAgent * a )
    { return Bhv_BasicTackle( 0.5, 0.5, 0.65, 80.0 ).execute( a ); };

    // nobody threatens the ball: not necessary
    const TackleRun calm = run_tackle( tackle_scene( Vector2D( 0.0, 0.0 ), 0.0 ), basic );
    EXPECT_FALSE( calm.result );
    EXPECT_NE( std::string::npos, calm.log.find( "src/bhv_basic_tackle: Bhv_BasicTackle. not necessary" ) ) << calm.log;

    // the log names the minimum probability, also where the other threshold applied
    const Scene weak = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 1.95, 0.0 ) );
    const TackleRun low = run_tackle( weak, []( dova::PlayerAgent * a )
                                      { return Bhv_BasicTackle( 0.72, 0.6, 0.65, 80.0 ).execute( a ); } );
    EXPECT_FALSE( low.result );
    EXPECT_NE( std::string::npos, low.log.find( "low tackle_prob=" ) ) << low.log;
    EXPECT_NE( std::string::npos, low.log.find( "< 0.72" ) ) << low.log;
}

TEST( BasicTackle, ARefusedTackleCommandIsNoTackle )
{
    // the last tackle still in effect: the agent refuses another
    Scene s = tackle_scene( Vector2D( 0.0, 0.0 ), 120.0 );
    s.tackle_expires = 5;
    const TackleRun r = run_tackle( s, []( dova::PlayerAgent * a )
                                    { return Bhv_BasicTackle( 0.5, 0.5, 0.5, 80.0 ).executeV12( a ); } );
    EXPECT_FALSE( r.result );
    EXPECT_EQ( std::string::npos, r.command.find( "tackle" ) ) << r.command;
}
