// PredictPlayerObject: a copy of one of our players that a predicted state can move
#ifndef CHAIN_ACTION_PREDICT_PLAYER_OBJECT_H
#define CHAIN_ACTION_PREDICT_PLAYER_OBJECT_H

#include <dova/player/abstract_player_object.h>

#include <memory>

/*!
  \brief a copy of one of our players that a predicted state can move
  without touching the world model. Empty (not valid) for a teammate the
  world model does not know.
 */
class PredictPlayerObject
    : public dova::AbstractPlayerObject {
public:
    typedef std::shared_ptr< PredictPlayerObject > Ptr;
    typedef std::shared_ptr< const PredictPlayerObject > ConstPtr;

private:
    bool M_valid;
    bool M_is_self;
    bool M_is_ghost;
    int M_ghost_count;

public:
    //! an empty object: unknown side, unum -1, invalid positions, counts 1000
    PredictPlayerObject();

    /*!
      \brief a copy of a player: its side, numbers, type, positions,
      velocities and directions with their counts and its distance from the
      ball; self and ghost answers are asked from it. The card and the
      distance from the self are not copied.
     */
    explicit PredictPlayerObject( const dova::AbstractPlayerObject & player );

    bool isValid() const { return M_valid; }

    bool isSelf() const override { return M_is_self; }
    bool isGhost() const override { return M_is_ghost; }
    int ghostCount() const override { return M_ghost_count; }
    bool isTackling() const override { return false; }

    virtual void setPosition( const dova::Vector2D & pos ) { M_pos = pos; }
    virtual void setDistFromBall( const double dist ) { M_dist_from_ball = dist; }
};

#endif
