// The goalie's catch, clearing kick and move; the keepaway keeper and taker
#include "role_test_util.h"

#include "role_goalie.h"
#include "role_keepaway_keeper.h"
#include "role_keepaway_taker.h"
#include "bhv_goalie_basic_move.h"
#include "bhv_goalie_chase_ball.h"
#include "chain_action/bhv_chain_action.h"
#include "strategy.h"
#include "support/server_model.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_clear_ball2009.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using dova::Vector2D;
using dova_test::decide_once;
using dova_test::role_decision;
using dova_test::RoleScene;
using dova_test::scenePlayer;
using dova_test::Sent;

namespace {

//! the catch test's reach: the catchable area less its margin
double
catch_reach()
{
    // The 0.05 keeps the test's reach inside the server's catchable area, and the cases at reach
    // plus and minus 1.0e-6 expect the goalie's own catch limit to fall exactly here.
    return dova::ServerParam::instance().catchableArea() - 0.05;
}

/*!
  our goalie at (-48, 0) facing forward, the ball still at 1.2 m in front
  (catchable, not kickable), last played by them (their free kick before)
 */
RoleScene
catch_scene()
{
    RoleScene rs;
    rs.unum = 1;
    rs.goalie = true;
    rs.mode_before = "free_kick_r";
    rs.min_cycle = 20;  // past the catch ban of the game's start
    rs.scene.self_pos = Vector2D( -48.0, 0.0 );
    rs.scene.ball_pos = Vector2D( -46.8, 0.0 );
    // A single opponent well away from the ball; the clearing tests replace this list with
    // opponents_around.
    rs.scene.opponents = { scenePlayer( 9, Vector2D( -40.0, 6.0 ), 180.0 ) };
    return rs;
}

//! the goalie and the ball where a case puts them, d metres apart along x
void
place( RoleScene & rs,
       const Vector2D & ball,
       const double d )
{
    // The goalie stands d metres short of the ball along -x, so with the default body the ball is
    // straight ahead: place( rs, ( -36.2, 0 ), 1.2 ) puts him at ( -37.4, 0 ).
    rs.scene.ball_pos = ball;
    rs.scene.self_pos = ball - Vector2D( d, 0.0 );
}

bool
is_catch( const Sent & s )
{
    // rfind from position 0 only matches at the start, so this is a prefix test on the body
    // command.
    return s.body.rfind( "(catch", 0 ) == 0;
}

//! the body command of a decision's text, as the server reads it
dova_test::BodyCommand
body_command( const std::string & text )
{
    double a = 0.0, b = 0.0;
    const char * t = text.c_str();
    // The two-number dash is tried first: "(dash %lf)" also returns 1 on "(dash 100 180)", reading
    // only the power and dropping the direction.
    if ( std::sscanf( t, "(dash %lf %lf)", &a, &b ) == 2 ) return { "dash", a, b };
    if ( std::sscanf( t, "(dash %lf)", &a ) == 1 ) return { "dash", a, 0.0 };
    if ( std::sscanf( t, "(kick %lf %lf)", &a, &b ) == 2 ) return { "kick", a, b };
    if ( std::sscanf( t, "(turn %lf)", &a ) == 1 ) return { "turn", a, 0.0 };
    // A catch carries its angle in dir with zero power; any text matching none of these patterns
    // yields a default BodyCommand.
    if ( std::sscanf( t, "(catch %lf)", &a ) == 1 ) return { "catch", 0.0, a };
    return {};
}

//! the clearing direction in the scene
double
clear_direction( const RoleScene & rs )
{
    // 1000 lies outside every expected direction, so a decision that never reaches the lambda
    // fails the comparison instead of passing by chance.
    double dir = 1000.0;
    decide_once( rs, [&]( dova::PlayerAgent * a )
                 { dir = RoleGoalie::clearDirection( a->world() ); } );
    return dir;
}

//! opponents 10 m from the ball at these directions
std::vector< dova_test::ScenePlayer >
opponents_around( const Vector2D & ball,
                  const std::vector< double > & dirs )
{
    std::vector< dova_test::ScenePlayer > opps;
    int unum = 1;
    for ( const double d : dirs )
    {
        // Numbers count up from 1 and every opponent faces 180; with the ball at ( -42, 5 ) a
        // direction of 0 puts one at ( -32, 5 ).
        opps.push_back( scenePlayer( unum++, ball + Vector2D::fromPolar( 10.0, d ), 180.0 ) );
    }
    return opps;
}

}  // namespace

