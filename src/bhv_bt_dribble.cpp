// Bhv_BTDribble: a dribble whose target is bent away from the opponents near the ball
#include "bhv_bt_dribble.h"

#include <dova/action/body_dribble2008.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/sector_2d.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

//! the rough pi of the repulsion weights; it shapes their curve, so it stays
constexpr double ROUGH_PI = 3.14;

// The heading in degrees from `from` toward `to`; every direction in this file is measured this
// way, so two of them can be subtracted and normalised with AngleDeg.
double
direction( const Vector2D & from,
           const Vector2D & to )
{
    return ( to - from ).angle().degree();
}

//! an opponent whose place is known well enough inside the region
bool
exists_fresh_opponent( const dova::WorldModel & wm,
                       const dova::Sector2D & region )
{
    // Returns at the first match, so the loop's order matters only for speed; an opponent counts
    // when it was seen within 10 cycles and is not a ghost.
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( p->posCount() <= 10
             && ! p->isGhost()
             && region.contains( p->pos() ) )
        {
            return true;
        }
    }
    return false;
}

// Dribbles at the server's maximum dash power with the given dash count and dodge flag, then
// points the neck; the return is true whatever the dribble itself did.
bool
dribble( dova::PlayerAgent * agent,
         const Vector2D & target,
         const int dash_count,
         const bool dodge )
{
    dova::Body_Dribble2008( target,
                            1.0,
                            ServerParam::instance().maxDashPower(),
                            dash_count,
                            dodge )
        .execute( agent );
    agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
    return true;
}

}  // namespace

bool
Bhv_BTDribble::repelledDirection( const dova::WorldModel & wm,
                                  const Vector2D & target,
                                  int * result )
{
    const Vector2D & ball = wm.ball().pos();
    const Vector2D & self_pos = wm.self().pos();
    const int unum = wm.self().unum();
    const double k = ( unum <= 8 && ball.x < -15.0 ? 15.0 : 30.0 );
    const double target_dir = direction( ball, target );

    double sum = 0.0;
    int count = 0;
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        // At most 11 opponents are counted; the break applies after that many have passed the
        // filter, not after 11 have been looked at.
        if ( count >= 11 ) break;
        // Opponents unseen for more than 20 cycles, or more than 15 m from the ball, neither push
        // nor count toward the mean.
        if ( p->posCount() > 20
             || p->pos().dist( ball ) > 15.0 )
        {
            continue;
        }
        ++count;

        // The opponent's place one cycle ahead is used, so a runner pushes from where he is going.
        const Vector2D next = p->pos() + p->vel();
        // the same side of the direction whichever way round the circle
        double diff = AngleDeg::normalize( direction( ball, next ) - target_dir );
        double sign = 1.0;
        if ( diff < 0.0 )
        {
            sign = -1.0;
            diff = -diff;
        }
        const double r = ball.dist( next );
        const double weight = 90.0 - std::atan( k * std::pow( r / 23.0, 2 ) ) * 180.0 / ROUGH_PI;
        // With diff in 0..180, the factor (1 + sin(−diff/2)) is 1 for an opponent on the line to
        // target and nearly 0 for one straight behind it. For example, diff 0 at weight 90 adds
        // −180·sign, pushing the heading away from the opponent's side.
        sum += -( 1.0 + std::sin( -0.5 * diff * ROUGH_PI / 180.0 ) ) * 2.0 * weight * sign;
    }

    // With no counted opponent, result stays untouched. Otherwise the mean push is added to the
    // self-to-target heading and cast to int, truncating toward zero; a sum of 158 or more, or of
    // −158 or less, lands in sectorDirection's 180 branch.
    if ( count == 0 )
    {
        return false;
    }
    *result = static_cast< int >( sum / count + direction( self_pos, target ) );
    return true;
}

// Rounds a heading to the nearest of eight 45° sectors, with bounds inclusive on whole degrees: 30
// gives 45, −100 gives −90 and −130 gives −120.
double
Bhv_BTDribble::sectorDirection( const int dir )
{
    if ( -22 <= dir && dir <= 22 ) return 0.0;
    if ( 23 <= dir && dir <= 67 ) return 45.0;
    if ( 68 <= dir && dir <= 112 ) return 90.0;
    if ( 113 <= dir && dir <= 157 ) return 135.0;
    if ( dir >= 158 || dir <= -158 ) return 180.0;
    if ( -67 <= dir && dir <= -23 ) return -45.0;
    if ( -112 <= dir && dir <= -68 ) return -90.0;
    return -120.0;
}

