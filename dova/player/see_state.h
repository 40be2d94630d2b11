// SeeState: follows when the see messages arrive within the cycles
#ifndef DOVA_PLAYER_SEE_STATE_H
#define DOVA_PLAYER_SEE_STATE_H

#include <dova/common/game_time.h>
#include <dova/player/view_mode.h>

#include <array>

namespace dova {

/*!
  \brief follows when the see messages arrive within the cycles, so that the
  player can keep them in phase with its decisions.

  Besides the per-agent state there is the process-wide synch_see flag: off
  at start, switched on once the server acknowledges "(synch_see)", never
  switched off. In that mode the state counts as synchronised throughout.
*/
class SeeState {
public:
    //! phase of the see within a cycle, in 0.1 ms after the sense_body
    enum Timing {
        TIME_0_00 = 0,
        TIME_22_5 = 225,
        TIME_50_0 = 500,
        TIME_SYNC = 999,
        TIME_NOSYNCH = 1000,
    };

    //! cycles whose see counts are kept, newest first
    static constexpr std::size_t HISTORY_SIZE = 4;

private:
    static bool S_synch_see_mode;

    GameTime M_cycle_time;
    GameTime M_last_see_time;
    int M_timing;
    std::array< int, HISTORY_SIZE > M_see_count;
    int M_cycles_till_next_see;
    ViewWidth M_view_width;
    ViewQuality M_view_quality;

public:
    SeeState();

    //! switches the process-wide synch_see mode on, for good
    static void setSynchSeeMode()
    {
        S_synch_see_mode = true;
    }

    static bool synchSeeMode()
    {
        return S_synch_see_mode;
    }

    //! back to off, as at program start (a process that starts over)
    static void clearSynchSeeMode()
    {
        S_synch_see_mode = false;
    }

    void updateBySenseBody( const GameTime & sense_time,
                            const ViewWidth & width,
                            const ViewQuality & quality );

    void updateBySee( const GameTime & see_time,
                      const ViewWidth & width,
                      const ViewQuality & quality );

    //! the view mode in effect after this cycle's commands
    void setViewMode( const ViewWidth & width,
                      const ViewQuality & quality );

    void setTiming( const int timing )
    {
        M_timing = timing;
    }

    int timing() const
    {
        return M_timing;
    }

    const ViewWidth & viewWidth() const
    {
        return M_view_width;
    }

    const ViewQuality & viewQuality() const
    {
        return M_view_quality;
    }

    bool isSynch() const
    {
        return S_synch_see_mode
               || M_timing == TIME_0_00
               || M_timing == TIME_22_5
               || M_timing == TIME_50_0;
    }

    int cyclesTillNextSee() const
    {
        return M_cycles_till_next_see;
    }

    //! the previous cycle had 2 sees and the one before it 3
    bool hasSeeCountPattern23() const
    {
        return M_see_count[1] == 2
               && M_see_count[2] == 3;
    }

    //! the current cycle and the three before had 2, 3, 2, 3 sees
    bool hasSeeCountPattern2323() const
    {
        return M_see_count[0] == 2
               && M_see_count[1] == 3
               && M_see_count[2] == 2
               && M_see_count[3] == 3;
    }

    //! whether changing to the width keeps the see messages in phase
    bool canChangeViewTo( const ViewWidth & width,
                          const GameTime & current ) const;

private:
    void newCycle( const GameTime & new_time );

    int nextTiming( const ViewWidth & width,
                    const ViewQuality & quality ) const;
};

}  // namespace dova

#endif
