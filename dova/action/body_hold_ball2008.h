// Body_HoldBall2008: keeps a kickable ball one more cycle away from nearby opponents
#ifndef DOVA_ACTION_BODY_HOLD_BALL2008_H
#define DOVA_ACTION_BODY_HOLD_BALL2008_H

#include <dova/action/body_action.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {

class WorldModel;

/*!
  \brief keeps a kickable ball one more cycle away from nearby opponents:
  behind the body as seen from the next kick target, by turning, just in
  front of the body, or at the safest reachable point around the body.
 */
class Body_HoldBall2008
    : public BodyAction {
public:
    //! one candidate point for the ball next cycle
    struct KeepPoint {
        Vector2D pos;
        double kick_rate;
        double score;

        KeepPoint()
            : pos( Vector2D::INVALID ),
              kick_rate( 0.0 ),
              score( -100000.0 )
        {}

        KeepPoint( const Vector2D & p,
                   const double rate,
                   const double s )
            : pos( p ),
              kick_rate( rate ),
              score( s )
        {}
    };

private:
    bool M_turn_to_target;
    Vector2D M_turn_target;
    Vector2D M_kick_target;

public:
    explicit Body_HoldBall2008( const bool turn_to_target = false,
                                const Vector2D & turn_target = Vector2D( 0.0, 0.0 ),
                                const Vector2D & kick_target = Vector2D::INVALID )
        : M_turn_to_target( turn_to_target ),
          M_turn_target( turn_target ),
          M_kick_target( kick_target )
    {}

    //! true when a kick or a turn was registered
    bool execute( PlayerAgent * agent ) override;

private:
    bool keepReverse( PlayerAgent * agent );
    bool turnToPoint( PlayerAgent * agent );
    bool keepFront( PlayerAgent * agent );
    bool kickToBestKeepPoint( PlayerAgent * agent );

    Vector2D chooseKeepPoint( const WorldModel & wm ) const;
    void listKeepPoints( const WorldModel & wm,
                         std::vector< KeepPoint > & keep_points ) const;
    void scoreKeepPoints( const WorldModel & wm,
                          std::vector< KeepPoint > & keep_points ) const;
    double scoreKeepPoint( const WorldModel & wm,
                           const Vector2D & point ) const;
};

}  // namespace dova

#endif
