// The team player's decision of one cycle: which part acts, by play mode and situation, and the generator it plans with.
#include "sample_player.h"

#include "chain_action/chain_search_cache.h"
#include "chain_action/installed_action_generator.h"
#include "strategy.h"

#include "support/decide_fixture.h"
#include "support/finishes_within.h"
#include "support/scene_fixture.h"
#include "support/skill_fixture.h"
#include "support/team_strategy.h"

#include <dova/action/kick_table.h>
#include <dova/action/soccer_intention.h>
#include <dova/common/audio_memory.h>
#include <dova/common/basic_client.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/formation/formation.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_command.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using dova::AngleDeg;
using dova::Vector2D;
using dova_test::DecideFixture;
using dova_test::DecidingPlayer;
using dova_test::Decision;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::Scene;
using dova_test::SceneFixture;
using dova_test::ScenePlayer;

namespace {

// the server's parameters as the process starts, before any test changes them
const std::string DEFAULT_SERVER_PARAMS = dova::ServerParam::instance().toMessageString();

//! the process-wide state the decision reads, set as a game starts (the caches and latches start as a process has them)
class SamplePlayerDecide
    : public ::testing::Test {
protected:
    // Tests below change the server parameters process-wide, so each test starts again from the
    // ones read at process start. The default player type and the kick tables are computed from
    // those parameters, so they are rebuilt only after the parse; rebuilding them first would keep
    // the previous test's values.
    void SetUp() override
    {
        ASSERT_TRUE( dova::ServerParam::instance().parse( DEFAULT_SERVER_PARAMS.c_str(), 14.0 ) );
        dova::PlayerTypeSet::instance().rebuildDefaultType();
        dova::KickTable::instance().createTables();
        // Every test decides with the team's formations, so home positions and role names come
        // from them.
        ASSERT_TRUE( dova_test::use_team_formations() );
    }
};

//! what a generator offers in the state, and after each first action what may follow it
std::vector< std::string >
offers( const ActionGenerator & g,
        const dova::WorldModel & wm )
{
    // A step is formatted as its description, target number and target point to three decimals;
    // snprintf cuts off anything beyond the buffer.
    const auto text = []( const ChainStep & step,
                          const char * prefix )
    {
        char buf[128];
        std::snprintf( buf, sizeof( buf ), "%s%s to %d at (%.3f, %.3f)", prefix, step.action->description(),
                       step.action->targetPlayerUnum(), step.action->targetPoint().x, step.action->targetPoint().y );
        return std::string( buf );
    };

    std::vector< std::string > result;
    std::vector< ChainStep > first;
    // The first actions are generated from the predicted state of the world, with an empty path
    // behind them.
    g.generate( &first, PredictState( wm ), wm, {} );
    for ( const ChainStep & step : first )
    {
        result.push_back( text( step, "" ) );
        std::vector< ChainStep > next;
        // Each first action's resulting state, with that step as the path, yields what may follow
        // it. Only these two levels are listed.
        g.generate( &next, *step.state, wm, { step } );
        for ( const ChainStep & n : next ) result.push_back( text( n, "  then " ) );
    }
    // Each first action comes right before its follow-ups, so comparing two lists also compares
    // the order the generator gives.
    return result;
}

Scene
scene( const char * play_mode,
       const Vector2D & self_pos,
       const double self_body,
       const Vector2D & ball_pos,
       const int age = 0 )
{
    Scene s;
    s.play_mode = play_mode;
    s.self_pos = self_pos;
    s.self_body = self_body;
    s.ball_pos = ball_pos;
    s.age = age;
    return s;
}

//! the scene with our number unum (or theirs) standing at pos, facing body
Scene
with_player( Scene s,
             const bool ours,
             const int unum,
             const Vector2D & pos,
             const double body = 0.0 )
{
    // The player goes to our list or to theirs depending on ours. The scene is taken by value and
    // returned, so calls nest to add several players, as the rows below do.
    ScenePlayer p;
    p.unum = unum;
    p.pos = pos;
    p.body = body;
    ( ours ? s.teammates : s.opponents ).push_back( p );
    return s;
}

//! the scene with the self's tackle still in effect for cycles
Scene
tackling( Scene s,
          const int cycles )
{
    // This sets how many cycles the self stays held by its own tackle; the frozen row uses 5.
    s.tackle_expires = cycles;
    return s;
}

//! the scene with the self's neck turned by neck from its body
Scene
with_neck( Scene s,
           const double neck )
{
    s.self_neck = neck;
    return s;
}

//! the numbers after the command's name: "(move -3.5 -13)" gives { -3.5, -13 }
std::vector< double >
arguments( const std::string & body )
{
    // Reading starts at the first space. With no space, find gives npos, std::min clamps it to the
    // size, the text is empty and no values come back. Example: "(move -3.5 -13)" leaves " -3.5
    // -13)", read as -3.5 and -13, and the ")" stops the loop.
    std::istringstream is( body.substr( std::min( body.size(), body.find( ' ' ) ) ) );
    std::vector< double > values;
    for ( double v; is >> v; ) values.push_back( v );
    return values;
}

//! the direction the body faces after a turn command of the decision, from a stop
double
facing_after( const Decision & d,
              const double body_before )
{
    // The turn's first argument is added to the earlier body direction as if the whole turn took
    // effect; a body command without arguments leaves the direction unchanged. Example: body 90
    // with "(turn -170)" gives -80.
    const std::vector< double > a = arguments( d.body );
    return AngleDeg::normalize( body_before + ( a.empty() ? 0.0 : a[0] ) );
}

//! the angle between two directions, 0 to 180
double
between( const double a,
         const double b )
{
    // Example: 170 and -170 differ by 340, which normalizes to -20, so the result is 20.
    return std::fabs( AngleDeg::normalize( a - b ) );
}

//! a plan under way that turns the body by 37 degrees every cycle
class TurnIntention
    : public dova::SoccerIntention {
public:
    // The intention never finishes, so the player keeps it as the plan under way. Each cycle it
    // turns by 37, which the row checks as "(turn 37)".
    bool finished( dova::PlayerAgent * ) override { return false; }
    bool execute( dova::PlayerAgent * agent ) override { return agent->doTurn( 37.0 ); }
};

//! renames the role of a position in a formation while it lives
class RenamedRole {
private:
    // The formation is held through its shared pointer, so the new name is seen by any decision
    // made while this object lives.
    const dova::Formation::Ptr M_formation;
    const int M_unum;
    const std::string M_saved;

public:
    // The old name is read in the initializer list, before the body sets the new one.
    RenamedRole( const dova::Formation::Ptr & formation,
                 const int unum,
                 const std::string & name )
        : M_formation( formation ),
          M_unum( unum ),
          M_saved( formation->roleName( unum ) )
    {
        M_formation->setRoleName( M_unum, name );
    }

