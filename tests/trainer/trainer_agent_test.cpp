// The trainer against a stand-in server: options, start, init reply, time,
// referee, replies, decisions and commands, and a captured session.
#include <dova/trainer/trainer_agent.h>

#include <dova/coach/global_visual_sensor.h>
#include <dova/common/basic_client.h>
#include <dova/param/cmd_line_parser.h>
#include <dova/param/param_map.h>

#include "../coach/coach_test_util.h"
#include "support/server_link.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <list>
#include <string>
#include <vector>

using namespace dova;

namespace {

// Subclass used by every agent test below: it lifts the protected handlers into public view so
// tests can call them directly, and it counts calls to actionImpl. Tests compare action_count with
// the number of messages that should trigger a decision.
class TestTrainer : public TrainerAgent {
public:
    int action_count = 0;
    // Optional hook run after the count is raised; an empty function is skipped, so a test that
    // never sets it only gets the count.
    std::function<void( TestTrainer & )> on_action;

    using TrainerAgent::configure;
    using TrainerAgent::handleExit;
    using TrainerAgent::handleMessage;
    using TrainerAgent::handleStart;
    using TrainerAgent::handleTimeout;

protected:
    void actionImpl() override
    {
        ++action_count;
        if ( on_action )
        {
            on_action( *this );
        }
    }
};

using Link = dova_test::ServerLink<TestTrainer>;

// Builds a global view for the given cycle with the ball, two goals and two players, so the world
// model ends up holding 2 players. The second player's y coordinate is cycle % 7, so views of
// different cycles differ in content; for example, view(3) puts player 2 at (10, 3).
std::string
view( const long cycle )
{
    return "(see_global " + std::to_string( cycle )
           + " ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"A\" 1 goalie) -50 0 0 0 0 0)"
             " ((p \"B\" 2) 10 "
           + std::to_string( cycle % 7 ) + " 0 0 0 0))";
}

// Fixture that starts a trainer on a server link and delivers the init reply. restore is declared
// before link, so it is built first and destroyed last, which restores parameters only after the
// link is gone.
struct Started {
    coach_test::ParamRestorer restore;
    Link link;
    bool ok = false;
    std::string out;  // what the start wrote on the standard output
    std::string err;  // and on the standard error

    // Captures both streams around the start so its banner and log lines can be checked. Because
    // && short-circuits, the reply is delivered only if the start succeeded, and ok is true only
    // when both steps succeeded. Each capture is read back before the constructor returns, so
    // callers can open new captures.
    explicit Started( const std::vector<std::string> & args = {}, const std::string & reply = "(init ok)" )
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ok = link.start( args ) && link.deliver( reply );
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
    }

    std::vector<std::string> sent( std::size_t n = 0 ) { return link.sent( n ); }
};

// Wraps the argument list in a command-line parser and calls the protected configure. The tests
// below expect false on --help and on an unsupported version.
bool
configure( TestTrainer & trainer, const std::list<std::string> & args )
{
    CmdLineParser parser( args );
    return trainer.configure( parser );
}

}  // namespace

TEST( TrainerOptions, DefaultsAndOrder )
{
    TrainerOptions options;
    ParamMap map( "Trainer options" );
    options.buildOptionGroup( map );
    // The expected order of the trainer option group; the loop checks each name by position, so
    // reordering the options breaks this test.
    const char * const names[] = { "team_name", "version", "server_wait_seconds", "host", "port", "compression",
                                   "use_eye", "use_ear" };
    // ASSERT rather than EXPECT, so the loop below never indexes past the end of a shorter list.
    ASSERT_EQ( 8u, map.parameters().size() );
    for ( std::size_t i = 0; i < 8; ++i )
    {
        EXPECT_EQ( names[i], map.parameters()[i]->longName() );
        EXPECT_EQ( "", map.parameters()[i]->description() );
        EXPECT_FALSE( map.parameters()[i]->isSwitch() );
    }
    EXPECT_EQ( 6001, options.port() );
    EXPECT_EQ( 14.0, options.version() );
    EXPECT_EQ( 5, options.serverWaitSeconds() );
    EXPECT_EQ( -1, options.compression() );
    EXPECT_TRUE( options.useEye() );
    EXPECT_FALSE( options.useEar() );

    TestTrainer trainer;
    EXPECT_TRUE( configure( trainer, {} ) );
    EXPECT_EQ( "DUNKAR_base", trainer.config().teamName() );
}

