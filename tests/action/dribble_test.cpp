// The dribble against the server's movement rules: the planned kick, turns
// and dashes are stepped through the model, cycle by cycle, with the agent
// running its dribble intention as the team's decision would.
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_dribble2008.h>
#include <dova/action/body_intercept2009.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using dova::AngleDeg;
using dova::Body_Dribble2008;
using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::ballScene;
using dova_test::defaultPlayerType;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

//! the turns and dashes a dribble queued, read from its debug label
struct Plan {
    // Text of the recognized plan segment; while no plan has matched, the last segment seen, so a
    // "Hold" message leaves "Hold" here.
    std::string label;
    // Stays -1 when no segment matched a plan pattern; runPlan clamps -1 to 0 with std::max, and
    // PlansKeepTheBallThroughTheServerModel then fails its dashes >= 1 check.
    int turns = -1;
    int dashes = -1;
};

// Splits the debug message at each '/' and matches every segment against the dribble label forms.
// The last matching segment wins. For "X/DribKT1D5:100" the second segment matches the
// turn-then-dash form with a = 1 and b = 5, giving 1 turn and 5 dashes.
Plan
read_plan( const std::string & message )
{
    Plan plan;
    std::size_t pos = 0;
    while ( pos < message.size() )
    {
        std::size_t end = message.find( '/', pos );
        // The last segment has no '/', so it runs to the end; pos then passes size() and the loop
        // stops.
        if ( end == std::string::npos ) end = message.size();
        const std::string label = message.substr( pos, end - pos );
        pos = end + 1;

        int a = 0, b = 0;
        double power = 0.0;
        // Both kick-and-dash forms give no turns, and the sscanf count checks that both the dash
        // count and the power were read. The plain "DribKD" form is tried only on labels that do
        // not begin with the Keep prefix.
        if ( std::sscanf( label.c_str(), "DribKDKeep%d:%lf", &a, &power ) == 2
             || ( label.compare( 0, 10, "DribKDKeep" ) != 0
                  && std::sscanf( label.c_str(), "DribKD%d:%lf", &a, &power ) == 2 ) )
        {
            plan = Plan{ label, 0, a };
        }
        else if ( std::sscanf( label.c_str(), "DribKT%dD%d:%lf", &a, &b, &power ) == 3 )
        {
            plan = Plan{ label, a, b };
        }
        else if ( std::sscanf( label.c_str(), "DribKT%dD", &a ) == 1 )
        {
            plan = Plan{ label, a, 1 };
        }
        else if ( plan.turns < 0 )
        {
            plan.label = label;
        }
    }
    return plan;
}

//! what became of a plan in the model
struct PlanRun {
    Plan plan;
    std::string first_command;
    // Counts only the cycles before the first one in which doIntention returned false.
    int executed = 0;  //!< commands the intention registered
    bool kickable_at_end = false;  //!< at the cycle the plan ends
    // Starts at 1000 so a scene without opponents keeps a large positive margin; a value of 0 or
    // less means the ball came within kickable area plus 0.2 m of an opponent.
    double opp_margin = 1000.0;  //!< nearest approach of the ball to an opponent's reach
    bool in_pitch = true;
    bool over_after = false;  //!< the next cycle has no intention left
};

