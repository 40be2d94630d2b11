// The forwards: their bands by the ball's x and the opponents' name, the
// centre forward's attack area and the side forward's wide-ball intercept
#include "role_test_util.h"

#include "neck_offensive_intercept_neck.h"
#include "role_center_forward.h"
#include "role_side_forward.h"
#include "strategy.h"

#include "support/dash_settings.h"
#include "support/server_model.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/player/intercept_table.h>
#include <dova/common/server_param.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using dova::Vector2D;
using dova_test::behaviour;
using dova_test::decide_once;
using dova_test::role_decision;
using dova_test::RoleScene;
using dova_test::scenePlayer;
using dova_test::Sent;

namespace {

//! the home position of unum in the scene, as the decision sees it
Vector2D
home_in( const RoleScene & rs )
{
    // The home is read inside a decision, so it comes from the same set-up a role decision in this
    // scene would see.
    Vector2D home;
    decide_once( rs, [&]( dova::PlayerAgent * a )
                 { home = Strategy::instance().homePosition( a->world().self().unum() ); } );
    return home;
}

// Reference for the forwards' plain positioning; a role sending exactly these commands is classed
// Basic.
const auto basic_move = behaviour( []( dova::PlayerAgent * )
                                   { return Bhv_BasicMove(); } );

//! the attacker's run to the player's home with the forwards' flag
const auto attacker_move = behaviour( []( dova::PlayerAgent * a )
                                      { return Bhv_AttackerOffensiveMove(
                                            Strategy::instance().homePosition( a->world().self().unum() ),
                                            true ); } );

//! our forward (number unum) near its home, the ball alone at ball
RoleScene
forward_scene( const int unum,
               const Vector2D & ball,
               const std::string & their_team )
{
    // Each forward scene has a teammate on the ball, two defenders at x 20 and a third opponent at
    // (50, 0).
    RoleScene rs;
    rs.unum = unum;
    rs.their_team = their_team;
    rs.scene.ball_pos = ball;
    // a teammate on the ball, their line at x 20
    rs.scene.teammates = { scenePlayer( 6, ball + Vector2D( -0.5, 0.0 ) ) };
    rs.scene.opponents = { scenePlayer( 2, Vector2D( 20.0, -8.0 ), 180.0 ),
                           scenePlayer( 3, Vector2D( 20.0, 8.0 ), 180.0 ),
                           scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ) };
    // This is a placeholder so home_in can run a decision. The next line then puts the forward 3 m
    // behind its home and 2 m aside, so every move has somewhere to go.
    rs.scene.self_pos = Vector2D( -20.0, 0.0 );
    rs.scene.self_pos = home_in( rs ) + Vector2D( -3.0, 2.0 );
    rs.scene.self_body = 90.0;  // every move starts with a turn toward its own target
    return rs;
}

// The three outcomes expect_move tells apart. AttackArea has no reference of its own and means
// differing from both of the others.
enum class Move {
    Basic,
    Attacker,
    AttackArea
};

const char *
move_name( const Move m )
{
    return m == Move::Basic ? "basic move" : m == Move::Attacker ? "attacker's move"
                                                                 : "attack-area move";
}

//! which of the moves the forward's decision was
template < typename Role >
void
expect_move( const int unum,
             const double ball_x,
             const std::string & their_team,
             const Move expected )
{
    // The ball is always at y 10; only its x, the opponents' name and the number vary.
    const RoleScene rs = forward_scene( unum, Vector2D( ball_x, 10.0 ), their_team );
    const Sent role = decide_once( rs, role_decision< Role >() );
    const Sent basic = decide_once( rs, basic_move );
    const Sent attacker = decide_once( rs, attacker_move );
    const std::string what = std::string( move_name( expected ) ) + " at ball x " + std::to_string( ball_x )
                             + " against \"" + their_team + "\" by number " + std::to_string( unum );
    // Each expected move is also checked against the other reference, so a role matching both
    // cannot pass.
    switch ( expected )
    {
    case Move::Basic:
        EXPECT_EQ( basic, role ) << what;
        EXPECT_NE( attacker, role ) << what;
        break;
    case Move::Attacker:
        EXPECT_EQ( attacker, role ) << what;
        EXPECT_NE( basic, role ) << what;
        break;
    case Move::AttackArea:
        EXPECT_NE( attacker, role ) << what;
        EXPECT_NE( basic, role ) << what;
        break;
    }
}

}  // namespace

