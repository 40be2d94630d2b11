// Neck_TurnToBallAndPlayer: keeps the ball and one player in view together
#ifndef DOVA_ACTION_NECK_TURN_TO_BALL_AND_PLAYER_H
#define DOVA_ACTION_NECK_TURN_TO_BALL_AND_PLAYER_H

#include <dova/action/neck_action.h>

namespace dova {

class AbstractPlayerObject;

/*!
  \brief keeps the ball and one player in view together when the view is
  wide enough; otherwise whichever of them can be seen.
 */
class Neck_TurnToBallAndPlayer
    : public NeckAction {
private:
    const AbstractPlayerObject * M_player;
    const int M_count_thr;

public:
    Neck_TurnToBallAndPlayer( const AbstractPlayerObject * player,
                              const int count_thr )
        : M_player( player ),
          M_count_thr( count_thr )
    {}

    bool execute( PlayerAgent * agent ) override;

    NeckAction * clone() const override { return new Neck_TurnToBallAndPlayer( M_player, M_count_thr ); }
};

}  // namespace dova

#endif
