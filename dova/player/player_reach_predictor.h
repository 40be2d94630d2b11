// PlayerReachPredictor: the first cycle another player can have the ball under control
#ifndef DOVA_PLAYER_PLAYER_REACH_PREDICTOR_H
#define DOVA_PLAYER_PLAYER_REACH_PREDICTOR_H

#include <dova/player/player_object.h>

#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {

class PlayerType;
struct InterceptWorld;

/*!
  \brief the first cycle at which another player can have the ball under
  control, coarser than the self's prediction: at most one turn, dashes
  from the type's table of full-power dash distances, and an allowance for
  how long ago the player was seen.
*/
class PlayerReachPredictor {
private:
    const InterceptWorld & M_world;
    const std::vector< Vector2D > & M_ball_cache;

    PlayerReachPredictor( const PlayerReachPredictor & ) = delete;
    PlayerReachPredictor & operator=( const PlayerReachPredictor & ) = delete;

public:
    PlayerReachPredictor( const InterceptWorld & world,
                          const std::vector< Vector2D > & ball_cache )
        : M_world( world ),
          M_ball_cache( ball_cache )
    {}

    //! the scan stops at bound; a player that cannot beat it gets its final-point cycle
    int reachCycle( const PlayerObject & player,
                    const PlayerType & type,
                    const int bound ) const;

private:
    //! what the prediction starts from: the fresher of position and seen position
    struct Base {
        Vector2D pos;
        int count;
        Vector2D vel;
        bool teammate;
        int tackle_wait;
    };

    Base makeBase( const PlayerObject & player ) const;
    Vector2D inertiaPoint( const Base & base,
                           const PlayerType & type,
                           const int n ) const;
    double controlArea( const PlayerObject & player,
                        const PlayerType & type,
                        const Vector2D & ball_point ) const;

    int turnCount( const int cycle,
                   const PlayerObject & player,
                   const Base & base,
                   const PlayerType & type,
                   const double & control_area,
                   const Vector2D & ball_point ) const;
    bool canReachAfterTurns( const int cycle,
                             const PlayerObject & player,
                             const Base & base,
                             const PlayerType & type,
                             const double & control_area,
                             const Vector2D & ball_point ) const;
    bool canReachByDashes( const int n_turn,
                           const int n_dash,
                           const Base & base,
                           const PlayerType & type,
                           const double & control_area,
                           const Vector2D & ball_point ) const;
    int finalPointCycle( const PlayerObject & player,
                         const Base & base,
                         const PlayerType & type ) const;
};

}  // namespace dova

#endif