TEST( GoalieRole, CatchesOnlyWhenEveryConditionHolds )
{
    const double reach = catch_reach();
    const struct {
        const char * what;
        std::function< void( RoleScene & ) > change;
        bool catches;
    } cases[] = {
        { "the plain case", []( RoleScene & ) {}, true },
        { "last kicked by a teammate", []( RoleScene & rs )
          { rs.mode_before = "free_kick_l"; },
          false },
        { "just beyond the penalty area's catch line", []( RoleScene & rs )
          { place( rs, Vector2D( -36.2, 0.0 ), 1.2 ); },
          false },
        { "just inside it", []( RoleScene & rs )
          { place( rs, Vector2D( -36.4, 0.0 ), 1.2 ); },
          true },
        { "beside the penalty area", []( RoleScene & rs )
          { place( rs, Vector2D( -45.0, 19.9 ), 1.2 ); },
          false },
        { "just inside its side", []( RoleScene & rs )
          { place( rs, Vector2D( -45.0, -19.75 ), 1.2 ); },
          true },
        { "just beyond the catch reach", [reach]( RoleScene & rs )
          { place( rs, Vector2D( -46.0, 0.0 ), reach + 1.0e-6 ); },
          false },
        { "just within it", [reach]( RoleScene & rs )
          { place( rs, Vector2D( -46.0, 0.0 ), reach - 1.0e-6 ); },
          true },
        { "a teammate can kick it", []( RoleScene & rs )
          { rs.scene.teammates = { scenePlayer( 2, rs.scene.ball_pos + Vector2D( 0.5, 0.3 ) ) }; },
          false },
        { "not the goalie", []( RoleScene & rs )
          { rs.goalie = false; rs.unum = 2; },
          false },
    };
    for ( const auto & c : cases )
    {
        // A fresh scene per case keeps one case's change out of the next.
        RoleScene rs = catch_scene();
        c.change( rs );
        const Sent s = decide_once( rs, role_decision< RoleGoalie >() );
        EXPECT_EQ( c.catches, is_catch( s ) ) << c.what << ": " << s;
    }
}

