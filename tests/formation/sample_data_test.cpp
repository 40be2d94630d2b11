// Tests of SampleData
#include <dova/formation/formation_dt.h>
#include <dova/formation/sample_data.h>

#include "formation_test_util.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using dova::FormationDT;
using dova::Vector2D;
using dova::formation::SampleData;
using dova::formation::SampleDataSet;
using formation_test::sampleBlock;

namespace {

// A sample whose players sit at (unum, 2*unum); player 3, for example, is at (3,6). The mirror
// tests below trace these numbers.
SampleData
makeData( const double bx,
          const double by )
{
    SampleData d;
    d.ball = Vector2D( bx, by );
    for ( int unum = 1; unum <= 11; ++unum )
    {
        d.players.emplace_back( unum, unum * 2.0 );
    }
    return d;
}

// Loads a set from text with stderr captured. When rest is given, it also returns the next unread
// line so a test can see where reading stopped.
bool
loadSet( SampleDataSet & set,
         const std::string & text,
         std::string * err = nullptr,
         std::string * rest = nullptr )
{
    std::istringstream is( text );
    testing::internal::CaptureStderr();
    const bool result = set.load( is );
    const std::string out = testing::internal::GetCapturedStderr();
    if ( err ) *err = out;
    if ( rest )
    {
        // A load that reached the end of input or failed leaves error bits on the stream; without
        // clear, getline would read nothing.
        is.clear();
        std::getline( is, *rest );
    }
    return result;
}

// the editing operations print progress lines; keep them out of the test output
class SampleDataSetTest
    : public testing::Test {
protected:
    // The default roles of this formation give addData the mirror pairs it needs when a sample is
    // mirrored.
    FormationDT M_formation;
    SampleDataSet M_set;

    void SetUp() override
    {
        // The capture opened here is closed only in TearDown, so everything the test body prints
        // is swallowed.
        testing::internal::CaptureStderr();
        M_formation.makeDefaultRoles();
    }

    void TearDown() override
    {
        testing::internal::GetCapturedStderr();
    }

    // Ball x of each sample in stored order, which makes the effect of insert and move easy to
    // compare.
    std::vector< double > ballXs() const
    {
        std::vector< double > xs;
        for ( const SampleData & d : M_set.dataCont() ) xs.push_back( d.ball.x );
        return xs;
    }
};

// Comment lines before the header and between blocks are accepted. Values are rounded to 0.01, and
// the stream is left at the line after End Samples.
TEST( SampleDataReadTest, VersionTwoSection )
{
    SampleDataSet set;
    std::string rest;
    ASSERT_TRUE( loadSet( set,
                          "# samples\n\nBegin Samples 2 2\n" + sampleBlock( 0, 0, 0, 0 )
                              + "// next\n" + sampleBlock( 1, 10.125, 1.005, 5 ) + "End Samples\nnext line\n",
                          nullptr, &rest ) );
    ASSERT_EQ( 2u, set.size() );
    const SampleData * d = set.data( 1 );
    ASSERT_TRUE( d );
    EXPECT_EQ( 1, d->index );
    // 1.005 / 0.01 lies just below 100.5; 1012.5 ties to the even 1012
    EXPECT_DOUBLE_EQ( 10.12, d->ball.x );
    EXPECT_DOUBLE_EQ( 1.0, d->ball.y );
    ASSERT_EQ( 11u, d->players.size() );
    // players[10] is player 11 in the block with base 5, so its x is 5+11 = 16.
    EXPECT_DOUBLE_EQ( 16.0, d->players[10].x );
    // the line after the section is left for the caller
    EXPECT_EQ( "next line", rest );

    std::ostringstream os;
    set.save( os );
    // Saving writes the rounded ball as "10.12 1" and player 1 as (5+1, 5-1) = (6,4).
    EXPECT_NE( std::string::npos, os.str().find( "----- 1 -----\nBall 10.12 1\n1 6 4\n" ) ) << os.str();
    EXPECT_EQ( 0u, os.str().find( "Begin Samples 2 2\n" ) );
}

// Every case must fail, write its report and leave the set empty, so a partly read section is not
// kept. The cases show the rules: blocks are numbered from 0, no comment is allowed inside a
// block, and the end tag must match exactly without a trailing blank. The count must lie between 0
// and 128. The constraint section is checked the same way.
TEST( SampleDataReadTest, MalformedSections )
{
    struct Case {
        const char * name;
        std::string text;
        const char * report;
    };

    std::string comment_in_block = sampleBlock( 0, 0, 0, 0 );
    // "1 1 -1" is player 1's line in a block with base 0, so the comment lands between the ball
    // line and the players.
    comment_in_block.insert( comment_in_block.find( "1 1 -1" ), "# no\n" );

    std::string cut = sampleBlock( 0, 0, 0, 0 );
    // Keeps players 1 to 6; the input ends where player 7's line "7 7 -7" would start.
    cut = cut.substr( 0, cut.find( "7 7" ) );

    const Case cases[] = {
        { "block numbered 1 where 0 is expected",
          "Begin Samples 2 1\n" + sampleBlock( 1, 0, 0, 0 ) + "End Samples\n",
          " *** ERROR *** Illegal data segment.  data=0[----- 1 -----]" },
        { "comment between ball and players",
          "Begin Samples 2 1\n" + comment_in_block + "End Samples\n",
          "sample_data:1172: *** ERROR *** Illegal player data. data=0 unum=1 [# no]" },
        { "end line with a trailing blank",
          "Begin Samples 2 1\n" + sampleBlock( 0, 0, 0, 0 ) + "End Samples \n",
          "sample_data:1059: *** ERROR *** readV2(). No end tag add 'End Samples' at the end of data." },
        { "negative count", "Begin Samples 2 -1\n", "Formationdata::readV2() illegal data size =-1" },
        { "count over the limit", "Begin Samples 2 129\n", "illegal data size =129" },
        { "header without numbers", "Begin Samples x\n", "sample_data:945: Illegal header [Begin Samples x]" },
        { "cut inside a block", "Begin Samples 2 1\n" + cut,
          " *** ERROR *** failed to read player data. data=0 unum=7" },
        { "cut before the ball", "Begin Samples 2 1\n----- 0 -----\n",
          " *** ERROR *** failed to read ball data. data=0" },
        { "ball that is no number", "Begin Samples 2 1\n----- 0 -----\nBall inf 0\n",
          " *** ERROR *** Illegal ball data. data=0 [Ball inf 0]" },
        { "version 1 rereads its header as data", "Begin Samples 1 1\n" + sampleBlock( 0, 0, 0, 0 ),
          "sample_data:1005: *** ERROR *** Illegal player data. data=1 unum=1" },
        { "constraint count larger than its lines",
          "Begin Samples 2 3\n" + sampleBlock( 0, 0, 0, 0 ) + sampleBlock( 1, 10, 0, 0 )
              + sampleBlock( 2, 0, 10, 0 ) + "End Samples\nBegin Constraints 2\n0 1\nEnd Constraints\n",
          "sample_data:1246: readConstraints() Illegal format. [End Constraints]" },
        { "constraint block without end",
          "Begin Samples 2 2\n" + sampleBlock( 0, 0, 0, 0 ) + sampleBlock( 1, 10, 0, 0 )
              + "End Samples\nBegin Constraints 1\n0 1\n",
          "sample_data:1262: readConstraints(). No end tag add 'End Constraints' at the end of constraints." },
        { "constraint block cut",
          "Begin Samples 2 2\n" + sampleBlock( 0, 0, 0, 0 ) + sampleBlock( 1, 10, 0, 0 )
              + "End Samples\nBegin Constraints 3\n0 1\n",
          "sample_data:1234: readConstraints() Could not read a new line" },
        { "constraint size missing",
          "Begin Samples 2 1\n" + sampleBlock( 0, 0, 0, 0 ) + "End Samples\nBegin Constraints x\n",
          "sample_data:1220: *** ERROR *** readConstraints(). Could not parse the size of constraints." },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        SampleDataSet set;
        std::string err;
        EXPECT_FALSE( loadSet( set, c.text, &err ) );
        EXPECT_TRUE( set.empty() );
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
    }
}

// Input holding only blank and comment lines, and empty input, both load successfully as an empty
// set.
TEST( SampleDataReadTest, OnlyCommentsGiveAnEmptySet )
{
    SampleDataSet set;
    EXPECT_TRUE( loadSet( set, "\n# one\n// two\n\n" ) );
    EXPECT_TRUE( set.empty() );
    EXPECT_TRUE( loadSet( set, "" ) );
}

// In the one-line layout, each line holds the ball and then eleven x y pairs. Here the ball is
// (1,2) and player i sits at (i,-i). The header is consumed before load, which then starts with
// the comment line.
TEST( SampleDataReadTest, OneLineLayoutStartsAtTheLineJustRead )
{
    std::ostringstream line;
    line << "1 2";
    for ( int i = 1; i <= 11; ++i ) line << ' ' << i << ' ' << -i;

    // text before the section must not be read again as samples
    SampleDataSet set;
    std::istringstream is( "Formation Static\n# comment\n" + line.str() + "\n" + line.str() + "\n" );
    std::string header;
    std::getline( is, header );
    testing::internal::CaptureStderr();
    ASSERT_TRUE( set.load( is ) ) << testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ( 2u, set.size() );
    EXPECT_DOUBLE_EQ( 2.0, set.data( 0 )->ball.y );
    EXPECT_DOUBLE_EQ( -11.0, set.data( 1 )->players[10].y );

    std::ostringstream os;
    set.writeV1( os );
    // writeV1 writes the same one-line layout, starting with the ball and then players 1 and 2.
    EXPECT_EQ( 0u, os.str().find( "1 2 1 -1 2 -2" ) ) << os.str();

    // a short line and too many lines are refused
    std::string err;
    // "1 2 3 4" holds a ball and only player 1, so reading fails when it reaches player 2.
    EXPECT_FALSE( loadSet( set, "1 2 3 4\n", &err ) );
    EXPECT_NE( std::string::npos, err.find( "Illegal player data. data=1 unum=2" ) ) << err;

    std::string many;
    // 129 lines exceed the limit of 128 samples, so the load fails and nothing is kept.
    for ( int i = 0; i < 129; ++i ) many += line.str() + "\n";
    EXPECT_FALSE( loadSet( set, many, &err ) );
    EXPECT_NE( std::string::npos, err.find( "Too many samples. data=129" ) ) << err;
    EXPECT_TRUE( set.empty() );
}

// 128 samples fill the set, the next one gets SET_FULL, and indices follow insertion order up to
// 127. A ball 0.49 from an existing one is too close, while 0.5 is accepted.
TEST_F( SampleDataSetTest, AddRefusesFullSetAndNearBalls )
{
    for ( int i = 0; i < 128; ++i )
    {
        ASSERT_EQ( SampleDataSet::SAMPLE_OK, M_set.addData( M_formation, makeData( i, 0.0 ), false ) );
    }
    EXPECT_EQ( SampleDataSet::SET_FULL, M_set.addData( M_formation, makeData( 0.0, 20.0 ), false ) );
    EXPECT_EQ( 127, M_set.data( 127 )->index );

    M_set.clear();
    ASSERT_EQ( SampleDataSet::SAMPLE_OK, M_set.addData( M_formation, makeData( 0.0, 0.0 ), false ) );
    EXPECT_EQ( SampleDataSet::BALL_TOO_CLOSE, M_set.addData( M_formation, makeData( 0.49, 0.0 ), false ) );
    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.addData( M_formation, makeData( 0.5, 0.0 ), false ) );
}

