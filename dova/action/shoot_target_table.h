// ShootTargetTable: the shot candidates of one cycle across their goal mouth
#ifndef DOVA_ACTION_SHOOT_TARGET_TABLE_H
#define DOVA_ACTION_SHOOT_TARGET_TABLE_H

#include <dova/common/game_time.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {

class AbstractPlayerObject;
class PlayerAgent;
class PlayerObject;
class WorldModel;

/*!
  \brief the shot candidates of one cycle: 25 points across the goal mouth,
  each at several first speeds, kept when no opponent and no goalie can reach
  the ball before it crosses the goal line.
 */
class ShootTargetTable {
public:
    //! one shot candidate
    struct Shot {
        Vector2D point;  //!< the target on the goal line
        Vector2D vel;  //!< the ball's first velocity
        double speed;  //!< the ball's first speed
        double angle;  //!< direction from the ball to point, degrees
        bool goalie_never_reach;  //!< cleared when the goalie gets close to the path
        int score;

        Shot( const Vector2D & p,
              const Vector2D & v,
              const double s,
              const double a )
            : point( p ),
              vel( v ),
              speed( s ),
              angle( a ),
              goalie_never_reach( true ),
              score( 0 )
        {}
    };

    typedef std::vector< Shot > ShotCont;

private:
    int M_total_count;  //!< targets tried in the last update
    ShotCont M_shots;
    GameTime M_time;  //!< game time of the last update

public:
    ShootTargetTable()
        : M_total_count( 0 ),
          M_time( 0, 0 )
    {}

    //! rebuilds the candidates, once per game time
    void update( PlayerAgent * agent );

    int totalCount() const { return M_total_count; }
    const ShotCont & shots() const { return M_shots; }

    //! the candidates toward one target, at increasing speeds
    void createShoots( const WorldModel & wm,
                       const Vector2D & target,
                       const PlayerObject * goalie );

    //! true when no opponent gets to the shot first
    bool checkOpponents( const WorldModel & wm,
                         const bool one_kick,
                         Shot & shot ) const;

    //! true when the goalie can catch the shot
    bool checkGoalie( const WorldModel & wm,
                      const AbstractPlayerObject & goalie,
                      Shot & shot ) const;

    //! the first cycle at which the player can reach the shot; reach + 1 when never
    int checkPlayer( const WorldModel & wm,
                     const AbstractPlayerObject & player,
                     const Shot & shot,
                     const bool one_kick,
                     const int reach ) const;
};

}  // namespace dova

#endif
