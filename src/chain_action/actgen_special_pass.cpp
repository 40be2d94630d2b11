// ActGen_SpecialPass: the special passes as first actions of a chain
#include "actgen_special_pass.h"

#include "actgen_through_pass.h"
#include "special_pass_generator.h"

void
ActGen_SpecialPass::generate( std::vector< ChainStep > * result,
                              const PredictState & state,
                              const dova::WorldModel & wm,
                              const std::vector< ChainStep > & path ) const
{
    if ( ! path.empty() )
    {
        return;
    }

    SpecialPassGenerator & g = SpecialPassGenerator::instance();
    g.generate( wm );
    append_pass_courses( result, state, g.courses() );
}
