// The trainer's command texts, their kinds and the checks of their values.
#include <dova/trainer/trainer_command.h>

#include "../coach/coach_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace dova;

namespace {

std::string
text( const TrainerCommand & com )
{
    // The command writes its text into a string stream, so an empty string here means the command
    // wrote nothing at all.
    std::ostringstream os;
    com.toStr( os );
    return os.str();
}

// A row of the table: the command to render and the exact text it must produce.
struct TextCase {
    // Held through a shared_ptr to the base class, so every command subclass fits in one vector.
    std::shared_ptr<TrainerCommand> command;
    const char * text;
};

}  // namespace

// Numbers come out in their shortest form: 14.0 gives "14", 9.5 gives "9.5" and 1.0 gives "1".
TEST( TrainerCommand, WritesEachCommandOfTheProtocol )
{
    // Declared before the parameter change, so it lives for the whole test.
    coach_test::ParamRestorer restore;
    // With 7 player types, changing to type 6 or -1 is accepted here, while 7 and -2 are rejected
    // in the bad-values test.
    coach_test::setPlayerParam( "(player_types 7)" );

    const Vector2D pos( -10.0, 5.0 );
    // Play modes 0 and 50 map to empty names but are still written as "(change_mode )" with
    // nothing reported. Numbers outside the table, such as 55, write nothing at all. A ball move
    // with a velocity writes a 0 between the position and the velocity. A player direction of -360
    // drops both the direction and the velocity. The say text is written exactly as given, so the
    // caller must supply the quotes.
    const std::vector<TextCase> cases = {
        { std::make_shared<TrainerInitCommand>( 14.0 ), "(init (version 14))" },
        { std::make_shared<TrainerInitCommand>( 9.5 ), "(init (version 9.5))" },
        { std::make_shared<TrainerCheckBallCommand>(), "(check_ball)" },
        { std::make_shared<TrainerLookCommand>(), "(look)" },
        { std::make_shared<TrainerTeamNamesCommand>(), "(team_names)" },
        { std::make_shared<TrainerEarCommand>( true ), "(ear on)" },
        { std::make_shared<TrainerEarCommand>( false ), "(ear off)" },
        { std::make_shared<TrainerEyeCommand>( true ), "(eye on)" },
        { std::make_shared<TrainerEyeCommand>( false ), "(eye off)" },
        { std::make_shared<TrainerKickOffCommand>(), "(start)" },
        { std::make_shared<TrainerChangeModeCommand>( 3 ), "(change_mode play_on)" },
        { std::make_shared<TrainerChangeModeCommand>( 49 ), "(change_mode penalty_score_r)" },
        { std::make_shared<TrainerChangeModeCommand>( 0 ), "(change_mode )" },
        { std::make_shared<TrainerChangeModeCommand>( 50 ), "(change_mode )" },
        { std::make_shared<TrainerMoveBallCommand>( 1.0, -2.0 ), "(move (ball) 1 -2)" },
        { std::make_shared<TrainerMoveBallCommand>( Vector2D( 1.0, -2.0 ) ), "(move (ball) 1 -2)" },
        { std::make_shared<TrainerMoveBallCommand>( 1.0, -2.0, 0.5, 0.0 ), "(move (ball) 1 -2 0 0.5 0)" },
        { std::make_shared<TrainerMoveBallCommand>( Vector2D( 1.0, -2.0 ), Vector2D( 0.5, 0.0 ) ),
          "(move (ball) 1 -2 0 0.5 0)" },
        { std::make_shared<TrainerMovePlayerCommand>( "T", 3, pos ), "(move (player T 3) -10 5)" },
        { std::make_shared<TrainerMovePlayerCommand>( "T", 3, -10.0, 5.0 ), "(move (player T 3) -10 5)" },
        { std::make_shared<TrainerMovePlayerCommand>( "T", 3, pos, 90.0 ), "(move (player T 3) -10 5 90)" },
        { std::make_shared<TrainerMovePlayerCommand>( "T", 3, -10.0, 5.0, 90.0 ), "(move (player T 3) -10 5 90)" },
        { std::make_shared<TrainerMovePlayerCommand>( "T", 3, pos, 90.0, Vector2D( 1.0, 1.0 ) ),
          "(move (player T 3) -10 5 90 1 1)" },
        { std::make_shared<TrainerMovePlayerCommand>( "T", 3, pos, 90.0, 1.0, 1.0 ), "(move (player T 3) -10 5 90 1 1)" },
        { std::make_shared<TrainerMovePlayerCommand>( "T", 3, -10.0, 5.0, 90.0, 1.0, 1.0 ),
          "(move (player T 3) -10 5 90 1 1)" },
        // a velocity is only written after a direction
        { std::make_shared<TrainerMovePlayerCommand>( "T", 3, pos, -360.0, Vector2D( 1.0, 1.0 ) ),
          "(move (player T 3) -10 5)" },
        { std::make_shared<TrainerRecoverCommand>(), "(recover)" },
        { std::make_shared<TrainerChangePlayerTypeCommand>( "T", 3, 6 ), "(change_player_type T 3 6)" },
        { std::make_shared<TrainerChangePlayerTypeCommand>( "T", 3, -1 ), "(change_player_type T 3 -1)" },
        { std::make_shared<TrainerSayCommand>( "\"trainer note\"" ), "(say \"trainer note\")" },
        { std::make_shared<TrainerCompressionCommand>( 3 ), "(compression 3)" },
        { std::make_shared<TrainerDoneCommand>(), "(done)" },
    };
    for ( const TextCase & c : cases )
    {
        // The expected text comes first, so a failure shows what should have been written.
        EXPECT_EQ( c.text, text( *c.command ) );
    }
}

