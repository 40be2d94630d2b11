// Neck_ScanPlayers: turns the neck so that the view covers the players most in need of a look
#include <dova/action/neck_scan_players.h>

#include <dova/action/neck_scan_field.h>
#include <dova/common/game_time.h>
#include <dova/common/logger.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/player/abstract_player_object.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace dova {

namespace {

//! the last search, shared by every instance
struct ScanPlayersCache {
    // Besides the game time and the view width, the cache key holds the neck limits of the
    // instance that ran the search.
    GameTime time;
    ViewWidth view_width;
    double min_neck;
    double max_neck;
    double direction;

    ScanPlayersCache()
        : time( 0, 0 ),
          view_width( ViewWidth::NORMAL ),
          min_neck( Neck_ScanPlayers::INVALID_ANGLE ),
          max_neck( Neck_ScanPlayers::INVALID_ANGLE ),
          direction( Neck_ScanPlayers::INVALID_ANGLE )
    {}
};

ScanPlayersCache &
scan_players_cache()
{
    static ScanPlayersCache s_cache;
    return s_cache;
}

//! one player as every candidate cone sees it
struct PlayerSight {
    double dir;  //!< from the next self position, degrees
    double weight;  //!< its share of a cone's score
};

// The direction and share of every player but self; they do not depend on
// the cone, so a search over many cones computes them once.
std::vector< PlayerSight >
player_sights( const WorldModel & wm,
               const Vector2D & next_self_pos )
{
    // The ball counts as ours when the opponents' reach cycle is not smaller than the faster of
    // self and teammates; a tie counts as ours.
    const int our_reach = std::min( wm.interceptTable().selfReachCycle(),
                                    wm.interceptTable().teammateReachCycle() );
    const int opp_reach = wm.interceptTable().opponentReachCycle();
    const bool our_ball = ( opp_reach >= our_reach );

    std::vector< PlayerSight > sights;
    sights.reserve( wm.allPlayers().size() );
    for ( const AbstractPlayerObject * p : wm.allPlayers() )
    {
        if ( p->isSelf() )
        {
            continue;
        }

        const Vector2D next = p->pos() + p->vel();
        const double dir = ( next - next_self_pos ).angle().degree();

        // The base weight is seenPosCount: a ghost with an odd ghostCount is capped at 2, and then
        // 1 is added, so a player seen this cycle still weighs 1.
        double w = p->seenPosCount();
        if ( p->isGhost()
             && p->ghostCount() % 2 == 1
             && w >= 2.0 )
        {
            w = 2.0;
        }
        w += 1.0;

        // When the ball is ours, teammates ahead of the point 10 behind the ball, or past x = 30,
        // count double.
        if ( our_ball
             && p->side() == wm.ourSide()
             && ( p->pos().x > wm.ball().pos().x - 10.0
                  || p->pos().x > 30.0 ) )
        {
            w *= 2.0;
        }

        // The share falls with distance as exp(-d^2/800) and grows with the square of the weight;
        // for example d = 20 and w = 3 give exp(-0.5) * 9, about 5.5.
        sights.push_back( { dir, std::exp( -std::pow( p->distFromSelf(), 2 ) / 800.0 ) * w * w } );
    }
    return sights;
}

double
cone_score( const std::vector< PlayerSight > & sights,
            const double left_angle,
            const double right_angle )
{
    double sum = 0.0;
    double edge = 90.0;
    for ( const PlayerSight & s : sights )
    {
        // A player counts only when strictly inside the cone going from left_angle to right_angle;
        // one exactly on an edge is left out.
        const double from_left = AngleDeg::normalize( s.dir - left_angle );
        const double to_right = AngleDeg::normalize( right_angle - s.dir );
        if ( ! ( 0.0 < from_left && from_left < 180.0
                 && 0.0 < to_right && to_right < 180.0 ) )
        {
            continue;
        }

        sum += s.weight;
        // edge becomes the smallest angular gap between any counted player and its nearer cone
        // edge, and starts at a cap of 90.
        edge = std::min( edge,
                         std::min( std::fabs( AngleDeg::normalize( s.dir - right_angle ) ),
                                   std::fabs( AngleDeg::normalize( s.dir - left_angle ) ) ) );
    }

    // The sum is multiplied by 1 to 2, more when players sit well inside the cone; a nearest gap
    // of 45 degrees gives 1.5 times the sum.
    return ( edge / 90.0 + 1.0 ) * sum;
}

}  // namespace