TEST( ForwardRoles, BandsStartFartherUpAgainstTheListedTeams )
{
    // Reading the rows: against the listed names the attacker's band starts above -10, basic at
    // -10 and attacker at 10. Against any other name it already covers -10. At -25 only the side
    // forward runs, and at -30 neither does.
    const struct {
        double ball_x;
        const char * team;
        Move centre;
        Move side;
    } cases[] = {
        { -10.0, "DUNKAR2012", Move::Basic, Move::Basic },
        { 10.0, "DUNKAR2012", Move::Attacker, Move::Attacker },
        { -10.0, "DUNKAR2013", Move::Basic, Move::Basic },
        { -10.0, "Quombaxilon", Move::Basic, Move::Basic },
        { -10.0, "", Move::Attacker, Move::Attacker },
        { -10.0, "Other", Move::Attacker, Move::Attacker },
        // the name is compared whole and case-sensitively
        { -10.0, "dunkar2012", Move::Attacker, Move::Attacker },
        { -10.0, "DUNKAR2012x", Move::Attacker, Move::Attacker },
        // the lower bound: strict for the centre forward only
        { -25.0, "", Move::Basic, Move::Attacker },
        { -30.0, "", Move::Basic, Move::Basic },
        // the attack areas start at 35 and 39
        { 36.0, "", Move::AttackArea, Move::Attacker },
        { 41.0, "", Move::AttackArea, Move::AttackArea },
    };
    // Both forwards see the same ball x and name: number 11 as the centre forward, number 9 as the
    // side forward.
    for ( const auto & c : cases )
    {
        expect_move< RoleCenterForward >( 11, c.ball_x, c.team, c.centre );
        expect_move< RoleSideForward >( 9, c.ball_x, c.team, c.side );
    }
}

TEST( ForwardRoles, CentreForwardInterceptsInTheAttackAreaLookingAtTheGoalArea )
{
    RoleScene rs;
    rs.unum = 11;
    rs.scene.self_pos = Vector2D( 40.0, 0.0 );
    rs.scene.view_mode = "high wide";
    rs.scene.ball_pos = Vector2D( 42.5, 0.0 );
    rs.scene.opponents = { scenePlayer( 3, Vector2D( 47.0, 1.0 ), 180.0 ) };

    // The premise is that self reaches the ball in 3 cycles and the nearest opponent in 5. If the
    // scene stops giving these numbers, the asserts end the test before the comparison.
    int self_min = 0, opp_min = 0;
    decide_once( rs, [&]( dova::PlayerAgent * a )
                 {
                     self_min = a->world().interceptTable().selfReachCycle();
                     opp_min = a->world().interceptTable().opponentReachCycle(); } );
    ASSERT_EQ( 3, self_min );
    ASSERT_EQ( 5, opp_min );

    // The expected output is the intercept, a switch to normal view and the neck turned to (46,
    // 7).
    const Sent expected = decide_once( rs, []( dova::PlayerAgent * a )
                                       {
                                           dova::Body_Intercept2009( true ).execute( a );
                                           a->setViewAction( new dova::View_Normal() );
                                           a->setNeckAction( new dova::Neck_TurnToPoint( Vector2D( 46.0, 7.0 ) ) ); } );
    // These confirm the expected commands really change the view away from high wide and turn the
    // neck, so the role is checked on both.
    EXPECT_EQ( "normal", expected.view );
    EXPECT_TRUE( expected.turn_neck );
    EXPECT_EQ( expected, decide_once( rs, role_decision< RoleCenterForward >() ) );
}

TEST( ForwardRoles, CentreForwardKeepsSixMetresOffTheBall )
{
    // the ball in the attack area near the home position, nobody else
    RoleScene rs;
    rs.unum = 11;
    rs.scene.ball_pos = Vector2D( 38.0, -2.0 );
    rs.scene.self_pos = Vector2D( 20.0, -10.0 );
    // Self starts at (20, -10). The assert checks the premise that the home lies inside the 6 m
    // circle round the ball.
    const Vector2D home = home_in( rs );
    ASSERT_LT( home.dist( rs.scene.ball_pos ), 6.0 );
    // a teammate with the ball: the forward does not intercept
    rs.scene.teammates = { scenePlayer( 8, rs.scene.ball_pos + Vector2D( -0.5, 0.0 ) ) };

    // onto the circle straight below or above the home, on the self's side
    const double dy = std::sqrt( 36.0 - std::pow( home.x - rs.scene.ball_pos.x, 2 ) );
    // dy puts the target exactly 6 m from the ball at the home's x, on the side self is on. For
    // example, a home x of 36 with the ball at x 38 gives dy = sqrt(36 - 4) ≈ 5.66 and a target y
    // of about -7.66.
    const Vector2D target( home.x, rs.scene.ball_pos.y - dy );
    // The threshold is a tenth of self's distance to the ball, but at least 0.5 m. Here (20, -10)
    // to (38, -2) is about 19.7 m, giving 1.97.
    const double dist_thr = std::max( 0.5, rs.scene.self_pos.dist( rs.scene.ball_pos ) * 0.1 );
    const Sent expected = decide_once( rs, [&]( dova::PlayerAgent * a )
                                       {
                                           dova::Body_GoToPoint2010( target, dist_thr, 100.0, -1.0, 5, true, 20.0, false ).execute( a );
                                           a->setNeckAction( new dova::Neck_TurnToLowConfTeammate() ); } );
    EXPECT_EQ( expected, decide_once( rs, role_decision< RoleCenterForward >() ) );
}

