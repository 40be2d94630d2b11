// Tests of AudioSensor
#include <dova/player/audio_sensor.h>

#include <dova/common/say_message_parser.h>
#include <dova/player/freeform_parser.h>
#include <dova/player/world_model.h>

#include "sensor_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using dova::AudioSensor;
using dova::GameTime;

namespace {

// One record per text that a FakeParser accepted, holding the header of the parser that took it,
// so a test can check both which parsers ran and in what order, and what text each was handed.
struct Call {
    char header;
    int sender;
    double dir;
    std::string text;
    GameTime time;
};

// Consumes a fixed number of characters of its kind, or answers a fixed result.
class FakeParser : public dova::SayMessageParser {
public:
    // The calls vector belongs to the fixture or to the test and is only pointed to, so it must
    // outlive every sensor that holds this parser.
    FakeParser( char header, int result, std::vector<Call> * calls )
        : M_header( header ), M_result( result ), M_calls( calls )
    {
    }

    char header() const override { return M_header; }

    int parse( int sender, const double & dir, const char * text, const GameTime & current ) override
    {
        // A text that does not start with this parser's header is refused with 0 and leaves no
        // record, so only calls the parser claims show up in calls.
        if ( text[0] != M_header )
        {
            return 0;
        }
        // The text is copied whole into the record, so a record holds everything from this header
        // to the end of the message, not just the part this parser claims.
        M_calls->push_back( Call{ M_header, sender, dir, text, current } );
        // The result is the count of characters the sensor is told were taken. For example, 'A'
        // answering 3 on "Abc09+-." leaves "09+-." for the next parser, as the first real-message
        // test expects.
        return M_result;
    }

private:
    char M_header;
    int M_result;
    std::vector<Call> * M_calls;
};

// the parser under test only records; it needs a world model to exist
inline dova::WorldModel &
world_for_freeform()
{
    // A function-local static, built on first use and shared by every RecordingFreeform, so each
    // parser's base gets a world model that outlives it.
    static dova::WorldModel world;
    return world;
}

class RecordingFreeform : public dova::FreeformParser {
public:
    RecordingFreeform() : dova::FreeformParser( world_for_freeform() ) {}
    // Records each text exactly as handed over and answers 0, so a test can see what the sensor
    // passed on after stripping the wrapper and quotes.
    int parse( const char * msg ) override
    {
        texts.emplace_back( msg );
        return 0;
    }
    std::vector<std::string> texts;
};

class AudioSensorTest : public testing::Test {
protected:
    // The three registered headers split "Abc09+-." into exactly three pieces: 3 + 2 + 3
    // characters, leaving nothing.
    void SetUp() override
    {
        // "Abc09+-." as three messages: "Abc", "09" and "+-."
        sensor.addSayMessageParser( std::make_shared<FakeParser>( 'A', 3, &calls ) );
        sensor.addSayMessageParser( std::make_shared<FakeParser>( '0', 2, &calls ) );
        sensor.addSayMessageParser( std::make_shared<FakeParser>( '+', 3, &calls ) );
        // freeform is built by its member initializer before SetUp runs, so it already exists when
        // it is registered here.
        sensor.setFreeformParser( freeform );
    }

    // The player, coach and trainer parse methods share one signature, so any of them can be
    // passed in. The result is everything written to stderr during the call, and "" means no error
    // was printed.
    std::string hear( void ( AudioSensor::*op )( const char *, const GameTime & ), const std::string & msg,
                      const GameTime & time )
    {
        testing::internal::CaptureStderr();
        ( sensor.*op )( msg.c_str(), time );
        return testing::internal::GetCapturedStderr();
    }

    AudioSensor sensor;
    std::vector<Call> calls;
    std::shared_ptr<RecordingFreeform> freeform = std::make_shared<RecordingFreeform>();
};

// Returns the first "(hear " line of the sensor file that begins with prefix. compare over
// prefix.size() characters is a starts-with check. When there is no match, it records a non-fatal
// failure and returns "", so the calling test goes on with an empty message.
std::string
firstHear( const char * file, const std::string & prefix )
{
    for ( const std::string & msg : sensor_fixture::messages( file, "(hear " ) )
    {
        if ( msg.compare( 0, prefix.size(), prefix ) == 0 )
        {
            return msg;
        }
    }
    ADD_FAILURE() << "no message " << prefix << " in " << file;
    return std::string();
}

}  // namespace

