// Neck_TurnToGoalieOrScan: looks at their goalie once its position grows old, else scans
#ifndef DOVA_ACTION_NECK_TURN_TO_GOALIE_OR_SCAN_H
#define DOVA_ACTION_NECK_TURN_TO_GOALIE_OR_SCAN_H

#include <dova/action/neck_action.h>

namespace dova {

/*!
  \brief looks at their goalie once its position is older than the
  threshold; otherwise the ball or the field.
 */
class Neck_TurnToGoalieOrScan
    : public NeckAction {
private:
    const int M_count_thr;

public:
    explicit Neck_TurnToGoalieOrScan( const int count_thr )
        : M_count_thr( count_thr )
    {}

    bool execute( PlayerAgent * agent ) override;

    NeckAction * clone() const override { return new Neck_TurnToGoalieOrScan( 2 ); }
};

}  // namespace dova

#endif