TEST( TrainerOptions, HelpFileAndVersion )
{
    {
        TestTrainer trainer;
        testing::internal::CaptureStdout();
        // --help makes configure return false even after a valid --port, and the help text lists
        // both the system and trainer option groups.
        EXPECT_FALSE( configure( trainer, { "--port", "7", "--help" } ) );
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE( std::string::npos, out.find( "System options" ) );
        EXPECT_NE( std::string::npos, out.find( "specifies trainer config file." ) );
        EXPECT_NE( std::string::npos, out.find( "Trainer options" ) );
    }

    const std::string path = testing::TempDir() + "trainer_options_test.conf";
    {
        std::ofstream out( path );
        // The file sets port 6010 and use_ear, and also contains help and trainer-config lines;
        // the test expects configure still to succeed with these lines present.
        out << "port: 6010\nuse_ear = on\nhelp\ntrainer-config /nonexistent\n";
    }
    {
        TestTrainer trainer;
        // The command-line port 6020 wins over the file's 6010, while use_ear from the file still
        // takes effect.
        EXPECT_TRUE( configure( trainer, { "--trainer-config", path, "--port", "6020" } ) );
        EXPECT_EQ( 6020, trainer.config().port() );
        EXPECT_TRUE( trainer.config().useEar() );
    }
    {
        TestTrainer trainer;
        // An empty config path loads nothing, so the default port of 6001 remains.
        EXPECT_TRUE( configure( trainer, { "--trainer-config", "" } ) );
        EXPECT_EQ( 6001, trainer.config().port() );
    }
    std::remove( path.c_str() );

    const struct {
        const char * version;
        bool ok;
    } cases[] = { { "1", true }, { "14.9", true }, { "0.5", false }, { "15", false } };
    for ( const auto & c : cases )
    {
        TestTrainer trainer;
        testing::internal::CaptureStderr();
        EXPECT_EQ( c.ok, configure( trainer, { "--version", c.version } ) ) << c.version;
        // find() == 0 requires the rejection message to open stderr; for accepted versions, stderr
        // must not start with it.
        EXPECT_EQ( ! c.ok, testing::internal::GetCapturedStderr().find( "Unsupported client version: " ) == 0 );
    }
}

TEST( TrainerAgent, IntroducesItselfAndSwitchesItsEyeOn )
{
    Started s;
    ASSERT_TRUE( s.ok );
    // After start, the trainer sends init with version 14 and then switches its eye on, in that
    // order.
    EXPECT_EQ( ( std::vector<std::string>{ "(init (version 14))", "(eye on)" } ), s.sent( 2 ) );
    // after the library's banner
    EXPECT_NE( std::string::npos, s.out.find( "\nOK send command [(init (version 14))]\nOK send command [(eye on)]\n" ) );
    EXPECT_EQ( 0, s.link.agent.world().ourSide() );
    EXPECT_EQ( 999, s.link.agent.world().clientVersion() );

    Started ear( { "--use_ear", "on", "--compression", "3" } );
    ASSERT_TRUE( ear.ok );
    // The ear and compression commands follow eye on, in the order of these options, and only when
    // they are asked for.
    EXPECT_EQ( ( std::vector<std::string>{ "(init (version 14))", "(eye on)", "(ear on)", "(compression 3)" } ), ear.sent( 4 ) );
}

