// Feeds arbitrary bytes to the coach's hearing of its players and of the
// trainer, with the real say-message parsers behind it.
#include <dova/coach/coach_audio_sensor.h>

#include <dova/common/audio_memory.h>
#include <dova/common/say_message_parser.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    // Built once and never deleted. The team name is set before any parser or message arrives.
    static dova::CoachAudioSensor * sensor = []
    {
        auto * s = new dova::CoachAudioSensor;
        s->setTeamName( "Alpha" );
        // All twenty parsers share this one memory, so what one input stores meets the later ones.
        const auto memory = std::make_shared<dova::AudioMemory>();
        s->addParser( std::make_shared<dova::BallMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::PassMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::InterceptMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::GoalieMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::GoalieAndPlayerMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::BallGoalieMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::OffsideLineMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::DefenseLineMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::WaitRequestMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::PassRequestMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::StaminaMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::RecoveryMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::DribbleMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::OnePlayerMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::TwoPlayerMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::ThreePlayerMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::SelfMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::TeammateMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::OpponentMessageParser>( memory ) );
        s->addParser( std::make_shared<dova::BallPlayerMessageParser>( memory ) );
        return s;
    }();

    // Copied so that c_str() ends in a NUL. A zero byte inside the input shortens the text seen.
    const std::string msg( reinterpret_cast<const char *>( data ), size );
    static std::int64_t cycle = 0;
    // The time advances every third input: inputs 1 and 2 get cycle 0, and inputs 3 to 5 get cycle
    // 1.
    const dova::GameTime now( ++cycle / 3, 0 );
    // The same text is parsed first as a player's message, then as the trainer's.
    sensor->parsePlayerMessage( msg.c_str(), now );
    sensor->parseTrainerMessage( msg.c_str(), now );
    return 0;
}
