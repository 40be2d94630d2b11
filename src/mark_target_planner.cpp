// MarkTargetPlanner: where a defender stands while the opponents near our goal get the ball
#include "mark_target_planner.h"

#include "bhv_tosvem_block.h"
#include "chain_action/field_analyzer.h"
#include "opponent_thresholds.h"
#include "off_ball_move_helpers.h"
#include "strategy.h"

#include <dova/common/game_mode.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/ray_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/mark_table.h>
#include <dova/player/player_predicate.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using dova::Vector2D;

namespace {

// The centre of our goal line, used as the reference for ball-to-goal distances.
const Vector2D OUR_GOAL( -52.5, 0.0 );

// Runs on a copy of the self's stamina model, so an estimate never changes the world model's own.
int
self_reach_cycles( const dova::WorldModel & wm,
                   const Vector2D & point,
                   const double tolerance,
                   const int start_cycle,
                   const bool save_stamina )
{
    dova::StaminaModel stamina = wm.self().staminaModel();
    return FieldAnalyzer::estimateSelfReachCycles( wm, point, tolerance, start_cycle, save_stamina, &stamina );
}

}  // namespace

double
nearestTeammateDist( const dova::WorldModel & wm,
                     const Vector2D & point,
                     const int count )
{
    // 65535 is what the caller sees unless findNearestPlayer writes a distance.
    double dist = 65535.0;
    dova::WorldModel::findNearestPlayer( point, wm.teammatesFromSelf(), count, &dist );
    return dist;
}

bool
isShootOpenByTeammates( const dova::WorldModel & wm,
                        const Vector2D & point,
                        const int count )
{
    // All teammates except the self, by side and uniform number. count is passed through as the
    // position-count limit.
    const dova::WorldModel::AbstractPlayerCont teammates
        = wm.selectPlayers( std::make_shared< dova::TeammatePlayerPredicate >( wm.ourSide(), wm.self().unum() ) );
    return FieldAnalyzer::isShootOpenToOurGoal( point, teammates, count, nullptr, false, 40.0, 10.0, 0.0 );
}

bool
isShootClosedByTeammates( const dova::WorldModel & wm,
                          const Vector2D & point )
{
    // A point counts as closed when the shot is not open with a count of 20.
    return ! isShootOpenByTeammates( wm, point, 20 );
}

// An M_mark_unum of -2 means no mark is remembered, which createMark tests. The reserve of 20
// covers a typical cycle's candidates without regrowth.
MarkTargetPlanner::MarkTargetPlanner()
    : M_best(),
      M_last_update_time( 0, 0 ),
      M_mark_unum( -2 ),
      M_marking( false )
{
    M_candidates.reserve( 20 );
}

MarkTargetPlanner &
MarkTargetPlanner::instance()
{
    // There is one planner per process, so M_mark_unum and M_marking carry over from cycle to
    // cycle.
    static MarkTargetPlanner s_instance;
    return s_instance;
}

void
MarkTargetPlanner::reset()
{
    M_candidates.clear();
    M_best = MarkTargetCandidate();
    M_last_update_time = dova::GameTime( 0, 0 );
    // Clears the remembered mark too; the process-reset hook at the end of the file calls this.
    forgetMark();
}

void
MarkTargetPlanner::update( const dova::WorldModel & wm )
{
    // A second call in the same game time keeps that cycle's result.
    if ( wm.time() == M_last_update_time )
    {
        return;
    }
    M_last_update_time = wm.time();
    M_best = MarkTargetCandidate();
    M_candidates.clear();

    // With the ball kickable, during stopped time or outside play-on and penalty kicks, the cycle
    // ends with no candidates and a default best.
    if ( wm.self().isKickable()
         || wm.time().stopped() > 0
         || ! ( wm.gameMode().type() == dova::GameMode::PlayOn
                || wm.gameMode().isPenaltyKickMode() ) )
    {
        return;
    }

    generate( wm );
}

void
MarkTargetPlanner::generate( const dova::WorldModel & wm )
{
    const Vector2D home_pos = Strategy::instance().homePosition( wm.self().unum() );

    // The three creators run in this order and each appends to M_candidates. createMark also
    // updates the remembered mark.
    createGoalLineCover( wm );
    createShotBlock( wm );
    createMark( wm, home_pos );

    for ( MarkTargetCandidate & c : M_candidates )
    {
        c.score = evaluate( wm, c );
        // Only a strictly higher score replaces the best, so on a tie the earlier candidate stays.
        if ( c.score > M_best.score )
        {
            M_best = c;
        }
    }
}

