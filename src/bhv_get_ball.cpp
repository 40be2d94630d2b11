// Bhv_GetBall: wins the ball back on the opponent's way toward our goal
#include "bhv_get_ball.h"

#include "neck_check_ball_owner.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/region_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

//! the player's type; an unknown one counts as the default type
const dova::PlayerType &
type_of( const dova::AbstractPlayerObject & p )
{
    const dova::PlayerType * type = p.playerTypePtr();
    return ( type ? *type : *dova::PlayerTypeSet::instance().get( -1 ) );
}

//! the centre of our half the owner runs toward, by where the ball will be
Vector2D
defence_center( const Vector2D & ball )
{
    // Rules are tried in order and the first match wins, so the deep cases near our goal come
    // before the wide ones. Ball at (-40, 5): x < -38 and |y| 5 < 7 give (-52.5, 3.0). At (-40,
    // -10) the second rule gives (-50, -6.5). At (-20, 22) only |y| > 20 holds, giving (-44, 15).
    // The sign is read only by rules reached with |y| of 2 or more, so y 0 never depends on it.
    const double g = std::fabs( ball.y );
    const double sign = ( ball.y > 0.0 ? 1.0 : -1.0 );
    if ( ball.x < -38.0 && g < 7.0 ) return Vector2D( -52.5, 0.6 * ball.y );
    if ( ball.x < -38.0 && g < 12.0 ) return Vector2D( -50.0, sign * 6.5 );
    if ( ball.x < -30.0 && 2.0 < g && g < 8.0 ) return Vector2D( -50.0, 0.9 * ball.y );
    if ( g > 25.0 ) return Vector2D( -44.0, sign * 20.0 );
    if ( g > 20.0 ) return Vector2D( -44.0, sign * 15.0 );
    if ( g > 15.0 ) return Vector2D( -44.0, sign * 10.0 );
    return Vector2D( -44.0, 0.0 );
}

}  // namespace

bool
Bhv_GetBall::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    // A teammate that already has the ball, or reaches it this cycle, leaves nothing to win back.
    // False registers nothing, so the caller can choose another action.
    if ( mate_min == 0
         || wm.existKickableTeammate() )
    {
        return false;
    }

    // The self intercepts unless a teammate gets the ball more than one cycle sooner or an
    // opponent gets it sooner. Self 4, teammate 3, opponent 5 intercepts. Self 5, teammate 3 (3 +
    // 1 < 5) falls through to blocking the opponent's way.
    if ( ! ( mate_min + 1 < self_min || opp_min < self_min ) )
    {
        dova::Body_Intercept2009( true, Vector2D::INVALID ).execute( agent );
        agent->setNeckAction( new dova::Neck_TurnToBall() );
        return true;
    }

    // The centre comes from where the ball will be when the fastest opponent reaches it. dist_thr
    // stays 0.2 inside the self's kickable area.
    const Vector2D center = defence_center( wm.ball().predictPos( opp_min ) );
    const double dist_thr = wm.self().playerType().kickableArea() - 0.2;

    Result result;
    findGetBallPoint( wm, center, M_bounding_region, dist_thr, true, &result );
    // No point inside the region that the self wins: false, with nothing registered.
    if ( ! result.point.isValid() )
    {
        return false;
    }

    if ( ! dova::Body_GoToPoint2010( result.point, dist_thr, std::fabs( SP.maxPower() ),
                                     -1.0, result.cycle, true, 15.0, false )
               .execute( agent ) )
    {
        // already there: side-on to the ball, facing the backward side
        double dir = AngleDeg::normalize( wm.ball().angleFromSelf().degree() + 90.0 );
        // dir is at right angles to the ball direction; when it points toward the opponent side
        // (|dir| < 90) the other right angle is taken. Ball at -30 degrees gives 60, flipped to
        // -120; ball at 30 gives 120, kept.
        if ( std::fabs( dir ) < 90.0 ) dir = AngleDeg::normalize( dir + 180.0 );
        dova::Body_TurnToAngle( dir ).execute( agent );
    }

    agent->setNeckAction( new Neck_CheckBallOwner() );
    return true;
}

void
Bhv_GetBall::findGetBallPoint( const dova::WorldModel & wm,
                               const Vector2D & center,
                               const dova::Region2D & region,
                               const double dist_thr,
                               const bool save_recovery,
                               Result * result )
{
    // Without a fastest opponent there is no way to block, and result keeps what the caller put in
    // it.
    const dova::PlayerObject * owner = wm.interceptTable().fastestOpponent();
    if ( ! owner ) return;

    const int opp_min = wm.interceptTable().opponentReachCycle();
    const dova::PlayerType & owner_type = type_of( *owner );

    // where the owner traps the ball, or drifts to when it has it already
    const Vector2D trap = ( opp_min != 0
                                ? wm.ball().predictPos( opp_min )
                                : dova::inertia_point_after( owner->pos(), owner->vel(), 10, owner_type.playerDecay() ) );

    // unit points from the trap point toward the centre. When the two coincide it stays the zero
    // vector, and every candidate is the trap point itself.
    Vector2D unit = center - trap;
    const double length = unit.length();
    if ( length >= 1.0e-6 ) unit /= length;

    // Candidates lie 0.3, 1.3, 2.3 and so on from the trap point, up to one metre past the centre
    // and never past 20.3. Length 5 gives 0.3 to 5.3; length 30 gives 21 points up to 20.3.
    const double max_len = ( length >= 20.0 ? 21.0 : length + 1.0 );
    for ( double len = 0.3; len < max_len; len += 1.0 )
    {
        const Vector2D p = trap + unit * len;
        // Points outside the region or within one metre of the field's lines at |x| 52.5 and |y|
        // 34 are skipped.
        if ( ! region.contains( p )
             || std::fabs( p.x ) > 51.5
             || std::fabs( p.y ) > 33.0 )
        {
            continue;
        }

        double stamina = 0.0;
        const int self_cycle = predictSelfReachCycle( wm, p, dist_thr, save_recovery, &stamina );
        // predictSelfReachCycle gives 1000 for out of reach, so anything above 100 is passed over.
        if ( self_cycle > 100 ) continue;

        // The opponent needs opp_min cycles to reach the ball, then its dash cycles over the
        // distance from the trap point to p, plus one.
        const int opp_cycle = owner_type.dashCyclesForDistance( p.dist( trap ) ) + opp_min + 1;
        // The first point from the trap point onward wins where the self is two cycles ahead, or
        // one ahead when it needs at most one. Opponent 5 accepts a self of up to 3; opponent 2
        // accepts self 1 by the second test alone.
        if ( self_cycle < opp_cycle - 1
             || ( self_cycle < opp_cycle && self_cycle <= 1 ) )
        {
            result->point = p;
            result->cycle = self_cycle;
            result->stamina = stamina;
            return;
        }
    }
}

