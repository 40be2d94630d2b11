// ActionEffector: the register of one cycle's commands and the command datagram
#ifndef DOVA_PLAYER_ACTION_EFFECTOR_H
#define DOVA_PLAYER_ACTION_EFFECTOR_H

#include <dova/common/game_time.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/player_command.h>
#include <dova/player/view_mode.h>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace dova {

class PlayerAgent;
class SayMessage;
class SenseBodySensor;

/*!
  \brief the register of the commands of one cycle and the builder of the
  command datagram.

  Behaviours register commands through the agent; each set-operation checks
  and clamps its arguments, keeps the command and records what it is
  expected to do, so that the world model can predict the next cycle. The
  records outlive the datagram; the commands do not.
 */
class ActionEffector {
private:
    const PlayerAgent & M_agent;

    std::unique_ptr< PlayerBodyCommand > M_command_body;
    std::unique_ptr< PlayerTurnNeckCommand > M_command_turn_neck;
    std::unique_ptr< PlayerChangeViewCommand > M_command_change_view;
    std::unique_ptr< PlayerSayCommand > M_command_say;
    std::unique_ptr< PlayerPointtoCommand > M_command_pointto;
    std::unique_ptr< PlayerAttentiontoCommand > M_command_attentionto;

    std::array< std::int32_t, PlayerCommand::ILLEGAL > M_command_counter;

    GameTime M_last_action_time;
    PlayerCommand::Type M_last_body_command_type;
    bool M_done_turn_neck;

    Vector2D M_kick_accel;
    Vector2D M_kick_accel_error;
    double M_turn_actual;
    double M_turn_error;
    Vector2D M_dash_accel;
    double M_dash_power;
    double M_dash_dir;
    Vector2D M_move_pos;
    GameTime M_catch_time;
    double M_tackle_power;
    double M_tackle_dir;
    bool M_tackle_foul;
    double M_turn_neck_moment;

    std::string M_say_message;
    std::vector< std::unique_ptr< SayMessage > > M_say_message_cont;

    Vector2D M_pointto_pos;

    ActionEffector( const ActionEffector & ) = delete;
    ActionEffector & operator=( const ActionEffector & ) = delete;

public:
    explicit ActionEffector( const PlayerAgent & agent );
    ~ActionEffector();

    //! start of a decision
    void reset();

    //! writes the registered commands in their fixed order
    std::ostream & makeCommand( std::ostream & to );

    void incCommandCount( const int type );

    //! end of a decision
    void clearAllCommands();

    // registration
    void setTurn( const double moment );
    void setDash( const double power );
    void setDash( const double power,
                  const double rel_dir );
    void setKick( const double power,
                  const double rel_dir );
    void setMove( const double x,
                  const double y );
    void setCatch();
    void setTackle( const double power_or_dir,
                    const bool foul );
    void setTurnNeck( const double moment );
    void setChangeView( const ViewWidth & width );
    void setPointto( const double x,
                     const double y );
    void setPointtoOff();
    void setAttentionto( const int side,
                         const int unum );
    void setAttentiontoOff();

    // say messages; the effector owns what it is given
    void addSayMessage( SayMessage * message );
    bool removeSayMessage( const char header );
    void clearSayMessage();
    int getSayMessageLength() const;
    void makeSayCommand();

    //! compares the server's counts with ours and forgets lost commands;
    //! a catch keeps its time, for the ban the server set all the same
    void checkCommandCount( const SenseBodySensor & sense );

    // predictions of the next cycle from what is registered so far
    Vector2D queuedNextSelfPos() const;
    AngleDeg queuedNextSelfBody() const;
    Vector2D queuedNextBallPos() const;
    Vector2D queuedNextBallVel() const;
    bool queuedNextBallKickable() const;
    AngleDeg queuedNextAngleFromBody( const Vector2D & target ) const;
    ViewWidth queuedNextViewWidth() const;
    int queuedNextSeeCycles() const;
    bool queuedNextCanSeeWithTurnNeck( const Vector2D & point,
                                       const double angle_buf ) const;

    const PlayerBodyCommand * bodyCommand() const { return M_command_body.get(); }
    const PlayerChangeViewCommand * changeViewCommand() const { return M_command_change_view.get(); }
    const PlayerPointtoCommand * pointtoCommand() const { return M_command_pointto.get(); }
    const PlayerAttentiontoCommand * attentiontoCommand() const { return M_command_attentionto.get(); }

    int commandCount( const int type ) const
    {
        return ( 0 <= type && type < PlayerCommand::ILLEGAL )
                   ? M_command_counter[type]
                   : 0;
    }

    const GameTime & lastActionTime() const { return M_last_action_time; }
    PlayerCommand::Type lastBodyCommandType() const { return M_last_body_command_type; }
    bool doneTurnNeck() const { return M_done_turn_neck; }
    const Vector2D & kickAccel() const { return M_kick_accel; }
    const Vector2D & kickAccelError() const { return M_kick_accel_error; }
    double turnActual() const { return M_turn_actual; }
    double turnError() const { return M_turn_error; }
    const Vector2D & dashAccel() const { return M_dash_accel; }
    double dashPower() const { return M_dash_power; }
    double dashDir() const { return M_dash_dir; }
    const Vector2D & movePos() const { return M_move_pos; }
    const GameTime & catchTime() const { return M_catch_time; }
    double tacklePower() const { return M_tackle_power; }
    double tackleDir() const { return M_tackle_dir; }
    bool tackleFoul() const { return M_tackle_foul; }
    double turnNeckMoment() const { return M_turn_neck_moment; }
    const std::string & sayMessage() const { return M_say_message; }
    const std::vector< std::unique_ptr< SayMessage > > & sayMessageCont() const { return M_say_message_cont; }
    const Vector2D & pointtoPos() const { return M_pointto_pos; }

private:
    //! the console prefix: team, number and current time
    std::ostream & report( std::ostream & os ) const;

    double conserveDashPower( const double power,
                              const double rel_dir ) const;
};

}  // namespace dova

#endif
