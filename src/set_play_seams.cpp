// SEAM: a stand-in for the chain action executor, which is not on main yet
#include "set_play_helpers.h"

namespace set_play {

// SEAM: until the chain action executor lands the kickers fall back to their own kicks.
bool
chain_action_kick( dova::PlayerAgent * )
{
    return false;
}

}  // namespace set_play
