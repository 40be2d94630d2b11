// Communication: the policy of what a player says and whom it listens to
#ifndef COMMUNICATION_H
#define COMMUNICATION_H

#include <memory>

namespace dova {
class PlayerAgent;
}

/*!
  \brief the say-and-attention policy the team player runs once per cycle,
  after the decision and the neck and view actions, before the command
  datagram is built.
 */
class Communication {
public:
    typedef std::shared_ptr< Communication > Ptr;

    virtual ~Communication() {}

    //! queues say messages and registers attention; false when it did nothing
    virtual bool execute( dova::PlayerAgent * agent ) = 0;
};

#endif