bool
Bhv_BTDribble::plan( const dova::WorldModel & wm,
                     Plan * result )
{
    const ServerParam & SP = ServerParam::instance();
    const Vector2D ball = wm.ball().pos();
    const Vector2D self_pos = wm.self().pos();
    const int unum = wm.self().unum();
    const double body = wm.self().body().degree();
    const double offside_x = wm.offsideLineX();
    // The ball counts as far beyond x = 25; several later steps key off this flag.
    const bool ball_far = ( ball.x > 25.0 );

    // The front of opponentsFromSelf is the nearest one. With no opponent known, a distance of
    // 1000 fails every close-opponent test, and an x of −1000 makes the self count as ahead.
    const dova::PlayerObject * nearest = ( wm.opponentsFromSelf().empty()
                                               ? nullptr
                                               : wm.opponentsFromSelf().front() );
    const double nearest_dist = ( nearest ? nearest->distFromSelf() : 1000.0 );
    const double nearest_x = ( nearest ? nearest->pos().x : -1000.0 );

    // Dodging is off only with the ball far and within 22 m of centre, except that numbers 7 and 8
    // keep it while ball.x < 35. For example, with the ball at (30, 10), number 9 does not dodge
    // and number 7 does.
    const bool dodge = ( ! ( ball_far && std::fabs( ball.y ) < 22.0 )
                         || ( ( unum == 7 || unum == 8 ) && ball.x < 35.0 ) );

    Vector2D target;
    {
        // |y| is clamped to 20 from below and to 31 above 32, on the self's side; for example,
        // self y = −12 gives −20.
        const double abs_y = std::fabs( self_pos.y );
        target.y = ( abs_y < 20.0   ? 20.0
                     : abs_y > 32.0 ? 31.0
                                    : abs_y );
        if ( self_pos.y < 0.0 ) target.y = -target.y;
    }

    if ( unum == 7 || unum == 8 )
    {
        if ( ball.x < 25.0 && ball.x > offside_x - 8.0 )
        {
            target.y = 22.0;
            target.x = self_pos.x + 10.0;
        }
        else
        {
            target.x = 51.0;
        }
    }
    else if ( unum == 6 )
    {
        if ( ball.x > 28.0 )
        {
            target.y = 0.0;
            target.x = 40.0;
        }
        else
        {
            target.x = 51.0;
        }
    }
    else
    {
        target.x = 51.0;
    }

    // With the ball between x = 25 and 33, the dribble keeps the self's own y, overriding the
    // choices above.
    if ( ball_far && ball.x < 33.0 )
    {
        target.y = self_pos.y;
    }

    if ( ( unum == 10 || unum == 11 )
         && std::fabs( self_pos.y ) > 25.0 )
    {
        target.x = self_pos.x + 13.0;
        target.y = 31.2;
    }

    // For example, number 11 standing at x = 52 with the ball near the offside line aims at x = 47
    // − 3 = 44.
    double goal_x = ( unum == 11 && ( ball_far || ball.x > offside_x - 10.0 ) ? 47.0 : 51.0 );
    if ( self_pos.x > 51.0 ) goal_x -= 3.0;

    // Two or more fresh, non-ghost field opponents within 5 m of the point 5 m ahead, with the
    // ball short of x = 30, make number 11 step 12 m off at atan(12/4) ≈ 71.6° toward his own
    // side's touch line.
    if ( unum == 11
         && ball.x > offside_x - 10.0 )
    {
        const Vector2D ahead( self_pos.x + 5.0, self_pos.y );
        int crowd = 0;
        for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
        {
            if ( p->posCount() <= 3
                 && ! p->isGhost()
                 && ! p->goalie()
                 && p->pos().dist( ahead ) < 5.0 )
            {
                ++crowd;
            }
        }
        if ( crowd > 1 && ball.x < 30.0 )
        {
            const double side_step = Vector2D( 4.0, ( self_pos.y > 0.0 ? 12.0 : -12.0 ) ).angle().degree();
            target = self_pos + Vector2D::fromPolar( 12.0, side_step );
        }
    }

    const Vector2D goal( goal_x, 0.0 );
    // Past x = 33 every earlier choice is replaced by a point 12 m toward the goal point.
    if ( ball.x > 33.0 )
    {
        target = self_pos + Vector2D::fromPolar( 12.0, direction( self_pos, goal ) );
    }

    int repelled = 0;
    if ( repelledDirection( wm, target, &repelled ) )
    {
        const double target_dir = direction( ball, target );
        // near a touch line a target pointing back into the pitch stays
        if ( ! ( target_dir > 0.0 && ball.y <= -31.0 )
             && ! ( target_dir < 0.0 && ball.y >= 31.0 ) )
        {
            // The repelled heading is snapped to a sector, and the target becomes 12 m along it
            // from the self; the earlier target's distance is not kept.
            target = self_pos + Vector2D::fromPolar( 12.0, sectorDirection( repelled ) );
        }
    }

    // These two overrides come after the repulsion, so near their goal the fixed points win: (52,
    // 0) for number 11, or 5 m to the ball's side for others, and (46, 0) whenever the ball is
    // past x = 44 within 15 m of centre.
    if ( ball_far && std::fabs( ball.y ) < 22.0 )
    {
        target = ( unum == 11
                       ? Vector2D( 52.0, 0.0 )
                       : Vector2D( 52.0, ( ball.y > 0.0 ? 5.0 : -5.0 ) ) );
    }
    if ( ball.x > 44.0 && std::fabs( ball.y ) < 15.0 )
    {
        target = Vector2D( 46.0, 0.0 );
    }

    // The final target's heading from the self, used below for the sector ahead.
    const double dir = direction( self_pos, target );

    result->dodge = dodge;

    // An escape is tried only with the nearest opponent under 5 m yet beyond 1.5 × max speed +
    // tackle distance, with the body within 70° of forward, and outside the zone past x = 36
    // within 22 m of centre.
    if ( nearest_dist < 5.0
         && nearest_dist > 1.5 * SP.playerSpeedMax() + SP.tackleDist()
         && std::fabs( body ) < 70.0
         && ! ( ball.x > 36.0 && std::fabs( ball.y ) < 22.0 ) )
    {
        // Past x = 33 the escape heads 10 m toward the goal point, otherwise 5 m along the body.
        // It needs the point inside x < 51.5 and |y| < 33, getDirConf's max count at most 2 over
        // 20° around the body, and no fresh opponent 0.5–10 m away within ±30° of the body.
        const Vector2D escape = ( ball.x > 33.0
                                      ? self_pos + Vector2D::fromPolar( 10.0, direction( self_pos, goal ) )
                                      : self_pos + Vector2D::fromPolar( 5.0, body ) );
        int max_count = 0;
        int sum_count = 0;
        int ave_count = 0;
        wm.getDirConf( AngleDeg( body ), 20.0, &max_count, &sum_count, &ave_count );
        if ( escape.x < 51.5
             && std::fabs( escape.y ) < 33.0
             && max_count <= 2
             && ! exists_fresh_opponent( wm, dova::Sector2D( self_pos, 0.5, 10.0, body - 30.0, body + 30.0 ) ) )
        {
            result->target = escape;
            result->dash_count = 5;
            return true;
        }
    }

    // When the self is ahead of the nearest opponent in x and a fresh one stands within 15 m and
    // ±30° of the target heading, the plain target is used with 7 dashes.
    if ( self_pos.x > nearest_x )
    {
        if ( exists_fresh_opponent( wm, dova::Sector2D( self_pos, 0.5, 15.0, dir - 30.0, dir + 30.0 ) ) )
        {
            result->target = target;
            result->dash_count = 7;
            return true;
        }

        // Otherwise the dash count is the cycles this player type needs for the distance, capped
        // at 7. Past x = 35, target.y becomes ±10 or 0, and past ball x = 33 the target is 10 m
        // toward the goal point instead.
        result->dash_count = std::min( 7, wm.self().playerType().dashCyclesForDistance( self_pos.dist( target ) ) );
        if ( self_pos.x > 35.0 )
        {
            // a target straight ahead of the goal keeps its centre
            target.y = ( target.y > 0.0 ? 10.0 : target.y < 0.0 ? -10.0
                                                                : 0.0 );
        }
        if ( ball.x > 33.0 )
        {
            target = self_pos + Vector2D::fromPolar( 10.0, direction( self_pos, goal ) );
        }
        result->target = target;
        return true;
    }

    // Behind the nearest opponent, the dribble goes on only while he is more than 3 m away; for
    // example, at 2.5 m plan fails.
    if ( nearest_dist > 3.0 )
    {
        result->target = target;
        result->dash_count = 7;
        return true;
    }
    return false;
}

// Without a plan, no command is given and false is returned; otherwise dribble's true is returned.
bool
Bhv_BTDribble::execute( dova::PlayerAgent * agent )
{
    Plan p;
    if ( ! plan( agent->world(), &p ) )
    {
        return false;
    }
    return dribble( agent, p.target, p.dash_count, p.dodge );
}
