// Bhv_SetPlay: the set-play dispatcher, the shared set-play rules and the positioning at the opponents' set plays
#include "bhv_set_play.h"

#include "bhv_goalie_free_kick.h"
#include "bhv_set_play_free_kick.h"
#include "bhv_set_play_goal_kick.h"
#include "bhv_set_play_indirect_free_kick.h"
#include "bhv_set_play_kick_in.h"
#include "bhv_set_play_kick_off.h"
#include "bhv_their_goal_kick_move.h"
#include "set_play_helpers.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/common/audio_memory.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/triangle_2d.h>
#include <dova/player/mark_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

using dova::AngleDeg;
using dova::GameMode;
using dova::Vector2D;

namespace {

// Pitch half-dimensions in metres; they set the field bounds for detour points, the corner
// position and the foul box in execute.
constexpr double PITCH_HALF_LENGTH = 52.5;
constexpr double PITCH_HALF_WIDTH = 34.0;
constexpr double PENALTY_AREA_LENGTH = 16.5;
// Half the penalty-area width, 20.16 m; with PENALTY_AREA_LENGTH it fixes the foul box that
// execute sends to the indirect-kick behaviour.
constexpr double PENALTY_AREA_HALF_WIDTH = 40.32 / 2.0;
// Radius of the circle players keep out of around the ball; get_avoid_circle_point and the corner
// marking add the self's player size to it.
constexpr double KICK_OFF_CIRCLE_R = 9.15;
// keep_away_target moves any home position nearer the ball than this out to exactly this distance.
constexpr double KEEP_AWAY_DIST = 11.0;

// Score helpers: an ourSide() of 1 reads the left score as ours, and any other value reads the
// right score as ours.
int
our_score( const dova::WorldModel & wm )
{
    return wm.ourSide() == 1 ? wm.gameMode().scoreLeft() : wm.gameMode().scoreRight();
}

int
their_score( const dova::WorldModel & wm )
{
    return wm.ourSide() == 1 ? wm.gameMode().scoreRight() : wm.gameMode().scoreLeft();
}

//! the home position kept 11 m from the ball, on our side of it
Vector2D
keep_away_target( const dova::WorldModel & wm,
                  const Vector2D & home,
                  const bool log )
{
    const Vector2D & ball_pos = wm.ball().pos();
    Vector2D target = home;
    if ( target.dist( ball_pos ) < KEEP_AWAY_DIST )
    {
        // The target slides along x at its own y onto the 11 m circle, on the lower-x side of the
        // ball; e.g. ball (0, 0) and home (3, 4): the distance is 5 and ydiff 4, so x = -sqrt(121
        // - 16) = -10.25 and the target becomes (-10.25, 4).
        const double ydiff = target.y - ball_pos.y;
        // |ydiff| < 11 here, so the root is real
        target.x = ball_pos.x - std::sqrt( KEEP_AWAY_DIST * KEEP_AWAY_DIST - ydiff * ydiff );
        if ( log )
        {
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/bhv_set_play: avoid circle(1). adjust x. x_diff=%.1f newPos=(%.2f %.2f)",
                                    target.x - home.x, target.x, target.y );
        }
        // If the slide would pass x = -45, the target instead moves out along the ball-to-home ray
        // to exactly 11 m; e.g. ball (-40, 0) and home (-38, 2): the slide gives -50.82, so the
        // target becomes (-32.22, 7.78).
        if ( target.x < -45.0 )
        {
            target = ball_pos + ( home - ball_pos ).scaledToLength( KEEP_AWAY_DIST );
            if ( log )
            {
                dova::debugLog.addText( dova::Logger::TEAM,
                                        "src/bhv_set_play: avoid circle(2). adjust len. new_pos=(%.2f %.2f)",
                                        target.x, target.y );
            }
        }
    }
    return target;
}