TEST_F( AudioSensorTest, RealTeammateSayReachesEveryParser )
{
    // (hear 11 27 our 2 "Abc09+-.")
    const std::string msg = firstHear( "Alpha-0-v14.sensors.txt", "(hear 11 " );
    EXPECT_EQ( hear( &AudioSensor::parsePlayerMessage, msg, GameTime( 11, 0 ) ), "" );

    EXPECT_EQ( sensor.teammateMessageTime(), GameTime( 11, 0 ) );
    ASSERT_EQ( sensor.teammateMessages().size(), 1u );
    EXPECT_EQ( sensor.teammateMessages()[0].unum, 2 );
    EXPECT_DOUBLE_EQ( sensor.teammateMessages()[0].dir, 27.0 );
    EXPECT_EQ( sensor.teammateMessages()[0].str, "Abc09+-." );
    EXPECT_TRUE( sensor.opponentMessages().empty() );

    // Each parser gets what the one before it left: 8 characters, minus 3 for 'A', leaves "09+-.";
    // minus 2 for '0' leaves "+-."; minus 3 for '+' leaves nothing, and the walk ends.
    ASSERT_EQ( calls.size(), 3u );
    EXPECT_EQ( calls[0].text, "Abc09+-." );
    EXPECT_EQ( calls[1].text, "09+-." );
    EXPECT_EQ( calls[2].text, "+-." );
    for ( const Call & c : calls )
    {
        EXPECT_EQ( c.sender, 2 );
        EXPECT_DOUBLE_EQ( c.dir, 27.0 );
        EXPECT_EQ( c.time, GameTime( 11, 0 ) );
    }
}

TEST_F( AudioSensorTest, MessagesOfOneTimeAreKept )
{
    // Two messages with the same GameTime are both kept, in the order heard.
    sensor.parsePlayerMessage( "(hear 5 10 our 3 \"A\")", GameTime( 5, 0 ) );
    sensor.parsePlayerMessage( "(hear 5 -20 our 4 \"0\")", GameTime( 5, 0 ) );
    ASSERT_EQ( sensor.teammateMessages().size(), 2u );
    EXPECT_EQ( sensor.teammateMessages()[1].unum, 4 );

    // A message at a new cycle drops the earlier ones, leaving only the newest.
    sensor.parsePlayerMessage( "(hear 6 10 our 7 \"+\")", GameTime( 6, 0 ) );
    ASSERT_EQ( sensor.teammateMessages().size(), 1u );
    EXPECT_EQ( sensor.teammateMessages()[0].unum, 7 );
    EXPECT_EQ( sensor.teammateMessageTime(), GameTime( 6, 0 ) );

    // a stopped sub-cycle is a new time as well
    sensor.parsePlayerMessage( "(hear 6 10 our 8 \"+\")", GameTime( 6, 1 ) );
    ASSERT_EQ( sensor.teammateMessages().size(), 1u );
    EXPECT_EQ( sensor.teammateMessages()[0].unum, 8 );
}

TEST_F( AudioSensorTest, WalkStopsAtUnknownOrBadMessage )
{
    struct Case {
        const char * text;
        std::vector<char> parsed;
    };
    const Case cases[] = {
        { "A..0.+..", { 'A', '0', '+' } },
        { "A..x0.", { 'A' } },  // no parser for "x": the rest is not read
        { "xA..", {} },
        { "A..-0.", { 'A', '-' } },  // "-" answers -1: nothing after it
        { "A..=0.", { 'A', '=' } },  // "=" answers 0
        { "0.A..", { '0', 'A' } },
        { "0", { '0' } },  // a parser claiming more than is left
    };
    // '-' answers -1 and '=' answers 0. Both results end the walk once the parser has been called
    // and recorded.
    sensor.addSayMessageParser( std::make_shared<FakeParser>( '-', -1, &calls ) );
    sensor.addSayMessageParser( std::make_shared<FakeParser>( '=', 0, &calls ) );
    std::int64_t cycle = 0;
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.text );
        calls.clear();
        // Each case is heard at its own cycle, 1, 2, 3 and so on. The cases only read calls, which
        // is cleared before each one.
        sensor.parsePlayerMessage( ( std::string( "(hear 1 0 our 5 \"" ) + c.text + "\")" ).c_str(), GameTime( ++cycle, 0 ) );
        std::vector<char> parsed;
        for ( const Call & call : calls )
        {
            parsed.push_back( call.header );
        }
        // The headers in call order. For "0", the '0' parser is called once, claims 2 of the 1
        // remaining character, and nothing else is tried.
        EXPECT_EQ( parsed, c.parsed );
    }
}

