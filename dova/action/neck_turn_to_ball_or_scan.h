// Neck_TurnToBallOrScan: looks at the ball once its position grows old, else scans
#ifndef DOVA_ACTION_NECK_TURN_TO_BALL_OR_SCAN_H
#define DOVA_ACTION_NECK_TURN_TO_BALL_OR_SCAN_H

#include <dova/action/neck_action.h>

namespace dova {

/*!
  \brief looks at the ball once its position is older than the threshold;
  scans the field otherwise.
 */
class Neck_TurnToBallOrScan
    : public NeckAction {
private:
    const int M_count_thr;

public:
    explicit Neck_TurnToBallOrScan( const int count_thr )
        : M_count_thr( count_thr )
    {}

    bool execute( PlayerAgent * agent ) override;

    //! the copy looks as soon as the ball is one cycle old
    NeckAction * clone() const override { return new Neck_TurnToBallOrScan( 0 ); }
};

}  // namespace dova

#endif
