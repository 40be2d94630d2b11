// Tests of the say-message parsers
#include <dova/common/say_message_parser.h>

#include <dova/common/audio_codec.h>
#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace dova;

namespace {

// Encodes value into count characters through the codec singleton; a failed encode marks the test
// failed but still returns whatever was written, so later expectations run on that text.
std::string
digits( std::int64_t value, int count )
{
    std::string s;
    EXPECT_TRUE( AudioCodec::instance().encodeInt64ToStr( value, count, s ) );
    return s;
}

// Encodes a ball position and velocity with the codec's ball-state encoder, for the ball, pass and
// ball-player cases that need a valid ball payload.
std::string
ballState( const Vector2D & pos, const Vector2D & vel )
{
    std::string s;
    EXPECT_TRUE( AudioCodec::encodeBallStateToStr5( pos, vel, s ) );
    return s;
}

// A heard-message memory with all twenty parsers, as the player sets them up.
struct Hearing {
    // Every parse receives this time, and DecodesGoldenTexts checks that the memory carries it
    // afterwards, so a stored message is recognisable by its stamp.
    const GameTime now{ 10, 0 };
    // One memory is handed to all twenty parsers, so a walk over several messages collects every
    // result in this single object.
    std::shared_ptr<AudioMemory> memory = std::make_shared<AudioMemory>();
    // Keyed by the header character each parser reports; the audio walk in hear() looks the first
    // character of each message up here.
    std::map<char, std::shared_ptr<SayMessageParser>> parsers;

    Hearing()
    {
        // Each parser is built on the same memory; the order here does not matter because the map
        // sorts them by header.
        const std::shared_ptr<SayMessageParser> all[] = {
            std::make_shared<BallMessageParser>( memory ),
            std::make_shared<PassMessageParser>( memory ),
            std::make_shared<InterceptMessageParser>( memory ),
            std::make_shared<GoalieMessageParser>( memory ),
            std::make_shared<GoalieAndPlayerMessageParser>( memory ),
            std::make_shared<BallGoalieMessageParser>( memory ),
            std::make_shared<OffsideLineMessageParser>( memory ),
            std::make_shared<DefenseLineMessageParser>( memory ),
            std::make_shared<WaitRequestMessageParser>( memory ),
            std::make_shared<PassRequestMessageParser>( memory ),
            std::make_shared<StaminaMessageParser>( memory ),
            std::make_shared<RecoveryMessageParser>( memory ),
            std::make_shared<DribbleMessageParser>( memory ),
            std::make_shared<OnePlayerMessageParser>( memory ),
            std::make_shared<TwoPlayerMessageParser>( memory ),
            std::make_shared<ThreePlayerMessageParser>( memory ),
            std::make_shared<SelfMessageParser>( memory ),
            std::make_shared<TeammateMessageParser>( memory ),
            std::make_shared<OpponentMessageParser>( memory ),
            std::make_shared<BallPlayerMessageParser>( memory ),
        };
        for ( const auto & p : all )
        {
            // emplace leaves the map unchanged and returns false for a header already present, so
            // two parsers sharing a header fail here, and TwentyDistinctHeaders then sees fewer
            // than 20 entries.
            EXPECT_TRUE( parsers.emplace( p->header(), p ).second ) << "twice: " << p->header();
        }
    }

    int parseWith( char header, const std::string & text )
    {
        // Sender 3 and direction 0.0 are used everywhere; the wait-request and self cases expect 3
        // as the stored sender. at() throws if no parser has this header.
        return parsers.at( header )->parse( 3, 0.0, text.c_str(), now );
    }

