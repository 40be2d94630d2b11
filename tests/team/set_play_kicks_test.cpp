// Our set plays taken in worked scenes: the kicker walks up, waits by the rules and kicks; the others take their places.
#include "bhv_set_play.h"
#include "bhv_set_play_goal_kick.h"
#include "bhv_set_play_indirect_free_kick.h"
#include "bhv_set_play_kick_in.h"
#include "bhv_set_play_kick_off.h"
#include "bhv_their_goal_kick_move.h"
#include "set_play_helpers.h"
#include "set_play_scene.h"

#include "support/debug_log_capture.h"

#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/localization.h>
#include <dova/player/player_object.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace set_play_test;
using dova_test::BodyCommand;
using dova_test::ServerModel;

namespace {

//! a wall of opponents across their half, none near the ball
std::vector< ScenePlayer >
opponent_wall( const Vector2D & ball )
{
    std::vector< ScenePlayer > result;
    for ( int unum = 1; unum <= 11; ++unum )
    {
        const Vector2D pos( 30.0, -25.0 + 5.0 * ( unum - 1 ) );
        if ( pos.dist( ball ) < 12.0 ) continue;
        result.push_back( dova_test::scenePlayer( unum, pos, 180.0, unum == 1 ) );
    }
    return result;
}

//! the server keeps a player and the ball from overlapping: the player is pushed back
void
push_apart( ServerModel & m )
{
    const double touch = m.type().playerSize() + dova::ServerParam::instance().ballSize();
    if ( m.self_pos.dist( m.ball_pos ) < touch )
    {
        m.self_pos = m.ball_pos + ( m.self_pos - m.ball_pos ).scaledToLength( touch );
        m.self_vel *= -0.1;
    }
}

struct KickRecord {
    bool kicked = false;
    int cycle = -1;  //!< cycles into the set play when the kick was sent
    long long set_play_count = -1;  //!< the world's count then
    Vector2D ball_vel;  //!< right after the kick
    Vector2D self_pos;
    double self_body = 0.0;
};

/*!
  \brief the kicker (the field player whose home is nearest to the ball,
  starting at kicker_start unless that is invalid) runs the dispatcher every cycle, stepped through our model of
  the server, until it kicks or the referee would drop the ball.
 */
KickRecord
take_set_play( const std::string & play_mode,
               const Vector2D & ball,
               const Vector2D & kicker_start,
               const double start_body = 0.0 )
{
    TeamPositions places = home_positions( play_mode, ball, opponent_wall( ball ) );
    if ( play_mode == "kick_off_l" )
    {
        // the others wait in our half
        for ( Vector2D & p : places ) p.x = std::min( p.x, -0.5 );
    }
    const int kicker = nearest_field_player( places, ball );
    if ( kicker_start.isValid() ) places[kicker] = kicker_start;

    SkillFixture f( false, {}, kicker );
    Scene s = team_scene( play_mode, ball, kicker, places );
    s.self_body = start_body;
    s.opponents = opponent_wall( ball );

    ServerModel m( s );
    KickRecord r;
    const int drop = dova::ServerParam::instance().dropBallTime();
    for ( int n = 0; n <= drop; ++n )
    {
        long long count = -1;
        run_with_strategy( f, s, [&]( dova::PlayerAgent * a )
                           {
                               count = a->world().setplayCount();
                               return Bhv_SetPlay().execute( a ); } );
        r.self_pos = m.self_pos;
        r.self_body = m.self_body;
        const Vector2D vel = m.step( f.command );
        push_apart( m );
        m.toScene( s );
        if ( f.command.name == "kick" )
        {
            r.kicked = true;
            r.cycle = n;
            r.set_play_count = count;
            r.ball_vel = vel;
            break;
        }
    }
    return r;
}

}  // namespace

TEST( OurKickOff, TheKickerFacesOurHalfWaitsAndPassesBack )
{
    const KickRecord r = take_set_play( "kick_off_l", Vector2D( 0.0, 0.0 ), Vector2D::INVALID );
    ASSERT_TRUE( r.kicked );
    EXPECT_LT( r.cycle, dova::ServerParam::instance().dropBallTime() - 5 );
    // it faced its own half before kicking
    EXPECT_GE( std::fabs( r.self_body ), 175.0 );
    EXPECT_GT( r.ball_vel.length(), 1.0 );
    EXPECT_LT( r.ball_vel.x, 0.0 );
}

