// The penalty shoot-out: who does what, the taker's shot and the goalie's defence.
#include "bhv_penalty_kick.h"

#include "support/minimal_agent.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/common/time_stamp.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/action_effector.h>
#include <dova/player/object_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::ScenePlayer;
using dova_test::SkillFixture;

namespace {

double
half_goal()
{
    return dova::ServerParam::instance().goalWidth() * 0.5;
}

void
set_server_param( const std::string & items )
{
    ASSERT_TRUE( dova::ServerParam::instance().parse( ( "(server_param " + items + ")" ).c_str(), 14.0 ) );
}

//! the same point to a nanometre
bool
same_point( const Vector2D & a,
            const Vector2D & b )
{
    return a.isValid() && b.isValid() && a.dist( b ) < 1.0e-9;
}

struct Target {
    bool found = false;
    Vector2D point = Vector2D::INVALID;
    double speed = 0.0;
};

//! our taker number 11 with the ball 0.5 in front of it
Target
shoot_target( const Vector2D & ball,
              const std::vector< ScenePlayer > & opponents )
{
    Scene s = dova_test::ballScene( ball - Vector2D( 0.5, 0.0 ), 0.0, ball, Vector2D( 0.0, 0.0 ), opponents );
    s.play_mode = "penalty_taken_l";
    SkillFixture f( false, {}, 11 );
    Target t;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            t.found = Bhv_PenaltyKick::getShootTarget( a, &t.point, &t.speed );
            return true; } );
    return t;
}


// ---------------------------------------------------------------------------
// A player that sees: the see messages are made from where things truly are
// on the server's pitch, so the player localises itself from the flags as in
// a game, whichever side it plays on and whichever way its frame is turned.

//! the server's names of the landmarks, in the object table's id order
std::vector< std::string >
landmark_names()
{
    std::vector< std::string > names = { "g l", "g r", "f c", "f c t", "f c b", "f l t", "f l b",
                                         "f r t", "f r b", "f p l t", "f p l c", "f p l b", "f p r t",
                                         "f p r c", "f p r b", "f g l t", "f g l b", "f g r t", "f g r b" };
    for ( const char * side : { "t", "b" } )
    {
        for ( const char * name : { "l 50", "l 40", "l 30", "l 20", "l 10", "0", "r 10", "r 20", "r 30",
                                    "r 40", "r 50" } )
        {
            names.push_back( std::string( "f " ) + side + " " + name );
        }
    }
    for ( const char * side : { "l", "r" } )
    {
        for ( const char * name : { "t 30", "t 20", "t 10", "0", "b 10", "b 20", "b 30" } )
        {
            names.push_back( std::string( "f " ) + side + " " + name );
        }
    }
    return names;
}

//! the server's rounding of a seen distance
double
quantize_dist( const double dist,
               const double qstep )
{
    const double d = std::exp( std::rint( std::log( dist + 1.0e-10 ) / qstep ) * qstep );
    return std::rint( d * 10.0 ) / 10.0;
}

//! what a player at self facing face (normal view) sees of the flags and the ball
std::string
see_message( const long cycle,
             const Vector2D & self,
             const double face,
             const Vector2D & ball )
{
    static const std::vector< std::string > names = landmark_names();
    const dova::ObjectTable table;
    std::ostringstream os;
    os << "(see " << cycle;
    const auto seen = [&]( const std::string & name,
                           const Vector2D & at,
                           const double qstep )
    {
        const Vector2D rel = at - self;
        const double dir = dova::AngleDeg::normalize( rel.angle().degree() - face );
        if ( std::fabs( dir ) > 45.0 ) return;
        os << " ((" << name << ") " << quantize_dist( rel.length(), qstep ) << ' ' << std::rint( dir ) << ')';
    };
    for ( const auto & mark : table.landmarkMap() )
    {
        seen( names.at( mark.first ), mark.second, 0.01 );
    }
    seen( "b", ball, 0.1 );
    os << ')';
    return os.str();
}

