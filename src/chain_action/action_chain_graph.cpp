// ActionChainGraph: one chain search, best first, and its result
#include "action_chain_graph.h"

#include "hold_ball.h"

#include <dova/player/world_model.h>

#include <limits>

// By default a chain has at most four steps.
const unsigned long ActionChainGraph::DEFAULT_MAX_CHAIN_LENGTH = 4;
// By default the search stops after 500 evaluations, the root's own evaluation included.
const long ActionChainGraph::DEFAULT_MAX_EVALUATE_LIMIT = 500;

namespace {

// A path and its evaluator score; the score is the queue's key.
typedef std::pair< std::vector< ChainStep >, double > Candidate;

/*!
  \brief a max-heap on the value in an array. Which of equal values comes
  out first follows from these moves alone, so the search's choice among
  ties is the same on every library.
 */
class ChainQueue {
private:
    // Index 0 holds the highest score, and the children of slot i sit at 2i+1 and 2i+2.
    std::vector< Candidate > M_heap;

    // Moves smaller parents down into the hole until item fits in it.
    void siftUp( std::size_t hole,
                 Candidate && item )
    {
        while ( hole > 0 )
        {
            const std::size_t parent = ( hole - 1 ) / 2;
            // An equal parent stops the climb, so a later item with the same score stays below the
            // earlier one.
            if ( ! ( M_heap[parent].second < item.second ) )
            {
                break;
            }
            M_heap[hole] = std::move( M_heap[parent] );
            hole = parent;
        }
        M_heap[hole] = std::move( item );
    }

public:
    bool empty() const { return M_heap.empty(); }

    // The new empty slot at the end is the starting hole.
    void push( Candidate && item )
    {
        M_heap.emplace_back();
        siftUp( M_heap.size() - 1, std::move( item ) );
    }

    // Must not be called on an empty queue, because front() and back() would then be undefined.
    Candidate pop()
    {
        Candidate top = std::move( M_heap.front() );
        Candidate last = std::move( M_heap.back() );
        M_heap.pop_back();
        const std::size_t size = M_heap.size();
        // With a single element, top and last were the same slot. Returning here keeps the
        // moved-from last out of the heap.
        if ( size == 0 )
        {
            return top;
        }

        // the hole at the top goes down to a leaf along the larger children
        std::size_t hole = 0;
        for ( ;; )
        {
            const std::size_t left = 2 * hole + 1;
            if ( left >= size )
            {
                break;
            }
            // The right child is taken unless it is missing or strictly smaller, so when both
            // children are equal the right one moves up.
            std::size_t child = left + 1;
            if ( child >= size
                 || M_heap[child].second < M_heap[left].second )
            {
                child = left;
            }
            M_heap[hole] = std::move( M_heap[child] );
            hole = child;
        }
        // The former last element goes into the leaf hole and climbs back to its place, instead of
        // sinking down from the top.
        siftUp( hole, std::move( last ) );
        return top;
    }
};

}  // namespace

// The best score starts at the lowest double until a search sets it.
ActionChainGraph::ActionChainGraph( const FieldEvaluator::ConstPtr & evaluator,
                                    const ActionGenerator::ConstPtr & generator,
                                    const unsigned long max_chain_length,
                                    const long max_evaluate_limit )
    : M_evaluator( evaluator ),
      M_action_generator( generator ),
      M_max_chain_length( max_chain_length ),
      M_max_evaluate_limit( max_evaluate_limit ),
      M_best_chain(),
      M_best_dribble_chain(),
      M_best_evaluation( std::numeric_limits< double >::lowest() )
{
}

void
ActionChainGraph::search( const dova::WorldModel & wm )
{
    // The evaluation count is local and is not reported to the caller.
    long n_evaluated = 0;
    searchBestFirst( wm, n_evaluated );

    // An empty best chain means that no chain scored strictly above the root.
    if ( M_best_chain.empty() )
    {
        setDefaultHold( wm );
    }
}

void
ActionChainGraph::setDefaultHold( const dova::WorldModel & wm )
{
    // The hold is marked as a final action, so no chain grows beyond it.
    const auto hold = std::make_shared< dova::HoldBall >( wm.self().unum(), wm.ball().pos(), 1, "defaultHold" );
    hold->setFinalAction( true );
    const PredictState root( wm );
    // A single step whose state is the present situation one cycle later.
    M_best_chain.assign( 1, ChainStep( hold, std::make_shared< PredictState >( root, 1 ) ) );
}