void
MarkTargetPlanner::createGoalLineCover( const dova::WorldModel & wm )
{
    const int unum = wm.self().unum();
    // Only numbers 4 and 5 build goal-line cover points.
    if ( unum != 4 && unum != 5 )
    {
        return;
    }

    if ( wm.existKickableTeammate()
         || wm.ball().pos().dist( OUR_GOAL ) > 25.0 )
    {
        return;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    // The ball is placed where the opponents will reach it. Cover is skipped when the self or a
    // teammate beats them by more than 2 cycles, or when that place is over 15 m off the centre
    // line.
    const Vector2D ball_pos = wm.ball().predictPos( opp_min );
    if ( self_min < opp_min - 2
         || mate_min < opp_min - 2
         || std::fabs( ball_pos.y ) > 15.0 )
    {
        return;
    }

    // The covered point sits 1 m inside a post; the negative-y post is the default.
    const double goal_y = dova::ServerParam::instance().goalWidth() * 0.5 - 1.0;
    Vector2D goal_pos( -52.5, -goal_y );
    // Side -1 covers the negative post only with the ball at y -5 or below. Side 1 switches to the
    // positive post and needs y 5 or above. Any other side keeps the negative post and no y test.
    switch ( Strategy::instance().sideType( unum ) )
    {
    case -1:
        if ( ball_pos.y > -5.0 ) return;
        break;
    case 1:
        if ( ball_pos.y < 5.0 ) return;
        goal_pos.y = goal_y;
        break;
    default:
        break;
    }

    const dova::Line2D line( ball_pos, goal_pos );
    const Vector2D self_stop = wm.self().stopPos();

    // When the self's stop position is already within 0.8 m of the line and goal-side of the ball,
    // its perpendicular foot is the only candidate.
    if ( line.dist( self_stop ) < 0.8
         && self_stop.x < ball_pos.x )
    {
        const Vector2D foot = off_ball::perpendicular_foot( line, self_stop );
        if ( foot.isValid() )
        {
            M_candidates.emplace_back( foot, 0, MarkTargetCandidate::COVER_POINT );
        }
        return;
    }

    const double len = ball_pos.dist( goal_pos );
    const Vector2D unit = ( goal_pos - ball_pos ).scaledToLength( 1.0 );
    // About 12 samples from the ball toward the post, at least 1 m apart. A length of 18 gives a
    // step of 1.5, so samples at 0.5, 2.0 and on to 17.0.
    const double step = std::max( len / 12.0, 1.0 );

    Vector2D best_pos = goal_pos;
    int best_cycle = 1000;
    for ( double u = 0.5; u <= len; u += step )
    {
        const Vector2D p = ball_pos + unit * u;
        const int n = self_reach_cycles( wm, p, 0.6, 1, true );
        // The strict less-than keeps the sample nearest the ball on ties. With a length under 0.5
        // there are no samples, and the post itself is the candidate.
        if ( n < best_cycle )
        {
            best_cycle = n;
            best_pos = p;
        }
    }

    M_candidates.emplace_back( best_pos, 0, MarkTargetCandidate::COVER_POINT );
}

void
MarkTargetPlanner::createShotBlock( const dova::WorldModel & wm )
{
    // numbers 2 and 3 have a goal point of their own to guard
    const int unum = wm.self().unum();
    // Only numbers 2 and 3 build shot-block points.
    if ( unum != 2 && unum != 3 )
    {
        return;
    }

    if ( wm.existKickableTeammate()
         || wm.ball().pos().dist( OUR_GOAL ) > 25.0 )
    {
        return;
    }

    const dova::ServerParam & SP = dova::ServerParam::instance();
    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const int our_min = std::min( self_min, mate_min );
    // When we reach the ball more than 3 cycles before the opponents, there is no shot to block.
    if ( our_min < opp_min - 3 )
    {
        return;
    }

    // The ball's current place is used if an opponent holds it or reaches it within a cycle.
    // Otherwise its place after whichever side reaches it first.
    const Vector2D ball_pos = ( wm.existKickableOpponent() || opp_min <= 1
                                    ? wm.ball().pos()
                                    : wm.ball().predictPos( std::min( opp_min, our_min ) ) );

    const double half_goal = SP.goalWidth() * 0.5;
    // A ball more than 3 m wide of the goal is tested by its direction to the near post. From
    // (-50, 12) to (-52.5, 7.01) the direction is about -116.6 degrees, which falls in -140..-90,
    // so nothing is built.
    if ( ball_pos.y > half_goal + 3.0 )
    {
        const double dir = ( Vector2D( -52.5, half_goal ) - ball_pos ).angle().degree();
        if ( -140.0 < dir && dir < -90.0 ) return;
    }
    if ( ball_pos.y < -half_goal - 3.0 )
    {
        const double dir = ( Vector2D( -52.5, -half_goal ) - ball_pos ).angle().degree();
        if ( 90.0 < dir && dir < 140.0 ) return;
    }

    // Number 2 guards the point 6 m on the negative side, number 3 the one 6 m on the positive
    // side.
    const Vector2D goal_pos( -52.5, unum == 2 ? -6.0 : 6.0 );
    const Vector2D & self_pos = wm.self().pos();

    // When the current place covers over 6 m of the goal, points 1, 2 and 3 m toward the ball are
    // added if each still covers over 5 m.
    if ( coveredGoalWidth( wm, self_pos, ball_pos ) > 6.0 )
    {
        const Vector2D unit = ( ball_pos - self_pos ).scaledToLength( 1.0 );
        for ( int i = 1; i <= 3; ++i )
        {
            const Vector2D p = self_pos + unit * i;
            if ( coveredGoalWidth( wm, p, ball_pos ) > 5.0 )
            {
                M_candidates.emplace_back( p, 0, MarkTargetCandidate::COVER_POINT );
            }
        }
    }

    const dova::Segment2D segment( ball_pos, goal_pos );

    // With the ball already moving at our goal and the self within kickable range of the segment,
    // one point 1 m toward the ball is added and the search ends.
    if ( FieldAnalyzer::isBallMovingToOurGoal( wm.ball().pos(), wm.ball().vel(), 1.0 )
         && segment.dist( self_pos ) < wm.self().playerType().kickableArea() )
    {
        // already in the ball's way: meet it
        M_candidates.emplace_back( self_pos + ( wm.ball().pos() - self_pos ).scaledToLength( 1.0 ),
                                   0, MarkTargetCandidate::COVER_POINT );
        return;
    }

    // Circles of 1.4, 2.1, 2.8 and 3.5 m around the self. A crossing with the segment is kept when
    // reach <= min(opp_min, 3) + floor(dist to ball / 2.5); with opp_min 5 and a crossing 6 m from
    // the ball, the bound is 3 + 2 = 5.
    for ( int i = 2; i <= 5; ++i )
    {
        const dova::Circle2D circle( self_pos, 0.7 * i );
        Vector2D sol[2];
        const int n = circle.intersection( segment, &sol[0], &sol[1] );
        for ( int k = 0; k < n; ++k )
        {
            // Points at x -51.5 or deeper are left out.
            if ( ! sol[k].isValid()
                 || sol[k].x <= -51.5 )
            {
                continue;
            }
            const int reach = self_reach_cycles( wm, sol[k], 0.5, 0, false );
            if ( reach <= std::min( opp_min, 3 ) + static_cast< int >( std::floor( ball_pos.dist( sol[k] ) / 2.5 ) ) )
            {
                M_candidates.emplace_back( sol[k], 0, MarkTargetCandidate::COVER_POINT );
            }
        }
    }

    const Vector2D self_next = wm.self().predictPos( 1 );
    // Both the perpendicular foot and the closest segment point are taken from the self's next
    // position.
    const Vector2D foot = segment.perpendicularFoot( self_next );
    if ( foot.isValid() )
    {
        M_candidates.emplace_back( foot, 0, MarkTargetCandidate::COVER_POINT );
    }
    const Vector2D closest = segment.closestPoint( self_next );
    if ( closest.isValid() )
    {
        M_candidates.emplace_back( closest, 0, MarkTargetCandidate::COVER_POINT );
    }

    const dova::Line2D line( ball_pos, goal_pos );
    // The rays run along the body direction and the four axis directions, each hitting the full
    // ball-goal line rather than the segment.
    const double ray_dirs[] = { wm.self().body().degree(), 0.0, 180.0, 90.0, -90.0 };
    for ( const double dir : ray_dirs )
    {
        const Vector2D p = dova::Ray2D( self_pos, dova::AngleDeg( dir ) ).intersection( line );
        if ( p.isValid() )
        {
            M_candidates.emplace_back( p, 0, MarkTargetCandidate::COVER_POINT );
        }
    }
}

void
MarkTargetPlanner::createMark( const dova::WorldModel & wm,
                               const Vector2D & home_pos )
{
    const int unum = wm.self().unum();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D & self_pos = wm.self().pos();

    // Each number group has its own field gate. Numbers above 8 build nothing; numbers below 2
    // also drop any remembered mark.
    if ( unum == 2 || unum == 3 )
    {
        if ( ball_pos.dist( Vector2D( -52.0, 0.0 ) ) > 15.0 ) return;
    }
    else if ( unum == 4 || unum == 5 )
    {
        if ( ball_pos.x > -32.0 ) return;
    }
    else if ( 6 <= unum && unum <= 8 )
    {
        if ( self_pos.x > mark_midfielder_max_x( wm.theirTeamName() ) ) return;
    }
    else if ( unum > 8 )
    {
        return;
    }
    else
    {
        forgetMark();
        return;
    }

    const double abs_ball_y = std::fabs( ball_pos.y );
    const double self_ball_dist = wm.ball().distFromSelf();

    // Per-number settings: the mark distance, the |ball y| below which the mark is dropped, the
    // margin by which a nearer teammate takes over, and how far a mark may stray from home.
    // Numbers 7 and 8 take the last branch.
    double mark_dist = 0.0;
    double stop_ball_y = 2.0;  // below this |ball y| the mark is dropped
    double margin = 0.8;  // a teammate this much nearer takes the mark over
    double home_dist_max = 0.0;
    if ( unum == 4 || unum == 5 )
    {
        mark_dist = ( abs_ball_y < 10.0                  ? 1.5
                      : ball_pos.dist( self_pos ) < 15.0 ? 2.0
                                                         : 3.0 );
        home_dist_max = 15.0;
    }
    else if ( unum == 2 || unum == 3 )
    {
        mark_dist = ( abs_ball_y < 15.0 ? 1.2 : 1.4 );
        stop_ball_y = 7.0;
        margin = 0.5;
        home_dist_max = 7.0;
    }
    else if ( unum == 6 )
    {
        mark_dist = ( abs_ball_y < 15.0 ? 1.1 : 1.5 );
        home_dist_max = 8.0;
    }
    else
    {
        mark_dist = ( abs_ball_y < 15.0 ? 1.2 : 1.8 );
        home_dist_max = 13.0;
    }

    if ( abs_ball_y < stop_ball_y )
    {
        forgetMark();
        return;
    }

    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    // The remembered mark is dropped with the ball deep and us winning by more than 2, with the
    // ball past x -20, or with us winning and the ball short of x -36.
    if ( ( ball_pos.x < -36.0 && mate_min + 2 < opp_min )
         || ball_pos.x > -20.0
         || ( mate_min < opp_min && ball_pos.x > -36.0 ) )
    {
        forgetMark();
    }

    // the remembered mark, while it stays in reach and fresh
    const dova::PlayerObject * marked = nullptr;
    if ( M_mark_unum != -2 )
    {
        for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
        {
            if ( p->unum() == M_mark_unum )
            {
                marked = p;
                break;
            }
        }

        // Keeping a mark needs a fresh sighting per number, and outside numbers 4 and 5 a mark not
        // too far ahead of home. For number 2 with home x -48, a mark at x -44 seen 2 cycles ago
        // passes, since -44 < -42.
        bool accepted = false;
        if ( marked )
        {
            const double x = marked->pos().x;
            const int count = marked->posCount();
            accepted = ( unum == 4 || unum == 5   ? count <= 4
                         : unum == 2 || unum == 3 ? x < home_pos.x + 6.0 && count <= 3
                         : unum == 6              ? x < home_pos.x + 12.0 && count <= 5
                                                  : x < home_pos.x + 10.0 && count <= 3 );
        }
        if ( ! accepted )
        {
            // gone from sight, or no longer worth following
            marked = nullptr;
            forgetMark();
        }
    }

    // The first entry of opponentsFromSelf; with no opponents the distance to home reads 0.
    const dova::PlayerObject * nearest = ( wm.opponentsFromSelf().empty()
                                               ? nullptr
                                               : wm.opponentsFromSelf().front() );
    const double nearest_home_dist = ( nearest ? nearest->pos().dist( home_pos ) : 0.0 );

    if ( marked )
    {
        const Vector2D & m = marked->pos();
        // With margin 0.8 and the self 4 m from the mark, a teammate 3.1 m from it takes over.
        // Also dropped: a mark farther from home than home_dist_max.
        if ( nearestTeammateDist( wm, m, 5 ) < self_pos.dist( m ) - margin
             || m.dist( home_pos ) > home_dist_max )
        {
            marked = nullptr;
            forgetMark();
        }
    }

    // a defence line behind the nearest opponent lets the midfield keep its place
    const auto line_check_fires = [&]()
    {
        // The check never fires without an opponent or with the ball within 20 m of our goal.
        if ( ! nearest
             || ball_pos.dist( OUR_GOAL ) <= 20.0 )
        {
            return false;
        }
        const double defense_x = wm.ourDefenseLineX();
        // It fires when the opponent is behind home by over 0.2 m while the defence line is not
        // more than 1 m behind the self. It also fires when the opponent is within 0.2 m ahead of
        // the defence line or behind it.
        return ( ( nearest->pos().x < home_pos.x - 0.2
                   && defense_x > self_pos.x - 1.0 )
                 || nearest->pos().x < defense_x + 0.2 );
    };

    // Number 6 tests the line before a kept mark can count; numbers 4, 5, 7 and 8 test it only
    // after.
    if ( unum == 6
         && line_check_fires() )
    {
        M_marking = false;
        return;
    }

    if ( M_marking && marked )
    {
        const Vector2D & m = marked->pos();
        // Mark distance toward the ball. With the mark nearer the ball than the self and the self
        // over 20 m from the ball, the self stands straight goal-side instead: a mark at (-40, 10)
        // with 1.5 gives (-41.5, 10).
        Vector2D p = m + ( ball_pos - m ).scaledToLength( mark_dist );
        if ( m.dist( ball_pos ) < self_ball_dist
             && self_ball_dist > 20.0 )
        {
            p = Vector2D( m.x - mark_dist, m.y );
        }
        M_candidates.emplace_back( p, M_mark_unum, MarkTargetCandidate::MARK_POINT );
        M_marking = true;
        return;
    }

    if ( ( unum == 4 || unum == 5 || unum == 7 || unum == 8 )
         && line_check_fires() )
    {
        M_marking = false;
        return;
    }

    // no opponent in sight: nobody to mark
    if ( ! nearest )
    {
        return;
    }

    // A new mark is only the first opponent in the list, taken by per-number rules on the ball's
    // place, its distance to home and, for some numbers, the self's place.
    const Vector2D & t = nearest->pos();
    const double self_home_dist = self_pos.dist( home_pos );
    bool take = false;
    switch ( unum )
    {
    case 2:
        take = ( ball_pos.x < -37.0 && ball_pos.y < home_pos.y - 3.0 && nearest_home_dist < 5.0 );
        break;
    case 3:
        take = ( ball_pos.x < -37.0 && ball_pos.y > home_pos.y + 3.0 && nearest_home_dist < 5.0 );
        break;
    case 4:
        take = ( ball_pos.x < -36.0 && ball_pos.y > 2.0 && t.y < home_pos.y + 6.0
                 && nearest_home_dist < 15.0 && t.x < -36.0 );
        break;
    case 5:
        take = ( ball_pos.x < -36.0 && ball_pos.y < -2.0 && t.y > home_pos.y - 6.0
                 && nearest_home_dist < 15.0 && t.x < -36.0 );
        break;
    case 6:
        take = ( ball_pos.x < -37.0 && abs_ball_y > 2.0 && nearest_home_dist < 8.0
                 && t.x > home_pos.x - 4.0 );
        break;
    case 7:
        take = ( ( ( ball_pos.y > 2.0 && std::fabs( t.y - self_pos.y ) < 6.0 ) || ball_pos.y < -2.0 )
                 && ball_pos.x < -37.0 && abs_ball_y > 7.0 && nearest_home_dist < 10.0
                 && t.x > home_pos.x - 6.0 && self_home_dist < 8.0 );
        break;
    case 8:
        take = ( ( ( ball_pos.y < -2.0 && std::fabs( t.y - self_pos.y ) < 6.0 ) || ball_pos.y > 2.0 )
                 && ball_pos.x < -37.0 && abs_ball_y > 7.0 && nearest_home_dist < 10.0
                 && t.x > home_pos.x - 6.0 && self_home_dist < 8.0 );
        break;
    default:
        break;
    }

    if ( ! take )
    {
        return;
    }

    Vector2D p = t + ( ball_pos - t ).scaledToLength( mark_dist );
    // A teammate nearer the new point by more than 0.8 m takes it, and no mark candidate is added.
    if ( nearestTeammateDist( wm, p, 5 ) < self_pos.dist( p ) - 0.8 )
    {
        forgetMark();
        return;
    }
    // An opponent nearer the ball than the self and within 5 m of it in x is marked from 1 m
    // straight goal-side.
    if ( t.dist( ball_pos ) < self_ball_dist
         && std::fabs( self_pos.x - t.x ) < 5.0 )
    {
        p = Vector2D( t.x - 1.0, t.y );
    }

    M_marking = true;
    // Remembered so later cycles go through the kept-mark path above.
    M_mark_unum = nearest->unum();
    M_candidates.emplace_back( p, nearest->unum(), MarkTargetCandidate::MARK_POINT );
}

double
MarkTargetPlanner::evaluate( const dova::WorldModel & wm,
                             const MarkTargetCandidate & candidate ) const
{
    const int unum = wm.self().unum();
    const Vector2D & pos = candidate.pos;
    const Vector2D home_pos = Strategy::instance().homePosition( unum );

    // Example: reach 5 gives 240. A ball 6 m from the point after a cycle takes off 12, a home 2 m
    // away 14, the self 3 m away 3: 211 before the kind bonus.
    const int reach = self_reach_cycles( wm, pos, 1.0, 0, false );
    double base = 250.0 - 2.0 * reach;

    const bool closed = isShootClosedByTeammates( wm, pos );
    // Numbers above 3 get 100 more for a point teammates close the shot from. Cover points add 250
    // more on the same test.
    if ( unum > 3 && closed )
    {
        base += 100.0;
    }

    double score = base
                   - 2.0 * wm.ball().predictPos( 1 ).dist( pos )
                   - 7.0 * home_pos.dist( pos )
                   - wm.self().pos().dist( pos );

    switch ( candidate.kind )
    {
    case MarkTargetCandidate::COVER_POINT:
    {
        // Coverage is measured against the ball where the opponents take it. The width is 0 except
        // for numbers 2 and 3, so for others the bonus is a flat 30.
        const Vector2D ball_pos = ( wm.existKickableOpponent()
                                        ? wm.ball().pos()
                                        : wm.ball().predictPos( wm.interceptTable().opponentReachCycle() ) );
        score += 30.0 + 5.0 * coveredGoalWidth( wm, pos, ball_pos );
        if ( closed )
        {
            score += 250.0;
        }
        if ( unum == 2 || unum == 3 )
        {
            // Numbers 2 and 3 lose 5 per metre between the self and their first mark-table target.
            const dova::AbstractPlayerObject * target
                = wm.theirPlayer( wm.markTable().firstTargetOfSelf() );
            if ( target )
            {
                score -= 5.0 * wm.self().pos().dist( target->pos() );
            }
        }
    }
    break;
    case MarkTargetCandidate::COVER_MARKED:
        score += 20.0;
        break;
    case MarkTargetCandidate::CUT_POINT:
        if ( -50.0 < wm.ball().pos().x && wm.ball().pos().x < -33.0
             && std::fabs( wm.ball().pos().y ) < 20.0
             && 2 <= unum && unum <= 6 )
        {
            score += 40.0;
        }
        break;
    case MarkTargetCandidate::MARK_POINT:
        score += 25.0;
        break;
    case MarkTargetCandidate::KIND_7:
        // This kind sets the score instead of adding to it.
        score = 10000.0;
        break;
    case MarkTargetCandidate::ANGLE_BLOCK:
    case MarkTargetCandidate::CHASE_POINT:
        score += 30.0;
        break;
    default:
        break;
    }

    return score;
}

// Returns, in metres, the goal width shadowed by a blocker widened by the kickable area on each
// side. It is clipped to the goal at ±7.5 and to the self's zone, and a width under 1 m counts as
// 0.
double
MarkTargetPlanner::coveredGoalWidth( const dova::WorldModel & wm,
                                     const Vector2D & blocker_pos,
                                     const Vector2D & ball_pos )
{
    const int unum = wm.self().unum();
    if ( unum != 2 && unum != 3 )
    {
        return 0.0;
    }

    const Vector2D & self_pos = wm.self().pos();
    // The width is 0 with the ball over 15 m off centre or past x -35. It is also 0 with the self
    // ahead of the ball or within 1 m of it.
    if ( std::fabs( ball_pos.y ) > 15.0
         || ball_pos.x > -35.0
         || self_pos.x > ball_pos.x
         || self_pos.dist( ball_pos ) < 1.0 )
    {
        return 0.0;
    }

    const dova::Line2D goal_line( Vector2D( -52.5, 7.01 ), Vector2D( -52.5, -7.01 ) );
    const Vector2D shadow = dova::Line2D( ball_pos, blocker_pos ).intersection( goal_line );
    if ( ! shadow.isValid()
         || std::fabs( shadow.y ) > 20.0 )
    {
        return 0.0;
    }

    const double k = wm.self().playerType().kickableArea();
    // The edge vector runs perpendicular to the ball's line to the shadow, with kickable-area
    // length, so the two lines bound the blocker's width.
    const dova::AngleDeg edge_dir = ( shadow - ball_pos ).angle() - 90.0;
    const Vector2D edge = Vector2D::fromPolar( k, edge_dir.degree() );

    const Vector2D p1 = dova::Line2D( ball_pos, blocker_pos + edge ).intersection( goal_line );
    const Vector2D p2 = dova::Line2D( ball_pos, blocker_pos - edge ).intersection( goal_line );
    if ( ! p1.isValid() || ! p2.isValid() )
    {
        return 0.0;
    }

    const double y1 = std::clamp( p1.y, -7.5, 7.5 );
    const double y2 = std::clamp( p2.y, -7.5, 7.5 );
    // The 0.001 tolerance orders the two crossings.
    double hi = ( y1 > y2 + 0.001 ? y1 : y2 );
    double lo = ( y1 > y2 + 0.001 ? y2 : y1 );

    // Number 2 counts -7.5..2 and number 3 -2..7.5: number 2 with crossings at -3 and 4 gets 2 -
    // (-3) = 5.
    const double zone_min = ( unum == 2 ? -7.5 : -2.0 );
    const double zone_max = ( unum == 2 ? 2.0 : 7.5 );
    hi = std::clamp( hi, zone_min, zone_max );
    lo = std::clamp( lo, zone_min, zone_max );

    const double width = hi - lo;
    return ( width >= 1.0 ? width : 0.0 );
}

int
MarkTargetPlanner::coachMarkTarget( const dova::WorldModel & wm )
{
    const int unum = wm.self().unum();
    // Numbers outside 2..8 read 0, which the callers treat as no target.
    return ( 2 <= unum && unum <= 8 ? wm.markTable().firstTargetOf( unum ) : 0 );
}

void
MarkTargetPlanner::addPostLineCandidates( const dova::WorldModel & wm )
{
    const int unum = wm.self().unum();
    if ( ( unum != 2 && unum != 3 )
         || wm.existKickableTeammate() )
    {
        return;
    }

    // Skipped when we beat the opponents by more than 2, when the ball is over 25 m from goal, or
    // when the self is out of its zone.
    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    if ( self_min < opp_min - 2
         || mate_min < opp_min - 2
         || wm.ball().pos().dist( OUR_GOAL ) > 25.0
         || FieldAnalyzer::isOutOfMyZone( wm ) )
    {
        return;
    }

    const Vector2D ball_pos = ( wm.existKickableOpponent() || opp_min <= 1
                                    ? wm.ball().pos()
                                    : wm.ball().predictPos( opp_min ) );
    // The guarded point is 4 m inside the positive post, about 3.01 with a half width of 7.01;
    // side -1 mirrors it.
    Vector2D goal_pos( -52.5, dova::ServerParam::instance().goalWidth() * 0.5 - 4.0 );
    if ( Strategy::instance().sideType( unum ) == -1 )
    {
        goal_pos.y = -goal_pos.y;
    }

    const Vector2D & self_pos = wm.self().pos();
    const dova::Line2D line( ball_pos, goal_pos );
    const dova::Segment2D segment( ball_pos, goal_pos );

    const Vector2D self_stop = wm.self().stopPos();
    // This test scales by 0.8 of the kickable area, where createGoalLineCover uses a plain 0.8 m.
    // Unlike there, the search goes on afterwards.
    if ( line.dist( self_stop ) < wm.self().playerType().kickableArea() * 0.8
         && self_stop.x < ball_pos.x )
    {
        const Vector2D foot = off_ball::perpendicular_foot( line, self_stop );
        if ( foot.isValid() )
        {
            M_candidates.emplace_back( foot, 0, MarkTargetCandidate::COVER_POINT );
        }
    }

    // the first circle around the self whose crossing nearer the ball it reaches in time
    for ( const double radius : { 1.5, 2.25, 3.0, 3.75 } )
    {
        Vector2D sol[2];
        const int n = dova::Circle2D( self_pos, radius ).intersection( segment, &sol[0], &sol[1] );
        if ( n <= 0 ) continue;
        // Of two crossings, the one nearer the ball.
        const Vector2D & p = ( n == 2 && ball_pos.dist( sol[1] ) < ball_pos.dist( sol[0] ) ? sol[1] : sol[0] );
        if ( ! p.isValid()
             || p.x <= -51.5 )
        {
            continue;
        }
        const int reach = self_reach_cycles( wm, p, 0.5, 0, false );
        // The same reach rule as in createShotBlock, but only the first circle that passes adds a
        // point.
        if ( std::min( opp_min, 3 ) + static_cast< int >( std::floor( ball_pos.dist( p ) / 2.5 ) ) >= reach )
        {
            M_candidates.emplace_back( p, 0, MarkTargetCandidate::COVER_POINT );
            break;
        }
    }

    // A point on the line at x -45, kept within 2 m of home in y; skipped when getY yields
    // INVALID_VALUE.
    const double y_at_45 = line.getY( -45.0 );
    if ( y_at_45 != Vector2D::INVALID_VALUE )
    {
        const Vector2D home_pos = Strategy::instance().homePosition( unum );
        M_candidates.emplace_back( Vector2D( -45.0, std::clamp( y_at_45, home_pos.y - 2.0, home_pos.y + 2.0 ) ),
                                   0, MarkTargetCandidate::COVER_POINT );
    }

    const Vector2D self_next = wm.self().predictPos( 1 );
    const Vector2D foot = segment.perpendicularFoot( self_next );
    if ( foot.isValid() )
    {
        M_candidates.emplace_back( foot, 0, MarkTargetCandidate::COVER_POINT );
    }
    const Vector2D closest = segment.closestPoint( self_next );
    if ( closest.isValid() )
    {
        M_candidates.emplace_back( closest, 0, MarkTargetCandidate::COVER_POINT );
    }

    const double ray_dirs[] = { wm.self().body().degree(), 0.0, 180.0, 90.0, -90.0 };
    for ( const double dir : ray_dirs )
    {
        const Vector2D p = dova::Ray2D( self_pos, dova::AngleDeg( dir ) ).intersection( line );
        if ( p.isValid() )
        {
            M_candidates.emplace_back( p, 0, MarkTargetCandidate::COVER_POINT );
        }
    }
}

void
MarkTargetPlanner::addCoachTargetCandidate( const dova::WorldModel & wm )
{
    const Vector2D & ball_pos = wm.ball().pos();
    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    // Only numbers 4 and below are considered, with the ball at x 10 or beyond and the self no
    // more than 30 m behind it. We must not reach the ball more than 3 cycles before the
    // opponents.
    if ( wm.self().unum() > 4
         || ball_pos.x < 10.0
         || wm.self().pos().x < ball_pos.x - 30.0
         || std::min( self_min, mate_min ) < opp_min - 3 )
    {
        return;
    }

    const Vector2D home_pos = Strategy::instance().homePosition( wm.self().unum() );
    const double defense_x = wm.ourDefenseLineX();

    // the opponent nearest the home position in the zone in front of it
    const dova::PlayerObject * nearest = nullptr;
    double nearest_dist = std::numeric_limits< double >::max();
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        const Vector2D & pos = p->pos();
        // The zone runs from 5 m behind home to 10 m ahead, 15 m either side. Opponents over 10 m
        // past the defence line and ahead of home are excluded.
        if ( pos.x < home_pos.x - 5.0 || home_pos.x + 10.0 < pos.x
             || std::fabs( pos.y - home_pos.y ) > 15.0
             || ( pos.x > defense_x + 10.0 && pos.x > home_pos.x ) )
        {
            continue;
        }
        const double d = pos.dist( home_pos );
        if ( d < nearest_dist )
        {
            nearest_dist = d;
            nearest = p;
        }
    }

    const int target = coachMarkTarget( wm );
    // Used only when the nearest is the coach's target and not the opponent fastest to the ball.
    if ( ! nearest
         || target == 0
         || nearest->unum() != target
         || nearest == wm.interceptTable().fastestOpponent() )
    {
        return;
    }

    const Vector2D & pos = nearest->pos();
    // The point is 1 m from the opponent: toward the ball when it stands over 5 m behind home or
    // 15 m behind the ball, else toward (-50, 0).
    const Vector2D toward = ( home_pos.x - pos.x > 5.0 || ball_pos.x - pos.x > 15.0
                                  ? ball_pos
                                  : Vector2D( -50.0, 0.0 ) );
    M_candidates.emplace_back( pos + ( toward - pos ).scaledToLength( 1.0 ), target,
                               MarkTargetCandidate::COVER_MARKED );
}

