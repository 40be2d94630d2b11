// Neck_ScanPlayers: turns the neck so that the view covers the players most in need of a look
#ifndef DOVA_ACTION_NECK_SCAN_PLAYERS_H
#define DOVA_ACTION_NECK_SCAN_PLAYERS_H

#include <dova/action/neck_action.h>
#include <dova/geom/vector_2d.h>

namespace dova {

class WorldModel;

/*!
  \brief turns the neck so that the view cone covers the players most in
  need of a look; used only when every player is known.
 */
class Neck_ScanPlayers
    : public NeckAction {
public:
    //! no limit, and no result
    static constexpr double INVALID_ANGLE = -360.0;

private:
    const double M_min_neck_angle;
    const double M_max_neck_angle;

public:
    explicit Neck_ScanPlayers( const double min_neck_angle = INVALID_ANGLE,
                               const double max_neck_angle = INVALID_ANGLE )
        : M_min_neck_angle( min_neck_angle ),
          M_max_neck_angle( max_neck_angle )
    {}

    bool execute( PlayerAgent * agent ) override;

    //! a full-range search, whatever this instance's limits
    NeckAction * clone() const override { return new Neck_ScanPlayers; }

    /*!
      \brief the absolute direction of the best neck angle within the
      relative limits (-360: none); -360 when not every player is known.
     */
    static double bestCoverageAngle( const PlayerAgent * agent,
                                     const double min_neck_angle,
                                     const double max_neck_angle );

    //! how much a view cone between the two directions is worth
    static double coverageScore( const WorldModel & wm,
                                 const Vector2D & next_self_pos,
                                 const double left_angle,
                                 const double right_angle );
};

}  // namespace dova

#endif
