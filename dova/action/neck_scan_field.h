// Neck_ScanField: turns the neck toward the directions seen least recently
#ifndef DOVA_ACTION_NECK_SCAN_FIELD_H
#define DOVA_ACTION_NECK_SCAN_FIELD_H

#include <dova/action/neck_action.h>

namespace dova {

class WorldModel;

/*!
  \brief turns the neck towards the directions seen least recently, or
  towards where most players can be checked.

  The direction is computed once per cycle and next view width and shared
  by every instance, because several neck actions fall back on this one.
 */
class Neck_ScanField
    : public NeckAction {
public:
    static constexpr double INVALID_ANGLE = -360.0;

    bool execute( PlayerAgent * agent ) override;
    NeckAction * clone() const override { return new Neck_ScanField; }

    //! a fixed direction near either goal line in a wide view; -360 otherwise
    static double pitchEdgeDirection( const PlayerAgent * agent );

    /*!
      \brief the centre of the stalest window of direction sectors that the
      next view can reach; with the check, only windows that look into the
      pitch count.
     */
    static double leastSeenDirection( const PlayerAgent * agent,
                                      const bool check_pitch );

private:
    static double searchDirection( const PlayerAgent * agent );
};

}  // namespace dova

#endif
