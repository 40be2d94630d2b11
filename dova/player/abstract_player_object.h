// AbstractPlayerObject: what is known of one player, with the age of each piece
#ifndef DOVA_PLAYER_ABSTRACT_PLAYER_OBJECT_H
#define DOVA_PLAYER_ABSTRACT_PLAYER_OBJECT_H

#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/body_sensor.h>

namespace dova {

class PlayerType;

/*!
  \brief what is known of one player, with the age of each piece of
  knowledge: a count of cycles since it was last confirmed (0 = this
  cycle, 1000 = unknown).

  Shared by the estimates of other players, of the self and by the
  predicted players of the planner.
*/
class AbstractPlayerObject {
protected:
    int M_side;  //!< +1 left, -1 right, 0 unknown
    int M_unum;  //!< -1 unknown
    int M_unum_count;
    bool M_goalie;

    int M_player_type_id;  //!< -1 unknown
    const PlayerType * M_player_type;  //!< not owned; null when unknown

    Card M_card;

    Vector2D M_pos;
    int M_pos_count;
    Vector2D M_seen_pos;
    int M_seen_pos_count;
    Vector2D M_heard_pos;
    int M_heard_pos_count;

    Vector2D M_vel;
    int M_vel_count;
    Vector2D M_seen_vel;
    int M_seen_vel_count;

    AngleDeg M_body;
    int M_body_count;
    AngleDeg M_face;  //!< body plus neck
    int M_face_count;

    bool M_kicked;  //!< seen kicking in this cycle

    double M_dist_from_ball;
    AngleDeg M_angle_from_ball;  //!< direction of the vector from the ball to the player
    double M_dist_from_self;

public:
    AbstractPlayerObject();
    virtual ~AbstractPlayerObject() = default;

    virtual bool isSelf() const { return false; }
    virtual bool isGhost() const { return false; }
    virtual int ghostCount() const { return 0; }
    virtual bool isTackling() const = 0;

    //! the id and the type the type set holds for it (null when none)
    virtual void setPlayerType( const int id );

    //! the estimate in the pitch frame turned half round: the world model's
    //! frame changed from one side to the other
    virtual void mirrorFrame();

    //! the kick rate for the ball where it is now; the default type stands
    //! in for an unknown one
    virtual double kickRate() const;

    //! without a type, against the default kickable area and no buffer
    bool isKickable( const double & buffer ) const;

    //! position after n cycles of inertia; invalid when the type is unknown
    Vector2D predictPos( const int n ) const;

    //! where the motion dies out; invalid when the type is unknown
    Vector2D stopPos() const;

    int side() const { return M_side; }
    int unum() const { return M_unum; }
    int unumCount() const { return M_unum_count; }
    bool goalie() const { return M_goalie; }

    int playerTypeId() const { return M_player_type_id; }
    const PlayerType * playerTypePtr() const { return M_player_type; }

    Card card() const { return M_card; }
    void setCard( const Card card ) { M_card = card; }

    const Vector2D & pos() const { return M_pos; }
    int posCount() const { return M_pos_count; }
    const Vector2D & seenPos() const { return M_seen_pos; }
    int seenPosCount() const { return M_seen_pos_count; }
    const Vector2D & heardPos() const { return M_heard_pos; }
    int heardPosCount() const { return M_heard_pos_count; }

    const Vector2D & vel() const { return M_vel; }
    int velCount() const { return M_vel_count; }
    const Vector2D & seenVel() const { return M_seen_vel; }
    int seenVelCount() const { return M_seen_vel_count; }

    const AngleDeg & body() const { return M_body; }
    int bodyCount() const { return M_body_count; }
    const AngleDeg & face() const { return M_face; }
    int faceCount() const { return M_face_count; }

    bool kicked() const { return M_kicked; }

    double distFromBall() const { return M_dist_from_ball; }
    const AngleDeg & angleFromBall() const { return M_angle_from_ball; }
    double distFromSelf() const { return M_dist_from_self; }
};

}  // namespace dova

#endif
