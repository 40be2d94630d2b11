// Tests of TimeStamp
#include <dova/common/time_stamp.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

using dova::TimeStamp;

namespace {

// One case of calc_time_diff: the two stamps, the seconds and microseconds it should give, the
// double and whole milliseconds expected from msecFrom and msecFromInt, and whether it prints a
// report.
struct DiffCase {
    TimeStamp newer;
    TimeStamp older;
    std::int64_t sec;
    std::int64_t usec;
    double msec;
    std::int64_t msec_int;
    bool reported;
};

// gtest finds this function by argument lookup and prints each case as its two stamps.
void
PrintTo( const DiffCase & c, std::ostream * os )
{
    *os << "(" << c.newer.sec() << "s " << c.newer.usec() << "us)-("
        << c.older.sec() << "s " << c.older.usec() << "us)";
}

class TimeStampDiff
    : public ::testing::TestWithParam< DiffCase > {
};

TEST_P( TimeStampDiff, NormalisesAndConverts )
{
    const DiffCase & c = GetParam();

    ::testing::internal::CaptureStderr();
    // sec and usec start at -99, so a case expecting 0 shows that they were written.
    std::int64_t sec = -99, usec = -99;
    dova::calc_time_diff( c.newer, c.older, sec, usec );
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ( c.sec, sec );
    EXPECT_EQ( c.usec, usec );
    EXPECT_DOUBLE_EQ( c.msec, c.newer.msecFrom( c.older ) );
    EXPECT_EQ( c.msec_int, c.newer.msecFromInt( c.older ) );

    if ( c.reported )
    {
        // The report gives the older stamp's parts before the newer stamp's.
        EXPECT_EQ( "TimeStmap::calc_time_diff usec must be >=0 "
                   "  old_sec="
                       + std::to_string( c.older.sec() )
                       + "  old_usec=" + std::to_string( c.older.usec() )
                       + "  new_sec=" + std::to_string( c.newer.sec() )
                       + "  new_usec=" + std::to_string( c.newer.usec() ) + "\n",
                   err );
    }
    else
    {
        EXPECT_EQ( "", err );
    }
}

// (5 s, 200 us) minus (4 s, 900000 us) is 1 s and -899800 us, borrowed to 0 s and 100200 us, or
// 100.2 ms. (5, 2500000) minus (4, 0) is 1 s and 2500000 us, carried to 3 s and 500000 us. (5,
// 100) minus (5, 200) is -100 us with no second to borrow, so both parts are 0 and the report is
// printed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeStampDiff,
    ::testing::Values(
        // borrow one second
        DiffCase{ { 5, 200 }, { 4, 900000 }, 0, 100200, 100.2, 100, false },
        // carry surplus microseconds into seconds
        DiffCase{ { 5, 2500000 }, { 4, 0 }, 3, 500000, 3500.0, 3500, false },
        // newer earlier within the same second: cannot normalise
        DiffCase{ { 5, 100 }, { 5, 200 }, 0, 0, 0.0, 0, true },
        // negative seconds but normalised microseconds stay as they are
        DiffCase{ { 4, 500000 }, { 5, 100000 }, -1, 400000, -600.0, -600, false },
        DiffCase{ { 10, 0 }, { 10, 0 }, 0, 0, 0.0, 0, false } ) );

TEST( TimeStamp, FreshStampIsUnset )
{
    const TimeStamp t;
    EXPECT_EQ( 0, t.sec() );
    EXPECT_EQ( 0, t.usec() );
}

TEST( TimeStamp, CurrentReadingIsSetAndDoesNotGoBack )
{
    TimeStamp a;
    a.SetCurrent();
    TimeStamp b;
    b.SetCurrent();

    // A current reading has microseconds within 0 to 999999, and a second reading is never earlier
    // than the first.
    EXPECT_GE( a.usec(), 0 );
    EXPECT_LE( a.usec(), 999999 );
    EXPECT_GE( b.msecFrom( a ), 0.0 );
    EXPECT_GE( a.elapsedMSec(), 0.0 );
    EXPECT_GE( a.elapsedMSecInt(), 0 );
}

TEST( TimeStamp, ElapsedPartsSplitTheWholeMilliseconds )
{
    // a stamp 2 h 3 min 4 s 5 ms in the past
    TimeStamp now;
    now.SetCurrent();
    // 2 h 3 min is 123 min, and 123 * 60 + 4 = 7384 s, so back_ms is 7384005.
    const std::int64_t back_ms = ( ( 2 * 60 + 3 ) * 60 + 4 ) * 1000 + 5;
    // The past stamp lies 7384 s and 5000 us before now.
    const TimeStamp past( now.sec() - back_ms / 1000, now.usec() - ( back_ms % 1000 ) * 1000 );

    std::int64_t h = -1, m = -1, s = -1, ms = -1;
    const std::int64_t total = past.elapsedParts( &h, &m, &s, &ms );

    // the reading inside takes a moment; allow well under a second
    EXPECT_GE( total, 7384005 );
    // Up to 500 ms between the two readings is allowed, so the millisecond part lies between 5 and
    // 504.
    EXPECT_LT( total, 7384005 + 500 );
    EXPECT_EQ( 2, h );
    EXPECT_EQ( 3, m );
    EXPECT_EQ( 4, s );
    EXPECT_GE( ms, 5 );
    EXPECT_LT( ms, 505 );

    // parts not asked for are left alone
    std::int64_t only_hours = -1;
    m = s = ms = -7;
    // Only the hours are filled in; the null pointers are skipped.
    past.elapsedParts( &only_hours, nullptr, nullptr, nullptr );
    EXPECT_EQ( 2, only_hours );
    EXPECT_EQ( -7, m );
}

TEST( TimeStamp, ElapsedInUnits )
{
    TimeStamp now;
    now.SetCurrent();
    // Two days and one hour back is 49 hours. elapsedWholeIn truncates, so in days it gives 2,
    // while elapsedIn gives 49 / 24, about 2.042.
    const TimeStamp two_days_ago( now.sec() - 2 * 86400 - 3600, now.usec() );

    EXPECT_EQ( 2, two_days_ago.elapsedWholeIn( TimeStamp::DAY ) );
    EXPECT_EQ( 49, two_days_ago.elapsedWholeIn( TimeStamp::HOUR ) );
    EXPECT_EQ( 49 * 60, two_days_ago.elapsedWholeIn( TimeStamp::MINUTE ) );
    EXPECT_EQ( 49 * 3600, two_days_ago.elapsedWholeIn( TimeStamp::SEC ) );
    EXPECT_NEAR( 49.0 * 3600 * 1000, two_days_ago.elapsedIn( TimeStamp::MSEC ), 500.0 );
    EXPECT_NEAR( 49.0 / 24.0, two_days_ago.elapsedIn( TimeStamp::DAY ), 1.0e-5 );
    EXPECT_NEAR( 49.0, two_days_ago.elapsedIn( TimeStamp::HOUR ), 1.0e-3 );

    // unknown unit codes give 0
    EXPECT_EQ( 0.0, two_days_ago.elapsedIn( 5 ) );
    EXPECT_EQ( 0, two_days_ago.elapsedWholeIn( -1 ) );
}

}  // namespace
