// The sense_body a server sends back after the agent's commands
#ifndef DOVA_TESTS_SUPPORT_SENSE_BODY_ECHO_H
#define DOVA_TESTS_SUPPORT_SENSE_BODY_ECHO_H

#include "minimal_agent.h"

#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>
#include <dova/player/world_model.h>

#include <string>

namespace dova_test {

/*!
  \brief a sense_body of the given cycle: every count as the agent sent
  them but the catch count, which is the server's
 */
inline std::string
next_sense_body( const dova::PlayerAgent & agent,
                 const long cycle,
                 const int catch_count )
{
    using dova::PlayerCommand;
    const dova::ActionEffector & e = agent.effector();
    SenseBodyValues s;
    s.cycle = cycle;
    s.kick = e.commandCount( PlayerCommand::KICK );
    s.dash = e.commandCount( PlayerCommand::DASH );
    s.turn = e.commandCount( PlayerCommand::TURN );
    s.say = e.commandCount( PlayerCommand::SAY );
    s.turn_neck = e.commandCount( PlayerCommand::TURN_NECK );
    s.catch_count = catch_count;
    s.move = e.commandCount( PlayerCommand::MOVE );
    s.change_view = e.commandCount( PlayerCommand::CHANGE_VIEW );
    s.arm_count = e.commandCount( PlayerCommand::POINTTO );
    s.focus_count = e.commandCount( PlayerCommand::ATTENTIONTO );
    s.tackle_count = e.commandCount( PlayerCommand::TACKLE );
    s.view_mode = "high " + agent.world().self().viewWidth().toString();
    return sense_body_message( s );
}

}  // namespace dova_test

#endif
