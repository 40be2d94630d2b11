// Body_Pass: kicks the best direct, leading or through pass and tells the receiver
#include <dova/action/body_pass.h>

#include <dova/action/body_kick_one_step.h>
#include <dova/action/body_smart_kick.h>
#include <dova/common/game_mode.h>
#include <dova/common/game_time.h>
#include <dova/common/logger.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/sector_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/ball_object.h>
#include <dova/player/action_effector.h>
#include <dova/player/debug_client.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>
#include <dova/player/player_object.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace dova {

namespace {

// Prefix used in the debug log lines.
const char * const SOURCE = "dova/action/body_pass";

// Candidate routes of the current cycle, shared by the route builders, the evaluation and
// get_best_pass; create_pass_routes empties it first.
std::vector< PassRoute > S_routes;

// Keeps the chosen pass for one game time, so repeated calls in the same cycle neither rebuild nor
// re-score the routes.
struct BestPassCache {
    GameTime time = GameTime( 0, 0 );
    bool valid = false;
    Vector2D target = Vector2D( 0.0, 0.0 );
    double first_speed = 0.0;
    // -1 means no receiver chosen.
    int receiver = -1;
};

BestPassCache S_best;

double
ball_reach_distance( const double rate )
{
    const ServerParam & SP = ServerParam::instance();
    // a ball that never slows reaches any distance
    return rate * geometric_series_total( SP.ballSpeedMax(), SP.ballDecay() );
}

double
direct_pass_max_dist()
{
    // The lambda gives the value, and the function-local static holds it across calls.
    static FirstUseValue< double > s_dist;
    return s_dist.get( []()
                       { return ball_reach_distance( 0.8 ); } );
}

double
lead_pass_max_dist()
{
    static FirstUseValue< double > s_dist;
    return s_dist.get( []()
                       { return ball_reach_distance( 0.7 ); } );
}

double
through_pass_max_dist()
{
    static FirstUseValue< double > s_dist;
    return s_dist.get( []()
                       { return ball_reach_distance( 0.9 ); } );
}

//! the pitch less 3 m on every side, boundaries included
bool
in_pass_area( const Vector2D & p )
{
    return -49.5 <= p.x && p.x <= 49.5
           && -31.0 <= p.y && p.y <= 31.0;
}

//! the speed after the kick that leaves end_speed at the end of dist
double
first_speed_for( const double dist,
                 const double end_speed )
{
    // The ball's first speed is chosen so that it still has end_speed after covering dist.
    return geometric_series_first_term_from_last( end_speed, dist,
                                                  ServerParam::instance().ballDecay() );
}

/*!
  \brief whether the opponent can step into the ball's line before the
  ball passes. x and y are its place along and beside the line, measured
  from the ball after its first move.
  \return true when the line is safe from this opponent
 */
bool
line_is_safe( const Vector2D & rel,
              const double dist,
              const double first_speed,
              const double count_margin )
{
    // An opponent behind the ball's next point (x at most 0) or beyond the pass end (x at least
    // dist) cannot cut the line.
    if ( rel.x <= 0.0 || dist <= rel.x )
    {
        return true;
    }

    const ServerParam & SP = ServerParam::instance();
    const double decay = SP.ballDecay();

    // The side distance is cut by the opponent's uncertainty, the kickable area and a 0.1 m
    // buffer; a negative margin means it already reaches the line.
    const double margin = std::fabs( rel.y ) - count_margin - SP.kickableArea() - 0.1;
    if ( margin < 0.0 )
    {
        return false;
    }

    // The ball's speed on its second move, which is where rel is measured from.
    const double next_speed = first_speed * decay;
    if ( next_speed <= 1.0e-10
         || decay <= 1.0e-10 )
    {
        // Degenerate speeds or decay are treated as unsafe, because ball_travel_cycles could not
        // give a sensible count.
        return false;
    }

    if ( rel.x > 1.0e-10 )
    {
        // The cycles the ball needs to pass the opponent's spot are compared with the margin in
        // meters, so the opponent is taken to close 1 m per cycle. With a 3 m margin and 4 cycles
        // the line is unsafe; a negative count, meaning the ball never gets there, is unsafe too.
        const double cycles = ball_travel_cycles( rel.x, next_speed );
        if ( cycles < 0.0
             || margin < cycles )
        {
            return false;
        }
    }
    return true;
}

//! the view counts of the 20 degrees around dir are fresh enough
bool
view_is_fresh( const WorldModel & wm,
               const AngleDeg & dir )
{
    int max_count = 0;
    int ave_count = 0;
    // The worst and the average counts over the 20 degrees around dir must both stay low, below 10
    // and below 4.
    wm.getDirConf( dir, 20.0, &max_count, nullptr, &ave_count );
    return max_count < 10 && ave_count < 4;
}

}  // namespace

