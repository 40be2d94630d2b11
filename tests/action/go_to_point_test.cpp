// The run-to-a-point skill and the stop dash: the command of one cycle, and
// whole runs stepped through the server's movement rules.
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_stop_dash.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <memory>
#include <cstdio>
#include <string>

using dova::Body_GoToPoint2010;
using dova::Body_StopDash;
using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::defaultPlayerType;
using dova_test::runOnce;
using dova_test::Scene;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

//! dashes from -180 to 180 degrees in steps of 45, sideways at 0.4
class DashAngles
    : public dova_test::ServerParamRestorer {
public:
    // Enables all dash directions in 45 degree steps, side dashes at 0.4, back dashes at 0.6 and
    // powers from -100 to 100, as long as the object lives.
    DashAngles()
    {
        EXPECT_TRUE( ServerParam::instance().parse( "(server_param (min_dash_angle -180)(max_dash_angle 180)"
                                                    "(dash_angle_step 45)(side_dash_rate 0.4)(back_dash_rate 0.6)"
                                                    "(min_dash_power -100)(max_dash_power 100))",
                                                    14.0 ) );
    }
};

}  // namespace

// Each "nothing to do" case returns false and registers a turn of 0, so that a command is still
// sent.
TEST( GoToPoint, GivesUpWithAZeroTurnWhenThereIsNothingToDo )
{
    struct Case {
        const char * what;
        Vector2D target;
        double max_power;
        double dash_speed;
        Vector2D vel;
    };
    // Power 0.05 and dash speed 0.0005 are too small to move. The target at (0.3, 0.2) is about
    // 0.36 m away, inside 0.5. A drift of 0.6 m/cycle alone carries the player to within 0.5 m of
    // 1.2 m.
    const Case cases[] = {
        { "no power", Vector2D( 10.0, 0.0 ), 0.05, -1.0, Vector2D() },
        { "no speed", Vector2D( 10.0, 0.0 ), 100.0, 0.0005, Vector2D() },
        { "arrived", Vector2D( 0.3, 0.2 ), 100.0, -1.0, Vector2D() },
        // the drift alone carries the player there
        { "drifting there", Vector2D( 1.2, 0.0 ), 100.0, -1.0, Vector2D( 0.6, 0.0 ) },
    };

    for ( const Case & c : cases )
    {
        Scene s;
        s.self_vel = c.vel;
        bool result = true;
        // The tolerance is 0.5 m in every case; only the power, dash speed and velocity vary.
        const BodyCommand cmd = runOnce( s, Body_GoToPoint2010( c.target, 0.5, c.max_power, c.dash_speed ), &result );
        EXPECT_FALSE( result ) << c.what;
        EXPECT_EQ( "turn", cmd.name ) << c.what;
        EXPECT_NEAR( 0.0, cmd.power, 1e-9 ) << c.what;
    }
}

// The turn moment equals the bearing of the target when it falls outside the direction tolerance.
TEST( GoToPoint, TurnsTowardATargetOutsideTheTolerance )
{
    struct Case {
        Vector2D target;
        double dir_thr;
        bool turn;
        double moment;
    };
    // The targets (10, 10), (-10, 0.1) and (10, 2) lie at bearings of about 45, 179.4 and 11.3
    // degrees. (1.2, 0.45) is 20.6 degrees off and 1.28 m away, so the 0.5 m circle spans about 23
    // degrees, which is more than the offset.
    const Case cases[] = {
        { Vector2D( 10.0, 10.0 ), 15.0, true, 45.0 },
        { Vector2D( -10.0, 0.1 ), 15.0, true, 179.4 },  // at rest one turn faces anything
        { Vector2D( 10.0, 2.0 ), 15.0, false, 0.0 },  // 11 degrees off: dash
        { Vector2D( 10.0, 2.0 ), 5.0, true, 11.3 },
        { Vector2D( 1.2, 0.45 ), 5.0, false, 0.0 },  // 21 degrees, but the tolerance
        // circle seen from there is wider
    };

    for ( const Case & c : cases )
    {
        Scene s;
        bool result = false;
        // The direction tolerance is the seventh argument; the horizon stays at 100.
        const BodyCommand cmd = runOnce( s, Body_GoToPoint2010( c.target, 0.5, 100.0, -1.0, 100, true, c.dir_thr ),
                                         &result );
        EXPECT_TRUE( result );
        if ( c.turn )
        {
            EXPECT_EQ( "turn", cmd.name ) << c.target;
            EXPECT_NEAR( c.moment, cmd.power, 0.1 ) << c.target;
        }
        else
        {
            EXPECT_EQ( "dash", cmd.name ) << c.target;
            EXPECT_GT( cmd.power, 0.0 ) << c.target;
        }
    }
}

