// Tests of the chain search with scripted generators and evaluators
#include "chain_action/action_chain_graph.h"
#include "chain_action/chain_search_cache.h"
#include "chain_action/dribble.h"
#include "chain_action/hold_ball.h"
#include "chain_action/shoot.h"

#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using dova::Vector2D;

//! a candidate the scripted generator proposes: its label, value and kind
struct Scripted {
    const char * name;
    double value;
    // Picks the class the generator builds, so category() of the built action follows it.
    ActionCategory category;
};

/*!
  \brief proposes, for the root, the candidates of its script, and for a
  chain ending with an action of a given label, those given for that label.
  It records the labels of the chains it was asked to expand.
 */
class ScriptedGenerator
    : public ActionGenerator {
public:
    std::map< std::string, std::vector< Scripted > > script;  //!< "" for the root
    // Mutable because generate is const; keys are recorded in call order, unscripted ones
    // included.
    mutable std::vector< std::string > expanded;

    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel &,
                   const std::vector< ChainStep > & path ) const override
    {
        // A chain is identified only by the description of its last action, so labels must be
        // unique across the script.
        const std::string key = ( path.empty() ? "" : path.back().action->description() );
        expanded.push_back( key );
        const auto it = script.find( key );
        // A key without a script still counts as expanded but gives no candidates.
        if ( it == script.end() ) return;
        for ( const Scripted & s : it->second )
        {
            CooperativeAction::Ptr a;
            switch ( s.category )
            {
            case CooperativeAction::Dribble:
                a = std::make_shared< dova::Dribble >( 7, state.ballPos(), 0.5, 1, 0, 2, s.name );
                break;
            case CooperativeAction::Shoot:
                a = std::make_shared< dova::Shoot >( 7, Vector2D( 52.5, 0.0 ), 2.7, 3, 1, s.name );
                break;
            default:
                a = std::make_shared< dova::HoldBall >( 7, state.ballPos(), 1, s.name );
                break;
            }
            // Every candidate's state is built from the given state and a step of 1.
            result->emplace_back( a, std::make_shared< PredictState >( state, 1 ) );
        }
    }
};

/*!
  \brief the value of a chain is the value its generator gave its last
  action; the root has its own. It counts its calls.
 */
class ScriptedEvaluator
    : public FieldEvaluator {
public:
    double root_value = 0.0;
    // values.at throws on a label without a value, so every proposed label gets one through
    // propose.
    std::map< std::string, double > values;
    // Counts every evaluation, the root's included, which the budget tests rely on.
    mutable int calls = 0;

    double operator()( const PredictState &,
                       const std::vector< ChainStep > & path ) const override
    {
        ++calls;
        if ( path.empty() ) return root_value;
        // A whole chain scores as its last action's value, whatever came before it.
        return values.at( path.back().action->description() );
    }
};

class ActionChainGraphTest
    : public ::testing::Test {
protected:
    dova_test::SceneFixture F;
    std::shared_ptr< ScriptedGenerator > M_generator = std::make_shared< ScriptedGenerator >();
    std::shared_ptr< ScriptedEvaluator > M_evaluator = std::make_shared< ScriptedEvaluator >();
    // Scripted keeps only a const char *, so the strings it points at must outlive the searches.
    std::vector< std::string > M_names;  //!< keeps the labels the actions point at

    const dova::WorldModel & world()
    {
        dova_test::PlanScene s;
        s.self_pos = Vector2D( 10.0, 3.0 );
        // The default hold's target x of 10.5 is this ball position.
        s.ball_pos = Vector2D( 10.5, 3.0 );
        return F.build( s );
    }

    //! script: key's candidates with their values
    void propose( const std::string & key,
                  const std::vector< Scripted > & candidates )
    {
        for ( const Scripted & c : candidates )
        {
            // A later propose for the same key replaces its candidates, but the old values stay in
            // the map.
            M_evaluator->values[c.name] = c.value;
        }
        M_generator->script[key] = candidates;
    }

    ActionChainGraph search( const dova::WorldModel & wm )
    {
        // As the tests below show, 4 is the deepest chain that still gets actions appended and 500
        // the most evaluations, the root's included.
        ActionChainGraph g( M_evaluator, M_generator, 4, 500 );
        g.search( wm );
        return g;
    }

    static std::vector< std::string > labels( const std::vector< ChainStep > & chain )
    {
        std::vector< std::string > v;
        for ( const ChainStep & s : chain ) v.push_back( s.action->description() );
        return v;
    }
};

