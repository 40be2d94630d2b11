// FieldAnalyzer: the planner's estimators of the field situation
#include "field_analyzer.h"

#include "pass_checker.h"
#include "predict_state.h"
#include "strategy.h"

#include <dova/action/kick_table.h>
#include <dova/common/game_mode.h>
#include <dova/common/game_time.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// The pitch half-extents are fixed here and not read from ServerParam. Every goal line, corner and
// boundary point in this file comes from them; only the goal width is read from the server.
constexpr double HALF_LENGTH = 52.5;
constexpr double HALF_WIDTH = 34.0;

//! what a player can reach from the shooting point, as seen from there
struct BlockingCone {
    const dova::AbstractPlayerObject * player;
    double dir;  //!< degrees, to the player's stop position
    // This is asin(reach / distance to the stop position). It is 90 when the player already
    // reaches the point from its stop position.
    double half_angle;  //!< degrees
};

// Falls back to the type set's entry for id -1 when the player's type is unknown, so callers get a
// reference without checking for null.
const dova::PlayerType &
type_of( const dova::AbstractPlayerObject & p )
{
    return p.playerTypePtr() ? *p.playerTypePtr() : *dova::PlayerTypeSet::instance().get( -1 );
}

// The difference is normalized before its magnitude is taken, so 350 and 10 differ by 20, not 340.
// The result lies in [0, 180].
double
abs_angle_diff( const double a,
                const double b )
{
    return std::fabs( dova::AngleDeg::normalize( a - b ) );
}

double
dir_to( const dova::Vector2D & from,
        const dova::Vector2D & to )
{
    return ( to - from ).angle().degree();
}

//! dashes from rest, each accel strong, that cover dist; at most 100
int
dash_cycles( const dova::PlayerType & type,
             const double accel,
             const double dist )
{
    // Each step adds accel to the speed, caps it at the type's maximum, moves by it and then
    // decays it, like one server cycle. For example, with accel 1.0, max speed 1.05 and decay 0.4,
    // the moves are 1.0 and then 1.05, so a distance of 2 takes 2 steps.
    double speed = 0.0;
    double moved = 0.0;
    int n = 0;
    // The 0.001 slack stops a rounding shortfall from adding a step. The cap of 100 also ends the
    // loop when accel is zero or negative and the player never moves.
    while ( moved < dist - 0.001 && n < 100 )
    {
        speed = std::min( type.playerSpeedMax(), speed + accel );
        moved += speed;
        speed *= type.playerDecay();
        ++n;
    }
    return n;
}

void
make_cones( const dova::Vector2D & point,
            const FieldAnalyzer::PlayerCont & players,
            const int max_pos_count,
            const double radius,
            std::vector< BlockingCone > * cones )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    cones->reserve( players.size() );
    for ( const dova::AbstractPlayerObject * p : players )
    {
        // Players seen too long ago, or farther than radius from the point, are skipped, so only
        // recent nearby players can block.
        if ( p->posCount() > max_pos_count
             || point.distSquared( p->pos() ) > radius * radius )
        {
            continue;
        }

        // The cone is aimed at where the player stops drifting, not at where it stands now.
        const dova::Vector2D stop = p->stopPos();
        if ( ! stop.isValid() )
        {
            continue;  // no type: nothing to say about its reach
        }

        // A goalie reaches with the catchable area; every other player reaches with its type's
        // kickable area.
        const double r = ( p->goalie() ? SP.catchableAreaL() : type_of( *p ).kickableArea() );
        const dova::Vector2D rel = stop - point;
        // For a reach of 1 and a stop point 4 away, the half-angle is asin(0.25), about 14.5
        // degrees. The min with 1.0 keeps asin defined when the player already covers the point.
        cones->push_back( BlockingCone{ p,
                                        rel.angle().degree(),
                                        dova::AngleDeg::asinDeg( std::min( 1.0, r / rel.length() ) ) } );
    }
}

dova::Vector2D
chosen_pos( const dova::AbstractPlayerObject & p )
{
    // The estimated position is used when it is fresher than the last seen one; on a tie the seen
    // position wins.
    return p.posCount() < p.seenPosCount() ? p.pos() : p.seenPos();
}

dova::Vector2D
chosen_vel( const dova::AbstractPlayerObject & p )
{
    return p.velCount() < p.seenVelCount() ? p.vel() : p.seenVel();
}

}  // namespace

/*-------------------------------------------------------------------*/
// the instance

FieldAnalyzer::FieldAnalyzer() = default;
FieldAnalyzer::~FieldAnalyzer() = default;

FieldAnalyzer &
FieldAnalyzer::instance()
{
    // This function-local static is built on first use and shared by every caller.
    static FieldAnalyzer s_instance;
    return s_instance;
}

namespace {

// the game time of the last update
dova::GameTime s_update_time( 0, 0 );

}  // namespace

void
FieldAnalyzer::resetState()
{
    // Rewinding the time to (0, 0) makes the next update at any nonzero game time run again, even
    // one equal to the time seen before the reset.
    s_update_time = dova::GameTime( 0, 0 );
    M_all_players_voronoi_diagram.clear();
    M_teammates_voronoi_diagram.clear();
    M_opponents_voronoi_diagram.clear();
}

void
FieldAnalyzer::update( const dova::WorldModel & wm )
{
    // Only the first call in a game time records that time; later calls in the same time return at
    // once.
    if ( s_update_time == wm.time() )
    {
        return;
    }
    s_update_time = wm.time();
}