// Holds one SkillFixture at a time; each fresh() call replaces the previous agent and records the
// path of its debug file for TearDown.
class DribbleTest
    : public ::testing::Test {
protected:
    std::unique_ptr< SkillFixture > M_fixture;
    std::string M_dcl_path;

    void TearDown() override
    {
        // Destroys the agent before its debug file is deleted.
        M_fixture.reset();
        if ( ! M_dcl_path.empty() ) std::remove( M_dcl_path.c_str() );
    }

    /*!
      a new agent for each situation: players of an earlier situation
      would stay in its memory. The labels of the plans go to the debug
      client's message.
     */
    SkillFixture & fresh()
    {
        M_fixture.reset( new SkillFixture );
        // The process id in the team name keeps the debug files of test processes that run at the
        // same time apart.
        const std::string team = "dova_dribble_test_" + std::to_string( ::getpid() );
        EXPECT_TRUE( M_fixture->agent().debugClient().open( ::testing::TempDir(), team, 7 ) );
        M_dcl_path = ::testing::TempDir();
        if ( ! M_dcl_path.empty() && M_dcl_path.back() != '/' ) M_dcl_path += '/';
        // The name must match the team and the uniform number 7 given to open() above.
        M_dcl_path += team + "-7.dcl";
        return *M_fixture;
    }

    //! the dribble, then its intention cycle by cycle through the model
    PlanRun runPlan( Scene s,
                     const Body_Dribble2008 & dribble,
                     const int dash_count )
    {
        return runPlan(
            s,
            [&dribble]( PlayerAgent * a )
            {
                // Runs a copy, so every call starts from the caller's unchanged settings.
                Body_Dribble2008 d = dribble;
                return d.execute( a );
            },
            dash_count );
    }

    //! the same for a skill that kicks and queues a plan
    PlanRun runPlan( Scene s,
                     const std::function< bool( PlayerAgent * ) > & skill,
                     const int dash_count )
    {
        SkillFixture & F = fresh();
        // Gives the opponents 0.2 m more than the kickable area; opp_margin measures the ball's
        // distance beyond this reach.
        const double reach = ServerParam::instance().kickableArea() + 0.2;
        PlanRun run;
        ServerModel model( s );

        // Called after each model step: it copies the model's state into the scene that the next
        // F.run reads, then updates the opponent margin and the pitch flag. 52.5 and 34.0 are half
        // the pitch's length and width.
        const auto check = [&]()
        {
            model.toScene( s );
            for ( const ScenePlayer & o : s.opponents )
            {
                run.opp_margin = std::min( run.opp_margin, o.pos.dist( s.ball_pos ) - reach );
            }
            if ( std::fabs( s.ball_pos.x ) > 52.5 || std::fabs( s.ball_pos.y ) > 34.0 )
            {
                run.in_pitch = false;
            }
        };

        std::string message;
        F.run( s, [&]( PlayerAgent * a )
               {
                     const bool r = skill( a );
                     // Read inside the same cycle, before a later run can change the debug
                     // message.
                     message = a->debugClient().message();
                     return r; } );
        run.plan = read_plan( message );
        // For example, "dashing backwards" expects "DribKDKeep4:-100" with dash_count 3, so only 3
        // dashes are stepped.
        if ( run.plan.label.compare( 0, 10, "DribKDKeep" ) == 0 )
        {
            // the label tells the dashes that keep the ball; the queue stops at the count
            run.plan.dashes = std::min( run.plan.dashes, dash_count );
        }
        run.first_command = F.command.name;
        // The first cycle's command, which the tests expect to be the kick, moves the model before
        // the queued commands run.
        model.step( F.command );
        check();

        // "DribKT1D5:100" gives 6 cycles, and a Keep label gives its clamped dashes. An unmatched
        // message (-1, -1) gives 0, so the loop is skipped.
        const int planned = std::max( 0, run.plan.turns ) + std::max( 0, run.plan.dashes );
        bool running = true;
        for ( int i = 0; i < planned; ++i )
        {
            // after a break-off the player waits; the ball must still come back
            F.run( s, [&]( PlayerAgent * a )
                   { return running && a->doIntention(); } );
            if ( F.result )
                ++run.executed;
            else
                running = false;
            model.step( F.command );
            check();
        }
        // Checked only after every planned cycle, so a ball that is lost in the middle and comes
        // back still passes.
        run.kickable_at_end = model.kickable();

        // One cycle past the plan: doIntention must now return false, which shows the queue held
        // no more commands than the label announced.
        F.run( s, []( PlayerAgent * a )
               { return a->doIntention(); } );
        run.over_after = ! F.result;
        return run;
    }
};

}  // namespace

