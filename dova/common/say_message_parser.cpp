// The decoders of the say-message kinds, one class per kind
#include <dova/common/say_message_parser.h>

#include <dova/common/audio_codec.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>

namespace dova {

namespace {

// Whether text holds at least n characters before its end; reads no further.
inline bool
hasLength( const char * text, int n )
{
    // Walks at most n characters and stops at the first terminator, so a short text is never read
    // past its end; for example "b12" with n = 6 returns false at i = 3.
    for ( int i = 0; i < n; ++i )
    {
        if ( text[i] == '\0' )
        {
            return false;
        }
    }
    return true;
}

inline int
textLength( const char * text )
{
    // Used only for the " len = " part of a cut report.
    return static_cast<int>( std::strlen( text ) );
}

// payload field i of a message of the kind
inline std::string
field( const char * text, const SayMessageKind & kind, const int i )
{
    // Copies exactly widths[i] characters from offset(i). For PASS, field 1 starts at 1 + 4 = 5
    // and takes 5 characters. Callers run this only after enterFrame has confirmed kind.length()
    // characters, so the copy stays inside the text.
    return std::string( text + kind.offset( i ), static_cast<std::size_t>( kind.widths[i] ) );
}

inline bool
startsWith( const char * text, char header )
{
    // A null text counts as "not of the kind", so every parser returns 0 for it without reading
    // it.
    return text && *text == header;
}

// The goalie as the goalie kinds send it; value keeps the higher digits.
void
decodeGoalie( std::int64_t & value, Vector2D * pos, AngleDeg * body )
{
    // Reads the goalie as mixed-radix digits, lowest first: body in 360 one-degree steps from
    // -180, y in 400 steps of 0.1 from -20, x in 160 steps of 0.1 from 37. For example 1512180
    // gives ib = 180 (body 0), then 4200 gives iy = 200 (y 0), then 10 gives ix = 10 (x 38).
    const int ib = static_cast<int>( value % 360 );
    // value is taken by reference and divided down in place. On return it holds the original
    // divided by 360 * 400 * 160 = 23,040,000, that is, whatever was packed above the goalie.
    value /= 360;
    const int iy = static_cast<int>( value % 400 );
    value /= 400;
    const int ix = static_cast<int>( value % 160 );
    value /= 160;
    *pos = Vector2D( 37.0 + ix * 0.1, -20.0 + iy * 0.1 );
    *body = AngleDeg( ib - 180.0 );
}

// One player value of the one, two and three player kinds.
void
decodePlayerValue( std::int64_t value, int * number, Vector2D * pos )
{
    // Digits, lowest first: y in 109 steps, x in 168 steps, number in 22 (18312 = 109 * 168), with
    // a 0.63 m grid from the corner (-52.5, -34). Example: 60440 gives py = 54 (y 0.02), px = 50
    // (x -21.0) and number 3 % 22 + 1 = 4.
    const int py = static_cast<int>( value % 109 );
    const int px = static_cast<int>( ( value / 109 ) % 168 );
    *number = static_cast<int>( ( value / 18312 ) % 22 ) + 1;
    *pos = Vector2D( -52.5 + px * 0.63, -34.0 + py * 0.63 );
}

// 402,864 distinct values of one player. The two and three player kinds stack players as digits of
// this base, so each player is recovered with % and / by it.
constexpr std::int64_t PLAYER_VALUE_COUNT = 22 * 168 * 109;

// What a parser reports of a message cut short: "<who><where><what><text>]",
// with " len = <n>" when asked, and the log line when there is one.
struct CutReport {
    // Suppresses only the stderr report; the log line below is controlled separately by `log`.
    const char * who;  //!< nullptr: a cut message goes unreported
    const char * where;
    const char * what;
    bool with_length;
    // Passed to debugLog as the format, with the whole text (header included) as its one argument.
    const char * log;  //!< a format with one %s for the text; may be nullptr
};

/*
  The frame every parser enters first: 0 when the text is not of the kind,
  -1 after the reports when it is shorter than the kind, 1 otherwise.
*/
int
enterFrame( const char * text, const SayMessageKind & kind, const CutReport & cut )
{
    // A wrong header, or a null text, returns 0 with nothing printed or logged.
    if ( ! startsWith( text, kind.header ) )
    {
        return 0;
    }

    // The text must hold the header plus both payload widths; a PASS message, for example, needs 1
    // + 4 + 5 = 10 characters.
    if ( ! hasLength( text, kind.length() ) )
    {
        // Printed as who, where, what, the full text, then "]"; the length is appended only when
        // with_length is set.
        if ( cut.who )
        {
            std::cerr << cut.who << cut.where << cut.what << text << "]";
            if ( cut.with_length )
            {
                std::cerr << " len = " << textLength( text );
            }
            std::cerr << std::endl;
        }
        if ( cut.log )
        {
            debugLog.addText( Logger::SENSOR, cut.log, text );
        }
        // -1 separates "of this kind but unusable" from 0, "not of this kind". Every parser below
        // passes both values back unchanged.
        return -1;
    }

    return 1;
}

/*
  The frame of the kinds whose payload is one rate character: 0 when the
  text is not of the kind, -1 after the reports when it is cut or its
  character is no rate, 1 with the rate (0 to 1) otherwise. A refused
  character is reported as `refused`, followed by the payload and "]" when
  that text ends with "[", and logged like a cut message.
*/
int
readRatePayload( const char * text, const SayMessageKind & kind, const CutReport & cut, const char * refused,
                 double * rate )
{
    // Passes 0 and -1 through with the same meaning as from enterFrame; the rate is read only
    // after the length check has passed.
    const int frame = enterFrame( text, kind, cut );
    if ( frame <= 0 )
    {
        return frame;
    }

    *rate = AudioCodec::instance().decodeCharToPercentage( text[kind.offset( 0 )] );
    // Anything below 0 is refused, and anything above 1 is refused only past 1.00001. The rate
    // written to *rate stays written even when refused.
    if ( *rate < 0.0 || 1.00001 < *rate )
    {
        if ( refused )
        {
            std::cerr << refused;
            // Callers whose refusal text ends in "[" get the payload and a closing "]" appended
            // (stamina, recovery). The offside text does not end in "[", so it is printed alone,
            // and a null `refused` prints nothing.
            if ( refused[std::strlen( refused ) - 1] == '[' )
            {
                std::cerr << text + 1 << "]";
            }
            std::cerr << std::endl;
        }
        // Unlike enterFrame's cut log, this logs the text without its header character.
        debugLog.addText( Logger::SENSOR, cut.log, text + 1 );
        return -1;
    }

    return 1;
}

/*
  The frame of the kinds whose payload is one integer: 0 when the text is
  not of the kind, -1 after the reports when it is cut or does not decode,
  1 with the value otherwise. The parser is the one the cut report names.
*/
int
readIntegerPayload( const char * text, const SayMessageKind & kind, const CutReport & cut, const char * info,
                    std::int64_t * value )
{
    const int frame = enterFrame( text, kind, cut );
    if ( frame <= 0 )
    {
        return frame;
    }

    // Decodes the whole first field, all widths[0] characters, as one integer. The parser then
    // splits that integer into its digits by the radices of its kind.
    if ( ! AudioCodec::instance().decodeStrToInt64( field( text, kind, 0 ), value ) )
    {
        // The failure report is built from cut.who whatever cut.who's own setting for cut
        // messages.
        std::cerr << cut.who << "::parse()"
                  << " Failed to parse [" << text + 1 << "]" << std::endl;
        debugLog.addText( Logger::SENSOR, "%s: Failed to decode %s [%s]", cut.who, info, text + 1 );
        return -1;
    }

    return 1;
}

// the same with the plain report of a cut message
int
readIntegerPayload( const char * text, const SayMessageKind & kind, const char * parser, const char * info,
                    std::int64_t * value )
{
    // The common case: the cut report names the parser with "::parse()" and " Illegal message [",
    // shows the length, and writes no log line.
    return readIntegerPayload( text, kind, { parser, "::parse()", " Illegal message [", true, nullptr }, info, value );
}

}  // namespace

//
// ball
//

int
BallMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    // A cut ball message is printed without its length but is logged.
    const int frame = enterFrame( text, say_kind::BALL,
                                  { "***ERROR*** BallMessageParser", "::parse()", " Illegal ball message [", false, "BallMessageParser: Illegal ball info [%s]" } );
    if ( frame <= 0 )
    {
        return frame;
    }

