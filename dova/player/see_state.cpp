// SeeState: follows when the see messages arrive within the cycles
#include <dova/player/see_state.h>

#include <dova/common/logger.h>
#include <dova/common/process_reset.h>

#include <iostream>

namespace dova {

// Shared by every SeeState. While false, the phase table in setViewMode, canChangeViewTo and
// nextTiming applies.
bool SeeState::S_synch_see_mode = false;

// The -1 times differ from any real cycle, so the first newCycle always runs. The counter starts
// at 100 so that no see looks due until setViewMode sets it.
SeeState::SeeState()
    : M_cycle_time( -1, 0 ),
      M_last_see_time( -1, 0 ),
      M_timing( TIME_NOSYNCH ),
      M_see_count{ { 0, 0, 0, 0 } },
      M_cycles_till_next_see( 100 ),
      M_view_width( ViewWidth::NORMAL ),
      M_view_quality( ViewQuality::HIGH )
{
}

void
SeeState::newCycle( const GameTime & new_time )
{
    // sense_body and see can both call this for one cycle; this check keeps the history from
    // shifting twice.
    if ( new_time == M_cycle_time )
    {
        return;
    }

    M_cycle_time = new_time;

    // The counter stops at zero and never goes negative.
    if ( M_cycles_till_next_see > 0 )
    {
        --M_cycles_till_next_see;
    }

    // Index 0 is the current cycle and higher indices are older; the oldest count is dropped. For
    // example, {2,1,0,1} becomes {0,2,1,0}.
    for ( std::size_t i = HISTORY_SIZE - 1; i > 0; --i )
    {
        M_see_count[i] = M_see_count[i - 1];
    }
    M_see_count[0] = 0;
}

void
SeeState::updateBySenseBody( const GameTime & sense_time,
                             const ViewWidth & width,
                             const ViewQuality & quality )
{
    // Advances the cycle even when sense_body comes before that cycle's see.
    newCycle( sense_time );

    // The width reported by sense_body overrides the believed width.
    if ( M_view_width != width )
    {
        debugLog.addText( Logger::SYSTEM,
                          "dova/player/see_state (updateBySenseBody) view_width does not match. old=%d sense=%d",
                          static_cast< int >( M_view_width.type() ),
                          static_cast< int >( width.type() ) );
        std::cerr << sense_time << " view width does not match . old="
                  << static_cast< int >( M_view_width.type() )
                  << " sense=" << static_cast< int >( width.type() )
                  << std::endl;
        M_view_width = width;
    }

    if ( M_view_quality != quality )
    {
        debugLog.addText( Logger::SYSTEM,
                          "dova/player/see_state (updateBySenseBody) view_quality does not match. old=%d sense=%d",
                          static_cast< int >( M_view_quality.type() ),
                          static_cast< int >( quality.type() ) );
        std::cerr << sense_time << " view quality does not match. old="
                  << static_cast< int >( M_view_quality.type() )
                  << " sense=" << static_cast< int >( quality.type() )
                  << std::endl;
        M_view_quality = quality;
    }
}

void
SeeState::updateBySee( const GameTime & see_time,
                       const ViewWidth & width,
                       const ViewQuality & quality )
{
    // Matches only when a second see arrives in the cycle of the last one.
    if ( see_time == M_last_see_time )
    {
        // a second see in one cycle: the phase we believed in is wrong
        M_see_count[0] += 1;

        if ( isSynch() )
        {
            debugLog.addText( Logger::SYSTEM,
                              "dova/player/see_state (updateBySee) estimated synch, but duplicated" );
            std::cerr << see_time
                      << " SeeState.updateSee. estimated synch, but duplicated"
                      << std::endl;
            M_timing = TIME_NOSYNCH;
        }

        // A low-quality see ends synch and skips the timing update.
        if ( quality == ViewQuality::LOW )
        {
            M_timing = TIME_NOSYNCH;
            return;
        }
    }
    else
    {
        // First see of a new cycle: shift history, then count this see.
        newCycle( see_time );
        M_see_count[0] = 1;
        M_last_see_time = see_time;

        if ( quality == ViewQuality::LOW )
        {
            M_timing = TIME_NOSYNCH;
            return;
        }
    }

    // Without synch there is no phase to advance.
    if ( ! isSynch() )
    {
        debugLog.addText( Logger::SYSTEM,
                          "dova/player/see_state (updateBySee) but no synch" );
        return;
    }

    // Applies the view mode only when a see arrives earlier than the counter expected.
    if ( M_cycles_till_next_see > 0 )
    {
        M_cycles_till_next_see = 0;
        setViewMode( width, quality );
    }

    const int new_timing = nextTiming( width, quality );
    if ( new_timing == TIME_NOSYNCH )
    {
        std::cerr << see_time
                  << " Invalid view width. no synchronization... "
                  << std::endl;
    }

    debugLog.addText( Logger::SYSTEM,
                      "dova/player/see_state (updateBySee) see update, prev timing = %d.  current timing = %d",
                      M_timing, new_timing );
    // Stored even when TIME_NOSYNCH, which drops synch until later code restores it.
    M_timing = new_timing;
}

void
SeeState::setViewMode( const ViewWidth & width,
                       const ViewQuality & quality )
{
    // the mode only counts from a cycle in which a see arrived
    if ( M_last_see_time != M_cycle_time )
    {
        return;
    }

    M_view_width = width;
    M_view_quality = quality;

    // In synch mode the period depends on width alone: narrow 1, normal 2, wide 3.
    if ( S_synch_see_mode )
    {
        switch ( width.type() )
        {
        case ViewWidth::NARROW: M_cycles_till_next_see = 1; break;
        case ViewWidth::NORMAL: M_cycles_till_next_see = 2; break;
        case ViewWidth::WIDE: M_cycles_till_next_see = 3; break;
        default: break;
        }
        return;
    }

    switch ( width.type() )
    {
    case ViewWidth::NARROW:
        // At TIME_0_00 narrow is rejected and the counter is left unchanged.
        if ( M_timing == TIME_0_00 )
        {
            std::cerr << M_cycle_time
                      << " SeeState. TIME_0_00. Narrow is illegal."
                      << std::endl;
        }
        else
        {
            M_cycles_till_next_see = 1;
        }
        break;
    case ViewWidth::NORMAL:
        if ( M_timing == TIME_0_00 )
        {
            M_cycles_till_next_see = 1;
        }
        else if ( M_timing == TIME_22_5 )
        {
            std::cerr << "SeeState. TIME_22_5. Normal is illegal."
                      << std::endl;
        }
        else
        {
            M_cycles_till_next_see = 2;
        }
        break;
    case ViewWidth::WIDE:
        M_cycles_till_next_see = 3;
        break;
    default:
        break;
    }
}

// The view can change only in a cycle whose see has already arrived.
bool
SeeState::canChangeViewTo( const ViewWidth & width,
                           const GameTime & current ) const
{
    if ( M_last_see_time != current )
    {
        return false;
    }

    if ( S_synch_see_mode )
    {
        return true;
    }

    switch ( width.type() )
    {
    case ViewWidth::NARROW:
        // Matches the table in nextTiming: narrow has no successor from TIME_0_00.
        return M_timing != TIME_0_00;
    case ViewWidth::NORMAL:
        // Normal is allowed only where nextTiming has a successor, so TIME_22_5 is excluded.
        return M_timing == TIME_0_00
               || M_timing == TIME_50_0;
    case ViewWidth::WIDE:
        return true;
    default:
        break;
    }

    std::cerr << "dova/player/see_state.cpp:" << __LINE__
              << " unexpected reach..." << std::endl;
    // An unexpected width is logged and still allowed.
    return true;
}

// Maps the current phase and the chosen width to the phase of the next see. For example, normal
// alternates TIME_50_0 → TIME_0_00 → TIME_50_0. Narrow from TIME_50_0 gives TIME_22_5, and narrow
// again then gives TIME_0_00.
int
SeeState::nextTiming( const ViewWidth & width,
                      const ViewQuality & quality ) const
{
    // Synch mode has a single phase, so no table is needed.
    if ( S_synch_see_mode )
    {
        return TIME_SYNC;
    }

    if ( quality == ViewQuality::LOW )
    {
        return TIME_NOSYNCH;
    }

    // the see period of each width moves the phase by a fixed step
    switch ( M_timing )
    {
    case TIME_0_00:
        switch ( width.type() )
        {
        case ViewWidth::NORMAL: return TIME_50_0;
        case ViewWidth::WIDE: return TIME_0_00;
        default: return TIME_NOSYNCH;
        }
    case TIME_22_5:
        switch ( width.type() )
        {
        case ViewWidth::NARROW: return TIME_0_00;
        case ViewWidth::WIDE: return TIME_22_5;
        default: return TIME_NOSYNCH;
        }
    case TIME_50_0:
        switch ( width.type() )
        {
        case ViewWidth::NARROW: return TIME_22_5;
        case ViewWidth::NORMAL: return TIME_0_00;
        case ViewWidth::WIDE: return TIME_50_0;
        default: return TIME_NOSYNCH;
        }
    // Any other phase, including TIME_NOSYNCH, yields no synch.
    default:
        break;
    }

    return TIME_NOSYNCH;
}

// a process that starts over (the tests) starts without synch_see
const ProcessReset s_process_reset( &SeeState::clearSynchSeeMode );

}  // namespace dova
