// The shared set-play rules, the set-play dispatcher and the positioning at the opponents' set plays.
#include "bhv_go_to_static_ball.h"
#include "bhv_set_play.h"
#include "bhv_set_play_indirect_free_kick.h"
#include "intention_wait_after_set_play_kick.h"
#include "set_play_scene.h"

#include "support/debug_log_capture.h"

#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace set_play_test;
using dova_test::BodyCommand;
using dova_test::ServerModel;
using dova_test::ServerParamRestorer;

namespace {

// Changes one parameter in the global ServerParam by parsing a one-entry server_param message; the
// change outlives the call, so any test that uses it keeps a ServerParamRestorer alive.
void
set_server_param( const std::string & name,
                  const std::string & value )
{
    // For the name half_time and the value 150, the message reads (server_param (half_time 150)).
    const std::string msg = "(server_param (" + name + " " + value + "))";
    dova::ServerParam::instance().parse( msg.c_str(), 14.0 );
}

//! who of our field players sees itself as the kicker
std::vector< int >
kickers( const std::string & play_mode,
         const Vector2D & ball,
         const TeamPositions & places )
{
    // Each field player, numbers 2 to 11, is asked on its own with a fixture built for it; the
    // goalie is left out, and the numbers come back in ascending order.
    std::vector< int > result;
    for ( int unum = 2; unum <= 11; ++unum )
    {
        SkillFixture f( false, {}, unum );
        // Every player sees the same ball and the same team positions, and only the self number
        // changes, so a player claims the kick only from its own view of those places.
        run_with_strategy( f, team_scene( play_mode, ball, unum, places ),
                           []( dova::PlayerAgent * a )
                           { return Bhv_SetPlay::isSelfKicker( a ); } );
        // result holds the lambda's return, which is isSelfKicker for this player.
        if ( f.result ) result.push_back( unum );
    }
    return result;
}

}  // namespace

// The player whose home position is nearest walks up to the ball; while it
// does, it alone sees itself as the kicker.
TEST( SetPlayKicker, ExactlyOneFieldPlayerKicks )
{
    // One case for each kind of dead ball of ours, spread over the pitch: the centre, our half, a
    // touchline, a corner, our goal area and near their goal.
    const struct {
        const char * play_mode;
        Vector2D ball;
    } cases[] = {
        { "free_kick_l", Vector2D( 10.0, 5.0 ) },
        { "free_kick_l", Vector2D( -25.0, -20.0 ) },
        { "kick_in_l", Vector2D( -20.0, 34.0 ) },
        { "corner_kick_l", Vector2D( 52.5, -34.0 ) },
        { "goal_kick_l", Vector2D( -47.0, 9.16 ) },
        { "indirect_free_kick_l", Vector2D( 40.0, 10.0 ) },
    };
    for ( const auto & c : cases )
    {
        // The nearest home is found first, and then that player alone is moved next to the ball,
        // 1.5 m back and 0.5 m aside; ball (10, 5) puts it at (8.5, 5.5).
        TeamPositions places = home_positions( c.play_mode, c.ball );
        const int nearest = nearest_field_player( places, c.ball );
        places[nearest] = c.ball + Vector2D( -1.5, 0.5 );

        const std::vector< int > k = kickers( c.play_mode, c.ball, places );
        // ASSERT rather than EXPECT, because with no kicker the front() below would read an empty
        // vector.
        ASSERT_EQ( 1u, k.size() ) << c.play_mode;
        EXPECT_EQ( nearest, k.front() ) << c.play_mode;
    }
}