TEST( OurFreeKick, TheKickerWaitsForItsTeamThenKicks )
{
    const Vector2D ball( 10.0, 5.0 );
    const KickRecord r = take_set_play( "free_kick_l", ball, ball + Vector2D( -4.0, -1.0 ), 90.0 );
    ASSERT_TRUE( r.kicked );
    EXPECT_GT( r.set_play_count, 3 );
    EXPECT_LT( r.cycle, dova::ServerParam::instance().dropBallTime() - 5 );
    EXPECT_GT( r.ball_vel.length(), 0.5 );
}

TEST( OurKickIn, TheKickerStandsOutsideTheLineAndPlaysIntoThePitch )
{
    const struct {
        const char * play_mode;
        Vector2D ball;
    } cases[] = {
        { "kick_in_l", Vector2D( -20.0, 34.0 ) },
        { "kick_in_l", Vector2D( 20.0, -34.0 ) },
        { "corner_kick_l", Vector2D( 52.5, -34.0 ) },
        { "corner_kick_l", Vector2D( 52.5, 34.0 ) },
    };
    for ( const auto & c : cases )
    {
        const double inward = ( c.ball.y > 0.0 ? -1.0 : 1.0 );
        const KickRecord r = take_set_play( c.play_mode, c.ball, c.ball + Vector2D( -3.0, 3.0 * inward ) );
        ASSERT_TRUE( r.kicked ) << c.play_mode;
        EXPECT_GT( r.set_play_count, 3 ) << c.play_mode;
        EXPECT_LT( r.cycle, dova::ServerParam::instance().dropBallTime() - 5 ) << c.play_mode;
        // from beyond the line, looking into the pitch
        EXPECT_GT( std::fabs( r.self_pos.y ), 34.0 ) << c.play_mode;
        EXPECT_GT( r.ball_vel.y * inward, 0.0 ) << c.play_mode;
    }
}

TEST( OurGoalKick, TheKickerPlaysAwayFromTheBallsSideAfterWaiting )
{
    const Vector2D ball( -47.0, 5.0 );
    const KickRecord r = take_set_play( "goal_kick_l", ball, Vector2D( -50.0, 3.0 ) );
    ASSERT_TRUE( r.kicked );
    EXPECT_GT( r.set_play_count, 6 );
    EXPECT_LT( r.cycle, dova::ServerParam::instance().dropBallTime() - 30 + 1 );
    // no chain found: toward the corner of our penalty area away from the ball
    const Vector2D corner( -41.0, -20.16 );
    EXPECT_LT( dova_test::angleDiff( r.ball_vel, corner - ball ), 5.0 );
}

TEST( OurIndirectFreeKick, TheKickerPlaysBeforeTheDrop )
{
    const Vector2D ball( 40.0, 10.0 );
    const KickRecord r = take_set_play( "indirect_free_kick_l", ball, ball + Vector2D( -4.0, 0.0 ) );
    ASSERT_TRUE( r.kicked );
    EXPECT_LT( r.cycle, dova::ServerParam::instance().dropBallTime() - 1 );
    EXPECT_GT( r.ball_vel.length(), 0.5 );
}

// Alone on the pitch, the kicker waits until the referee is about to drop the ball.
TEST( OurSetPlays, WithNoTeammateTheKickerKicksJustBeforeTheDrop )
{
    const int drop = dova::ServerParam::instance().dropBallTime();
    const struct {
        const char * play_mode;
        Vector2D ball;
        int kick_at;
    } cases[] = {
        { "kick_off_l", Vector2D( 0.0, 0.0 ), drop - 5 },
        { "indirect_free_kick_l", Vector2D( 40.0, 10.0 ), drop - 2 },
    };
    for ( const auto & c : cases )
    {
        SkillFixture f;
        Scene s;
        s.play_mode = c.play_mode;
        s.ball_pos = c.ball;
        // ready at the ball, facing where the wait rules want it to
        s.self_pos = c.ball + Vector2D( -0.42, 0.0 );
        s.self_body = ( std::string( c.play_mode ) == "kick_off_l"
                            ? 180.0
                            : ( Vector2D( 50.0, 0.0 ) - s.self_pos ).angle().degree() );
        s.see_now = true;
        int kicked_at = -1;
        for ( int n = 0; n <= drop && kicked_at < 0; ++n )
        {
            run_with_strategy( f, s, []( dova::PlayerAgent * a )
                               { return Bhv_SetPlay().execute( a ); } );
            // the self stays put: the body command is not applied
            if ( f.command.name == "kick" ) kicked_at = n;
        }
        EXPECT_EQ( c.kick_at, kicked_at ) << c.play_mode;
    }
}

