// The team graphic: XPM files and lines cut into tiles, server tile
// messages, completeness and the printed tile form.
#include <dova/common/team_graphic.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using dova::TeamGraphic;

namespace {

//! an XPM file's text from its header, colour lines and rows
std::string
xpm_text( const std::string & header, const std::vector<std::string> & lines )
{
    // The header becomes the first quoted line after the array opening, and each colour or pixel
    // line follows it in order as a quoted line ending in a comma, before the closing brace;
    // nothing inside the strings is escaped.
    std::string text = "/* XPM */\nstatic char * logo[] = {\n\"" + header + "\",\n";
    for ( const std::string & l : lines )
    {
        text += "\"" + l + "\",\n";
    }
    return text + "};\n";
}

// Each test of this fixture gets its own file path, and the file is removed after the test whether
// it passed or not.
class TeamGraphicFile : public ::testing::Test {
protected:
    std::string path;

    void SetUp() override
    {
        // The current test's name goes into the file name, so two tests of this fixture never read
        // each other's file.
        path = testing::TempDir() + "team_graphic_test_" + ::testing::UnitTest::GetInstance()->current_test_info()->name()
               + ".xpm";
    }
    // A test that never wrote the file only makes remove fail, and that result is ignored.
    void TearDown() override { std::remove( path.c_str() ); }

    // The default ofstream mode truncates, so each call replaces the whole file; the stream closes
    // when the function returns, so the text is written before the graphic reads it.
    void write( const std::string & text )
    {
        std::ofstream out( path );
        out << text;
    }
};

// Gives height strings of width copies of pixel; rows(8, 8, 'a') gives eight "aaaaaaaa", one full
// tile in a single colour.
std::vector<std::string>
rows( const int width, const int height, const char pixel )
{
    return std::vector<std::string>( height, std::string( width, pixel ) );
}

// The pointers point into the strings of lines, so they stay valid only while that vector lives
// unchanged; callers pass a temporary that lasts to the end of the full expression holding the
// call. The result has no null entry at its end.
std::vector<const char *>
pointers( const std::vector<std::string> & lines )
{
    std::vector<const char *> result;
    for ( const std::string & l : lines )
    {
        result.push_back( l.c_str() );
    }
    return result;
}

//! a server tile message for index (x, y) with one colour and uniform rows
std::string
tile_message( const char side, const int x, const int y, const std::string & color, const std::string & row )
{
    // For side 'l', index (0, 0), colour "a c red" and row "aaaaaaaa" this gives (team_graphic_l
    // (0 0 "8 8 1 1" "a c red" "aaaaaaaa" ...)) with eight row strings; the header always claims
    // an 8 by 8 tile with one colour of one character.
    std::string msg = std::string( "(team_graphic_" ) + side + " (" + std::to_string( x ) + " " + std::to_string( y )
                      + " \"8 8 1 1\" \"" + color + "\"";
    for ( int i = 0; i < 8; ++i )
    {
        msg += " \"" + row + "\"";
    }
    return msg + "))";
}

}  // namespace

