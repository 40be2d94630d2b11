// ChainTrial: one chain search over a test composition of action generators
#include "chain_trial.h"

#include "chain_action/action_chain_graph.h"
#include "chain_action/composite_action_generator.h"
#include "chain_action/param_field_evaluator.h"

#include <memory>

namespace dova_test {

namespace {

//! the installed evaluator, noting every chain it scores
class RecordingEvaluator
    : public FieldEvaluator {
public:
    // Scores come unchanged from this wrapped evaluator; the wrapper only records which chain was
    // scored.
    ParamFieldEvaluator evaluator;
    // Mutable because scoring is const; it gets one label per call, in scoring order, with repeats
    // kept.
    mutable std::vector< std::string > scored;

    double operator()( const PredictState & state,
                       const std::vector< ChainStep > & path ) const override
    {
        std::string label;
        for ( const ChainStep & s : path )
        {
            // The '>' goes only between descriptions, so a one-action chain is labelled with its
            // description alone.
            if ( ! label.empty() ) label += '>';
            label += s.action->description();
        }
        scored.push_back( label );
        return evaluator( state, path );
    }
};

}  // namespace

int
ChainTrial::firstActions( const std::string & description ) const
{
    int n = 0;
    for ( const std::string & s : scored )
    {
        // This matches the whole label or the description followed by '>': for "kick" it counts
        // "kick" and "kick>dash" but not "kickoff".
        if ( s == description
             || s.compare( 0, description.size() + 1, description + '>' ) == 0 )
        {
            ++n;
        }
    }
    return n;
}

ChainTrial
run_chain_search( const dova::WorldModel & wm,
                  const std::vector< ActionGenerator::ConstPtr > & generators,
                  const unsigned long max_length )
{
    auto composite = std::make_shared< CompositeActionGenerator >();
    for ( const ActionGenerator::ConstPtr & g : generators )
    {
        composite->addGenerator( g );
    }
    auto evaluator = std::make_shared< RecordingEvaluator >();

    ActionChainGraph graph( evaluator, composite, max_length, -1 );
    graph.search( wm );

    ChainTrial trial;
    // The labels are copied out because the evaluator and graph are destroyed when this function
    // returns.
    trial.scored = evaluator->scored;
    // The best chain's descriptions are kept in chain order, first action first.
    for ( const ChainStep & s : graph.bestChain() )
    {
        trial.best.push_back( s.action->description() );
    }
    return trial;
}

}  // namespace dova_test