typedef std::vector< std::string > Labels;

TEST_F( ActionChainGraphTest, NothingBetterThanTheRootGivesTheDefaultHold )
{
    const dova::WorldModel & wm = world();
    for ( const bool with_candidates : { false, true } )
    {
        SCOPED_TRACE( with_candidates ? "every candidate scores the root's value" : "no candidate" );
        M_evaluator->root_value = 12.0;
        if ( with_candidates )
        {
            propose( "", { { "a", 12.0, CooperativeAction::Hold }, { "b", 12.0, CooperativeAction::Dribble } } );
        }
        const ActionChainGraph g = search( wm );
        // Candidates that only equal the root's 12 do not count as better, so the default hold is
        // chosen.
        ASSERT_EQ( 1U, g.bestChain().size() );
        const CooperativeAction & hold = *g.bestChain().front().action;
        EXPECT_EQ( std::string( "defaultHold" ), hold.description() );
        EXPECT_EQ( CooperativeAction::Hold, hold.category() );
        EXPECT_EQ( 7, hold.playerUnum() );
        EXPECT_DOUBLE_EQ( 10.5, hold.targetPoint().x );
        EXPECT_EQ( 1, hold.durationStep() );
        EXPECT_TRUE( hold.isFinalAction() );
        // The default hold's state has spent one cycle.
        EXPECT_EQ( 1UL, g.bestChain().front().state->spendTime() );
        // the dribble above 0 is still the best dribble chain
        EXPECT_EQ( with_candidates ? Labels{ "b" } : Labels{}, labels( g.bestDribbleChain() ) );
        EXPECT_DOUBLE_EQ( 12.0, g.bestEvaluation() );
    }
}

TEST_F( ActionChainGraphTest, BestChainNeedsAStrictlyGreaterValue )
{
    // "first" and "tie" score 5, and "first-shot" also 5, so none of them beats another; only
    // "low-shot" at 9 is strictly higher.
    propose( "", { { "first", 5.0, CooperativeAction::Hold },
                   { "low", 1.0, CooperativeAction::Hold },
                   { "tie", 5.0, CooperativeAction::Hold } } );
    propose( "first", { { "first-shot", 5.0, CooperativeAction::Shoot } } );
    propose( "low", { { "low-shot", 9.0, CooperativeAction::Shoot } } );
    const ActionChainGraph g = search( world() );
    EXPECT_EQ( ( Labels{ "low", "low-shot" } ), labels( g.bestChain() ) );
    EXPECT_DOUBLE_EQ( 9.0, g.bestEvaluation() );

    propose( "low", {} );
    // Without low's shot, "first" wins over "tie" at the same 5 because a tie never replaces the
    // best.
    EXPECT_EQ( ( Labels{ "first" } ), labels( search( world() ).bestChain() ) );
}

TEST_F( ActionChainGraphTest, ShotsAndFourStepChainsAreNotExpanded )
{
    propose( "", { { "s", 1.0, CooperativeAction::Shoot }, { "h1", 2.0, CooperativeAction::Hold } } );
    propose( "h1", { { "h2", 3.0, CooperativeAction::Hold } } );
    propose( "h2", { { "h3", 4.0, CooperativeAction::Hold } } );
    propose( "h3", { { "h4", 5.0, CooperativeAction::Hold } } );
    propose( "h4", { { "h5", 6.0, CooperativeAction::Hold } } );
    const ActionChainGraph g = search( world() );
    EXPECT_EQ( ( Labels{ "h1", "h2", "h3", "h4" } ), labels( g.bestChain() ) );
    // The shot is never expanded, and h4 ends a four-step chain, so h5 is never even proposed.
    EXPECT_EQ( ( Labels{ "", "h1", "h2", "h3" } ), M_generator->expanded );
}

