// Bhv_FroceLeadPass: the ball holder's own passes to points around where a teammate will stop
#ifndef CHAIN_ACTION_BHV_FROCE_LEAD_PASS_H
#define CHAIN_ACTION_BHV_FROCE_LEAD_PASS_H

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
  \brief a forced pass to one of the points on four rings (1.1 to 4.4 m)
  around where a teammate's motion dies out, kept when no opponent gets to
  the ball before it arrives; the best-scored one is kicked, also outside
  play-on.
 */
class Bhv_FroceLeadPass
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

    //! adds up to 72 candidates around the receiver
    void buildLeadPass( const dova::WorldModel & world,
                        const ReceiverRecord & receiver );

    //! the cycles the receiver needs to get to point
    static int receiverReachStep( const ReceiverRecord & receiver,
                                  const dova::Vector2D & point,
                                  const bool with_error );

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
