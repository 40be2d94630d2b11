// The player agent driven by hand, without a network: options, the init
// reply, dispatch and server time, hear handling, decision timing with an
// injected clock, command requests and the action slots.

#include "support/minimal_agent.h"

#include <dova/action/soccer_intention.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/common/version.h>
#include <dova/player/audio_sensor.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/see_state.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using dova::BasicClient;
using dova::GameMode;
using dova::GameTime;
using dova::PlayerCommand;
using dova::ServerParam;
using dova::TimeStamp;
using dova_test::MinimalAgent;
using dova_test::OfflineAgent;
using dova_test::SenseBodyValues;

std::string
sense_body( long cycle )
{
    SenseBodyValues s;
    s.cycle = cycle;
    return dova_test::sense_body_message( s );
}

// a see of the given cycle with one flag: enough to be merged
std::string
see( long cycle )
{
    return "(see " + std::to_string( cycle ) + " ((f c) 10 0))";
}

class Journal
    : public dova::SoccerIntention {
public:
    static std::vector< std::string > lines;
    bool M_finished = false;
    ~Journal() override { lines.push_back( "dropped" ); }
    bool finished( dova::PlayerAgent * ) override { return M_finished; }
    bool execute( dova::PlayerAgent * ) override
    {
        lines.push_back( "run" );
        return true;
    }
};
std::vector< std::string > Journal::lines;

/*-------------------------------------------------------------------*/
// options

bool
configure_with( const std::vector< std::string > & args,
                MinimalAgent & agent,
                BasicClient & client )
{
    return agent.initWith( &client, args );
}

TEST( PlayerAgentOptions, HelpPrintsBothGroupsAndStops )
{
    BasicClient client;
    MinimalAgent agent;
    // Help is printed to stdout, so stdout is captured to search for the banner and both option
    // groups.
    testing::internal::CaptureStdout();
    // the help wins over an unsupported version
    EXPECT_FALSE( configure_with( { "--help", "--version", "3" }, agent, client ) );
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE( agent.helpRequested() );
    // init's banner, not a second one
    EXPECT_EQ( 0u, out.find( dova::library_banner() ) );
    // Searching again from offset 1 checks that the banner appears only at the very start: the
    // help must not print a second copy after the one from init.
    EXPECT_EQ( std::string::npos, out.find( dova::library_banner(), 1 ) );
    EXPECT_NE( std::string::npos, out.find( "System options" ) );
    EXPECT_NE( std::string::npos, out.find( "Player options" ) );
    EXPECT_NE( std::string::npos, out.find( "player-config" ) );
    EXPECT_NE( std::string::npos, out.find( "team_name" ) );

    // the switch turned off asks for nothing: a refused version is a failure
    BasicClient other_client;
    MinimalAgent other;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // With help switched off, version 3 is judged on its own and refused, so the call fails.
    // Stderr is captured only to keep that report out of the test output.
    EXPECT_FALSE( configure_with( { "--help=off", "--version", "3" }, other, other_client ) );
    testing::internal::GetCapturedStderr();
    EXPECT_EQ( std::string::npos, testing::internal::GetCapturedStdout().find( "System options" ) );
    EXPECT_FALSE( other.helpRequested() );
}

TEST( PlayerAgentExit, OnlyTheRefereesTimeOverOrAWholeReplayIsANormalEnd )
{
    // online: the start and the game alone are no normal end
    BasicClient client;
    MinimalAgent agent;
    EXPECT_FALSE( agent.endedNormally() ) << "no client";
    ASSERT_TRUE( configure_with( { "--team_name", "T" }, agent, client ) );
    // A goal heard in the middle of the game must not count as an end. Only the referee's
    // time_over turns endedNormally true.
    agent.replayMessage( "(init l 7 play_on)" );
    agent.replayMessage( "(hear 5 referee goal_l_1)" );
    EXPECT_FALSE( agent.endedNormally() );
    agent.replayMessage( "(hear 6 referee time_over)" );
    EXPECT_TRUE( agent.endedNormally() );

    // offline: a replay that stopped before the end of its log
    dova_test::OfflineAgent replay( "(init l 7 play_on)" );
    EXPECT_FALSE( replay.agent.endedNormally() );
    replay.agent.replayMessage( "(hear 6 referee time_over)" );
    EXPECT_TRUE( replay.agent.endedNormally() );
}

TEST( PlayerAgentOptions, ProtocolVersionRange )
{
    struct Case {
        const char * version;
        bool ok;
    };
    // These are the traced bounds. 8 and 14.9 pass. 7.9, just under the range, and 15, at its top,
    // are refused.
    const Case cases[] = { { "8", true }, { "14.9", true }, { "7.9", false }, { "15", false } };
    for ( const Case & c : cases )
    {
        BasicClient client;
        MinimalAgent agent;
        testing::internal::CaptureStderr();
        EXPECT_EQ( c.ok, configure_with( { "--version", c.version }, agent, client ) ) << c.version;
        const std::string err = testing::internal::GetCapturedStderr();
        // The report must appear for exactly the refused versions, so a report printed for an
        // accepted version also fails the case.
        EXPECT_EQ( ! c.ok, err.find( std::string( "Unsupported client version: " ) + c.version )
                               != std::string::npos )
            << err;
        EXPECT_EQ( c.ok, client.isServerAlive() || c.ok ) << c.version;
    }
}

TEST( PlayerAgentOptions, TeamNameTheServerCannotTakeFailsTheStart )
{
    BasicClient client;
    MinimalAgent agent;
    testing::internal::CaptureStderr();
    // A name containing a space is refused at configuration, before any connection, with
    // "Unsupported team name" on stderr.
    EXPECT_FALSE( configure_with( { "--team_name", "a b" }, agent, client ) );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( "Unsupported team name" ) );
}

TEST( PlayerAgentOptions, CommandLineOverridesTheConfigFile )
{
    std::string tmpl = testing::TempDir() + "dova_player_conf_XXXXXX";
    // mkstemp replaces the XXXXXX in place, so tmpl then holds the real file name. The descriptor
    // is closed because the content is written through an ofstream instead.
    const int fd = ::mkstemp( &tmpl[0] );
    ASSERT_NE( -1, fd );
    ::close( fd );
    {
        std::ofstream f( tmpl );
        // The file mixes a comment line with both the "name: value" and "name = value" forms, so
        // both separators are read.
        f << "# a player configuration\nteam_name: FromFile\nport = 6111\n";
    }

    BasicClient client;
    MinimalAgent agent;
    // The command-line port must win over the file's 6111. The team name, given only in the file,
    // must be kept.
    EXPECT_TRUE( configure_with( { "--player-config", tmpl, "--port", "6222" }, agent, client ) );
    // The file is removed right after initWith, so the values checked below are the ones loaded
    // during that call.
    std::remove( tmpl.c_str() );

    EXPECT_EQ( "FromFile", agent.config().teamName() );
    EXPECT_EQ( 6222, agent.config().port() );
}

TEST( PlayerAgentOptions, OfflineClientNumberSwitchesTheClient )
{
    struct Case {
        const char * number;
        BasicClient::ClientMode mode;
    };
    // Only numbers 1 to 11 switch the client to offline mode; -1, 0 and 12 leave it online. The
    // start succeeds in every case.
    const Case cases[] = { { "-1", BasicClient::ONLINE }, { "0", BasicClient::ONLINE }, { "12", BasicClient::ONLINE }, { "1", BasicClient::OFFLINE }, { "11", BasicClient::OFFLINE } };
    for ( const Case & c : cases )
    {
        BasicClient client;
        MinimalAgent agent;
        ASSERT_TRUE( configure_with( { "--offline_client_number", c.number }, agent, client ) );
        EXPECT_EQ( c.mode, client.clientMode() ) << c.number;
    }
}

