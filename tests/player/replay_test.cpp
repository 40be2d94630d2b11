// Recorded sessions through the replay driver of tools/: one decision per
// (sub-)cycle, as online, to the end of every recording, whatever the lines.

#include "support/minimal_agent.h"
#include "support/test_text.h"
#include "tools/replay_driver.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dova::GameTime;

// Feeds recorded server sessions to the replay driver, and one offline client log to the player's
// own replay, then checks what comes out. Each test builds its input as lines, joins them into a
// stream or writes them to a file, and runs the driver or client with stdout and stderr captured
// and dropped. It then compares counts and state read back from the agent. All fixtures are read
// from DIR, which is built at compile time by pasting the fixture subdirectory onto
// DOVA_TEST_DATA_DIR. The recordings are checked whole, cut, garbled, as a file judged by its
// contents, and through the built program.
const std::string DIR = DOVA_TEST_DATA_DIR "/fixtures/server/";

// Counts the lines that begin with prefix. A line shorter than the prefix compares unequal and is
// not counted, so empty lines are never counted.
long
count_prefix( const std::vector< std::string > & lines,
              const std::string & prefix )
{
    long n = 0;
    for ( const std::string & l : lines )
    {
        if ( l.compare( 0, prefix.size(), prefix ) == 0 ) ++n;
    }
    return n;
}

// a whole session: the init reply, the parameter messages, then the rest
std::vector< std::string >
session( const std::string & init_reply,
         const std::string & version,
         const std::string & sensors_file )
{
    // The init reply comes first. The server, player and player-type parameter files for the
    // version follow in that order; for example, version "8" reads server_param_v8.txt,
    // player_param_v8.txt and player_types_v8.txt.
    std::vector< std::string > lines = { init_reply };
    for ( const char * f : { "server_param_v", "player_param_v", "player_types_v" } )
    {
        for ( const std::string & l : dova_test::read_fixture_lines( DIR + f + version + ".txt" ) )
        {
            lines.push_back( l );
        }
    }
    // Sensor lines follow the parameters. Their file name is used as given, without the version
    // pasted in.
    for ( const std::string & l : dova_test::read_fixture_lines( DIR + sensors_file ) )
    {
        lines.push_back( l );
    }
    return lines;
}

// Ends every line, the last included, with a newline, so a line reader sees each recorded line
// whole. An empty vector gives an empty string.
std::string
joined( const std::vector< std::string > & lines )
{
    std::string s;
    for ( const std::string & l : lines ) s += l + '\n';
    return s;
}

// One recording: a label for failure messages, its lines, the command-line arguments for the
// driver, and the side the world must report after the run.
struct Case {
    const char * name;
    std::vector< std::string > lines;
    std::vector< std::string > args;
    int side;
};

// Two recordings are read whole from fixture files. The other two are assembled by session() from
// an init reply, the version's parameter files and a sensor file, and the version passed to
// session matches the --version argument.
std::vector< Case >
recordings()
{
    return {
        // clang-format off
        { "Alpha-0 v14 head", dova_test::read_fixture_lines( DIR + "agent_alpha0_v14_head.txt" ),
          { "--team_name", "Alpha", "--version", "14" }, 1 },
        { "Beta-5 v14 head", dova_test::read_fixture_lines( DIR + "agent_beta5_v14_head.txt" ),
          { "--team_name", "Beta", "--version", "14" }, -1 },
        { "Alpha-3 v8", session( "(init l 4 before_kick_off)", "8", "Alpha-3-v8.sensors.txt" ),
          { "--team_name", "Alpha", "--version", "8" }, 1 },
        { "Alpha-4 v12", session( "(init l 5 before_kick_off)", "12", "Alpha-4-v12.sensors.txt" ),
          { "--team_name", "Alpha", "--version", "12" }, 1 },
        // clang-format on
    };
}

TEST( Replay, OneDecisionPerSenseBodyToTheEnd )
{
    for ( const Case & c : recordings() )
    {
        // Guards against a fixture that failed to load: an empty vector would pass the equality
        // checks below with zero decisions.
        ASSERT_GT( c.lines.size(), 100u ) << c.name;

        dova_replay::ReplayDriver driver;
        ASSERT_TRUE( driver.init( c.args ) ) << c.name;
        std::istringstream in( joined( c.lines ) );
        // The driver's output on both streams is captured and thrown away. Each capture is matched
        // by its GetCaptured call before the next capture of that stream.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const long n = driver.run( in );
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();

        // The value run returns must equal the number of input lines, so every line must be
        // consumed, whatever it holds.
        EXPECT_EQ( static_cast< long >( c.lines.size() ), n ) << c.name;
        // Exactly one decision per sense_body line, counted on the raw lines with the trailing
        // space included in the prefix.
        EXPECT_EQ( count_prefix( c.lines, "(sense_body " ), driver.agent().decisions() ) << c.name;
        EXPECT_EQ( c.side, driver.agent().world().ourSide() ) << c.name;
        // The last decision must fall at the final time the agent reached, so a run that stops a
        // cycle early fails here.
        EXPECT_EQ( driver.agent().currentTime(), driver.agent().lastDecisionTime() ) << c.name;
    }
}

