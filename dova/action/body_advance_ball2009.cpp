// Body_AdvanceBall2009: kicks the ball far ahead, toward the least crowded direction
#include <dova/action/body_advance_ball2009.h>

#include <dova/action/body_kick_one_step.h>
#include <dova/action/body_smart_kick.h>
#include <dova/common/game_time.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/line_2d.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace dova {

namespace {

// the advance angle is searched once per game time
GameTime s_advance_time( 0, 0 );
// The cached angle, valid only while s_advance_time equals the world time.
double s_advance_angle = 0.0;

//! where a 30 m circle round the ball meets the line y = line_y ahead of the ball; x 0 when it does not
double
reference_x( const Vector2D & ball,
             const double line_y )
{
    // For ball (10, 0) and line_y 29: dy is 29, sqrt(900 - 841) is about 7.68, so x is about
    // 17.68. For line_y -31, dy is 31 and x is 0.
    const double dy = std::fabs( line_y - ball.y );
    if ( dy >= 30.0 )
    {
        return 0.0;
    }
    // x is capped at 50 so the point stays on the field.
    return std::min( ball.x + std::sqrt( 30.0 * 30.0 - dy * dy ), 50.0 );
}

}  // namespace

// a process that starts over (the tests) forgets it
const ProcessReset s_process_reset( []()
                                    {
    s_advance_time = GameTime( 0, 0 );
    s_advance_angle = 0.0; } );

bool
Body_AdvanceBall2009::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    if ( ! wm.self().isKickable() )
    {
        constexpr int NOT_BALL_KICKABLE_LINE = 162;
        std::cerr << "dova/action/body_advance_ball2009"
                  << ": " << NOT_BALL_KICKABLE_LINE
                  << " not ball kickable!--Body_AdvanceBall2009" << std::endl;
        return false;
    }

    // Later calls in the same cycle reuse the cached angle and so kick the same way.
    if ( s_advance_time != wm.time() )
    {
        s_advance_angle = searchAdvanceAngle( wm );
        s_advance_time = wm.time();
    }

    // measured from the player, not from the ball
    const Vector2D target = wm.self().pos() + Vector2D::fromPolar( 30.0, s_advance_angle );

    // In play-on, when one kick can reach at most 2.1, a smart kick of up to three steps aims at
    // full speed and accepts 90% of it. In other modes, or when one kick is fast enough, a
    // one-step kick is used.
    if ( wm.gameMode().type() == GameMode::PlayOn )
    {
        const Vector2D one_kick_vel
            = Body_KickOneStep::maxFirstVelocity( ( target - wm.ball().pos() ).angle(),
                                                  wm.self().kickRate(),
                                                  wm.ball().vel() );
        if ( one_kick_vel.length() <= 2.1 )
        {
            return Body_SmartKick( target,
                                   SP.ballSpeedMax(),
                                   SP.ballSpeedMax() * 0.9,
                                   3 )
                .execute( agent );
        }
    }

    return Body_KickOneStep( target, SP.ballSpeedMax() ).execute( agent );
}

double
Body_AdvanceBall2009::searchAdvanceAngle( const WorldModel & wm )
{
    const double left_y = -31.0;
    const double right_y = 29.0;

    const Vector2D & ball = wm.ball().pos();
    const Vector2D & self_pos = wm.self().pos();

    // Each limit is the direction from the ball to the point where the 30 m circle meets its line,
    // clamped to within 65 degrees of straight ahead.
    const double left_limit
        = std::max( ( Vector2D( reference_x( ball, left_y ), left_y ) - ball ).angle().degree(), -65.0 );
    const double right_limit
        = std::min( ( Vector2D( reference_x( ball, right_y ), right_y ) - ball ).angle().degree(), 65.0 );
    // Crossed limits leave no range, so the kick goes straight ahead.
    if ( left_limit > right_limit )
    {
        return 0.0;
    }

    // Candidates about every 8 degrees: limits of -40 and 40 give 80 x 0.125 = 10 divisions, a
    // step of 8 and 11 angles. When divs is 0 only left_limit is tried.
    const int divs = static_cast< int >( std::rint( ( right_limit - left_limit ) * 0.125 ) );
    const double step = ( divs > 0 ? ( right_limit - left_limit ) / divs : 0.0 );

    double best_angle = 0.0;
    double best_score = 0.0;
    for ( int i = 0; i <= divs; ++i )
    {
        const double a = left_limit + step * i;
        const Vector2D unit = Vector2D::fromPolar( 1.0, a );
        const Line2D line( self_pos, AngleDeg( a ) );

        // Each opponent within 40 m of the ball and 30 degrees of the direction multiplies the
        // score by (d - 1.2) / e. With d = 5 and e = 10 the factor is 0.38. Anyone within 1.2 m of
        // the line sets the score to 0.
        double score = 1000.0;
        for ( const PlayerObject * p : wm.opponentsFromSelf() )
        {
            if ( p->distFromBall() > 40.0
                 || std::fabs( AngleDeg::normalize( p->angleFromSelf().degree() - a ) ) > 30.0 )
            {
                continue;
            }
            const double d = line.dist( p->pos() );
            // along the line to the foot of the perpendicular
            const double e = std::fabs( ( p->pos() - self_pos ).x * unit.x
                                        + ( p->pos() - self_pos ).y * unit.y );
            score *= std::max( d - 1.2, 0.0 ) / e;
        }

        // prefer directions seen recently
        score *= std::pow( 0.95, std::max( 0, wm.dirCount( AngleDeg( a ) ) - 3 ) );

        // A strict comparison from 0 means that if every score is 0, 0 degrees is returned; on
        // equal scores the earlier angle is kept.
        if ( score > best_score )
        {
            best_score = score;
            best_angle = a;
        }
    }

    return best_angle;
}

}  // namespace dova
