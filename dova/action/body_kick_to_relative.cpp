// Body_KickToRelative: puts the ball at a place relative to the kicker's body
#include <dova/action/body_kick_to_relative.h>

#include <dova/action/body_stop_ball.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <cmath>
#include <iostream>
#include <vector>

namespace dova {

namespace {

const char * const FILE_PATH = "dova/action/body_kick_to_relative";

//! the kick rate for a ball at rel (pitch orientation) from the kicker
double
kick_rate_at( const WorldModel & wm,
              const double dist,
              const double dir_from_body )
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = wm.self().playerType();
    // The rate falls linearly by up to a quarter as the ball turns away from the body front (180
    // degrees off) and by up to a quarter as the gap between ball and body grows to the kickable
    // margin. A ball touching the body straight ahead gets the full kickPowerRate; one at the
    // margin's edge straight behind gets half of it.
    return T.kickPowerRate()
           * ( 1.0
               - 0.25 * std::fabs( AngleDeg::normalize( dir_from_body ) ) / 180.0
               - 0.25 * ( dist - SP.ballSize() - T.playerSize() ) / T.kickableMargin() );
}

double
kick_rate_at( const WorldModel & wm,
              const Vector2D & rel )
{
    // rel is in pitch orientation, so the body angle is subtracted to get the direction relative
    // to the body.
    return kick_rate_at( wm, rel.length(), ( rel.angle() - wm.self().body() ).degree() );
}

}  // namespace

bool
Body_KickToRelative::searchSubTargets( const WorldModel & wm,
                                       const bool reverse,
                                       Vector2D * first_accel ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = wm.self().playerType();

    // Sub-targets lie halfway into the kickable margin outside the body, where the kick rate is
    // still fair.
    const double sub_radius = 0.5 * T.kickableMargin() + T.playerSize();

    std::vector< Vector2D > points;
    points.reserve( 5 );
    // Every point is relative to the self. The start uses the seen relative position when it is
    // fresh this cycle, else the difference of the estimated positions.
    points.push_back( wm.ball().rposCount() == 0
                          ? wm.ball().rpos()
                          : wm.ball().pos() - wm.self().pos() );
    // The target is turned from body-relative to pitch orientation, so that all points share one
    // frame.
    points.push_back( Vector2D::fromPolar( M_target_dist,
                                           ( wm.self().body() + M_target_angle ).degree() ) );

    Vector2D ball_vel;
    // Each pass simulates the whole list from the ball. On the first step that one kick cannot
    // make, a sub-target is inserted before it and the list is simulated again. The loop ends when
    // every step works, when the gap to split is under 2 degrees, or when the list grows past 4
    // points.
    for ( ;; )
    {
        // simulate the list from its first point
        Vector2D cur = points.front();
        ball_vel = wm.ball().vel();
        Vector2D self_vel = wm.self().vel();
        std::size_t failed = 0;

        for ( std::size_t i = 1; i < points.size(); ++i )
        {
            const Vector2D & next = points[i];
            // After the kick the ball sits at cur plus ball_vel plus accel, while the self moves
            // by self_vel. Asking that this equal next gives the acceleration.
            const Vector2D accel = next + self_vel - cur - ball_vel;
            // The limit is the kick rate at the ball's current place times max power; the place
            // changes each step, and so does the limit.
            if ( accel.length() > kick_rate_at( wm, cur ) * SP.maxPower() )
            {
                failed = i;
                break;
            }
            // Both velocities decay as if the self only kicks and never dashes in between.
            ball_vel = ( ball_vel + accel ) * SP.ballDecay();
            self_vel *= T.playerDecay();
            cur = next;
        }

        // failed stays 0 only when every step passed, because the step loop starts at index 1.
        if ( failed == 0 )
        {
            break;
        }

        // insert a point on the arc between cur and the point it cannot reach
        const Vector2D & unreachable = points[failed];
        // The new point bisects the angle between cur and the unreachable point. For cur at 0
        // degrees and the unreachable point at 90, the sub-target lies at 45 degrees on the
        // sub_radius circle.
        const AngleDeg u = cur.angle();
        const double w = ( unreachable.angle() - u ).degree();
        if ( std::fabs( w ) < 2.0 )
        {
            return false;
        }

        AngleDeg x = u + w * 0.5;
        // With reverse set, only the first insertion, made while the list holds just its 2 ends,
        // goes the other way round (225 instead of 45 in the example above); later insertions
        // bisect normally.
        if ( reverse && points.size() == 2 )
        {
            x += 180.0;
        }

        points.insert( points.begin() + failed,
                       Vector2D::fromPolar( sub_radius, x.degree() ) );
        // Two ends plus at most 2 sub-targets are allowed; needing a third means failure.
        if ( points.size() > 4 )
        {
            return false;
        }
    }

    const int n_sub = static_cast< int >( points.size() ) - 2;
    if ( ! M_stop )
    {
        debugLog.addText( Logger::ACTION,
                          "%s:%d: success to search rotate kick. subtarget size = %d",
                          FILE_PATH, 241, n_sub );
    }
    else
    {
        // every step works but the ball may arrive too fast to be stopped
        // there; then this way round gives up
        if ( kick_rate_at( wm, M_target_dist, M_target_angle ) * SP.maxPower()
             <= ball_vel.length() )
        {
            return false;
        }
        debugLog.addText( Logger::ACTION,
                          "%s:%d: success to search the stop kick. subtarget size =%d",
                          FILE_PATH, 230, n_sub );
    }

    // Only the first kick is returned; the later steps are searched again in their own cycles from
    // where the ball really is.
    if ( first_accel )
    {
        *first_accel = points[1] + wm.self().vel() - points[0] - wm.ball().vel();
    }
    return true;
}

