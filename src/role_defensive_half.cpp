// RoleDefensiveHalf: the defensive midfielder's play-on: tackles by the ball's area
#include "role_defensive_half.h"

#include "bhv_attacker_offensive_move.h"
#include "bhv_basic_move.h"
#include "bhv_basic_tackle.h"
#include "field_role_scheme.h"
#include "strategy.h"

#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

bool
RoleDefensiveHalf::execute( dova::PlayerAgent * agent )
{
    if ( field_role_plays_ball( agent->world() ) )
    {
        doKick( agent );
    }
    else
    {
        doMove( agent );
    }
    return true;
}

void
RoleDefensiveHalf::doKick( dova::PlayerAgent * agent )
{
    field_role_kick( agent );
}

void
RoleDefensiveHalf::doMove( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::Vector2D & ball = wm.ball().pos();

    // with an opponent on the ball, tackle more readily the nearer it is to
    // our goal; one tackle rule a cycle
    bool try_default_tackle = true;
    if ( wm.existKickableOpponent() )
    {
        if ( ball.x < -30.0 && std::fabs( ball.y ) < 20.0 )
        {
            if ( Bhv_BasicTackle( 0.7, 0.55, 0.65, 80.0 ).execute( agent ) ) return;
            try_default_tackle = false;
        }
        else if ( ball.x < -10.0 )
        {
            if ( Bhv_BasicTackle( 0.6, 0.55, 0.65, 80.0 ).execute( agent ) ) return;
            try_default_tackle = false;
        }
    }
    if ( try_default_tackle
         && Bhv_BasicTackle( 0.51, 0.55, 0.65, 80.0 ).execute( agent ) )
    {
        return;
    }

    const dova::Vector2D home = Strategy::instance().homePosition( wm.self().unum() );
    if ( home.x > 30.0 && std::fabs( home.y ) < 7.0 )
    {
        // placed in front of their goal: run like a forward, without the
        // forwards' extended run
        Bhv_AttackerOffensiveMove( home, false ).execute( agent );
    }
    else
    {
        Bhv_BasicMove().execute( agent );
    }
}