// Two home positions within 5 % of each other: the nearer player by real
// distance kicks; when those are within 5 % too, each decides by its own
// distance against the nearest teammate it knows, and both may kick.
TEST( SetPlayKicker, HomeTieIsDecidedByRealDistance )
{
    // The ball is placed where the current formation gives two near-equal home distances; the
    // ASSERT below stops the test if it no longer does.
    const Vector2D ball( -38.0, 0.0 );
    const TeamPositions homes = home_positions( "free_kick_l", ball );

    int a = 2, b = 3;
    // A single pass keeps the nearest home in a and the runner-up in b; a new nearest pushes the
    // old a into b.
    for ( int u = 2; u <= 11; ++u )
    {
        if ( homes[u].dist( ball ) < homes[a].dist( ball ) )
        {
            b = a;
            a = u;
        }
        else if ( u != a && homes[u].dist( ball ) < homes[b].dist( ball ) )
        {
            b = u;
        }
    }
    // After this, a is the nearer of the two.
    if ( homes[b].dist( ball ) < homes[a].dist( ball ) ) std::swap( a, b );
    // The tie holds when a's distance is at least 95 % of b's; with b at 20 m, a must lie at 19 m
    // or more.
    ASSERT_GE( homes[a].dist( ball ), 0.95 * homes[b].dist( ball ) )
        << "the formation no longer puts two home positions equally near this ball";

    // Only a and b are moved. In case one, a stands 8.49 m away and b 2 m away, so b kicks. In
    // case three both stand 3 m away, so both may kick.
    const struct {
        const char * what;
        Vector2D a_pos, b_pos;
        bool a_kicks, b_kicks;
    } cases[] = {
        { "the second nearest home stands nearer", ball + Vector2D( 6.0, 6.0 ), ball + Vector2D( 0.0, 2.0 ), false, true },
        { "the nearest home stands nearer", ball + Vector2D( 0.0, -2.0 ), ball + Vector2D( 6.0, 6.0 ), true, false },
        { "both as near", ball + Vector2D( 0.0, -3.0 ), ball + Vector2D( 0.0, 3.0 ), true, true },
    };
    for ( const auto & c : cases )
    {
        // A fresh copy for each case, so the moves in one case do not carry into the next.
        TeamPositions places = homes;
        places[a] = c.a_pos;
        places[b] = c.b_pos;
        const std::vector< int > k = kickers( "free_kick_l", ball, places );
        // A count of one asks whether that number is among the kickers.
        EXPECT_EQ( c.a_kicks, std::count( k.begin(), k.end(), a ) == 1 ) << c.what;
        EXPECT_EQ( c.b_kicks, std::count( k.begin(), k.end(), b ) == 1 ) << c.what;
        // The total must match as well, so no third player claims the kick.
        EXPECT_EQ( static_cast< std::size_t >( c.a_kicks + c.b_kicks ), k.size() ) << c.what;
    }
}

// Even with a field player 0.5 m from the ball, no one claims the kick after our goalie's catch.
TEST( SetPlayKicker, AfterOurGoalieCaughtTheBallNoFieldPlayerKicks )
{
    const Vector2D ball( -47.0, 3.0 );
    TeamPositions places = home_positions( "goalie_catch_ball_l", ball );
    places[nearest_field_player( places, ball )] = ball + Vector2D( 0.5, 0.0 );
    EXPECT_TRUE( kickers( "goalie_catch_ball_l", ball, places ).empty() );
}

// The kicker stalls while we lead by one goal in the last 500 cycles of normal
// time, but never once the referee is about to drop the ball.
TEST( SetPlayDelay, LeadingLateInTheGameStallsUntilTheDropNears )
{
    ServerParamRestorer restore;

    // Runs two cycles on one fixture. The first runs under a goal mode so the score is recorded;
    // the second runs as our free kick, aged cycles_into_set_play.
    const auto delay = []( const char * goal, const int cycles_into_set_play, const bool late )
    {
        SkillFixture f;
        Scene s;
        s.self_pos = Vector2D( 0.0, 0.0 );
        s.ball_pos = Vector2D( 0.5, 0.0 );
        // goal_l_1 puts us one goal ahead, and goal_r_1 puts them ahead.
        s.play_mode = goal;
        f.run( s, []( dova::PlayerAgent * )
               { return true; } );
        // normal time ends 500 cycles after cycle_limit
        const long now = f.cycle() + 1 + cycles_into_set_play;
        // late puts the end of normal time 500 cycles away, inside the stalling window; otherwise
        // it is 1000 cycles away, outside it.
        const long end = ( late ? now + 500 : now + 1000 );
        set_server_param( "half_time", std::to_string( end / 20 ) );
        set_server_param( "nr_normal_halfs", "2" );
        s.play_mode = "free_kick_l";
        // age tells the behaviour how long the free kick has been running.
        s.age = cycles_into_set_play;
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_SetPlay::shouldDelayKick( a ); } );
        return f.result;
    };

    // The stall ends two cycles before the drop: at age drop - 3 it still stalls, and at drop - 2
    // it no longer does.
    const int drop = dova::ServerParam::instance().dropBallTime();
    EXPECT_TRUE( delay( "goal_l_1", 10, true ) );
    EXPECT_TRUE( delay( "goal_l_1", drop - 3, true ) );
    EXPECT_FALSE( delay( "goal_l_1", drop - 2, true ) );
    // The same age without the late end gives no stall, and neither does the opponents' lead in
    // the next case.
    EXPECT_FALSE( delay( "goal_l_1", 10, false ) );
    EXPECT_FALSE( delay( "goal_r_1", 10, true ) );
}

