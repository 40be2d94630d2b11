// Helpers shared by the files of the world model; not part of the interface.

#ifndef DOVA_PLAYER_WORLD_MODEL_INTERNAL_H
#define DOVA_PLAYER_WORLD_MODEL_INTERNAL_H

#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <array>

namespace dova {
namespace world_model_internal {

// the source named in the log texts of the world model
constexpr const char * FILE_TAG = "dova/player/world_model.cpp";

inline bool
valid_unum( const int unum )
{
    return 1 <= unum && unum <= 11;
}

inline Card
card_of( const std::array< Card, 11 > & cards,
         const int unum )
{
    return valid_unum( unum ) ? cards[unum - 1] : NO_CARD;
}

inline int
dir_index( const double & deg )
{
    // truncation toward zero, as the sectors are defined; an angle that is
    // not a number gives -1, which the callers treat as out of range
    const double v = ( deg - 0.5 + 180.0 ) / WorldModel::DIR_STEP;
    return ( v > -1.0 ? bound_int( v, 0, WorldModel::DIR_CONF_DIVS ) : -1 );
}

// goalie first, then the freshest
inline bool
goalie_first( const PlayerObject * a,
              const PlayerObject * b )
{
    if ( a->goalie() != b->goalie() )
    {
        return a->goalie();
    }
    return a->posCount() < b->posCount();
}

inline bool
from_self_less( const PlayerObject * a,
                const PlayerObject * b )
{
    return a->distFromSelf() < b->distFromSelf();
}

inline bool
from_ball_less( const PlayerObject * a,
                const PlayerObject * b )
{
    return a->distFromBall() < b->distFromBall();
}

// true when t lies to the left of (before, turning positive) target
inline bool
is_left_of( const double & t,
            const double & target )
{
    const double diff = target - t;
    return ( 0.0 < diff && diff < 180.0 ) || diff < -180.0;
}

}  // namespace world_model_internal
}  // namespace dova

#endif