void
FieldAnalyzer::updateVoronoiDiagram( const dova::WorldModel & wm )
{
    // All three diagrams are rebuilt from scratch, so sites from an earlier cycle never stay.
    M_all_players_voronoi_diagram.clear();
    M_teammates_voronoi_diagram.clear();
    M_opponents_voronoi_diagram.clear();

    for ( const dova::AbstractPlayerObject * p : wm.allPlayers() )
    {
        M_all_players_voronoi_diagram.addPoint( p->pos() );
        // Players are split by side: ours feed the teammate diagram, and every other side feeds
        // the opponent diagram.
        if ( p->side() == wm.ourSide() )
        {
            M_teammates_voronoi_diagram.addPoint( p->pos() );
        }
        else
        {
            M_opponents_voronoi_diagram.addPoint( p->pos() );
        }
    }

    // Three fixed sites are added to the opponent diagram only. One is 5.5 in front of our goal
    // line on y = 0, and two lie 10 beyond both lines at their corners.
    M_opponents_voronoi_diagram.addPoint( dova::Vector2D( -HALF_LENGTH + 5.5, 0.0 ) );
    M_opponents_voronoi_diagram.addPoint( dova::Vector2D( HALF_LENGTH + 10.0, -( HALF_WIDTH + 10.0 ) ) );
    M_opponents_voronoi_diagram.addPoint( dova::Vector2D( HALF_LENGTH + 10.0, HALF_WIDTH + 10.0 ) );
    // The diagram is clipped to the pitch shrunk by 5 on each side. The rectangle starts at
    // (-47.5, -29) and is 95 by 58.
    M_opponents_voronoi_diagram.setClipRect( dova::Rect2D( dova::Vector2D( -HALF_LENGTH + 5.0, -HALF_WIDTH + 5.0 ),
                                                           ( HALF_LENGTH - 5.0 ) * 2.0,
                                                           ( HALF_WIDTH - 5.0 ) * 2.0 ) );

    // Each diagram is computed only after all its sites are added and, for the opponent diagram,
    // after the clip rectangle is set.
    M_all_players_voronoi_diagram.compute();
    M_teammates_voronoi_diagram.compute();
    M_opponents_voronoi_diagram.compute();
}

void
FieldAnalyzer::writeDebugLog() const
{
    // Returns before any iteration when PASS logging is off.
    if ( ! dova::debugLog.isEnabled( dova::Logger::PASS ) )
    {
        return;
    }

    for ( const dova::Segment2D & s : M_opponents_voronoi_diagram.segments() )
    {
        dova::debugLog.addLine( dova::Logger::PASS,
                                s.origin().x, s.origin().y, s.terminal().x, s.terminal().y,
                                "#0000ff" );
    }
    for ( const dova::Ray2D & r : M_opponents_voronoi_diagram.rays() )
    {
        // Rays have no end, so each one is drawn as a 20-long stub from its origin.
        const dova::Vector2D end = r.origin() + dova::Vector2D::fromPolar( 20.0, r.direction().degree() );
        dova::debugLog.addLine( dova::Logger::PASS, r.origin().x, r.origin().y, end.x, end.y, "#0000ff" );
    }
}

/*-------------------------------------------------------------------*/
// goals, shots and passes

dova::Vector2D
FieldAnalyzer::theirFarGoalPost( const dova::Vector2D & pos )
{
    // The far post is on the other side of y = 0 from pos. A pos exactly on y = 0 gets the
    // +half_goal post as far and the -half_goal post as near.
    const double half_goal = dova::ServerParam::instance().goalWidth() * 0.5;
    return dova::Vector2D( HALF_LENGTH, pos.y > 0.0 ? -half_goal : half_goal );
}

dova::Vector2D
FieldAnalyzer::theirNearGoalPost( const dova::Vector2D & pos )
{
    const double half_goal = dova::ServerParam::instance().goalWidth() * 0.5;
    return dova::Vector2D( HALF_LENGTH, pos.y > 0.0 ? half_goal : -half_goal );
}

dova::Vector2D
FieldAnalyzer::ourFarGoalPost( const dova::Vector2D & pos )
{
    const double half_goal = dova::ServerParam::instance().goalWidth() * 0.5;
    // These mirror the two functions above on our goal line, x = -HALF_LENGTH, using the same side
    // rule.
    return dova::Vector2D( -HALF_LENGTH, pos.y > 0.0 ? -half_goal : half_goal );
}

dova::Vector2D
FieldAnalyzer::ourNearGoalPost( const dova::Vector2D & pos )
{
    const double half_goal = dova::ServerParam::instance().goalWidth() * 0.5;
    return dova::Vector2D( -HALF_LENGTH, pos.y > 0.0 ? half_goal : -half_goal );
}

double
FieldAnalyzer::distanceToOurGoalPost( const dova::Vector2D & pos )
{
    const double half_goal = dova::ServerParam::instance().goalWidth() * 0.5;
    // Returns the distance to the nearer of our two posts.
    return std::min( pos.dist( dova::Vector2D( -HALF_LENGTH, half_goal ) ),
                     pos.dist( dova::Vector2D( -HALF_LENGTH, -half_goal ) ) );
}

double
FieldAnalyzer::distanceToTheirGoalPost( const dova::Vector2D & pos )
{
    const double half_goal = dova::ServerParam::instance().goalWidth() * 0.5;
    return std::min( pos.dist( dova::Vector2D( HALF_LENGTH, half_goal ) ),
                     pos.dist( dova::Vector2D( HALF_LENGTH, -half_goal ) ) );
}

bool
FieldAnalyzer::canShootFrom( const bool strict,
                             const dova::Vector2D & point,
                             const PlayerCont & opponents,
                             const int max_pos_count )
{
    // Only points within 17 of their goal centre qualify. A point 18 away returns false before any
    // opponent is looked at.
    if ( point.distSquared( dova::Vector2D( HALF_LENGTH, 0.0 ) ) > 17.0 * 17.0 )
    {
        return false;
    }

    std::vector< BlockingCone > cones;
    // Only opponents within 20 of the point and no older than max_pos_count can block.
    make_cones( point, opponents, max_pos_count, 20.0, &cones );

    // Both aim points lie 0.5 inside the posts.
    const double post_y = dova::ServerParam::instance().goalWidth() * 0.5 - 0.5;
    const double first = dir_to( point, dova::Vector2D( HALF_LENGTH, -post_y ) );
    // width is the angle the goal mouth spans from the point. Directions are sampled from the -y
    // post toward the +y post by adding steps.
    const double width = std::fabs( dova::AngleDeg::normalize( dir_to( point, dova::Vector2D( HALF_LENGTH, post_y ) )
                                                               - first ) );
    // There are about ten steps, but never finer than 2 degrees. A 30-degree mouth gives 3-degree
    // steps and 11 samples (k = 0..10); a 12-degree mouth gives 2-degree steps and 7 samples.
    const double step = std::max( width / 10.0, 2.0 );
    // Strict mode asks for 20 degrees of clearance and counts the whole cone half-angle. Loose
    // mode asks for 15 degrees and counts half the cone.
    const double threshold = ( strict ? 20.0 : 15.0 );
    const double cone_rate = ( strict ? 1.0 : 0.5 );

    double best = -std::numeric_limits< double >::max();
    for ( int k = 0; k * step < width + 0.001; ++k )
    {
        const double dir = dova::AngleDeg::normalize( first + k * step );
        // A value of 180 means no cone limits this direction.
        double clearance = 180.0;
        for ( const BlockingCone & c : cones )
        {
            // The clearance is the angular gap to the cone's edge. It goes negative when the
            // direction lies inside the cone.
            clearance = std::min( clearance, abs_angle_diff( c.dir, dir ) - cone_rate * c.half_angle );
            if ( clearance < threshold )
            {
                break;  // this direction fails already
            }
        }
        // best keeps the widest open direction; one clear direction is enough for a shot.
        best = std::max( best, clearance );
    }
    return best >= threshold;
}