void
MarkTargetPlanner::addPassCutCandidate( const dova::WorldModel & wm )
{
    const Vector2D & ball_pos = wm.ball().pos();
    if ( ball_pos.x > -35.0 )
    {
        return;
    }

    // The holder is the first fresh, non-goalie, non-ghost opponent in ball-distance order, and it
    // must be within 5 m of the ball.
    const dova::PlayerObject * holder = nullptr;
    for ( const dova::PlayerObject * p : wm.opponentsFromBall() )
    {
        if ( p->goalie() || p->isGhost() || p->posCount() > 5 ) continue;
        holder = p;
        break;
    }
    if ( ! holder
         || holder->distFromBall() > 5.0 )
    {
        return;
    }

    // The coach's target must be within 5 m of the self.
    const dova::AbstractPlayerObject * target = wm.theirPlayer( coachMarkTarget( wm ) );
    if ( ! target
         || target->distFromSelf() > 5.0 )
    {
        return;
    }

    // where the marked opponent will be, a dash ahead when it is running
    const dova::PlayerType & type = ( target->playerTypePtr()
                                          ? *target->playerTypePtr()
                                          : *dova::PlayerTypeSet::instance().get( -1 ) );
    Vector2D point = target->pos() + target->vel();
    // With the body unseen last cycle, the dash is assumed along the ball's velocity.
    const dova::AngleDeg dash_dir = ( target->bodyCount() > 1 ? wm.ball().vel().angle() : target->body() );
    Vector2D next_vel = target->vel() * type.playerDecay()
                        + Vector2D::fromPolar( type.dashPowerRate() * 100.0 * type.effortMax(), dash_dir.degree() );
    if ( next_vel.length() > type.playerSpeedMax() )
    {
        next_vel.scaleTo( type.playerSpeedMax() );
    }
    // The full-power dash step is added only when the resulting speed tops 10% of the maximum.
    if ( next_vel.length() > type.playerSpeedMax() * 0.1 )
    {
        point += next_vel;
    }

    const Vector2D ball_next = ball_pos + wm.ball().vel();
    Vector2D sol[2];
    const int n = dova::Circle2D( point, 1.0 + type.kickableArea() )
                      .intersection( dova::Line2D( point, ball_next ), &sol[0], &sol[1] );
    if ( n <= 0 )
    {
        return;
    }
    // The crossing nearer the ball's next place, on a circle 1 m wider than the kickable area.
    const Vector2D & cut = ( n == 2 && ball_next.dist( sol[1] ) < ball_next.dist( sol[0] ) ? sol[1] : sol[0] );
    M_candidates.emplace_back( cut, target->unum(), MarkTargetCandidate::CUT_POINT );
}

