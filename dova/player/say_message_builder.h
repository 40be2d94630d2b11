// The messages a player says to its teammates. Each kind appends its header
// character and fixed-length payload to the cycle's say text.
#ifndef DOVA_PLAYER_SAY_MESSAGE_BUILDER_H
#define DOVA_PLAYER_SAY_MESSAGE_BUILDER_H

#include <dova/common/say_message_kind.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <ostream>
#include <string>

namespace dova {

// Abstract base of every say message. A message supplies its header character and total length,
// appends its encoding to the cycle's say text, and writes a tag for logs. Because copying is
// deleted, messages are held and passed by pointer or reference.
class SayMessage {
protected:
    // Protected, so a SayMessage exists only as part of a derived message.
    SayMessage() = default;

public:
    // With copy deleted and no move declared, a message can be neither copied nor moved.
    SayMessage( const SayMessage & ) = delete;
    SayMessage & operator=( const SayMessage & ) = delete;
    virtual ~SayMessage() = default;

    // The character that marks the kind. It is the first character counted by length().
    virtual char header() const = 0;
    // total length, header included
    virtual int length() const = 0;
    // Appends header and payload when they fit within say_msg_size and
    // encode; otherwise leaves say_text untouched and returns false.
    virtual bool appendEncoded( std::string & say_text ) const = 0;
    // Returns os so calls can be chained on one stream.
    virtual std::ostream & printTag( std::ostream & os ) const = 0;
};

/*!
  \brief the frame of the library's kinds: header and length from the
  kind's one description
*/
template < const SayMessageKind & KIND >
class SayMessageOfKind : public SayMessage {
protected:
    //! characters after the header
    static constexpr int PAYLOAD_LENGTH = KIND.length() - 1;

