// One player as the coach and the trainer see it in a full-field view.
#ifndef DOVA_COACH_COACH_PLAYER_OBJECT_H
#define DOVA_COACH_COACH_PLAYER_OBJECT_H

#include <dova/geom/vector_2d.h>
#include <dova/player/body_sensor.h>

#include <iosfwd>

namespace dova {

class PlayerType;

/*!
  \brief a seen player in the server's coordinates (never mirrored).

  A parsed record carries 1 in each count whose flag was seen; the counts
  grow only when the world model merges consecutive sightings (update).
*/
class CoachPlayerObject {
private:
    int M_side;  //!< 1 left, -1 right, 0 unknown
    int M_unum;
    bool M_goalie;
    int M_type;  //!< -1 unknown
    const PlayerType * M_player_type;
    Vector2D M_pos;
    Vector2D M_vel;
    double M_body;
    double M_face;  //!< body plus neck
    double M_recovery;
    int M_pointto_count;
    double M_pointto_dir;
    bool M_kicked;
    int M_tackle_count;
    int M_foul_count;
    Card M_card;

    friend class CoachVisualSensor;

public:
    CoachPlayerObject();

    //! the id and the type's parameters; null for an id the type set lacks
    void setPlayerType( const int id );

    void setRecovery( const double recovery ) { M_recovery = recovery; }
    void setCard( const Card card ) { M_card = card; }

    //! merges a newer sighting of the same player; type, recovery and card stay
    void update( const CoachPlayerObject & seen );

    std::ostream & print( std::ostream & os ) const;

    int side() const { return M_side; }
    int unum() const { return M_unum; }
    bool goalie() const { return M_goalie; }
    int type() const { return M_type; }
    const PlayerType * playerTypePtr() const { return M_player_type; }
    const Vector2D & pos() const { return M_pos; }
    const Vector2D & vel() const { return M_vel; }
    double body() const { return M_body; }
    double face() const { return M_face; }
    double recovery() const { return M_recovery; }
    int pointtoCount() const { return M_pointto_count; }
    double pointtoDir() const { return M_pointto_dir; }
    bool isPointing() const { return M_pointto_count > 0; }
    bool isKicked() const { return M_kicked; }
    int tackleCount() const { return M_tackle_count; }
    bool isTackling() const { return M_tackle_count > 0; }
    int foulCount() const { return M_foul_count; }
    Card card() const { return M_card; }
};

}  // namespace dova

#endif
