// Tests of PlayerConfig
#include <dova/player/player_config.h>

#include <dova/param/cmd_line_parser.h>
#include <dova/param/conf_file_parser.h>
#include <dova/param/param_map.h>

#include "support/conf_file_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// argv[0] is the program name; the other entries point into the strings of args, so args must
// outlive the result.
std::vector< const char * >
makeArgv( const std::vector< std::string > & args )
{
    std::vector< const char * > argv{ "player" };
    for ( const std::string & a : args ) argv.push_back( a.c_str() );
    return argv;
}

TEST( PlayerConfigTest, DefaultsInRegistrationOrder )
{
    dova::PlayerConfig config;
    dova::ParamMap group( "Player options" );

    testing::internal::CaptureStderr();
    // Registering the options must write nothing to stderr; the count pins 61 parameters.
    config.buildOptionGroup( group );
    EXPECT_EQ( "", testing::internal::GetCapturedStderr() );
    ASSERT_EQ( 61u, group.parameters().size() );

    std::ostringstream values;
    // One "name<TAB>value" line per parameter in registration order: strings are quoted, switches
    // print on or off, and other booleans print true or false.
    group.writeValues( values );
    EXPECT_EQ(
        "team_name\t\"DUNKAR_base\"\n"
        "version\t14\n"
        "reconnect\t0\n"
        "goalie\toff\n"
        "interval_msec\t10\n"
        "server_wait_seconds\t5\n"
        "wait_time_thr_synch_view\t79\n"
        "wait_time_thr_nosynch_view\t75\n"
        "normal_view_time_thr\t15\n"
        "host\t\"localhost\"\n"
        "port\t6000\n"
        "compression\t-1\n"
        "clang_min\t7\n"
        "clang_max\t8\n"
        "use_communication\ttrue\n"
        "hear_opponent_audio\tfalse\n"
        "use_fullstate\ttrue\n"
        "debug_fullstate\tfalse\n"
        "synch_see\tfalse\n"
        "self_pos_count_thr\t20\n"
        "self_vel_count_thr\t10\n"
        "self_face_count_thr\t5\n"
        "ball_pos_count_thr\t10\n"
        "ball_rpos_count_thr\t5\n"
        "ball_vel_count_thr\t10\n"
        "player_pos_count_thr\t30\n"
        "player_vel_count_thr\t5\n"
        "player_face_count_thr\t2\n"
        "player_number\t0\n"
        "config_dir\t\"./\"\n"
        "debug\toff\n"
        "log_dir\t\"/tmp\"\n"
        "debug_server_connect\toff\n"
        "debug_server_logging\toff\n"
        "debug_server_host\t\"localhost\"\n"
        "debug_server_port\t6032\n"
        "offline_logging\toff\n"
        "offline_log_ext\t\".ocl\"\n"
        "offline_client_number\t-1\n"
        "debug_log_ext\t\".log\"\n"
        "debug_system\toff\n"
        "debug_sensor\toff\n"
        "debug_world\toff\n"
        "debug_action\toff\n"
        "debug_intercept\toff\n"
        "debug_kick\toff\n"
        "debug_hold\toff\n"
        "debug_dribble\toff\n"
        "debug_pass\toff\n"
        "debug_cross\toff\n"
        "debug_shoot\toff\n"
        "debug_clear\toff\n"
        "debug_block\toff\n"
        "debug_mark\toff\n"
        "debug_positioning\toff\n"
        "debug_role\toff\n"
        "debug_plan\toff\n"
        "debug_team\toff\n"
        "debug_communication\toff\n"
        "debug_analyzer\toff\n"
        "debug_action_chain\toff\n",
        values.str() );

    // only these have one-letter names
    std::string shorts;
    // Appends each parameter's short name; the expected letters follow registration order, and -t,
    // -g, -v and -n are used on the command line below.
    for ( const dova::ParamPtr & p : group.parameters() ) shorts += p->shortName();
    EXPECT_EQ( "tvrghpn", shorts );

    EXPECT_EQ( "specifies team name string.", group.lookupLong( "team_name" )->description() );
    // goalie and the debug flags are switches that may stand alone, while use_communication needs
    // a value, as in "--use_communication off" below.
    EXPECT_TRUE( group.lookupLong( "goalie" )->isSwitch() );
    EXPECT_FALSE( group.lookupLong( "use_communication" )->isSwitch() );
    EXPECT_TRUE( group.lookupLong( "debug_action_chain" )->isSwitch() );
}