    // True only for a payload of exactly PAYLOAD_LENGTH characters. For a kind whose length() is
    // 7, only a 6-character payload passes; 5 or 7 characters fail.
    static bool isWholePayload( const std::string & payload )
    {
        // The cast compares as std::size_t, matching the type of length().
        return payload.length() == static_cast<std::size_t>( PAYLOAD_LENGTH );
    }

public:
    // Both values come from KIND, so every message of one kind reports the same header and length.
    char header() const override { return KIND.header; }
    int length() const override { return KIND.length(); }
};

// Reports the ball's position and velocity.
class BallMessage : public SayMessageOfKind<say_kind::BALL> {
private:
    Vector2D M_ball_pos;
    Vector2D M_ball_vel;

public:
    BallMessage( const Vector2D & ball_pos, const Vector2D & ball_vel )
        : M_ball_pos( ball_pos ), M_ball_vel( ball_vel )
    {
    }

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Names the pass receiver and the receive point, together with the ball position and velocity.
class PassMessage : public SayMessageOfKind<say_kind::PASS> {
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

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// M_our selects which side M_unum belongs to. M_cycle is sent alongside it.
class InterceptMessage : public SayMessageOfKind<say_kind::INTERCEPT> {
private:
    bool M_our;
    int M_unum;
    int M_cycle;

public:
    InterceptMessage( bool our, int unum, int cycle )
        : M_our( our ), M_unum( unum ), M_cycle( cycle )
    {
    }

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Reports the goalie's position and body angle. The number is kept only for printTag.
class GoalieMessage : public SayMessageOfKind<say_kind::GOALIE> {
private:
    int M_goalie_unum;  // for the logs only; not sent
    Vector2D M_goalie_pos;
    AngleDeg M_goalie_body;

public:
    GoalieMessage( int goalie_unum, const Vector2D & goalie_pos, const AngleDeg & goalie_body )
        : M_goalie_unum( goalie_unum ), M_goalie_pos( goalie_pos ), M_goalie_body( goalie_body )
    {
    }

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Combines the goalie's position and body with one other player's position. That player's side is
// folded into M_player_number.
class GoalieAndPlayerMessage : public SayMessageOfKind<say_kind::GOALIE_AND_PLAYER> {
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

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Sends the ball state together with the goalie's position and body in one message.
class BallGoalieMessage : public SayMessageOfKind<say_kind::BALL_GOALIE> {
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

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Carries one x coordinate. It has the same shape as DefenseLineMessage but a different kind.
class OffsideLineMessage : public SayMessageOfKind<say_kind::OFFSIDE_LINE> {
private:
    double M_offside_line_x;

public:
    explicit OffsideLineMessage( double x ) : M_offside_line_x( x ) {}

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Carries one x coordinate, sent under the DEFENSE_LINE kind.
class DefenseLineMessage : public SayMessageOfKind<say_kind::DEFENSE_LINE> {
private:
    double M_defense_line_x;

public:
    explicit DefenseLineMessage( double x ) : M_defense_line_x( x ) {}

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Carries no data of its own; only the kind is conveyed.
class WaitRequestMessage : public SayMessageOfKind<say_kind::WAIT_REQUEST> {
public:
    WaitRequestMessage() = default;

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Asks for a pass toward M_target_point.
class PassRequestMessage : public SayMessageOfKind<say_kind::PASS_REQUEST> {
private:
    Vector2D M_target_point;

public:
    explicit PassRequestMessage( const Vector2D & target_point ) : M_target_point( target_point ) {}

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Carries one stamina value.
class StaminaMessage : public SayMessageOfKind<say_kind::STAMINA> {
private:
    double M_stamina;

public:
    explicit StaminaMessage( double stamina ) : M_stamina( stamina ) {}

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Carries one recovery value, under its own kind.
class RecoveryMessage : public SayMessageOfKind<say_kind::RECOVERY> {
private:
    double M_recovery;

public:
    explicit RecoveryMessage( double recovery ) : M_recovery( recovery ) {}

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Sends the dribble target together with a queue count. Both are taken as given.
class DribbleMessage : public SayMessageOfKind<say_kind::DRIBBLE> {
private:
    Vector2D M_target_point;
    int M_queue_count;

public:
    DribbleMessage( const Vector2D & target_point, int queue_count )
        : M_target_point( target_point ), M_queue_count( queue_count )
    {
    }

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// One player's number and position. A number of 12 to 22 marks an opponent.
class OnePlayerMessage : public SayMessageOfKind<say_kind::ONE_PLAYER> {
private:
    int M_unum;  // 1-11 teammates, 12-22 opponents
    Vector2D M_player_pos;

public:
    OnePlayerMessage( int unum, const Vector2D & pos ) : M_unum( unum ), M_player_pos( pos ) {}

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Element i of M_unum belongs with element i of M_player_pos.
class TwoPlayerMessage : public SayMessageOfKind<say_kind::TWO_PLAYER> {
private:
    int M_unum[2];
    Vector2D M_player_pos[2];

public:
    // Each pair is kept in argument order, so unum0 goes with pos0 and unum1 goes with pos1.
    TwoPlayerMessage( int unum0, const Vector2D & pos0, int unum1, const Vector2D & pos1 )
        : M_unum{ unum0, unum1 }, M_player_pos{ pos0, pos1 }
    {
    }

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Same pairing rule as TwoPlayerMessage, with three slots.
class ThreePlayerMessage : public SayMessageOfKind<say_kind::THREE_PLAYER> {
private:
    int M_unum[3];
    Vector2D M_player_pos[3];

public:
    ThreePlayerMessage( int unum0, const Vector2D & pos0, int unum1, const Vector2D & pos1, int unum2,
                        const Vector2D & pos2 )
        : M_unum{ unum0, unum1, unum2 }, M_player_pos{ pos0, pos1, pos2 }
    {
    }

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// The sender's own position, body angle and stamina. The sender needs no number because the
// listener knows who spoke.
class SelfMessage : public SayMessageOfKind<say_kind::SELF> {
private:
    Vector2D M_self_pos;
    AngleDeg M_self_body;
    double M_stamina;  // server units, 0 to stamina_max

public:
    SelfMessage( const Vector2D & pos, const AngleDeg & body, double stamina )
        : M_self_pos( pos ), M_self_body( body ), M_stamina( stamina )
    {
    }

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// A teammate's position and body. The number is limited to teammates, so no side offset is added.
class TeammateMessage : public SayMessageOfKind<say_kind::TEAMMATE> {
private:
    int M_unum;  // 1-11
    Vector2D M_player_pos;
    AngleDeg M_player_body;

public:
    TeammateMessage( int unum, const Vector2D & pos, const AngleDeg & body )
        : M_unum( unum ), M_player_pos( pos ), M_player_body( body )
    {
    }

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Unlike the 12-22 convention of the mixed messages, the kind itself marks the player as an
// opponent.
class OpponentMessage : public SayMessageOfKind<say_kind::OPPONENT> {
private:
    int M_unum;  // the opponent's own number, 1-11
    Vector2D M_player_pos;
    AngleDeg M_player_body;

public:
    OpponentMessage( int unum, const Vector2D & pos, const AngleDeg & body )
        : M_unum( unum ), M_player_pos( pos ), M_player_body( body )
    {
    }

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

// Combines the ball state with one player's position and body. The player's side is encoded in
// M_unum.
class BallPlayerMessage : public SayMessageOfKind<say_kind::BALL_PLAYER> {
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

    bool appendEncoded( std::string & say_text ) const override;
    std::ostream & printTag( std::ostream & os ) const override;
};

}  // namespace dova

#endif