// The dash power is the speed change needed divided by dashPowerRate, capped by max_power and the
// dash speed.
TEST( GoToPoint, DashPowerAimsAtTheSpeedTheDistanceNeeds )
{
    const double rate = defaultPlayerType().dashPowerRate();
    const double decay = defaultPlayerType().playerDecay();
    const double vmax = defaultPlayerType().playerSpeedMax();

    struct Case {
        const char * what;
        Vector2D vel;
        Vector2D target;
        double max_power;
        double dash_speed;
        int cycle;
        double power;
    };
    // To travel d in total as the speed decays, the speed must be v = d * (1 - decay). Within n
    // cycles it is v = d * (1 - decay) / (1 - decay^n). In the brake case the drift of 1 / (1 -
    // decay) is taken off first, and the current speed of 1.0 is subtracted from the result.
    const Case cases[] = {
        { "far: full power", Vector2D(), Vector2D( 20.0, 0.0 ), 100.0, -1.0, 100, 100.0 },
        { "far, capped by the caller", Vector2D(), Vector2D( 20.0, 0.0 ), 60.0, -1.0, 100, 60.0 },
        { "dash speed bound", Vector2D(), Vector2D( 20.0, 0.0 ), 100.0, 0.3, 100, 0.3 / rate },
        // the speed that covers the rest in the remaining decay
        { "near", Vector2D(), Vector2D( 1.0, 0.0 ), 100.0, -1.0, 100, 1.0 * ( 1.0 - decay ) / rate },
        { "in three cycles", Vector2D(), Vector2D( 0.8, 0.0 ), 100.0, -1.0, 3,
          0.8 * ( 1.0 - decay ) / ( 1.0 - std::pow( decay, 3 ) ) / rate },
        // too fast for a near target: brake, beyond the caller's forward bound
        { "brake", Vector2D( 1.0, 0.0 ), Vector2D( 3.0, 0.0 ), 10.0, -1.0, 100,
          ( ( 3.0 - 1.0 / ( 1.0 - decay ) ) * ( 1.0 - decay ) - 1.0 ) / rate },
        { "no horizon: top speed", Vector2D(), Vector2D( 3.0, 0.0 ), 100.0, -1.0, 0, 100.0 },
        { "no horizon, dash speed", Vector2D(), Vector2D( 3.0, 0.0 ), 100.0, 0.2, 0, 0.2 / rate },
        { "negative horizon", Vector2D(), Vector2D( 3.0, 0.0 ), 100.0, 0.2, -4, 0.2 / rate },
    };
    // The 0.3 dash speed case is only a bound if the top speed is above it.
    ASSERT_GT( vmax, 0.3 );

    for ( const Case & c : cases )
    {
        Scene s;
        s.self_vel = c.vel;
        bool result = false;
        const BodyCommand cmd = runOnce( s, Body_GoToPoint2010( c.target, 0.5, c.max_power, c.dash_speed, c.cycle ),
                                         &result );
        EXPECT_TRUE( result ) << c.what;
        EXPECT_EQ( "dash", cmd.name ) << c.what;
        EXPECT_NEAR( c.power, cmd.power, 0.01 ) << c.what;
        // A target straight ahead always gets a dash at 0 degrees.
        EXPECT_NEAR( 0.0, cmd.dir, 1e-9 ) << c.what;
    }
}

// Raising the speed by just 0.01 toward a far target is not worth a dash, so the skill returns
// false with a zero turn.
TEST( GoToPoint, NoDashForASpeedChangeTooSmallToMatter )
{
    Scene s;
    s.self_vel = Vector2D( defaultPlayerType().playerSpeedMax() - 0.01, 0.0 );
    bool result = true;
    const BodyCommand cmd = runOnce( s, Body_GoToPoint2010( Vector2D( 30.0, 0.0 ), 0.5, 100.0 ), &result );
    EXPECT_FALSE( result );
    EXPECT_EQ( "turn", cmd.name );
    EXPECT_NEAR( 0.0, cmd.power, 1e-9 );
}