TEST( Replay, PrintsWhatTheWorldHolds )
{
    dova_replay::ReplayDriver driver;
    ASSERT_TRUE( driver.init( { "--team_name", "Alpha", "--version", "14" } ) );
    std::ostringstream printed;
    // The agent writes to this stream instead of stdout, and the count check below expects one
    // line per decision.
    driver.agent().setPrint( &printed );

    const std::vector< std::string > lines = dova_test::read_fixture_lines( DIR + "agent_alpha0_v14_head.txt" );
    std::istringstream in( joined( lines ) );
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    driver.run( in );
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();

    std::vector< std::string > out;
    std::istringstream is( printed.str() );
    for ( std::string l; std::getline( is, l ); ) out.push_back( l );
    ASSERT_EQ( static_cast< std::size_t >( driver.agent().decisions() ), out.size() );

    // the fullstates of the recording place the player and the ball
    EXPECT_EQ( "[0, 1] self (-3.00 -37.00) body 0.0 face 0.0 ball (0.00 0.00)", out.front() );
    // Only the start of the last line is fixed; find returning 0 means the line begins with that
    // text.
    EXPECT_EQ( 0u, out.back().find( "[23, 0] self (" ) ) << out.back();
}

TEST( Replay, CutAndCorruptedLinesNeverStopIt )
{
    const std::vector< std::string > lines = dova_test::read_fixture_lines( DIR + "agent_alpha0_v14_head.txt" );

    for ( const double keep : { 0.1, 0.5, 0.9 } )
    {
        std::vector< std::string > cut;
        for ( const std::string & l : lines )
        {
            // Each line keeps its first size * keep characters, rounded down by the cast. A
            // 40-character line keeps 4, 20 and 36 characters for keep 0.1, 0.5 and 0.9.
            cut.push_back( l.substr( 0, static_cast< std::size_t >( l.size() * keep ) ) );
        }
        // the init reply stays whole so that the run starts
        cut[0] = lines[0];

        dova_replay::ReplayDriver driver;
        ASSERT_TRUE( driver.init( { "--team_name", "Alpha", "--version", "14" } ) );
        std::istringstream in( joined( cut ) );
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        driver.run( in );
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        // The uniform number comes from the init reply, which was kept whole, so it must be 1
        // however much of the rest is cut.
        EXPECT_EQ( 1, driver.agent().world().self().unum() ) << keep;
    }

    // digits and parentheses overwritten here and there
    std::vector< std::string > garbled = lines;
    // A fixed seed makes the garbling the same on every run. Character 0 of every non-empty line
    // is always replaced. Each step advances a linear congruential generator, moves 13 plus seed
    // mod 17 characters (so 13 to 29), and picks one of the first seven junk characters with (seed
    // >> 8) % 7, never the terminating zero.
    unsigned int seed = 7;
    for ( std::string & l : garbled )
    {
        for ( std::size_t i = 0; i < l.size(); i += 13 + ( seed = seed * 1103515245u + 12345u ) % 17 )
        {
            const char junk[] = { '(', ')', '9', '-', ' ', '"', 'x', '\0' };
            l[i] = junk[( seed >> 8 ) % 7];
        }
    }
    // Three extra lines follow: 9000 unbroken open parentheses, a sense_body time too large for 64
    // bits, and a see with a negative time and values beyond the range of double.
    garbled.push_back( std::string( 9000, '(' ) );
    garbled.push_back( "(sense_body 99999999999999999999999 (view_mode high normal))" );
    garbled.push_back( "(see -5 ((f c) 1e400 -1e400))" );

    dova_replay::ReplayDriver driver;
    ASSERT_TRUE( driver.init( { "--team_name", "Alpha", "--version", "14" } ) );
    std::istringstream in( joined( garbled ) );
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The run must still read every line, the three extra ones included.
    EXPECT_EQ( static_cast< long >( garbled.size() ), driver.run( in ) );
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
}

/*
  The player's own replay of an offline client log: a log that holds no
  server message the player knows (empty, noise, only think marks, only
  unknown kinds) is no normal end and says so, naming the file; a log cut
  inside its last message is replayed up to the cut with a warning that
  names the line.
 */