TEST( PlayerAgentOptions, AValueNotTakenFailsTheStart )
{
    std::string tmpl = testing::TempDir() + "dova_player_conf_XXXXXX";
    const int fd = ::mkstemp( &tmpl[0] );
    ASSERT_NE( -1, fd );
    ::close( fd );
    {
        std::ofstream f( tmpl );
        f << "team_name: FromFile\nport = 60x1\n";
    }

    struct Case {
        std::vector< std::string > args;
        std::string report;
    };
    // Each case names the report expected on stderr. They cover a non-numeric value, a number too
    // large for its type, a switch with no value at the end, a short switch whose report names
    // --host, a missing or unopenable config file, a bad line in the file, values outside their
    // allowed range and an unsupported version.
    const Case cases[] = {
        { { "--port", "abc" }, "Invalid value. name=[port] value=[abc]" },
        { { "--port", "1e400" }, "Invalid value. name=[port] value=[1e400]" },
        { { "--team_name", "T", "--port" }, "No value for [--port]" },
        { { "--team_name", "T", "-h" }, "***ERROR*** CmdLineParser. No value for [--host]\n" },
        { { "--version", "nan" }, "Invalid value. name=[version] value=[nan]" },
        { { "--use_communication", "maybe" }, "Invalid value. name=[use_communication] value=[maybe]" },
        { { "--player-config" }, "No value for [--player-config]" },
        { { "--player-config", testing::TempDir() + "dova_no_such_player.conf" },
          "Failed to open config file [" + testing::TempDir() + "dova_no_such_player.conf]" },
        { { "--player-config", tmpl },
          "\n***ERROR*** ConfFileParser. Parse error at line 2 name=[port] value=[60x1] [" + tmpl + "]\n" },
        { { "--port", "99999" }, "name=[port] value=[99999]" },
        { { "--reconnect", "-3" }, "name=[reconnect] value=[-3]" },
        { { "--interval_msec", "2147483647" }, "name=[interval_msec] value=[2147483647]" },
        { { "--version", "15" }, "Unsupported client version: 15" },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.args.front() );
        BasicClient client;
        // The server is marked alive first, so the check after the call shows that a failed start
        // clears the flag.
        client.setServerAlive( true );
        MinimalAgent agent;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE( configure_with( c.args, agent, client ) );
        const std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        // A newline is put in front of stderr so that reports expected to begin with a newline
        // also match when they open the output.
        EXPECT_NE( std::string::npos, ( "\n" + err ).find( c.report ) ) << err;
        if ( c.args.front() == "--player-config" )
        {
            // the file's report alone, not the conversion's as well
            EXPECT_EQ( std::string::npos, err.find( "bad lexical cast" ) ) << err;
        }
        EXPECT_FALSE( client.isServerAlive() );
        EXPECT_FALSE( agent.helpRequested() );
    }
    std::remove( tmpl.c_str() );
}

TEST( PlayerAgentOptions, DebugLogPathIgnoresATrailingSlash )
{
    std::string tmpl = testing::TempDir() + "dova_player_log_XXXXXX";
    // mkdtemp creates a private directory and writes its real name into tmpl.
    ASSERT_NE( nullptr, ::mkdtemp( &tmpl[0] ) );
    const std::string dir = tmpl;

    // Both spellings of the directory, with and without the trailing slash, must give the same
    // file, named after the team and player number: T-7.log.
    for ( const std::string & d : { dir, dir + "/" } )
    {
        OfflineAgent o( "(init l 7 play_on)", { "--debug", "--debug_system", "--log_dir", d } );
        EXPECT_TRUE( dova::debugLog.isOpen() );
        EXPECT_EQ( 0, ::access( ( dir + "/T-7.log" ).c_str(), F_OK ) ) << d;
        // debugLog is a single global log. It is closed and its file removed after each round, so
        // the next spelling starts with no log open and no leftover file.
        dova::debugLog.close();
        std::remove( ( dir + "/T-7.log" ).c_str() );
    }

    // This agent has no init yet, so the debug log is opened only when the init below arrives. The
    // directory does not exist, so opening fails.
    OfflineAgent bad( "", { "--debug", "--log_dir", dir + "/no/such" } );
    bad.client.setServerAlive( true );
    testing::internal::CaptureStderr();
    bad.agent.replayMessage( "(init l 7 play_on)" );
    EXPECT_NE( std::string::npos,
               testing::internal::GetCapturedStderr().find( "T 7:  Failed to open the debug log file [" + dir + "/no/such/T-7.log]" ) );
    // A log that cannot be opened ends the run, clearing the server-alive flag that was set just
    // before.
    EXPECT_FALSE( bad.client.isServerAlive() );

    // rm -rf removes the directory together with anything still left in it.
    std::system( ( "rm -rf " + dir ).c_str() );
}

/*-------------------------------------------------------------------*/
// the init reply

TEST( PlayerAgentInit, ReplySetsSideNumberAndPlayMode )
{
    // Side r is stored as -1. Number 3 goes both to the world and to the config, and
    // before_kick_off leaves the server cycle stopped.
    OfflineAgent o( "(init r 3 before_kick_off)" );
    EXPECT_EQ( -1, o.agent.world().ourSide() );
    EXPECT_EQ( 3, o.agent.world().self().unum() );
    EXPECT_EQ( 3, o.agent.config().playerNumber() );
    EXPECT_EQ( "T", o.agent.world().ourTeamName() );
    EXPECT_EQ( GameMode::BeforeKickOff, o.agent.gameMode().type() );
    EXPECT_TRUE( o.agent.isServerCycleStopped() );
}

TEST( PlayerAgentInit, TheWorldTakesThePlayModeOfTheReply )
{
    // a reconnect during play: no referee message will come soon
    OfflineAgent o( "(reconnect r play_on)", { "--reconnect", "9" } );
    EXPECT_EQ( GameMode::PlayOn, o.agent.world().gameMode().type() );
    testing::internal::CaptureStderr();
    // doMove is refused, which shows the agent acts on the play_on taken from the reconnect reply.
    EXPECT_FALSE( o.agent.doMove( -10.0, 0.0 ) );
    testing::internal::GetCapturedStderr();
}

TEST( PlayerAgentInit, UnknownPlayModeContinuesInPlayOn )
{
    testing::internal::CaptureStderr();
    // The unknown mode is reported, but the init still succeeds: the number is taken and play goes
    // on in PlayOn.
    OfflineAgent o( "(init l 4 no_such_mode)" );
    EXPECT_NE( std::string::npos,
               testing::internal::GetCapturedStderr().find( "T  Failed to parse init replay message. Unknown playmode string. [no_such_mode]" ) );
    EXPECT_EQ( GameMode::PlayOn, o.agent.gameMode().type() );
    EXPECT_EQ( 4, o.agent.world().self().unum() );
}

TEST( PlayerAgentInit, MalformedReplyIsAFailedStart )
{
    // The replies cover a missing number, a non-numeric number, a cut reply, numbers 0 and 12
    // outside 1 to 11, and a reconnect without its play mode.
    const char * replies[] = { "(init l)", "(init l x play_on)", "(init l 3", "(init l 0 play_on)",
                               "(init l 12 play_on)", "(reconnect l)" };
    for ( const char * reply : replies )
    {
        // A reconnect number is set so that reconnect replies are asked for too. The agent has had
        // no init, so each reply is its first answer.
        OfflineAgent o( "", { "--reconnect", "5" } );
        o.client.setServerAlive( true );
        testing::internal::CaptureStderr();
        o.agent.replayMessage( reply );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE( std::string::npos, err.find( "***ERROR*** Failed to parse the" ) ) << reply << err;
        // A reply that fails to parse ends the run and leaves the player with number -1 and side
        // 0.
        EXPECT_FALSE( o.client.isServerAlive() ) << reply;
        EXPECT_EQ( -1, o.agent.world().self().unum() ) << reply;
        EXPECT_EQ( 0, o.agent.world().ourSide() ) << reply;
    }
}