// A target straight to the side with horizon 0 and a 180 degree tolerance has no component along
// the body; a zero turn is expected instead of a dash with an undefined power.
TEST( GoToPoint, WithoutAHorizonATargetBesideTheBodyGetsNoDash )
{
    // no offset along the body: no direction to run in, and no NaN power
    Scene s;
    bool result = true;
    const BodyCommand cmd = runOnce( s, Body_GoToPoint2010( Vector2D( 0.0, 5.0 ), 0.5, 100.0, -1.0, 0, true, 180.0 ),
                                     &result );
    EXPECT_FALSE( result );
    EXPECT_EQ( "turn", cmd.name );
    EXPECT_NEAR( 0.0, cmd.power, 1e-9 );
}

TEST( GoToPoint, RunsBackwardsWhenOneTurnCannotFaceANearTargetBehind )
{
    // at 0.6 m/cycle one turn makes 45 degrees at most
    Scene s;
    // At 0.6 m/cycle a turn is limited by inertia, and the target 0.5 m behind cannot be faced in
    // one cycle.
    s.self_vel = Vector2D( 0.6, 0.0 );
    Body_GoToPoint2010 skill( Vector2D( -0.5, 0.1 ), 0.5, 100.0 );
    SkillFixture f;
    f.run( s, [&]( PlayerAgent * a )
           { return skill.execute( a ); } );
    EXPECT_TRUE( f.result );
    // backMode is read after execute, so the skill records the choice it made.
    EXPECT_TRUE( skill.backMode() );
    EXPECT_EQ( "dash", f.command.name );
    EXPECT_NEAR( -100.0, f.command.power, 0.01 );

    // asked to run backwards without a horizon: full speed backwards to a
    // far target behind; a target ahead first gets the back turned to it
    Scene back;
    back.self_vel = Vector2D( -0.6, 0.0 );
    // In back mode with horizon 0, the far target behind gets a full backward dash.
    const BodyCommand behind = runOnce( back, Body_GoToPoint2010( Vector2D( -10.0, 0.0 ), 1.0, 100.0, 100.0, 0,
                                                                  true, 15.0, true ) );
    EXPECT_EQ( "dash", behind.name );
    EXPECT_NEAR( -100.0, behind.power, 0.01 );
    const BodyCommand ahead = runOnce( Scene(), Body_GoToPoint2010( Vector2D( 10.0, 3.0 ), 1.0, 100.0, 100.0, 0,
                                                                    true, 15.0, true ) );
    EXPECT_EQ( "turn", ahead.name );
    // The target (10, 3) lies at about 16.7 degrees, so turning the back to it needs 16.7 - 180 =
    // -163.3 degrees.
    EXPECT_NEAR( -163.3, ahead.power, 0.1 );
}

// Backing up is rejected when one turn is enough, when the target ends up too far behind, or when
// stamina is low (1500 against 8000 in the other cases); each case then turns.
TEST( GoToPoint, KeepsForwardWhenBackingUpDoesNotPay )
{
    struct Case {
        const char * what;
        Vector2D vel;
        Vector2D target;
        double stamina;
    };
    const Case cases[] = {
        { "at rest one turn is enough", Vector2D(), Vector2D( -1.5, 0.1 ), 8000.0 },
        { "2 m or more behind", Vector2D( 0.6, 0.0 ), Vector2D( -1.2, 0.0 ), 8000.0 },
        { "tired", Vector2D( 0.6, 0.0 ), Vector2D( -0.5, 0.1 ), 1500.0 },
    };
    for ( const Case & c : cases )
    {
        Scene s;
        s.self_vel = c.vel;
        s.self_stamina = c.stamina;
        Body_GoToPoint2010 skill( c.target, 0.5, 100.0 );
        SkillFixture f;
        f.run( s, [&]( PlayerAgent * a )
               { return skill.execute( a ); } );
        EXPECT_FALSE( skill.backMode() ) << c.what;
        EXPECT_EQ( "turn", f.command.name ) << c.what;
    }
}