// A ball at y 0.3 adds no mirrored sample, while a ball at y 0.5 adds one at index 2 with y
// negated. The center player 1 moves from (1,2) to (1,-2). Player 2 gets player 3's (3,6) as
// (3,-6), and player 3 gets (2,-4).
TEST_F( SampleDataSetTest, AddWithMirror )
{
    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.addData( M_formation, makeData( 5.0, 0.3 ), true ) );
    EXPECT_EQ( 1u, M_set.size() );

    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.addData( M_formation, makeData( 20.0, 0.5 ), true ) );
    ASSERT_EQ( 3u, M_set.size() );
    const SampleData * m = M_set.data( 2 );
    EXPECT_DOUBLE_EQ( -0.5, m->ball.y );
    // center player 1 keeps its place mirrored; 2 and 3 change places
    EXPECT_DOUBLE_EQ( 1.0, m->players[0].x );
    EXPECT_DOUBLE_EQ( -2.0, m->players[0].y );
    EXPECT_DOUBLE_EQ( 3.0, m->players[1].x );
    EXPECT_DOUBLE_EQ( -6.0, m->players[1].y );
    EXPECT_DOUBLE_EQ( 2.0, m->players[2].x );
    EXPECT_DOUBLE_EQ( -4.0, m->players[2].y );
}