bool
FieldAnalyzer::isShootOpenToOurGoal( const dova::Vector2D & point,
                                     const PlayerCont & players,
                                     const int max_pos_count,
                                     double * max_angle,
                                     const bool strict,
                                     double max_dist_to_post,
                                     double min_gap,
                                     double player_radius )
{
    // Zero or negative arguments select the defaults: 40 to a post, a 12-degree gap and a 40
    // player radius.
    if ( max_dist_to_post <= 0.0 ) max_dist_to_post = 40.0;
    if ( min_gap <= 0.0 ) min_gap = 12.0;
    if ( player_radius <= 0.0 ) player_radius = 40.0;

    // max_angle is written on both return paths whenever it is given.
    if ( distanceToOurGoalPost( point ) > max_dist_to_post )
    {
        if ( max_angle ) *max_angle = 0.0;
        return false;
    }

    std::vector< BlockingCone > cones;
    // Unlike canShootFrom, the players come from the caller and each cone counts at half width.
    make_cones( point, players, max_pos_count, player_radius, &cones );

    const double post_y = dova::ServerParam::instance().goalWidth() * 0.5 - 0.5;
    const double first = dir_to( point, dova::Vector2D( -HALF_LENGTH, -post_y ) );
    const double width = std::fabs( dova::AngleDeg::normalize( dir_to( point, dova::Vector2D( -HALF_LENGTH, post_y ) )
                                                               - first ) );
    const double step = std::max( width / 10.0, 2.0 );

    double best = 0.0;
    bool sampled = false;
    for ( int k = 0; k * step < width + 0.001; ++k )
    {
        // Directions go from the -y post toward the +y post by subtracting steps. Seen from the
        // pitch side of our goal line, the angles to the posts fall toward +y and wrap through
        // 180.
        const double dir = dova::AngleDeg::normalize( first - k * step );
        double clearance = 180.0;
        for ( const BlockingCone & c : cones )
        {
            clearance = std::min( clearance, abs_angle_diff( c.dir, dir ) - 0.5 * c.half_angle );
            // In strict mode every cone is checked, so clearance is the exact minimum. Otherwise a
            // direction stops being scanned once it falls below min_gap.
            if ( ! strict && clearance < min_gap )
            {
                break;
            }
        }
        // The first sample (k = 0 always runs) sets best. So best, and the reported max_angle, can
        // be negative when every direction lies inside some cone.
        best = ( sampled ? std::max( best, clearance ) : clearance );
        sampled = true;
    }

    if ( max_angle ) *max_angle = best;
    return min_gap <= best;
}

bool
FieldAnalyzer::isBallMovingToOurGoal( const dova::Vector2D & ball_pos,
                                      const dova::Vector2D & ball_vel,
                                      const double & margin )
{
    const double course = ball_vel.angle().degree();
    // margin widens the goal on both sides.
    const double post_y = dova::ServerParam::instance().goalWidth() * 0.5 + margin;
    // The ball heads for our goal when its course lies between the widened posts: the +y post must
    // be clockwise of the course (a negative difference) and the -y post counterclockwise (a
    // positive one).
    const double to_left = dova::AngleDeg::normalize( dir_to( ball_pos, dova::Vector2D( -HALF_LENGTH, post_y ) ) - course );
    if ( to_left >= 0.0 )
    {
        return false;
    }
    const double to_right = dova::AngleDeg::normalize( dir_to( ball_pos, dova::Vector2D( -HALF_LENGTH, -post_y ) ) - course );
    return to_right > 0.0;
}

int
get_pass_count( const PredictState & state,
                const PassChecker & checker,
                const int max_count,
                const double first_ball_speed )
{
    // A holder unum of -1 means there is no holder, which gives a count of 0.
    const PredictPlayerObject * holder = ( state.ballHolderUnum() == -1
                                               ? nullptr
                                               : state.playerByUnum( state.ballHolderUnum() ) );
    if ( ! holder )
    {
        dova::debugLog.addText( dova::Logger::ANALYZER, "get_pass_count: invalid ball holder" );
        return 0;
    }

    int count = 0;
    for ( const PredictPlayerObject::ConstPtr & p : state.ourPlayers() )
    {
        // Invalid entries and the holder itself are never counted.
        if ( ! p->isValid()
             || p->unum() == holder->unum() )
        {
            continue;
        }

        // The receive point passed to the checker is the teammate's current position.
        if ( checker( state, *holder, *p, p->pos(), first_ball_speed ) )
        {
            ++count;
            // A negative max_count means no limit. Otherwise counting stops at max_count: with 2,
            // it returns 2 as soon as two teammates pass. With 0, the first teammate that passes
            // returns 0.
            if ( max_count >= 0
                 && count >= max_count )
            {
                return max_count;
            }
        }
    }
    return count;
}

/*-------------------------------------------------------------------*/
// reach and kick estimates

