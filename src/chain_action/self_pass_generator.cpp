// SelfPassGenerator: kicks far ahead into space and runs after the ball
#include "self_pass_generator.h"

#include "course_util.h"
#include "dribble.h"
#include "field_analyzer.h"

#include <dova/action/kick_table.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>
#include <dova/common/time_stamp.h>
#include <dova/geom/sector_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

bool
in_their_penalty_area( const Vector2D & p )
{
    // A point is inside their penalty area when it lies past the area's front edge and within its
    // half width.
    return p.x > ServerParam::pitchHalfLength() - ServerParam::penaltyAreaLength()
           && std::fabs( p.y ) < ServerParam::penaltyAreaHalfWidth();
}

//! most dashes of a self pass by the ball's x
int
max_dash_by_ball_x( const double x )
{
    // The limit rises toward x 30 and falls again near their goal. Example: ball x 25 gives 12, x
    // 40 gives 8.
    if ( x < -20.0 ) return 5;
    if ( x < 0.0 ) return 6;
    if ( x < 10.0 ) return 8;
    if ( x < 20.0 ) return 10;
    if ( x < 30.0 ) return 12;
    if ( x < 35.0 ) return 10;
    return 8;
}

}  // namespace

SelfPassGenerator::SelfPassGenerator()
    : M_update_time( 0, 0 ),
      M_total_count( 0 )
{
    M_courses.reserve( 128 );
    clear();
}

SelfPassGenerator &
SelfPassGenerator::instance()
{
    // There is one generator per process, so courses built in a cycle stay available to every
    // caller in that cycle.
    static SelfPassGenerator s_instance;
    return s_instance;
}

void
SelfPassGenerator::clear()
{
    M_total_count = 0;
    M_courses.clear();
}

void
SelfPassGenerator::resetState()
{
    clear();
    // Zeroing the time makes the next generate rebuild even at an unchanged game time.
    M_update_time = dova::GameTime( 0, 0 );
}

void
SelfPassGenerator::generate( const dova::WorldModel & world )
{
    // Building runs once per game time; a second call in the same cycle keeps the courses already
    // built.
    if ( M_update_time == world.time() )
    {
        return;
    }
    M_update_time = world.time();
    clear();

    // In any other game mode, and when the self cannot kick, the courses stay empty because clear
    // ran above.
    if ( world.gameMode().type() != dova::GameMode::PlayOn
         && ! world.gameMode().isPenaltyKickMode() )
    {
        return;
    }

    if ( ! world.self().isKickable()
         || world.self().tackleExpires() > 0
         || world.self().chargedExpires() > 0 )
    {
        return;
    }

    dova::TimeStamp start_time;
    start_time.SetCurrent();

    buildCourses( world );

    // Sorting runs after all directions are built, so callers see the courses by goal distance,
    // not by direction.
    course_util::sort_by_goal_distance( M_courses );

    dova::debugLog.addText( dova::Logger::DRIBBLE,
                            "src/chain_action/self_pass_generator: (generate) PROFILE size=%d/%d elapsed %.3f [ms]",
                            static_cast< int >( M_courses.size() ), M_total_count,
                            start_time.elapsedIn( 0 ) );
}

