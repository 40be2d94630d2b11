// The world model: referee and set plays, cards and types, view memory, the
// init reply, and whole recorded sessions against the fullstate truth.

#include "support/minimal_agent.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"
#include "tools/replay_driver.h"

#include <dova/common/audio_memory.h>
#include <dova/common/game_mode.h>
#include <dova/player/freeform_parser.h>
#include <dova/player/mark_table.h>
#include <dova/player/say_message_builder.h>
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

namespace {

using dova::GameMode;
using dova::GameTime;
using dova::WorldModel;

const std::string DIR = DOVA_TEST_DATA_DIR "/fixtures/server/";

GameMode
mode( const char * text,
      const GameTime & t )
{
    GameMode m;
    m.update( text, t );
    return m;
}

// The set-play start time moves only on a referee call that begins a new set play. Traced here:
// kick_off at 10 sets 10, a free kick at 25 following one at 20 sets 25, offside at 30 sets 30,
// the free kick at 30.5 that follows it keeps 30, and play_on at 40 leaves 30.
TEST( WorldModelReferee, SetPlayStartsOnlyWhereANewSetPlayBegins )
{
    WorldModel wm;
    // The second argument is our side and the third our uniform number, as the later init test and
    // ourPlayer( 7 ) show.
    ASSERT_TRUE( wm.init( "T", 1, 7, false ) );

    wm.updateGameMode( mode( "kick_off_l", GameTime( 10, 0 ) ), GameTime( 10, 0 ) );
    EXPECT_EQ( GameTime( 10, 0 ), wm.setplayStartTime() );

    // a free kick after another free kick restarts the count
    wm.updateGameMode( mode( "free_kick_l", GameTime( 20, 0 ) ), GameTime( 20, 0 ) );
    wm.updateGameMode( mode( "free_kick_r", GameTime( 25, 0 ) ), GameTime( 25, 0 ) );
    EXPECT_EQ( GameTime( 25, 0 ), wm.setplayStartTime() );

    // one after an offside call does not
    wm.updateGameMode( mode( "offside_r", GameTime( 30, 0 ) ), GameTime( 30, 0 ) );
    EXPECT_EQ( GameTime( 30, 0 ), wm.setplayStartTime() );
    wm.updateGameMode( mode( "free_kick_l", GameTime( 30, 5 ) ), GameTime( 30, 5 ) );
    EXPECT_EQ( GameTime( 30, 0 ), wm.setplayStartTime() );
    EXPECT_EQ( GameMode::FreeKick, wm.gameMode().type() );

    // play_on never starts a set play
    wm.updateGameMode( mode( "play_on", GameTime( 40, 0 ) ), GameTime( 40, 0 ) );
    EXPECT_EQ( GameTime( 30, 0 ), wm.setplayStartTime() );
    EXPECT_EQ( GameMode::PlayOn, wm.gameMode().type() );
}

TEST( WorldModelReferee, CardsAndTypes )
{
    WorldModel wm;
    ASSERT_TRUE( wm.init( "T", 1, 7, false ) );

    // Stderr is captured so that the error lines of the five illegal calls below can be searched.
    // Uniform numbers 0 and 12 are out of range, and side 0 is neither 1 nor -1.
    testing::internal::CaptureStderr();
    wm.setCard( 1, 0, dova::YELLOW );
    wm.setCard( 1, 12, dova::RED );
    wm.setCard( 0, 3, dova::RED );
    wm.setTeammatePlayerType( 12, 1 );
    wm.setOpponentPlayerType( 0, 1 );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( " Illegal uniform number" ) );
    EXPECT_NE( std::string::npos, err.find( " Illegal side" ) );

    // With our side 1, side -1 addresses opponent 3. Side 1 with number 7 addresses the self, so
    // the same card shows through both teammateCard( 7 ) and self().card().
    wm.setCard( -1, 3, dova::YELLOW );
    wm.setCard( 1, 7, dova::YELLOW );
    EXPECT_EQ( dova::YELLOW, wm.opponentCard( 3 ) );
    EXPECT_EQ( dova::YELLOW, wm.teammateCard( 7 ) );
    EXPECT_EQ( dova::YELLOW, wm.self().card() );

    // a substituted opponent starts without cards; an unknown type keeps them
    wm.setOpponentPlayerType( 3, 3 );
    EXPECT_EQ( dova::NO_CARD, wm.opponentCard( 3 ) );
    wm.setCard( -1, 4, dova::YELLOW );
    // Once the type has been set to -1, a later change to type 2 keeps the yellow card.
    wm.setOpponentPlayerType( 4, -1 );
    wm.setCard( -1, 4, dova::YELLOW );
    wm.setOpponentPlayerType( 4, 2 );
    EXPECT_EQ( dova::YELLOW, wm.opponentCard( 4 ) );

