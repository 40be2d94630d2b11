// Bhv_Shoot2009: a shot at one of four points of the goal mouth
#include "chain_action/bhv_shoot2009.h"

#include "chain_action/bomtel_shoot_kick.h"

#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/triangle_2d.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

namespace {

// The number of candidate points, one for each part of the goal mouth; EDGE_Y holds one more entry
// than this, the outer edge of the last part.
constexpr int CANDIDATES = 4;

//! the edges of the four parts of the goal mouth, from +y down
const double EDGE_Y[CANDIDATES + 1] = { 7.0, 3.5, 0.0, -3.5, -7.0 };

// True when p lies inside the triangle from apex to the two edges of part k on the goal line; k
// must be 0 to 3, since k + 1 also indexes EDGE_Y.
bool
lies_in( const dova::Vector2D & apex,
         const int k,
         const dova::Vector2D & p )
{
    return dova::Triangle2D( apex,
                             dova::Vector2D( 52.5, EDGE_Y[k] ),
                             dova::Vector2D( 52.5, EDGE_Y[k + 1] ) )
        .contains( p );
}

//! seen lately enough to be counted in the way of a shot
bool
counts( const dova::PlayerObject & p )
{
    // Only opponents seen within the last 10 cycles, and not ghosts, count as blockers or as the
    // nearest opponent.
    return p.posCount() <= 10 && ! p.isGhost();
}

}  // namespace

bool
Bhv_Shoot2009::searchShootPoint( const dova::PlayerAgent * agent,
                                 dova::Vector2D * point ) const
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::Vector2D self_pos = wm.self().pos();
    const dova::PlayerObject * goalie = wm.theirGoalie();

    *point = dova::Vector2D::INVALID;

    // With both the self and their goalie beyond x 50, no point is searched and the point stays
    // INVALID.
    if ( goalie
         && self_pos.x > 50.0
         && goalie->pos().x > 50.0 )
    {
        return false;
    }

    dova::Vector2D candidates[CANDIDATES];
    for ( int j = 0; j < CANDIDATES; ++j )
    {
        // Each candidate is the middle of its part, e.g. j = 0 gives (7.0 + 3.5) / 2 = 5.25.
        candidates[j] = dova::Vector2D( 52.5, ( EDGE_Y[j] + EDGE_Y[j + 1] ) / 2.0 );
    }

    // Without a known goalie there is no scoring: the centre of the goal is taken at once.
    if ( ! goalie )
    {
        *point = dova::Vector2D( 52.5, 0.0 );
        return true;
    }

    // where each shot crosses the goalie's x: the ball's and his cycles there
    const dova::Line2D goalie_x( goalie->pos(), dova::Vector2D( goalie->pos().x, goalie->pos().y + 1.0 ) );
    bool ball_first[CANDIDATES] = { false, false, false, false };
    bool any_first = false;
    for ( int j = 0; j < CANDIDATES; ++j )
    {
        const dova::Vector2D cross = dova::Line2D( self_pos, candidates[j] ).intersection( goalie_x );
        if ( ! cross.isValid() )
        {
            // a shot along the goal line never crosses his x
            continue;
        }
        // The ball's cycles are the distance over the top ball speed, truncated; the keeper gets
        // 1.0 of reach, then is rounded up by one. E.g. ball 15.0 away at speed 3.0 gives 5,
        // keeper 4.0 away at speed 1.0 gives 3 + 1 = 4, so the ball is not first.
        const int ball = static_cast< int >( self_pos.dist( cross ) / SP.ballSpeedMax() );
        const int keeper = static_cast< int >( ( goalie->pos().dist( cross ) - 1.0 ) / SP.playerSpeedMax() ) + 1;
        ball_first[j] = ( ball <= keeper );
        any_first = any_first || ball_first[j];
    }
    // When the goalie is at every crossing first, the search fails with the point INVALID.
    if ( ! any_first )
    {
        return false;
    }

    int score[CANDIDATES] = { 0, 0, 0, 0 };

    // The far post is the lowest part (index 3) for a self above y 0, else the highest part (index
    // 0).
    const int far_post = ( self_pos.y > 0.0 ? 3 : 0 );
    bool far_post_empty = true;
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( counts( *p ) && lies_in( self_pos, far_post, p->pos() ) )
        {
            far_post_empty = false;
            break;
        }
    }
    // The far post gains 50 for no counted opponent in its triangle and 50 more when the goalie is
    // outside it.
    if ( far_post_empty ) score[far_post] += 50;
    if ( ! lies_in( self_pos, far_post, goalie->pos() ) ) score[far_post] += 50;

    for ( int j = 0; j < CANDIDATES; ++j )
    {
        // Reaching the crossing before the goalie weighs most, 100 points.
        if ( ball_first[j] ) score[j] += 100;
    }

    // The first counted opponent of opponentsFromSelf, or null when none counts.
    const dova::PlayerObject * nearest = nullptr;
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( counts( *p ) )
        {
            nearest = p;
            break;
        }
    }

    for ( int j = 0; j < CANDIDATES; ++j )
    {
        if ( nearest )
        {
            bool blocked = false;
            for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
            {
                if ( counts( *p ) && ! p->goalie() && lies_in( self_pos, j, p->pos() ) )
                {
                    blocked = true;
                    break;
                }
            }
            // A part with a counted field player in its triangle gets no distance points but keeps
            // its earlier score.
            if ( blocked ) continue;

            const double d = candidates[j].dist( nearest->pos() );
            // Points by the candidate's distance from that opponent, e.g. 8.0 gives 20.
            score[j] += ( d > 10.0 ? 30 : d > 7.0 ? 20
                                      : d > 4.0   ? 10
                                                  : 0 );
        }
        else
        {
            // With no counted opponent the distance from the self is scored instead, e.g. 11.0
            // gives 40.
            const double d = candidates[j].dist( self_pos );
            score[j] += ( d > 10.0 ? 40 : d > 7.0 ? 25
                                      : d > 4.0   ? 12
                                                  : 0 );
        }
    }

    // Strict comparison keeps the lower index on ties, the higher part of the goal.
    int best = 0;
    for ( int j = 1; j < CANDIDATES; ++j )
    {
        if ( score[j] > score[best] ) best = j;
    }
    *point = candidates[best];
    return true;
}

bool
Bhv_Shoot2009::execute( dova::PlayerAgent * agent )
{
    if ( ! agent->world().self().isKickable() )
    {
        return false;
    }

    dova::Vector2D point;
    if ( ! searchShootPoint( agent, &point )
         || ! point.isValid()
         || std::fabs( point.y ) > 6.9 )
    {
        return false;
    }

    // A fixed first speed of 2.7, with a kick plan and no holding of the ball.
    return BomtelShoot_Kick( point, 2.7, false, false ).execute( agent );
}