/*-------------------------------------------------------------------*/

// a process that starts over (the tests) forgets it
const ProcessReset s_process_reset( []()
                                    {
    // Both pieces of shared state go back to their initial values.
    S_routes.clear();
    S_best = BestPassCache(); } );

bool
Body_Pass::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    debugLog.addText( Logger::ACTION,
                      "%s:%d: Body_Pass. execute()",
                      SOURCE, 73 );

    // Without the ball in reach nothing is registered and the pass fails.
    if ( ! wm.self().isKickable() )
    {
        constexpr int NOT_BALL_KICKABLE_LINE = 77;
        std::cerr << SOURCE << ": " << NOT_BALL_KICKABLE_LINE
                  << " not ball kickable!" << std::endl;
        debugLog.addText( Logger::ACTION,
                          "%s:%d:  not kickable",
                          SOURCE, 82 );
        return false;
    }

    Vector2D target_point;
    double first_speed = 0.0;
    int receiver = -1;
    // No acceptable route: false, with no command registered.
    if ( ! get_best_pass( wm, &target_point, &first_speed, &receiver ) )
    {
        return false;
    }

    agent->debugClient().addMessage( "pass" );
    agent->debugClient().setTarget( target_point );

    const GameMode::Type mode = wm.gameMode().type();
    // Only play on and goal kicks allow several kicks; every other mode allows one.
    const bool multi_kick = ( mode == GameMode::PlayOn
                              || mode == GameMode::GoalKick );

    // Up to 3 kicks in those modes, else 1, and 0.96 of the wanted speed is the lowest speed
    // accepted.
    if ( ! Body_SmartKick( target_point,
                           first_speed,
                           first_speed * 0.96,
                           multi_kick ? 3 : 1 )
               .execute( agent ) )
    {
        if ( multi_kick )
        {
            debugLog.addText( Logger::ACTION,
                              "dova/action/body_pass: execute() failed to pass kick." );
            return false;
        }

        // a set play allows one kick only: take what one kick gives
        first_speed = std::min( first_speed, wm.self().kickRate() * SP.maxPower() );
        const bool kicked = Body_KickOneStep( target_point, first_speed ).execute( agent );
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_pass: execute() one step kick" );
        if ( ! kicked )
        {
            return false;
        }
    }

    // The pass counts as done even when nobody is told about it.
    if ( ! agent->config().useCommunication()
         || receiver == -1 )
    {
        return true;
    }

    // The receiver acts on what it hears: tell it only of a ball that is
    // really on its way, not of a hold, a stop or the first of several kicks.
    const ActionEffector & effector = agent->effector();
    const PlayerBodyCommand * body = effector.bodyCommand();
    const Vector2D next_ball_pos = effector.queuedNextBallPos();
    // The queued command must be a kick, and its predicted ball must leave the kicker's next
    // kickable area; otherwise the ball stays with the kicker and the receiver is not told.
    if ( ! body
         || body->type() != PlayerCommand::KICK
         || ! next_ball_pos.isValid()
         || effector.queuedNextSelfPos().dist( next_ball_pos )
                <= wm.self().playerType().kickableArea() )
    {
        return true;
    }

    debugLog.addText( Logger::ACTION,
                      "dova/action/body_pass: execute() set pass communication." );

    // The heard target lies 1 m beyond the target point, along the line from the self to it.
    Vector2D ahead = target_point - wm.self().pos();
    ahead.scaleTo( 1.0 );
    agent->addSayMessage( new PassMessage( receiver,
                                           target_point + ahead,
                                           next_ball_pos,
                                           effector.queuedNextBallVel() ) );
    return true;
}

