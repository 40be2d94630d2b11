// Tests of the composite generator and the chain-length filters
#include "chain_action/actgen_max_action_chain_length_filter.h"
#include "chain_action/actgen_range_action_chain_length_filter.h"
#include "chain_action/composite_action_generator.h"
#include "chain_action/hold_ball.h"
#include "chain_action/installed_action_generator.h"

#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using dova::Vector2D;

//! appends one hold labelled with its name
class NamedGenerator
    : public ActionGenerator {
private:
    // Points at the caller's string, which must outlive the generator; the tests pass literals.
    const char * M_name;

public:
    explicit NamedGenerator( const char * name )
        : M_name( name )
    {}

    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel &,
                   const std::vector< ChainStep > & ) const override
    {
        // A hold for the state's current holder at the ball, labelled with the name, so results
        // can be told apart by description.
        result->emplace_back( std::make_shared< dova::HoldBall >( state.ballHolderUnum(), state.ballPos(), 1, M_name ),
                              std::make_shared< PredictState >( state, 1 ) );
    }
};

class ActionGeneratorTest
    : public ::testing::Test {
protected:
    dova_test::SceneFixture F;
    // Built in SetUp, once the fixture has a world to predict from.
    std::unique_ptr< PredictState > M_root;

    void SetUp() override
    {
        dova_test::PlanScene s;
        M_root = std::make_unique< PredictState >( F.build( s ) );
    }

    //! a path of n steps
    std::vector< ChainStep > path( const std::size_t n ) const
    {
        std::vector< ChainStep > p;
        for ( std::size_t i = 0; i < n; ++i )
        {
            // Each step is generated from the root with the growing path, so the path has exactly
            // n steps.
            NamedGenerator( "step" ).generate( &p, *M_root, F.world(), p );
        }
        return p;
    }

    //! the descriptions the generator appends for a path of n steps
    std::vector< std::string > run( const ActionGenerator & g,
                                    const std::size_t n ) const
    {
        const std::vector< ChainStep > p = path( n );
        std::vector< ChainStep > result;
        // A step placed before the call checks that generators only append.
        result.emplace_back( std::make_shared< dova::HoldBall >( 7, Vector2D( 0.0, 0.0 ), 1, "before" ),
                             std::make_shared< PredictState >( *M_root, 1 ) );
        g.generate( &result, *M_root, F.world(), p );
        std::vector< std::string > names;
        for ( const ChainStep & step : result )
        {
            names.push_back( step.action->description() );
        }
        EXPECT_EQ( "before", names.front() );  // never removed
        names.erase( names.begin() );
        return names;
    }
};

TEST_F( ActionGeneratorTest, LengthFiltersRunTheirGeneratorForTheirPathLengths )
{
    const auto g = std::make_shared< NamedGenerator >( "g" );
    struct Case {
        const char * name;
        std::shared_ptr< ActionGenerator > filter;
        std::vector< bool > runs;  //!< for paths of 0, 1, 2, ... steps
    };
    // The filters compare the chain length after adding, path size plus 1, with their bounds:
    // range 2 -1 runs for paths of 1 and more, range 1 3 for 0 to 2, max 4 for 0 to 3, max 0
    // never.
    const Case cases[] = {
        { "range 2 -1", std::make_shared< ActGen_RangeActionChainLengthFilter >( g, 2, -1 ), { false, true, true, true, true } },
        { "range 1 3", std::make_shared< ActGen_RangeActionChainLengthFilter >( g, 1, 3 ), { true, true, true, false, false } },
        { "max 1", std::make_shared< ActGen_MaxActionChainLengthFilter >( g, 1 ), { true, false, false } },
        { "max 0", std::make_shared< ActGen_MaxActionChainLengthFilter >( g, 0 ), { false, false } },
        { "max 4", std::make_shared< ActGen_MaxActionChainLengthFilter >( g, 4 ), { true, true, true, true, false } },
    };
    for ( const Case & c : cases )
    {
        for ( std::size_t n = 0; n < c.runs.size(); ++n )
        {
            EXPECT_EQ( c.runs[n] ? 1U : 0U, run( *c.filter, n ).size() ) << c.name << ", path of " << n;
        }
    }
}

TEST_F( ActionGeneratorTest, CompositeRunsItsGeneratorsInOrderOfAddition )
{
    CompositeActionGenerator empty;
    // An empty composite appends nothing.
    EXPECT_TRUE( run( empty, 0 ).empty() );

    const auto a = std::make_shared< NamedGenerator >( "a" );
    CompositeActionGenerator composite;
    composite.addGenerator( a );
    composite.addGenerator( std::make_shared< NamedGenerator >( "b" ) );
    composite.addGenerator( a );
    composite.addGenerator( std::make_shared< ActGen_MaxActionChainLengthFilter >( a, 1 ) );
    // a added twice runs twice; the filtered a runs only for the empty path, hence four names
    // there and three for a path of one step.
    EXPECT_EQ( ( std::vector< std::string >{ "a", "b", "a", "a" } ), run( composite, 0 ) );
    EXPECT_EQ( ( std::vector< std::string >{ "a", "b", "a" } ), run( composite, 1 ) );
}

TEST_F( ActionGeneratorTest, InstalledCompositionMakesANewGeneratorEachTime )
{
    const ActionGenerator::ConstPtr g1 = make_installed_action_generator();
    const ActionGenerator::ConstPtr g2 = make_installed_action_generator();
    ASSERT_NE( nullptr, g1 );
    // Each call builds a separate generator object.
    EXPECT_NE( g1, g2 );
    // what it proposes is the generators' own business; it never touches what is there
    run( *g1, 0 );
    run( *g1, 1 );
}

}  // namespace