TEST( SetPlayDashPower, FullAtOurSetPlayAndSavingWhenRunningBackAtTheirs )
{
    // home positions of a free kick at the centre spot: nobody is deep in our half
    const Vector2D ball( 0.0, 0.0 );
    const TeamPositions homes = home_positions( "free_kick_l", ball );
    const dova::ServerParam & SP = dova::ServerParam::instance();
    // staminaIncMax of the default player type scales the saving powers below.
    const double inc_max = dova_test::defaultPlayerType().staminaIncMax();
    const double full = SP.staminaMax();

    // At our free kick, and 10 m past home toward positive x at theirs, the power is full. At 10 m
    // short of home at theirs, it is 1.5 × staminaIncMax with full stamina and 0.9 × staminaIncMax
    // × (0.5 − recoverDecThr) with half stamina.
    const struct {
        const char * play_mode;
        double self_dx;  // from the home position
        double stamina;
        double power;
    } cases[] = {
        { "free_kick_l", -10.0, full, SP.maxDashPower() },
        { "free_kick_r", 10.0, full, SP.maxDashPower() },
        { "free_kick_r", -10.0, full, inc_max * 1.5 },
        { "free_kick_r", -10.0, 0.5 * full, inc_max * 0.9 * ( 0.5 - SP.recoverDecThr() ) },
    };
    for ( const auto & c : cases )
    {
        SkillFixture f;
        Scene s;
        s.play_mode = c.play_mode;
        s.ball_pos = ball;
        // Number 7's home from the same formation, shifted along x by self_dx.
        s.self_pos = homes[7] + Vector2D( c.self_dx, 0.0 );
        s.self_stamina = c.stamina;
        // Starts negative, so a power that is never written fails the comparison.
        double power = -1.0;
        run_with_strategy( f, s, [&]( dova::PlayerAgent * a )
                           {
                               power = Bhv_SetPlay::dashPowerForSetPlay( a );
                               return true; } );
        EXPECT_NEAR( c.power, power, 1.0e-6 ) << c.play_mode << ' ' << c.self_dx << ' ' << c.stamina;
    }
}

// A target behind the ball is reached around the circle the rules keep free,
// on the side the target lies; a target in the clear is kept.
TEST( SetPlayAvoidCircle, DetoursRoundTheBallOnTheTargetsSide )
{
    const Vector2D ball( 0.0, 0.0 );
    // The rules' 9.15 m plus the player's size; a detour point should lie 1 m beyond this.
    const double radius = 9.15 + dova_test::defaultPlayerType().playerSize();
    // Each target lies 15 m past the ball from a self at (-20, 0), so the straight way crosses the
    // circle except in the clear case; a target at y 0 is sent to negative y.
    const struct {
        const char * what;
        Vector2D self, target;
        int side;  // 0: kept; +1 detour at positive y, -1 at negative
    } cases[] = {
        { "in the clear", Vector2D( -20.0, 0.0 ), Vector2D( -15.0, 12.0 ), 0 },
        { "a little left behind the ball", Vector2D( -20.0, 0.0 ), Vector2D( 15.0, 2.0 ), 1 },
        { "a little right behind the ball", Vector2D( -20.0, 0.0 ), Vector2D( 15.0, -2.0 ), -1 },
        { "exactly behind the ball", Vector2D( -20.0, 0.0 ), Vector2D( 15.0, 0.0 ), -1 },
    };
    for ( const auto & c : cases )
    {
        SkillFixture f;
        Scene s;
        s.play_mode = "free_kick_r";
        s.ball_pos = ball;
        s.self_pos = c.self;
        Vector2D point;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   point = Bhv_SetPlay::get_avoid_circle_point( a->world(), c.target );
                   return true; } );
        // A kept target must come back unchanged; the checks below apply only to detours.
        if ( c.side == 0 )
        {
            EXPECT_NEAR( 0.0, point.dist( c.target ), 1.0e-9 ) << c.what;
            continue;
        }
        // The detour lies 1 m outside the circle, on the target's side of the x axis.
        EXPECT_NEAR( radius + 1.0, point.dist( ball ), 1.0e-6 ) << c.what;
        EXPECT_GT( point.y * c.side, 0.0 ) << c.what;
        // the way to the detour point does not cross the circle
        const dova::Circle2D circle( ball, radius );
        // intersection gives the number of points the segment shares with the circle; zero means
        // the straight way from the self to the detour stays outside it.
        EXPECT_EQ( 0, circle.intersection( dova::Segment2D( c.self, point ), nullptr, nullptr ) ) << c.what;
    }
}