//! the move point of target around the ball, dropped once the self's run will end at it
Vector2D
detour_point( const dova::WorldModel & wm,
              const Vector2D & target,
              const double dist_thr )
{
    // The detour is kept only when it differs from target and target lies more than 10 m from the
    // ball. If the self's stop position is already within dist_thr of the detour, the self heads
    // straight for target, so it does not settle at the detour point.
    Vector2D move_point = Bhv_SetPlay::get_avoid_circle_point( wm, target );
    if ( ( move_point.x != target.x || move_point.y != target.y )
         && wm.ball().pos().dist( target ) > 10.0 )
    {
        const Vector2D self_stop = wm.self().stopPos();
        if ( self_stop.isValid()
             && self_stop.dist( move_point ) < dist_thr )
        {
            move_point = target;
        }
    }
    return move_point;
}

//! arrived players stand side-on to the ball
void
turn_side_on_to_ball( dova::PlayerAgent * agent )
{
    // The body turns 90 degrees from the ball direction, on the side of its sign; a ball at 30
    // degrees gives 120, and a ball at -30 gives -120.
    const double ball_dir = agent->world().ball().angleFromSelf().degree();
    dova::Body_TurnToAngle( AngleDeg( ball_dir >= 0.0 ? ball_dir + 90.0 : ball_dir - 90.0 ) ).execute( agent );
}

void
go_or_turn_side_on( dova::PlayerAgent * agent,
                    const Vector2D & point,
                    const double dist_thr,
                    const double dash_power )
{
    // When the move returns false, the side-on turn is used as this cycle's body action instead.
    if ( ! dova::Body_GoToPoint2010( point, dist_thr, dash_power, -1.0, 100, true, 15.0, false ).execute( agent ) )
    {
        turn_side_on_to_ball( agent );
    }
}

}  // namespace

// The two outfield unums whose home positions lie nearest the ball are compared, first by home
// distance and then by current distance. Only a close tie on both falls back to the self's own
// ball distance.
bool
Bhv_SetPlay::isSelfKicker( const dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();
    const Vector2D & ball_pos = wm.ball().pos();

    // At our goalie catch, every field player answers false.
    if ( wm.gameMode().type() == GameMode::GoalieCatchBall
         && wm.gameMode().side() == wm.ourSide()
         && ! self.goalie() )
    {
        return false;
    }

    const Strategy & strategy = Strategy::instance();
    int unum1 = -1, unum2 = -1;
    double d1_2 = std::numeric_limits< double >::max();
    double d2_2 = std::numeric_limits< double >::max();
    for ( int unum = 1; unum <= 11; ++unum )
    {
        // The goalie is never a candidate.
        if ( unum == wm.ourGoalieUnum() ) continue;

        const Vector2D home = strategy.homePosition( unum );
        if ( ! home.isValid() ) continue;

        const double d2 = home.distSquared( ball_pos );
        // Tracks the nearest and second-nearest home positions; a new nearest pushes the old
        // nearest down to second place.
        if ( d2 < d1_2 )
        {
            d2_2 = d1_2;
            unum2 = unum1;
            d1_2 = d2;
            unum1 = unum;
        }
        else if ( d2 < d2_2 )
        {
            d2_2 = d2;
            unum2 = unum;
        }
    }

    // A null here counts as unknown. With no first candidate, the self's own distance decides;
    // with no second candidate, the first decides alone.
    const dova::AbstractPlayerObject * p1 = ( unum1 > 0 ? wm.ourPlayer( unum1 ) : nullptr );
    const dova::AbstractPlayerObject * p2 = ( unum2 > 0 ? wm.ourPlayer( unum2 ) : nullptr );

    // the nearest known teammate decides against the self's own distance
    const auto self_nearest_by = [&]( const double rate )
    {
        const dova::WorldModel::PlayerPtrCont & mates = wm.teammatesFromBall();
        // True with no teammate listed. Otherwise true when rate times the self's ball distance is
        // at most that of the first teammate in the ball-distance list; at rate 0.9, a self 10 m
        // away beats a teammate at 9.5 m, since 9 <= 9.5.
        return mates.empty()
               || rate * wm.ball().distFromSelf() <= mates.front()->distFromBall();
    };

    if ( ! p1 )
    {
        return self_nearest_by( 0.9 );
    }

    if ( ! p2 )
    {
        return p1->isSelf();
    }

    // If the self is neither candidate, it is not the kicker.
    if ( ! p1->isSelf() && ! p2->isSelf() )
    {
        return false;
    }

    // A home position more than 5% nearer settles it. Home distances of 10 and 10.3 do not, since
    // 0.95 x 10.3 = 9.785, so the players' current ball distances decide next.
    if ( std::sqrt( d1_2 ) < 0.95 * std::sqrt( d2_2 ) )
    {
        return p1->isSelf();
    }

    const double b1 = p1->pos().dist( ball_pos );
    const double b2 = p2->pos().dist( ball_pos );
    if ( b1 < 0.95 * b2 )
    {
        return p1->isSelf();
    }
    if ( b2 < 0.95 * b1 )
    {
        return p2->isSelf();
    }

    // Both comparisons fall within 5%, so the self's own distance against the nearest listed
    // teammate decides.
    return self_nearest_by( 0.95 );
}

