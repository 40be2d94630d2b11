// PenaltyKickState: a penalty shoot-out followed kick by kick
#include <dova/player/penalty_kick_state.h>

namespace dova {

PenaltyKickState::PenaltyKickState()
    : M_state_time( 0, 0 ),
      M_field_side( 0 ),
      M_taker_side( 0 ),  // read only in penalty modes, after the first setup
      M_our_kicks( 0 ),
      M_their_kicks( 0 ),
      M_our_goals( 0 ),
      M_their_goals( 0 ),
      M_kicker_side( 0 ),
      M_kicker_unum( -1 )
{
}

void
PenaltyKickState::update( const GameMode & mode,
                          const int our_side,
                          const GameTime & current )
{
    const GameMode::Type type = mode.type();
    const bool ours = ( mode.side() == our_side );

    switch ( type )
    {
    case GameMode::PenaltySetup:
        M_state_time = current;
        M_taker_side = mode.side();
        // A kick is counted at each setup, for the side named by the mode.
        if ( ours )
            ++M_our_kicks;
        else
            ++M_their_kicks;
        break;
    case GameMode::PenaltyReady:
    case GameMode::PenaltyTaken:
        M_state_time = current;
        break;
    case GameMode::PenaltyScore:
        if ( ours )
            ++M_our_goals;
        else
            ++M_their_goals;
        break;
    case GameMode::PenaltyOnfield:
        M_field_side = mode.side();
        break;
    default:
        break;
    }

    // Before our first setup, and in the score and onfield modes, there is no kicker.
    if ( M_our_kicks > 0
         && ( type == GameMode::PenaltySetup
              || type == GameMode::PenaltyReady
              || type == GameMode::PenaltyTaken ) )
    {
        // our takers in the order 11, 10, ..., 1, then 11 again
        M_kicker_side = mode.side();
        // Our count picks the number. For example, kick 1 gives 11, kick 11 gives 1, and kick 12
        // gives 11 again.
        M_kicker_unum = 11 - ( ( M_our_kicks - 1 ) % 11 );
    }
    else
    {
        // This also clears any kicker given by setKicker.
        M_kicker_side = 0;
        M_kicker_unum = -1;
    }
}

}  // namespace dova