TEST_F( DribbleTest, PlansKeepTheBallThroughTheServerModel )
{
    struct Case {
        const char * name;
        Scene scene;
        Vector2D target;
        double dash_power;
        int dash_count;
        bool dodge;
        // Compared with the label read_plan picked, not with the whole message.
        const char * plan;  //!< the label of the expected plan
        bool to_end;  //!< the intention runs every queued command
    };
    // In the last two cases the label has no dash count, so read_plan assumes one dash. to_end is
    // false there, and only one executed command is required.
    const Case cases[] = {
        { "open field",
          ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.5, 0.3 ) ),
          Vector2D( 30.0, 0.0 ), 100.0, 5, true, "DribKDKeep2:100", true },
        { "opponent ahead",
          ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.5, 0.3 ), Vector2D( 0.0, 0.0 ),
                     { scenePlayer( 2, Vector2D( 4.0, 0.5 ), 180.0 ) } ),
          Vector2D( 30.0, 0.0 ), 100.0, 5, false, "DribKDKeep2:100", true },
        { "opponent at the left",
          ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.5, -0.3 ), Vector2D( 0.0, 0.0 ),
                     { scenePlayer( 2, Vector2D( 1.5, -1.8 ), 90.0 ) } ),
          Vector2D( 30.0, 0.0 ), 100.0, 5, false, "DribKDKeep2:100", true },
        { "opponent at the right",
          ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.5, 0.3 ), Vector2D( 0.0, 0.0 ),
                     { scenePlayer( 2, Vector2D( 1.5, 1.8 ), -90.0 ) } ),
          Vector2D( 30.0, 0.0 ), 100.0, 5, false, "DribKDKeep2:100", true },
        { "near the touch line",
          ballScene( Vector2D( 0.0, 32.8 ), 0.0, Vector2D( -0.2, 33.4 ) ),
          Vector2D( 30.0, 33.0 ), 100.0, 5, true, "DribKDKeep3:100", true },
        { "dashing backwards",
          ballScene( Vector2D( 0.0, 0.0 ), 180.0, Vector2D( -0.4, 0.4 ) ),
          Vector2D( 30.0, 0.0 ), -100.0, 3, false, "DribKDKeep4:-100", true },
        { "turn first, ball in their half",
          ballScene( Vector2D( 10.0, 0.0 ), 90.0, Vector2D( 10.6, 0.5 ), Vector2D( 0.3, 0.1 ) ),
          Vector2D( 40.0, 0.0 ), 100.0, 3, true, "DribKT1D5:100", true },
        // the opponent would reach the traps of five and four dashes first
        { "turn first, opponent down the way",
          ballScene( Vector2D( 10.0, 0.0 ), 90.0, Vector2D( 10.6, 0.5 ), Vector2D( 0.3, 0.1 ),
                     { scenePlayer( 2, Vector2D( 19.0, 0.5 ), 180.0 ) } ),
          Vector2D( 40.0, 0.0 ), 100.0, 3, false, "DribKT1D3:100", true },
        { "turn first, opponent near",
          ballScene( Vector2D( 10.0, 0.0 ), 90.0, Vector2D( 10.6, 0.5 ), Vector2D( 0.3, 0.1 ),
                     { scenePlayer( 2, Vector2D( 12.0, -3.0 ), 90.0 ) } ),
          Vector2D( 40.0, 0.0 ), 100.0, 3, false, "DribKT1D", false },
        { "turn first, our half",
          ballScene( Vector2D( -10.0, 0.0 ), 90.0, Vector2D( -9.4, 0.5 ), Vector2D( 0.3, 0.1 ) ),
          Vector2D( 40.0, 0.0 ), 100.0, 3, true, "DribKT1D", false },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        const PlanRun run = runPlan( c.scene,
                                     Body_Dribble2008( c.target, 1.0, c.dash_power, c.dash_count, c.dodge ),
                                     c.dash_count );

        EXPECT_EQ( "kick", run.first_command );
        EXPECT_EQ( c.plan, run.plan.label );
        // The plan must queue at least one dash and no more than five, or dash_count when that is
        // larger.
        EXPECT_GE( run.plan.dashes, 1 );
        EXPECT_LE( run.plan.dashes, std::max( 5, c.dash_count ) );
        if ( c.to_end )
        {
            EXPECT_EQ( run.plan.turns + run.plan.dashes, run.executed );
        }
        else
        {
            // min(1, …) asks for one executed command whenever anything was queued, and for none
            // when the plan is empty.
            EXPECT_GE( run.executed, std::min( 1, run.plan.turns + run.plan.dashes ) );
        }
        EXPECT_GT( run.opp_margin, 0.0 );
        EXPECT_TRUE( run.in_pitch );
        EXPECT_TRUE( run.kickable_at_end );
        // Together with the executed count, this shows that the intention ran to its end and then
        // let go.
        EXPECT_TRUE( run.over_after );
    }
}