TEST( ForwardRoles, SideForwardGoesForAWideBallAfterTwentyFiveDecisions )
{
    const struct {
        int unum;
        Vector2D ball;
        bool starts;
    } cases[] = {
        { 9, Vector2D( -30.0, -22.0 ), true },
        { 10, Vector2D( -30.0, -22.0 ), false },  // number 10 waits on the other side
        { 10, Vector2D( -30.0, 22.0 ), true },
    };
    for ( const auto & c : cases )
    {
        // The wide-ball count outlives a single decision, so each case clears it first.
        dova_test::reset_role_states();
        RoleScene rs;
        rs.unum = c.unum;
        rs.scene.ball_pos = c.ball;
        // Self is at x -10, well up from the ball at x -30, halfway to the ball's side in y.
        rs.scene.self_pos = Vector2D( -10.0, c.ball.y * 0.5 );
        dova_test::RolePlayer player( rs );

        bool intention = false;
        // The probe runs no role. doIntention's result shows whether the earlier role decisions
        // left an intention to carry out.
        const auto probe = [&]( dova::PlayerAgent * a )
        { intention = a->doIntention(); };
        for ( int i = 1; i <= 24; ++i )
        {
            player.decide( rs.scene, role_decision< RoleSideForward >() );
        }
        // After 24 wide-ball decisions the count is 24 and there is no intention yet.
        EXPECT_EQ( 24, RoleSideForward::wideBallCount() );
        player.decide( rs.scene, probe );
        EXPECT_FALSE( intention ) << c.unum << " after 24 decisions";

        // the probe's cycle did not reach the role: the count goes on
        player.decide( rs.scene, role_decision< RoleSideForward >() );
        EXPECT_EQ( 25, RoleSideForward::wideBallCount() );
        player.decide( rs.scene, probe );
        // The 25th decision leaves an intention only for the forward on the ball's side: number 9
        // for y -22, number 10 for y 22.
        EXPECT_EQ( c.starts, intention ) << c.unum << " after 25 decisions";
    }
}

TEST( ForwardRoles, SideForwardsWideBallCountRestarts )
{
    dova_test::reset_role_states();
    RoleScene rs;
    rs.unum = 9;
    rs.scene.ball_pos = Vector2D( -30.0, -22.0 );
    rs.scene.self_pos = Vector2D( -10.0, -11.0 );
    dova_test::RolePlayer player( rs );

    const struct {
        const char * what;
        std::function< void( dova_test::Scene & ) > change;
    } resets[] = {
        { "ball inside |y| 20", []( dova_test::Scene & s )
          { s.ball_pos.y = -19.9; } },
        { "ball beyond x -25", []( dova_test::Scene & s )
          { s.ball_pos.x = -24.9; } },
        { "a teammate on the ball", []( dova_test::Scene & s )
          { s.teammates = { scenePlayer( 4, s.ball_pos + Vector2D( 0.5, 0.0 ) ) }; } },
    };
    // One player and base scene serve all three resets. Each starts from count 0, left by the
    // reset before it or by reset_role_states, so three decisions give exactly 3.
    for ( const auto & r : resets )
    {
        for ( int i = 0; i < 3; ++i )
        {
            player.decide( rs.scene, role_decision< RoleSideForward >() );
        }
        EXPECT_EQ( 3, RoleSideForward::wideBallCount() ) << r.what;
        dova_test::Scene other = rs.scene;
        r.change( other );
        // A single decision in the changed scene must drop the count to 0.
        player.decide( other, role_decision< RoleSideForward >() );
        EXPECT_EQ( 0, RoleSideForward::wideBallCount() ) << r.what;
    }
}