    // Putting the saved name back lets later rows and tests see the formation as it was.
    ~RenamedRole() { M_formation->setRoleName( M_unum, M_saved ); }

    // The class is not copyable, so exactly one object restores the name.
    RenamedRole( const RenamedRole & ) = delete;
    RenamedRole & operator=( const RenamedRole & ) = delete;
};

}  // namespace

TEST_F( SamplePlayerDecide, ThePlayerPlansWithTheInstalledGenerators )
{
    // our number 7 with the ball 20 m before their goal: passes, dribbles and shots after them
    PlanScene s;
    s.self_pos = Vector2D( 20.0, 0.0 );
    s.ball_pos = Vector2D( 20.5, 0.0 );
    s.teammates.push_back( PlanPlayer( 9, Vector2D( 33.0, 6.0 ) ) );
    s.teammates.push_back( PlanPlayer( 11, Vector2D( 28.0, -10.0 ) ) );
    s.opponents.push_back( PlanPlayer( 2, Vector2D( 40.0, 12.0 ) ) );
    s.opponents.push_back( PlanPlayer( 3, Vector2D( 40.0, -12.0 ) ) );
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );

    // makeActionGenerator is called on a const player, before any decision has run.
    const SamplePlayer player;
    const ActionGenerator::ConstPtr players = player.makeActionGenerator();
    ASSERT_NE( nullptr, players );
    // The installed generator must offer something, so the equality below cannot pass with two
    // empty lists.
    const std::vector< std::string > installed = offers( *make_installed_action_generator(), wm );
    ASSERT_FALSE( installed.empty() );
    // Both generators must give the same offers in the same order with the same numbers,
    // follow-ups of every first action included.
    EXPECT_EQ( installed, offers( *players, wm ) );
}

