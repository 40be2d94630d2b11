// register_stand_in_roles: a simple role for every role name that has no class yet
#ifndef ROLE_STAND_IN_H
#define ROLE_STAND_IN_H

// SEAM: the role classes are being built beside the player. Until they
// land, every role name without a class plays a stand-in: the basic play
// with the ball, else the basic move. Call before the strategy is built.
void register_stand_in_roles();

#endif
