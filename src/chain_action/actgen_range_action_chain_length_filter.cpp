// ActGen_RangeActionChainLengthFilter: runs its generator on chain lengths in a range
#include "actgen_range_action_chain_length_filter.h"

ActGen_RangeActionChainLengthFilter::ActGen_RangeActionChainLengthFilter( const ActionGenerator::ConstPtr & generator,
                                                                          const int min_len,
                                                                          const int max_len )
    : M_generator( generator ),
      M_min( min_len ),
      M_max( max_len )
{
}

void
ActGen_RangeActionChainLengthFilter::generate( std::vector< ChainStep > * result,
                                               const PredictState & state,
                                               const dova::WorldModel & wm,
                                               const std::vector< ChainStep > & path ) const
{
    // The size is cast to int so it compares with the signed bounds and the -1 sentinel.
    const int n = static_cast< int >( path.size() );
    // Example with M_min 2 and M_max 3: n 0 is skipped because 1 < 2, n 1 and 2 run, and n 3 is
    // skipped. M_max -1 lifts only the upper bound; M_min still applies.
    if ( n + 1 < M_min
         || ( M_max != -1 && n >= M_max ) )
    {
        return;
    }
    M_generator->generate( result, state, wm, path );
}
