// ShootCourseGenerator: the player's own shot courses of this cycle, each scored
#ifndef CHAIN_ACTION_SHOOT_COURSE_GENERATOR_H
#define CHAIN_ACTION_SHOOT_COURSE_GENERATOR_H

#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

//! one shot of the player itself: a target on their goal line and a first speed
struct ShootCourse {
    int index_;  //!< the generator's count when the course was made
    dova::Vector2D target_point_;
    dova::Vector2D first_ball_vel_;
    double first_ball_speed_;
    dova::AngleDeg ball_move_angle_;  //!< from the first ball point to the target
    double ball_move_dist_;
    int ball_reach_step_;  //!< cycles to the target; 1 when fewer than 2
    bool goalie_never_reach_;
    bool opponent_never_reach_;
    int kick_count_;  //!< 1 when one kick reaches the first speed, else 3
    double score_;
    int opponent_near_count_;  //!< field opponents that came close

    ShootCourse( const int index,
                 const dova::Vector2D & target_point,
                 const dova::Vector2D & first_ball_vel,
                 const double first_ball_speed,
                 const dova::AngleDeg & ball_move_angle,
                 const double ball_move_dist,
                 const int ball_reach_step );
};

/*!
  \brief the player's own shots of this cycle: 25 targets along their goal
  mouth, for each the slowest first speeds until one that neither the goalie
  nor a field opponent can reach, each course scored. Built at most once per
  game time.
 */
class ShootCourseGenerator {
public:
    typedef std::vector< ShootCourse > Cont;

private:
    int M_total_count;
    dova::Vector2D M_first_ball_pos;
    Cont M_courses;

    ShootCourseGenerator();

public:
    ShootCourseGenerator( const ShootCourseGenerator & ) = delete;
    ShootCourseGenerator & operator=( const ShootCourseGenerator & ) = delete;

    static ShootCourseGenerator & instance();

    //! forgets the courses and the time of the last generation (a process that starts over)
    void resetState();

    //! rebuilds the courses for the world's game time, once per game time
    void generate( const dova::WorldModel & world );

    //! the courses of the last generation, in the order they were made
    const Cont & courses() const { return M_courses; }

private:
    void createShoots( const dova::WorldModel & world,
                       const dova::Vector2D & target );
    bool createShoot( const dova::WorldModel & world,
                      const dova::Vector2D & target,
                      const double first_speed,
                      const dova::AngleDeg & angle,
                      const double dist );
    bool maybeGoalieCatch( const dova::AbstractPlayerObject & goalie,
                           ShootCourse & course );
    bool opponentCanReach( const dova::AbstractPlayerObject & opponent,
                           ShootCourse & course );
    void evaluateCourses( const dova::WorldModel & world );
};

#endif
