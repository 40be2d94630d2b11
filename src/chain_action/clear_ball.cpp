// ClearBall: the chain action that kicks the ball away
#include "clear_ball.h"

namespace dova {

ClearBall::ClearBall( const int unum,
                      const Vector2D & target_point,
                      const double & first_ball_speed,
                      const int duration_step,
                      const int kick_count,
                      const char * description )
    : CooperativeAction( CooperativeAction::Clear, unum, target_point, duration_step, description )
{
    setTargetPlayerUnum( unum );
    setFirstBallSpeed( first_ball_speed );
    setKickCount( kick_count );
    // A final action: no further action is chained after a clear.
    setFinalAction( true );
}

}  // namespace dova
