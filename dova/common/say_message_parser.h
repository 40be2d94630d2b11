// Decoders of the say-message kinds: each reads its own kind from a heard
// say text and stores what it decoded in the shared heard-message memory.
#ifndef DOVA_COMMON_SAY_MESSAGE_PARSER_H
#define DOVA_COMMON_SAY_MESSAGE_PARSER_H

#include <dova/common/audio_memory.h>
#include <dova/common/game_time.h>

#include <memory>

namespace dova {

class SayMessageParser {
protected:
    SayMessageParser() = default;

public:
    SayMessageParser( const SayMessageParser & ) = delete;
    SayMessageParser & operator=( const SayMessageParser & ) = delete;
    virtual ~SayMessageParser() = default;

    virtual char header() const = 0;

    // text points at this message inside the whole heard text and runs on to
    // its end (NUL). Returns the characters consumed, 0 when text does not
    // begin with this kind's header, or -1 for a short or damaged message,
    // in which case nothing is stored.
    virtual int parse( int sender, const double & direction, const char * text, const GameTime & current ) = 0;
};

class BallMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit BallMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 6;

    char header() const override { return 'b'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class PassMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit PassMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 10;

    char header() const override { return 'p'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class InterceptMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit InterceptMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 3;

    char header() const override { return 'i'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class GoalieMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit GoalieMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 5;

    char header() const override { return 'g'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class GoalieAndPlayerMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit GoalieAndPlayerMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 8;

    char header() const override { return 'e'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class BallGoalieMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit BallGoalieMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 10;

    char header() const override { return 'G'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class OffsideLineMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit OffsideLineMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 2;

    char header() const override { return 'o'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class DefenseLineMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit DefenseLineMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 2;

    char header() const override { return 'd'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class WaitRequestMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit WaitRequestMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 1;

    char header() const override { return 'w'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class PassRequestMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit PassRequestMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 4;

    char header() const override { return 'h'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class StaminaMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit StaminaMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 2;

    char header() const override { return 's'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class RecoveryMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit RecoveryMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 2;

    char header() const override { return 'r'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class DribbleMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit DribbleMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 4;

    char header() const override { return 'D'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class OnePlayerMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit OnePlayerMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 4;

    char header() const override { return 'P'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class TwoPlayerMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit TwoPlayerMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 7;

    char header() const override { return 'Q'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class ThreePlayerMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit ThreePlayerMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 10;

    char header() const override { return 'R'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class SelfMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit SelfMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 5;

    char header() const override { return 'S'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class TeammateMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit TeammateMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 5;

    char header() const override { return 'T'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class OpponentMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit OpponentMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 5;

    char header() const override { return 'O'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

class BallPlayerMessageParser : public SayMessageParser {
private:
    std::shared_ptr<AudioMemory> M_memory;

public:
    explicit BallPlayerMessageParser( const std::shared_ptr<AudioMemory> & memory ) : M_memory( memory ) {}

    static constexpr int LENGTH = 10;

    char header() const override { return 'B'; }
    int parse( int sender, const double & direction, const char * text, const GameTime & current ) override;
};

}  // namespace dova

#endif