TEST( SetPlayAvoidCircle, NearTheCornerFlagTheSweepStopsAtTheFieldsEdge )
{
    // every detour point round a ball at the corner lies outside the field
    // limits or is blocked, so the target is returned
    SkillFixture f;
    Scene s;
    s.play_mode = "corner_kick_r";
    s.ball_pos = Vector2D( -52.5, 34.0 );
    s.self_pos = Vector2D( -52.0, 20.0 );
    const Vector2D target( -52.0, 37.0 );
    // The capture collects the TEAM log lines written during the run; contains reads them below.
    dova_test::DebugLogCapture log( dova::Logger::TEAM );
    Vector2D point;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               point = Bhv_SetPlay::get_avoid_circle_point( a->world(), target );
               return true; } );
    EXPECT_TRUE( log.contains( "out of field" ) );
    // The bounds are 4 m past the 52.5 by 34 pitch, so the point may lie off the pitch, but not
    // far off.
    EXPECT_LT( std::fabs( point.x ), 56.5 + 1.0e-9 );
    EXPECT_LT( std::fabs( point.y ), 38.0 + 1.0e-9 );
}

TEST( GoToStaticBall, StandsBehindTheBallLookingAlongTheKick )
{
    // Player and ball touch at this distance, so a self at -touch on the x axis stands right
    // behind the ball for a kick at 0 degrees.
    const double touch = dova_test::defaultPlayerType().playerSize() + dova::ServerParam::instance().ballSize();
    // The 20-degree case puts the self 0.35 rad round the ball from straight behind; like a far
    // self, it walks to the sub-target 2 m behind the ball on the kick line. The kick-in self
    // stands beside the ball, body along the -90 degree kick, and counts as ready.
    const struct {
        const char * what;
        Vector2D self;
        double body;
        double kick_angle;
        const char * step;  // empty: ready, nothing done
    } cases[] = {
        { "ready at the ball", Vector2D( -touch, 0.0 ), 0.0, 0.0, "" },
        { "far away", Vector2D( -10.0, 5.0 ), 0.0, 0.0, "go to sub-target(-2.0, 0.0)" },
        { "at the ball, looking 20 degrees off", Vector2D( -touch * std::cos( 0.35 ), touch * std::sin( 0.35 ) ), -20.0, 0.0,
          "go to sub-target(-2.0, 0.0)" },
        { "behind the ball, body turned away", Vector2D( -1.0, 0.0 ), 90.0, 0.0, "turn to ball" },
        { "behind the ball, facing it", Vector2D( -1.0, 0.0 ), 0.0, 0.0, "dash to ball" },
        { "kick-in from the line", Vector2D( 0.0, touch ), -90.0, -90.0, "" },
    };
    for ( const auto & c : cases )
    {
        Scene s;
        s.play_mode = "free_kick_l";
        s.ball_pos = Vector2D( 0.0, 0.0 );
        s.self_pos = c.self;
        s.self_body = c.body;
        SkillFixture f;
        dova_test::DebugLogCapture log( dova::Logger::TEAM );
        f.run( s, [&]( dova::PlayerAgent * a )
               { return Bhv_GoToStaticBall( c.kick_angle ).execute( a ); } );
        const std::string text = log.text();
        // An empty step means ready: the behaviour returns false, sends no command and writes no
        // log line.
        if ( std::string( c.step ).empty() )
        {
            EXPECT_FALSE( f.result ) << c.what;
            EXPECT_EQ( "", f.command.name ) << c.what;
            EXPECT_EQ( std::string::npos, text.find( "src/bhv_go_to_static_ball" ) ) << c.what;
        }
        else
        {
            EXPECT_TRUE( f.result ) << c.what;
            // The expected step must follow the behaviour's log prefix exactly.
            EXPECT_NE( std::string::npos, text.find( std::string( "src/bhv_go_to_static_ball: " ) + c.step ) ) << c.what << '\n'
                                                                                                               << text;
            // Whatever the step, walking up never kicks.
            EXPECT_NE( "kick", f.command.name ) << c.what;
        }
    }
}