TEST_F( ActionChainGraphTest, AtMostFiveHundredChainsAreScoredTheRootIncluded )
{
    std::vector< Scripted > many;
    for ( int i = 0; i < 600; ++i )
    {
        M_names.push_back( "c" + std::to_string( i ) );
    }
    // Pointers are taken only once all names are pushed, since pushing into M_names can reallocate
    // it and leave earlier c_str pointers dangling.
    for ( int i = 0; i < 600; ++i )
    {
        many.push_back( { M_names[i].c_str(), static_cast< double >( i ), CooperativeAction::Hold } );
    }
    propose( "", many );
    const ActionChainGraph g = search( world() );
    // The root takes one of the 500 evaluations, so only c0 to c498 are scored and none of them is
    // expanded.
    EXPECT_EQ( 500, M_evaluator->calls );
    EXPECT_EQ( ( Labels{ "c498" } ), labels( g.bestChain() ) );
    EXPECT_EQ( ( Labels{ "" } ), M_generator->expanded );

    // A limit of -1 lifts the budget: the root plus 600 candidates gives the 601 counted in n.
    ActionChainGraph unlimited( M_evaluator, M_generator, 4, -1 );
    long n = 0;
    unlimited.searchBestFirst( world(), n );
    EXPECT_EQ( 601, n );
    EXPECT_EQ( ( Labels{ "c599" } ), labels( unlimited.bestChain() ) );
}

TEST_F( ActionChainGraphTest, BestDribbleChainIsTheBestDribbleFirstChainAboveZero )
{
    propose( "", { { "d-neg", -1.0, CooperativeAction::Dribble }, { "h", 10.0, CooperativeAction::Hold } } );
    // A dribble scoring -1 is not above zero, so there is no dribble chain.
    EXPECT_TRUE( search( world() ).bestDribbleChain().empty() );

    propose( "", { { "d1", 2.0, CooperativeAction::Dribble },
                   { "h", 10.0, CooperativeAction::Hold },
                   { "d2", 3.0, CooperativeAction::Dribble } } );
    propose( "d1", { { "d1-shot", 4.0, CooperativeAction::Shoot } } );
    const ActionChainGraph g = search( world() );
    EXPECT_EQ( ( Labels{ "h" } ), labels( g.bestChain() ) );
    // The hold wins overall at 10; among chains starting with a dribble, d1 followed by its shot
    // at 4 beats d2 at 3.
    EXPECT_EQ( ( Labels{ "d1", "d1-shot" } ), labels( g.bestDribbleChain() ) );
}

TEST_F( ActionChainGraphTest, EqualValuesAreExpandedInTheHeapsOwnOrder )
{
    propose( "", { { "a", 1.0, CooperativeAction::Hold },
                   { "b", 1.0, CooperativeAction::Hold },
                   { "c", 1.0, CooperativeAction::Hold },
                   { "d", 1.0, CooperativeAction::Hold },
                   { "e", 1.0, CooperativeAction::Hold } } );
    search( world() );
    // All five score 1, so the order a, c, e, b, d comes from the heap, not from the order they
    // were added.
    EXPECT_EQ( ( Labels{ "", "a", "c", "e", "b", "d" } ), M_generator->expanded );

    // higher values first whatever the order they came in
    M_generator->expanded.clear();
    propose( "", { { "x1", 1.0, CooperativeAction::Hold },
                   { "x3", 3.0, CooperativeAction::Hold },
                   { "x2", 2.0, CooperativeAction::Hold },
                   { "x4", 4.0, CooperativeAction::Hold } } );
    search( world() );
    EXPECT_EQ( ( Labels{ "", "x4", "x3", "x2", "x1" } ), M_generator->expanded );
}