void
MarkTargetPlanner::addAngleBlockCandidate( const dova::WorldModel & wm )
{
    const int unum = wm.self().unum();
    const dova::AbstractPlayerObject * target = wm.theirPlayer( coachMarkTarget( wm ) );
    // Numbers above 8 and a missing coach target give no candidate.
    if ( unum > 8
         || ! target )
    {
        return;
    }

    const Vector2D & pos = target->pos();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D & self_pos = wm.self().pos();
    // The target must be within 10 m in y of both the self and the ball and short of x -5. The
    // self must be at least 2 m behind the ball.
    if ( std::fabs( pos.y - self_pos.y ) > 10.0
         || std::fabs( pos.y - ball_pos.y ) > 10.0
         || self_pos.x > ball_pos.x - 2.0
         || pos.x > -5.0 )
    {
        return;
    }

    bool in_window = true;
    if ( unum <= 5 )
    {
        // Numbers 5 and below need the ball in our half and the target between x -30 and -10.
        // Number 6 and above exclude deep, wide targets, with their own limits.
        in_window = ( ball_pos.x <= 0.0 && -30.0 <= pos.x && pos.x <= -10.0 );
    }
    else
    {
        in_window = ( ball_pos.x <= 15.0
                      && ( unum == 6
                               ? ! ( pos.x < -30.0 && std::fabs( pos.y ) > 10.0 )
                               : ! ( pos.x < -35.0 && std::fabs( pos.y ) > 16.0 ) ) );
    }
    if ( ! in_window )
    {
        return;
    }

    // Skipped when the target is the fastest opponent unless the self reaches the ball at least 3
    // cycles sooner.
    if ( target == wm.interceptTable().fastestOpponent()
         && wm.interceptTable().selfReachCycle() + 2 >= wm.interceptTable().opponentReachCycle() )
    {
        return;
    }

    const Vector2D next = pos + target->vel();
    // A target moving to x -51 or deeper is met at (-51, its y).
    Vector2D point( -51.0, next.y );
    if ( next.x > -51.0 )
    {
        // on the bisector of its view of our posts, up to 3 m toward the goal line
        const double half_goal = dova::ServerParam::instance().goalWidth() * 0.5;
        const double d1 = ( Vector2D( -52.5, -half_goal ) - next ).angle().degree();
        const double d2 = ( Vector2D( -52.5, half_goal ) - next ).angle().degree();
        const dova::AngleDeg dir( d1 + dova::AngleDeg::normalize( d2 - d1 ) * 0.5 );
        point = next + Vector2D::fromPolar( 3.0, dir.degree() );
        if ( point.x < -51.0 )
        {
            // A 3 m step that passes x -51 is shortened along the same direction: from next x -49
            // it becomes 2 / |cos| long, ending at x -51.
            point = next + Vector2D::fromPolar( ( next.x + 51.0 ) / std::fabs( dir.cos() ), dir.degree() );
        }
    }
    M_candidates.emplace_back( point, target->unum(), MarkTargetCandidate::ANGLE_BLOCK );
}

