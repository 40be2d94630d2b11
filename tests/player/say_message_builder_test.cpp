// Tests of the say-message builders
#include <dova/player/say_message_builder.h>

#include <dova/common/audio_codec.h>
#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>

using namespace dova;

namespace {

// Checks the say-message builders against fixed encoded texts, their refusals, the size limit on
// the joined say text, and the printed tags. digits renders a number as a fixed count of
// characters through the shared audio codec, so expected texts can be written as numbers; tag
// captures what printTag writes. The size tests rely on say_msg_size in the process-wide
// ServerParam instance, and the last test changes it and then puts it back to 10, the value the
// earlier tests assert.
std::string
digits( std::int64_t value, int count )
{
    std::string s;
    EXPECT_TRUE( AudioCodec::instance().encodeInt64ToStr( value, count, s ) );
    return s;
}

// Used in SCOPED_TRACE so each failing case is labelled by its tag.
std::string
tag( const SayMessage & msg )
{
    std::ostringstream os;
    msg.printTag( os );
    return os.str();
}

}  // namespace

TEST( SayMessageBuilderTest, GoldenTexts )
{
    // The limits are read from the current parameters, so the cases at the maximum, half and
    // minimum follow whatever values the instance holds.
    const double stamina_max = ServerParam::instance().staminaMax();
    const double recover_min = ServerParam::instance().recoverMin();
    const double recover_init = ServerParam::instance().recoverInit();

    // The first goalie value follows the index form spelled out in the second: (0 * 400 + 200) *
    // 360 + 180 = 72180 for (37, 0) with body 0, with x counted in 0.1 steps from 37, y in 0.1
    // steps from -20, and the body offset by 180. The count-0 and count-11 dribbles differ by 9
    // because the count is held to 1..10. Offside 52 and 60 give the same text, as do defense -52
    // and -70, because values past the end are clamped.
    const struct {
        std::shared_ptr<SayMessage> msg;
        std::string text;
    } cases[] = {
        { std::make_shared<InterceptMessage>( true, 7, 12 ), "i7c" },
        { std::make_shared<InterceptMessage>( false, 7, 12 ), "iic" },
        { std::make_shared<GoalieMessage>( 1, Vector2D( 37, 0 ), AngleDeg( 0 ) ), "g" + digits( 72180, 4 ) },
        { std::make_shared<GoalieMessage>( 1, Vector2D( 52.9, 19.9 ), AngleDeg( 0 ) ),
          "g" + digits( ( 159 * 400 + 399 ) * 360 + 180, 4 ) },
        { std::make_shared<OffsideLineMessage>( 10.0 ), "o0" },
        { std::make_shared<OffsideLineMessage>( 52.0 ), "o_" },
        { std::make_shared<OffsideLineMessage>( 60.0 ), "o_" },
        { std::make_shared<OffsideLineMessage>( 31.0 ), "oA" },
        { std::make_shared<DefenseLineMessage>( -10.0 ), "d_" },
        { std::make_shared<DefenseLineMessage>( -52.0 ), "d0" },
        { std::make_shared<DefenseLineMessage>( -70.0 ), "d0" },
        { std::make_shared<WaitRequestMessage>(), "w" },
        { std::make_shared<PassRequestMessage>( Vector2D( 0, 0 ) ), "hn>Q" },
        { std::make_shared<StaminaMessage>( stamina_max ), "s_" },
        { std::make_shared<StaminaMessage>( stamina_max / 2 ), "sA" },
        { std::make_shared<RecoveryMessage>( recover_init ), "r_" },
        { std::make_shared<RecoveryMessage>( recover_min ), "r0" },
        { std::make_shared<DribbleMessage>( Vector2D( 0, 0 ), 3 ), "Dqe?" },
        { std::make_shared<DribbleMessage>( Vector2D( 0, 0 ), 0 ), "D" + digits( 143480, 3 ) },
        { std::make_shared<DribbleMessage>( Vector2D( 0, 0 ), 11 ), "D" + digits( 143489, 3 ) },
        { std::make_shared<DribbleMessage>( Vector2D( 52.5, 34 ), 10 ), "D" + digits( 286959, 3 ) },
        { std::make_shared<OnePlayerMessage>( 1, Vector2D( 0, 0 ) ), "P1M_" },
        { std::make_shared<OnePlayerMessage>( 22, Vector2D( 52.5, 34 ) ), "P_G7" },
        { std::make_shared<OnePlayerMessage>( 1, Vector2D( -60, -40 ) ), "P000" },
        { std::make_shared<TwoPlayerMessage>( 1, Vector2D( 0, 0 ), 12, Vector2D( 10, -5 ) ), "Q1MkCAt" },
        { std::make_shared<SelfMessage>( Vector2D( 0, 0 ), AngleDeg( 0 ), stamina_max ), "SAKfu" },
        { std::make_shared<TeammateMessage>( 5, Vector2D( 0, 0 ), AngleDeg( 0 ) ), "TtG-o" },
        { std::make_shared<OpponentMessage>( 5, Vector2D( 0, 0 ), AngleDeg( 0 ) ), "OtG-o" },
        { std::make_shared<BallPlayerMessage>( Vector2D( 0, 0 ), Vector2D( 0, 0 ), 1, Vector2D( 0, 0 ), AngleDeg( 0 ) ),
          "B" + []
              { std::string s; AudioCodec::encodeBallStateToStr5(Vector2D(0, 0), Vector2D(0, 0), s); return s; }()
              + "1J5A" },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( tag( *c.msg ) );
        std::string say_text;
        // The whole appended text must equal the golden one, its size must equal length(), and its
        // first character must be header().
        EXPECT_TRUE( c.msg->appendEncoded( say_text ) );
        EXPECT_EQ( say_text, c.text );
        EXPECT_EQ( say_text.size(), static_cast<std::size_t>( c.msg->length() ) );
        EXPECT_EQ( say_text[0], c.msg->header() );
    }
}