/*-------------------------------------------------------------------*/

bool
Body_Pass::get_best_pass( const WorldModel & wm,
                          Vector2D * target_point,
                          double * first_speed,
                          int * receiver )
{
    // Routes are built once per game time; later calls in that cycle reuse the cache, including a
    // cached failure.
    if ( S_best.time != wm.time() )
    {
        S_best.time = wm.time();
        S_best.valid = false;

        create_pass_routes( wm );

        if ( ! S_routes.empty() )
        {
            // The highest score wins; on a tie the earlier route stays.
            const PassRoute * best = &S_routes.front();
            for ( const PassRoute & r : S_routes )
            {
                if ( r.score > best->score )
                {
                    best = &r;
                }
            }

            S_best.target = best->receive_point;
            S_best.first_speed = best->first_speed;
            // The receiver is kept as its uniform number, not as a pointer into the world model.
            S_best.receiver = best->receiver->unum();
            S_best.valid = true;

            debugLog.addText( Logger::ACTION,
                              "%s:%d: get_best_pass() size=%d. target=(%.1f %.1f) speed=%.3f  receiver=%d",
                              SOURCE, 205,
                              static_cast< int >( S_routes.size() ),
                              S_best.target.x, S_best.target.y,
                              S_best.first_speed,
                              S_best.receiver );
        }
    }

    if ( ! S_best.valid )
    {
        return false;
    }

    // Each output pointer is optional.
    if ( target_point ) *target_point = S_best.target;
    if ( first_speed ) *first_speed = S_best.first_speed;
    if ( receiver ) *receiver = S_best.receiver;

    debugLog.addText( Logger::ACTION,
                      "%s:%d: best pass (%.2f, %.2f). speed=%.2f. receiver=%d",
                      SOURCE, 229,
                      S_best.target.x, S_best.target.y,
                      S_best.first_speed,
                      S_best.receiver );
    return true;
}

/*-------------------------------------------------------------------*/

void
Body_Pass::create_pass_routes( const WorldModel & wm )
{
    S_routes.clear();

    const double offside_x = wm.offsideLineX();
    // Through passes are built only when the self is more than 20 m behind the offside line at
    // most.
    const bool through_ok = ( wm.self().pos().x > offside_x - 20.0 );

    for ( const PlayerObject * p : wm.teammatesFromSelf() )
    {
        // Skipped teammates: our goalie when deep in our half, anyone not seen within 3 cycles,
        // anyone more than 1 m past the offside line, and anyone more than 25 m behind the ball.
        if ( p->goalie() && p->pos().x < -22.0 ) continue;
        if ( p->posCount() > 3 ) continue;
        if ( p->pos().x > offside_x + 1.0 ) continue;
        if ( p->pos().x < wm.ball().pos().x - 25.0 ) continue;

        // Each builder appends its accepted routes to S_routes; scoring waits until every teammate
        // is done.
        make_direct_pass( wm, p );
        make_lead_pass( wm, p );
        if ( through_ok )
        {
            make_through_pass( wm, p );
        }
    }

    evaluate_pass_routes( wm );
}

/*-------------------------------------------------------------------*/

