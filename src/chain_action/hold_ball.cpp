// HoldBall: the chain action that keeps the ball
#include "hold_ball.h"

namespace dova {

HoldBall::HoldBall( const int unum,
                    const Vector2D & target_point,
                    const int duration_step,
                    const char * description )
    : CooperativeAction( CooperativeAction::Hold, unum, target_point, duration_step, description )
{
    setTargetPlayerUnum( unum );
    setFirstBallSpeed( 0.0 );
    setKickCount( 1 );
    setTurnCount( 0 );
    setDashCount( 0 );
    setFinalAction( false );
}

}  // namespace dova