    // The audio sensor's walk over one said text; returns the parser results.
    std::vector<int> hear( const std::string & text )
    {
        // One entry per parser call, in order, including a final zero or negative result that
        // stopped the walk.
        std::vector<int> results;
        const char * p = text.c_str();
        while ( *p != '\0' )
        {
            // The current character alone picks the parser; a message carries no length of its
            // own.
            const auto it = parsers.find( *p );
            if ( it == parsers.end() )
            {
                // An unregistered character ends the walk with no result for it, so "ws_x..."
                // yields just {1, 2}.
                break;
            }
            // A positive result is the count of characters the message used; 0 means the header is
            // not this parser's, and -1 marks a short or damaged message.
            const int n = it->second->parse( 3, 0.0, p, now );
            results.push_back( n );
            // Stopping on 0 as well as on -1 is required: advancing by 0 would loop forever on the
            // same character.
            if ( n <= 0 )
            {
                break;
            }
            // Example: "s_P1M_w" gives 2, then 4 from 'P', then 1 from 'w', and p lands on the
            // terminator.
            p += n;
        }
        return results;
    }

    // Time (-1, 0) is the memory's state before any parse stamps it; with an empty player record
    // it shows that no parser wrote anything.
    bool nothingStored() const { return memory->time() == GameTime( -1, 0 ) && memory->playerRecord().empty(); }
};

}  // namespace

TEST( SayMessageParserTest, TwentyDistinctHeaders )
{
    // Together with the emplace check, this proves that all twenty parsers have distinct headers.
    EXPECT_EQ( Hearing().parsers.size(), 20u );
}