int
FieldAnalyzer::estimateKickCount( const dova::WorldModel & wm,
                                  const dova::AbstractPlayerObject & kicker,
                                  const double & first_ball_speed,
                                  const dova::AngleDeg & kick_dir )
{
    // Outside play-on and penalty modes, one kick is assumed.
    if ( wm.gameMode().type() != dova::GameMode::PlayOn
         && ! wm.gameMode().isPenaltyKickMode() )
    {
        return 1;
    }

    // The kick table is consulted only for the agent itself with the ball kickable, because it
    // needs the agent's kick rate and the current ball velocity.
    if ( kicker.unum() == wm.self().unum()
         && wm.self().isKickable() )
    {
        const dova::Vector2D max_vel = dova::KickTable::instance().maxOneKickVelocity( kick_dir,
                                                                                       wm.self().kickRate(),
                                                                                       wm.ball().vel() );
        // If one kick can reach the wanted speed (comparing squared lengths), one kick is enough.
        if ( max_vel.lengthSquared() >= first_ball_speed * first_ball_speed )
        {
            return 1;
        }
    }

    // Otherwise the guess depends on speed: above 2.5 takes three kicks and above 1.5 takes two,
    // so 2.0 gives 2.
    if ( first_ball_speed > 2.5 ) return 3;
    if ( first_ball_speed > 1.5 ) return 2;
    return 1;
}

double
FieldAnalyzer::estimatePositionError( const dova::AbstractPlayerObject & player )
{
    // Uses the fresher of the two counts, capped at 10 cycles; a player seen this cycle has no
    // error.
    const int n = std::min( std::min( player.posCount(), player.seenPosCount() ), 10 );
    if ( n <= 0 )
    {
        return 0.0;
    }

    const double speed = type_of( player ).realSpeedMax();
    double error = 0.0;
    for ( int i = 1; i <= n; ++i )
    {
        // Each unseen cycle adds 0.8 of the maximum speed damped by exp(-i²/15). For speed 1.0 and
        // n = 2 this is 0.8·e^(-1/15) + 0.8·e^(-4/15), about 0.75 + 0.61 = 1.36.
        error += 0.8 * speed * std::exp( -( i * i ) / 15.0 );
    }
    return error;
}

int
FieldAnalyzer::estimateTurnCycles( const dova::PlayerType & type,
                                   const dova::AngleDeg & body,
                                   const double & speed,
                                   const double & distance,
                                   const dova::AngleDeg & target_dir,
                                   const double & tolerance,
                                   const bool back_dash )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();

    // The body only has to point within asin(tolerance / distance) of the target, and at least 15
    // degrees; inside tolerance any heading will do. For tolerance 1 and distance 4, asin(0.25) is
    // about 14.5, so 15 is allowed.
    double allowed = 180.0;
    if ( distance > tolerance )
    {
        allowed = std::max( 15.0, dova::AngleDeg::asinDeg( tolerance / distance ) );
    }

    const auto turns = [&]( double angle )
    {
        int n = 0;
        double s = speed;
        // a server without turning power would never get there
        while ( angle > allowed && n < 1000 )
        {
            // Each turn covers maxMoment / (1 + inertia · speed). The speed decays every cycle, so
            // later turns cover more.
            angle -= SP.maxMoment() / ( 1.0 + type.inertiaMoment() * s );
            s *= type.playerDecay();
            ++n;
        }
        return n;
    };

    const double angle = abs_angle_diff( target_dir.degree(), body.degree() );
    const int n_front = turns( angle );
    // Running backward is only tried for targets under 5 away, more than 90 degrees off the body,
    // and only when the server allows backward dashes.
    if ( ! back_dash
         || distance >= 5.0
         || angle <= 90.0
         || ! SP.canDashBackward() )
    {
        return n_front;
    }

    // a near point behind: running backward saves the turn, but the back
    // dash the server runs may push less than a forward one; the cycles it
    // loses count as turns
    const double forward_accel = SP.maxDashPower() * type.dashPowerRate() * type.effortMax();
    const double back_accel = SP.serverDash( -SP.maxDashPower(), 0.0 ).accelRate()
                              * type.dashPowerRate() * type.effortMax();
    // A backward run turns to face away from the target, |angle - 180| off, and adds the extra
    // dash cycles the weaker push costs. For example, 2 forward turns against 0 backward turns
    // plus 1 extra dash picks 1.
    const int n_back = turns( std::fabs( angle - 180.0 ) )
                       + dash_cycles( type, back_accel, distance ) - dash_cycles( type, forward_accel, distance );
    return std::min( n_front, n_back );
}

int
FieldAnalyzer::estimatePlayerReachCycles( const dova::AbstractPlayerObject & player,
                                          const dova::Vector2D & target_point,
                                          const double & tolerance,
                                          const double & extra_distance,
                                          const int body_count_thr,
                                          const int default_n_turn,
                                          const int start_cycle,
                                          const bool back_dash )
{
    const dova::PlayerType & type = type_of( player );
    const dova::Vector2D pos = chosen_pos( player );
    const dova::Vector2D vel = chosen_vel( player );
    const double decay = type.playerDecay();
    // This is the speed left after start_cycle decayed cycles; it is used only by the turn
    // estimates.
    const double speed = std::pow( decay, start_cycle ) * vel.length();

    // Distances are measured from where the player would drift to a stop, not from where it stands
    // now.
    const dova::Vector2D stop = dova::inertia_final_point( pos, vel, decay );
    const double move = target_point.dist( stop );

    // The body direction is trusted only when its age is within body_count_thr; otherwise
    // default_n_turn is used.
    const bool body_known = ( body_count_thr >= player.bodyCount() );
    int n_turn = default_n_turn;
    if ( body_known )
    {
        n_turn = estimateTurnCycles( type, player.body(), speed, move, ( target_point - stop ).angle(),
                                     tolerance, back_dash );
    }

    // A quick sum of turns, dashes for the distance plus extra_distance, and the start delay.
    // Above 6 it is returned without refinement.
    const int first_estimate = n_turn + type.dashCyclesForDistance( move + extra_distance ) + start_cycle;
    if ( first_estimate > 6 )
    {
        return first_estimate;
    }

    // For short reaches, each cycle up to 6 is tested against the player's drifting position, and
    // the first one that works is returned.
    for ( int i = start_cycle; i <= 6; ++i )
    {
        const dova::Vector2D inertia = dova::inertia_point_after( pos, vel, i, decay );
        const double dist = target_point.dist( inertia ) + extra_distance;
        if ( dist < tolerance )
        {
            return i;
        }

        // Dashing only has to cover the distance less half the tolerance.
        const double dash_dist = dist - 0.5 * tolerance;
        if ( dash_dist < 0.001 )
        {
            return i;
        }

        // Dash and turn counts are worked out only once the cycles since start_cycle could cover
        // the distance at full speed.
        if ( dash_dist <= ( i - start_cycle ) * type.realSpeedMax() )
        {
            const int n_dash = start_cycle + type.dashCyclesForDistance( dash_dist );
            if ( i >= n_dash )
            {
                int n_turn_here = default_n_turn;
                if ( body_known )
                {
                    n_turn_here = estimateTurnCycles( type, player.body(), speed, dist,
                                                      ( target_point - inertia ).angle(), tolerance, back_dash );
                }
                // The cycle counts only if it leaves room for both the dashes and the turns
                // measured from that cycle's position.
                if ( i >= n_dash + n_turn_here )
                {
                    return i;
                }
            }
        }
    }
    // If no cycle up to 6 works, the quick estimate is returned.
    return first_estimate;
}