// Cutting 256 by 64 pixels into 8 by 8 tiles gives 32 columns times 8 rows, 256 tiles, the largest
// image the reader takes.
TEST_F( TeamGraphicFile, AFullSizeImageGivesTwoHundredFiftySixTilesColumnByColumn )
{
    std::vector<std::string> lines = { "a c #000000", "b c #FFFFFF" };
    for ( const std::string & r : rows( 256, 64, 'a' ) )
    {
        lines.push_back( r );
    }
    // Entry 2 is the first pixel row, after the two colour lines, so only pixel (0, 0) becomes 'b'
    // and only tile (0, 0) needs the second colour.
    lines[2][0] = 'b';
    write( xpm_text( "256 64 2 1", lines ) );

    TeamGraphic g;
    ASSERT_TRUE( g.readXpmFile( path.c_str() ) );
    EXPECT_EQ( 256, g.width() );
    EXPECT_EQ( 64, g.height() );
    EXPECT_EQ( 256u, g.tiles().size() );
    EXPECT_TRUE( g.isValid() );

    // print writes one tile per line, and the head kept is the text up to the first space and
    // quote, such as "(0 1". The expected order is column by column: for each x, y runs from 0 to
    // 7, so entry 8 is (1 0) and entry 255 = 31 * 8 + 7 is (31 7).
    std::ostringstream os;
    g.print( os );
    std::istringstream in( os.str() );
    std::string line;
    std::vector<std::string> heads;
    while ( std::getline( in, line ) )
    {
        heads.push_back( line.substr( 0, line.find( " \"" ) ) );
    }
    ASSERT_EQ( 256u, heads.size() );
    EXPECT_EQ( "(0 0", heads[0] );
    EXPECT_EQ( "(0 1", heads[1] );
    EXPECT_EQ( "(0 7", heads[7] );
    EXPECT_EQ( "(1 0", heads[8] );
    EXPECT_EQ( "(31 7", heads[255] );

    // only the first tile uses the second colour
    const TeamGraphic::Ptr first = g.tiles().at( TeamGraphic::Index( 0, 0 ) );
    EXPECT_EQ( 2u, first->colors().size() );
    std::ostringstream tile;
    first->print( tile );
    // A tile prints its own header, which counts only its own colours (2 here), then those
    // colours, then its eight rows of eight pixels.
    EXPECT_EQ( "\"8 8 2 1\" \"a c #000000\" \"b c #FFFFFF\" \"baaaaaaa\" \"aaaaaaaa\" \"aaaaaaaa\" \"aaaaaaaa\" "
               "\"aaaaaaaa\" \"aaaaaaaa\" \"aaaaaaaa\" \"aaaaaaaa\"",
               tile.str() );
    // Tile (0, 1) covers pixel rows 8 to 15 of the first column, and those rows hold only 'a'.
    EXPECT_EQ( 1u, g.tiles().at( TeamGraphic::Index( 0, 1 ) )->colors().size() );
}

TEST_F( TeamGraphicFile, BadFilesAreReportedAndLeaveTheGraphicUnchanged )
{
    // The reports are searched for in the captured error text in the listed order.
    // illegal_file_line tells whether the read also reports the whole file as illegal; the cases
    // expect that for errors found while reading the file, not for those found while building the
    // tiles.
    const struct {
        std::string text;
        std::vector<std::string> reports;  // in order
        bool illegal_file_line;
    } cases[] = {
        { xpm_text( "264 8 1 1", { "a c red" } ),
          { "(read_xpm_header) Unsupported xpm data. [264 8 1 1]\n width=264 height=8 nr_colors=1 cpp=1\n  Width must be 8 x N "
            "and less then equal 256\n  Height must be 8 x N and less then equel 64\n  The number of color must be less than "
            "equal 256\n  And, cpp(characters per pixel) must be 1.\n" },
          true },
        { xpm_text( "8 8 1", {} ), { "(read_xpm_header) Illegal xpm header [8 8 1]" }, true },
        { "no quotes at all", { "(read_xpm_header) could not read xpm line. []" }, true },
        { xpm_text( "8 8 2 1", { "a c red", "" } ), { "(read_xpm_colors) Illegal xpm color []" }, true },
        { xpm_text( "8 8 1 1", { "a c red", "aaaaaaaa", "aaaaaaa" } ), { "(read_xpm_body) Illegal xpm line [aaaaaaa]" }, true },
        // a file cut inside a row
        { "\"8 8 1 1\" \"a c red\" \"aaaaaaaa\" \"aaa", { "(read_xpm_body) Illegal xpm line [aaa]" }, true },
        // the file step lets 300 colours pass; building the tiles refuses them
        { "", { "Unsupported xpm data. \n  width=8 height=8 nr_colors=300 cpp=1\n" }, false },
        // width 0 passes the file step and fails in building
        { xpm_text( "0 8 1 1", { "a c red", "", "", "", "", "", "", "", "" } ), { "Illegal xpm header line [0 8 1 1]\n" }, false },
    };

    for ( const auto & c : cases )
    {
        std::string text = c.text;
        // An empty text selects the 300-colour case, which is built here: 300 colour lines all for
        // the character 'a', then eight rows of eight 'a', under a header claiming 300 colours.
        if ( text.empty() )
        {
            std::vector<std::string> lines;
            for ( int i = 0; i < 300; ++i )
            {
                lines.push_back( "a c #" + std::to_string( i ) );
            }
            for ( const std::string & r : rows( 8, 8, 'a' ) )
            {
                lines.push_back( r );
            }
            text = xpm_text( "8 8 300 1", lines );
        }
        // Every case rewrites the same file for this test.
        write( text );

        TeamGraphic g;
        // Before each read the graphic holds a valid 8 by 8 image in one colour, "x c blue", so
        // the checks below can tell that a refused file left it as it was.
        ASSERT_TRUE( g.createXpmTiles( pointers( { "8 8 1 1", "x c blue", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx",
                                                   "xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx" } )
                                           .data() ) );
        // Capture starts after the setup, so only what readXpmFile prints is searched.
        testing::internal::CaptureStderr();
        EXPECT_FALSE( g.readXpmFile( path.c_str() ) );
        const std::string err = testing::internal::GetCapturedStderr();
        // Each search starts where the previous report was found, so a report that appears only
        // before its predecessor fails the check.
        std::string::size_type at = 0;
        for ( const std::string & r : c.reports )
        {
            at = err.find( r, at );
            EXPECT_NE( std::string::npos, at ) << r << "\nin\n"
                                               << err;
        }
        EXPECT_EQ( c.illegal_file_line, err.find( "Illegal xpm file [" + path + "]\n" ) != std::string::npos ) << err;
        // Width 8 and the single blue colour are those of the setup image, while several bad files
        // claim other sizes.
        EXPECT_EQ( 8, g.width() );
        ASSERT_EQ( 1u, g.colors().size() );
        EXPECT_EQ( "x c blue", *g.colors().front() );
    }
}

