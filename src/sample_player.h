// SamplePlayer: the team's player agent
#ifndef SAMPLE_PLAYER_H
#define SAMPLE_PLAYER_H

#include "chain_action/action_generator.h"
#include "chain_action/field_evaluator.h"
#include "communication.h"

#include <dova/player/player_agent.h>

#include <memory>

/*!
  \brief the player of the team: registers the say-message parsers and the
  say policy, reads the formations and the kick table, and decides every
  cycle (preprocessing, chain search, the role of its position or the
  set-play behaviour).
 */
class SamplePlayer
    : public dova::PlayerAgent {
private:
    Communication::Ptr M_communication;
    FieldEvaluator::Ptr M_field_evaluator;
    ActionGenerator::ConstPtr M_action_generator;

    //! the player stopped itself for a fault (no kick table, no role)
    bool M_stopped_on_error;

public:
    SamplePlayer();
    ~SamplePlayer() override;

    //! the run ended because the player could not go on (exit status 1)
    bool stoppedOnError() const { return M_stopped_on_error; }

    const Communication::Ptr & communication() const { return M_communication; }

    virtual FieldEvaluator::Ptr makeFieldEvaluator() const;
    virtual ActionGenerator::ConstPtr makeActionGenerator() const;
    FieldEvaluator::Ptr fieldEvaluator() const { return M_field_evaluator; }

protected:
    bool configure( dova::CmdLineParser & cmd_parser ) override;

    void decide() override;
    void communicate() override;
    void onActionStart() override;
    void onActionEnd() override;
    void onServerParam() override;
    void onPlayerParam() override;
    void onPlayerType() override;

    // the preprocessing of the decision; each is true when it acted
    bool runPreprocess();
    bool tryShoot();
    bool forceKickForward();
    bool doHeardPassReceive();

private:
    //! ends the client loop without a goodbye, for a fault the player cannot mend
    void stopOnError();
};

#endif
