// The reception of an announced pass over several cycles.
#include "intention_receive.h"

#include "neck_default_intercept_neck.h"
#include "neck_offensive_intercept_neck.h"

#include "support/debug_log_capture.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/debug_client.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using dova::Vector2D;
using dova_test::ballScene;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

// An intention with count 3 is run by the agent over five cycles; only three of its runs count as
// steps.
TEST( IntentionReceive, ItStepsAtMostItsCountAndEndsWhenACycleIsSkipped )
{
    // a ball rolling toward the self from far: three steps, each in its own cycle
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 30.0, 0.0 ), Vector2D( -0.5, 0.0 ) );
    SkillFixture f;
    IntentionReceive * intention = nullptr;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               // The arguments are the point (10, 0), dash power 100, threshold 0.7, 3 steps, and
               // the time of this cycle.
               intention = new IntentionReceive( Vector2D( 10.0, 0.0 ), 100.0, 0.7, 3, a->world().time() );
               a->setIntention( intention );
               return true; } );
    int steps = 0;
    for ( int i = 0; i < 5; ++i )
    {
        // each scene is the next cycle: the intention was run in the previous one
        s.ball_pos.x -= 0.5;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   // doIntention is true only when a step was taken; after the third it is false,
                   // so steps stays at 3.
                   if ( a->doIntention() ) ++steps;
                   return true; } );
    }
    EXPECT_EQ( 3, steps );
}

TEST( IntentionReceive, ItIsFinishedWhenTheBallIsOursNearOrThePointReached )
{
    // Each case pairs a scene with whether the intention should count as finished; the point is
    // (10, 0) with threshold 0.7.
    struct Case {
        const char * what;
        Vector2D self;
        Vector2D ball;
        std::vector< dova_test::ScenePlayer > mates;
        bool finished;
    } const cases[] = {
        { "far, on the way", Vector2D( 0.0, 0.0 ), Vector2D( 30.0, 0.0 ), {}, false },
        { "kickable", Vector2D( 0.0, 0.0 ), Vector2D( 0.5, 0.0 ), {}, true },
        { "ball within 1.2", Vector2D( 0.0, 0.0 ), Vector2D( 1.15, 0.0 ), {}, true },
        { "a teammate has it", Vector2D( 0.0, 0.0 ), Vector2D( 20.0, 0.0 ), { scenePlayer( 9, Vector2D( 20.4, 0.0 ) ) }, true },
        { "0.5 from the point", Vector2D( 9.5, 0.0 ), Vector2D( 30.0, 0.0 ), {}, true },
        { "0.8 from the point", Vector2D( 9.2, 0.0 ), Vector2D( 30.0, 0.0 ), {}, false },
    };
    for ( const auto & c : cases )
    {
        Scene s = dova_test::ballScene( c.self, 0.0, c.ball );
        s.teammates = c.mates;
        SkillFixture f;
        // Starts as the opposite of the expected value, so an unrun lambda fails.
        bool finished = ! c.finished;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   // A count of 5, so that only the scene decides whether the intention has
                   // finished.
                   IntentionReceive intention( Vector2D( 10.0, 0.0 ), 100.0, 0.7, 5, a->world().time() );
                   finished = intention.finished( a );
                   return true; } );
        EXPECT_EQ( c.finished, finished ) << c.what;

        // run by the agent, a finished one is dropped before its step: nothing is sent
        SkillFixture g;
        // Starts at c.finished, the opposite of what is expected, for the same reason as above.
        bool acted = c.finished;
        g.run( s, [&]( dova::PlayerAgent * a )
               {
                   a->setIntention( new IntentionReceive( Vector2D( 10.0, 0.0 ), 100.0, 0.7, 5, a->world().time() ) );
                   acted = a->doIntention();
                   return true; } );
        EXPECT_EQ( ! c.finished, acted ) << c.what;
        // A finished intention sends no body command at all.
        EXPECT_EQ( c.finished, g.command.name.empty() ) << c.what << ": " << g.command.name;
    }
}

