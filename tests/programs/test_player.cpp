// A player program for the tests that run the real server: one process per
// player, started by the tests with the agent's usual options plus its own:
//
//   --behaviour idle    does nothing (the effector's zero turn each cycle)
//   --behaviour chase   runs to the ball and kicks it toward the other goal
//   --catch_sigusr1     installs a SIGUSR1 handler of its own, as a team may
//   --leave_at CYCLE    says goodbye and leaves in that cycle
//
// When it leaves it prints what it learnt, one "key value" a line:
// "unum N", "cycles N" (decisions taken), "server_param N", "player_param N" and
// "player_type N" (messages of each kind received), "half_time N" and
// "player_types N" (two of the parameters read), "sigusr1 N".
// A chaser also prints one line per kick it sends:
// "kick CYCLE DIST POS_COUNT VEL_COUNT", the ball as its world model had it.

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_before_kick_off.h>
#include <dova/action/bhv_scan_field.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/kick_table.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/basic_client.h>
#include <dova/common/player_param.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t g_sigusr1_count = 0;

void
on_sigusr1( int )
{
    g_sigusr1_count = g_sigusr1_count + 1;
}

class TestPlayer
    : public dova::PlayerAgent {
public:
    bool chase = false;
    long leave_at = 0;
    long decisions = 0;
    int server_params = 0;
    int player_params = 0;
    int player_types = 0;

protected:
    void onServerParam() override
    {
        ++server_params;
        // the kicks plan on tables made for the server's parameters
        dova::KickTable::instance().createTables();
    }
    void onPlayerParam() override { ++player_params; }
    void onPlayerType() override { ++player_types; }

    void decide() override
    {
        ++decisions;
        if ( leave_at > 0 && world().time().cycle() >= leave_at )
        {
            // the next turn of the client loop says goodbye
            dova::PlayerAgent::requestStop();
        }
        if ( ! chase )
        {
            return;
        }

        using namespace dova;
        const WorldModel & wm = world();
        const GameMode::Type mode = wm.gameMode().type();

        if ( mode == GameMode::BeforeKickOff
             || mode == GameMode::AfterGoal )
        {
            // a line across the own half, by uniform number
            const double y = -15.0 + 10.0 * ( ( wm.self().unum() - 1 ) % 4 );
            Bhv_BeforeKickOff( Vector2D( -10.0 - 5.0 * ( wm.self().unum() % 3 ), y ) ).execute( this );
            return;
        }

        setNeckAction( new Neck_TurnToBallOrScan( 0 ) );

        if ( ! wm.self().posValid()
             || ! wm.ball().posValid() )
        {
            Bhv_ScanField().execute( this );
            return;
        }

        if ( wm.self().isKickable() )
        {
            const Vector2D goal( ServerParam::instance().pitchHalfLength(), 0.0 );
            if ( Body_SmartKick( goal, 2.5, 1.5, 3 ).execute( this ) )
            {
                std::cout << "kick " << wm.time().cycle() << ' ' << wm.ball().distFromSelf()
                          << ' ' << wm.ball().posCount() << ' ' << wm.ball().velCount() << '\n';
            }
            else
            {
                Body_TurnToPoint( goal, 1 ).execute( this );
            }
            return;
        }

        if ( ! Body_Intercept2009().execute( this ) )
        {
            Body_TurnToBall( 1 ).execute( this );
        }
    }
};

}  // namespace

int
main( int argc, char ** argv )
{
    std::vector< const char * > args;
    bool chase = false;
    bool catch_sigusr1 = false;
    long leave_at = 0;
    for ( int i = 0; i < argc; ++i )
    {
        if ( i > 0 && std::strcmp( argv[i], "--behaviour" ) == 0 && i + 1 < argc )
        {
            chase = ( std::strcmp( argv[i + 1], "chase" ) == 0 );
            ++i;
            continue;
        }
        if ( i > 0 && std::strcmp( argv[i], "--leave_at" ) == 0 && i + 1 < argc )
        {
            leave_at = std::atol( argv[i + 1] );
            ++i;
            continue;
        }
        if ( std::strcmp( argv[i], "--catch_sigusr1" ) == 0 )
        {
            catch_sigusr1 = true;
            continue;
        }
        args.push_back( argv[i] );
    }

    dova::PlayerAgent::installSignalHandlers();
    if ( catch_sigusr1 )
    {
        struct sigaction sa;
        std::memset( &sa, 0, sizeof( sa ) );
        sa.sa_handler = on_sigusr1;
        sigemptyset( &sa.sa_mask );
        sigaction( SIGUSR1, &sa, nullptr );
    }

    dova::BasicClient client;
    TestPlayer agent;
    agent.chase = chase;
    agent.leave_at = leave_at;
    if ( ! agent.init( &client, static_cast< int >( args.size() ), args.data() ) )
    {
        return 1;
    }

    client.run( &agent );

    std::cout << "unum " << agent.world().self().unum() << '\n'
              << "cycles " << agent.decisions << '\n'
              << "server_param " << agent.server_params << '\n'
              << "player_param " << agent.player_params << '\n'
              << "player_type " << agent.player_types << '\n'
              << "half_time " << dova::ServerParam::instance().halfTime() << '\n'
              << "player_types " << dova::PlayerParam::instance().playerTypes() << '\n'
              << "sigusr1 " << static_cast< long >( g_sigusr1_count ) << std::endl;
    return 0;
}