    // without the server's player types only the default one is known
    testing::internal::CaptureStderr();
    // No player-type messages were given, so type 2 has no parameters and an error line is
    // printed. The teammate entry still records 2 and its card is cleared, but the self keeps type
    // 0.
    wm.setTeammatePlayerType( 7, 2 );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( "player type param not found, id = 2" ) );
    EXPECT_EQ( dova::NO_CARD, wm.teammateCard( 7 ) );
    EXPECT_EQ( 2, wm.teammatePlayerType( 7 ) );
    EXPECT_EQ( 0, wm.self().playerTypeId() );
}

// The server moves a catching goalie to touch the ball, turns him to face
// it and stops him; the next cycle's prediction must know it before a see.
TEST( WorldModelCatch, TheGoalieFacesTheBallHeCaught )
{
    // One catch attempt per case: the goalie's start and body direction, where the ball lies,
    // whether the referee confirms the catch, and the body and position expected a cycle later.
    struct Case {
        const char * what;
        dova::Vector2D self;
        double body;
        dova::Vector2D ball;
        bool caught;
        double body_after;
        dova::Vector2D self_after;
    };
    // In the first case the ball lies at offset ( 1, 1 ), sqrt( 2 ) ≈ 1.414 m away. Taking off
    // 0.085 and 0.3 leaves about 1.029 m, the distance along the ball's bearing at which the
    // caught goalie is expected.
    const double touch = std::sqrt( 2.0 ) - 0.085 - 0.3;  // ball and player sizes
    const Case cases[] = {
        { "ahead to the left", dova::Vector2D( -48.0, 0.0 ), 0.0, dova::Vector2D( -47.0, 1.0 ), true, 45.0,
          dova::Vector2D( -48.0, 0.0 ) + dova::Vector2D::fromPolar( touch, 45.0 ) },
        { "behind", dova::Vector2D( -45.0, 5.0 ), 90.0, dova::Vector2D( -46.0, 4.0 ), true, -135.0,
          dova::Vector2D( -45.0, 5.0 ) + dova::Vector2D::fromPolar( touch, -135.0 ) },
        { "missed: nothing moves", dova::Vector2D( -48.0, 0.0 ), 0.0, dova::Vector2D( -47.0, 1.0 ), false, 0.0,
          dova::Vector2D( -48.0, 0.0 ) },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        // The fixture's first argument is the goalie flag, since the test drives doCatch.
        dova_test::SkillFixture f( true );
        dova_test::Scene scene;
        scene.self_pos = c.self;
        scene.self_body = c.body;
        scene.ball_pos = c.ball;
        scene.ball_vel = dova::Vector2D( 0.0, 0.0 );
        // The decision must issue a catch command before the referee's reply is simulated.
        f.run( scene, []( dova::PlayerAgent * a )
               { return a->doCatch(); } );
        ASSERT_EQ( "catch", f.command.name );

        const std::string t = std::to_string( f.cycle() );
        // Only a confirmed catch gets the two referee calls, sent in the same cycle as the catch.
        // In the missed case nothing is heard, so body and position must stay as they were.
        if ( c.caught )
        {
            f.agent().replayMessage( ( "(hear " + t + " referee goalie_catch_ball_l)" ).c_str() );
            f.agent().replayMessage( ( "(hear " + t + " referee free_kick_l)" ).c_str() );
        }
        // The next cycle's sense_body reports one catch. The checks read the prediction made from
        // it, since no see follows.
        dova_test::SenseBodyValues sense;
        sense.cycle = f.cycle() + 1;
        sense.catch_count = 1;
        f.agent().replayMessage( dova_test::sense_body_message( sense ).c_str() );

        EXPECT_NEAR( c.body_after, f.world().self().body().degree(), 1.0e-6 );
        EXPECT_NEAR( c.self_after.x, f.world().self().pos().x, 1.0e-6 );
        EXPECT_NEAR( c.self_after.y, f.world().self().pos().y, 1.0e-6 );
        if ( c.caught )
        {
            // Only a confirmed catch has the goalie stopped, so the velocity is checked only then.
            EXPECT_NEAR( 0.0, f.world().self().vel().length(), 1.0e-9 );
        }
    }
}

