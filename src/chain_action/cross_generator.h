// CrossGenerator: crosses from near their goal to teammates before its centre
#ifndef CHAIN_ACTION_CROSS_GENERATOR_H
#define CHAIN_ACTION_CROSS_GENERATOR_H

#include "cooperative_action.h"

#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief crosses: passes from near their goal to a teammate standing near
  the centre of their goal line, at most one per receiver (the safe one with
  the widest room from the opponents). Built at most once per game time.
 */
class CrossGenerator {
public:
    typedef std::vector< CooperativeAction::Ptr > Cont;

private:
    int M_total_count;
    const dova::AbstractPlayerObject * M_passer;
    dova::Vector2D M_first_point;
    std::vector< const dova::AbstractPlayerObject * > M_receivers;
    std::vector< const dova::AbstractPlayerObject * > M_opponents;
    Cont M_courses;

    CrossGenerator();

public:
    CrossGenerator( const CrossGenerator & ) = delete;
    CrossGenerator & operator=( const CrossGenerator & ) = delete;

    static CrossGenerator & instance();

    //! squared distances from the passer within which a cross receiver stands
    struct ReceiveDist2 {
        double min;
        double max;
    };
    //! also the forced cross's limits
    static const ReceiveDist2 & receiveDist2();

    //! forgets the courses and the time of the last generation (a process that starts over)
    void resetState();

    //! rebuilds the courses for the world's game time, once per game time
    void generate( const dova::WorldModel & world );

    //! in the order of the receivers
    const Cont & courses() const { return M_courses; }

private:
    void clear();
    void updatePasser( const dova::WorldModel & world );
    void updateReceiver( const dova::WorldModel & world );
    void updateOpponents( const dova::WorldModel & world );
    void buildCourses( const dova::WorldModel & world );
    void buildCross( const dova::WorldModel & world,
                     const dova::AbstractPlayerObject * receiver );

public:
    //! the opponents a cross from first_point is tested against: within
    //! 20 m and on the goal's side of it (ghosts too), in the world's order
    static void selectOpponents( const dova::WorldModel & world,
                                 const dova::Vector2D & first_point,
                                 std::vector< const dova::AbstractPlayerObject * > * opponents );

    //! true when none of the opponents can reach the ball on its way
    static bool isCourseSafe( const std::vector< const dova::AbstractPlayerObject * > & opponents,
                              const dova::Vector2D & first_point,
                              const dova::AbstractPlayerObject & receiver,
                              const dova::Vector2D & receive_point,
                              const double & first_ball_speed,
                              const dova::AngleDeg & ball_move_angle,
                              const int max_step );

    //! the smallest angle between the course and an opponent seen from
    //! first_point, over the opponents not beyond its length; 180 when none
    static double minOpponentAngle( const std::vector< const dova::AbstractPlayerObject * > & opponents,
                                    const dova::Vector2D & first_point,
                                    const double & ball_move_dist,
                                    const dova::AngleDeg & ball_move_angle );
};

#endif
