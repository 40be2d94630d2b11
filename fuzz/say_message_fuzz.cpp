// Random heard say texts through all twenty parsers, walked the way the
// audio sensor walks them.
#include <dova/common/audio_memory.h>
#include <dova/common/say_message_parser.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <streambuf>
#include <string>

namespace {

// the parsers report every damaged message; keep the fuzzer fast
class NullBuffer : public std::streambuf {
protected:
    // Swallows every character, so a stream using this buffer writes nothing and never fails.
    int overflow( int c ) override { return c; }
};

// All twenty parsers share one memory, so whatever any of them hears lands in the record lists
// that are checked at the end.
struct Hearing {
    std::shared_ptr<dova::AudioMemory> memory = std::make_shared<dova::AudioMemory>();
    // Keyed by each parser's header character. emplace keeps the first parser for a header if two
    // parsers share one.
    std::map<char, std::shared_ptr<dova::SayMessageParser>> parsers;

    Hearing()
    {
        using namespace dova;
        const std::shared_ptr<SayMessageParser> all[] = {
            std::make_shared<BallMessageParser>( memory ),
            std::make_shared<PassMessageParser>( memory ),
            std::make_shared<InterceptMessageParser>( memory ),
            std::make_shared<GoalieMessageParser>( memory ),
            std::make_shared<GoalieAndPlayerMessageParser>( memory ),
            std::make_shared<BallGoalieMessageParser>( memory ),
            std::make_shared<OffsideLineMessageParser>( memory ),
            std::make_shared<DefenseLineMessageParser>( memory ),
            std::make_shared<WaitRequestMessageParser>( memory ),
            std::make_shared<PassRequestMessageParser>( memory ),
            std::make_shared<StaminaMessageParser>( memory ),
            std::make_shared<RecoveryMessageParser>( memory ),
            std::make_shared<DribbleMessageParser>( memory ),
            std::make_shared<OnePlayerMessageParser>( memory ),
            std::make_shared<TwoPlayerMessageParser>( memory ),
            std::make_shared<ThreePlayerMessageParser>( memory ),
            std::make_shared<SelfMessageParser>( memory ),
            std::make_shared<TeammateMessageParser>( memory ),
            std::make_shared<OpponentMessageParser>( memory ),
            std::make_shared<BallPlayerMessageParser>( memory ),
        };
        for ( const auto & p : all )
        {
            // If a header is already in the map, this emplace leaves the earlier parser in place.
            parsers.emplace( p->header(), p );
        }
    }
};

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    // never destroyed: the error stream is flushed after static destructors
    static NullBuffer * const null_buffer = new NullBuffer;
    // The static is initialized once, so the buffer swap happens only at the first input.
    static std::streambuf * const saved = std::cerr.rdbuf( null_buffer );
    (void)saved;

    // The memory is static, so its records persist for the whole run and the range checks below
    // also see what earlier inputs added.
    static Hearing hearing;

    // the sensor hands over a NUL-terminated text; an inner NUL ends it
    const std::string text( reinterpret_cast<const char *>( data ), size );
    const char * const begin = text.c_str();
    // end stops at the first NUL. For the input "ab", NUL, "cd", end - begin is 2 and the walk
    // sees only "ab".
    const char * const end = begin + std::strlen( begin );
    // The input's length doubles as the cycle number.
    const dova::GameTime now( static_cast<std::int64_t>( size ), 0 );

    const char * p = begin;
    // Messages are read back to back, and the first character of each picks its parser. An unknown
    // header, or a parse that returns zero or less, ends the walk.
    while ( *p != '\0' )
    {
        const auto it = hearing.parsers.find( *p );
        if ( it == hearing.parsers.end() )
        {
            break;
        }
        const int n = it->second->parse( 7, 0.0, p, now );
        if ( n <= 0 )
        {
            break;
        }
        // n is checked against the characters left before the NUL. A parser that claims more than
        // remains aborts before p could move past end.
        if ( n > end - p )
        {
            std::abort();  // consumed more than was said
        }
        p += n;
    }

    // heard values must stay readable and inside the grids' ranges
    for ( const auto & rec : hearing.memory->playerRecord() )
    {
        const dova::AudioMemory::Player & pl = rec.second;
        // The negated comparisons also catch NaN: abs(NaN) < 60 is false, so a NaN coordinate
        // aborts.
        if ( pl.unum < 1 || 22 < pl.unum || ! ( std::abs( pl.pos.x ) < 60.0 ) || ! ( std::abs( pl.pos.y ) < 40.0 ) )
        {
            std::abort();
        }
    }
    for ( const auto & pass : hearing.memory->pass() )
    {
        // A pass receiver must be 1 to 11, while a heard player's number may range from 1 to 22.
        if ( pass.receiver < 1 || 11 < pass.receiver )
        {
            std::abort();
        }
    }
    for ( const auto & d : hearing.memory->dribble() )
    {
        // The <= comparisons let a target exactly on 52.5 or 34 pass, and the negation makes a NaN
        // coordinate fail.
        if ( ! ( std::abs( d.target.x ) <= 52.5 ) || ! ( std::abs( d.target.y ) <= 34.0 ) )
        {
            std::abort();
        }
    }
    return 0;
}