TEST( SayMessageParserTest, DecodesGoldenTexts )
{
    // The ball velocity below is checked to one sixty-third of this maximum speed.
    const double m = ServerParam::instance().ballSpeedMax();
    const double stamina_max = ServerParam::instance().staminaMax();

    // Each case pairs a complete text with checks on the memory after it alone has been heard.
    const struct {
        std::string text;
        std::function<void( const AudioMemory & mem )> check;
    } cases[] = {
        { "P1M_", [&]( const AudioMemory & mem )
          {
              ASSERT_EQ( mem.player().size(), 1u );
              EXPECT_EQ( mem.player()[0].unum, 1 );
              EXPECT_NEAR( mem.player()[0].pos.x, -0.21, 1e-9 );
              EXPECT_NEAR( mem.player()[0].pos.y, 0.02, 1e-9 );
              EXPECT_EQ( mem.player()[0].body, -360.0 );
          } },
        { "Q1MkCAt", [&]( const AudioMemory & mem )
          {
              ASSERT_EQ( mem.player().size(), 2u );
              EXPECT_EQ( mem.player()[0].unum, 1 );
              EXPECT_NEAR( mem.player()[0].pos.x, -0.21, 1e-9 );
              EXPECT_EQ( mem.player()[1].unum, 12 );
              EXPECT_NEAR( mem.player()[1].pos.x, 9.87, 1e-9 );
              EXPECT_NEAR( mem.player()[1].pos.y, -5.02, 1e-9 );
          } },
        { "SAKfu", [&]( const AudioMemory & mem )
          {
              ASSERT_EQ( mem.player().size(), 1u );
              // "SAKfu" names no player number of its own; the stored unum is the sender passed by
              // hear().
              EXPECT_EQ( mem.player()[0].unum, 3 );  // the sender
              EXPECT_NEAR( mem.player()[0].pos.x, -0.1, 1e-9 );
              EXPECT_NEAR( mem.player()[0].pos.y, 0.0, 1e-9 );
              EXPECT_DOUBLE_EQ( mem.player()[0].body, 0.0 );
              EXPECT_DOUBLE_EQ( mem.player()[0].stamina, stamina_max );
          } },
        { "TtG-o", [&]( const AudioMemory & mem )
          {
              ASSERT_EQ( mem.player().size(), 1u );
              EXPECT_EQ( mem.player()[0].unum, 5 );
              EXPECT_NEAR( mem.player()[0].pos.x, 0.0, 1e-9 );
              EXPECT_NEAR( mem.player()[0].pos.y, 0.3, 1e-9 );
              EXPECT_DOUBLE_EQ( mem.player()[0].body, 0.0 );
              // With the same body text, the T parser stores stamina -1.0 where the S case stored
              // the full stamina_max.
              EXPECT_DOUBLE_EQ( mem.player()[0].stamina, -1.0 );
          } },
        { "OtG-o", [&]( const AudioMemory & mem )
          {
              ASSERT_EQ( mem.player().size(), 1u );
              // The same payload as "TtG-o" under the O header stores unum 16 rather than 5.
              EXPECT_EQ( mem.player()[0].unum, 16 );
          } },
        { "B" + ballState( Vector2D( 10, -5 ), Vector2D( 1, -1 ) ) + "1J5A", [&]( const AudioMemory & mem )
          {
              ASSERT_EQ( mem.ball().size(), 1u );
              EXPECT_NEAR( mem.ball()[0].pos.x, 10, 0.06 );
              EXPECT_NEAR( mem.ball()[0].vel.y, -1, m / 63 );
              ASSERT_EQ( mem.player().size(), 1u );
              EXPECT_EQ( mem.player()[0].unum, 1 );
              EXPECT_DOUBLE_EQ( mem.player()[0].pos.x, -0.5 );
              EXPECT_DOUBLE_EQ( mem.player()[0].pos.y, 0.0 );
              EXPECT_DOUBLE_EQ( mem.player()[0].body, 0.0 );
          } },
        { "i7c", [&]( const AudioMemory & mem )
          {
              // The number character decides the side: "i7c" fills only the list of our
              // intercepts, while "iic" below fills only the opponent list, both with unum 7.
              ASSERT_EQ( mem.ourIntercept().size(), 1u );
              EXPECT_EQ( mem.ourIntercept()[0].unum, 7 );
              EXPECT_EQ( mem.ourIntercept()[0].cycle, 11 );
              EXPECT_TRUE( mem.oppIntercept().empty() );
          } },
        { "iic", [&]( const AudioMemory & mem )
          {
              ASSERT_EQ( mem.oppIntercept().size(), 1u );
              EXPECT_EQ( mem.oppIntercept()[0].unum, 7 );
          } },
        { "g" + digits( 72180, 4 ), [&]( const AudioMemory & mem )
          {
              ASSERT_EQ( mem.goalie().size(), 1u );
              EXPECT_NEAR( mem.goalie()[0].pos.x, 37.0, 1e-9 );
              EXPECT_NEAR( mem.goalie()[0].pos.y, 0.0, 1e-9 );
              EXPECT_DOUBLE_EQ( mem.goalie()[0].body.degree(), 0.0 );
          } },
        { "oA", [&]( const AudioMemory & mem )
          {
              ASSERT_EQ( mem.offsideLine().size(), 1u );
              EXPECT_DOUBLE_EQ( mem.offsideLine()[0].x, 42.0 * 36 / 73 + 10 );
          } },
        { "d_", [&]( const AudioMemory & mem )
          { EXPECT_DOUBLE_EQ( mem.defenseLine().at( 0 ).x, -10.0 ); } },
        { "d0", [&]( const AudioMemory & mem )
          { EXPECT_DOUBLE_EQ( mem.defenseLine().at( 0 ).x, -52.0 ); } },
        { "s_", [&]( const AudioMemory & mem )
          { EXPECT_DOUBLE_EQ( mem.stamina().at( 0 ).rate, 1.0 ); } },
        { "r0", [&]( const AudioMemory & mem )
          { EXPECT_DOUBLE_EQ( mem.recovery().at( 0 ).rate, 0.0 ); } },
        { "w", [&]( const AudioMemory & mem )
          { EXPECT_EQ( mem.waitRequest().at( 0 ).sender, 3 ); } },
        { "Dqe?", [&]( const AudioMemory & mem )
          {
              ASSERT_EQ( mem.dribble().size(), 1u );
              EXPECT_DOUBLE_EQ( mem.dribble()[0].target.x, 0.0 );
              EXPECT_DOUBLE_EQ( mem.dribble()[0].target.y, 0.0 );
              EXPECT_EQ( mem.dribble()[0].queue_count, 3 );
          } },
        { "D" + digits( 286959, 3 ), [&]( const AudioMemory & mem )
          {
              EXPECT_DOUBLE_EQ( mem.dribble().at( 0 ).target.x, 52.5 );
              EXPECT_DOUBLE_EQ( mem.dribble().at( 0 ).target.y, 33.5 );
              EXPECT_EQ( mem.dribble().at( 0 ).queue_count, 10 );
          } },
        { "hn>Q", [&]( const AudioMemory & mem )
          {
              EXPECT_NEAR( mem.passRequest().at( 0 ).pos.x, 0, 0.11 );
              EXPECT_NEAR( mem.passRequest().at( 0 ).pos.y, 0, 0.07 );
          } },
    };
    // A fresh Hearing per case keeps one case's stored data out of the next case's checks.
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.text );
        Hearing hearing;
        const std::vector<int> results = hearing.hear( c.text );
        // One result equal to the text length shows that the parser took the whole text in one
        // call and the walk ended on the terminator.
        ASSERT_EQ( results.size(), 1u );
        EXPECT_EQ( results[0], static_cast<int>( c.text.size() ) );
        EXPECT_EQ( hearing.memory->time(), hearing.now );
        c.check( *hearing.memory );
    }
}