// The others take their places: inside the pitch, short of the offside line.
TEST( OurSetPlays, TheOthersTakeOnsidePlacesInsideThePitch )
{
    const struct {
        const char * play_mode;
        Vector2D ball;
    } cases[] = {
        { "free_kick_l", Vector2D( 10.0, 5.0 ) },
        { "kick_in_l", Vector2D( 20.0, 34.0 ) },
        { "corner_kick_l", Vector2D( 52.5, -34.0 ) },
        { "indirect_free_kick_l", Vector2D( 40.0, 10.0 ) },
        { "goal_kick_l", Vector2D( -47.0, -9.0 ) },
        { "kick_off_l", Vector2D( 0.0, 0.0 ) },
    };
    for ( const auto & c : cases )
    {
        const bool kick_off = ( std::string( c.play_mode ) == "kick_off_l" );
        TeamPositions places = home_positions( c.play_mode, c.ball, opponent_wall( c.ball ) );
        if ( kick_off )
        {
            // placed in our half before the kick-off
            for ( Vector2D & p : places ) p.x = std::min( p.x, -0.5 );
        }
        const int kicker = nearest_field_player( places, c.ball );
        if ( ! kick_off ) places[kicker] = c.ball + Vector2D( -0.5, 0.0 );
        const std::vector< ScenePlayer > opponents = opponent_wall( c.ball );
        const double offside_x = std::max( 30.0, c.ball.x );

        for ( int unum = 2; unum <= 11; ++unum )
        {
            if ( unum == kicker ) continue;

            SkillFixture f( false, {}, unum );
            TeamPositions start = places;
            // start off the spot, 8 m toward their goal (deliberately offside for
            // some), or at the kick-off 8 m back
            start[unum] = places[unum] + Vector2D( kick_off ? -8.0 : 8.0, 0.0 );
            start[unum].x = std::min( start[unum].x, 52.0 );
            Scene s = team_scene( c.play_mode, c.ball, unum, start );
            s.opponents = opponents;
            ServerModel m( s );
            for ( int n = 0; n < 60; ++n )
            {
                run_with_strategy( f, s, []( dova::PlayerAgent * a )
                                   { return Bhv_SetPlay().execute( a ); } );
                ASSERT_NE( "kick", f.command.name ) << c.play_mode << " #" << unum;
                m.step( f.command );
                m.toScene( s );
            }
            const Vector2D & p = m.self_pos;
            EXPECT_LE( p.x, offside_x + 0.5 ) << c.play_mode << " #" << unum;
            EXPECT_LE( std::fabs( p.x ), 52.5 ) << c.play_mode << " #" << unum;
            EXPECT_LE( std::fabs( p.y ), 34.0 ) << c.play_mode << " #" << unum;
            if ( kick_off )
            {
                EXPECT_LT( p.x, 0.0 ) << " #" << unum;
            }
        }
    }
}

// A teammate seen before its player type is known still gets a pass to a
// valid point: it is taken to be of the default type.
TEST( SetPlayReceiver, AReceiverOfUnknownTypeIsTakenAsTheDefaultType )
{
    dova::Localization::LocalizedPlayer seen;
    seen.unum = 8;
    seen.pos = Vector2D( 10.0, 5.0 );
    seen.vel = Vector2D( 0.4, 0.0 );
    const dova::PlayerObject receiver( 1, seen );
    ASSERT_EQ( nullptr, receiver.playerTypePtr() );
    ASSERT_FALSE( receiver.stopPos().isValid() );

    const dova::PlayerType & type = dova_test::defaultPlayerType();
    const Vector2D end = set_play::inertia_end_point( receiver );
    EXPECT_NEAR( 10.0 + 0.4 / ( 1.0 - type.playerDecay() ), end.x, 1.0e-9 );
    EXPECT_NEAR( 5.0, end.y, 1.0e-9 );
}

