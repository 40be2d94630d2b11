// Pass: the chain action that kicks the ball to a teammate
#include "pass.h"

namespace dova {

Pass::Pass( const int passer_unum,
            const int receiver_unum,
            const Vector2D & receive_point,
            const double & first_ball_speed,
            const int duration_step,
            const int kick_count,
            const bool final_action,
            const char * description )
    : CooperativeAction( CooperativeAction::Pass, passer_unum, receive_point, duration_step, description )
{
    setTargetPlayerUnum( receiver_unum );
    setFirstBallSpeed( first_ball_speed );
    setKickCount( kick_count );
    setFinalAction( final_action );
}

}  // namespace dova
