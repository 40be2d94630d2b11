// The intercept skills against the server's movement rules: the commands
// they register each cycle are stepped through the noiseless player and
// ball model until the ball is under control, and that must happen in the
// cycle the intercept table promised.
#include "support/server_model.h"
#include "support/skill_fixture.h"

#include <dova/action/body_goalie_intercept.h>
#include <dova/action/body_intercept2009.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using dova::Body_Goalie_Intercept;
using dova::Body_Intercept2009;
using dova::InterceptSolution;
using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

typedef std::function< bool( PlayerAgent * ) > Skill;

//! puts the server parameters back after a test changed them
class ServerParamRestorer {
private:
    std::string M_saved;

public:
    ServerParamRestorer()
        : M_saved( ServerParam::instance().toMessageString() )
    {}
    ~ServerParamRestorer()
    {
        ServerParam::instance().parse( M_saved.c_str(), 14.0 );
    }
};

//! the dash rules of the real server from version 14 on: any direction
void
use_omni_dash_params()
{
    ASSERT_TRUE( ServerParam::instance().parse( "(server_param (min_dash_angle -180)(max_dash_angle 180)"
                                                "(dash_angle_step 1)(side_dash_rate 0.4)(back_dash_rate 0.7)"
                                                "(min_dash_power 0))",
                                                14.0 ) );
}

bool
in_our_penalty_area( const Vector2D & p )
{
    return p.x < -ServerParam::pitchHalfLength() + ServerParam::penaltyAreaLength()
           && std::fabs( p.y ) < ServerParam::penaltyAreaHalfWidth();
}

//! the goalie controls a ball in its area within the catchable area
bool
in_control( const ServerModel & m,
            const bool goalie )
{
    if ( goalie
         && in_our_penalty_area( m.ball_pos ) )
    {
        return m.self_pos.dist( m.ball_pos ) <= ServerParam::instance().catchableArea();
    }
    return m.kickable();
}

typedef std::function< InterceptSolution( PlayerAgent * ) > Choice;

struct Chase {
    int predicted = -1;  //!< the table's self reach cycle at the start
    int chosen = -1;  //!< the cycles of the way the skill chose at the start
    int reached = -1;  //!< the cycle the ball came under control; -1 never
    std::string trace;  //!< the commands, for the failure message
};

//! runs the skill every cycle and steps the world until the ball is controlled
Chase
chase( Scene scene,
       const bool goalie,
       const Skill & skill,
       const Choice & choice,
       const int limit )
{
    SkillFixture F( goalie );
    ServerModel model( scene );
    Chase r;
    std::ostringstream trace;
    for ( int cycle = 0; cycle <= limit; ++cycle )
    {
        if ( in_control( model, goalie ) )
        {
            r.reached = cycle;
            break;
        }
        F.run( scene, [&]( PlayerAgent * a )
               {
                   if ( cycle == 0 )
                   {
                       r.predicted = a->world().interceptTable().selfReachCycle();
                       r.chosen = choice( a ).reachCycle();
                   }
                   return skill( a ); } );
        trace << ' ' << F.command.name << '(' << F.command.power << ',' << F.command.dir << ')';
        model.step( F.command );
        model.toScene( scene );
    }
    r.trace = trace.str();
    return r;
}

struct ChaseCase {
    const char * name;
    Vector2D self_pos;
    Vector2D self_vel;
    double self_body;
    Vector2D ball_pos;
    Vector2D ball_vel;
};

Scene
scene_of( const ChaseCase & c )
{
    Scene s;
    s.self_pos = c.self_pos;
    s.self_vel = c.self_vel;
    s.self_body = c.self_body;
    s.ball_pos = c.ball_pos;
    s.ball_vel = c.ball_vel;
    return s;
}

