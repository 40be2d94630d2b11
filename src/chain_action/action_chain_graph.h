// ActionChainGraph: one chain search, best first, and its result
#ifndef CHAIN_ACTION_ACTION_CHAIN_GRAPH_H
#define CHAIN_ACTION_ACTION_CHAIN_GRAPH_H

#include "action_generator.h"
#include "field_evaluator.h"
#include "predict_state.h"

#include <memory>
#include <utility>
#include <vector>

namespace dova {
class WorldModel;
}

/*!
  \brief one chain search and its result: from a predicted copy of the
  current situation, chains are grown with the generator's candidates,
  each scored by the evaluator, the most promising expanded first.
 */
class ActionChainGraph {
public:
    typedef std::shared_ptr< ActionChainGraph > Ptr;
    typedef std::shared_ptr< const ActionChainGraph > ConstPtr;

    static const unsigned long DEFAULT_MAX_CHAIN_LENGTH;
    static const long DEFAULT_MAX_EVALUATE_LIMIT;

private:
    FieldEvaluator::ConstPtr M_evaluator;
    ActionGenerator::ConstPtr M_action_generator;
    unsigned long M_max_chain_length;
    long M_max_evaluate_limit;  //!< -1: no limit

    std::vector< ChainStep > M_best_chain;
    std::vector< ChainStep > M_best_dribble_chain;
    double M_best_evaluation;

    friend class ChainSearchCache;

public:
    ActionChainGraph( const FieldEvaluator::ConstPtr & evaluator,
                      const ActionGenerator::ConstPtr & generator,
                      const unsigned long max_chain_length,
                      const long max_evaluate_limit );

    /*!
      \brief the best-first search; the best chain is never empty after it
      (a one-cycle "defaultHold" when no chain beat the present situation).
     */
    void search( const dova::WorldModel & wm );

    const std::vector< ChainStep > & bestChain() const { return M_best_chain; }
    //! the best chain whose first action is a dribble and scored above 0
    const std::vector< ChainStep > & bestDribbleChain() const { return M_best_dribble_chain; }
    double bestEvaluation() const { return M_best_evaluation; }

    void searchBestFirst( const dova::WorldModel & wm,
                          long & n_evaluated );
    void searchDepthFirst( const dova::WorldModel & wm,
                           long & n_evaluated );

private:
    bool searchDepthFirstStep( const dova::WorldModel & wm,
                               const PredictState & state,
                               const std::vector< ChainStep > & path,
                               std::vector< ChainStep > * result,
                               double * result_evaluation,
                               long & n_evaluated,
                               const unsigned long max_chain_length,
                               const long max_evaluate_limit );

    //! the fallback chain: the self holds the ball where it is for a cycle
    void setDefaultHold( const dova::WorldModel & wm );
};

#endif
