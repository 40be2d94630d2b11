// ShotRun: a shot played out by the server's movement rules
#ifndef DOVA_TESTS_SUPPORT_SHOT_RUN_H
#define DOVA_TESTS_SUPPORT_SHOT_RUN_H

#include "server_model.h"
#include "skill_fixture.h"

#include <dova/geom/vector_2d.h>

#include <functional>
#include <vector>

namespace dova {
class PlayerType;
}

namespace dova_test {

/*!
  \brief a shot played out by the server's movement rules: the behaviour
  runs every cycle while it keeps kicking the kickable ball, then the ball
  rolls on until it crosses their goal line (x = 52.5) or stops.
 */
struct ShotRun {
    int kicks = 0;  //!< kicks registered
    //! the ball after each cycle from the first kick on
    std::vector< dova::Vector2D > ball_path;
    bool crossed = false;  //!< the ball crossed x = 52.5
    dova::Vector2D cross_point;  //!< where it crossed that line
    int cross_cycle = 0;  //!< cycles from the first kick until it was over the line

    /*!
      \brief whether a player of the type at pos, dashing at full power
      from rest straight at the ball from the first kick on, could be
      within radius of it in some cycle before it crossed the line (or
      stopped): the best any player at pos can do by the movement rules
     */
    bool reachable( const dova::Vector2D & pos,
                    const dova::PlayerType & type,
                    const double radius ) const;

    //! true when the ball crossed the line between the posts
    bool scored() const;
};

/*!
  \brief plays the scene: the behaviour decides each cycle while it kicks
  (at most max_kicks times); the world of each cycle comes from the model
 */
ShotRun run_shot( SkillFixture & fixture,
                  Scene scene,
                  const std::function< bool( dova::PlayerAgent * ) > & behaviour,
                  const int max_kicks = 3 );

/*!
  \brief whether some opponent of the scene (of the default type) could
  reach the shot before it crosses the line: the goalie within its catch
  radius, the others within their kickable area
 */
bool opponent_reaches_shot( const Scene & scene,
                            const ShotRun & shot );

}  // namespace dova_test

#endif
