// PlayerType: one heterogeneous player type and the values derived from it
#include <dova/common/player_type.h>

#include <dova/common/param_range.h>
#include <dova/common/player_param.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>
#include <dova/geom/soccer_math.h>
#include <dova/rcg/types.h>
#include <dova/rcg/util.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string_view>

namespace dova {

namespace {

// the longest name the server sends is "catchable_area_l_stretch" (24)
constexpr std::size_t MAX_NAME_LENGTH = 31;

// Only these four characters count as blanks, unlike std::isspace, which also accepts vertical tab
// and form feed and depends on the locale.
bool
is_space( const char c )
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/*
  A read position in a message. The end is found once, so that reading
  stays linear in the message length however long it is.
*/
struct Cursor {
    const char * pos;
    const char * end;

    explicit Cursor( const char * msg )
        : pos( msg ),
          end( msg + std::strlen( msg ) )
    {}

    bool atEnd() const { return pos == end; }

    void skipSpace()
    {
        while ( pos != end && is_space( *pos ) ) ++pos;
    }

    //! a run of non-blank characters; a longer one than a name can be is
    //! a read error, not a longer buffer
    bool readWord( std::string_view & word )
    {
        // A word ends only at a blank, so a parenthesis glued to it becomes part of the word.
        skipSpace();
        const char * begin = pos;
        while ( pos != end && ! is_space( *pos ) ) ++pos;
        const std::size_t len = static_cast< std::size_t >( pos - begin );
        // An empty word means the message ended, or only blanks were left.
        if ( len == 0 || len > MAX_NAME_LENGTH )
        {
            return false;
        }
        word = std::string_view( begin, len );
        return true;
    }

    template < typename T >
    bool readNumber( T & value )
    {
        skipSpace();
        // from_chars accepts no leading whitespace and no '+', hence the skipSpace first; on
        // failure pos stays where the number should have begun.
        const std::from_chars_result r = std::from_chars( pos, end, value );
        if ( r.ec != std::errc() )
        {
            return false;
        }
        pos = r.ptr;
        return true;
    }

    bool readChar( const char c )
    {
        skipSpace();
        if ( pos == end || *pos != c )
        {
            return false;
        }
        ++pos;
        return true;
    }