int
Bhv_GetBall::predictSelfReachCycle( const dova::WorldModel & wm,
                                    const Vector2D & target,
                                    const double dist_thr,
                                    const bool save_recovery,
                                    double * stamina )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::SelfObject & self = wm.self();
    const dova::PlayerType & type = self.playerType();
    const double decay = type.playerDecay();
    // Stamina below this level makes recovery decay. With save_recovery the simulated dashes never
    // spend below it.
    const double recover_thr = SP.recoverDecThr() * SP.staminaMax();

    // The first n from 0 to 24 at which turns and dashes within n cycles bring the self within
    // dist_thr wins, so the result is the fewest such cycles.
    for ( int n = 0; n < 25; ++n )
    {
        const Vector2D inertia_pos = dova::inertia_point_after( self.pos(), self.vel(), n, decay );
        double dist = target.dist( inertia_pos );
        // Not even a dash at real top speed each cycle closes the gap in n cycles, so this n is
        // not simulated.
        if ( dist - dist_thr > n * type.realSpeedMax() ) continue;

        // turns, each one smaller the faster the self still moves
        const double target_dir = ( target - inertia_pos ).angle().degree();
        // allowed is the body error at which a straight run still passes within dist_thr of the
        // target, and it is at least 15 degrees. dist_thr 0.9 at dist 10 gives asin 0.09, about
        // 5.2, so 15 is used. A self already within dist_thr may face any way.
        const double allowed = ( dist > dist_thr
                                     ? std::max( 15.0, AngleDeg::asinDeg( dist_thr / dist ) )
                                     : 180.0 );
        double rest = std::fabs( AngleDeg::normalize( target_dir - self.body().degree() ) );
        double speed = self.vel().length();
        int turns = 0;
        while ( rest > allowed
                && turns <= n )
        {
            // Each turn covers at most maxMoment divided by one plus inertia times the current
            // speed. Speed decays between turns, so later turns cover more.
            rest -= SP.maxMoment() / ( 1.0 + type.inertiaMoment() * speed );
            speed *= decay;
            ++turns;
        }
        // more turns than cycles: not within n, whatever turning power is left
        if ( turns > n ) continue;

        double body = self.body().degree();
        double stamina_left = self.staminaModel().stamina();
        double effort = self.staminaModel().effort();
        double recovery = self.staminaModel().recovery();
        Vector2D vel = self.vel();
        if ( turns > 0 )
        {
            // rest is the angle still missing after the last turn, negative when that turn could
            // have covered more. The body is left short of target_dir by it, on the side the turn
            // came from, which is the sign of turned.
            const double short_of = std::max( rest, 0.0 );
            const double turned = AngleDeg::normalize( target_dir - body );
            body = ( 0.0 < turned && turned < 180.0
                         ? target_dir - short_of
                         : target_dir + short_of );
            // No dash is made during the turn cycles, so stamina, effort and recovery advance as
            // over waiting cycles, and the velocity decays once per turn.
            type.staminaAfterWaits( SP, turns, stamina_left, effort, recovery );
            vel *= std::pow( decay, turns );
        }

        int step = turns;
        // Dashes are simulated only when cycles are left after the turns and the inertia point is
        // not already close enough. Otherwise dist from the inertia point decides.
        if ( n > turns && dist > dist_thr )
        {
            Vector2D pos = inertia_pos;
            for ( step = turns + 1; step <= n; ++step )
            {
                // Power is what stamina allows. With save_recovery it is no more than keeps
                // stamina at recover_thr, and 0 once stamina is at or below that level.
                double power = std::min( stamina_left, SP.maxPower() );
                if ( save_recovery
                     && stamina_left - power < recover_thr )
                {
                    power = std::max( 0.0, stamina_left - recover_thr );
                }
                vel += Vector2D::fromPolar( power * type.dashPowerRate() * effort, body );
                if ( vel.length() > type.playerSpeedMax() ) vel = vel.scaledToLength( type.playerSpeedMax() );
                pos += vel;
                type.staminaAfterDash( SP, SP.maxPower(), stamina_left, effort, recovery );
                dist = target.dist( pos );
                // Arrival ends the dash loop with step as the arrival cycle. Running out leaves
                // step at n + 1, which is brought back to n, and dist then decides whether this n
                // counts.
                if ( dist <= dist_thr ) break;
                vel *= decay;
            }
            if ( step > n ) step = n;
        }

        if ( dist <= dist_thr )
        {
            if ( stamina ) *stamina = stamina_left;
            return step;
        }
    }
    return 1000;
}