namespace {

// A reference decision sends commands but reports no result; run_reference supplies true in its
// place.
typedef std::function< void( dova::PlayerAgent * ) > Decision;
// Each call builds a new neck action, so the step and its reference never share one.
typedef std::function< dova::NeckAction *() > MakeNeck;

//! what one decision sent and reported
struct Step {
    bool result = false;
    // Both reaches are read from the intercept table before the decision acts, to prove which
    // branch the scene leads to.
    int self_reach = 0;
    int opponent_reach = 0;
    // The fixture's cycle, substituted for {c} in the expected texts.
    long cycle = 0;
    dova_test::BodyCommand command;
    dova_test::OtherCommands others;
    std::string out;  //!< the decision's standard output
    std::string message;  //!< the debug client's message
    std::string drawn;  //!< the debug client's record (target point, circles)
    std::string log;  //!< the debug log's team records
};

/*!
  one cycle of the scene in a fresh agent whose debug client is on; the
  decision's standard output, debug records and commands
 */
Step
run_step( const Scene & s,
          const std::function< bool( dova::PlayerAgent * ) > & decision )
{
    // A fresh agent for every step, so nothing is left over from other runs.
    SkillFixture f;
    // The process id in the team name keeps test processes that run side by side from sharing one
    // debug file.
    const std::string team = "dova_intention_receive_test_" + std::to_string( ::getpid() );
    std::string dcl = ::testing::TempDir();
    // TempDir may lack a trailing slash; one is added so the .dcl path can be removed afterwards.
    if ( ! dcl.empty() && dcl.back() != '/' ) dcl += '/';
    dcl += team + "-7.dcl";
    // Number 7 is the "NUM: 7" the expected outputs carry.
    EXPECT_TRUE( f.agent().debugClient().open( ::testing::TempDir(), team, 7 ) );

    Step step;
    {
        // The capture lasts only for this block, so the log holds this cycle alone.
        dova_test::DebugLogCapture log( dova::Logger::TEAM );
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   const dova::WorldModel & wm = a->world();
                   step.self_reach = wm.interceptTable().selfReachCycle();
                   step.opponent_reach = wm.interceptTable().opponentReachCycle();
                   // Standard output is captured only around the decision, not around the
                   // fixture's own work.
                   testing::internal::CaptureStdout();
                   const bool result = decision( a );
                   step.out = testing::internal::GetCapturedStdout();
                   step.message = a->debugClient().message();
                   // The record is built after the decision so that it includes the target point
                   // and circles the decision drew.
                   a->debugClient().buildText( wm, a->effector() );
                   step.drawn = a->debugClient().mainBuffer();
                   return result; } );
        step.log = log.text();
    }
    // The client is closed before its file is removed.
    f.agent().debugClient().close();
    std::remove( dcl.c_str() );

    step.result = f.result;
    step.cycle = f.cycle();
    step.command = f.command;
    step.others = f.others;
    return step;
}

//! the same cycle run by another decision that sends what the step should
Step
run_reference( const Scene & s,
               const Decision & decision )
{
    // The reference's result is discarded; only its commands are compared.
    return run_step( s, [&]( dova::PlayerAgent * a )
                     { decision( a ); return true; } );
}

void
expect_same_commands( const Step & want,
                      const Step & got,
                      const std::string & what )
{
    EXPECT_EQ( want.command.name, got.command.name ) << what;
    // Powers, directions and the neck moment are compared to 1e-6; names and texts must match
    // exactly.
    EXPECT_NEAR( want.command.power, got.command.power, 1.0e-6 ) << what;
    EXPECT_NEAR( want.command.dir, got.command.dir, 1.0e-6 ) << what;
    EXPECT_EQ( want.others.pointto, got.others.pointto ) << what;
    EXPECT_EQ( want.others.turn_neck, got.others.turn_neck ) << what;
    EXPECT_NEAR( want.others.neck_moment, got.others.neck_moment, 1.0e-6 ) << what;
    EXPECT_EQ( want.others.change_view, got.others.change_view ) << what;
}

//! a line of the debug log's team records
bool
has_log_line( const std::string & log,
              const std::string & text )
{
    // A team record line ends with the text right after " M ", so only a whole tail match counts.
    return log.find( " M " + text + "\n" ) != std::string::npos;
}

std::string
replaced( std::string text,
          const std::string & key,
          const std::string & value )
{
    // The search resumes after the inserted value, so a value that contains the key is not
    // replaced again; replaced("{c}-{c}", "{c}", "12") gives "12-12".
    for ( std::string::size_type i = text.find( key ); i != std::string::npos; i = text.find( key, i + value.size() ) )
    {
        text.replace( i, key.size(), value );
    }
    return text;
}

std::string
point_text( const Vector2D & p )
{
    std::ostringstream os;
    // Uses Vector2D's own stream output, so {p} is printed the way the point itself prints.
    os << p;
    return os.str();
}