TEST( GoToStaticBall, WalksUpAndStopsReadyWithoutTouchingTheBall )
{
    // The self starts 4 m past the ball in x and 4 m below it in y, body turned 90 degrees, so it
    // must go round to the side of smaller x.
    Scene s;
    s.play_mode = "free_kick_l";
    s.ball_pos = Vector2D( 10.0, 10.0 );
    s.self_pos = Vector2D( 14.0, 6.0 );
    s.self_body = 90.0;
    SkillFixture f;
    f.run( s, []( dova::PlayerAgent * a )
           { return Bhv_GoToStaticBall( 0.0 ).execute( a ); } );
    // ServerModel applies each command, and toScene feeds the new state into the next run.
    ServerModel m( s );
    int cycles = 0;
    // The walk ends when the behaviour reports ready by returning false; 40 cycles is only a cap,
    // and the check after the loop fails if the cap was reached.
    while ( f.result && cycles < 40 )
    {
        ASSERT_NE( "kick", f.command.name );
        m.step( f.command );
        m.toScene( s );
        ++cycles;
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_GoToStaticBall( 0.0 ).execute( a ); } );
    }
    EXPECT_FALSE( f.result );
    EXPECT_LT( m.self_pos.x, m.ball_pos.x );
    EXPECT_LT( std::fabs( ( m.ball_pos - m.self_pos ).angle().degree() ), 15.0 );
    EXPECT_TRUE( m.kickable() );
    // The ball must not have moved even 1e-9 m, so no command pushed it.
    EXPECT_NEAR( 0.0, m.ball_pos.dist( Vector2D( 10.0, 10.0 ) ), 1.0e-9 );
}

TEST( WaitAfterSetPlayKick, WatchesTheBallUntilItIsOutOfReach )
{
    const double kickable = dova_test::defaultKickableArea();
    // Half the kickable area keeps the ball in reach, and 3 m puts it out of reach; an opponent
    // 0.5 m past the ball ends the wait even while the ball is in reach.
    const struct {
        const char * what;
        Vector2D ball;
        bool opponent_at_ball;
        bool finished;
    } cases[] = {
        { "ball still in reach", Vector2D( kickable * 0.5, 0.0 ), false, false },
        { "ball gone", Vector2D( 3.0, 0.0 ), false, true },
        { "an opponent can kick it", Vector2D( kickable * 0.5, 0.0 ), true, true },
    };
    for ( const auto & c : cases )
    {
        Scene s;
        s.ball_pos = c.ball;
        if ( c.opponent_at_ball ) s.opponents.push_back( dova_test::scenePlayer( 9, c.ball + Vector2D( 0.5, 0.0 ) ) );
        SkillFixture f;
        IntentionWaitAfterSetPlayKick wait;
        bool finished = false;
        // finished is asked before execute in the same cycle; execute must return true in every
        // case and never kick.
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   finished = wait.finished( a );
                   return wait.execute( a ); } );
        EXPECT_EQ( c.finished, finished ) << c.what;
        EXPECT_TRUE( f.result ) << c.what;
        EXPECT_NE( "kick", f.command.name ) << c.what;
    }
}

