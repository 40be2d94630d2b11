// The messages a player says to its teammates, one class per kind
#include <dova/player/say_message_builder.h>

#include <dova/common/audio_codec.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>

// Starts an error line on std::cerr with this file's tag and the source line. Callers append the
// text and std::endl.
#define DOVA_SAY_ERROR std::cerr << "dova/player/say_message_builder:" << __LINE__

namespace dova {

namespace {

// Player values of the one, two and three player kinds.
constexpr std::int64_t PLAYER_VALUE_COUNT = 22 * 168 * 109;

// The size rule every kind applies first.
bool
fitsSayText( const std::string & say_text, int length, const char * class_name )
{
    // Text already in say_text plus this kind's length must not exceed the server's sayMsgSize,
    // and equality still fits. For example, with size 10 and 5 characters already used, a kind of
    // length 5 fits and one of length 6 does not.
    const int buf = static_cast<int>( say_text.length() );
    if ( buf + length > ServerParam::instance().sayMsgSize() )
    {
        debugLog.addText( Logger::SENSOR, "%s. over the message size : buf = %d, this = %d", class_name, buf, length );
        return false;
    }
    return true;
}

// A NaN takes the lower bound.
inline double
clampValue( double v, double lo, double hi )
{
    // Written as a negated >= so that a NaN fails the test. Values above hi become hi.
    if ( ! ( v >= lo ) )
    {
        return lo;
    }
    return v > hi ? hi : v;
}

// Index of v on the grid lo, lo + step, ... with n points: the nearest
// point (halves to even), limited to the grid; a NaN gives 0.
inline int
quantize( double v, double lo, double step, int n )
{
    // d is v's distance from lo, measured in grid steps.
    const double d = ( v - lo ) / step;
    // Catches both values below lo and NaN.
    if ( ! ( d >= 0.0 ) )
    {
        return 0;
    }
    if ( d > n - 1 )
    {
        return n - 1;
    }
    // At this point d lies in [0, n-1]. For example, quantize(1.26, 0.0, 0.63, 168) gives d = 2
    // and index 2.
    return static_cast<int>( std::rint( d ) );
}

inline Vector2D
clampPlayerPos( const Vector2D & pos )
{
    // The limits sit just inside the pitch, so the grids of 0.63 step never round past their last
    // point. For example, x 52.49 gives d 166.65, which rounds to 167, the last index.
    return Vector2D( clampValue( pos.x, -52.49, 52.49 ), clampValue( pos.y, -33.99, 33.99 ) );
}

// number 1-22 and a position as one of PLAYER_VALUE_COUNT values
std::int64_t
playerValue( int number, const Vector2D & pos )
{
    const Vector2D p = clampPlayerPos( pos );
    const int px = quantize( p.x, -52.5, 0.63, 168 );
    const int py = quantize( p.y, -34.0, 0.63, 109 );
    // Mixed radix: number-1 in 0..21, px in 0..167, py in 0..108. The value lies in [0,
    // PLAYER_VALUE_COUNT), and player 1 at (-52.5, -34.0) gives 0.
    return ( static_cast<std::int64_t>( number - 1 ) * 168 + px ) * 109 + py;
}

bool
isGoalieInRange( const Vector2D & pos )
{
    // Accepts x in [37.0, 52.9] and |y| up to 19.9, boundaries included. A NaN coordinate fails
    // every comparison and so passes, and quantize later maps it to index 0.
    return ! ( pos.x < 37.0 || 52.9 < pos.x || std::fabs( pos.y ) > 19.9 );
}

// the value that the goalie kinds send for the goalie
std::int64_t
goalieValue( const Vector2D & pos, const AngleDeg & body )
{
    const int ix = quantize( pos.x, 37.0, 0.1, 160 );
    const int iy = quantize( pos.y, -20.0, 0.1, 400 );
    const int ib = quantize( body.degree(), -180.0, 1.0, 360 );
    // The grids are 160 x steps of 0.1 from 37.0, 400 y steps of 0.1 from -20.0, and 360
    // one-degree body steps from -180. The value stays below 23,040,000, and a goalie at (37.0,
    // -20.0) facing -180 gives 0.
    return ( static_cast<std::int64_t>( ix ) * 400 + iy ) * 360 + ib;
}

double
roundTenth( double v )
{
    // For example, 1.26 becomes 12.6, which rounds to 13 and then returns 1.3.
    return std::rint( v * 10.0 ) / 10.0;
}

void
printPlayerLabel( std::ostream & os, int number )
{
    // Numbers 1-11 print as T_n and larger ones as O_(n-11), so 14 prints as O_3.
    if ( number <= 11 )
    {
        os << "T_" << number;
    }
    else
    {
        os << "O_" << number - 11;
    }
}

}  // namespace

//
// ball
//

bool
BallMessage::appendEncoded( std::string & say_text ) const
{
    // The size test comes first, so a kind that cannot fit is never encoded. On every failure path
    // say_text is left unchanged.
    if ( ! fitsSayText( say_text, length(), "BallMessage" ) )
    {
        return false;
    }

    std::string msg;
    // The codec's success alone is not enough. The payload must also have the kind's exact length
    // before anything is appended.
    if ( ! AudioCodec::encodeBallStateToStr5( M_ball_pos, M_ball_vel, msg ) || ! isWholePayload( msg ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** BallMessage. " << std::endl;
        debugLog.addText( Logger::SENSOR, "BallMessage. error! pos=(%.1f %.1f) vel=(%.1f %.1f)",
                          M_ball_pos.x, M_ball_pos.y, M_ball_vel.x, M_ball_vel.y );
        return false;
    }

    debugLog.addText( Logger::SENSOR, "BallMessage. success! pos=(%.1f %.1f) vel=(%.1f %.1f) -> [%s]",
                      M_ball_pos.x, M_ball_pos.y, M_ball_vel.x, M_ball_vel.y, msg.c_str() );
    // The header goes first, then the payload. The two are appended only after every check has
    // passed.
    say_text += header();
    say_text += msg;
    return true;
}

std::ostream &
BallMessage::printTag( std::ostream & os ) const
{
    return os << "[Ball]";
}

//
// pass
//

bool
PassMessage::appendEncoded( std::string & say_text ) const
{
    if ( ! fitsSayText( say_text, length(), "PassMessage" ) )
    {
        return false;
    }

    std::string msg;
    // The receiver and its position are written first. The ball state below is encoded into the
    // same msg, and the length check is made once on the result.
    if ( ! AudioCodec::encodePlayerPosToStr4( M_receiver, M_receive_pos, msg ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** PassMessage.  receiver" << std::endl;
        debugLog.addText( Logger::SENSOR, "PassMessage. error! receiver=%d pos=(%.1f %.1f)",
                          M_receiver, M_receive_pos.x, M_receive_pos.y );
        return false;
    }

    if ( ! AudioCodec::encodeBallStateToStr5( M_ball_pos, M_ball_vel, msg ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** PassMessage. ball info" << std::endl;
        debugLog.addText( Logger::SENSOR, "PassMessage. error! ball_pos=(%.1f %.1f) vel=(%.1f %.1f)",
                          M_ball_pos.x, M_ball_pos.y, M_ball_vel.x, M_ball_vel.y );
        return false;
    }

    // This single length check covers both encoded parts together.
    if ( ! isWholePayload( msg ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** PassMessage. length" << std::endl;
        debugLog.addText( Logger::SENSOR, "PassMessage. error! illegal message length = %d [%s] ",
                          static_cast<int>( msg.length() ), msg.c_str() );
        return false;
    }

    debugLog.addText( Logger::SENSOR,
                      "PassMessage. success! receiver=%d recv_pos=(%.1f %.1f) bpos(%.1f %.1f) bvel(%.1f %.1f) -> [%s]",
                      M_receiver, M_receive_pos.x, M_receive_pos.y, M_ball_pos.x, M_ball_pos.y,
                      M_ball_vel.x, M_ball_vel.y, msg.c_str() );
    say_text += header();
    say_text += msg;
    return true;
}

std::ostream &
PassMessage::printTag( std::ostream & os ) const
{
    // The tag shows the receiver number as stored.
    return os << "[Pass:" << M_receiver << ']';
}

//
// intercept
//

bool
InterceptMessage::appendEncoded( std::string & say_text ) const
{
    if ( ! fitsSayText( say_text, length(), "InterceptMessage" ) )
    {
        return false;
    }

    // The codec's table maps a small integer to one character. Both values below must index into
    // it.
    const AudioCodec::DigitToChar & digits = AudioCodec::instance().digitToChar();
    // Opponents are shifted by 11, so one character carries both side and number. For example,
    // opponent 3 becomes 14.
    const int number = M_our ? M_unum : M_unum + 11;
    const auto in_table = [&]( int v )
    { return 0 <= v && v < static_cast<int>( digits.size() ); };

    // A negative value or one at or past the table size fails here, before any character is read.
    if ( ! in_table( number ) || ! in_table( M_cycle ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** InterceptMessage."
                       << " Exception caught! Failed to encode cycle = " << M_cycle << std::endl;
        debugLog.addText( Logger::SENSOR, "InterceptMessage. error! unum = %d, cycle = %d", M_unum, M_cycle );
        return false;
    }

    const char c0 = digits[static_cast<std::size_t>( number )];
    const char c1 = digits[static_cast<std::size_t>( M_cycle )];

    debugLog.addText( Logger::SENSOR, "InterceptMessage. success! %s unum = %d, cycle = %d -> [%c%c]",
                      M_our ? "our" : "opp", M_unum, M_cycle, c0, c1 );
    // The payload is two characters: the player first, then the cycle.
    say_text += header();
    say_text += c0;
    say_text += c1;
    return true;
}

std::ostream &
InterceptMessage::printTag( std::ostream & os ) const
{
    // Opponents print with a negated number, so opponent 3 shows as -3.
    return os << "[Intercept " << ( M_our ? M_unum : -M_unum ) << ':' << M_cycle << ']';
}

//
// goalie
//

bool
GoalieMessage::appendEncoded( std::string & say_text ) const
{
    if ( ! fitsSayText( say_text, length(), "GoalieMessage" ) )
    {
        return false;
    }

    // Positions outside the goalie range are refused rather than clamped to its edge.
    if ( ! isGoalieInRange( M_goalie_pos ) )
    {
        debugLog.addText( Logger::SENSOR, "GoalieMessage. over the position range : (%.1f %.1f)",
                          M_goalie_pos.x, M_goalie_pos.y );
        return false;
    }

    std::string msg;
    // The goalie value is encoded into PAYLOAD_LENGTH characters and must come back at exactly the
    // payload length.
    if ( ! AudioCodec::instance().encodeInt64ToStr( goalieValue( M_goalie_pos, M_goalie_body ), PAYLOAD_LENGTH, msg )
         || ! isWholePayload( msg ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** GoalieMessage. " << std::endl;
        debugLog.addText( Logger::SENSOR, "GoalieMessage. error! unum=%d pos=(%.1f %.1f) body=%.1f",
                          M_goalie_unum, M_goalie_pos.x, M_goalie_pos.y, M_goalie_body.degree() );
        return false;
    }

    // The logged x and y are offsets from the grid origin at (37.0, -20.0).
    debugLog.addText( Logger::SENSOR, "GoalieMessage. success! unum=%d pos=(%.1f %.1f) x=%f y=%f -> [%s]",
                      M_goalie_unum, M_goalie_pos.x, M_goalie_pos.y, M_goalie_pos.x - 37.0, M_goalie_pos.y + 20.0,
                      msg.c_str() );
    say_text += header();
    say_text += msg;
    return true;
}

std::ostream &
GoalieMessage::printTag( std::ostream & os ) const
{
    return os << "[Goalie]";
}

//
// goalie and player
//

bool
GoalieAndPlayerMessage::appendEncoded( std::string & say_text ) const
{
    if ( ! fitsSayText( say_text, length(), "GoalieAndPlayerMessage" ) )
    {
        return false;
    }

    if ( ! isGoalieInRange( M_goalie_pos ) )
    {
        debugLog.addText( Logger::SENSOR, "GoalieAndPlayerMessage. over the position range : (%.1f %.1f)",
                          M_goalie_pos.x, M_goalie_pos.y );
        return false;
    }

    // The number must be 1-22, since it enters the value as number-1 over 22 slots.
    if ( M_player_number < 1 || 22 < M_player_number )
    {
        debugLog.addText( Logger::SENSOR, "GoalieAndPlayerMessage. illegal player number %d", M_player_number );
        return false;
    }

    const Vector2D player_pos = clampPlayerPos( M_player_pos );
    // This grid is finer than playerValue's: 0.555 steps, 191 by 124 points. The clamped limits
    // keep the index within it.
    const int px = quantize( player_pos.x, -52.5, 0.555, 191 );
    const int py = quantize( player_pos.y, -34.0, 0.555, 124 );

    std::int64_t value = goalieValue( M_goalie_pos, M_goalie_body );
    value = value * 22 + ( M_player_number - 1 );
    value = value * 191 + px;
    // The goalie value is extended by number, px and py, in that order, so the goalie part is the
    // most significant.
    value = value * 124 + py;

    std::string msg;
    if ( ! AudioCodec::instance().encodeInt64ToStr( value, PAYLOAD_LENGTH, msg ) || ! isWholePayload( msg ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** GoalieAndPlayerMessage. " << std::endl;
        debugLog.addText( Logger::SENSOR,
                          "GoalieAndPlayerMessage. error! goalie unum=%d (%.2f %.2f) body=%.1f player=%d (%.2f %.2f)",
                          M_goalie_unum, M_goalie_pos.x, M_goalie_pos.y, M_goalie_body.degree(), M_player_number,
                          M_player_pos.x, M_player_pos.y );
        return false;
    }

    debugLog.addText( Logger::SENSOR,
                      "GoalieAndPlayerMessage. success! goalie=%d (%.2f %.2f) x=%f y=%f"
                      " player num=%d (%.2f %.2f) -> [%s]",
                      M_goalie_unum, M_goalie_pos.x, M_goalie_pos.y, M_goalie_pos.x - 37.0, M_goalie_pos.y + 20.0,
                      M_player_number, player_pos.x + 52.5, player_pos.y + 34.0, msg.c_str() );
    say_text += header();
    say_text += msg;
    return true;
}

std::ostream &
GoalieAndPlayerMessage::printTag( std::ostream & os ) const
{
    os << "[Goalie:";
    // Player numbers print as T_ or O_ labels.
    printPlayerLabel( os, M_player_number );
    return os << ']';
}

//
// ball and goalie
//

bool
BallGoalieMessage::appendEncoded( std::string & say_text ) const
{
    if ( ! fitsSayText( say_text, length(), "BallGoalieMessage" ) )
    {
        return false;
    }

    // This range is wider than isGoalieInRange: x from 36.5 with no upper test, and |y| up to 20.
    // Larger x is clamped below.
    if ( M_goalie_pos.x < 36.5 || std::fabs( M_goalie_pos.y ) > 20.0 )
    {
        DOVA_SAY_ERROR << " ***ERROR*** BallGoalieMessage. over the position range. "
                       << '(' << M_goalie_pos.x << ", " << M_goalie_pos.y << ')' << std::endl;
        debugLog.addText( Logger::SENSOR, "BallGoalieMessage. over the position range : (%.1f %.1f)",
                          M_goalie_pos.x, M_goalie_pos.y );
        return false;
    }

    const ServerParam & SP = ServerParam::instance();
    // The top speed is ballSpeedMax times ballDecay. For example, a max_speed of 3.15 gives a step
    // of 0.1.
    const double max_speed = SP.ballSpeedMax() * SP.ballDecay();
    const double vel_step = 2.0 * max_speed / 63.0;

    // Ball positions use a 0.1 grid. x 52.5 gives d 1050, which is limited to index 1049.
    const int bx = quantize( clampValue( M_ball_pos.x, -52.5, 52.5 ), -52.5, 0.1, 1050 );
    const int by = quantize( clampValue( M_ball_pos.y, -34.0, 34.0 ), -34.0, 0.1, 680 );

    int vx = 0;
    int vy = 0;
    // A valid velocity is clamped to plus or minus max_speed and then quantized on the 63-point
    // grid.
    if ( M_ball_vel.isValid() )
    {
        vx = quantize( clampValue( M_ball_vel.x, -max_speed, max_speed ), -max_speed, vel_step, 63 );
        vy = quantize( clampValue( M_ball_vel.y, -max_speed, max_speed ), -max_speed, vel_step, 63 );
    }
    else
    {
        // an unknown velocity is sent as the grid point nearest rest, not as
        // a ball at full speed
        vx = vy = quantize( 0.0, -max_speed, vel_step, 63 );
    }

    // The goalie grid starts at 36.5 with 160 points of 0.1, so x above 52.4 maps to the last
    // index.
    const int gx = quantize( clampValue( M_goalie_pos.x, 36.5, 52.5 ), 36.5, 0.1, 160 );
    const int gy = quantize( clampValue( M_goalie_pos.y, -20.0, 20.0 ), -20.0, 0.1, 400 );
    const int ib = quantize( M_goalie_body.degree(), -180.0, 1.0, 360 );

    // Mixed radix with bx most significant, followed by by, vx, vy, gx, gy and the body index.
    std::int64_t value = bx;
    value = value * 680 + by;
    value = value * 63 + vx;
    value = value * 63 + vy;
    value = value * 160 + gx;
    value = value * 400 + gy;
    value = value * 360 + ib;

    std::string msg;
    if ( ! AudioCodec::instance().encodeInt64ToStr( value, PAYLOAD_LENGTH, msg ) || ! isWholePayload( msg ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** BallGoalieMessage. " << std::endl;
        debugLog.addText( Logger::SENSOR,
                          "BallGoalieMessage. error! bpos(%.1f %.1f) bvel(%.1f %.1f) gpos=(%.1f %.1f) gbody=%.1f",
                          M_ball_pos.x, M_ball_pos.y, M_ball_vel.x, M_ball_vel.y, M_goalie_pos.x, M_goalie_pos.y,
                          M_goalie_body.degree() );
        return false;
    }

    debugLog.addText( Logger::SENSOR,
                      "BallGoalieMessage. success!. bpos=(%.1f %.1f) bvel(%.1f %.1f) gpos(%.1f %.1f) gbody %.1f -> [%s]",
                      M_ball_pos.x, M_ball_pos.y, M_ball_vel.x, M_ball_vel.y, M_goalie_pos.x, M_goalie_pos.y,
                      M_goalie_body.degree(), msg.c_str() );
    say_text += header();
    say_text += msg;
    return true;
}

std::ostream &
BallGoalieMessage::printTag( std::ostream & os ) const
{
    // The tag carries no values.
    return os << "[BallGoalie]";
}

//
// offside line
//

bool
OffsideLineMessage::appendEncoded( std::string & say_text ) const
{
    // A line below 10 is never sent. The test comes before the size check, so this case logs
    // nothing.
    if ( M_offside_line_x < 10.0 )
    {
        return false;
    }

    if ( ! fitsSayText( say_text, length(), "OffsideLineMessage" ) )
    {
        return false;
    }

    // Maps [10, 52] to [0, 1], and x above 52 counts as 52. For example, x 31 gives 21/42 = 0.5.
    const double rate = ( std::min( M_offside_line_x, 52.0 ) - 10.0 ) / 42.0;
    const char c = AudioCodec::instance().encodePercentageToChar( rate );
    // The codec returns '\0' when it cannot encode the rate.
    if ( c == '\0' )
    {
        DOVA_SAY_ERROR << " ***ERROR*** OffsideLineMessage. value = " << M_offside_line_x << std::endl;
        debugLog.addText( Logger::SENSOR, "OffsideLineMessage. error! real_x=%.1f, rate=%.3f",
                          M_offside_line_x, rate );
        return false;
    }

    debugLog.addText( Logger::SENSOR, "OffsideLineMessage. success! x=%.1f rate=%.3f [%c]",
                      M_offside_line_x, rate, c );
    say_text += header();
    say_text += c;
    return true;
}

std::ostream &
OffsideLineMessage::printTag( std::ostream & os ) const
{
    // The tag shows x rounded to a tenth.
    return os << "[OffsideLine:" << roundTenth( M_offside_line_x ) << ']';
}

//
// defense line
//

bool
DefenseLineMessage::appendEncoded( std::string & say_text ) const
{
    // Only lines at -10 or lower are sent, and this check also comes before the size test.
    if ( M_defense_line_x > -10.0 )
    {
        return false;
    }

    if ( ! fitsSayText( say_text, length(), "DefenseLineMessage" ) )
    {
        return false;
    }

    // Maps [-52, -10] to [0, 1], with lower x counting as -52. For example, -31 gives 0.5 and -10
    // gives 1.0.
    const double rate = ( std::max( M_defense_line_x, -52.0 ) + 52.0 ) / 42.0;
    const char c = AudioCodec::instance().encodePercentageToChar( rate );
    if ( c == '\0' )
    {
        DOVA_SAY_ERROR << " ***ERROR*** DefenseLineMessage. value = " << M_defense_line_x << std::endl;
        debugLog.addText( Logger::SENSOR, "DefenseLineMessage. error! x=%.1f, rate=%.3f", M_defense_line_x, rate );
        return false;
    }

    debugLog.addText( Logger::SENSOR, "DefenseLineMessage. success! x=%.1f rate=%.3f -> [%c]",
                      M_defense_line_x, rate, c );
    say_text += header();
    say_text += c;
    return true;
}

std::ostream &
DefenseLineMessage::printTag( std::ostream & os ) const
{
    return os << "[DefenseLine:" << roundTenth( M_defense_line_x ) << ']';
}

//
// wait request
//

bool
WaitRequestMessage::appendEncoded( std::string & say_text ) const
{
    if ( ! fitsSayText( say_text, length(), "WaitRequestMessage" ) )
    {
        return false;
    }

    // The request has no payload: the header alone carries it.
    debugLog.addText( Logger::SENSOR, "WaitRequestMessage. success! [w]" );
    say_text += header();
    return true;
}

std::ostream &
WaitRequestMessage::printTag( std::ostream & os ) const
{
    return os << "[Wait]";
}

//
// pass request
//

bool
PassRequestMessage::appendEncoded( std::string & say_text ) const
{
    if ( ! fitsSayText( say_text, length(), "PassRequestMessage" ) )
    {
        return false;
    }

    std::string msg;
    // The target is encoded by the codec and must fill the payload exactly.
    if ( ! AudioCodec::encodeTargetPosToStr3( M_target_point, msg ) || ! isWholePayload( msg ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** PassRequestMessage. "
                       << "Failed to encode a pass request message. dash_target="
                       << '(' << M_target_point.x << ", " << M_target_point.y << ')' << std::endl;
        debugLog.addText( Logger::SENSOR, "PassRequestMessage. error!. dash_target=(%.1f %.1f)",
                          M_target_point.x, M_target_point.y );
        return false;
    }

    debugLog.addText( Logger::SENSOR, "PassRequestMessage. success!. dash_target=(%.1f %.1f) -> [%s]",
                      M_target_point.x, M_target_point.y, msg.c_str() );
    say_text += header();
    say_text += msg;
    return true;
}

std::ostream &
PassRequestMessage::printTag( std::ostream & os ) const
{
    // Both coordinates print rounded to a tenth.
    return os << "[HeyPass (" << roundTenth( M_target_point.x ) << ',' << roundTenth( M_target_point.y ) << ")]";
}

//
// stamina
//

bool
StaminaMessage::appendEncoded( std::string & say_text ) const
{
    if ( ! fitsSayText( say_text, length(), "StaminaMessage" ) )
    {
        return false;
    }

    // The rate is not clamped here, so whether values outside [0, 1] encode is up to the codec.
    // '\0' means failure.
    const double rate = M_stamina / ServerParam::instance().staminaMax();
    const char c = AudioCodec::instance().encodePercentageToChar( rate );
    if ( c == '\0' )
    {
        DOVA_SAY_ERROR << " ***ERROR*** Say_Stamina. value = " << M_stamina << std::endl;
        debugLog.addText( Logger::SENSOR, "StaminaMessage. error! value= %.1f", M_stamina );
        return false;
    }

    debugLog.addText( Logger::SENSOR, "StaminaMessage. success! value= %.1f", M_stamina );
    say_text += header();
    say_text += c;
    return true;
}

std::ostream &
StaminaMessage::printTag( std::ostream & os ) const
{
    return os << "[Stamina]";
}

//
// recovery
//

bool
RecoveryMessage::appendEncoded( std::string & say_text ) const
{
    if ( ! fitsSayText( say_text, length(), "RecoveryMessage" ) )
    {
        return false;
    }

    const ServerParam & SP = ServerParam::instance();
    // recoverMin maps to 0 and recoverInit to 1. For example, with min 0.5 and init 1.0, a
    // recovery of 0.75 gives 0.5.
    const double rate = ( M_recovery - SP.recoverMin() ) / ( SP.recoverInit() - SP.recoverMin() );
    const char c = AudioCodec::instance().encodePercentageToChar( rate );
    if ( c == '\0' )
    {
        DOVA_SAY_ERROR << " ***ERROR*** RecoveryMessage. value = " << M_recovery << std::endl;
        debugLog.addText( Logger::SENSOR, "RecoveryMessage: error!. value = %.1f. rate = %.3f", M_recovery, rate );
        return false;
    }

    debugLog.addText( Logger::SENSOR, "RecoveryMessage: success!. value = %.1f. rate = %.3f", M_recovery, rate );
    say_text += header();
    say_text += c;
    return true;
}

std::ostream &
RecoveryMessage::printTag( std::ostream & os ) const
{
    return os << "[Recovery]";
}

//
// dribble
//

bool
DribbleMessage::appendEncoded( std::string & say_text ) const
{
    if ( ! fitsSayText( say_text, length(), "DribbleMessage" ) )
    {
        return false;
    }

    // The target is clamped to the pitch and put on a 0.5 grid of 211 by 136 points. y 34.0 gives
    // d 136, which is limited to 135.
    const double x = clampValue( M_target_point.x, -52.5, 52.5 );
    const double y = clampValue( M_target_point.y, -34.0, 34.0 );
    const int ix = quantize( x, -52.5, 0.5, 211 );
    const int iy = quantize( y, -34.0, 0.5, 136 );
    // The queue count is clamped to 1-10 and stored as 0-9.
    const int count = M_queue_count < 1 ? 1 : M_queue_count > 10 ? 10
                                                                 : M_queue_count;

    // For example, target (0, 0) with count 3 gives ix 105 and iy 68, so the value is
    // (105*136+68)*10+2 = 143482.
    const std::int64_t value = ( static_cast<std::int64_t>( ix ) * 136 + iy ) * 10 + ( count - 1 );

    std::string msg;
    if ( ! AudioCodec::instance().encodeInt64ToStr( value, PAYLOAD_LENGTH, msg ) || ! isWholePayload( msg ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** DribbleMessage. target="
                       << '(' << M_target_point.x << ", " << M_target_point.y << ')' << std::endl;
        debugLog.addText( Logger::SENSOR, "DribbleMessage. error!. pos=(%.1f %.1f) count=%d, message_length=%d",
                          M_target_point.x, M_target_point.y, M_queue_count, static_cast<int>( msg.length() ) );
        return false;
    }

    debugLog.addText( Logger::SENSOR, "DribbleMessage. success!. pos=(%.1f %.1f) count=%d -> [%s]",
                      M_target_point.x, M_target_point.y, M_queue_count, msg.c_str() );
    say_text += header();
    say_text += msg;
    return true;
}

std::ostream &
DribbleMessage::printTag( std::ostream & os ) const
{
    // The tag prints the queue count before clamping.
    return os << "[Dribble:" << M_queue_count << ']';
}

//
// one player
//

bool
OnePlayerMessage::appendEncoded( std::string & say_text ) const
{
    if ( ! fitsSayText( say_text, length(), "OnePlayerMessage" ) )
    {
        return false;
    }

    // Checked here because playerValue assumes a number from 1 to 22.
    if ( M_unum < 1 || 22 < M_unum )
    {
        DOVA_SAY_ERROR << " ***ERROR*** OnePlayerMessage. illegal unum = " << M_unum << std::endl;
        debugLog.addText( Logger::SENSOR, "OnePlayerMessage. illegal unum = %d", M_unum );
        return false;
    }

    std::string msg;
    // The single player value is encoded into PAYLOAD_LENGTH characters.
    if ( ! AudioCodec::instance().encodeInt64ToStr( playerValue( M_unum, M_player_pos ), PAYLOAD_LENGTH, msg ) || ! isWholePayload( msg ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** OnePlayerMessage. " << std::endl;
        debugLog.addText( Logger::SENSOR, "OnePlayerMessage. error! unum=%d pos=(%.1f %.1f)",
                          M_unum, M_player_pos.x, M_player_pos.y );
        return false;
    }

    debugLog.addText( Logger::SENSOR, "OnePlayerMessage. success!. unum = %d pos=(%.1f %.1f) -> [%s]",
                      M_unum, M_player_pos.x, M_player_pos.y, msg.c_str() );
    say_text += header();
    say_text += msg;
    return true;
}

std::ostream &
OnePlayerMessage::printTag( std::ostream & os ) const
{
    os << "[1Player:";
    printPlayerLabel( os, M_unum );
    return os << ']';
}

//
// two players
//

namespace {

// The two and three player kinds: the player values as one number, the
// positions logged with the given number of decimals.
template <std::size_t N>
bool
appendPlayers( std::string & say_text, const SayMessage & message, const char * class_name,
               const int ( &unum )[N], const Vector2D ( &pos )[N], int decimals )
{
    if ( ! fitsSayText( say_text, message.length(), class_name ) )
    {
        return false;
    }

    // Every number is checked before any value is built, so a bad second or third player rejects
    // the whole message.
    for ( const int u : unum )
    {
        if ( u < 1 || 22 < u )
        {
            DOVA_SAY_ERROR << " ***ERROR*** " << class_name << ". illegal unum = " << u << std::endl;
            debugLog.addText( Logger::SENSOR, "%s. illegal unum = %d", class_name, u );
            return false;
        }
    }

    std::int64_t value = 0;
    for ( std::size_t i = 0; i < N; ++i )
    {
        // The first player is the most significant. Two players stay below about 1.6e11 and three
        // below about 6.6e16, both within int64.
        value = value * PLAYER_VALUE_COUNT + playerValue( unum[i], pos[i] );
    }

    // The payload takes all but one character of the kind's length.
    const int digits = message.length() - 1;
    std::string msg;
    // The codec must succeed and return exactly that many characters.
    if ( ! AudioCodec::instance().encodeInt64ToStr( value, digits, msg ) || msg.length() != static_cast<std::size_t>( digits ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** " << class_name << ". " << std::endl;
        for ( std::size_t i = 0; i < N; ++i )
        {
            debugLog.addText( Logger::SENSOR, "%s. error! unum=%d pos=(%.*f %.*f)",
                              class_name, unum[i], decimals, pos[i].x, decimals, pos[i].y );
        }
        return false;
    }

    for ( std::size_t i = 0; i < N; ++i )
    {
        debugLog.addText( Logger::SENSOR, "%s. success!. unum=%d pos=(%.*f %.*f)",
                          class_name, unum[i], decimals, pos[i].x, decimals, pos[i].y );
    }
    debugLog.addText( Logger::SENSOR, "--> [%s]", msg.c_str() );
    say_text += message.header();
    say_text += msg;
    return true;
}

}  // namespace

bool
TwoPlayerMessage::appendEncoded( std::string & say_text ) const
{
    // Two players, with positions logged to one decimal.
    return appendPlayers( say_text, *this, "TwoPlayerMessage", M_unum, M_player_pos, 1 );
}

std::ostream &
TwoPlayerMessage::printTag( std::ostream & os ) const
{
    os << "[2Player:";
    printPlayerLabel( os, M_unum[0] );
    os << '|';
    printPlayerLabel( os, M_unum[1] );
    return os << ']';
}

//
// three players
//

bool
ThreePlayerMessage::appendEncoded( std::string & say_text ) const
{
    // Three players, with positions logged to two decimals.
    return appendPlayers( say_text, *this, "ThreePlayerMessage", M_unum, M_player_pos, 2 );
}

std::ostream &
ThreePlayerMessage::printTag( std::ostream & os ) const
{
    os << "[3Player:";
    printPlayerLabel( os, M_unum[0] );
    os << '|';
    printPlayerLabel( os, M_unum[1] );
    os << '|';
    printPlayerLabel( os, M_unum[2] );
    return os << ']';
}

//
// self
//

bool
SelfMessage::appendEncoded( std::string & say_text ) const
{
    if ( ! fitsSayText( say_text, length(), "SelfMessage" ) )
    {
        return false;
    }

    // Self position uses a 0.4 grid of 264 by 171 points. The body uses 60 steps of 6 degrees.
    const int sx = quantize( clampValue( M_self_pos.x, -52.5, 52.5 ), -52.5, 0.4, 264 );
    const int sy = quantize( clampValue( M_self_pos.y, -34.0, 34.0 ), -34.0, 0.4, 171 );
    const int sb = quantize( M_self_body.degree(), -180.0, 6.0, 60 );
    const double rate = clampValue( M_stamina / ServerParam::instance().staminaMax(), 0.0, 1.0 );
    // The stamina rate is clamped to [0, 1] and sent in tenths, 0-10. For example, 0.73 gives
    // index 7.
    const int ss = quantize( rate * 10.0, 0.0, 1.0, 11 );

    // Mixed radix of sx, sy, body and stamina, staying below 29,795,040.
    const std::int64_t value = ( ( static_cast<std::int64_t>( sx ) * 171 + sy ) * 60 + sb ) * 11 + ss;

    std::string msg;
    if ( ! AudioCodec::instance().encodeInt64ToStr( value, PAYLOAD_LENGTH, msg ) || ! isWholePayload( msg ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** SelfMessage. " << std::endl;
        debugLog.addText( Logger::SENSOR, "SelfMessage. error! pos=(%.1f %.1f) body=%.1f stamina=%f",
                          M_self_pos.x, M_self_pos.y, M_self_body.degree(), M_stamina );
        return false;
    }

    debugLog.addText( Logger::SENSOR, "SelfMessage. success!. pos=(%.1f %.1f) body=%.1f stamina_rate=%f-> [%s]",
                      M_self_pos.x, M_self_pos.y, M_self_body.degree(), rate, msg.c_str() );
    say_text += header();
    say_text += msg;
    return true;
}

std::ostream &
SelfMessage::printTag( std::ostream & os ) const
{
    return os << "[Self]";
}

//
// teammate and opponent
//

namespace {

std::int64_t
playerWithBodyValue( int unum, const Vector2D & pos, const AngleDeg & body )
{
    // The position is clamped to the pitch and put on a 0.7 grid of 151 by 98 points. The body
    // uses 180 steps of 2 degrees.
    const Vector2D p = clampPlayerPos( pos );
    const int tx = quantize( p.x, -52.5, 0.7, 151 );
    const int ty = quantize( p.y, -34.0, 0.7, 98 );
    const int tb = quantize( body.degree(), -180.0, 2.0, 180 );
    // The number enters as unum-1, so its range is 0-10.
    return ( ( static_cast<std::int64_t>( unum - 1 ) * 151 + tx ) * 98 + ty ) * 180 + tb;
}

// The teammate and opponent kinds: a number 1-11 of the side, a position and a body.
bool
appendPlayerWithBody( std::string & say_text, const SayMessage & message, const char * class_name,
                      int unum, const Vector2D & pos, const AngleDeg & body )
{
    if ( ! fitsSayText( say_text, message.length(), class_name ) )
    {
        return false;
    }

    // Numbers here count within one side, 1-11, unlike the 1-22 used by the other player kinds.
    if ( unum < 1 || 11 < unum )
    {
        DOVA_SAY_ERROR << " ***ERROR*** " << class_name << ". illegal unum = " << unum << std::endl;
        debugLog.addText( Logger::SENSOR, "%s. illegal unum = %d", class_name, unum );
        return false;
    }

    std::string msg;
    // The payload length comes from the calling kind's length minus one and is checked exactly.
    if ( ! AudioCodec::instance().encodeInt64ToStr( playerWithBodyValue( unum, pos, body ), message.length() - 1, msg )
         || msg.length() != static_cast<std::size_t>( message.length() - 1 ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** " << class_name << ". " << std::endl;
        debugLog.addText( Logger::SENSOR, "%s. error! unum=%d pos=(%.1f %.1f) body=%.1f",
                          class_name, unum, pos.x, pos.y, body.degree() );
        return false;
    }

    debugLog.addText( Logger::SENSOR, "%s. success!. unum = %d pos=(%.1f %.1f) body=%.1f -> [%s]",
                      class_name, unum, pos.x, pos.y, body.degree(), msg.c_str() );
    say_text += message.header();
    say_text += msg;
    return true;
}

}  // namespace

bool
TeammateMessage::appendEncoded( std::string & say_text ) const
{
    // Shares the encoding with OpponentMessage.
    return appendPlayerWithBody( say_text, *this, "TeammateMessage", M_unum, M_player_pos, M_player_body );
}

std::ostream &
TeammateMessage::printTag( std::ostream & os ) const
{
    return os << "[Teammate:" << M_unum << ']';
}

bool
OpponentMessage::appendEncoded( std::string & say_text ) const
{
    // Same helper as TeammateMessage.
    return appendPlayerWithBody( say_text, *this, "OpponentMessage", M_unum, M_player_pos, M_player_body );
}

std::ostream &
OpponentMessage::printTag( std::ostream & os ) const
{
    return os << "[Opponent:" << M_unum << ']';
}

//
// ball and player
//

bool
BallPlayerMessage::appendEncoded( std::string & say_text ) const
{
    if ( ! fitsSayText( say_text, length(), "BallPlayerMessage" ) )
    {
        return false;
    }

    if ( M_unum < 1 || 22 < M_unum )
    {
        DOVA_SAY_ERROR << " ***ERROR*** BallPlayerMessage. illegal unum = " << M_unum << std::endl;
        debugLog.addText( Logger::SENSOR, "BallPlayerMessage. illegal unum = %d", M_unum );
        return false;
    }

    std::string msg;
    // The ball part must have exactly the first width of the BALL_PLAYER layout before the player
    // part is added.
    if ( ! AudioCodec::encodeBallStateToStr5( M_ball_pos, M_ball_vel, msg )
         || msg.length() != static_cast<std::size_t>( say_kind::BALL_PLAYER.widths[0] ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** BallPlayerMessage. " << std::endl;
        debugLog.addText( Logger::SENSOR, "BallPlayerMessage. ball encode error! pos=(%.1f %.1f) vel=(%.1f %.1f)",
                          M_ball_pos.x, M_ball_pos.y, M_ball_vel.x, M_ball_vel.y );
        return false;
    }

    // The player is on a 1-metre grid of 106 by 69 points, with the body in 2-degree steps.
    const Vector2D p = clampPlayerPos( M_player_pos );
    const int bx = quantize( p.x, -52.5, 1.0, 106 );
    const int by = quantize( p.y, -34.0, 1.0, 69 );
    const int bb = quantize( M_player_body.degree(), -180.0, 2.0, 180 );
    // Mixed radix of number-1 (0-21), x, y and body.
    const std::int64_t value = ( ( static_cast<std::int64_t>( M_unum - 1 ) * 106 + bx ) * 69 + by ) * 180 + bb;

    // The player part is encoded into the same msg with the second width. isWholePayload then
    // checks the combined payload.
    if ( ! AudioCodec::instance().encodeInt64ToStr( value, say_kind::BALL_PLAYER.widths[1], msg ) || ! isWholePayload( msg ) )
    {
        DOVA_SAY_ERROR << " ***ERROR*** BallPlayerMessage. " << std::endl;
        debugLog.addText( Logger::SENSOR, "BallPlayerMessage. player encode error! unum=%d pos=(%.1f %.1f) body=%.1f",
                          M_unum, M_player_pos.x, M_player_pos.y, M_player_body.degree() );
        return false;
    }

    debugLog.addText( Logger::SENSOR,
                      "BallPlayerMessage. success!. bpos(%.1f %.1f) bvel(%.1f %.1f)"
                      " unum=%d ppos(%.1f %.1f) pbody=%.1f -> [%s]",
                      M_ball_pos.x, M_ball_pos.y, M_ball_vel.x, M_ball_vel.y, M_unum, M_player_pos.x,
                      M_player_pos.y, M_player_body.degree(), msg.c_str() );
    say_text += header();
    say_text += msg;
    return true;
}

std::ostream &
BallPlayerMessage::printTag( std::ostream & os ) const
{
    os << "[BallPlayer:";
    // The tag shows the player's T_ or O_ label.
    printPlayerLabel( os, M_unum );
    return os << ']';
}

}  // namespace dova
