// ShortDribbleCourseGenerator: the short dribbles of the player who can kick now
#include "short_dribble_course_generator.h"

#include "course_util.h"
#include "dribble.h"
#include "field_analyzer.h"

#include <dova/common/game_mode.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>
#include <dova/geom/segment_2d.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

// Dribbles are built only in play-on and in penalty kicks.
bool
dribble_mode( const dova::GameMode & mode )
{
    return mode.type() == dova::GameMode::PlayOn
           || mode.isPenaltyKickMode();
}

}  // namespace

// Starts from a cleared state, with room reserved for 128 courses.
ShortDribbleCourseGenerator::ShortDribbleCourseGenerator()
    : M_update_time( 0, 0 ),
      M_total_count( 0 ),
      M_queued_action_time( 0, 0 )
{
    M_courses.reserve( 128 );
    clear();
}

ShortDribbleCourseGenerator &
ShortDribbleCourseGenerator::instance()
{
    static ShortDribbleCourseGenerator s_instance;
    return s_instance;
}

// Clears per-cycle data only. The update time and the queued action survive.
void
ShortDribbleCourseGenerator::clear()
{
    M_total_count = 0;
    M_first_point = Vector2D::INVALID;
    M_first_ball_vel = Vector2D( 0.0, 0.0 );
    M_courses.clear();
}

// The action counts only at this game time, so it must be set before generate runs for this time.
// Once generate has run, the gate keeps it out, and the next time drops it.
void
ShortDribbleCourseGenerator::setQueuedAction( const dova::WorldModel & world,
                                              CooperativeAction::Ptr action )
{
    M_queued_action_time = world.time();
    M_queued_action = std::move( action );
}

void
ShortDribbleCourseGenerator::resetState()
{
    clear();
    M_update_time = dova::GameTime( 0, 0 );
    M_queued_action_time = dova::GameTime( 0, 0 );
    M_queued_action.reset();
}

void
ShortDribbleCourseGenerator::generate( const dova::WorldModel & world )
{
    // Same game time: keep the last result. The time is stamped before the mode check, so a
    // rejected cycle stays empty until the time changes.
    if ( M_update_time == world.time() )
    {
        return;
    }
    M_update_time = world.time();
    clear();

    // Outside these modes even a queued action is left out, though it is kept rather than reset.
    if ( ! dribble_mode( world.gameMode() ) )
    {
        return;
    }

    // A queued action from an earlier time is dropped, so it can never carry over.
    if ( M_queued_action_time == world.time()
         && M_queued_action )
    {
        M_courses.push_back( M_queued_action );
    }
    else
    {
        M_queued_action.reset();
    }

    // A player who cannot kick, or is still tackling or charged, gets at most the queued action.
    if ( ! world.self().isKickable()
         || world.self().tackleExpires() > 0
         || world.self().chargedExpires() > 0 )
    {
        return;
    }

    M_first_point = world.ball().pos();
    M_first_ball_vel = world.ball().vel();

    buildCourses( world );

    // The queued action, if present, is sorted with the new courses.
    if ( ! M_courses.empty() )
    {
        course_util::sort_by_goal_distance( M_courses );
    }
}

void
ShortDribbleCourseGenerator::buildCourses( const dova::WorldModel & world )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::SelfObject & self = world.self();
    const dova::PlayerType & type = self.playerType();
    const double speed = self.vel().length();

    // Tries 16 directions 22.5° apart around the body, from 0 up to 337.5.
    for ( int i = 0; i < 16; ++i )
    {
        const double rel_angle = 22.5 * i;
        const AngleDeg angle = self.body() + rel_angle;

        // Below x 16, field directions more than 100° from their goal are skipped. Deep in front
        // of its own goal (x < −36, |y| < 20), only those within 45° are kept.
        if ( self.pos().x < 16.0
             && std::fabs( angle.degree() ) > 100.0 )
        {
            continue;
        }
        if ( self.pos().x < -36.0
             && std::fabs( self.pos().y ) < 20.0
             && std::fabs( angle.degree() ) > 45.0 )
        {
            continue;
        }

        // one turn at most: a direction it cannot bring within 10 degrees is
        // left out. Only the first turn is tried, so no turn amount (0,
        // negative or not a number) can keep it turning.
        double rest = std::fabs( AngleDeg::normalize( rel_angle ) );
        int n_turn = 0;
        if ( rest > 10.0 )
        {
            const double turn_speed = speed * type.playerDecay();
            // One turn removes maxMoment / (1 + inertia × next speed). With 180, inertia 5 and
            // next speed 0.16, that is 100°, so any of these directions fits. Every direction
            // except 0 (at least 22.5° off) takes this turn.
            rest -= SP.maxMoment() / ( 1.0 + type.inertiaMoment() * turn_speed );
            if ( rest < 0.0 )
            {
                rest = 0.0;
            }
            if ( ! ( rest <= 10.0 ) )
            {
                continue;
            }
            n_turn = 1;
        }

        // The dash runs where the body faces after the turn: short of the wanted direction by the
        // rest, on the side the turn came from.
        const AngleDeg dash_angle = ( rel_angle < 180.0
                                          ? angle - rest
                                          : angle + rest );
        buildShortDribble( world, dash_angle, n_turn );
    }
}