bool
Body_KickToRelative::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    debugLog.addText( Logger::ACTION,
                      "%s:%d: Body_KickToRelative dist=%.2f  rel_angle=%.1f",
                      FILE_PATH, 61, M_target_dist, M_target_angle );

    if ( ! wm.self().isKickable() )
    {
        constexpr int NOT_BALL_KICKABLE_LINE = 66;
        std::cerr << FILE_PATH << ": " << NOT_BALL_KICKABLE_LINE
                  << " not ball kickable!" << std::endl;
        debugLog.addText( Logger::ACTION,
                          "%s:%d:  not kickable",
                          FILE_PATH, 71 );
        return false;
    }

    // When the ball already lies within 0.1 m and 4 degrees of the wanted place and must stop,
    // stopping it is all that is left.
    if ( M_stop
         && std::fabs( M_target_dist - wm.ball().distFromSelf() ) <= 0.1
         && std::fabs( AngleDeg::normalize( M_target_angle
                                            - ( wm.ball().angleFromSelf() - wm.self().body() ).degree() ) )
                < 4.0 )
    {
        debugLog.addText( Logger::ACTION,
                          "%s:%d: already there. stop ball",
                          FILE_PATH, 87 );
        return Body_StopBall().execute( agent );
    }

    Vector2D accel( 0.0, 0.0 );
    // The second search runs only when the first fails; if both fail the ball is stopped.
    if ( ! searchSubTargets( wm, false, &accel )
         && ! searchSubTargets( wm, true, &accel ) )
    {
        debugLog.addText( Logger::ACTION,
                          "%s:%d: failed. stop.",
                          FILE_PATH, 101 );
        return Body_StopBall().execute( agent );
    }

    debugLog.addText( Logger::ACTION,
                      "%s:%d: accel=(%.2f, %.2f)polar(%.2f %.1f) ball-dist= %f, enable-acc-r=%f",
                      FILE_PATH, 110,
                      accel.x, accel.y, accel.length(), accel.angle().degree(),
                      wm.ball().distFromSelf(),
                      wm.self().kickRate() * SP.maxPower() );

    // A near-zero acceleration registers a turn of 0 so that the cycle still has a command, and
    // the action reports false.
    if ( accel.length() < 0.02 )
    {
        debugLog.addText( Logger::ACTION,
                          "%s:%d: accell is very small. not needed to kick.",
                          FILE_PATH, 119 );
        agent->doTurn( 0.0 );
        return false;
    }

    // Power is the acceleration over the current kick rate, and the direction is taken relative to
    // the body.
    return agent->doKick( accel.length() / wm.self().kickRate(),
                          accel.angle() - wm.self().body() );
}

}  // namespace dova
