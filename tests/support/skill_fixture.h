// SkillFixture: a world model built from stated positions and velocities
#ifndef DOVA_TESTS_SUPPORT_SKILL_FIXTURE_H
#define DOVA_TESTS_SUPPORT_SKILL_FIXTURE_H

#include "minimal_agent.h"

#include <dova/common/time_stamp.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/view_mode.h>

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
    bool tackle = false;  //!< tackling in the scene's cycle
};

/*!
  \brief a world given by positions and velocities: the self (our left
  number 7, or our goalie number 1), the ball, and the other players.
  Angles in degrees.
 */
struct Scene {
    dova::Vector2D self_pos;
    dova::Vector2D self_vel;
    double self_body = 0.0;
    double self_stamina = 8000.0;
    double self_effort = 1.0;
    dova::Vector2D ball_pos = dova::Vector2D( 0.7, 0.0 );
    dova::Vector2D ball_vel;
    std::vector< ScenePlayer > opponents;
    std::vector< ScenePlayer > teammates;
    int tackle_expires = 0;  //!< above 0: the self's tackle is still in effect

    double self_neck = 0.0;  //!< relative to the body
    //! quality and width; another than "high normal" (or a tackle) brings a
    //! sense_body in the scene's cycle, as the self takes them from there
    std::string view_mode = "high normal";
    std::string play_mode = "play_on";  //!< told by the referee when it changes

    /*!
      cycles since the scene was told: every count of the world is this
      old. Each of these cycles brings a sense_body (a self at rest).
     */
    int age = 0;
    int arm_movable = 0;  //!< cycles before the arm may move again
    //! a sense_body arrives in the last cycle (it tells a self at rest)
    bool sense_body_now = false;
    //! a see arrives in the last cycle
    bool see_now = false;
    //! its delay after the cycle's start (the sense_body), by the agent's clock
    double see_delay_msec = 0.0;
    /*!
      earlier cycles, oldest first, in which the self faced these directions
      with a wide view and saw: the view-direction counts of those sectors
      restart there.
      The last entry is one cycle before the scene.
     */
    std::vector< double > looks;
};

//! the fullstate message (protocol 14) that tells the scene
std::string scene_fullstate_message( const long cycle,
                                     const Scene & scene,
                                     const int self_unum = 7,
                                     const bool self_goalie = false );

//! the body command the decision registered, as the server reads it
struct BodyCommand {
    std::string name;  //!< "kick", "turn", ...; empty when none
    double power = 0.0;  //!< kick power, or the turn moment
    double dir = 0.0;  //!< kick or catch direction relative to the body
};

//! the neck, view and arm commands the cycle sent
struct OtherCommands {
    bool turn_neck = false;
    double neck_moment = 0.0;
    std::string change_view;  //!< the width's name; empty when none
    std::string pointto;  //!< the command text; empty when none
};

/*!
  \brief an agent whose world is set from a scene each cycle and whose
  decision runs a skill; it records the skill's result and body command.
 */
class SkillFixture {
private:
    const int M_self_unum;
    const bool M_goalie;
    OfflineAgent M_offline;
    long M_cycle;
    dova::TimeStamp M_now;  //!< the agent's clock: 100 ms a cycle
    dova::ViewWidth M_view_before;  //!< the width in effect when the decision began
    std::string M_play_mode;  //!< the referee's last word

public:
    bool result = false;
    BodyCommand command;
    OtherCommands others;  //!< after the agent ran the neck, view and arm actions
    std::string error_text;  //!< what the decision wrote to the error stream

    //! a goalie fixture's self is our number 1, started as goalie;
    //! extra_args go to the agent's command line (e.g. player options);
    //! self_unum above 0 gives the self another uniform number
    explicit SkillFixture( const bool goalie = false,
                           const std::vector< std::string > & extra_args = {},
                           const int self_unum = 0 );

    //! one new cycle of the scene; then the decision runs skill once
    void run( const Scene & scene,
              const std::function< bool( dova::PlayerAgent * ) > & skill );

    dova::PlayerAgent & agent() { return M_offline.agent; }
    const dova::WorldModel & world() const { return M_offline.agent.world(); }
    long cycle() const { return M_cycle; }
};

}  // namespace dova_test

#endif
