// Bhv_SelfPass: a kick ahead into space and the run after it
#include "bhv_self_pass.h"

#include "neck_offensive_intercept_neck.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/kick_table.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/geom/ray_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/sector_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <iostream>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

//! the fewest cycles a plan may have, by the ball's x
int
min_plan_length( const double ball_x )
{
    // The bands are strict, so a ball at x 45.0 exactly falls to the next band and needs 3 cycles,
    // and a ball at x 30 needs 6.
    return ( ball_x > 45.0   ? 2
             : ball_x > 40.0 ? 3
             : ball_x > 35.0 ? 4
                             : 6 );
}

//! the first speed that brings the ball to point in n cycles
double
first_speed( const Vector2D & ball_pos,
             const Vector2D & point,
             const int n )
{
    // Solves speed * (1 - d^n) / (1 - d) = distance for the first speed, where d is the ball's
    // decay per cycle. A ball kicked at that speed covers the distance in n cycles with no further
    // kick.
    return dova::geometric_series_first_term( ball_pos.dist( point ), ServerParam::instance().ballDecay(), n );
}

}  // namespace

bool
Bhv_SelfPass::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    if ( ! wm.self().isKickable() )
    {
        constexpr int NOT_BALL_KICKABLE_LINE = 166;
        // The printed number is a fixed tag in the message. No command is issued and the caller
        // gets false.
        std::cerr << "src/bhv_self_pass"
                  << ": " << NOT_BALL_KICKABLE_LINE << " not ball kickable!--Bhv_SelfPass" << std::endl;
        return false;
    }

    const int unum = wm.self().unum();
    // Players 9 and 10 may start a self-pass from x -20 upward. Everyone else may start one only
    // from x 1 upward.
    const bool forward = ( unum == 9 || unum == 10 );
    if ( wm.ball().pos().x < 1.0 && ! forward )
    {
        return false;
    }
    if ( wm.ball().pos().x < -20.0 && forward )
    {
        return false;
    }

    // The box has its corner at (47, -7.5) and sides 5.5 and 15, around the front of their goal.
    const dova::Rect2D goal_front( Vector2D( 47.0, -7.5 ), 5.5, 15.0 );
    Vector2D sol1, sol2;
    // A body within 15 degrees of straight up the pitch, or one pointing into that box, first
    // tries a plan with no turn.
    if ( std::fabs( wm.self().body().degree() ) < 15.0
         || goal_front.intersection( dova::Ray2D( wm.self().pos(), wm.self().body() ), &sol1, &sol2 ) > 0 )
    {
        if ( doKickDashes( agent ) )
        {
            return true;
        }
    }

    const double self_y = wm.self().pos().y;
    const double abs_y = std::fabs( self_y );
    // These are the targets' distances from the centre line: 0, then every 5 below both |y| and
    // 21, then |y| itself. For y = -12 that gives 0, 5, 10 and 12, which become the points (42,
    // 0), (42, -5), (42, -10) and (42, -12).
    std::vector< double > offsets( 1, 0.0 );
    for ( double v = 5.0; v < abs_y && v < 21.0; v += 5.0 )
    {
        offsets.push_back( v );
    }
    if ( abs_y > 0.0 )
    {
        offsets.push_back( abs_y );
    }

    for ( const double v : offsets )
    {
        const Vector2D point( 42.0, self_y >= 0.0 ? v : -v );
        // Targets more than 40 degrees off straight up the pitch, seen from the player, are
        // skipped. The first target whose turn plan succeeds is used, so targets nearer the centre
        // win.
        if ( std::fabs( ( point - wm.self().pos() ).angle().degree() ) > 40.0 )
        {
            continue;
        }
        if ( doKickTurnDashes( agent, point ) )
        {
            return true;
        }
    }

    return false;
}