int
FieldAnalyzer::estimateSelfReachCycles( const dova::WorldModel & wm,
                                        const dova::Vector2D & target_point,
                                        const double & tolerance,
                                        const int start_cycle,
                                        const bool save_recovery,
                                        dova::StaminaModel * stamina )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::SelfObject & self = wm.self();
    if ( ! self.playerTypePtr() )
    {
        return 1000;  // no position can be predicted
    }

    const dova::PlayerType & type = *self.playerTypePtr();
    const double decay = type.playerDecay();
    const auto self_pos = [&]( const int i )
    { return dova::inertia_point_after( self.pos(), self.vel(), i, decay ); };

    // If the agent is already within tolerance after drifting start_cycle cycles, the result is 0.
    if ( tolerance * tolerance > self_pos( start_cycle ).distSquared( target_point ) )
    {
        return 0;
    }

    const double recover_thr = SP.recoverDecThr() * SP.staminaMax();
    const double speed = std::pow( decay, start_cycle ) * self.vel().length();
    // Stamina is advanced by the waiting cycles before any dash is simulated.
    dova::StaminaModel first_stamina = self.staminaModel();
    if ( start_cycle > 0 )
    {
        first_stamina.applyWaits( type, start_cycle );
    }
    // A start past the 29-cycle horizon gives 1000 at once.
    if ( start_cycle > 29 )
    {
        return 1000;
    }

    // Cycles up to 29 are tried in order; 1000 means none of them reaches the point.
    for ( int i = start_cycle; i <= 29; ++i )
    {
        const dova::Vector2D inertia = self_pos( i );
        const double dist = inertia.dist( target_point );
        if ( dist < tolerance )
        {
            return i;
        }

        const double dash_dist = dist - 0.5 * tolerance;
        // Cycles whose elapsed time could not cover the distance at full speed are skipped.
        if ( dash_dist > ( i - start_cycle ) * type.realSpeedMax() )
        {
            continue;
        }

        // n_turn is an absolute cycle: the start delay plus the turns toward the target from this
        // cycle's drift position.
        const int n_turn = start_cycle + estimateTurnCycles( type, self.body(), speed, dist, ( target_point - inertia ).angle(), tolerance, false );
        if ( n_turn >= i )
        {
            continue;
        }

        dova::StaminaModel model = first_stamina;
        // Stamina is then waited through the turn cycles before the first dash.
        model.applyWaits( type, n_turn - start_cycle );
        // A cycle whose nominal dash count plus turns goes past it is skipped before the costlier
        // dash simulation.
        if ( type.dashCyclesForDistance( dash_dist ) + n_turn > i )
        {
            continue;
        }

        double vel = std::pow( decay, n_turn - start_cycle ) * speed;
        double moved = 0.0;
        int n_dash = 0;
        for ( ;; )
        {
            // Each dash uses the smaller of the remaining stamina and full power.
            double power = std::min( model.stamina(), SP.maxDashPower() );
            // With save_recovery, the dash keeps stamina at or above the recovery threshold. When
            // less than 1 power would be left, the run stops for this cycle.
            if ( save_recovery
                 && model.stamina() - power < recover_thr )
            {
                power = model.stamina() - recover_thr;
                if ( power <= 0.0 || power < 1.0 )
                {
                    break;
                }
            }

            // The speed after a dash is power · rate · effort added to the carried speed, capped
            // at the type's maximum.
            const double dash_speed = std::min( type.playerSpeedMax(),
                                                power * type.dashPowerRate() * model.effort() + vel );
            moved += dash_speed;
            ++n_dash;
            model.applyDash( type, power );
            vel = dash_speed * decay;

            if ( moved >= dash_dist )
            {
                // On success, the stamina after the run is written out if asked for. The result is
                // the cycles actually used, n_turn + n_dash, which can be fewer than the cycle i
                // being tried.
                if ( stamina ) *stamina = model;
                return n_turn + n_dash;
            }
            // A run that uses up cycle i without covering the distance moves on to i + 1 with
            // stamina copied afresh.
            if ( n_turn + n_dash >= i )
            {
                break;
            }
        }
    }
    return 1000;
}

