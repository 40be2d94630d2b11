// -*-c++-*-
#ifndef DOVA_TESTS_SUPPORT_SKILL_FIXTURE_H
#define DOVA_TESTS_SUPPORT_SKILL_FIXTURE_H

#include "minimal_agent.h"

#include <dova/geom/vector_2d.h>

#include <functional>
#include <string>
#include <vector>

namespace dova_test {

//! one other player of a scene
struct ScenePlayer {
    int unum = 1;
    dova::Vector2D pos;
    dova::Vector2D vel;
    double body = 0.0;
    bool goalie = false;
};

/*!
  \brief a world given by positions and velocities: the self (our left
  number 7), the ball, and the other players. Angles in degrees.
 */
struct Scene {
    dova::Vector2D self_pos;
    dova::Vector2D self_vel;
    double self_body = 0.0;
    dova::Vector2D ball_pos = dova::Vector2D( 0.7, 0.0 );
    dova::Vector2D ball_vel;
    std::vector< ScenePlayer > opponents;
    std::vector< ScenePlayer > teammates;
    int tackle_expires = 0; //!< above 0: the self's tackle is still in effect
};

//! the fullstate message (protocol 14) that tells the scene
std::string scene_fullstate_message( const long cycle,
                                     const Scene & scene );

//! the body command the decision registered, as the server reads it
struct BodyCommand {
    std::string name; //!< "kick", "turn", ...; empty when none
    double power = 0.0; //!< kick power, or the turn moment
    double dir = 0.0; //!< kick direction relative to the body
};

/*!
  \brief an agent whose world is set from a scene each cycle and whose
  decision runs a skill; it records the skill's result and body command.
 */
class SkillFixture {
private:
    static long S_last_cycle;

    OfflineAgent M_offline;
    long M_cycle;

public:
    bool result = false;
    BodyCommand command;
    std::string error_text; //!< what the decision wrote to the error stream

    SkillFixture();

    //! one new cycle of the scene; then the decision runs skill once
    void run( const Scene & scene,
              const std::function< bool( dova::PlayerAgent * ) > & skill );

    dova::PlayerAgent & agent() { return M_offline.agent; }
    const dova::WorldModel & world() const { return M_offline.agent.world(); }
    long cycle() const { return M_cycle; }
};

}  // namespace dova_test

#endif
