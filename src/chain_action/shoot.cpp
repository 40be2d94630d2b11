// Shoot: the chain action that kicks at their goal
#include "shoot.h"

namespace dova {

// The shooter is also the target player, and no turns or dashes are planned. setFinalAction(true)
// marks the chain as ending with this kick, matching the rule that nothing follows a shot.
Shoot::Shoot( const int unum,
              const Vector2D & target_point,
              const double & first_ball_speed,
              const int duration_step,
              const int kick_count,
              const char * description )
    : CooperativeAction( CooperativeAction::Shoot, unum, target_point, duration_step, description )
{
    setTargetPlayerUnum( unum );
    setFirstBallSpeed( first_ball_speed );
    setKickCount( kick_count );
    setTurnCount( 0 );
    setDashCount( 0 );
    setFinalAction( true );
}

}  // namespace dova
