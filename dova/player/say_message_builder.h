// The messages a player says to its teammates. Each kind appends its header
// character and fixed-length payload to the cycle's say text.
#ifndef DOVA_PLAYER_SAY_MESSAGE_BUILDER_H
#define DOVA_PLAYER_SAY_MESSAGE_BUILDER_H

#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <ostream>
#include <string>

namespace dova {

class SayMessage {
protected:
    SayMessage() = default;

public:
    SayMessage( const SayMessage & ) = delete;
    SayMessage & operator=( const SayMessage & ) = delete;
    virtual ~SayMessage() = default;

    virtual char header() const = 0;
    // total length, header included
    virtual int length() const = 0;
    // Appends header and payload when they fit within say_msg_size and
    // encode; otherwise leaves say_text untouched and returns false.
    virtual bool appendEncoded( std::string & say_text ) const = 0;
    virtual std::ostream & printTag( std::ostream & os ) const = 0;
};

class BallMessage : public SayMessage {
private:
    Vector2D M_ball_pos;
    Vector2D M_ball_vel;

public:
    BallMessage( const Vector2D & ball_pos, const Vector2D & ball_vel )
        : M_ball_pos( ball_pos ), M_ball_vel( ball_vel )
    {
    }

    char header() const override { return 'b'; }
    int length() const override { return 6; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class PassMessage : public SayMessage {
private:
    int M_receiver;
    Vector2D M_receive_pos;
    Vector2D M_ball_pos;
    Vector2D M_ball_vel;

public:
    PassMessage( int receiver, const Vector2D & receive_pos, const Vector2D & ball_pos, const Vector2D & ball_vel )
        : M_receiver( receiver ), M_receive_pos( receive_pos ), M_ball_pos( ball_pos ), M_ball_vel( ball_vel )
    {
    }

    char header() const override { return 'p'; }
    int length() const override { return 10; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class InterceptMessage : public SayMessage {
private:
    bool M_our;
    int M_unum;
    int M_cycle;

public:
    InterceptMessage( bool our, int unum, int cycle )
        : M_our( our ), M_unum( unum ), M_cycle( cycle )
    {
    }

    char header() const override { return 'i'; }
    int length() const override { return 3; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class GoalieMessage : public SayMessage {
private:
    int M_goalie_unum;  // for the logs only; not sent
    Vector2D M_goalie_pos;
    AngleDeg M_goalie_body;

public:
    GoalieMessage( int goalie_unum, const Vector2D & goalie_pos, const AngleDeg & goalie_body )
        : M_goalie_unum( goalie_unum ), M_goalie_pos( goalie_pos ), M_goalie_body( goalie_body )
    {
    }

    char header() const override { return 'g'; }
    int length() const override { return 5; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class GoalieAndPlayerMessage : public SayMessage {
private:
    int M_goalie_unum;  // for the logs only; not sent
    Vector2D M_goalie_pos;
    AngleDeg M_goalie_body;
    int M_player_number;  // 1-11 teammates, 12-22 opponents
    Vector2D M_player_pos;

public:
    GoalieAndPlayerMessage( int goalie_unum, const Vector2D & goalie_pos, const AngleDeg & goalie_body,
                            int player_unum, const Vector2D & player_pos )
        : M_goalie_unum( goalie_unum ),
          M_goalie_pos( goalie_pos ),
          M_goalie_body( goalie_body ),
          M_player_number( player_unum ),
          M_player_pos( player_pos )
    {
    }

    char header() const override { return 'e'; }
    int length() const override { return 8; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class BallGoalieMessage : public SayMessage {
private:
    Vector2D M_ball_pos;
    Vector2D M_ball_vel;
    Vector2D M_goalie_pos;
    AngleDeg M_goalie_body;

public:
    BallGoalieMessage( const Vector2D & ball_pos, const Vector2D & ball_vel, const Vector2D & goalie_pos,
                       const AngleDeg & goalie_body )
        : M_ball_pos( ball_pos ), M_ball_vel( ball_vel ), M_goalie_pos( goalie_pos ), M_goalie_body( goalie_body )
    {
    }

    char header() const override { return 'G'; }
    int length() const override { return 10; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class OffsideLineMessage : public SayMessage {
private:
    double M_offside_line_x;

public:
    explicit OffsideLineMessage( double x ) : M_offside_line_x( x ) {}

    char header() const override { return 'o'; }
    int length() const override { return 2; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class DefenseLineMessage : public SayMessage {
private:
    double M_defense_line_x;

public:
    explicit DefenseLineMessage( double x ) : M_defense_line_x( x ) {}

    char header() const override { return 'd'; }
    int length() const override { return 2; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class WaitRequestMessage : public SayMessage {
public:
    WaitRequestMessage() = default;

    char header() const override { return 'w'; }
    int length() const override { return 1; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class PassRequestMessage : public SayMessage {
private:
    Vector2D M_target_point;

public:
    explicit PassRequestMessage( const Vector2D & target_point ) : M_target_point( target_point ) {}

    char header() const override { return 'h'; }
    int length() const override { return 4; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class StaminaMessage : public SayMessage {
private:
    double M_stamina;

public:
    explicit StaminaMessage( double stamina ) : M_stamina( stamina ) {}

    char header() const override { return 's'; }
    int length() const override { return 2; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class RecoveryMessage : public SayMessage {
private:
    double M_recovery;

public:
    explicit RecoveryMessage( double recovery ) : M_recovery( recovery ) {}

    char header() const override { return 'r'; }
    int length() const override { return 2; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class DribbleMessage : public SayMessage {
private:
    Vector2D M_target_point;
    int M_queue_count;

public:
    DribbleMessage( const Vector2D & target_point, int queue_count )
        : M_target_point( target_point ), M_queue_count( queue_count )
    {
    }

    char header() const override { return 'D'; }
    int length() const override { return 4; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class OnePlayerMessage : public SayMessage {
private:
    int M_unum;  // 1-11 teammates, 12-22 opponents
    Vector2D M_player_pos;

public:
    OnePlayerMessage( int unum, const Vector2D & pos ) : M_unum( unum ), M_player_pos( pos ) {}

    char header() const override { return 'P'; }
    int length() const override { return 4; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class TwoPlayerMessage : public SayMessage {
private:
    int M_unum[2];
    Vector2D M_player_pos[2];

public:
    TwoPlayerMessage( int unum0, const Vector2D & pos0, int unum1, const Vector2D & pos1 )
        : M_unum{ unum0, unum1 }, M_player_pos{ pos0, pos1 }
    {
    }

    char header() const override { return 'Q'; }
    int length() const override { return 7; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class ThreePlayerMessage : public SayMessage {
private:
    int M_unum[3];
    Vector2D M_player_pos[3];

public:
    ThreePlayerMessage( int unum0, const Vector2D & pos0, int unum1, const Vector2D & pos1, int unum2,
                        const Vector2D & pos2 )
        : M_unum{ unum0, unum1, unum2 }, M_player_pos{ pos0, pos1, pos2 }
    {
    }

    char header() const override { return 'R'; }
    int length() const override { return 10; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class SelfMessage : public SayMessage {
private:
    Vector2D M_self_pos;
    AngleDeg M_self_body;
    double M_stamina;  // server units, 0 to stamina_max

public:
    SelfMessage( const Vector2D & pos, const AngleDeg & body, double stamina )
        : M_self_pos( pos ), M_self_body( body ), M_stamina( stamina )
    {
    }

    char header() const override { return 'S'; }
    int length() const override { return 5; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class TeammateMessage : public SayMessage {
private:
    int M_unum;  // 1-11
    Vector2D M_player_pos;
    AngleDeg M_player_body;

public:
    TeammateMessage( int unum, const Vector2D & pos, const AngleDeg & body )
        : M_unum( unum ), M_player_pos( pos ), M_player_body( body )
    {
    }

    char header() const override { return 'T'; }
    int length() const override { return 5; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class OpponentMessage : public SayMessage {
private:
    int M_unum;  // the opponent's own number, 1-11
    Vector2D M_player_pos;
    AngleDeg M_player_body;

public:
    OpponentMessage( int unum, const Vector2D & pos, const AngleDeg & body )
        : M_unum( unum ), M_player_pos( pos ), M_player_body( body )
    {
    }

    char header() const override { return 'O'; }
    int length() const override { return 5; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

class BallPlayerMessage : public SayMessage {
private:
    Vector2D M_ball_pos;
    Vector2D M_ball_vel;
    int M_unum;  // 1-11 teammates, 12-22 opponents
    Vector2D M_player_pos;
    AngleDeg M_player_body;

public:
    BallPlayerMessage( const Vector2D & ball_pos, const Vector2D & ball_vel, int unum, const Vector2D & player_pos,
                       const AngleDeg & player_body )
        : M_ball_pos( ball_pos ),
          M_ball_vel( ball_vel ),
          M_unum( unum ),
          M_player_pos( player_pos ),
          M_player_body( player_body )
    {
    }

    char header() const override { return 'B'; }
    int length() const override { return 10; }
    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

}  // namespace dova

#endif