TEST_F( DribbleTest, DefaultKickAndDashesPutsTheBallBesideTheEnd )
{
    // the plan without a search: one kick to beside where the dashes end
    struct Case {
        const char * name;
        Vector2D ball;
        Vector2D ball_vel;
        int dash_count;
    };
    const Case cases[] = {
        { "one dash", Vector2D( 0.5, 0.3 ), Vector2D( 0.0, 0.0 ), 1 },
        { "three dashes", Vector2D( 0.5, 0.3 ), Vector2D( 0.0, 0.0 ), 3 },
        { "ball behind", Vector2D( -0.5, 0.3 ), Vector2D( 0.0, 0.0 ), 3 },
        { "ball at the left", Vector2D( 0.5, -0.3 ), Vector2D( 0.0, 0.0 ), 2 },
        { "ball running ahead", Vector2D( 0.6, 0.0 ), Vector2D( 1.5, 0.0 ), 2 },
    };
    const Vector2D target( 40.0, 0.0 );
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        const PlanRun run = runPlan(
            ballScene( Vector2D( 0.0, 0.0 ), 0.0, c.ball, c.ball_vel ),
            [&]( PlayerAgent * a )
            {
                Body_Dribble2008 d( target, 1.0, 100.0, c.dash_count, false );
                // Calls the plain kick-and-dashes plan directly, so the label has the "DribKD"
                // form with no turns; for dash_count 3 it must read "DribKD3:100".
                return d.doKickDashes( a, target, 100.0, c.dash_count );
            },
            c.dash_count );
        EXPECT_EQ( "kick", run.first_command );
        EXPECT_EQ( "DribKD" + std::to_string( c.dash_count ) + ":100", run.plan.label );
        // Every dash runs. "ball running ahead" starts with the ball at 1.5 m per cycle, so the
        // kick has to deal with that speed as well.
        EXPECT_EQ( c.dash_count, run.executed );
        EXPECT_TRUE( run.kickable_at_end );
        EXPECT_TRUE( run.over_after );
    }
}

TEST_F( DribbleTest, ExecuteAnswersWhetherACommandWentIn )
{
    SkillFixture & F = fresh();
    Scene s = ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.5, 0.3 ) );
    const auto dribble = []( PlayerAgent * a )
    {
        return Body_Dribble2008( Vector2D( 30.0, 0.0 ), 1.0, 100.0, 5, true ).execute( a );
    };

    F.run( s, dribble );
    EXPECT_TRUE( F.result );
    EXPECT_EQ( "kick", F.command.name );

    // while a tackle lasts the agent refuses every step the dribble tries
    s.tackle_expires = 5;
    // The same scene, except that a tackle is still running for 5 cycles.
    F.run( s, dribble );
    EXPECT_FALSE( F.result );
    // Rejected steps leave no body command at all, not an empty or partial one.
    EXPECT_EQ( "", F.command.name );
}