void
SelfPassGenerator::buildCourses( const dova::WorldModel & world )
{
    // The static vector is reused across calls to avoid allocation. simulateSelfMove clears it for
    // every direction: it holds the positions after each turn cycle, then after each dash.
    static std::vector< Vector2D > s_self_cache = []()
    {
        std::vector< Vector2D > v;
        v.reserve( 36 );
        return v;
    }();

    const ServerParam & SP = ServerParam::instance();
    const dova::SelfObject & self = world.self();
    const dova::PlayerType & type = self.playerType();
    const Vector2D ball_pos = world.ball().pos();
    const AngleDeg body = self.body();
    const double decay = SP.ballDecay();

    // Fewer dashes are required near their goal. Example: ball x 42 gives at least 3.
    const int min_dash = ( ball_pos.x > 45.0   ? 2
                           : ball_pos.x > 40.0 ? 3
                           : ball_pos.x > 35.0 ? 4
                                               : 5 );
    int max_dash = max_dash_by_ball_x( ball_pos.x );

    // forwards in the middle third run far unless an opponent is close ahead
    if ( -20.0 <= ball_pos.x && ball_pos.x <= 35.0
         && self.unum() > 6 )
    {
        const dova::Sector2D ahead( self.pos(), 0.5, 15.0, -30.0, 30.0 );
        const dova::PlayerObject * blocker = nullptr;
        for ( const dova::PlayerObject * o : world.opponentsFromSelf() )
        {
            if ( o->posCount() > 8 || o->isGhost() || o->goalie() ) continue;
            if ( ahead.contains( o->pos() ) )
            {
                blocker = o;
                break;
            }
        }
        if ( ! blocker
             || ! world.existOpponentIn( dova::Sector2D( self.pos(), 0.5, 7.0, -30.0, 30.0 ), 8, false ) )
        {
            max_dash = 20;
        }
    }

    if ( ball_pos.x > 30.0
         && std::fabs( ball_pos.y ) > 25.0 )
    {
        max_dash += 3;
    }

    // The maximum turn shrinks as the self's speed grows, through the inertia moment.
    const double max_turn = SP.maxMoment() / ( 1.0 + self.vel().length() * type.playerDecay() * type.inertiaMoment() );

    // The 60 directions lie 6° apart around the body. Direction 0 needs no turn, and the others
    // need one turn cycle and are skipped beyond max_turn. Example: i = 50 normalizes to -60°.
    for ( int i = 0; i < 60; ++i )
    {
        int n_turn = 0;
        if ( i > 0 )
        {
            if ( std::fabs( AngleDeg::normalize( 6.0 * i ) ) > max_turn )
            {
                continue;
            }
            n_turn = 1;
        }

        const AngleDeg dash_angle = body + 6.0 * i;
        // Before 5 m past their penalty area's front edge, directions more than 85° off the x axis
        // are dropped.
        if ( ball_pos.x < ServerParam::pitchHalfLength() - ServerParam::penaltyAreaLength() + 5.0
             && std::fabs( dash_angle.degree() ) > 85.0 )
        {
            continue;
        }

        simulateSelfMove( world, dash_angle, n_turn, max_dash, s_self_cache );
        // The cache holds n_turn drift positions before the dash positions. A direction with fewer
        // than min_dash dashes is dropped.
        const int n_dash_positions = static_cast< int >( s_self_cache.size() ) - n_turn;
        if ( n_dash_positions < min_dash )
        {
            continue;
        }

        int count = 0;
        int dash_step = 3;
        // Dash counts are tried longest first. The step is 3 above 12 dashes, 2 from 12 down to 7,
        // and 1 below that. Example: 16 positions with min 5 give 16, 13, 10, 8, 6, 5.
        for ( int n_dash = n_dash_positions; n_dash >= min_dash; n_dash -= dash_step )
        {
            if ( n_dash <= 12 )
            {
                dash_step = ( n_dash > 6 ? 2 : 1 );
            }

            // The counter includes rejected candidates, so action indices have gaps but stay
            // unique within the cycle.
            ++M_total_count;
            // The index picks the position after the n_dash-th dash, behind the n_turn turn
            // positions.
            const Vector2D receive_point = s_self_cache[n_turn + n_dash - 1];

            // Receive points within 14 m of our goal centre are dropped.
            if ( receive_point.distSquared( Vector2D( -ServerParam::pitchHalfLength(), 0.0 ) ) < std::pow( 14.0, 2 ) )
            {
                continue;
            }
            if ( ! canKickToTarget( world, n_turn, n_dash, receive_point )
                 || ! isTargetSafe( world, n_turn, n_dash, ball_pos, receive_point ) )
            {
                continue;
            }

            // the ball gets there in the cycle the player does
            const double first_speed = dova::geometric_series_first_term( receive_point.dist( ball_pos ), decay,
                                                                          n_turn + 1 + n_dash );
            CooperativeAction::Ptr pass = std::make_shared< dova::Dribble >( self.unum(),
                                                                             receive_point,
                                                                             first_speed,
                                                                             1, n_turn, n_dash,
                                                                             "SelfPass" );
            pass->setIndex( M_total_count );
            M_courses.push_back( pass );

            // At most 8 courses are kept for each direction, the longest that pass both checks.
            if ( ++count >= 8 )
            {
                break;
            }
        }
    }
}