TEST_F( SamplePlayerDecide, WhichPartActsByPlayModeAndSituation )
{
    typedef std::function< void( DecidingPlayer & ) > Before;
    typedef std::function< void( const Decision & ) > Check;
    const Before none = nullptr;
    const Check nothing_more = []( const Decision & ) {};
    const std::string ANY = "?";

    // The move's two arguments must equal number 7's home position from the strategy, within 0.01.
    const Check moves_home = []( const Decision & d )
    {
        const Vector2D home = Strategy::instance().homePosition( 7 );
        const std::vector< double > at = arguments( d.body );
        ASSERT_EQ( 2U, at.size() ) << d.body;
        EXPECT_NEAR( home.x, at[0], 0.01 ) << d.body;
        EXPECT_NEAR( home.y, at[1], 0.01 ) << d.body;
    };
    const Check shoots_into_the_goal = []( const Decision & d )
    {
        // from the ball at (40.6, 0), 11.9 m before the goal line
        const double dir = AngleDeg::DEG2RAD * arguments( d.body ).at( 1 );
        // The kick's second argument is its direction, and 11.9 x tan(direction) is how far from
        // the centre the ball crosses the line; it must stay within half the goal width. Example:
        // 20 degrees gives 11.9 x 0.364, about 4.3 m.
        EXPECT_LT( std::fabs( 11.9 * std::tan( dir ) ), 0.5 * dova::ServerParam::instance().goalWidth() ) << d.body;
    };
    const Check kicks_hard_at_the_goal_centre = []( const Decision & d )
    {
        const std::vector< double > kick = arguments( d.body );
        // The row's self stands at (10, 0) facing 0, so full power with a direction within 1
        // degree of the body aims straight at the goal centre.
        EXPECT_DOUBLE_EQ( 100.0, kick.at( 0 ) ) << d.body;
        EXPECT_NEAR( 0.0, kick.at( 1 ), 1.0 ) << d.body;
    };
    const Check dashes_ahead = []( const Decision & d )
    { EXPECT_GT( arguments( d.body ).at( 0 ), 0.0 ) << d.body; };

    const Before plan_under_way = []( DecidingPlayer & p )
    { p.setIntention( new TurnIntention ); };
    // The audio memory gets a heard pass naming 9 and 7 with the point (5, 5), stamped with the
    // current time so it counts as heard this cycle. From the self at the origin that point lies
    // at 45 degrees, which the row checks.
    const Before pass_heard_now = []( DecidingPlayer & p )
    { p.world().audioMemoryPtr()->setPass( 9, 7, Vector2D( 5.0, 5.0 ), p.world().time() ); };

    // The ball lies 0.6 m in front of the self at the centre, which faces it; several rows build
    // on this scene.
    const Scene with_the_ball = scene( "play_on", Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ) );

    struct Row {
        const char * what;
        bool goalie;
        Scene scene;
        Before before;
        std::string body;  //!< the body command's name; empty: none registered; ANY: not checked
        // searched records whether the chain search ran this cycle; it is false for every case
        // that ends before the search.
        bool searched;
        Check check;
    } const rows[] = {
        // the ball is not in play: the placement, and nothing plans
        { "before kick-off: the move to the kick-off place", false,
          scene( "before_kick_off", Vector2D( -30.0, 20.0 ), 0.0, Vector2D( 0.0, 0.0 ) ), none, "move", false, moves_home },
        { "after a goal: as before kick-off", false,
          scene( "goal_r_1", Vector2D( -30.0, 20.0 ), 0.0, Vector2D( 0.0, 0.0 ) ), none, "move", false, moves_home },

        // the preprocessing cases that end the cycle before the search
        { "frozen by a tackle, the ball at the feet: only looks", false, tackling( with_the_ball, 5 ), none, "", false,
          []( const Decision & d )
          {
              // While the tackle holds, no body command is registered; the decision only turns the
              // neck and narrows the view.
              EXPECT_TRUE( d.turn_neck );
              EXPECT_EQ( "narrow", d.view );
          } },
        { "self lost: the emergency turn", false,
          scene( "play_on", Vector2D( -10.0, 0.0 ), 0.0, Vector2D( 0.0, 0.0 ), 20 ), none, "turn", false,
          []( const Decision & d )
          { EXPECT_EQ( "(turn 60)", d.body ); } },
        { "ball unseen for 7 cycles by a field player: searches it", false,
          scene( "play_on", Vector2D( -10.0, 0.0 ), 0.0, Vector2D( 0.0, 10.0 ), 7 ), none, "turn", false, nothing_more },
        { "ball unseen for 7 cycles by the goalie: plays on", true,
          scene( "play_on", Vector2D( -45.0, 0.0 ), 0.0, Vector2D( -30.0, 10.0 ), 7 ), none, ANY, true, nothing_more },
        { "alone before their goal: the shot", false,
          scene( "play_on", Vector2D( 40.0, 0.0 ), 0.0, Vector2D( 40.6, 0.0 ) ), none, "kick", false, shoots_into_the_goal },
        { "a plan under way: its step", false,
          scene( "play_on", Vector2D( -10.0, 0.0 ), 0.0, Vector2D( 0.0, 0.0 ) ), plan_under_way, "turn", false,
          []( const Decision & d )
          { EXPECT_EQ( "(turn 37)", d.body ); } },
        { "an opponent at the ball: the forced kick at their goal", false,
          with_player( scene( "play_on", Vector2D( 10.0, 0.0 ), 0.0, Vector2D( 10.6, 0.0 ) ), false, 9,
                       Vector2D( 11.1, 0.3 ), 180.0 ),
          none, "kick", false, kicks_hard_at_the_goal_centre },
        { "a pass to the self heard now: to the heard point", false,
          with_player( scene( "play_on", Vector2D( 0.0, 0.0 ), 0.0, Vector2D( -20.0, 0.0 ) ), true, 9,
                       Vector2D( -20.5, 0.0 ) ),
          pass_heard_now, "turn", false,
          []( const Decision & d )
          { EXPECT_NEAR( 45.0, facing_after( d, 0.0 ), 1.0 ) << d.body; } },

        // nothing urgent: the search, then the role in play-on
        { "play-on with the ball: the role plays it", false, with_player( with_the_ball, true, 9, Vector2D( 15.0, 5.0 ) ),
          none, "kick", true, nothing_more },

        // set plays: the set-play behaviour, not the role
        { "our kick-in, the kicker at the ball: turns to it and waits", false,
          scene( "kick_in_l", Vector2D( 10.0, -33.0 ), 90.0, Vector2D( 10.0, -34.0 ) ), none, "turn", true,
          []( const Decision & d )
          { EXPECT_LT( between( facing_after( d, 90.0 ), -90.0 ), 5.0 ) << d.body; } },
        { "their kick-in near the ball: turns away to its place", false,
          scene( "kick_in_r", Vector2D( 10.0, -30.0 ), 90.0, Vector2D( 10.0, -34.0 ) ), none, "turn", true,
          []( const Decision & d )
          { EXPECT_GT( between( facing_after( d, 90.0 ), -90.0 ), 90.0 ) << d.body; } },

        // the penalty shoot-out: the penalty behaviour, for the goalie too
        { "their penalty, a field player: ahead to its place in the line, the neck straight", false,
          with_neck( scene( "penalty_setup_r", Vector2D( -2.0, 10.0 ), -90.0, Vector2D( -42.0, 0.0 ) ), 30.0 ), none,
          "dash", true,
          [dashes_ahead]( const Decision & d )
          {
              dashes_ahead( d );
              // Along with the dash the neck is turned, away from the 30 degrees it started at.
              EXPECT_TRUE( d.turn_neck );
          } },
        { "their penalty, our goalie: ahead to its wait point", true,
          scene( "penalty_setup_r", Vector2D( -50.0, 0.0 ), 0.0, Vector2D( -42.0, 0.0 ) ), none, "dash", true,
          dashes_ahead },
    };

    for ( const Row & r : rows )
    {
        SCOPED_TRACE( r.what );
        // Each row gets a fresh fixture, goalie or not, so nothing from one decision carries into
        // the next.
        DecideFixture f( r.goalie );
        const Decision d = f.decide( r.scene, r.before );
        // Rows marked ANY check only the search flag and their own check.
        if ( r.body != ANY )
        {
            EXPECT_EQ( r.body, d.body_name ) << d.body;
        }
        EXPECT_EQ( r.searched, d.searched );
        // No row in this table is meant to stop the client.
        EXPECT_TRUE( f.client().isServerAlive() );
        // The row's own check then reads the full command text.
        r.check( d );
    }
}

