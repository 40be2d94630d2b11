// Home positions: the formation lookup and the strategy's per-cycle update
// of the eleven home positions, on the team's own formation files.

#include "strategy.h"

#include <dova/formation/formation.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The formation files are found relative to the test data directory.
const std::string FORMATION_DIR = DOVA_TEST_DATA_DIR "/../conf/formations";

// A role that never acts. Its only use is to give each name in ROLE_NAMES a creator.
class BenchRole
    : public SoccerRole {
public:
    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new BenchRole() ); }
    bool execute( dova::PlayerAgent * ) override { return false; }
};

const std::string ROLE_NAMES[] = {
    "Goalie",
    "CenterBack",
    "SideBack",
    "DefensiveHalf",
    "OffensiveHalf",
    "SideHalf",
    "SideForward",
    "CenterForward",
};

std::vector< rcss::RegistrationHolder >
registerRoles()
{
    std::vector< rcss::RegistrationHolder > holders;
    for ( const std::string & name : ROLE_NAMES )
    {
        // Each of the eight names is registered with the same creator, so any of them resolves to
        // a BenchRole.
        holders.emplace_back( new rcss::AutoReger< SoccerRole::Creators >( SoccerRole::creators(),
                                                                           &BenchRole::create,
                                                                           name ) );
    }
    return holders;
}

// Registration happens during static initialisation, before any benchmark runs. The holders stay
// alive for the whole program.
const std::vector< rcss::RegistrationHolder > s_roles = registerRoles();

// ball positions spread over the pitch, visited in turn
std::vector< dova::Vector2D >
balls()
{
    std::vector< dova::Vector2D > v;
    // x takes 14 values from -51 to 43.9, and y takes 12 values from -33 to 31.9, which gives 168
    // ball positions.
    for ( double x = -51.0; x <= 51.0; x += 7.3 )
    {
        for ( double y = -33.0; y <= 33.0; y += 5.9 )
        {
            v.emplace_back( x, y );
        }
    }
    return v;
}

void
BM_DelaunayPositions( benchmark::State & state )
{
    std::ifstream fin( FORMATION_DIR + "/normal-formation.conf" );
    // The stream is first used to create the formation of the right kind and is then loaded by it.
    // If either step fails, the benchmark is skipped.
    dova::Formation::Ptr f = dova::Formation::createFromStream( fin );
    if ( ! f || ! f->load( fin ) )
    {
        state.SkipWithError( "cannot read normal-formation.conf" );
        return;
    }

    const std::vector< dova::Vector2D > b = balls();
    std::vector< dova::Vector2D > out;
    // Room for eleven positions, reserved before the loop.
    out.reserve( 11 );
    std::size_t i = 0;
    for ( auto _ : state )
    {
        f->positions( b[i], out );
        benchmark::DoNotOptimize( out.data() );
        // After the last ball position the index wraps to the first, so the positions repeat in
        // the same order.
        if ( ++i == b.size() ) i = 0;
    }
}
BENCHMARK( BM_DelaunayPositions );

void
BM_StrategyHomePositions( benchmark::State & state )
{
    Strategy strategy;
    if ( ! strategy.readFormations( FORMATION_DIR ) )
    {
        state.SkipWithError( "cannot read the formations" );
        return;
    }

    const std::vector< dova::Vector2D > b = balls();
    // Everything but the time and the ball position stays fixed over the iterations.
    Strategy::WorldState world;
    world.ball_vel = dova::Vector2D( 0.8, -0.3 );
    world.self_reach_cycle = 12;
    world.teammate_reach_cycle = 8;
    world.opponent_reach_cycle = 9;
    world.offside_line_x = 30.0;

    std::size_t i = 0;
    long cycle = 1;
    for ( auto _ : state )
    {
        // Each call gets a new game time, one cycle later than the previous call.
        world.time = dova::GameTime( cycle++, 0 );
        world.ball_pos = b[i];
        strategy.updateForCycle( world );
        // Only the home position of number 7 is read back after the update.
        benchmark::DoNotOptimize( strategy.homePosition( 7 ) );
        if ( ++i == b.size() ) i = 0;
    }
}
BENCHMARK( BM_StrategyHomePositions );

}  // namespace
