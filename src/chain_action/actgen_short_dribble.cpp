// ActGen_ShortDribble: the short dribbles as first actions of a chain
#include "actgen_short_dribble.h"

#include "short_dribble_course_generator.h"

#include <dova/common/game_mode.h>
#include <dova/player/world_model.h>

#include <memory>

void
ActGen_ShortDribble::generate( std::vector< ChainStep > * result,
                               const PredictState & state,
                               const dova::WorldModel & wm,
                               const std::vector< ChainStep > & path ) const
{
    // Only the root state, before any step has been taken, gets these dribbles.
    if ( ! path.empty() )
    {
        return;
    }

    // The mode is read from the state's world. Play-on and the penalty kick modes are the only
    // ones that go on.
    const dova::GameMode & mode = state.world().gameMode();
    if ( mode.type() != dova::GameMode::PlayOn
         && ! mode.isPenaltyKickMode() )
    {
        return;
    }

    // One shared instance is rebuilt from wm on each call, so its courses follow the world model
    // and not the predicted state.
    ShortDribbleCourseGenerator & g = ShortDribbleCourseGenerator::instance();
    g.generate( wm );

    for ( const CooperativeAction::Ptr & dribble : g.courses() )
    {
        // the state reports a number outside 1..11
        if ( ! state.playerByUnum( dribble->targetPlayerUnum() ) )
        {
            continue;
        }
        // Example: a course of 8 cycles gives a state 11 cycles on, with the dribble's target
        // player at its target point. The 3 extra cycles are added only here; the course's own
        // durationStep is unchanged.
        result->emplace_back( dribble,
                              std::make_shared< PredictState >( state,
                                                                dribble->durationStep() + 3,
                                                                dribble->targetPlayerUnum(),
                                                                dribble->targetPoint() ) );
    }
}
