// Helpers of the ball-holder tests: a chain graph whose best chain is given, and what a cycle registered
#ifndef DOVA_TESTS_SUPPORT_BALL_HOLDER_UTIL_H
#define DOVA_TESTS_SUPPORT_BALL_HOLDER_UTIL_H

#include "chain_action/action_chain_graph.h"
#include "chain_action/action_generator.h"
#include "chain_action/chain_search_cache.h"
#include "chain_action/field_evaluator.h"
#include "chain_action/predict_state.h"

#include <dova/common/audio_memory.h>
#include <dova/common/say_message_parser.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>
#include <dova/player/say_message_builder.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ball_holder_test {

/*!
  \brief proposes its actions as first actions only, each scored by its
  place in the list (the first one best), all above the present situation
 */
class ListedActions
    : public ActionGenerator,
      public FieldEvaluator {
public:
    std::vector< CooperativeAction::Ptr > actions;

    explicit ListedActions( const std::vector< CooperativeAction::Ptr > & a )
        : actions( a )
    {}

    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel &,
                   const std::vector< ChainStep > & path ) const override
    {
        if ( ! path.empty() ) return;
        for ( const CooperativeAction::Ptr & a : actions )
        {
            result->emplace_back( a, std::make_shared< PredictState >( state, std::max( 1, a->durationStep() ) ) );
        }
    }

    double operator()( const PredictState &,
                       const std::vector< ChainStep > & path ) const override
    {
        if ( path.empty() ) return -1.0e6;
        for ( std::size_t i = 0; i < actions.size(); ++i )
        {
            if ( actions[i] == path.front().action ) return 1000.0 - static_cast< double >( i );
        }
        return -2.0e6;
    }
};

//! a searched graph whose best chain starts with the first of actions
inline std::shared_ptr< ActionChainGraph >
graph_of( const dova::WorldModel & wm,
          const std::vector< CooperativeAction::Ptr > & actions )
{
    std::shared_ptr< ListedActions > listed = std::make_shared< ListedActions >( actions );
    std::shared_ptr< ActionChainGraph > graph = std::make_shared< ActionChainGraph >( listed, listed, 1, 500 );
    graph->search( wm );
    return graph;
}

/*!
  \brief installs the listed actions as the chain-search holder's
  generator and evaluator while it lives, and puts back what was there;
  the graph searched with them goes too
 */
class InstalledActions {
private:
    FieldEvaluator::ConstPtr M_saved_evaluator;
    ActionGenerator::ConstPtr M_saved_generator;

public:
    std::shared_ptr< ListedActions > listed;

    explicit InstalledActions( const std::vector< CooperativeAction::Ptr > & actions )
        : M_saved_evaluator( ChainSearchCache::instance().fieldEvaluator() ),
          M_saved_generator( ChainSearchCache::instance().actionGenerator() ),
          listed( std::make_shared< ListedActions >( actions ) )
    {
        ChainSearchCache::instance().setFieldEvaluator( listed );
        ChainSearchCache::instance().setActionGenerator( listed );
    }

    ~InstalledActions()
    {
        ChainSearchCache::instance().clear();
        ChainSearchCache::instance().setFieldEvaluator( M_saved_evaluator );
        ChainSearchCache::instance().setActionGenerator( M_saved_generator );
    }

    InstalledActions( const InstalledActions & ) = delete;
    InstalledActions & operator=( const InstalledActions & ) = delete;
};

//! the body command registered so far in the cycle
struct Registered {
    std::string name;  //!< empty when none
    double a = 0.0;  //!< power or moment
    double b = 0.0;  //!< direction
};

inline Registered
registered( const dova::PlayerAgent & agent )
{
    Registered r;
    const dova::PlayerBodyCommand * body = agent.effector().bodyCommand();
    if ( ! body ) return r;
    std::ostringstream os;
    body->print( os );
    char name[32] = { 0 };
    const int n = std::sscanf( os.str().c_str(), "(%31s %lf %lf", name, &r.a, &r.b );
    if ( n >= 1 )
    {
        r.name = name;
        if ( ! r.name.empty() && r.name.back() == ')' ) r.name.pop_back();
    }
    return r;
}

//! the pass messages queued in the cycle, as a teammate hears them
struct HeardPass {
    int queued = 0;
    bool parsed = false;
    dova::AudioMemory::Pass pass = { 0, 0, dova::Vector2D() };
};

inline HeardPass
heard_pass( const dova::PlayerAgent & agent )
{
    HeardPass h;
    for ( const auto & m : agent.effector().sayMessageCont() )
    {
        if ( m->header() != 'p' ) continue;
        ++h.queued;
        std::string text;
        if ( ! m->appendEncoded( text ) ) continue;
        std::shared_ptr< dova::AudioMemory > memory = std::make_shared< dova::AudioMemory >();
        dova::PassMessageParser parser( memory );
        h.parsed = ( parser.parse( 7, 0.0, text.c_str(), dova::GameTime( 1, 0 ) ) == 10
                     && memory->pass().size() == 1 );
        if ( h.parsed ) h.pass = memory->pass().front();
    }
    return h;
}

}  // namespace ball_holder_test

#endif
