// Bhv_BasicTackle: whether to tackle or foul this cycle, and in which direction
#ifndef BHV_BASIC_TACKLE_H
#define BHV_BASIC_TACKLE_H

#include <dova/action/soccer_behavior.h>

/*!
  \brief whether to tackle (or, from protocol 14 on, foul) this cycle and in
  which direction; sends the tackle and sets the neck. True when a tackle
  command was registered.

  The direction rule follows the client's protocol: a power along the body
  below 12, the fastest useful ball of 36 directions from 12, and the
  tackle-candidate generator's best from 14.
 */
class Bhv_BasicTackle
    : public dova::SoccerBehavior {
private:
    const double M_min_probability;
    //! needed instead when the probability came from the ball's next position
    const double M_alt_probability;
    const double M_min_foul_probability;
    //! body-angle limit of the power rule, degrees
    const double M_body_thr;

public:
    Bhv_BasicTackle( const double min_probability,
                     const double alt_probability,
                     const double min_foul_probability,
                     const double body_thr )
        : M_min_probability( min_probability ),
          M_alt_probability( alt_probability ),
          M_min_foul_probability( min_foul_probability ),
          M_body_thr( body_thr )
    {}

    bool execute( dova::PlayerAgent * agent ) override;

    bool executeOld( dova::PlayerAgent * agent );
    bool executeV12( dova::PlayerAgent * agent );
    bool executeV14( dova::PlayerAgent * agent,
                     const bool use_foul );

    /*!
      \brief forgets the direction search of the protocol-12 rule, which is
      kept for the rest of its game time (for tests that replay a time)
     */
    static void resetState();
};

#endif