    Vector2D pos;
    Vector2D vel;
    // The one 5-character field yields both position and velocity.
    if ( ! AudioCodec::decodeStr5ToBallState( field( text, say_kind::BALL, 0 ), &pos, &vel ) )
    {
        std::cerr << "***ERROR*** BallMessageParser::parse()"
                  << " Failed to decode ball [" << text + 1 << "]" << std::endl;
        debugLog.addText( Logger::SENSOR, "BallMessageParser: Failed to decode Ball Info [%s]", text + 1 );
        return -1;
    }

    debugLog.addText( Logger::SENSOR, "BallMessageParser::parse() success! pos(%.1f %.1f) vel(%.1f %.1f)",
                      pos.x, pos.y, vel.x, vel.y );
    // Memory is updated only after every check has passed; a refused message leaves it untouched.
    M_memory->setBall( sender, pos, vel, current );
    // The positive return marks success; 0 and -1 come only from the returns above.
    return LENGTH;
}

//
// pass
//

int
PassMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    // The receiver field and the ball field must both be present (10 characters) before either is
    // decoded.
    const int frame = enterFrame( text, say_kind::PASS,
                                  { "PassMessageParser", "::parse()", " Illegal pass pass message [", true, "PassMessageParser Failed to decode Pass Info [%s]" } );
    if ( frame <= 0 )
    {
        return frame;
    }

    // The first 4 characters carry both the receiver's number and the point where it should
    // receive.
    int receiver = 0;
    Vector2D receive_pos;
    if ( ! AudioCodec::decodeStr4ToPlayerPos( field( text, say_kind::PASS, 0 ), &receiver, &receive_pos ) )
    {
        std::cerr << "PassMessageParser::parse()"
                  << " Failed to parse [" << text + 1 << "]" << std::endl;
        debugLog.addText( Logger::SENSOR, "PassMessageParser: Failed to decode Pass Info [%s]", text + 1 );
        return -1;
    }

    // four bits can say 0 and 12-15; readers index teammates with it
    if ( receiver < 1 || 11 < receiver )
    {
        // A receiver outside 1-11 aborts the whole message, so the ball part is not stored either.
        std::cerr << "PassMessageParser::parse()"
                  << " Illegal receiver " << receiver << " [" << text + 1 << "]" << std::endl;
        debugLog.addText( Logger::SENSOR, "PassMessageParser: Failed to decode Pass Info [%s]", text + 1 );
        return -1;
    }

    Vector2D ball_pos;
    Vector2D ball_vel;
    // The ball state sits in the second field, starting at offset 5.
    if ( ! AudioCodec::decodeStr5ToBallState( field( text, say_kind::PASS, 1 ), &ball_pos, &ball_vel ) )
    {
        std::cerr << "***ERROR*** PassMessageParser::parse()"
                  << " Failed to decode ball [" << text + say_kind::PASS.offset( 1 ) << "]" << std::endl;
        // Both reports show only the ball field (from offset 1 on), not the receiver part.
        debugLog.addText( Logger::SENSOR, "PassMessageParser: Failed to decode Ball Info [%s]",
                          text + say_kind::PASS.offset( 1 ) );
        return -1;
    }

    debugLog.addText( Logger::SENSOR,
                      "PassMessageParser::parse() success! receiver %d recv_pos(%.1f %.1f)"
                      " bpos(%.1f %.1f) bvel(%.1f %.1f)",
                      receiver, receive_pos.x, receive_pos.y, ball_pos.x, ball_pos.y, ball_vel.x, ball_vel.y );
    // The pass is recorded before the ball, with the same sender and time.
    M_memory->setPass( sender, receiver, receive_pos, current );
    M_memory->setBall( sender, ball_pos, ball_vel, current );
    return LENGTH;
}