TEST( SayMessageParserTest, ShortOrDamagedMessagesStoreNothing )
{
    const std::string ball = ballState( Vector2D( 0, 0 ), Vector2D( 0, 0 ) );
    // receiver 12 in the four bits: decodes, but no such teammate
    const std::string receiver12 = digits( AudioCodec::packPos19( Vector2D( 0, 0 ) ) * 16 + 12, 4 );
    // The same packing as receiver12 with 0 in the low four bits, which the pass parser also
    // rejects.
    const std::string receiver0 = digits( AudioCodec::packPos19( Vector2D( 0, 0 ) ) * 16 + 0, 4 );

    const struct {
        char parser;
        std::string text;
        // Matched as a substring of the captured error text, so a report can be just a prefix, as
        // with "Illegal ball message [".
        const char * report;  // expected on the error stream; empty for silence
    } cases[] = {
        { 'b', "b" + ball.substr( 0, 4 ), "Illegal ball message [" },
        { 'b', "b12~45", "Failed to decode ball [12~45]" },
        { 'p', "p" + receiver12 + ball, "Illegal receiver 12" },
        { 'p', "p" + receiver0 + ball, "Illegal receiver 0" },
        { 'p', "p" + digits( 1234, 4 ) + "12~45", "Failed to decode ball [12~45]" },
        { 'p', "p123", "Illegal pass pass message [p123] len = 4" },
        { 'i', "i7", "Illegal message = [i7]" },
        { 'i', "i0c", "Illegal player number. message = [0c]" },
        { 'i', "inc", "Illegal player number. message = [nc]" },
        { 'i', "i~c", "Illegal player number. message = [~c]" },
        { 'i', "i7~", "Illegal cycle. message = [~]" },
        { 'g', "g12", "Illegal message [g12] len = 3" },
        { 'g', "g12~4", "Failed to parse [12~4]" },
        { 'e', "e123456", "Illegal message [e123456] len = 7" },
        { 'e', "e12345~7", "Failed to parse [12345~7]" },
        { 'G', "G12345678", "Illegal message [G12345678] len = 9" },
        { 'G', "G1234567~9", "Failed to parse [1234567~9]" },
        { 'o', "o", "Illegal message [o]" },
        { 'o', "o~", "Failed to read offside line" },
        { 'd', "d~", "Unsupported character [~]" },
        { 'h', "h12", "Illegal pass request message [h12] len = 3" },
        { 'h', "h1~3", "Failed to decode pass request potiiton. [1~3]" },
        { 's', "s~", "Failed to read stamina rate [~]" },
        { 'r', "r~", "Failed to read recovery rate [~]" },
        { 'D', "D__", "Illegal message [D__] len = 3" },
        { 'D', "D___", "Illegal target [___]" },
        { 'P', "P1M", "Illegal message [P1M] len = 3" },
        { 'P', "P1M~", "Failed to parse [1M~]" },
        { 'Q', "Q1MkCA", "Illegal message [Q1MkCA] len = 6" },
        { 'R', "R1MkCAt~~~", "Failed to parse [1MkCAt~~~]" },
        { 'S', "SAK~u", "Failed to parse [AK~u]" },
        { 'T', "TtG-", "Illegal message [TtG-] len = 4" },
        { 'O', "OtG~o", "Failed to parse [tG~o]" },
        { 'B', "B" + ball + "1J5", "" },
        { 'B', "B" + ball.substr( 0, 4 ) + "~1J5A", "Failed to decode ball [" },
        { 'B', "B" + ball + "1J~A", "Failed to parse [1J~A]" },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.text );
        Hearing hearing;
        // Captured so that each parser's error report can be checked and kept off the test output.
        testing::internal::CaptureStderr();
        // Each case goes straight to its parser, so -1 comes from that parser's own length or
        // content check, not from the walk.
        EXPECT_EQ( hearing.parseWith( c.parser, c.text ), -1 );
        const std::string err = testing::internal::GetCapturedStderr();
        // An empty report demands complete silence: a B message one character short fails without
        // writing anything.
        if ( *c.report )
        {
            EXPECT_NE( err.find( c.report ), std::string::npos ) << err;
        }
        else
        {
            EXPECT_EQ( err, "" );
        }
        // A failed parse must leave the memory untouched, including the parts it decoded before
        // the failure.
        EXPECT_TRUE( hearing.nothingStored() );
    }
}