// Inserting at 5 with four samples is out of range, while inserting at 1 puts the ball x 5 second.
// After the removal the order is 0,10,20,30. Moving index 0 to 2 places it before the old third
// sample, giving 10,0,20,30. Moving index 3 to 0 then gives 30,10,0,20. A move to the same index
// is refused, and the index fields are renumbered to match positions.
TEST_F( SampleDataSetTest, InsertReplaceRemoveAndMove )
{
    for ( int i = 0; i < 4; ++i ) M_set.addData( M_formation, makeData( i * 10.0, 0.0 ), false );

    EXPECT_EQ( SampleDataSet::INSERT_POSITION_OUT, M_set.insertData( M_formation, 5, makeData( 50, 0 ), false ) );
    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.insertData( M_formation, 1, makeData( 5, 0 ), false ) );
    EXPECT_EQ( ( std::vector< double >{ 0, 5, 10, 20, 30 } ), ballXs() );
    M_set.removeData( 1 );

    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.changeDataIndex( 0, 2 ) );
    EXPECT_EQ( ( std::vector< double >{ 10, 0, 20, 30 } ), ballXs() );
    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.changeDataIndex( 3, 0 ) );
    EXPECT_EQ( ( std::vector< double >{ 30, 10, 0, 20 } ), ballXs() );
    EXPECT_EQ( SampleDataSet::INDEX_OUT, M_set.changeDataIndex( 1, 1 ) );
    EXPECT_EQ( 3, M_set.data( 3 )->index );

    EXPECT_EQ( SampleDataSet::INDEX_OUT, M_set.replaceData( M_formation, 4, makeData( 1, 1 ), false ) );
    // 10.2 is too close to sample 1's ball at 10. The sample being replaced is not counted,
    // though, so 30.2 may replace the 30 at index 0.
    EXPECT_EQ( SampleDataSet::BALL_TOO_CLOSE, M_set.replaceData( M_formation, 0, makeData( 10.2, 0 ), false ) );
    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.replaceData( M_formation, 0, makeData( 30.2, 0 ), false ) );
    EXPECT_DOUBLE_EQ( 30.2, M_set.data( 0 )->ball.x );

    EXPECT_EQ( SampleDataSet::INDEX_OUT, M_set.removeData( 4 ) );
}

