// The coach's options: the group, the help, the configuration file and the
// version check.
#include <dova/coach/coach_options.h>

#include <dova/common/logger.h>
#include <dova/param/cmd_line_parser.h>
#include <dova/param/param_map.h>

#include "coach_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <list>
#include <string>

using namespace dova;

namespace {

// Builds a command line parser from args and runs the coach's configure on it; the result is
// configure's.
bool
configure( coach_test::TestCoach & coach, const std::list<std::string> & args )
{
    CmdLineParser parser( args );
    return coach.configure( parser );
}

//! switches the debug log's levels off again
struct LogLevelsOff {
    // Declared first in a test, so it is destroyed last, after that test's coaches are gone.
    ~LogLevelsOff() { debugLog.setLogFlag( nullptr, -1, false ); }
};

}  // namespace

TEST( CoachOptions, TheGroupInItsOrderWithEmptyHelpTexts )
{
    CoachOptions options;
    ParamMap map( "Coach options" );
    options.buildOptionGroup( map );
    // 49 parameters in a fixed order, checked by position: the first eleven names, indexes 27, 28
    // and 48, every help text empty, the short name "t", and which entries are switches.
    ASSERT_EQ( 49u, map.parameters().size() );
    const char * const first[] = { "team_name", "version", "coach_name", "use_coach_name", "interval_msec",
                                   "server_wait_seconds", "host", "port", "compression", "use_eye", "hear_say" };
    for ( std::size_t i = 0; i < sizeof( first ) / sizeof( first[0] ); ++i )
    {
        EXPECT_EQ( first[i], map.parameters()[i]->longName() );
    }
    EXPECT_EQ( "debug_log_ext", map.parameters()[27]->longName() );
    EXPECT_EQ( "debug_system", map.parameters()[28]->longName() );
    EXPECT_EQ( "debug_action_chain", map.parameters()[48]->longName() );
    for ( const ParamPtr & p : map.parameters() )
    {
        EXPECT_EQ( "", p->description() ) << p->longName();
    }
    EXPECT_EQ( "t", map.parameters()[0]->shortName() );
    EXPECT_TRUE( map.parameters()[18]->isSwitch() );  // debug
    EXPECT_FALSE( map.parameters()[9]->isSwitch() );  // use_eye takes a value

    // The defaults before any command line or file is read.
    EXPECT_EQ( "DUNKAR_base", options.teamName() );
    EXPECT_EQ( 14.0, options.version() );
    EXPECT_EQ( 6002, options.port() );
    EXPECT_EQ( -1, options.compression() );
    EXPECT_EQ( 50, options.intervalMSec() );
    EXPECT_TRUE( options.useEye() );
    EXPECT_FALSE( options.useTeamGraphic() );
    EXPECT_EQ( 32, options.maxTeamGraphicPerCycle() );
    EXPECT_EQ( "/tmp", options.logDir() );
    EXPECT_EQ( ".ocl", options.offlineLogExt() );
}

TEST( CoachOptions, HelpPrintsBothGroupsAndStops )
{
    coach_test::TestCoach coach;
    testing::internal::CaptureStdout();
    // --help makes configure return false and print both groups. The --port 1 after it is not
    // applied, since the port stays at its default 6002.
    EXPECT_FALSE( configure( coach, { "--help", "--coach-config", "/nonexistent/file", "--port", "1" } ) );
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE( std::string::npos, out.find( "System options" ) );
    EXPECT_NE( std::string::npos, out.find( "print help message." ) );
    EXPECT_NE( std::string::npos, out.find( "Coach options" ) );
    EXPECT_NE( std::string::npos, out.find( "max_team_graphic_per_cycle" ) );
    EXPECT_EQ( 6002, coach.config().port() );
}

TEST( CoachOptions, TheCommandLineWinsOverTheFile )
{
    const std::string path = testing::TempDir() + "coach_options_test.conf";
    {
        std::ofstream out( path );
        // The file mixes three forms, "key: value", "key = value" and "key value", plus a '#'
        // comment line.
        out << "# a comment\nport: 6010\nteam_name = FromFile\nuse_eye off\n";
    }
    coach_test::TestCoach coach;
    // The file is named first, yet the --port on the command line still sets the port over the
    // file's 6010, while the file's other values are used.
    EXPECT_TRUE( configure( coach, { "--coach-config", path, "--port", "6020" } ) );
    EXPECT_EQ( 6020, coach.config().port() );
    EXPECT_EQ( "FromFile", coach.config().teamName() );
    EXPECT_FALSE( coach.config().useEye() );
    std::remove( path.c_str() );
}

TEST( CoachOptions, TheVersionMustBeFromOneToBelowFifteen )
{
    const struct {
        const char * version;
        bool ok;
    } cases[] = { { "14", true }, { "14.5", true }, { "1", true }, { "15", false }, { "0.5", false } };
    for ( const auto & c : cases )
    {
        coach_test::TestCoach coach;
        testing::internal::CaptureStderr();
        EXPECT_EQ( c.ok, configure( coach, { "--version", c.version } ) ) << c.version;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ( ! c.ok, err.find( "Unsupported client version: " ) != std::string::npos ) << err;
    }
}

// A level option alone enables nothing; with --debug the named levels switch on and unnamed ones
// such as SENSOR stay off.
TEST( CoachOptions, DebugLevelsNeedTheDebugSwitch )
{
    LogLevelsOff off;
    {
        coach_test::TestCoach coach;
        EXPECT_TRUE( configure( coach, { "--debug_world" } ) );
        EXPECT_FALSE( debugLog.isEnabled( Logger::WORLD ) );
    }
    coach_test::TestCoach coach;
    EXPECT_TRUE( configure( coach, { "--debug", "--debug_world", "--debug_action_chain" } ) );
    EXPECT_TRUE( debugLog.isEnabled( Logger::WORLD ) );
    EXPECT_TRUE( debugLog.isEnabled( Logger::ACTION_CHAIN ) );
    EXPECT_FALSE( debugLog.isEnabled( Logger::SENSOR ) );
}
