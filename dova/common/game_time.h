// GameTime: the simulation cycle and the sub-cycles while the clock stands still
#ifndef DOVA_COMMON_GAME_TIME_H
#define DOVA_COMMON_GAME_TIME_H

#include <cstdint>
#include <iosfwd>

namespace dova {

/*!
  \brief the server time: the simulation cycle and the count of sub-cycles
  that passed while the server's clock stood still at that cycle.
*/
class GameTime {
private:
    std::int64_t M_cycle;
    std::int64_t M_stopped;

public:
    constexpr GameTime( const std::int64_t cycle = 0,
                        const std::int64_t stopped = 0 )
        : M_cycle( cycle ),
          M_stopped( stopped )
    {}

    constexpr std::int64_t cycle() const { return M_cycle; }
    constexpr std::int64_t stopped() const { return M_stopped; }

    void setCycle( const std::int64_t cycle ) { M_cycle = cycle; }
    void setStopped( const std::int64_t stopped ) { M_stopped = stopped; }

    const GameTime & assign( const std::int64_t cycle,
                             const std::int64_t stopped )
    {
        M_cycle = cycle;
        M_stopped = stopped;
        return *this;
    }

    // the same time only when both counts agree
    constexpr bool operator==( const GameTime & other ) const
    {
        return M_cycle == other.M_cycle
               && M_stopped == other.M_stopped;
    }

    constexpr bool operator!=( const GameTime & other ) const
    {
        return ! ( *this == other );
    }
};

//! writes "[cycle, stopped]", the one form every diagnostic uses
std::ostream & operator<<( std::ostream & os, const GameTime & t );

}  // namespace dova

#endif
