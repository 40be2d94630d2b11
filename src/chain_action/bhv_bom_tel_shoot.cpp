// Bhv_BomTelShoot: chooses the shot of the ball holder before anything else is decided
#include "chain_action/bhv_bom_tel_shoot.h"

#include "bhv_vq_shoot.h"
#include "chain_action/bhv_shoot2009.h"
#include "chain_action/bhv_strict_check_shoot.h"
#include "chain_action/bhv_zemph_shoot.h"

#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

namespace {

//! the ellipse of the close shots around the goal mouth
constexpr double CLOSE_MEASURE = 20.0;
//! the larger ellipse of the penalty kicks
constexpr double PENALTY_MEASURE = 40.0;
//! from this cycle on the side-of-the-goalie shot joins the close shots
constexpr long LATE_CYCLE = 3000;

bool
shoot( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // the sum of the distances to two points 6 m either side of the goal centre
    const dova::Vector2D self_pos = wm.self().pos();
    const double measure = std::fabs( self_pos.dist( dova::Vector2D( 52.5, 6.0 ) )
                                      + self_pos.dist( dova::Vector2D( 52.5, -6.0 ) ) );

    if ( wm.gameMode().isPenaltyKickMode() )
    {
        if ( measure > PENALTY_MEASURE )
        {
            return false;
        }
        return Bhv_VQShoot().execute( agent )
               || Bhv_Shoot2009().execute( agent )
               || Bhv_Zemph_Shoot().execute( agent );
    }

    const bool close_in_play = ( wm.gameMode().type() == dova::GameMode::PlayOn
                                 && wm.time().stopped() == 0
                                 && measure <= CLOSE_MEASURE );

    if ( close_in_play
         && Bhv_VQShoot().execute( agent ) )
    {
        return true;
    }

    if ( close_in_play
         && wm.time().cycle() > LATE_CYCLE
         && Bhv_Zemph_Shoot().execute( agent ) )
    {
        return true;
    }

    if ( wm.gameMode().type() == dova::GameMode::IndirectFreeKick
         || wm.time().stopped() != 0 )
    {
        return false;
    }

    return Bhv_StrictCheckShoot().execute( agent );
}

}  // namespace

bool
Bhv_BomTelShoot::execute( dova::PlayerAgent * agent )
{
    if ( ! agent->world().self().isKickable() )
    {
        return false;
    }

    if ( ! shoot( agent ) )
    {
        return false;
    }

    // a dribble or pass of an earlier cycle does not run on after the shot
    agent->setIntention( nullptr );
    return true;
}
