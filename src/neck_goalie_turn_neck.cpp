// Neck_GoalieTurnNeck: the goalie's neck, at the centre spot, scanning or on the ball
#include "neck_goalie_turn_neck.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

bool
Neck_GoalieTurnNeck::execute( dova::PlayerAgent * agent )
{
    const dova::BallObject & ball = agent->world().ball();

    if ( ball.pos().x > 0.0 )
    {
        return dova::Neck_TurnToPoint( dova::Vector2D( 0.0, 0.0 ) ).execute( agent );
    }

    // a wide ball seen just now can wait a cycle: look around meanwhile
    if ( ball.posCount() == 0
         && std::fabs( ball.pos().y ) > 15.0 )
    {
        return dova::Neck_ScanField().execute( agent );
    }

    return dova::Neck_TurnToBall().execute( agent );
}
