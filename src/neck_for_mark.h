// Neck_ForMark: the marker's neck
#ifndef NECK_FOR_MARK_H
#define NECK_FOR_MARK_H

#include <dova/action/neck_action.h>

namespace dova {

/*!
  \brief the marker's neck: the nearest opponent while its position grows
  old, else the ball, or a scan when the ball is fresh or out of reach.
 */
class Neck_ForMark
    : public NeckAction {
private:
    //! at or below this ball position count the player scans
    const int M_count_thr;

public:
    explicit Neck_ForMark( const int count_thr )
        : M_count_thr( count_thr )
    {}

    bool execute( PlayerAgent * agent ) override;

    NeckAction * clone() const override { return new Neck_ForMark( 0 ); }

    int countThreshold() const { return M_count_thr; }
};

}  // namespace dova

#endif