//! where the ball of the scene is after n cycles, by the server's rule
Vector2D
ball_after( const Scene & s,
            const int n )
{
    const double decay = dova::ServerParam::instance().ballDecay();
    // The distance is the sum of the geometric series vel(1 + d + ... + d^(n-1)); with a velocity
    // of 2 and n = 3 the ball moves 2(1 + d + d²) along x.
    return s.ball_pos + s.ball_vel * ( ( 1.0 - std::pow( decay, n ) ) / ( 1.0 - decay ) );
}

const MakeNeck DEFAULT_INTERCEPT_NECK = []()
{ return new Neck_DefaultInterceptNeck( new dova::Neck_TurnToBallOrScan( 0 ) ); };
const MakeNeck OFFENSIVE_INTERCEPT_NECK = []()
{ return new Neck_OffensiveInterceptNeck(); };
const MakeNeck BALL_OR_SCAN = []()
{ return new dova::Neck_TurnToBallOrScan( 0 ); };
const MakeNeck BALL = []()
{ return new dova::Neck_TurnToBall(); };

Decision
intercept( const MakeNeck & neck )
{
    // The factory is captured by value so the decision can outlive its argument.
    return [neck]( dova::PlayerAgent * a )
    {
        dova::Body_Intercept2009( true ).execute( a );
        a->setNeckAction( neck() );
    };
}

//! the walk of a receive step: threshold 0.7, at most power
Decision
walk( const Vector2D & point,
      const double power,
      const MakeNeck & neck,
      const bool pointing )
{
    // Everything is captured by value; the decision runs later in run_reference.
    return [=]( dova::PlayerAgent * a )
    {
        // Only executeWithPointing points; plain execute is compared with pointing false.
        if ( pointing ) a->doPointto( point.x, point.y );
        dova::Body_GoToPoint2010( point, 0.7, power, -1.0, 100, true, 15.0, false ).execute( a );
        a->setNeckAction( neck() );
    };
}

// s = 4 for a ball rolling at the self; the opponent 4, 5 or 7 m aside
// reaches it in o = 5, 6 or 7 cycles
Scene
near_ball_scene( const double opponent_y )
{
    // The self is at the origin and the ball at (8, 0) rolls at 1.5 a cycle toward it; opponent 5
    // stands at (0, y) facing -90.
    return ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 8.0, 0.0 ), Vector2D( -1.5, 0.0 ),
                      { scenePlayer( 5, Vector2D( 0.0, opponent_y ), -90.0 ) } );
}

}  // namespace

TEST( IntentionReceive, AFourthFinishedTestAfterThreeStepsIsTrue )
{
    // the self and the ball move by the server's rules between the cycles
    Scene s = ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 30.0, 0.0 ), Vector2D( -0.5, 0.0 ) );
    // The model applies each cycle's body command to the self and the ball and writes the result
    // back into the scene.
    dova_test::ServerModel model( s );
    SkillFixture f;
    std::unique_ptr< IntentionReceive > intention;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               intention.reset( new IntentionReceive( Vector2D( 10.0, 0.0 ), 100.0, 0.7, 3, a->world().time() ) );
               return true; } );
    // The creation cycle's command is stepped too, so the model stays in step with the fixture.
    model.step( f.command );
    model.toScene( s );

    std::vector< bool > finished;
    for ( int i = 0; i < 4; ++i )
    {
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   finished.push_back( intention->finished( a ) );
                   // A finished intention is not run, just as the agent drops it, so that cycle
                   // sends nothing.
                   return finished.back() ? false : intention->execute( a ); } );
        EXPECT_EQ( ! finished.back(), f.result ) << i;
        EXPECT_EQ( finished.back(), f.command.name.empty() ) << i;
        model.step( f.command );
        model.toScene( s );
    }
    EXPECT_EQ( ( std::vector< bool >{ false, false, false, true } ), finished );
    // Three steps use up the count of 3.
    EXPECT_EQ( 0, intention->stepCount() );
    // far from the point and the ball: only the count ended it
    EXPECT_GT( model.self_pos.dist( Vector2D( 10.0, 0.0 ) ), 0.7 );
    EXPECT_GT( model.self_pos.dist( model.ball_pos ), 1.2 );

    // no steps left: a step does nothing
    f.run( s, [&]( dova::PlayerAgent * a )
           { return intention->execute( a ); } );
    // A count of 0 makes execute return false and send no command.
    EXPECT_FALSE( f.result );
    EXPECT_EQ( "", f.command.name );
}