//
// intercept
//

int
InterceptMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    // A cut intercept message is logged under the "AudioSensor" prefix.
    const int frame = enterFrame( text, say_kind::INTERCEPT,
                                  { "InterceptMessageParser", "::parse()", " Illegal message = [", false, "AudioSensor: Failed to decode intercept info [%s]" } );
    if ( frame <= 0 )
    {
        return frame;
    }

    const AudioCodec & codec = AudioCodec::instance();

    // One character gives the interceptor number. Only 1-22 is accepted, with 12-22 the opponents
    // as in the kind's description.
    const int number = codec.digitOf( text[say_kind::INTERCEPT.offset( 0 )] );
    if ( number < 1 || 22 < number )
    {
        std::cerr << "InterceptMessageParser::parse() "
                  << " Illegal player number. message = [" << text + 1 << "]" << std::endl;
        debugLog.addText( Logger::SENSOR, "InterceptMessageParser: Failed to decode intercept info [%s]", text + 1 );
        return -1;
    }

    // The second character gives the cycle count; only a negative result from digitOf is refused.
    const int cycle = codec.digitOf( text[say_kind::INTERCEPT.offset( 1 )] );
    if ( cycle < 0 )
    {
        // Printed from text + 2, the cycle character on, unlike the number check above.
        std::cerr << "InterceptMessageParser::parse() "
                  << " Illegal cycle. message = [" << text + 2 << "]" << std::endl;
        debugLog.addText( Logger::SENSOR, "InterceptMessageParser: Failed to decode intercept info [%s]", text + 2 );
        return -1;
    }

    debugLog.addText( Logger::SENSOR, "InterceptMessageParser: success! number=%d cycle=%d", number, cycle );
    M_memory->setIntercept( sender, number, cycle, current );
    return LENGTH;
}