// The player asks once: a reply that comes after the introduction, whole or
// cut, for this player or another, changes nothing and is counted.
TEST( PlayerAgentInit, RepliesAfterTheIntroductionChangeNothing )
{
    OfflineAgent o( "(init l 7 play_on)" );
    o.client.setServerAlive( true );

    // The replies are a cut one, one for another player, the same player with another mode, a
    // reconnect and one without a number. Each is dropped whatever its form.
    const std::string replies[] = { "(init l 1 ", "(init r 3 play_on)", "(init l 7 before_kick_off)",
                                    "(reconnect r before_kick_off)", "(init l)" };
    std::size_t dropped = 0;
    for ( const std::string & reply : replies )
    {
        testing::internal::CaptureStderr();
        o.agent.replayMessage( reply.c_str() );
        const std::string err = testing::internal::GetCapturedStderr();

        // The warning carries the team, the number and the server time [0, 0], and it echoes the
        // reply exactly as received.
        EXPECT_NE( std::string::npos,
                   err.find( "T 7: [0, 0] ***WARNING*** dropped an init or reconnect reply that was not asked for. ["
                             + reply + "]" ) )
            << err;
        // Each drop adds one to the counter, so after the k-th reply it reads k.
        EXPECT_EQ( ++dropped, o.agent.droppedReplyCount() ) << reply;
        EXPECT_TRUE( o.client.isServerAlive() ) << reply;
        // Side 1 for l, number 7 and play_on all stay. The server cycle stays running, although a
        // before_kick_off reply stops it at a real init.
        EXPECT_EQ( 1, o.agent.world().ourSide() ) << reply;
        EXPECT_EQ( 7, o.agent.world().self().unum() ) << reply;
        EXPECT_EQ( 7, o.agent.config().playerNumber() ) << reply;
        EXPECT_EQ( GameMode::PlayOn, o.agent.gameMode().type() ) << reply;
        EXPECT_EQ( GameMode::PlayOn, o.agent.world().gameMode().type() ) << reply;
        EXPECT_FALSE( o.agent.isServerCycleStopped() ) << reply;
    }
}

TEST( PlayerAgentInit, ReconnectReplyTakesTheNumberOfTheOption )
{
    testing::internal::CaptureStderr();
    // A reconnect reply carries no number, so the player takes the one given by --reconnect and
    // reports it.
    OfflineAgent o( "(reconnect l play_on)", { "--reconnect", "5" } );
    EXPECT_NE( std::string::npos,
               testing::internal::GetCapturedStderr().find( "T: reconnected as number:5  side: l" ) );
    EXPECT_EQ( 5, o.agent.world().self().unum() );

    // Without --reconnect the same reply gives no number. It is reported as an error and the run
    // ends.
    OfflineAgent none( "" );
    none.client.setServerAlive( true );
    testing::internal::CaptureStderr();
    none.agent.replayMessage( "(reconnect l play_on)" );
    EXPECT_NE( std::string::npos,
               testing::internal::GetCapturedStderr().find( "parsed reconnect, but reconect number is not specified??" ) );
    EXPECT_FALSE( none.client.isServerAlive() );
}

// Before the introduction the client takes only the answer to what was
// sent: whole, in the server's form, and of the kind asked for.
TEST( PlayerAgentInit, OnlyAWholeAnswerToWhatWasSentIsTheAnswer )
{
    struct Case {
        const char * message;
        bool to_init;
        bool to_reconnect;
    };
    // to_init is the verdict for an agent that sent init, and to_reconnect for one that sent
    // reconnect. A reply of the other kind answers neither.
    const Case cases[] = {
        { "(init l 1 before_kick_off)", true, false },
        { "(init r 11 play_on)", true, false },
        { "(init l 3 kick_off_r)", true, false },
        { "(reconnect l play_on)", false, true },
        { "(reconnect r before_kick_off)", false, true },
        { "(init l 1 ", false, false },
        { "(init l 1 before_kick_off", false, false },
        { "(init l 1 before_kick_off) ", false, false },
        { "(init l 1 before_kick_off))", false, false },
        { "(init l)", false, false },
        { "(init l ok)", false, false },
        { "(init ok)", false, false },
        { "(init x 1 play_on)", false, false },
        { "(init l 0 play_on)", false, false },
        { "(init l 12 play_on)", false, false },
        // numbers that do not fit an int are no number; strtol's "+1" and "01" are 1
        { "(init l 2147483648 play_on)", false, false },
        { "(init l 4294967297 play_on)", false, false },
        { "(init l -4294967295 play_on)", false, false },
        { "(init l 99999999999999 play_on)", false, false },
        { "(init l +1 play_on)", true, false },
        { "(init l 01 play_on)", true, false },
        { "(init l 1 play on)", false, false },
        { "(init l 1 )", false, false },
        { "(reconnect l)", false, false },
        { "(reconnect l 3 play_on)", false, false },
        { "(reconnect x play_on)", false, false },
        { "(error no_more_team)", false, false },
        { "(see 0)", false, false },
        { "", false, false },
    };

    // There are two agents, one plain and one configured with --reconnect 4. Each accepts only the
    // kind of reply it asks for, and the same pair serves every case.
    BasicClient init_client;
    MinimalAgent init_agent;
    ASSERT_TRUE( configure_with( { "--team_name", "T" }, init_agent, init_client ) );
    BasicClient reconnect_client;
    MinimalAgent reconnect_agent;
    ASSERT_TRUE( configure_with( { "--team_name", "T", "--reconnect", "4" }, reconnect_agent, reconnect_client ) );

    for ( const Case & c : cases )
    {
        EXPECT_EQ( c.to_init, init_agent.isIntroductionAnswer( c.message ) ) << c.message;
        EXPECT_EQ( c.to_reconnect, reconnect_agent.isIntroductionAnswer( c.message ) ) << c.message;
    }
}

TEST( PlayerAgentInit, ExitTwiceSaysFinishedOnce )
{
    // An OfflineAgent built with no arguments is introduced as team T, number 7, as the expected
    // text shows.
    OfflineAgent o;
    testing::internal::CaptureStdout();
    o.agent.handleExit();
    // The second call must print nothing.
    o.agent.handleExit();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ( "T 7: finished.\n", out );
}

// The client runs the exit handler twice when the start fails.
TEST( PlayerAgentInit, AFailedStartSaysFinishedOnce )
{
    dova::BasicClient client;
    MinimalAgent agent;
    testing::internal::CaptureStderr();
    // An empty host still passes configuration. The failure comes only when run starts, and the
    // finished line still shows number -1.
    ASSERT_TRUE( agent.initWith( &client, { "--team_name", "T", "--host", "" } ) );
    testing::internal::CaptureStdout();
    client.run( &agent );
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ( "T -1: finished.\n", out );
    EXPECT_NE( std::string::npos, err.find( "T: ***ERROR*** server host name is empty" ) ) << err;
}

/*-------------------------------------------------------------------*/
// dispatch and server time

TEST( PlayerAgentTime, StoppedClockCountsSubCyclesOnSenseBodyOnly )
{
    // Without an init the server cycle stays at 0. Each sense_body raises the stopped sub-cycle by
    // one, while the see and the referee message leave it alone. That gives (0,1), (0,1), (0,2),
    // (0,2), (0,3).
    OfflineAgent o( "" );
    const GameTime expected[] = { GameTime( 0, 1 ), GameTime( 0, 1 ), GameTime( 0, 2 ), GameTime( 0, 2 ), GameTime( 0, 3 ) };
    const std::string messages[] = { sense_body( 0 ), see( 0 ), sense_body( 0 ),
                                     "(hear 0 referee before_kick_off)", sense_body( 0 ) };
    for ( int i = 0; i < 5; ++i )
    {
        o.agent.parse( messages[i].c_str() );
        EXPECT_EQ( expected[i], o.agent.currentTime() ) << i;
    }
}

TEST( PlayerAgentTime, SkippedCycleIsReported )
{
    OfflineAgent o;
    o.agent.parse( sense_body( 10 ).c_str() );
    testing::internal::CaptureStdout();
    // Going from cycle 10 to 12 skips cycle 11. The report names both times, and the time jumps to
    // 12 anyway.
    o.agent.parse( sense_body( 12 ).c_str() );
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE( std::string::npos, out.find( "T 7: [12, 0] skipped server time?? [10, 0] -> 12" ) ) << out;
    EXPECT_EQ( GameTime( 12, 0 ), o.agent.currentTime() );
}

TEST( PlayerAgentTime, SeeOfTheCycleDecidesOnce )
{
    OfflineAgent o;
    // A sense_body alone never decides. The first see of cycle 10 decides once, and a second see
    // of the same cycle does not decide again.
    o.agent.replayMessage( sense_body( 10 ).c_str() );
    EXPECT_EQ( 0, o.agent.decide_count );
    o.agent.replayMessage( see( 10 ).c_str() );
    EXPECT_EQ( GameTime( 10, 0 ), o.agent.world().seeTime() );
    EXPECT_EQ( 1, o.agent.decide_count );
    o.agent.replayMessage( see( 10 ).c_str() );
    EXPECT_EQ( 1, o.agent.decide_count );
    EXPECT_EQ( GameTime( 10, 0 ), o.agent.lastDecisionTime() );
}

