// DecideFixture: the team player told a scene, deciding for real as the player program does
#include "decide_fixture.h"

#include "chain_action/chain_search_cache.h"
#include "team_strategy.h"

#include <dova/common/process_reset.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_command.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace dova_test {

namespace {

// game times never repeat within a test, so no per-cycle cache meets one
// again; every test starts the count afresh, with the caches (ProcessState)
constexpr long FIRST_CYCLE = 900000;
// Shared by every fixture in the process: decide() moves it past each scene's cycles, so a second
// fixture in the same test goes on from where the first stopped.
long S_cycle = FIRST_CYCLE;
const dova::ProcessReset s_cycle_reset( []()
                                        { S_cycle = FIRST_CYCLE; } );

//! after the agent ran the neck and view actions: what they sent
class SentRecorder
    : public dova::PeriodicCallback {
private:
    // These are references into the fixture, so execute() reads whatever the fixture holds when
    // the agent runs it. M_out is the Decision of the current decide(), or null.
    const dova::PlayerAgent & M_agent;
    const dova::ViewWidth & M_view_before;
    Decision *& M_out;

public:
    SentRecorder( const dova::PlayerAgent & agent,
                  const dova::ViewWidth & view_before,
                  Decision *& out )
        : M_agent( agent ),
          M_view_before( view_before ),
          M_out( out )
    {}

    void execute() override
    {
        // M_out is null outside DecideFixture::decide, so callbacks at other times record nothing.
        if ( ! M_out ) return;
        M_out->turn_neck = M_agent.effector().doneTurnNeck();
        // the agent sends no change to the width in effect
        if ( M_agent.world().self().viewWidth() != M_view_before )
        {
            M_out->view = M_agent.world().self().viewWidth().toString();
        }
    }
};

}  // namespace

bool
DecidingPlayer::initWith( dova::BasicClient * client,
                          const std::vector< std::string > & args )
{
    // The program name comes first, as on a real command line. The other entries point into args,
    // which stays alive through the init() call.
    std::vector< const char * > argv = { "test_player" };
    for ( const std::string & a : args ) argv.push_back( a.c_str() );
    return init( client, static_cast< int >( argv.size() ), argv.data() );
}

void
DecidingPlayer::decide()
{
    // With no Decision to fill, the player decides as usual and nothing is recorded.
    if ( ! out )
    {
        SamplePlayer::decide();
        return;
    }
    if ( before_decide ) before_decide( *this );
    // a new search makes a new graph while the old one is still held
    const ActionChainGraph * graph_before = &ChainSearchCache::instance().graph();
    // Anything the decision writes to stderr goes into error_text instead of the test output.
    testing::internal::CaptureStderr();
    SamplePlayer::decide();
    out->error_text = testing::internal::GetCapturedStderr();
    // This is true when the cache holds a different graph object after deciding than before it.
    out->searched = ( &ChainSearchCache::instance().graph() != graph_before );
    if ( const dova::PlayerBodyCommand * c = effector().bodyCommand() )
    {
        std::ostringstream os;
        c->print( os );
        out->body = os.str();
        // For "(dash 100)" the first space is at index 5, so the name is the 4 characters from
        // index 1: "dash". A command without arguments ends at its ')' instead.
        out->body_name = out->body.substr( 1, out->body.find_first_of( " )" ) - 1 );
    }
}

DecideFixture::DecideFixture( const bool goalie_ )
    : M_now( 0, 0 ),
      M_view_before( dova::ViewWidth::NORMAL ),
      M_out( nullptr ),
      M_play_mode( "play_on" ),
      goalie( goalie_ ),
      unum( goalie_ ? 1 : 7 )
{
    EXPECT_TRUE( use_team_formations() );
    // Offline mode: the server messages come from this fixture's replayMessage calls.
    M_client.setClientMode( dova::BasicClient::OFFLINE );
    std::vector< std::string > args = { "--team_name", "T", "--version", "14", "--config_dir",
                                        DOVA_SOURCE_DIR "/conf/formations" };
    if ( goalie ) args.push_back( "--goalie" );
    // the formations were read already: configure reports it and fails
    testing::internal::CaptureStderr();
    M_player.initWith( &M_client, args );
    testing::internal::GetCapturedStderr();
    M_client.setServerAlive( true );
    // The agent's clock is M_now, which decide() sets for each cycle it replays, so time moves
    // only as the fixture tells it.
    M_player.setClock( [this]()
                       { return M_now; } );
    // The recorder keeps references to M_out and M_view_before, so it sees the values that
    // decide() sets for each think.
    M_player.addPostActionCallback( std::make_shared< SentRecorder >( M_player, M_view_before, M_out ) );
    // Makes the player our left number unum in play_on, which matches the starting value of
    // M_play_mode.
    M_player.replayMessage( ( "(init l " + std::to_string( unum ) + " play_on)" ).c_str() );
}

void
DecideFixture::replay( const std::string & msg )
{
    M_player.replayMessage( msg.c_str() );
}

Decision
DecideFixture::decide( const Scene & scene,
                       const std::function< void( DecidingPlayer & ) > & before )
{
    // With S_cycle 900000 and age 2, told is 900001 and S_cycle becomes 900003, so the next scene
    // starts at 900004. at(900001) sets M_now to TimeStamp( 90000, 100000 ).
    const long told = ++S_cycle;
    S_cycle += scene.age;
    const auto at = [this]( const long cycle )
    { M_now = dova::TimeStamp( cycle / 10, ( cycle % 10 ) * 100000 ); };
    // A referee message is sent only when the mode differs from the last one told. It comes at the
    // new cycle's time, before any sense_body.
    if ( scene.play_mode != M_play_mode )
    {
        at( told );
        M_play_mode = scene.play_mode;
        M_player.replayMessage( ( "(hear " + std::to_string( told ) + " referee " + M_play_mode + ")" ).c_str() );
    }
    // Each cycle from told to S_cycle gets a sense_body. Only the first also gets the fullstate,
    // so the world model ages the scene through the later ones.
    for ( long c = told; c <= S_cycle; ++c )
    {
        at( c );
        SenseBodyValues sense;
        sense.cycle = c;
        sense.head_angle = scene.self_neck;
        sense.tackle_expires = scene.tackle_expires;
        M_player.replayMessage( sense_body_message( sense ).c_str() );
        if ( c == told )
        {
            M_player.replayMessage( scene_fullstate_message( told, scene, unum, goalie ).c_str() );
        }
    }

    Decision d;
    M_out = &d;
    // Taken just before thinking, so the recorder reports a view only when this decision changed
    // the width.
    M_view_before = M_player.world().self().viewWidth();
    M_player.out = &d;
    M_player.before_decide = before;
    // Cleared so that sent holds only what the agent sent on this think.
    M_client.sent.clear();
    M_player.replayMessage( "(think)" );
    d.sent = M_client.sent;
    // Unhooked before d is returned, so a later think or replay cannot write into it.
    M_player.before_decide = nullptr;
    M_player.out = nullptr;
    M_out = nullptr;
    return d;
}

}  // namespace dova_test
