// Tests of Formation
#include <dova/formation/formation.h>
#include <dova/formation/formation_dt.h>
#include <dova/formation/formation_static.h>

#include "formation_test_util.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <typeinfo>

using dova::Formation;
using dova::FormationDT;
using dova::FormationStatic;
using formation_test::loadText;
using formation_test::staticBody;

namespace {

// Each case first loads a valid text with version 7 into the formation, then loads its own header
// followed by the static body. A failed header must therefore leave version() at 7. Leading blank
// and comment lines are skipped, a missing version reads as 0, and words after the version are
// ignored. A negative version, a line of spaces, another tag or another type name makes the load
// fail.
TEST( FormationTest, HeaderLine )
{
    struct Case {
        const char * name;
        std::string header;
        bool ok;
        int version;
        const char * report;
    };

    // An empty line before the header is skipped, but the "blank line" case holds spaces and is
    // refused as an invalid empty tag.
    const Case cases[] = {
        { "comments before", "\n# c\n// c\nFormation Static\n", true, 0, "" },
        { "no version", "Formation Static\n", true, 0, "" },
        { "version and more words", "Formation Static 3 more words\n", true, 3, "" },
        { "negative version", "Formation Static -1\n", false, 7,
          "dova/formation/formation:389 *** ERROR *** Illegas format version -1" },
        { "blank line", "   \nFormation Static\n", false, 7,
          "dova/formation/formation:365 *** ERROR *** Found invalid tag []" },
        { "other tag", "Formations Static\n", false, 7,
          "dova/formation/formation:365 *** ERROR *** Found invalid tag [Formations]" },
        { "other type", "Formation DelaunayTriangulation 2\n", false, 7,
          "dova/formation/formation:376 *** ERROR *** Unsupported formation type name  [DelaunayTriangulation]."
          " The name has to be Static" },
        { "empty input", "", false, 7, "" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        FormationStatic f;
        // a version that survives a failed read shows it was left alone
        loadText( f, "Formation Static 7\n" + staticBody() );
        std::string err;
        EXPECT_EQ( c.ok, loadText( f, c.header + staticBody(), &err ) );
        EXPECT_EQ( c.version, f.version() );
        // For an empty report, find returns 0 rather than npos, so this check holds whatever was
        // written; the empty-input case relies on that.
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
    }
}

// After the two edits, player 3 mirrors 5 and player 5 mirrors 7, so a mirror would itself be
// mirrored. The whole text, including samples and the closing End line, is well formed apart from
// this chain.
TEST( FormationTest, MirrorChainFailsAfterSamples )
{
    std::string roles = formation_test::rolesV2();
    // read in number order: 3 mirrors 5 before 5 becomes the mirror of 7
    roles.replace( roles.find( "3 CenterBack 2" ), 14, "3 CenterBack 5" );
    roles.replace( roles.find( "5 SideBack 4" ), 12, "5 SideBack 7" );

    FormationDT f;
    std::string err;
    EXPECT_FALSE( loadText( f,
                            "Formation DelaunayTriangulation 2\n" + roles
                                + "Begin Samples 2 1\n" + formation_test::sampleBlock( 0, 0, 0, 0 )
                                + "End Samples\nEnd\n",
                            &err ) );
    // The report names player 3 and its mirror 5, so the load failed on the mirror chain rather
    // than on the sample section.
    EXPECT_NE( std::string::npos,
               err.find( "dova/formation/formation:313 *** ERROR *** failed to read formation."
                         " Bad symmetrying. player 3 mirro = 5 is already symmetrying player" ) )
        << err;
}

// Only players 2 (symmetry -1) and 6 (center, 0) get roles. Once 3 mirrors 2, several requests
// must fail: 5 cannot also mirror 2, 2 cannot mirror 3, 4 cannot mirror the center player 6, 4
// cannot mirror itself, and unums 0 and 12 are out of range.
TEST( FormationTest, SetMirrorRules )
{
    FormationStatic f;
    f.addRole( 2, "CenterBack", -1 );
    f.addRole( 6, "DefensiveHalf", 0 );

    testing::internal::CaptureStderr();
    // With an empty role name, player 3 takes over player 2's name, as the check after the calls
    // shows.
    EXPECT_TRUE( f.setMirror( 3, 2, "" ) );
    EXPECT_FALSE( f.setMirror( 5, 2, "SideBack" ) );
    EXPECT_FALSE( f.setMirror( 2, 3, "" ) );
    EXPECT_FALSE( f.setMirror( 4, 6, "" ) );
    EXPECT_FALSE( f.setMirror( 4, 4, "" ) );
    EXPECT_FALSE( f.setMirror( 0, 4, "" ) );
    EXPECT_FALSE( f.setMirror( 4, 12, "" ) );
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ( 2, f.symmetryNumber( 3 ) );
    EXPECT_EQ( "CenterBack", f.roleName( 3 ) );
    // Every refused call leaves the symmetry numbers as they were: players 5, 2 and 4 still read
    // -1.
    EXPECT_EQ( -1, f.symmetryNumber( 5 ) );
    EXPECT_EQ( -1, f.symmetryNumber( 2 ) );
    EXPECT_EQ( -1, f.symmetryNumber( 4 ) );

    EXPECT_NE( std::string::npos, err.find( "formation:212 *** ERROR *** player 2 has already refered by player 3" ) );
    EXPECT_NE( std::string::npos, err.find( "formation:191 *** ERROR *** 3 is already a symmetrical player. " ) );
    EXPECT_NE( std::string::npos, err.find( "formation:198 *** ERROR *** 6 is a center type player. " ) );
    EXPECT_NE( std::string::npos, err.find( "formation:183 *** ERROR *** Never symmetry itself. unum=4  symmetry=4" ) );
    EXPECT_NE( std::string::npos, err.find( "formation:169 *** ERROR *** Invalid unum 0" ) );
    EXPECT_NE( std::string::npos, err.find( "formation:176 *** ERROR *** Invalid symmetry unum 12" ) );
}

// Starts from FormationDT's default roles, in which player 3 already mirrors player 2. For player
// 2, an empty name and "CenterBack" are both refused, and "Sample" is accepted.
TEST( FormationTest, UpdateRole )
{
    FormationDT f;
    testing::internal::CaptureStderr();
    f.makeDefaultRoles();

    EXPECT_FALSE( f.updateRole( 2, -1, "" ) );
    EXPECT_FALSE( f.updateRole( 2, -1, "CenterBack" ) );
    EXPECT_TRUE( f.updateRole( 2, -1, "Sample" ) );
    EXPECT_EQ( "Sample", f.roleName( 2 ) );

    // player 3 mirrors 2 already
    EXPECT_FALSE( f.updateRole( 5, 2, "" ) );
    // a mirror cannot be a target
    EXPECT_FALSE( f.updateRole( 11, 3, "" ) );

    // Making player 3 a center with a new name releases player 2. Player 11 may then mirror 2 and
    // takes player 2's current name "Sample".
    EXPECT_TRUE( f.updateRole( 3, 0, "DefensiveHalf" ) );
    EXPECT_EQ( 0, f.symmetryNumber( 3 ) );
    EXPECT_TRUE( f.updateRole( 11, 2, "" ) );
    EXPECT_EQ( 2, f.symmetryNumber( 11 ) );
    EXPECT_EQ( "Sample", f.roleName( 11 ) );
    // Capture began before makeDefaultRoles, so err holds the reports of all the refused updates.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( "formation:273 player number 2 has already refered by player 3" ) ) << err;
    EXPECT_NE( std::string::npos, err.find( "formation:261 You cannot use the player number 3 as a symmetry number." ) );
}

// createByName matches type names exactly and is case sensitive: "static" and an empty name give a
// null pointer. A DT formation starts at version 2.
TEST( FormationTest, CreateByNameAndFromStream )
{
    Formation::Ptr f = Formation::createByName( "Static" );
    ASSERT_TRUE( f );
    EXPECT_EQ( typeid( FormationStatic ), typeid( *f ) );

    f = Formation::createByName( "DelaunayTriangulation" );
    ASSERT_TRUE( f );
    EXPECT_EQ( typeid( FormationDT ), typeid( *f ) );
    EXPECT_EQ( 2, f->version() );

    EXPECT_FALSE( Formation::createByName( "static" ) );
    EXPECT_FALSE( Formation::createByName( "" ) );

    std::istringstream is( "Formation Static\n" + staticBody() );
    // createFromStream reads the header to choose the class, and the same stream is then passed to
    // load on the new object.
    f = Formation::createFromStream( is );
    ASSERT_TRUE( f );
    EXPECT_EQ( "Static", f->typeName() );
    // the stream was rewound for the load
    EXPECT_TRUE( f->load( is ) );
    EXPECT_EQ( "Goalie", f->roleName( 1 ) );

    // comment lines may stand before the header line
    std::istringstream commented( "# a comment\n\n// another\nFormation Static 1\n" + staticBody() );
    f = Formation::createFromStream( commented );
    ASSERT_TRUE( f );
    EXPECT_TRUE( f->load( commented ) );
    EXPECT_EQ( 1, f->version() );

    std::istringstream garbage( "x" );
    // A stream whose first line is no valid header gives a null pointer.
    EXPECT_FALSE( Formation::createFromStream( garbage ) );
}

// makeCenter and makeSide refuse 12 and 0 with reports, while makeCenter(4) sets player 4's
// symmetry number to 0.
TEST( FormationTest, MakeSideAndCenterRefuseBadNumbers )
{
    FormationStatic f;
    testing::internal::CaptureStderr();
    f.makeCenter( 12 );
    f.makeSide( 0 );
    f.makeCenter( 4 );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ( 0, f.symmetryNumber( 4 ) );
    EXPECT_NE( std::string::npos, err.find( "formation:131 *** ERROR *** invalid unum 12" ) );
    EXPECT_NE( std::string::npos, err.find( "formation:149 *** ERROR *** invalid unum 0" ) );
}

}  // namespace
