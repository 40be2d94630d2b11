// Bhv_BlockBallOwner: stands in the way of the opponent who gets the ball
#include "bhv_block_ball_owner.h"

#include "neck_check_ball_owner.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/segment_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

// Consecutive runs in which Body_GoToPoint2010 registered nothing; one counter is shared by every
// instance.
int s_failed_count = 0;

}  // namespace

int
Bhv_BlockBallOwner::failedCount()
{
    return s_failed_count;
}

void
Bhv_BlockBallOwner::resetState()
{
    s_failed_count = 0;
}

bool
Bhv_BlockBallOwner::execute( dova::PlayerAgent * agent )
{
    if ( ! M_bounding_rect ) return false;

    const dova::WorldModel & wm = agent->world();
    // fastestOpponent may be null; getBlockPoint then returns an invalid point and the behavior
    // declines.
    const dova::AbstractPlayerObject * owner = wm.interceptTable().fastestOpponent();
    const Vector2D block_point = getBlockPoint( wm, owner );
    if ( ! block_point.isValid() ) return false;
    if ( ! M_bounding_rect->contains( block_point ) ) return false;

    doBodyAction( agent, owner, block_point );
    agent->setNeckAction( new Neck_CheckBallOwner() );
    return true;
}

Vector2D
Bhv_BlockBallOwner::getBlockPoint( const dova::WorldModel & wm,
                                   const dova::AbstractPlayerObject * owner )
{
    if ( ! owner ) return Vector2D::INVALID;

    const Vector2D owner_next = owner->pos() + owner->vel();
    // toward our goal, drawn a little to the centre
    const Vector2D unit = Vector2D::fromPolar( 1.0, ( Vector2D( -45.0, 0.9 * owner_next.y ) - owner_next ).angle().degree() );
    // The owner's path is taken as the segment from 1 to 6 m ahead of its next position.
    const dova::Segment2D owner_path( owner_next + unit, owner_next + unit * 6.0 );

    const Vector2D self_next = wm.self().pos() + wm.self().vel();
    const dova::Segment2D self_line( self_next, self_next + Vector2D::fromPolar( 100.0, wm.self().body().degree() ) );

    // Where the self's forward body line, 100 m long, meets that segment, the self can block
    // without turning; otherwise it heads for the point 4 m along the path.
    const Vector2D crossing = owner_path.intersection( self_line, false );
    if ( crossing.isValid() ) return crossing;
    return owner_next + unit * 4.0;
}

bool
Bhv_BlockBallOwner::isOwnerPressed( const dova::WorldModel & wm,
                                    const dova::AbstractPlayerObject * owner,
                                    const Vector2D & block_point )
{
    if ( ! owner || ! block_point.isValid() ) return false;

    const Vector2D owner_next = owner->pos() + owner->vel();
    for ( const dova::PlayerObject * mate : wm.teammatesFromBall() )
    {
        if ( mate->isGhost() ) continue;
        if ( mate->posCount() > 4 ) continue;
        // Only teammates seen within the last 4 cycles and not ghosts count.
        if ( ( mate->pos() + mate->vel() ).dist( owner_next ) < 1.0 ) return true;
    }
    return false;
}

bool
Bhv_BlockBallOwner::doBodyAction( dova::PlayerAgent * agent,
                                  const dova::AbstractPlayerObject * owner,
                                  const Vector2D & block_point )
{
    const dova::WorldModel & wm = agent->world();

    if ( isOwnerPressed( wm, owner, block_point ) )
    {
        // With a teammate already on the owner, the self goes for the ball instead.
        dova::Body_Intercept2009( true, Vector2D::INVALID ).execute( agent );
        return true;
    }

    // Dash power is the maximum power cut down to what the current stamina allows.
    const double power = wm.self().staminaModel().limitDashPowerByStamina( wm.self().playerType(),
                                                                           dova::ServerParam::instance().maxPower() );
    if ( dova::Body_GoToPoint2010( block_point, 1.0, std::fabs( power ),
                                   -1.0, 1, true, 40.0, false )
             .execute( agent ) )
    {
        // A move that acted clears the run of failures.
        s_failed_count = 0;
        return true;
    }

    ++s_failed_count;
    // After 10 failures in a row the self intercepts, and it keeps intercepting on each further
    // failure until a move acts again.
    if ( s_failed_count > 9 )
    {
        // the block point cannot be reached: go for the ball itself
        dova::Body_Intercept2009( true, Vector2D::INVALID ).execute( agent );
        return true;
    }

    // side-on to the ball, facing the backward one of the two side directions
    double dir = AngleDeg::normalize( wm.ball().angleFromSelf().degree() + 90.0 );
    if ( std::fabs( dir ) < 90.0 ) dir = AngleDeg::normalize( dir + 180.0 );
    dova::Body_TurnToAngle( dir ).execute( agent );
    return true;
}

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( &Bhv_BlockBallOwner::resetState );
