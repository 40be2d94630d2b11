// Bhv_ScanField: turns the whole player to scan the field or to find a lost ball
#include <dova/action/bhv_scan_field.h>

#include <dova/action/basic_actions.h>
#include <dova/player/player_agent.h>

namespace dova {

bool
Bhv_ScanField::execute( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    // With an unknown position the player turns 60 degrees each cycle with its neck centred, until
    // a see fixes its position.
    if ( ! wm.self().posValid() )
    {
        agent->doTurn( 60.0 );
        agent->setNeckAction( new Neck_TurnToRelative( 0.0 ) );
        return true;
    }

    // A ball seen more recently than the configured count lets the player sweep the field; an
    // older ball starts the search for it.
    if ( wm.ball().posCount() < agent->config().ballPosCountThr() )
    {
        sweepField( agent );
    }
    else
    {
        searchLostBall( agent );
    }
    return true;
}

void
Bhv_ScanField::sweepField( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const ViewWidth next_width = agent->effector().queuedNextViewWidth();

    AngleDeg turn = 0.0;
    // It turns only in a cycle with a fresh see; otherwise a zero turn waits. The turn is half the
    // current cone plus half the next one, so the new cone starts where the old one ended.
    if ( wm.seeTime() == wm.time() )
    {
        if ( next_width != ViewWidth::WIDE )
        {
            agent->setViewAction( new View_Wide );
        }
        turn = ( ViewWidth::viewAngle( wm.self().viewWidth() )
                 + ViewWidth::viewAngle( next_width ) )
               * 0.5;
    }

    agent->doTurn( turn );
    // the neck keeps its angle to the body
    agent->setNeckAction( new Neck_TurnToRelative( wm.self().neck() ) );
}

void
Bhv_ScanField::searchLostBall( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    // No fresh see this cycle: a zero turn waits for the view before changing direction.
    if ( wm.seeTime() != wm.time() )
    {
        agent->doTurn( 0.0 );
        agent->setNeckAction( new Neck_TurnToRelative( wm.self().neck() ) );
        return;
    }

    if ( agent->effector().queuedNextViewWidth() != ViewWidth::WIDE )
    {
        agent->setViewAction( new View_Wide );
    }

    const Vector2D my = wm.self().pos() + wm.self().vel();
    const Vector2D last_seen = wm.ball().seenPos();
    // With no seen ball position it looks toward (0, 0).
    AngleDeg dir = ( last_seen.isValid()
                         ? ( last_seen - my ).angle()
                         : ( Vector2D( 0.0, 0.0 ) - my ).angle() );

    // three cycles towards the last known place, three away from it
    if ( ( wm.ball().lostCount() / 3 ) % 2 == 1 )
    {
        // With lostCount 0 to 2 it looks toward the last seen place, with 3 to 5 away from it,
        // with 6 to 8 toward it again.
        dir += 180.0;
    }

    // Looks at a point 10 m along dir, with a 5 degree buffer.
    Bhv_NeckBodyToPoint( my + Vector2D::fromPolar( 10.0, dir.degree() ), 5.0 ).execute( agent );
}

}  // namespace dova
