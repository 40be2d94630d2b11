// Neck_ScanField: turns the neck toward the directions seen least recently
#include <dova/action/neck_scan_field.h>

#include <dova/action/neck_scan_players.h>
#include <dova/common/game_time.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>

#include <cmath>
#include <deque>

namespace dova {

namespace {

//! the last search, shared by every instance
struct ScanCache {
    // The cache key is this time together with view_width; direction holds the normalized absolute
    // result for that key.
    GameTime time;
    ViewWidth view_width;
    double direction;

    ScanCache()
        : time( 0, 0 ),
          view_width( ViewWidth::NORMAL ),
          direction( 0.0 )
    {}
};

// A function-local static built on first use; the ProcessReset below restores it to a
// default-built ScanCache.
ScanCache &
scan_cache()
{
    static ScanCache s_cache;
    return s_cache;
}

bool
in_box( const Vector2D & p,
        const double min_x, const double max_x,
        const double min_y, const double max_y )
{
    return min_x <= p.x && p.x <= max_x
           && min_y <= p.y && p.y <= max_y;
}

//! the goal box beyond the opponents' goal line also counts as looking in
bool
in_goal_box( const Vector2D & p )
{
    // Only the box at positive x is accepted here; the box at negative x counts as off the pitch.
    return in_box( p, 49.5, 59.5, -15.0, 15.0 );
}

bool
looks_into_pitch( const Vector2D & my,
                  const double centre,
                  const double view_width )
{
    // The point 20 m ahead along the cone centre must be on the pitch proper (or in the goal box),
    // while the two cone edges below may stray up to 3 m beyond each line.
    const Vector2D c = my + Vector2D::fromPolar( 20.0, centre );
    if ( ! in_box( c, -52.5, 52.5, -34.0, 34.0 )
         && ! in_goal_box( c ) )
    {
        return false;
    }

    const Vector2D l = my + Vector2D::fromPolar( 20.0, centre - view_width * 0.5 );
    const Vector2D r = my + Vector2D::fromPolar( 20.0, centre + view_width * 0.5 );
    return ( in_box( l, -55.5, 55.5, -37.0, 37.0 ) || in_goal_box( l ) )
           && ( in_box( r, -55.5, 55.5, -37.0, 37.0 ) || in_goal_box( r ) );
}

}  // namespace

// a process that starts over (the tests) forgets it
const ProcessReset s_process_reset( []()
                                    { scan_cache() = ScanCache(); } );

// The direction is recomputed only when the game time or the queued next view width differs from
// the cached one, so every instance called in the same cycle with the same view width reuses one
// search instead of repeating it.
bool
Neck_ScanField::execute( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const ActionEffector & eff = agent->effector();
    const ViewWidth next_width = eff.queuedNextViewWidth();

    ScanCache & cache = scan_cache();
    if ( cache.time != wm.time()
         || cache.view_width != next_width )
    {
        cache.time = wm.time();
        cache.view_width = next_width;
        cache.direction = AngleDeg::normalize( searchDirection( agent ) );
    }

    const AngleDeg neck = wm.self().neck();
    // The absolute direction is made relative to the body queued for the next cycle, then the
    // current neck angle is subtracted, giving the neck turn to send.
    agent->doTurnNeck( ( AngleDeg( cache.direction ) - eff.queuedNextSelfBody() ) - neck );
    return true;
}

double
Neck_ScanField::searchDirection( const PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    // The order of preference is the pitch-edge direction, then player coverage over the full neck
    // range, then the stalest window of sectors.
    const double edge = pitchEdgeDirection( agent );
    if ( edge != INVALID_ANGLE )
    {
        return edge;
    }

    const double players = Neck_ScanPlayers::bestCoverageAngle( agent,
                                                                Neck_ScanPlayers::INVALID_ANGLE,
                                                                Neck_ScanPlayers::INVALID_ANGLE );
    if ( players != Neck_ScanPlayers::INVALID_ANGLE )
    {
        return players;
    }

    // The pitch check is dropped in back-pass and indirect free-kick modes, and in any set play
    // where the ball is not within the player size plus 0.15 of self.
    const GameMode::Type mode = wm.gameMode().type();
    bool with_check = true;
    if ( mode == GameMode::BackPass
         || mode == GameMode::IndirectFreeKick )
    {
        with_check = false;
    }
    else if ( mode != GameMode::PlayOn
              && wm.ball().distFromSelf() >= wm.self().playerType().playerSize() + 0.15 )
    {
        with_check = false;
    }

    if ( ! with_check )
    {
        return leastSeenDirection( agent, false );
    }

    const double dir = leastSeenDirection( agent, true );
    // When the pitch-checked window is already within 5 degrees of the current face, looking there
    // again gains little, so the search is rerun without the check.
    if ( std::fabs( ( AngleDeg( dir ) - wm.self().face() ).degree() ) < 5.0 )
    {
        // already looking there: take the stalest window wherever it is
        return leastSeenDirection( agent, false );
    }
    return dir;
}

double
Neck_ScanField::pitchEdgeDirection( const PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    if ( agent->effector().queuedNextViewWidth() != ViewWidth::WIDE )
    {
        return INVALID_ANGLE;
    }

    const GameMode::Type mode = wm.gameMode().type();
    // Outside play on and goal kicks, this applies only while the ball is within 2.0 of self.
    if ( mode != GameMode::PlayOn
         && mode != GameMode::GoalKick
         && wm.ball().distFromSelf() > 2.0 )
    {
        return INVALID_ANGLE;
    }

    // The position one cycle ahead (pos + vel) decides whether self is beyond 37.5 from the
    // halfway line.
    const Vector2D my = wm.self().pos() + wm.self().vel();
    if ( std::fabs( my.x ) > 37.5 )
    {
        return ( Vector2D( 26.25, 0.0 ) - my ).angle().degree();
    }
    return INVALID_ANGLE;
}

double
Neck_ScanField::leastSeenDirection( const PlayerAgent * agent,
                                    const bool check_pitch )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const ActionEffector & eff = agent->effector();

