// Cost of one generation of each chain-action course generator in a crowded
// scene: eleven against eleven in their half. The world is built from
// fullstate messages through the agent, as a game would build it; every
// iteration tells a new cycle (not timed), since each generator computes
// at most once per game time.
#include "chain_action/actgen_cooperative_offside_line_pass.h"
#include "chain_action/actgen_direct_pass.h"
#include "chain_action/actgen_shoot.h"
#include "chain_action/actgen_simple_dribble.h"
#include "chain_action/clear_generator.h"
#include "chain_action/cross_generator.h"
#include "chain_action/predict_state.h"
#include "chain_action/self_pass_generator.h"
#include "chain_action/shoot_course_generator.h"
#include "chain_action/short_dribble_course_generator.h"
#include "chain_action/special_pass_generator.h"
#include "chain_action/strict_check_pass_generator.h"
#include "chain_action/tackle_candidate_generator.h"
#include "chain_action/through_pass_generator.h"

#include "bench_scene.h"

#include <dova/action/kick_table.h>
#include <dova/player/player_agent.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One player of a fullstate. goalie adds the goalie flag, and body is the body angle in degrees.
struct Placed {
    char side;
    int unum;
    bool goalie;
    double x;
    double y;
    double body;
};

// our 4-4-2 pushed up and their 4-4-2 around the ball in midfield; our
// number 8 (the self) is placed by each benchmark
const std::vector< Placed > &
others()
{
    // Built once and shared by every scene. Our number 8 is missing here because each Scene writes
    // the self itself.
    static const std::vector< Placed > players = {
        { 'l', 1, true, -50.0, 0.0, 0.0 },
        { 'l', 2, false, -10.0, -20.0, 0.0 },
        { 'l', 3, false, -14.0, -7.0, 0.0 },
        { 'l', 4, false, -14.0, 7.0, 0.0 },
        { 'l', 5, false, -10.0, 20.0, 0.0 },
        { 'l', 6, false, 2.0, 0.0, 0.0 },
        { 'l', 7, false, 10.0, -15.0, 30.0 },
        { 'l', 9, false, 25.0, -5.0, 0.0 },
        { 'l', 10, false, 22.0, 12.0, -20.0 },
        { 'l', 11, false, 28.0, 3.0, 0.0 },
        { 'r', 1, true, 50.0, 0.0, 180.0 },
        { 'r', 2, false, 32.0, -18.0, 180.0 },
        { 'r', 3, false, 30.0, -6.0, 180.0 },
        { 'r', 4, false, 30.0, 6.0, 180.0 },
        { 'r', 5, false, 32.0, 18.0, 180.0 },
        { 'r', 6, false, 20.0, -10.0, 180.0 },
        { 'r', 7, false, 18.6, 2.2, 180.0 },
        { 'r', 8, false, 20.0, 12.0, 180.0 },
        { 'r', 9, false, 12.0, -4.0, 90.0 },
        { 'r', 10, false, 8.0, 8.0, 0.0 },
        { 'r', 11, false, 5.0, -12.0, 0.0 },
    };
    return players;
}

// The self's position and body, the ball, and any players of others() that this scene replaces.
struct Scene {
    double self_x;
    double self_y;
    double self_body;
    double ball_x;
    double ball_y;
    std::vector< Placed > moved;  //!< players of others() placed elsewhere
};

// The cycle is a parameter so that each iteration can tell a fullstate of a new game time with the
// same positions.
std::string
fullstate( const long cycle,
           const Scene & s )
{
    std::ostringstream os;
    os << "(fullstate " << cycle << " (pmode play_on) (vmode high normal) (count 0 0 0 0 0 0 0 0)"
       << " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0)"
       << " ((b) " << s.ball_x << ' ' << s.ball_y << " 0 0)"
       << bench_scene::player( 'l', 8, s.self_x, s.self_y, s.self_body );
    // p is a copy, so a replacement from moved changes only this message and never others(). If
    // moved holds the same player twice, the last entry wins.
    for ( Placed p : others() )
    {
        for ( const Placed & m : s.moved )
        {
            if ( m.side == p.side && m.unum == p.unum ) p = m;
        }
        // Written directly rather than through bench_scene::player, so the goalie flag comes from
        // the table and every velocity is zero.
        os << " ((p " << p.side << ' ' << p.unum << ( p.goalie ? " g" : "" ) << " 0) "
           << p.x << ' ' << p.y << " 0 0 " << p.body << " 0 (stamina 8000 1 1 130600))";
    }
    os << ')';
    return os.str();
}

