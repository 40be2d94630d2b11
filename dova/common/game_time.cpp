// GameTime: the simulation cycle and the sub-cycles while the clock stands still
#include <dova/common/game_time.h>

#include <ostream>

namespace dova {

std::ostream &
operator<<( std::ostream & os,
            const GameTime & t )
{
    return os << '[' << t.cycle() << ", " << t.stopped() << ']';
}

}  // namespace dova
