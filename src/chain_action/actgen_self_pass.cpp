// ActGen_SelfPass: the self passes as first actions of a chain
#include "actgen_self_pass.h"

#include "self_pass_generator.h"

#include <dova/common/game_mode.h>
#include <dova/player/world_model.h>

#include <memory>

void
ActGen_SelfPass::generate( std::vector< ChainStep > * result,
                           const PredictState & state,
                           const dova::WorldModel & wm,
                           const std::vector< ChainStep > & path ) const
{
    // Only the root state, before any step has been taken, gets self passes.
    if ( ! path.empty() )
    {
        return;
    }

    // The mode is read from the state's own world. Play-on and the penalty kick modes are the only
    // ones that go on.
    const dova::GameMode & mode = state.world().gameMode();
    if ( mode.type() != dova::GameMode::PlayOn
         && ! mode.isPenaltyKickMode() )
    {
        return;
    }

    // One shared instance is rebuilt from the world model on each call, so its courses follow wm
    // and not the predicted state.
    SelfPassGenerator & g = SelfPassGenerator::instance();
    g.generate( wm );

    for ( const CooperativeAction::Ptr & pass : g.courses() )
    {
        // the state reports a number outside 1..11
        if ( ! state.playerByUnum( pass->targetPlayerUnum() ) )
        {
            continue;
        }
        // Each kept course becomes a step whose predicted state is the current one moved on by the
        // course's duration, with its target player and target point.
        result->emplace_back( pass,
                              std::make_shared< PredictState >( state,
                                                                pass->durationStep(),
                                                                pass->targetPlayerUnum(),
                                                                pass->targetPoint() ) );
    }
}
