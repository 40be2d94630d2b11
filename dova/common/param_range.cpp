// The ranges of the parameters whose values no server can mean outside them
#include <dova/common/param_range.h>

#include <cmath>
#include <cstring>
#include <iostream>

namespace dova {
namespace param_table {

namespace {

/*
  The ranges of the parameters whose values the player's computations
  depend on, by their names in the server's messages (a player type's
  values share the names of the server's). Every other number needs only be
  finite. A bound is within the range.

  LEAST and MOST bound the quantities that must be positive: below a
  millionth of its unit (metre, degree) or beyond a billion no server
  setting is meant, and the planners that step by such a quantity or divide
  by it would run without end or overflow.
*/
struct ValueRange {
    const char * name;
    double low;
    double high;
};

constexpr double LEAST = 1.0e-6;
constexpr double MOST = 1.0e9;

// clang-format off
const ValueRange RANGES[] = {
    // turns: a body or neck that cannot turn one way makes the turn
    // planners step toward their goal by nothing
    { "maxmoment", LEAST, MOST },
    { "minmoment", -MOST, -LEAST },
    { "maxneckmoment", LEAST, MOST },
    { "minneckmoment", -MOST, -LEAST },
    // speeds and accelerations: a body or ball that cannot move at all, and
    // the divisor of every reach and travel estimate
    { "player_speed_max", LEAST, MOST },
    { "player_accel_max", LEAST, MOST },
    { "ball_speed_max", LEAST, MOST },
    { "ball_accel_max", LEAST, MOST },
    // the kick: its most power and the share of it that reaches the ball;
    // the kick planners divide by them and search along their circles
    { "maxpower", LEAST, MOST },
    { "kick_power_rate", LEAST, MOST },
    // the width of the view cone, the whole circle at most: the scans step
    // across it
    { "visible_angle", LEAST, 360.0 },
    // sizes and reaches of the bodies, the ball and the goal
    { "player_size", LEAST, MOST },
    { "ball_size", LEAST, MOST },
    { "kickable_margin", LEAST, MOST },
    { "catchable_area_l", LEAST, MOST },
    { "catchable_area_w", LEAST, MOST },
    { "goal_width", LEAST, MOST },
    // decays: the share of its speed a body keeps from one cycle to the
    // next; 0 (stops at once) and 1 (never slows) are settings a server runs
    { "player_decay", 0.0, 1.0 },
    { "ball_decay", 0.0, 1.0 },
    // a negative inertia makes the turn divisor 1 + inertia x speed cross zero
    { "inertia_moment", 0.0, MOST },
    // probabilities
    { "catch_probability", 0.0, 1.0 },
    { "foul_detect_probability", 0.0, 1.0 },
};
// clang-format on

const ValueRange *
range_of( const char * name )
{
    for ( const ValueRange & r : RANGES )
    {
        if ( std::strcmp( r.name, name ) == 0 )
        {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace

bool
refuses_value( const char * kind,
               const char * name,
               const double value,
               const double kept )
{
    const ValueRange * const range = range_of( name );
    if ( range )
    {
        // NaN fails both comparisons
        if ( range->low <= value && value <= range->high )
        {
            return false;
        }
    }
    else if ( std::isfinite( value ) )
    {
        return false;
    }

    std::cerr << "***WARNING*** " << kind << ": " << name << ' ' << value;
    if ( range )
    {
        std::cerr << " is outside [" << range->low << ", " << range->high << ']';
    }
    else
    {
        std::cerr << " is not a finite number";
    }
    std::cerr << ". ignored, kept " << kept << std::endl;
    return true;
}

}  // namespace param_table
}  // namespace dova