TEST( TeamGraphic, MissingFileIsReported )
{
    TeamGraphic g;
    testing::internal::CaptureStderr();
    // The message must be the whole error output, ending in a newline.
    EXPECT_FALSE( g.readXpmFile( "/nonexistent/logo.xpm" ) );
    EXPECT_EQ( "Could not open the xpm file [/nonexistent/logo.xpm]\n", testing::internal::GetCapturedStderr() );
}

TEST( TeamGraphic, TilesListTheColoursTheyUse )
{
    // Pixels 0 to 7 of the first row alternate a and b, pixels 8 to 15 of every row are c, and d
    // is used nowhere; so the left tile needs a and b, and the right tile needs only c.
    const std::vector<std::string> lines = { "16 8 4 1", "a c #111111", "b c #222222", "c c #333333", "d c #444444",
                                             "ababababcccccccc", "aaaaaaaacccccccc", "aaaaaaaacccccccc",
                                             "aaaaaaaacccccccc", "aaaaaaaacccccccc", "aaaaaaaacccccccc",
                                             "aaaaaaaacccccccc", "aaaaaaaacccccccc" };
    TeamGraphic g;
    ASSERT_TRUE( g.createXpmTiles( pointers( lines ).data() ) );
    ASSERT_EQ( 2u, g.tiles().size() );
    const TeamGraphic::Ptr left = g.tiles().at( TeamGraphic::Index( 0, 0 ) );
    const TeamGraphic::Ptr right = g.tiles().at( TeamGraphic::Index( 1, 0 ) );
    ASSERT_EQ( 2u, left->colors().size() );
    EXPECT_EQ( "a c #111111", *left->colors().front() );
    EXPECT_EQ( "b c #222222", *left->colors().back() );
    ASSERT_EQ( 1u, right->colors().size() );
    EXPECT_EQ( "c c #333333", *right->colors().front() );
    // the colours are the graphic's own strings; an unused one stays there
    EXPECT_EQ( g.colors().front().get(), left->colors().front().get() );
    EXPECT_EQ( 4u, g.colors().size() );
    // The right tile's first row is pixels 8 to 15 of the image's first row.
    EXPECT_EQ( "cccccccc", right->data()[0] );
}

