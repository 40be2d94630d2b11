// CompositeActionGenerator: runs its generators in the order they were added
#ifndef CHAIN_ACTION_COMPOSITE_ACTION_GENERATOR_H
#define CHAIN_ACTION_COMPOSITE_ACTION_GENERATOR_H

#include "action_generator.h"

#include <vector>

//! runs its generators in the order they were added
class CompositeActionGenerator
    : public ActionGenerator {
private:
    std::vector< ActionGenerator::ConstPtr > M_generators;

public:
    void addGenerator( const ActionGenerator::ConstPtr & generator );

    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override;
};

#endif
