// Tests of CmdLineParser
#include <dova/param/cmd_line_parser.h>
#include <dova/param/param_map.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Holds the variables that one group of options writes into, each starting from a known default,
// so that any case can compare every field after a parse; each case builds a fresh instance.
struct Options {
    int port = 6000;
    double version = 14.0;
    std::string team = "none";
    bool use_comm = true;
    bool goalie = false;
    bool quiet = true;  // cleared by --noisy

    // Holds the addresses of the members above, which the constructor passes in, so the parser
    // writes straight into this object's fields.
    dova::ParamMap map{ "Test options" };

    // Each entry gives a long name, a short name (empty for none), the target and a help text;
    // BoolSwitch makes goalie turn on when only its name is given, and NegateSwitch makes --noisy
    // turn quiet off.
    Options()
    {
        // clang-format off
        map.add()
            ( "port", "p", &port, "server port" )
            ( "version", "v", &version, "protocol version" )
            ( "team", "t", &team, "team name" )
            ( "use_comm", "", &use_comm, "" )
            ( "goalie", "g", dova::BoolSwitch( &goalie ), "" )
            ( "noisy", "", dova::NegateSwitch( &quiet ), "" );
        // clang-format on
    }
};

// The state expected after one parse, listed in the order the case table fills it; errors defaults
// to 0, so cases with no bad value can leave it out.
struct Outcome {
    int port;
    double version;
    std::string team;
    bool use_comm;
    bool goalie;
    bool quiet;
    bool result;
    std::string unparsed;
    std::vector< std::string > positional;
    std::string report;  // part of what went to stderr, empty for none
    int errors = 0;  // values missing or unreadable
};

// One row of the table: a label for the trace, the words after the program name, and the expected
// outcome.
struct Case {
    const char * what;
    std::vector< std::string > args;
    Outcome expect;
};

// Puts "player" in front as the program name; the "nothing" case shows it is not taken as a
// positional argument, so the parser skips it.
std::vector< const char * >
makeArgv( const std::vector< std::string > & args )
{
    std::vector< const char * > argv{ "player" };
    // The pointers come from args' own strings, so args must outlive the returned vector.
    for ( const std::string & a : args ) argv.push_back( a.c_str() );
    return argv;
}

