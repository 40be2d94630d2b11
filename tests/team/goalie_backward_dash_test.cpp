// The goalie's moves to a point behind its back, stepped through the
// server's rules on servers with and without negative dash powers.
#include "bhv_goalie_basic_move.h"
#include "bhv_goalie_chase_ball.h"
#include "bhv_penalty_kick.h"

#include "support/dash_settings.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using dova::ServerParam;
using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

using DashRules = dova_test::DashSetting;

//! the server takes a negative power
bool
negative_powers()
{
    return ServerParam::instance().minDashPower() < 0.0;
}

class GoalieBackwardDash
    : public ::testing::Test {
protected:
    dova_test::ServerParamRestorer M_restore;
};

//! the commands of a skill run for n cycles, each stepped through the server's rules
struct SteppedRun {
    std::vector< BodyCommand > commands;
    std::vector< Vector2D > positions;  //!< the goalie after each cycle
    ServerModel server;
};

SteppedRun
step_through( Scene s,
              const int n,
              const std::function< bool( dova::PlayerAgent * ) > & skill )
{
    SteppedRun run{ {}, {}, ServerModel( s ) };
    SkillFixture f( true );
    for ( int i = 0; i < n; ++i )
    {
        run.server.toScene( s );
        f.run( s, skill );
        run.commands.push_back( f.command );
        run.server.step( f.command );
        run.positions.push_back( run.server.self_pos );
    }
    return run;
}

//! no dash that moves nobody, no dash where none pushes backward
void
expect_no_idle_dash( const SteppedRun & run )
{
    for ( std::size_t i = 0; i < run.commands.size(); ++i )
    {
        const BodyCommand & c = run.commands[i];
        if ( c.name != "dash" ) continue;
        EXPECT_GT( std::fabs( c.power ), 1.0e-9 ) << "cycle " << i;
        if ( ! negative_powers() )
        {
            EXPECT_GE( c.power, 0.0 ) << "cycle " << i;
        }
    }
}

}  // namespace

// The move point lies behind the goalie's back along the goal line: a
// backward dash where one exists, else a turn, and it gets there.
TEST_F( GoalieBackwardDash, LateralMoveReachesAPointBehindItsBack )
{
    for ( const DashRules & r : dova_test::dashSettings() )
    {
        SCOPED_TRACE( r.name );
        dova_test::useDashSetting( r );
        // the ball 10 m up: the move point 5 m to +y, the goalie's back that way
        const Scene s = dova_test::ballScene( Vector2D( -49.8, 0.0 ), -90.0, Vector2D( -40.0, 10.0 ) );
        Vector2D target;
        {
            SkillFixture f( true );
            f.run( s, [&]( dova::PlayerAgent * a )
                   {
                       target = Bhv_GoalieBasicMove::computeMovePoint( a );
                       return true; } );
        }
        ASSERT_NEAR( target.y, 9.7 * 10.0 / 19.5, 1.0e-6 );

        const SteppedRun run = step_through( s, 12, []( dova::PlayerAgent * a )
                                             { return Bhv_GoalieBasicMove().execute( a ); } );
        expect_no_idle_dash( run );

        const BodyCommand & first = run.commands.front();
        if ( ServerParam::instance().canDashBackward() )
        {
            // full power (the ball within 15 of the centre line), backward
            ASSERT_EQ( first.name, "dash" );
            EXPECT_NEAR( first.power, negative_powers() ? -100.0 : 100.0, 1.0e-6 );
            EXPECT_NEAR( first.dir, negative_powers() ? 0.0 : 180.0, 1.0e-6 );
            EXPECT_GT( run.positions.front().y, 0.2 );
        }
        else
        {
            EXPECT_EQ( first.name, "turn" );
        }

        // at rest within the skill's tolerance (a tenth of the ball's distance)
        const Vector2D end = run.positions.back();
        EXPECT_LT( run.server.self_vel.length(), 0.05 );
        EXPECT_LT( std::fabs( end.y - target.y ), 0.1 * end.dist( s.ball_pos ) );
        EXPECT_NEAR( end.x, -49.8, 0.05 );
    }
}

