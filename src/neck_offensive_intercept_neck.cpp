// Neck_OffensiveInterceptNeck: the neck while intercepting in attack
#include "neck_offensive_intercept_neck.h"

#include "chain_action/shoot_course_generator.h"
#include "neck_default_intercept_neck.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_turn_to_ball_and_player.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/neck_turn_to_goalie_or_scan.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/action/view_synch.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/debug_client.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/view_mode.h>
#include <dova/player/world_model.h>

#include <cmath>
#include <memory>

using dova::Vector2D;

// Order of steps: a kickable opponent ends it early; otherwise a view width is chosen, then the
// shoot point is tried, then a neck is chosen, and both go to Neck_DefaultInterceptNeck, whose
// receiver look can still take over.
bool
Neck_OffensiveInterceptNeck::execute( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::ActionEffector & effector = agent->effector();

    // Both checks are needed because fastestOpponent can be null.
    if ( wm.existKickableOpponent()
         && wm.interceptTable().fastestOpponent() )
    {
        dova::Neck_TurnToBallAndPlayer( wm.interceptTable().fastestOpponent(), 0 ).execute( agent );
        return true;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const dova::ViewWidth next_width = effector.queuedNextViewWidth();
    const Vector2D next_self = effector.queuedNextSelfPos();
    const Vector2D next_ball = effector.queuedNextBallPos();
    const double ball_dist = next_self.dist( next_ball );
    // Degrees by which the next ball's direction from the next body exceeds the neck limit;
    // positive means the neck alone cannot centre it and the view's half-width must cover the
    // rest. E.g. ball at 120 degrees with a 90 degree limit gives 30.
    const double beyond_neck = std::fabs( ( ( next_ball - next_self ).angle() - effector.queuedNextSelfBody() ).degree() )
                               - SP.maxNeckAng();
    // Ball speed after five cycles of decay; e.g. speed 2.0 with decay 0.94 gives about 1.47.
    // Compared with the kickable area to judge whether the ball will be easy to trap.
    const double trap_speed = wm.ball().vel().length() * std::pow( SP.ballDecay(), 5 );
    const double kickable_area = wm.self().playerType().kickableArea();

    // Within the visible distance less 0.5 the ball is sensed without being looked at.
    const bool near = ( ball_dist < SP.visibleDistance() - 0.5 );
    bool contested = false;
    if ( near )
    {
        // An opponent reaching within 1 cycle already contests the ball.
        if ( opp_min <= 1 )
        {
            contested = true;
        }
        else
        {
            const dova::PlayerObject * opp = dova::WorldModel::findNearestPlayer( next_ball, wm.opponentsFromSelf(), 10 );
            // When the opponent's type is unknown the default kickable area stands in.
            const double opp_kickable_area = ( opp && opp->playerTypePtr()
                                                   ? opp->playerTypePtr()->kickableArea()
                                                   : SP.defaultKickableArea() );
            // Contested when that opponent's next position is within its kickable area plus 0.3 of
            // the next ball.
            if ( opp
                 && ( opp->pos() + opp->vel() ).dist( next_ball ) < opp_kickable_area + 0.3 )
            {
                contested = true;
            }
        }
    }
    // near_safe lets the view ladder below skip its ball-check widening.
    const bool near_safe = ( near && ! contested );

    std::unique_ptr< dova::ViewAction > view;
    const double normal_half = dova::ViewWidth::viewAngle( dova::ViewWidth::NORMAL ) * 0.5;
    const double narrow_half = dova::ViewWidth::viewAngle( dova::ViewWidth::NARROW ) * 0.5;
    // The first matching branch wins: the 4 and 3 cycle cases widen when the ball is fresh or
    // slow, the next two widen when the ball lies beyond the neck's reach, then the width grows
    // with the reach cycle; 7 to 10 cycles leaves view null so the width is kept.
    if ( opp_min > 2 && self_min == 4
         && ( wm.ball().seenPosCount() == 0 || trap_speed < kickable_area ) )
    {
        view.reset( new dova::View_Wide() );
    }
    else if ( self_min == 3 && opp_min >= 2
              && ( wm.ball().seenPosCount() <= 1 || trap_speed < kickable_area ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/neck_offensive_intercept_neck: set normal. trap_ball_speed=%.3f", trap_speed );
        view.reset( new dova::View_Normal() );
    }
    else if ( ! near_safe && self_min > 3 && beyond_neck > normal_half - 3.0 )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/neck_offensive_intercept_neck: set wide for ball check" );
        view.reset( new dova::View_Wide() );
    }
    else if ( ! near_safe && self_min > 2 && beyond_neck > narrow_half - 3.0 )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/neck_offensive_intercept_neck: set normal for ball check" );
        view.reset( new dova::View_Normal() );
    }
    else if ( self_min > 15 )
    {
        dova::debugLog.addText( dova::Logger::TEAM, "src/neck_offensive_intercept_neck: set wide (2)" );
        view.reset( new dova::View_Wide() );
    }
    else if ( self_min > 10 )
    {
        dova::debugLog.addText( dova::Logger::TEAM, "src/neck_offensive_intercept_neck: set normal (2)" );
        view.reset( new dova::View_Normal() );
    }
    else if ( self_min > 6 )
    {
        // keep the width
    }
    else
    {
        dova::debugLog.addText( dova::Logger::TEAM, "src/neck_offensive_intercept_neck: set synch" );
        view.reset( new dova::View_Synch() );
    }

    // When the shoot point look happens, the chosen view is dropped with the unique_ptr and never
    // executed.
    if ( doTurnToShootPoint( agent ) )
    {
        return true;
    }

    // neck, like the released view, is handed to Neck_DefaultInterceptNeck, which owns and deletes
    // both.
    dova::NeckAction * neck = nullptr;
    // At 5 cycles a ball still faster than 1.7 times the kickable area is watched directly; e.g.
    // kickable area 0.7 gives a threshold of 1.19.
    if ( self_min == 5
         && trap_speed > kickable_area * 1.7 )
    {
        agent->debugClient().addMessage( "OffenseNeck:ForceBall" );
        dova::debugLog.addText( dova::Logger::TEAM, "src/neck_offensive_intercept_neck: look ball" );
        neck = new dova::Neck_TurnToBall();
    }
    else
    {
        enum Look {
            GOALIE,
            BALL,
            TEAMMATE
        };
        Look look = TEAMMATE;
        // A next ball in front of their goal (x over 34, |y| under 17) gives a chance to look at
        // their goalie.
        if ( next_ball.x > 34.0
             && std::fabs( next_ball.y ) < 17.0 )
        {
            // Near and uncontested: goalie; ball unseen for over 1 cycle: ball; contested:
            // teammate; otherwise goalie.
            look = ( near_safe                  ? GOALIE
                     : wm.ball().posCount() > 1 ? BALL
                     : contested                ? TEAMMATE
                                                : GOALIE );
        }
        else
        {
            look = ( wm.ball().posCount() > 1 ? BALL : TEAMMATE );
        }

        switch ( look )
        {
        case GOALIE:
        {
            // The count threshold is -1 when the next ball is within 13.0 of the goal centre, past
            // x 45.5 and more than 3.0 wide of the goal mouth; otherwise 0.
            const int count_thr = ( next_ball.dist( Vector2D( 52.5, 0.0 ) ) < 13.0
                                            && next_ball.x > 45.5
                                            && std::fabs( next_ball.y ) > SP.goalWidth() * 0.5 + 3.0
                                        ? -1
                                        : 0 );
            agent->debugClient().addMessage( "OffenseNeck:Goalie" );
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/neck_offensive_intercept_neck: default neck: goalie or scan. count_thr=%d",
                                    count_thr );
            neck = new dova::Neck_TurnToGoalieOrScan( count_thr );
        }
        break;
        case BALL:
        {
            agent->debugClient().addMessage( "OffenseNeck:Ball" );
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/neck_offensive_intercept_neck: default neck: ball or scan" );
            // The threshold is -1 when the self reaches within 5 cycles and the ball was last seen
            // 2 or more cycles ago, with a normal or wide next view or a velocity seen 2 or more
            // cycles ago.
            const int count_thr = ( self_min <= 5
                                            && wm.ball().seenPosCount() >= 2
                                            && ( next_width.type() == dova::ViewWidth::WIDE
                                                 || next_width.type() == dova::ViewWidth::NORMAL
                                                 || wm.ball().seenVelCount() >= 2 )
                                        ? -1
                                        : 0 );
            neck = new dova::Neck_TurnToBallOrScan( count_thr );
        }
        break;
        case TEAMMATE:
            agent->debugClient().addMessage( "OffenseNeck:Teammate" );
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/neck_offensive_intercept_neck: default neck: low conf teammate" );
            neck = new dova::Neck_TurnToLowConfTeammate();
            break;
        }
    }

    // its receiver look comes first; then the chosen view and neck
    Neck_DefaultInterceptNeck( view.release(), neck ).execute( agent );
    return true;
}

