// dova_formation_chaser: a plain opponent player that keeps a 4-4-2 shape and sends its fastest player to the ball
//
//   dova_formation_chaser [player options]   (--goalie for number 1)
//
// Eleven of them make a simple opponent to play the team against: each
// player stands at its home position, shifted with the ball; the player of
// the side that reaches the ball first runs to it and kicks it toward the
// other goal. Nothing is passed and nothing is said. A team of them:
//
//   for i in $(seq 1 11); do
//     dova_formation_chaser --team_name chaser $([ $i = 1 ] && echo --goalie) & sleep 0.1
//   done

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_before_kick_off.h>
#include <dova/action/bhv_scan_field.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/kick_table.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/basic_client.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>

namespace {

using dova::Vector2D;

//! the 4-4-2 home positions with the ball at the centre spot
const Vector2D BASE[11] = {
    Vector2D( -50.0, 0.0 ),
    Vector2D( -30.0, -20.0 ),
    Vector2D( -32.0, -7.0 ),
    Vector2D( -32.0, 7.0 ),
    Vector2D( -30.0, 20.0 ),
    Vector2D( -12.0, -20.0 ),
    Vector2D( -14.0, -7.0 ),
    Vector2D( -14.0, 7.0 ),
    Vector2D( -12.0, 20.0 ),
    Vector2D( -2.0, -8.0 ),
    Vector2D( -2.0, 8.0 ),
};

class FormationChaser
    : public dova::PlayerAgent {
protected:
    void onServerParam() override
    {
        dova::KickTable::instance().createTables();
    }

    void decide() override
    {
        using namespace dova;
        const WorldModel & wm = world();
        const int unum = std::max( 1, std::min( 11, wm.self().unum() ) );
        const GameMode::Type mode = wm.gameMode().type();

        if ( mode == GameMode::BeforeKickOff
             || mode == GameMode::AfterGoal )
        {
            Vector2D home = BASE[unum - 1];
            home.x = std::min( home.x, -1.0 );
            Bhv_BeforeKickOff( home ).execute( this );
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
            const Vector2D goal( ServerParam::pitchHalfLength(), 0.0 );
            if ( ! Body_SmartKick( goal, 2.5, 1.5, 3 ).execute( this ) )
            {
                Body_TurnToPoint( goal, 1 ).execute( this );
            }
            return;
        }

        const int self_reach = wm.interceptTable().selfReachCycle();
        const int mate_reach = wm.interceptTable().teammateReachCycle();
        if ( self_reach <= mate_reach
             && ( unum != 1 || wm.ball().pos().x < -36.0 )
             && Body_Intercept2009().execute( this ) )
        {
            return;
        }

        const Vector2D ball = wm.ball().pos();
        Vector2D home = BASE[unum - 1];
        if ( unum != 1 )
        {
            home.x += 0.5 * ball.x;
            home.y += 0.3 * ball.y;
            home.x = std::max( -48.0, std::min( 45.0, home.x ) );
        }
        if ( ! Body_GoToPoint2010( home, 1.0, ServerParam::instance().maxDashPower() ).execute( this ) )
        {
            Body_TurnToBall( 1 ).execute( this );
        }
    }
};

}  // namespace

int
main( int argc, char ** argv )
{
    dova::PlayerAgent::installSignalHandlers();
    dova::BasicClient client;
    FormationChaser agent;
    if ( ! agent.init( &client, argc, argv ) )
    {
        return 1;
    }
    client.run( &agent );
    return 0;
}
