// What the coach hears: its own players' messages with their decoding, the
// trainer's messages, and the parser registry.
#include <dova/coach/coach_audio_sensor.h>

#include <dova/common/audio_memory.h>
#include <dova/common/say_message_parser.h>

#include "coach_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace dova;

namespace {

//! records every call; consumes its header and the next character
class RecordingParser : public SayMessageParser {
public:
    // One recorded parse call: the sender's unum, the text as handed over (from this parser's
    // header to the end of the message) and the current game time.
    struct Call {
        int sender;
        std::string text;
        GameTime time;
    };
    // The header character this parser answers to; the sensor picks a parser by matching it
    // against the next character of the message.
    char M_header;
    // What parse returns, read by the sensor as the number of characters used. The default 2
    // covers the header and one more character; tests set -1, 0 or 1000 to make the decoding walk
    // stop.
    int M_result;
    std::vector<Call> calls;

    explicit RecordingParser( const char header, const int result = 2 ) : M_header( header ), M_result( result ) {}
    char header() const override { return M_header; }
    // Ignores the direction and the text's content: it only records the call and returns M_result.
    int parse( int sender, const double &, const char * text, const GameTime & current ) override
    {
        calls.push_back( { sender, text, current } );
        return M_result;
    }
};

// Builds a player-form hear line. For example, cycle 10, team Alpha, unum 2 and text "\"a1b2\""
// give (hear 10 (p "Alpha" 2) "a1b2"). The text is pasted as given, so a test that wants a quoted
// message must pass the quotes itself.
std::string
hear( const long cycle, const std::string & team, const int unum, const std::string & text )
{
    return "(hear " + std::to_string( cycle ) + " (p \"" + team + "\" " + std::to_string( unum ) + ") " + text + ")";
}

// A sensor for team "Alpha" with the 'a' and 'b' parsers registered. The fixture keeps its own
// shared pointers so a test can read the recorded calls after the sensor has decoded.
struct Sensor {
    CoachAudioSensor sensor;
    std::shared_ptr<RecordingParser> a = std::make_shared<RecordingParser>( 'a' );
    std::shared_ptr<RecordingParser> b = std::make_shared<RecordingParser>( 'b' );

    Sensor()
    {
        sensor.setTeamName( "Alpha" );
        sensor.addParser( a );
        sensor.addParser( b );
    }

    // Returns what the sensor wrote to stderr while parsing, so an empty string means nothing was
    // reported.
    std::string parse( const std::string & msg, const GameTime & t )
    {
        testing::internal::CaptureStderr();
        sensor.parsePlayerMessage( msg.c_str(), t );
        return testing::internal::GetCapturedStderr();
    }
};

}  // namespace

// The decoding walk traced: "a1b2" goes to parser a whole, a returns 2, and the remaining "b2"
// goes to parser b. The second message "b9" from unum 3 goes to b as well, which is why b has two
// calls. Kept player messages carry direction 0.
TEST( CoachAudioSensor, KeepsAndDecodesTheOwnTeamsMessagesOfTheLatestTime )
{
    Sensor s;
    EXPECT_EQ( "", s.parse( hear( 10, "Alpha", 2, "\"a1b2\"" ), GameTime( 10, 0 ) ) );
    EXPECT_EQ( "", s.parse( hear( 10, "Alpha", 3, "\"b9\"" ), GameTime( 10, 0 ) ) );
    ASSERT_EQ( 2u, s.sensor.teammateMessages().size() );
    EXPECT_EQ( 2, s.sensor.teammateMessages()[0].unum_ );
    EXPECT_EQ( "a1b2", s.sensor.teammateMessages()[0].message_ );
    EXPECT_EQ( 0.0, s.sensor.teammateMessages()[0].dir_ );
    ASSERT_EQ( 1u, s.a->calls.size() );
    EXPECT_EQ( "a1b2", s.a->calls[0].text );
    EXPECT_EQ( GameTime( 10, 0 ), s.a->calls[0].time );
    ASSERT_EQ( 2u, s.b->calls.size() );
    EXPECT_EQ( "b2", s.b->calls[0].text );
    EXPECT_EQ( 3, s.b->calls[1].sender );

    // a new time leaves only its own message
    s.parse( hear( 11, "Alpha", 4, "\"a0\"" ), GameTime( 11, 0 ) );
    // A message at a later time drops the kept messages of the earlier time.
    ASSERT_EQ( 1u, s.sensor.teammateMessages().size() );
    EXPECT_EQ( GameTime( 11, 0 ), s.sensor.teammateMessageTime() );

    // the other team is neither reported nor kept
    EXPECT_EQ( "", s.parse( hear( 11, "Beta", 4, "\"a0\"" ), GameTime( 11, 0 ) ) );
    // The other team's message is dropped without any stderr output, so the count stays at the one
    // Alpha message.
    EXPECT_EQ( 1u, s.sensor.teammateMessages().size() );
}

