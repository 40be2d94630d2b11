// Bhv_FroceLeadPass: the ball holder's own passes to points around where a teammate will stop
#ifndef CHAIN_ACTION_BHV_FROCE_LEAD_PASS_H
#define CHAIN_ACTION_BHV_FROCE_LEAD_PASS_H

#include "chain_action/cooperative_action.h"
#include "chain_action/forced_pass_search.h"

#include <dova/geom/vector_2d.h>

namespace dova {
class WorldModel;
}  // namespace dova

/*!
  \brief a forced pass to one of the points on four rings (1.1 to 4.4 m)
  around where a teammate's motion dies out, kept when no opponent gets to
  the ball before it arrives; the best-scored one is kicked, also outside
  play-on.
 */
class Bhv_FroceLeadPass
    : public ForcedPassSearch {
public:
    //! true when a kick was registered for the best candidate
    bool execute( dova::PlayerAgent * agent ) override;

    //! adds up to 72 candidates around the receiver
    void buildLeadPass( const dova::WorldModel & world,
                        const ReceiverRecord & receiver );

    //! the cycles the receiver needs to get to point
    static int receiverReachStep( const ReceiverRecord & receiver,
                                  const dova::Vector2D & point,
                                  const bool with_error );

    static bool doPassKick( dova::PlayerAgent * agent,
                            const CooperativeAction::ConstPtr & pass );
};

#endif
