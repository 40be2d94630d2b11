// Bhv_FroceCross: the ball holder's own cross to a teammate before their goal
#ifndef CHAIN_ACTION_BHV_FROCE_CROSS_H
#define CHAIN_ACTION_BHV_FROCE_CROSS_H

#include "chain_action/bhv_froce_through_pass.h"
#include "chain_action/cooperative_action.h"

#include <dova/action/soccer_behavior.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief a forced cross to a teammate within 20 m of their goal centre:
  per receiver the safe course with the widest room from the opponents,
  and of these the one with the most room is kicked, also outside play-on.
 */
class Bhv_FroceCross
    : public dova::SoccerBehavior {
public:
    typedef Bhv_FroceThroughPass::ReceiverRecord ReceiverRecord;
    //! crosses by their room from the opponents (degrees), narrowest first
    typedef Bhv_FroceThroughPass::CandidateMap CandidateMap;

private:
    dova::Vector2D M_first_point;
    std::vector< const dova::AbstractPlayerObject * > M_opponents;
    CandidateMap M_candidates;

public:
    Bhv_FroceCross()
        : M_first_point( dova::Vector2D::INVALID )
    {}

    //! true when a kick was registered for the chosen cross
    bool execute( dova::PlayerAgent * agent ) override;

    const CandidateMap & candidates() const { return M_candidates; }

    void updateOpponents( const dova::WorldModel & world );

    //! adds at most one cross toward the receiver
    void buildCross( const dova::WorldModel & world,
                     const ReceiverRecord & receiver );

    bool isCourseSafe( const dova::AbstractPlayerObject & receiver,
                       const dova::Vector2D & receive_point,
                       const double & first_ball_speed,
                       const dova::AngleDeg & ball_move_angle,
                       const int max_step ) const;

    double minOpponentAngle( const double & ball_move_dist,
                             const dova::AngleDeg & ball_move_angle ) const;

    static bool doPassKick( dova::PlayerAgent * agent,
                            const CooperativeAction::ConstPtr & pass );
    static void doSayPass( dova::PlayerAgent * agent,
                           const CooperativeAction & pass );
};

#endif