TEST( CoachAudioSensor, ReadsTheCapturedHearing )
{
    // Only the one hear line from a player (prefix "(hear 10 (p") is taken from the captured
    // server log.
    const std::vector<std::string> heard = coach_test::fixtureLines( "coach_alpha_v14.txt", "(hear 10 (p" );
    ASSERT_EQ( 1u, heard.size() );
    Sensor s;
    EXPECT_EQ( "", s.parse( heard[0], GameTime( 10, 0 ) ) );
    ASSERT_EQ( 1u, s.sensor.teammateMessages().size() );
    EXPECT_EQ( "Abc09+-.", s.sensor.teammateMessages()[0].message_ );
    EXPECT_EQ( 2, s.sensor.teammateMessages()[0].unum_ );
}

TEST( CoachAudioSensor, TextBounds )
{
    // text is everything after the sender part; kept is what the sensor should store as the
    // message.
    const struct {
        std::string text;
        const char * kept;
    } cases[] = {
        { "\"a)b\"", "a)b" },  // quoted: a parenthesis belongs to the text
        { "a(b)c", "a(b)c" },  // unquoted: cut at the last closing parenthesis
        { "\"a\"b\"", "a\"b" },  // cut at the last quote
    };
    // A fresh Sensor per case, so the kept list holds only that case's message.
    for ( const auto & c : cases )
    {
        Sensor s;
        s.parse( hear( 1, "Alpha", 1, c.text ), GameTime( 1, 0 ) );
        ASSERT_EQ( 1u, s.sensor.teammateMessages().size() ) << c.text;
        EXPECT_EQ( c.kept, s.sensor.teammateMessages()[0].message_ );
    }

    // a goalie's sender part carries one more word
    Sensor s;
    // The sender part here has a fourth word, goalie, which must not be taken for the text.
    s.parse( "(hear 1 (p \"Alpha\" 1 goalie) \"a5\")", GameTime( 1, 0 ) );
    ASSERT_EQ( 1u, s.sensor.teammateMessages().size() );
    EXPECT_EQ( "a5", s.sensor.teammateMessages()[0].message_ );
}