TEST( SayMessageBuilderTest, RefusalsLeaveTheTextUnchanged )
{
    // A NaN offside line is refused with a report, unlike 9.9, which is refused silently.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Intercept cycles 74 and -1 bound the accepted cycles to 0..73. Numbers 0 and 23 bound player
    // numbers to 1..22, and 12 is refused where only a teammate's number is taken, as for a pass
    // receiver. Goalie positions outside the encoded area are refused without any report.
    const struct {
        std::shared_ptr<SayMessage> msg;
        const char * report;  // on the error stream, or empty
    } cases[] = {
        { std::make_shared<PassMessage>( 12, Vector2D( 0, 0 ), Vector2D( 0, 0 ), Vector2D( 0, 0 ) ), "PassMessage.  receiver" },
        { std::make_shared<PassMessage>( 0, Vector2D( 0, 0 ), Vector2D( 0, 0 ), Vector2D( 0, 0 ) ), "PassMessage.  receiver" },
        { std::make_shared<InterceptMessage>( true, 7, 74 ), "Failed to encode cycle = 74" },
        { std::make_shared<InterceptMessage>( true, 7, -1 ), "Failed to encode cycle = -1" },
        { std::make_shared<GoalieMessage>( 1, Vector2D( 36.9, 0 ), AngleDeg( 0 ) ), "" },
        { std::make_shared<GoalieMessage>( 1, Vector2D( 53, 0 ), AngleDeg( 0 ) ), "" },
        { std::make_shared<GoalieMessage>( 1, Vector2D( 45, -20 ), AngleDeg( 0 ) ), "" },
        { std::make_shared<GoalieAndPlayerMessage>( 1, Vector2D( 45, 0 ), AngleDeg( 0 ), 0, Vector2D( 0, 0 ) ), "" },
        { std::make_shared<GoalieAndPlayerMessage>( 1, Vector2D( 45, 0 ), AngleDeg( 0 ), 23, Vector2D( 0, 0 ) ), "" },
        { std::make_shared<GoalieAndPlayerMessage>( 1, Vector2D( 30, 0 ), AngleDeg( 0 ), 3, Vector2D( 0, 0 ) ), "" },
        { std::make_shared<BallGoalieMessage>( Vector2D( 0, 0 ), Vector2D( 0, 0 ), Vector2D( 36.4, 0 ), AngleDeg( 0 ) ),
          "BallGoalieMessage. over the position range. (36.4, 0)" },
        { std::make_shared<OffsideLineMessage>( 9.9 ), "" },
        { std::make_shared<OffsideLineMessage>( nan ), "OffsideLineMessage. value = " },
        { std::make_shared<DefenseLineMessage>( -9.9 ), "" },
        { std::make_shared<StaminaMessage>( ServerParam::instance().staminaMax() * 1.001 ), "Say_Stamina. value = " },
        { std::make_shared<StaminaMessage>( -1.0 ), "Say_Stamina. value = " },
        { std::make_shared<RecoveryMessage>( 0.1 ), "RecoveryMessage. value = " },
        { std::make_shared<OnePlayerMessage>( 0, Vector2D( 0, 0 ) ), "OnePlayerMessage. illegal unum = 0" },
        { std::make_shared<OnePlayerMessage>( 23, Vector2D( 0, 0 ) ), "OnePlayerMessage. illegal unum = 23" },
        { std::make_shared<TwoPlayerMessage>( 1, Vector2D( 0, 0 ), 23, Vector2D( 0, 0 ) ),
          "TwoPlayerMessage. illegal unum = 23" },
        // stops at the second number without looking at the third
        { std::make_shared<ThreePlayerMessage>( 1, Vector2D( 0, 0 ), 0, Vector2D( 0, 0 ), 99, Vector2D( 0, 0 ) ),
          "ThreePlayerMessage. illegal unum = 0\n" },
        { std::make_shared<TeammateMessage>( 12, Vector2D( 0, 0 ), AngleDeg( 0 ) ), "TeammateMessage. illegal unum = 12" },
        { std::make_shared<OpponentMessage>( 0, Vector2D( 0, 0 ), AngleDeg( 0 ) ), "OpponentMessage. illegal unum = 0" },
        { std::make_shared<BallPlayerMessage>( Vector2D( 0, 0 ), Vector2D( 0, 0 ), 23, Vector2D( 0, 0 ), AngleDeg( 0 ) ),
          "BallPlayerMessage. illegal unum = 23" },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( tag( *c.msg ) );
        // leaves room for the longest kinds
        std::string say_text( static_cast<std::size_t>( 10 - c.msg->length() ), 'w' );
        // The 10 - length() filler characters leave exactly length() free; for example, a
        // 4-character kind starts after 6 of them. A refusal here can therefore only come from the
        // value checks, not the size limit.
        const std::string before = say_text;
        testing::internal::CaptureStderr();
        EXPECT_FALSE( c.msg->appendEncoded( say_text ) );
        const std::string err = testing::internal::GetCapturedStderr();
        // A refused message must leave the text byte for byte as it was.
        EXPECT_EQ( say_text, before );
        if ( *c.report )
        {
            EXPECT_NE( err.find( c.report ), std::string::npos ) << err;
            // Every report also carries the builder's source prefix.
            EXPECT_NE( err.find( "dova/player/say_message_builder:" ), std::string::npos ) << err;
        }
        else
        {
            // For the silent cases nothing at all may reach stderr.
            EXPECT_EQ( err, "" );
        }
    }
}

