// The library's trainer.
#ifndef DOVA_TRAINER_TRAINER_AGENT_H
#define DOVA_TRAINER_TRAINER_AGENT_H

#include <dova/coach/global_world_model.h>
#include <dova/common/soccer_agent.h>
#include <dova/geom/vector_2d.h>
#include <dova/trainer/trainer_options.h>

#include <memory>
#include <string>

namespace dova {

class CoachVisualSensor;
class GameTime;
class TrainerCommand;

/*!
  \brief the trainer: connects to the server's trainer port, follows the
  game from the full-field view and the referee, and calls actionImpl at
  most once per server time.

  A concrete trainer derives from it, implements actionImpl and moves the
  ball and the players, changes the play mode and so on through the do...
  operations.
*/
class TrainerAgent : public SoccerAgent {
private:
    class Impl;
    friend class Impl;

    std::unique_ptr<Impl> M_impl;

protected:
    TrainerOptions M_config;
    GlobalWorldModel M_world;

public:
    TrainerAgent();
    ~TrainerAgent() override;

    TrainerAgent( const TrainerAgent & ) = delete;
    TrainerAgent & operator=( const TrainerAgent & ) = delete;

    const TrainerOptions & config() const { return M_config; }
    const GlobalWorldModel & world() const { return M_world; }
    const CoachVisualSensor & visualSensor() const;
    //! the agent's own game time: the cycle and the count of stopped sub-cycles
    const GameTime & currentTime() const;

    //! writes the command's text and sends it; an empty text is not sent
    bool sendCommand( const TrainerCommand & com );

    bool doCheckBall();
    bool doLook();
    bool doTeamNames();
    bool doEye( const bool on );
    bool doEar( const bool on );
    bool doKickOff();
    bool doMoveBall( const Vector2D & pos, const Vector2D & vel );
    bool doMovePlayer( const std::string & team_name, const int unum, const Vector2D & pos );
    bool doMovePlayer( const std::string & team_name, const int unum, const Vector2D & pos, const double dir );
    bool doRecover();
    //! the play mode by the server's number
    bool doChangeMode( const int playmode );
    bool doChangePlayerType( const std::string & team_name, const int unum, const int type );
    bool doSay( const std::string & message );

protected:
    bool configure( CmdLineParser & cmd_parser ) override;
    bool handleStart() override;
    void handleMessage() override;
    void handleTimeout( const int timeout_count, const int waited_msec ) override;
    void handleExit() override;

    //! the concrete trainer's decision
    virtual void actionImpl() = 0;
};

}  // namespace dova

#endif