TEST( PlayerAgentTime, SeeWithoutSenseBodyIsReportedAndStillDecides )
{
    OfflineAgent o;
    o.agent.replayMessage( sense_body( 30 ).c_str() );
    testing::internal::CaptureStdout();
    // The see of cycle 31 arrives while the last sense_body was of cycle 30. It is reported, yet
    // it still becomes the see time and triggers a decision.
    o.agent.replayMessage( see( 31 ).c_str() );
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE( std::string::npos, out.find( " got see without sense_body." ) ) << out;
    EXPECT_EQ( GameTime( 31, 0 ), o.agent.world().seeTime() );
    EXPECT_EQ( 1, o.agent.decide_count );
}

TEST( PlayerAgentTime, ThinkDecidesEvenInSynchronousMode )
{
    OfflineAgent o;
    ServerParam::instance().parse( "(server_param (synch_mode 1))", 14.0 );
    o.agent.replayMessage( sense_body( 5 ).c_str() );
    o.agent.replayMessage( see( 5 ).c_str() );
    // In synchronous mode neither the sense_body nor the see decides. Each think message decides,
    // including one with text after it, which gives 2.
    const int before_think = o.agent.decide_count;
    o.agent.replayMessage( "(think)" );
    o.agent.replayMessage( "(think) and more" );
    // ServerParam is a single process-wide instance, so synch_mode is set back to 0 for the tests
    // that follow.
    ServerParam::instance().parse( "(server_param (synch_mode 0))", 14.0 );

    EXPECT_EQ( 0, before_think );
    EXPECT_EQ( 2, o.agent.decide_count );
}

// Replaying a client log: only "(think)" lines decide, and at most once in a
// cycle, however often the log marks it.
TEST( PlayerAgentTime, ReplayDecidesOncePerCycle )
{
    const std::string path = ::testing::TempDir() + "dova_replay_think.ocl";
    {
        std::ofstream out( path );
        // Cycle 5 marks think twice after its see. Cycle 6 marks it once before and once after its
        // see. Cycle 7 has a see but no think.
        for ( const std::string & line : { sense_body( 5 ), see( 5 ), std::string( "(think)" ),
                                           std::string( "(think)" ), sense_body( 6 ), std::string( "(think)" ),
                                           see( 6 ), std::string( "(think)" ), sense_body( 7 ), see( 7 ) } )
        {
            out << line << '\n';
        }
    }

    OfflineAgent o;
    ASSERT_TRUE( o.client.openOfflineLog( path ) );
    o.client.setServerAlive( true );
    std::vector< long > decided;
    o.agent.on_decide = [&decided]( MinimalAgent & a )
    { decided.push_back( a.world().time().cycle() ); };
    // 20 steps exceed the 10 lines, so the loop ends when the log runs out and the server is
    // marked down.
    for ( int i = 0; i < 20 && o.client.isServerAlive(); ++i )
    {
        o.agent.handleMessageOffline();
    }
    std::remove( path.c_str() );

    EXPECT_FALSE( o.client.isServerAlive() );
    // Cycle 5 decides once despite two marks. Cycle 6 decides once, at its first think, which
    // comes before its see. Cycle 7 does not decide at all without a think.
    EXPECT_EQ( ( std::vector< long >{ 5, 6 } ), decided );
}

TEST( PlayerAgentDispatch, UnknownPrefixesAreReportedAndIgnored )
{
    OfflineAgent o;
    // "see5" and "seen" begin like see but are not see messages. Plain text and the empty string
    // are unsupported too.
    for ( const char * msg : { "(see5 ((f c) 1 0))", "(seen 5)", "hello", "" } )
    {
        testing::internal::CaptureStdout();
        o.agent.parse( msg );
        EXPECT_NE( std::string::npos,
                   testing::internal::GetCapturedStdout().find( std::string( " Received unsupported message : [" ) + msg + "]" ) )
            << msg;
    }
    // None of these messages moves the time from its start.
    EXPECT_EQ( GameTime( 0, 0 ), o.agent.currentTime() );
}

TEST( PlayerAgentDispatch, UnreadableTimeStopsTheHandler )
{
    OfflineAgent o;
    // The times here are not numbers, missing, cut, negative or too large for an int.
    for ( const char * msg : { "(sense_body x)", "(see )", "(hear abc referee play_on)", "(fullstate",
                               "(see -5 ((f c) 1 0))",
                               "(sense_body 99999999999999999999999 (view_mode high normal))",
                               "(sense_body 2147483648 (view_mode high normal))" } )
    {
        testing::internal::CaptureStderr();
        o.agent.parse( msg );
        const std::string err = testing::internal::GetCapturedStderr();
        // The cut "(fullstate" is not checked for the time report. It must only leave the time and
        // the mode unchanged.
        if ( std::string( msg ) != "(fullstate" )
        {
            EXPECT_NE( std::string::npos, err.find( "time parse error in [" ) ) << msg;
        }
    }
    EXPECT_EQ( GameTime( 0, 0 ), o.agent.currentTime() );
    EXPECT_EQ( GameMode::PlayOn, o.agent.gameMode().type() );
}

TEST( PlayerAgentDispatch, ChangePlayerType )
{
    OfflineAgent o;
    // Two numbers set a teammate's type. A single number sets that opponent's type to -1.
    o.agent.parse( "(change_player_type 5 3)" );
    o.agent.parse( "(change_player_type 4)" );
    EXPECT_EQ( 3, o.agent.world().teammatePlayerType( 5 ) );
    EXPECT_EQ( -1, o.agent.world().opponentPlayerType( 4 ) );

    testing::internal::CaptureStderr();
    o.agent.parse( "(change_player_type x)" );
    EXPECT_NE( std::string::npos,
               testing::internal::GetCapturedStderr().find( " ***ERROR*** Failed to analyze change_player_type" ) );
}

// A number that does not fit an int makes the message malformed: no
// teammate, and no opponent read from its first number alone.
TEST( PlayerAgentDispatch, ChangePlayerTypeNumbersOutOfRange )
{
    struct Case {
        const char * msg;
        int teammate5;
        int opponent5;
        bool error;
    };
    // teammate5 and opponent5 give the types expected for number 5. Every other number must match
    // a fresh agent, so a malformed message changes nobody. "+5 01" reads as teammate 5 with type
    // 1, and "05" as opponent 5.
    const Case cases[] = {
        { "(change_player_type 5 2147483648)", 0, 0, true },
        { "(change_player_type 5 4294967297)", 0, 0, true },
        { "(change_player_type 5 -4294967295)", 0, 0, true },
        { "(change_player_type 5 99999999999999)", 0, 0, true },
        { "(change_player_type 4294967297 3)", 0, 0, true },
        { "(change_player_type 4294967297)", 0, 0, true },
        { "(change_player_type 5 x)", 0, 0, true },
        { "(change_player_type +5 01)", 1, 0, false },
        { "(change_player_type 05)", 0, -1, false },
    };
    // This agent is built once and never fed a message, as the reference for player types left
    // untouched.
    const OfflineAgent fresh;
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.msg );
        OfflineAgent o;
        testing::internal::CaptureStderr();
        o.agent.parse( c.msg );
        const std::string err = testing::internal::GetCapturedStderr();
        for ( int unum = 1; unum <= 11; ++unum )
        {
            EXPECT_EQ( unum == 5 ? c.teammate5 : fresh.agent.world().teammatePlayerType( unum ),
                       o.agent.world().teammatePlayerType( unum ) )
                << unum;
            EXPECT_EQ( unum == 5 ? c.opponent5 : fresh.agent.world().opponentPlayerType( unum ),
                       o.agent.world().opponentPlayerType( unum ) )
                << unum;
        }
        EXPECT_EQ( c.error, err.find( " ***ERROR*** Failed to analyze change_player_type" ) != std::string::npos ) << err;
    }
}

/*-------------------------------------------------------------------*/
// hear messages and replies