int
FieldAnalyzer::predictBallInterceptCycle( const dova::WorldModel & wm,
                                          const int mode,
                                          const double target_x,
                                          const double target_y,
                                          const double first_ball_speed )
{
    constexpr double DECAY = 0.94;
    const dova::Vector2D target( target_x, target_y );

    // After the first cycle the ball moves at 0.94 of the first speed. A value of 0.1 or less, or
    // NaN, counts as never intercepted.
    double speed = DECAY * first_ball_speed;
    if ( ! ( speed > 0.1 ) )
    {
        return 1000;
    }

    // Out means at or beyond 54 in x or 35 in y, a little past the pitch lines.
    const auto out = []( const dova::Vector2D & p )
    {
        return std::fabs( p.x ) >= 54.0 || std::fabs( p.y ) >= 35.0;
    };

    // The first cycle moves the full first_ball_speed from the current ball position toward
    // target.
    dova::Vector2D ball = wm.ball().pos()
                          + dova::Vector2D::fromPolar( first_ball_speed, dir_to( wm.ball().pos(), target ) );
    if ( out( ball ) )
    {
        return 1000;
    }

    for ( int i = 1;; ++i )
    {
        // Mode 1 asks when the first opponent could reach the ball. Mode 0 asks when the agent
        // could cover the distance from target to the ball. Any other mode only rolls the ball on
        // until it stops or leaves the pitch, giving 1000.
        if ( mode == 1 )
        {
            for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
            {
                // Opponents unseen for more than 40 cycles are ignored.
                if ( o->posCount() > 40 ) continue;
                const dova::PlayerType & type = type_of( *o );
                const dova::Vector2D pos = chosen_pos( *o ) + chosen_vel( *o );
                // The reach is the kickable area truncated to a whole number, plus 1 for a goalie.
                const double kickable = std::trunc( type.kickableArea() ) + ( o->goalie() ? 1 : 0 );
                // The dash cycles are cut by the opponent's position age, up to 6 cycles.
                int cycle = type.dashCyclesForDistance( pos.dist( ball ) - kickable ) - std::min( o->posCount(), 6 );
                const double body = std::fabs( o->body().degree() );
                // One cycle is added when the opponent runs along its body (body and velocity
                // within 20 degrees, speed over 0.1) while the ball lies more than 40 degrees off
                // that heading. The angles are compared as absolute values.
                if ( std::fabs( body - std::fabs( o->vel().angle().degree() ) ) < 20.0
                     && o->vel().length() > 0.1
                     && std::fabs( body - std::fabs( dir_to( pos, ball ) ) ) > 40.0 )
                {
                    cycle += 1;
                }
                // Opponents are taken by distance from the agent, and the first whose cycle count
                // i reaches gives the answer.
                if ( i >= cycle )
                {
                    return i;
                }
            }
        }
        else if ( mode == 0 )
        {
            // Mode 0 measures from target, not from the agent's position.
            if ( wm.self().playerType().dashCyclesForDistance( target.dist( ball ) ) < i )
            {
                return i;
            }
        }

        // At most 79 cycles are simulated.
        if ( i + 1 > 79 )
        {
            return 1000;
        }
        // Each later step re-aims at target from the ball's current place, so a ball that passes
        // target is turned back toward it.
        ball += dova::Vector2D::fromPolar( speed, dir_to( ball, target ) );
        speed *= DECAY;
        if ( ! ( speed > 0.1 )
             || out( ball ) )
        {
            return 1000;
        }
    }
}

int
FieldAnalyzer::estimateReachCyclesToBall( const dova::Vector2D & ball_pos,
                                          const dova::Vector2D & ball_vel,
                                          const dova::Vector2D & player_pos,
                                          const dova::Vector2D & player_vel,
                                          const int pos_count,
                                          const double radius,
                                          const double speed )
{
    // A player already within radius of the ball gives 0.
    if ( radius * radius > player_pos.distSquared( ball_pos ) )
    {
        return 0;
    }

    const double decay = dova::ServerParam::instance().ballDecay();
    const double ball_speed = ball_vel.length();
    // Rotates the player into the ball's frame: along is the distance ahead of the ball on its
    // course, and across is the distance off it.
    dova::Vector2D rel = player_pos - ball_pos;
    rel.rotate( -ball_vel.angle().degree() );
    double along = rel.x;
    double across = rel.y;

    // A stale position grows into a disc of radius 0.8 · speed per unseen cycle (at most 5), and
    // the player moves to the disc's nearest point. For speed 1 and pos_count 3 the radius is 2.4:
    // across 3.0 becomes 0.6, while across 1.0 is cleared and along is cut by sqrt(2.4² - 1),
    // about 2.18.
    if ( pos_count > 0 )
    {
        const double uncertainty = 0.8 * speed * std::min( pos_count, 5 );
        if ( uncertainty <= std::fabs( across ) )
        {
            across = std::copysign( std::fabs( across ) - uncertainty, across );
        }
        else
        {
            const double rest = std::sqrt( uncertainty * uncertainty - across * across );
            across = 0.0;
            along = ( std::fabs( along ) <= rest ? 0.0 : std::copysign( std::fabs( along ) - rest, along ) );
        }
    }
    else if ( player_vel.length() < 0.1 )
    {
        // it has to start first
        if ( std::fabs( across ) > radius )
            across = std::copysign( std::fabs( across ) + speed, across );
        else
            along = std::copysign( std::fabs( along ) + speed, along );
    }

    // a ball that never slows travels ball_speed a unit of time
    const double rate = dova::geometric_series_rate( ball_speed, decay );
    // Newton's method on f, the gap c from the player to the ball's point w along the course, less
    // speed · t and radius. It runs at most 20 iterations and stops once |f| < 0.05.
    double t = 0.0;
    double f = 0.0;
    for ( int step = 0; step < 20; ++step )
    {
        const double decay_t = std::pow( decay, t );
        const double w = ball_speed * dova::geometric_series_sum( decay, t );
        const double c = std::sqrt( ( w - along ) * ( w - along ) + across * across );
        f = c - speed * t - radius;
        if ( std::fabs( f ) < 0.05 )
        {
            break;
        }
        // slope is df/dt, with rate · decay_t standing for dw/dt; when c is 0 only -speed remains.
        const double slope = ( c > 0.0
                                   ? rate * decay_t * ( w - along ) / c
                                   : 0.0 )
                             - speed;
        // A Newton step is taken when the ball is still behind the player with a nonzero slope, or
        // already past it with f falling. Otherwise t moves on by f / speed, plus 10 when f is
        // rising.
        if ( ( along > w && slope != 0.0 )
             || ( along < w && slope < 0.0 ) )
        {
            t -= f / slope;
        }
        else
        {
            t += f / speed + ( slope > 0.0 ? 10.0 : 0.0 );
        }
    }

    // With no root after 20 steps the result is 1000; otherwise t is truncated to whole cycles.
    if ( std::fabs( f ) > 0.05 )
    {
        return 1000;
    }
    return static_cast< int >( t );
}