// Side dashes are chosen only when the server parameters allow dash angles other than 0.
TEST( GoToPoint, OmniDashNeedsTheServersDashAngles )
{
    Scene s;
    const Vector2D left( 0.0, 1.5 );

    // built-in parameters: only the forward dash exists, so it turns
    const BodyCommand plain = runOnce( s, Body_GoToPoint2010( left, 1.0, 100.0 ) );
    EXPECT_EQ( "turn", plain.name );
    EXPECT_NEAR( 90.0, plain.power, 0.01 );

    DashAngles angles;
    bool result = false;
    // The same target now gets a full dash at 90 degrees, and no turn.
    const BodyCommand omni = runOnce( s, Body_GoToPoint2010( left, 1.0, 100.0 ), &result );
    EXPECT_TRUE( result );
    EXPECT_EQ( "dash", omni.name );
    EXPECT_NEAR( 100.0, omni.power, 0.01 );
    EXPECT_NEAR( 90.0, omni.dir, 0.01 );

    // to the right, and diagonally behind
    const BodyCommand right = runOnce( s, Body_GoToPoint2010( Vector2D( 0.0, -1.5 ), 1.0, 100.0 ) );
    EXPECT_EQ( "dash", right.name );
    EXPECT_NEAR( -90.0, right.dir, 0.01 );

    // the close target right ahead, too far aside, or without a horizon
    EXPECT_EQ( "dash", runOnce( s, Body_GoToPoint2010( Vector2D( 1.5, 0.0 ), 1.0, 100.0 ) ).name );
    EXPECT_NEAR( 0.0, runOnce( s, Body_GoToPoint2010( Vector2D( 1.5, 0.0 ), 1.0, 100.0 ) ).dir, 1e-9 );
    // At 2.5 m to the side the target is too far for a side step, and horizon 0 also disables it,
    // so both turn.
    EXPECT_EQ( "turn", runOnce( s, Body_GoToPoint2010( Vector2D( 0.0, 2.5 ), 1.0, 100.0 ) ).name );
    EXPECT_EQ( "turn", runOnce( s, Body_GoToPoint2010( left, 1.0, 100.0, -1.0, 0 ) ).name );
}

// The stop dash picks the dash that leaves the smallest speed.
TEST( StopDash, ChoosesTheDashThatLeavesTheLeastSpeed )
{
    const double rate = defaultPlayerType().dashPowerRate();

    Scene s;
    s.self_vel = Vector2D( 0.3, 0.0 );
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return Body_StopDash( true ).execute( a ); } );
    EXPECT_TRUE( f.result );
    EXPECT_EQ( "dash", f.command.name );
    // A forward drift of 0.3 is cancelled by a backward dash of -0.3 / rate.
    EXPECT_NEAR( -0.3 / rate, f.command.power, 0.01 );

    // a sideways drift: the forward dash cannot touch it, a side dash can
    Scene side;
    side.self_vel = Vector2D( 0.0, 0.2 );
    {
        SkillFixture g;
        g.run( side, []( PlayerAgent * a )
               { return Body_StopDash( true ).execute( a ); } );
        // With forward dashes only, a purely sideways drift cannot be reduced, so nothing is
        // registered and the result is false.
        EXPECT_FALSE( g.result );
        EXPECT_EQ( "", g.command.name );
    }
    DashAngles angles;
    SkillFixture g;
    g.run( side, []( PlayerAgent * a )
           { return Body_StopDash( true ).execute( a ); } );
    EXPECT_TRUE( g.result );
    EXPECT_EQ( "dash", g.command.name );
    EXPECT_NEAR( -90.0, g.command.dir, 0.01 );
    // A -90 degree dash pushes against the +y drift; at the 0.4 side rate, cancelling 0.2 takes
    // about 0.2 / (0.4 * rate), within a wide tolerance of 0.5.
    EXPECT_NEAR( 0.2 / ( 0.4 * rate ), g.command.power, 0.5 );
}

// Standing still: no command and false. Unknown velocity: a zero turn and false.
TEST( StopDash, RegistersNothingWhenStandingAndATurnWhenTheSpeedIsUnknown )
{
    Scene s;
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return Body_StopDash( false ).execute( a ); } );
    EXPECT_FALSE( f.result );
    EXPECT_EQ( "", f.command.name );

    Scene lost;
    // An age of 40 leaves the player's velocity marked invalid, which the lambda checks before
    // running the skill.
    lost.age = 40;
    SkillFixture g;
    g.run( lost, []( PlayerAgent * a )
           {
               EXPECT_FALSE( a->world().self().velValid() );
               return Body_StopDash( true ).execute( a ); } );
    EXPECT_FALSE( g.result );
    EXPECT_EQ( "turn", g.command.name );
    EXPECT_NEAR( 0.0, g.command.power, 1e-9 );
}