TEST( PlayerAgentHear, RefereePlayModesCardsAndTraining )
{
    OfflineAgent o( "(init l 7 before_kick_off)" );
    Journal::lines.clear();

    o.agent.setIntention( new Journal() );
    // The kick-off starts the stopped server cycle. The agent also deletes its intention, as the
    // journal's single "dropped" entry shows.
    o.agent.parse( "(hear 0 referee kick_off_l)" );
    EXPECT_EQ( GameMode::KickOff, o.agent.gameMode().type() );
    EXPECT_EQ( GameMode::KickOff, o.agent.world().gameMode().type() );
    EXPECT_FALSE( o.agent.isServerCycleStopped() );
    EXPECT_EQ( std::vector< std::string >{ "dropped" }, Journal::lines );

    o.agent.setIntention( new Journal() );
    o.agent.parse( "(hear 1 referee play_on)" );
    // An intention given before play_on survives that message and runs.
    EXPECT_TRUE( o.agent.doIntention() );

    o.agent.parse( "(hear 2 referee yellow_card_r_9)" );
    EXPECT_EQ( dova::YELLOW, o.agent.world().opponentCard( 9 ) );
    o.agent.parse( "(hear 2 referee red_card_l_4)" );
    EXPECT_EQ( dova::RED, o.agent.world().teammateCard( 4 ) );

    testing::internal::CaptureStderr();
    o.agent.parse( "(hear 2 referee yellow_card_x)" );
    EXPECT_NE( std::string::npos,
               testing::internal::GetCapturedStderr().find( " could not parse the yellow card message [(hear 2 referee yellow_card_x)]" ) );

    // a player number that does not fit an int is no player's
    for ( const char * card : { "yellow_card_l_4294967297", "red_card_r_2147483648", "red_card_l_-4294967295",
                                "yellow_card_r_99999999999999" } )
    {
        SCOPED_TRACE( card );
        const std::string msg = std::string( "(hear 2 referee " ) + card + ")";
        testing::internal::CaptureStderr();
        o.agent.parse( msg.c_str() );
        EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( " could not parse the " ) );
        for ( int unum = 1; unum <= 11; ++unum )
        {
            // Only the earlier red card for teammate 4 and yellow card for opponent 9 remain.
            EXPECT_EQ( unum == 4 ? dova::RED : dova::NO_CARD, o.agent.world().teammateCard( unum ) ) << unum;
            EXPECT_EQ( unum == 9 ? dova::YELLOW : dova::NO_CARD, o.agent.world().opponentCard( unum ) ) << unum;
        }
    }
    // A sign and a leading zero still read as player 1.
    o.agent.parse( "(hear 2 referee yellow_card_r_+01)" );
    EXPECT_EQ( dova::YELLOW, o.agent.world().opponentCard( 1 ) );

    o.agent.parse( "(hear 3 referee training)" );
    EXPECT_EQ( GameTime( 3, 0 ), o.agent.world().trainingTime() );
    // After training, no intention runs.
    EXPECT_FALSE( o.agent.doIntention() );

    testing::internal::CaptureStderr();
    // An unknown mode heard from the referee is reported, and the mode stays PlayOn.
    o.agent.parse( "(hear 4 referee no_such_mode)" );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( " Unknown playmode string. [no_such_mode]" ) );
    EXPECT_EQ( GameMode::PlayOn, o.agent.gameMode().type() );
}

TEST( PlayerAgentHear, TimeOverSaysGoodbyeWithoutTellingTheWorld )
{
    OfflineAgent o;
    o.client.setServerAlive( true );
    // time_over marks the agent's own mode as game over and ends the run. The world's mode is left
    // at PlayOn.
    o.agent.parse( "(hear 6000 referee time_over)" );
    EXPECT_TRUE( o.agent.gameMode().isGameOver() );
    EXPECT_FALSE( o.client.isServerAlive() );
    EXPECT_EQ( GameMode::PlayOn, o.agent.world().gameMode().type() );
}

TEST( PlayerAgentHear, SendersAreToldApart )
{
    OfflineAgent o;
    // A left player takes the left coach's freeform message at cycle 21. A right player, and an
    // agent with no init, ignore it and keep -1.
    o.agent.parse( "(hear 21 online_coach_left (freeform \"(mark 2 5)\"))" );
    EXPECT_EQ( GameTime( 21, 0 ), o.agent.audioSensor().freeformMessageTime() );

    OfflineAgent right( "(init r 7 play_on)" );
    right.agent.parse( "(hear 21 online_coach_left (freeform \"(mark 2 5)\"))" );
    EXPECT_EQ( GameTime( -1, 0 ), right.agent.audioSensor().freeformMessageTime() );

    OfflineAgent none( "" );
    none.agent.parse( "(hear 21 online_coach_right (freeform \"(mark 2 5)\"))" );
    EXPECT_EQ( GameTime( -1, 0 ), none.agent.audioSensor().freeformMessageTime() );

    // A self message and a teammate's message are both heard at cycle 11, and the teammate message
    // time ends at 11.
    o.agent.parse( "(hear 11 self \"Abc09+-.\")" );
    o.agent.parse( "(hear 11 27 our 2 \"Abc09+-.\")" );
    EXPECT_EQ( GameTime( 11, 0 ), o.agent.audioSensor().teammateMessageTime() );

    OfflineAgent mute( "(init l 7 play_on)", { "--use_communication", "off" } );
    // With communication off, teammate messages are not taken.
    mute.agent.parse( "(hear 11 27 our 2 \"Abc09+-.\")" );
    EXPECT_EQ( GameTime( -1, 0 ), mute.agent.audioSensor().teammateMessageTime() );

    testing::internal::CaptureStderr();
    // An unknown sender is reported as unsupported. A message cut right after its time fails at
    // reading the sender.
    o.agent.parse( "(hear 12 somebody hello)" );
    o.agent.parse( "(hear 12" );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( " Received unsupported hear message [(hear 12 somebody hello)]" ) );
    EXPECT_NE( std::string::npos, err.find( " ***ERRORR*** failed to parse audio sender. [(hear 12]" ) );
}

TEST( PlayerAgentHear, OkErrorAndWarningReplies )
{
    OfflineAgent o;
    testing::internal::CaptureStderr();
    // compression 3 is reported as set, and the clang version reply is taken without a report.
    // Look, a malformed clang version and numbers too large for an int are all reported as
    // unsupported or illegal.
    o.agent.parse( "(ok compression 3)" );
    o.agent.parse( "(ok clang (ver 7 8))" );
    o.agent.parse( "(ok look)" );
    o.agent.parse( "(ok clang (ver x))" );
    o.agent.parse( "(ok compression 4294967297)" );
    o.agent.parse( "(ok clang (ver 7 2147483648))" );
    o.agent.parse( "(error unknown_command)" );
    o.agent.parse( "(warning no_such_team_or_already_have_coach)" );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( " set compression level 3" ) );
    EXPECT_NE( std::string::npos, err.find( "T 7: [0, 0] recv unsupported or illegal ok message [(ok look)]" ) ) << err;
    EXPECT_NE( std::string::npos, err.find( "recv unsupported or illegal ok message [(ok clang (ver x))]" ) );
    EXPECT_NE( std::string::npos, err.find( "recv unsupported or illegal ok message [(ok compression 4294967297)]" ) );
    EXPECT_NE( std::string::npos, err.find( "recv unsupported or illegal ok message [(ok clang (ver 7 2147483648))]" ) );
    // Only the level actually sent is reported as set, and the accepted clang reply is never
    // echoed.
    EXPECT_EQ( std::string::npos, err.find( " set compression level 1\n" ) );
    EXPECT_EQ( std::string::npos, err.find( "[(ok clang (ver 7 8))]" ) );
    EXPECT_NE( std::string::npos, err.find( " recv error message [(error unknown_command)]" ) );
    EXPECT_NE( std::string::npos, err.find( "recv warning message [(warning no_such_team_or_already_have_coach)]" ) );
}