// The two move commands, for the ball and for a player, share kind 8 and the name "move". The
// kick-off command is named "start".
TEST( TrainerCommand, KindsAndNames )
{
    const struct {
        std::shared_ptr<TrainerCommand> command;
        int type;
        const char * name;
    } cases[] = {
        { std::make_shared<TrainerInitCommand>( 14.0 ), 0, "init" },
        { std::make_shared<TrainerCheckBallCommand>(), 1, "check_ball" },
        { std::make_shared<TrainerLookCommand>(), 2, "look" },
        { std::make_shared<TrainerTeamNamesCommand>(), 3, "team_names" },
        { std::make_shared<TrainerEarCommand>( true ), 4, "ear" },
        { std::make_shared<TrainerEyeCommand>( true ), 5, "eye" },
        { std::make_shared<TrainerKickOffCommand>(), 6, "start" },
        { std::make_shared<TrainerChangeModeCommand>( 3 ), 7, "change_mode" },
        { std::make_shared<TrainerMoveBallCommand>( 0.0, 0.0 ), 8, "move" },
        { std::make_shared<TrainerMovePlayerCommand>( "T", 1, 0.0, 0.0 ), 8, "move" },
        { std::make_shared<TrainerRecoverCommand>(), 9, "recover" },
        { std::make_shared<TrainerChangePlayerTypeCommand>( "T", 1, 1 ), 10, "change_player_type" },
        { std::make_shared<TrainerSayCommand>( "x" ), 11, "say" },
        { std::make_shared<TrainerCompressionCommand>( 1 ), 12, "compression" },
        { std::make_shared<TrainerDoneCommand>(), 13, "done" },
    };
    for ( const auto & c : cases )
    {
        // Streaming the name labels the failing row, because the kind number alone does not
        // identify the command.
        EXPECT_EQ( c.type, c.command->type() ) << c.name;
        EXPECT_EQ( c.name, c.command->name() );
    }
}

// Uniform numbers 0 and 12 are both rejected, so the legal range includes 3 but not those ends.
// The reports are compared byte for byte, including their spelling and the missing space before
// the type number.
TEST( TrainerCommand, BadValuesWriteNothingAndAreReported )
{
    coach_test::ParamRestorer restore;
    // The type limit must match the first test so that the rejections of 7 and -2 follow from the
    // same 7 types.
    coach_test::setPlayerParam( "(player_types 7)" );

    // Each row pairs a command with the exact line it must print to stderr.
    const struct {
        std::shared_ptr<TrainerCommand> command;
        const char * report;
    } cases[] = {
        { std::make_shared<TrainerMovePlayerCommand>( "T", 0, 1.0, 1.0 ), "TranierMovePlayerCommand: illegal uniform number\n" },
        { std::make_shared<TrainerMovePlayerCommand>( "T", 12, 1.0, 1.0, 0.0 ), "TranierMovePlayerCommand: illegal uniform number\n" },
        { std::make_shared<TrainerChangePlayerTypeCommand>( "T", 3, 7 ), "TranierChangePlayerTypeCommand: illegal type Id7\n" },
        { std::make_shared<TrainerChangePlayerTypeCommand>( "T", 3, -2 ), "TranierChangePlayerTypeCommand: illegal type Id-2\n" },
        // play-mode numbers outside the name table
        { std::make_shared<TrainerChangeModeCommand>( 55 ), "TrainerChangeModeCommand: illegal play mode 55\n" },
        { std::make_shared<TrainerChangeModeCommand>( -1 ), "TrainerChangeModeCommand: illegal play mode -1\n" },
        { std::make_shared<TrainerChangeModeCommand>( 1 << 30 ), "TrainerChangeModeCommand: illegal play mode 1073741824\n" },
    };
    for ( const auto & c : cases )
    {
        // Capture starts anew for each case, so each report is compared on its own.
        testing::internal::CaptureStderr();
        // A rejected command must write no text, not even part of one.
        EXPECT_EQ( "", text( *c.command ) );
        // Capture ends here, so the next case starts with nothing captured.
        EXPECT_EQ( c.report, testing::internal::GetCapturedStderr() );
    }
}

TEST( TrainerCommand, ModeNamesMatchTheServersNumbering )
{
    EXPECT_STREQ( "before_kick_off", TrainerChangeModeCommand::modeName( 1 ) );
    EXPECT_STREQ( "goal_l", TrainerChangeModeCommand::modeName( 14 ) );
    EXPECT_STREQ( "foul_charge_l", TrainerChangeModeCommand::modeName( 24 ) );
    EXPECT_STREQ( "indirect_free_kick_r", TrainerChangeModeCommand::modeName( 39 ) );
    // Slot 54 is inside the table but holds an empty name, while 55 is past its end and gives
    // nullptr. The first test's "(change_mode )" rows depend on this difference.
    EXPECT_STREQ( "", TrainerChangeModeCommand::modeName( 54 ) );
    EXPECT_EQ( nullptr, TrainerChangeModeCommand::modeName( 55 ) );
}