TEST( TeamGraphic, BadLinesInMemoryAreRefused )
{
    const struct {
        std::vector<std::string> lines;
        const char * report;
    } cases[] = {
        { { "8 8 x 1" }, "Illegal xpm header line [8 8 x 1]\n" },
        { { "8 -8 1 1" }, "Illegal xpm header line [8 -8 1 1]\n" },
        { { "12 8 1 1" }, "Unsupported xpm data. \n  width=12 height=8 nr_colors=1 cpp=1\n" },
        { { "8 8 1 2" }, "Unsupported xpm data. \n  width=8 height=8 nr_colors=1 cpp=2\n" },
        { { "8 8 1 1", "a c red", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa",
            "aaaaaaa" },
          "Illegal xpm data format.\n" },
    };
    for ( const auto & c : cases )
    {
        std::vector<const char *> p = pointers( c.lines );
        // A case needs at most ten entries: one header, one colour and eight rows. Padding to
        // twelve with null pointers makes every shorter case end in nulls inside the vector.
        p.resize( 12, nullptr );
        TeamGraphic g;
        testing::internal::CaptureStderr();
        EXPECT_FALSE( g.createXpmTiles( p.data() ) );
        // Position 0 means the report must open the error output, though more text may follow it.
        EXPECT_EQ( 0u, testing::internal::GetCapturedStderr().find( c.report ) ) << c.report;
        EXPECT_TRUE( g.tiles().empty() );
    }

    // The header claims two colours, but the list ends after one.
    const char * missing_colour[] = { "8 8 2 1", "a c red", nullptr };
    TeamGraphic g;
    testing::internal::CaptureStderr();
    EXPECT_FALSE( g.createXpmTiles( missing_colour ) );
    EXPECT_EQ( "Illegal xpm data. The number of color is not valid.\n", testing::internal::GetCapturedStderr() );
    // A null list is refused as well; its output is not checked.
    EXPECT_FALSE( g.createXpmTiles( nullptr ) );
}

TEST( TeamGraphic, ServerTilesBuildACompleteImage )
{
    TeamGraphic g;
    // Tiles of either side go into the same graphic, at the index the message names.
    ASSERT_TRUE( g.parse( tile_message( 'l', 0, 0, "a c red", "aaaaaaaa" ).c_str() ) );
    ASSERT_TRUE( g.parse( tile_message( 'r', 1, 1, "a c red", "aaaaaaaa" ).c_str() ) );
    EXPECT_FALSE( g.isValid() );  // 2 tiles of a 2 x 2 grid
    ASSERT_TRUE( g.parse( tile_message( 'l', 0, 1, "b c blue", "bbbbbbbb" ).c_str() ) );
    ASSERT_TRUE( g.parse( tile_message( 'l', 1, 0, "a c red", "abababab" ).c_str() ) );
    EXPECT_TRUE( g.isValid() );
    // The size follows the highest index: (1 + 1) * 8 = 16 in both directions.
    EXPECT_EQ( 16, g.width() );
    EXPECT_EQ( 16, g.height() );
    // equal colour lines are one shared string
    EXPECT_EQ( 2u, g.colors().size() );
    EXPECT_EQ( g.tiles().at( TeamGraphic::Index( 0, 0 ) )->colors().front().get(),
               g.tiles().at( TeamGraphic::Index( 1, 1 ) )->colors().front().get() );

    // a second tile at a held index is dropped, still true
    ASSERT_TRUE( g.parse( tile_message( 'l', 0, 0, "c c green", "cccccccc" ).c_str() ) );
    // The first row of tile (0, 0) is still the red 'a', not the green 'c' of the second message.
    EXPECT_EQ( "aaaaaaaa", g.tiles().at( TeamGraphic::Index( 0, 0 ) )->data()[0] );

    // the last index of the largest image
    ASSERT_TRUE( g.parse( tile_message( 'l', 31, 7, "a c red", "aaaaaaaa" ).c_str() ) );
    // Index (31, 7) gives (31 + 1) * 8 = 256 wide and (7 + 1) * 8 = 64 high; only the size is
    // checked here, not completeness.
    EXPECT_EQ( 256, g.width() );
    EXPECT_EQ( 64, g.height() );

    // clear empties the tiles and colours and sets the width back to 0.
    g.clear();
    EXPECT_EQ( 0, g.width() );
    EXPECT_TRUE( g.tiles().empty() );
    EXPECT_TRUE( g.colors().empty() );
}

