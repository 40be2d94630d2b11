// Behaviours the roles call whose own classes are still being written
#ifndef ROLE_PENDING_BEHAVIOURS_H
#define ROLE_PENDING_BEHAVIOURS_H

namespace dova {
class PlayerAgent;
}

/*
  Each function below stands in for one behaviour that lives in its own
  class once that class is in the tree; the roles call only these names, so
  replacing a stand-in is a change of this file's source alone.
 */

//! Bhv_ChainAction: the first action of the cycle's best chain; false when
//! there is nothing to carry out
bool role_chain_action( dova::PlayerAgent * agent );

#endif