//
// goalie
//

int
GoalieMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    // The goalie parser uses the frame with its own cut report (note "::parse()." and a log line)
    // rather than the plain overload.
    std::int64_t value = 0;
    const int read = readIntegerPayload( text, say_kind::GOALIE,
                                         { "GoalieMessageParser", "::parse().", " Illegal message [", true, "GoalieMessageParser: Failed to decode Goalie Info [%s]" },
                                         "Goalie Info", &value );
    if ( read <= 0 )
    {
        return read;
    }

    Vector2D pos;
    AngleDeg body;
    // The goalie occupies all of this kind's digits, so the quotient left in value is not read.
    decodeGoalie( value, &pos, &body );

    debugLog.addText( Logger::SENSOR, "GoalieMessageParser: success! goalie pos = (%.2f %.2f) body = %.1f",
                      pos.x, pos.y, body.degree() );
    M_memory->setOpponentGoalie( sender, pos, body, current );
    return LENGTH;
}

//
// goalie and player
//

int
GoalieAndPlayerMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    // The same 7-character integer carries one player in its low digits and the goalie above them.
    std::int64_t value = 0;
    const int read = readIntegerPayload( text, say_kind::GOALIE_AND_PLAYER,
                                         { "Goalie1PlayerMessageParser", "::parse().", " Illegal message [", true, "Goalie1PlayerMessageParser: Failed to decode Goalie Info [%s]" },
                                         "Goalie Info", &value );
    if ( read <= 0 )
    {
        return read;
    }

    // Player digits, lowest first: y in 124 steps, x in 191 steps, number in 22. Together they
    // make 124 * 191 * 22 = 521,048 values before the goalie digits begin.
    const int py = static_cast<int>( value % 124 );
    value /= 124;
    const int px = static_cast<int>( value % 191 );
    value /= 191;
    const int number = static_cast<int>( value % 22 ) + 1;
    value /= 22;

    Vector2D goalie_pos;
    AngleDeg goalie_body;
    // After the three divisions above, value holds only the goalie digits, which decodeGoalie
    // reads as in the goalie kind.
    decodeGoalie( value, &goalie_pos, &goalie_body );

    // The grid is 0.555 m: px 190 reaches x 52.95, and py 123 reaches y 34.265.
    const Vector2D player_pos( -52.5 + px * 0.555, -34.0 + py * 0.555 );

    debugLog.addText( Logger::SENSOR, "GoalieAndPlayerMessageParser: success! goalie pos=(%.2f %.2f) body=%.1f",
                      goalie_pos.x, goalie_pos.y, goalie_body.degree() );
    debugLog.addText( Logger::SENSOR, "____ player number=%d pos=(%.2f %.2f)", number, player_pos.x, player_pos.y );
    M_memory->setOpponentGoalie( sender, goalie_pos, goalie_body, current );
    M_memory->setPlayer( sender, number, player_pos, current );
    return LENGTH;
}

//
// ball and goalie
//

