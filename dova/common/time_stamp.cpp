// TimeStamp: a clock reading for elapsed milliseconds
#include <dova/common/time_stamp.h>

#include <cstdio>
#include <ctime>
#include <iostream>

namespace dova {

void
TimeStamp::SetCurrent()
{
    // monotonic: elapsed figures must not jump with the wall clock
    timespec ts;
    // CLOCK_MONOTONIC counts from an arbitrary start, so only differences between stamps carry
    // meaning.
    if ( ::clock_gettime( CLOCK_MONOTONIC, &ts ) != 0 )
    {
        std::perror( "TimeStamp::SetCurrent" );
        M_sec = 0;
        M_usec = 0;
        return;
    }

    M_sec = static_cast< std::int64_t >( ts.tv_sec );
    // Nanoseconds are truncated: 1,234,567,890 ns becomes 1,234,567 us.
    M_usec = static_cast< std::int64_t >( ts.tv_nsec / 1000 );
}

void
calc_time_diff( const TimeStamp & newer,
                const TimeStamp & older,
                std::int64_t & sec_diff,
                std::int64_t & usec_diff )
{
    sec_diff = newer.sec() - older.sec();
    usec_diff = newer.usec() - older.usec();

    // Carries whole seconds out of the microseconds: a difference of 1,500,000 us becomes 1 s more
    // and 500,000 us.
    while ( usec_diff > 999999 )
    {
        usec_diff -= 1000000;
        sec_diff += 1;
    }

    if ( usec_diff < 0 )
    {
        // Borrows one second at a time until the microseconds are non-negative. For example, newer
        // (5 s, 200000 us) and older (3 s, 700000 us) give 2 s and -500000 us, then 1 s and 500000
        // us.
        while ( sec_diff > 0 )
        {
            usec_diff += 1000000;
            sec_diff -= 1;
            if ( usec_diff >= 0 )
            {
                break;
            }
        }
    }

    // Still negative means that seconds ran out before the microseconds could be repaired, so
    // newer lies before older.
    if ( usec_diff < 0 )
    {
        std::cerr << "TimeStmap::calc_time_diff usec must be >=0 "
                  << "  old_sec=" << older.sec()
                  << "  old_usec=" << older.usec()
                  << "  new_sec=" << newer.sec()
                  << "  new_usec=" << newer.usec()
                  << std::endl;
        sec_diff = 0;
        usec_diff = 0;
    }
}

double
TimeStamp::msecFrom( const TimeStamp & old_time ) const
{
    std::int64_t sec_diff = 0, usec_diff = 0;
    calc_time_diff( *this, old_time, sec_diff, usec_diff );
    // Sub-millisecond microseconds stay as a fraction: 1 s 500999 us gives 1500.999.
    return static_cast< double >( sec_diff * 1000 )
           + static_cast< double >( usec_diff ) * 0.001;
}

std::int64_t
TimeStamp::msecFromInt( const TimeStamp & old_time ) const
{
    std::int64_t sec_diff = 0, usec_diff = 0;
    calc_time_diff( *this, old_time, sec_diff, usec_diff );
    // Integer division drops the sub-millisecond part: 1 s 500999 us gives 1500.
    return sec_diff * 1000 + usec_diff / 1000;
}

double
TimeStamp::elapsedMSec() const
{
    TimeStamp now;
    now.SetCurrent();
    // A stamp later than now yields 0 through calc_time_diff's fault branch.
    return now.msecFrom( *this );
}

std::int64_t
TimeStamp::elapsedMSecInt() const
{
    TimeStamp now;
    now.SetCurrent();
    return now.msecFromInt( *this );
}

double
TimeStamp::elapsedIn( const int unit ) const
{
    const double m = elapsedMSec();
    switch ( unit )
    {
    case MSEC:
        return m;
    case SEC:
        return m * 0.001;
    case MINUTE:
        return m * 0.001 / 60.0;
    case HOUR:
        return m * 0.001 / 60.0 / 60.0;
    case DAY:
        return m * 0.001 / 60.0 / 60.0 / 24.0;
    default:
        break;
    }
    return 0.0;
}

std::int64_t
TimeStamp::elapsedWholeIn( const int unit ) const
{
    // Each unit truncates the whole milliseconds: 119999 ms is 1 minute.
    const std::int64_t m = elapsedMSecInt();
    switch ( unit )
    {
    case MSEC:
        return m;
    case SEC:
        return m / 1000;
    case MINUTE:
        return m / 60000;
    case HOUR:
        return m / 3600000;
    case DAY:
        return m / 86400000;
    default:
        break;
    }
    return 0;
}

std::int64_t
TimeStamp::elapsedParts( std::int64_t * hours,
                         std::int64_t * minutes,
                         std::int64_t * seconds,
                         std::int64_t * msec ) const
{
    // Example: 3,723,456 ms gives s = 3723 and n = 62, so the parts are 1 h, 2 min, 3 s and 456
    // ms.
    const std::int64_t m = elapsedMSecInt();
    const std::int64_t s = m / 1000;
    const std::int64_t n = s / 60;

    if ( msec ) *msec = m % 1000;
    if ( seconds ) *seconds = s % 60;
    if ( minutes ) *minutes = n % 60;
    if ( hours ) *hours = n / 60;

    return m;
}

}  // namespace dova
