// SceneFixture: a world model built from a planning scene, our side left
#ifndef DOVA_TESTS_SUPPORT_SCENE_FIXTURE_H
#define DOVA_TESTS_SUPPORT_SCENE_FIXTURE_H

#include "minimal_agent.h"

#include <dova/common/player_type.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/world_model.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dova_test {

//! one player of a planning scene
struct PlanPlayer {
    int unum = 1;
    dova::Vector2D pos;
    dova::Vector2D vel;
    double body = 0.0;
    bool goalie = false;
    int type = 0;  //!< a player type id; see ensurePlayerType for types above 0
    int count = 0;  //!< cycles since the player was last told: its position count
    bool ghost = false;  //!< looked for where it was and not seen

    PlanPlayer() = default;
    PlanPlayer( const int unum_,
                const dova::Vector2D & pos_ )
        : unum( unum_ ),
          pos( pos_ )
    {}
};

/*!
  \brief a scene to plan in: our side is left. The lines (their defence
  and offside lines, our defence line) follow from where the players
  stand, as in a game.
 */
struct PlanScene {
    int self_unum = 7;
    bool self_goalie = false;
    dova::Vector2D self_pos;
    dova::Vector2D self_vel;
    double self_body = 0.0;
    int self_type = 0;
    double self_stamina = 8000.0;

    dova::Vector2D ball_pos = dova::Vector2D( 0.7, 0.0 );
    dova::Vector2D ball_vel;

    std::vector< PlanPlayer > teammates;
    std::vector< PlanPlayer > opponents;

    std::string play_mode = "play_on";  //!< as the referee says it
    //! the game time's cycle; 0 for a cycle this process has not used yet
    //! (per-cycle caches of the skills and the planner then start afresh)
    long cycle = 0;
};

/*!
  \brief a player type of that id with the given "(name value)" items,
  added to the process-wide set unless the id is there already (the first
  type of an id stays). Ids run 1 to 17.
 */
const dova::PlayerType & ensurePlayerType( const int id,
                                           const std::string & items );

/*!
  \brief builds a real WorldModel, with its lines and intercept table, from
  a stated scene: the agent is told the scene by fullstate messages (a
  player with a count is told that many cycles before the others and not
  since) and then decides once.
 */
class SceneFixture {
private:
    std::unique_ptr< OfflineAgent > M_offline;
    int M_self_unum;
    bool M_goalie;
    long M_cycle;
    std::string M_play_mode;

public:
    std::string error_text;  //!< what the last decision wrote to the error stream

    SceneFixture();
    ~SceneFixture();

    /*!
      \brief the world of the scene, valid until the next build or run.
      A different self number or goalie flag makes a new agent.
     */
    const dova::WorldModel & build( const PlanScene & scene );

    /*!
      \brief builds the scene and runs decision inside the agent's decision
      of its last cycle (with the world up to date and the effector open).
     */
    void run( const PlanScene & scene,
              const std::function< void( dova::PlayerAgent & ) > & decision );

    dova::PlayerAgent & agent() { return M_offline->agent; }
    const dova::WorldModel & world() const { return M_offline->agent.world(); }
    long cycle() const { return M_cycle; }
};

//! the fullstate message, cycles_before the scene's last cycle, that tells
//! the self, the ball and the players last told then or later
std::string plan_fullstate_message( const long cycle,
                                    const PlanScene & scene,
                                    const int cycles_before );

}  // namespace dova_test

#endif
