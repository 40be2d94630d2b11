// A player program for the real-server test of the penalty shoot-out: in the
// penalty modes it runs the team's shoot-out behaviour, before the kick-off it
// takes a place in its own half, otherwise it watches the ball.
//
// When it leaves it prints "unum N", "penalty_cycles N" (decisions taken in
// the penalty modes) and "refused N" (decisions the shoot-out refused).

#include "bhv_penalty_kick.h"

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_before_kick_off.h>
#include <dova/action/kick_table.h>
#include <dova/action/neck_scan_field.h>
#include <dova/common/basic_client.h>
#include <dova/player/player_agent.h>

#include <iostream>
#include <vector>

namespace {

class PenaltyPlayer
    : public dova::PlayerAgent {
public:
    long penalty_cycles = 0;
    long refused = 0;

protected:
    void onServerParam() override
    {
        // the kicks plan on tables made for the server's parameters
        dova::KickTable::instance().createTables();
    }

    void decide() override
    {
        using namespace dova;
        const WorldModel & wm = world();
        const GameMode & mode = wm.gameMode();

        if ( mode.isPenaltyKickMode() )
        {
            ++penalty_cycles;
            if ( ! Bhv_PenaltyKick().execute( this ) )
            {
                ++refused;
            }
            return;
        }

        if ( mode.type() == GameMode::BeforeKickOff )
        {
            const double y = -25.0 + 5.0 * ( wm.self().unum() - 1 );
            Bhv_BeforeKickOff( Vector2D( -5.0 - 3.0 * ( wm.self().unum() % 3 ), y ) ).execute( this );
            return;
        }

        Body_TurnToBall( 1 ).execute( this );
        setNeckAction( new Neck_ScanField );
    }
};

}  // namespace

int
main( int argc, char ** argv )
{
    dova::PlayerAgent::installSignalHandlers();

    dova::BasicClient client;
    PenaltyPlayer agent;
    if ( ! agent.init( &client, argc, argv ) )
    {
        return 1;
    }

    client.run( &agent );

    std::cout << "unum " << agent.world().self().unum() << '\n'
              << "penalty_cycles " << agent.penalty_cycles << '\n'
              << "refused " << agent.refused << std::endl;
    return 0;
}