// Which behaviour each dead-ball mode runs, told by what it writes to the log.
TEST( SetPlayDispatch, EachModeRunsItsBehaviour )
{
    // The two fouls near our goal differ only by 2 m in y, yet they run different behaviours; the
    // goalie case uses a goalie fixture.
    const struct {
        const char * what;
        bool goalie;
        const char * play_mode;
        Vector2D ball;
        const char * text;
    } cases[] = {
        { "their kick-off", false, "kick_off_r", Vector2D( 0.0, 0.0 ), "src/bhv_set_play: their set play." },
        { "their kick-in", false, "kick_in_r", Vector2D( 10.0, 34.0 ), "src/bhv_set_play: their set play." },
        { "their free kick", false, "free_kick_r", Vector2D( 10.0, 5.0 ), "src/bhv_set_play: their set play." },
        { "our goal kick", false, "goal_kick_l", Vector2D( -47.0, 9.0 ), "src/bhv_set_play_goal_kick: Bhv_SetPlayGoalKick" },
        { "their goal kick", false, "goal_kick_r", Vector2D( 47.0, 9.16 ), "src/bhv_their_goal_kick_move.cpp: doNormal" },
        { "our foul near their goal", false, "foul_charge_l", Vector2D( -40.0, 20.0 ),
          "src/bhv_set_play_indirect_free_kick.cpp: (get_avoid_circle_point)" },
        { "our foul wide of our area", false, "foul_charge_l", Vector2D( -40.0, 22.0 ), "src/bhv_set_play: their set play." },
        { "their back pass", false, "back_pass_r", Vector2D( 45.0, 5.0 ), "src/bhv_go_to_static_ball" },
        { "the goalie at their indirect free kick", true, "indirect_free_kick_r", Vector2D( -40.0, 5.0 ),
          "src/bhv_set_play_indirect_free_kick.cpp: (get_avoid_circle_point)" },
        { "our corner kick", false, "corner_kick_l", Vector2D( 52.5, 34.0 ), "go to sub-target(52.5, 36.0)" },
        { "our free kick", false, "free_kick_l", Vector2D( 10.0, 5.0 ), "go to sub-target(8.0, 5.0)" },
    };
    for ( const auto & c : cases )
    {
        SkillFixture f( c.goalie );
        Scene s;
        s.play_mode = c.play_mode;
        s.ball_pos = c.ball;
        // alone on the pitch, a field player takes our set plays itself
        s.self_pos = c.ball + Vector2D( -5.0, c.ball.y > 0.0 ? -5.0 : 5.0 );
        dova_test::DebugLogCapture log( dova::Logger::TEAM );
        run_with_strategy( f, s, []( dova::PlayerAgent * a )
                           { return Bhv_SetPlay().execute( a ); } );
        EXPECT_TRUE( log.contains( c.text ) ) << c.what << '\n'
                                              << log.text();
        EXPECT_TRUE( f.result ) << c.what;
        EXPECT_FALSE( f.command.name.empty() ) << c.what;
    }
}

// At the opponents' set plays every field player walks to its place, at
// least 11 m from the ball (on the circle when the home lies within it),
// inside the pitch and never through the circle the rules keep free.
TEST( TheirSetPlayMove, EveryPlayerKeepsAwayFromTheBallInsideThePitch )
{
    const struct {
        const char * play_mode;
        Vector2D ball;
    } cases[] = {
        { "free_kick_r", Vector2D( -5.0, 3.0 ) },
        { "free_kick_r", Vector2D( -40.0, 10.0 ) },
        { "kick_in_r", Vector2D( -20.0, -34.0 ) },
    };
    const double circle_r = 9.15;
    for ( const auto & c : cases )
    {
        const TeamPositions homes = home_positions( c.play_mode, c.ball );
        for ( int unum = 2; unum <= 11; ++unum )
        {
            SkillFixture f( false, {}, unum );
            Scene s;
            s.play_mode = c.play_mode;
            s.ball_pos = c.ball;
            // start 12 m from the ball on the far side of it: the way back crosses the circle
            s.self_pos = c.ball + ( c.ball - homes[unum] ).scaledToLength( 12.0 );
            // A start beyond |y| 33 is replaced by one 12 m from the ball along x, on the side
            // away from home, and 1 m inward; kick-in ball (-20, -34) gives y -33.
            if ( std::fabs( s.self_pos.y ) > 33.0 )
            {
                s.self_pos = c.ball + Vector2D( homes[unum].x < c.ball.x ? 12.0 : -12.0, c.ball.y > 0.0 ? -1.0 : 1.0 );
            }
            // Facing home from the far side, a straight walk would pass through the circle around
            // the ball.
            s.self_body = ( homes[unum] - s.self_pos ).angle().degree();
            ServerModel m( s );
            int cycles = 0;
            // The smallest distance to the ball over all 120 cycles, so entering the circle in any
            // cycle is caught.
            double nearest = 1000.0;
            do
            {
                run_with_strategy( f, s, []( dova::PlayerAgent * a )
                                   { return Bhv_SetPlay().execute( a ); } );
                m.step( f.command );
                m.toScene( s );
                nearest = std::min( nearest, m.self_pos.dist( c.ball ) );
            } while ( ++cycles < 120 );

            const Vector2D & p = m.self_pos;
            // The player was never inside the 9.15 m circle during the walk.
            EXPECT_GT( nearest, circle_r ) << c.play_mode << " #" << unum;
            // At the end it is at least 9.5 m away: the 11 m distance less a 1.5 m tolerance.
            EXPECT_GT( p.dist( c.ball ), 11.0 - 1.5 ) << c.play_mode << " #" << unum << " at " << p.x << ' ' << p.y;
            // The player also ends inside the 52.5 by 34 pitch.
            EXPECT_LE( std::fabs( p.x ), 52.5 ) << c.play_mode << " #" << unum;
            EXPECT_LE( std::fabs( p.y ), 34.0 ) << c.play_mode << " #" << unum;
        }
    }
}

