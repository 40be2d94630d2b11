// Body_SmartKick: plans up to three kicks with the kick table and executes the first
#ifndef DOVA_ACTION_BODY_SMART_KICK_H
#define DOVA_ACTION_BODY_SMART_KICK_H

#include <dova/action/body_action.h>
#include <dova/action/kick_table.h>
#include <dova/geom/vector_2d.h>

namespace dova {

/*!
  \brief the multi-kick skill: plans up to M_max_step kicks with the kick
  table and executes the first, or holds the ball when no plan is good
  enough. Callers read the chosen plan from sequence() afterwards.
 */
class Body_SmartKick
    : public BodyAction {
private:
    Vector2D M_target_point;
    double M_first_speed;  //!< wanted after the last kick
    double M_first_speed_thr;  //!< lowest speed still accepted
    int M_max_step;

    KickTable::Sequence M_sequence;

public:
    Body_SmartKick( const Vector2D & target_point,
                    const double first_speed,
                    const double first_speed_thr,
                    const int max_step )
        : M_target_point( target_point ),
          M_first_speed( first_speed ),
          M_first_speed_thr( first_speed_thr ),
          M_max_step( max_step )
    {}

    bool execute( PlayerAgent * agent ) override;

    const KickTable::Sequence & sequence() const { return M_sequence; }
};

}  // namespace dova

#endif