TEST( CoachAudioSensor, BadMessagesAreReportedAndChangeNothing )
{
    // Illegal unums 12 and 0, a sender tag other than p, a line cut before the unum, an unclosed
    // quote and unquoted text without a closing parenthesis are each reported. So are unums
    // outside the int range: 4294967297 and -4294967295 are both 1 modulo 2^32, so they would land
    // on a legal player if truncated, and 2147483648 is one past INT_MAX. The empty quoted text is
    // not reported but is not kept either.
    const struct {
        std::string msg;
        const char * report;
    } cases[] = {
        { hear( 1, "Alpha", 12, "\"a1\"" ), "[1, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage. Illegal player number = 12\n" },
        { hear( 1, "Alpha", 0, "\"a1\"" ), "[1, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage. Illegal player number = 0\n" },
        { "(hear 1 (q \"Alpha\" 2) \"a1\")",
          "[1, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage() heard unsupported message. [(hear 1 (q \"Alpha\" 2) \"a1\")]\n" },
        { "(hear 1 (p \"Alpha\"", "[1, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage() heard unsupported message." },
        { "(hear 1 (p \"Alpha\" 2) \"a1", "[1, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage. Illegal quated message. [\"a1]\n" },
        { "(hear 1 (p \"Alpha\" 2) a1", "[1, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage. Illegal quated message. [a1]\n" },
        { "(hear 1 (p \"Alpha\" 4294967297) \"a1\")",
          "[1, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage() heard unsupported message. [(hear 1 (p \"Alpha\" 4294967297) \"a1\")]\n" },
        { "(hear 1 (p \"Alpha\" -4294967295) \"a1\")",
          "[1, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage() heard unsupported message." },
        { "(hear 1 (p \"Alpha\" 2147483648) \"a1\")",
          "[1, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage() heard unsupported message." },
        { "(hear 1 (p \"Alpha\" 2) \"\")", "" },
    };
    for ( const auto & c : cases )
    {
        Sensor s;
        const std::string err = s.parse( c.msg, GameTime( 1, 0 ) );
        // find == 0 requires the report to open the captured output; some expected reports are
        // only prefixes, so the quoted tail is not checked.
        EXPECT_EQ( 0u, err.find( c.report ) ) << err;
        EXPECT_TRUE( s.sensor.teammateMessages().empty() ) << c.msg;
        // GameTime(-1, 0) is the message time while nothing has been kept, so a refused message
        // leaves it unchanged.
        EXPECT_EQ( GameTime( -1, 0 ), s.sensor.teammateMessageTime() );
    }
}

// With no team name set, no own team can be matched: even an illegal unum and a line that is not a
// message are neither reported nor kept.
TEST( CoachAudioSensor, NothingIsReadWithoutATeamName )
{
    CoachAudioSensor sensor;
    testing::internal::CaptureStderr();
    sensor.parsePlayerMessage( hear( 1, "Alpha", 12, "\"a1\"" ).c_str(), GameTime( 1, 0 ) );
    sensor.parsePlayerMessage( "garbage", GameTime( 1, 0 ) );
    EXPECT_EQ( "", testing::internal::GetCapturedStderr() );
    EXPECT_TRUE( sensor.teammateMessages().empty() );
}

// In "a1z9b1", parser a uses "a1", then no parser is registered for 'z', so the walk ends before
// "b1" and b is never called. The message is still stored.
TEST( CoachAudioSensor, DecodingStopsAtAnUnknownHeaderOrAFailedParser )
{
    Sensor s;
    s.parse( hear( 1, "Alpha", 2, "\"a1z9b1\"" ), GameTime( 1, 0 ) );
    EXPECT_EQ( 1u, s.sensor.teammateMessages().size() );  // kept all the same
    EXPECT_EQ( 1u, s.a->calls.size() );
    EXPECT_TRUE( s.b->calls.empty() );

    Sensor failing;
    // A negative result from a ends the walk, so b never sees the "b1" that follows.
    failing.a->M_result = -1;
    failing.parse( hear( 1, "Alpha", 2, "\"a1b1\"" ), GameTime( 1, 0 ) );
    EXPECT_EQ( 1u, failing.a->calls.size() );
    EXPECT_TRUE( failing.b->calls.empty() );

    // a parser claiming more than the rest, or nothing, ends the walk
    Sensor greedy;
    // 1000 is more than the two characters left, and 0 would leave the walk on the same header;
    // both end it, so a is called once per message, two calls in all.
    greedy.a->M_result = 1000;
    greedy.parse( hear( 1, "Alpha", 2, "\"a1\"" ), GameTime( 1, 0 ) );
    greedy.a->M_result = 0;
    greedy.parse( hear( 2, "Alpha", 2, "\"a1\"" ), GameTime( 2, 0 ) );
    EXPECT_EQ( 2u, greedy.a->calls.size() );
}