// The server bounds the catch's direction (to [-90, 90] relative to the
// body by default) and takes the ball only within the catch area turned
// there: a ball behind the goalie is caught only close to his side.
TEST( GoalieRole, CatchesOnlyABallTheBoundedCatchTakes )
{
    // What the goalie must do in each case: catch, or fall back to the kick or to the move.
    enum Path {
        CATCH,
        KICK,
        MOVE
    };
    const struct {
        const char * what;
        double body;
        double ball_dir;  //!< relative to the body
        double ball_dist;
        const char * announced;  //!< server_param items; "" for the defaults
        Path path;
    } cases[] = {
        { "in front", 0.0, 0.0, 1.2, "", CATCH },
        { "in front, the body turned", 60.0, -20.0, 1.6, "", CATCH },
        { "beside on the left", 0.0, 90.0, 1.5, "", CATCH },
        { "beside on the right", 0.0, -90.0, 1.5, "", CATCH },
        { "a little behind on the left", 0.0, 100.0, 1.9, "", CATCH },
        { "behind on the right, close", -30.0, -120.0, 0.45, "", CATCH },
        { "the shot that got behind him", 0.0, -167.8, 0.41, "", CATCH },
        // the kick and the move are what he does when he cannot catch
        { "behind on the left", 0.0, 150.0, 1.0, "", KICK },
        { "straight behind", 0.0, 180.0, 0.9, "", KICK },
        { "behind on the right, farther", 0.0, -160.0, 1.6, "", MOVE },
        { "beside, narrower bounds announced", 0.0, 90.0, 1.5, "(min_catch_angle -45)(max_catch_angle 45)", MOVE },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        // A restorer per case, so the narrower catch angles one case announces do not leak into
        // the cases after it.
        dova_test::ServerParamRestorer restore;
        if ( *c.announced )
        {
            // The announced items are wrapped as a server_param message and parsed as if the
            // server had sent them.
            ASSERT_TRUE( dova::ServerParam::instance().parse(
                ( std::string( "(server_param " ) + c.announced + ")" ).c_str(), 19.0 ) );
        }
        RoleScene rs = catch_scene();
        rs.scene.self_body = c.body;
        // The ball's direction is taken from the body: body 60 with ball_dir -20 and 1.6 m puts it
        // 1.6 m away at 40 degrees.
        rs.scene.ball_pos = rs.scene.self_pos + Vector2D::fromPolar( c.ball_dist, c.body + c.ball_dir );
        const Sent s = decide_once( rs, role_decision< RoleGoalie >() );
        // The server model, built from the same scene, judges whether the direction the goalie
        // sent would take the ball.
        const dova_test::ServerModel server( rs.scene );

        if ( c.path == CATCH )
        {
            double dir = 1000.0;
            ASSERT_EQ( 1, std::sscanf( s.body.c_str(), "(catch %lf)", &dir ) ) << s;
            // the server uses the direction sent, and it takes the ball
            EXPECT_GE( dir, dova::ServerParam::instance().minCatchAngle() ) << s;
            EXPECT_LE( dir, dova::ServerParam::instance().maxCatchAngle() ) << s;
            EXPECT_EQ( 1.0, server.catchProbability( dir ) ) << s;
            continue;
        }

        // no catch the server bounds could take it
        for ( double dir = -180.0; dir <= 180.0; dir += 0.5 )
        {
            ASSERT_EQ( 0.0, server.catchProbability( dir ) ) << dir;
        }
        RoleScene no_catch = rs;
        // The same scene with the ball last played by us is what the role decides when a catch is
        // ruled out, so it gives the expected kick.
        no_catch.mode_before = "free_kick_l";  // ours: never caught
        const Sent expected = ( c.path == KICK
                                    ? decide_once( no_catch, role_decision< RoleGoalie >() )
                                    : decide_once( rs, []( dova::PlayerAgent * a )
                                                   {
                                                       // For MOVE the expected decision repeats the
                                                       // chase-or-move choice directly, without the role's
                                                       // catch and kick checks.
                                                       if ( Bhv_GoalieChaseBall::shouldChase( a ) )
                                                           Bhv_GoalieChaseBall().execute( a );
                                                       else
                                                           Bhv_GoalieBasicMove().execute( a ); } ) );
        EXPECT_FALSE( is_catch( expected ) ) << expected;
        EXPECT_EQ( expected, s );
    }
}

// Shots at our goal, stepped through the server's rules: the goalie's
// every catch takes the ball, and he holds it before it crosses the line.
TEST( GoalieRole, CatchesAShotAtHisGoal )
{
    const struct {
        const char * what;
        Vector2D self;
        double body;
        Vector2D ball;
        Vector2D ball_vel;
    } cases[] = {
        { "at him from the front", Vector2D( -48.0, 0.0 ), 0.0, Vector2D( -30.0, 6.0 ), Vector2D( -2.0, -0.5 ) },
        { "past him into the near corner", Vector2D( -48.0, 0.0 ), 0.0, Vector2D( -36.0, 9.0 ), Vector2D( -1.6, -0.6 ) },
        // it comes within reach behind his side, where no catch takes it yet
        { "at his back", Vector2D( -48.0, 0.0 ), 170.0, Vector2D( -38.0, 1.0 ), Vector2D( -1.2, -0.05 ) },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        // Each shot starts without role state left over from the shot before.
        dova_test::reset_role_states();
        RoleScene rs = catch_scene();
        rs.scene.self_pos = c.self;
        rs.scene.self_body = c.body;
        rs.scene.ball_pos = c.ball;
        rs.scene.ball_vel = c.ball_vel;
        // One goalie and one server model persist over the loop, so what the goalie remembers and
        // the server's catch ban both carry from cycle to cycle.
        dova_test::RolePlayer goalie( rs );
        dova_test::ServerModel server( rs.scene );
        int catches = 0;
        // The run stops after 40 cycles, on a catch, or once the ball's x passes -52.5, the line
        // this test takes for the goal line.
        for ( int cycle = 0; cycle < 40 && ! server.caught && server.ball_pos.x > -52.5; ++cycle )
        {
            // The scene is rebuilt from the model each cycle, so the goalie decides on the stepped
            // positions and velocities.
            server.toScene( rs.scene );
            goalie.decide( rs.scene, role_decision< RoleGoalie >() );
            const dova_test::BodyCommand command = body_command( goalie.sent.body );
            if ( command.name == "catch" )
            {
                ++catches;
                // No catch may be sent while the model still counts a ban from an earlier one.
                EXPECT_EQ( 0, server.catch_ban ) << "cycle " << cycle << ": " << goalie.sent;
                EXPECT_EQ( 1.0, server.catchProbability( command.dir ) ) << "cycle " << cycle << ": " << goalie.sent;
                // the direction sent is the one the server uses
                EXPECT_EQ( server.boundedCatchDir( command.dir ), command.dir ) << "cycle " << cycle << ": " << goalie.sent;
            }
            server.step( command );
        }
        EXPECT_TRUE( server.caught ) << catches << " catches; the ball at " << server.ball_pos;
    }
}