TEST( TrainerAgent, ABadInitReplyEndsTheRun )
{
    // Both a failed init and a reply of a different kind count as a bad init: the reply is quoted
    // on stderr and the link is marked dead.
    for ( const char * reply : { "(init error)", "(reconnect ok)" } )
    {
        Started s( {}, reply );
        EXPECT_NE( std::string::npos, s.err.find(
                                          "trainer: Failed to init trainer.. init reply message=[" + std::string( reply )
                                          + "]\n" ) );
        EXPECT_FALSE( s.link.client.isServerAlive() );
    }
}

TEST( TrainerAgent, TimeRefereeAndDecisions )
{
    Started s;
    ASSERT_TRUE( s.ok );
    TestTrainer & trainer = s.link.agent;

    // The first view, at cycle 0, moves the time to [0, 1]. A referee message of the same cycle
    // leaves the time as it is and records it as the training time. A second cycle-0 view (with a
    // trailing space) advances the time to [0, 2].
    ASSERT_TRUE( s.link.deliver( view( 0 ) ) );
    EXPECT_EQ( GameTime( 0, 1 ), trainer.currentTime() );
    EXPECT_EQ( 1, trainer.action_count );
    ASSERT_TRUE( s.link.deliver( "(hear referee 0 training)" ) );
    EXPECT_EQ( GameTime( 0, 1 ), trainer.currentTime() );
    EXPECT_EQ( GameTime( 0, 1 ), trainer.world().trainingTime() );
    ASSERT_TRUE( s.link.deliver( view( 0 ) + " " ) );
    EXPECT_EQ( GameTime( 0, 2 ), trainer.currentTime() );
    EXPECT_EQ( 2, trainer.action_count );
    EXPECT_EQ( 2u, trainer.world().players().size() );

    testing::internal::CaptureStderr();
    // The three cycle-3 views leave the time at [3, 2]. The jump from there to cycle 5 is reported
    // on stderr, while the next, regular step from 5 to 6 is not.
    ASSERT_TRUE( s.link.deliver( view( 3 ) ) );
    ASSERT_TRUE( s.link.deliver( view( 3 ) + " " ) );
    ASSERT_TRUE( s.link.deliver( view( 3 ) ) );
    ASSERT_TRUE( s.link.deliver( view( 5 ) ) );
    ASSERT_TRUE( s.link.deliver( view( 6 ) ) );
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( "trainer: server cycle stopped mode: previous server time is incorrect?? [3, 2] -> 5\n" ) );
    EXPECT_EQ( std::string::npos, err.find( "-> 6" ) );

    ASSERT_TRUE( s.link.deliver( "(hear referee 100 yellow_card_l_5)" ) );
    // Side 1 stands for the left team here, so yellow_card_l_5 marks left player 5.
    EXPECT_TRUE( trainer.world().isYellowCarded( 1, 5 ) );
    // The cycle may also come before the word referee.
    ASSERT_TRUE( s.link.deliver( "(hear 100 referee play_on)" ) );
    EXPECT_EQ( GameMode::PlayOn, trainer.world().gameMode().type() );

    testing::internal::CaptureStderr();
    // An unknown play mode, a hear without a time and an unknown message kind each produce their
    // own stderr line, and none of them stops the link.
    ASSERT_TRUE( s.link.deliver( "(hear referee 101 bogus)" ) );
    ASSERT_TRUE( s.link.deliver( "(hear x)" ) );
    ASSERT_TRUE( s.link.deliver( "(odd 1)" ) );
    err = testing::internal::GetCapturedStderr();
    // the report shows the world model's time, that of the last play mode
    EXPECT_NE( std::string::npos, err.find( "trainer: [100, 0] Unknown playmode string.bogus\n" ) ) << err;
    EXPECT_NE( std::string::npos, err.find( "trainer: time parse error msg=[(hear x)]\n" ) );
    EXPECT_NE( std::string::npos, err.find( "trainer:[101, 0] received unsupported Message : [(odd 1)]\n" ) );

    // the end of the game ends the run without a goodbye
    ASSERT_TRUE( s.link.deliver( "(hear referee 6000 time_over)" ) );
    // time_over closes the link at once; the later handleExit call prints only the finished line.
    EXPECT_FALSE( s.link.client.isServerAlive() );
    testing::internal::CaptureStderr();
    trainer.handleExit();
    EXPECT_EQ( "trainer: finished.\n", testing::internal::GetCapturedStderr() );
    EXPECT_EQ( 2u, s.sent( 2 ).size() );
}

