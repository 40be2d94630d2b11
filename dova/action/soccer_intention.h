// SoccerIntention: the base of the plans that run over several cycles
#ifndef DOVA_ACTION_SOCCER_INTENTION_H
#define DOVA_ACTION_SOCCER_INTENTION_H

namespace dova {

class PlayerAgent;

/*!
  \brief a plan over several cycles. The agent keeps one until it is
  finished, replaced or dropped on a change of the play mode.
 */
class SoccerIntention {
public:
    virtual ~SoccerIntention()
    {}

    //! true when the plan is over; the agent then drops it unexecuted
    virtual bool finished( PlayerAgent * agent ) = 0;

    //! this cycle's step; false when it did not act
    virtual bool execute( PlayerAgent * agent ) = 0;
};

}  // namespace dova

#endif
