// Bhv_Cross: a cross into their penalty area to a teammate near their goal
#ifndef BHV_BTCROSS_H
#define BHV_BTCROSS_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {
class AbstractPlayerObject;
}

//! one cross the search found
struct CrossCandidate {
    int receiver_unum;  //!< the teammate the cross is for
    dova::Vector2D target_point;
    double first_speed;
    double score;
};

/*!
  \brief kicks a cross toward the best point the search found on a
  teammate's line near their goal, and tells him; with none, toward a
  fixed point in front of their goal.

  The search runs once per game time; its candidates are kept for the rest
  of the cycle.
 */
class Bhv_Cross
    : public dova::SoccerBehavior {
public:
    //! true when a kick was registered
    bool execute( dova::PlayerAgent * agent ) override;

    //! fills the candidates, at most once per game time
    static void search( dova::PlayerAgent * agent );

    //! the candidates of the last search
    static const std::vector< CrossCandidate > & candidates();

    /*!
      \brief runs the search; the target of the best candidate into point
      (when given). False when there is none.
     */
    static bool getBestCrossPoint( dova::PlayerAgent * agent,
                                   dova::Vector2D * point );

    //! the crosses ahead of or behind a teammate along his line
    static void createCrossCandidates( dova::PlayerAgent * agent,
                                       const dova::AbstractPlayerObject & teammate );

    //! a quick cross to a teammate close by; true when one was added
    static bool createQuickCross( dova::PlayerAgent * agent,
                                  const dova::AbstractPlayerObject & teammate );
};

#endif
