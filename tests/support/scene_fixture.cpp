// SceneFixture: a world model built from a planning scene, our side left
#include "scene_fixture.h"

#include <dova/common/process_reset.h>
#include <dova/player/player_object.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace dova_test {

namespace {

// Game times of planning scenes never meet those of the skill fixture, so a
// test that runs both keeps its per-cycle caches apart.
constexpr long FIRST_CYCLE = 500000;
// The next game time no run has used yet; run moves it past every cycle it tells, so later scenes
// without a cycle of their own start after it.
long S_next_cycle = FIRST_CYCLE;

// every test starts the count afresh, with the caches (ProcessState)
const dova::ProcessReset s_process_reset( []()
                                          { S_next_cycle = FIRST_CYCLE; } );

// Writes one player entry of a fullstate message: side, number, an optional " g" for a goalie and
// the type id, then position, velocity and body angle. The neck is written as 0 and the rest of
// the stamina block is fixed.
void
write_player( std::ostream & os,
              const char side,
              const int unum,
              const bool goalie,
              const int type,
              const dova::Vector2D & pos,
              const dova::Vector2D & vel,
              const double body,
              const double stamina )
{
    os << " ((p " << side << ' ' << unum << ( goalie ? " g" : "" ) << ' ' << type << ") "
       << pos.x << ' ' << pos.y << ' ' << vel.x << ' ' << vel.y << ' '
       << body << " 0 (stamina " << stamina << " 1 1 130600))";
}

// Only players whose count is at most cycles_before are written. For example, with cycles_before
// 2, a player of count 3 is left out, so across the cycles of run it is last told 3 cycles before
// the last one.
void
write_others( std::ostream & os,
              const char side,
              const std::vector< PlanPlayer > & players,
              const int cycles_before )
{
    for ( const PlanPlayer & p : players )
    {
        // A count of 0 passes for every cycles_before from 0 up, so such a player is told in every
        // cycle.
        if ( p.count <= cycles_before )
        {
            write_player( os, side, p.unum, p.goalie, p.type, p.pos, p.vel, p.body, 8000.0 );
        }
    }
}

// Sets the ghost flag on each world player, on the matching side, whose number equals that of a
// scene player marked ghost. run calls this inside the decision, so the marks sit on the world
// that the decision reads.
void
mark_ghosts( const dova::WorldModel & wm,
             const PlanScene & scene )
{
    const auto mark = [&]( const dova::WorldModel::PlayerCont & cont,
                           const std::vector< PlanPlayer > & players )
    {
        for ( const PlanPlayer & p : players )
        {
            if ( ! p.ghost ) continue;
            for ( const dova::PlayerObject & o : cont )
            {
                if ( o.unum() == p.unum )
                {
                    // the world's own players: the model marks them so after a see
                    const_cast< dova::PlayerObject & >( o ).setGhost();
                }
            }
        }
    };
    mark( wm.teammates(), scene.teammates );
    mark( wm.opponents(), scene.opponents );
}

}  // namespace

// Looks the id up, and when it is absent builds a type from a "(player_type (id N) items)"
// message, inserts it and looks again. If it is still absent, the test gets a non-fatal failure
// and the type of id -1 comes back instead.
const dova::PlayerType &
ensurePlayerType( const int id,
                  const std::string & items )
{
    dova::PlayerTypeSet & types = dova::PlayerTypeSet::instance();
    const auto find = [&]()
    {
        // the set reports an id it does not hold
        testing::internal::CaptureStderr();
        const dova::PlayerType * t = types.get( id );
        testing::internal::GetCapturedStderr();
        return t;
    };

    // A type already held under this id is returned untouched, so the items of a later call with
    // the same id are ignored.
    if ( const dova::PlayerType * t = find() )
    {
        return *t;
    }

    std::ostringstream msg;
    msg << "(player_type (id " << id << ")" << items << ")";
    types.insert( dova::PlayerType( msg.str().c_str(), 14.0 ) );
    if ( const dova::PlayerType * t = find() )
    {
        return *t;
    }
    ADD_FAILURE() << "player type " << id << " could not be added";
    return *types.get( -1 );
}