TEST( ForwardRoles, SideForwardsDashPowerInTheAttackArea )
{
    // the ball behind the forward, in front of their goal
    RoleScene rs;
    rs.unum = 9;
    rs.scene.ball_pos = Vector2D( 40.0, -20.0 );
    rs.scene.self_pos = Vector2D( 42.0, -10.0 );
    rs.scene.teammates = { scenePlayer( 8, Vector2D( 39.5, -20.0 ) ) };
    const dova::ServerParam & sp = dova::ServerParam::instance();

    // getAttackDashPower is called inside a decision so the world reflects the scene; the target
    // (45, -8) is the same each time.
    const auto power = [&]( const RoleScene & s )
    {
        double p = 0.0;
        decide_once( s, [&]( dova::PlayerAgent * a )
                     { p = RoleSideForward().getAttackDashPower( a, Vector2D( 45.0, -8.0 ) ); } );
        return p;
    };
    // With the ball behind self in x (40 against 42), the power is three quarters of the maximum.
    EXPECT_DOUBLE_EQ( 0.75 * sp.maxPower(), power( rs ) );

    // The ball moves ahead of self to x 43, and the teammate stays 0.5 m behind it; the power is
    // now the maximum.
    RoleScene ahead = rs;
    ahead.scene.ball_pos.x = 43.0;
    ahead.scene.teammates[0].pos.x = 42.5;
    EXPECT_DOUBLE_EQ( sp.maxPower(), power( ahead ) );

    // low stamina beyond x 30: the latch holds until the stamina is back
    RoleScene tired = rs;
    // Stamina is 400 above the effort-decrement threshold times staminaMax. With self at x 42,
    // beyond 30, the power falls to 0.6 of the player type's staminaIncMax.
    tired.scene.self_stamina = sp.effortDecThr() * sp.staminaMax() + 400.0;
    const double inc = dova_test::defaultPlayerType().staminaIncMax();
    EXPECT_DOUBLE_EQ( 0.6 * inc, power( tired ) );
}

// Just past their point with the ball at a teammate's feet behind them, the
// forwards step back at the power that keeps a pace of 0.3 m a cycle: sized
// by the backward dash the server runs, on servers with and without
// negative dash powers.
TEST( ForwardRoles, StepBackKeepsItsPace )
{
    // The restorer lives for the whole test, across every dash setting switched below.
    dova_test::ServerParamRestorer restore;
    const struct {
        const char * what;
        int unum;
        std::function< void( dova::PlayerAgent * ) > role;
        dova_test::Scene scene;
    } cases[] = {
        { "centre forward: its point 6 m off the ball, behind it",
          11,
          role_decision< RoleCenterForward >(),
          []
          {
              dova_test::Scene s = dova_test::ballScene( Vector2D( 36.4, 0.3 ), 0.0, Vector2D( 35.2, 0.0 ) );
              s.teammates = { scenePlayer( 8, Vector2D( 34.7, 0.0 ) ) };
              s.opponents = { scenePlayer( 2, Vector2D( 42.0, -5.0 ), 180.0 ),
                              scenePlayer( 3, Vector2D( 42.0, 5.0 ), 180.0 ),
                              scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ) };
              return s;
          }() },
        { "side forward: a marker on the far post moves its point behind it",
          9,
          role_decision< RoleSideForward >(),
          []
          {
              dova_test::Scene s = dova_test::ballScene( Vector2D( 45.5, 7.0 ), 0.0, Vector2D( 40.5, 6.5 ) );
              s.teammates = { scenePlayer( 8, Vector2D( 40.0, 6.5 ) ) };
              s.opponents = { scenePlayer( 2, Vector2D( 46.5, 0.5 ), 180.0 ),
                              scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ) };
              return s;
          }() },
    };
    // The backward step wanted per cycle, in metres.
    const double pace = 0.3;
    // Each dash setting changes the server parameters, and both cases run under every one.
    for ( const dova_test::DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        dova_test::useDashSetting( setting );
        for ( const auto & c : cases )
        {
            SCOPED_TRACE( c.what );
            // Formations and role state are set again before each case, so a previous case or
            // setting leaves nothing behind.
            ASSERT_TRUE( dova_test::use_team_formations() );
            dova_test::reset_role_states();
            // already stepping back at the pace: what a dash leaves of it
            dova_test::Scene scene = c.scene;
            // The starting velocity is what a 0.3 m step leaves after the decay, so the dash only
            // has to keep the pace, not start it.
            scene.self_vel = Vector2D( -pace * dova_test::defaultPlayerType().playerDecay(), 0.0 );

            dova_test::SkillFixture f( false, {}, c.unum );
            // The strategy is updated from the scene before the role decides. The one command the
            // decision sends ends up in f.command.
            f.run( scene, [&]( dova::PlayerAgent * a )
                   {
                       dova_test::update_strategy( a );
                       c.role( a );
                       return true; } );
            dova_test::ServerModel server( scene );
            // The server model applies that command to the scene and moves self as the server
            // would.
            server.step( f.command );

            if ( ! dova::ServerParam::instance().canDashBackward() )
            {
                // no dash moves it backward: it turns instead
                EXPECT_EQ( f.command.name, "turn" );
                // A turn is the whole expectation when backward dashes are off, so no position is
                // checked.
                continue;
            }
            ASSERT_EQ( f.command.name, "dash" );
            // Self must move exactly 0.3 m back in x, within 1e-5, and stay put in y.
            EXPECT_NEAR( server.self_pos.x - scene.self_pos.x, -pace, 1.0e-5 );
            EXPECT_NEAR( server.self_pos.y, scene.self_pos.y, 1.0e-6 );
        }
    }
}
