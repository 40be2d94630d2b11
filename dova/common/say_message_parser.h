// Decoders of the say-message kinds: each reads its own kind from a heard
// say text and stores what it decoded in the shared heard-message memory.
#ifndef DOVA_COMMON_SAY_MESSAGE_PARSER_H
#define DOVA_COMMON_SAY_MESSAGE_PARSER_H

#include <dova/common/audio_memory.h>
#include <dova/common/game_time.h>
#include <dova/common/say_message_kind.h>

#include <memory>

namespace dova {

// Base of every kind's decoder, so decoders of different kinds can be held together and asked
// through header() and parse() alike.
class SayMessageParser {
protected:
    // Protected, so only a derived decoder builds it; the pure virtual members already keep this
    // class from being built alone.
    SayMessageParser() = default;

public:
    // Copying and assignment are deleted here, so every derived decoder cannot be copied either
    // and is handled by reference or pointer.
    SayMessageParser( const SayMessageParser & ) = delete;
    SayMessageParser & operator=( const SayMessageParser & ) = delete;
    // Virtual, so a derived decoder held by a base pointer is destroyed fully.
    virtual ~SayMessageParser() = default;

    // The single character that marks a message of this kind within the heard text.
    virtual char header() const = 0;

    // text points at this message inside the whole heard text and runs on to
    // its end (NUL). Returns the characters consumed, 0 when text does not
    // begin with this kind's header, or -1 for a short or damaged message,
    // in which case nothing is stored.
    virtual int parse( int sender, const double & direction, const char * text, const GameTime & current ) = 0;
};

/*!
  \brief the frame of the library's parsers: one kind, by its description,
  stored into one heard-message memory
*/
template < const SayMessageKind & KIND >
class SayMessageKindParser : public SayMessageParser {
protected:
    // The memory each decoded message goes into. Ownership is shared, so several decoders can
    // store into one memory, and it lives at least as long as every decoder holding it.
    std::shared_ptr<AudioMemory> M_memory;

public:
    // Fixed for each instantiation at compile time from the kind's description, so KIND.length()
    // must be usable in a constant expression; BallMessageParser::LENGTH, for example, is
    // say_kind::BALL.length().
    static constexpr int LENGTH = KIND.length();

    // Explicit, so a shared_ptr never turns silently into a decoder; copying the pointer adds one
    // more owner of the memory.
    explicit SayMessageKindParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    // Taken from KIND, so two classes bound to the same kind would report the same header.
    char header() const override { return KIND.header; }
};

// Each derived decoder differs only in the kind it binds and its parse; the using line inherits
// the constructor that takes the memory.
class BallMessageParser : public SayMessageKindParser<say_kind::BALL> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    // Reads a message of the BALL kind into M_memory, following the return rule of
    // SayMessageParser::parse: consumed length, 0 on another header, -1 on a damaged text.
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class PassMessageParser : public SayMessageKindParser<say_kind::PASS> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    // Same frame for the PASS kind; its header and LENGTH come from say_kind::PASS.
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class InterceptMessageParser : public SayMessageKindParser<say_kind::INTERCEPT> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class GoalieMessageParser : public SayMessageKindParser<say_kind::GOALIE> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class GoalieAndPlayerMessageParser : public SayMessageKindParser<say_kind::GOALIE_AND_PLAYER> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class BallGoalieMessageParser : public SayMessageKindParser<say_kind::BALL_GOALIE> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class OffsideLineMessageParser : public SayMessageKindParser<say_kind::OFFSIDE_LINE> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class DefenseLineMessageParser : public SayMessageKindParser<say_kind::DEFENSE_LINE> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class WaitRequestMessageParser : public SayMessageKindParser<say_kind::WAIT_REQUEST> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class PassRequestMessageParser : public SayMessageKindParser<say_kind::PASS_REQUEST> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

// Same frame for the STAMINA kind, bound to say_kind::STAMINA.
class StaminaMessageParser : public SayMessageKindParser<say_kind::STAMINA> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class RecoveryMessageParser : public SayMessageKindParser<say_kind::RECOVERY> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class DribbleMessageParser : public SayMessageKindParser<say_kind::DRIBBLE> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class OnePlayerMessageParser : public SayMessageKindParser<say_kind::ONE_PLAYER> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    // Same frame for the ONE_PLAYER kind; the TWO_PLAYER and THREE_PLAYER decoders below are bound
    // to their own descriptions in the same way.
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class TwoPlayerMessageParser : public SayMessageKindParser<say_kind::TWO_PLAYER> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class ThreePlayerMessageParser : public SayMessageKindParser<say_kind::THREE_PLAYER> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class SelfMessageParser : public SayMessageKindParser<say_kind::SELF> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class TeammateMessageParser : public SayMessageKindParser<say_kind::TEAMMATE> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    // Same frame for the TEAMMATE kind; its header and LENGTH come from say_kind::TEAMMATE.
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class OpponentMessageParser : public SayMessageKindParser<say_kind::OPPONENT> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class BallPlayerMessageParser : public SayMessageKindParser<say_kind::BALL_PLAYER> {
public:
    using SayMessageKindParser::SayMessageKindParser;
    // Same frame for the BALL_PLAYER kind; like the others, on -1 it stores nothing into M_memory.
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

}  // namespace dova

#endif
