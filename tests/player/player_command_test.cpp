// Tests of PlayerCommand
#include <dova/player/player_command.h>

#include <dova/player/see_state.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace dova;

namespace {

using CommandList = std::vector< std::shared_ptr< PlayerCommand > >;

// the commands' texts joined as the action effector joins them
std::string
text_of( const CommandList & commands )
{
    // Each command's print output is appended with no separator, so a row of commands becomes one
    // datagram text.
    std::ostringstream os;
    for ( const auto & c : commands )
    {
        c->print( os );
    }
    return os.str();
}

std::string
text_of( const PlayerCommand & command )
{
    std::ostringstream os;
    command.print( os );
    return os.str();
}

// Builds a T and returns it as a PlayerCommand pointer, so one list can hold commands of different
// kinds.
template < typename T, typename... Args >
std::shared_ptr< PlayerCommand >
make( Args &&... args )
{
    return std::make_shared< T >( std::forward< Args >( args )... );
}

// Datagrams that real clients sent and the server accepted, rebuilt from
// command objects, line by line.
TEST( PlayerCommand, RebuildsRealDatagrams )
{
    // One HIGH quality shared by every change_view command in the rows below.
    const ViewQuality high( ViewQuality::HIGH );
    // Row i must print exactly as line i of the fixture file, in file order; the commands of a row
    // are printed in the order listed.
    const std::vector< CommandList > rows = {
        { make< PlayerInitCommand >( "Alpha", 14.0, true ) },
        { make< PlayerInitCommand >( "Alpha", 14.0, false ) },
        { make< PlayerInitCommand >( "Alpha", 8.0, false ) },
        { make< PlayerInitCommand >( "Alpha", 12.0, false ) },
        { make< PlayerCLangCommand >( 7, 8 ) },
        { make< PlayerTurnCommand >( 53.0 ),
          make< PlayerTurnNeckCommand >( 14.0 ),
          make< PlayerChangeViewCommand >( ViewWidth( ViewWidth::NORMAL ), high, 14.0 ),
          make< PlayerPointtoCommand >( true, 10.0, 20.0 ) },
        { make< PlayerKickCommand >( 70.0, 71.0 ),
          make< PlayerTurnNeckCommand >( 33.0 ),
          make< PlayerChangeViewCommand >( ViewWidth( ViewWidth::NARROW ), high, 14.0 ),
          make< PlayerPointtoCommand >( true, 10.0, 20.0 ) },
        { make< PlayerDashCommand >( 100.0, 0.0 ),
          make< PlayerTurnNeckCommand >( -27.0 ),
          make< PlayerChangeViewCommand >( ViewWidth( ViewWidth::NARROW ), high, 8.0 ),
          make< PlayerPointtoCommand >( true, 10.0, 20.0 ) },
        // the capture's client used the unquoted say, our form below 8
        { make< PlayerTurnCommand >( 60.0 ),
          make< PlayerTurnNeckCommand >( -21.0 ),
          make< PlayerChangeViewCommand >( ViewWidth( ViewWidth::NARROW ), high, 14.0 ),
          make< PlayerSayCommand >( "Abc09+-.", 7.0 ),
          make< PlayerPointtoCommand >( true, 10.0, 20.0 ) },
        { make< PlayerTurnCommand >( -70.0 ),
          make< PlayerChangeViewCommand >( ViewWidth( ViewWidth::WIDE ), high, 14.0 ) },
        { make< PlayerDashCommand >( -30.0, 0.0 ),
          make< PlayerAttentiontoCommand >( PlayerAttentiontoCommand::OUR, 1 ) },
        { make< PlayerCatchCommand >( 38.0 ),
          make< PlayerTurnNeckCommand >( 33.0 ) },
        { make< PlayerTackleCommand >( 84.0, false ),
          make< PlayerTurnNeckCommand >( -40.0 ) },
        { make< PlayerMoveCommand >( -35.7, -10.3 ) },
        { make< PlayerKickCommand >( 99.0, 6.0 ) },
        { make< PlayerByeCommand >() },
    };

    // The path is formed by literal concatenation, so DOVA_TEST_DATA_DIR must expand to a string
    // literal when compiling.
    std::ifstream in( DOVA_TEST_DATA_DIR "/fixtures/server/player_commands.sent.txt" );
    // Stops here so that a missing file fails clearly rather than as a count mismatch after an
    // empty loop.
    ASSERT_TRUE( in.is_open() );

    std::size_t i = 0;
    std::string line;
    while ( std::getline( in, line ) )
    {
        // Guards rows[i] when the file has more lines than rows; the extra line is streamed into
        // the failure message.
        ASSERT_LT( i, rows.size() ) << line;
        EXPECT_EQ( line, text_of( rows[i] ) );
        ++i;
    }
    // Catches the opposite case, a file with fewer lines than rows.
    EXPECT_EQ( rows.size(), i );
}

TEST( PlayerCommand, TextsOfEveryKind )
{
    struct Case {
        std::shared_ptr< PlayerCommand > command;
        PlayerCommand::Type type;
        const char * name;
        const char * text;
    };
    // Among the expected texts: init drops the version when the flag is true or the version is
    // NaN; dash drops a direction of 0 or -0 but prints NaN as nan; an empty say prints nothing;
    // say is unquoted below version 8; change_view prints no version; tackle false, pointto false,
    // attentionto NONE and ear ALL each take a shorter form.
    const Case cases[] = {
        { make< PlayerInitCommand >( "Alpha", 3.5, true ), PlayerCommand::INIT, "init", "(init Alpha)" },
        { make< PlayerInitCommand >( "Alpha", std::nan( "" ), false ), PlayerCommand::INIT, "init", "(init Alpha)" },
        { make< PlayerInitCommand >( "Alpha", 4.0, false ), PlayerCommand::INIT, "init", "(init Alpha (version 4))" },
        { make< PlayerReconnectCommand >( "Alpha", 7 ), PlayerCommand::RECONNECT, "reconnect", "(reconnect Alpha 7)" },
        { make< PlayerByeCommand >(), PlayerCommand::BYE, "bye", "(bye)" },
        { make< PlayerMoveCommand >( -52.5, 1.0 / 3.0 ), PlayerCommand::MOVE, "move", "(move -52.5 0.333333)" },
        { make< PlayerDashCommand >( 100.0, 0.0 ), PlayerCommand::DASH, "dash", "(dash 100)" },
        { make< PlayerDashCommand >( 100.0, 90.0 ), PlayerCommand::DASH, "dash", "(dash 100 90)" },
        { make< PlayerDashCommand >( 100.0, -0.0 ), PlayerCommand::DASH, "dash", "(dash 100)" },
        { make< PlayerDashCommand >( 100.0, std::nan( "" ) ), PlayerCommand::DASH, "dash", "(dash 100 nan)" },
        { make< PlayerTurnCommand >( 0.00001 ), PlayerCommand::TURN, "turn", "(turn 1e-05)" },
        { make< PlayerKickCommand >( 100.0, -37.5 ), PlayerCommand::KICK, "kick", "(kick 100 -37.5)" },
        { make< PlayerCatchCommand >( -45.0 ), PlayerCommand::CATCH, "catch", "(catch -45)" },
        { make< PlayerTackleCommand >( 30.0, true ), PlayerCommand::TACKLE, "tackle", "(tackle 30 on)" },
        { make< PlayerTackleCommand >( -90.0, false ), PlayerCommand::TACKLE, "tackle", "(tackle -90)" },
        { make< PlayerTurnNeckCommand >( 12.5 ), PlayerCommand::TURN_NECK, "turn_neck", "(turn_neck 12.5)" },
        { make< PlayerChangeViewCommand >( ViewWidth( ViewWidth::NORMAL ), ViewQuality( ViewQuality::HIGH ) ),
          PlayerCommand::CHANGE_VIEW, "change_view", "(change_view normal high)" },
        { make< PlayerChangeViewCommand >( ViewWidth( ViewWidth::WIDE ), ViewQuality( ViewQuality::LOW ), 14.0 ),
          PlayerCommand::CHANGE_VIEW, "change_view", "(change_view wide low)" },
        { make< PlayerSayCommand >( "abc", 14.0 ), PlayerCommand::SAY, "say", "(say \"abc\")" },
        { make< PlayerSayCommand >( "abc", 8.0 ), PlayerCommand::SAY, "say", "(say \"abc\")" },
        { make< PlayerSayCommand >( "abc", 7.0 ), PlayerCommand::SAY, "say", "(say abc)" },
        { make< PlayerSayCommand >( "", 14.0 ), PlayerCommand::SAY, "say", "" },
        { make< PlayerPointtoCommand >( true, 10.0, 20.0 ), PlayerCommand::POINTTO, "pointto", "(pointto 10 20)" },
        { make< PlayerPointtoCommand >( false, 10.0, 20.0 ), PlayerCommand::POINTTO, "pointto", "(pointto off)" },
        { make< PlayerAttentiontoCommand >( PlayerAttentiontoCommand::OUR, 7 ),
          PlayerCommand::ATTENTIONTO, "attentionto", "(attentionto our 7)" },
        { make< PlayerAttentiontoCommand >( PlayerAttentiontoCommand::OPP, 11 ),
          PlayerCommand::ATTENTIONTO, "attentionto", "(attentionto opp 11)" },
        { make< PlayerAttentiontoCommand >( PlayerAttentiontoCommand::NONE, 7 ),
          PlayerCommand::ATTENTIONTO, "attentionto", "(attentionto off)" },
        { make< PlayerCLangCommand >( 7, 8 ), PlayerCommand::CLANG, "clang", "(clang (ver 7 8))" },
        { make< PlayerEarCommand >( PlayerEarCommand::OFF, PlayerEarCommand::OPP, PlayerEarCommand::ALL ),
          PlayerCommand::EAR, "ear", "(ear (off opp))" },
        { make< PlayerEarCommand >( PlayerEarCommand::ON, PlayerEarCommand::OUR, PlayerEarCommand::COMPLETE ),
          PlayerCommand::EAR, "ear", "(ear (on our complete))" },
        { make< PlayerEarCommand >( PlayerEarCommand::ON, PlayerEarCommand::OPP, PlayerEarCommand::PARTIAL ),
          PlayerCommand::EAR, "ear", "(ear (on opp partial))" },
        { make< PlayerSenseBodyCommand >(), PlayerCommand::SENSE_BODY, "sense_body", "(sense_body)" },
        { make< PlayerScoreCommand >(), PlayerCommand::SCORE, "score", "(score)" },
        { make< PlayerCompressionCommand >( 3 ), PlayerCommand::COMPRESSION, "compression", "(compression 3)" },
        { make< PlayerDoneCommand >(), PlayerCommand::DONE, "done", "(done)" },
    };

    // Every case checks the printed text, the kind and the name; the text labels the kind and name
    // failures.
    for ( const Case & c : cases )
    {
        EXPECT_EQ( c.text, text_of( *c.command ) );
        EXPECT_EQ( c.type, c.command->type() ) << c.text;
        EXPECT_EQ( c.name, c.command->name() ) << c.text;
    }

    // Pins ILLEGAL at 20, the same as the number of kinds the table above covers.
    EXPECT_EQ( 20, PlayerCommand::ILLEGAL );
}

TEST( PlayerCommand, NumbersFollowTheStreamFormat )
{
    // print follows the stream's own number format: fixed with precision 2 gives trailing zeros,
    // where the default format gave 0.333333 above.
    std::ostringstream os;
    os.setf( std::ios::fixed );
    os.precision( 2 );
    PlayerMoveCommand( 1.0, -2.5 ).print( os );
    EXPECT_EQ( "(move 1.00 -2.50)", os.str() );
}

TEST( PlayerCommand, ChangeViewOfIllegalWidthFallsBackToNormal )
{
    ::testing::internal::CaptureStderr();
    // An ILLEGAL width still yields a full command, printed as if the width were normal.
    EXPECT_EQ( "(change_view normal high)",
               text_of( PlayerChangeViewCommand( ViewWidth( ViewWidth::ILLEGAL ),
                                                 ViewQuality( ViewQuality::HIGH ), 14.0 ) ) );
    // The fallback also warns on stderr, captured since the start of this test.
    EXPECT_NE( std::string::npos,
               ::testing::internal::GetCapturedStderr().find( " unknown view width detected." ) );
}

// The synch_see flag is process-wide and never switched off: check it in a
// child process so that the other tests keep the flag off.
TEST( PlayerCommandDeathTest, ChangeViewNamesTheWidthOnlyInSynchSeeMode )
{
    // The threadsafe style runs the child as a fresh run of the test binary, so setting synch_see
    // there leaves the flag off in this process.
    GTEST_FLAG_SET( death_test_style, "threadsafe" );
    // The child exits 0 only when the width alone is printed and the quality is dropped; the empty
    // pattern accepts any stderr.
    EXPECT_EXIT(
        {
            SeeState::setSynchSeeMode();
            const std::string text
                = text_of( PlayerChangeViewCommand( ViewWidth( ViewWidth::NORMAL ),
                                                    ViewQuality( ViewQuality::HIGH ), 14.0 ) );
            std::exit( text == "(change_view normal)" ? 0 : 1 );
        },
        ::testing::ExitedWithCode( 0 ), "" );
}

}  // namespace
