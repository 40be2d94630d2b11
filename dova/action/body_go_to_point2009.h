// Body_GoToPoint2009: the older run to a point, a turn or a dash aimed at the arrival speed
#ifndef DOVA_ACTION_BODY_GO_TO_POINT2009_H
#define DOVA_ACTION_BODY_GO_TO_POINT2009_H

#include <dova/action/body_action.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/geom/vector_2d.h>

namespace dova {

/*!
  \brief the older run to a point: a turn, else a dash aimed at the arrival
  speed; no dash beside the body.
 */
class Body_GoToPoint2009
    : public BodyAction {
private:
    const Vector2D M_target_point;
    const double M_dist_thr;
    const double M_max_dash_power;
    const double M_dash_speed;  //!< above 0: bounds the forward speed only
    const int M_cycle;
    const bool M_save_recovery;
    const double M_dir_thr;
    bool M_back_mode;

public:
    Body_GoToPoint2009( const Vector2D & point,
                        const double dist_thr,
                        const double max_dash_power,
                        const double dash_speed = -1.0,
                        const int cycle = 100,
                        const bool save_recovery = true,
                        const double dir_thr = 15.0,
                        const bool back_mode = false )
        : M_target_point( point ),
          M_dist_thr( dist_thr ),
          M_max_dash_power( max_dash_power ),
          M_dash_speed( dash_speed ),
          M_cycle( cycle ),
          M_save_recovery( save_recovery ),
          M_dir_thr( dir_thr ),
          M_back_mode( back_mode )
    {}

    //! true when a turn or a dash was registered
    bool execute( PlayerAgent * agent ) override;

    bool backMode() const { return M_back_mode; }

    bool tryTurn( PlayerAgent * agent );
    bool tryDash( PlayerAgent * agent );

    //! only weighs the side dashes; registers nothing and is always false
    bool tryOmniDash( PlayerAgent * agent );

private:
    //! the newer skill with these members: its turn and dash rules serve here
    Body_GoToPoint2010 newer() const
    {
        return Body_GoToPoint2010( M_target_point, M_dist_thr, M_max_dash_power, M_dash_speed,
                                   M_cycle, M_save_recovery, M_dir_thr, M_back_mode );
    }
};

}  // namespace dova

#endif
