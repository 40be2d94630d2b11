// ShortDribbleCourseGenerator: the short dribbles of the player who can kick now
#ifndef CHAIN_ACTION_SHORT_DRIBBLE_COURSE_GENERATOR_H
#define CHAIN_ACTION_SHORT_DRIBBLE_COURSE_GENERATOR_H

#include "cooperative_action.h"

#include <dova/common/game_time.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {
class WorldModel;
}

/*!
  \brief short dribbles of the player who can kick the ball now: one kick
  that puts the ball just ahead of where the player will be after at most one
  turn and two to four dashes, where no opponent gets first. Built at most
  once per game time; a running dribble may queue one more course for its
  game time.
 */
class ShortDribbleCourseGenerator {
public:
    typedef std::vector< CooperativeAction::Ptr > Cont;

private:
    dova::GameTime M_update_time;
    int M_total_count;
    dova::Vector2D M_first_point;
    dova::Vector2D M_first_ball_vel;
    dova::GameTime M_queued_action_time;
    CooperativeAction::Ptr M_queued_action;
    Cont M_courses;

    ShortDribbleCourseGenerator();

public:
    ShortDribbleCourseGenerator( const ShortDribbleCourseGenerator & ) = delete;
    ShortDribbleCourseGenerator & operator=( const ShortDribbleCourseGenerator & ) = delete;

    static ShortDribbleCourseGenerator & instance();

    //! forgets the courses, the queued action and the time of the last generation (a process that starts over)
    void resetState();

    //! rebuilds the courses for the world's game time, once per game time
    void generate( const dova::WorldModel & world );

    //! one more course for the world's game time; it joins the list only when
    //! handed in before that game time's generation
    void setQueuedAction( const dova::WorldModel & world,
                          CooperativeAction::Ptr action );

    //! nearest to their goal centre first
    const Cont & courses() const { return M_courses; }

    //! dribbles without a kick: dashes along the body that meet the moving
    //! ball again, one course per dash count, added to the list
    void buildNoKickDribbles( const dova::WorldModel & world );

private:
    void clear();
    void buildCourses( const dova::WorldModel & world );
    void buildShortDribble( const dova::WorldModel & world,
                            const dova::AngleDeg & dash_angle,
                            const int n_turn );
    void simulateSelfMove( const dova::WorldModel & world,
                           const dova::AngleDeg & dash_angle,
                           const int n_turn,
                           const int n_dash,
                           std::vector< dova::Vector2D > & self_cache );
    bool isTargetSafe( const dova::WorldModel & world,
                       const dova::Vector2D & target_point,
                       const int step );
};

#endif
