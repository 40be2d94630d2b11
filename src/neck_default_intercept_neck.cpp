// Neck_DefaultInterceptNeck: the neck while intercepting
#include "neck_default_intercept_neck.h"

#include "chain_action/chain_search_cache.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/view_action.h>
#include <dova/action/view_synch.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/view_mode.h>
#include <dova/player/world_model.h>

#include <cmath>

using dova::Vector2D;

namespace {

// Read at construction time, so the action reflects the best chain searched in the cycle the
// object is built in; an empty pointer when that chain has no steps.
CooperativeAction::ConstPtr
first_action_of_best_chain()
{
    const std::vector< ChainStep > & chain = ChainSearchCache::constInstance().graph().bestChain();
    if ( chain.empty() )
    {
        return CooperativeAction::ConstPtr();
    }
    return chain.front().action;
}

}  // namespace

// The two raw pointers are taken over by the unique_ptr members and deleted with this object.
Neck_DefaultInterceptNeck::Neck_DefaultInterceptNeck( const CooperativeAction::ConstPtr & first_action,
                                                      dova::ViewAction * view,
                                                      dova::NeckAction * neck )
    : M_first_action( first_action ),
      M_view_action( view ),
      M_neck_action( neck )
{
}

// Public constructors fetch the first action from the chain search cache at once.
Neck_DefaultInterceptNeck::Neck_DefaultInterceptNeck( dova::NeckAction * neck )
    : Neck_DefaultInterceptNeck( first_action_of_best_chain(), nullptr, neck )
{
}

Neck_DefaultInterceptNeck::Neck_DefaultInterceptNeck( dova::ViewAction * view,
                                                      dova::NeckAction * neck )
    : Neck_DefaultInterceptNeck( first_action_of_best_chain(), view, neck )
{
}

// Defined here instead of in the header, where ViewAction is only forward-declared; unique_ptr
// needs the complete type to delete it.
Neck_DefaultInterceptNeck::~Neck_DefaultInterceptNeck() = default;

dova::NeckAction *
Neck_DefaultInterceptNeck::clone() const
{
    // The held view and neck are deep-copied through their own clone, and the first action pointer
    // is copied as is, so the clone does not read the cache again.
    return new Neck_DefaultInterceptNeck( M_first_action,
                                          M_view_action ? M_view_action->clone() : nullptr,
                                          M_neck_action ? M_neck_action->clone() : nullptr );
}

bool
Neck_DefaultInterceptNeck::execute( dova::PlayerAgent * agent )
{
    // A receiver look, when it happens, replaces the held view and neck actions for this cycle.
    if ( doTurnToReceiver( agent ) )
    {
        return true;
    }

    if ( M_view_action )
    {
        M_view_action->execute( agent );
    }

    if ( M_neck_action )
    {
        M_neck_action->execute( agent );
    }
    else
    {
        // With no neck action held, the fallback is ball-or-scan with count -1.
        dova::Neck_TurnToBallOrScan( -1 ).execute( agent );
    }
    return true;
}

bool
Neck_DefaultInterceptNeck::doTurnToReceiver( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // Only when the self reaches the ball within 1 cycle and the chain starts with a pass.
    if ( wm.interceptTable().selfReachCycle() >= 2
         || ! M_first_action
         || M_first_action->category() != CooperativeAction::Pass )
    {
        return false;
    }

    const int receiver_unum = M_first_action->targetPlayerUnum();
    // A uniform number outside 1..11 leaves receiver null.
    const dova::AbstractPlayerObject * receiver = ( 1 <= receiver_unum && receiver_unum <= 11
                                                        ? wm.ourPlayer( receiver_unum )
                                                        : nullptr );
    // posCount 0 means the receiver was seen this cycle, so no look is needed.
    if ( ! receiver
         || receiver->posCount() == 0 )
    {
        return false;
    }

    // The view is synched before the reachability test, which reads the queued next width.
    dova::View_Synch().execute( agent );

    // Look at the receiver's next position; a receiver more than 5.0 from the ball and short of x
    // 35 gets the point pushed 3.0 further up the field.
    Vector2D target = receiver->pos() + receiver->vel();
    if ( receiver->distFromBall() > 5.0
         && receiver->pos().x < 35.0 )
    {
        target.x += 3.0;
    }

    const dova::ActionEffector & effector = agent->effector();
    const double rel = ( ( target - effector.queuedNextSelfPos() ).angle() - effector.queuedNextSelfBody() ).degree();
    // The target is out of reach when it lies beyond half the next view angle plus the neck limit,
    // less a 5 degree margin; then false lets the held actions run.
    if ( std::fabs( rel ) > ( dova::ViewWidth::viewAngle( effector.queuedNextViewWidth() ) * 0.5
                              + dova::ServerParam::instance().maxNeckAng() - 5.0 ) )
    {
        return false;
    }

    dova::Neck_TurnToPoint( target ).execute( agent );
    return true;
}