bool
Neck_OffensiveInterceptNeck::doTurnToShootPoint( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // Only when the self gets the ball within 1 cycle.
    if ( wm.interceptTable().selfReachCycle() >= 2 )
    {
        return false;
    }

    // Courses are regenerated from the current world on every call, then read back.
    ShootCourseGenerator::instance().generate( wm );
    const ShootCourseGenerator::Cont & courses = ShootCourseGenerator::instance().courses();
    if ( courses.empty() )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/neck_offensive_intercept_neck: empty shoot candidate" );
        return false;
    }

    // Highest score_ wins; on a tie the earlier course is kept.
    const ShootCourse * best = &courses.front();
    for ( const ShootCourse & c : courses )
    {
        if ( c.score_ > best->score_ ) best = &c;
    }
    const Vector2D shoot_point = best->target_point_;

    // The effector decides whether the point can be brought into next cycle's view with a neck
    // turn; if not, the other neck choices go on.
    if ( ! agent->effector().queuedNextCanSeeWithTurnNeck( shoot_point, 10.0 ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/neck_offensive_intercept_neck: cannot look the shoot point(%.2f %.2f)",
                                shoot_point.x, shoot_point.y );
        return false;
    }

    // With a see this cycle, a point already inside the current view by more than 10 degrees needs
    // no look; e.g. a 60 degree view passes diff under 20.
    if ( wm.seeTime() == wm.time() )
    {
        const double width = dova::ViewWidth::viewAngle( wm.self().viewWidth() );
        const double diff = std::fabs( ( ( shoot_point - wm.self().pos() ).angle() - wm.self().face() ).degree() );
        if ( diff < width * 0.5 - 10.0 )
        {
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/neck_offensive_intercept_neck: already seen. width=%.1f, diff=%.1f. shoot point(%.2f %.2f)",
                                    width, diff, shoot_point.x, shoot_point.y );
            return false;
        }
    }

    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/neck_offensive_intercept_neck: turn_neck to the shoot point(%.2f %.2f)",
                            shoot_point.x, shoot_point.y );
    agent->debugClient().addMessage( "OffenseNeck:Shoot" );
    dova::Neck_TurnToPoint( shoot_point ).execute( agent );
    return true;
}