TEST( IntentionReceive, ACycleWithoutAStepEndsIt )
{
    const Scene s = ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 30.0, 0.0 ) );
    SkillFixture f;
    std::unique_ptr< IntentionReceive > intention;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               intention.reset( new IntentionReceive( Vector2D( 10.0, 0.0 ), 100.0, 0.7, 5, a->world().time() ) );
               return true; } );
    bool finished = true;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               // The cycle right after creation: not finished, and it takes a step.
               finished = intention->finished( a );
               return intention->execute( a ); } );
    EXPECT_FALSE( finished );

    f.run( s, []( dova::PlayerAgent * )
           { return false; } );  // the intention is not run in this cycle
    // With the step missing from the previous cycle, finished turns true even though steps are
    // left.
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               finished = intention->finished( a );
               return true; } );
    EXPECT_TRUE( finished );
}

TEST( IntentionReceive, AStepInterceptsOrWalksToThePointWithItsNeck )
{
    // s = 8 for a still ball; with so little stamina left the intercept
    // gives up rather than dash into the recovery's reserve
    Scene tired = ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 8.0, 0.0 ) );
    // Stamina is set 50 above recoverDecThr times staminaMax.
    tired.self_stamina = dova::ServerParam::instance().recoverDecThr() * dova::ServerParam::instance().staminaMax() + 50.0;
    // The point lies between the self and the ball.
    const Vector2D target( 5.0, 0.0 );

    struct Case {
        const char * what;
        Scene scene;
        int self_reach;
        int opponent_reach;
        double dash_power;
        Decision reference;
        const char * view;  //!< the width the neck chose
    } const cases[] = {
        { "s = 4, o = 5: the default intercept neck", near_ball_scene( 4.0 ), 4, 5, 100.0,
          intercept( DEFAULT_INTERCEPT_NECK ), "" },
        { "s = 4, o = 6: still the default intercept neck", near_ball_scene( 5.0 ), 4, 6, 100.0,
          intercept( DEFAULT_INTERCEPT_NECK ), "" },
        { "s = 4, o = 7: the offensive intercept neck", near_ball_scene( 7.0 ), 4, 7, 100.0,
          intercept( OFFENSIVE_INTERCEPT_NECK ), "wide" },
        { "s = 8: the intercept with the offensive neck",
          ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 16.0, 0.0 ), Vector2D( -1.5, 0.0 ) ), 8, 1000, 100.0,
          intercept( OFFENSIVE_INTERCEPT_NECK ), "" },
        { "s = 8, no intercept: the walk at the stored power", tired, 8, 1000, 30.0,
          walk( target, 30.0, BALL_OR_SCAN, false ), "" },
        { "s = 8, no intercept: the power's size is used", tired, 8, 1000, -30.0,
          walk( target, 30.0, BALL_OR_SCAN, false ), "" },
    };
    // Each case runs one step, checks that the reaches lead to the intended branch, and compares
    // the commands with a reference run in another fresh agent.
    for ( const Case & c : cases )
    {
        const Step got = run_step( c.scene, [&]( dova::PlayerAgent * a )
                                   { return IntentionReceive( target, c.dash_power, 0.7, 5, a->world().time() )
                                         .execute( a ); } );
        // ASSERT, because with other reaches the case would test another branch.
        ASSERT_EQ( c.self_reach, got.self_reach ) << c.what;
        ASSERT_EQ( c.opponent_reach, got.opponent_reach ) << c.what;
        EXPECT_TRUE( got.result ) << c.what;
        ASSERT_NE( "", got.command.name ) << c.what;
        expect_same_commands( run_reference( c.scene, c.reference ), got, c.what );
        // Only the case with o = 7 changes the view, to wide.
        EXPECT_EQ( c.view, got.others.change_view ) << c.what;
        // Plain execute prints nothing, unlike executeWithPointing below.
        EXPECT_EQ( "", got.out ) << c.what;
    }

    // the walk: a dash straight at the point, no harder than the stored power
    const Step walked = run_step( tired, [&]( dova::PlayerAgent * a )
                                  { return IntentionReceive( target, 30.0, 0.7, 5, a->world().time() ).execute( a ); } );
    // The point (5, 0) lies straight along the body, so the dash direction is 0 and its power is
    // capped at 30.
    EXPECT_EQ( "dash", walked.command.name );
    EXPECT_GT( walked.command.power, 0.0 );
    EXPECT_LE( walked.command.power, 30.0 );
    EXPECT_NEAR( 0.0, walked.command.dir, 1.0e-6 );
}

