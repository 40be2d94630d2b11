// Bhv_CustomBeforeKickOff: moves the player to its home before a kick-off
#include "bhv_custom_before_kick_off.h"

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_scan_field.h>
#include <dova/common/game_mode.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

namespace {

// The same values as GameMode::side() and ourSide(), so they compare directly.
constexpr int LEFT_SIDE = 1;
constexpr int RIGHT_SIDE = -1;

// Moves out of the circle go to 9.65 m from the centre, 0.5 m outside it.
constexpr double CENTER_CIRCLE_R = 9.15;

}  // namespace

int
Bhv_CustomBeforeKickOff::kickOffSideOfHalf( const long cycle )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();

    if ( SP.halfTime() <= 0 )
    {
        return LEFT_SIDE;
    }

    // the server's counts may be any ints: spans end beyond every cycle
    // rather than overflow
    const auto span = []( const long count, const long len )
    {
        constexpr long FAR = 1L << 40;
        if ( count <= 0 || len <= 0 )
        {
            return 0L;
        }
        return ( count > FAR / len ? FAR : count * len );
    };

    // For example, halfTime 300 gives 3000-cycle halves; at cycle 3500, 3500 / 3000 = 1 is odd, so
    // the right side kicks off. Cycle 3000 itself already counts as the second half.
    const long half_len = SP.halfTime() * 10L;
    const long normal_len = span( SP.nrNormalHalfs(), half_len );
    if ( cycle <= normal_len )
    {
        return ( ( cycle / half_len ) % 2 == 0 ? LEFT_SIDE : RIGHT_SIDE );
    }

    const long extra_len = SP.extraHalfTime() * 10L;
    // With extraHalfTime ≤ 0 the span is 0, so every cycle past normal time returns left before
    // the division below.
    if ( cycle > normal_len + span( SP.nrExtraHalfs(), extra_len ) )
    {
        return LEFT_SIDE;
    }

    return ( ( ( cycle - normal_len ) / extra_len ) % 2 == 0 ? LEFT_SIDE : RIGHT_SIDE );
}

int
Bhv_CustomBeforeKickOff::kickOffSide( const dova::WorldModel & wm )
{
    if ( wm.gameMode().type() == dova::GameMode::AfterGoal )
    {
        // the side that conceded kicks off
        const int scorer = wm.gameMode().side();
        // gameMode().side() is the scorer here; when we did not score, we kick off.
        if ( scorer != wm.ourSide() )
        {
            return wm.ourSide();
        }
        return ( scorer == LEFT_SIDE ? RIGHT_SIDE : LEFT_SIDE );
    }

    return kickOffSideOfHalf( wm.time().cycle() );
}

bool
Bhv_CustomBeforeKickOff::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // In the first stopped cycles of cycle 0, only a zero turn is done and false is returned.
    if ( wm.time().cycle() == 0
         && wm.time().stopped() <= 4 )
    {
        agent->doTurn( 0.0 );
        agent->setNeckAction( new dova::Neck_TurnToRelative( 0.0 ) );
        return false;
    }

    if ( wm.gameMode().type() == dova::GameMode::AfterGoal
         && wm.self().vel().length() > 0.05 )
    {
        // a move is only taken once the player stands
        agent->doTurn( 180.0 );
        agent->setNeckAction( new dova::Neck_TurnToRelative( 0.0 ) );
        return true;
    }

    const int kick_off_side = kickOffSide( wm );

    // Forbidden offside pulls any point on or past halfway just behind it.
    if ( dova::ServerParam::instance().forbidKickOffOffside()
         && M_move_point.x >= 0.0 )
    {
        M_move_point.x = -0.001;
    }

    // When the other side kicks off, a point inside the circle is pushed out along its own
    // direction; for example, (3, 4) at distance 5 becomes (5.79, 7.72).
    if ( kick_off_side != wm.ourSide() )
    {
        const double d = M_move_point.length();
        if ( d < CENTER_CIRCLE_R + 0.1 )
        {
            if ( d > 0.0 )
            {
                M_move_point *= ( CENTER_CIRCLE_R + 0.5 ) / d;
            }
            else
            {
                // the centre spot has no direction of its own: step back into our half
                M_move_point = dova::Vector2D( -( CENTER_CIRCLE_R + 0.5 ), 0.0 );
            }
        }
    }

    // A move is sent while more than 1 m from the point; once there, the field is scanned instead.
    if ( wm.self().pos().dist( M_move_point ) > 1.0 )
    {
        agent->doMove( M_move_point.x, M_move_point.y );
        agent->setNeckAction( new dova::Neck_TurnToRelative( 0.0 ) );
        return true;
    }

    return dova::Bhv_ScanField().execute( agent );
}