// At the opponents' indirect free kick near our goal a player squeezes toward
// our goal line, keeps its place once in our goal, and is otherwise pushed
// onto the circle around the ball before the shared detour rule applies.
TEST( IndirectFreeKickDefence, MovePointKeepsTheCircleFreeAndTheGoalMouthManned )
{
    // The third target lies 3 m from the ball, inside the circle, and is pushed out the same way
    // to 9.65 m, which is 0.5 m beyond the 9.15 m circle.
    const struct {
        const char * what;
        const char * play_mode;
        Vector2D ball, self, target;
        const char * text;  // written on the way
    } cases[] = {
        { "a back pass near our goal squeezes to the line", "back_pass_l", Vector2D( -47.0, 4.0 ), Vector2D( -30.0, 20.0 ),
          Vector2D( -50.0, 2.0 ), "adjust x (-51.3 2.0)" },
        { "already in our goal", "indirect_free_kick_r", Vector2D( -40.0, 10.0 ), Vector2D( -52.8, 1.0 ),
          Vector2D( -52.3, 2.0 ), "(get_avoid_circle_point) ok. already in our goal" },
        { "inside the circle", "indirect_free_kick_r", Vector2D( 0.0, 0.0 ), Vector2D( -20.0, 20.0 ), Vector2D( 0.0, 3.0 ),
          "circle contains target. adjusted=(0.00 9.65)" },
    };
    for ( const auto & c : cases )
    {
        SkillFixture f;
        Scene s;
        s.play_mode = c.play_mode;
        s.ball_pos = c.ball;
        s.self_pos = c.self;
        dova_test::DebugLogCapture log( dova::Logger::TEAM );
        Vector2D point;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   point = Bhv_SetPlayIndirectFreeKick::get_avoid_circle_point( a->world(), c.target );
                   return true; } );
        const std::string text = log.text();
        EXPECT_NE( std::string::npos, text.find( c.text ) ) << c.what << '\n'
                                                            << text;
        // Only the already-in-goal case checks the point, since there the target comes back
        // unchanged.
        if ( text.find( "already in our goal" ) != std::string::npos )
        {
            EXPECT_NEAR( 0.0, point.dist( c.target ), 1.0e-9 ) << c.what;
        }
    }
}

// Our goalie restarts play after its catch with its own free kick, which
// first moves it away from the ball's side.
TEST( SetPlayDispatch, OurGoalieRestartsAfterItsCatch )
{
    SkillFixture f( true );
    Scene s;
    // The goalie stands 0.4 m behind the ball, at y 5.
    s.self_pos = Vector2D( -48.0, 5.0 );
    s.ball_pos = Vector2D( -47.6, 5.0 );
    // a few cycles of play first: the catch is not a fresh one
    for ( int i = 0; i < 4; ++i )
    {
        f.run( s, []( dova::PlayerAgent * )
               { return true; } );
    }
    s.play_mode = "goalie_catch_ball_l";
    run_with_strategy( f, s, []( dova::PlayerAgent * a )
                       { return Bhv_SetPlay().execute( a ); } );
    EXPECT_TRUE( f.result );
    // The first action after the catch is a move. Its two values sit in power and dir: -37.5, and
    // -13.0, which is on the opposite side of y 0 from the ball.
    EXPECT_EQ( "move", f.command.name );
    EXPECT_NEAR( -37.5, f.command.power, 1.0e-6 );
    EXPECT_NEAR( -13.0, f.command.dir, 1.0e-6 );
}