TEST_F( SamplePlayerDecide, WithoutARoleThePlayerStopsInEveryModeThatMakesOne )
{
    const struct {
        const char * what;
        bool goalie;
        Scene scene;
        bool stops;
    } rows[] = {
        { "before kick-off: the placement, no role", false,
          scene( "before_kick_off", Vector2D( -30.0, 20.0 ), 0.0, Vector2D( 0.0, 0.0 ) ), false },
        { "play-on", false, scene( "play_on", Vector2D( -10.0, 10.0 ), 0.0, Vector2D( 20.0, -20.0 ) ), true },
        { "their kick-in", false, scene( "kick_in_r", Vector2D( -10.0, 10.0 ), 0.0, Vector2D( 20.0, -34.0 ) ), true },
        { "their penalty, the goalie", true,
          scene( "penalty_setup_r", Vector2D( -50.0, 0.0 ), 0.0, Vector2D( -42.0, 0.0 ) ), true },
    };

    for ( const auto & r : rows )
    {
        SCOPED_TRACE( r.what );
        DecideFixture f( r.goalie );
        // The pointer is held outside the hook so the renamed role outlives the hook and lasts
        // through the decision itself.
        std::unique_ptr< RenamedRole > renamed;
        const Decision d = f.decide( r.scene, [&]( DecidingPlayer & p )
                                     {
                                         // the formation the decision will take
                                         Strategy::instance().updateForCycle( p.world() );
                                         // The hook updates the strategy and selects the formation
                                         // as the decision will, so the rename lands on the
                                         // formation the decision uses.
                                         const dova::Formation::Ptr formation = Strategy::instance().selectFormation( p.world() );
                                         ASSERT_NE( nullptr, formation );
                                         renamed.reset( new RenamedRole( formation, f.unum, "NoSuchRole" ) ); } );
        // The name is put back at once, before the checks, because the formation stays shared with
        // every later row and test.
        renamed.reset();

        // The exact stop message with the player's number is compared verbatim and must appear
        // exactly once.
        const std::string stop = "T: " + std::to_string( f.unum ) + " Error. Role is not registerd.\nExit ...\n";
        if ( r.stops )
        {
            // A mode that needs the role reports the unknown name, registers no body command,
            // stops the client and marks the player as stopped on error.
            EXPECT_NE( std::string::npos, d.error_text.find( "unsupported role name [NoSuchRole]" ) ) << d.error_text;
            const std::size_t at = d.error_text.find( stop );
            EXPECT_NE( std::string::npos, at ) << d.error_text;
            EXPECT_EQ( std::string::npos, d.error_text.find( stop, at + 1 ) ) << "once: " << d.error_text;
            EXPECT_EQ( "", d.body );
            EXPECT_FALSE( f.client().isServerAlive() );
            EXPECT_TRUE( f.player().stoppedOnError() );
        }
        else
        {
            // Before kick-off the placement moves the player without asking for the role, so there
            // is no error and the client keeps running.
            EXPECT_EQ( "", d.error_text );
            EXPECT_EQ( "move", d.body_name ) << d.body;
            EXPECT_TRUE( f.client().isServerAlive() );
            EXPECT_FALSE( f.player().stoppedOnError() );
        }
    }
}

