// ForcedPassSearch: the candidate search and kick the forced direct and lead passes share
#ifndef CHAIN_ACTION_FORCED_PASS_SEARCH_H
#define CHAIN_ACTION_FORCED_PASS_SEARCH_H

#include "chain_action/bhv_froce_through_pass.h"
#include "chain_action/cooperative_action.h"

#include <dova/action/soccer_behavior.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <functional>
#include <vector>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief the frame of a forced pass that makes its own candidates toward
  each receiver of the forced through pass, scores them and kicks the best
  one, also outside play-on; what differs is how the candidates toward one
  receiver are made and how the kick turns the neck.
 */
class ForcedPassSearch
    : public dova::SoccerBehavior {
public:
    typedef Bhv_FroceThroughPass::OpponentRecord OpponentRecord;
    typedef Bhv_FroceThroughPass::ReceiverRecord ReceiverRecord;
    typedef Bhv_FroceThroughPass::CandidateMap CandidateMap;

    //! the kick of the chosen candidate: true when a kick was registered
    typedef bool ( *PassKick )( dova::PlayerAgent * agent,
                                const CooperativeAction::ConstPtr & pass );

protected:
    std::vector< OpponentRecord > M_opponents;
    CandidateMap M_candidates;

    /*!
      \brief nothing while the clock is stopped or in penalty kicks; else the
      candidates afresh by build toward every receiver seen within
      max_pos_count cycles, and the best one above the minimum score kicked
      \return true when a kick was registered
     */
    bool searchAndKick( dova::PlayerAgent * agent,
                        const int max_pos_count,
                        const std::function< void( const dova::WorldModel &, const ReceiverRecord & ) > & build,
                        const PassKick kick );

public:
    const CandidateMap & candidates() const { return M_candidates; }

    void updateOpponents( const dova::WorldModel & world );

    int fastestOpponentReachStep( const dova::WorldModel & world,
                                  const dova::Vector2D & first_point,
                                  const double & first_ball_speed,
                                  const dova::AngleDeg & ball_move_angle,
                                  const dova::Vector2D & receive_point,
                                  const int max_step,
                                  const dova::AbstractPlayerObject ** fastest ) const;

    static void doSayPass( dova::PlayerAgent * agent,
                           const CooperativeAction & pass );
};

#endif