void
SelfPassGenerator::simulateSelfMove( const dova::WorldModel & world,
                                     const AngleDeg & dash_angle,
                                     const int n_turn,
                                     const int max_dash,
                                     std::vector< Vector2D > & self_cache )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::SelfObject & self = world.self();
    const dova::PlayerType & type = self.playerType();

    self_cache.clear();

    // With a stamina capacity of about zero, the player may run into its extra stamina. Otherwise
    // it stays 350 above the recovery-decrement threshold.
    const double stamina_floor = ( 0.0 <= self.staminaCapacity() && self.staminaCapacity() <= 1.0e-5
                                       ? -type.extraStamina()
                                       : SP.recoverDecThr() * SP.staminaMax() + 350.0 );

    dova::StaminaModel stamina = self.staminaModel();
    // The kick cycle moves the player by its current velocity only, and that position is not
    // stored.
    Vector2D pos = self.pos() + self.vel();
    Vector2D vel = self.vel() * type.playerDecay();
    stamina.applyWait( type );  // the kick cycle

    for ( int i = 0; i < n_turn; ++i )
    {
        pos += vel;
        vel *= type.playerDecay();
        stamina.applyWait( type );
        self_cache.push_back( pos );
    }

    for ( int i = 0; i < max_dash; ++i )
    {
        if ( stamina.stamina() < stamina_floor )
        {
            break;
        }

        // Dash power is the stamina left above the floor, capped at the maximum dash power.
        const double power = std::min( SP.maxDashPower(), std::max( 0.0, stamina.stamina() - stamina_floor ) );
        vel += Vector2D::fromPolar( power * type.dashPowerRate() * stamina.effort(), dash_angle.degree() );
        pos += vel;

        // A dash that would end near their goal line, or near a side line while heading toward it,
        // ends the run. That position is not stored.
        if ( pos.x > ServerParam::pitchHalfLength() - 2.5 )
        {
            break;
        }
        if ( std::fabs( pos.y ) > ServerParam::pitchHalfWidth() - 3.0
             && ( ( pos.y > 0.0 && dash_angle.degree() > 0.0 )
                  || ( pos.y < 0.0 && dash_angle.degree() < 0.0 ) ) )
        {
            break;
        }

        stamina.applyDash( type, power );
        self_cache.push_back( pos );
        vel *= type.playerDecay();
    }
}

bool
SelfPassGenerator::canKickToTarget( const dova::WorldModel & world,
                                    const int n_turn,
                                    const int n_dash,
                                    const Vector2D & receive_point )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::SelfObject & self = world.self();
    const dova::PlayerType & type = self.playerType();
    const Vector2D ball_pos = world.ball().pos();
    const double decay = SP.ballDecay();

    const AngleDeg angle = ( receive_point - ball_pos ).angle();
    const double dist = receive_point.dist( ball_pos );
    // The step count includes the kick cycle, as in buildCourses, so both compute the same first
    // speed.
    const int step = n_turn + n_dash + 1;
    const double first_speed = dova::geometric_series_first_term( dist, decay, step );

    const Vector2D max_vel = dova::KickTable::maxOneKickVelocity( angle, self.kickRate(), world.ball().vel() );
    // Squares are compared to avoid a square root. The course is rejected when one kick cannot
    // give the needed speed in that direction.
    if ( first_speed * first_speed > max_vel.lengthSquared() )
    {
        return false;
    }

    const Vector2D to_target = receive_point - ball_pos;
    // This is the ball's position one cycle after the kick. A target at the ball itself leaves it
    // in place instead of scaling a zero vector.
    const Vector2D next_ball = ball_pos + ( to_target.length() < 1.0e-6 ? to_target : to_target.scaledToLength( first_speed ) );
    // The course is rejected when the kicked ball would hit the self's next position.
    if ( next_ball.dist( self.pos() + self.vel() ) < type.playerSize() + SP.ballSize() + 0.1 )
    {
        return false;
    }

    const bool ball_in_area = in_their_penalty_area( next_ball );
    for ( const dova::PlayerObject * o : world.opponentsFromSelf() )
    {
        const dova::PlayerType & o_type = course_util::player_type( *o );
        const Vector2D next_pos = o->pos() + o->vel();
        // Their goalie uses its catchable area only when the ball lands in their penalty area.
        const double control_area = ( o->goalie() && ball_in_area
                                          ? SP.catchableArea()
                                          : o_type.kickableArea() );
        if ( next_ball.dist( next_pos ) < control_area + 0.1 )
        {
            return false;
        }

        // one full dash along its body, or along its motion when the body is not known
        const double dash_len = SP.maxDashPower() * o_type.dashPowerRate() * o_type.effortMax();
        Vector2D dashed = next_pos;
        if ( o->bodyCount() <= 1 )
        {
            dashed += Vector2D::fromPolar( dash_len, o->body().degree() );
        }
        else if ( o->vel().length() >= 1.0e-6 )
        {
            dashed += Vector2D::fromPolar( dash_len, o->vel().angle().degree() );
        }
        // This test uses no 0.1 margin, unlike the test on the opponent's standing position above.
        if ( next_ball.dist( dashed ) < control_area )
        {
            return false;
        }
    }

    return true;
}

