// DribbleStepPlanner: one-cycle dribble steps with single kicks and dashes, and the motion sums they use
#ifndef DRIBBLE_STEP_PLANNER_H
#define DRIBBLE_STEP_PLANNER_H

#include <dova/geom/vector_2d.h>

namespace dova {
class PlayerAgent;
}

//! sine of an angle in degrees
double sin_deg( const double x );

//! arcsine in degrees; arguments beyond [-1, 1] give -90 or 90
double asin_deg( const double x );

/*!
  \brief dribbles with one command a cycle: turns toward the target, dashes
  while the ball stays within reach, or kicks the ball ahead of the body.

  After a step that did not turn, the target becomes the point on x = 52
  straight along the body, so that the next steps keep running forward.
 */
class DribbleStepPlanner {
private:
    dova::Vector2D M_target;

public:
    DribbleStepPlanner()
        : M_target( 0.0, 0.0 )
    {}

    const dova::Vector2D & target() const { return M_target; }

    //! one dash of the self's type and stamina on pos and vel
    void simulateDash( dova::PlayerAgent * agent,
                       dova::Vector2D * pos,
                       dova::Vector2D * vel,
                       const double body,
                       const double dash_power ) const;

    void simulateThreeDashes( dova::PlayerAgent * agent,
                              dova::Vector2D * pos,
                              dova::Vector2D * vel,
                              const double body,
                              const double dash_power ) const;

    /*!
      \brief registers the kick that gives the ball velocity vel; one the
      self cannot give is a full kick that moves the ball along its direction.
     */
    bool kickToVelocity( dova::PlayerAgent * agent,
                         const dova::Vector2D & vel ) const;

    //! sets the target; runs step A when the ball is kickable
    bool start( dova::PlayerAgent * agent,
                const double x,
                const double y );

    // the three variants of one step: A keeps the ball close before a
    // turn, B and C keep it ever farther ahead
    bool dribbleStepA( dova::PlayerAgent * agent );
    bool dribbleStepB( dova::PlayerAgent * agent );
    bool dribbleStepC( dova::PlayerAgent * agent );

private:
    enum Variant {
        STEP_A,
        STEP_B,
        STEP_C,
    };

    bool dribbleStep( dova::PlayerAgent * agent,
                      const Variant variant );
};

#endif