TEST( PlayerConfigTest, HelpListsTheTableInOrder )
{
    dova::PlayerConfig config;
    dova::ParamMap group( "Player options" );
    config.buildOptionGroup( group );

    std::ostringstream help;
    // The expected text shows the group heading first, then each option with its short name, a
    // <Value> marker for options taking one, and the default in "(=...)".
    group.writeHelp( help, true );
    const std::string text = help.str();
    // Position 0 means the help begins with this heading and first option.
    EXPECT_EQ( 0u, text.find( "\n Player options:\n  --team_name [ -t ] <Value> (=\"DUNKAR_base\")" ) );
    EXPECT_NE( std::string::npos, text.find( "  --goalie [ -g ] (=off)\n" ) );
    EXPECT_LT( text.find( "--reconnect" ), text.find( "--goalie" ) );
    EXPECT_LT( text.find( "--debug_analyzer" ), text.find( "--debug_action_chain" ) );
}

TEST( PlayerConfigTest, CommandLine )
{
    // Mixes the accepted forms: a short name with a separate value, a switch alone, --name=value,
    // a long name with a separate value, and a switch given "=on".
    const std::vector< std::string > args = { "-t", "Alpha", "-g", "--port=6001", "-v", "12",
                                              "--use_communication", "off", "--debug",
                                              "--debug_world", "--offline_client_number", "5",
                                              "--synch_see=on", "-n", "3" };
    const std::vector< const char * > argv = makeArgv( args );
    dova::CmdLineParser parser( static_cast< int >( argv.size() ), argv.data() );

    dova::PlayerConfig config;
    dova::ParamMap group( "Player options" );
    config.buildOptionGroup( group );
    // parse writes each value into config through the parameters built by buildOptionGroup.
    EXPECT_TRUE( parser.parse( group ) );

    EXPECT_EQ( "Alpha", config.teamName() );
    EXPECT_TRUE( config.goalie() );
    EXPECT_EQ( 6001, config.port() );
    EXPECT_DOUBLE_EQ( 12.0, config.version() );
    EXPECT_FALSE( config.useCommunication() );
    EXPECT_TRUE( config.debug() );
    EXPECT_TRUE( config.debugWorld() );
    EXPECT_FALSE( config.debugSystem() );
    EXPECT_EQ( 5, config.offlineClientNumber() );
    EXPECT_TRUE( config.synchSee() );
    EXPECT_EQ( 3, config.playerNumber() );
    // setPlayerNumber replaces the value taken from the command line.
    config.setPlayerNumber( 7 );
    EXPECT_EQ( 7, config.playerNumber() );
}

//! a folder of the test's own for the player configuration file
class PlayerConfigFile
    : public dova_test::ConfFileFixture {};

TEST_F( PlayerConfigFile, CommandLineWinsOverTheFile )
{
    // The file uses ":", "=" and a plain space as separators, a "#" comment line, and goalie as a
    // bare switch.
    write( "# player settings\n"
           "team_name : FileTeam\n"
           "port = 6100\n"
           "goalie\n"
           "log_dir /var/tmp\n"
           "hear_opponent_audio on\n" );

    const std::vector< std::string > args = { "--port", "6200" };
    const std::vector< const char * > argv = makeArgv( args );
    dova::CmdLineParser parser( static_cast< int >( argv.size() ), argv.data() );

    dova::PlayerConfig config;
    dova::ParamMap group( "Player options" );
    config.buildOptionGroup( group );
    // The file is parsed first and the command line second, so the later value wins: port ends at
    // 6200, not 6100, and the file's other settings stay.
    EXPECT_TRUE( dova::ConfFileParser( M_path, ":=", "" ).parse( group ) );
    EXPECT_TRUE( parser.parse( group ) );

    EXPECT_EQ( "FileTeam", config.teamName() );
    EXPECT_EQ( 6200, config.port() );
    EXPECT_TRUE( config.goalie() );
    EXPECT_EQ( "/var/tmp", config.logDir() );
    EXPECT_TRUE( config.hearOpponentAudio() );
}

