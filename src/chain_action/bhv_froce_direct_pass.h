// Bhv_FroceDirectPass: the ball holder's own pass to where a teammate stands
#ifndef CHAIN_ACTION_BHV_FROCE_DIRECT_PASS_H
#define CHAIN_ACTION_BHV_FROCE_DIRECT_PASS_H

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
  \brief a forced pass straight to the position of a teammate seen lately:
  at most one candidate per teammate, kept when no opponent gets to the
  ball before it arrives; the best-scored one is kicked, also outside
  play-on.
 */
class Bhv_FroceDirectPass
    : public dova::SoccerBehavior {
public:
    typedef Bhv_FroceThroughPass::OpponentRecord OpponentRecord;
    typedef Bhv_FroceThroughPass::ReceiverRecord ReceiverRecord;
    typedef Bhv_FroceThroughPass::CandidateMap CandidateMap;

private:
    std::vector< OpponentRecord > M_opponents;
    CandidateMap M_candidates;

public:
    //! true when a kick was registered for the best candidate
    bool execute( dova::PlayerAgent * agent ) override;

    const CandidateMap & candidates() const { return M_candidates; }

    void updateOpponents( const dova::WorldModel & world );

    //! adds at most one candidate toward the receiver's present position
    void buildDirectPass( const dova::WorldModel & world,
                          const ReceiverRecord & receiver );

    int fastestOpponentReachStep( const dova::WorldModel & world,
                                  const dova::Vector2D & first_point,
                                  const double & first_ball_speed,
                                  const dova::AngleDeg & ball_move_angle,
                                  const dova::Vector2D & receive_point,
                                  const int max_step,
                                  const dova::AbstractPlayerObject ** fastest ) const;

    static bool doPassKick( dova::PlayerAgent * agent,
                            const CooperativeAction::ConstPtr & pass );
    static void doSayPass( dova::PlayerAgent * agent,
                           const CooperativeAction & pass );
};

#endif