// Before the introduction an error is the server's refusal of the init or
// reconnect: the run ends at once with the server's words. Afterwards, and
// in a replay, an error is only reported.
TEST( PlayerAgentHear, AnErrorBeforeTheIntroductionEndsTheRun )
{
    struct Case {
        const char * what;
        bool introduced;
        BasicClient::ClientMode mode;
        bool ends;
    };
    const Case cases[] = {
        { "online, before the answer", false, BasicClient::ONLINE, true },
        { "online, after the answer", true, BasicClient::ONLINE, false },
        { "replaying, before the init line", false, BasicClient::OFFLINE, false },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        BasicClient client;
        MinimalAgent agent;
        ASSERT_TRUE( configure_with( { "--team_name", "T" }, agent, client ) );
        // The client mode is set after configuration and before the server is marked alive, so the
        // mode in force is the case's own.
        client.setClientMode( c.mode );
        if ( c.introduced ) agent.replayMessage( "(init l 7 play_on)" );
        client.setServerAlive( true );

        testing::internal::CaptureStderr();
        agent.parse( "(error illegal_teamname_or_too_long_teamname)" );
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_NE( std::string::npos, err.find( " recv error message [(error illegal_teamname_or_too_long_teamname)]" ) ) << err;
        // Only an online agent still waiting for its answer prints the refusal and loses the
        // server.
        EXPECT_EQ( c.ends, std::string::npos != err.find( "T: ***ERROR*** the server refused the player. (error illegal_teamname_or_too_long_teamname)" ) )
            << err;
        EXPECT_EQ( ! c.ends, client.isServerAlive() );
    }
}

/*-------------------------------------------------------------------*/
// decision timing with an injected clock

class TimingTest
    : public ::testing::Test {
protected:
    // The fixture's agent is already introduced. M_now is the clock it reads, starting at 1000 s.
    OfflineAgent o;
    TimeStamp M_now{ 1000, 0 };

    void SetUp() override
    {
        // Every time the agent reads comes from M_now, so the tests move time only through at.
        o.agent.setClock( [this]()
                          { return M_now; } );
    }

    void TearDown() override
    {
        // slow_down_factor is process-wide, so each test ends by setting it back to 1.
        ServerParam::instance().parse( "(server_param (slow_down_factor 1))", 14.0 );
    }

    // Splits milliseconds after the base into seconds and microseconds. For example, 1075 ms gives
    // TimeStamp(1001, 75000).
    void at( long msec ) { M_now = TimeStamp( 1000 + msec / 1000, ( msec % 1000 ) * 1000 ); }

    // a time-out after msec from the last sense_body; true when it decided
    bool timeoutAt( long msec, int count = 3 )
    {
        at( msec );
        const int before = o.agent.decide_count;
        // The waited time passed is always 10 ms here; only the count and the clock vary between
        // calls.
        o.agent.handleTimeout( count, 10 );
        return o.agent.decide_count > before;
    }
};

TEST_F( TimingTest, NotSynchronisedWaitsSeventyFiveMilliseconds )
{
    // Nothing decides before 75 ms after the sense_body. The decision at 75 ms prints no
    // over-offset report, and once the cycle has decided, a later time-out does nothing.
    at( 0 );
    o.agent.replayMessage( sense_body( 5 ).c_str() );
    EXPECT_FALSE( timeoutAt( 74 ) );
    testing::internal::CaptureStdout();
    EXPECT_TRUE( timeoutAt( 75 ) );
    EXPECT_EQ( std::string::npos, testing::internal::GetCapturedStdout().find( "over offset" ) );
    EXPECT_FALSE( timeoutAt( 90 ) );  // decided already
}

TEST_F( TimingTest, NoSenseBodyOrNoInitNeverDecides )
{
    // The fixture's agent has had no sense_body yet.
    EXPECT_FALSE( timeoutAt( 500 ) );

    // This agent has a sense_body but no init, and it still does not decide at 500 ms.
    OfflineAgent none( "" );
    none.agent.setClock( [this]()
                         { return M_now; } );
    at( 0 );
    none.agent.replayMessage( sense_body( 5 ).c_str() );
    at( 500 );
    none.agent.handleTimeout( 3, 10 );
    EXPECT_EQ( 0, none.agent.decide_count );
}

TEST_F( TimingTest, SlowDownFactorScalesTheWait )
{
    // Factor 2 doubles the wait from 75 to 150 ms.
    ServerParam::instance().parse( "(server_param (slow_down_factor 2))", 14.0 );
    at( 0 );
    o.agent.replayMessage( sense_body( 5 ).c_str() );
    EXPECT_FALSE( timeoutAt( 149 ) );
    EXPECT_TRUE( timeoutAt( 150 ) );
}

TEST_F( TimingTest, SlowDownFactorBelowOneCountsAsOne )
{
    // A factor of 0 is treated as 1, so the wait stays 75 ms.
    ServerParam::instance().parse( "(server_param (slow_down_factor 0))", 14.0 );
    at( 0 );
    o.agent.replayMessage( sense_body( 5 ).c_str() );
    EXPECT_FALSE( timeoutAt( 74 ) );
    EXPECT_TRUE( timeoutAt( 75 ) );
}

TEST_F( TimingTest, HearOfANewCycleWaitsTwoTimeoutsForItsSenseBody )
{
    at( 0 );
    o.agent.replayMessage( sense_body( 30 ).c_str() );
    // Cycle 30 decides at 80 ms. The hear of cycle 31 then arrives before its sense_body.
    // Time-outs 1 and 2 pass without a decision, and time-out 3, at 130 ms, decides.
    EXPECT_TRUE( timeoutAt( 80 ) );
    o.agent.replayMessage( "(hear 31 referee play_on)" );
    EXPECT_FALSE( timeoutAt( 110, 1 ) );
    EXPECT_FALSE( timeoutAt( 120, 2 ) );
    EXPECT_TRUE( timeoutAt( 130, 3 ) );
}

TEST_F( TimingTest, SynchronisedSeesWaitSeventyNineMilliseconds )
{
    // three sees in cycle 1, two in cycle 2: the pattern that fixes the phase
    at( 0 );
    for ( long c = 1; c <= 3; ++c )
    {
        o.agent.replayMessage( sense_body( c ).c_str() );
        // n gives 3, 2 and 1 sees for cycles 1 to 3. The synch report is looked for only in cycle
        // 3, once the pattern is complete.
        const int n = ( c == 1 ? 3 : c == 2 ? 2
                                            : 1 );
        testing::internal::CaptureStdout();
        for ( int i = 0; i < n; ++i ) o.agent.replayMessage( see( c ).c_str() );
        const std::string out = testing::internal::GetCapturedStdout();
        if ( c == 3 )
        {
            EXPECT_NE( std::string::npos, out.find( "T 7: [3, 0]  see synch." ) ) << out;
        }
    }
    ASSERT_TRUE( o.agent.seeState().isSynch() );

    // cycle 4: a see is due and does not come
    at( 0 );
    o.agent.replayMessage( sense_body( 4 ).c_str() );
    // cyclesTillNextSee 0 means a see belongs to this cycle, so the agent waits longer. Nothing
    // happens at 78 ms; at 79 ms it decides, reporting the offset and the missed see.
    ASSERT_EQ( 0, o.agent.seeState().cyclesTillNextSee() );
    EXPECT_FALSE( timeoutAt( 78 ) );
    testing::internal::CaptureStdout();
    EXPECT_TRUE( timeoutAt( 79 ) );
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE( std::string::npos, out.find( "T 7: [4, 0] over offset - 79   server response delayed??" ) ) << out;
    EXPECT_NE( std::string::npos, out.find( " missed see synch. action without see" ) ) << out;
}