TEST( Replay, ALogIsJudgedByWhatItHolds )
{
    // mkdtemp rewrites the trailing XXXXXX in place, so the buffer must be writable and end in
    // exactly those six characters. On success, tmpl names the newly created directory.
    std::string tmpl = testing::TempDir() + "dova_replay_judged_XXXXXX";
    ASSERT_NE( nullptr, ::mkdtemp( &tmpl[0] ) );
    const std::string dir = tmpl;
    // The agent below is started with team T, client number 3 and this directory, and every
    // expected report names exactly this path.
    const std::string path = dir + "/T-3.ocl";

    const std::string init = "(init l 3 before_kick_off)";
    const std::string sense = "(sense_body 1 (view_mode high normal) (stamina 8000 1 130600) (speed 0 0))";
    const std::string noise = dova_test::random_bytes( 5, 2048 );

    struct Case {
        const char * what;
        std::string text;
        bool normal_end;
        std::vector< std::string > reports;
    };
    // The report expected whenever a log holds nothing the player can replay; each case that does
    // not end normally lists it.
    const std::string nothing = "T: ***ERROR*** Nothing to replay in the offline client log file [" + path
                                + "]: it holds no server message the player knows.";
    const Case cases[] = {
        { "an empty log", "", false, { nothing } },
        { "random bytes", noise, false, { nothing, "the offline client log [" + path + "] line 1 is no server message" } },
        { "think marks alone", "(think)\n(think)\n", false, { nothing } },
        { "unknown kinds alone", "(hello 1)\n(think)\n", false, { nothing } },
        { "cut inside its last message", init + "\n" + sense + "\n(think)\n" + sense.substr( 0, 30 ), true, { "the offline client log [" + path + "] ends inside a message at line 4" } },
        { "a whole game", init + "\n" + sense + "\n(think)\n", true, {} },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        {
            // The stream closes at the end of this block, so the whole text is on disk before the
            // client opens the file. Binary mode writes the random bytes unchanged.
            std::ofstream out( path, std::ios::binary );
            out << c.text;
        }

        dova::BasicClient client;
        dova_test::MinimalAgent agent;
        ASSERT_TRUE( agent.initWith( &client, { "--team_name", "T", "--offline_client_number", "3", "--log_dir", dir } ) );
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // Runs the client over the log until it ends. Only stderr is kept, because the reports are
        // looked for there.
        client.run( &agent );
        testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();

        // Every case, from the empty log to the whole game, must reach the end of the offline log.
        EXPECT_TRUE( client.offlineLogEnded() );
        EXPECT_EQ( c.normal_end, agent.endedNormally() );
        for ( const std::string & r : c.reports )
        {
            EXPECT_NE( std::string::npos, err.find( r ) ) << err;
        }
        // The "Nothing to replay" report must appear exactly when the end is not normal.
        EXPECT_EQ( c.normal_end, err.find( "Nothing to replay" ) == std::string::npos ) << err;
    }

    // Removes the temporary directory and the log file inside it.
    std::filesystem::remove_all( dir );
}

TEST( Replay, TheProgramRunsARecording )
{
    // DOVA_BINARY_DIR is pasted in at compile time; the built program is expected at this path.
    const std::string tool = DOVA_BINARY_DIR "/tools/dova_replay";
    const std::string cmd = tool + " --print --team_name Beta --version 14 "
                            + DIR + "agent_beta5_v14_head.txt 2>/dev/null";

    // popen runs the command through the shell, so the 2>/dev/null redirect applies and only
    // stdout comes through the pipe.
    FILE * p = ::popen( cmd.c_str(), "r" );
    ASSERT_NE( nullptr, p );
    std::string out;
    char buf[4096];
    std::size_t n;
    while ( ( n = std::fread( buf, 1, sizeof( buf ), p ) ) > 0 ) out.append( buf, n );
    // pclose returns the child's wait status, which WIFEXITED and WEXITSTATUS decode.
    const int status = ::pclose( p );

    ASSERT_TRUE( WIFEXITED( status ) );
    EXPECT_EQ( 0, WEXITSTATUS( status ) );
    EXPECT_NE( std::string::npos, out.find( "[0, 1] self " ) ) << out.substr( 0, 500 );

    const std::string missing = tool + " --team_name Beta " + DIR + "no_such_file.txt 2>/dev/null";
    // std::system also returns a wait status here. A missing recording must make the program exit
    // with code 1.
    const int bad = std::system( missing.c_str() );
    ASSERT_TRUE( WIFEXITED( bad ) );
    EXPECT_EQ( 1, WEXITSTATUS( bad ) );
}

}  // namespace