//! which side the shoot-out is on, who we are and the referee's calls before the scene
struct ShootOutScene {
    const char * what;
    char side;  //!< 'l' or 'r': our side
    int unum;  //!< our taker
    Vector2D line_spot;  //!< where it waited in line, on the server's pitch
    Vector2D last_ball;  //!< where it last saw the ball of the opponents' kick
    Vector2D spot;  //!< the penalty spot of the shoot-out's goal
    std::vector< std::string > calls;  //!< the shoot-out so far
    std::string setup;  //!< the call that makes our player the taker
};

/*!
  The taker's walk to the ball during the setup, cycle by cycle: the world
  comes from sense_body and see messages of the true positions, the behaviour
  decides, and the server's rules move the taker. Returns the cycles it took
  to stand within 2 m of the ball (the server's check), -1 if never.
 */
int
walk_to_the_ball( const ShootOutScene & sc,
                  const int max_cycles )
{
    dova_test::OfflineAgent offline( std::string( "(init " ) + sc.side + ' ' + std::to_string( sc.unum )
                                     + " before_kick_off)" );
    dova_test::MinimalAgent & agent = offline.agent;
    long cycle = 0;
    agent.setClock( [&cycle]()
                    { return dova::TimeStamp( cycle / 10, ( cycle % 10 ) * 100000 ); } );

    dova_test::Scene truth;
    truth.self_pos = sc.line_spot;
    truth.self_body = ( sc.last_ball - sc.line_spot ).angle().degree();
    truth.ball_pos = sc.last_ball;
    dova_test::ServerModel server( truth );
    double neck = 0.0;
    dova_test::SenseBodyValues counts;

    dova_test::BodyCommand command;
    agent.on_decide = [&]( dova_test::MinimalAgent & a )
    {
        command = dova_test::BodyCommand();
        if ( a.world().gameMode().isPenaltyKickMode() )
        {
            Bhv_PenaltyKick().execute( &a );
        }
        else
        {
            a.doTurn( 0.0 );
        }
        const dova::PlayerBodyCommand * body = a.effector().bodyCommand();
        if ( ! body ) return;
        std::ostringstream os;
        body->print( os );
        char name[32] = { 0 };
        std::sscanf( os.str().c_str(), "(%31[a-z] %lf %lf", name, &command.power, &command.dir );
        command.name = name;
    };

    const auto one_cycle = [&]( const std::vector< std::string > & calls )
    {
        ++cycle;
        const std::string t = std::to_string( cycle );
        dova_test::SenseBodyValues sense = counts;
        sense.cycle = cycle;
        const double face = server.self_body + neck;
        sense.head_angle = neck;
        sense.speed = server.self_vel.length();
        sense.speed_dir = ( sense.speed > 0.0 ? dova::AngleDeg::normalize( server.self_vel.angle().degree() - face )
                                              : 0.0 );
        agent.replayMessage( dova_test::sense_body_message( sense ).c_str() );
        for ( const std::string & call : calls )
        {
            agent.replayMessage( ( "(hear " + t + " referee " + call + ")" ).c_str() );
        }
        agent.replayMessage( see_message( cycle, server.self_pos, face, server.ball_pos ).c_str() );
        agent.replayMessage( "(think)" );

        // what the server makes of the commands
        const dova::ActionEffector & e = agent.effector();
        if ( command.name == "turn" ) ++counts.turn;
        if ( command.name == "dash" ) ++counts.dash;
        if ( command.name == "kick" ) ++counts.kick;
        if ( e.doneTurnNeck() )
        {
            ++counts.turn_neck;
            neck = std::max( -90.0, std::min( 90.0, neck + e.turnNeckMoment() ) );
        }
        server.step( command );
    };

    // the opponents' kick: the player waits in line and watches the ball
    for ( int i = 0; i < 3; ++i )
    {
        one_cycle( i == 0 ? sc.calls : std::vector< std::string >() );
    }
    // our kick: the server puts the ball on the spot
    server.ball_pos = sc.spot;
    server.ball_vel = Vector2D( 0.0, 0.0 );
    for ( int i = 0; i < max_cycles; ++i )
    {
        one_cycle( i == 0 ? std::vector< std::string >{ sc.setup } : std::vector< std::string >() );
        if ( server.self_pos.dist( sc.spot ) < 2.0 )
        {
            return i + 1;
        }
    }
    return -1;
}
/*!
  the referee's calls of a shoot-out on the given side's goal up to our
  kick: the sides kick in turn, that side first, and every kick misses;
  the last one was taken, the others never came
 */