std::string
plan_fullstate_message( const long cycle,
                        const PlanScene & s,
                        const int cycles_before )
{
    std::ostringstream os;
    // Twelve significant digits keep the scene's positions and velocities close to their stated
    // values through the text.
    os.precision( 12 );
    os << "(fullstate " << cycle << " (pmode " << s.play_mode << ") (vmode high normal)"
       << " (count 0 0 0 0 0 0 0 0)"
       << " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0)"
       << " ((b) " << s.ball_pos.x << ' ' << s.ball_pos.y << ' '
       << s.ball_vel.x << ' ' << s.ball_vel.y << ")";
    // The self is always written on the left side with its own type and stamina; the other players
    // are filtered by their counts.
    write_player( os, 'l', s.self_unum, s.self_goalie, s.self_type,
                  s.self_pos, s.self_vel, s.self_body, s.self_stamina );
    write_others( os, 'l', s.teammates, cycles_before );
    write_others( os, 'r', s.opponents, cycles_before );
    os << ')';
    return os.str();
}

SceneFixture::SceneFixture()
    : M_self_unum( 0 ),
      M_goalie( false ),
      M_cycle( 0 ),
      M_play_mode( "play_on" )
{
}

SceneFixture::~SceneFixture() = default;

const dova::WorldModel &
SceneFixture::build( const PlanScene & scene )
{
    run( scene, []( dova::PlayerAgent & ) {} );
    return world();
}

void
SceneFixture::run( const PlanScene & scene,
                   const std::function< void( dova::PlayerAgent & ) > & decision )
{
    // The largest count over both sides sets how many cycles before the last one the telling
    // starts; with no players, or all counts 0, only one cycle is told.
    int oldest = 0;
    for ( const std::vector< PlanPlayer > * players : { &scene.teammates, &scene.opponents } )
    {
        for ( const PlanPlayer & p : *players )
        {
            oldest = std::max( oldest, p.count );
        }
    }

    // Example: with cycle 0, S_next_cycle 500000 and oldest 3, last is 500003, first is 500000 and
    // S_next_cycle becomes 500004. An explicit cycle can only raise S_next_cycle.
    const long last = ( scene.cycle > 0 ? scene.cycle : S_next_cycle + oldest );
    S_next_cycle = std::max( S_next_cycle, last + 1 );
    const long first = last - oldest;

    // A new agent is made when there is none, when the number or goalie flag changes, or when
    // first does not lie after the agent's last cycle, since one agent's game time only moves
    // forward. Example: after a run ending at 500003, a scene with cycle 500002 and oldest 0 gets
    // a new agent.
    if ( ! M_offline
         || M_self_unum != scene.self_unum
         || M_goalie != scene.self_goalie
         || first <= M_cycle )
    {
        std::vector< std::string > args;
        if ( scene.self_goalie ) args.push_back( "--goalie" );
        // the agent greets on its output streams
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        M_offline = std::make_unique< OfflineAgent >( "(init l " + std::to_string( scene.self_unum ) + " play_on)",
                                                      args );
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        M_self_unum = scene.self_unum;
        M_goalie = scene.self_goalie;
        // A fresh agent was initialised in play_on, so the record of the mode it last heard starts
        // there again.
        M_play_mode = "play_on";
    }
    M_cycle = last;

    MinimalAgent & agent = M_offline->agent;
    error_text.clear();
    // Both streams stay captured through all the replayed messages and the decision; only stderr
    // is kept, as error_text.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();

    for ( long c = first; c <= last; ++c )
    {
        SenseBodyValues sense;
        sense.cycle = c;
        sense.stamina = scene.self_stamina;
        agent.replayMessage( sense_body_message( sense ).c_str() );
        // The referee's word is sent only in the first cycle, and only when the scene's mode
        // differs from the one this agent last heard, which M_play_mode keeps across runs.
        if ( c == first && scene.play_mode != M_play_mode )
        {
            M_play_mode = scene.play_mode;
            agent.replayMessage( ( "(hear " + std::to_string( c ) + " referee " + M_play_mode + ")" ).c_str() );
        }
        // cycles_before is last - c, so it falls from oldest to 0 and lets each player drop out
        // once its count exceeds what is left.
        agent.replayMessage( plan_fullstate_message( c, scene, static_cast< int >( last - c ) ).c_str() );
    }

    // The hook holds scene and decision by reference, so it is set only for the think below and
    // cleared right after.
    agent.on_decide = [&]( MinimalAgent & a )
    {
        mark_ghosts( a.world(), scene );
        decision( a );
    };
    agent.replayMessage( "(think)" );
    agent.on_decide = nullptr;

    error_text = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
}

}  // namespace dova_test