namespace {

//! what a run to the point did, stepped through the server's rules
struct RunResult {
    // The loop index doubles as the counter, so on arrival it holds the number of cycles run
    // before the arrival cycle.
    int cycles = 0;  //!< cycles until the skill said it was there
    bool arrived = false;
    int turns = 0;
    int back_dashes = 0;
    int side_dashes = 0;
    // This counts every cycle on which the skill returned false but the predicted position was not
    // yet close enough.
    int idle = 0;  //!< cycles without a useful command before the arrival
    // This is measured after 30 cycles of empty commands, so that any overshoot of the drift shows
    // up.
    Vector2D rest_pos;  //!< where the player comes to rest afterwards
};

// Runs the skill cycle by cycle against ServerModel, feeding each new state back in through the
// scene. make builds a fresh skill every cycle, so no state carries over between cycles.
RunResult
run_to( Scene s,
        const Vector2D & target,
        const double dist_thr,
        const int cycle,
        const std::function< Body_GoToPoint2010() > & make,
        const int max_cycles = 60 )
{
    RunResult r;
    SkillFixture f;
    // The model starts from the same scene the fixture sees and then advances it.
    ServerModel model( s );
    // Runs end early on arrival; otherwise they stop at max_cycles with arrived still false.
    for ( ; r.cycles < max_cycles; ++r.cycles )
    {
        Body_GoToPoint2010 skill = make();
        f.run( s, [&]( PlayerAgent * a )
               { return skill.execute( a ); } );
        // false also means "nothing useful this cycle": a moving player
        // may drift a cycle before the next dash pays
        if ( ! f.result
             && f.world().self().predictPos( std::max( 0, cycle ) ).dist( target ) < dist_thr )
        {
            // Arrival requires both a false result and a predicted position within dist_thr after
            // the skill's own horizon, which is clamped at 0.
            r.arrived = true;
            break;
        }
        if ( ! f.result ) ++r.idle;
        if ( f.command.name == "turn" ) ++r.turns;
        // A negative dash power counts as backing up, and a dash direction beyond 0.5 degrees
        // counts as a side dash; a single dash can count as both.
        if ( f.command.name == "dash" && f.command.power < 0.0 ) ++r.back_dashes;
        if ( f.command.name == "dash" && std::fabs( f.command.dir ) > 0.5 ) ++r.side_dashes;
        // The command, even an empty one, is applied to the model, and the new state is written
        // back into the scene for the next cycle.
        model.step( f.command );
        model.toScene( s );
    }

    // The 30 empty steps let the decaying drift die out before the resting position is measured.
    for ( int i = 0; i < 30; ++i )
    {
        model.step( BodyCommand() );
    }
    r.rest_pos = model.self_pos;
    return r;
}

}  // namespace