void
ShortDribbleCourseGenerator::simulateSelfMove( const dova::WorldModel & world,
                                               const AngleDeg & dash_angle,
                                               const int n_turn,
                                               const int n_dash,
                                               std::vector< Vector2D > & self_cache )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::SelfObject & self = world.self();
    const dova::PlayerType & type = self.playerType();

    self_cache.clear();

    // The copied stamina model leaves the player's own stamina untouched.
    dova::StaminaModel stamina = self.staminaModel();
    Vector2D pos = self.pos() + self.vel();
    Vector2D vel = self.vel() * type.playerDecay();
    // Index 0 is the kick cycle, then one entry per turn and per dash, so dash k lands at index
    // n_turn + k.
    self_cache.push_back( pos );  // the kick cycle

    for ( int i = 0; i < n_turn; ++i )
    {
        pos += vel;
        vel *= type.playerDecay();
        self_cache.push_back( pos );
    }

    stamina.applyWaits( type, n_turn + 1 );

    for ( int i = 0; i < n_dash; ++i )
    {
        // Dash power keeps stamina 300 above the recovery-decrease threshold level. It is 0 once
        // at or below it, and at most the max dash power.
        const double power = std::min( SP.maxDashPower(),
                                       std::max( 0.0, stamina.stamina() - SP.recoverDecThr() * SP.staminaMax() - 300.0 ) );
        // Velocity gets the dash before moving and decays after, so each cached point includes
        // that cycle's dash.
        vel += Vector2D::fromPolar( power * type.dashPowerRate() * stamina.effort(), dash_angle.degree() );
        pos += vel;
        stamina.applyDash( type, power );
        self_cache.push_back( pos );
        vel *= type.playerDecay();
    }
}

void
ShortDribbleCourseGenerator::buildShortDribble( const dova::WorldModel & world,
                                                const AngleDeg & dash_angle,
                                                const int n_turn )
{
    // The one shared cache is refilled by each call, and its 4-dash run serves the 4, 3 and 2 dash
    // courses as prefixes.
    static std::vector< Vector2D > s_self_cache;

    const ServerParam & SP = ServerParam::instance();
    const dova::SelfObject & self = world.self();
    const dova::PlayerType & type = self.playerType();
    const double decay = SP.ballDecay();

    simulateSelfMove( world, dash_angle, n_turn, 4, s_self_cache );

    const double ball_offset = type.playerSize() + SP.ballSize() + 0.2 * type.kickableMargin();
    const double collide_dist = type.playerSize() + SP.ballSize() + 0.1;

    for ( int n_dash = 4; n_dash >= 2; --n_dash )
    {
        // Cycles until the ball is met: the kick, the turns and the dashes.
        const int step = 1 + n_turn + n_dash;
        ++M_total_count;

        // The ball is aimed just ahead of the player's simulated position along the dash, by body
        // size, ball size and 20% of the kickable margin.
        const Vector2D target = s_self_cache[n_turn + n_dash] + Vector2D::fromPolar( ball_offset, dash_angle.degree() );
        if ( std::fabs( target.x ) > ServerParam::pitchHalfLength() - 1.0
             || std::fabs( target.y ) > ServerParam::pitchHalfWidth() - 1.0 )
        {
            continue;
        }

        const double factor = course_util::travel_factor( decay, step );
        // This is the first velocity that brings the ball to the target in step cycles. A factor
        // near zero falls back to the raw offset to avoid dividing by it.
        const Vector2D first_vel = ( std::fabs( factor ) <= 1.0e-6
                                         ? target - M_first_point
                                         : ( target - M_first_point ) / factor );
        const double accel = ( first_vel - M_first_ball_vel ).length();
        // Rejected when one kick cannot give it: too much power at this kick rate, above the
        // ball's acceleration limit, or above its top speed.
        if ( accel / self.kickRate() > SP.maxPower()
             || accel > SP.ballAccelMax()
             || first_vel.length() > SP.ballSpeedMax() )
        {
            continue;
        }

        // A ball that would, one cycle after the kick, lie within collide_dist of the player there
        // would collide with it.
        if ( ( M_first_point + first_vel ).dist( s_self_cache[0] ) < collide_dist )
        {
            continue;
        }

        if ( ! isTargetSafe( world, target, step ) )
        {
            continue;
        }

        // Stored as one kick, then the planned turns and dashes, with the attempt count as its
        // index.
        CooperativeAction::Ptr dribble = std::make_shared< dova::Dribble >( self.unum(),
                                                                            target,
                                                                            first_vel.length(),
                                                                            1, n_turn, n_dash,
                                                                            "shortDribble" );
        dribble->setIndex( M_total_count );
        M_courses.push_back( dribble );
    }
}