std::vector< std::string >
missed_kicks( const char field_side,
              const int kicks )
{
    const char other = ( field_side == 'l' ? 'r' : 'l' );
    std::vector< std::string > calls = { std::string( "penalty_onfield_" ) + field_side };
    for ( int i = 0; i < kicks; ++i )
    {
        const std::string side( 1, i % 2 == 0 ? field_side : other );
        calls.push_back( "penalty_setup_" + side );
        if ( i == kicks - 1 )
        {
            calls.push_back( "penalty_ready_" + side );
            calls.push_back( "penalty_taken_" + side );
        }
        calls.push_back( "penalty_miss_" + side );
    }
    return calls;
}
}  // namespace

TEST( PenaltyKick, ShootTargetGoesToTheSideTheGoalieLeavesAtTheSlowestSureSpeed )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const Vector2D ball( 47.0, 0.0 );
    // the post margin from the taker's x 46.5
    const double side_y = half_goal() - ( std::min( 0.1 * ( 52.5 - 46.5 ), 2.0 ) + 1.0 );

    const Target none = shoot_target( ball, {} );
    ASSERT_TRUE( none.found );
    EXPECT_TRUE( same_point( none.point, Vector2D( 52.5, 0.0 ) ) );
    EXPECT_DOUBLE_EQ( none.speed, SP.ballSpeedMax() );

    EXPECT_FALSE( shoot_target( Vector2D( 10.0, 0.0 ), {} ).found ) << "39 m or more from their goal";

    const struct {
        const char * what;
        Vector2D goalie;
        bool found;
        double y;
    } cases[] = {
        { "a goalie in the middle: the tie goes to the -y side", Vector2D( 52.4, 0.0 ), true, -side_y },
        { "a goalie to the -y side", Vector2D( 52.4, -3.5 ), true, side_y },
        { "a goalie to the +y side", Vector2D( 52.4, 3.5 ), true, -side_y },
    };
    for ( const auto & c : cases )
    {
        const Target t = shoot_target( ball, { scenePlayer( 1, c.goalie, 180.0, true ) } );
        ASSERT_EQ( t.found, c.found ) << c.what;
        if ( ! c.found ) continue;
        EXPECT_DOUBLE_EQ( t.point.x, 52.5 ) << c.what;
        EXPECT_NEAR( t.point.y, c.y, 1.0e-9 ) << c.what;
        EXPECT_GE( t.speed, 1.2 ) << c.what;
        EXPECT_LE( t.speed, SP.ballSpeedMax() ) << c.what;
    }
}

TEST( PenaltyKick, ShootTargetGivesUpWhenTheBallCannotReachTheGoalLine )
{
    // a ball that stops dead after its first cycle never reaches the goal line
    dova_test::ServerParamRestorer restore;
    set_server_param( "(ball_decay 0)" );
    const Target t = shoot_target( Vector2D( 47.0, 0.0 ), { scenePlayer( 1, Vector2D( 52.4, 0.0 ), 180.0, true ) } );
    EXPECT_FALSE( t.found );
}

