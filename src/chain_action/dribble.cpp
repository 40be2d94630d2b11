// Dribble: the chain action that carries the ball (self passes too)
#include "dribble.h"

namespace dova {

// The duration passed to the base action is the sum of kicks, turns and dashes; for example, 1
// kick, 0 turns and 3 dashes give 4.
Dribble::Dribble( const int unum,
                  const Vector2D & target_point,
                  const double & first_ball_speed,
                  const int kick_count,
                  const int turn_count,
                  const int dash_count,
                  const char * description )
    : CooperativeAction( CooperativeAction::Dribble, unum, target_point,
                         kick_count + turn_count + dash_count, description )
{
    // The carrier is also the target player, so the same unum is both the one who acts and the one
    // who ends up with the ball.
    setTargetPlayerUnum( unum );
    setFirstBallSpeed( first_ball_speed );
    setKickCount( kick_count );
    setTurnCount( turn_count );
    setDashCount( dash_count );
    setFinalAction( false );
}

}  // namespace dova