// the ball at the self's feet in midfield, opponents around
const Scene MIDFIELD = { 14.0, 4.0, 0.0, 14.5, 4.0, {} };
// before their goal, for shots
const Scene BEFORE_GOAL = { 38.0, 4.0, 0.0, 38.5, 4.0, {} };
// on the wing near their goal with our forwards and their defence in the box, for crosses
const Scene WING = { 40.0, 21.0, -90.0, 40.0, 20.5, { { 'l', 9, false, 45.0, -3.0, 90.0 }, { 'l', 11, false, 44.0, 6.0, 90.0 }, { 'r', 2, false, 47.0, -12.0, 180.0 }, { 'r', 3, false, 47.5, -4.0, 180.0 }, { 'r', 4, false, 47.5, 4.0, 180.0 }, { 'r', 5, false, 45.0, 14.0, 180.0 } } };
// 1.3 m from a ball an opponent is about to take, for tackles
const Scene TACKLE = { 16.5, 2.0, 0.0, 17.8, 2.0, {} };

// generate receives the world model and returns a count of what was produced. That count is only
// reported, never checked.
template < typename Generate >
void
run_generator( benchmark::State & state,
               const Scene & scene,
               Generate generate )
{
    // The kick table singleton is filled before the agent or any generator is made.
    dova::KickTable::instance().createTables();

    bench_scene::Agent agent;
    if ( ! agent.start( state, 8 ) )
    {
        return;
    }

    // The first fullstate is told untimed so that the scene can be checked before the loop.
    long cycle = 10;
    agent.see( cycle, fullstate( cycle, scene ) );
    // The scene counts as taken only if the self stands within 0.01 m of the scene's position and
    // all eleven opponents are known. Otherwise the benchmark is skipped.
    if ( agent.world().self().pos().dist( dova::Vector2D( scene.self_x, scene.self_y ) ) > 0.01
         || agent.world().theirPlayers().size() != 11 )
    {
        state.SkipWithError( "the scene was not taken" );
        return;
    }

    // Keeps the count from the last iteration only, which is the same scene each time.
    std::size_t courses = 0;
    for ( auto _ : state )
    {
        // The new cycle and its world update run while the timer is paused, so only the generation
        // itself is measured.
        state.PauseTiming();
        ++cycle;
        agent.see( cycle, fullstate( cycle, scene ) );
        state.ResumeTiming();

        // Because the world has just moved to a new game time, this call does a fresh generation.
        const std::size_t n = generate( agent.world() );
        benchmark::DoNotOptimize( n );
        courses = n;
    }
    // Reported as a user counter next to the time, e.g. courses=N for the last generation.
    state.counters["courses"] = static_cast< double >( courses );
}

void
BM_StrictCheckPass( benchmark::State & state )
{
    // Strict-check passes from the self at (14, 4) with the ball 0.5 m ahead in MIDFIELD.
    run_generator( state, MIDFIELD, []( const dova::WorldModel & wm )
                   {
                       StrictCheckPassGenerator::instance().generate( wm );
                       return StrictCheckPassGenerator::instance().courses().size(); } );
}

void
BM_ThroughPass( benchmark::State & state )
{
    // Through passes from the same midfield scene.
    run_generator( state, MIDFIELD, []( const dova::WorldModel & wm )
                   {
                       ThroughPassGenerator::instance().generate( wm );
                       return ThroughPassGenerator::instance().courses().size(); } );
}

void
BM_ShortDribble( benchmark::State & state )
{
    // Short dribble courses from the midfield scene.
    run_generator( state, MIDFIELD, []( const dova::WorldModel & wm )
                   {
                       ShortDribbleCourseGenerator::instance().generate( wm );
                       return ShortDribbleCourseGenerator::instance().courses().size(); } );
}

void
BM_SelfPass( benchmark::State & state )
{
    // Self pass courses from the midfield scene.
    run_generator( state, MIDFIELD, []( const dova::WorldModel & wm )
                   {
                       SelfPassGenerator::instance().generate( wm );
                       return SelfPassGenerator::instance().courses().size(); } );
}