// a process that starts over (the tests) forgets it
const ProcessReset s_process_reset( []()
                                    { scan_players_cache() = ScanPlayersCache(); } );

bool
Neck_ScanPlayers::execute( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const ActionEffector & eff = agent->effector();
    const ViewWidth next_width = eff.queuedNextViewWidth();

    // The limits are compared with a 0.001 tolerance because they are doubles.
    ScanPlayersCache & cache = scan_players_cache();
    if ( cache.time != wm.time()
         || cache.view_width != next_width
         || std::fabs( cache.min_neck - M_min_neck_angle ) > 0.001
         || std::fabs( cache.max_neck - M_max_neck_angle ) > 0.001 )
    {
        cache.time = wm.time();
        cache.view_width = next_width;
        cache.min_neck = M_min_neck_angle;
        cache.max_neck = M_max_neck_angle;
        cache.direction = bestCoverageAngle( agent, M_min_neck_angle, M_max_neck_angle );
    }

    // INVALID_ANGLE means no search result, for example when fewer than 22 players are known; the
    // field scan handles that case.
    if ( cache.direction != INVALID_ANGLE )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/neck_scan_players: (execute) target_angle=%.1f cached_value=%.1f",
                          cache.direction, cache.direction );
        agent->debugClient().addMessage( "NeckScanPl" );
        const AngleDeg neck = wm.self().neck();
        // The absolute direction is made relative to the next body, minus the current neck angle.
        agent->doTurnNeck( ( AngleDeg( cache.direction ) - eff.queuedNextSelfBody() ) - neck );
        return true;
    }

    debugLog.addText( Logger::ACTION, "dova/action/neck_scan_players: (execute) envalid angle" );
    return Neck_ScanField().execute( agent );
}

double
Neck_ScanPlayers::bestCoverageAngle( const PlayerAgent * agent,
                                     const double min_neck_angle,
                                     const double max_neck_angle )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const ActionEffector & eff = agent->effector();

    // only worth it when every player is known
    if ( wm.allPlayers().size() < 22 )
    {
        return INVALID_ANGLE;
    }

    // An invalid or too-small lower limit becomes the server minimum, and the upper limit is
    // clamped to the server maximum.
    const double min_neck = ( min_neck_angle == INVALID_ANGLE
                              || min_neck_angle <= SP.minNeckAng() )
                                ? SP.minNeckAng()
                                : min_neck_angle;
    const double max_neck = ( max_neck_angle == INVALID_ANGLE )
                                ? SP.maxNeckAng()
                                : std::min( max_neck_angle, SP.maxNeckAng() );

    if ( min_neck >= max_neck + 0.5 )
    {
        return INVALID_ANGLE;
    }

    const Vector2D next_pos = eff.queuedNextSelfPos();
    const AngleDeg next_body = eff.queuedNextSelfBody();
    // The half-width of the next view, minus 0.01, so that a player right on the true edge falls
    // outside the strict cone test.
    const double half = ViewWidth::viewAngle( eff.queuedNextViewWidth() ) * 0.5 - 0.01;
    // The step is at least 1 degree; for a range of -90 to 90 it is 5, and the +0.5 bound lets the
    // loop reach 90, giving 37 candidates.
    const double step = std::max( ( max_neck - min_neck ) / 36.0, 1.0 );

    const std::vector< PlayerSight > sights = player_sights( wm, next_pos );
    double best_angle = INVALID_ANGLE;
    double best_score = 0.0;
    bool scored = false;
    for ( double a = min_neck; a < max_neck + 0.5; a += step )
    {
        const double score = cone_score( sights,
                                         ( next_body + ( a - half ) ).degree(),
                                         ( next_body + ( a + half ) ).degree() );
        // The first candidate is always taken, so a range where every cone scores 0 still yields
        // its lower limit.
        if ( ! scored
             || score > best_score )
        {
            best_angle = a;
            best_score = score;
            scored = true;
        }
    }

    if ( ! scored )
    {
        return INVALID_ANGLE;
    }
    // best_angle is a relative neck angle; adding the next body makes it absolute.
    return ( next_body + best_angle ).degree();
}

double
Neck_ScanPlayers::coverageScore( const WorldModel & wm,
                                 const Vector2D & next_self_pos,
                                 const double left_angle,
                                 const double right_angle )
{
    // The player sights are rebuilt on every call, unlike bestCoverageAngle, which builds them
    // once for all its cones.
    return cone_score( player_sights( wm, next_self_pos ), left_angle, right_angle );
}

}  // namespace dova