TEST( PenaltyKick, OneKickShotGoesToTheSideAwayFromTheGoalie )
{
    dova_test::ServerParamRestorer restore;
    set_server_param( "(pen_allow_mult_kicks 0)" );

    const struct {
        const char * what;
        std::vector< ScenePlayer > opponents;
        Vector2D ball_vel;
        const char * command;
        int side;  //!< the kick's side of the body line
    } cases[] = {
        { "goalie to the +y side", { scenePlayer( 1, Vector2D( 51.0, 2.0 ), 180.0, true ) }, Vector2D( 0.0, 0.0 ), "kick", -1 },
        { "goalie to the -y side", { scenePlayer( 1, Vector2D( 51.0, -2.0 ), 180.0, true ) }, Vector2D( 0.0, 0.0 ), "kick", 1 },
        { "no goalie: the goal centre", {}, Vector2D( 0.0, 0.0 ), "kick", 0 },
        { "the one kick is taken", {}, Vector2D( 0.5, 0.0 ), "", 0 },
    };
    for ( const auto & c : cases )
    {
        Scene s = dova_test::ballScene( Vector2D( 40.0, 0.0 ), 0.0, Vector2D( 40.6, 0.0 ), c.ball_vel, c.opponents );
        s.play_mode = "penalty_taken_l";
        SkillFixture f( false, {}, 11 );
        dova::KickTable::instance().createTables();
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_PenaltyKick::shootWithOneKick( a ); } );
        EXPECT_EQ( f.result, c.command[0] != '\0' ) << c.what;
        EXPECT_EQ( f.command.name, c.command ) << c.what;
        if ( c.command[0] == '\0' ) continue;
        if ( c.side == 0 )
        {
            EXPECT_NEAR( f.command.dir, 0.0, 1.0 ) << c.what;
        }
        else
        {
            EXPECT_GT( c.side * f.command.dir, 1.0 ) << c.what;
        }
    }
}

TEST( PenaltyKick, GoalieMovePoint )
{
    const Vector2D our_goal( -52.5, 0.0 );
    // near our goal: the ball point itself
    EXPECT_TRUE( same_point( Bhv_PenaltyKick::goalieMovePoint( Vector2D( -40.0, 5.0 ) ), Vector2D( -40.0, 5.0 ) ) );
    // straight out: 24 m out on the centre line
    const Vector2D straight = Bhv_PenaltyKick::goalieMovePoint( Vector2D( -20.0, 0.0 ) );
    EXPECT_NEAR( straight.x, -28.5, 1.0e-9 );
    EXPECT_NEAR( straight.y, 0.0, 1.0e-9 );

    // from the side: on the bisector of the directions to the posts, 24 from the goal line
    const Vector2D p( -25.0, 20.0 );
    const Vector2D t = Bhv_PenaltyKick::goalieMovePoint( p );
    const Vector2D to_plus = Vector2D( -52.5, half_goal() ) - p;
    const Vector2D to_minus = Vector2D( -52.5, -half_goal() ) - p;
    const Vector2D to_target = t - p;
    EXPECT_NEAR( dova_test::angleDiff( to_plus, -to_target ), dova_test::angleDiff( to_minus, -to_target ), 1.0e-6 );
    const double cross_y = t.y + ( t - p ).y / ( t - p ).x * ( -52.5 - t.x );
    EXPECT_NEAR( t.dist( Vector2D( -52.5, cross_y ) ), 24.0, 1.0e-6 );

    // on the goal line's extension the bisector runs along the goal line: the ball point
    for ( const double y : { 30.0, -30.0 } )
    {
        const Vector2D q = Bhv_PenaltyKick::goalieMovePoint( Vector2D( -52.5, y ) );
        ASSERT_TRUE( q.isValid() ) << y;
        EXPECT_TRUE( same_point( q, Vector2D( -52.5, y ) ) ) << y;
    }
}

TEST( PenaltyKick, EachPlayerPlaysItsPart )
{
    const Vector2D goalie_pos( -45.0, 0.0 );
    const Scene ball_at_hands = dova_test::ballScene( goalie_pos, 0.0, goalie_pos + Vector2D( 0.5, 0.0 ) );

    const struct {
        const char * what;
        bool goalie;
        int unum;
        std::vector< std::string > modes;  //!< told in turn; the last one decides
        const char * command;
    } cases[] = {
        { "our goalie at their kick catches", true, 1, { "penalty_setup_r", "penalty_taken_r" }, "catch" },
        { "our goalie at our kick faces the ball", true, 1, { "penalty_setup_l", "penalty_taken_l" }, "turn" },
    };
    for ( const auto & c : cases )
    {
        SkillFixture f( c.goalie, {}, c.unum );
        for ( const std::string & mode : c.modes )
        {
            Scene s = ball_at_hands;
            s.play_mode = mode;
            f.run( s, []( dova::PlayerAgent * a )
                   { return Bhv_PenaltyKick().execute( a ); } );
        }
        EXPECT_EQ( f.command.name, c.command ) << c.what;
    }

    // outside the shoot-out the behaviour refuses
    SkillFixture f( true );
    f.run( ball_at_hands, []( dova::PlayerAgent * a )
           { return Bhv_PenaltyKick().execute( a ); } );
    EXPECT_FALSE( f.result );
    EXPECT_NE( f.error_text.find( "Current playmode is NOT a Penalty Shootout???" ), std::string::npos );
}