TEST_F( AudioSensorTest, OpponentVoicesAreKeptNotParsed )
{
    // the server gives no number for an opponent: (hear 11 145 opp "Abc09+-.")
    EXPECT_EQ( hear( &AudioSensor::parsePlayerMessage, "(hear 11 145 opp \"Abc09+-.\")", GameTime( 11, 0 ) ), "" );
    ASSERT_EQ( sensor.opponentMessages().size(), 1u );
    // An opponent voice without a number is stored with unum -1.
    EXPECT_EQ( sensor.opponentMessages()[0].unum, -1 );
    EXPECT_DOUBLE_EQ( sensor.opponentMessages()[0].dir, 145.0 );
    EXPECT_EQ( sensor.opponentMessages()[0].str, "Abc09+-." );
    EXPECT_EQ( sensor.opponentMessageTime(), GameTime( 11, 0 ) );

    sensor.parsePlayerMessage( "(hear 11 -30 opp 9 \"0x\")", GameTime( 11, 0 ) );
    ASSERT_EQ( sensor.opponentMessages().size(), 2u );
    EXPECT_EQ( sensor.opponentMessages()[1].unum, 9 );

    // Opponent voices are stored but never handed to any say parser, and they do not touch the
    // teammate list.
    EXPECT_TRUE( calls.empty() );
    EXPECT_TRUE( sensor.teammateMessages().empty() );

    // an unquoted text ends at the last ")"; other senders are not stored
    sensor.parsePlayerMessage( "(hear 12 -30 opp 9 hello (x))", GameTime( 12, 0 ) );
    ASSERT_EQ( sensor.opponentMessages().size(), 1u );
    EXPECT_EQ( sensor.opponentMessages()[0].str, "hello (x)" );
    // A "self" voice is not stored anywhere, so the opponent time stays at cycle 12.
    sensor.parsePlayerMessage( "(hear 13 -30 self 1 \"A\")", GameTime( 13, 0 ) );
    EXPECT_EQ( sensor.opponentMessageTime(), GameTime( 12, 0 ) );
    EXPECT_TRUE( sensor.teammateMessages().empty() );
}

TEST_F( AudioSensorTest, MalformedPlayerMessages )
{
    struct Case {
        const char * msg;
        const char * err;
    };
    const Case cases[] = {
        { "(hear 11 27)", "***ERROR*** AudioSensor::parsePlayerMessage() heard unsupported message. [(hear 11 27)]\n" },
        { "(hear 11 x our 2 \"A\")",
          "***ERROR*** AudioSensor::parsePlayerMessage() heard unsupported message. [(hear 11 x our 2 \"A\")]\n" },
        { "(hear 11 27 our \"A\")",
          "***ERROR*** AudioSensor::parsePlayerMessage() heard unsupported message. [(hear 11 27 our \"A\")]\n" },
        { "(heard 11 27 our 2 \"A\")",
          "***ERROR*** AudioSensor::parsePlayerMessage() heard unsupported message. [(heard 11 27 our 2 \"A\")]\n" },
        { "(hear 11 27 our 2 \"Abc", "***ERROR*** AudioSensor::parsePlayerMessage. Illegal message. [Abc]\n" },
        { "(hear 11 27 our 2 Abc", "***ERROR*** AudioSensor::parsePlayerMessage. Illegal message. [Abc]\n" },
        { "(hear 11 27 our 12 \"A..\")",
          "***ERROR*** AudioSensor::parsePlayerMessage. illegal uniform number. [(hear 11 27 our 12 \"A..\")]\n" },
        { "(hear 11 27 our -1 \"A..\")",
          "***ERROR*** AudioSensor::parsePlayerMessage. illegal uniform number. [(hear 11 27 our -1 \"A..\")]\n" },
        { "(hear 11 27 opp 0 \"A..\")",
          "***ERROR*** AudioSensor::parsePlayerMessage. illegal uniform number. [(hear 11 27 opp 0 \"A..\")]\n" },
        { "(hear 11 27 our 99999999999999999999999 \"A..\")",
          "***ERROR*** AudioSensor::parsePlayerMessage. illegal uniform number. "
          "[(hear 11 27 our 99999999999999999999999 \"A..\")]\n" },
        { "(hear 11 27 our 2 \"\")", "" },
        { "(hear 11 27 our 2 )", "" },
        { "", "***ERROR*** AudioSensor::parsePlayerMessage() heard unsupported message. []\n" },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.msg );
        // A fresh sensor for each case, so a bad message can only be blamed for its own state.
        // (-1, 0) is the teammate time of a sensor that has stored nothing.
        AudioSensor s;
        testing::internal::CaptureStderr();
        s.parsePlayerMessage( c.msg, GameTime( 11, 0 ) );
        EXPECT_EQ( testing::internal::GetCapturedStderr(), c.err );
        // This holds even for the cases that print nothing: an empty quoted text and an empty
        // unquoted text also store no teammate message.
        EXPECT_TRUE( s.teammateMessages().empty() );
        EXPECT_EQ( s.teammateMessageTime(), GameTime( -1, 0 ) );
    }
}