TEST( TrainerAgent, ACycleOutOfRangeIsNoTime )
{
    Started s;
    ASSERT_TRUE( s.ok );
    TestTrainer & trainer = s.link.agent;
    ASSERT_TRUE( s.link.deliver( view( 0 ) ) );
    ASSERT_EQ( GameTime( 0, 1 ), trainer.currentTime() );

    // what the fuzzer found: a cycle beyond long held the time at its
    // largest value, and the next, smaller cycle overflowed the check;
    // every form of the time is checked
    for ( const std::string cycle : { "99999999999999999999", "9223372036854775807", "2147483648", "-1",
                                      "-99999999999999999999" } )
    {
        // The same cycle is placed in each of the four message forms that carry a time, so every
        // time parser is checked against it.
        const std::string messages[] = {
            "(see_global " + cycle + " ((b) 0 0 0 0))",
            "(hear referee " + cycle + " play_on)",
            "(hear " + cycle + " referee play_on)",
            "(hear (p \"A\" 2) " + cycle + " \"x\")",
        };
        for ( const std::string & msg : messages )
        {
            testing::internal::CaptureStderr();
            ASSERT_TRUE( s.link.deliver( msg ) );
            const std::string err = testing::internal::GetCapturedStderr();
            // A rejected cycle leaves the time at [0, 1] and produces exactly one parse-error line
            // naming the whole message.
            EXPECT_EQ( GameTime( 0, 1 ), trainer.currentTime() ) << msg;
            EXPECT_EQ( "trainer: time parse error msg=[" + msg + "]\n", err );
        }
    }
    // The play_on messages above were rejected, so the game mode is still the initial one.
    EXPECT_EQ( GameMode::BeforeKickOff, trainer.world().gameMode().type() );

    testing::internal::CaptureStderr();
    ASSERT_TRUE( s.link.deliver( view( 5 ) ) );
    // Coming from [0, 1], cycle 5 is reported as a jump and the time restarts there, at [5, 0].
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( "previous server time is incorrect?? [0, 1] -> 5\n" ) );
    EXPECT_EQ( GameTime( 5, 0 ), trainer.currentTime() );

    // the largest cycle still counts, and a smaller one after it is a plain jump
    testing::internal::CaptureStderr();
    // 2147483647, the largest int, is accepted, while 2147483648 above was rejected. A drop back
    // to 6 is then reported like any other jump.
    ASSERT_TRUE( s.link.deliver( view( 2147483647 ) ) );
    EXPECT_EQ( GameTime( 2147483647, 0 ), trainer.currentTime() );
    ASSERT_TRUE( s.link.deliver( view( 6 ) ) );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( "previous server time is incorrect?? [2147483647, 0] -> 6\n" ) );
    EXPECT_EQ( GameTime( 6, 0 ), trainer.currentTime() );
}

TEST( TrainerAgent, AThinkIsAnsweredWithoutALogLine )
{
    Started s;
    ASSERT_TRUE( s.ok );
    testing::internal::CaptureStdout();
    // A think message runs the action once and is answered with done, sent as the third command
    // after init and eye on, with nothing written to stdout.
    ASSERT_TRUE( s.link.deliver( "(think)" ) );
    EXPECT_EQ( "", testing::internal::GetCapturedStdout() );
    EXPECT_EQ( 1, s.link.agent.action_count );
    EXPECT_EQ( "(done)", s.sent( 3 ).back() );
}

