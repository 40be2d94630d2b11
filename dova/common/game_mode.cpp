// GameMode: the referee's play mode, the side it favours and the score
#include <dova/common/game_mode.h>

#include <cctype>
#include <climits>
#include <functional>
#include <map>
#include <ostream>
#include <string>

namespace dova {

namespace {

// Sides are kept as signs: left positive, right negative, none zero. The map, parse, update and
// isOurSetPlay compare these exact values, and print treats any positive side as left.
constexpr int LEFT = 1;
constexpr int RIGHT = -1;
constexpr int NEUTRAL = 0;

using ModeMap = std::map< std::string, GameMode::Pair, std::less<> >;

// The table is built once, on the first call, as a function-local static. The transparent
// std::less<> lets find take a string_view without building a std::string. Several server names
// share one mode: drop_ball becomes PlayOn, half_time becomes FirstHalfOver, and all time_up and
// penalty_winner/penalty_draw names become TimeOver. After parsing, those names can no longer be
// told apart.
const ModeMap &
play_mode_map()
{
    static const ModeMap s_map = {
        { "before_kick_off", { GameMode::BeforeKickOff, NEUTRAL } },
        { "time_over", { GameMode::TimeOver, NEUTRAL } },
        { "play_on", { GameMode::PlayOn, NEUTRAL } },
        { "kick_off_l", { GameMode::KickOff, LEFT } },
        { "kick_off_r", { GameMode::KickOff, RIGHT } },
        { "kick_in_l", { GameMode::KickIn, LEFT } },
        { "kick_in_r", { GameMode::KickIn, RIGHT } },
        { "free_kick_l", { GameMode::FreeKick, LEFT } },
        { "free_kick_r", { GameMode::FreeKick, RIGHT } },
        { "corner_kick_l", { GameMode::CornerKick, LEFT } },
        { "corner_kick_r", { GameMode::CornerKick, RIGHT } },
        { "goal_kick_l", { GameMode::GoalKick, LEFT } },
        { "goal_kick_r", { GameMode::GoalKick, RIGHT } },
        { "drop_ball", { GameMode::PlayOn, NEUTRAL } },
        { "offside_l", { GameMode::OffSide, LEFT } },
        { "offside_r", { GameMode::OffSide, RIGHT } },
        { "penalty_kick_l", { GameMode::PenaltyKick, LEFT } },
        { "penalty_kick_r", { GameMode::PenaltyKick, RIGHT } },
        { "first_half_over", { GameMode::FirstHalfOver, NEUTRAL } },
        { "pause", { GameMode::Pause, NEUTRAL } },
        { "human_judge", { GameMode::HumanJudge, NEUTRAL } },
        { "foul_charge_l", { GameMode::FoulCharge, LEFT } },
        { "foul_charge_r", { GameMode::FoulCharge, RIGHT } },
        { "foul_push_l", { GameMode::FoulPush, LEFT } },
        { "foul_push_r", { GameMode::FoulPush, RIGHT } },
        { "foul_multiple_attack_l", { GameMode::FoulMultipleAttack, LEFT } },
        { "foul_multiple_attack_r", { GameMode::FoulMultipleAttack, RIGHT } },
        { "foul_ballout_l", { GameMode::FoulBallOut, LEFT } },
        { "foul_ballout_r", { GameMode::FoulBallOut, RIGHT } },
        { "back_pass_l", { GameMode::BackPass, LEFT } },
        { "back_pass_r", { GameMode::BackPass, RIGHT } },
        { "free_kick_fault_l", { GameMode::FreeKickFault, LEFT } },
        { "free_kick_fault_r", { GameMode::FreeKickFault, RIGHT } },
        { "catch_fault_l", { GameMode::CatchFault, LEFT } },
        { "catch_fault_r", { GameMode::CatchFault, RIGHT } },
        { "indirect_free_kick_l", { GameMode::IndirectFreeKick, LEFT } },
        { "indirect_free_kick_r", { GameMode::IndirectFreeKick, RIGHT } },
        { "penalty_setup_l", { GameMode::PenaltySetup, LEFT } },
        { "penalty_setup_r", { GameMode::PenaltySetup, RIGHT } },
        { "penalty_ready_l", { GameMode::PenaltyReady, LEFT } },
        { "penalty_ready_r", { GameMode::PenaltyReady, RIGHT } },
        { "penalty_taken_l", { GameMode::PenaltyTaken, LEFT } },
        { "penalty_taken_r", { GameMode::PenaltyTaken, RIGHT } },
        { "penalty_miss_l", { GameMode::PenaltyMiss, LEFT } },
        { "penalty_miss_r", { GameMode::PenaltyMiss, RIGHT } },
        { "penalty_score_l", { GameMode::PenaltyScore, LEFT } },
        { "penalty_score_r", { GameMode::PenaltyScore, RIGHT } },
        { "half_time", { GameMode::FirstHalfOver, NEUTRAL } },
        { "time_extended", { GameMode::TimeExtended, NEUTRAL } },
        { "time_up_without_a_team", { GameMode::TimeOver, NEUTRAL } },
        { "time_up", { GameMode::TimeOver, NEUTRAL } },
        // a foul by one side is a free kick for the other
        { "foul_l", { GameMode::FreeKick, RIGHT } },
        { "foul_r", { GameMode::FreeKick, LEFT } },
        { "goalie_catch_ball_l", { GameMode::GoalieCatchBall, LEFT } },
        { "goalie_catch_ball_r", { GameMode::GoalieCatchBall, RIGHT } },
        { "penalty_onfield_l", { GameMode::PenaltyOnfield, LEFT } },
        { "penalty_onfield_r", { GameMode::PenaltyOnfield, RIGHT } },
        { "penalty_foul_l", { GameMode::PenaltyFoul, LEFT } },
        { "penalty_foul_r", { GameMode::PenaltyFoul, RIGHT } },
        { "penalty_winner_l", { GameMode::TimeOver, NEUTRAL } },
        { "penalty_winner_r", { GameMode::TimeOver, NEUTRAL } },
        { "penalty_draw", { GameMode::TimeOver, NEUTRAL } },
    };
    return s_map;
}

/*
  Reads a decimal integer as the C library does (leading blanks, a sign,
  digits up to the first other character; no digits give 0), but bounded
  by the view's end and saturating instead of overflowing.
*/
int
read_score( std::string_view str )
{
    // Worked example: " -12x" skips the blank, takes the sign, reads 1 then 2, stops at 'x' and
    // returns -12. An empty view or a view with no digits returns 0.
    std::size_t i = 0;
    while ( i < str.size() && std::isspace( static_cast< unsigned char >( str[i] ) ) )
    {
        ++i;
    }

    bool negative = false;
    if ( i < str.size() && ( str[i] == '+' || str[i] == '-' ) )
    {
        negative = ( str[i] == '-' );
        ++i;
    }

    long long value = 0;
    while ( i < str.size() && std::isdigit( static_cast< unsigned char >( str[i] ) ) )
    {
        // Once value passes INT_MAX, later digits are only skipped. So value stays below INT_MAX *
        // 10 + 10, which fits in long long whatever the digit count. For example, "99999999999"
        // stops growing at 9999999999 and returns INT_MAX.
        if ( value <= INT_MAX )
        {
            value = value * 10 + ( str[i] - '0' );
        }
        ++i;
    }

    // Negating first and clamping after keeps INT_MIN reachable. For "-2147483648" the digits give
    // 2147483648, which negates to exactly INT_MIN and is returned as it is. "-99999999999" clamps
    // to INT_MIN.
    if ( negative ) value = -value;
    if ( value > INT_MAX ) return INT_MAX;
    if ( value < INT_MIN ) return INT_MIN;
    return static_cast< int >( value );
}

}  // namespace

// Until the first successful update, the mode is BeforeKickOff with no favoured side, the score is
// 0 to 0, and the held time is the one built from (-1, 0).
GameMode::GameMode()
    : M_time( -1, 0 ),
      M_type( BeforeKickOff ),
      M_side( NEUTRAL ),
      M_score_left( 0 ),
      M_score_right( 0 )
{
}

// parse is not const: a goal name also stores the score it carries. Exact names are tried first,
// so only strings outside the table reach the goal prefixes.
GameMode::Pair
GameMode::parse( std::string_view mode_str )
{
    const ModeMap & modes = play_mode_map();
    // The lookup is an exact, case-sensitive match of the whole view, with no trimming.
    const ModeMap::const_iterator it = modes.find( mode_str );
    if ( it != modes.end() )
    {
        return it->second;
    }

    // "goal_l_<score>": the 7th character is skipped whatever it is.
    // A bare "goal_l" carries no score and leaves the held one.
    constexpr std::size_t prefix_len = 6;
    // Trace: "goal_l_3" reads "3" from position 7, so the left score becomes 3 and the result is
    // (AfterGoal, LEFT). "goal_l" leaves the score as it was. "goal_lx" reads an empty tail, so
    // read_score gives 0 and the left score becomes 0.
    if ( mode_str.substr( 0, prefix_len ) == "goal_l" )
    {
        if ( mode_str.size() > prefix_len )
        {
            M_score_left = read_score( mode_str.substr( prefix_len + 1 ) );
        }
        return Pair( AfterGoal, LEFT );
    }

    if ( mode_str.substr( 0, prefix_len ) == "goal_r" )
    {
        if ( mode_str.size() > prefix_len )
        {
            M_score_right = read_score( mode_str.substr( prefix_len + 1 ) );
        }
        return Pair( AfterGoal, RIGHT );
    }

    // Anything else, including an empty view, is ModeUnknown. update rejects it without touching
    // the held mode, side or time.
    return Pair( ModeUnknown, NEUTRAL );
}

bool
GameMode::update( std::string_view mode_str,
                  const GameTime & current )
{
    // When update succeeds, the held mode, side and time change together. A goal name may also
    // have changed a score inside parse.
    const Pair mode = parse( mode_str );

    if ( mode.first == ModeUnknown )
    {
        return false;
    }

    // the server follows a goalie catch with a free kick in the same
    // (sub-)cycle; keep the catch so that the goalie knows it holds the ball
    if ( M_type == GoalieCatchBall
         && mode.first == FreeKick
         && mode.second == M_side
         && current == M_time )
    {
        // keep the held mode
    }
    else
    {
        // Otherwise the parsed mode replaces the held one, including when the new mode equals it.
        M_type = mode.first;
        M_side = mode.second;
    }

    // The time is stored even when the catch is kept. A free kick for the same side in a later
    // (sub-)cycle then fails the time comparison and replaces the catch.
    M_time = current;
    return true;
}

bool
GameMode::isServerCycleStoppedMode() const
{
    // Only these eight modes answer true. Every other mode answers false, including ones held with
    // a side.
    switch ( M_type )
    {
    case BeforeKickOff:
    case AfterGoal:
    case OffSide:
    case FoulCharge:
    case FoulPush:
    case BackPass:
    case FreeKickFault:
    case CatchFault:
        return true;
    default:
        break;
    }
    return false;
}

bool
GameMode::isOurSetPlay( const int our_side ) const
{
    // For the first group the held side is the side the set play belongs to. For the second group
    // it is the other side: offside_l is held as LEFT, so it counts as a set play only for a team
    // whose side is not LEFT. foul_l/foul_r never reach the second group, because the map already
    // turns them into a FreeKick for the other side.
    switch ( M_type )
    {
    case KickOff:
    case KickIn:
    case FreeKick:
    case CornerKick:
    case GoalKick:
    case IndirectFreeKick:
    case GoalieCatchBall:
        return M_side == our_side;
    case OffSide:
    case FoulCharge:
    case FoulPush:
    case BackPass:
    case FreeKickFault:
    case CatchFault:
        return M_side != our_side;
    default:
        break;
    }
    return false;
}

int
GameMode::serverPlayModeIndex() const
{
    // Both RIGHT and NEUTRAL give left == false. Modes held as neutral only reach cases that
    // return a fixed number, so this does not matter for them.
    const bool left = ( M_side == LEFT );
    // No case returns 16. GoalieCatchBall, PenaltyOnfield, PenaltyFoul, TimeExtended and
    // ModeUnknown fall through to 50.
    switch ( M_type )
    {
    case BeforeKickOff: return 1;
    case TimeOver: return 2;
    case PlayOn: return 3;
    case KickOff: return left ? 4 : 5;
    case KickIn: return left ? 6 : 7;
    case FreeKick: return left ? 8 : 9;
    case CornerKick: return left ? 10 : 11;
    case GoalKick: return left ? 12 : 13;
    case AfterGoal: return left ? 14 : 15;
    case OffSide: return left ? 17 : 18;
    case PenaltyKick: return left ? 19 : 20;
    case FirstHalfOver: return 21;
    case Pause: return 22;
    case HumanJudge: return 23;
    case FoulCharge: return left ? 24 : 25;
    case FoulPush: return left ? 26 : 27;
    case FoulMultipleAttack: return left ? 28 : 29;
    case FoulBallOut: return left ? 30 : 31;
    case BackPass: return left ? 32 : 33;
    case FreeKickFault: return left ? 34 : 35;
    case CatchFault: return left ? 36 : 37;
    case IndirectFreeKick: return left ? 38 : 39;
    case PenaltySetup: return left ? 40 : 41;
    case PenaltyReady: return left ? 42 : 43;
    case PenaltyTaken: return left ? 44 : 45;
    case PenaltyMiss: return left ? 46 : 47;
    case PenaltyScore: return left ? 48 : 49;
    default:
        break;
    }
    return 50;
}

std::ostream &
GameMode::print( std::ostream & os ) const
{
    // The time is written by GameTime's own stream operator.
    os << M_time;

    // The words written are not parse's input: TimeOver prints as game_over, which parse would
    // report as unknown.
    switch ( M_type )
    {
    case BeforeKickOff: os << " before_kick_off"; break;
    case TimeOver: os << " game_over"; break;
    case PlayOn: os << " play_on"; break;
    case KickOff: os << " kick_off"; break;
    case KickIn: os << " kick_in"; break;
    case FreeKick: os << " free_kick"; break;
    case CornerKick: os << " corner_kick"; break;
    case GoalKick: os << " goal_kick"; break;
    case AfterGoal: os << "goal_?"; break;
    case OffSide: os << " offside"; break;
    case FirstHalfOver: os << " half_time"; break;
    case FoulCharge: os << " foul_charge"; break;
    case FoulPush: os << " foul_push"; break;
    case BackPass: os << " back_pass"; break;
    case FreeKickFault: os << " free_kick_fault"; break;
    case CatchFault: os << " catch_fault"; break;
    case IndirectFreeKick: os << " indirect_free_kick"; break;
    case PenaltySetup: os << " penalty_setup_"; break;
    case PenaltyReady: os << " penalty_ready"; break;
    case PenaltyTaken: os << "penalty_taken"; break;
    case PenaltyMiss: os << "penalty_miss"; break;
    case PenaltyScore: os << "penalty_score"; break;
    case PenaltyOnfield: os << "penalty_onfield_l"; break;
    case PenaltyFoul: os << "penalty_foul_l"; break;
    case GoalieCatchBall: os << " goalie_catch"; break;
    case TimeExtended: os << " time_extend"; break;
    default: os << " Unexpected playmode"; break;
    }

    // Any positive side prints Left. Only RIGHT prints Right, and any other negative value prints
    // Unknown Side.
    if ( M_side == NEUTRAL )
        os << " Neutral";
    else if ( M_side > 0 )
        os << " Left";
    else if ( M_side == RIGHT )
        os << " Right";
    else
        os << " Unknown Side";

    // Each call ends its own line and flushes the stream, so output appears at once even on a
    // buffered stream.
    os << '\n';
    os.flush();
    return os;
}

}  // namespace dova
