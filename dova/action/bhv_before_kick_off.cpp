// Bhv_BeforeKickOff: moves the player to its place before a kick-off or after a goal
#include <dova/action/bhv_before_kick_off.h>

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_scan_field.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

namespace dova {

namespace {

// Side codes are +1 and -1, so one can be compared with wm.ourSide() and the side after a goal can
// be flipped by negating mode.side().
constexpr int LEFT_SIDE = 1;
constexpr int RIGHT_SIDE = -1;

//! the centre circle's radius
constexpr double CENTER_CIRCLE_R = 9.15;

}  // namespace

bool
Bhv_BeforeKickOff::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    // In the opening cycles (cycle 0, stopped count up to 4) the player only makes a zero turn,
    // centres its neck and returns false, so no move is sent yet.
    if ( wm.time().cycle() == 0
         && wm.time().stopped() <= 4 )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/bhv_before_kick_off: opening cycles" );
        agent->doTurn( 0.0 );
        agent->setNeckAction( new Neck_TurnToRelative( 0.0 ) );
        return false;
    }

    // Without a valid own position the distance to the move point can't be judged, so it scans
    // instead.
    if ( ! wm.self().posValid() )
    {
        return Bhv_ScanField().execute( agent );
    }

    const GameMode & mode = wm.gameMode();
    if ( mode.type() == GameMode::AfterGoal
         && wm.self().vel().length() > 0.05 )
    {
        // still running: no move command is taken until it stands
        agent->doTurn( 180.0 );
        agent->setNeckAction( new Neck_TurnToRelative( 0.0 ) );
        return true;
    }

    // Keeps the move point behind the centre line: an x of -0.01 or more becomes -0.01, e.g. (3,
    // 5) becomes (-0.01, 5). The member keeps the change for later cycles.
    if ( SP.forbidKickOffOffside()
         && M_move_point.x >= -0.01 )
    {
        M_move_point.x = -0.01;
    }

    // After a goal the side that did not score kicks off. Otherwise it is the left side, except in
    // odd periods: with halfTime 300 the period is 3000 cycles, so cycle 2999 gives (3000 / 3000)
    // % 2 = 1 and the right side. A halfTime of 0 skips the division.
    int kick_off_side = LEFT_SIDE;
    if ( mode.type() == GameMode::AfterGoal )
    {
        kick_off_side = -mode.side();
    }
    else if ( SP.halfTime() > 0
              && ( ( wm.time().cycle() + 1 ) / ( 10LL * SP.halfTime() ) ) % 2 != 0 )
    {
        kick_off_side = RIGHT_SIDE;
    }

    // When the opponents kick off, a point within 9.25 of the centre is pushed out along its own
    // direction to 9.65, e.g. (-3, 4) of length 5 becomes (-5.79, 7.72).
    if ( kick_off_side != wm.ourSide()
         && M_move_point.length() < CENTER_CIRCLE_R + 0.1 )
    {
        M_move_point.scaleTo( CENTER_CIRCLE_R + 0.5 );
    }

    // Moves only when more than 1 m away; closer than that it scans.
    if ( wm.self().pos().dist( M_move_point ) > 1.0 )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/bhv_before_kick_off: move to (%.2f %.2f)",
                          M_move_point.x, M_move_point.y );
        agent->doMove( M_move_point.x, M_move_point.y );
        agent->setNeckAction( new Neck_TurnToRelative( 0.0 ) );
        return true;
    }

    return Bhv_ScanField().execute( agent );
}

}  // namespace dova
