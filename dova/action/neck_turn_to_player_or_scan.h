// Neck_TurnToPlayerOrScan: looks at a player once its position grows old, else scans
#ifndef DOVA_ACTION_NECK_TURN_TO_PLAYER_OR_SCAN_H
#define DOVA_ACTION_NECK_TURN_TO_PLAYER_OR_SCAN_H

#include <dova/action/neck_action.h>

namespace dova {

class AbstractPlayerObject;

/*!
  \brief looks at a player once its position is older than the threshold;
  scans otherwise. The player belongs to the world model and is valid only
  in the cycle the action was built.
 */
class Neck_TurnToPlayerOrScan
    : public NeckAction {
private:
    const AbstractPlayerObject * M_player;
    const int M_count_thr;

public:
    Neck_TurnToPlayerOrScan( const AbstractPlayerObject * player,
                             const int count_thr )
        : M_player( player ),
          M_count_thr( count_thr )
    {}

    bool execute( PlayerAgent * agent ) override;

    NeckAction * clone() const override { return new Neck_TurnToPlayerOrScan( M_player, M_count_thr ); }
};

}  // namespace dova

#endif