// The server bounds the catch's direction relative to the body: the goalie
// catches in a direction it keeps, and clears a ball behind him that no
// bounded catch takes.
TEST( PenaltyKick, GoalieCatchesOnlyABallTheBoundedCatchTakes )
{
    const Vector2D goalie_pos( -45.0, 0.0 );
    const struct {
        const char * what;
        double ball_dir;  //!< relative to the body, which faces +x
        double ball_dist;
        const char * command;
    } cases[] = {
        { "ahead", 0.0, 0.5, "catch" },
        { "behind on the right, close", -120.0, 0.45, "catch" },
        { "behind on the left", 150.0, 1.0, "kick" },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        SkillFixture f( true );
        for ( const char * mode : { "penalty_setup_r", "penalty_taken_r" } )
        {
            Scene s = dova_test::ballScene( goalie_pos, 0.0,
                                            goalie_pos + Vector2D::fromPolar( c.ball_dist, c.ball_dir ) );
            s.play_mode = mode;
            f.run( s, []( dova::PlayerAgent * a )
                   { return Bhv_PenaltyKick().execute( a ); } );
        }
        ASSERT_EQ( f.command.name, c.command );
        dova_test::Scene now;
        now.self_pos = goalie_pos;
        now.ball_pos = goalie_pos + Vector2D::fromPolar( c.ball_dist, c.ball_dir );
        const dova_test::ServerModel server( now );
        if ( f.command.name == "catch" )
        {
            EXPECT_GE( f.command.dir, dova::ServerParam::instance().minCatchAngle() );
            EXPECT_LE( f.command.dir, dova::ServerParam::instance().maxCatchAngle() );
            EXPECT_EQ( 1.0, server.catchProbability( f.command.dir ) );
        }
        else
        {
            for ( double dir = -180.0; dir <= 180.0; dir += 0.5 )
            {
                ASSERT_EQ( 0.0, server.catchProbability( dir ) ) << dir;
            }
        }
    }
}

TEST( PenaltyKick, WaitersLineUpNearTheCentreAndTheGoalieWaitsInFrontOfItsGoal )
{
    const double wait_x = -52.5 + dova::ServerParam::instance().penMaxGoalieDistX() - 0.1;
    const struct {
        const char * what;
        bool goalie;
        int unum;
        Vector2D pos;
        double body;
        const char * command;
        double power_sign;
    } cases[] = {
        { "a waiter in its place turns to the ball", false, 5, Vector2D( -2.0, 1.5 * 5 - 9.8 ), 90.0, "turn", 0.0 },
        { "a waiter away from its place runs there", false, 5, Vector2D( -12.0, 1.5 * 5 - 9.8 ), 0.0, "dash", 1.0 },
        { "the goalie short of its wait point runs there", true, 1, Vector2D( wait_x - 8.0, 0.0 ), 0.0, "dash", 1.0 },
        { "the goalie at its wait point faces the field", true, 1, Vector2D( wait_x, 0.0 ), 60.0, "turn", 0.0 },
    };
    for ( const auto & c : cases )
    {
        Scene s = dova_test::ballScene( c.pos, c.body, Vector2D( 10.0, 0.0 ) );
        s.play_mode = "penalty_setup_r";
        SkillFixture f( c.goalie, {}, c.unum );
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_PenaltyKick().execute( a ); } );
        EXPECT_TRUE( f.result ) << c.what;
        EXPECT_EQ( f.command.name, c.command ) << c.what;
        if ( c.power_sign != 0.0 )
        {
            EXPECT_GT( c.power_sign * f.command.power, 0.0 ) << c.what;
        }
    }
}

