// Body_ForestallBlock: stand in front of the opponent who gets the ball first, goal-side
#include "body_forestall_block.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

// Counts consecutive execute calls in which the move registered nothing. A successful move sets it
// back to 0, and so does resetState.
int s_block_wait_count = 0;

}  // namespace

int
Body_ForestallBlock::waitCount()
{
    return s_block_wait_count;
}

void
Body_ForestallBlock::resetState()
{
    s_block_wait_count = 0;
}

Vector2D
getForestallPoint( const dova::WorldModel & wm )
{
    const dova::PlayerObject * opp = wm.interceptTable().fastestOpponent();
    if ( ! opp )
    {
        // With no fastest opponent, there is no point, and execute registers nothing.
        return Vector2D::INVALID;
    }

    const Vector2D & opp_pos = opp->pos();
    if ( opp_pos.x > -36.0 )
    {
        // For an opponent at (-20,10) with the self at x -15, the point is (-25,9.5): 5 m behind
        // the opponent and 0.5 m toward the centre line.
        return Vector2D( opp_pos.x < wm.self().pos().x ? opp_pos.x - 5.0 : opp_pos.x - 2.0,
                         opp_pos.y > 0.0 ? opp_pos.y - 0.5 : opp_pos.y + 0.5 );
    }

    // near our goal: wide, stand inside it; central, stand in front of it
    if ( std::fabs( opp_pos.y ) > 7.0 )
    {
        // For example, an opponent at (-40,12) gives (-40,11), and one at (-40,3) gives (-42,3).
        return Vector2D( opp_pos.x, opp_pos.y > 0.0 ? opp_pos.y - 1.0 : opp_pos.y + 1.0 );
    }
    return Vector2D( opp_pos.x - 2.0, opp_pos.y );
}

bool
Body_ForestallBlock::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    const Vector2D point = getForestallPoint( wm );
    if ( ! point.isValid() )
    {
        return false;
    }

    // The dash power is the maximum, lowered as far as the current stamina requires.
    const double power = wm.self().staminaModel().limitDashPowerByStamina( wm.self().playerType(),
                                                                           dova::ServerParam::instance().maxPower() );
    if ( dova::Body_GoToPoint2010( point, 1.0, std::fabs( power ), -1.0, 5, true, 40.0, false ).execute( agent ) )
    {
        s_block_wait_count = 0;
        return true;
    }

    ++s_block_wait_count;
    // The count is not reset here, so each later cycle without a move intercepts too. This
    // continues until a move succeeds or the state is reset.
    if ( s_block_wait_count > 9 )
    {
        // waited long enough in front of it: go for the ball
        dova::Body_Intercept2009( true, Vector2D::INVALID ).execute( agent );
        return true;
    }

    // stand across the ball's direction, facing our goal's way
    AngleDeg body = wm.ball().angleFromSelf() + 90.0;
    // For a ball at -30 degrees, 60 becomes 240, facing the -x half. A ball at 0 degrees gives 90,
    // which is not below 90 and stays as it is.
    if ( std::fabs( body.degree() ) < 90.0 )
    {
        body += 180.0;
    }
    dova::Body_TurnToAngle( body ).execute( agent );
    return true;
}

bool
doForestallBlock( dova::PlayerAgent * agent,
                  const Vector2D & home_pos )
{
    const dova::WorldModel & wm = agent->world();

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const Vector2D & ball_pos = wm.ball().pos();

    // The opponent must reach the ball within 2 cycles and more than 2 cycles before any teammate.
    // It must also beat the self by more than 2 cycles, or be at 0, or be at 1 while the self
    // needs 2 or more. For example, opponent 1, self 2 and mate 5 qualify.
    const bool opponent_first = ( opp_min <= 2
                                  && opp_min < mate_min - 2
                                  && ( opp_min < self_min - 2
                                       || opp_min == 0
                                       || ( opp_min == 1 && self_min >= 2 ) ) );
    // Blocking also needs stamina above 60 percent, a ball more than 1 m ahead of the self in x,
    // within 10 m of home and within 15 m of the self.
    if ( wm.self().stamina() <= dova::ServerParam::instance().staminaMax() * 0.6
         || ! opponent_first
         || ball_pos.x <= wm.self().pos().x + 1.0
         || ball_pos.dist( home_pos ) >= 10.0
         || wm.ball().distFromSelf() >= 15.0 )
    {
        return false;
    }

    if ( Body_ForestallBlock( home_pos ).execute( agent ) )
    {
        // The neck is set only when the block registered a body command.
        agent->setNeckAction( new dova::Neck_TurnToBall() );
        return true;
    }
    return false;
}

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( &Body_ForestallBlock::resetState );