bool
ShortDribbleCourseGenerator::isTargetSafe( const dova::WorldModel & world,
                                           const Vector2D & target_point,
                                           const int step )
{
    const ServerParam & SP = ServerParam::instance();
    const AngleDeg angle = ( target_point - M_first_point ).angle();
    const bool in_their_area = ( target_point.x > ServerParam::pitchHalfLength() - ServerParam::penaltyAreaLength()
                                 && std::fabs( target_point.y ) < ServerParam::penaltyAreaHalfWidth() );

    for ( const dova::PlayerObject * o : world.opponentsFromSelf() )
    {
        // Stops at the first opponent farther than 20 m. Any later ones in the list are not
        // checked.
        if ( o->distFromSelf() > 20.0 )
        {
            break;
        }

        const dova::PlayerType & type = course_util::player_type( *o );
        // A goalie defending a target inside their penalty area can catch, so it gets its
        // catchable area.
        const double control_area = ( o->goalie() && in_their_area
                                          ? SP.catchableArea()
                                          : type.kickableArea() );
        const Vector2D opp_pos = o->pos() + o->vel() * course_util::travel_factor( type.playerDecay(), step );

        // Opponents more than 4 m behind the first ball point, along the dribble direction, are
        // ignored.
        const Vector2D rel = course_util::unrotated( o->pos() - M_first_point, angle.degree() );
        if ( rel.x < -4.0 )
        {
            continue;
        }

        const double dist = opp_pos.dist( target_point );
        if ( dist - control_area < 0.001 )
        {
            return false;
        }

        // Opponents must dash to within half their area less 0.2. A stale body counts as one turn,
        // and turning adds a cycle.
        const int n_dash = type.dashCyclesForDistance( dist - control_area * 0.5 - 0.2 );
        int n_turn = 1;
        if ( o->bodyCount() <= 1 )
        {
            n_turn = FieldAnalyzer::estimateTurnCycles( type, o->body(), o->vel().length(), dist,
                                                        ( target_point - opp_pos ).angle(), control_area, true );
        }
        const int cycles = ( n_turn > 0 ? course_util::add_cycles( n_dash, n_turn + 1 ) : n_dash );

        int bonus = 0;
        if ( o->posCount() > 0 )
        {
            // Stale sightings give up to 8 cycles for an opponent ahead, 4 otherwise. A tackling
            // opponent loses 5. Targets below x 30, and further below 0, add caution. For example,
            // cycles 7 and bonus 2 reject any step of 5 or more.
            bonus = ( rel.x > 0.5 ? std::min( o->posCount(), 8 ) : std::min( o->posCount(), 4 ) );
        }
        if ( o->isTackling() )
        {
            bonus -= 5;
        }
        else
        {
            if ( target_point.x < 30.0 ) bonus += 1;
            if ( target_point.x < 0.0 ) bonus += 1;
        }

        if ( step >= cycles - bonus )
        {
            return false;
        }
    }

    return true;
}