TEST( SayMessageParserTest, AnotherHeaderIsNotRead )
{
    Hearing hearing;
    for ( const auto & entry : hearing.parsers )
    {
        // The 'w' parser gets "s_" because every other parser gets "w", so each one sees a header
        // that is not its own.
        const std::string other = entry.first == 'w' ? "s_" : "w";
        EXPECT_EQ( entry.second->parse( 3, 0.0, other.c_str(), hearing.now ), 0 ) << entry.first;
        EXPECT_EQ( entry.second->parse( 3, 0.0, "", hearing.now ), 0 ) << entry.first;
        // A null text is also answered with 0, not a failure.
        EXPECT_EQ( entry.second->parse( 3, 0.0, nullptr, hearing.now ), 0 ) << entry.first;
    }
    EXPECT_TRUE( hearing.nothingStored() );
}

TEST( SayMessageParserTest, WalkStoresEveryMessageBeforeTheFirstBadOne )
{
    const struct {
        std::string text;
        std::vector<int> results;
        // Whether the wait-request, stamina and player lists each hold exactly one entry after the
        // walk.
        bool wait, stamina, player;
    } cases[] = {
        { "ws_", { 1, 2 }, true, true, false },
        // a message longer than its kind reads only its own characters
        { "s_P1M_w", { 2, 4, 1 }, true, true, true },
        // the last message cut short
        { "ws_P1M", { 1, 2, -1 }, true, true, false },
        // an unregistered character ends the walk
        { "ws_xP1M_", { 1, 2 }, true, true, false },
        { "ws_~P1M_", { 1, 2 }, true, true, false },
        // a damaged message in the middle
        { "wP~M_s_", { 1, -1 }, true, false, false },
        { "", {}, false, false, false },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.text );
        Hearing hearing;
        testing::internal::CaptureStderr();
        EXPECT_EQ( hearing.hear( c.text ), c.results );
        // Damaged cases write error reports; they are captured only to keep the output quiet.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ( hearing.memory->waitRequest().size(), c.wait ? 1u : 0u );
        EXPECT_EQ( hearing.memory->stamina().size(), c.stamina ? 1u : 0u );
        EXPECT_EQ( hearing.memory->player().size(), c.player ? 1u : 0u );
    }
}