    const double view_width = ViewWidth::viewAngle( eff.queuedNextViewWidth() );
    const Vector2D my = eff.queuedNextSelfPos();

    // The leftmost direction any neck angle can see: body plus the smallest neck angle, minus half
    // the view.
    const AngleDeg left = eff.queuedNextSelfBody() + ( SP.minNeckAng() - view_width * 0.5 );
    // The whole arc the next view can sweep; for example 180 degrees of neck range with a
    // 90-degree view gives 270.
    const double total = ( SP.maxNeckAng() - SP.minNeckAng() ) + view_width;

    // Returned when no window has a positive count sum, since best_sum starts at 0 and only a
    // strictly larger sum replaces it.
    double best_dir = ( left + total * 0.5 ).degree();
    int best_sum = 0;

    // The window is 7.5 degrees narrower than the view. For a 90-degree view: 82.5 / 5 = 16.5, and
    // std::rint in the default rounding mode takes halves to even, so n = 16.
    const double window = view_width - 7.5;
    // the window holds a 5-degree count per step of the cone, a circle at most
    const int n = bound_int( std::rint( window / 5.0 ), 0, 72 );

    // A sliding window of per-sector dirCount values with their running sum, each sector 5 degrees
    // wide starting at left.
    std::deque< int > counts;
    int sum = 0;
    AngleDeg end = left;
    for ( int i = 0; i < n; ++i )
    {
        const int c = wm.dirCount( end );
        counts.push_back( c );
        sum += c;
        end += 5.0;
    }

    // the real neck range sweeps less than a circle; a wider one from the
    // server would only go round again, so the sweep ends after two
    int steps = 0;
    // Each step moves the window 5 degrees to the right: the oldest sector leaves, and the one at
    // end enters.
    for ( double o = window; o <= total && steps < 144; o += 5.0, ++steps )
    {
        const double centre = ( end - window * 0.5 ).degree();
        // With a strict comparison, the leftmost of equal windows wins.
        if ( sum > best_sum
             && ( ! check_pitch
                  || looks_into_pitch( my, centre, view_width ) ) )
        {
            best_dir = centre;
            best_sum = sum;
        }

        if ( ! counts.empty() )
        {
            sum -= counts.front();
            counts.pop_front();
        }
        const int c = wm.dirCount( end );
        counts.push_back( c );
        sum += c;
        end += 5.0;
    }

    return best_dir;
}

}  // namespace dova
