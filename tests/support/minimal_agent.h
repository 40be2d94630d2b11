// MinimalAgent: a player agent that decides nothing unless a test hooks a decision in
#ifndef DOVA_TESTS_SUPPORT_MINIMAL_AGENT_H
#define DOVA_TESTS_SUPPORT_MINIMAL_AGENT_H

#include <dova/common/basic_client.h>
#include <dova/player/player_agent.h>

#include <functional>
#include <string>
#include <vector>

namespace dova_test {

/*!
  \brief a player agent that decides nothing unless told to: the effector's
  zero-turn fallback is its whole play. A test may hook a decision in.

  The handlers are public here so that tests can drive them directly.
 */
class MinimalAgent
    : public dova::PlayerAgent {
public:
    int decide_count = 0;
    std::function< void( MinimalAgent & ) > on_decide;

    //! runs SoccerAgent::init with the program name and the arguments
    bool initWith( dova::BasicClient * client,
                   const std::vector< std::string > & args );

    dova::ActionEffector & mutableEffector() { return M_effector; }

    using dova::PlayerAgent::handleExit;
    using dova::PlayerAgent::handleMessage;
    using dova::PlayerAgent::handleMessageOffline;
    using dova::PlayerAgent::handleStart;
    using dova::PlayerAgent::handleStartOffline;
    using dova::PlayerAgent::handleTimeout;
    using dova::PlayerAgent::intervalsToWait;
    using dova::PlayerAgent::isIntroductionAnswer;

protected:
    void decide() override
    {
        ++decide_count;
        if ( on_decide ) on_decide( *this );
    }
};

/*!
  \brief an agent set up without a server: the client replays nothing and
  sends nothing, and the init reply has been handled.
 */
struct OfflineAgent {
    dova::BasicClient client;
    MinimalAgent agent;

    //! "--team_name T --version 14" plus extra; then the init reply
    explicit OfflineAgent( const std::string & init_reply = "(init l 7 play_on)",
                           const std::vector< std::string > & extra_args = {} );
};

// Message builders in the server's own forms (protocol 14).

//! a sense_body of the given cycle with the given counts etc.
struct SenseBodyValues {
    long cycle = 1;
    double stamina = 8000.0;
    double effort = 1.0;
    double speed = 0.0;
    double speed_dir = 0.0;
    double head_angle = 0.0;
    int kick = 0, dash = 0, turn = 0, say = 0, turn_neck = 0;
    int catch_count = 0, move = 0, change_view = 0;
    int arm_movable = 0, arm_count = 0;
    int focus_count = 0;
    int tackle_expires = 0, tackle_count = 0;
    int foul_charged = 0;
    std::string view_mode = "high normal";
};
std::string sense_body_message( const SenseBodyValues & values );

//! a fullstate of our left player unum at pos/vel/body/neck and the ball
std::string fullstate_message( long cycle,
                               int unum,
                               double x, double y,
                               double vx, double vy,
                               double body, double neck,
                               double ball_x, double ball_y,
                               double ball_vx = 0.0, double ball_vy = 0.0,
                               const std::string & pmode = "play_on",
                               double stamina = 8000.0 );

//! a file of the project's own fixtures, whole, one string per line
std::vector< std::string > read_fixture_lines( const std::string & path );

}  // namespace dova_test

#endif
