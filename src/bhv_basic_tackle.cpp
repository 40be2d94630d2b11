// Bhv_BasicTackle: whether to tackle or foul this cycle, and in which direction
#include "bhv_basic_tackle.h"

#include "chain_action/tackle_candidate_generator.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/game_time.h>
#include <dova/common/logger.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/ray_2d.h>
#include <dova/player/body_sensor.h>
#include <dova/player/debug_client.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_config.h>
#include <dova/player/world_model.h>

#include <cmath>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

//! the direction search of the protocol-12 rule, kept for its game time
struct TackleV12Memory {
    // Game time in which the direction search ran; found and dir are reused only while the world
    // time still equals it.
    dova::GameTime time = dova::GameTime( 0, 0 );
    bool found = false;
    double dir = 0.0;
};

// One copy is shared by every Bhv_BasicTackle object, so a second call in the same cycle reuses
// the first call's search, even through another instance.
TackleV12Memory s_v12;

}  // namespace

void
Bhv_BasicTackle::resetState()
{
    // The default puts the time back at (0, 0), so the next executeV12 searches again unless the
    // world time is also (0, 0).
    s_v12 = TackleV12Memory();
}

bool
Bhv_BasicTackle::execute( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    const double tackle_prob = wm.self().tackleProbability();
    const double foul_prob = wm.self().foulProbability();
    // The looser or stricter threshold is chosen by whether the self's tackle probability was
    // computed from the ball's next position.
    const double thr = ( wm.self().tackleFromNextBall()
                             ? M_alt_probability
                             : M_min_probability );
    const double version = agent->config().version();

    bool use_foul = false;
    double prob = tackle_prob;

    const Vector2D & ball_pos = wm.ball().pos();
    // A foul is considered only from protocol 14, without a card, when a foul is likelier than a
    // tackle and the ball is more than 0.5 m outside our penalty area (x above -35.5, or |y| above
    // 20.66).
    if ( version >= 14.0
         && wm.self().card() == dova::NO_CARD
         && ( ball_pos.x > -52.5 + 16.5 + 0.5
              || std::fabs( ball_pos.y ) > 40.32 * 0.5 + 0.5 )
         && foul_prob > tackle_prob )
    {
        // Fouling replaces tackling only when the tackle alone would miss the threshold; a tackle
        // that already passes is kept even if a foul is likelier.
        if ( tackle_prob < thr )
        {
            // The tackle is already too unlikely here, so a foul below its own minimum ends the
            // behavior with no further checks.
            if ( foul_prob < M_min_foul_probability )
            {
                return false;
            }
            use_foul = true;
            prob = foul_prob;
        }
    }

    if ( prob < thr )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_tackle: failed. low tackle_prob=%.2f < %.2f",
                                tackle_prob, M_min_probability );
        return false;
    }

    // A ball more than 100 degrees off the body line is tackled only with a probability of at
    // least 0.85; for example, ball_rel 120 with prob 0.8 returns false.
    const double ball_rel = ( wm.ball().angleFromSelf() - wm.self().body() ).degree();
    if ( std::fabs( ball_rel ) > 100.0
         && prob < 0.85 )
    {
        return false;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    bool ball_to_our_goal = false;
    // The goal-line crossing is checked only when the ball, left alone, would be past our goal
    // line by the cycle the self could reach it.
    if ( wm.ball().predictPos( self_min ).x < -52.5 )
    {
        const dova::Ray2D ball_ray( ball_pos, wm.ball().vel().angle() );
        const dova::Line2D goal_line( Vector2D( -52.5, 10.0 ), Vector2D( -52.5, -10.0 ) );
        const Vector2D intersect = ball_ray.intersection( goal_line );
        // An invalid intersection leaves ball_to_our_goal false; 1 m beyond each post still counts
        // as on goal.
        if ( intersect.isValid()
             && std::fabs( intersect.y ) < SP.goalWidth() * 0.5 + 1.0 )
        {
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/bhv_basic_tackle: ball will be in our goal. intersect=(%.2f %.2f)",
                                    intersect.x, intersect.y );
            ball_to_our_goal = true;
        }
    }

    // A tackle is needed when an opponent can kick, the ball is heading into our goal, or the
    // opponents reach the ball more than 3 cycles before both the self and the teammates; self 6,
    // mate 7, opp 2 makes it needed.
    if ( ! wm.existKickableOpponent()
         && ! ball_to_our_goal
         && ! ( self_min - 3 > opp_min && mate_min - 3 > opp_min ) )
    {
        const Vector2D their_goal( 52.5, 0.0 );
        const double goal_rel = ( ( their_goal - wm.self().pos() ).angle() - wm.self().body() ).degree();
        // Without those reasons, the tackle still goes ahead as a push at their goal when the self
        // is more than 4 cycles from the ball, the ball lies within 10 m of their goal centre and
        // that centre is within 45 degrees of the body.
        if ( ! ( self_min > 4
                 && ball_pos.dist( their_goal ) < 10.0
                 && std::fabs( goal_rel ) < 45.0 ) )
        {
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/bhv_basic_tackle: Bhv_BasicTackle. not necessary" );
            return false;
        }
    }

    if ( version < 12.0 )
    {
        return executeOld( agent );
    }
    if ( version < 14.0 )
    {
        return executeV12( agent );
    }
    return executeV14( agent, use_foul );
}