// A number that does not fit is refused where it stands, and what strtol
// takes in range ("+1", "01") is the number it reads.
TEST_F( AudioSensorTest, NumbersOutOfRangeAreRefused )
{
    struct Case {
        const char * number;
        // unum 0 means the number is expected to be refused in both places.
        int unum;  // the sender taken, or 0 for none
    };
    const Case cases[] = {
        { "2147483648", 0 },
        { "4294967297", 0 },
        { "-4294967295", 0 },
        { "99999999999999", 0 },
        { "+1", 1 },
        { "01", 1 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.number );
        // The same number is placed once as the sender and once as the time. A refused sender
        // prints "illegal uniform number", and a refused time prints "heard unsupported message".
        const std::string as_unum = std::string( "(hear 11 27 our " ) + c.number + " \"A..\")";
        // 4294967297 and -4294967295 both come to 1 when cut to 32 bits. The test expects them to
        // be refused, not taken as 1.
        const std::string as_time = std::string( "(hear " ) + c.number + " 27 our 2 \"A..\")";

        std::vector<Call> got;
        AudioSensor s;
        s.addSayMessageParser( std::make_shared<FakeParser>( 'A', 3, &got ) );
        testing::internal::CaptureStderr();
        s.parsePlayerMessage( as_unum.c_str(), GameTime( 11, 0 ) );
        const std::string unum_err = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        // The second message is heard at cycle 12 with sender 2, so got[1] comes from as_time and
        // got[0] from as_unum.
        s.parsePlayerMessage( as_time.c_str(), GameTime( 12, 0 ) );
        const std::string time_err = testing::internal::GetCapturedStderr();

        if ( c.unum == 0 )
        {
            EXPECT_EQ( "***ERROR*** AudioSensor::parsePlayerMessage. illegal uniform number. [" + as_unum + "]\n",
                       unum_err );
            EXPECT_EQ( "***ERROR*** AudioSensor::parsePlayerMessage() heard unsupported message. [" + as_time + "]\n",
                       time_err );
            EXPECT_TRUE( got.empty() );
            EXPECT_TRUE( s.teammateMessages().empty() );
        }
        else
        {
            EXPECT_EQ( "", unum_err );
            EXPECT_EQ( "", time_err );
            ASSERT_EQ( 2u, got.size() );
            EXPECT_EQ( c.unum, got[0].sender );
            EXPECT_EQ( 2, got[1].sender );
        }
    }
}