bool
Bhv_SetPlay::shouldDelayKick( const dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();

    // Cycles since the set play began. Within drop_margin cycles of the drop-ball time the kicker
    // never stalls; e.g. with a drop-ball time of 100, a goal kick stops stalling from cycle 85
    // and other set plays from cycle 98.
    const int real_set_play_count = static_cast< int >( wm.time().cycle() - wm.setplayStartTime().cycle() );
    const int drop_margin = ( wm.gameMode().type() == GameMode::GoalKick ? 15 : 2 );
    if ( real_set_play_count >= static_cast< long long >( SP.dropBallTime() ) - drop_margin )
    {
        return false;
    }

    const int ours = our_score( wm );
    const int theirs = their_score( wm );

    // Stall when we lead and the audio memory's recovery time lies within the last 10 cycles.
    if ( wm.audioMemory().recoveryTime().cycle() >= wm.time().cycle() - 10
         && ours > theirs )
    {
        return true;
    }

    // in double: the server's counts may be any ints, their product beyond a long
    const double last_cycles = std::max( 0.0, static_cast< double >( SP.nrNormalHalfs() ) * SP.halfTime() * 10.0 - 500.0 );
    // In the last 500 cycles of regular time, stall only with exactly a one-goal lead; e.g. 2
    // halves of 300 give 6000 - 500, so from cycle 5500.
    if ( wm.time().cycle() >= last_cycles
         && ours == theirs + 1 )
    {
        return true;
    }

    return false;
}

double
Bhv_SetPlay::dashPowerForSetPlay( const dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const Vector2D home = Strategy::instance().homePosition( self.unum() );
    const Vector2D & ball_pos = wm.ball().pos();

    // Full power, capped by stamina, is used at our own set plays, when home is not ahead of the
    // self in x, or when the ball lies below x = -30 yet at a greater x than home.
    if ( wm.gameMode().isOurSetPlay( wm.ourSide() )
         || ! ( home.x > self.pos().x )
         || ( ball_pos.x < -30.0 && ball_pos.x > home.x ) )
    {
        return self.staminaModel().limitDashPowerByStamina( self.playerType(), SP.maxDashPower() );
    }

    // Otherwise the power follows stamina. With staminaMax 8000, staminaIncMax 45 and recovery 1,
    // stamina 7000 gives rate 1.3125 and power 59.1. Stamina 4000 with recoverDecThr 0.3 gives 0.9
    // x 1600 / 8000 = 0.18 and power 8.1. The rate never goes below 0.
    const double stamina = self.stamina();
    const double stamina_max = SP.staminaMax();
    const double rate = ( stamina > 0.8 * stamina_max
                              ? 1.5 * stamina / stamina_max
                              : std::max( 0.0, 0.9 * ( stamina - SP.recoverDecThr() * stamina_max ) / stamina_max ) );
    return self.playerType().staminaIncMax() * self.recovery() * rate;
}

