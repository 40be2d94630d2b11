// ChainSearchCache: the process-wide holder of the cycle's chain search
#include "chain_search_cache.h"

#include <dova/common/process_reset.h>
#include <dova/player/world_model.h>

#include <iostream>

ChainSearchCache::ChainSearchCache()
    : M_last_search_time( 0, 0 )
{
    // Sets up the unsearched graph, so graph() has one before any update.
    clear();
}

ChainSearchCache &
ChainSearchCache::instance()
{
    // One instance for the whole process, built on first call.
    static ChainSearchCache s_instance;
    return s_instance;
}

void
ChainSearchCache::clear()
{
    // A graph with neither evaluator nor generator; its default hold is set from a world that
    // knows nothing.
    M_graph = std::make_shared< ActionChainGraph >( nullptr, nullptr,
                                                    ActionChainGraph::DEFAULT_MAX_CHAIN_LENGTH,
                                                    ActionChainGraph::DEFAULT_MAX_EVALUATE_LIMIT );
    // a world that knows nothing yet: the hold of an unknown player
    static const dova::WorldModel s_empty_world;
    M_graph->setDefaultHold( s_empty_world );

    // After clear nothing is installed, so update only reports until both objects are set again.
    M_field_evaluator.reset();
    M_action_generator.reset();
    M_last_search_time = dova::GameTime( 0, 0 );
    M_last_field_evaluator.reset();
    M_last_action_generator.reset();
}

void
ChainSearchCache::update( const dova::WorldModel & wm )
{
    // Pointer comparison: installing a different object searches again in the same cycle; the same
    // objects and time reuse the graph.
    if ( wm.time() == M_last_search_time
         && M_field_evaluator == M_last_field_evaluator
         && M_action_generator == M_last_action_generator )
    {
        return;
    }

    // With a missing object the old graph stays and the time is not recorded, so the next call
    // tries again.
    if ( ! M_field_evaluator || ! M_action_generator )
    {
        std::cerr << wm.time() << " ChainSearchCache::update: no evaluator or generator installed" << std::endl;
        return;
    }

    // The objects of this search are kept, so the next update can compare against them.
    M_last_search_time = wm.time();
    M_last_field_evaluator = M_field_evaluator;
    M_last_action_generator = M_action_generator;

    // Each search gets a new graph; the previous one lives on only while another holder shares it.
    M_graph = std::make_shared< ActionChainGraph >( M_field_evaluator, M_action_generator,
                                                    ActionChainGraph::DEFAULT_MAX_CHAIN_LENGTH,
                                                    ActionChainGraph::DEFAULT_MAX_EVALUATE_LIMIT );
    M_graph->search( wm );
}

// a process that starts over (the tests) has searched nothing
const dova::ProcessReset s_process_reset( []()
                                          { ChainSearchCache::instance().clear(); } );
