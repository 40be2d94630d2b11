// SpecialPassGenerator: short passes of the player itself to 4-10 m beside a teammate near their line
#ifndef CHAIN_ACTION_SPECIAL_PASS_GENERATOR_H
#define CHAIN_ACTION_SPECIAL_PASS_GENERATOR_H

#include "through_pass_generator.h"

/*!
  \brief short passes of the player itself to points 4 to 10 m on the
  positive-y side of a teammate at most 10 m behind their offside line,
  kept when no opponent gets to the ball first. It works as the through
  pass generator does, with its own receivers, receive points and a plainer
  opponent reach. Built at most once per game time.
 */
class SpecialPassGenerator
    : public ThroughPassGenerator {
private:
    SpecialPassGenerator();

public:
    static SpecialPassGenerator & instance();

protected:
    void updateReceiver( const dova::WorldModel & world ) override;
    void buildCourses( const dova::WorldModel & world ) override;
    const char * opponentBallText() const override;
    bool judgesFastPassApart() const override { return false; }

private:
    void buildSpecialPass( const dova::WorldModel & world,
                           const ReceiverRecord & receiver );
};

#endif