bool
Bhv_SetPlay::can_go_to( const int index,
                        const dova::WorldModel & wm,
                        const dova::Circle2D & ball_circle,
                        const Vector2D & target )
{
    // Counts the crossings of the straight segment from the self to target with the circle. No
    // crossing means the path is clear; two crossings, which fall through to false, mean the path
    // runs through the circle.
    const Vector2D & self_pos = wm.self().pos();
    const dova::Segment2D move_line( self_pos, target );
    const int n_intersection = ball_circle.intersection( move_line, nullptr, nullptr );

    dova::debugLog.addText( dova::Logger::TEAM,
                            "%d: (can_go_to) check target=(%.2f %.2f) intersection=%d",
                            index, target.x, target.y, n_intersection );
    dova::debugLog.addLine( dova::Logger::TEAM, self_pos.x, self_pos.y, target.x, target.y, "#0000ff" );
    // An int prints in at most 11 characters plus the terminator, so 16 bytes hold the label.
    char num[16];
    std::snprintf( num, sizeof( num ), "%d", index );
    dova::debugLog.addMessage( dova::Logger::TEAM, target.x, target.y, num, "#0000ff" );

    if ( n_intersection == 0 )
    {
        dova::debugLog.addText( dova::Logger::TEAM, "%d: (can_go_to) ok(1)", index );
        return true;
    }

    if ( n_intersection == 1 )
    {
        // With one crossing, the path is allowed only when its direction differs from the ball's
        // direction by more than 80 degrees, so it heads away from the ball rather than across it.
        const AngleDeg angle = ( target - self_pos ).angle() - wm.ball().angleFromSelf();
        dova::debugLog.addText( dova::Logger::TEAM,
                                "%d: (can_go_to) intersection=1 angle_diff=%.1f",
                                index, std::fabs( angle.degree() ) );
        if ( std::fabs( angle.degree() ) > 80.0 )
        {
            dova::debugLog.addText( dova::Logger::TEAM, "%d: (can_go_to) ok(2)", index );
            return true;
        }
    }

    return false;
}