void
Body_Pass::make_direct_pass( const WorldModel & wm,
                             const PlayerObject * receiver )
{
    const ServerParam & SP = ServerParam::instance();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & rpos = receiver->pos();

    // The receiver must stand inside the pass area and between 6 m and the direct-pass limit from
    // the self.
    if ( std::fabs( rpos.x ) > 49.5
         || std::fabs( rpos.y ) > 31.0
         || receiver->distFromSelf() < 6.0
         || receiver->distFromSelf() > direct_pass_max_dist() )
    {
        return;
    }

    // The receiver must be at least 5 m ahead, within 40 degrees of the angle 0 as seen from the
    // self, or past the defense line by 10 m in the opponents' half.
    if ( ! ( rpos.x >= self_pos.x + 5.0
             || std::fabs( receiver->angleFromSelf().degree() ) < 40.0
             || ( rpos.x > wm.ourDefenseLineX() + 10.0 && rpos.x > 0.0 ) ) )
    {
        return;
    }

    // A receiver deeper than x = -20 takes a direct pass only when it is 13 m ahead, or 5 m ahead
    // on a wing within 20 m sideways of the self.
    if ( ! ( rpos.x >= -20.0
             || rpos.x > self_pos.x + 13.0
             || ( rpos.x > self_pos.x + 5.0
                  && std::fabs( rpos.y ) > 20.0
                  && std::fabs( rpos.y - self_pos.y ) < 20.0 ) ) )
    {
        return;
    }

    Vector2D receive_point = rpos;
    // A velocity seen within 2 cycles moves the receive point ahead. Dividing by the decay gives
    // the speed before decay. For example, vel 0.4 with decay 0.4 gives 1.0 per cycle, and a count
    // of 1 gives 2 steps, 2.0 m ahead. The guard avoids dividing by zero.
    if ( receiver->velCount() <= 2 )
    {
        Vector2D vel = receiver->vel();
        if ( std::fabs( SP.playerDecay() ) > 1.0e-6 )
        {
            vel /= SP.playerDecay();
        }
        receive_point += vel * std::min( receiver->velCount() + 1, 2 );
    }

    const Vector2D & ball_pos = wm.ball().pos();
    const double dist = receive_point.dist( ball_pos );
    const AngleDeg dir = ( receive_point - ball_pos ).angle();

    // End speeds of 1.5, 1.4 and so on down to 0.9 (7 tries) are tried; the first whose first
    // speed is under the maximum is kept. If none fits, the last try stays too fast and the pass
    // is dropped.
    double end_speed = 1.5;
    double first_speed = 10000.0;
    for ( int i = 0; i < 7; ++i, end_speed -= 0.1 )
    {
        first_speed = first_speed_for( dist, end_speed );
        if ( first_speed < SP.ballSpeedMax() )
        {
            break;
        }
    }
    if ( first_speed > SP.ballSpeedMax() )
    {
        return;
    }

    // Kind 1 is a direct pass.
    if ( check_direct_pass_line( wm, receiver, receive_point, dist, dir, first_speed ) )
    {
        S_routes.emplace_back( 1, receiver, receive_point, first_speed,
                               is_one_step_kick( wm, first_speed, dir ) );
    }

    // a little to either side: the receiver still reaches a slower ball there
    const double side_angle = SP.kickableArea() / ( 2.0 * AngleDeg::PI * dist ) * 360.0;
    // The side points keep dist but get the speed one decay step lower, and their lines are
    // checked again.
    const double side_speed = first_speed * SP.ballDecay();
    for ( const double sign : { +1.0, -1.0 } )
    {
        const AngleDeg side_dir = dir + sign * side_angle;
        const Vector2D side_point = ball_pos + Vector2D::fromPolar( dist, side_dir.degree() );
        if ( check_direct_pass_line( wm, receiver, side_point, dist, side_dir, side_speed ) )
        {
            S_routes.emplace_back( 1, receiver, side_point, side_speed,
                                   is_one_step_kick( wm, side_speed, side_dir ) );
        }
    }
}

/*-------------------------------------------------------------------*/