// A slowed server is silent as much longer as its cycle is; a factor no
// server runs with is reported and changes nothing.
TEST_F( TimingTest, SilentServerIsTakenForDown )
{
    struct Case {
        const char * server_param;
        long interval;  // of the client's waits
        int quiet;  // the longest silence of a live server, in ms
        const char * report;
        bool factor_reported;
    };
    const Case cases[] = {
        { "", 10, 5000, "T 7: waited 5 seconds. server down??\n", false },
        { "(server_param (slow_down_factor 100))", 1000, 500000, "T 7: waited 501 seconds. server down??\n", false },
        { "(server_param (slow_down_factor 100)(synch_mode 1))", 10, 5000, "T 7: waited 5 seconds. server down??\n", false },
        { "(server_param (slow_down_factor 100000))", 10, 5000, "T 7: waited 5 seconds. server down??\n", true },
        { "(server_param (slow_down_factor 2147483647))", 10, 5000, "T 7: waited 5 seconds. server down??\n", true },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.server_param );
        OfflineAgent a;
        // The factor and the mode are reset before each case, since an earlier case or test may
        // have changed them.
        ServerParam::instance().parse( "(server_param (slow_down_factor 1)(synch_mode 0))", 14.0 );
        testing::internal::CaptureStderr();
        // An empty server_param means the defaults stay in force.
        if ( *c.server_param ) a.agent.replayMessage( c.server_param );
        const std::string err = testing::internal::GetCapturedStderr();
        // Factor 100 stretches the client's wait interval to 1000 ms. With synch_mode 1, or with
        // the factors that get reported, the interval stays at 10 ms.
        EXPECT_EQ( c.interval, a.client.intervalMSec() );
        EXPECT_EQ( c.factor_reported, err.find( "slow_down_factor" ) != std::string::npos ) << err;

        a.client.setServerAlive( true );
        // Exactly the quiet limit keeps the server alive: 5000/10 = 500 time-outs at 5000 ms, or
        // 500 time-outs at 500000 ms for factor 100.
        a.agent.handleTimeout( c.quiet / c.interval, c.quiet );
        EXPECT_TRUE( a.client.isServerAlive() );

        testing::internal::CaptureStdout();
        // One interval more ends the run. 501 time-outs at 5010 ms report 5 seconds, and 501 at
        // 501000 ms report 501 seconds.
        a.agent.handleTimeout( c.quiet / c.interval + 1, c.quiet + c.interval );
        EXPECT_EQ( c.report, testing::internal::GetCapturedStdout() );
        EXPECT_FALSE( a.client.isServerAlive() );
    }
    ServerParam::instance().parse( "(server_param (slow_down_factor 1)(synch_mode 0))", 14.0 );
}

// The client may sleep through the time-outs the agent calls idle. Walking
// them one by one, as a loop that wakes at every interval does, the first
// time-out that decides (or finds the server down) must be the one the
// agent named, or the next (whole milliseconds may wake it one early): a
// later one would be a late decision, an earlier one a wasted wake-up.
TEST( PlayerAgentWait, TheWaitEndsAtTheTimeOutThatActs )
{
    struct Scene {
        const char * name;
        std::function< void( MinimalAgent &, const std::function< void( long ) > & ) > setUp;
        long ask_msec;  // from the sense_body, when the agent is asked
        int count;  // time-outs since the last message
        int expected;
    };
    const auto nothing = []( MinimalAgent &, const std::function< void( long ) > & ) {};
    // sensed puts a sense_body of cycle 5 at 0 ms, so the asking time counts from that message.
    const auto sensed = []( MinimalAgent & a, const std::function< void( long ) > & at )
    {
        at( 0 );
        a.replayMessage( sense_body( 5 ).c_str() );
    };
    // three sees in cycle 1, two in cycle 2, one in 3: the phase is known
    const auto synchronised = []( MinimalAgent & a, const std::function< void( long ) > & at )
    {
        at( 0 );
        testing::internal::CaptureStdout();
        for ( long c = 1; c <= 3; ++c )
        {
            a.replayMessage( sense_body( c ).c_str() );
            // The inner loop sends 3, 2 and 1 sees for cycles 1, 2 and 3.
            for ( long i = c; i <= 3; ++i ) a.replayMessage( see( c ).c_str() );
        }
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE( a.seeState().isSynch() );
    };
    // Traced: sensed and asked at 0 ms, time-out j comes at 10j ms and first reaches 75 ms at j =
    // 8. Asked at 74 ms, j = 1 lands at 84 ms. Factor 2 needs 150 ms, so j = 15. Where nothing
    // decides, the server is taken for down at 5010 ms waited: j = 501, or j = 101 after 400
    // silent time-outs.
    const Scene scenes[] = {
        { "sees not synchronised, just after the sense_body", sensed, 0, 0, 8 },
        { "sees not synchronised, 3 ms after it", sensed, 3, 0, 8 },
        { "sees not synchronised, 74 ms after it", sensed, 74, 0, 1 },
        { "decided in this cycle", [&]( MinimalAgent & a, const std::function< void( long ) > & at )
          {
              sensed( a, at );
              a.replayMessage( see( 5 ).c_str() );
          },
          10, 0, 501 },
        { "no sense_body yet", nothing, 0, 0, 501 },
        { "silent for 4 s", nothing, 0, 400, 101 },
        { "a hear of the next cycle before its sense_body", [&]( MinimalAgent & a, const std::function< void( long ) > & at )
          {
              sensed( a, at );
              a.replayMessage( see( 5 ).c_str() );
              // The hear of cycle 6 comes 100 ms after the sense_body, once cycle 5 has decided.
              // Asked at that moment, the third time-out acts.
              at( 100 );
              a.replayMessage( "(hear 6 referee play_on)" );
          },
          100, 0, 3 },
        { "sees synchronised, the see of the cycle due", [&]( MinimalAgent & a, const std::function< void( long ) > & at )
          {
              synchronised( a, at );
              a.replayMessage( sense_body( 4 ).c_str() );
              ASSERT_EQ( 0, a.seeState().cyclesTillNextSee() );
          },
          0, 0, 8 },
        { "sees synchronised, no see due in the cycle", [&]( MinimalAgent & a, const std::function< void( long ) > & at )
          {
              synchronised( a, at );
              // a see in every cycle until the next one has none
              long c = 4;
              a.replayMessage( sense_body( c ).c_str() );
              // Gives each cycle its see until a cycle with no see due, stopping at cycle 10 at
              // most.
              while ( c < 10 && a.seeState().cyclesTillNextSee() <= 0 )
              {
                  a.replayMessage( see( c ).c_str() );
                  a.replayMessage( sense_body( ++c ).c_str() );
              }
              ASSERT_GT( a.seeState().cyclesTillNextSee(), 0 );
          },
          0, 0, 1 },
        { "slow-down factor 2", [&]( MinimalAgent & a, const std::function< void( long ) > & at )
          {
              ServerParam::instance().parse( "(server_param (slow_down_factor 2))", 14.0 );
              sensed( a, at );
          },
          0, 0, 15 },
        { "synchronous server", [&]( MinimalAgent & a, const std::function< void( long ) > & at )
          {
              ServerParam::instance().parse( "(server_param (synch_mode 1))", 14.0 );
              sensed( a, at );
          },
          0, 0, 501 },
        { "stop requested", []( MinimalAgent &, const std::function< void( long ) > & )
          { MinimalAgent::requestStop(); },
          0, 0, 1 },
    };

    for ( const Scene & scene : scenes )
    {
        SCOPED_TRACE( scene.name );
        OfflineAgent o;
        TimeStamp now( 1000, 0 );
        o.agent.setClock( [&now]()
                          { return now; } );
        const auto at = [&now]( long msec )
        { now = TimeStamp( 1000 + msec / 1000, ( msec % 1000 ) * 1000 ); };
        scene.setUp( o.agent, at );

        at( scene.ask_msec );
        // intervalsToWait gets the same count and waited milliseconds a time-out would. The loop
        // below checks its answer against what the time-outs actually do.
        const int asked = o.agent.intervalsToWait( scene.count, scene.count * 10L );

        o.client.setServerAlive( true );
        const int decisions = o.agent.decide_count;
        int acting = 0;
        testing::internal::CaptureStdout();
        // Time-out j comes 10j ms after asking, with the count and the waited time each one
        // interval larger. The first j that decides or ends the run is recorded.
        for ( int j = 1; j <= 1000 && acting == 0; ++j )
        {
            at( scene.ask_msec + 10L * j );
            o.agent.handleTimeout( scene.count + j, ( scene.count + j ) * 10 );
            if ( o.agent.decide_count > decisions || ! o.client.isServerAlive() ) acting = j;
        }
        testing::internal::GetCapturedStdout();

        EXPECT_EQ( scene.expected, acting );
        EXPECT_GE( acting, asked );
        // The acting time-out must be the one named or the next; a later one would decide late.
        EXPECT_LE( acting, asked + 1 );

        // The process-wide parameters and the stop request are reset, so the next scene starts
        // from the defaults.
        ServerParam::instance().parse( "(server_param (slow_down_factor 1) (synch_mode 0))", 14.0 );
        MinimalAgent::clearStopRequest();
    }
}

/*-------------------------------------------------------------------*/
// command requests and action slots

