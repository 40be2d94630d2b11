// TimeStamp: a clock reading for elapsed milliseconds
#ifndef DOVA_COMMON_TIME_STAMP_H
#define DOVA_COMMON_TIME_STAMP_H

#include <cstdint>

namespace dova {

/*!
  \brief a clock reading in seconds and microseconds, for elapsed
  milliseconds (decision timing, profiling lines).

  The reading comes from a monotonic clock, so a step of the wall clock
  never shows up as elapsed time. A stamp whose seconds are 0 or less
  counts as never set.
*/
class TimeStamp {
public:
    //! unit codes of elapsedIn() and elapsedWholeIn()
    enum Unit {
        MSEC = 0,
        SEC = 1,
        MINUTE = 2,
        HOUR = 3,
        DAY = 4,
    };

private:
    std::int64_t M_sec;
    std::int64_t M_usec;

public:
    constexpr TimeStamp( const std::int64_t sec = 0,
                         const std::int64_t usec = 0 )
        : M_sec( sec ),
          M_usec( usec )
    {}

    constexpr std::int64_t sec() const { return M_sec; }
    constexpr std::int64_t usec() const { return M_usec; }

    //! reads the clock; on failure reports it and holds 0 s, 0 us
    void SetCurrent();

    //! milliseconds from the older stamp to this one
    double msecFrom( const TimeStamp & old_time ) const;

    //! whole milliseconds from the older stamp to this one
    std::int64_t msecFromInt( const TimeStamp & old_time ) const;

    //! milliseconds from this stamp to now
    double elapsedMSec() const;
    std::int64_t elapsedMSecInt() const;

    //! time from this stamp to now in the unit code (0 ms ... 4 days; others 0)
    double elapsedIn( const int unit ) const;
    std::int64_t elapsedWholeIn( const int unit ) const;

    /*!
      \brief whole milliseconds from this stamp to now, split into parts.
      Every out pointer may be null; hours are not reduced to days.
    */
    std::int64_t elapsedParts( std::int64_t * hours,
                               std::int64_t * minutes,
                               std::int64_t * seconds,
                               std::int64_t * msec ) const;
};

/*!
  \brief normalised difference newer - older. Microseconds end up in
  0..999999; when they cannot (newer earlier within the same second or
  before), the fault is reported and both results are 0.
*/
void calc_time_diff( const TimeStamp & newer,
                     const TimeStamp & older,
                     std::int64_t & sec_diff,
                     std::int64_t & usec_diff );

}  // namespace dova

#endif