TEST( PenaltyKick, GoalieBlocksAOneKickShotSidewaysOnItsLine )
{
    const double catch_l = dova::ServerParam::instance().catchableAreaL();
    const struct {
        const char * what;
        Vector2D self;
        Vector2D self_vel;
        double body;
        Vector2D ball_vel;
        const char * command;
        double power_sign;
    } cases[] = {
        { "the body not yet along the goal line", Vector2D( -50.0, 0.0 ), Vector2D( 0.0, 0.0 ), 0.0, Vector2D( -2.0, 0.0 ), "turn", 0.0 },
        { "the path crosses 3 m ahead", Vector2D( -50.0, 0.0 ), Vector2D( 0.0, 0.0 ), 90.0, Vector2D( -2.0, 0.0 ), "dash", 1.0 },
        { "the path crosses 3 m behind", Vector2D( -50.0, 6.0 ), Vector2D( 0.0, 0.0 ), 90.0, Vector2D( -2.0, 0.0 ), "dash", -1.0 },
        { "on the path: brake", Vector2D( -50.0, 3.0 - 0.5 * catch_l ), Vector2D( 0.0, 0.3 ), 90.0, Vector2D( -2.0, 0.0 ), "dash", -1.0 },
    };
    for ( const auto & c : cases )
    {
        Scene s = dova_test::ballScene( c.self, c.body, Vector2D( -40.0, 3.0 ), c.ball_vel );
        s.self_vel = c.self_vel;
        s.play_mode = "penalty_taken_r";
        SkillFixture f( true );
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_PenaltyKick::goalieChaseStep( a ); } );
        EXPECT_TRUE( f.result ) << c.what;
        EXPECT_EQ( f.command.name, c.command ) << c.what;
        if ( c.power_sign != 0.0 )
        {
            EXPECT_GT( c.power_sign * f.command.power, 0.0 ) << c.what;
        }
    }

    // a ball leaving our goal: the crossing lies behind it, the goalie intercepts
    Scene away = dova_test::ballScene( Vector2D( -50.0, 0.0 ), 90.0, Vector2D( -40.0, 3.0 ), Vector2D( 2.0, 0.0 ) );
    away.play_mode = "penalty_taken_r";
    SkillFixture f( true );
    testing::internal::CaptureStdout();
    f.run( away, []( dova::PlayerAgent * a )
           { return Bhv_PenaltyKick::goalieChaseStep( a ); } );
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE( f.result );
    EXPECT_NE( out.find( std::to_string( f.cycle() ) + "INTERCEPT44444\n" ), std::string::npos ) << out;
}

// The taker's frame turns at its setup call: the ball it last saw (where the
// opponents' kick ended, now out of its view) must turn with it, or it runs
// away from the ball, never to see it again, and the kick is lost.
TEST( PenaltyKick, TheTakerWalksToTheBallWhenItsFrameTurnsAtTheSetup )
{
    // the left goal: six kicks before ours; the right goal: four
    const std::vector< std::string > left_before = missed_kicks( 'l', 6 );
    const std::vector< std::string > right_before = missed_kicks( 'r', 4 );
    const ShootOutScene scenes[] = {
        { "the left goal, our fourth taker on the left", 'l', 8, Vector2D( -2.2, 2.1 ), Vector2D( -10.0, -30.0 ),
          Vector2D( -10.0, 0.0 ), left_before, "penalty_setup_l" },
        { "the right goal, our third taker on the right", 'r', 9, Vector2D( 2.2, -3.9 ), Vector2D( 10.0, 30.0 ),
          Vector2D( 10.0, 0.0 ), right_before, "penalty_setup_r" },
    };
    for ( const ShootOutScene & sc : scenes )
    {
        SCOPED_TRACE( sc.what );
        // the spot lies out of its view while it faces the last ball
        ASSERT_GT( std::fabs( dova::AngleDeg::normalize( ( sc.spot - sc.line_spot ).angle().degree()
                                                         - ( sc.last_ball - sc.line_spot ).angle().degree() ) ),
                   45.0 );
        const int cycles = walk_to_the_ball( sc, 60 );
        EXPECT_GT( cycles, 0 ) << "never came to the ball";
        // straight there, with a look round for the ball: well within the setup
        EXPECT_LE( cycles, 25 );
    }
}
