// Tests of ConfFileParser
#include <dova/param/conf_file_parser.h>
#include <dova/param/param_map.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

struct Options {
    int port = 6000;
    double version = 14.0;
    std::string team = "none";
    bool use_comm = true;
    bool goalie = false;

    dova::ParamMap map{ "Player options" };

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

class ConfFileParserTest
    : public testing::Test {
protected:
    std::string M_path;

    void SetUp() override
    {
        M_path = testing::TempDir() + "conf_file_parser_test."
                 + std::to_string( ::getpid() ) + ".conf";
    }

    void TearDown() override
    {
        std::remove( M_path.c_str() );
    }

    void write( const std::string & text )
    {
        std::ofstream out( M_path, std::ios::binary | std::ios::trunc );
        out << text;
    }
};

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
        std::string report;  // empty: no message
    };
    const Case cases[] = {
        { "empty file", "", 6000, 14.0, "none", true, false, "" },
        { "only comments and blanks",
          "# port 1\n; port 2\n  // port 3\n\t\n   \n", 6000, 14.0, "none", true, false, "" },
        { "blank, colon and equals separators",
          "port 6001\nversion:12\nteam_name = Alpha\n", 6001, 12.0, "Alpha", true, false, "" },
        { "separator with blanks around",
          "port : 6002\nversion= 9.5\n", 6002, 9.5, "none", true, false, "" },
        { "last line without newline", "port 6003", 6003, 14.0, "none", true, false, "" },
        { "crlf line ends", "port 6004\r\nteam_name Beta\r\n", 6004, 14.0, "Beta", true, false, "" },
        { "text after the value is ignored", "port 6005 # comment\n", 6005, 14.0, "none", true, false, "" },
        { "equals inside the value is kept", "team_name=a=b\n", 6000, 14.0, "a=b", true, false, "" },
        { "colon inside a blank-separated value cuts it", "team_name a:b\n", 6000, 14.0, "a", true, false, "" },
        { "string ends at a blank, quotes kept", "team_name \"A B\"\n", 6000, 14.0, "\"A", true, false, "" },
        { "unknown and misspelt names are silent", "prot 1\nother_group_option 3\n",
          6000, 14.0, "none", true, false, "" },
        { "switch by name alone", "goalie\n", 6000, 14.0, "none", true, true, "" },
        { "switch with a word", "goalie on\ngoalie off\n", 6000, 14.0, "none", true, false, "" },
        { "bool option takes a word", "use_communication off\n", 6000, 14.0, "none", false, false, "" },
        { "bool option alone is an error",
          "use_communication\n", 6000, 14.0, "none", true, false,
          "***ERROR*** ConfFileParser. Parse error at line 1 name=[use_communication] value=[]" },
        { "bad value keeps the old one and reading goes on",
          "# a\n# b\n# c\n# d\nport 60x\nversion 10\n", 6000, 10.0, "none", true, false,
          "***ERROR*** ConfFileParser. Parse error at line 5 name=[port] value=[60x]" },
        { "line longer than the limit is skipped",
          "port 6006\nteam_name " + std::string( dova::ConfFileParser::MAX_LINE_LENGTH, 'x' )
              + "\nversion 11\n",
          6006, 11.0, "none", true, false,
          "***ERROR*** ConfFileParser. Line too long at line 2" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        write( c.text );
        Options opt;
        dova::ConfFileParser parser( M_path, ":=", "" );

        testing::internal::CaptureStderr();
        const bool result = parser.parse( opt.map );
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_TRUE( result );
        EXPECT_EQ( c.port, opt.port );
        EXPECT_DOUBLE_EQ( c.version, opt.version );
        EXPECT_EQ( c.team, opt.team );
        EXPECT_EQ( c.use_comm, opt.use_comm );
        EXPECT_EQ( c.goalie, opt.goalie );
        // each reported line is one error
        EXPECT_EQ( c.report.empty() ? 0 : 1, parser.errorCount() );
        if ( c.report.empty() )
        {
            EXPECT_EQ( "", err );
        }
        else
        {
            EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
        }
    }
}

TEST_F( ConfFileParserTest, GroupPrefix )
{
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
    EXPECT_DOUBLE_EQ( 14.0, opt.version );

    write( std::string( 255, 'g' ) + " :: port 1\n" );
    EXPECT_TRUE( dova::ConfFileParser( M_path, ":=", std::string( 255, 'g' ) ).parse( opt.map ) );
    EXPECT_EQ( 1, opt.port );
}

TEST_F( ConfFileParserTest, FileErrors )
{
    Options opt;
    testing::internal::CaptureStderr();
    EXPECT_FALSE( dova::ConfFileParser( M_path + ".missing", ":=", "" ).parse( opt.map ) );
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ( "***ERROR*** ConfFileParser. Failed to open config file [" + M_path + ".missing]\n", err );

    // a directory opens but cannot be read
    dova::ConfFileParser directory( testing::TempDir(), ":=", "" );
    testing::internal::CaptureStderr();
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
    EXPECT_EQ( 1, oversized.errorCount() );
    EXPECT_NE( std::string::npos, err.find( "File too large" ) );
    EXPECT_NE( std::string::npos, err.find( "Parser did not reach the end of file. [" + M_path + "]" ) );
}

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
    opt.port = 1;
    EXPECT_TRUE( parser.parse( opt.map ) );
    EXPECT_EQ( 6001, opt.port );
    EXPECT_EQ( 0, parser.errorCount() );
}

}  // namespace