TEST_F( AudioSensorTest, ParserRegistration )
{
    testing::internal::CaptureStderr();
    // A second parser for 'A' is refused with an error, and the first one stays.
    sensor.addSayMessageParser( std::make_shared<FakeParser>( 'A', 9, &calls ) );
    sensor.addSayMessageParser( nullptr );
    // Removing a header that was never registered only warns.
    sensor.removeParser( 'Z' );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( err.find( "***ERROR*** AudioSensor::addSayMessageParser() parser for [A] is already registered.\n" ),
               std::string::npos );
    EXPECT_NE( err.find( "***ERROR*** AudioSensor::addSayMessageParser() NULL parser object.\n" ), std::string::npos );
    EXPECT_NE( err.find( "***WARNING*** AudioSensor::removeParser() header [Z] is not registered.\n" ),
               std::string::npos );

    // the first parser for "A" stays
    sensor.parsePlayerMessage( "(hear 1 0 our 5 \"A..0.\")", GameTime( 1, 0 ) );
    // "A..0." gives two calls: 'A' takes 3 and '0' takes 2. If the second 'A' parser, which
    // answers 9, had replaced the first, the walk would have stopped after one call.
    ASSERT_EQ( calls.size(), 2u );

    sensor.removeParser( 'A' );
    // After 'A' is removed, '0' and '+' remain.
    EXPECT_EQ( sensor.parsers().size(), 2u );
    calls.clear();
    sensor.parsePlayerMessage( "(hear 2 0 our 5 \"A..0.\")", GameTime( 2, 0 ) );
    // The text starts with 'A', which now has no parser, so the walk stops before it reaches the
    // registered '0'.
    EXPECT_TRUE( calls.empty() );
}

TEST_F( AudioSensorTest, RealCoachFreeform )
{
    // (hear 21 online_coach_left (freeform "(mark 2 5)"))
    const std::string msg = firstHear( "Alpha-0-v14.sensors.txt", "(hear 21 online_coach_left " );
    EXPECT_EQ( hear( &AudioSensor::parseCoachMessage, msg, GameTime( 21, 0 ) ), "" );
    EXPECT_EQ( sensor.freeformMessageTime(), GameTime( 21, 0 ) );
    EXPECT_EQ( sensor.freeformMessage(), "(mark 2 5)" );
    // The freeform parser gets the inner text without its quotes.
    EXPECT_EQ( freeform->texts, std::vector<std::string>{ "(mark 2 5)" } );
}

TEST_F( AudioSensorTest, CoachMessageForms )
{
    struct Case {
        const char * msg;
        // The case text is also expected to become the sensor's stored freeform message.
        const char * text;  // nullptr: the freeform parser is not called
        const char * err;
    };
    const Case cases[] = {
        { "(hear 3 online_coach_left (freeform \"(player_types (1 2) (3 4))\"))", "(player_types (1 2) (3 4))", "" },
        // only the wrapper's own parentheses are stripped from an unquoted text
        { "(hear 3 online_coach_left (freeform (player_types (1 2) (3 4))))", "(player_types (1 2) (3 4))", "" },
        { "(hear 3 online_coach_left (freeform (mark (1) < 2 9 10 >) ) )", "(mark (1) < 2 9 10 >)", "" },
        { "(hear 3 online_coach_left hello world)", "hello world", "" },
        { "(hear 3 online_coach_left (info (x)))", nullptr,
          "[3, 0]: recv unsupported clang message. type = info\n" },
        { "(hear 3 online_coach_left ( freeform \"x\"))", nullptr,
          "***ERROR*** failed to parse clang message type. [( freeform \"x\"))\n" },
        { "(hear 3 online_coach_left (freeform \"(mark 2 5)))", nullptr,
          "***ERROR*** AudioSensor::parseCoachMessage. Illegal quated message. [\"(mark 2 5)))]\n" },
        { "(hear 3 online_coach_left (freeform (mark 2 5)", nullptr,
          "***ERROR*** AudioSensor::parseCoachMessage. Illegal quated message. [(mark 2 5)]\n" },
        { "(hear 3 online_coach_left (freeform ))", nullptr,
          "***ERROR*** AudioSensor::parseCoachMessage. Illegal quated message. [))]\n" },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.msg );
        freeform->texts.clear();
        // Every case is heard at cycle 3, so the unsupported-type error shows the time as "[3,
        // 0]".
        EXPECT_EQ( hear( &AudioSensor::parseCoachMessage, c.msg, GameTime( 3, 0 ) ), c.err );
        if ( c.text )
        {
            EXPECT_EQ( freeform->texts, std::vector<std::string>{ c.text } );
            EXPECT_EQ( sensor.freeformMessage(), c.text );
        }
        else
        {
            EXPECT_TRUE( freeform->texts.empty() );
        }
    }

    // an unsupported clang type leaves the last text
    sensor.parseCoachMessage( "(hear 4 online_coach_left (freeform \"keep\"))", GameTime( 4, 0 ) );
    testing::internal::CaptureStderr();
    // The stderr from the unsupported type is captured and thrown away, since only the stored
    // state is checked here.
    sensor.parseCoachMessage( "(hear 5 online_coach_left (info (x)))", GameTime( 5, 0 ) );
    testing::internal::GetCapturedStderr();
    // Both the stored text and its time are still those of cycle 4.
    EXPECT_EQ( sensor.freeformMessage(), "keep" );
    EXPECT_EQ( sensor.freeformMessageTime(), GameTime( 4, 0 ) );

    // without a freeform parser the text is only kept
    AudioSensor bare;
    // A sensor with no freeform parser set still stores the text, and the call does not fail.
    bare.parseCoachMessage( "(hear 6 online_coach_left (freeform \"x\"))", GameTime( 6, 0 ) );
    EXPECT_EQ( bare.freeformMessage(), "x" );
}

