// SampleCommunication: whose say messages the player listens to
#include "sample_communication.h"

#include "attention_choice.h"

#include <dova/common/logger.h>
#include <dova/player/player_agent.h>

#include <cmath>

using namespace dova;

// Picks whose say message to hear, by the first case that applies. Near the offside line and
// within 3 cycles of the ball: the sender or the best forward teammate. Otherwise: the teammate
// about to get the ball, then attend_nearest_to_ball, then the sender or nothing.
void
SampleCommunication::chooseAttention( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const InterceptTable & table = wm.interceptTable();
    const int self_unum = wm.self().unum();
    const int s = table.selfReachCycle();

    //
    // up front: the sender, else the most forward teammate nearby
    //
    if ( wm.self().pos().x > wm.offsideLineX() - 15.0
         && s <= 3 )
    {
        if ( M_current_sender_unum != -1
             && M_current_sender_unum != self_unum )
        {
            agent->doAttentionto( wm.ourSide(), M_current_sender_unum );
            agent->debugClient().addMessage( "AttCurSender%d", M_current_sender_unum );
            return;
        }

        // Teammates are taken in teammatesFromSelf order. Goalies, unknown numbers and players
        // beyond the offside line plus 1 are skipped, and the loop stops at the first one beyond
        // 20. The score is forward gain scaled by the lateral gap: a mate 5 ahead and 8 across
        // scores (1 - 8/40) * 5 = 4. A teammate behind still wins when it is the only one.
        const Vector2D self_next = agent->effector().queuedNextSelfPos();
        const PlayerObject * best = nullptr;
        double best_score = -10000000.0;
        for ( const PlayerObject * p : wm.teammatesFromSelf() )
        {
            if ( p->goalie()
                 || p->unum() == -1
                 || p->pos().x > wm.offsideLineX() + 1.0 )
            {
                continue;
            }
            if ( p->distFromSelf() > 20.0 )
            {
                break;
            }
            const Vector2D next = p->pos() + p->vel();
            const double score = ( 1.0 - std::fabs( next.y - self_next.y ) / 40.0 ) * ( next.x - self_next.x );
            if ( score > best_score )
            {
                best = p;
                best_score = score;
            }
        }

        if ( best )
        {
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: attentionto most front teammate" );
            agent->debugClient().addMessage( "AttFrontMate%d", best->unum() );
            agent->doAttentionto( wm.ourSide(), best->unum() );
            return;
        }

        // With no teammate found, an existing attention is switched off; no new one is set.
        if ( wm.self().attentiontoUnum() > 0 )
        {
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: attentionto off. maybe ball owner" );
            agent->debugClient().addMessage( "AttOffBOwner" );
            agent->doAttentiontoOff();
        }
        return;
    }

    //
    // the teammate about to own the ball
    //
    const PlayerObject * fastest = table.fastestTeammate();
    const int t = table.teammateReachCycle();
    const int o = table.opponentReachCycle();
    // Attend the fastest teammate when it reaches the ball within 1 cycle, before self and at most
    // one cycle after the opponents, and the ball at that time is within 35 of self's queued next
    // position (compared squared).
    if ( fastest
         && fastest->unum() != -1
         && s > t
         && t <= 1
         && t <= o + 1
         && agent->effector().queuedNextSelfPos().distSquared( wm.ball().predictPos( t ) ) < 35.0 * 35.0 )
    {
        agent->debugClient().addMessage( "AttBallOwner%d", fastest->unum() );
        agent->doAttentionto( wm.ourSide(), fastest->unum() );
        return;
    }

    if ( attend_nearest_to_ball( agent, 3.5 ) )
    {
        return;
    }

    // Last resort: with no sender other than self, attention is switched off.
    if ( M_current_sender_unum == -1
         || M_current_sender_unum == self_unum )
    {
        agent->debugClient().addMessage( "AttOff" );
        agent->doAttentiontoOff();
    }
    else
    {
        agent->debugClient().addMessage( "AttCurSender%d", M_current_sender_unum );
        agent->doAttentionto( wm.ourSide(), M_current_sender_unum );
    }
}
