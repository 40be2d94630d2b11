// SelfPassGenerator: kicks far ahead into space and runs after the ball
#ifndef CHAIN_ACTION_SELF_PASS_GENERATOR_H
#define CHAIN_ACTION_SELF_PASS_GENERATOR_H

#include "cooperative_action.h"

#include <dova/common/game_time.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {
class WorldModel;
}

/*!
  \brief self passes: the player who can kick the ball now kicks it far
  ahead into space, turns at most once and runs after it until they meet.
  Built at most once per game time.
 */
class SelfPassGenerator {
public:
    typedef std::vector< CooperativeAction::Ptr > Cont;

private:
    dova::GameTime M_update_time;
    int M_total_count;
    Cont M_courses;

    SelfPassGenerator();

public:
    SelfPassGenerator( const SelfPassGenerator & ) = delete;
    SelfPassGenerator & operator=( const SelfPassGenerator & ) = delete;

    static SelfPassGenerator & instance();

    //! forgets the courses and the time of the last generation (a process that starts over)
    void resetState();

    //! rebuilds the courses for the world's game time, once per game time
    void generate( const dova::WorldModel & world );

    //! nearest to their goal centre first
    const Cont & courses() const { return M_courses; }

private:
    void clear();
    void buildCourses( const dova::WorldModel & world );
    void simulateSelfMove( const dova::WorldModel & world,
                           const dova::AngleDeg & dash_angle,
                           const int n_turn,
                           const int max_dash,
                           std::vector< dova::Vector2D > & self_cache );
    bool canKickToTarget( const dova::WorldModel & world,
                          const int n_turn,
                          const int n_dash,
                          const dova::Vector2D & receive_point );
    bool isTargetSafe( const dova::WorldModel & world,
                       const int n_turn,
                       const int n_dash,
                       const dova::Vector2D & ball_pos,
                       const dova::Vector2D & receive_point );
};

#endif