TEST( CmdLineParserTest, ArgumentVectors )
{
    // Traced example: "--port 12x -g" leaves port at 6000 and lists "--port 12x " as unparsed with
    // "12x" positional, yet -g still turns goalie on and the result is false.
    const Case cases[] = {
        // clang-format off
        { "nothing", {},
          { 6000, 14.0, "none", true, false, true, true, "", {}, "" } },
        { "long option and value", { "--port", "6001" },
          { 6001, 14.0, "none", true, false, true, true, "", {}, "" } },
        { "long option joined by =", { "--port=6001" },
          { 6001, 14.0, "none", true, false, true, true, "", {}, "" } },
        { "short option joined by =", { "-p=6001" },
          { 6001, 14.0, "none", true, false, true, true, "", {}, "" } },
        { "short options and a switch", { "-t", "Alpha", "-g", "-v", "12" },
          { 6000, 12.0, "Alpha", true, true, true, true, "", {}, "" } },
        { "value joined by = keeps later =", { "--team=a=b" },
          { 6000, 14.0, "a=b", true, false, true, true, "", {}, "" } },
        { "lone = is dropped", { "--port", "=", "6001" },
          { 6001, 14.0, "none", true, false, true, true, "", {}, "" } },
        { "switch turned off by its attached word", { "-g", "--goalie=off" },
          { 6000, 14.0, "none", true, false, true, true, "", {}, "" } },
        { "switch turned on by its attached word", { "--goalie=yes" },
          { 6000, 14.0, "none", true, true, true, true, "", {}, "" } },
        { "short switch with an attached word", { "-g=0" },
          { 6000, 14.0, "none", true, false, true, true, "", {}, "" } },
        { "negated switch with an attached word", { "--noisy=on" },
          { 6000, 14.0, "none", true, false, false, true, "", {}, "" } },
        { "negated switch given alone", { "--noisy" },
          { 6000, 14.0, "none", true, false, false, true, "", {}, "" } },
        { "switch with a bad attached word", { "--goalie=maybe" },
          { 6000, 14.0, "none", true, false, true, false, "--goalie maybe ", { "maybe" },
            "Unexpected value string: type switch. [maybe]", 1 } },
        { "switch does not take a separate word", { "--goalie", "off" },
          { 6000, 14.0, "none", true, true, true, false, "off ", { "off" }, "" } },
        { "bool option takes a word", { "--use_comm", "off" },
          { 6000, 14.0, "none", false, false, true, true, "", {}, "" } },
        { "bool words are case-sensitive", { "--use_comm", "OFF" },
          { 6000, 14.0, "none", true, false, true, false, "--use_comm OFF ", { "OFF" },
            "Unexpected value string: type bool. [OFF]", 1 } },
        { "bool option with empty text fails silently", { "--use_comm", "" },
          { 6000, 14.0, "none", true, false, true, false, "--use_comm  ", { "" },
            "Invalid value. name=[use_comm] value=[]", 1 } },
        { "double dash alone", { "--" },
          { 6000, 14.0, "none", true, false, true, false, "-- ", {},
            "***ERROR*** CmdLineParser. Empty parameter name" } },
        { "single dash alone is positional", { "-" },
          { 6000, 14.0, "none", true, false, true, false, "- ", { "-" }, "" } },
        { "missing value at the end", { "-g", "--port" },
          { 6000, 14.0, "none", true, true, true, false, "--port ", {},
            "***ERROR*** CmdLineParser. No value for [--port]", 1 } },
        { "missing value of a short name reports the long name", { "-p" },
          { 6000, 14.0, "none", true, false, true, false, "-p ", {},
            "***ERROR*** CmdLineParser. No value for [--port]", 1 } },
        { "missing value of another short name", { "-g", "-t" },
          { 6000, 14.0, "none", true, true, true, false, "-t ", {},
            "***ERROR*** CmdLineParser. No value for [--team]", 1 } },
        { "a short name of no option of the group stays silently", { "-h" },
          { 6000, 14.0, "none", true, false, true, false, "-h ", {}, "" } },
        { "value with a trailing letter", { "--port", "12x", "-g" },
          { 6000, 14.0, "none", true, true, true, false, "--port 12x ", { "12x" },
            "***ERROR*** CmdLineParser. Invalid value. name=[port] value=[12x]", 1 } },
        { "value with a leading blank", { "--port", " 12" },
          { 6000, 14.0, "none", true, false, true, false, "--port  12 ", { " 12" },
            "bad lexical cast: source type value could not be interpreted as target  [ 12]", 1 } },
        { "failed value is examined as an argument", { "--team=x", "--port", "-g" },
          { 6000, 14.0, "x", true, true, true, false, "--port ", {},
            "Invalid value. name=[port] value=[-g]", 1 } },
        { "negative value after an option", { "--version", "-3.5" },
          { 6000, -3.5, "none", true, false, true, true, "", {}, "" } },
        { "negative number alone is no positional", { "-5" },
          { 6000, 14.0, "none", true, false, true, false, "-5 ", {}, "" } },
        { "no dash: kept whole", { "port=1" },
          { 6000, 14.0, "none", true, false, true, false, "port=1 ", { "port=1" }, "" } },
        { "trailing =: kept whole", { "--port=" },
          { 6000, 14.0, "none", true, false, true, false, "--port= ", {}, "" } },
        { "quote before =: kept whole", { "--'port'=1" },
          { 6000, 14.0, "none", true, false, true, false, "--'port'=1 ", {}, "" } },
        { "quoted value after =", { "--team=\"A B\"" },
          { 6000, 14.0, "\"A B\"", true, false, true, true, "", {}, "" } },
        { "unknown options stay for other groups", { "--other", "x", "-p", "1" },
          { 1, 14.0, "none", true, false, true, false, "--other x ", { "x" }, "" } },
        { "int out of range", { "--port", "99999999999" },
          { 6000, 14.0, "none", true, false, true, false, "--port 99999999999 ", { "99999999999" },
            "Invalid value. name=[port]", 1 } },
        // clang-format on
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        // A fresh Options per case, so a value set by one case never shows up as the default of
        // the next.
        Options opt;
        const std::vector< const char * > argv = makeArgv( c.args );
        dova::CmdLineParser parser( static_cast< int >( argv.size() ), argv.data() );

        // Only the parse is captured, so that any stderr output can be laid to this case alone.
        testing::internal::CaptureStderr();
        const bool result = parser.parse( opt.map );
        const std::string err = testing::internal::GetCapturedStderr();

        const Outcome & e = c.expect;
        EXPECT_EQ( e.result, result );
        EXPECT_EQ( e.port, opt.port );
        EXPECT_DOUBLE_EQ( e.version, opt.version );
        EXPECT_EQ( e.team, opt.team );
        EXPECT_EQ( e.use_comm, opt.use_comm );
        EXPECT_EQ( e.goalie, opt.goalie );
        EXPECT_EQ( e.quiet, opt.quiet );

        // Each leftover word is written followed by one blank, which is why every expected
        // unparsed text ends in a space.
        std::ostringstream unparsed;
        parser.writeUnparsed( unparsed );
        EXPECT_EQ( e.unparsed, unparsed.str() );
        EXPECT_EQ( e.positional, parser.positionalArgs() );
        EXPECT_EQ( e.errors, parser.errorCount() );
        // Indexing an empty std::string at its size yields the null character, so this branch is
        // taken when no report is expected and then requires stderr to be empty.
        if ( e.report[0] == '\0' )
        {
            EXPECT_EQ( "", err );
        }
        else
        {
            // Matches a part of stderr only, because the messages carry more text around the part
            // each case names.
            EXPECT_NE( std::string::npos, err.find( e.report ) ) << err;
        }
    }
}