int
Bhv_SelfPass::dashCount( const dova::WorldModel & wm,
                         const bool with_turn )
{
    const Vector2D & ball = wm.ball().pos();
    // The base run length depends on the ball's x. It is longest from x 20 to 30 and shorter deep
    // in our half and near their goal.
    int n = ( ball.x < -20.0  ? 5
              : ball.x < 0.0  ? 6
              : ball.x < 10.0 ? 8
              : ball.x < 20.0 ? 10
              : ball.x < 30.0 ? 12
              : ball.x < 35.0 ? 10
                              : 8 );

    // Players numbered above 8 in this band get a long run when the space is empty. They get 18
    // when no opponent is within 10 in the sector from -20 to 20 degrees. Otherwise they get 20
    // when none is within 7 in a sector of 20 degrees either side, or 25 degrees when a turn comes
    // first.
    if ( -20.0 <= ball.x && ball.x <= 35.0
         && wm.self().unum() > 8 )
    {
        const Vector2D & self_pos = wm.self().pos();
        const double near_angle = ( with_turn ? 25.0 : 20.0 );
        if ( ! wm.existOpponentIn( dova::Sector2D( self_pos, 0.5, 10.0, AngleDeg( -20.0 ), AngleDeg( 20.0 ) ), 8, false ) )
        {
            n = 18;
        }
        else if ( ! wm.existOpponentIn( dova::Sector2D( self_pos, 0.5, 7.0, AngleDeg( -near_angle ), AngleDeg( near_angle ) ), 8, false ) )
        {
            n = 20;
        }
    }

    // Near a touch line in their third, 5 cycles are added. For a ball at (32, 27) and a player
    // numbered 8 or below, 10 becomes 15.
    if ( ball.x > 30.0
         && std::fabs( ball.y ) > 25.0 )
    {
        n += 5;
    }
    return n;
}

bool
Bhv_SelfPass::doKickDashes( dova::PlayerAgent * agent )
{
    // The cache keeps its storage between calls, but simulateSelfPositions clears it each time.
    static std::vector< Vector2D > s_self_cache;

    dova::debugLog.addText( dova::Logger::TEAM, "__ selfPass doKickDashes" );

    const dova::WorldModel & wm = agent->world();
    const int min_length = min_plan_length( wm.ball().pos().x );

    simulateSelfPositions( agent, 0, dashCount( wm, false ), wm.self().body().degree(), &s_self_cache );
    // Fewer positions than asked come back when stamina, x 49 or the touch line cuts the run
    // short.
    int n_dash = static_cast< int >( s_self_cache.size() );
    if ( n_dash < min_length )
    {
        return false;
    }

    const Vector2D our_goal( -ServerParam::pitchHalfLength(), 0.0 );
    // Plans are tried from the longest down. The step stays 2 above 6 and drops to 1 at 6 or
    // below, so 15 positions with a minimum of 4 try 15, 13, 11, 9, 7, 5 and 4.
    int dash_step = 2;
    while ( true )
    {
        if ( n_dash <= 12 )
        {
            dash_step = ( n_dash > 6 ? 2 : 1 );
        }

        // With no turn, entry n_dash - 1 is where the player stands after n_dash dashes, which is
        // where the ball must arrive.
        const Vector2D & receive_pos = s_self_cache[n_dash - 1];
        // The checks short-circuit, so a kick is sent only for a point at least 14 from our goal
        // that one kick can reach and that no opponent gets to first.
        if ( receive_pos.distSquared( our_goal ) >= 14.0 * 14.0
             && canKickOneStep( wm, 0, n_dash, receive_pos )
             && checkOpponents( agent, 0, n_dash, receive_pos )
             && doKick( agent, 0, n_dash, receive_pos ) )
        {
            return true;
        }

        n_dash -= dash_step;
        if ( n_dash < min_length )
        {
            return false;
        }
    }
}

