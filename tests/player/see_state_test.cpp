// Tests of SeeState
#include <dova/player/see_state.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using dova::GameTime;
using dova::SeeState;
using dova::ViewQuality;
using dova::ViewWidth;

namespace {

// Shorthand constants so the tests below pass ViewWidth and ViewQuality objects rather than raw
// enum values.
const ViewQuality HIGH( ViewQuality::HIGH );
const ViewQuality LOW( ViewQuality::LOW );
const ViewWidth NARROW( ViewWidth::NARROW );
const ViewWidth NORMAL( ViewWidth::NORMAL );
const ViewWidth WIDE( ViewWidth::WIDE );

// A default state is unsynchronised and starts its countdown at 100. Each sense_body at a new game
// time, including a new stopped sub-cycle, lowers the countdown by one; a repeated time does not.
TEST( SeeState, FreshStateCountsDownToNextSee )
{
    SeeState state;
    EXPECT_FALSE( state.isSynch() );
    EXPECT_EQ( SeeState::TIME_NOSYNCH, state.timing() );
    EXPECT_EQ( 100, state.cyclesTillNextSee() );

    state.updateBySenseBody( GameTime( 1, 0 ), NORMAL, HIGH );
    EXPECT_EQ( 99, state.cyclesTillNextSee() );
    // the same time again is no new cycle
    state.updateBySenseBody( GameTime( 1, 0 ), NORMAL, HIGH );
    EXPECT_EQ( 99, state.cyclesTillNextSee() );
    // a new stopped sub-cycle is
    state.updateBySenseBody( GameTime( 1, 1 ), NORMAL, HIGH );
    EXPECT_EQ( 98, state.cyclesTillNextSee() );

    // From 98, these 198 further cycles would reach -100 if nothing held the counter, so the
    // expected 0 shows the countdown stops at zero.
    for ( int c = 2; c < 200; ++c )
    {
        state.updateBySenseBody( GameTime( c, 0 ), NORMAL, HIGH );
    }
    EXPECT_EQ( 0, state.cyclesTillNextSee() );
}

TEST( SeeState, DuplicatedSeeLosesTheSynchronisation )
{
    SeeState state;
    // Setting the phase directly makes isSynch true without any see having arrived.
    state.setTiming( SeeState::TIME_0_00 );
    EXPECT_TRUE( state.isSynch() );

    ::testing::internal::CaptureStderr();
    // One see in a cycle with normal width moves phase 0 to phase 50, as the table further down
    // also expects, and prints nothing.
    state.updateBySee( GameTime( 10, 0 ), NORMAL, HIGH );
    EXPECT_EQ( "", ::testing::internal::GetCapturedStderr() );
    EXPECT_EQ( SeeState::TIME_50_0, state.timing() );
    // the first synchronised see settles the view mode: normal after 0.0 ms
    EXPECT_EQ( 1, state.cyclesTillNextSee() );

    ::testing::internal::CaptureStderr();
    // A second see at the identical time contradicts the estimated phase. It is logged with the
    // game time prefix, and the state falls back to TIME_NOSYNCH.
    state.updateBySee( GameTime( 10, 0 ), NORMAL, HIGH );
    EXPECT_EQ( "[10, 0] SeeState.updateSee. estimated synch, but duplicated\n",
               ::testing::internal::GetCapturedStderr() );
    EXPECT_EQ( SeeState::TIME_NOSYNCH, state.timing() );
    EXPECT_FALSE( state.isSynch() );
}

TEST( SeeState, LowQualityNeverSynchronises )
{
    SeeState state;
    state.setTiming( SeeState::TIME_50_0 );
    // A see of low quality drops even a synchronised phase to TIME_NOSYNCH.
    state.updateBySee( GameTime( 3, 0 ), NORMAL, LOW );
    EXPECT_EQ( SeeState::TIME_NOSYNCH, state.timing() );
}

// One row of the phase table: the phase before a see, the width of that see, and the phase
// expected after it. The numbers are the same values that timing() returns and the TIME_ constants
// are compared with; 1000 is the unsynchronised value.
struct TimingCase {
    int timing;
    ViewWidth::Type width;
    int next;
};

// Without this, gtest would print each parameter as raw bytes. This names it "<timing>_<width>"
// instead.
void
PrintTo( const TimingCase & c, std::ostream * os )
{
    *os << c.timing << "_" << static_cast< int >( c.width );
}

class SeeStateNextTiming
    : public ::testing::TestWithParam< TimingCase > {
};

TEST_P( SeeStateNextTiming, FollowsThePhaseTable )
{
    const TimingCase & c = GetParam();
    SeeState state;
    state.updateBySenseBody( GameTime( 5, 0 ), NORMAL, HIGH );
    state.setTiming( c.timing );

    ::testing::internal::CaptureStderr();
    state.updateBySee( GameTime( 5, 0 ), ViewWidth( c.width ), HIGH );
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ( c.next, state.timing() );
    const std::string invalid = "[5, 0] Invalid view width. no synchronization... \n";
    // The invalid-width message must appear only when a see turns a synchronised phase into
    // TIME_NOSYNCH. A row that starts unsynchronised must stay silent.
    if ( c.next == SeeState::TIME_NOSYNCH && c.timing != SeeState::TIME_NOSYNCH )
    {
        EXPECT_NE( std::string::npos, err.find( invalid ) ) << err;
    }
    else
    {
        EXPECT_EQ( std::string::npos, err.find( invalid ) ) << err;
    }
}

// Worked rows: from 0, a narrow see loses the synchronisation, a normal see moves to 500 and a
// wide see stays at 0. From 500, a narrow see moves to 225.
INSTANTIATE_TEST_SUITE_P(
    Table, SeeStateNextTiming,
    ::testing::Values(
        TimingCase{ 0, ViewWidth::NARROW, 1000 },
        TimingCase{ 0, ViewWidth::NORMAL, 500 },
        TimingCase{ 0, ViewWidth::WIDE, 0 },
        TimingCase{ 225, ViewWidth::NARROW, 0 },
        TimingCase{ 225, ViewWidth::NORMAL, 1000 },
        TimingCase{ 225, ViewWidth::WIDE, 225 },
        TimingCase{ 500, ViewWidth::NARROW, 225 },
        TimingCase{ 500, ViewWidth::NORMAL, 0 },
        TimingCase{ 500, ViewWidth::WIDE, 500 },
        // not synchronised: the see does not move the phase
        TimingCase{ 1000, ViewWidth::NORMAL, 1000 } ) );

TEST( SeeState, ViewModeSetsCyclesTillNextSee )
{
    struct Case {
        int timing;
        ViewWidth::Type width;
        // The comparison at the end of the loop uses the counter read before setViewMode whenever
        // this is negative.
        int cycles;  // -1: unchanged
        const char * err;
    };
    // With a synchronised phase, narrow, normal and wide set the countdown to 1, 2 and 3. Narrow
    // at phase 0 and normal at 225 are refused with a message that leaves the count. From 1000,
    // normal still gives 2, and ILLEGAL keeps the count silently.
    const Case cases[] = {
        { 500, ViewWidth::NARROW, 1, "" },
        { 500, ViewWidth::NORMAL, 2, "" },
        { 500, ViewWidth::WIDE, 3, "" },
        { 0, ViewWidth::NARROW, -1, "[7, 0] SeeState. TIME_0_00. Narrow is illegal.\n" },
        { 0, ViewWidth::NORMAL, 1, "" },
        { 0, ViewWidth::WIDE, 3, "" },
        { 225, ViewWidth::NARROW, 1, "" },
        { 225, ViewWidth::NORMAL, -1, "SeeState. TIME_22_5. Normal is illegal.\n" },
        { 1000, ViewWidth::NORMAL, 2, "" },
        { 500, ViewWidth::ILLEGAL, -1, "" },
    };

    for ( const Case & c : cases )
    {
        // A fresh state for each case, so no earlier row can affect the countdown.
        SeeState state;
        // an unsynchronised see leaves the counter alone
        state.updateBySee( GameTime( 7, 0 ), NORMAL, HIGH );
        const int before = state.cyclesTillNextSee();
        state.setTiming( c.timing );

        ::testing::internal::CaptureStderr();
        state.setViewMode( ViewWidth( c.width ), LOW );
        EXPECT_EQ( c.err, ::testing::internal::GetCapturedStderr() );
        EXPECT_EQ( c.cycles < 0 ? before : c.cycles, state.cyclesTillNextSee() )
            << c.timing << " " << c.width;
        // Width and quality are stored even in the rows where the countdown is left alone.
        EXPECT_EQ( c.width, state.viewWidth() );
        EXPECT_EQ( ViewQuality::LOW, state.viewQuality() );
    }
}

TEST( SeeState, ViewModeWithoutSeeInTheCycleChangesNothing )
{
    SeeState state;
    // The later sense_body makes cycle 8 current while the last see stays at cycle 7.
    state.updateBySee( GameTime( 7, 0 ), NORMAL, HIGH );
    state.updateBySenseBody( GameTime( 8, 0 ), NORMAL, HIGH );
    const int before = state.cyclesTillNextSee();

    // With no see in the current cycle, the request is ignored entirely: width, quality and
    // countdown keep their values.
    state.setViewMode( WIDE, LOW );
    EXPECT_EQ( ViewWidth::NORMAL, state.viewWidth() );
    EXPECT_EQ( ViewQuality::HIGH, state.viewQuality() );
    EXPECT_EQ( before, state.cyclesTillNextSee() );
}

TEST( SeeState, CanChangeViewTo )
{
    SeeState state;
    const GameTime now( 20, 0 );
    state.updateBySee( now, NORMAL, HIGH );

    struct Case {
        int timing;
        ViewWidth::Type width;
        bool ok;
    };
    // These verdicts match the legality in the view-mode test: normal at 225 and narrow at 0 are
    // refused, and every other row is allowed.
    const Case cases[] = {
        { 225, ViewWidth::NORMAL, false },
        { 500, ViewWidth::NORMAL, true },
        { 0, ViewWidth::NORMAL, true },
        { 0, ViewWidth::NARROW, false },
        { 500, ViewWidth::NARROW, true },
        { 0, ViewWidth::WIDE, true },
    };
    for ( const Case & c : cases )
    {
        // The same state is reused, so only the forced phase decides each verdict.
        state.setTiming( c.timing );
        EXPECT_EQ( c.ok, state.canChangeViewTo( ViewWidth( c.width ), now ) )
            << c.timing << " " << c.width;
        // never without a see at the given time
        EXPECT_FALSE( state.canChangeViewTo( ViewWidth( c.width ), GameTime( 21, 0 ) ) );
    }

    ::testing::internal::CaptureStderr();
    // An ILLEGAL width still returns true, but it logs an "unexpected reach" message.
    EXPECT_TRUE( state.canChangeViewTo( ViewWidth( ViewWidth::ILLEGAL ), now ) );
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Position 0 requires the message to begin with the source path rather than merely contain it.
    EXPECT_EQ( 0u, err.find( "dova/player/see_state.cpp:" ) ) << err;
    EXPECT_NE( std::string::npos, err.find( " unexpected reach...\n" ) ) << err;
}

TEST( SeeState, SenseBodyMismatchIsReportedAndTaken )
{
    SeeState state;

    ::testing::internal::CaptureStderr();
    // Both mismatches are printed as numbers, old value first, and the sense_body values are
    // adopted.
    state.updateBySenseBody( GameTime( 30, 2 ), WIDE, LOW );
    EXPECT_EQ( "[30, 2] view width does not match . old=120 sense=180\n"
               "[30, 2] view quality does not match. old=0 sense=1\n",
               ::testing::internal::GetCapturedStderr() );
    EXPECT_EQ( ViewWidth::WIDE, state.viewWidth() );
    EXPECT_EQ( ViewQuality::LOW, state.viewQuality() );

    ::testing::internal::CaptureStderr();
    // The values now match what was adopted, so nothing is printed.
    state.updateBySenseBody( GameTime( 31, 0 ), WIDE, LOW );
    EXPECT_EQ( "", ::testing::internal::GetCapturedStderr() );
}

TEST( SeeState, SeeCountPatterns )
{
    // sees per cycle, oldest first; the newest cycle is last
    auto feed = []( SeeState & state, std::initializer_list< int > counts )
    {
        // Each cycle gets one sense_body and then n sees at that same time, which builds the
        // history the pattern checks read.
        int cycle = 1;
        for ( const int n : counts )
        {
            state.updateBySenseBody( GameTime( cycle, 0 ), NORMAL, HIGH );
            for ( int i = 0; i < n; ++i )
            {
                state.updateBySee( GameTime( cycle, 0 ), NORMAL, HIGH );
            }
            ++cycle;
        }
    };

    SeeState s2323;
    // The counts 3,2,3,2 satisfy the long pattern but not the short one. The counts 0,3,2,0 below
    // satisfy only the short one.
    feed( s2323, { 3, 2, 3, 2 } );
    EXPECT_TRUE( s2323.hasSeeCountPattern2323() );
    EXPECT_TRUE( s2323.hasSeeCountPattern23() == false );

    SeeState s23;
    feed( s23, { 0, 3, 2, 0 } );
    EXPECT_TRUE( s23.hasSeeCountPattern23() );
    EXPECT_FALSE( s23.hasSeeCountPattern2323() );

    // one more cycle shifts the pattern away
    s23.updateBySenseBody( GameTime( 10, 0 ), NORMAL, HIGH );
    // Another sense_body adds a cycle, which shifts the 3,2 window out of the positions the check
    // reads.
    EXPECT_FALSE( s23.hasSeeCountPattern23() );
}

// The synch_see flag is process-wide and never switched off: check it in a
// child process so that the other tests keep the flag off.
TEST( SeeStateDeathTest, SynchSeeModeCountsAsSynchronised )
{
    // The threadsafe style re-executes the test binary, so the flag set inside the child never
    // reaches this process.
    GTEST_FLAG_SET( death_test_style, "threadsafe" );
    // The child exits 0 only if every check holds. In synch-see mode a default state already
    // counts as synchronised, and any see sets TIME_SYNC. Narrow, normal and wide give 1, 2 and 3
    // without phase-based refusals. A change still needs a see at the given time.
    EXPECT_EXIT(
        {
            SeeState::setSynchSeeMode();
            SeeState state;
            bool ok = SeeState::synchSeeMode() && state.isSynch();

            const GameTime now( 40, 0 );
            state.updateBySee( now, NARROW, HIGH );
            ok = ok && state.timing() == SeeState::TIME_SYNC;
            ok = ok && state.cyclesTillNextSee() == 1;

            state.setViewMode( NORMAL, HIGH );
            ok = ok && state.cyclesTillNextSee() == 2;
            state.setViewMode( WIDE, HIGH );
            ok = ok && state.cyclesTillNextSee() == 3;

            ok = ok && state.canChangeViewTo( NARROW, now )
                 && state.canChangeViewTo( NORMAL, now )
                 && ! state.canChangeViewTo( NORMAL, GameTime( 41, 0 ) );
            std::exit( ok ? 0 : 1 );
        },
        ::testing::ExitedWithCode( 0 ), "" );

    // The parent confirms the child's setSynchSeeMode left its own flag off.
    EXPECT_FALSE( SeeState::synchSeeMode() );
}

}  // namespace