// Both real parsers share one AudioMemory, so decoding a single message fills both memories with
// cycle 7 and records sender 5.
TEST( CoachAudioSensor, TheRealParsersFillTheSharedMemory )
{
    const auto memory = std::make_shared<AudioMemory>();
    CoachAudioSensor sensor;
    sensor.setTeamName( "Alpha" );
    sensor.addParser( std::make_shared<RecoveryMessageParser>( memory ) );
    sensor.addParser( std::make_shared<StaminaMessageParser>( memory ) );
    // a header and one character each
    sensor.parsePlayerMessage( hear( 7, "Alpha", 5, "\"r0s0\"" ).c_str(), GameTime( 7, 0 ) );
    EXPECT_EQ( GameTime( 7, 0 ), memory->recoveryTime() );
    ASSERT_EQ( 1u, memory->recovery().size() );
    EXPECT_EQ( 5, memory->recovery()[0].sender );
    EXPECT_EQ( GameTime( 7, 0 ), memory->staminaTime() );
}

// Refusing a duplicate header keeps the first parser registered, which is the one that later
// receives "a1". A null parser is refused with its own report.
TEST( CoachAudioSensor, TheParserRegistry )
{
    CoachAudioSensor sensor;
    const auto first = std::make_shared<RecordingParser>( 'a' );
    sensor.addParser( first );

    testing::internal::CaptureStderr();
    sensor.addParser( std::make_shared<RecordingParser>( 'a' ) );
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( " ***ERROR*** CoachAudioSensor::addParser() parser for [a] is already registered.\n" ) );

    testing::internal::CaptureStderr();
    sensor.addParser( nullptr );
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( " ***ERROR*** CoachAudioSensor::addParser() NULL parser object.\n" ) );

    sensor.setTeamName( "T" );
    sensor.parsePlayerMessage( hear( 1, "T", 2, "\"a1\"" ).c_str(), GameTime( 1, 0 ) );
    EXPECT_EQ( 1u, first->calls.size() );

    sensor.removeParser( 'a' );
    // A use count of 1 means removeParser released the sensor's reference and only this test still
    // owns the parser.
    EXPECT_EQ( 1, first.use_count() );
    testing::internal::CaptureStderr();
    sensor.removeParser( 'a' );
    EXPECT_EQ( " ***WARNING*** CoachAudioSensor::removeParser() header [a] is not registered.\n",
               testing::internal::GetCapturedStderr() );
}

// The text after the sender word is kept up to the last quote, so the inner quotes of the freeform
// text survive. Unquoted text is kept up to the last closing parenthesis. An unclosed quote is
// reported in the player-message wording, yet the text after the quote is stored and the time
// moves to 23. A line that cannot be read at all ("(hear x") leaves both text and time at their
// earlier values.
TEST( CoachAudioSensor, TrainerMessages )
{
    CoachAudioSensor sensor;
    sensor.parseTrainerMessage( "(hear 21 online_coach_left \"(freeform \"(mark 2 5)\")\")", GameTime( 21, 0 ) );
    EXPECT_EQ( GameTime( 21, 0 ), sensor.trainerMessageTime() );
    EXPECT_EQ( "(freeform \"(mark 2 5)\")", sensor.trainerMessage() );

    sensor.parseTrainerMessage( "(hear 22 trainer (note))", GameTime( 22, 0 ) );
    EXPECT_EQ( "(note)", sensor.trainerMessage() );

    testing::internal::CaptureStderr();
    sensor.parseTrainerMessage( "(hear 23 trainer \"open", GameTime( 23, 0 ) );
    EXPECT_EQ( "[23, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage. Illegal quated message. [\"open]\n",
               testing::internal::GetCapturedStderr() );
    EXPECT_EQ( "open", sensor.trainerMessage() );
    EXPECT_EQ( GameTime( 23, 0 ), sensor.trainerMessageTime() );

    testing::internal::CaptureStderr();
    sensor.parseTrainerMessage( "(hear x", GameTime( 24, 0 ) );
    EXPECT_EQ( "[24, 0] ***ERRORR*** failed to parse trainer message. [(hear x]\n", testing::internal::GetCapturedStderr() );
    EXPECT_EQ( GameTime( 23, 0 ), sensor.trainerMessageTime() );
}