void
Body_Pass::make_lead_pass( const WorldModel & wm,
                           const PlayerObject * receiver )
{
    const ServerParam & SP = ServerParam::instance();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & rpos = receiver->pos();

    // Receivers closer than 2 m or beyond the lead limit are skipped, as are those more than 15 m
    // behind the self in our part of the pitch (x under 15).
    if ( receiver->distFromSelf() < 2.0
         || receiver->distFromSelf() > lead_pass_max_dist()
         || ( rpos.x < self_pos.x - 15.0 && rpos.x < 15.0 ) )
    {
        return;
    }
    // Deep in our half, a wide cross-field lead pass is not tried.
    if ( rpos.x < -10.0
         && std::fabs( rpos.y - self_pos.y ) > 20.0 )
    {
        return;
    }

    const Vector2D & ball_pos = wm.ball().pos();
    const double dist = rpos.dist( ball_pos );
    const AngleDeg base_dir = ( rpos - ball_pos ).angle();

    const double circum = 2.0 * AngleDeg::PI * dist;
    // The step is the angle of a 2 m arc, at least 5 degrees. At 31 degrees or more, a distance
    // under about 3.7 m, no lead pass fits.
    double angle_step = 2.0 / circum * 360.0;  // the angle of a 2 m arc
    if ( angle_step <= 5.0 ) angle_step = 5.0;
    if ( angle_step >= 31.0 )
    {
        return;
    }

    // The cycles the ball may take: one step's arc length divided by 0.8, plus 2.
    const double travel_limit = circum * angle_step / 360.0 / 0.8 + 2.0;
    const double defense_x = wm.ourDefenseLineX();

    // Up to 5 offsets are tried, in multiples of the step and stopping before 31 degrees. At 20 m
    // the step is about 5.7 degrees, giving offsets of 5.7, 11.5, 17.2, 22.9 and 28.6.
    for ( int i = 0; i < 5; ++i )
    {
        const double offset = angle_step * ( i + 1 );
        if ( offset >= 31.0 )
        {
            break;
        }

        // Offsets further out start from an end speed 0.11 lower.
        double end_speed = 1.2 - 0.11 * i;
        double first_speed = 10000.0;
        // The end speed drops by 0.1 until the first speed fits, the ball would be too slow for
        // the travel limit, or the end speed reaches 0.5.
        for ( ;; )
        {
            first_speed = first_speed_for( dist, end_speed );
            if ( first_speed < SP.ballSpeedMax() ) break;
            if ( ball_travel_cycles( dist, first_speed ) > travel_limit ) break;
            end_speed -= 0.1;
            if ( end_speed <= 0.5 ) break;
        }
        if ( first_speed > SP.ballSpeedMax() )
        {
            continue;
        }

        // Each offset is tried on both sides of the line to the receiver.
        for ( const double sign : { -1.0, +1.0 } )
        {
            const AngleDeg dir = base_dir + sign * offset;
            if ( ! view_is_fresh( wm, dir ) )
            {
                continue;
            }

            const Vector2D target = ball_pos + Vector2D::fromPolar( dist, dir.degree() );
            // Targets in our half must lie neither behind the self nor more than 3 m behind the
            // receiver.
            if ( target.x < 0.0
                 && ( target.x < self_pos.x || target.x < rpos.x - 3.0 ) )
            {
                continue;
            }
            if ( target.x < rpos.x - 6.0
                 || ! in_pass_area( target ) )
            {
                continue;
            }
            // Below x = -10 a target must clear the defense line by 10 m, and also be 5 m ahead of
            // the self within 20 m sideways, or clear the line by 20 m.
            if ( ! ( target.x >= -10.0
                     || ( target.x >= defense_x + 10.0
                          && ( ( target.x > self_pos.x + 5.0
                                 && std::fabs( target.y - self_pos.y ) < 20.0 )
                               || target.x > defense_x + 20.0 ) ) ) )
            {
                continue;
            }

            // Kind 2 is a lead pass; the run measured is from the receiver's current place.
            if ( check_pass_line( wm, receiver, rpos, target, dist, dir, first_speed ) )
            {
                S_routes.emplace_back( 2, receiver, target, first_speed,
                                       is_one_step_kick( wm, first_speed, dir ) );
            }
        }
    }
}

/*-------------------------------------------------------------------*/