int
BallGoalieMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    std::int64_t value = 0;
    // All 9 characters decode to one integer holding seven digit groups.
    const int read = readIntegerPayload( text, say_kind::BALL_GOALIE, "BallGoalieMessageParser", "Goalie Info", &value );
    if ( read <= 0 )
    {
        return read;
    }

    const ServerParam & SP = ServerParam::instance();
    // The velocity range is ±(ballSpeedMax * ballDecay), read from the server parameters at each
    // parse.
    const double max_speed = SP.ballSpeedMax() * SP.ballDecay();
    // The range 2 * max_speed is cut into 63 steps to match the radix 63 of vx and vy below.
    const double vel_step = 2.0 * max_speed / 63.0;

    // Digits, lowest first: goalie body 360, goalie y 400, goalie x 160, ball vy 63, ball vx 63,
    // ball y 680, ball x 1050. The ball uses a 0.1 m grid, so bx 1049 gives x 52.4.
    const int ib = static_cast<int>( value % 360 );
    value /= 360;
    const int gy = static_cast<int>( value % 400 );
    value /= 400;
    const int gx = static_cast<int>( value % 160 );
    value /= 160;
    const int vy = static_cast<int>( value % 63 );
    value /= 63;
    const int vx = static_cast<int>( value % 63 );
    value /= 63;
    const int by = static_cast<int>( value % 680 );
    value /= 680;
    const int bx = static_cast<int>( value % 1050 );

    const Vector2D ball_pos( -52.5 + bx * 0.1, -34.0 + by * 0.1 );
    const Vector2D ball_vel( -max_speed + vx * vel_step, -max_speed + vy * vel_step );
    // The goalie x origin here is 36.5, applied to the same 160 steps of 0.1 m.
    const Vector2D goalie_pos( 36.5 + gx * 0.1, -20.0 + gy * 0.1 );
    const AngleDeg goalie_body( ib - 180.0 );

    debugLog.addText( Logger::SENSOR,
                      "BallGoalieMessageParser: success! sender = %d  bpos(%.1f %.1f) bvel(%.1f %.1f)"
                      " gpos(%.1f %.1f) gbody %.1f",
                      sender, ball_pos.x, ball_pos.y, ball_vel.x, ball_vel.y, goalie_pos.x, goalie_pos.y,
                      goalie_body.degree() );
    // The ball is stored before the goalie; both are stored only on a full decode.
    M_memory->setBall( sender, ball_pos, ball_vel, current );
    M_memory->setOpponentGoalie( sender, goalie_pos, goalie_body, current );
    return LENGTH;
}

//
// offside line
//

int
OffsideLineMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    double rate = 0.0;
    const int read = readRatePayload( text, say_kind::OFFSIDE_LINE,
                                      { "OffsideLineMessageParser", "::parse()", " Illegal message [", false, "OffsideLineMessageParser: Failed to decode Offside Line Info [%s]" },
                                      "OffsideLineMessageParser::parse() Failed to read offside line", &rate );
    if ( read <= 0 )
    {
        return read;
    }

    // Maps the rate onto x from 10 to 52: rate 0 gives 10, 0.5 gives 31, 1 gives 52.
    const double x = 42.0 * rate + 10.0;
    debugLog.addText( Logger::SENSOR, "OffsideLineMessageParser: success! x=%.1f rate=%.3f", x, rate );
    M_memory->setOffsideLine( sender, x, current );
    return LENGTH;
}

//
// defense line
//

int
DefenseLineMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    double rate = 0.0;
    const int read = readRatePayload( text, say_kind::DEFENSE_LINE,
                                      { "DefenseLineMessageParser", "::parse()", " Illegal message [", false, "DefenseLineMessageParser: Failed to decode Defense Line Info [%s]" },
                                      nullptr, &rate );
    if ( read <= 0 )
    {
        return read;
    }

    // Maps the rate onto x from -52 to -10: rate 0 gives -52, 0.5 gives -31.
    const double x = 42.0 * rate - 52.0;
    debugLog.addText( Logger::SENSOR, "DefenseLineMessageParser::parse() success! x=%.1f rate=%.3f", x, rate );
    M_memory->setDefenseLine( sender, x, current );
    return LENGTH;
}

//
// wait request
//

int
WaitRequestMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    // The kind is the header alone (length 1). Once the header matches, the length check cannot
    // fail, so the empty cut report is never used.
    const int frame = enterFrame( text, say_kind::WAIT_REQUEST, { nullptr, "", "", false, nullptr } );
    if ( frame <= 0 )
    {
        return frame;
    }

    M_memory->setWaitRequest( sender, current );
    return LENGTH;
}

//
// pass request
//

int
PassRequestMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    // A cut pass request is printed with its length but not logged.
    const int frame = enterFrame( text, say_kind::PASS_REQUEST,
                                  { "PassRequestMessageParser", "::parse()", " Illegal pass request message [", true, nullptr } );
    if ( frame <= 0 )
    {
        return frame;
    }

    Vector2D pos;
    // Three characters decode to the requested target point.
    if ( ! AudioCodec::decodeStr3ToTargetPos( field( text, say_kind::PASS_REQUEST, 0 ), &pos ) )
    {
        std::cerr << "PassRequestMessage::parse()"
                  << " Failed to decode pass request potiiton. [" << text + 1 << "]" << std::endl;
        debugLog.addText( Logger::SENSOR, "AudioSensor: Failed to decode hey pass potiiton" );
        return -1;
    }

    debugLog.addText( Logger::SENSOR, "PassRequestMessageParser: success! sender = %d  request pos = (%.2f %.2f)",
                      sender, pos.x, pos.y );
    M_memory->setPassRequest( sender, pos, current );
    return LENGTH;
}

