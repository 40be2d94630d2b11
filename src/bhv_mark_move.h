// Bhv_MarkMove: where to stand to mark the opponent the coach assigned
#ifndef BHV_MARK_MOVE_H
#define BHV_MARK_MOVE_H

namespace dova {
class PlayerAgent;
class Vector2D;
}  // namespace dova

/*!
  \brief where to stand to mark the opponent that the coach's marking table
  gives the player, first or second: just outside the opponent's kickable
  reach on its predicted position, on the side of the ball.
 */
class Bhv_MarkMove {
private:
    //! the first assigned opponent, else the second
    const bool M_first_target;

public:
    explicit Bhv_MarkMove( const bool first_target )
        : M_first_target( first_target )
    {}

    /*!
      \brief the mark point and the point to face (the ball). An opponent
      the world model does not hold gives the home position and (0, 0).
      False, with nothing written, without an assigned opponent, when the
      assigned opponent is the one at the ball, or without a mark point.
     */
    bool getMarkPoint( const dova::PlayerAgent * agent,
                       dova::Vector2D * mark_point,
                       dova::Vector2D * face_point ) const;
};

#endif