// In a shoot-out our taker and the goalies see the pitch mirrored against the
// rest of the team; when the referee's call turns a player's frame, all it
// remembers turns with it, so that self, ball and players stay together.
TEST( WorldModelPenalty, TheMemoryTurnsWithTheFrameOfTheSee )
{
    // Each case sets the player's number, whether he is the goalie, the referee calls heard in
    // order, and whether his frame ends up mirrored after the last call.
    struct Case {
        const char * what;
        int unum;
        bool goalie;
        std::vector< const char * > calls;
        bool turned;
    };
    const Case cases[] = {
        { "our fourth taker at its setup", 8, false, { "penalty_onfield_l", "penalty_setup_l", "penalty_miss_l", "penalty_setup_l", "penalty_miss_l", "penalty_setup_l", "penalty_miss_l", "penalty_setup_r", "penalty_miss_r", "penalty_setup_l" }, true },
        { "a player whose turn it is not", 7, false, { "penalty_onfield_l", "penalty_setup_l", "penalty_miss_l", "penalty_setup_l", "penalty_miss_l", "penalty_setup_l", "penalty_miss_l", "penalty_setup_l" }, false },
        { "our taker in ready and taken", 11, false, { "penalty_onfield_r", "penalty_setup_l", "penalty_ready_l", "penalty_taken_l" }, false },
        { "our taker after its kick", 11, false, { "penalty_onfield_l", "penalty_setup_l", "penalty_ready_l", "penalty_taken_l", "penalty_miss_l" }, false },
        { "our goalie when the shoot-out goes to the far goal", 1, true, { "penalty_onfield_r" }, true },
        { "our goalie at our own goal", 1, true, { "penalty_onfield_l" }, false },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        dova_test::SkillFixture f( c.goalie, {}, c.unum );
        dova_test::Scene scene;
        // Every value is nonzero and off the origin, so a sign flip of any position, velocity or
        // body direction is detectable.
        scene.self_pos = dova::Vector2D( -2.2, 2.1 );
        scene.self_vel = dova::Vector2D( 0.3, -0.1 );
        scene.self_body = -160.0;
        scene.ball_pos = dova::Vector2D( -30.0, 25.0 );
        scene.ball_vel = dova::Vector2D( -0.5, 0.2 );
        scene.opponents = { dova_test::scenePlayer( 9, dova::Vector2D( -20.0, -5.0 ), 45.0 ) };
        // A neutral turn runs the fixture once so that self, ball and opponent 9 are known before
        // the calls arrive.
        f.run( scene, []( dova::PlayerAgent * a )
               { return a->doTurn( 0.0 ); } );

        // Position, velocity and body are copied before the calls, so they can be compared with
        // the state afterwards.
        const dova::WorldModel & wm = f.world();
        const dova::Vector2D self = wm.self().pos();
        const dova::Vector2D self_vel = wm.self().vel();
        const double body = wm.self().body().degree();
        const dova::Vector2D ball = wm.ball().pos();
        const dova::Vector2D ball_vel = wm.ball().vel();
        ASSERT_NE( nullptr, wm.theirPlayer( 9 ) );
        const dova::Vector2D opponent = wm.theirPlayer( 9 )->pos();

        const std::string t = std::to_string( f.cycle() );
        // Every call carries the current cycle, so all the turning happens within one cycle,
        // before any new see.
        for ( const char * call : c.calls )
        {
            f.agent().replayMessage( ( "(hear " + t + " referee " + call + ")" ).c_str() );
        }

        // A turned frame mirrors through the origin: each position and velocity is negated and the
        // body turns by 180 degrees. For example the self at ( -2.2, 2.1 ) must be found at ( 2.2,
        // -2.1 ).
        const double sign = ( c.turned ? -1.0 : 1.0 );
        EXPECT_NEAR( 0.0, wm.self().pos().dist( self * sign ), 1.0e-9 );
        EXPECT_NEAR( 0.0, wm.self().vel().dist( self_vel * sign ), 1.0e-9 );
        EXPECT_NEAR( 0.0, dova::AngleDeg::normalize( wm.self().body().degree() - body - ( c.turned ? 180.0 : 0.0 ) ),
                     1.0e-9 );
        EXPECT_NEAR( 0.0, wm.ball().pos().dist( ball * sign ), 1.0e-9 );
        EXPECT_NEAR( 0.0, wm.ball().vel().dist( ball_vel * sign ), 1.0e-9 );
        EXPECT_NEAR( 0.0, wm.theirPlayer( 9 )->pos().dist( opponent * sign ), 1.0e-9 );
        // what the self knows of the others relative to itself does not change
        EXPECT_NEAR( wm.ball().distFromSelf(), ( ball - self ).length(), 1.0e-9 );
    }
}

TEST( WorldModelInit, ARepeatedReplyKeepsWhatWasLearnt )
{
    WorldModel wm;
    ASSERT_TRUE( wm.init( "T", 1, 7, false ) );
    // The type of opponent 5 is the marker for whether the second init keeps the learnt state.
    wm.setOpponentPlayerType( 5, 3 );

    // The same side and number as before counts as a repeated reply.
    ASSERT_TRUE( wm.init( "T", 1, 7, false ) );
    EXPECT_EQ( 3, wm.opponentPlayerType( 5 ) );

    // another number or side starts over
    ASSERT_TRUE( wm.init( "T", -1, 7, false ) );
    EXPECT_EQ( 0, wm.opponentPlayerType( 5 ) );
    EXPECT_EQ( -1, wm.ourSide() );
}