TEST( SayMessageParserTest, RealHeardTextOfAnotherProtocolStoresNothing )
{
    // The path is built from the DOVA_TEST_DATA_DIR macro at compile time.
    std::ifstream in( DOVA_TEST_DATA_DIR "/fixtures/server/say_hear_our.txt" );
    std::string line;
    ASSERT_TRUE( std::getline( in, line ) );
    const std::string::size_type open = line.find( '"' );
    const std::string::size_type close = line.rfind( '"' );
    ASSERT_NE( open, std::string::npos );
    ASSERT_LT( open, close );
    // The said text is what lies between the first and the last double quote on the first line of
    // the fixture.
    const std::string said = line.substr( open + 1, close - open - 1 );
    ASSERT_EQ( said, "Abc09+-." );

    Hearing hearing;
    // An empty result list means the first character already matched no header, so the walk
    // stopped before any parse.
    EXPECT_TRUE( hearing.hear( said ).empty() );
    EXPECT_TRUE( hearing.nothingStored() );

    // every cut of it, and of it behind a valid message
    for ( std::size_t n = 0; n <= said.size(); ++n )
    {
        Hearing cut;
        // The leading "w" must always be read as one character and stored, whatever tail follows
        // it, including the empty tail when n equals the size.
        const std::vector<int> results = cut.hear( "w" + said.substr( n ) );
        ASSERT_FALSE( results.empty() );
        EXPECT_EQ( results[0], 1 );
        EXPECT_EQ( cut.memory->waitRequest().size(), 1u );
    }
}

TEST( SayMessageParserTest, CutOrCorruptedTextKeepsTheMessagesBeforeTheDamage )
{
    // four messages: P at 0-3, i at 4-6, s at 7-8, w at 9
    const std::string said = "P1M_i7cs_w";
    // The index one past each message's last character; message k counts as stored exactly when
    // its end is no later than the cut or the damaged position.
    const std::size_t ends[] = { 4, 7, 9, 10 };
    // Flags in the order P, i, s, w, matching ends.
    const auto stored = []( const AudioMemory & mem )
    {
        return std::vector<bool>{ ! mem.player().empty(), ! mem.ourIntercept().empty(), ! mem.stamina().empty(),
                                  ! mem.waitRequest().empty() };
    };

    for ( std::size_t cut = 0; cut <= said.size(); ++cut )
    {
        SCOPED_TRACE( "cut at " + std::to_string( cut ) );
        Hearing hearing;
        testing::internal::CaptureStderr();
        hearing.hear( said.substr( 0, cut ) );
        testing::internal::GetCapturedStderr();
        const std::vector<bool> got = stored( *hearing.memory );
        for ( std::size_t k = 0; k < 4; ++k )
        {
            // Example: a cut at 8 keeps P (end 4) and i (end 7) but loses s (end 9), since "s"
            // alone is a short message.
            EXPECT_EQ( got[k], ends[k] <= cut ) << k;
        }
    }

    for ( std::size_t pos = 0; pos < said.size(); ++pos )
    {
        // Each bad character in turn replaces one character of the otherwise valid text.
        for ( const char bad : { '~', '\x80', '"', ',' } )
        {
            SCOPED_TRACE( "bad character at " + std::to_string( pos ) );
            std::string text = said;
            text[pos] = bad;
            Hearing hearing;
            testing::internal::CaptureStderr();
            hearing.hear( text );
            testing::internal::GetCapturedStderr();
            const std::vector<bool> got = stored( *hearing.memory );
            for ( std::size_t k = 0; k < 4; ++k )
            {
                // Example: damage at 5 breaks the i message, so only P (end 4) is kept; s and w
                // after it are lost because the walk stops at the failure.
                EXPECT_EQ( got[k], ends[k] <= pos ) << k;
            }
        }
    }
}

TEST( SayMessageParserTest, OversizedTextIsWalkedToItsEnd )
{
    std::string text;
    // 2000 copies of a four-character player message give an 8000-character text, followed by a
    // cut-short "P1".
    for ( int i = 0; i < 2000; ++i )
    {
        text += "P1M_";
    }
    Hearing hearing;
    const std::vector<int> results = hearing.hear( text + "P1" );
    ASSERT_EQ( results.size(), 2001u );
    // Every whole message is read before the last one fails, so the length of the text alone does
    // not stop the walk.
    EXPECT_EQ( results.back(), -1 );
    EXPECT_EQ( hearing.memory->player().size(), 2000u );
    // Although player() holds all 2000 entries, the player record ends at exactly
    // PLAYER_RECORD_MAX entries.
    EXPECT_EQ( hearing.memory->playerRecord().size(), AudioMemory::PLAYER_RECORD_MAX );
}
