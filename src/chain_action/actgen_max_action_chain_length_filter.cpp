// ActGen_MaxActionChainLengthFilter: runs its generator only on short paths
#include "actgen_max_action_chain_length_filter.h"

ActGen_MaxActionChainLengthFilter::ActGen_MaxActionChainLengthFilter( const ActionGenerator::ConstPtr & generator,
                                                                      const unsigned int max_len )
    : M_generator( generator ),
      M_max( max_len )
{
}

void
ActGen_MaxActionChainLengthFilter::generate( std::vector< ChainStep > * result,
                                             const PredictState & state,
                                             const dova::WorldModel & wm,
                                             const std::vector< ChainStep > & path ) const
{
    // A path of n steps reaches the generator only while n is below M_max. With M_max 3, paths of
    // 0, 1 and 2 steps are expanded and chains stop at 3 steps. M_max 0 blocks every call.
    if ( path.size() >= M_max )
    {
        return;
    }
    // Arguments pass through unchanged, and result is neither read nor cleared here.
    M_generator->generate( result, state, wm, path );
}