// Starting situations of a field player in midfield.
const ChaseCase FIELD_CASES[] = {
    { "still ball ahead", { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0, { 6.0, 0.5 }, { 0.0, 0.0 } },
    { "still ball behind", { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0, { -5.0, 1.0 }, { 0.0, 0.0 } },
    { "still ball beside", { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0, { 0.5, 2.5 }, { 0.0, 0.0 } },
    { "running past a still ball", { 0.0, 0.0 }, { 0.8, 0.0 }, 0.0, { -2.0, 3.0 }, { 0.0, 0.0 } },
    { "ball rolling toward", { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0, { 15.0, -2.0 }, { -1.6, 0.1 } },
    { "ball rolling across", { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0, { 8.0, 10.0 }, { 0.0, -1.5 } },
    { "ball rolling away", { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0, { 2.0, 1.0 }, { 1.2, 0.3 } },
    { "facing away", { 0.0, 0.0 }, { 0.0, 0.0 }, 180.0, { 7.0, -1.0 }, { -0.5, 0.4 } },
    { "facing away, moving", { 0.0, 0.0 }, { -0.6, 0.0 }, 180.0, { 4.0, 3.0 }, { 0.0, 0.0 } },
    { "still ball close ahead", { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0, { 2.2, 0.3 }, { 0.0, 0.0 } },
    { "slow ball close across", { 0.0, 0.0 }, { 0.0, 0.0 }, 30.0, { 1.5, 2.0 }, { 0.1, -0.5 } },
    // two cycles away with a dash to the side first
    { "still ball at the side", { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0, { 0.0, 1.4 }, { 0.0, 0.0 } },
    { "still ball at the side, behind", { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0, { -0.5, 1.4 }, { 0.0, 0.0 } },
    { "still ball close beside", { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0, { 0.2, 1.8 }, { 0.0, 0.0 } },
    { "ball crossing close ahead", { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0, { 1.5, 3.5 }, { 0.0, -0.9 } },
    { "fast ball to the side", { 0.0, 0.0 }, { 0.0, 0.0 }, 0.0, { 10.0, 4.0 }, { -2.5, -0.6 } },
};

// The goalie in and outside its penalty area, the opponents' ball.
const ChaseCase GOALIE_CASES[] = {
    { "shot across the area", { -48.0, 0.0 }, { 0.0, 0.0 }, 0.0, { -30.0, 6.0 }, { -2.2, -0.5 } },
    { "still ball in the area", { -50.0, 0.0 }, { 0.0, 0.0 }, 90.0, { -44.0, 5.0 }, { 0.0, 0.0 } },
    { "ball rolling out of the area", { -47.0, -3.0 }, { 0.0, 0.0 }, 0.0, { -45.0, 0.0 }, { 1.2, 0.2 } },
    { "still ball outside the area", { -40.0, 0.0 }, { 0.0, 0.0 }, 0.0, { -30.0, 12.0 }, { 0.0, 0.0 } },
    { "goalie outside its area", { -30.0, 0.0 }, { 0.0, 0.0 }, 180.0, { -20.0, 5.0 }, { -1.0, 0.0 } },
};

/*
  The table allows for noise the model does not have, so the self may be
  early. It must not be later than the way the skill chose at the start:
  that would mean it left the way. The choice itself may give up to two
  cycles on the table's fastest way to save a turn or to meet the ball
  nearer to where the self drifts (the choice's own two-cycle margins).
*/
void
expect_reached_in_time( const Chase & r )
{
    ASSERT_GE( r.predicted, 1 );
    ASSERT_LT( r.predicted, 100 );
    ASSERT_GE( r.reached, 1 ) << r.trace;
    EXPECT_LE( r.reached, r.chosen ) << r.trace;
    EXPECT_LE( r.reached, r.predicted + 2 ) << r.trace;
}

Chase
chase_field( const ChaseCase & c )
{
    return chase(
        scene_of( c ), false,
        []( PlayerAgent * a )
        { return Body_Intercept2009().execute( a ); },
        []( PlayerAgent * a )
        {
            return Body_Intercept2009().selectBestSolution( a, a->world().interceptTable().selfSolutions() );
        },
        60 );
}

Chase
chase_goalie( const ChaseCase & c )
{
    return chase(
        scene_of( c ), true,
        []( PlayerAgent * a )
        { return Body_Goalie_Intercept().execute( a ); },
        []( PlayerAgent * a )
        {
            return Body_Goalie_Intercept().selectBestSolution( a, a->world().interceptTable().selfSolutions() );
        },
        60 );
}

/*-------------------------------------------------------------------*/

TEST( InterceptChase, FieldPlayerReachesTheBallWhenTheTablePromised )
{
    for ( const bool omni : { false, true } )
    {
        ServerParamRestorer restore;
        if ( omni ) use_omni_dash_params();
        for ( const ChaseCase & c : FIELD_CASES )
        {
            SCOPED_TRACE( std::string( c.name ) + ( omni ? ", dashes in any direction" : "" ) );
            const Chase r = chase_field( c );
            expect_reached_in_time( r );
        }
    }
}

TEST( InterceptChase, GoalieCatchesOrKicksWhenTheTablePromised )
{
    for ( const bool omni : { false, true } )
    {
        ServerParamRestorer restore;
        if ( omni ) use_omni_dash_params();
        for ( const ChaseCase & c : GOALIE_CASES )
        {
            SCOPED_TRACE( std::string( c.name ) + ( omni ? ", dashes in any direction" : "" ) );
            const Chase r = chase_goalie( c );
            expect_reached_in_time( r );
        }
    }
}

/*-------------------------------------------------------------------*/

//! runs the skill on the scene and returns the best solution it saw
InterceptSolution
run_field( SkillFixture & F,
           const Scene & s,
           const Body_Intercept2009 & skill )
{
    InterceptSolution best;
    F.run( s, [&]( PlayerAgent * a )
           {
               best = skill.selectBestSolution( a, a->world().interceptTable().selfSolutions() );
               return Body_Intercept2009( skill ).execute( a ); } );
    return best;
}

TEST( Intercept, SecondCallInOneCycleRegistersNothing )
{
    Scene s;
    s.ball_pos = Vector2D( 5.0, 0.0 );
    SkillFixture F;
    bool first = false;
    F.run( s, [&]( PlayerAgent * a )
           {
               first = Body_Intercept2009().execute( a );
               a->doTurn( 77.0 );
               return Body_Intercept2009().execute( a ); } );
    EXPECT_TRUE( first );
    EXPECT_TRUE( F.result );
    EXPECT_EQ( "turn", F.command.name );
    EXPECT_NEAR( 77.0, F.command.power, 1.0e-6 );
}

TEST( Intercept, RunsAtTheOpponentOrToWhereTheBallStops )
{
    struct Case {
        const char * name;
        Scene scene;
        Vector2D target;  //!< where the self must turn to
    };
    std::vector< Case > cases;
    {
        // an opponent has the ball 1.8 m away, and the self is nearer our goal
        Case c{ "attack the opponent", Scene(), Vector2D( -18.6, 1.0 ) };
        c.scene.self_pos = Vector2D( -20.0, 0.0 );
        c.scene.ball_pos = Vector2D( -18.3, 0.7 );
        ScenePlayer opp;
        opp.unum = 9;
        opp.pos = Vector2D( -18.6, 1.0 );
        opp.body = 180.0;
        c.scene.opponents.push_back( opp );
        cases.push_back( c );
    }
    {
        // too fast to catch within 100 cycles: it stops near x 76.7
        Case c{ "run to the stop point", Scene(), Vector2D( 30.0 + 2.8 / 0.06, 10.0 ) };
        c.scene.self_pos = Vector2D( -40.0, 0.0 );
        c.scene.self_body = 90.0;
        c.scene.ball_pos = Vector2D( 30.0, 10.0 );
        c.scene.ball_vel = Vector2D( 2.8, 0.0 );
        cases.push_back( c );
    }
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        SkillFixture F;
        F.run( c.scene, []( PlayerAgent * a )
               { return Body_Intercept2009().execute( a ); } );
        EXPECT_TRUE( F.result );
        ASSERT_EQ( "turn", F.command.name );
        const double expected = ( c.target - c.scene.self_pos ).angle().degree() - c.scene.self_body;
        EXPECT_NEAR( expected, F.command.power, 1.0 );
    }
}

TEST( Intercept, OneDashWayIsRegisteredAsTheTableFitIt )
{
    ServerParamRestorer restore;
    use_omni_dash_params();
    // ahead, and beside where only a dash to the side reaches it
    for ( const Vector2D & ball : { Vector2D( 1.4, 0.3 ), Vector2D( 0.0, 1.2 ) } )
    {
        Scene s;
        s.ball_pos = ball;
        SkillFixture F;
        const InterceptSolution best = run_field( F, s, Body_Intercept2009() );
        ASSERT_EQ( 0, best.turn_count );
        ASSERT_EQ( 1, best.dash_count );
        EXPECT_EQ( "dash", F.command.name );
        EXPECT_NEAR( best.dash_power, F.command.power, 1.0e-3 );
        EXPECT_NEAR( best.dash_dir, F.command.dir, 1.0e-3 );
    }
}

TEST( Intercept, DashThatEatsTheRecoveryReserveBecomesATurnOfZero )
{
    const ServerParam & SP = ServerParam::instance();
    Scene s;
    s.ball_pos = Vector2D( 9.0, 0.0 );
    s.self_stamina = SP.recoverDecThr() * SP.staminaMax() + 50.0;

    SkillFixture F;
    const InterceptSolution best = run_field( F, s, Body_Intercept2009() );
    ASSERT_EQ( 0, best.turn_count );
    ASSERT_GT( best.dash_power, 50.0 );
    EXPECT_FALSE( F.result );
    EXPECT_EQ( "turn", F.command.name );
    EXPECT_NEAR( 0.0, F.command.power, 1.0e-6 );

    // without the reserve the dash goes through
    run_field( F, s, Body_Intercept2009( false ) );
    EXPECT_TRUE( F.result );
    EXPECT_EQ( "dash", F.command.name );
}

TEST( Intercept, DashStopsShortOfTheBallOnlyWhenFacingTheirGoal )
{
    // a still ball 1 m along the body, reached by two dashes: aiming 0.5 m
    // short asks for 0.5 m in two cycles, power 0.5 * 0.6 / 0.84 / 0.006
    struct Case {
        const char * name;
        bool goalie;
        double body;
        double power;
    };
    const Case cases[] = {
        { "facing their goal", false, 0.0, 0.5 * 0.6 / 0.84 / 0.006 },
        { "facing our goal", false, 180.0, 100.0 },
        { "the goalie, the opponents' ball", true, 0.0, 100.0 },
    };
    const InterceptSolution way( 0, 0, 2, 100.0, 0.0, Vector2D(), 0.0, 3000.0 );
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        Scene s;
        s.self_pos = Vector2D( -20.0, 0.0 );
        s.self_body = c.body;
        s.ball_pos = s.self_pos + Vector2D::fromPolar( 1.0, c.body );
        SkillFixture F( c.goalie );
        F.run( s, [&]( PlayerAgent * a )
               { return Body_Intercept2009().dashForIntercept( a, s.ball_pos, way ); } );
        EXPECT_TRUE( F.result );
        ASSERT_EQ( "dash", F.command.name );
        EXPECT_NEAR( c.power, F.command.power, 0.5 );
    }
}

TEST( Intercept, WaitTurnJudgesTheBallAcrossTheDirectionFaced )
{
    // The ball passes 0.84 m from the self, 45 degrees to its left, two
    // cycles from now; the self stands still facing along x.
    Scene s;
    s.ball_pos = Vector2D( 0.594, 3.504 );
    s.ball_vel = Vector2D( 0.0, -1.5 );

    struct Case {
        Vector2D face_point;
        const char * command;
    };
    const Case cases[] = {
        // facing the ball's arrival point: it comes straight at the body
        { Vector2D( 10.0, 10.0 ), "turn" },
        // facing 90 degrees away from it: the ball would pass beside the
        // body out of reach, so the self keeps running
        { Vector2D( 10.0, -10.0 ), "dash" },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.face_point.y );
        SkillFixture F;
        const InterceptSolution best = run_field( F, s, Body_Intercept2009( true, c.face_point ) );
        ASSERT_EQ( 0, best.turn_count );
        ASSERT_EQ( 2, best.dash_count );
        EXPECT_TRUE( F.result );
        EXPECT_EQ( c.command, F.command.name );
        if ( F.command.name == "turn" )
        {
            EXPECT_NEAR( 45.0, F.command.power, 0.5 );
        }
    }
}

TEST( Intercept, ChoiceAmongTheWays )
{
    const Body_Intercept2009 skill;
    SkillFixture F;

    // near our goal the fastest way has no say: a way without turns 4
    // cycles out beats a turning one at 7
    {
        Scene s;
        s.self_pos = Vector2D( -42.0, 0.0 );
        s.ball_pos = Vector2D( -47.0, 8.0 );
        s.ball_vel = Vector2D( 0.0, -1.5 );
        const std::vector< InterceptSolution > ways = {
            InterceptSolution( 0, 0, 4, 100.0, 0.0, Vector2D( -44.0, 3.0 ), 0.5, 3000.0 ),
            InterceptSolution( 0, 1, 6, 100.0, 0.0, Vector2D( -45.0, 1.0 ), 0.1, 3000.0 ),
        };
        InterceptSolution best;
        F.run( s, [&]( PlayerAgent * a )
               { best = skill.selectBestSolution( a, ways ); return true; } );
        EXPECT_EQ( 0, best.turn_count );
        EXPECT_EQ( 4, best.dash_count );
    }

    // a fast run with the ball toward the opponents' goal beats every other way
    {
        Scene s;
        s.self_pos = Vector2D( 30.0, 0.0 );
        s.ball_pos = Vector2D( 28.0, 2.0 );
        s.ball_vel = Vector2D( 2.2, 0.0 );
        // the ball passes x 40 after 7 cycles
        const std::vector< InterceptSolution > ways = {
            InterceptSolution( 0, 0, 3, 100.0, 0.0, Vector2D( 34.0, 2.0 ), 0.4, 3000.0 ),
            InterceptSolution( 0, 1, 4, 100.0, 0.0, Vector2D( 36.0, 2.0 ), 0.4, 3000.0 ),
            InterceptSolution( 0, 0, 7, 100.0, 0.0, Vector2D( 40.0, 2.0 ), 0.2, 3000.0 ),
        };
        InterceptSolution best, by_role, verbose;
        F.run( s, [&]( PlayerAgent * a )
               {
                   best = skill.selectBestSolution( a, ways );
                   by_role = skill.selectBestSolutionByRole( a, ways );
                   verbose = skill.selectBestSolutionVerbose( a, ways );
                   return true; } );
        EXPECT_EQ( 7, best.reachCycle() );
        // a number 7 in the opponents' half tries the attacking run first
        EXPECT_EQ( 7, by_role.reachCycle() );
        // with no opponent to weigh, the fastest
        EXPECT_EQ( 3, verbose.reachCycle() );
    }

    // no way at all: the default record
    {
        Scene s;
        InterceptSolution best( 0, 0, 1, 1.0, 0.0, Vector2D( 0.0, 0.0 ), 0.0, 0.0 );
        F.run( s, [&]( PlayerAgent * a )
               { best = skill.selectBestSolution( a, {} ); return true; } );
        EXPECT_FALSE( best.valid );
        EXPECT_EQ( 10000, best.turn_count );
    }
}

/*-------------------------------------------------------------------*/

TEST( GoalieIntercept, ChoiceWhileTheOpponentsPlayTheBall )
{
    const Body_Goalie_Intercept skill;
    SkillFixture F( true );

    struct Case {
        const char * name;
        Vector2D ball_pos;
        Vector2D ball_vel;
        std::vector< InterceptSolution > ways;
        int expected;  //!< the cycles of the way it must take
    };
    const Case cases[] = {
        // up the pitch from -35: after 4 cycles near x -30, after 13 near -21
        { "the point farthest up the pitch outside the area",
          Vector2D( -35.0, 25.0 ),
          Vector2D( 1.5, 0.0 ),
          { InterceptSolution( 0, 0, 4, 100.0, 0.0, Vector2D( -30.0, 25.0 ), 0.0, 3000.0 ),
            InterceptSolution( 0, 0, 13, 100.0, 0.0, Vector2D( -21.0, 25.0 ), 0.0, 3000.0 ),
            InterceptSolution( 0, 0, 20, 100.0, 0.0, Vector2D( -18.0, 25.0 ), 2.0, 3000.0 ) },
          13 },
        // toward the goal from -38: after 2 cycles near x -40, after 9 near -45
        { "the catch farthest from the goal inside the area",
          Vector2D( -38.0, 0.0 ),
          Vector2D( -1.0, 0.0 ),
          { InterceptSolution( 0, 0, 2, 100.0, 0.0, Vector2D( -40.0, 0.0 ), 0.0, 3000.0 ),
            InterceptSolution( 0, 0, 9, 100.0, 0.0, Vector2D( -45.0, 0.0 ), 0.0, 3000.0 ) },
          2 },
        { "no reachable point: the fastest",
          Vector2D( -38.0, 0.0 ),
          Vector2D( -1.0, 0.0 ),
          { InterceptSolution( 0, 1, 2, 100.0, 0.0, Vector2D( -40.0, 1.0 ), 1.0, 3000.0 ),
            InterceptSolution( 0, 1, 8, 100.0, 0.0, Vector2D( -45.0, 1.0 ), 1.0, 3000.0 ) },
          3 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        Scene s;
        s.self_pos = Vector2D( -45.0, 3.0 );
        s.ball_pos = c.ball_pos;
        s.ball_vel = c.ball_vel;
        InterceptSolution best;
        F.run( s, [&]( PlayerAgent * a )
               { best = skill.selectBestSolution( a, c.ways ); return true; } );
        EXPECT_EQ( c.expected, best.reachCycle() );
    }
}

TEST( GoalieIntercept, OurOwnBallTakesTheFastestWay )
{
    const Body_Goalie_Intercept skill;
    SkillFixture F( true );

    // the goalie kicks, so the ball is ours from then on
    Scene s;
    s.self_pos = Vector2D( -45.0, 3.0 );
    s.ball_pos = Vector2D( -44.5, 3.0 );
    F.run( s, []( PlayerAgent * a )
           { return a->doKick( 30.0, 0.0 ); } );
    ASSERT_EQ( "kick", F.command.name );

    s.ball_pos = Vector2D( -38.0, 0.0 );
    s.ball_vel = Vector2D( -1.0, 0.0 );
    const std::vector< InterceptSolution > ways = {
        InterceptSolution( 0, 0, 2, 100.0, 0.0, Vector2D( -40.0, 0.0 ), 0.5, 3000.0 ),
        InterceptSolution( 0, 0, 9, 100.0, 0.0, Vector2D( -45.0, 0.0 ), 0.0, 3000.0 ),
    };
    InterceptSolution best;
    int last_kicker = 0;
    F.run( s, [&]( PlayerAgent * a )
           {
               last_kicker = a->world().lastKickerSide();
               best = skill.selectBestSolution( a, ways );
               return true; } );
    ASSERT_EQ( F.world().ourSide(), last_kicker );
    EXPECT_EQ( 2, best.reachCycle() );
}

TEST( GoalieIntercept, WayWithoutDashIsATurnOfZero )
{
    // the ball comes into the goalie's hands by itself next cycle
    Scene s;
    s.self_pos = Vector2D( -47.2, 0.0 );
    s.ball_pos = Vector2D( -46.0, 0.0 );
    s.ball_vel = Vector2D( -1.2, 0.0 );
    SkillFixture F( true );
    InterceptSolution best;
    F.run( s, [&]( PlayerAgent * a )
           {
               best = Body_Goalie_Intercept().selectBestSolution( a, a->world().interceptTable().selfSolutions() );
               return Body_Goalie_Intercept().execute( a ); } );
    ASSERT_EQ( 0, best.dash_count );
    EXPECT_FALSE( F.result );
    EXPECT_EQ( "turn", F.command.name );
    EXPECT_NEAR( 0.0, F.command.power, 1.0e-6 );
}

}  // namespace
