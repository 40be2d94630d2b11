// The coach's command texts, their kinds and the checks of their values.
#include <dova/coach/coach_command.h>

#include "coach_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace dova;

namespace {

// Renders a command through toStr into a string, so tests can compare whole texts.
std::string
text( const CoachCommand & com )
{
    std::ostringstream os;
    com.toStr( os );
    return os.str();
}

// One expected rendering: the command, its Type value, its name() and the exact text toStr writes.
struct TextCase {
    std::shared_ptr<CoachCommand> command;
    CoachCommand::Type type;
    const char * name;
    const char * text;
};

}  // namespace

TEST( CoachCommand, WritesEachCommandOfTheProtocol )
{
    // Declared before the parameters change, so its destructor puts the saved parameters back at
    // the end of the test.
    coach_test::ParamRestorer restore;
    // Seven player types make ids 0 to 6 valid for the change commands below.
    coach_test::setPlayerParam( "(player_types 7)" );

    // An empty coach name is left out of the init text, and the version is printed without
    // trailing zeros (14 rather than 14.0). The single-pair constructor of
    // CoachChangePlayerTypesCommand writes the same form as a one-element list.
    const std::vector<TextCase> cases = {
        { std::make_shared<CoachInitCommand>( "T", 14.0, "" ), CoachCommand::INIT, "init", "(init T (version 14))" },
        { std::make_shared<CoachInitCommand>( "T", 9.1, "Coach_base" ), CoachCommand::INIT, "init",
          "(init T Coach_base (version 9.1))" },
        { std::make_shared<CoachByeCommand>(), CoachCommand::BYE, "bye", "(bye)" },
        { std::make_shared<CoachCheckBallCommand>(), CoachCommand::CHECK_BALL, "check_ball", "(check_ball)" },
        { std::make_shared<CoachLookCommand>(), CoachCommand::LOOK, "look", "(look)" },
        { std::make_shared<CoachTeamNamesCommand>(), CoachCommand::TEAM_NAMES, "team_names", "(team_names)" },
        { std::make_shared<CoachEyeCommand>( true ), CoachCommand::EYE, "eye", "(eye on)" },
        { std::make_shared<CoachEyeCommand>( false ), CoachCommand::EYE, "eye", "(eye off)" },
        { std::make_shared<CoachChangePlayerTypeCommand>( 3, 2 ), CoachCommand::CHANGE_PLAYER_TYPE,
          "change_player_type", "(change_player_type 3 2)" },
        { std::make_shared<CoachChangePlayerTypesCommand>( std::vector<std::pair<int, int>>{ { 1, 3 }, { 2, 4 } } ),
          CoachCommand::CHANGE_PLAYER_TYPES, "change_player_types", "(change_player_types (1 3)(2 4))" },
        { std::make_shared<CoachChangePlayerTypesCommand>( 5, 6 ), CoachCommand::CHANGE_PLAYER_TYPES,
          "change_player_types", "(change_player_types (5 6))" },
        { std::make_shared<CoachSayCommand>( "(mark 2 5) x y" ), CoachCommand::SAY, "say", "(say (mark 2 5) x y)" },
        { std::make_shared<CoachTeamGraphicCommand>( 1u, 2u, std::vector<std::string>{ "ab", "cd" } ),
          CoachCommand::TEAM_GRAPHIC, "team_graphic", "(team_graphic (1 2 \"ab\" \"cd\"))" },
        { std::make_shared<CoachCompressionCommand>( 3 ), CoachCommand::COMPRESSION, "compression", "(compression 3)" },
        { std::make_shared<CoachDoneCommand>(), CoachCommand::DONE, "done", "(done)" },
    };
    // Each case checks the text, the kind and the name together, so a command with the right text
    // but a wrong kind still fails.
    for ( const TextCase & c : cases )
    {
        EXPECT_EQ( c.text, text( *c.command ) );
        EXPECT_EQ( c.type, c.command->type() ) << c.text;
        EXPECT_EQ( c.name, c.command->name() ) << c.text;
    }
}

// Pins three of the enumerator values, so reordering the Type enum breaks this test.
TEST( CoachCommand, TheKindsAreNumberedInProtocolOrder )
{
    EXPECT_EQ( 0, CoachCommand::INIT );
    EXPECT_EQ( 6, CoachCommand::CHANGE_PLAYER_TYPE );
    EXPECT_EQ( 11, CoachCommand::DONE );
}