void
BM_Cross( benchmark::State & state )
{
    // WING puts the self at (40, 21) facing -90 degrees, with two of our forwards and four of
    // their defenders moved toward the goal mouth.
    run_generator( state, WING, []( const dova::WorldModel & wm )
                   {
                       CrossGenerator::instance().generate( wm );
                       return CrossGenerator::instance().courses().size(); } );
}

void
BM_ShootCourses( benchmark::State & state )
{
    // Shoot courses from BEFORE_GOAL, where the self is at (38, 4) with the ball 0.5 m ahead.
    run_generator( state, BEFORE_GOAL, []( const dova::WorldModel & wm )
                   {
                       ShootCourseGenerator::instance().generate( wm );
                       return ShootCourseGenerator::instance().courses().size(); } );
}

void
BM_ChainShot( benchmark::State & state )
{
    run_generator( state, BEFORE_GOAL, []( const dova::WorldModel & wm )
                   {
                       // The root prediction is made fresh from the world each iteration, and the
                       // shot generator is given an empty path, as for a first step of a chain.
                       const PredictState root( wm );
                       std::vector< ChainStep > steps;
                       ActGen_Shoot().generate( &steps, root, wm, {} );
                       return steps.size(); } );
}

void
BM_TackleCandidates( benchmark::State & state )
{
    // In TACKLE the ball is at 17.8 and the self at 16.5 on the same y, 1.3 m apart. This
    // generator's results are read from candidates(), not courses().
    run_generator( state, TACKLE, []( const dova::WorldModel & wm )
                   {
                       TackleCandidateGenerator::instance().generate( wm );
                       return TackleCandidateGenerator::instance().candidates().size(); } );
}

void
BM_SpecialPass( benchmark::State & state )
{
    run_generator( state, MIDFIELD, []( const dova::WorldModel & wm )
                   {
                       // Special passes from the midfield scene.
                       SpecialPassGenerator::instance().generate( wm );
                       return SpecialPassGenerator::instance().courses().size(); } );
}

void
BM_Clear( benchmark::State & state )
{
    run_generator( state, MIDFIELD, []( const dova::WorldModel & wm )
                   {
                       // The clear generator's output is read from results().
                       ClearGenerator::instance().generate( wm );
                       return ClearGenerator::instance().results().size(); } );
}

void
BM_OffsideLinePass( benchmark::State & state )
{
    run_generator( state, MIDFIELD, []( const dova::WorldModel & wm )
                   {
                       // Offside-line passes as first steps of a chain from the root prediction.
                       const PredictState root( wm );
                       std::vector< ChainStep > steps;
                       ActGen_CooperativeOffsideLinePass().generate( &steps, root, wm, {} );
                       return steps.size(); } );
}

// the direct passes of the root, then those and the simple dribbles after each of them
void
BM_DirectPassAndSimpleDribble( benchmark::State & state )
{
    run_generator( state, MIDFIELD, []( const dova::WorldModel & wm )
                   {
                       // Two levels of expansion. n counts the first direct passes plus every pass
                       // and dribble produced from each of their predicted states.
                       const PredictState root( wm );
                       std::vector< ChainStep > first;
                       ActGen_DirectPass().generate( &first, root, wm, {} );
                       std::size_t n = first.size();
                       for ( const ChainStep & step : first )
                       {
                           std::vector< ChainStep > next;
                           // Each step's predicted state becomes the new root, and the one-step
                           // path { step } tells the generators what came before.
                           ActGen_DirectPass().generate( &next, *step.state, wm, { step } );
                           ActGen_SimpleDribble().generate( &next, *step.state, wm, { step } );
                           n += next.size();
                       }
                       return n; } );
}

}  // namespace

// Registered outside the anonymous namespace, in this order, after every benchmark function is
// defined.
BENCHMARK( BM_SpecialPass );
BENCHMARK( BM_Clear );
BENCHMARK( BM_OffsideLinePass );
BENCHMARK( BM_DirectPassAndSimpleDribble );
BENCHMARK( BM_StrictCheckPass );
BENCHMARK( BM_ThroughPass );
BENCHMARK( BM_ShortDribble );
BENCHMARK( BM_SelfPass );
BENCHMARK( BM_Cross );
BENCHMARK( BM_ShootCourses );
BENCHMARK( BM_ChainShot );
BENCHMARK( BM_TackleCandidates );