bool
Bhv_BasicTackle::executeOld( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const double body = agent->world().self().body().degree();

    bool tackled = false;
    // body is the absolute field direction, so this checks that the self faces within M_body_thr
    // of the +x axis and then tackles forward at full power.
    if ( std::fabs( body ) < M_body_thr )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_tackle: Bhv_BasicTackle. (old) body dir tackle" );
        agent->debugClient().addMessage( "Tackle+" );
        tackled = agent->doTackle( SP.maxTacklePower(), false );
    }
    else if ( SP.maxBackTacklePower() > 0.0
              && std::fabs( body ) > 180.0 - M_body_thr )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_tackle: Bhv_BasicTackle. (old) body reverse dir tackle" );
        agent->debugClient().addMessage( "Tackle-" );
        // Facing within M_body_thr of the -x axis, a back tackle with negative power also drives
        // the ball toward +x; a server with no back-tackle power skips this case.
        tackled = agent->doTackle( -SP.maxBackTacklePower(), false );
    }
    else
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_tackle: Bhv_BasicTackle. (old) failed." );
        return false;
    }

    // The neck is set only after a tackle command was attempted.
    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    return tackled;
}

bool
Bhv_BasicTackle::executeV12( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const AngleDeg body = wm.self().body();

    // A repeat call in the same cycle skips the search and replays the stored direction, or fails
    // at once if the earlier search found none.
    if ( s_v12.time == wm.time() )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_tackle: called several times" );
        if ( ! s_v12.found )
        {
            return false;
        }
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_tackle: executeV12() tackle angle=%.0f",
                                s_v12.dir );
        agent->debugClient().addMessage( "BasicTackle%.0f", s_v12.dir );
        // doTackle takes a direction relative to the body, so the stored absolute direction is
        // turned back by the current body angle.
        const bool tackled = agent->doTackle( ( AngleDeg( s_v12.dir ) - body ).degree(), false );
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
        return tackled;
    }

    // The time is stored before searching, so a search that finds nothing is also remembered for
    // the rest of this cycle.
    s_v12.time = wm.time();
    s_v12.found = false;

    const Vector2D & ball_pos = wm.ball().pos();
    // When an opponent can kick, the ball gets an extra 0.5 toward our goal centre, added to the
    // push of each direction.
    const Vector2D opp_push = ( wm.existKickableOpponent()
                                    ? ( Vector2D( -52.5, 0.0 ) - ball_pos ).scaledToLength( 0.5 )
                                    : Vector2D( 0.0, 0.0 ) );

    const bool near_their_goal = ( ball_pos.dist( Vector2D( 52.5, 0.0 ) ) < 20.0 );
    const double ball_rel = ( wm.ball().angleFromSelf() - body ).degree();
    // Efficiency falls linearly with the ball's angle off the body: 1 straight ahead and 0.5
    // straight behind; ball_rel 90 gives 0.75 times the tackle power rate.
    const double eff_power = ( 1.0 - 0.5 * std::fabs( ball_rel ) / 180.0 ) * SP.tacklePowerRate();
    const dova::Line2D their_goal_line( Vector2D( 52.5, 10.0 ), Vector2D( 52.5, -10.0 ) );

    double best_dir = 0.0;
    double best_speed = -1.0;
    // 36 absolute directions from -180 to 170 degrees in 10-degree steps.
    for ( int i = 0; i < 36; ++i )
    {
        const AngleDeg dir( -180.0 + 10.0 * i );
        // The push runs linearly from the back-tackle power, for a direction opposite the body, to
        // the full tackle power along it; a direction 90 degrees off the body gets the mean of the
        // two.
        const double power = ( SP.maxBackTacklePower()
                               + ( SP.maxTacklePower() - SP.maxBackTacklePower() )
                                     * ( 1.0 - std::fabs( ( dir - body ).degree() ) / 180.0 ) )
                             * eff_power;

        // The result is the ball's current velocity plus the push and any opponent push, capped at
        // the maximum ball speed.
        Vector2D vel = wm.ball().vel() + Vector2D::fromPolar( power, dir.degree() ) + opp_push;
        if ( vel.length() > SP.ballSpeedMax() )
        {
            vel.scaleTo( SP.ballSpeedMax() );
        }
        double speed = vel.length();

        // only directions toward their half
        if ( std::fabs( vel.angle().degree() ) > 90.0 )
        {
            continue;
        }

        const Vector2D ball_next = ball_pos + vel;
        bool blocked = false;
        // The scan stops at the first counted opponent more than 6 m from the ball; stale
        // (position older than 10 cycles), ghost and tackling opponents are skipped and don't stop
        // it.
        for ( const dova::PlayerObject * opp : wm.opponentsFromBall() )
        {
            if ( opp->posCount() > 10 || opp->isGhost() || opp->isTackling() ) continue;
            if ( opp->distFromBall() > 6.0 ) break;
            // An opponent whose next position lies within kickable area plus 0.1 of the ball's
            // next position would get the ball, so the direction is dropped.
            if ( ( opp->pos() + opp->vel() ).dist( ball_next ) < SP.kickableArea() + 0.1 )
            {
                blocked = true;
                break;
            }
        }
        if ( blocked )
        {
            continue;
        }

        if ( near_their_goal )
        {
            const Vector2D goal_point = dova::Ray2D( ball_pos, vel.angle() ).intersection( their_goal_line );
            if ( goal_point.isValid()
                 && std::fabs( goal_point.y ) < SP.goalWidth() * 0.5 - 3.0 )
            {
                // A direction whose line enters their goal at least 3 m inside the posts gets a
                // bonus of 10 on its speed, so it is preferred over faster off-target directions.
                speed += 10.0;
            }
        }

        // Ties keep the earlier direction, the one nearer -180.
        if ( speed > best_speed )
        {
            best_speed = speed;
            best_dir = dir.degree();
        }
    }

    // best_speed stays at -1 only when every direction was dropped, by heading backward or by a
    // blocking opponent.
    if ( best_speed < 0.0 )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_tackle: failed executeV12. max_speed=%.2f",
                                best_speed );
        return false;
    }

    s_v12.dir = best_dir;
    s_v12.found = true;

    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/bhv_basic_tackle: executeV12() angle=%.0f", best_dir );
    agent->debugClient().addMessage( "BasicTackle%.0f", best_dir );

    const bool tackled = agent->doTackle( ( AngleDeg( best_dir ) - body ).degree(), false );
    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    return tackled;
}