Vector2D
Bhv_SetPlay::get_avoid_circle_point( const dova::WorldModel & wm,
                                     const Vector2D & target )
{
    const Vector2D & ball_pos = wm.ball().pos();
    // The forbidden circle is the kick-off radius plus the self's size; detour candidates sit 1 m
    // outside it.
    const dova::Circle2D ball_circle( ball_pos, KICK_OFF_CIRCLE_R + wm.self().playerType().playerSize() );

    if ( can_go_to( -1, wm, ball_circle, target ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_set_play: (get_avoid_circle_point) ok, first point" );
        return target;
    }

    const double target_dir = ( target - wm.self().pos() ).angle().degree();
    const double ball_dir = wm.ball().angleFromSelf().degree();
    const double dir_diff = target_dir - ball_dir;
    // the first sweep turns around the ball on the side the target lies
    const double dir_sign = ( ( 0.0 < dir_diff && dir_diff < 180.0 ) || dir_diff < -180.0 ? 1.0 : -1.0 );

    const Vector2D to_target = target - ball_pos;
    // Candidate angles are measured from the ball-to-target direction; a target exactly on the
    // ball falls back to 0 degrees.
    const double base_dir = ( to_target.lengthSquared() > 0.0 ? to_target.angle().degree() : 0.0 );
    const double radius = ball_circle.radius() + 1.0;
    const double max_x = PITCH_HALF_LENGTH + 5.0 - 1.0;
    // Candidates may lie up to 4 m outside the touch and goal lines: |x| <= 56.5 and |y| <= 38.
    const double max_y = PITCH_HALF_WIDTH + 5.0 - 1.0;
    const auto out_of_field = [&]( const Vector2D & p )
    {
        return std::fabs( p.x ) > max_x || std::fabs( p.y ) > max_y;
    };

    int count = 0;
    // The first sweep tries up to 5 points 30 degrees apart on the target's side; e.g. ball (0,
    // 0), target (-20, 0) and dir_sign +1 give 210, 240, 270, 300 and 330 degrees. Leaving the
    // field ends this sweep early.
    for ( int k = 1; k <= 5; ++k )
    {
        const AngleDeg dir( base_dir + dir_sign * 30.0 * k );
        const Vector2D candidate = ball_pos + Vector2D::fromPolar( radius, dir.degree() );
        dova::debugLog.addText( dova::Logger::TEAM,
                                "%d: a=%d angle=%.1f (%.2f %.2f)",
                                count, static_cast< int >( dir_sign ) * k, dir.degree(), candidate.x, candidate.y );
        if ( out_of_field( candidate ) )
        {
            dova::debugLog.addText( dova::Logger::TEAM, "%d: out of field", count );
            break;
        }
        if ( can_go_to( count, wm, ball_circle, candidate ) )
        {
            return candidate;
        }
        ++count;
    }

    // The second sweep turns the other way for up to 11 steps, which covers the rest of the
    // circle; here leaving the field gives up and returns target. count keeps rising so that each
    // candidate gets its own log label.
    for ( int k = 1; k <= 11; ++k )
    {
        const AngleDeg dir( base_dir - dir_sign * 30.0 * k );
        const Vector2D candidate = ball_pos + Vector2D::fromPolar( radius, dir.degree() );
        if ( out_of_field( candidate ) )
        {
            return target;
        }
        if ( can_go_to( count, wm, ball_circle, candidate ) )
        {
            return candidate;
        }
        ++count;
    }

    return target;
}

bool
Bhv_SetPlay::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const GameMode::Type type = wm.gameMode().type();
    const bool ours = ( wm.gameMode().side() == wm.ourSide() );

    // The goalie uses the indirect-kick behaviour at back passes and indirect free kicks and the
    // goalie free-kick behaviour at all other set plays, and reports success either way.
    if ( wm.self().goalie() )
    {
        if ( type == GameMode::BackPass
             || type == GameMode::IndirectFreeKick )
        {
            Bhv_SetPlayIndirectFreeKick().execute( agent );
        }
        else
        {
            Bhv_GoalieFreeKick().execute( agent );
        }
        return true;
    }

    // These modes have behaviours of their own. Our corner kick reuses the kick-in behaviour, and
    // their goal kick has its own move.
    switch ( type )
    {
    case GameMode::KickOff:
        if ( ours ) return Bhv_SetPlayKickOff().execute( agent );
        doTheirSetPlayMove( agent );
        return true;
    case GameMode::KickIn:
        if ( ours ) return Bhv_SetPlayKickIn().execute( agent );
        doTheirSetPlayMove( agent );
        return true;
    case GameMode::CornerKick:
        if ( ours ) return Bhv_SetPlayKickIn().execute( agent );
        doTheirCornerKickMove( agent );
        return true;
    case GameMode::GoalKick:
        if ( ours ) return Bhv_SetPlayGoalKick().execute( agent );
        return Bhv_TheirGoalKickMove().execute( agent );
    default:
        break;
    }

    const Vector2D & ball_pos = wm.ball().pos();
    // fouls inside a penalty area grown by 1 m are indirect free kicks
    const double foul_x = PITCH_HALF_LENGTH - PENALTY_AREA_LENGTH - 1.0;
    const double foul_y = PENALTY_AREA_HALF_WIDTH + 1.0;
    if ( ( type == GameMode::FoulCharge || type == GameMode::FoulPush )
         && ( ball_pos.x < -foul_x || ball_pos.x > foul_x )
         && std::fabs( ball_pos.y ) < foul_y )
    {
        return Bhv_SetPlayIndirectFreeKick().execute( agent );
    }

    if ( type == GameMode::BackPass
         || type == GameMode::IndirectFreeKick )
    {
        return Bhv_SetPlayIndirectFreeKick().execute( agent );
    }

    // Any other mode of ours is a free kick; the opponents' remaining modes use the generic
    // positioning.
    if ( wm.gameMode().isOurSetPlay( wm.ourSide() ) )
    {
        return Bhv_SetPlayFreeKick().execute( agent );
    }

    doTheirSetPlayMove( agent );
    return true;
}