// Replacing a mirrored sample with mirroring on updates its partner at index 1 to (12,-10) instead
// of adding a third sample. A mirrored ball at y 0.2 is refused with BALL_ON_AXIS.
TEST_F( SampleDataSetTest, ReplaceMirrorsTheMirroredSample )
{
    M_set.addData( M_formation, makeData( 10.0, 10.0 ), true );
    ASSERT_EQ( 2u, M_set.size() );

    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.replaceData( M_formation, 0, makeData( 12.0, 10.0 ), true ) );
    ASSERT_EQ( 2u, M_set.size() );
    EXPECT_DOUBLE_EQ( 12.0, M_set.data( 1 )->ball.x );
    EXPECT_DOUBLE_EQ( -10.0, M_set.data( 1 )->ball.y );

    EXPECT_EQ( SampleDataSet::BALL_ON_AXIS,
               M_set.replaceSymmetryData( M_formation, makeData( 12.0, 10.0 ), makeData( 12.0, 0.2 ) ) );
}

TEST_F( SampleDataSetTest, Constraints )
{
    // a square with its centre: 0 (0,0) 1 (10,0) 2 (10,10) 3 (0,10) 4 (5,5)
    const double balls[][2] = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 5, 5 } };
    for ( const auto & b : balls ) M_set.addData( M_formation, makeData( b[0], b[1] ), false );

    // A constraint needs two different samples with indices below the set size (5 here). The pair
    // is unordered, so (1,0) repeats (0,1).
    EXPECT_EQ( SampleDataSet::SAME_SAMPLE, M_set.addConstraint( 2, 2 ) );
    EXPECT_EQ( SampleDataSet::INDEX_OUT, M_set.addConstraint( 0, 5 ) );
    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.addConstraint( 0, 1 ) );
    EXPECT_EQ( SampleDataSet::CONSTRAINT_EXISTS, M_set.addConstraint( 0, 1 ) );
    EXPECT_EQ( SampleDataSet::CONSTRAINT_EXISTS, M_set.addConstraint( 1, 0 ) );
    // sharing an end point is no crossing
    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.addConstraint( 1, 4 ) );
    // the diagonal passes over sample 4
    EXPECT_EQ( SampleDataSet::CONSTRAINT_CONFLICT, M_set.addConstraint( 0, 2 ) );
    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.addConstraint( 3, 4 ) );
    // crosses nothing but passes through 4's ball? 2-0 does; 0-3 does not
    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.addConstraint( 0, 3 ) );
    // a ball on a constraint is refused
    EXPECT_EQ( SampleDataSet::CONSTRAINT_CONFLICT, M_set.addData( M_formation, makeData( 0, 5 ), false ) );

    // removing a sample drops its constraints and renumbers the rest
    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.removeData( 0 ) );
    ASSERT_EQ( 2u, M_set.constraints().size() );
    std::ostringstream os;
    M_set.save( os );
    EXPECT_NE( std::string::npos, os.str().find( "Begin Constraints 2\n0 3\n2 3\nEnd Constraints\n" ) ) << os.str();

    // No constraint joins 0 and 1, so this pair is out. (3,0) removes 0-3 whatever the order.
    // Position 5 is past the end of the list. Replacing constraint 0 (now 2-3) with 0-1 makes its
    // second end sample index 1.
    EXPECT_EQ( SampleDataSet::INDEX_OUT, M_set.removeConstraint( 0, 1 ) );
    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.removeConstraint( 3, 0 ) );
    EXPECT_EQ( SampleDataSet::INDEX_OUT, M_set.removeConstraint( 5u ) );
    EXPECT_EQ( SampleDataSet::SAMPLE_OK, M_set.replaceConstraint( 0, 0, 1 ) );
    EXPECT_EQ( 1, M_set.constraints()[0].second->index );
}