TEST( WorldModelViewMemory, DirectionCountsAndQueries )
{
    WorldModel wm;
    // The average output is requested but not checked; only the count, the maximum and the sum are
    // asserted.
    int max_c = 0, sum_c = 0, ave_c = 0;
    // A fresh model reports 72 direction sectors over the full circle, 5 degrees each, all at
    // count 1000. So the maximum is 1000 and the sum is 72 * 1000 = 72000.
    EXPECT_EQ( 72, wm.getDirConf( dova::AngleDeg( 0.0 ), 360.0, &max_c, &sum_c, &ave_c ) );
    EXPECT_EQ( 1000, max_c );
    EXPECT_EQ( 72000, sum_c );
    // A 1 degree range around 33 degrees falls inside a single sector.
    EXPECT_EQ( 1, wm.getDirConf( dova::AngleDeg( 33.0 ), 1.0, nullptr, nullptr, nullptr ) );

    testing::internal::CaptureStderr();
    // A width of 0 or of more than 360 is rejected with an error line, and the call returns 1000
    // instead of a sector count.
    EXPECT_EQ( 1000, wm.getDirConf( dova::AngleDeg( 0.0 ), 0.0, &max_c, nullptr, nullptr ) );
    EXPECT_EQ( 1000, wm.getDirConf( dova::AngleDeg( 0.0 ), 361.0, nullptr, nullptr, nullptr ) );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( " invalid dir range" ) );

    EXPECT_EQ( 1000, wm.dirCount( dova::AngleDeg( 180.0 ) ) );
    // A never-seen point reports the same 1000 as an unseen direction.
    EXPECT_EQ( 1000, wm.pointSeenCyclesAgo( dova::Vector2D( 0.0, 0.0 ), 0.0 ) );
    // Thirty view areas exist before anything is seen. The fullstate test below finds them with
    // width -1.
    EXPECT_EQ( 30u, wm.viewAreas().size() );
}

// a whole session: the init reply, the parameter messages, then the rest
std::vector< std::string >
session( const std::string & init_reply,
         const std::string & version,
         const std::string & sensors_file )
{
    // Order matters: the init reply comes first, then the server, player and player-type
    // parameters for the version, then the recorded sensors. For version "14" the first parameter
    // file is DIR + "server_param_v14.txt".
    std::vector< std::string > lines = { init_reply };
    for ( const char * f : { "server_param_v", "player_param_v", "player_types_v" } )
    {
        for ( const std::string & l : dova_test::read_fixture_lines( DIR + f + version + ".txt" ) )
        {
            lines.push_back( l );
        }
    }
    for ( const std::string & l : dova_test::read_fixture_lines( DIR + sensors_file ) )
    {
        lines.push_back( l );
    }
    return lines;
}

// One recorded player: a name for failure messages, its message lines as built by session, and the
// command-line arguments for the replay driver.
struct Recording {
    const char * name;
    std::vector< std::string > lines;
    std::vector< std::string > args;
};

std::vector< Recording >
recordings()
{
    // The init replies put the players on the left side with numbers 1, 4 and 5. Only the first is
    // a goalie, and later tests that take front() use that one.
    return {
        // clang-format off
        { "Alpha-0 v14", session( "(init l 1 before_kick_off)", "14", "Alpha-0-v14.sensors.txt" ),
          { "--team_name", "Alpha", "--version", "14", "--goalie" } },
        { "Alpha-3 v8", session( "(init l 4 before_kick_off)", "8", "Alpha-3-v8.sensors.txt" ),
          { "--team_name", "Alpha", "--version", "8" } },
        { "Alpha-4 v12", session( "(init l 5 before_kick_off)", "12", "Alpha-4-v12.sensors.txt" ),
          { "--team_name", "Alpha", "--version", "12" } },
        // clang-format on
    };
}

// args is taken by value, so the recording's own argument list stays unchanged while per-test
// options are appended.
std::vector< std::string >
with( std::vector< std::string > args,
      const std::vector< std::string > & more )
{
    args.insert( args.end(), more.begin(), more.end() );
    return args;
}

// replays every line, quietly, calling back at each decision
void
replay( dova_replay::ReplayDriver & driver,
        const std::vector< std::string > & lines,
        const std::function< void( const std::string & ) > & before_line = nullptr )
{
    // Stdout and stderr are captured only to silence the agent; both captured strings are
    // discarded at the end.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for ( const std::string & l : lines )
    {
        // The callback runs before feed, so a test can update its expectations from a line before
        // the agent handles it and decides on it.
        if ( before_line ) before_line( l );
        driver.feed( l );
    }
    // endOfCycle is called once after the last line has been fed.
    driver.endOfCycle();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
}