bool
Bhv_SelfPass::doKickTurnDashes( dova::PlayerAgent * agent,
                                const Vector2D & point )
{
    static std::vector< Vector2D > s_self_cache;

    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::PlayerType & type = wm.self().playerType();

    const double decay = type.playerDecay();
    // This is where the player drifts to without dashing, and the dash direction is taken from
    // there.
    const Vector2D stop_point = dova::inertia_final_point( wm.self().pos(), wm.self().vel(), decay );

    const AngleDeg dash_dir = ( point - stop_point ).angle();
    const double turn = std::fabs( ( dash_dir - wm.self().body() ).degree() );
    if ( turn > 120.0 )
    {
        return false;
    }

    const double kickable_area = type.kickableArea();
    const double dist = stop_point.dist( point );
    // A turn below this threshold is not needed, because a straight dash already passes within the
    // kickable area of the point. Inside the kickable area the threshold is 180, so no turn plan
    // is made there.
    const double turn_thr = ( dist <= kickable_area
                                  ? 180.0
                                  : std::max( AngleDeg::asinDeg( kickable_area / dist ), 15.0 ) );
    if ( turn < turn_thr )
    {
        return false;
    }

    // The limit is the largest turn one cycle allows at the current speed, maxMoment / (1 + speed
    // * inertiaMoment). A larger turn cannot be done in a single turn cycle.
    if ( turn > SP.maxMoment() / ( wm.self().vel().length() * type.inertiaMoment() + 1.0 ) )
    {
        return false;
    }

    simulateSelfPositions( agent, 1, dashCount( wm, true ), dash_dir.degree(), &s_self_cache );
    // The first cache entry belongs to the turn cycle, so it is not counted as a dash.
    int n_dash = static_cast< int >( s_self_cache.size() ) - 1;
    const int min_length = min_plan_length( wm.ball().pos().x );
    if ( n_dash < min_length )
    {
        return false;
    }

    const Vector2D our_goal( -ServerParam::pitchHalfLength(), 0.0 );
    int dash_step = 2;
    while ( true )
    {
        if ( n_dash <= 12 )
        {
            dash_step = ( n_dash > 6 ? 2 : 1 );
        }

        const Vector2D & receive_pos = s_self_cache[n_dash - 1];
        if ( receive_pos.distSquared( our_goal ) >= 14.0 * 14.0
             && canKickOneStep( wm, 1, n_dash, receive_pos )
             && checkOpponents( agent, 1, n_dash, receive_pos )
             && doKick( agent, 1, n_dash, receive_pos ) )
        {
            return true;
        }

        n_dash -= dash_step;
        if ( n_dash < min_length )
        {
            return false;
        }
    }
}

void
Bhv_SelfPass::simulateSelfPositions( dova::PlayerAgent * agent,
                                     const int n_turn,
                                     const int n_dash,
                                     const double dash_dir,
                                     std::vector< Vector2D > * self_cache )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::PlayerType & type = wm.self().playerType();
    const dova::StaminaModel & stamina_model = wm.self().staminaModel();

    self_cache->clear();

    const double capacity = stamina_model.capacity();
    // With capacity used up, dashes may draw down into the extra stamina. Otherwise they keep
    // stamina 350 above the level at which recovery starts to fall.
    const double dash_limit = ( 0.0 <= capacity && capacity <= 1.0e-5
                                    ? -type.extraStamina()
                                    : SP.recoverDecThr() * SP.staminaMax() + 350.0 );

    // The run starts from this cycle's stamina plus one cycle's maximum recovery.
    double stamina = stamina_model.stamina() + type.staminaIncMax() * stamina_model.recovery();
    double effort = stamina_model.effort();
    double recovery = stamina_model.recovery();

    const double decay = type.playerDecay();
    Vector2D vel = wm.self().vel();
    // The first cycle is the kick itself, so the player only drifts. Each turn cycle drifts too,
    // and staminaAfterWaits covers the kick and the turns together.
    Vector2D pos = wm.self().pos() + vel;
    vel *= decay;

    for ( int i = 0; i < n_turn; ++i )
    {
        pos += vel;
        vel *= decay;
        self_cache->push_back( pos );
    }
    type.staminaAfterWaits( SP, n_turn + 1, stamina, effort, recovery );

    const AngleDeg dir( dash_dir );
    for ( int i = 0; i < n_dash; ++i )
    {
        if ( stamina < dash_limit )
        {
            break;
        }

        // Power is whatever keeps stamina above the limit, capped at the maximum. When the speed
        // cap shortens the acceleration, power is scaled by the same ratio, so halving the
        // acceleration halves the stamina spent.
        double power = std::min( SP.maxPower(), std::max( stamina - dash_limit, 0.0 ) );
        double accel = std::fabs( power ) * type.dashPowerRate() * effort;
        const double full_accel = accel;
        if ( type.limitAccelToMaxSpeed( vel, dir, accel )
             && full_accel > 0.0 )
        {
            power *= accel / full_accel;
        }

        vel += Vector2D::fromPolar( accel, dir.degree() );
        pos += vel;

        // The run stops there, and the position is not stored, once it passes x 49. It also stops
        // beyond |y| 30.5 when the direction from the ball has the same sign as y, that is, when
        // it heads further out.
        if ( pos.x > 49.0 )
        {
            break;
        }
        if ( std::fabs( pos.y ) > 30.5
             && pos.y * ( pos - wm.ball().pos() ).angle().degree() > 0.0 )
        {
            break;
        }

        vel *= decay;
        type.staminaAfterDash( SP, power, stamina, effort, recovery );
        self_cache->push_back( pos );
    }
}

