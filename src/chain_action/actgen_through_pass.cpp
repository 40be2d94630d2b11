// ActGen_ThroughPass: the through passes as first actions of a chain
#include "actgen_through_pass.h"

#include "through_pass_generator.h"

#include <memory>

// Used by both the through pass and special pass generators; the courses are appended in their
// given order.
void
append_pass_courses( std::vector< ChainStep > * result,
                     const PredictState & state,
                     const std::vector< CooperativeAction::Ptr > & courses )
{
    for ( const CooperativeAction::Ptr & pass : courses )
    {
        // -1 means the course has no receiver, and it is skipped before the lookup.
        const int receiver = pass->targetPlayerUnum();
        // the state reports a number outside 1..11
        if ( receiver == -1
             || ! state.playerByUnum( receiver ) )
        {
            continue;
        }
        // The new state is the current one advanced by the course's duration, with the receiver
        // and the course's target point.
        result->emplace_back( pass,
                              std::make_shared< PredictState >( state,
                                                                pass->durationStep(),
                                                                receiver,
                                                                pass->targetPoint() ) );
    }
}

void
ActGen_ThroughPass::generate( std::vector< ChainStep > * result,
                              const PredictState & state,
                              const dova::WorldModel & wm,
                              const std::vector< ChainStep > & path ) const
{
    // Only the root state, before any step has been taken, gets through passes.
    if ( ! path.empty() )
    {
        return;
    }

    // One shared instance is rebuilt from wm on each call, so its courses follow the world model
    // and not the predicted state.
    ThroughPassGenerator & g = ThroughPassGenerator::instance();
    g.generate( wm );
    append_pass_courses( result, state, g.courses() );
}