int
FieldAnalyzer::estimateReachCyclesToPoint( const dova::Vector2D & point,
                                           const dova::AbstractPlayerObject & player )
{
    // Treats the point as a ball at rest, with reach 0.9 and speed 1.0.
    return estimateReachCyclesToBall( point, dova::Vector2D( 0.0, 0.0 ), player.pos(), player.vel(),
                                      player.posCount(), 0.9, 1.0 );
}

int
FieldAnalyzer::estimateReachCyclesToBallPath( const dova::Vector2D & ball_pos,
                                              const dova::Vector2D & ball_vel,
                                              const dova::Vector2D & player_pos,
                                              const double radius,
                                              const double speed )
{
    const double decay = dova::ServerParam::instance().ballDecay();
    const dova::Line2D ball_line( ball_pos, ball_vel.angle() );
    // Starts from the cycles needed to close the perpendicular gap to the ball's line less half
    // the radius, clamped to [0, 1000], then one fewer.
    const int first = dova::bound_int( std::ceil( ( ball_line.dist( player_pos ) - 0.5 * radius ) / speed ), 0, 1000 );
    int n = std::max( 0, first - 1 );
    if ( n >= 100 )
    {
        return 10000;
    }

    // Steps forward until the reach after n cycles, radius + speed · n, covers the ball's position
    // at n. 10000 means not within 100 cycles.
    while ( std::pow( radius + speed * n, 2 ) <= player_pos.distSquared( dova::inertia_point_after( ball_pos, ball_vel, n, decay ) ) )
    {
        ++n;
        if ( n >= 100 )
        {
            return 10000;
        }
    }
    return n;
}

double
FieldAnalyzer::getMinPlayerDistance( const dova::Vector2D & point,
                                     const PlayerCont & players,
                                     const int count_thr )
{
    // The start value is a squared distance, so with no player counted the result is sqrt(65535),
    // about 256.
    double min_dist2 = 65535.0;
    for ( const dova::AbstractPlayerObject * p : players )
    {
        // Ghosts are skipped; a count_thr of -1 means no age limit.
        if ( p->isGhost()
             || ( count_thr != -1 && p->posCount() > count_thr ) )
        {
            continue;
        }
        min_dist2 = std::min( min_dist2, p->pos().distSquared( point ) );
    }
    return std::sqrt( min_dist2 );
}

/*-------------------------------------------------------------------*/
// places on the pitch

double
FieldAnalyzer::getCongestion( const dova::WorldModel & wm,
                              const dova::Vector2D & point )
{
    double congestion = 0.0;
    for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
    {
        const double d2 = o->pos().distSquared( point );
        // This sums inverse squared distances: opponents at 2 and 4 give 1/4 + 1/16 = 0.3125. An
        // opponent exactly on the point makes the sum infinite.
        congestion += ( d2 > 0.0 ? 1.0 / d2 : std::numeric_limits< double >::infinity() );
    }
    return congestion;
}

double
FieldAnalyzer::findOpenLaneY( const dova::WorldModel & wm,
                              const double & x,
                              const dova::Vector2D & target )
{
    constexpr int N = 17;
    std::array< double, N > congestion;
    for ( int i = 0; i < N; ++i )
    {
        // Samples y from -16 to 16 in steps of 2 (17 points) at the given x.
        congestion[i] = getCongestion( wm, dova::Vector2D( x, -16.0 + 2.0 * i ) );
    }

    // values compared, not differences, so that an infinite congestion
    // (an opponent on a sample) still orders; a missing neighbour is never lower
    const double none = std::numeric_limits< double >::infinity();
    const auto value = [&]( const int i )
    { return ( 0 <= i && i < N ) ? congestion[i] : none; };

    int best = 0;
    double best_dist = 100.0;
    // From each start sample, the walk steps to the lower neighbour while either neighbour is
    // lower than the current sample, choosing left on a tie. N steps bound each walk.
    for ( int start = 0; start < N; ++start )
    {
        int cur = start;
        for ( int step = 0; step < N; ++step )
        {
            const double right = value( cur + 1 );
            const double left = value( cur - 1 );
            if ( ! ( right < congestion[cur] )
                 && ! ( left < congestion[cur] ) )
            {
                break;
            }
            cur = ( right < left ? cur + 1 : cur - 1 );
        }

        // Among the minima reached, the one nearest target wins. A minimum 100 or more away is
        // never chosen; if none is nearer, index 0 (y = -16) is returned.
        const double dist = target.dist( dova::Vector2D( x, -16.0 + 2.0 * cur ) );
        if ( dist < best_dist )
        {
            best_dist = dist;
            best = cur;
        }
    }
    return -16.0 + 2.0 * best;
}

bool
FieldAnalyzer::isOutOfMyZone( const dova::WorldModel & wm )
{
    const int unum = wm.self().unum();
    // Any other uniform number gets false.
    if ( unum != 2 && unum != 3 && unum != 6 )
    {
        return false;
    }

    const dova::InterceptTable & table = wm.interceptTable();
    // The threat is where the ball will be when the fastest opponent reaches it.
    const dova::Vector2D threat = wm.ball().predictPos( table.opponentReachCycle() );
    const dova::Vector2D home = Strategy::instance().homePosition( unum );
    const int side = Strategy::instance().sideType( unum );

    const dova::PlayerObject * opponent = table.fastestOpponent();
    // A kickable teammate, or no known fastest opponent, returns true at once.
    if ( wm.existKickableTeammate()
         || ! opponent )
    {
        return true;
    }

    // So does a threat more than 7 from the home position.
    if ( threat.dist( home ) > 7.0 )
    {
        return true;
    }

    // For side -1 the threat must lie more than 3 above home in y, and for side 1 more than 3
    // below; any other side returns false.
    if ( side == -1 )
    {
        if ( ! ( threat.y > home.y + 3.0 ) ) return false;
    }
    else if ( side == 1 )
    {
        if ( ! ( threat.y < home.y - 3.0 ) ) return false;
    }
    else
    {
        return false;
    }

    const double self_dist = wm.self().pos().dist( threat );
    // Otherwise the result is true only if a recently seen, non-goalie teammate, no more than 2
    // ahead of the opponent in x, is within 1 of the agent's own distance to the threat.
    for ( const dova::PlayerObject * t : wm.teammatesFromBall() )
    {
        if ( t->goalie()
             || t->isGhost()
             || t->posCount() > 4
             || t->unumCount() > 9
             || t->ghostCount() > 1 )
        {
            continue;
        }
        if ( t->pos().x > opponent->pos().x + 2.0 )
        {
            continue;
        }
        if ( t->pos().dist( threat ) <= self_dist + 1.0 )
        {
            return true;
        }
    }
    return false;
}