TEST( SayMessageBuilderTest, SizeRuleHoldsForTheJoinedText )
{
    // The sizes below assume a limit of 10 characters.
    ASSERT_EQ( ServerParam::instance().sayMsgSize(), 10 );

    std::string say_text;
    EXPECT_TRUE( BallMessage( Vector2D( 1, 2 ), Vector2D( 0.5, 0 ) ).appendEncoded( say_text ) );
    EXPECT_TRUE( PassRequestMessage( Vector2D( 10, 10 ) ).appendEncoded( say_text ) );
    // The 6-character ball message and the 4-character pass request fill 6 + 4 = 10 characters.
    // Even the 1-character wait request is then refused, and the text is left as it was.
    EXPECT_EQ( say_text.size(), 10u );
    const std::string full = say_text;
    EXPECT_FALSE( WaitRequestMessage().appendEncoded( say_text ) );
    EXPECT_FALSE( OffsideLineMessage( 9.9 ).appendEncoded( say_text ) );
    EXPECT_EQ( say_text, full );

    // Each case prefills before filler characters and expects a fit only when before + length() is
    // at most 10. The teammate fits at 5 + 5 and the ball fails at 5 + 6; wait fits at 9 + 1 and
    // fails at 10 + 1; the one-player message fits at 6 + 4 and fails at 7 + 4.
    const struct {
        std::size_t before;
        std::shared_ptr<SayMessage> msg;
        bool fits;
    } cases[] = {
        { 5, std::make_shared<TeammateMessage>( 3, Vector2D( 0, 0 ), AngleDeg( 0 ) ), true },
        { 5, std::make_shared<BallMessage>( Vector2D( 0, 0 ), Vector2D( 0, 0 ) ), false },
        { 9, std::make_shared<WaitRequestMessage>(), true },
        { 10, std::make_shared<WaitRequestMessage>(), false },
        { 7, std::make_shared<OnePlayerMessage>( 1, Vector2D( 0, 0 ) ), false },
        { 6, std::make_shared<OnePlayerMessage>( 1, Vector2D( 0, 0 ) ), true },
        { 0, std::make_shared<ThreePlayerMessage>( 1, Vector2D( 0, 0 ), 2, Vector2D( 1, 1 ), 13, Vector2D( 2, 2 ) ), true },
        { 1, std::make_shared<BallGoalieMessage>( Vector2D( 0, 0 ), Vector2D( 0, 0 ), Vector2D( 50, 0 ), AngleDeg( 0 ) ),
          false },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( tag( *c.msg ) + " after " + std::to_string( c.before ) );
        std::string text( c.before, 'w' );
        EXPECT_EQ( c.msg->appendEncoded( text ), c.fits );
        // On success the text grows by exactly length(); on refusal it keeps its size.
        EXPECT_EQ( text.size(), c.fits ? c.before + c.msg->length() : c.before );
    }
}

