// Bhv_FroceDirectPass: the ball holder's own pass to where a teammate stands
#ifndef CHAIN_ACTION_BHV_FROCE_DIRECT_PASS_H
#define CHAIN_ACTION_BHV_FROCE_DIRECT_PASS_H

#include "chain_action/cooperative_action.h"
#include "chain_action/forced_pass_search.h"

#include <dova/geom/vector_2d.h>

namespace dova {
class WorldModel;
}  // namespace dova

/*!
  \brief a forced pass straight to the position of a teammate seen lately:
  at most one candidate per teammate, kept when no opponent gets to the
  ball before it arrives; the best-scored one is kicked, also outside
  play-on.
 */
class Bhv_FroceDirectPass
    : public ForcedPassSearch {
public:
    //! true when a kick was registered for the best candidate
    bool execute( dova::PlayerAgent * agent ) override;

    //! adds at most one candidate toward the receiver's present position
    void buildDirectPass( const dova::WorldModel & world,
                          const ReceiverRecord & receiver );

    static bool doPassKick( dova::PlayerAgent * agent,
                            const CooperativeAction::ConstPtr & pass );
};

#endif