void
Body_Pass::make_through_pass( const WorldModel & wm,
                              const PlayerObject * receiver )
{
    const ServerParam & SP = ServerParam::instance();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & rpos = receiver->pos();
    const double offside_x = wm.offsideLineX();
    const double defense_x = wm.ourDefenseLineX();

    // The receiver must be onside by half a metre, not far behind the self or far across, not too
    // deep behind our line or the offside line, and not more than 135 degrees off as seen from the
    // self.
    if ( rpos.x > offside_x - 0.5
         || rpos.x < self_pos.x - 10.0
         || std::fabs( rpos.y - self_pos.y ) > 35.0
         || ( defense_x < 0.0 && rpos.x < defense_x - 15.0 )
         || ( offside_x < 30.0 && rpos.x < offside_x - 15.0 )
         || std::fabs( receiver->angleFromSelf().degree() ) > 135.0 )
    {
        return;
    }

    const Vector2D & ball_pos = wm.ball().pos();

    // The grid has 5 angles (-20 to 20 in steps of 10, pitch orientation) times 6 runs (5, 9, ...
    // 25 m), so 30 targets.
    for ( int a = -20; a <= 20; a += 10 )
    {
        for ( int run = 5; run <= 25; run += 4 )
        {
            const Vector2D target = rpos + Vector2D::fromPolar( run, a );
            if ( ! in_pass_area( target )
                 || target.x < self_pos.x + 3.0 )
            {
                continue;
            }

            const double dist = target.dist( ball_pos );
            const AngleDeg dir = ( target - ball_pos ).angle();
            // A ball path shorter than the receiver's run is skipped, because the receiver would
            // not get there first.
            if ( ! view_is_fresh( wm, dir )
                 || dist < run
                 || dist > through_pass_max_dist() )
            {
                continue;
            }

            double first_speed = 10000.0;
            double travel = -1.0;
            // End speeds of 0.81, 0.71, 0.61 and 0.51 are tried. The loop stops at the first speed
            // that fits and whose travel in cycles exceeds the run in meters.
            for ( double end_speed = 0.81; end_speed > 0.5; end_speed -= 0.1 )
            {
                first_speed = first_speed_for( dist, end_speed );
                if ( first_speed <= SP.ballSpeedMax() )
                {
                    travel = ball_travel_cycles( dist, first_speed );
                    if ( travel > run ) break;
                }
            }
            // Kept only when the speed fits and the ball needs at least as many cycles as the
            // receiver runs meters.
            if ( first_speed > SP.ballSpeedMax()
                 || run > travel )
            {
                continue;
            }

            if ( check_pass_line( wm, receiver, rpos, target, dist, dir, first_speed ) )
            {
                // Kind 3 is a through pass.
                S_routes.emplace_back( 3, receiver, target, first_speed,
                                       is_one_step_kick( wm, first_speed, dir ) );
            }
        }
    }
}

/*-------------------------------------------------------------------*/

void
Body_Pass::evaluate_pass_routes( const WorldModel & wm )
{
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();

    for ( PassRoute & r : S_routes )
    {
        const Vector2D & p = r.receive_point;

        double opp_dist = 100.0;
        WorldModel::findNearestPlayer( p, wm.opponentsFromSelf(), 20, &opp_dist );
        // Each meter that the nearest opponent stands under 30 m from the point costs 1%.
        const double opp_factor = std::pow( 0.99, std::max( 0.0, 30.0 - opp_dist ) );

        // Each meter short of 30 m forward costs 2%: a point 10 m ahead scores 0.98^20, about
        // 0.67.
        const double forward_factor = std::pow( 0.98, std::max( 0.0, 30.0 - ( p.x - self_pos.x ) ) );

        // Each cycle since the receiver was seen costs 2%.
        const double receiver_factor = std::pow( 0.98, r.receiver->posCount() );

        int max_count = 0;
        wm.getDirConf( ( p - self_pos ).angle(), 20.0, &max_count, nullptr, nullptr );
        // The oldest view count within 20 degrees of the pass direction costs 5% per cycle.
        const double view_factor = std::pow( 0.95, max_count );

        // The sideways distance counts as at least 5 m, so this factor is never above 0.98^5,
        // about 0.90.
        const double width_factor = std::pow( 0.98, std::max( 5.0, std::fabs( p.y - ball_pos.y ) ) );

        const Sector2D ahead( p, 0.0, 10.0, -45.0, 45.0 );
        // An opponent within 10 m, in the 90 degree sector facing +x from the point, costs 5%.
        const double crowd_factor = ( wm.existOpponentIn( ahead, 10, true ) ? 0.95 : 1.0 );

        r.score = 1000.0
                  * opp_factor
                  * forward_factor
                  * receiver_factor
                  * view_factor
                  * width_factor
                  * crowd_factor;
        // A pass that one kick can give gets 20% more.
        if ( r.one_step )
        {
            r.score *= 1.2;
        }
    }
}

/*-------------------------------------------------------------------*/

bool
Body_Pass::is_one_step_kick( const WorldModel & wm,
                             const double first_speed,
                             const AngleDeg & dir )
{
    const double max_accel = ServerParam::instance().maxPower() * wm.self().kickRate();
    const Vector2D accel = Vector2D::fromPolar( first_speed, dir.degree() ) - wm.ball().vel();
    // One kick must give the change from the current ball velocity to the wanted one, strictly
    // within max power times the kick rate.
    return max_accel > accel.length();
}

