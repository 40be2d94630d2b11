// The one-command actions: body turns and tackles, view changes, arm pointing and neck turns
#ifndef DOVA_ACTION_BASIC_ACTIONS_H
#define DOVA_ACTION_BASIC_ACTIONS_H

#include <dova/action/arm_action.h>
#include <dova/action/body_action.h>
#include <dova/action/neck_action.h>
#include <dova/action/soccer_behavior.h>
#include <dova/action/view_action.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/view_mode.h>

#include <vector>

namespace dova {

/*!
  \brief turns the body to an absolute direction.
  A turn of 0 and false when the facing is unknown.
 */
class Body_TurnToAngle
    : public BodyAction {
private:
    const AngleDeg M_angle;

public:
    explicit Body_TurnToAngle( const AngleDeg & angle )
        : M_angle( angle )
    {}

    bool execute( PlayerAgent * agent ) override;
};

/*!
  \brief turns the body towards a point, seen from where the self will be
  after the given cycles of inertia. False when the body already faces it.
 */
class Body_TurnToPoint
    : public BodyAction {
private:
    const Vector2D M_point;
    const int M_cycle;

public:
    Body_TurnToPoint( const Vector2D & point,
                      const int cycle )
        : M_point( point ),
          M_cycle( cycle )
    {}

    bool execute( PlayerAgent * agent ) override;
};

/*!
  \brief turns the body towards where the ball will be after the given cycles.
 */
class Body_TurnToBall
    : public BodyAction {
private:
    const int M_cycle;

public:
    explicit Body_TurnToBall( const int cycle )
        : M_cycle( cycle )
    {}

    bool execute( PlayerAgent * agent ) override;
};

/*!
  \brief tackles the ball towards a point when the tackle is likely enough
  and leaves the ball fast enough in the right direction.
 */
class Body_TackleToPoint
    : public BodyAction {
private:
    const Vector2D M_point;
    const double M_min_prob;
    const double M_min_speed;

public:
    Body_TackleToPoint( const Vector2D & point,
                        const double min_prob,
                        const double min_speed )
        : M_point( point ),
          M_min_prob( min_prob ),
          M_min_speed( min_speed )
    {}

    bool execute( PlayerAgent * agent ) override;
};

class View_Normal
    : public ViewAction {
public:
    bool execute( PlayerAgent * agent ) override;
    ViewAction * clone() const override { return new View_Normal; }
};

class View_Wide
    : public ViewAction {
public:
    bool execute( PlayerAgent * agent ) override;
    ViewAction * clone() const override { return new View_Wide; }
};

class View_ChangeWidth
    : public ViewAction {
private:
    const ViewWidth M_width;

public:
    explicit View_ChangeWidth( const ViewWidth & width )
        : M_width( width )
    {}

    bool execute( PlayerAgent * agent ) override;
    ViewAction * clone() const override { return new View_ChangeWidth( M_width ); }
};

class Arm_Off
    : public ArmAction {
public:
    bool execute( PlayerAgent * agent ) override;
    ArmAction * clone() const override { return new Arm_Off; }
};

class Arm_PointToPoint
    : public ArmAction {
private:
    const Vector2D M_point;

public:
    explicit Arm_PointToPoint( const Vector2D & point )
        : M_point( point )
    {}

    bool execute( PlayerAgent * agent ) override;
    ArmAction * clone() const override { return new Arm_PointToPoint( M_point ); }
};

/*!
  \brief turns the neck to an angle relative to the body.
 */
class Neck_TurnToRelative
    : public NeckAction {
private:
    const AngleDeg M_angle_rel;

public:
    explicit Neck_TurnToRelative( const AngleDeg & rel_angle )
        : M_angle_rel( rel_angle )
    {}

    bool execute( PlayerAgent * agent ) override;
    NeckAction * clone() const override { return new Neck_TurnToRelative( M_angle_rel ); }
};

/*!
  \brief looks at the first of the points that the next view can reach;
  scans the field when none can be reached.
 */
class Neck_TurnToPoint
    : public NeckAction {
private:
    std::vector< Vector2D > M_points;

public:
    explicit Neck_TurnToPoint( const Vector2D & point )
        : M_points( 1, point )
    {}

    //! the points are tried in order
    explicit Neck_TurnToPoint( const std::vector< Vector2D > & points )
        : M_points( points )
    {}

    bool execute( PlayerAgent * agent ) override;
    NeckAction * clone() const override { return new Neck_TurnToPoint( M_points ); }
};

/*!
  \brief keeps the ball in view, using the rest of the view cone for the
  players or the directions seen least recently.
 */
class Neck_TurnToBall
    : public NeckAction {
public:
    bool execute( PlayerAgent * agent ) override;
    NeckAction * clone() const override { return new Neck_TurnToBall; }
};

/*!
  \brief brings a point into view, by the neck alone when it can.
 */
class Bhv_NeckBodyToPoint
    : public SoccerBehavior {
private:
    const Vector2D M_point;
    const double M_angle_buf;

public:
    Bhv_NeckBodyToPoint( const Vector2D & point,
                         const double angle_buf )
        : M_point( point ),
          M_angle_buf( angle_buf )
    {}

    bool execute( PlayerAgent * agent ) override;
};

class Bhv_NeckBodyToBall
    : public SoccerBehavior {
private:
    const double M_angle_buf;

public:
    explicit Bhv_NeckBodyToBall( const double angle_buf )
        : M_angle_buf( angle_buf )
    {}

    bool execute( PlayerAgent * agent ) override;
};

/*!
  \brief turns the body to a point, the neck taking what the turn cannot.
 */
class Bhv_BodyNeckToPoint
    : public SoccerBehavior {
private:
    const Vector2D M_point;

public:
    explicit Bhv_BodyNeckToPoint( const Vector2D & point )
        : M_point( point )
    {}

    bool execute( PlayerAgent * agent ) override;
};

class Bhv_BodyNeckToBall
    : public SoccerBehavior {
public:
    bool execute( PlayerAgent * agent ) override;
};

}  // namespace dova

#endif
