// Bhv_ChainAction: carries out the first action of the best chain
#ifndef CHAIN_ACTION_BHV_CHAIN_ACTION_H
#define CHAIN_ACTION_BHV_CHAIN_ACTION_H

#include <dova/action/soccer_behavior.h>

class ActionChainGraph;

/*!
  \brief carries out the first action of the best chain of the cycle's
  chain search: a hold or a clearance, a dribble or self pass, a pass, a
  shot or a move. A player facing away from their side may first turn.
 */
class Bhv_ChainAction
    : public dova::SoccerBehavior {
private:
    const ActionChainGraph & M_chain_graph;

public:
    //! the graph of the chain-search holder
    Bhv_ChainAction();

    explicit Bhv_ChainAction( const ActionChainGraph & chain_graph )
        : M_chain_graph( chain_graph )
    {}

    //! false when the caller should play the ball its own way
    bool execute( dova::PlayerAgent * agent ) override;

    //! turns a player facing away from their side; true when it acted
    bool doTurnToForward( dova::PlayerAgent * agent );
};

#endif