TEST_F( DribbleTest, RunsToABallOutOfReach )
{
    // The ball starts 4 m ahead of the self and outside the kickable area, rolling back at 0.5 m
    // per cycle.
    const Scene s = ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 4.0, 2.0 ), Vector2D( -0.5, 0.0 ) );

    SkillFixture & intercept = fresh();
    intercept.run( s, []( PlayerAgent * a )
                   { return dova::Body_Intercept2009( true, Vector2D::INVALID ).execute( a ); } );
    const dova_test::BodyCommand expected = intercept.command;
    const bool expected_result = intercept.result;
    // Without a command from the intercept, the comparisons below would pass on two empty
    // commands.
    ASSERT_NE( "", expected.name );

    SkillFixture & F = fresh();
    F.run( s, []( PlayerAgent * a )
           { return Body_Dribble2008( Vector2D( 30.0, 0.0 ), 1.0, 100.0, 5, true ).execute( a ); } );
    // Out of reach, the dribble must give exactly what Body_Intercept2009(true, INVALID) gives:
    // the same result, command name, power and direction.
    EXPECT_EQ( expected_result, F.result );
    EXPECT_EQ( expected.name, F.command.name );
    EXPECT_DOUBLE_EQ( expected.power, F.command.power );
    EXPECT_DOUBLE_EQ( expected.dir, F.command.dir );
}

TEST_F( DribbleTest, HoldsTheBallNearTheTarget )
{
    SkillFixture & F = fresh();
    std::string message;
    F.run( ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.5, 0.3 ) ),
           [&]( PlayerAgent * a )
           {
               // The target is only 0.6 m from the self, which stands at the origin with the ball
               // at (0.5, 0.3).
               const bool r = Body_Dribble2008( Vector2D( 0.6, 0.0 ), 1.0, 100.0, 5, true ).execute( a );
               message = a->debugClient().message();
               return r;
           } );
    EXPECT_TRUE( F.result );
    // The message must start with "Hold" and have no dribble label anywhere.
    EXPECT_EQ( 0u, message.find( "Hold" ) ) << message;
    EXPECT_EQ( std::string::npos, message.find( "Drib" ) ) << message;
}

TEST_F( DribbleTest, OneDashIsCutToTheSpeedLimit )
{
    SkillFixture & F = fresh();
    // running at 0.9 m a cycle: a full dash would pass the player's top speed
    Scene s = ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.5 ), Vector2D( 0.5, 0.0 ) );
    s.self_vel = Vector2D( 0.9, 0.0 );
    ServerModel model( s );

    F.run( s, []( PlayerAgent * a )
           { return Body_Dribble2008( Vector2D( 30.0, 0.0 ), 1.0, 100.0, 5, false ).execute( a ); } );
    const dova::PlayerType & T = defaultPlayerType();
    ASSERT_EQ( "dash", F.command.name );
    // With a speed of 0.9 m per cycle, the power that reaches top speed is (speed max - 0.9) /
    // dash power rate; 0.5 is the tolerance. The power must also stay below 99, so a full dash is
    // ruled out.
    EXPECT_NEAR( ( T.playerSpeedMax() - 0.9 ) / T.dashPowerRate(), F.command.power, 0.5 );
    EXPECT_LT( F.command.power, 99.0 );

    model.step( F.command );
    EXPECT_TRUE( model.kickable() );
    // The bound is the top speed times the player decay, with 1e-6 for rounding.
    EXPECT_LE( model.self_vel.length(), T.playerSpeedMax() * T.playerDecay() + 1.0e-6 );
}

