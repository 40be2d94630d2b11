// ChainTrial: one chain search over a test composition of action generators
#ifndef DOVA_TESTS_SUPPORT_CHAIN_TRIAL_H
#define DOVA_TESTS_SUPPORT_CHAIN_TRIAL_H

#include "chain_action/action_generator.h"

#include <string>
#include <vector>

namespace dova {
class WorldModel;
}

namespace dova_test {

//! what one chain search did with the candidates of its generators
struct ChainTrial {
    //! every chain the evaluator scored, its actions' descriptions joined by '>'
    std::vector< std::string > scored;
    //! the descriptions of the best chain's actions
    std::vector< std::string > best;

    //! how many scored chains begin with an action of that description
    int firstActions( const std::string & description ) const;
};

/*!
  \brief searches chains of up to max_length actions from the world with
  the installed evaluator, the given generators composed in their order
 */
ChainTrial run_chain_search( const dova::WorldModel & wm,
                             const std::vector< ActionGenerator::ConstPtr > & generators,
                             const unsigned long max_length = 2 );

}  // namespace dova_test

#endif