// The pass to a shooter needs a cycle count: a receiver whose ball would end
// where it lies, or beyond a full kick's reach, gets no such pass.
TEST( OurIndirectFreeKick, NoPassToAShooterTheBallCannotReach )
{
    const Vector2D ball( 40.0, 10.0 );
    const struct {
        const char * what;
        Vector2D receiver;
        Vector2D receiver_vel;
        const char * ball_decay;
        bool passes;
    } cases[] = {
        { "within reach", Vector2D( 45.0, 6.0 ), Vector2D(), "0.94", true },
        { "the pass would end at the ball", Vector2D( 39.6, 10.0 ), Vector2D( -0.2, 0.0 ), "0.94", false },
        { "beyond a full kick's reach", Vector2D( 45.0, 6.0 ), Vector2D(), "0.2", false },
    };
    for ( const auto & c : cases )
    {
        dova_test::ServerParamRestorer restore;
        const std::string msg = std::string( "(server_param (ball_decay " ) + c.ball_decay + "))";
        dova::ServerParam::instance().parse( msg.c_str(), 14.0 );

        Scene s;
        s.play_mode = "indirect_free_kick_l";
        s.ball_pos = ball;
        s.self_pos = ball + Vector2D( -0.42, 0.0 );
        ScenePlayer mate = dova_test::scenePlayer( 9, c.receiver );
        mate.vel = c.receiver_vel;
        s.teammates.push_back( mate );
        // their last two defenders hold the offside line at x = 48
        s.opponents = { dova_test::scenePlayer( 1, Vector2D( 51.0, 0.0 ), 180.0, true ),
                        dova_test::scenePlayer( 2, Vector2D( 48.0, -8.0 ), 180.0 ) };
        SkillFixture f;
        run_with_strategy( f, s, []( dova::PlayerAgent * a )
                           { return Bhv_SetPlayIndirectFreeKick().doKicToShooter( a ); } );
        EXPECT_EQ( c.passes, f.result ) << c.what;
        EXPECT_EQ( c.passes ? "kick" : "", f.command.name ) << c.what;
    }
}

// The exit point of a ball leaving their penalty area, kept out of the area
// for a player standing inside it; the log shows both of its coordinates.
TEST( TheirGoalKickMove, RunsToWhereTheBallLeavesTheirArea )
{
    const Vector2D exit( 35.25, 5.0 );
    const struct {
        const char * what;
        Vector2D self;
        Vector2D goes_to;
    } cases[] = {
        { "from in front of the area", Vector2D( 30.0, 25.0 ), exit },
        { "from inside the area", Vector2D( 38.0, 25.0 ), Vector2D( 35.25, 19.66 ) },
        { "from inside the area, right side", Vector2D( 38.0, -25.0 ), Vector2D( 35.25, -19.66 ) },
    };
    for ( const auto & c : cases )
    {
        Scene s;
        s.play_mode = "goal_kick_r";
        s.ball_pos = Vector2D( 40.0, 5.0 );
        s.ball_vel = Vector2D( -0.5, 0.0 );
        s.self_pos = c.self;
        s.self_body = ( c.goes_to - c.self ).angle().degree();
        SkillFixture f;
        dova_test::DebugLogCapture log( dova::Logger::TEAM );
        run_with_strategy( f, s, []( dova::PlayerAgent * a )
                           { return Bhv_TheirGoalKickMove().execute( a ); } );
        EXPECT_TRUE( log.contains( "src/bhv_their_goal_kick_move.cpp: penalty area intersection (35.2 5.0)" ) ) << c.what << '\n'
                                                                                                                << log.text();
        // facing the point it heads for, it dashes straight away
        EXPECT_EQ( "dash", f.command.name ) << c.what;
        EXPECT_NEAR( 0.0, f.command.dir, 1.0e-6 ) << c.what;
    }
}