TEST_F( AudioSensorTest, TrainerMessages )
{
    EXPECT_EQ( hear( &AudioSensor::parseTrainerMessage, "(hear 5 coach \"go (now)\")", GameTime( 5, 0 ) ), "" );
    EXPECT_EQ( sensor.trainerMessage(), "go (now)" );
    EXPECT_EQ( sensor.trainerMessageTime(), GameTime( 5, 0 ) );

    sensor.parseTrainerMessage( "(hear 6 coach some text)", GameTime( 6, 0 ) );
    EXPECT_EQ( sensor.trainerMessage(), "some text" );

    // An unclosed quote prints an error, yet the text after the quote is still stored, as the next
    // check shows.
    EXPECT_EQ( hear( &AudioSensor::parseTrainerMessage, "(hear 7 coach \"open", GameTime( 7, 0 ) ),
               "***ERROR*** CoachAudioSensor::parsePlayerMessage. Illegal quated message. [open]\n" );
    EXPECT_EQ( sensor.trainerMessage(), "open" );

    // A bad time and an overflowing time are refused without changing the stored trainer state.
    EXPECT_EQ( hear( &AudioSensor::parseTrainerMessage, "(hear x coach \"y\")", GameTime( 8, 0 ) ),
               "***ERRORR*** failed to parse trainer message. [(hear x coach \"y\")]\n" );
    EXPECT_EQ( hear( &AudioSensor::parseTrainerMessage, "(hear 4294967297 coach \"y\")", GameTime( 8, 0 ) ),
               "***ERRORR*** failed to parse trainer message. [(hear 4294967297 coach \"y\")]\n" );
    // The time is still 7, from the unclosed-quote message, which was stored.
    EXPECT_EQ( sensor.trainerMessageTime(), GameTime( 7, 0 ) );
    // Trainer messages reach neither the freeform parser nor any say parser.
    EXPECT_TRUE( freeform->texts.empty() );
    EXPECT_TRUE( calls.empty() );
}

TEST_F( AudioSensorTest, TruncatedMessagesNeverCrash )
{
    const std::string msgs[] = {
        firstHear( "Alpha-0-v14.sensors.txt", "(hear 11 " ),
        firstHear( "Alpha-0-v14.sensors.txt", "(hear 21 online_coach_left " ),
        "(hear 11 145 opp \"Abc09+-.\")",
        "(hear 3 online_coach_left (freeform (player_types (1 2) (3 4))))",
    };
    for ( const std::string & msg : msgs )
    {
        // Every prefix of each message, from the empty string up to the whole message, is passed
        // to all three parse methods whatever its kind. The pass condition is simply that nothing
        // crashes.
        for ( std::size_t len = 0; len <= msg.size(); ++len )
        {
            const std::string cut = msg.substr( 0, len );
            testing::internal::CaptureStderr();
            sensor.parsePlayerMessage( cut.c_str(), GameTime( 1, 0 ) );
            sensor.parseCoachMessage( cut.c_str(), GameTime( 1, 0 ) );
            sensor.parseTrainerMessage( cut.c_str(), GameTime( 1, 0 ) );
            testing::internal::GetCapturedStderr();
        }
    }
    // No parser was handed more than 8 characters, the length of "Abc09+-." and so of the longest
    // say text among the inputs.
    for ( const Call & c : calls )
    {
        EXPECT_LE( c.text.size(), 8u );
    }
}