// Each line of the file is taken, or reported with the file and the line:
// an unknown name with a warning, a value it cannot take as an error.
TEST_F( PlayerConfigFile, LinesNotTakenAreReported )
{
    struct Case {
        std::string text;
        int port;
        std::string team;
        bool goalie;
        int errors;
        std::string report;  //!< the start of the one message; empty: none
    };
    // Expected message starts: an unknown name is a warning; a bad or extra value is an error.
    const std::string W = "***WARNING*** ConfFileParser. Unknown option at line ";
    const std::string E = "***ERROR*** ConfFileParser. ";
    // Trailing comments and spaces around the separator are dropped. Blank and comment lines still
    // count toward the reported line number. A rejected value leaves the default in place, and
    // warnings add nothing to errorCount.
    const Case cases[] = {
        { "port 7999\n", 7999, "DUNKAR_base", false, 0, "" },
        { "port:7999\n", 7999, "DUNKAR_base", false, 0, "" },
        { "  port =  7999  \n", 7999, "DUNKAR_base", false, 0, "" },
        { "port 7999 # the test server\n", 7999, "DUNKAR_base", false, 0, "" },
        { "goalie\nteam_name X\n", 6000, "X", true, 0, "" },
        { "team_name a:b\n", 6000, "DUNKAR_base", false, 1,
          E + "More than one value at line 1 name=[team_name] value=[a:b] [" },
        { "team_name : X Y\n", 6000, "DUNKAR_base", false, 1,
          E + "More than one value at line 1 name=[team_name] value=[X Y] [" },
        { "# keeper\ngoalie on yes\n", 6000, "DUNKAR_base", false, 1,
          E + "More than one value at line 2 name=[goalie] value=[on yes] [" },
        { "tem_name X\nport 7999\n", 7999, "DUNKAR_base", false, 0, W + "1 name=[tem_name] [" },
        { "\n\nport7999\n", 6000, "DUNKAR_base", false, 0, W + "3 name=[port7999] [" },
        { "-p 7999\n", 6000, "DUNKAR_base", false, 0, W + "1 name=[-p] [" },
        { "\x1b[2J\xc3\n", 6000, "DUNKAR_base", false, 0, W + "1 name=[\\x1b[2J\\xc3] [" },
        { "port 80x\n", 6000, "DUNKAR_base", false, 1, E + "Parse error at line 1 name=[port] value=[80x] [" },
        { "port abc\n", 6000, "DUNKAR_base", false, 1, E + "Parse error at line 1 name=[port] value=[abc] [" },
        { "# keeper\ngoalie maybe\n", 6000, "DUNKAR_base", false, 1,
          E + "Parse error at line 2 name=[goalie] value=[maybe] [" },
    };

    // Each case rewrites the file and builds a fresh config, group and parser, so no value carries
    // over between cases.
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.text );
        write( c.text );
        dova::PlayerConfig config;
        dova::ParamMap group( "Player options" );
        config.buildOptionGroup( group );
        dova::ConfFileParser parser( M_path, ":=", "" );

        testing::internal::CaptureStderr();
        // parse still returns true when lines are rejected; errorCount and stderr show what was
        // rejected.
        EXPECT_TRUE( parser.parse( group ) );
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ( c.port, config.port() );
        EXPECT_EQ( c.team, config.teamName() );
        EXPECT_EQ( c.goalie, config.goalie() );
        EXPECT_EQ( c.errors, parser.errorCount() );
        if ( c.report.empty() )
        {
            EXPECT_EQ( "", err );
        }
        else
        {
            // the one message, and nothing before it
            EXPECT_EQ( 0u, err.find( c.report ) ) << err;
            // The message must end with the file path and "]\n", and nothing may follow. For
            // example, a 60-character report with a 20-character path must make stderr exactly 82
            // characters long.
            EXPECT_EQ( c.report.size(), err.find( M_path + "]\n" ) ) << err;
            EXPECT_EQ( err.size(), c.report.size() + M_path.size() + 2 ) << err;
        }
    }
}

// The name goes into the init command and into log file names.
TEST( PlayerConfigTest, TeamNamesTheServerCanTake )
{
    struct Case {
        std::string name;
        bool valid;
    };
    // Letters, digits, '-' and '_' are accepted, even alone. Rejected: empty names, whitespace,
    // parentheses, '.', '/', non-ASCII bytes, a quote and NUL.
    const Case cases[] = {
        { "DUNKAR_base", true },
        { "Alpha", true },
        { "a-b_C9", true },
        { "-", true },
        { "7", true },
        { "", false },
        { "two words", false },
        { "a)(init b", false },
        { "../etc", false },
        { "a/b", false },
        { "tab\tname", false },
        { "caf\xc3\xa9", false },
        { "quote\"", false },
        { std::string( "nul\0x", 5 ), false },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        EXPECT_EQ( c.valid, dova::PlayerConfig::isValidTeamName( c.name ) );
        // A NUL name is checked only by isValidTeamName, since a C string argument would end at
        // the NUL.
        if ( c.name.find( '\0' ) != std::string::npos )
        {
            continue;  // no program argument can carry it
        }

        const std::vector< std::string > args = { "--team_name", c.name };
        const std::vector< const char * > argv = makeArgv( args );
        dova::CmdLineParser parser( static_cast< int >( argv.size() ), argv.data() );
        dova::PlayerConfig config;
        dova::ParamMap group( "Player options" );
        config.buildOptionGroup( group );
        parser.parse( group );

        testing::internal::CaptureStderr();
        // checkTeamName gives the same answer for the parsed name and reports a rejected name on
        // stderr.
        EXPECT_EQ( c.valid, config.checkTeamName() );
        const std::string err = testing::internal::GetCapturedStderr();
        if ( c.valid )
        {
            EXPECT_EQ( "", err );
        }
        else
        {
            EXPECT_EQ( 0u, err.find( "Unsupported team name: [" ) ) << err;
        }
    }
}


