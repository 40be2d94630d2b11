// Neck_TurnToReceiver: the neck of a cycle in which a chain is carried out
#include "chain_action/neck_turn_to_receiver.h"

#include "chain_action/action_chain_graph.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/view_mode.h>
#include <dova/player/world_model.h>

#include <cmath>

using dova::Vector2D;

// The search starts at the midpoint between the receiver and the receive point and accepts it when
// its direction lies within half_view minus 10 degrees of the receiver's. Each failure moves the
// point 10% further toward the receiver: weights 0.6, 0.7, 0.8, 0.9. After the fifth failure the
// weight is 1.0, so the receiver's own position is returned unchecked. Example: a half_view of 60
// allows 50 degrees.
Vector2D
receiver_look_point( const Vector2D & self_pos,
                     const Vector2D & receiver_pos,
                     const Vector2D & receive_point,
                     const double half_view )
{
    const dova::AngleDeg receiver_dir = ( receiver_pos - self_pos ).angle();

    double weight = 0.5;
    Vector2D point = ( receiver_pos + receive_point ) * 0.5;
    for ( int i = 0; i < 5; ++i )
    {
        const dova::AngleDeg dir = ( point - self_pos ).angle();
        if ( std::fabs( ( dir - receiver_dir ).degree() ) <= half_view - 10.0 )
        {
            return point;
        }
        weight += 0.1;
        point = receive_point * ( 1.0 - weight ) + receiver_pos * weight;
    }
    return point;
}

// Both positions are one cycle ahead: the self's after the queued commands, and the receiver's as
// its position plus velocity. The view angle is also the one queued for next cycle.
Vector2D
receiver_look_point( const dova::PlayerAgent & agent,
                     const int receiver_unum,
                     const Vector2D & receive_point )
{
    const dova::WorldModel & wm = agent.world();
    const dova::AbstractPlayerObject * receiver = wm.ourPlayer( receiver_unum );
    if ( ! receiver
         || receiver->unum() == wm.self().unum() )
    {
        return Vector2D::INVALID;
    }

    const dova::ActionEffector & effector = agent.effector();
    return receiver_look_point( effector.queuedNextSelfPos(),
                                receiver->pos() + receiver->vel(),
                                receive_point,
                                dova::ViewWidth::viewAngle( effector.queuedNextViewWidth() ) * 0.5 );
}

namespace {

// An empty best chain yields a null action, which makes turnToReceiver return false.
CooperativeAction::ConstPtr
first_action_of( const ActionChainGraph & graph )
{
    const std::vector< ChainStep > & chain = graph.bestChain();
    return ( chain.empty() ? CooperativeAction::ConstPtr() : chain.front().action );
}

}  // namespace

Neck_TurnToReceiver::Neck_TurnToReceiver( const CooperativeAction::ConstPtr & first_action )
    : M_first_action( first_action )
{
}

Neck_TurnToReceiver::Neck_TurnToReceiver( const ActionChainGraph & graph )
    : M_first_action( first_action_of( graph ) )
{
}

// The copy shares the stored first action, so it reads no graph either.
dova::NeckAction *
Neck_TurnToReceiver::clone() const
{
    return new Neck_TurnToReceiver( M_first_action );
}

bool
Neck_TurnToReceiver::execute( dova::PlayerAgent * agent )
{
    // If the queued commands leave the ball out of reach, as after a pass kick, the neck only
    // watches the ball.
    if ( ! agent->effector().queuedNextBallKickable() )
    {
        dova::Neck_TurnToBall().execute( agent );
        return true;
    }

    if ( turnToReceiver( agent ) )
    {
        return true;
    }

    const Vector2D & self_pos = agent->world().self().pos();
    // Beyond x 35 or outside |y| 20 the field is scanned. Elsewhere the neck turns to the teammate
    // seen least recently.
    if ( self_pos.x > 35.0
         || std::fabs( self_pos.y ) > 20.0 )
    {
        dova::Neck_ScanField().execute( agent );
    }
    else
    {
        dova::Neck_TurnToLowConfTeammate().execute( agent );
    }
    return true;
}

bool
Neck_TurnToReceiver::turnToReceiver( dova::PlayerAgent * agent )
{
    // Only a Pass first action has a receiver to look at. Dribbles, holds and shots fall through
    // to the other necks.
    if ( ! M_first_action
         || M_first_action->category() != CooperativeAction::Pass )
    {
        return false;
    }

    const Vector2D point = receiver_look_point( *agent,
                                                M_first_action->targetPlayerUnum(),
                                                M_first_action->targetPoint() );
    if ( ! point.isValid() )
    {
        return false;
    }

    dova::Neck_TurnToPoint( point ).execute( agent );
    return true;
}
