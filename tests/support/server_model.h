// ServerModel: the server's movement rules without noise, for the self and the ball
#ifndef DOVA_TESTS_SUPPORT_SERVER_MODEL_H
#define DOVA_TESTS_SUPPORT_SERVER_MODEL_H

#include "skill_fixture.h"

#include <dova/common/stamina_model.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class PlayerType;
}

namespace dova_test {

/*!
  \brief the server's movement rules without noise, for the self and the
  ball of a scene: what a registered command really does to them.

  One step applies the command (kick, dash, turn or a goalie's catch;
  anything else only lets time pass), then self and ball move by their
  velocity, which decays. Collisions and the other players are not
  modelled.
 */
class ServerModel {
public:
    dova::Vector2D self_pos;
    dova::Vector2D self_vel;
    double self_body = 0.0;
    double stamina = 8000.0;
    double effort = 1.0;
    double recovery = 1.0;
    dova::Vector2D ball_pos;
    dova::Vector2D ball_vel;
    int catch_ban = 0;  //!< cycles before the server takes a catch again
    bool caught = false;  //!< a catch took the ball

    //! the self has the given player type, or the default player type
    explicit ServerModel( const Scene & scene,
                          const dova::PlayerType * type = nullptr );

    /*!
      \brief one server cycle
      \return the ball's velocity right after the command (before it moves)
     */
    dova::Vector2D step( const BodyCommand & command );

    //! the ball lies within the self's kickable area
    bool kickable() const;

    //! the kick rate of the ball's place relative to the self
    double kickRate() const;

    /*!
      \brief the direction relative to the body the server gives a catch
      sent with dir: within [min_catch_angle, max_catch_angle], then within
      [minmoment, maxmoment], the upper bound winning when the lower lies
      above it
     */
    static double boundedCatchDir( const double dir );

    /*!
      \brief the chance that a catch sent with dir takes the ball now: the
      catch area (catchable_area_l stretched by the type, catchable_area_w
      wide) turned to the bounded direction must hold the ball
     */
    double catchProbability( const double dir ) const;

    //! writes the state back, so that the next cycle of a fixture sees it
    void toScene( Scene & scene ) const;

    const dova::PlayerType & type() const;

private:
    const dova::PlayerType * M_type;

    void kick( const double power,
               const double dir );
    void dash( const double power,
               const double dir );
    void turn( const double moment );
    void goalieCatch( const double dir );
};

}  // namespace dova_test

#endif