TEST_F( DribbleTest, KeepAngleNearAnOpponentGoesFarFromIt )
{
    struct Case {
        const char * name;
        Vector2D opp;
        double body;
        double expected;  //!< relative to the target angle 0
    };
    // An opponent on the negative y side gives +90 and one on the positive side gives -90. An
    // opponent straight ahead sends the ball to the side the body already leans toward.
    const Case cases[] = {
        { "opponent at the left", Vector2D( 0.5, -2.0 ), 0.0, 90.0 },
        { "opponent at the right", Vector2D( 0.5, 2.0 ), 0.0, -90.0 },
        { "opponent ahead, body to the right", Vector2D( 3.0, 0.0 ), 30.0, 90.0 },
        { "opponent ahead, body to the left", Vector2D( 3.0, 0.0 ), -30.0, -90.0 },
        // -45 is best; -40 and -50 come equal and -40 is nearer the body
        { "opponent behind at the right", Vector2D( -1.5, 1.5 ), 0.0, -40.0 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        SkillFixture & F = fresh();
        double chosen = 1000.0;
        F.run( ballScene( Vector2D( 0.0, 0.0 ), c.body, Vector2D( 0.5, 0.0 ), Vector2D( 0.0, 0.0 ),
                          { scenePlayer( 3, c.opp, 180.0 ) } ),
               [&]( PlayerAgent * a )
               {
                   // The self stands at the origin and the target angle is 0, so the returned
                   // degree is the angle relative to the target.
                   chosen = Body_Dribble2008::chooseKeepAngle( a->world(), 0.0, Vector2D( 0.0, 0.0 ),
                                                               0.76, 1 )
                                .degree();
                   return true;
               } );
        EXPECT_NEAR( c.expected, chosen, 1.0e-6 );
    }
}

TEST_F( DribbleTest, OpponentAtPointUsesTheGoaliesCatchArea )
{
    const ServerParam & SP = ServerParam::instance();
    struct Case {
        const char * name;
        Vector2D self;
        Vector2D opp;
        bool goalie;
        Vector2D point;
        bool expected;
        double margin;
    };
    // The catchable area comes from the current server parameters, so the margin of "goalie short
    // of it" follows them.
    const double catch_area = SP.catchableArea();
    // Found points lie 1.2 m and 1.8 m from the opponent. In the cases that are not found, margin
    // is the distance from the opponent to the point: 1.5 for the player, 2.5 minus the catch area
    // for the goalie at x 45, and 1.8 for a goalie at midfield. An opponent 35 m from the self is
    // not counted at all, so the margin keeps its 1000.
    const Case cases[] = {
        { "player within reach", Vector2D( 0.0, 0.0 ), Vector2D( 10.0, 0.0 ), false, Vector2D( 11.2, 0.0 ), true, 1000.0 },
        { "player out of reach", Vector2D( 0.0, 0.0 ), Vector2D( 10.0, 0.0 ), false, Vector2D( 11.5, 0.0 ), false, 1.5 },
        { "goalie catches", Vector2D( 40.0, 0.0 ), Vector2D( 45.0, 0.0 ), true, Vector2D( 46.8, 0.0 ), true, 1000.0 },
        { "goalie short of it", Vector2D( 40.0, 0.0 ), Vector2D( 45.0, 0.0 ), true, Vector2D( 47.5, 0.0 ), false,
          2.5 - catch_area },
        { "goalie out of its area", Vector2D( 0.0, 0.0 ), Vector2D( 10.0, 0.0 ), true, Vector2D( 11.8, 0.0 ), false, 1.8 },
        { "farther than 30 m", Vector2D( 0.0, 0.0 ), Vector2D( 35.0, 0.0 ), false, Vector2D( 35.5, 0.0 ), false, 1000.0 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        SkillFixture & F = fresh();
        ScenePlayer opp = scenePlayer( 1, c.opp, 180.0 );
        opp.goalie = c.goalie;
        bool found = false;
        // 1000 stands for a margin that existOpponentAtPoint never wrote.
        double margin = 1000.0;
        F.run( ballScene( c.self, 0.0, c.self + Vector2D( 0.5, 0.0 ), Vector2D( 0.0, 0.0 ), { opp } ),
               [&]( PlayerAgent * a )
               {
                   found = Body_Dribble2008::existOpponentAtPoint( a->world(), c.point, &margin );
                   return true;
               } );
        EXPECT_EQ( c.expected, found );
        if ( ! c.expected )
        {
            EXPECT_NEAR( c.margin, margin, 1.0e-6 );
        }
    }
}

TEST_F( DribbleTest, ObstaclesOnTheWay )
{
    struct Case {
        const char * name;
        Vector2D opp;
        bool expected;
    };
    // The self is at the origin, facing 0, and the target is (30, 0). At 1.4 m, an opponent at 110
    // degrees counts as an obstacle and one at 130 degrees does not. Opponents 12 m ahead or 5 m
    // to the side are ignored.
    const Case cases[] = {
        { "close behind", Vector2D( -0.9, 0.0 ), true },
        { "1.4 m at 110 degrees", Vector2D::fromPolar( 1.4, 110.0 ), true },
        { "1.4 m at 130 degrees", Vector2D::fromPolar( 1.4, 130.0 ), false },
        { "ahead on the way", Vector2D( 2.5, 0.3 ), true },
        { "far ahead", Vector2D( 12.0, 0.0 ), false },
        { "at the side beyond the band", Vector2D( 0.0, 5.0 ), false },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        SkillFixture & F = fresh();
        bool found = false;
        F.run( ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.5, 0.0 ), Vector2D( 0.0, 0.0 ),
                          { scenePlayer( 3, c.opp, 180.0 ) } ),
               [&]( PlayerAgent * a )
               {
                   Body_Dribble2008 d( Vector2D( 30.0, 0.0 ), 1.0, 100.0, 3, true );
                   found = d.existObstacle( a, Vector2D( 30.0, 0.0 ) );
                   return true;
               } );
        EXPECT_EQ( c.expected, found );
    }
}