//
// stamina
//

int
StaminaMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    double rate = 0.0;
    // The refusal text ends in "[", so a refused payload is printed after it, then "]".
    const int read = readRatePayload( text, say_kind::STAMINA,
                                      { "StaminaMessageParser", "::parse()", " Illegal message [", false, "StaminaMessageParser: Failed to decode Stamina Rate [%s]" },
                                      "StaminaMessageParser::parser() Failed to read stamina rate [", &rate );
    if ( read <= 0 )
    {
        return read;
    }

    // The stamina value is computed only for the log; memory receives the rate itself.
    debugLog.addText( Logger::SENSOR, "StaminaMessageParser::parse() success! rate=%f stamina=%.1f",
                      rate, rate * ServerParam::instance().staminaMax() );
    M_memory->setStamina( sender, rate, current );
    return LENGTH;
}

//
// recovery
//

int
RecoveryMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    double rate = 0.0;
    const int read = readRatePayload( text, say_kind::RECOVERY,
                                      { "RecoveryMessageParser", "::parse()", " Illegal message [", false, "RecoveryMessageParser: Failed to decode Recovery Rate [%s]" },
                                      "RecoveryMessageParser::parser() Failed to read recovery rate [", &rate );
    if ( read <= 0 )
    {
        return read;
    }

    const ServerParam & SP = ServerParam::instance();
    // The logged recovery is interpolated: rate 0 gives recoverMin, and rate 1 gives recoverInit.
    // Memory again stores the rate.
    debugLog.addText( Logger::SENSOR, "RecoverMessageParser::parse() success! rate=%f recovery=%.3f",
                      rate, SP.recoverMin() + rate * ( SP.recoverInit() - SP.recoverMin() ) );
    M_memory->setRecovery( sender, rate, current );
    return LENGTH;
}

//
// dribble
//

int
DribbleMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    std::int64_t value = 0;
    const int read = readIntegerPayload( text, say_kind::DRIBBLE, "DribbleMessageParser", "Dribble Info", &value );
    if ( read <= 0 )
    {
        return read;
    }

    // Digits, lowest first: count (0-9, shifted to 1-10), then y in 136 half-metre steps, with the
    // rest as x. For example 143482 gives count 3, iy 68 (y 0) and ix 105 (x 0).
    const int count = static_cast<int>( value % 10 ) + 1;
    value /= 10;
    const int iy = static_cast<int>( value % 136 );
    const int ix = static_cast<int>( value / 136 );

    // three digits reach past the pitch; no encoder sends such a value
    if ( ix > 210 )
    {
        std::cerr << "DribbleMessageParser::parse()"
                  << " Illegal target [" << text + 1 << "]" << std::endl;
        debugLog.addText( Logger::SENSOR, "DribbleMessageParser: Failed to decode Dribble Info [%s]", text + 1 );
        return -1;
    }

    const Vector2D target( ix * 0.5 - 52.5, iy * 0.5 - 34.0 );

    debugLog.addText( Logger::SENSOR, "DribbleMessageParser: success! sender = %d  target_pos=(%.2f %.2f) count=%d",
                      sender, target.x, target.y, count );
    M_memory->setDribbleTarget( sender, target, count, current );
    return LENGTH;
}

//
// one, two and three players
//

int
OnePlayerMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    std::int64_t value = 0;
    // Three characters carry one value below PLAYER_VALUE_COUNT, decoded as in decodePlayerValue.
    const int read = readIntegerPayload( text, say_kind::ONE_PLAYER, "OnePlayerMessageParser", "Player Info", &value );
    if ( read <= 0 )
    {
        return read;
    }

    int number = 0;
    Vector2D pos;
    decodePlayerValue( value, &number, &pos );

    debugLog.addText( Logger::SENSOR, "OnePlayerMessageParser: success! unum = %d  pos(%.1f %.1f)",
                      number, pos.x, pos.y );
    M_memory->setPlayer( sender, number, pos, current );
    return LENGTH;
}