TEST( IntentionReceivePointing, EachBranchActsAndReportsItsChoice )
{
    const Vector2D point( 5.0, 0.0 );

    // beside the ball's path y = 3 (it stops at x = 5), on the point
    const Scene beside = ballScene( Vector2D( 10.0, 0.0 ), 0.0, Vector2D( 30.0, 3.0 ), Vector2D( -1.5, 0.0 ) );
    // the ball from behind reaches (10, 0) before the self
    const Scene faster = ballScene( Vector2D( 0.0, -2.0 ), 0.0, Vector2D( -5.0, 0.0 ), Vector2D( 2.0, 0.0 ) );
    // a slow ball from behind stops short of (10, 0): it is met on its way
    const Scene short_ball = ballScene( Vector2D( 0.0, -4.0 ), 0.0, Vector2D( -5.0, 0.0 ), Vector2D( 0.5, 0.0 ) );
    // a ball from behind, slower to the point than the self
    const Scene slower = ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( -20.0, 0.0 ), Vector2D( 2.0, 0.0 ) );
    // on the point in the ball's path: the walk does nothing, the self turns to the ball
    const Scene in_path = ballScene( point, 0.0, Vector2D( -20.0, 0.0 ), Vector2D( 2.0, 0.0 ) );
    // the opponent first, the self far
    const Scene opponent_first = ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 20.0, 0.0 ), Vector2D( -1.5, 0.0 ),
                                            { scenePlayer( 5, Vector2D( 14.0, 4.0 ), -90.0 ) } );

    const std::string intercept_one = "NUM: 7 CYCLE:{c} Intention Intercept one \n";
    // The 4 is the number of steps left after this one out of 5, as checked below.
    const std::string go_point = "NUM: 7 CYCLE:{c} Step 4\n Cycle:{c} Go Point {p}\n";
    const std::string go_to = "src/intention_receive: execute. intercept cycle={s}. go to receive point";

    struct Case {
        const char * what;
        Scene scene;
        Vector2D target;
        int self_reach;
        int opponent_reach;
        Vector2D goes_to;  //!< {p} of the texts
        Decision reference;
        std::string out;  //!< {c}: the cycle
        std::string log;  //!< {s}: the self's reach cycle
        std::string message;
    } const cases[] = {
        { "s <= 5, ball ahead, o = 5: intercept, default neck", near_ball_scene( 4.0 ), point, 4, 5, point,
          intercept( DEFAULT_INTERCEPT_NECK ), intercept_one,
          "src/intention_receive: execute. point very near. intercept", "IntentionRecv/IntentionRecv:Intercept/" },
        { "s <= 5, ball ahead, o = 7: intercept, offensive neck", near_ball_scene( 7.0 ), point, 4, 7, point,
          intercept( OFFENSIVE_INTERCEPT_NECK ), intercept_one,
          "src/intention_receive: execute. point very near. intercept", "IntentionRecv/IntentionRecv:Intercept/" },
        { "s <= 5, ball behind: walk to the point",
          ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( -8.0, 0.0 ), Vector2D( 1.5, 0.0 ) ), point, 4, 1000, point,
          walk( point, 100.0, BALL_OR_SCAN, true ), go_point, go_to, "IntentionRecv/IntentionRecv4:GoTo/" },
        { "on the point beside the ball's path: into the path", beside, Vector2D( 10.0, 0.2 ), 10, 1000,
          Vector2D( 10.0, 3.0 ), walk( Vector2D( 10.0, 3.0 ), 100.0, BALL_OR_SCAN, true ),
          " Cycle:{c} Already there New Point {p}\n", go_to, "IntentionRecv/IntentionRecv4:GoTo/" },
        { "the ball faster: to the ball after s cycles", faster, Vector2D( 10.0, 0.0 ), 3, 1000, ball_after( faster, 3 ),
          walk( ball_after( faster, 3 ), 100.0, BALL, true ), " Cycle:{c} Running New Point {p}\n", go_to,
          "IntentionRecv/IntentionRecv4:GoTo/" },
        { "the ball stops short: to the ball after s cycles", short_ball, Vector2D( 10.0, 0.0 ), 6, 1000,
          ball_after( short_ball, 6 ), walk( ball_after( short_ball, 6 ), 100.0, BALL, true ),
          " Cycle:{c} Running New Point {p}\n", go_to, "IntentionRecv/IntentionRecv4:GoTo/" },
        { "the self faster: walk to the point", slower, point, 9, 1000, point, walk( point, 100.0, BALL_OR_SCAN, true ),
          go_point, go_to, "IntentionRecv/IntentionRecv4:GoTo/" },
        { "on the point in the ball's path: turn to the ball", in_path, point, 11, 1000, point,
          []( dova::PlayerAgent * a )
          {
              // The reference points at (5, 0) and turns to the ball, because the walk has nothing
              // left to do on the point.
              a->doPointto( 5.0, 0.0 );
              dova::Body_TurnToBall( 1 ).execute( a );
              a->setNeckAction( BALL_OR_SCAN() );
          },
          go_point, go_to, "IntentionRecv/IntentionRecv4:GoTo/" },
        { "the opponent first: intercept, offensive neck", opponent_first, point, 10, 4, point,
          intercept( OFFENSIVE_INTERCEPT_NECK ), "NUM: 7 CYCLE:{c} Intention Intercept two \n",
          "src/intention_receive: execute. intercept cycle={s}", "IntentionRecv/IntentionRecv4:Intercept/" },
    };
    for ( const Case & c : cases )
    {
        // Built outside run_step with a fixed time so its step count can be read after the step.
        IntentionReceive intention( c.target, 100.0, 0.7, 5, dova::GameTime( 0, 0 ) );
        const Step got = run_step( c.scene, [&]( dova::PlayerAgent * a )
                                   { return intention.executeWithPointing( a ); } );
        ASSERT_EQ( c.self_reach, got.self_reach ) << c.what;
        ASSERT_EQ( c.opponent_reach, got.opponent_reach ) << c.what;
        EXPECT_TRUE( got.result ) << c.what;
        // Every branch uses up one of the 5 steps.
        EXPECT_EQ( 4, intention.stepCount() ) << c.what;
        ASSERT_NE( "", got.command.name ) << c.what;
        expect_same_commands( run_reference( c.scene, c.reference ), got, c.what );

        const std::string cycle = std::to_string( got.cycle );
        EXPECT_EQ( replaced( replaced( c.out, "{c}", cycle ), "{p}", point_text( c.goes_to ) ), got.out ) << c.what;
        // Each branch logs "try to receive" before its own line.
        EXPECT_TRUE( has_log_line( got.log, "src/intention_receive: execute. try to receive" ) ) << c.what << got.log;
        const std::string log = replaced( c.log, "{s}", std::to_string( c.self_reach ) );
        EXPECT_TRUE( has_log_line( got.log, log ) ) << c.what << ": " << log << "\n"
                                                    << got.log;
        // The message must start with the case's text.
        EXPECT_EQ( 0u, got.message.find( c.message ) ) << c.what << ": " << got.message;

        std::ostringstream target;
        target << "(target-point " << c.target.x << " " << c.target.y << ")";
        // The drawn record names the intention's own target, even where the self goes elsewhere.
        EXPECT_NE( std::string::npos, got.drawn.find( target.str() ) ) << c.what << ": " << got.drawn;
        std::ostringstream circle;
        circle << "(circle " << c.target.x << " " << c.target.y << " 0.7)";
        // The 0.7 circle around the target is drawn only by the GoTo branches.
        const bool walking = ( c.message.find( ":GoTo" ) != std::string::npos );
        EXPECT_EQ( walking, got.drawn.find( circle.str() ) != std::string::npos ) << c.what << ": " << got.drawn;
    }
}

TEST( IntentionReceivePointing, WithNoStepsLeftItDoesNothing )
{
    // A count of 0: every check below expects nothing sent, printed or reported, only the
    // empty-intention log line.
    IntentionReceive intention( Vector2D( 5.0, 0.0 ), 100.0, 0.7, 0, dova::GameTime( 0, 0 ) );
    const Step got = run_step( near_ball_scene( 7.0 ), [&]( dova::PlayerAgent * a )
                               { return intention.executeWithPointing( a ); } );
    EXPECT_FALSE( got.result );
    EXPECT_EQ( "", got.command.name );
    EXPECT_EQ( "", got.others.pointto );
    EXPECT_EQ( "", got.out );
    EXPECT_EQ( "", got.message );
    EXPECT_TRUE( has_log_line( got.log, "src/intention_receive: execute. empty intention." ) ) << got.log;
    EXPECT_FALSE( has_log_line( got.log, "src/intention_receive: execute. try to receive" ) ) << got.log;
}
