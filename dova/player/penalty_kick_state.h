// PenaltyKickState: a penalty shoot-out followed kick by kick
#ifndef DOVA_PLAYER_PENALTY_KICK_STATE_H
#define DOVA_PLAYER_PENALTY_KICK_STATE_H

#include <dova/common/game_mode.h>
#include <dova/common/game_time.h>

namespace dova {

/*!
  \brief a penalty shoot-out followed kick by kick from the referee's
  play modes. Sides: +1 left, -1 right, 0 neutral.
*/
class PenaltyKickState {
private:
    GameTime M_state_time;
    int M_field_side;
    int M_taker_side;
    int M_our_kicks;
    int M_their_kicks;
    int M_our_goals;
    int M_their_goals;
    int M_kicker_side;
    int M_kicker_unum;

public:
    PenaltyKickState();

    //! for every penalty play mode, after the world model stored it
    void update( const GameMode & mode,
                 const int our_side,
                 const GameTime & current );

    void setKicker( const int side,
                    const int unum )
    {
        M_kicker_side = side;
        M_kicker_unum = unum;
    }

    const GameTime & stateTime() const { return M_state_time; }
    int fieldSide() const { return M_field_side; }
    int takerSide() const { return M_taker_side; }
    int kickerSide() const { return M_kicker_side; }
    int kickerUnum() const { return M_kicker_unum; }

    int ourKicks() const { return M_our_kicks; }
    int theirKicks() const { return M_their_kicks; }
    int ourGoals() const { return M_our_goals; }
    int theirGoals() const { return M_their_goals; }
};

}  // namespace dova

#endif