TEST( GoalieRole, CatchesAgainOnlyAfterTheBan )
{
    // The same goalie decides on an unchanged scene each cycle: with a ban of 5 that is a catch,
    // four other commands, then a catch again.
    const int ban = dova::ServerParam::instance().catchBanCycle();
    dova_test::reset_role_states();
    const RoleScene rs = catch_scene();
    dova_test::RolePlayer goalie( rs );
    goalie.decide( rs.scene, role_decision< RoleGoalie >() );
    ASSERT_TRUE( is_catch( goalie.sent ) ) << goalie.sent;
    for ( int i = 1; i < ban; ++i )
    {
        goalie.decide( rs.scene, role_decision< RoleGoalie >() );
        EXPECT_FALSE( is_catch( goalie.sent ) ) << i << " cycles after: " << goalie.sent;
    }
    goalie.decide( rs.scene, role_decision< RoleGoalie >() );
    EXPECT_TRUE( is_catch( goalie.sent ) ) << ban << " cycles after: " << goalie.sent;
}

TEST( GoalieRole, KicksAKickableBallEvenWithATeammateOnIt )
{
    // Both modes, so the kick is expected whether the ball was last played by them or by us.
    for ( const char * mode_before : { "free_kick_r", "free_kick_l" } )
    {
        RoleScene rs = catch_scene();
        rs.mode_before = mode_before;
        place( rs, Vector2D( -42.0, 0.0 ), 0.6 );
        // The teammate stands 0.5 m beyond the ball, close enough to kick it too, yet the goalie
        // still kicks.
        rs.scene.teammates = { scenePlayer( 2, rs.scene.ball_pos + Vector2D( 0.5, 0.0 ), 180.0 ) };
        const Sent s = decide_once( rs, role_decision< RoleGoalie >() );
        EXPECT_EQ( 0u, s.body.rfind( "(kick", 0 ) ) << mode_before << ": " << s;
    }
}

TEST( GoalieRole, MovesWhenItCanNeitherCatchNorKick )
{
    RoleScene rs = catch_scene();
    // At ( 0, 10 ) the ball is far beyond both his catch and his kick, leaving the basic move as
    // the reference.
    rs.scene.ball_pos = Vector2D( 0.0, 10.0 );
    const Sent expected = decide_once( rs, []( dova::PlayerAgent * a )
                                       { Bhv_GoalieBasicMove().execute( a ); } );
    EXPECT_EQ( expected, decide_once( rs, role_decision< RoleGoalie >() ) );
}

TEST( GoalieRole, ClearsInTheFreeDirectionNearestStraightForward )
{
    // Opponents sit 10 m from this ball at the listed directions.
    const Vector2D ball( -42.0, 5.0 );
    const struct {
        const char * what;
        std::vector< double > opponent_dirs;
        double dir;
    } cases[] = {
        { "nobody about", {}, 0.0 },
        // sectors reaching 20 degrees either side: -20 to 20 are blocked
        { "one opponent straight ahead", { 0.0 }, -30.0 },
        { "ahead and a little to the left", { 0.0, -25.0 }, 30.0 },
        { "everything but -90 blocked: the default +90 stays",
          { -65.0, -35.0, -5.0, 25.0, 55.0, 85.0 },
          90.0 },
        { "everything blocked", { -90.0, -60.0, -30.0, 0.0, 30.0, 60.0, 90.0 }, 90.0 },
    };
    for ( const auto & c : cases )
    {
        RoleScene rs = catch_scene();
        place( rs, ball, 0.6 );
        // Each case's opponents replace the scene's default one, so only the listed directions are
        // blocked.
        rs.scene.opponents = opponents_around( ball, c.opponent_dirs );
        EXPECT_DOUBLE_EQ( c.dir, clear_direction( rs ) ) << c.what;
    }

    // an opponent within half a metre of the ball blocks nothing
    RoleScene close = catch_scene();
    place( close, ball, 0.6 );
    // 0.4 m straight ahead, inside the half metre that blocks nothing, so straight forward stays
    // free.
    close.scene.opponents = { scenePlayer( 9, ball + Vector2D( 0.4, 0.0 ), 180.0 ) };
    EXPECT_DOUBLE_EQ( 0.0, clear_direction( close ) );
}

