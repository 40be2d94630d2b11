// The generator the player installs in the chain search every decision
#ifndef CHAIN_ACTION_INSTALLED_ACTION_GENERATOR_H
#define CHAIN_ACTION_INSTALLED_ACTION_GENERATOR_H

#include "action_generator.h"

/*!
  \brief the generator the player installs in the chain-search holder every
  decision: a shot only after another action, then first actions only, in
  the order passes, crosses, through passes, short dribbles, self passes.
  So a chain is one action, or one action followed by a shot.
 */
ActionGenerator::ConstPtr make_installed_action_generator();

#endif