void
ActionChainGraph::searchBestFirst( const dova::WorldModel & wm,
                                   long & n_evaluated )
{
    // Every result from any earlier search is cleared, so the outcome depends only on this world
    // model.
    M_best_chain.clear();
    M_best_dribble_chain.clear();
    n_evaluated = 0;
    M_best_evaluation = std::numeric_limits< double >::lowest();

    const PredictState::ConstPtr root = std::make_shared< PredictState >( wm );
    const std::vector< ChainStep > empty_path;
    // The root's own score is the bar to beat: a chain becomes best only by scoring strictly
    // higher.
    M_best_evaluation = ( *M_evaluator )( *root, empty_path );
    ++n_evaluated;

    ChainQueue queue;
    queue.push( Candidate( empty_path, M_best_evaluation ) );
    // The dribble bar starts at 0, not at the root's score.
    double best_dribble_evaluation = 0.0;

    // Reused across pops and cleared before each generator call.
    std::vector< ChainStep > candidates;
    while ( ! queue.empty() )
    {
        // The candidate is copied out of the queue, so path stays valid while the queue grows.
        const Candidate top = queue.pop();
        const std::vector< ChainStep > & path = top.first;
        // An empty path works from the root; any other path works from its last step's predicted
        // state.
        const PredictState & state = ( path.empty() ? *root : *path.back().state );

        // Such paths were already scored when they were pushed; here they are only left
        // unexpanded.
        if ( path.size() >= M_max_chain_length
             || ( ! path.empty() && path.back().action->isFinalAction() ) )
        {
            continue;
        }

        candidates.clear();
        M_action_generator->generate( &candidates, state, wm, path );

        for ( ChainStep & c : candidates )
        {
            std::vector< ChainStep > chain;
            chain.reserve( path.size() + 1 );
            chain = path;
            chain.push_back( std::move( c ) );

            // Each chain is scored on its last predicted state together with the whole chain.
            const double ev = ( *M_evaluator )( *chain.back().state, chain );
            ++n_evaluated;

            // The strict comparison keeps the earliest chain among equal scores.
            if ( ev > M_best_evaluation )
            {
                M_best_evaluation = ev;
                M_best_chain = chain;
            }

            // The chain is chosen by its first action's category, whatever steps follow.
            if ( chain.front().action->category() == CooperativeAction::Dribble
                 && ev > best_dribble_evaluation )
            {
                M_best_dribble_chain = chain;
                best_dribble_evaluation = ev;
            }

            // This check comes after the best chains are updated, so the chain that reaches the
            // limit can still win, and the rest of the queue is dropped. With a limit of 500, the
            // search ends at the 499th chain, since the root counts as the first evaluation.
            if ( M_max_evaluate_limit != -1
                 && n_evaluated >= M_max_evaluate_limit )
            {
                return;
            }

            queue.push( Candidate( std::move( chain ), ev ) );
        }
    }
}

// Unlike the best-first search, this leaves n_evaluated where the caller had it and never fills
// the dribble chain.
void
ActionChainGraph::searchDepthFirst( const dova::WorldModel & wm,
                                    long & n_evaluated )
{
    M_best_chain.clear();
    M_best_dribble_chain.clear();
    M_best_evaluation = std::numeric_limits< double >::lowest();

    const PredictState root( wm );
    double value = M_best_evaluation;
    // The result goes straight into the best chain. It may be the empty path when no chain beats
    // the root.
    searchDepthFirstStep( wm, root, std::vector< ChainStep >(), &M_best_chain, &value, n_evaluated,
                          M_max_chain_length, M_max_evaluate_limit );
    M_best_evaluation = value;
}

bool
ActionChainGraph::searchDepthFirstStep( const dova::WorldModel & wm,
                                        const PredictState & state,
                                        const std::vector< ChainStep > & path,
                                        std::vector< ChainStep > * result,
                                        double * result_evaluation,
                                        long & n_evaluated,
                                        const unsigned long max_chain_length,
                                        const long max_evaluate_limit )
{
    // A path one step longer than the maximum is refused without a score, so paths of exactly the
    // maximum length are still scored and expanded. Reaching the evaluation limit also refuses.
    if ( max_chain_length < path.size()
         || ( max_evaluate_limit != -1 && n_evaluated >= max_evaluate_limit ) )
    {
        return false;
    }

    // This path, with its own score, is the answer unless a child does better.
    std::vector< ChainStep > best = path;
    double value = ( *M_evaluator )( state, path );
    ++n_evaluated;

    // A path ending in a final action is scored but not expanded.
    if ( path.empty()
         || ! path.back().action->isFinalAction() )
    {
        std::vector< ChainStep > candidates;
        M_action_generator->generate( &candidates, state, wm, path );
        for ( const ChainStep & c : candidates )
        {
            std::vector< ChainStep > next = path;
            next.push_back( c );
            std::vector< ChainStep > sub;
            // This value is overwritten whenever the call returns true.
            double sub_value = 0.0;
            // A refused subtree returns false and is ignored. Otherwise its best chain replaces
            // the current one only when its score is strictly higher.
            if ( searchDepthFirstStep( wm, *c.state, next, &sub, &sub_value, n_evaluated,
                                       max_chain_length, max_evaluate_limit )
                 && sub_value > value )
            {
                best = std::move( sub );
                value = sub_value;
            }
        }
    }

    *result = std::move( best );
    *result_evaluation = value;
    // True means that result and result_evaluation were both written.
    return true;
}