bool
SelfPassGenerator::isTargetSafe( const dova::WorldModel & world,
                                 const int n_turn,
                                 const int n_dash,
                                 const Vector2D & ball_pos,
                                 const Vector2D & receive_point )
{
    const ServerParam & SP = ServerParam::instance();
    const int step = n_turn + n_dash + 1;
    const AngleDeg angle = ( receive_point - ball_pos ).angle();
    const bool in_area = in_their_penalty_area( receive_point );

    for ( const dova::PlayerObject * o : world.opponentsFromSelf() )
    {
        const dova::PlayerType & type = course_util::player_type( *o );
        const Vector2D & opp_pos = course_util::chosen_pos( *o );
        const Vector2D & opp_vel = course_util::chosen_vel( *o );

        // Opponents are placed in the frame of the pass direction, and those more than 4 m behind
        // the ball along it are ignored.
        const Vector2D rel = course_util::unrotated( opp_pos - ball_pos, angle.degree() );
        if ( rel.x < -4.0 )
        {
            continue;
        }

        const double control_area = ( o->goalie() && in_area
                                          ? SP.catchableArea()
                                          : type.kickableArea() );
        // reach_pos is where the opponent's own motion carries it within the step cycles.
        const Vector2D reach_pos = opp_pos + opp_vel * course_util::travel_factor( type.playerDecay(), step );
        const double dist = reach_pos.dist( receive_point );

        // This skip applies when the opponent cannot reach the point even at top speed over step
        // plus posCount cycles.
        if ( dist > ( o->posCount() + step ) * type.realSpeedMax() + control_area )
        {
            continue;
        }
        if ( dist - control_area < 0.001 )
        {
            return false;
        }

        // Dash cycles cover the distance left, less a 0.2 m margin and 1% of the opponent's
        // distance from the self.
        const int n_opp_dash = type.dashCyclesForDistance( dist - control_area - 0.2 - 0.01 * o->distFromSelf() );
        int cycles = n_opp_dash;
        // A turn is added only when the opponent's body was seen within a cycle.
        if ( o->bodyCount() <= 1 )
        {
            const int n_opp_turn = FieldAnalyzer::estimateTurnCycles( type, o->body(), opp_vel.length(), dist,
                                                                      ( receive_point - reach_pos ).angle(),
                                                                      control_area, false );
            if ( n_opp_turn > 0 )
            {
                cycles = course_util::add_cycles( n_opp_dash, n_opp_turn + 1 );
            }
        }

        int bonus = 0;
        // Opponents ahead along the pass get the larger bonus: 1 plus their posCount - 1 clamped
        // to 0..8, plus 1 before x 27, or minus 5 when tackling.
        if ( rel.x > 0.8 )
        {
            bonus = ( o->isTackling() ? -5 : receive_point.x < 27.0 ? 1
                                                                    : 0 )
                    + 1
                    + std::clamp( o->posCount() - 1, 0, 8 );
        }
        else
        {
            const bool far_ahead = ( receive_point.x > world.offsideLineX()
                                     || receive_point.x > 35.0 );
            bonus = std::clamp( o->posCount() - ( far_ahead ? 1 : 0 ), 0, 3 );
        }

        // Example: step 10, 12 opponent cycles and bonus 2 give 10 >= 10, so the course is
        // rejected.
        if ( step >= cycles - bonus )
        {
            return false;
        }
    }

    return true;
}

// a process that starts over (the tests) has generated nothing
const dova::ProcessReset s_process_reset( []()
                                          { SelfPassGenerator::instance().resetState(); } );