TEST( WorldModelReplay, PlayModesFollowTheReferee )
{
    for ( const Recording & r : recordings() )
    {
        dova_replay::ReplayDriver driver;
        ASSERT_TRUE( driver.init( with( r.args, { "--use_fullstate", "off" } ) ) ) << r.name;
        // listen is called without a freeform parser here; the coach test below passes one.
        driver.agent().listen();

        // The expected game mode is built independently from the same referee lines the agent
        // hears. The last accepted call labels failures.
        GameMode expected;
        std::string last_referee;
        int checked = 0;
        driver.agent().on_decide = [&]( const dova_replay::ReplayAgent & a )
        {
            // Decisions before the first accepted referee call are skipped, since the expected
            // mode is still its default.
            if ( last_referee.empty() ) return;
            EXPECT_EQ( expected.type(), a.world().gameMode().type() ) << r.name << ' ' << last_referee;
            EXPECT_EQ( expected.side(), a.world().gameMode().side() ) << r.name << ' ' << last_referee;
            ++checked;
        };

        replay( driver, r.lines,
                [&]( const std::string & l )
                {
                    char text[64];
                    long cycle = 0;
                    // %63[^)] reads at most 63 characters up to the closing parenthesis, which
                    // fits the 64-byte buffer. Only a line that parses both fields and that the
                    // expected mode accepts becomes last_referee.
                    if ( std::sscanf( l.c_str(), "(hear %ld referee %63[^)])", &cycle, text ) == 2
                         && expected.update( text, GameTime( cycle, 0 ) ) )
                    {
                        last_referee = text;
                    }
                } );

        // More than 100 checked decisions per recording makes sure the comparison actually ran.
        // The line count confirms the driver consumed every line fed to it.
        EXPECT_GT( checked, 100 ) << r.name;
        EXPECT_EQ( static_cast< long >( r.lines.size() ), driver.lines() ) << r.name;
    }
}

TEST( WorldModelReplay, BallAndSeenPlayersNearTheTruth )
{
    // Errors are pooled across all three recordings, so the thresholds below apply to the combined
    // samples.
    dova_replay::TruthErrors errors;
    for ( const Recording & r : recordings() )
    {
        dova_replay::ReplayDriver driver;
        // With fullstate off, the world is built from the player's own sensors. With debug on, a
        // separate fullstate world is kept for comparison.
        ASSERT_TRUE( driver.init( with( r.args, { "--use_fullstate", "off", "--debug_fullstate", "on" } ) ) );
        driver.agent().listen();
        driver.agent().on_decide = [&]( const dova_replay::ReplayAgent & a )
        {
            errors.add( a.world(), a.fullstateWorld() );
        };
        replay( driver, r.lines );
    }

    using dova_replay::TruthErrors;
    // At least 100 samples are required, so the percentile limits are not met vacuously.
    ASSERT_GT( errors.ball().size(), 100u );
    ASSERT_GT( errors.players().size(), 100u );
    // generous: the trainer of the recordings moves ball and players at will
    EXPECT_LT( TruthErrors::percentile( errors.seenBall(), 0.5 ), 2.0 );
    EXPECT_LT( TruthErrors::percentile( errors.ball(), 0.5 ), 2.5 );
    EXPECT_LT( TruthErrors::percentile( errors.players(), 0.5 ), 1.5 );
    EXPECT_LT( TruthErrors::percentile( errors.players(), 0.8 ), 3.0 );
}

// Compares exactly, without tolerance, because with fullstate on the world is expected to match
// the truth exactly.
bool
same( const dova::Vector2D & a,
      const dova::Vector2D & b )
{
    return a.x == b.x && a.y == b.y;
}