void
ShortDribbleCourseGenerator::buildNoKickDribbles( const dova::WorldModel & world )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::SelfObject & self = world.self();
    const dova::PlayerType & type = self.playerType();

    // An opponent reaching the ball within one cycle leaves no room for dash-only dribbles.
    const int opp_step = world.interceptTable().opponentReachCycle();
    if ( opp_step <= 1 )
    {
        return;
    }

    Vector2D self_pos = self.pos();
    Vector2D self_vel = self.vel();
    // The ball is taken one cycle ahead at full speed. Its velocity decays only at the end of each
    // step, before the next move.
    Vector2D ball_pos = world.ball().pos() + world.ball().vel();
    Vector2D ball_vel = world.ball().vel();
    dova::StaminaModel stamina = self.staminaModel();
    const double kickable_area = type.kickableArea();
    const Vector2D body_unit = Vector2D::fromPolar( 1.0, self.body().degree() );

    const auto out_of_pitch = []( const Vector2D & p )
    {
        return std::fabs( p.x ) > ServerParam::pitchHalfLength() - 0.5
               || std::fabs( p.y ) > ServerParam::pitchHalfWidth() - 0.5;
    };
    if ( out_of_pitch( ball_pos ) )
    {
        return;
    }

    for ( int i = 1;; ++i )
    {
        self_pos += self_vel;
        const Vector2D rel = course_util::unrotated( ball_pos - self_pos, self.body().degree() );
        // The ball is behind the player by more than the kickable area, or too far to a side, in
        // the player's body frame.
        if ( rel.x < -kickable_area
             || std::fabs( rel.y ) > kickable_area )
        {
            break;
        }

        const double self_noise = std::min( self_pos.dist( self.pos() ) * SP.playerRand(), 0.1 );
        const double ball_noise = std::min( ball_pos.dist( world.ball().pos() ) * SP.ballRand(), 0.1 );
        // Noise grows with distance moved, capped at 0.1 each, and shrinks the usable area along
        // with a 0.15 margin.
        const double margin = kickable_area - self_noise - ball_noise - 0.15;

        const double power = stamina.limitDashPowerByStamina( type, SP.maxDashPower() );
        const double max_accel = type.dashPowerRate() * power * stamina.effort();

        // Stops when even a full dash cannot keep the ball in the margin, or the path of that dash
        // never comes near enough.
        if ( rel.length() > kickable_area + max_accel - self_noise - ball_noise - 0.15
             || dova::Segment2D( self_pos, self_pos + body_unit * max_accel ).dist( ball_pos ) > margin )
        {
            break;
        }
        if ( max_accel <= 0.3 )
        {
            break;
        }

        // The allowed gap to the body shrinks by 0.1 each step: at step 1 it is sizes + 0.1.
        const double collide_dist = type.playerSize() + SP.ballSize() + 0.2 - 0.1 * i;
        double accel = -1.0;
        // real accelerations take a few steps to 0.3; an absurd one stops
        // at the count instead of stepping from far away
        int tries = 0;
        // Picks the strongest dash that ends with the ball inside the margin but clear of the
        // body. For example, with max 0.8 it tries 0.8, 0.75 and so on down to 0.35. The tries
        // counter ends the scan after 100 steps.
        for ( double a = max_accel;
              a > std::min( max_accel - 0.001, 0.3 ) && tries < 100;
              a -= 0.05, ++tries )
        {
            const double d = ( self_pos + body_unit * a ).dist( ball_pos );
            if ( d < margin && d > collide_dist )
            {
                accel = a;
                break;
            }
        }
        if ( accel < 0.0 )
        {
            break;
        }

        // The dash power is worked back from the chosen acceleration. The velocity then includes
        // the dash and the decay before the next step moves the player.
        const double dash_power = accel / ( type.dashPowerRate() * stamina.effort() );
        self_vel = ( self_vel + body_unit * accel ) * type.playerDecay();
        stamina.applyDash( type, dash_power );
        ball_vel *= SP.ballDecay();

        // The course has no kick and no turn, only i dashes. Its target is the ball's position at
        // this step, and it remembers the first dash power.
        CooperativeAction::Ptr dribble = std::make_shared< dova::Dribble >( self.unum(),
                                                                            ball_pos,
                                                                            world.ball().vel().length(),
                                                                            0, 0, i,
                                                                            "nokickDribble" );
        dribble->setIndex( M_total_count );
        dribble->setFirstDashPower( dash_power );
        M_courses.push_back( dribble );

        // Stops after 20 steps, or before the step at which the fastest opponent reaches the ball.
        if ( i >= 20 || i + 1 >= opp_step )
        {
            break;
        }
        ball_pos += ball_vel;
        if ( out_of_pitch( ball_pos ) )
        {
            break;
        }
    }
}

// a process that starts over (the tests) has generated nothing
const dova::ProcessReset s_process_reset( []()
                                          { ShortDribbleCourseGenerator::instance().resetState(); } );