TEST( TrainerAgent, ASilentServerEndsTheRunAfterTheWait )
{
    Started s( { "--server_wait_seconds", "5" } );
    ASSERT_TRUE( s.ok );
    // With a wait of 5 seconds, the call with 50 and 5000 keeps the link alive, and the call with
    // 51 and 5001 is the first to close it.
    s.link.agent.handleTimeout( 50, 5000 );
    EXPECT_TRUE( s.link.client.isServerAlive() );
    s.link.agent.handleTimeout( 51, 5001 );
    EXPECT_FALSE( s.link.client.isServerAlive() );
}

TEST( TrainerAgent, Commands )
{
    Started s;
    ASSERT_TRUE( s.ok );
    // Sets the player type count to 7, which the type change to 4 below relies on.
    coach_test::setPlayerParam( "(player_types 7)" );
    TestTrainer & t = s.link.agent;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The ball move is sent as position, a 0, then velocity, as the expected list below shows.
    EXPECT_TRUE( t.doMoveBall( Vector2D( 1, -2 ), Vector2D( 0.5, 0 ) ) );
    EXPECT_TRUE( t.doMovePlayer( "A", 3, Vector2D( -10, 5 ) ) );
    EXPECT_TRUE( t.doMovePlayer( "A", 3, Vector2D( -10, 5 ), 90 ) );
    // Unum 12 is refused, and so is mode number 60; refused commands are not sent, so they are
    // missing from the expected list.
    EXPECT_FALSE( t.doMovePlayer( "A", 12, Vector2D( -10, 5 ) ) );
    // Mode number 3 goes out as play_on.
    EXPECT_TRUE( t.doChangeMode( 3 ) );
    EXPECT_FALSE( t.doChangeMode( 60 ) );
    EXPECT_TRUE( t.doChangePlayerType( "A", 2, 4 ) );
    EXPECT_TRUE( t.doSay( "\"note\"" ) );
    EXPECT_TRUE( t.doKickOff() );
    EXPECT_TRUE( t.doRecover() );
    EXPECT_TRUE( t.doCheckBall() );
    EXPECT_TRUE( t.doLook() );
    EXPECT_TRUE( t.doTeamNames() );
    EXPECT_TRUE( t.doEar( false ) );
    EXPECT_TRUE( t.doEye( false ) );
    const std::string out = testing::internal::GetCapturedStdout();
    // Read back only to end the capture; its content is not checked.
    testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, out.find( "OK send command [(move (player A 3) -10 5 90)]\n" ) );
    const std::vector<std::string> expected = {
        "(init (version 14))", "(eye on)", "(move (ball) 1 -2 0 0.5 0)", "(move (player A 3) -10 5)",
        "(move (player A 3) -10 5 90)", "(change_mode play_on)", "(change_player_type A 2 4)", "(say \"note\")",
        "(start)", "(recover)", "(check_ball)", "(look)", "(team_names)", "(ear off)", "(eye off)"
    };
    EXPECT_EQ( expected, s.sent( expected.size() ) );
}

TEST( TrainerAgent, RepliesOfARealServer )
{
    Started s;
    ASSERT_TRUE( s.ok );
    coach_test::setPlayerParam( "(player_types 18)" );
    testing::internal::CaptureStdout();
    // team_names replies set the left team's name.
    ASSERT_TRUE( s.link.deliver( "(ok team_names (team l Alpha))\n" ) );
    EXPECT_EQ( "Alpha", s.link.agent.world().teamNameLeft() );
    // the server's answer to a type change names the team
    ASSERT_TRUE( s.link.deliver( "(ok change_player_type Alpha 1 3)" ) );
    EXPECT_EQ( 3, s.link.agent.world().playerTypeId( 1, 1 ) );
    ASSERT_TRUE( s.link.deliver( "(ok change_player_type Beta 4 5)" ) );
    EXPECT_EQ( "Beta", s.link.agent.world().teamNameRight() );
    EXPECT_EQ( 5, s.link.agent.world().playerTypeId( -1, 4 ) );
    ASSERT_TRUE( s.link.deliver( "(ok look 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0))" ) );
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE( std::string::npos, out.find( "trainer: [0, 0] recv (ok team_names (team l Alpha))\n" ) );
    // A look reply is logged only as its head followed by an ellipsis, not in full.
    EXPECT_NE( std::string::npos, out.find( "trainer: [0, 0] recv (ok look ...\n" ) );

    testing::internal::CaptureStderr();
    // A type change without ok is a parse error, while an error reply is just logged as received.
    ASSERT_TRUE( s.link.deliver( "(change_player_type 5 2)" ) );
    ASSERT_TRUE( s.link.deliver( "(error out_of_range_player_type)" ) );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( "trainer: [0, 0] ***ERROR*** parse error. (change_player_type 5 2)\n" ) );
    EXPECT_NE( std::string::npos, err.find( "trainer: [0, 0] recv (error out_of_range_player_type)\n" ) );
}