namespace {

//! the server's parameters as the process starts them, then the message's; the default type and the kick tables follow
::testing::AssertionResult
server_params_in_effect( const char * message )
{
    // The defaults are parsed first, so each message applies on top of them and not on top of the
    // message before it.
    dova::ServerParam & SP = dova::ServerParam::instance();
    if ( ! SP.parse( DEFAULT_SERVER_PARAMS.c_str(), 14.0 ) ) return ::testing::AssertionFailure() << "defaults not read";
    if ( ! SP.parse( message, 14.0 ) ) return ::testing::AssertionFailure() << "not read: " << message;
    // A message that leaves the parameters equal to the defaults fails here, so the test cannot
    // silently run on the defaults.
    if ( SP.toMessageString() == DEFAULT_SERVER_PARAMS )
    {
        return ::testing::AssertionFailure() << "not in effect: " << message;
    }
    // The default type and the kick tables are computed from the parameters, so they are rebuilt
    // only after the parse.
    dova::PlayerTypeSet::instance().rebuildDefaultType();
    dova::KickTable::instance().createTables();
    return ::testing::AssertionSuccess();
}

}  // namespace

// Values a server may be started with that no game uses: a body that
// hardly turns, a ball that never slows, speeds and reaches far beyond the
// pitch. With the ball at the feet every planner runs; each must end, and
// the player still registers a body command.
TEST_F( SamplePlayerDecide, FarFetchedParametersStillGiveACommandInTime )
{
    const char * const params[] = {
        "(server_param (maxmoment 1e-06))",
        "(server_param (inertia_moment 1e9) (player_decay 1))",
        "(server_param (player_decay 0))",
        "(server_param (ball_speed_max 1e9))",
        "(server_param (ball_decay 1))",
        "(server_param (kickable_margin 1e9))",
        "(server_param (dash_power_rate 1e9))",
        "(server_param (goal_width 1e9))",
    };
    // A lambda run at once builds the scene, so it can be const with the self already moving.
    const Scene moving = [&]()
    {
        Scene s = scene( "play_on", Vector2D( 0.0, 0.0 ), 90.0, Vector2D( 0.3, 0.5 ) );
        s.self_vel = Vector2D( 0.4, 0.3 );
        return s;
    }();
    const struct {
        const char * what;
        Scene scene;
    } scenes[] = {
        { "alone before their goal", scene( "play_on", Vector2D( 40.0, 0.0 ), 0.0, Vector2D( 40.6, 0.0 ) ) },
        { "pressed in midfield", with_player( with_player( scene( "play_on", Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ) ),
                                                           false, 9, Vector2D( 2.5, 1.0 ), 180.0 ),
                                              true, 10, Vector2D( 12.0, -6.0 ) ) },
        { "pressed before our goal", with_player( scene( "play_on", Vector2D( -45.0, 5.0 ), 180.0, Vector2D( -45.6, 5.0 ) ),
                                                  false, 9, Vector2D( -47.0, 4.0 ), 0.0 ) },
        { "moving and facing away", moving },
    };

    for ( const char * p : params )
    {
        // This is an ASSERT, so a message that cannot be put in effect stops the test before any
        // scene runs on the wrong parameters.
        ASSERT_TRUE( server_params_in_effect( p ) );

        for ( const auto & s : scenes )
        {
            const std::string what = std::string( p ) + ", " + s.what;
            // Each pair of parameters and scene gets a fresh field-player fixture.
            DecideFixture f;
            Decision d;
            // finishes_within bounds the decision by the given limit and names the pair in what,
            // so a planner that never ends is reported with its case.
            dova_test::finishes_within( 120, what, [&]()
                                        { d = f.decide( s.scene ); } );
            // An empty body would mean no body command was registered.
            EXPECT_NE( "", d.body ) << what;
        }
    }
}