TEST( WorldModelReplay, WithFullstateTheWorldIsTheTruth )
{
    const Recording r = recordings().front();
    dova_replay::ReplayDriver driver;
    // Fullstate is used for the world itself here and also kept as the reference.
    ASSERT_TRUE( driver.init( with( r.args, { "--use_fullstate", "on", "--debug_fullstate", "on" } ) ) );
    int compared = 0;
    driver.agent().on_decide = [&]( const dova_replay::ReplayAgent & a )
    {
        const WorldModel & wm = a.world();
        const WorldModel & truth = a.fullstateWorld();
        // Cycles where the fullstate belongs to another time are skipped, because positions would
        // legitimately differ.
        if ( truth.fullstateTime() != wm.time() ) return;
        ++compared;
        EXPECT_TRUE( same( truth.ball().pos(), wm.ball().pos() ) ) << wm.time();
        EXPECT_TRUE( same( truth.ball().vel(), wm.ball().vel() ) ) << wm.time();
        EXPECT_TRUE( same( truth.self().pos(), wm.self().pos() ) ) << wm.time();
        EXPECT_EQ( truth.self().body().degree(), wm.self().body().degree() ) << wm.time();
        for ( int unum = 1; unum <= 11; ++unum )
        {
            const dova::AbstractPlayerObject * t = truth.theirPlayer( unum );
            const dova::AbstractPlayerObject * p = wm.theirPlayer( unum );
            // Both worlds must agree on which numbers exist before any position is compared;
            // ASSERT stops this decision's checks at the first mismatch.
            ASSERT_EQ( t == nullptr, p == nullptr ) << wm.time() << " opponent " << unum;
            if ( t )
            {
                EXPECT_TRUE( same( t->pos(), p->pos() ) ) << wm.time() << " opponent " << unum;
            }
            const dova::AbstractPlayerObject * ot = truth.ourPlayer( unum );
            const dova::AbstractPlayerObject * op = wm.ourPlayer( unum );
            ASSERT_EQ( ot == nullptr, op == nullptr ) << wm.time() << " teammate " << unum;
            if ( ot )
            {
                EXPECT_TRUE( same( ot->pos(), op->pos() ) ) << wm.time() << " teammate " << unum;
            }
        }
        // With fullstate every player is identified, so nothing may remain unknown.
        EXPECT_TRUE( wm.unknownPlayers().empty() );
    };
    replay( driver, r.lines );
    // More than 300 compared cycles shows the time filter did not skip most of the recording.
    EXPECT_GT( compared, 300 );
}

TEST( WorldModelReplay, TeammatesSayAndTheCoachReachTheWorld )
{
    const Recording r = recordings().front();

    // a teammate's ball report and a coach's mark message, as the server
    // would deliver them, next to the recording's own hear lines
    std::string said;
    // The ball message is encoded the same way a teammate would say it, so the hear line carries a
    // genuine payload.
    dova::BallMessage( dova::Vector2D( 10.0, -5.0 ), dova::Vector2D( 1.0, 0.5 ) ).appendEncoded( said );
    std::vector< std::string > lines;
    for ( const std::string & l : r.lines )
    {
        lines.push_back( l );
        // The prefix is 15 characters including the trailing space, so it matches cycle 50 exactly
        // and not, for example, 500. Both hear lines are inserted right after that sense_body,
        // inside cycle 50.
        if ( l.compare( 0, 15, "(sense_body 50 " ) == 0 )
        {
            lines.push_back( "(hear 50 -61 our 3 \"" + said + "\")" );
            lines.push_back( "(hear 50 online_coach_left (freeform \"(mark (2) < 1 9 10 > < 3 4 0 >)\"))" );
        }
    }

    // Records the text of each freeform message, then parses it as usual, so the test can count
    // which coach messages reached the parser.
    struct Counting : public dova::FreeformParser {
        std::vector< std::string > texts;
        explicit Counting( WorldModel & w ) : dova::FreeformParser( w ) {}
        int parse( const char * msg ) override
        {
            texts.emplace_back( msg );
            return dova::FreeformParser::parse( msg );
        }
    };

    dova_replay::ReplayDriver driver;
    ASSERT_TRUE( driver.init( with( r.args, { "--use_fullstate", "off" } ) ) );
    // The parser is bound to the agent's own mutable world, so the parsed marks land in the world
    // that is checked afterwards.
    auto freeform = std::make_shared< Counting >( driver.agent().mutableWorld() );
    driver.agent().listen( freeform );

    bool heard = false;
    driver.agent().on_decide = [&]( const dova_replay::ReplayAgent & a )
    {
        const WorldModel & wm = a.world();
        // Only the decision of cycle 50, the one following the inserted hear lines, is checked.
        if ( wm.time() != GameTime( 50, 0 ) ) return;
        heard = true;
        // The heard ball must be stored in the same cycle, from sender 3 only, and be fresh, with
        // count 0.
        ASSERT_EQ( GameTime( 50, 0 ), wm.audioMemory().ballTime() );
        ASSERT_EQ( 1u, wm.audioMemory().ball().size() );
        EXPECT_EQ( 3, wm.audioMemory().ball().front().sender );
        EXPECT_EQ( 0, wm.ball().heardPosCount() );
        // Checked within 0.5 m of the spoken ( 10, -5 ) rather than exactly.
        EXPECT_NEAR( 10.0, wm.ball().heardPos().x, 0.5 );
        EXPECT_NEAR( -5.0, wm.ball().heardPos().y, 0.5 );
    };
    replay( driver, lines );

    EXPECT_TRUE( heard );
    // the recording's own coach message and ours
    EXPECT_GE( freeform->texts.size(), 2u );
    EXPECT_EQ( 1u, std::count( freeform->texts.begin(), freeform->texts.end(),
                               "(mark (2) < 1 9 10 > < 3 4 0 >)" ) );
    // Mark way 2 comes from "(mark (2) ...". The group < 1 9 10 > gives the self, number 1 in this
    // recording, first target 9 and second target 10. The group < 3 4 0 > gives teammate 3 first
    // target 4.
    EXPECT_EQ( 2, driver.agent().world().markWay );
    EXPECT_EQ( 9, driver.agent().world().markTable().firstTargetOfSelf() );
    EXPECT_EQ( 10, driver.agent().world().markTable().secondTargetOfSelf() );
    EXPECT_EQ( 4, driver.agent().world().markTable().firstTargetOf( 3 ) );
}

}  // namespace