    bool readKeyword( const std::string_view keyword )
    {
        skipSpace();
        // The length test comes first so the view never reaches past end; only the keyword's own
        // characters are compared, and whatever follows is left for the next read.
        if ( static_cast< std::size_t >( end - pos ) < keyword.size()
             || std::string_view( pos, keyword.size() ) != keyword )
        {
            return false;
        }
        pos += keyword.size();
        return true;
    }
};

/*
  The names of the fourteen announced values, in the order of the
  positional message and of the game log's record (the first eleven).
*/
constexpr int VALUE_COUNT = 14;

constexpr const char * VALUE_NAMES[VALUE_COUNT] = {
    "player_speed_max",
    "stamina_inc_max",
    "player_decay",
    "inertia_moment",
    "dash_power_rate",
    "player_size",
    "kickable_margin",
    "kick_rand",
    "extra_stamina",
    "effort_max",
    "effort_min",
    "kick_power_rate",
    "foul_detect_probability",
    "catchable_area_l_stretch",
};

// the members of those values, in the same order, as a member function sees them
#define DOVA_PLAYER_TYPE_VALUE_MEMBERS                                                          \
    &M_player_speed_max, &M_stamina_inc_max, &M_player_decay, &M_inertia_moment,                \
        &M_dash_power_rate, &M_player_size, &M_kickable_margin, &M_kick_rand, &M_extra_stamina, \
        &M_effort_max, &M_effort_min, &M_kick_power_rate, &M_foul_detect_probability,           \
        &M_catchable_area_l_stretch

//! sets the member unless no server can mean the value: then it keeps the
//! one before (the default type's)
void
take( double & member,
      const int index,
      const double value,
      const char * kind )
{
    // The name for the check comes from VALUE_NAMES at the member's index. Seven of the fourteen
    // (player_speed_max, player_decay, inertia_moment, player_size, kickable_margin,
    // kick_power_rate, foul_detect_probability) have ranges; the rest need only be finite.
    if ( ! param_table::refuses_value( kind, VALUE_NAMES[index], value, member ) )
    {
        member = value;
    }
}

}  // namespace

PlayerType::PlayerType()
    : M_id( 0 )
{
    initFromServerParam();
    computeDerivedValues();
}

// Starts at id -1, so a message whose id cannot be read leaves a type that PlayerTypeSet::insert
// refuses; any value omitted or refused keeps the server parameters' value.
PlayerType::PlayerType( const char * msg,
                        const double & version )
    : M_id( -1 )
{
    initFromServerParam();
    if ( version >= 8.0 )
    {
        parseNamed( msg );
    }
    else
    {
        parsePositional( msg );
    }
    computeDerivedValues();
}

const std::vector< const char * > &
PlayerType::valueNames()
{
    static const std::vector< const char * > s_names( std::begin( VALUE_NAMES ), std::end( VALUE_NAMES ) );
    return s_names;
}

void
PlayerType::initFromServerParam()
{
    const ServerParam & SP = ServerParam::instance();

    M_player_speed_max = SP.playerSpeedMax();
    M_stamina_inc_max = SP.staminaIncMax();
    M_player_decay = SP.playerDecay();
    M_inertia_moment = SP.inertiaMoment();
    M_dash_power_rate = SP.dashPowerRate();
    M_player_size = SP.playerSize();
    M_kickable_margin = SP.kickableMargin();
    M_kick_rand = SP.kickRand();
    M_extra_stamina = SP.extraStamina();
    M_effort_max = SP.effortInit();
    M_effort_min = SP.effortMin();
    M_kick_power_rate = SP.kickPowerRate();
    M_foul_detect_probability = SP.foulDetectProbability();
    // No server parameter supplies the stretch; 1 makes the stretch term zero, so the reliable and
    // the largest catch distances coincide.
    M_catchable_area_l_stretch = 1.0;
}

void
PlayerType::parseNamed( const char * msg )
{
    Cursor in( msg );
    std::string_view word;
    int id = -1;

    // The header must read "(player_type (<word> <int>)" with a non-negative int; the word before
    // the id is not compared against anything.
    if ( ! in.readChar( '(' )
         || ! in.readKeyword( "player_type" )
         || ! in.readChar( '(' )
         || ! in.readWord( word )
         || ! in.readNumber( id )
         || ! in.readChar( ')' )
         || id < 0 )
    {
        std::cerr << "PlayerType id read error. " << msg << std::endl;
        return;
    }
    in.skipSpace();
    // M_id is set only once the whole header has parsed; on any failure before this it stays -1.
    M_id = id;

    double * const members[VALUE_COUNT] = { DOVA_PLAYER_TYPE_VALUE_MEMBERS };

    while ( ! in.atEnd() && *in.pos != ')' )
    {
        const char * item = in.pos;
        double value = 0.0;
        if ( ! in.readChar( '(' )
             || ! in.readWord( word )
             || ! in.readNumber( value )
             || ! in.readChar( ')' ) )
        {
            // nothing of a broken item is taken
            std::cerr << "PlayerType parameter read error: " << item << std::endl;
            return;
        }
        in.skipSpace();

        const auto * const name = std::find( std::begin( VALUE_NAMES ), std::end( VALUE_NAMES ), word );
        if ( name == std::end( VALUE_NAMES ) )
        {
            std::cerr << "player_type: param name error " << in.pos << std::endl;
            return;
        }
        const int index = static_cast< int >( name - std::begin( VALUE_NAMES ) );
        // index is the name's position in VALUE_NAMES, which is also its member's position:
        // "player_decay" at 2 writes M_player_decay.
        take( *members[index], index, value, "player_type" );
    }

    if ( in.atEnd() )
    {
        // cut short: the whole items read before stay
        std::cerr << "PlayerType parameter read error: message not closed. "
                  << msg << std::endl;
    }
}

void
PlayerType::parsePositional( const char * msg )
{
    Cursor in( msg );
    std::string_view word;
    // The first word, the message head, is skipped without being checked.
    if ( ! in.readWord( word ) )
    {
        return;
    }

    // each value must fill its word; the closing parenthesis may follow
    // the last one directly
    auto value_ends = [&]()
    { return in.atEnd() || *in.pos == ')' || is_space( *in.pos ); };

    int id = -1;
    // Example: "3.5" reads id 3 and stops at '.', which is not a value end, so the message is
    // dropped with M_id still -1.
    if ( ! in.readNumber( id ) || ! value_ends() )
    {
        return;
    }
    M_id = id;

    double * const members[VALUE_COUNT] = { DOVA_PLAYER_TYPE_VALUE_MEMBERS };

    // Only the first eleven values, up to effort_min, travel by position; the last three keep
    // their server-derived values. A failure stops reading, but values already taken stay.
    for ( int i = 0; i < 11; ++i )
    {
        double value = 0.0;
        if ( ! in.readNumber( value ) || ! value_ends() )
        {
            return;
        }
        take( *members[i], i, value, "player_type" );
    }
}

void
PlayerType::computeDerivedValues()
{
    const ServerParam & SP = ServerParam::instance();

    // The reach from the player's centre: its radius, plus the margin, plus the ball's radius.
    M_kickable_area = M_player_size + M_kickable_margin + SP.ballSize();

    const double catch_l = SP.catchableAreaL();
    const double catch_half_w = SP.catchableAreaW() * 0.5;
    // stretch is the extra length on either side of the catchable length: a factor of 1.3 with
    // length 1.2 gives 0.36, so the lengths are 0.84 and 1.56 before the half-width is added by
    // Pythagoras.
    const double stretch = ( M_catchable_area_l_stretch - 1.0 ) * catch_l;
    M_reliable_catchable_dist = std::sqrt( std::pow( catch_l - stretch, 2 )
                                           + std::pow( catch_half_w, 2 ) );
    M_max_catchable_dist = std::sqrt( std::pow( catch_l + stretch, 2 )
                                      + std::pow( catch_half_w, 2 ) );

    // The speed one full-power dash adds at the type's highest effort; it is reused by the loop
    // below and lowered there once the cap would be passed.
    double accel = SP.maxDashPower() * M_dash_power_rate * M_effort_max;
    // The real top speed is the lesser of the cap and geometric_series_total of accel and decay.
    M_real_speed_max = std::min( geometric_series_total( accel, M_player_decay ), M_player_speed_max );

    M_player_speed_max2 = M_player_speed_max * M_player_speed_max;
    M_real_speed_max2 = M_real_speed_max * M_real_speed_max;

    // cumulative distances of full-power dashes from rest, with the stamina
    // they cost; shorter than 50 only when the stamina runs out
    StaminaModel stamina_model;
    stamina_model.init( *this );

    double dash_power = SP.maxDashPower();
    double speed = 0.0;
    double dist = 0.0;
    // -1 means the top speed was not reached within the table, for example because stamina ran out
    // first.
    M_cycles_to_reach_max_speed = -1;
    M_dash_distance_table.clear();
    M_dash_distance_table.reserve( 50 );

    for ( int i = 1; i <= 50; ++i )
    {
        double v = speed + accel;
        // Near the cap the dash is cut to exactly what reaches player_speed_max, and the power is
        // recomputed from that accel and the model's current effort (never above the maximum), so
        // the stamina charged matches the smaller dash.
        if ( v > M_player_speed_max )
        {
            accel = M_player_speed_max - speed;
            dash_power = std::min( SP.maxDashPower(),
                                   accel / ( M_dash_power_rate * stamina_model.effort() ) );
            v = speed + accel;
        }

        // dist is cumulative, so entry i-1 holds the distance covered after i dashes from rest.
        dist += v;
        M_dash_distance_table.push_back( dist );

        // Within 0.01 of the real top speed counts as reached, since a decaying series only
        // approaches its limit.
        if ( M_cycles_to_reach_max_speed < 0
             && v >= M_real_speed_max - 0.01 )
        {
            M_cycles_to_reach_max_speed = i;
        }

        stamina_model.applyDash( *this, dash_power );
        if ( stamina_model.stamina() <= 0.0 )
        {
            break;
        }

        // Decay applies after the move, so the next dash starts from v times the decay.
        speed = v * M_player_decay;
    }
}

std::ostream &
PlayerType::print( std::ostream & os ) const
{
    // Prints the id and the eleven positional values only; toMessageString also writes the last
    // three.
    os << "player_type id : " << M_id
       << "\n  player_speed_max : " << M_player_speed_max
       << "\n  stamina_inc_max :  " << M_stamina_inc_max
       << "\n  player_decay : " << M_player_decay
       << "\n  inertia_moment : " << M_inertia_moment
       << "\n  dash_power_rate : " << M_dash_power_rate
       << "\n  player_size : " << M_player_size
       << "\n  kickable_margin : " << M_kickable_margin
       << "\n  kick_rand : " << M_kick_rand
       << "\n  extra_stamina : " << M_extra_stamina
       << "\n  effort_max : " << M_effort_max
       << "\n  effort_min : " << M_effort_min
       << '\n';
    return os;
}

std::string
PlayerType::toMessageString() const
{
    std::ostringstream os;
    // Values use the stream's default six significant digits, so this text may round values the
    // binary record keeps whole.
    os << "(player_type "
       << "(id " << M_id << ')'
       << "(player_speed_max " << M_player_speed_max << ')'
       << "(stamina_inc_max " << M_stamina_inc_max << ')'
       << "(player_decay " << M_player_decay << ')'
       << "(inertia_moment " << M_inertia_moment << ')'
       << "(dash_power_rate " << M_dash_power_rate << ')'
       << "(player_size " << M_player_size << ')'
       << "(kickable_margin " << M_kickable_margin << ')'
       << "(kick_rand " << M_kick_rand << ')'
       << "(extra_stamina " << M_extra_stamina << ')'
       << "(effort_max " << M_effort_max << ')'
       << "(effort_min " << M_effort_min << ')'
       << "(kick_power_rate " << M_kick_power_rate << ')'
       << "(foul_detect_probability " << M_foul_detect_probability << ')'
       << "(catchable_area_l_stretch " << M_catchable_area_l_stretch << ')'
       << ')';
    return os.str();
}

double
PlayerType::dashPowerForMaxSpeed( const double & effort ) const
{
    // The power whose acceleration equals the speed lost to decay at player_speed_max. Example:
    // decay 0.4, speed max 1.05, effort 1, rate 0.006 gives 0.63 / 0.006 = 105, which a maximum of
    // 100 caps to 100.
    return std::min( ServerParam::instance().maxDashPower(),
                     ( 1.0 - M_player_decay ) * M_player_speed_max
                         / ( effort * M_dash_power_rate ) );
}

int
PlayerType::dashCyclesToMaxSpeed( const double & dash_power ) const
{
    // The sign of the power is dropped, so a backward dash counts as accelerating as much as a
    // forward one.
    const double accel = std::fabs( dash_power ) * M_dash_power_rate * M_effort_max;
    if ( accel <= 0.0 )
    {
        // no acceleration: the player already moves at the only speed it gets
        return 0;
    }

    const double decay = M_player_decay;
    // The target is the speed this dash can actually reach, capped by the type's maximum; counting
    // stops 0.01 short of it because the sum never meets its limit.
    const double speed = std::min( M_player_speed_max, geometric_series_total( accel, decay ) );
    const double n = std::ceil( geometric_series_term_count( accel, speed - 0.01, decay ) );
    // Zero, negative and NaN counts all mean no dash is needed.
    if ( ! ( n > 0.0 ) )
    {
        return 0;
    }
    // A count too large for int saturates at its maximum instead of overflowing the cast.
    return ( n < static_cast< double >( std::numeric_limits< int >::max() )
                 ? static_cast< int >( n )
                 : std::numeric_limits< int >::max() );
}

bool
PlayerType::limitAccelToMaxSpeed( const Vector2D & vel,
                                  const AngleDeg & accel_dir,
                                  double & accel_mag ) const
{
    // When the cap is exceeded, accel_mag becomes the push along accel_dir that lands exactly on
    // the cap, solving (rel.x + a)^2 + rel.y^2 = max^2. Example: max 1 and relative velocity (0.6,
    // 0.6) give a = 0.8 - 0.6 = 0.2; the result may be negative.
    const Vector2D accel = Vector2D::fromPolar( accel_mag, accel_dir.degree() );
    // The small tolerance lets a result lying exactly on the cap pass unchanged.
    if ( ( vel + accel ).lengthSquared() <= M_player_speed_max2 + 0.0001 )
    {
        return false;
    }

    // in the frame where the acceleration points along +x
    const Vector2D rel = vel.rotatedBy( -accel_dir.degree() );
    // a sideways speed already above the maximum leaves no room: cancel
    // the speed along the acceleration instead of taking a root of < 0
    accel_mag = std::sqrt( std::max( 0.0, M_player_speed_max2 - rel.y * rel.y ) ) - rel.x;
    return true;
}

bool
PlayerType::normalizeAccel( const Vector2D & vel,
                            Vector2D & accel ) const
{
    if ( ( vel + accel ).lengthSquared() <= M_player_speed_max2 + 0.0001 )
    {
        return false;
    }

    const double len = accel.length();
    // A near-zero acceleration cannot be rescaled; it is left as it is while the limit is still
    // reported as exceeded.
    if ( len < 0.000001 )
    {
        return true;
    }

    // the speed in the frame where the acceleration points along +x
    const double ux = accel.x / len;
    // rx and ry are the velocity along and across the acceleration; the same root as in
    // limitAccelToMaxSpeed gives the allowed length, and accel is scaled to it, reversed if mag is
    // negative.
    const double uy = accel.y / len;
    const double rx = vel.x * ux + vel.y * uy;
    const double ry = vel.y * ux - vel.x * uy;
    const double mag = std::sqrt( std::max( 0.0, M_player_speed_max2 - ry * ry ) ) - rx;
    accel *= mag / len;
    return true;
}

double
PlayerType::reliableCatchableDist() const
{
    // Reliable here means certain to succeed, so a catch probability below 1 leaves no such
    // distance.
    if ( ServerParam::instance().catchProbability() < 1.0 )
    {
        return 0.0;
    }
    return M_reliable_catchable_dist;
}

double
PlayerType::reliableCatchableDist( double prob ) const
{
    const ServerParam & SP = ServerParam::instance();

    // A probability above 1 falls back to the full-certainty distance, and one below 0 to the
    // largest catchable distance.
    if ( prob > 1.0 )
    {
        std::cerr << "internal error at PlayerType::reliableCatchableDist(): "
                  << "probability " << prob << " too big" << std::endl;
        return reliableCatchableDist();
    }

    if ( prob < 0.0 )
    {
        std::cerr << "internal error at PlayerType::reliableCatchableDist(): "
                  << "probability " << prob << " too small" << std::endl;
        return M_max_catchable_dist;
    }

    const double catch_prob = SP.catchProbability();
    // Asking for more than the server's catch probability can give yields no distance.
    if ( prob / catch_prob > 1.0 )
    {
        return 0.0;
    }

    const double catch_l = SP.catchableAreaL();
    const double stretch = ( M_catchable_area_l_stretch - 1.0 ) * catch_l;
    const double catch_half_w = SP.catchableAreaW() * 0.5;
    // The length along the area shrinks linearly from l + stretch for probability 0 to l - stretch
    // for the full catch probability. Example: l 1.2, stretch 0.36, half the catch probability
    // gives 0.84 + 0.36 = 1.2.
    return std::sqrt( std::pow( ( catch_l - stretch )
                                    + 2.0 * stretch * ( 1.0 - prob / catch_prob ),
                                2 )
                      + std::pow( catch_half_w, 2 ) );
}

double
PlayerType::getCatchProbability( double dist ) const
{
    const ServerParam & SP = ServerParam::instance();

    // at the reliable distance itself the linear part starts from the full
    // probability, so it is taken as reliable; this also covers a stretch
    // of 1, where the linear part has no width
    if ( dist <= M_reliable_catchable_dist )
    {
        if ( dist < 0.0 )
        {
            std::cerr << "internal error at PlayerType::getCatchProbability(dist): "
                      << "negative distance " << dist << std::endl;
        }
        return SP.catchProbability();
    }

    if ( dist > M_max_catchable_dist )
    {
        return 0.0;
    }

    const double catch_l = SP.catchableAreaL();
    const double stretch = ( M_catchable_area_l_stretch - 1.0 ) * catch_l;
    const double catch_half_w = SP.catchableAreaW() * 0.5;
    if ( stretch <= 0.0 )
    {
        return 0.0;  // no linear part: beyond the reliable distance is a miss
    }

    // dist is beyond the reliable distance, which already includes the half-width, so the root's
    // argument is positive; the ball is taken to sit at the area's corner, and the probability
    // falls linearly from full at l - stretch to zero at l + stretch.
    const double along = std::sqrt( dist * dist - catch_half_w * catch_half_w );
    return SP.catchProbability()
           * ( 1.0 - ( along - ( catch_l - stretch ) ) / ( 2.0 * stretch ) );
}

double
PlayerType::catchProbabilityFor( const Vector2D & ball_rel,
                                 const double dir ) const
{
    const ServerParam & SP = ServerParam::instance();
    const double catch_l = SP.catchableAreaL();
    const double stretch = ( M_catchable_area_l_stretch - 1.0 ) * catch_l;
    const double l_min = catch_l - stretch;
    const double l_max = catch_l + stretch;
    const double half_w = SP.catchableAreaW() * 0.5;
    const double prob = SP.catchProbability();

    // Puts the ball in the frame of the catch direction, where the area runs along +x from the
    // body across its full width.
    const Vector2D p = ball_rel.rotatedBy( -dir );
    if ( ! ( 0.0 <= p.x && p.x <= l_max && -half_w <= p.y && p.y <= half_w ) )
    {
        return 0.0;
    }
    // Up to l - stretch the full probability holds; beyond it the fall matches
    // getCatchProbability's, clamped to [0, 1].
    if ( p.x <= l_min )
    {
        return prob;
    }
    // beyond l_min only when the stretched length exceeds it
    return std::min( std::max( 0.0, prob - prob * ( p.x - l_min ) / ( l_max - l_min ) ), 1.0 );
}

double
PlayerType::catchDirFor( const Vector2D & ball_rel ) const
{
    const ServerParam & SP = ServerParam::instance();
    const double l = SP.catchableAreaL();
    const double half_w = SP.catchableAreaW() * 0.5;
    // The angle from the area's axis to its far corner at the unstretched length.
    const double diagonal = AngleDeg::atan2Deg( half_w, l );
    const double ball_dir = ball_rel.angle().degree();

    // Either way the ball lies on a diagonal of the area of the unstretched
    // length. The directions that hold a ball within its reach form at most
    // two intervals, one holding each of these, repeated every turn; a
    // direction bounded into an interval that meets the bounds stays in it.
    // The bounds may lie anywhere: each is tried in the turns nearest them.
    const double low = SP.catchDirection( -std::numeric_limits< double >::max() );
    const double high = SP.catchDirection( std::numeric_limits< double >::max() );
    const double middle = 0.5 * ( low + high );
    const double toward[] = { AngleDeg::normalize( ball_dir + diagonal ),
                              AngleDeg::normalize( ball_dir - diagonal ) };
    double best_dir = SP.catchDirection( toward[0] );
    double best_prob = catchProbabilityFor( ball_rel, best_dir );
    for ( const double t : toward )
    {
        // t is shifted by whole turns to lie within half a turn of the bounds' middle: t 170 with
        // middle -180 gives round(-0.97) = -1, so -190.
        const double nearest = t + 360.0 * std::round( ( middle - t ) / 360.0 );
        for ( const double shift : { 0.0, 360.0, -360.0 } )
        {
            const double dir = SP.catchDirection( nearest + shift );
            const double prob = catchProbabilityFor( ball_rel, dir );
            // Only a strictly higher probability replaces the first candidate, so on ties the
            // direction toward the first diagonal is kept.
            if ( prob > best_prob )
            {
                best_dir = dir;
                best_prob = prob;
            }
        }
    }
    return best_dir;
}

void
PlayerType::staminaAfterWaits( const ServerParam & param,
                               const int n,
                               double & stamina,
                               double & effort,
                               const double & recovery ) const
{
    const double stamina_max = param.staminaMax();
    for ( int i = 0; i < n; ++i )
    {
        // Each waiting cycle first moves effort one step: down when stamina is at or below the
        // decrease threshold, or up only when it is strictly above the increase threshold. It then
        // adds stamina_inc_max times recovery, capped at the maximum.
        if ( stamina <= param.effortDecThr() * stamina_max
             && effort > M_effort_min )
        {
            effort = std::max( M_effort_min, effort - param.effortDec() );
        }
        else if ( stamina > param.effortIncThr() * stamina_max
                  && effort < M_effort_max )
        {
            effort = std::min( M_effort_max, effort + param.effortInc() );
        }

        stamina = std::min( stamina_max, stamina + M_stamina_inc_max * recovery );
    }
}

void
PlayerType::staminaAfterDash( const ServerParam & param,
                              const double & dash_power,
                              double & stamina,
                              double & effort,
                              double & recovery ) const
{
    const double stamina_max = param.staminaMax();
    // A backward dash costs twice its power: -50 costs 100.
    const double cost = ( dash_power > 0.0 ? dash_power : -2.0 * dash_power );

    // The cost is taken first, so recovery and effort respond to the stamina left after it, before
    // this cycle's recovery is added back.
    stamina = std::max( 0.0, stamina - cost );

    // Recovery only falls here, never below recoverMin; nothing in these stamina methods raises
    // it.
    if ( stamina <= param.recoverDecThr() * stamina_max
         && recovery > param.recoverMin() )
    {
        recovery = std::max( param.recoverMin(), recovery - param.recoverDec() );
    }

    if ( stamina <= param.effortDecThr() * stamina_max
         && effort > M_effort_min )
    {
        effort = std::max( M_effort_min, effort - param.effortDec() );
    }
    else if ( stamina >= param.effortIncThr() * stamina_max
              && effort < M_effort_max )
    {
        effort = std::min( M_effort_max, effort + param.effortInc() );
    }

    stamina = std::min( stamina_max, stamina + M_stamina_inc_max * recovery );
}

int
PlayerType::dashCyclesKeepingRecovery( const double & dash_power,
                                       const double & stamina,
                                       const double & recovery ) const
{
    const ServerParam & SP = ServerParam::instance();
    const double cost = ( dash_power > 0.0 ? dash_power : -2.0 * dash_power );
    // The stamina that can be spent above the recovery threshold, keeping 1 in hand and one dash's
    // cost back.
    const double available = stamina - SP.recoverDecThr() * SP.staminaMax() - 1.0 - cost;
    if ( available < 0.0 )
    {
        return 0;
    }

    // The stamina lost per dash after one cycle's recovery, with recovery held at its current
    // value.
    const double net_cost = cost - M_stamina_inc_max * recovery;
    if ( net_cost <= 0.0 )
    {
        // the stamina never falls: no bound
        return std::numeric_limits< int >::max();
    }

    // Example: stamina 8000, threshold 0.25 of a maximum 8000, power 100, stamina_inc_max 45,
    // recovery 1 give available 5899 and net cost 55, so 107 dashes.
    const double n = std::floor( available / net_cost );
    return ( n < static_cast< double >( std::numeric_limits< int >::max() )
                 ? static_cast< int >( n )
                 : std::numeric_limits< int >::max() );
}

void
PlayerType::staminaAfterDashes( const ServerParam & param,
                                const double & dash_power,
                                const int n,
                                double & stamina,
                                double & effort,
                                double & recovery ) const
{
    const double cost = ( dash_power > 0.0 ? dash_power : -2.0 * dash_power );
    // During the first k dashes recovery cannot fall, so stamina moves by a fixed net amount each
    // time and effort is left unchanged; the remaining dashes are stepped one by one.
    const int k = std::min( n, dashCyclesKeepingRecovery( dash_power, stamina, recovery ) );

    // when a dash costs less than a cycle recovers, the stamina rises but
    // never beyond its maximum
    stamina = std::min( param.staminaMax(),
                        stamina - k * ( cost - M_stamina_inc_max * recovery ) );

    for ( int i = k; i < n; ++i )
    {
        staminaAfterDash( param, dash_power, stamina, effort, recovery );
    }
}

//
// PlayerTypeSet
//

PlayerTypeSet::PlayerTypeSet()
{
    rebuildDefaultType();
}

const PlayerType *
PlayerTypeSet::get( const int id ) const
{
    // -1 stands for the default type, which need not be in the map.
    if ( id == -1 )
    {
        return &M_default_type;
    }

    const std::map< int, PlayerType >::const_iterator it = M_player_types.find( id );
    if ( it == M_player_types.end() )
    {
        std::cerr << "PlayerTypeSet: get : player type id error " << id << std::endl;
        // An unknown id gives nullptr, which callers must check.
        return nullptr;
    }
    return &it->second;
}

void
PlayerTypeSet::insert( const PlayerType & type )
{
    if ( type.id() < 0 )
    {
        // a type whose id could not be read must not take a real type's slot
        std::cerr << "PlayerTypeSet: insert : player type id error " << type.id() << std::endl;
        return;
    }

    // playerTypes from the process-wide PlayerParam bounds the map's size; reaching it exactly is
    // what triggers choosing the fastest type.
    const int types = PlayerParam::instance().playerTypes();

    // type 0 is the default type: the server's own replaces the one built
    // from the server parameters
    if ( type.id() == 0 )
    {
        const std::map< int, PlayerType >::iterator it = M_player_types.find( 0 );
        if ( it != M_player_types.end() )
        {
            // Replacing type 0 leaves the size unchanged, so the fastest type is chosen again only
            // if the set is already full.
            it->second = type;
            if ( static_cast< int >( M_player_types.size() ) == types )
            {
                setFastestAsDefault();
            }
            return;
        }
    }

    if ( static_cast< int >( M_player_types.size() ) >= types )
    {
        std::cerr << "# of player type over flow" << std::endl;
        return;
    }

    if ( ! M_player_types.emplace( type.id(), type ).second )
    {
        return;  // the first type of an id stays
    }

    if ( static_cast< int >( M_player_types.size() ) == types )
    {
        setFastestAsDefault();
    }
}

void
PlayerTypeSet::rebuildDefaultType()
{
    // Built from the current server parameters, so calling this after they change refreshes both
    // type 0 and the default.
    const PlayerType default_type;
    insert( default_type );  // replaces an earlier type 0
    // Assigned after insert, so even when insert filled the set and chose a fastest type, the
    // default ends up as this built type.
    M_default_type = default_type;
}

void
PlayerTypeSet::clear()
{
    // Emptying the map first lets rebuildDefaultType's insert add type 0 anew rather than replace
    // it.
    M_player_types.clear();
    rebuildDefaultType();
}

void
PlayerTypeSet::setFastestAsDefault()
{
    for ( const auto & entry : M_player_types )
    {
        const PlayerType & type = entry.second;
        // Within 0.01 of the same top speed, the type reaching it in fewer cycles wins; each type
        // is compared against the running best, so on exact ties the lower id, met first in map
        // order, stays.
        if ( type.realSpeedMax() > M_default_type.realSpeedMax()
             || ( std::fabs( type.realSpeedMax() - M_default_type.realSpeedMax() ) < 0.01
                  && type.cyclesToReachMaxSpeed() < M_default_type.cyclesToReachMaxSpeed() ) )
        {
            M_default_type = type;
        }
    }
}

std::ostream &
PlayerTypeSet::print( std::ostream & os ) const
{
    os << "All Player Types: " << M_player_types.size() << '\n';
    for ( const auto & entry : M_player_types )
    {
        entry.second.print( os );
    }
    return os;
}

PlayerType::PlayerType( const rcg::PlayerTypeRecord & rec )
    : M_id( 0 )
{
    using namespace rcg;
    initFromServerParam();
    // The id is taken as the record holds it; a negative one is still refused later by
    // PlayerTypeSet::insert.
    M_id = netShortToInt( rec.id() );
    double * const members[VALUE_COUNT] = { DOVA_PLAYER_TYPE_VALUE_MEMBERS };
    // The first eleven values go through take, so an out-of-range value keeps the server-derived
    // one.
    for ( int i = 0; i < 11; ++i )
    {
        take( *members[i], i, netLongToDouble( rec.value( i ) ), "player_type record" );
    }
    // older logs leave the later values zero: keep the defaults then
    for ( int i = 11; i < VALUE_COUNT; ++i )
    {
        if ( rec.value( i ) != 0 )
        {
            take( *members[i], i, netLongToDouble( rec.value( i ) ), "player_type record" );
        }
    }
    computeDerivedValues();
}

void
PlayerType::toRecord( rcg::PlayerTypeRecord & rec ) const
{
    using namespace rcg;
    // Reset first, so every field not set below keeps the record's default value.
    rec = PlayerTypeRecord();
    rec.setId( intToNetShort( M_id ) );
    // Same order as VALUE_NAMES, so the record constructor's index i reads back what index i wrote
    // here.
    const double values[14] = {
        M_player_speed_max,
        M_stamina_inc_max,
        M_player_decay,
        M_inertia_moment,
        M_dash_power_rate,
        M_player_size,
        M_kickable_margin,
        M_kick_rand,
        M_extra_stamina,
        M_effort_max,
        M_effort_min,
        M_kick_power_rate,
        M_foul_detect_probability,
        M_catchable_area_l_stretch,
    };
    for ( int i = 0; i < 14; ++i )
    {
        rec.setValue( i, doubleToNetLong( values[i] ) );
    }
}

}  // namespace dova
