// The monitor's command texts, their fixed-point numbers and their checks.
#include <dova/monitor/monitor_command.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

using namespace dova;

namespace {

// Returns what toStr writes, so an empty result means the command wrote nothing at all.
std::string
text( const MonitorCommand & com )
{
    std::ostringstream os;
    com.toStr( os );
    return os.str();
}

}  // namespace

// Positions are written multiplied by 16 and rounded. For example, 10.5 gives 168, -3.25 gives
// -52, and -10, 20 and 45 give -160, 320 and 720. Init with version 0 writes no version, the free
// kick's third field carries its argument while the drop ball writes 0, and NO_CARD writes
// nothing.
TEST( MonitorCommand, WritesEachCommandWithScaledNumbers )
{
    const struct {
        std::shared_ptr<MonitorCommand> command;
        int type;
        const char * name;
        const char * text;
    } cases[] = {
        { std::make_shared<MonitorInitCommand>( 0 ), 0, "init", "(dispinit)" },
        { std::make_shared<MonitorInitCommand>( 4 ), 0, "init", "(dispinit version 4)" },
        { std::make_shared<MonitorByeCommand>(), 1, "dispbye", "(dispbye)" },
        { std::make_shared<MonitorKickOffCommand>(), 2, "dispstart", "(dispstart)" },
        { std::make_shared<MonitorDropBallCommand>( 10.5, -3.25 ), 3, "dispfoul", "(dispfoul 168 -52 0)" },
        { std::make_shared<MonitorFreeKickCommand>( 10.5, -3.25, -1 ), 3, "dispfoul", "(dispfoul 168 -52 -1)" },
        // halves round to even: 0.03125 * 16 = 0.5 -> 0, -52.5 -> -840
        { std::make_shared<MonitorDropBallCommand>( 0.03125, -52.5 ), 3, "dispfoul", "(dispfoul 0 -840 0)" },
        { std::make_shared<MonitorMovePlayerCommand>( 1, 7, -10.0, 20.0, 45.0 ), 4, "dispplayer",
          "(dispplayer 1 7 -160 320 720)" },
        { std::make_shared<MonitorDiscardPlayerCommand>( -1, 11 ), 5, "dispdiscard", "(dispdiscard -1 11)" },
        { std::make_shared<MonitorCardCommand>( -1, 5, RED ), 6, "dispcard", "(dispcard -1 5 red)" },
        { std::make_shared<MonitorCardCommand>( 1, 1, YELLOW ), 6, "dispcard", "(dispcard 1 1 yellow)" },
        { std::make_shared<MonitorCardCommand>( -1, 5, NO_CARD ), 6, "dispcard", "" },
        { std::make_shared<MonitorCompressionCommand>( 3 ), 7, "compression", "(compression 3)" },
    };
    for ( const auto & c : cases )
    {
        EXPECT_EQ( c.text, text( *c.command ) ) << c.name;
        EXPECT_EQ( c.type, c.command->type() ) << c.name;
        EXPECT_EQ( c.name, c.command->name() );
    }
}

// The uniform numbers 0, 12 and 13 and the sides 0 and 2 are each rejected. The constructor writes
// exactly one report line, whose wording differs between classes and is compared as is, and the
// command then writes nothing.
TEST( MonitorCommand, BadSidesAndNumbersAreReportedAndWriteNothing )
{
    const struct {
        std::function<MonitorCommand *()> make;
        const char * report;
    } cases[] = {
        { []
          { return new MonitorMovePlayerCommand( 1, 12, 0.0, 0.0, 0.0 ); },
          "MonitorMovePlayerCommand illegal uniform number 12\n" },
        { []
          { return new MonitorMovePlayerCommand( 0, 3, 0.0, 0.0, 0.0 ); },
          "MonitorMovePlayerCommand illegal side type 0\n" },
        { []
          { return new MonitorDiscardPlayerCommand( 1, 0 ); },
          "MonitorDiscardPlayerCommand: illegal uniform number 0\n" },
        { []
          { return new MonitorDiscardPlayerCommand( 2, 3 ); },
          "MonitorDiscardPlayerCommand: illegal side type 2\n" },
        { []
          { return new MonitorCardCommand( 1, 13, YELLOW ); },
          "MonitorCardCommand: illegal uniform number 13\n" },
        { []
          { return new MonitorCardCommand( 0, 3, RED ); },
          "MonitorCardCommand: illegal side type 0\n" },
    };
    for ( const auto & c : cases )
    {
        testing::internal::CaptureStderr();
        // The command is built inside the capture so its report is caught, and the unique_ptr
        // takes ownership of the raw pointer returned by the factory.
        const std::unique_ptr<MonitorCommand> com( c.make() );
        EXPECT_EQ( c.report, testing::internal::GetCapturedStderr() );
        EXPECT_EQ( "", text( *com ) ) << c.report;
    }
}
