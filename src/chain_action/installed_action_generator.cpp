// -*-c++-*-
#include "installed_action_generator.h"

#include "actgen_max_action_chain_length_filter.h"
#include "actgen_range_action_chain_length_filter.h"
#include "composite_action_generator.h"

#include <memory>

namespace {

// A generator joins the composition at its slot below, wrapped in its
// filter, e.g.
//   add_first_action( *g, std::make_shared< ActGen_StrictCheckPass >() );
[[maybe_unused]] void
add_first_action( CompositeActionGenerator & composite,
                  const ActionGenerator::ConstPtr & generator )
{
    composite.addGenerator( std::make_shared< ActGen_MaxActionChainLengthFilter >( generator, 1 ) );
}

[[maybe_unused]] void
add_after_first_action( CompositeActionGenerator & composite,
                        const ActionGenerator::ConstPtr & generator )
{
    composite.addGenerator( std::make_shared< ActGen_RangeActionChainLengthFilter >( generator, 2, -1 ) );
}

}  // namespace

ActionGenerator::ConstPtr
make_installed_action_generator()
{
    const std::shared_ptr< CompositeActionGenerator > g = std::make_shared< CompositeActionGenerator >();

    // 1. shots, only after another action: ActGen_Shoot (add_after_first_action)
    // 2. ActGen_StrictCheckPass (add_first_action)
    // 3. ActGen_Cross (add_first_action)
    // 4. ActGen_ThroughPass (add_first_action)
    // 5. ActGen_ShortDribble (add_first_action)
    // 6. ActGen_SelfPass (add_first_action)

    return g;
}