TEST_F( ActionChainGraphTest, DepthFirstFindsTheSameBestChain )
{
    propose( "", { { "h1", 2.0, CooperativeAction::Hold }, { "h2", 1.0, CooperativeAction::Hold } } );
    propose( "h2", { { "h2-shot", 7.0, CooperativeAction::Shoot } } );
    ActionChainGraph g( M_evaluator, M_generator, 4, 500 );
    long n = 0;
    g.searchDepthFirst( world(), n );
    EXPECT_EQ( ( Labels{ "h2", "h2-shot" } ), labels( g.bestChain() ) );
    EXPECT_DOUBLE_EQ( 7.0, g.bestEvaluation() );
    // The root, h1, h2 and h2-shot make the four evaluations.
    EXPECT_EQ( 4, n );
}

TEST_F( ActionChainGraphTest, HolderSearchesOncePerGameTimeAndAgainForNewObjects )
{
    propose( "", { { "h", 3.0, CooperativeAction::Hold } } );
    ChainSearchCache & cache = ChainSearchCache::instance();
    const dova::WorldModel & wm = world();
    cache.setFieldEvaluator( M_evaluator );
    cache.setActionGenerator( M_generator );

    cache.update( wm );
    // The root plus the one hold make 2 evaluations.
    EXPECT_EQ( 2, M_evaluator->calls );
    EXPECT_EQ( ( Labels{ "h" } ), labels( ChainSearchCache::constInstance().graph().bestChain() ) );
    cache.update( wm );
    // The same game time does not search again.
    EXPECT_EQ( 2, M_evaluator->calls );

    // A copy keeps the scripted values; its counter is reset so only its own calls are counted.
    const auto other = std::make_shared< ScriptedEvaluator >( *M_evaluator );
    other->calls = 0;
    cache.setFieldEvaluator( other );
    cache.update( wm );
    // A new evaluator makes the cache search again at the same time.
    EXPECT_EQ( 2, other->calls );

    // a new cycle with the same objects searches again
    world();
    // world() rebuilds the fixture, and the rebuilt world is taken as a new cycle.
    cache.update( F.world() );
    EXPECT_EQ( 4, other->calls );
    EXPECT_EQ( other, cache.fieldEvaluator() );
    EXPECT_EQ( M_generator, cache.actionGenerator() );
}

//! in a process of its own, where no search has run yet
TEST( ChainSearchCacheTest, HolderHasAHoldBeforeTheFirstSearchAndSearchesAtTimeZero )
{
    // The threadsafe style runs the death-test body in a fresh process, where the singleton has
    // not searched yet.
    GTEST_FLAG_SET( death_test_style, "threadsafe" );
    // Exit code 0 only if the default hold was there before any search and the search at time zero
    // scored just the root, the generator having no script.
    EXPECT_EXIT( {
        const ActionChainGraph & g = ChainSearchCache::constInstance().graph();
        const bool hold = ( g.bestChain().size() == 1
                            && std::string( "defaultHold" ) == g.bestChain().front().action->description()
                            && g.bestChain().front().state != nullptr
                            && g.bestDribbleChain().empty() );

        const auto evaluator = std::make_shared< ScriptedEvaluator >();
        ChainSearchCache::instance().setFieldEvaluator( evaluator );
        ChainSearchCache::instance().setActionGenerator( std::make_shared< ScriptedGenerator >() );
        const dova::WorldModel fresh;  // game time [0, 0]
        ChainSearchCache::instance().update( fresh );
        std::exit( hold && evaluator->calls == 1 ? 0 : 1 );
    },
                 ::testing::ExitedWithCode( 0 ), "" );
}

}  // namespace