bool
Bhv_SelfPass::canKickOneStep( const dova::WorldModel & wm,
                              const int n_turn,
                              const int n_dash,
                              const Vector2D & receive_pos )
{
    const ServerParam & SP = ServerParam::instance();
    const Vector2D & ball_pos = wm.ball().pos();
    // The ball travels through the kick cycle plus every turn and dash cycle.
    const double speed = first_speed( ball_pos, receive_pos, n_turn + n_dash + 1 );

    const Vector2D max_vel = dova::KickTable::maxOneKickVelocity( ( receive_pos - ball_pos ).angle(),
                                                                  wm.self().kickRate(),
                                                                  wm.ball().vel() );
    // The plan fails if the needed speed is more than one kick can give in that direction, given
    // the kick rate and the ball's current motion.
    if ( speed > max_vel.length() )
    {
        return false;
    }

    Vector2D ball_move = receive_pos - ball_pos;
    ball_move.scaleTo( speed );
    const Vector2D ball_next = ball_pos + ball_move;
    const Vector2D self_next = wm.self().pos() + wm.self().vel();
    // The ball's next position must stay clear of the player's next position by both radii plus
    // 0.1.
    return ball_next.dist( self_next ) >= wm.self().playerType().playerSize() + SP.ballSize() + 0.1;
}

