// RandomSeed: the seeds of the process-wide generators of the networks and formations
#include <dova/ann/random_seed.h>

#include <dova/common/process_reset.h>

#include <ctime>

namespace dova {

namespace {

RandomSeed::Source &
source()
{
    static RandomSeed::Source s_source;
    return s_source;
}

// starts above the generators' initial 0, so their first use seeds them
unsigned long &
generationCounter()
{
    static unsigned long s_generation = 1;
    return s_generation;
}

}  // namespace

void
RandomSeed::setSource( const Source & s )
{
    source() = s;
    ++generationCounter();
}

std::uint32_t
RandomSeed::draw()
{
    if ( source() )
    {
        return source()();
    }
    return static_cast< std::uint32_t >( std::time( nullptr ) );
}

unsigned long
RandomSeed::generation()
{
    return generationCounter();
}

// a process that starts over (the tests) seeds from the clock again
const ProcessReset s_process_reset( []()
                                    { RandomSeed::setSource( RandomSeed::Source() ); } );

}  // namespace dova