// Bad constraint lines are reported and skipped while the load still succeeds. The -1 read into an
// unsigned 64-bit index becomes its largest value, which is out of range, and "1 0" repeats "0 1".
// Only one constraint survives, and a save and reload keeps it.
TEST( SampleDataReadTest, ConstraintsRoundTripAndBadLinesAreSkipped )
{
    SampleDataSet set;
    std::string err;
    ASSERT_TRUE( loadSet( set,
                          "Begin Samples 2 3\n" + sampleBlock( 0, 0, 0, 0 ) + sampleBlock( 1, 10, 0, 0 )
                              + sampleBlock( 2, 0, 10, 0 )
                              + "End Samples\nBegin Constraints 3\n0 1\n-1 2\n1 0\nEnd Constraints\n",
                          &err ) );
    ASSERT_EQ( 1u, set.constraints().size() );
    EXPECT_NE( std::string::npos, err.find( "addConstraint() range over. data_size=3 first=18446744073709551615" ) ) << err;
    EXPECT_NE( std::string::npos, err.find( "sample_data:661: addConstraint() the constraint is already registered." ) ) << err;

    std::ostringstream os;
    set.save( os );
    SampleDataSet again;
    ASSERT_TRUE( loadSet( again, os.str() ) );
    EXPECT_EQ( 3u, again.size() );
    EXPECT_EQ( 1u, again.constraints().size() );
}

}  // namespace