TEST( PlayerAgentRequests, TacklePeriodRefusesBodyCommands )
{
    struct Case {
        int tackle;
        int foul;
    };
    // Runs once with a tackle still expiring and once with a foul charged.
    for ( const Case & c : { Case{ 3, 0 }, Case{ 0, 1 } } )
    {
        OfflineAgent o;
        SenseBodyValues s;
        s.cycle = 1;
        s.tackle_expires = c.tackle;
        s.foul_charged = c.foul;
        o.agent.replayMessage( dova_test::sense_body_message( s ).c_str() );

        testing::internal::CaptureStderr();
        // Dash, turn, tackle and kick are all refused, and no body command is queued, while
        // turn_neck is still accepted.
        EXPECT_FALSE( o.agent.doDash( 100.0 ) );
        EXPECT_FALSE( o.agent.doTurn( 10.0 ) );
        EXPECT_FALSE( o.agent.doTackle( 0.0, false ) );
        EXPECT_FALSE( o.agent.doKick( 50.0, 0.0 ) );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE( std::string::npos, err.find( "T 7: [1, 0] Now Tackle expire period" ) ) << err;
        // not kickable is reported before the tackle period
        EXPECT_NE( std::string::npos, err.find( " doKick(). but not kickable" ) ) << err;
        EXPECT_EQ( nullptr, o.agent.effector().bodyCommand() );
        EXPECT_TRUE( o.agent.doTurnNeck( 10.0 ) );
    }
}

TEST( PlayerAgentRequests, MoveOnlyBeforeKickOffOrAfterOurGoalieCatch )
{
    OfflineAgent play_on;
    testing::internal::CaptureStderr();
    // Moves are refused in play_on.
    EXPECT_FALSE( play_on.agent.doMove( -10.0, 0.0 ) );
    EXPECT_NE( std::string::npos,
               testing::internal::GetCapturedStderr().find( " Can move only in before kickoff mode (or after goalie catch)" ) );

    OfflineAgent before( "(init l 7 before_kick_off)" );
    EXPECT_TRUE( before.agent.doMove( -10.0, 0.0 ) );

    OfflineAgent goalie( "(init l 1 play_on)", { "--goalie" } );
    // A catch by the right goalie does not let our left goalie move. After our own goalie's catch,
    // the move is accepted.
    goalie.agent.parse( "(hear 5 referee goalie_catch_ball_r)" );
    testing::internal::CaptureStderr();
    EXPECT_FALSE( goalie.agent.doMove( -40.0, 0.0 ) );
    testing::internal::GetCapturedStderr();
    goalie.agent.parse( "(hear 6 referee goalie_catch_ball_l)" );
    EXPECT_TRUE( goalie.agent.doMove( -40.0, 0.0 ) );
}

TEST( PlayerAgentRequests, CatchIsForTheGoalieInPlay )
{
    OfflineAgent field;
    testing::internal::CaptureStderr();
    // A field player cannot catch.
    EXPECT_FALSE( field.agent.doCatch() );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( " Only goalies can catch" ) );

    OfflineAgent goalie( "(init l 1 play_on)", { "--goalie" } );
    goalie.agent.parse( "(hear 3 referee penalty_taken_l)" );
    testing::internal::CaptureStderr();
    // The goalie is in play but has no ball known, so the catch is refused. After the fullstate
    // below, the catch is accepted and queued as the body command.
    EXPECT_FALSE( goalie.agent.doCatch() );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( " doCatch: ball is unknown." ) );

    goalie.agent.parse( dova_test::fullstate_message( 4, 1, -50.0, 0.0, 0.0, 0.0, 0.0, 0.0, -49.0, 0.5 ).c_str() );
    EXPECT_TRUE( goalie.agent.doCatch() );
    ASSERT_NE( nullptr, goalie.agent.effector().bodyCommand() );
    EXPECT_EQ( PlayerCommand::CATCH, goalie.agent.effector().bodyCommand()->type() );
}

TEST( PlayerAgentRequests, ChangeViewRules )
{
    OfflineAgent o;
    EXPECT_FALSE( o.agent.doChangeView( dova::ViewWidth::NORMAL ) );  // in force already
    EXPECT_TRUE( o.agent.doChangeView( dova::ViewWidth::WIDE ) );
    EXPECT_FALSE( o.agent.doChangeView( dova::ViewWidth::WIDE ) );  // registered already

    OfflineAgent stopped( "(init l 7 before_kick_off)" );
    // With the clock stopped before kick-off, the change is refused.
    EXPECT_FALSE( stopped.agent.doChangeView( dova::ViewWidth::WIDE ) );
}

TEST( PlayerAgentRequests, AttentionAndPointto )
{
    OfflineAgent o;
    EXPECT_FALSE( o.agent.doAttentionto( 1, -1 ) );

    testing::internal::CaptureStderr();
    EXPECT_FALSE( o.agent.doAttentionto( 0, 5 ) );
    EXPECT_FALSE( o.agent.doAttentionto( 1, 12 ) );
    // Side 1 with number 7 is this player itself.
    EXPECT_FALSE( o.agent.doAttentionto( 1, 7 ) );
    EXPECT_FALSE( o.agent.doPointto( 1.0, 1.0 ) );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( "  attentionto. invalid side 0" ) );
    EXPECT_NE( std::string::npos, err.find( "  attentionto. invalid unum 12" ) );
    EXPECT_NE( std::string::npos, err.find( "  attentionto. try to attention to itself " ) );
    EXPECT_NE( std::string::npos, err.find( " doPointto : invalid localization" ) );

    // Opponent number 7 is accepted, and so are both off commands.
    EXPECT_TRUE( o.agent.doAttentionto( -1, 7 ) );
    EXPECT_TRUE( o.agent.doAttentiontoOff() );
    EXPECT_TRUE( o.agent.doPointtoOff() );
}

TEST( PlayerAgentRequests, SayIsDroppedWithoutCommunication )
{
    OfflineAgent mute( "(init l 7 play_on)", { "--use_communication", "off" } );
    // With communication off the message is not queued; with it on, it is.
    mute.agent.addSayMessage( new dova::WaitRequestMessage() );
    EXPECT_TRUE( mute.agent.effector().sayMessageCont().empty() );

    OfflineAgent o;
    o.agent.addSayMessage( new dova::WaitRequestMessage() );
    EXPECT_EQ( 1u, o.agent.effector().sayMessageCont().size() );
}

TEST( PlayerAgentRequests, NoNeckActionWarnsOncePerCycle )
{
    OfflineAgent o;
    testing::internal::CaptureStderr();
    // One action without a neck command warns exactly once.
    o.agent.action();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::size_t first = err.find( "  WARNING. no turn_neck." );
    EXPECT_NE( std::string::npos, first );
    EXPECT_EQ( std::string::npos, err.find( "  WARNING. no turn_neck.", first + 1 ) );
}

class CountingCallback
    : public dova::PeriodicCallback {
public:
    int runs = 0;
    bool finish_when_run = false;
    // finished is the base class's flag, so setting it inside execute lets the callback end
    // itself.
    void execute() override
    {
        ++runs;
        if ( finish_when_run ) finished = true;
    }
};

TEST( PlayerAgentRequests, CallbacksRunEveryCycleUntilFinished )
{
    OfflineAgent o;
    auto self_ending = std::make_shared< CountingCallback >();
    self_ending->finish_when_run = true;
    auto ended_before = std::make_shared< CountingCallback >();
    ended_before->finished = true;
    auto lasting = std::make_shared< CountingCallback >();

    // There are two pre-action callbacks, one that ends when run and one already marked finished,
    // and one post-action callback that never ends.
    o.agent.addPreActionCallback( self_ending );
    o.agent.addPreActionCallback( ended_before );
    o.agent.addPostActionCallback( lasting );

    o.agent.action();
    // A sense_body of a new cycle comes before the second action.
    o.agent.replayMessage( sense_body( 2 ).c_str() );
    o.agent.action();

    // Both finished callbacks ran once, including the one marked finished before it was added. The
    // lasting one ran in both actions.
    EXPECT_EQ( 1, self_ending->runs );
    EXPECT_EQ( 1, ended_before->runs );
    EXPECT_EQ( 2, lasting->runs );
}

}  // namespace