TEST( GoalieRole, WithEveryDirectionBlockedClearsTowardTheBallsTouchLine )
{
    // Seven opponents 30 degrees apart with 20-degree sectors cover every direction from -110 to
    // 110.
    const std::vector< double > all = { -90.0, -60.0, -30.0, 0.0, 30.0, 60.0, 90.0 };
    const struct {
        double y;
        double dir;
    } cases[] = {
        { 5.0, 90.0 },
        { -5.0, -90.0 },
        { 0.0, 90.0 },  // on the centre line: toward +y
    };
    for ( const auto & c : cases )
    {
        const Vector2D ball( -42.0, c.y );
        RoleScene rs = catch_scene();
        place( rs, ball, 0.6 );
        rs.scene.opponents = opponents_around( ball, all );
        EXPECT_DOUBLE_EQ( c.dir, clear_direction( rs ) ) << c.y;
    }

    // a free -90 does not replace the default of +90
    const Vector2D ball( -42.0, -5.0 );
    RoleScene rs = catch_scene();
    place( rs, ball, 0.6 );
    // Sectors around -85 to 65 cover -105 to 85, so +90 stays free and -90 is blocked, yet -90 is
    // expected with the ball at y -5.
    rs.scene.opponents = opponents_around( ball, { -85.0, -55.0, -25.0, 5.0, 35.0, 65.0 } );
    EXPECT_DOUBLE_EQ( -90.0, clear_direction( rs ) );
}

// The role's decision is compared with two reference decisions, one intercepting and one going
// home, chosen by the reach cycles in each case.
TEST( KeepawayRoles, KeeperInterceptsWhenItIsAtMostOneCycleSlower )
{
    // a teammate about as near to the ball as the keeper, nobody on it
    RoleScene rs;
    rs.scene.self_pos = Vector2D( 0.0, 0.0 );
    rs.scene.ball_pos = Vector2D( 5.0, 0.0 );
    const auto intercept = []( dova::PlayerAgent * a )
    {
        // The intercept reference with the arguments and neck action the role's intercept branch
        // is expected to match.
        dova::Body_Intercept2009( true, Vector2D( 0.0, 0.0 ) ).execute( a );
        a->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    };
    const auto go_home = []( dova::PlayerAgent * a )
    {
        const Vector2D home = Strategy::instance().homePosition( a->world().self().unum() );
        // Going home within 0.5 m, or turning to the ball once already there.
        if ( ! dova::Body_GoToPoint2010( home, 0.5, 100.0, -1.0, 100, true, 15.0, false ).execute( a ) )
        {
            dova::Body_TurnToBall( 1 ).execute( a );
        }
        a->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    };

    const struct {
        double mate_x;
        int self_min;
        int mate_min;
        bool intercepts;
    } cases[] = {
        { 8.5, 5, 4, true },  // one cycle slower
        { 8.0, 5, 3, false },  // two cycles slower
        { 9.5, 5, 5, true },
        { 6.0, 5, 0, false },  // the teammate has it
    };
    for ( const auto & c : cases )
    {
        rs.scene.teammates = { scenePlayer( 8, Vector2D( c.mate_x, 0.0 ), 180.0 ) };
        // Asserting the reach cycles first ties each case's expectation to the numbers the
        // intercept table actually gives.
        int self_min = 0, mate_min = 0;
        decide_once( rs, [&]( dova::PlayerAgent * a )
                     {
                         self_min = a->world().interceptTable().selfReachCycle();
                         mate_min = a->world().interceptTable().teammateReachCycle(); } );
        ASSERT_EQ( c.self_min, self_min ) << c.mate_x;
        ASSERT_EQ( c.mate_min, mate_min ) << c.mate_x;
        const Sent role = decide_once( rs, role_decision< RoleKeepawayKeeper >() );
        const Sent by_intercept = decide_once( rs, intercept );
        const Sent by_going_home = decide_once( rs, go_home );
        // The two references must differ, else matching one would not tell which branch the role
        // took.
        ASSERT_NE( by_intercept, by_going_home ) << c.mate_x;
        EXPECT_EQ( c.intercepts ? by_intercept : by_going_home, role ) << "self " << self_min << " teammate " << mate_min;
    }
}