//! parses the options into a fresh set and checks its ranges; what was reported goes to err
bool
ranges_hold( const std::vector< std::string > & args,
             std::string * err )
{
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    const std::vector< const char * > argv = makeArgv( args );
    dova::CmdLineParser parser( static_cast< int >( argv.size() ), argv.data() );
    dova::PlayerConfig config;
    dova::ParamMap group( "Player options" );
    config.buildOptionGroup( group );
    EXPECT_TRUE( parser.parse( group ) );
    // Only checkRanges output is captured, so err holds just the range reports.
    testing::internal::CaptureStderr();
    const bool ok = config.checkRanges();
    *err = testing::internal::GetCapturedStderr();
    return ok;
}

TEST( PlayerConfigTest, DefaultsAreInRange )
{
    std::string err;
    // No arguments leaves every option at its default.
    EXPECT_TRUE( ranges_hold( {}, &err ) );
    EXPECT_EQ( "", err );
}

// Each number holds only where it means something; just outside, the
// option is named in the report.
TEST( PlayerConfigTest, NumbersOutOfTheirRangeAreNamed )
{
    struct Case {
        const char * name;
        int min;
        int max;
    };
    // Both bounds are inclusive. For example, port accepts 1 and 65535, but 0 and 65536 each fail
    // with "range=[1, 65535]".
    const Case cases[] = {
        { "reconnect", 0, 11 },
        { "interval_msec", 10, 1000 },
        { "server_wait_seconds", 1, 3600 },
        { "wait_time_thr_synch_view", 0, 1000 },
        { "wait_time_thr_nosynch_view", 0, 1000 },
        { "normal_view_time_thr", 0, 1000 },
        { "port", 1, 65535 },
        { "self_pos_count_thr", 0, 1000 },
        { "self_vel_count_thr", 0, 1000 },
        { "self_face_count_thr", 0, 1000 },
        { "ball_pos_count_thr", 0, 1000 },
        { "ball_rpos_count_thr", 0, 1000 },
        { "ball_vel_count_thr", 0, 1000 },
        { "player_pos_count_thr", 0, 1000 },
        { "player_vel_count_thr", 0, 1000 },
        { "player_face_count_thr", 0, 1000 },
        { "player_number", 0, 11 },
        { "debug_server_port", 1, 65535 },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        const std::string option = std::string( "--" ) + c.name;
        std::string err;
        EXPECT_TRUE( ranges_hold( { option, std::to_string( c.min ) }, &err ) ) << err;
        EXPECT_TRUE( ranges_hold( { option, std::to_string( c.max ) }, &err ) ) << err;

        for ( const int bad : { c.min - 1, c.max + 1 } )
        {
            EXPECT_FALSE( ranges_hold( { option, std::to_string( bad ) }, &err ) ) << bad;
            // Exact equality means the one bad option produces exactly one line and nothing else
            // is reported.
            EXPECT_EQ( std::string( "***ERROR*** PlayerConfig. Value out of range. name=[" ) + c.name
                           + "] value=[" + std::to_string( bad ) + "] range=[" + std::to_string( c.min ) + ", "
                           + std::to_string( c.max ) + "]\n",
                       err );
        }
    }
}

TEST( PlayerConfigTest, CoachLanguageVersionsMustFormARange )
{
    std::string err;
    // clang_min and clang_max each accept 0 to 99, and equal values form a valid range.
    EXPECT_TRUE( ranges_hold( { "--clang_min", "0", "--clang_max", "99" }, &err ) ) << err;
    EXPECT_TRUE( ranges_hold( { "--clang_min", "8", "--clang_max", "8" }, &err ) ) << err;
    EXPECT_FALSE( ranges_hold( { "--clang_max", "100" }, &err ) );
    EXPECT_NE( std::string::npos, err.find( "name=[clang_max] value=[100]" ) ) << err;
    EXPECT_FALSE( ranges_hold( { "--clang_min", "-1" }, &err ) );
    EXPECT_NE( std::string::npos, err.find( "name=[clang_min] value=[-1]" ) ) << err;

    // 9 is in range, but it exceeds the default clang_max of 8, so only the ordering error is
    // printed.
    EXPECT_FALSE( ranges_hold( { "--clang_min", "9" }, &err ) );
    EXPECT_EQ( "***ERROR*** PlayerConfig. name=[clang_min] value=[9] is greater than name=[clang_max] value=[8]\n",
               err );

    // every fault is reported, not only the first
    EXPECT_FALSE( ranges_hold( { "--port", "0", "--reconnect", "12" }, &err ) );
    EXPECT_NE( std::string::npos, err.find( "name=[port]" ) ) << err;
    EXPECT_NE( std::string::npos, err.find( "name=[reconnect]" ) ) << err;
}

}  // namespace
