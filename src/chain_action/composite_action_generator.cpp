// CompositeActionGenerator: runs its generators in the order they were added
#include "composite_action_generator.h"

void
CompositeActionGenerator::addGenerator( const ActionGenerator::ConstPtr & generator )
{
    M_generators.push_back( generator );
}

// Passes the same result vector, state, world and path to every generator in the order they were
// added, so their steps are appended one after another; with no generators, result is left
// untouched.
void
CompositeActionGenerator::generate( std::vector< ChainStep > * result,
                                    const PredictState & state,
                                    const dova::WorldModel & wm,
                                    const std::vector< ChainStep > & path ) const
{
    for ( const ActionGenerator::ConstPtr & g : M_generators )
    {
        g->generate( result, state, wm, path );
    }
}