TEST_F( DribbleTest, AvoidAngleTriesTheSideOfTheSelf )
{
    // a free way on both sides: the first side tried wins
    for ( const double y : { 0.0, -0.1 } )
    {
        SCOPED_TRACE( y );
        SkillFixture & F = fresh();
        double angle = 1000.0;
        F.run( ballScene( Vector2D( 0.0, y ), 0.0, Vector2D( 0.5, y ), Vector2D( 0.0, 0.0 ),
                          { scenePlayer( 3, Vector2D( 10.0, y ), 180.0 ) } ),
               [&]( PlayerAgent * a )
               {
                   Body_Dribble2008 d( Vector2D( 30.0, y ), 1.0, 100.0, 3, true );
                   angle = d.getAvoidAngle( a, 0.0 ).degree();
                   return true;
               } );
        EXPECT_NEAR( y < 0.0 ? -36.0 : 36.0, angle, 1.0e-6 );
    }
}

TEST_F( DribbleTest, DodgeAlongTheTouchLineGivesAFiniteCommand )
{
    SkillFixture & F = fresh();
    // nothing around is inside the pitch, so the dodge goes straight along
    // the line; the sub-target must not be pulled back by dividing by zero
    Scene s = ballScene( Vector2D( 0.0, 42.5 ), 0.0, Vector2D( 0.5, 42.8 ), Vector2D( 0.0, 0.0 ),
                         { scenePlayer( 3, Vector2D( 2.5, 42.5 ), 180.0 ) } );
    std::string message;
    F.run( s, [&]( PlayerAgent * a )
           {
               const bool r = Body_Dribble2008( Vector2D( 20.0, 42.5 ), 1.0, 100.0, 3, true ).execute( a );
               message = a->debugClient().message();
               return r; } );
    EXPECT_TRUE( F.result );
    // The message must start with the dodge label, so the dodge path itself produced this command.
    EXPECT_EQ( 0u, message.find( "DribDodge" ) ) << message;
    ASSERT_NE( "", F.command.name );
    EXPECT_TRUE( std::isfinite( F.command.power ) );
    EXPECT_TRUE( std::isfinite( F.command.dir ) );
}
