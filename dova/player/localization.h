// Localization: the base of the estimators of the self, the ball and the players from a see
#ifndef DOVA_PLAYER_LOCALIZATION_H
#define DOVA_PLAYER_LOCALIZATION_H

#include <dova/geom/vector_2d.h>
#include <dova/player/visual_sensor.h>

namespace dova {

class SenseBodySensor;

/*!
  \brief turns one see message into the player's face and position, the
  ball relative to the player and a global estimate of each seen player.

  Everything is in the server's pitch frame; the world model mirrors the
  results for the right side. Angles are in degrees; -360 means not seen.
*/
class Localization {
public:
    //! one seen player placed on the pitch
    struct LocalizedPlayer {
        int unum;  //!< -1 when not seen
        bool goalie;
        Vector2D pos;
        Vector2D rpos;  //!< relative to the player, global axes
        Vector2D vel;  //!< invalid without change data
        double body;  //!< valid with has_face
        double face;  //!< valid with has_face
        bool has_face;
        double pointto_angle;  //!< valid with pointto
        bool pointto;
        bool kicked;
        bool tackle;

        LocalizedPlayer()
            : unum( -1 ),
              goalie( false ),
              pos( Vector2D::INVALID ),
              rpos( Vector2D::INVALID ),
              vel( Vector2D::INVALID ),
              body( 0.0 ),
              face( 0.0 ),
              has_face( false ),
              pointto_angle( 0.0 ),
              pointto( false ),
              kicked( false ),
              tackle( false )
        {}
    };

    virtual ~Localization() = default;

    virtual bool updateBySenseBody( const SenseBodySensor & sense ) = 0;

    //! the face from a seen line or two seen markers; error 0.5
    virtual bool estimateSelfFace( const VisualSensor & see,
                                   double * self_face,
                                   double * self_face_err )
        = 0;

    //! the position from the seen markers; invalid and a zero error when
    //! there is nothing to go on
    virtual bool localizeSelf( const VisualSensor & see,
                               const double & self_face,
                               const double & self_face_err,
                               Vector2D * self_pos,
                               Vector2D * self_pos_err )
        = 0;

    //! the velocity outputs are written only when the ball carried change data
    virtual bool localizeBallRelative( const VisualSensor & see,
                                       const double & self_face,
                                       const double & self_face_err,
                                       Vector2D * rpos,
                                       Vector2D * rpos_err,
                                       Vector2D * rvel,
                                       Vector2D * rvel_err ) const = 0;

    virtual bool localizePlayer( const VisualSensor::SeenPlayer & from,
                                 const double & self_face,
                                 const double & self_face_err,
                                 const Vector2D & self_pos,
                                 const Vector2D & self_vel,
                                 LocalizedPlayer * to ) const = 0;
};

}  // namespace dova

#endif
