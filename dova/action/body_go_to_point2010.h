// Body_GoToPoint2010: runs to a point with turns, forward, backward and omni-directional dashes
#ifndef DOVA_ACTION_BODY_GO_TO_POINT2010_H
#define DOVA_ACTION_BODY_GO_TO_POINT2010_H

#include <dova/action/body_action.h>
#include <dova/geom/vector_2d.h>

#include <array>

namespace dova {

class PlayerType;

/*!
  \brief the dash directions, relative to the body, that the omni-directional
  dash and the stop dash try: the server's range walked by its angle step,
  at least 15 degrees apart. At most 25 of them; nothing is allocated.
 */
class DashDirCandidates {
public:
    static constexpr int MAX_SIZE = 32;

private:
    std::array< double, MAX_SIZE > M_dirs;
    int M_size;

public:
    //! from the server parameters in effect
    DashDirCandidates();

    int size() const { return M_size; }
    bool empty() const { return M_size == 0; }
    const double * begin() const { return M_dirs.data(); }
    const double * end() const { return M_dirs.data() + M_size; }

    /*!
      \brief the direction the server really dashes in for a candidate:
      clamped to the dash angle range, rounded to the angle step, normalised.
     */
    static double dashDir( const double candidate );

    /*!
      \brief the dash direction of a side-dash candidate toward a target at
      target_angle (degrees, body frame) into *dir; false when the candidate
      is straight ahead, beyond 100 degrees, or more than 90 degrees off.
     */
    static bool sideDashDir( const double candidate,
                             const double target_angle,
                             double * dir );
};

/*!
  \brief runs to a point: a dash beside the body for a close target at the
  side, else a turn when the body does not face the target, else a dash
  whose power lets the player arrive with the speed the distance needs.
 */
class Body_GoToPoint2010
    : public BodyAction {
private:
    Vector2D M_target_point;  //!< avoidGoalPost may move it
    const double M_dist_thr;
    const double M_max_dash_power;
    const double M_dash_speed;  //!< 0 or less: no bound on the speed aimed at
    const int M_cycle;
    const bool M_save_recovery;
    const double M_dir_thr;
    bool M_back_mode;  //!< the turn step may switch it on

public:
    Body_GoToPoint2010( const Vector2D & point,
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

    /*!
      \brief true when a dash or a turn toward the target was registered;
      false (with a turn of 0) when already there or no move helps.
     */
    bool execute( PlayerAgent * agent ) override;

    /*!
      \brief replaces the target by a point beside our goal post when the
      straight way to it runs into the post.
     */
    void avoidGoalPost( const PlayerAgent * agent );

    const Vector2D & targetPoint() const { return M_target_point; }
    bool backMode() const { return M_back_mode; }

    // the steps of execute; each is true when it registered its command
    bool tryOmniDash( PlayerAgent * agent );
    bool tryTurn( PlayerAgent * agent );
    bool tryDash( PlayerAgent * agent );

    /*!
      \brief the straight dash of tryDash, not registered: its power (signed
      along the body, to be sent with direction 0), the speed aimed at and
      the acceleration asked of it; false when the speed needs no change or
      no dash gives it. forward_bound_only: a positive dash speed bounds the
      forward speed only, braking stays free.
     */
    bool planDash( const PlayerAgent * agent,
                   const bool forward_bound_only,
                   double * power,
                   double * speed,
                   double * accel ) const;
};

}  // namespace dova

#endif