// The cycle budgets are the distance divided by realSpeedMax, plus a few cycles for turns and
// acceleration. The turn budgets depend on how far the body starts from the target's direction.
TEST( GoToPointRun, ArrivesFromEveryStartWithoutOvershooting )
{
    const double vmax = defaultPlayerType().realSpeedMax();

    struct Case {
        const char * what;
        Vector2D pos;
        Vector2D vel;
        double body;
        Vector2D target;
        double dist_thr;
        int cycle;
        int max_cycles;  //!< what a good run needs at most
        int max_turns;
    };
    const Case cases[] = {
        { "standing, facing it", Vector2D(), Vector2D(), 0.0, Vector2D( 10.0, 0.0 ), 0.5, 100,
          static_cast< int >( 10.0 / vmax ) + 5, 0 },
        { "standing, facing away", Vector2D(), Vector2D(), 180.0, Vector2D( 10.0, 3.0 ), 0.5, 100,
          static_cast< int >( 10.5 / vmax ) + 6, 1 },
        { "standing, far, fine tolerance", Vector2D( -20.0, 10.0 ), Vector2D(), 45.0, Vector2D( 15.0, -12.0 ), 0.1, 100,
          static_cast< int >( 41.4 / vmax ) + 8, 2 },
        { "moving toward it", Vector2D(), Vector2D( 0.8, 0.0 ), 0.0, Vector2D( 6.0, 0.0 ), 0.5, 100,
          static_cast< int >( 6.0 / vmax ) + 5, 0 },
        { "moving toward it, too fast for it", Vector2D(), Vector2D( 1.0, 0.0 ), 0.0, Vector2D( 2.5, 0.0 ), 0.3, 100,
          8, 0 },
        { "moving away from it", Vector2D(), Vector2D( -0.8, 0.0 ), 0.0, Vector2D( 8.0, 0.0 ), 0.5, 100,
          static_cast< int >( 9.5 / vmax ) + 6, 0 },
        { "moving sideways", Vector2D(), Vector2D( 0.0, 0.7 ), 0.0, Vector2D( 8.0, -2.0 ), 0.5, 100,
          static_cast< int >( 10.0 / vmax ) + 6, 3 },
        { "facing away and moving", Vector2D( 5.0, 5.0 ), Vector2D( 0.5, 0.3 ), 120.0, Vector2D( -5.0, -5.0 ), 1.0, 100,
          static_cast< int >( 15.0 / vmax ) + 8, 3 },
        { "short horizon", Vector2D(), Vector2D(), 0.0, Vector2D( 4.0, 0.0 ), 0.5, 3,
          static_cast< int >( 4.0 / vmax ) + 5, 0 },
        { "no horizon", Vector2D(), Vector2D(), 0.0, Vector2D( 6.0, 0.0 ), 1.0, 0,
          static_cast< int >( 6.0 / vmax ) + 5, 0 },
    };

    for ( const Case & c : cases )
    {
        Scene s;
        s.self_pos = c.pos;
        s.self_vel = c.vel;
        s.self_body = c.body;
        s.ball_pos = Vector2D( -40.0, 30.0 );
        const RunResult r = run_to( s, c.target, c.dist_thr, c.cycle,
                                    [&]()
                                    { return Body_GoToPoint2010( c.target, c.dist_thr, 100.0, -1.0, c.cycle ); } );

        EXPECT_TRUE( r.arrived ) << c.what;
        EXPECT_LE( r.cycles, c.max_cycles ) << c.what;
        EXPECT_LE( r.turns, c.max_turns ) << c.what;
        EXPECT_LE( r.idle, 3 ) << c.what;
        // a player without a horizon is only promised to get there quickly
        const double slack = ( c.cycle <= 0 ? 2.0 * vmax : 0.0 );
        EXPECT_LT( r.rest_pos.dist( c.target ), c.dist_thr + slack )
            << c.what << " rests at " << r.rest_pos << " after " << r.cycles;
    }
}

// Drifting at 0.8 toward a target only 0.2 ahead, the player must back up without turning, and
// must come to rest within 0.3 m.
TEST( GoToPointRun, BacksUpToANearTargetBehindAFastPlayer )
{
    Scene s;
    s.self_vel = Vector2D( 0.8, 0.0 );
    s.ball_pos = Vector2D( -40.0, 30.0 );
    const Vector2D target( 0.2, 0.0 );
    const RunResult r = run_to( s, target, 0.3, 100, [&]()
                                { return Body_GoToPoint2010( target, 0.3, 100.0 ); } );
    EXPECT_TRUE( r.arrived );
    EXPECT_EQ( 0, r.turns );
    EXPECT_GE( r.back_dashes, 1 );
    EXPECT_LE( r.cycles, 8 );
    EXPECT_LT( r.rest_pos.dist( target ), 0.3 );
}

// With side dashes allowed, close targets beside the player are reached within 4 cycles, with no
// turns and at least one side dash.
TEST( GoToPointRun, SideStepsToACloseTargetWhenTheServerAllows )
{
    DashAngles angles;
    struct Case {
        Vector2D target;
        double body;
    };
    // The last target is behind and to the left, with the body turned 30 degrees.
    const Case cases[] = {
        { Vector2D( 0.0, 1.5 ), 0.0 },
        { Vector2D( 0.3, -1.7 ), 0.0 },
        { Vector2D( -1.0, 1.2 ), 30.0 },
    };
    for ( const Case & c : cases )
    {
        Scene s;
        s.self_body = c.body;
        s.ball_pos = Vector2D( -40.0, 30.0 );
        const RunResult r = run_to( s, c.target, 1.0, 100, [&]()
                                    { return Body_GoToPoint2010( c.target, 1.0, 100.0 ); } );
        EXPECT_TRUE( r.arrived ) << c.target;
        EXPECT_EQ( 0, r.turns ) << c.target;
        EXPECT_GE( r.side_dashes, 1 ) << c.target;
        EXPECT_LE( r.cycles, 4 ) << c.target;
        EXPECT_LT( r.rest_pos.dist( c.target ), 1.0 ) << c.target;
    }
}

