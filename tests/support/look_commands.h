// looksOf, neckOf: the neck, view and arm commands one decision of a fresh agent sends
#ifndef DOVA_TEST_LOOK_COMMANDS_H
#define DOVA_TEST_LOOK_COMMANDS_H

#include "support/skill_fixture.h"

#include <functional>

namespace dova {
class NeckAction;
class PlayerAgent;
}  // namespace dova

namespace dova_test {

//! the neck, view and arm commands after decision ran in the scene;
//! self_unum above 0 gives the self another uniform number
OtherCommands looksOf( const Scene & s,
                       const std::function< void( dova::PlayerAgent * ) > & decision,
                       const int self_unum = 0 );

//! the same for a decision that only sets the neck action neck() makes
OtherCommands neckOf( const Scene & s,
                      const std::function< dova::NeckAction *() > & neck );

}  // namespace dova_test

#endif