/*
  A ball that never slows (decay 1) or stops at once (decay 0), and players
  likewise: every sum of a decaying series the decisions plan with takes
  them, so each decision registers a body command with finite numbers.
*/
TEST_F( SamplePlayerDecide, DecaysOfNoneAndAllGiveFiniteCommands )
{
    const char * const params[] = {
        "(server_param (ball_decay 1))",
        "(server_param (ball_decay 0))",
        "(server_param (player_decay 1))",
        "(server_param (player_decay 0))",
    };
    // The scene is taken by value and returned with the ball's velocity set, so this nests like
    // with_player.
    const auto moving_ball = []( Scene s,
                                 const Vector2D & vel )
    {
        s.ball_vel = vel;
        return s;
    };
    const struct {
        const char * what;
        bool goalie;
        Scene scene;
    } scenes[] = {
        { "the goalie, a shot coming", true,
          moving_ball( scene( "play_on", Vector2D( -50.0, 0.0 ), 0.0, Vector2D( -30.0, 6.0 ) ), Vector2D( -2.2, -0.4 ) ) },
        { "the goalie off its line, a long shot coming", true,
          moving_ball( scene( "play_on", Vector2D( -45.0, 0.0 ), 0.0, Vector2D( 0.0, 0.0 ) ), Vector2D( -2.0, 0.0 ) ) },
        { "the goalie, the ball rolling in their half", true,
          moving_ball( scene( "play_on", Vector2D( -48.0, 0.0 ), 0.0, Vector2D( 10.0, -5.0 ) ), Vector2D( -1.0, 0.2 ) ) },
        { "the ball at the feet, a teammate ahead", false,
          with_player( with_player( scene( "play_on", Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ) ),
                                    true, 10, Vector2D( 15.0, -6.0 ) ),
                       false, 4, Vector2D( 6.0, 3.0 ), 180.0 ) },
        { "off the ball, a pass rolling by", false,
          moving_ball( with_player( scene( "play_on", Vector2D( 0.0, 0.0 ), 0.0, Vector2D( -10.0, 8.0 ) ),
                                    false, 8, Vector2D( -14.0, 6.0 ) ),
                       Vector2D( 1.8, -0.6 ) ) },
    };

    for ( const char * p : params )
    {
        // As above, each decay is applied on top of the defaults, with the derived tables rebuilt.
        ASSERT_TRUE( server_params_in_effect( p ) );

        for ( const auto & s : scenes )
        {
            const std::string what = std::string( p ) + ", " + s.what;
            // The goalie column chooses the fixture, so the goalie's scenes are decided as the
            // goalie.
            DecideFixture f( s.goalie );
            Decision d;
            dova_test::finishes_within( 120, what, [&]()
                                        { d = f.decide( s.scene ); } );
            EXPECT_NE( "", d.body ) << what;
            // The text itself is checked because reading numbers back with >> may stop at a
            // non-finite value, and arguments would then simply leave it out.
            EXPECT_EQ( std::string::npos, d.body.find( "nan" ) ) << what << ": " << d.body;
            EXPECT_EQ( std::string::npos, d.body.find( "inf" ) ) << what << ": " << d.body;
            // Every number that does parse must be finite.
            for ( const double a : arguments( d.body ) )
            {
                EXPECT_TRUE( std::isfinite( a ) ) << what << ": " << d.body;
            }
        }
    }
}