// The ball's path crosses the goalie's line behind him: the one command of
// the chase pushes him that way, or turns him where no dash does.
TEST_F( GoalieBackwardDash, ChaseTowardAPathPointBehind )
{
    for ( const DashRules & r : dova_test::dashSettings() )
    {
        SCOPED_TRACE( r.name );
        dova_test::useDashSetting( r );
        // the path point 0.75 m behind, at y 4.25
        const Scene s = dova_test::ballScene( Vector2D( -50.0, 5.0 ), 90.0, Vector2D( -20.0, 10.0 ), Vector2D( -2.0, -0.1 ) );
        const SteppedRun run = step_through( s, 1, []( dova::PlayerAgent * a )
                                             { return Bhv_GoalieChaseBall().execute( a ); } );
        expect_no_idle_dash( run );
        const BodyCommand & c = run.commands.front();
        if ( ServerParam::instance().canDashBackward() )
        {
            ASSERT_EQ( c.name, "dash" );
            EXPECT_NEAR( std::fabs( c.power ), 100.0, 1.0e-6 );
            // the full backward push the server gives
            const double rate = ( negative_powers() ? 1.0 : 0.7 ) * dova_test::defaultPlayerType().dashPowerRate();
            EXPECT_NEAR( run.server.self_vel.y, -100.0 * rate * dova_test::defaultPlayerType().playerDecay(), 1.0e-6 );
            EXPECT_NEAR( run.server.self_vel.x, 0.0, 1.0e-6 );
        }
        else
        {
            ASSERT_EQ( c.name, "turn" );
            EXPECT_NEAR( std::fabs( run.server.self_body ), 90.0, 1.0 );
            EXPECT_LT( run.server.self_body, 0.0 );
        }
    }
}

// The penalty goalie, its body along the goal line, meets a shot whose
// path crosses 3 m behind him before the ball gets there.
TEST_F( GoalieBackwardDash, PenaltyGoalieGetsOnAPathBehindHim )
{
    const double catch_l = ServerParam::instance().catchableAreaL();
    for ( const DashRules & r : dova_test::dashSettings() )
    {
        SCOPED_TRACE( r.name );
        dova_test::useDashSetting( r );
        Scene s = dova_test::ballScene( Vector2D( -50.0, 6.0 ), 90.0, Vector2D( -40.0, 3.0 ), Vector2D( -2.0, 0.0 ) );
        s.play_mode = "penalty_taken_r";
        // five cycles: the ball then lies 1.1 m short of the goalie's line
        const SteppedRun run = step_through( s, 5, []( dova::PlayerAgent * a )
                                             { return Bhv_PenaltyKick::goalieChaseStep( a ); } );
        expect_no_idle_dash( run );
        ASSERT_NEAR( run.server.ball_pos.x, -48.9, 0.05 );

        const BodyCommand & first = run.commands.front();
        if ( ServerParam::instance().canDashBackward() )
        {
            ASSERT_EQ( first.name, "dash" );
            EXPECT_NEAR( first.power, negative_powers() ? -100.0 : 100.0, 1.0e-6 );
            EXPECT_NEAR( first.dir, negative_powers() ? 0.0 : 180.0, 1.0e-6 );
        }
        else
        {
            EXPECT_EQ( first.name, "turn" );
        }
        // on the path, within the catch's reach
        EXPECT_LT( std::fabs( run.server.self_pos.y - 3.0 ), 0.7 * catch_l );
        EXPECT_NEAR( run.server.self_pos.x, -50.0, 0.05 );
    }
}

// Facing along the goal line with its point a little behind its back: the
// lateral dash is sized at the rate of the backward dash the server runs,
// so one cycle covers the gap, or as much of it as one full dash can.
TEST_F( GoalieBackwardDash, LateralDashCoversTheGapBehindInOneCycle )
{
    const double gap = 0.55;  // just above the dash's threshold of 0.5
    const struct {
        const char * what;
        double body;
        double toward;  //!< the sign of y from the goalie to its point
    } cases[] = {
        { "facing -y, the point at +y", -90.0, 1.0 },
        { "facing +y, the point at -y", 90.0, -1.0 },
    };
    const dova::PlayerType & type = dova_test::defaultPlayerType();
    for ( const DashRules & r : dova_test::dashSettings() )
    {
        SCOPED_TRACE( r.name );
        dova_test::useDashSetting( r );
        const ServerParam & SP = ServerParam::instance();
        for ( const auto & c : cases )
        {
            SCOPED_TRACE( c.what );
            // the ball 5 m out: the dash's threshold stays 0.5, its power up to the max
            const Scene s = dova_test::ballScene( Vector2D( -49.8, 0.0 ), c.body, Vector2D( -44.8, 0.0 ) );
            const Vector2D point( -49.8, gap * c.toward );
            bool acted = false;
            const SteppedRun run = step_through( s, 1, [&]( dova::PlayerAgent * a )
                                                 {
                                                     acted = Bhv_GoalieBasicMove::doLateralDash( a, point );
                                                     return acted; } );
            ASSERT_TRUE( acted );
            expect_no_idle_dash( run );
            if ( ! SP.canDashBackward() )
            {
                EXPECT_NE( run.commands.front().name, "dash" );
                continue;
            }
            ASSERT_EQ( run.commands.front().name, "dash" );
            // a full backward dash: at the forward rate where negative powers
            // are taken, else a forward power toward the back at back_dash_rate
            const double full = SP.maxDashPower() * type.dashPowerRate() * ( negative_powers() ? 1.0 : 0.7 );
            const double covered = std::min( gap, full );
            EXPECT_NEAR( run.positions.front().y, covered * c.toward, 1.0e-5 );
            EXPECT_NEAR( run.positions.front().x, -49.8, 1.0e-6 );
        }
    }
}