TEST( TeamGraphic, BadServerTilesAreRefused )
{
    // A valid one-tile message, used below as the body for the out-of-range numbers and as the
    // text cut into prefixes.
    const std::string good = tile_message( 'l', 0, 0, "a c red", "aaaaaaaa" );
    const struct {
        std::string msg;
        const char * report;
    } cases[] = {
        { tile_message( 'l', 32, 0, "a c red", "aaaaaaaa" ), "Unsupported xpm tile index [32,0]\n" },
        { tile_message( 'l', 0, 8, "a c red", "aaaaaaaa" ), "Unsupported xpm tile index [0,8]\n" },
        { tile_message( 'l', 2147483647, 0, "a c red", "aaaaaaaa" ), "Unsupported xpm tile index [2147483647,0]\n" },
        { tile_message( 'x', 0, 0, "a c red", "aaaaaaaa" ), "" },
        { tile_message( 'l', -1, 0, "a c red", "aaaaaaaa" ), "" },
        { "(team_graphic_l (0 0 \"8 7 1 1\" \"a c red\"))", "Illegal xpm header [\"8 7 1 1\" \"a c red\"))]\n" },
        { "(team_graphic_l (0 0 \"8 8 0 1\"))", "Illegal xpm header [\"8 8 0 1\"))]\n" },
        { tile_message( 'l', 0, 0, "a c red", "aaaaaaa" ), "" },
        { "(team_graphic_l (0 0 \"8 8 1 1\" \"a c red\" \"aaaaaaaa\"))", "" },
        { "(team_graphic_l (0 0 \"8 8 1 1\" \"\" \"aaaaaaaa\"))", "" },
        { "", "" },
    };
    // Each case gets a fresh graphic, and the error output must equal the report exactly, so an
    // empty report means the message is refused without output. Across the cases x may run from 0
    // to 31 and y from 0 to 7, while a side other than l or r, a negative index, a short row, too
    // few rows or an empty colour line are refused silently.
    for ( const auto & c : cases )
    {
        TeamGraphic g;
        testing::internal::CaptureStderr();
        EXPECT_FALSE( g.parse( c.msg.c_str() ) ) << c.msg;
        EXPECT_EQ( c.report, testing::internal::GetCapturedStderr() ) << c.msg;
        EXPECT_TRUE( g.tiles().empty() );
    }

    // numbers that do not fit an int are no index and no size
    const std::string body = good.substr( good.find( '"' ) );
    // Each number lies outside the range of int; 2147483648 is one more than INT_MAX.
    for ( const std::string number : { "2147483648", "4294967296", "-4294967295", "99999999999999" } )
    {
        SCOPED_TRACE( number );
        const std::string header = "\"8 8 " + number + " 1\"";
        // body.find("\" ") + 1 is the space after the header's closing quote, so the colour count
        // of "8 8 1 1" is replaced by the number and the rest of the tile is kept, giving for
        // example "8 8 2147483648 1".
        const std::string bad_header = "(team_graphic_l (0 0 " + header + body.substr( body.find( "\" " ) + 1 );
        const struct {
            std::string msg;
            std::string report;
        } numbers[] = {
            { "(team_graphic_l (" + number + " 0 " + body, "" },
            { "(team_graphic_l (0 " + number + " " + body, "" },
            { bad_header, "Illegal xpm header [" + bad_header.substr( bad_header.find( '"' ) ) + "]\n" },
        };
        // An index that does not fit is refused silently, while a header with such a colour count
        // is reported along with the message's text from the header's opening quote on.
        for ( const auto & c : numbers )
        {
            TeamGraphic g;
            testing::internal::CaptureStderr();
            EXPECT_FALSE( g.parse( c.msg.c_str() ) ) << c.msg;
            EXPECT_EQ( c.report, testing::internal::GetCapturedStderr() ) << c.msg;
            EXPECT_TRUE( g.tiles().empty() );
        }
    }

    // every cut of a good message is refused or read whole, without a fault
    for ( std::size_t n = 0; n < good.size(); ++n )
    {
        TeamGraphic g;
        testing::internal::CaptureStderr();
        // n stays below the full length, so every prefix lacks at least the last parenthesis. The
        // error output is captured and dropped; the only check is that parse returns true exactly
        // when it has stored the one tile.
        const bool ok = g.parse( good.substr( 0, n ).c_str() );
        testing::internal::GetCapturedStderr();
        EXPECT_EQ( ok, g.tiles().size() == 1u );
    }
}
