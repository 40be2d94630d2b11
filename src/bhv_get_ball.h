// Bhv_GetBall: wins the ball back on the opponent's way toward our goal
#ifndef BHV_GET_BALL_H
#define BHV_GET_BALL_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class Region2D;
class WorldModel;
}  // namespace dova

/*!
  \brief wins the ball back: intercepts when the self reaches the ball early
  enough, else runs to the first point on the opponent's way toward a centre
  point in our half that the self reaches clearly before the opponent,
  inside the given region.
 */
class Bhv_GetBall
    : public dova::SoccerBehavior {
public:
    //! the outcome of the point search
    struct Result {
        dova::Vector2D point = dova::Vector2D::INVALID;  //!< invalid when none was found
        int cycle = 1000;  //!< the self's cycles to reach it
        double stamina = 0.0;  //!< the self's stamina on arrival
    };

private:
    const dova::Rect2D M_bounding_region;

public:
    explicit Bhv_GetBall( const dova::Rect2D & bounding_region )
        : M_bounding_region( bounding_region )
    {}

    bool execute( dova::PlayerAgent * agent ) override;

    //! leaves result unchanged when no point is found
    static void findGetBallPoint( const dova::WorldModel & wm,
                                  const dova::Vector2D & center,
                                  const dova::Region2D & region,
                                  const double dist_thr,
                                  const bool save_recovery,
                                  Result * result );

    //! the self's turns and dashes to come within dist_thr of target; 1000
    //! when not within 25 cycles. The arrival stamina goes to *stamina.
    static int predictSelfReachCycle( const dova::WorldModel & wm,
                                      const dova::Vector2D & target,
                                      const double dist_thr,
                                      const bool save_recovery,
                                      double * stamina );
};

#endif