dova::Vector2D
FieldAnalyzer::getLeastCongestedPoint( const dova::WorldModel & wm,
                                       const double & dist )
{
    const auto point = [&]( const int j )
    {
        // There are twelve candidates every 30 degrees around the body direction, each dist away.
        return wm.self().pos() + dova::Vector2D::fromPolar( dist, wm.self().body().degree() + 30.0 * j );
    };

    int best = 0;
    // Starting at 100 means a candidate with congestion 100 or more never wins. If all of them do,
    // the body-direction point (j = 0) is returned.
    double best_congestion = 100.0;
    for ( int j = 0; j < 12; ++j )
    {
        const double c = getCongestion( wm, point( j ) );
        if ( c < best_congestion )
        {
            best_congestion = c;
            best = j;
        }
    }
    return point( best );
}

dova::Vector2D
FieldAnalyzer::pullBackFromLine( const dova::Vector2D & start,
                                 const dova::Vector2D & point,
                                 const dova::Vector2D & line_end1,
                                 const dova::Vector2D & line_end2,
                                 const double margin )
{
    // Finds where the segment from start to point crosses the line segment; with no crossing,
    // point is returned unchanged.
    const dova::Vector2D crossing = dova::Segment2D( start, point ).intersection( dova::Segment2D( line_end1, line_end2 ), true );
    if ( ! crossing.isValid() )
    {
        return point;
    }
    // When start and point coincide there is no direction to step back along, so the crossing
    // itself is returned.
    if ( point.dist( start ) <= 1.0e-10 )
    {
        return crossing;
    }
    // Steps margin back from the crossing toward start. For example, start (50, 0), point (55, 0),
    // the line x = 52.5 and margin 1 give (51.5, 0).
    return crossing + dova::Vector2D::fromPolar( margin, dir_to( point, start ) );
}

dova::Vector2D
getBoundPredictBallPos( const dova::WorldModel & wm,
                        const int cycles,
                        const double margin )
{
    const dova::Vector2D current = wm.ball().pos();
    const dova::Vector2D predicted = wm.ball().predictPos( cycles );
    const auto on_pitch = []( const dova::Vector2D & p )
    {
        return std::fabs( p.x ) <= HALF_LENGTH && std::fabs( p.y ) <= HALF_WIDTH;
    };

    // If either end is on the pitch, the prediction is pulled back in turn from each of the four
    // boundary lines.
    if ( on_pitch( current ) || on_pitch( predicted ) )
    {
        const dova::Vector2D corners[4] = { dova::Vector2D( HALF_LENGTH, HALF_WIDTH ),
                                            dova::Vector2D( HALF_LENGTH, -HALF_WIDTH ),
                                            dova::Vector2D( -HALF_LENGTH, -HALF_WIDTH ),
                                            dova::Vector2D( -HALF_LENGTH, HALF_WIDTH ) };
        dova::Vector2D result = predicted;
        for ( int i = 0; i < 4; ++i )
        {
            result = FieldAnalyzer::pullBackFromLine( current, result, corners[i], corners[( i + 1 ) % 4], margin );
        }
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/chain_action/field_analyzer: getBoundPredictBallPos current_pos = [%f, %f], predict_pos = [%f, %f], result = [%f, %f]",
                                current.x, current.y, predicted.x, predicted.y, result.x, result.y );
        return result;
    }

    // With both ends outside, the current position is clamped into the pitch; the prediction is
    // only logged.
    const dova::Vector2D result( std::min( std::max( current.x, -HALF_LENGTH ), HALF_LENGTH ),
                                 std::min( std::max( current.y, -HALF_WIDTH ), HALF_WIDTH ) );
    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/chain_action/field_analyzer: getBoundPredictBallPos out of field, current_pos = [%f, %f], predict_pos = [%f, %f], result = [%f, %f]",
                            current.x, current.y, predicted.x, predicted.y, result.x, result.y );
    return result;
}

const dova::AbstractPlayerObject *
FieldAnalyzer::findTeammateInDirection( const dova::WorldModel & wm,
                                        const dova::Vector2D & from,
                                        const dova::Vector2D & to )
{
    // Teammates count only between 1 and 4 from 'from' (squared 1 to 16) and within 15 degrees of
    // the direction to 'to'.
    static const double s_min_dist2 = 1.0;
    static const double s_max_dist2 = 16.0;

    const double dir = dir_to( from, to );
    for ( const dova::AbstractPlayerObject * p : wm.ourPlayers() )
    {
        // Goalies are skipped, and so are players whose position, number or ghost counts are too
        // old.
        if ( p->goalie()
             || p->posCount() > 4
             || p->unumCount() > 9
             || p->ghostCount() > 1 )
        {
            continue;
        }

        const double d2 = p->pos().distSquared( from );
        if ( s_min_dist2 <= d2 && d2 <= s_max_dist2
             && abs_angle_diff( dir_to( from, p->pos() ), dir ) < 15.0 )
        {
            // The first match in the world's order is returned, not the nearest one.
            return p;
        }
    }
    return nullptr;
}

const dova::AbstractPlayerObject *
FieldAnalyzer::findTeammateTowardOurGoal( const dova::WorldModel & wm,
                                          const dova::Vector2D & from )
{
    // The aim point lies on y = 0 at x = 0.6 · (-52.5) + 0.4 · (-36) = -45.9.
    return findTeammateInDirection( wm, from,
                                    dova::Vector2D( 0.6 * -HALF_LENGTH + 0.4 * ( 16.5 - HALF_LENGTH ), 0.0 ) );
}

// a process that starts over (the tests) has analysed nothing
const dova::ProcessReset s_process_reset( []()
                                          { FieldAnalyzer::instance().resetState(); } );