/*-------------------------------------------------------------------*/

bool
Body_Pass::check_direct_pass_line( const WorldModel & wm,
                                   const PlayerObject *,
                                   const Vector2D & receive_point,
                                   const double dist,
                                   const AngleDeg & dir,
                                   const double first_speed )
{
    const Vector2D ball_next = wm.ball().pos() + Vector2D::fromPolar( first_speed, dir.degree() );

    for ( const PlayerObject * o : wm.opponentsFromSelf() )
    {
        // Opponents not seen for over 10 cycles are ignored. Ghosts are ignored beyond 3 cycles,
        // and the count is capped at 5; each counted cycle adds 0.8 m to the opponent's reach.
        if ( o->posCount() > 10 ) continue;

        int count = 0;
        if ( o->isGhost() )
        {
            if ( o->posCount() > 3 ) continue;
            count = o->posCount();
        }
        else
        {
            count = std::min( o->posCount(), 5 );
        }

        // Opponents more than 100 degrees off the pass direction, seen from the self, cannot cut
        // the line.
        if ( std::fabs( ( o->angleFromSelf() - dir ).degree() ) > 100.0 ) continue;

        // An opponent within 3 m of the receive point spoils the pass at once.
        if ( o->pos().distSquared( receive_point ) < 3.0 * 3.0 )
        {
            return false;
        }

        // rel puts the opponent in the pass's frame: x along the line from the ball's next point,
        // y beside it.
        const Vector2D rel = ( o->pos() - ball_next ).rotatedBy( -dir.degree() );
        if ( ! line_is_safe( rel, dist, first_speed, count * 0.8 ) )
        {
            return false;
        }
    }
    return true;
}

/*-------------------------------------------------------------------*/

bool
Body_Pass::check_pass_line( const WorldModel & wm,
                            const PlayerObject *,
                            const Vector2D & receiver_pos,
                            const Vector2D & receive_point,
                            const double dist,
                            const AngleDeg & dir,
                            const double first_speed )
{
    const Vector2D & ball_pos = wm.ball().pos();
    const double offside_x = wm.offsideLineX();
    const Vector2D & q = receive_point;

    const double receiver_run = receiver_pos.dist( q );

    // Far forward points count as an attack, where a closer opponent is accepted. Deep in the box
    // they count only within 14 m of the centre line.
    bool attack = false;
    if ( ( q.x > 28.0 && q.x > ball_pos.x + 20.0 )
         || ( q.x > offside_x + 15.0 && q.x > ball_pos.x + 15.0 ) )
    {
        attack = true;
    }
    else if ( q.x > 38.0 && q.x > offside_x )
    {
        attack = ( std::fabs( q.y ) < 14.0 );
    }

    // The opponent must be farther from the point than run_rate times the receiver's run plus
    // run_buf. For a 10 m run that is 12 m normally and 8.5 m in attack, plus the count.
    const double run_rate = ( attack ? 0.8 : 1.0 );
    const double run_buf = ( attack ? 0.5 : 2.0 );

    const Vector2D ball_next = ball_pos + Vector2D::fromPolar( first_speed, dir.degree() );

    for ( const PlayerObject * o : wm.opponentsFromSelf() )
    {
        if ( o->posCount() > 10 ) continue;

        // their goalie may not use its hands outside its penalty area
        if ( o->goalie()
             && ( q.x < 36.0 + 2.0
                  || std::fabs( q.y ) > ServerParam::penaltyAreaHalfWidth() * 2.0 - 3.0 ) )
        {
            continue;
        }

        // Here the uncertainty is at most 2 m, one metre per cycle since seen.
        const int count = std::min( o->posCount(), 2 );

        if ( o->pos().dist( q ) - count < run_rate * receiver_run + run_buf )
        {
            return false;
        }

        const Vector2D rel = ( o->pos() - ball_next ).rotatedBy( -dir.degree() );
        if ( ! line_is_safe( rel, dist, first_speed, count ) )
        {
            return false;
        }
    }
    return true;
}

}  // namespace dova
