// SimplePassChecker: a fast geometric pass test
#ifndef CHAIN_ACTION_SIMPLE_PASS_CHECKER_H
#define CHAIN_ACTION_SIMPLE_PASS_CHECKER_H

#include "pass_checker.h"

#include <dova/common/game_time.h>

#include <vector>

namespace dova {
class WorldModel;
}

/*!
  \brief a fast geometric pass test: lengths, areas and the angles at which
  the opponents' stop points lie from the pass line. It simulates nothing.
 */
class SimplePassChecker
    : public PassChecker {
public:
    bool operator()( const PredictState & state,
                     const dova::AbstractPlayerObject & passer,
                     const dova::AbstractPlayerObject & receiver,
                     const dova::Vector2D & receive_point,
                     const double & first_ball_speed ) const override;

private:
    //! an opponent's stop point as seen from the pass origin
    struct Sight {
        double dir;  //!< degrees; NaN until needed
        double reach;  //!< the kickable area's half angle at its distance; NaN until needed
    };

    // A count of the passes from one holder tests every receiver against the
    // same opponents from the same origin: their directions are computed once.
    mutable const dova::WorldModel * M_world = nullptr;
    mutable dova::GameTime M_time;
    mutable dova::Vector2D M_origin;
    mutable std::vector< Sight > M_sights;

    Sight & sight( const dova::WorldModel & wm,
                   const dova::Vector2D & origin,
                   std::size_t index ) const;
};

#endif
