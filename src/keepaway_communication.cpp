// KeepawayCommunication and the nearest-to-ball attention rule
#include "keepaway_communication.h"

#include "attention_choice.h"

#include <dova/player/player_agent.h>

using namespace dova;

// The teammate taken is the first one in ball-distance order that is neither a ghost nor seen more
// than 5 cycles ago. Attention goes to it only in one of three cases, and true means attention was
// set.
bool
attend_nearest_to_ball( PlayerAgent * agent,
                        const double near_ball_dist )
{
    const WorldModel & wm = agent->world();
    const InterceptTable & table = wm.interceptTable();

    const PlayerObject * nearest = nullptr;
    for ( const PlayerObject * p : wm.teammatesFromBall() )
    {
        if ( p->isGhost() || p->posCount() > 5 ) continue;
        nearest = p;
        break;
    }
    // A uniform number of -1 cannot be addressed by doAttentionto.
    if ( ! nearest || nearest->unum() == -1 )
    {
        return false;
    }

    const int s = table.selfReachCycle();
    const int t = table.teammateReachCycle();
    const int o = table.opponentReachCycle();
    const double d_self = nearest->distFromSelf();
    const double d_ball = nearest->distFromBall();

    // Case 1: the opponents reach the ball within 3 cycles and first, with the teammate within 45
    // m of the self and 20 m of the ball.
    if ( t >= o && o <= 3 && s >= o && d_self < 45.0 && d_ball < 20.0 )
    {
        agent->debugClient().addMessage( "AttBallNearest(1)%d", nearest->unum() );
    }
    else if ( wm.ball().posCount() > 2 && d_ball < 20.0 )
    {
        agent->debugClient().addMessage( "AttBallNearest(2)%d", nearest->unum() );
    }
    else if ( d_self < 45.0 && d_ball < near_ball_dist )
    {
        agent->debugClient().addMessage( "AttBallNearest(3)%d", nearest->unum() );
    }
    else
    {
        return false;
    }

    agent->doAttentionto( wm.ourSide(), nearest->unum() );
    return true;
}

bool
KeepawayCommunication::execute( PlayerAgent * agent )
{
    // Attention is only chosen during play-on and with communication turned on; otherwise false,
    // and nothing is set.
    if ( ! agent->config().useCommunication()
         || agent->world().gameMode().type() != GameMode::PlayOn )
    {
        return false;
    }

    chooseAttention( agent );
    return true;
}

void
KeepawayCommunication::chooseAttention( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const InterceptTable & table = wm.interceptTable();

    const PlayerObject * fastest = table.fastestTeammate();
    const int s = table.selfReachCycle();
    const int t = table.teammateReachCycle();
    const int o = table.opponentReachCycle();
    // The fastest teammate is followed when it beats the self, is at most one cycle behind the
    // opponents and has been seen recently enough. A posCount of 2 allows t up to 7; a posCount of
    // 4 or more caps t at 9.
    if ( fastest
         && fastest->unum() != -1
         && s > t
         && t <= o + 1
         && t <= ( fastest->posCount() < 4 ? fastest->posCount() + 5 : 9 )
         && agent->effector().queuedNextSelfPos().distSquared( wm.ball().predictPos( t ) ) < 35.0 * 35.0 )
    {
        agent->debugClient().addMessage( "AttBallOwner%d", fastest->unum() );
        agent->doAttentionto( wm.ourSide(), fastest->unum() );
        return;
    }

    // The fallback rule, with a near-ball distance of 2.0 for its third case.
    if ( attend_nearest_to_ball( agent, 2.0 ) )
    {
        return;
    }

    agent->debugClient().addMessage( "AttOff" );
    agent->doAttentiontoOff();
}
