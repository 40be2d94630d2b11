// StrictCheckPassGenerator: the planner's direct, lead and through passes
#ifndef CHAIN_ACTION_STRICT_CHECK_PASS_GENERATOR_H
#define CHAIN_ACTION_STRICT_CHECK_PASS_GENERATOR_H

#include "cooperative_action.h"

#include <dova/common/game_time.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief the ordinary passes of the planner: direct passes to where a
  teammate will stand, lead passes a little beside him and through passes
  into the space ahead of him. A course is kept only when no opponent gets
  to the ball before the receiver. Built at most once per game time; when a
  teammate is about to kick, the only receiver is the player itself.
 */
class StrictCheckPassGenerator {
public:
    //! a receiver candidate, seen from the first ball point
    struct ReceiverRecord {
        const dova::AbstractPlayerObject * player_;
        dova::Vector2D pos_;
        dova::Vector2D vel_;
        dova::Vector2D inertia_pos_;  //!< where his motion dies out
        double speed_;
        double pos_error_;
        int error_step_;  //!< dash cycles for the position error
        dova::AngleDeg angle_from_ball_;  //!< from the first ball point

        ReceiverRecord( const dova::AbstractPlayerObject * player,
                        const dova::Vector2D & first_ball_pos );
    };

    //! an opponent the courses are tested against
    struct OpponentRecord {
        const dova::AbstractPlayerObject * player_;
        dova::Vector2D pos_;
        dova::Vector2D vel_;
        double speed_;
        double pos_error_;

        explicit OpponentRecord( const dova::AbstractPlayerObject * player );
    };

    typedef std::vector< CooperativeAction::Ptr > Cont;

private:
    dova::GameTime M_update_time;
    int M_total_count;
    char M_pass_kind;  //!< '-', 'D'irect, 'L'ead or 'T'hrough
    const dova::AbstractPlayerObject * M_passer;
    dova::Vector2D M_first_point;
    std::vector< ReceiverRecord > M_receivers;
    std::vector< OpponentRecord > M_opponents;
    int M_direct_count;
    int M_lead_count;
    int M_through_count;
    Cont M_courses;

    StrictCheckPassGenerator();

public:
    StrictCheckPassGenerator( const StrictCheckPassGenerator & ) = delete;
    StrictCheckPassGenerator & operator=( const StrictCheckPassGenerator & ) = delete;

    static StrictCheckPassGenerator & instance();

    //! forgets the courses and the time of the last generation (a process that starts over)
    void resetState();

    //! rebuilds the courses for the world's game time, once per game time
    void generate( const dova::WorldModel & world );

    //! nearest to their goal centre first
    const Cont & courses() const { return M_courses; }

private:
    void clear();
    void updatePasser( const dova::WorldModel & world );
    void updateReceiver( const dova::WorldModel & world );
    void updateOpponents( const dova::WorldModel & world );
    void buildCourses( const dova::WorldModel & world );

    void buildDirectPass( const dova::WorldModel & world,
                          const ReceiverRecord & receiver );
    void buildLeadPass( const dova::WorldModel & world,
                        const ReceiverRecord & receiver );
    void buildThroughPass( const dova::WorldModel & world,
                           const ReceiverRecord & receiver );

    int nearestReceiverUnum( const dova::Vector2D & point );
    int receiverReachStep( const ReceiverRecord & receiver,
                           const dova::Vector2D & receive_point,
                           const bool with_error );

    void addCourse( const dova::WorldModel & world,
                    const ReceiverRecord & receiver,
                    const dova::Vector2D & receive_point,
                    const int min_step,
                    const int max_step,
                    const double & min_first_ball_speed,
                    const double & max_first_ball_speed,
                    const double & min_receive_ball_speed,
                    const double & max_receive_ball_speed,
                    const double & ball_move_dist,
                    const dova::AngleDeg & ball_move_angle,
                    const char * description );

    int fastestOpponentReachStep( const dova::WorldModel & world,
                                  const dova::Vector2D & first_point,
                                  const double & first_ball_speed,
                                  const dova::AngleDeg & ball_move_angle,
                                  const dova::Vector2D & receive_point,
                                  const int max_step,
                                  const dova::AbstractPlayerObject ** fastest );

    int opponentReachStep( const dova::WorldModel & world,
                           const OpponentRecord & opponent,
                           const dova::Vector2D & first_point,
                           const dova::Vector2D & first_ball_vel,
                           const dova::AngleDeg & ball_move_angle,
                           const dova::Vector2D & receive_point,
                           const int max_step );
};

#endif