// Two groups parse the same words in turn: the first takes "--port 1" and "--level 3", which
// leaves "-g", "-p 2" and "extra" for the second group.
TEST( CmdLineParserTest, GroupsShareOneParser )
{
    const std::vector< std::string > args = { "--port", "1", "-g", "--level", "3",
                                              "-p", "2", "extra" };
    const std::vector< const char * > argv = makeArgv( args );
    dova::CmdLineParser parser( static_cast< int >( argv.size() ), argv.data() );

    // a second group knowing "port" never sees it once the first consumed it
    int level = 0;
    int other_port = -1;
    dova::ParamMap first( "First" );
    // This group also knows "port", but only under its long name, so "-p 2" is left for Options.
    first.add()( "level", "", &level, "" )( "port", "", &other_port, "" );

    // False because words remain that this group does not know.
    EXPECT_FALSE( parser.parse( first ) );
    EXPECT_EQ( 3, level );
    EXPECT_EQ( 1, other_port );

    Options opt;
    // Still false, because "extra" stays as a positional argument.
    EXPECT_FALSE( parser.parse( opt.map ) );
    // 2 comes from "-p 2", since "--port 1" already went to other_port.
    EXPECT_EQ( 2, opt.port );
    EXPECT_TRUE( opt.goalie );
    EXPECT_EQ( std::vector< std::string >{ "extra" }, parser.positionalArgs() );

    EXPECT_EQ( 0, parser.errorCount() );
    EXPECT_EQ( 2, parser.timesParsed( "port" ) );  // "--port" and "-p" under one name
    EXPECT_EQ( 1, parser.timesParsed( "goalie" ) );
    // Counts are kept under long names only, so the short name "g" counts nothing.
    EXPECT_EQ( 0, parser.timesParsed( "g" ) );
    EXPECT_EQ( 0, parser.timesParsed( "team" ) );
}

// errorCount is not reset between groups: the first parse counts the bad level, and the second
// adds the bad port and the missing version value, 1 + 2 = 3.
TEST( CmdLineParserTest, ErrorsAddUpOverTheGroups )
{
    // This parser is built from a list of words, with no program name in front.
    dova::CmdLineParser parser( std::list< std::string >{ "--level", "x", "--port", "y", "--version" } );
    int level = 0;
    dova::ParamMap first( "First" );
    first.add()( "level", "", &level, "" );

    testing::internal::CaptureStderr();
    parser.parse( first );
    EXPECT_EQ( 1, parser.errorCount() );
    Options opt;
    parser.parse( opt.map );
    // The messages are captured only to keep them off the test output; their text is checked
    // elsewhere.
    testing::internal::GetCapturedStderr();
    // the bad port, then the version without a value
    EXPECT_EQ( 3, parser.errorCount() );
}

// Words given as a list are taken whole: "--port=1" is not split at '=' as it is from argv, so
// port keeps 6000, and a lone "=" is kept as a positional argument instead of being dropped.
TEST( CmdLineParserTest, ListConstructorKeepsArgumentsWhole )
{
    dova::CmdLineParser parser( std::list< std::string >{ "--port=1", "=", "-g" } );
    Options opt;
    EXPECT_FALSE( parser.parse( opt.map ) );
    EXPECT_EQ( 6000, opt.port );
    EXPECT_TRUE( opt.goalie );
    std::ostringstream unparsed;
    parser.writeUnparsed( unparsed );
    EXPECT_EQ( "--port=1 = ", unparsed.str() );
    EXPECT_EQ( std::vector< std::string >{ "=" }, parser.positionalArgs() );
}

}  // namespace
