// The generator the player installs in the chain search every decision
#include "installed_action_generator.h"

#include "actgen_cross.h"
#include "actgen_max_action_chain_length_filter.h"
#include "actgen_range_action_chain_length_filter.h"
#include "actgen_self_pass.h"
#include "actgen_shoot.h"
#include "actgen_short_dribble.h"
#include "actgen_strict_check_pass.h"
#include "actgen_through_pass.h"
#include "composite_action_generator.h"

#include <memory>

namespace {

// The length-1 filter limits this generator to producing the chain's first action only.
void
add_first_action( CompositeActionGenerator & composite,
                  const ActionGenerator::ConstPtr & generator )
{
    composite.addGenerator( std::make_shared< ActGen_MaxActionChainLengthFilter >( generator, 1 ) );
}

void
add_after_first_action( CompositeActionGenerator & composite,
                        const ActionGenerator::ConstPtr & generator )
{
    // The range starts at 2, so this generator only ever extends a chain that already has an
    // action. The -1 is passed as the upper bound.
    composite.addGenerator( std::make_shared< ActGen_RangeActionChainLengthFilter >( generator, 2, -1 ) );
}

}  // namespace

ActionGenerator::ConstPtr
make_installed_action_generator()
{
    // Generators are added, and so offered to the search, in this order. Only the shot is added
    // with the after-first-action filter.
    const std::shared_ptr< CompositeActionGenerator > g = std::make_shared< CompositeActionGenerator >();

    add_after_first_action( *g, std::make_shared< ActGen_Shoot >() );
    add_first_action( *g, std::make_shared< ActGen_StrictCheckPass >() );
    add_first_action( *g, std::make_shared< ActGen_Cross >() );
    add_first_action( *g, std::make_shared< ActGen_ThroughPass >() );
    add_first_action( *g, std::make_shared< ActGen_ShortDribble >() );
    add_first_action( *g, std::make_shared< ActGen_SelfPass >() );

    return g;
}