void
Bhv_SetPlay::doTheirSetPlayMove( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();

    const Vector2D home = Strategy::instance().homePosition( wm.self().unum() );
    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/bhv_set_play: their set play. HomePosition=(%.2f, %.2f)",
                            home.x, home.y );
    const double dash_power = dashPowerForSetPlay( agent );

    // Starts from the home position pushed out of the ball's 11 m zone, with the adjustment
    // logged.
    Vector2D target = keep_away_target( wm, home, true );

    // the coach's mark target first, then whoever stands on the spot
    const int mark_unum = wm.markTable().firstTargetOfSelf();
    // The first matching opponent in the list wins. The self's mark target matches when more than
    // 10.5 m from the ball and within 5 m of the target; any opponent matches within 3 m. The
    // target becomes 1 m from that opponent toward the ball, or the opponent's own spot if it
    // stands on the ball.
    for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
    {
        if ( mark_unum > 0
             && o->unum() == mark_unum
             && o->distFromBall() > 10.5
             && o->pos().dist( target ) < 5.0 )
        {
            Vector2D step = ball_pos - o->pos();
            if ( step.length() >= 1.0e-6 ) step.scaleTo( 1.0 );
            target = o->pos() + step;
            break;
        }
        if ( o->pos().dist( target ) < 3.0 )
        {
            Vector2D step = ball_pos - o->pos();
            if ( step.length() >= 1.0e-6 ) step.scaleTo( 1.0 );
            target = o->pos() + step;
            break;
        }
    }

    // When kick-off offside is forbidden, the target is held on the negative-x side of the centre
    // line.
    if ( wm.gameMode().type() == GameMode::KickOff
         && dova::ServerParam::instance().forbidKickOffOffside() )
    {
        target.x = std::min( -1.0e-5, target.x );
    }

    // The arrival tolerance grows with ball distance: a 0.7 m floor, and 2 m at 20 m from the
    // ball.
    const double dist_thr = std::max( 0.7, 0.1 * wm.ball().distFromSelf() );
    const Vector2D move_point = detour_point( wm, target, dist_thr );

    go_or_turn_side_on( agent, move_point, dist_thr, dash_power );
    agent->setNeckAction( new dova::Neck_TurnToBall() );
}