// After one step, a stop dash leaves less speed than decay alone would, both with forward dashes
// only and with all dash directions.
TEST( StopDashRun, LeavesLessSpeedThanDrifting )
{
    struct Case {
        Vector2D vel;
        double body;
    };
    const Case cases[] = {
        { Vector2D( 0.5, 0.0 ), 0.0 },
        { Vector2D( -0.4, 0.1 ), 0.0 },
        { Vector2D( 0.2, 0.6 ), 30.0 },
        { Vector2D( 0.0, -0.3 ), 90.0 },
    };
    for ( const bool omni : { false, true } )
    {
        // DashAngles exists only during the omni pass and is destroyed when the pointer goes out
        // of scope, before the next pass.
        std::unique_ptr< DashAngles > angles( omni ? new DashAngles : nullptr );
        for ( const Case & c : cases )
        {
            Scene s;
            s.self_vel = c.vel;
            s.self_body = c.body;
            s.ball_pos = Vector2D( -40.0, 30.0 );
            SkillFixture f;
            f.run( s, []( PlayerAgent * a )
                   { return Body_StopDash( true ).execute( a ); } );
            ServerModel model( s );
            model.step( f.command );
            // drift is the speed after one cycle with no dash: the current speed times the decay.
            const double drift = c.vel.length() * defaultPlayerType().playerDecay();
            // The dash must beat the drift by more than 0.01.
            EXPECT_LT( model.self_vel.length(), drift - 0.01 ) << c.vel << " omni " << omni;
        }
    }
}

// avoidGoalPost changes the target only when the player is near a post that blocks the way.
TEST( GoToPoint, AvoidGoalPostDetoursOnlyAroundANearPostInTheWay )
{
    // The post centre sits 0.06 outside half the goal width, at x = -52.44.
    const double post_y = ServerParam::instance().goalWidth() * 0.5 + 0.06;
    const Vector2D post( -52.44, post_y );
    // The player keeps r + 0.1 from the post centre.
    const double r = defaultPlayerType().playerSize() + 0.26;

    struct Case {
        const char * what;
        Vector2D self;
        double body;
        Vector2D target;
        Vector2D expected;
    };
    // The detour goes to the side the body is turned toward: -10 degrees gives -y, and 10 degrees
    // gives +y. At the lower post the detour goes to +y, toward the middle of the goal.
    const Case cases[] = {
        { "far away", Vector2D( -40.0, 7.0 ), 0.0, Vector2D( -54.0, post_y ), Vector2D( -54.0, post_y ) },
        // 1.8 m off: beyond the plain sum of the radius and a cycle's run,
        // within it squared
        { "near, post in the way, body turned right", post + Vector2D( 1.8, 0.0 ), -10.0, Vector2D( -54.0, post_y ),
          post + Vector2D( 0.0, -( r + 0.1 ) ) },
        { "near, post in the way, body turned left", post + Vector2D( 1.8, 0.0 ), 10.0, Vector2D( -54.0, post_y ),
          post + Vector2D( 0.0, r + 0.1 ) },
        { "near, way clear", post + Vector2D( 1.0, 0.0 ), 0.0, Vector2D( -50.0, 0.0 ), Vector2D( -50.0, 0.0 ) },
        { "the other post", Vector2D( -51.0, -post_y ), 0.0, Vector2D( -54.0, -post_y ),
          Vector2D( -52.44, -post_y + r + 0.1 ) },
    };

    for ( const Case & c : cases )
    {
        Scene s;
        s.self_pos = c.self;
        s.self_body = c.body;
        s.ball_pos = Vector2D( 0.0, 0.0 );
        Body_GoToPoint2010 skill( c.target, 0.5, 100.0 );
        SkillFixture f;
        // Only avoidGoalPost is called and no command is checked; the result is read back through
        // targetPoint.
        f.run( s, [&]( PlayerAgent * a )
               { skill.avoidGoalPost( a ); return true; } );
        EXPECT_NEAR( c.expected.x, skill.targetPoint().x, 1e-6 ) << c.what;
        EXPECT_NEAR( c.expected.y, skill.targetPoint().y, 1e-6 ) << c.what;
    }
}