int
TwoPlayerMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    std::int64_t value = 0;
    const int read = readIntegerPayload( text, say_kind::TWO_PLAYER, "TwoPlayerMessageParser", "Player Info", &value );
    if ( read <= 0 )
    {
        return read;
    }

    int number[2];
    Vector2D pos[2];
    // The lowest base-402,864 digit is the second player and the quotient is the first, so
    // number[0] is the one packed highest.
    decodePlayerValue( value % PLAYER_VALUE_COUNT, &number[1], &pos[1] );
    decodePlayerValue( value / PLAYER_VALUE_COUNT, &number[0], &pos[0] );

    debugLog.addText( Logger::SENSOR,
                      "TwoPlayerMessageParser: success! (unum=%d (%.2f %.2f)), (unum=%d (%.2f %.2f)) ",
                      number[0], pos[0].x, pos[0].y, number[1], pos[1].x, pos[1].y );
    M_memory->setPlayer( sender, number[0], pos[0], current );
    M_memory->setPlayer( sender, number[1], pos[1], current );
    return LENGTH;
}

int
ThreePlayerMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    std::int64_t value = 0;
    const int read = readIntegerPayload( text, say_kind::THREE_PLAYER, "ThreePlayerMessageParser", "Player Info", &value );
    if ( read <= 0 )
    {
        return read;
    }

    int number[3];
    Vector2D pos[3];
    // The third player is in the lowest digit and the first in the highest. The last call gets the
    // bare quotient, because decodePlayerValue applies its own % 22 to the number.
    decodePlayerValue( value % PLAYER_VALUE_COUNT, &number[2], &pos[2] );
    value /= PLAYER_VALUE_COUNT;
    decodePlayerValue( value % PLAYER_VALUE_COUNT, &number[1], &pos[1] );
    value /= PLAYER_VALUE_COUNT;
    decodePlayerValue( value, &number[0], &pos[0] );

    debugLog.addText( Logger::SENSOR,
                      "ThreePlayerMessageParser: success! (unum=%d (%.2f %.2f)), (unum=%d (%.2f %.2f)),"
                      " (unum=%d (%.2f %.2f)) ",
                      number[0], pos[0].x, pos[0].y, number[1], pos[1].x, pos[1].y, number[2], pos[2].x, pos[2].y );
    M_memory->setPlayer( sender, number[0], pos[0], current );
    M_memory->setPlayer( sender, number[1], pos[1], current );
    M_memory->setPlayer( sender, number[2], pos[2], current );
    return LENGTH;
}

//
// self
//

int
SelfMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    std::int64_t value = 0;
    const int read = readIntegerPayload( text, say_kind::SELF, "SelfMessageParser", "Player Info", &value );
    if ( read <= 0 )
    {
        return read;
    }

    // Digits, lowest first: stamina in 11 tenths, body in 60 steps of 6 degrees, y in 171 and x in
    // 264 steps of 0.4 m. Here 660 = 11 * 60 and 112860 = 660 * 171.
    const int ss = static_cast<int>( value % 11 );
    const int sb = static_cast<int>( ( value / 11 ) % 60 );
    const int sy = static_cast<int>( ( value / 660 ) % 171 );
    const int sx = static_cast<int>( ( value / 112860 ) % 264 );

    const Vector2D pos( -52.5 + sx * 0.4, -34.0 + sy * 0.4 );
    const double body = AngleDeg( sb * 6.0 - 180.0 ).degree();
    // ss 10 gives the full staminaMax, and ss 5 gives half of it.
    const double stamina = ss * ServerParam::instance().staminaMax() / 10.0;

    debugLog.addText( Logger::SENSOR, "SelfMessageParser: success! unum = %d  pos(%.1f %.1f) body=%.1f stamina=%f",
                      sender, pos.x, pos.y, body, stamina );
    // The sender's own number is passed both as sender and as the player described.
    M_memory->setPlayerWithBody( sender, sender, pos, body, stamina, current );
    return LENGTH;
}

//
// teammate and opponent
//

namespace {

// number 1-11 within its side, position and body of the teammate and
// opponent kinds
void
decodePlayerWithBody( std::int64_t value, int * number, Vector2D * pos, double * body )
{
    // Digits, lowest first: body in 180 steps of 2 degrees, y in 98 and x in 151 steps of 0.7 m,
    // then the number in 11. Here 17640 = 180 * 98 and 2663640 = 17640 * 151.
    const int tb = static_cast<int>( value % 180 );
    const int ty = static_cast<int>( ( value / 180 ) % 98 );
    const int tx = static_cast<int>( ( value / 17640 ) % 151 );
    *number = static_cast<int>( ( value / 2663640 ) % 11 ) + 1;
    *pos = Vector2D( -52.5 + tx * 0.7, -34.0 + ty * 0.7 );
    *body = AngleDeg( tb * 2.0 - 180.0 ).degree();
}

}  // namespace