bool
Bhv_BasicTackle::executeV14( dova::PlayerAgent * agent,
                             const bool use_foul )
{
    const dova::WorldModel & wm = agent->world();

    // The generator first fills its candidates from this world model; bestCandidate reads the
    // result of that run.
    TackleCandidateGenerator::instance().generate( wm );
    const TackleCandidateGenerator::Candidate & best = TackleCandidateGenerator::instance().bestCandidate();

    const Vector2D ball_next = wm.ball().pos() + best.ball_vel_;

    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/bhv_basic_tackle: (executeV14) %s angle=%.0f resultVel=(%.2f %.2f) ballNext=(%.2f %.2f)",
                            use_foul ? "foul" : "tackle",
                            best.tackle_angle_.degree(),
                            best.ball_vel_.x, best.ball_vel_.y,
                            ball_next.x, ball_next.y );
    agent->debugClient().addMessage( "Basic%s%.0f",
                                     use_foul ? "Foul" : "Tackle",
                                     best.tackle_angle_.degree() );

    // The candidate's absolute angle is made relative to the body for doTackle; use_foul turns the
    // same command into a foul.
    const bool tackled = agent->doTackle( ( best.tackle_angle_ - wm.self().body() ).degree(), use_foul );
    // The neck looks at where the ball will be next cycle after the chosen tackle.
    agent->setNeckAction( new dova::Neck_TurnToPoint( ball_next ) );
    return tackled;
}

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( &Bhv_BasicTackle::resetState );
