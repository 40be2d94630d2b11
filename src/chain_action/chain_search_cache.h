// ChainSearchCache: the process-wide holder of the cycle's chain search
#ifndef CHAIN_ACTION_CHAIN_SEARCH_CACHE_H
#define CHAIN_ACTION_CHAIN_SEARCH_CACHE_H

#include "action_chain_graph.h"
#include "action_generator.h"
#include "field_evaluator.h"

#include <dova/common/game_time.h>

#include <memory>

namespace dova {
class WorldModel;
}

/*!
  \brief the process-wide holder of the cycle's chain search: the installed
  evaluator and generator, and the graph of the last search, which the
  behaviours of the cycle read.

  update searches at most once per game time for the same installed
  objects. Before the first search the graph is an unsearched one whose
  best chain is a "defaultHold" of an unknown player, so readers always
  find a chain.
 */
class ChainSearchCache {
private:
    ActionChainGraph::Ptr M_graph;
    FieldEvaluator::ConstPtr M_field_evaluator;
    ActionGenerator::ConstPtr M_action_generator;

    // what the last search ran with; kept alive until the next one
    dova::GameTime M_last_search_time;
    FieldEvaluator::ConstPtr M_last_field_evaluator;
    ActionGenerator::ConstPtr M_last_action_generator;

    ChainSearchCache();

public:
    ChainSearchCache( const ChainSearchCache & ) = delete;
    ChainSearchCache & operator=( const ChainSearchCache & ) = delete;

    static ChainSearchCache & instance();
    static const ChainSearchCache & constInstance() { return instance(); }

    void setFieldEvaluator( const FieldEvaluator::ConstPtr & evaluator ) { M_field_evaluator = evaluator; }
    void setActionGenerator( const ActionGenerator::ConstPtr & generator ) { M_action_generator = generator; }

    FieldEvaluator::ConstPtr fieldEvaluator() const { return M_field_evaluator; }
    ActionGenerator::ConstPtr actionGenerator() const { return M_action_generator; }

    /*!
      \brief back to the state before the first search: the unsearched
      graph, nothing installed, no search time (a process that starts over)
     */
    void clear();

    //! a new search unless this game time was searched with the same objects
    void update( const dova::WorldModel & wm );

    const ActionChainGraph & graph() const { return *M_graph; }
};

#endif