int
TeammateMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    std::int64_t value = 0;
    const int read = readIntegerPayload( text, say_kind::TEAMMATE, "TeammateMessageParser", "Player Info", &value );
    if ( read <= 0 )
    {
        return read;
    }

    int unum = 0;
    Vector2D pos;
    double body = 0.0;
    decodePlayerWithBody( value, &unum, &pos, &body );

    debugLog.addText( Logger::SENSOR, "TeammateMessageParser: success! unum = %d  pos(%.1f %.1f) body %.1f",
                      unum, pos.x, pos.y, body );
    // The teammate and opponent kinds carry no stamina, so -1.0 is passed in its place.
    M_memory->setPlayerWithBody( sender, unum, pos, body, -1.0, current );
    return LENGTH;
}

int
OpponentMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    std::int64_t value = 0;
    const int read = readIntegerPayload( text, say_kind::OPPONENT, "OpponentMessageParser", "Player Info", &value );
    if ( read <= 0 )
    {
        return read;
    }

    int unum = 0;
    Vector2D pos;
    double body = 0.0;
    decodePlayerWithBody( value, &unum, &pos, &body );

    debugLog.addText( Logger::SENSOR, "OpponentMessageParser: success! unum = %d  pos(%.1f %.1f) body %.1f",
                      unum, pos.x, pos.y, body );
    // Adding 11 moves the opponent's 1-11 into 12-22, the same range the intercept kind uses for
    // opponents.
    M_memory->setPlayerWithBody( sender, unum + 11, pos, body, -1.0, current );
    return LENGTH;
}

//
// ball and player
//

int
BallPlayerMessageParser::parse( int sender, const double &, const char * text, const GameTime & current )
{
    // No cut report at all: a short message returns -1 silently.
    const int frame = enterFrame( text, say_kind::BALL_PLAYER, { nullptr, "", "", false, nullptr } );
    if ( frame <= 0 )
    {
        return frame;
    }

    Vector2D ball_pos;
    Vector2D ball_vel;
    if ( ! AudioCodec::decodeStr5ToBallState( field( text, say_kind::BALL_PLAYER, 0 ), &ball_pos, &ball_vel ) )
    {
        std::cerr << "***ERROR*** BallPlayerMessageParser::parse()"
                  << " Failed to decode ball [" << text + 1 << "]" << std::endl;
        debugLog.addText( Logger::SENSOR, "BallPlayerMessageParser: Failed to decode Ball Info [%s]", text + 1 );
        return -1;
    }

    std::int64_t value = 0;
    // The second field (4 characters from offset 6) holds the player as one integer.
    if ( ! AudioCodec::instance().decodeStrToInt64( field( text, say_kind::BALL_PLAYER, 1 ), &value ) )
    {
        // Failure reports show the text from the player field on, not the ball part.
        const char * player = text + say_kind::BALL_PLAYER.offset( 1 );
        std::cerr << "BallPlayerMessageParser::parse()"
                  << " Failed to parse [" << player << "]" << std::endl;
        debugLog.addText( Logger::SENSOR, "BallPlayerMessageParser: Failed to decode Player Info [%s]", player );
        return -1;
    }

    // Digits, lowest first: body in 180 steps of 2 degrees, y in 69 and x in 106 one-metre steps,
    // then the number in 22 (1-22, both sides). Here 12420 = 180 * 69 and 1316520 = 12420 * 106.
    const int bb = static_cast<int>( value % 180 );
    const int by = static_cast<int>( ( value / 180 ) % 69 );
    const int bx = static_cast<int>( ( value / 12420 ) % 106 );
    const int number = static_cast<int>( ( value / 1316520 ) % 22 ) + 1;

    // A 1 m grid: by 68 gives y 34, and bx 105 gives x 52.5.
    const Vector2D pos( bx - 52.5, by - 34.0 );
    const double body = AngleDeg( bb * 2.0 - 180.0 ).degree();

    debugLog.addText( Logger::SENSOR,
                      "BallPlayerMessageParser: success!  bpos(%.1f %.1f) bvel(%.1f %.1f)"
                      " unum=%d  pos(%.1f %.1f) body %.1f",
                      ball_pos.x, ball_pos.y, ball_vel.x, ball_vel.y, number, pos.x, pos.y, body );
    M_memory->setBall( sender, ball_pos, ball_vel, current );
    // The number goes to memory as decoded (1-22), with no +11 shift, unlike the opponent kind.
    M_memory->setPlayerWithBody( sender, number, pos, body, -1.0, current );
    return LENGTH;
}

}  // namespace dova
