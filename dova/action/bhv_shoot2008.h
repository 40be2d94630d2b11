// Bhv_Shoot2008: shoots at the best of the cycle's shot candidates
#ifndef DOVA_ACTION_BHV_SHOOT2008_H
#define DOVA_ACTION_BHV_SHOOT2008_H

#include <dova/action/soccer_behavior.h>

namespace dova {

/*!
  \brief shoots at the best of the cycle's shot candidates, with one kick
  when one kick is fast enough.
 */
class Bhv_Shoot2008
    : public SoccerBehavior {
public:
    Bhv_Shoot2008()
    {}

    //! true when a shot kick was registered
    bool execute( PlayerAgent * agent ) override;
};

}  // namespace dova

#endif