void
Bhv_SetPlay::doTheirCornerKickMove( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const Vector2D & ball_pos = wm.ball().pos();

    const Vector2D home = Strategy::instance().homePosition( self.unum() );
    double dash_power = dashPowerForSetPlay( agent );
    const Vector2D target = keep_away_target( wm, home, false );

    const double dist_thr = std::max( 0.7, 0.05 * wm.ball().distFromSelf() );
    const Vector2D move_point = detour_point( wm, target, dist_thr );

    // The corner side comes from the ball's y; a ball exactly on y = 0 counts as the negative
    // side.
    const double side = ( ball_pos.y > 0.0 ? 1.0 : -1.0 );
    const Vector2D our_corner( -PITCH_HALF_LENGTH, PITCH_HALF_WIDTH * side );

    const dova::PlayerObject * mark_target = nullptr;
    // Marking is considered only when the target lies within 30 m of our corner on that side. The
    // opponent tested is the first listed one that is not a goalie or ghost and was seen within 10
    // cycles; it is taken only if it stands in the corner triangle and within 22 m of the self.
    if ( target.dist( our_corner ) < 30.0 )
    {
        const dova::Triangle2D corner_zone( Vector2D( -52.5, 34.0 * side ),
                                            Vector2D( -52.5, 12.0 * side ),
                                            Vector2D( -30.0, 34.0 * side ) );
        for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
        {
            if ( o->goalie() || o->isGhost() || o->posCount() > 10 ) continue;

            // only the nearest such opponent is considered
            if ( corner_zone.contains( o->pos() )
                 && o->pos().x < 10.0
                 && o->distFromSelf() < 22.0 )
            {
                mark_target = o;
            }
            break;
        }
    }

    bool self_marks = false;
    if ( mark_target )
    {
        // The two outfield unums whose home positions lie nearest the opponent compete, and the
        // self marks only if both are known and it is one of them.
        const Strategy & strategy = Strategy::instance();
        int unum1 = -1, unum2 = -1;
        double h1 = 1000.0, h2 = 1000.0;
        for ( int unum = 1; unum <= 11; ++unum )
        {
            if ( unum == wm.ourGoalieUnum() ) continue;

            const Vector2D h = strategy.homePosition( unum );
            if ( ! h.isValid() ) continue;

            const double d = h.dist( mark_target->pos() );
            if ( d < h1 )
            {
                h2 = h1;
                unum2 = unum1;
                h1 = d;
                unum1 = unum;
            }
            else if ( d < h2 )
            {
                h2 = d;
                unum2 = unum;
            }
        }

        const dova::AbstractPlayerObject * p1 = ( unum1 > 0 ? wm.ourPlayer( unum1 ) : nullptr );
        const dova::AbstractPlayerObject * p2 = ( unum2 > 0 ? wm.ourPlayer( unum2 ) : nullptr );
        if ( p1 && p2
             && ( p1->isSelf() || p2->isSelf() ) )
        {
            // A home position 5% nearer decides. Otherwise current distances decide: p1 wins
            // whenever it is strictly nearer, and p2 only when it is 5% nearer. In the band
            // between, the self marks if its own distance to the opponent is below h1, the nearest
            // home distance.
            if ( h1 < 0.95 * h2 )
            {
                self_marks = p1->isSelf();
            }
            else
            {
                const double e1 = p1->pos().dist( mark_target->pos() );
                const double e2 = p2->pos().dist( mark_target->pos() );
                if ( e2 > e1 )
                {
                    self_marks = p1->isSelf();
                }
                else if ( e2 < 0.95 * e1 )
                {
                    self_marks = p2->isSelf();
                }
                else
                {
                    self_marks = ( self.pos().dist( mark_target->pos() ) < h1 );
                }
            }
        }
    }

    if ( self_marks )
    {
        Vector2D mark_point = mark_target->pos() + ( ball_pos - mark_target->pos() ).scaledToLength( 2.0 );
        // Against an opponent within 25 m of the ball, and with stamina above 4000, the self runs
        // at 70% of max power.
        if ( mark_target->distFromBall() < 25.0
             && self.stamina() > 4000.0 )
        {
            dash_power = 0.7 * SP.maxDashPower();
        }

        const dova::Circle2D ball_circle( ball_pos, KICK_OFF_CIRCLE_R + self.playerType().playerSize() );
        // A mark point inside the circle is pushed out to its edge along the ball-to-point ray.
        if ( ball_circle.contains( mark_point ) )
        {
            mark_point = ball_pos + ( mark_point - ball_pos ).scaledToLength( ball_circle.radius() );
        }

        // The point-to uses the unclamped point; only the move target is clamped to 1 m inside the
        // pitch.
        agent->doPointto( mark_point.x, mark_point.y );
        mark_point.x = std::clamp( mark_point.x, -PITCH_HALF_LENGTH + 1.0, PITCH_HALF_LENGTH - 1.0 );
        mark_point.y = std::clamp( mark_point.y, -PITCH_HALF_WIDTH + 1.0, PITCH_HALF_WIDTH - 1.0 );

        // This tolerance has no floor; it is 0.9 m at 30 m from the ball.
        go_or_turn_side_on( agent, mark_point, 0.03 * wm.ball().distFromSelf(), dash_power );
        agent->setNeckAction( new dova::Neck_TurnToBall() );
        return;
    }

    go_or_turn_side_on( agent, move_point, dist_thr, dash_power );
    agent->setNeckAction( new dova::Neck_TurnToBall() );
}