TEST( CoachCommand, ChangePlayerTypesRefusesBadPairsAndOverwritesARepeatedNumber )
{
    coach_test::ParamRestorer restore;
    coach_test::setPlayerParam( "(player_types 7)" );

    // Starts with no pairs, so every pair in the list comes from add.
    CoachChangePlayerTypesCommand com( std::vector<std::pair<int, int>>{} );
    testing::internal::CaptureStderr();
    // Unums 12 and 0 fall outside 1 to 11, and type ids -1 and 7 fall outside 0 to 6. Each is
    // refused with its own report, and none is stored.
    com.add( 12, 0 );
    com.add( 0, 0 );
    com.add( 3, -1 );
    com.add( 3, 7 );
    const std::string refused = testing::internal::GetCapturedStderr();
    EXPECT_TRUE( com.types().empty() );
    EXPECT_NE( std::string::npos, refused.find( "CoachChangePlayerTypesCommand::add() Illegal player number 12\n" ) );
    EXPECT_NE( std::string::npos, refused.find( "CoachChangePlayerTypesCommand::add() Illegal player number 0\n" ) );
    EXPECT_NE( std::string::npos, refused.find( "CoachChangePlayerTypesCommand::add() Illegal player type id -1\n" ) );
    EXPECT_NE( std::string::npos, refused.find( "CoachChangePlayerTypesCommand::add() Illegal player type id 7\n" ) );

    testing::internal::CaptureStderr();
    // The second add for unum 3 replaces its type 1 with 2 and reports the overwrite. Unum 4 is
    // unaffected.
    com.add( 3, 1 );
    com.add( 4, 5 );
    com.add( 3, 2 );
    EXPECT_EQ( "CoachChangePlayerTypesCommand::add() unum 3 is already registered. overwritten.\n",
               testing::internal::GetCapturedStderr() );
    EXPECT_EQ( "(change_player_types (3 2)(4 5))", text( com ) );
}

// The type ids are checked when the text is written, not only when the command is built: an
// out-of-range id or an empty pair list makes toStr write nothing and report instead.
TEST( CoachCommand, ChangeCommandsWriteNothingForTypesOutsideTheCurrentSet )
{
    coach_test::ParamRestorer restore;
    coach_test::setPlayerParam( "(player_types 7)" );

    testing::internal::CaptureStderr();
    EXPECT_EQ( "", text( CoachChangePlayerTypeCommand( 3, 7 ) ) );
    EXPECT_EQ( "", text( CoachChangePlayerTypeCommand( 3, -1 ) ) );
    EXPECT_EQ( "", text( CoachChangePlayerTypesCommand( std::vector<std::pair<int, int>>{} ) ) );
    const std::string reports = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, reports.find( "CoachChangePlayerTypeCommand: illegal type Id7\n" ) );
    EXPECT_NE( std::string::npos, reports.find( "CoachChangePlayerTypeCommand: illegal type Id-1\n" ) );
    EXPECT_NE( std::string::npos, reports.find( "CoachChangePlayerTypesCommand::toStr()  Empty data!\n" ) );

    // fewer types arrived after the pairs were added: the stale pair is skipped
    const CoachChangePlayerTypesCommand com( std::vector<std::pair<int, int>>{ { 1, 6 }, { 2, 1 } } );
    coach_test::setPlayerParam( "(player_types 5)" );
    EXPECT_EQ( "(change_player_types (2 1))", text( com ) );
}

TEST( CoachCommand, TeamGraphicKeepsEightLinesOfEightCharacters )
{
    // Ten lines with one line of twelve characters: the constructor keeps the first eight lines
    // and cuts the long line to eight characters, reporting each overflow once.
    std::vector<std::string> lines( 10, "abcdefgh" );
    lines[1] = "abcdefghijkl";
    testing::internal::CaptureStderr();
    const CoachTeamGraphicCommand com( 31u, 7u, lines );
    EXPECT_EQ( "team_graphic: xpm over flow\nteam_graphic: xpm line over flow\n", testing::internal::GetCapturedStderr() );
    ASSERT_EQ( 8u, com.lines().size() );
    EXPECT_EQ( "abcdefgh", com.lines()[1] );
    // The two numbers are written back as given, ahead of the quoted lines.
    EXPECT_EQ( 0u, text( com ).find( "(team_graphic (31 7 \"abcdefgh\" \"abcdefgh\"" ) );
}

TEST( CoachCommand, SayKeepsItsOwnCopyOfTheText )
{
    std::unique_ptr<CoachSayCommand> com;
    {
        // The source string is overwritten after construction; the rendered text is unchanged, so
        // the command holds its own copy.
        std::string message = "(hello (world))";
        com.reset( new CoachSayCommand( message ) );
        message.assign( 64, 'x' );
    }
    EXPECT_EQ( "(say (hello (world)))", text( *com ) );
}
