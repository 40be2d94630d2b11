// Feeds arbitrary bytes to the three hear parsers. A teammate's text goes
// through the twenty real say-message parsers and through a few that claim
// arbitrary lengths, so that the walk is tried with every answer a parser
// may give.
#include <dova/player/audio_sensor.h>

#include <dova/common/audio_memory.h>
#include <dova/common/say_message_parser.h>
#include <dova/player/freeform_parser.h>
#include <dova/player/world_model.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

class AnyLengthParser : public dova::SayMessageParser {
public:
    explicit AnyLengthParser( char header ) : M_header( header ) {}
    char header() const override { return M_header; }
    int parse( int, const double &, const char * text, const dova::GameTime & ) override
    {
        // reads the whole rest, as a real parser may
        const std::size_t len = std::strlen( text );
        // With fewer than two characters it returns -1 before reading text[1].
        if ( len < 2 )
        {
            return -1;
        }
        // C++ % keeps the dividend's sign, so the result lies in -63 to 63. For example, 'z' (122)
        // gives 58, and a byte that reads as -56 gives -56.
        return static_cast<signed char>( text[1] ) % 64;
    }

private:
    char M_header;
};

// the parser under test only records; it needs a world model to exist
inline dova::WorldModel &
world_for_freeform()
{
    // A function-local static built on first use. Every ReadingFreeform shares it, and it lives
    // until the program exits.
    static dova::WorldModel world;
    return world;
}

// Claims to consume the whole message, by its strlen, without parsing it.
class ReadingFreeform : public dova::FreeformParser {
public:
    ReadingFreeform() : dova::FreeformParser( world_for_freeform() ) {}
    int parse( const char * msg ) override { return static_cast<int>( std::strlen( msg ) ); }
};

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    // Built once on the first input and never deleted. Its state from one input therefore carries
    // into the next.
    static dova::AudioSensor * sensor = []
    {
        auto * s = new dova::AudioSensor;
        const auto memory = std::make_shared<dova::AudioMemory>();
        // All twenty real parsers share one AudioMemory and are registered in a fixed order.
        s->addSayMessageParser( std::make_shared<dova::BallMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::PassMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::InterceptMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::GoalieMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::GoalieAndPlayerMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::BallGoalieMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::OffsideLineMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::DefenseLineMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::WaitRequestMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::PassRequestMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::StaminaMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::RecoveryMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::DribbleMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::OnePlayerMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::TwoPlayerMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::ThreePlayerMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::SelfMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::TeammateMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::OpponentMessageParser>( memory ) );
        s->addSayMessageParser( std::make_shared<dova::BallPlayerMessageParser>( memory ) );
        // Iterates over the string's three characters, without the terminator, and registers one
        // AnyLengthParser per header.
        for ( const char h : std::string( "A0+" ) )
        {
            s->addSayMessageParser( std::make_shared<AnyLengthParser>( h ) );
        }
        s->setFreeformParser( std::make_shared<ReadingFreeform>() );
        return s;
    }();

    // Copied so that c_str() ends in a NUL. Any zero byte inside the input ends the text early for
    // C-string readers.
    const std::string msg( reinterpret_cast<const char *>( data ), size );
    static std::int64_t cycle = 0;
    // The cycle advances only every third input: inputs 1 and 2 get cycle 0, inputs 3 to 5 get
    // cycle 1, and so on.
    const dova::GameTime now( ++cycle / 3, 0 );
    // The same text goes to the player, coach and trainer parsers in turn.
    sensor->parsePlayerMessage( msg.c_str(), now );
    sensor->parseCoachMessage( msg.c_str(), now );
    sensor->parseTrainerMessage( msg.c_str(), now );
    return 0;
}