TEST( SayMessageBuilderTest, Tags )
{
    // Numbers 1 to 11 print as teammates, and 12 to 22 print as opponents O_1 to O_11 (14 gives
    // O_3, 22 gives O_11). A false intercept prints its number with a minus sign. Line and request
    // values print rounded to one decimal, so 31.26 gives 31.3 and -2.26 gives -2.3.
    EXPECT_EQ( tag( BallMessage( Vector2D(), Vector2D() ) ), "[Ball]" );
    EXPECT_EQ( tag( PassMessage( 9, Vector2D(), Vector2D(), Vector2D() ) ), "[Pass:9]" );
    EXPECT_EQ( tag( InterceptMessage( false, 4, 6 ) ), "[Intercept -4:6]" );
    EXPECT_EQ( tag( GoalieAndPlayerMessage( 1, Vector2D(), AngleDeg(), 14, Vector2D() ) ), "[Goalie:O_3]" );
    EXPECT_EQ( tag( OffsideLineMessage( 31.26 ) ), "[OffsideLine:31.3]" );
    EXPECT_EQ( tag( PassRequestMessage( Vector2D( 1.04, -2.26 ) ) ), "[HeyPass (1,-2.3)]" );
    EXPECT_EQ( tag( DribbleMessage( Vector2D(), 4 ) ), "[Dribble:4]" );
    EXPECT_EQ( tag( TwoPlayerMessage( 3, Vector2D(), 14, Vector2D() ) ), "[2Player:T_3|O_3]" );
    EXPECT_EQ( tag( ThreePlayerMessage( 1, Vector2D(), 2, Vector2D(), 22, Vector2D() ) ), "[3Player:T_1|T_2|O_11]" );
    EXPECT_EQ( tag( BallPlayerMessage( Vector2D(), Vector2D(), 12, Vector2D(), AngleDeg() ) ), "[BallPlayer:O_1]" );
}

TEST( SayMessageBuilderTest, SizeRuleFollowsTheServerParameter )
{
    // sp is the shared instance, so every later use sees these changes until the last parse
    // restores 10.
    ServerParam & sp = ServerParam::instance();
    ASSERT_TRUE( sp.parse( "(server_param (say_msg_size 12))", 15 ) );
    ASSERT_EQ( sp.sayMsgSize(), 12 );

    std::string text;
    // The pass message plus the 2-character stamina message fill all 12 characters, so the wait
    // request no longer fits.
    EXPECT_TRUE( PassMessage( 4, Vector2D( 1, 1 ), Vector2D( 0, 0 ), Vector2D( 0, 0 ) ).appendEncoded( text ) );
    EXPECT_TRUE( StaminaMessage( 1000 ).appendEncoded( text ) );
    EXPECT_FALSE( WaitRequestMessage().appendEncoded( text ) );
    EXPECT_EQ( text.size(), 12u );

    ASSERT_TRUE( sp.parse( "(server_param (say_msg_size 3))", 15 ) );
    std::string small;
    // With 3 characters, the 4-character pass request is refused, while the 3-character intercept
    // fits alone.
    EXPECT_FALSE( PassRequestMessage( Vector2D( 0, 0 ) ).appendEncoded( small ) );
    EXPECT_TRUE( InterceptMessage( true, 2, 2 ).appendEncoded( small ) );
    EXPECT_EQ( small, "i22" );

    // Restores 10, the value the other tests assert.
    ASSERT_TRUE( sp.parse( "(server_param (say_msg_size 10))", 15 ) );
}