bool
Bhv_SelfPass::checkOpponents( dova::PlayerAgent * agent,
                              const int n_turn,
                              const int n_dash,
                              const Vector2D & receive_pos )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const int n_step = n_turn + n_dash + 1;

    for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
    {
        // An opponent of unknown type is judged with the player's own type.
        const dova::PlayerType & type = ( o->playerTypePtr() ? *o->playerTypePtr() : wm.self().playerType() );

        double reach_area = type.kickableArea();
        // Their goalie near their goal, at x above 36 and |y| below 20.16, reaches as far as its
        // catchable area.
        if ( o->goalie()
             && receive_pos.x > 36.0
             && std::fabs( receive_pos.y ) < 20.16 )
        {
            reach_area = SP.catchableArea();
        }

        // Position and velocity are each taken from the fresher of the seen and the estimated
        // value.
        const Vector2D & base = ( o->seenPosCount() <= o->posCount() ? o->seenPos() : o->pos() );
        const bool seen_vel = ( o->velCount() >= o->seenVelCount() );
        const Vector2D & vel = ( seen_vel ? o->seenVel() : o->vel() );
        const int vel_count = ( seen_vel ? o->seenVelCount() : o->velCount() );

        const double decay = type.playerDecay();
        // Only a velocity at most one cycle old is carried over the whole plan. An older one moves
        // the opponent a single step.
        const Vector2D pos = ( vel_count <= 1
                                   ? dova::inertia_point_after( base, vel, n_step, decay )
                                   : base + vel );

        const double dist = receive_pos.dist( pos );

        int n_turn_opp = 0;
        bool with_facing = true;
        AngleDeg facing;
        // The facing is the body when it was seen within a cycle. Otherwise it is the direction of
        // motion when body or velocity is at most 5 cycles old. Failing both, no turns are
        // counted.
        if ( o->bodyCount() <= 1 )
        {
            facing = o->body();
        }
        else if ( o->bodyCount() <= 5
                  || vel_count <= 5 )
        {
            facing = vel.angle();
        }
        else
        {
            with_facing = false;
        }
        if ( with_facing )
        {
            const double turn_thr = ( dist <= reach_area
                                          ? 180.0
                                          : std::max( 15.0, AngleDeg::asinDeg( reach_area / dist ) ) );
            double angle = std::fabs( ( ( receive_pos - pos ).angle() - facing ).degree() );
            double speed = vel.length();
            // an opponent that turns that long is no threat; no turning
            // power keeps it counting
            while ( angle > turn_thr
                    && n_turn_opp < 100 )
            {
                // Each turn cycle removes what one turn allows at the current speed, and that
                // speed decays as the opponent turns.
                angle -= SP.maxMoment() / ( 1.0 + type.inertiaMoment() * speed );
                speed *= decay;
                ++n_turn_opp;
            }
        }

        // The margin grows with the opponent's distance from the player, so one 20 away loses 0.2
        // + 0.2. A negative result means it already reaches the point.
        const double dash_dist = dist - reach_area - 0.2 - 0.01 * o->distFromSelf();
        if ( dash_dist < 0.0 )
        {
            return false;
        }

        // Up to 5 cycles are taken off for the time since its position was seen, as it may have
        // moved since. For example, 8 dash cycles plus 1 turn with posCount 3 gives 6, which
        // rejects a plan of 6 dashes and no turn.
        const int n_opp = type.dashCyclesForDistance( dash_dist ) + n_turn_opp
                          - std::min( std::max( o->posCount(), 0 ), 5 );
        if ( n_opp <= n_turn + n_dash )
        {
            return false;
        }
    }

    return true;
}

bool
Bhv_SelfPass::doKick( dova::PlayerAgent * agent,
                      const int n_turn,
                      const int n_dash,
                      const Vector2D & receive_pos )
{
    const dova::WorldModel & wm = agent->world();
    const double speed = first_speed( wm.ball().pos(), receive_pos, n_turn + n_dash + 1 );

    // The kick must be done in one kick and is accepted at 99% of the wanted speed.
    if ( ! dova::Body_SmartKick( receive_pos, speed, speed * 0.99, 1 ).execute( agent ) )
    {
        return false;
    }

    agent->setViewAction( new dova::View_Wide() );
    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 2 ) );
    // The intention holds the point and the cycles until the ball should arrive there.
    agent->setIntention( new IntentionSelfPass( receive_pos, n_turn + n_dash ) );
    return true;
}

bool
IntentionSelfPass::finished( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // The intention ends when its cycles run out or when the ball is kickable again after at least
    // one cycle. It also ends when another player can kick the ball, or when the player is more
    // than 1 ahead of the ball in x.
    return ( M_step <= 0
             || ( M_count >= 1 && wm.self().isKickable() )
             || wm.existKickableOpponent()
             || wm.existKickableTeammate()
             || wm.self().pos().x - 1.0 > wm.ball().pos().x );
}

bool
IntentionSelfPass::execute( dova::PlayerAgent * agent )
{
    --M_step;
    ++M_count;

    // From the fourth cycle on, the player stops running to the point and intercepts the ball.
    if ( M_count > 3 )
    {
        dova::Body_Intercept2009( true ).execute( agent );
        agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
        return true;
    }

    // If the go-to returns false, so does this method, and no neck action is set.
    if ( ! dova::Body_GoToPoint2010( M_target_point, 0.3, std::fabs( dova::ServerParam::instance().maxPower() ),
                                     -1.0, 100, true, 15.0, false )
               .execute( agent ) )
    {
        return false;
    }

    agent->setNeckAction( new dova::Neck_ScanField() );
    return true;
}