namespace {

// the self and the ball from a fullstate, then the preparation of a decision
struct FullstateWorld {
    // The offline agent only supplies the effector the world-model updates take; the world itself
    // is the standalone wm, set up as side 1, number 7.
    dova_test::OfflineAgent o;
    WorldModel wm;
    dova::FullstateSensor fs;

    FullstateWorld()
    {
        wm.init( "T", 1, 7, false );
    }

    // One cycle at time c: set the play mode from pmode, parse a fullstate with the ball at
    // ball_x, then run the post-fullstate and pre-decision updates in that order. The decision
    // preparation therefore sees this cycle's mode and positions.
    void cycle( const long c,
                const char * pmode,
                const double & ball_x )
    {
        const GameTime t( c, 0 );
        wm.updateGameMode( mode( pmode, t ), t );
        fs.parse( dova_test::fullstate_message( c, 7, 10.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                                                ball_x, 5.0, 0.0, 0.0, pmode )
                      .c_str(),
                  14.0, t );
        wm.updateAfterFullstate( fs, o.agent.effector(), t );
        wm.updateJustBeforeDecision( o.agent.effector(), t );
    }
};

TEST( WorldModelLines, OffsideLineByPlayMode )
{
    struct Case {
        const char * pmode;
        double ball_x;
        double offside_x;
    };
    // Our side is left, so goal_kick_l, kick_in_r and corner_kick_l put the line at 52.5. Their
    // goal kick, goal_kick_r, puts it at 36.0.
    const Case cases[] = {
        { "goal_kick_l", 30.0, 52.5 },
        { "goal_kick_r", 30.0, 36.0 },
        { "kick_in_r", 30.0, 52.5 },
        { "corner_kick_l", 30.0, 52.5 },
        // no opponents known: the ball beyond the line pulls it
        { "play_on", 12.0, 12.0 },
        { "play_on", -20.0, 0.0 },
    };
    // Each case uses a new FullstateWorld, but the cycle still increases from case to case.
    long c = 1;
    for ( const Case & k : cases )
    {
        FullstateWorld f;
        f.cycle( c++, k.pmode, k.ball_x );
        // In play_on with no opponents the line is the larger of the ball's x and 0: 12 gives 12,
        // and -20 gives 0.
        EXPECT_DOUBLE_EQ( k.offside_x, f.wm.offsideLineX() ) << k.pmode << ' ' << k.ball_x;
    }
}

TEST( WorldModelLines, ContainersHoldTheSelfAndTheLastKickerFollowsSetPlays )
{
    FullstateWorld f;
    f.cycle( 1, "kick_in_l", 30.0 );
    // With only a fullstate for the self, the self is the one entry in allPlayers, and it is the
    // same object as ourPlayer( 7 ).
    ASSERT_EQ( 1u, f.wm.allPlayers().size() );
    EXPECT_TRUE( f.wm.allPlayers().front()->isSelf() );
    EXPECT_EQ( &f.wm.self(), f.wm.ourPlayer( 7 ) );
    // Numbers 0 and 12 are outside 1 to 11 and return null.
    EXPECT_EQ( nullptr, f.wm.ourPlayer( 0 ) );
    EXPECT_EQ( nullptr, f.wm.theirPlayer( 12 ) );
    // kick_in_l gives the last kicker our side, 1. free_kick_r gives -1, and before_kick_off
    // resets it to 0.
    EXPECT_EQ( 1, f.wm.lastKickerSide() );
    // With no teammates known, our offense line equals the ball's x of 30.
    EXPECT_DOUBLE_EQ( 30.0, f.wm.ourOffenseLineX() );

    f.cycle( 2, "free_kick_r", 30.0 );
    EXPECT_EQ( -1, f.wm.lastKickerSide() );

    f.cycle( 3, "before_kick_off", 0.0 );
    EXPECT_EQ( 0, f.wm.lastKickerSide() );
    // nothing seen yet: the view areas of these cycles are empty
    EXPECT_DOUBLE_EQ( -1.0, f.wm.viewAreas().front().width_ );
    EXPECT_EQ( GameTime( 3, 0 ), f.wm.viewAreas().front().time_ );
}

// What the server sends a player at self facing face: a few flags of the
// right half and the ball, their distances quantised as the server does.
std::string
see_message( const long cycle,
             const dova::Vector2D & self,
             const double face,
             const dova::Vector2D & ball )
{
    // Quantises as the comment above describes: log distance rounded to steps of qstep, back to
    // metres, then rounded to 0.1 m. The direction is rounded to whole degrees relative to face.
    // For a 2 m ball with qstep 0.1: log 2 = 0.693, 6.93 rounds to 7, exp( 0.7 ) = 2.014, which
    // gives 2.0.
    const auto seen = [&]( const dova::Vector2D & pos, const double qstep )
    {
        const dova::Vector2D rel = pos - self;
        const double dist = std::rint( std::exp( std::rint( std::log( rel.length() ) / qstep ) * qstep ) * 10.0 ) / 10.0;
        const double dir = std::rint( dova::AngleDeg::normalize( rel.angle().degree() - face ) );
        std::ostringstream os;
        os << dist << ' ' << dir;
        return os.str();
    };
    const struct {
        const char * name;
        dova::Vector2D pos;
    } flags[] = {
        { "f c", dova::Vector2D( 0.0, 0.0 ) },
        { "g r", dova::Vector2D( 52.5, 0.0 ) },
        { "f p r t", dova::Vector2D( 36.0, -20.16 ) },
        { "f p r c", dova::Vector2D( 36.0, 0.0 ) },
        { "f p r b", dova::Vector2D( 36.0, 20.16 ) },
    };
    std::ostringstream os;
    os << "(see " << cycle;
    // Flags use the finer step of 0.01 and the ball the coarser 0.1, giving one "(see c ((name)
    // dist dir) ... ((b) dist dir))" line.
    for ( const auto & f : flags ) os << " ((" << f.name << ") " << seen( f.pos, 0.01 ) << ')';
    os << " ((b) " << seen( ball, 0.1 ) << "))";
    return os.str();
}

// A ball seen near him in two cycles in a row moves by the difference of
// where he saw it, less his own move; a move by someone else between the
// two sightings is no move of the ball.
TEST( WorldModelSee, AJumpOfTheSelfIsNoMoveOfTheBall )
{
    // distances of 2 and 3 m come out of the server's quantisation as they are
    const dova::Vector2D A( -10.0, -1.5 );
    // The ball starts 2 m away at 30 degrees; with the steps above, 3 m likewise comes out as 3.0.
    const dova::Vector2D ball1 = A + dova::Vector2D::fromPolar( 2.0, 30.0 );
    const struct {
        const char * what;
        dova::Vector2D self2;  //!< where he is in the second cycle
        dova::Vector2D ball2;  //!< the ball then
        dova::Vector2D ball_vel;  //!< the ball's velocity believed after it
        bool jumped;
    } cases[] = {
        { "standing, the ball rolled 1 m", A, A + dova::Vector2D::fromPolar( 3.0, 30.0 ),
          dova::Vector2D::fromPolar( 0.94, 30.0 ), false },
        { "moved 3 m by the referee, the ball still", A + dova::Vector2D( 0.0, 3.0 ), ball1, dova::Vector2D( 0.0, 0.0 ),
          true },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        dova_test::OfflineAgent o;
        const dova::WorldModel & wm = o.agent.world();
        dova_test::SenseBodyValues sense;
        o.agent.replayMessage( dova_test::sense_body_message( sense ).c_str() );
        o.agent.replayMessage( see_message( 1, A, 0.0, ball1 ).c_str() );
        ASSERT_NEAR( wm.self().pos().x, A.x, 0.2 );
        ASSERT_NEAR( wm.self().pos().y, A.y, 0.2 );
        // A count of 0 means the ball was seen in this cycle, so the second sighting is compared
        // against a fresh first one.
        ASSERT_EQ( 0, wm.ball().rposCount() );

        sense.cycle = 2;
        o.agent.replayMessage( dova_test::sense_body_message( sense ).c_str() );
        o.agent.replayMessage( see_message( 2, c.self2, 0.0, c.ball2 ).c_str() );
        // The model must flag the 3 m move as a jump and must not flag a standing self.
        EXPECT_EQ( c.jumped, wm.self().posJumped() );
        EXPECT_NEAR( wm.self().pos().x, c.self2.x, 0.2 );
        EXPECT_NEAR( wm.self().pos().y, c.self2.y, 0.2 );
        EXPECT_NEAR( wm.ball().pos().x, c.ball2.x, 0.2 );
        EXPECT_NEAR( wm.ball().pos().y, c.ball2.y, 0.2 );
        EXPECT_NEAR( wm.ball().vel().x, c.ball_vel.x, 0.05 );
        EXPECT_NEAR( wm.ball().vel().y, c.ball_vel.y, 0.05 );
    }
}

}  // namespace