void
MarkTargetPlanner::addChaseCandidate( const dova::WorldModel & wm )
{
    const int unum = wm.self().unum();
    if ( unum > 8
         || wm.opponentsFromBall().empty() )
    {
        return;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D & self_pos = wm.self().pos();
    const double ball_dist = wm.ball().distFromSelf();
    const double defense_x = wm.ourDefenseLineX();

    // A ball near our goal line with the opponents on it within 3 cycles, no later than us, and
    // within 9 m of the self.
    const bool wing_goal_line = ( ball_pos.x < -46.0
                                  && opp_min <= 3
                                  && mate_min >= opp_min
                                  && ball_dist < 9.0 );
    // Per-number triggers: number 2 in the negative wing or near the line ahead of it. Number 3 in
    // the positive wing. Numbers 5 and below with the ball within 5 m near the defence line.
    const bool by_number
        = ( ( unum == 2
              && ( ( wing_goal_line && -18.0 < ball_pos.y && ball_pos.y < -6.0 )
                   || ( ball_pos.x < defense_x + 7.0
                        && std::fabs( ball_pos.y ) < 12.0
                        && self_pos.y - 3.0 < ball_pos.y && ball_pos.y < self_pos.y + 9.0
                        && ball_pos.x > -38.0 ) ) )
            || ( unum == 3
                 && wing_goal_line && 6.0 < ball_pos.y && ball_pos.y < 18.0 )
            || ( unum <= 5
                 && ball_pos.x < defense_x + 5.0
                 && ball_dist < 5.0
                 && ball_pos.x > -38.0 ) );
    // Also triggered when the opponents are first and the self beats its teammates, inside a field
    // window that depends on the number.
    const bool opponent_first
        = ( opp_min < self_min && opp_min < mate_min && self_min <= mate_min
            && ( ( unum <= 5 && ball_pos.x < -30.0 )
                 || ( 6 <= unum && ball_pos.x < 25.0 )
                 || ( -30.0 < ball_pos.x && ball_pos.x < 0.0
                      && ball_pos.x < defense_x + 2.0 + ( ball_pos.x < -10.0 ? 7.0 : 11.0 ) ) ) );
    if ( ! by_number
         && ! opponent_first )
    {
        return;
    }

    const bool kickable = wm.existKickableOpponent();
    // Without a holder, the start is where the opponents get the ball, and meetDribblerPoint gets
    // opp_min - 1 cycles; a holder gives -1.
    const Vector2D start = ( kickable ? ball_pos : wm.ball().predictPos( opp_min ) );

    // The aim is our goal line at 0.95 of the y of the opponent nearest the ball. Numbers 7 and 8
    // aim at fixed points, and a start beyond x -34 overrides every aim.
    Vector2D aim( -52.5, wm.opponentsFromBall().front()->pos().y * 0.95 );
    if ( unum == 7 ) aim = Vector2D( -36.0, -12.0 );
    if ( unum == 8 ) aim = Vector2D( -36.0, 12.0 );
    if ( start.x < -34.0 ) aim = Vector2D( -48.0, 0.0 );

    Vector2D point = Bhv_TosvemBlock::meetDribblerPoint( wm, start, kickable ? -1 : opp_min - 1,
                                                         ( aim - ball_pos ).angle(), 0.7 );
    if ( ! point.isValid() )
    {
        return;
    }
    if ( unum <= 5 )
    {
        // Numbers 5 and below never chase past the halfway line.
        point.x = std::min( point.x, 0.0 );
    }
    M_candidates.emplace_back( point, coachMarkTarget( wm ), MarkTargetCandidate::CHASE_POINT );
}

// a process that starts over (the tests) marks nobody
const dova::ProcessReset s_process_reset( []()
                                          { MarkTargetPlanner::instance().reset(); } );
