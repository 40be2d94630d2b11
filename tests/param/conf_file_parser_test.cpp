// Tests of ConfFileParser
#include <dova/param/conf_file_parser.h>
#include <dova/param/param_map.h>

#include "support/conf_file_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// The same shape as the command-line options, but with file-style long names and no negated
// switch.
struct Options {
    int port = 6000;
    double version = 14.0;
    std::string team = "none";
    bool use_comm = true;
    bool goalie = false;

    // Holds the addresses of the fields above, so parsing the file writes straight into them.
    dova::ParamMap map{ "Player options" };

    // A long name, a short name, the target and help text for each option; goalie is a switch that
    // can be given by name alone.
    Options()
    {
        // clang-format off
        map.add()
            ( "port", "p", &port, "" )
            ( "version", "v", &version, "" )
            ( "team_name", "t", &team, "" )
            ( "use_communication", "", &use_comm, "" )
            ( "goalie", "g", dova::BoolSwitch( &goalie ), "" );
        // clang-format on
    }
};

// The fixture supplies M_path, M_dir and write(); each case writes its text to M_path before a
// parser reads it.
class ConfFileParserTest
    : public dova_test::ConfFileFixture {};

// Each row is one file content parsed from scratch; the expected values and error count must all
// match, and at most one message may appear.
TEST_F( ConfFileParserTest, Lines )
{
    struct Case {
        const char * what;
        std::string text;
        int port;
        double version;
        std::string team;
        bool use_comm;
        bool goalie;
        int errors;
        std::string report;  // empty: no message
    };
    // Unknown names are warnings and are left out of errorCount, as the cases with 0 errors and a
    // W report show; bad or surplus values are errors.
    const std::string W = "***WARNING*** ConfFileParser. ";
    const std::string E = "***ERROR*** ConfFileParser. ";
    const Case cases[] = {
        { "empty file", "", 6000, 14.0, "none", true, false, 0, "" },
        { "only comments and blanks",
          "# port 1\n; port 2\n  // port 3\n\t\n   \n", 6000, 14.0, "none", true, false, 0, "" },
        { "blank, colon and equals separators",
          "port 6001\nversion:12\nteam_name = Alpha\n", 6001, 12.0, "Alpha", true, false, 0, "" },
        { "separator with blanks around",
          "port : 6002\nversion= 9.5\n", 6002, 9.5, "none", true, false, 0, "" },
        { "tabs around the value", "port\t6007\t\n", 6007, 14.0, "none", true, false, 0, "" },
        { "last line without newline", "port 6003", 6003, 14.0, "none", true, false, 0, "" },
        { "crlf line ends", "port 6004\r\nteam_name Beta\r\n", 6004, 14.0, "Beta", true, false, 0, "" },
        { "a comment after the value", "port 6005 # comment\nteam_name X #\n",
          6005, 14.0, "X", true, false, 0, "" },
        { "equals inside the value is kept", "team_name=a=b\n", 6000, 14.0, "a=b", true, false, 0, "" },
        { "colon inside a blank-separated value makes two words", "team_name a:b\n", 6000, 14.0, "none", true, false,
          1, E + "More than one value at line 1 name=[team_name] value=[a:b] [" + M_path + "]\n" },
        { "quotes are kept", "team_name \"A\"\n", 6000, 14.0, "\"A\"", true, false, 0, "" },
        { "two words are not taken", "port 6008\nteam_name : X Y\n", 6008, 14.0, "none", true, false, 1,
          E + "More than one value at line 2 name=[team_name] value=[X Y] [" + M_path + "]\n" },
        { "a quoted value of two words is not taken", "team_name \"A B\"\n", 6000, 14.0, "none", true, false, 1,
          E + "More than one value at line 1 name=[team_name] value=[\"A B\"] [" + M_path + "]\n" },
        { "a number with a second word is not taken", "port 6009 6010\n", 6000, 14.0, "none", true, false, 1,
          E + "More than one value at line 1 name=[port] value=[6009 6010] [" + M_path + "]\n" },
        { "a switch with two words is not taken", "goalie on off\n", 6000, 14.0, "none", true, false, 1,
          E + "More than one value at line 1 name=[goalie] value=[on off] [" + M_path + "]\n" },
        { "an unknown name is warned about",
          "# x\nprot 1\nport 6011\n", 6011, 14.0, "none", true, false, 0,
          W + "Unknown option at line 2 name=[prot] [" + M_path + "]\n" },
        { "a name and a value run together are one unknown name", "port6012\n", 6000, 14.0, "none", true, false, 0,
          W + "Unknown option at line 1 name=[port6012] [" + M_path + "]\n" },
        { "an unknown name with many words is only warned about", "other_group_option 1 2 3\n",
          6000, 14.0, "none", true, false, 0,
          W + "Unknown option at line 1 name=[other_group_option] [" + M_path + "]\n" },
        { "random bytes are an unknown name, shown printable",
          std::string( "\x01\xfe\x7f\0z 9\nport 6013\n", 18 ), 6013, 14.0, "none", true, false, 0,
          W + "Unknown option at line 1 name=[\\x01\\xfe\\x7f\\x00z] [" + M_path + "]\n" },
        { "switch by name alone", "goalie\n", 6000, 14.0, "none", true, true, 0, "" },
        { "switch with a word", "goalie on\ngoalie off\n", 6000, 14.0, "none", true, false, 0, "" },
        { "bool option takes a word", "use_communication off\n", 6000, 14.0, "none", false, false, 0, "" },
        { "bool option alone is an error",
          "use_communication\n", 6000, 14.0, "none", true, false, 1,
          E + "Parse error at line 1 name=[use_communication] value=[] [" + M_path + "]\n" },
        { "bad value keeps the old one and reading goes on",
          "# a\n# b\n# c\n# d\nport 60x\nversion 10\n", 6000, 10.0, "none", true, false, 1,
          E + "Parse error at line 5 name=[port] value=[60x] [" + M_path + "]\n" },
        { "line longer than the limit is skipped",
          "port 6006\nteam_name " + std::string( dova::ConfFileParser::MAX_LINE_LENGTH, 'x' )
              + "\nversion 11\n",
          6006, 11.0, "none", true, false, 1, E + "Line too long at line 2" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        write( c.text );
        Options opt;
        // ':' and '=' are the separators besides blanks, and the empty group means lines carry no
        // group prefix.
        dova::ConfFileParser parser( M_path, ":=", "" );

        testing::internal::CaptureStderr();
        const bool result = parser.parse( opt.map );
        const std::string err = testing::internal::GetCapturedStderr();

        // Bad lines never make parse fail; only a file that cannot be opened returns false, as
        // FileErrors shows.
        EXPECT_TRUE( result );
        EXPECT_EQ( c.port, opt.port );
        EXPECT_DOUBLE_EQ( c.version, opt.version );
        EXPECT_EQ( c.team, opt.team );
        EXPECT_EQ( c.use_comm, opt.use_comm );
        EXPECT_EQ( c.goalie, opt.goalie );
        EXPECT_EQ( c.errors, parser.errorCount() );
        if ( c.report.empty() )
        {
            EXPECT_EQ( "", err );
        }
        else
        {
            // one message for the one faulty line
            EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
            // The first and last hits being the same position means exactly one message came out
            // for the faulty line.
            EXPECT_EQ( err.find( "ConfFileParser." ), err.rfind( "ConfFileParser." ) ) << err;
        }
    }
}

// A value its option cannot take is one message that names the file, the
// line, the option and the value; the variable keeps its value.
TEST_F( ConfFileParserTest, AValueThatDoesNotConvertIsOneMessage )
{
    struct Case {
        std::string line;
        std::string name;
        std::string value;  // as reported
    };
    // 2147483648 is one past the largest 32-bit int; "1.5" does not go into an int, "nan" and
    // "1e999" are refused for a double, and bool words are case-sensitive, so "ON" fails.
    const Case cases[] = {
        { "port : abc", "port", "abc" },
        { "port = 60x", "port", "60x" },
        { "port 2147483648", "port", "2147483648" },
        { "port 1.5", "port", "1.5" },
        { "port +-1", "port", "+-1" },
        { "version x", "version", "x" },
        { "version nan", "version", "nan" },
        { "version 1e999", "version", "1e999" },
        { "version 14,0", "version", "14,0" },
        { "use_communication maybe", "use_communication", "maybe" },
        { "use_communication ON", "use_communication", "ON" },
        { "goalie 2", "goalie", "2" },
        { std::string( "port \x01\x7f" ), "port", "\\x01\\x7f" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.line );
        write( "# options\n\n" + c.line + "\nteam_name After\n" );
        Options opt;
        dova::ConfFileParser parser( M_path, ":=", "" );

        testing::internal::CaptureStderr();
        EXPECT_TRUE( parser.parse( opt.map ) );
        const std::string err = testing::internal::GetCapturedStderr();

        // All of stderr is compared, so no further message may appear.
        EXPECT_EQ( "***ERROR*** ConfFileParser. Parse error at line 3 name=[" + c.name + "] value=[" + c.value + "] ["
                       + M_path + "]\n",
                   err );
        EXPECT_EQ( 1, parser.errorCount() );
        // Every option keeps its default, since only the faulty line touched any of them.
        EXPECT_EQ( 6000, opt.port );
        EXPECT_DOUBLE_EQ( 14.0, opt.version );
        EXPECT_TRUE( opt.use_comm );
        EXPECT_FALSE( opt.goalie );
        EXPECT_EQ( "After", opt.team );
    }
}

TEST_F( ConfFileParserTest, GroupPrefix )
{
    // With group "player", the prefix may have blanks around "::" and leading indentation; the
    // coach line, the unprefixed "version 9" and the single-colon "player:version 10" are not
    // taken.
    write( "player :: port 6001\n"
           "  player::team_name Alpha\n"
           "coach :: port 7000\n"
           "version 9\n"
           "player:version 10\n"
           + std::string( 256, 'g' ) + " :: port 1\n" );

    Options opt;
    EXPECT_TRUE( dova::ConfFileParser( M_path, ":=", "player" ).parse( opt.map ) );
    EXPECT_EQ( 6001, opt.port );
    EXPECT_EQ( "Alpha", opt.team );
    // Neither the unprefixed line nor the single-colon line set version, so it keeps 14.
    EXPECT_DOUBLE_EQ( 14.0, opt.version );

    // With a 255-character group name that matches the line's prefix, the line is taken and port
    // becomes 1.
    write( std::string( 255, 'g' ) + " :: port 1\n" );
    EXPECT_TRUE( dova::ConfFileParser( M_path, ":=", std::string( 255, 'g' ) ).parse( opt.map ) );
    EXPECT_EQ( 1, opt.port );
}

TEST_F( ConfFileParserTest, FileErrors )
{
    Options opt;
    testing::internal::CaptureStderr();
    // A missing file is the one case shown to make parse return false, with a single message
    // naming the path.
    EXPECT_FALSE( dova::ConfFileParser( M_path + ".missing", ":=", "" ).parse( opt.map ) );
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ( "***ERROR*** ConfFileParser. Failed to open config file [" + M_path + ".missing]\n", err );

    // a directory opens but cannot be read
    dova::ConfFileParser directory( M_dir, ":=", "" );
    testing::internal::CaptureStderr();
    // The directory case counts one error, for reading that stopped before the end.
    directory.parse( opt.map );
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( "Parser did not reach the end of file." ) );
    EXPECT_EQ( 1, directory.errorCount() );

    // an oversized file stops at the limit; what came before stays applied
    write( "port 6001\n" + std::string( dova::ConfFileParser::MAX_FILE_SIZE, '\n' ) + "port 6002\n" );
    dova::ConfFileParser oversized( M_path, ":=", "" );
    testing::internal::CaptureStderr();
    EXPECT_TRUE( oversized.parse( opt.map ) );
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ( 6001, opt.port );
    // Two messages appear, "File too large" and the one for not reaching the end, yet errorCount
    // is 1.
    EXPECT_EQ( 1, oversized.errorCount() );
    EXPECT_NE( std::string::npos, err.find( "File too large" ) );
    EXPECT_NE( std::string::npos, err.find( "Parser did not reach the end of file. [" + M_path + "]" ) );
}

// A parser reads its file again on each parse call, and errorCount reflects only the latest
// reading.
TEST_F( ConfFileParserTest, CanBeParsedAgain )
{
    write( "port 6001\nversion x\n" );
    Options opt;
    dova::ConfFileParser parser( M_path, ":=", "" );
    testing::internal::CaptureStderr();
    EXPECT_TRUE( parser.parse( opt.map ) );
    testing::internal::GetCapturedStderr();
    EXPECT_EQ( 1, parser.errorCount() );

    // the errors are those of the latest reading
    write( "port 6001\n" );
    // Setting port to 1 first shows that the second parse really wrote 6001 again.
    opt.port = 1;
    EXPECT_TRUE( parser.parse( opt.map ) );
    EXPECT_EQ( 6001, opt.port );
    EXPECT_EQ( 0, parser.errorCount() );
}

}  // namespace
