// ActGen_Cross: the crosses as first actions of a chain
#include "actgen_cross.h"

#include "cross_generator.h"

#include <algorithm>
#include <memory>

void
ActGen_Cross::generate( std::vector< ChainStep > * result,
                        const PredictState & state,
                        const dova::WorldModel & wm,
                        const std::vector< ChainStep > & path ) const
{
    // Crosses are offered only as the first action of a chain.
    if ( ! path.empty() )
    {
        return;
    }

    CrossGenerator & g = CrossGenerator::instance();
    // The shared generator is rebuilt from the world model on each call before its courses are
    // read.
    g.generate( wm );

    for ( const CooperativeAction::Ptr & cross : g.courses() )
    {
        const int receiver = cross->targetPlayerUnum();
        // the state reports a number outside 1..11
        if ( receiver == -1
             || ! state.playerByUnum( receiver ) )
        {
            continue;
        }
        // The new state is moved on by the cross's duration less 3, at least 1: 10 cycles give 7,
        // 2 give 1.
        result->emplace_back( cross,
                              std::make_shared< PredictState >( state,
                                                                std::max( 1, cross->durationStep() - 3 ),
                                                                receiver,
                                                                cross->targetPoint() ) );
    }
}
