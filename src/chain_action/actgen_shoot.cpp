// ActGen_Shoot: a shot at their goal centre by the state's ball holder, when open
#include "actgen_shoot.h"

#include "field_analyzer.h"
#include "shoot.h"

#include <dova/common/server_param.h>
#include <dova/player/player_predicate.h>
#include <dova/player/world_model.h>

#include <memory>

void
ActGen_Shoot::generate( std::vector< ChainStep > * result,
                        const PredictState & state,
                        const dova::WorldModel & wm,
                        const std::vector< ChainStep > & ) const
{
    // a state without a holder has nobody to shoot
    if ( state.ballHolderUnum() < 1 || 11 < state.ballHolderUnum() )
    {
        return;
    }
    const dova::AbstractPlayerObject * holder = state.playerByUnum( state.ballHolderUnum() );
    // No shot is made for a missing holder, one whose posCount exceeds 10, or a ghost.
    if ( ! holder
         || holder->posCount() > 10
         || holder->isGhost() )
    {
        return;
    }

    // The set includes unknown players, so an unidentified player can also block the shot.
    const PredictState::AbstractPlayerCont opponents
        = state.getPlayers( new dova::OpponentOrUnknownPlayerPredicate( wm.ourSide() ) );
    // The first argument tells the analyzer whether the holder is the self; 10 is passed as given.
    if ( ! FieldAnalyzer::canShootFrom( holder->unum() == wm.self().unum(),
                                        holder->pos(), opponents, 10 ) )
    {
        return;
    }

    const dova::Vector2D goal( dova::ServerParam::pitchHalfLength(), 0.0 );
    // The cycle count is truncated to whole cycles. From 30 m out it is 20, from 16.5 m it is 11,
    // and a holder at the goal centre gives 0.
    const int step = static_cast< int >( holder->pos().dist( goal ) / 1.5 );

    // The shot is kicked at the maximum ball speed. The next state is the current one advanced by
    // step cycles, with the ball at the goal point.
    result->emplace_back( std::make_shared< dova::Shoot >( holder->unum(), goal,
                                                           dova::ServerParam::instance().ballSpeedMax(),
                                                           step, 1, "shoot" ),
                          std::make_shared< PredictState >( state, step, goal ) );
}