TEST( KeepawayRoles, KeeperAtHomeTurnsToTheBall )
{
    RoleScene rs;
    rs.scene.ball_pos = Vector2D( 20.0, 20.0 );
    rs.scene.teammates = { scenePlayer( 8, Vector2D( 19.5, 20.0 ), 180.0 ) };
    rs.scene.self_pos = Vector2D( 0.0, 0.0 );
    Vector2D home;
    decide_once( rs, [&]( dova::PlayerAgent * a )
                 { home = Strategy::instance().homePosition( a->world().self().unum() ); } );
    // 0.3 m from home is inside the 0.5 threshold passed to Body_GoToPoint2010, so the go-home
    // path turns to the ball instead of moving.
    rs.scene.self_pos = home + Vector2D( 0.3, 0.0 );
    const Sent turn = decide_once( rs, []( dova::PlayerAgent * a )
                                   {
                                       dova::Body_TurnToBall( 1 ).execute( a );
                                       a->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) ); } );
    EXPECT_EQ( 0u, turn.body.rfind( "(turn", 0 ) ) << turn;
    EXPECT_EQ( turn, decide_once( rs, role_decision< RoleKeepawayKeeper >() ) );
}

TEST( KeepawayRoles, KeeperWithTheBallPlaysOnlyTheChainAction )
{
    RoleScene rs;
    rs.scene.self_pos = Vector2D( 0.0, 0.0 );
    rs.scene.ball_pos = Vector2D( 0.5, 0.0 );
    // Whether the chain action acted decides whether the keeper's log must show the chain-action
    // line.
    bool acted = false;
    const Sent chain = decide_once( rs, [&]( dova::PlayerAgent * a )
                                    { acted = Bhv_ChainAction().execute( a ); } );
    std::string log;
    EXPECT_EQ( chain, decide_once( rs, role_decision< RoleKeepawayKeeper >(), &log ) );
    EXPECT_EQ( acted, log.find( "src/role_keepaway_keeper: (execute) do chain action" ) != std::string::npos ) << log;
}

TEST( KeepawayRoles, TakerClearsTheBallWhoeverElseHasIt )
{
    RoleScene rs;
    rs.scene.self_pos = Vector2D( 0.0, 0.0 );
    rs.scene.ball_pos = Vector2D( 0.5, 0.0 );
    // The ball 0.5 m ahead is in the taker's kick, and a teammate 0.3 m beyond it is on it too;
    // the taker still clears.
    rs.scene.teammates = { scenePlayer( 8, Vector2D( 0.8, 0.0 ), 180.0 ) };
    const Sent clear = decide_once( rs, []( dova::PlayerAgent * a )
                                    {
                                        dova::Body_ClearBall2009().execute( a );
                                        a->setNeckAction( new dova::Neck_ScanField() ); } );
    EXPECT_EQ( 0u, clear.body.rfind( "(kick", 0 ) ) << clear;
    EXPECT_EQ( clear, decide_once( rs, role_decision< RoleKeepawayTaker >() ) );

    // without the ball it always intercepts
    rs.scene.ball_pos = Vector2D( 5.0, 0.0 );
    const Sent intercept = decide_once( rs, []( dova::PlayerAgent * a )
                                        {
                                            dova::Body_Intercept2009( true ).execute( a );
                                            a->setNeckAction( new dova::Neck_TurnToBall() ); } );
    EXPECT_EQ( intercept, decide_once( rs, role_decision< RoleKeepawayTaker >() ) );
}
