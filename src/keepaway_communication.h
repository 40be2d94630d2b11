// KeepawayCommunication: attention without say messages, for keepaway games
#ifndef KEEPAWAY_COMMUNICATION_H
#define KEEPAWAY_COMMUNICATION_H

#include "communication.h"

/*!
  \brief the policy installed when the server runs keepaway: says nothing,
  listens to the teammate about to own the ball or nearest to it.
 */
class KeepawayCommunication
    : public Communication {
public:
    KeepawayCommunication() {}

    bool execute( dova::PlayerAgent * agent ) override;

    void chooseAttention( dova::PlayerAgent * agent );
};

#endif
