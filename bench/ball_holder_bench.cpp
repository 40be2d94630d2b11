// Cost of what the ball holder carries out in a crowded midfield: its own
// through-pass search (every teammate, every receive point), the other
// forced passes, the lead-pass behaviour and the self pass. The world is
// built from a fullstate message through the agent.
#include "bhv_self_pass.h"
#include "bhv_tosvem_pass.h"
#include "chain_action/bhv_froce_direct_pass.h"
#include "chain_action/bhv_froce_lead_pass.h"
#include "chain_action/bhv_froce_through_pass.h"

#include "bench_scene.h"

#include <dova/action/kick_table.h>
#include <dova/player/player_agent.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

//! our 4-4-2 pushed up against their 4-4-2; our 9 (the self) with the ball
//! just beyond the half-way line
std::string
crowded_fullstate()
{
    struct P {
        char side;
        int unum;
        double x, y;
    };
    const P players[] = {
        { 'l', 1, -45.0, 0.0 },
        { 'l', 2, -15.0, -20.0 },
        { 'l', 3, -18.0, -7.0 },
        { 'l', 4, -18.0, 7.0 },
        { 'l', 5, -15.0, 20.0 },
        { 'l', 6, -2.0, 0.0 },
        { 'l', 7, 5.0, -18.0 },
        { 'l', 8, 5.0, 18.0 },
        { 'l', 9, 2.0, -3.0 },
        { 'l', 10, 18.0, 6.0 },
        { 'l', 11, 20.0, -8.0 },
        { 'r', 1, 50.0, 0.0 },
        { 'r', 2, 30.0, -18.0 },
        { 'r', 3, 28.0, -6.0 },
        { 'r', 4, 28.0, 6.0 },
        { 'r', 5, 30.0, 18.0 },
        { 'r', 6, 12.0, -12.0 },
        { 'r', 7, 10.0, -2.0 },
        { 'r', 8, 10.0, 6.0 },
        { 'r', 9, 12.0, 14.0 },
        { 'r', 10, 5.0, -8.0 },
        { 'r', 11, 6.0, 2.0 },
    };
    std::ostringstream os;
    os << "(fullstate 10 (pmode play_on) (vmode high normal) (count 0 0 0 0 0 0 0 0)"
       << " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0) ((b) 2.6 -3 0 0)";
    for ( const P & p : players )
    {
        os << bench_scene::player( p.side, p.unum, p.x, p.y, p.side == 'l' ? 0.0 : 180.0 );
    }
    os << ')';
    return os.str();
}

void
run( benchmark::State & state,
     const std::function< bool( dova::PlayerAgent * ) > & behaviour )
{
    dova::KickTable::instance().createTables();
    bench_scene::Agent agent;
    if ( ! agent.take( state, 9, crowded_fullstate(), true ) )
    {
        return;
    }

    for ( auto _ : state )
    {
        const bool acted = behaviour( &agent );
        benchmark::DoNotOptimize( acted );
    }
}

void
BM_ForceThroughPass( benchmark::State & state )
{
    run( state, []( dova::PlayerAgent * a )
         { return Bhv_FroceThroughPass().execute( a ); } );
}
BENCHMARK( BM_ForceThroughPass );

void
BM_ForceDirectPass( benchmark::State & state )
{
    run( state, []( dova::PlayerAgent * a )
         { return Bhv_FroceDirectPass().execute( a ); } );
}
BENCHMARK( BM_ForceDirectPass );

void
BM_ForceLeadPass( benchmark::State & state )
{
    run( state, []( dova::PlayerAgent * a )
         { return Bhv_FroceLeadPass().execute( a ); } );
}
BENCHMARK( BM_ForceLeadPass );

void
BM_TosvemPass( benchmark::State & state )
{
    run( state, []( dova::PlayerAgent * a )
         { return Bhv_TosvemPass().execute( a ); } );
}
BENCHMARK( BM_TosvemPass );

//! the grid search repeats itself for every teammate of the table
void
BM_TosvemGridPass( benchmark::State & state )
{
    run( state, []( dova::PlayerAgent * a )
         {
             Bhv_TosvemPass pass;
             pass.updateTables( a->world() );
             return pass.doGridPass( a ); } );
}
BENCHMARK( BM_TosvemGridPass );

void
BM_SelfPass( benchmark::State & state )
{
    run( state, []( dova::PlayerAgent * a )
         { return Bhv_SelfPass().execute( a ); } );
}
BENCHMARK( BM_SelfPass );

}  // namespace