// A number that does not fit an int makes its message malformed: it is
// never taken as some other number.
TEST( TrainerAgent, NumbersOutOfRangeAreRefused )
{
    // Each number is one past the int range, an overflow that would wrap to a small value, a large
    // negative or far beyond. Every case gets its own fixture so no state carries over between
    // them.
    for ( const std::string number : { "2147483648", "4294967297", "-4294967295", "99999999999999" } )
    {
        SCOPED_TRACE( number );
        Started s;
        ASSERT_TRUE( s.ok );
        coach_test::setPlayerParam( "(player_types 18)" );
        const GlobalWorldModel & world = s.link.agent.world();
        const int type_before = world.playerTypeId( 1, 1 );

        const std::vector<std::string> messages = {
            "(ok change_player_type Alpha 1 " + number + ")",
            "(ok change_player_type Alpha " + number + " 3)",
            "(hear referee 100 yellow_card_l_" + number + ")",
        };
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        for ( const std::string & msg : messages )
        {
            ASSERT_TRUE( s.link.deliver( msg ) );
        }
        const std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();

        EXPECT_NE( std::string::npos, err.find( " ***ERROR*** parse error. " + messages[0] + "\n" ) ) << err;
        EXPECT_NE( std::string::npos, err.find( " ***ERROR*** parse error. " + messages[1] + "\n" ) ) << err;
        EXPECT_NE( std::string::npos, err.find( "could not parse the yellow card message [" + messages[2] + "]" ) ) << err;
        // The rejected change left the type of left player 1 as it was, and no left player got a
        // card.
        EXPECT_EQ( type_before, world.playerTypeId( 1, 1 ) );
        for ( int unum = 1; unum <= 11; ++unum )
        {
            EXPECT_FALSE( world.isYellowCarded( 1, unum ) ) << unum;
        }
    }
}

TEST( TrainerAgent, FollowsACapturedSession )
{
    coach_test::ParamRestorer restore;
    Link link;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE( link.start() );
    // Replays the recorded server messages line by line; a failed delivery names the line that
    // caused it.
    const std::vector<std::string> session = coach_test::fixtureLines( "trainer_v14_head.txt" );
    for ( const std::string & msg : session )
    {
        ASSERT_TRUE( link.deliver( msg ) ) << msg;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();

    const GlobalWorldModel & world = link.agent.world();
    EXPECT_EQ( "Alpha", world.teamNameLeft() );
    EXPECT_EQ( "Beta", world.teamNameRight() );
    // The session must leave both team names, 8 players, a time that agrees with the world model
    // and more than 50 actions. stderr must contain no unsupported, parse-error or invalid-value
    // reports.
    EXPECT_EQ( 8u, world.players().size() );
    EXPECT_EQ( link.agent.currentTime(), world.time() );
    EXPECT_GT( link.agent.action_count, 50 );
    EXPECT_EQ( std::string::npos, err.find( "unsupported" ) ) << err;
    EXPECT_EQ( std::string::npos, err.find( "parse error" ) ) << err;
    EXPECT_EQ( std::string::npos, err.find( "invalide" ) ) << err;
}
