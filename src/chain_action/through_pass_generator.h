// ThroughPassGenerator: through passes into the space ahead of a teammate
#ifndef CHAIN_ACTION_THROUGH_PASS_GENERATOR_H
#define CHAIN_ACTION_THROUGH_PASS_GENERATOR_H

#include "cooperative_action.h"

#include <dova/common/game_time.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <cstddef>
#include <vector>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief through passes of the player itself into the space 10 to 40 m
  ahead of a teammate, within 20 degrees of straight toward their goal line,
  kept when no opponent gets to the ball first. Built at most once per game
  time.
 */
class ThroughPassGenerator {
public:
    //! a receiver candidate, seen from the first ball point
    struct ReceiverRecord {
        const dova::AbstractPlayerObject * player;
        dova::Vector2D pos;
        dova::Vector2D vel;
        dova::Vector2D stop_pos;  //!< where his motion dies out
        double speed;
        double pos_error;
        double angle;  //!< degrees, from the first ball point

        ReceiverRecord( const dova::AbstractPlayerObject * p,
                        const dova::Vector2D & first_ball_pos );
    };

    //! an opponent the courses are tested against
    struct OpponentRecord {
        const dova::AbstractPlayerObject * player;
        dova::Vector2D pos;
        dova::Vector2D vel;
        double speed;
        double pos_error;

        explicit OpponentRecord( const dova::AbstractPlayerObject * p );
    };

    typedef std::vector< CooperativeAction::Ptr > Cont;

protected:
    dova::GameTime M_update_time;
    int M_total_count;
    const dova::AbstractPlayerObject * M_passer;
    dova::Vector2D M_first_point;
    std::vector< ReceiverRecord > M_receivers;
    std::vector< OpponentRecord > M_opponents;
    Cont M_courses;

    //! room for course_room courses is reserved
    explicit ThroughPassGenerator( const std::size_t course_room );

public:
    virtual ~ThroughPassGenerator() = default;
    ThroughPassGenerator( const ThroughPassGenerator & ) = delete;
    ThroughPassGenerator & operator=( const ThroughPassGenerator & ) = delete;

    static ThroughPassGenerator & instance();

    //! forgets the courses and the time of the last generation (a process that starts over)
    void resetState();

    //! rebuilds the courses for the world's game time, once per game time
    void generate( const dova::WorldModel & world );

    //! nearest to their goal centre first
    const Cont & courses() const { return M_courses; }

    //! a passer rule that lets a teammate about to kick be the passer;
    //! generate() takes only the player itself
    void updatePasser( const dova::WorldModel & world );

    /*!
      \brief the fewest cycles any of the opponents needs to get the ball
      on its way to receive_point, at most max_step (else 1000); ties go to
      the opponent with the larger position error, named in *fastest
      (null when none gets there)
     */
    static int fastestOpponentReachStep( const dova::WorldModel & world,
                                         const std::vector< OpponentRecord > & opponents,
                                         const dova::Vector2D & first_point,
                                         const double & first_ball_speed,
                                         const dova::AngleDeg & ball_move_angle,
                                         const dova::Vector2D & receive_point,
                                         const int max_step,
                                         const dova::AbstractPlayerObject ** fastest,
                                         const bool fast_pass_apart = true );

    /*!
      \brief the cycles one opponent needs to get the moving ball, 1000
      beyond max_step. With fast_pass_apart, a fast pass toward the far side
      of their line is judged without the opponent's position error and
      margins.
     */
    static int opponentReachStep( const dova::WorldModel & world,
                                  const OpponentRecord & opponent,
                                  const dova::Vector2D & first_point,
                                  const dova::Vector2D & first_ball_vel,
                                  const dova::AngleDeg & ball_move_angle,
                                  const dova::Vector2D & receive_point,
                                  const int max_step,
                                  const bool fast_pass_apart = true );

    //! the top first speed: ball_speed_max in play, else what one kick gives
    static double maxFirstSpeed( const dova::WorldModel & world );

protected:
    void clear();
    void updateSelfPasser( const dova::WorldModel & world );
    virtual void updateReceiver( const dova::WorldModel & world );
    void updateOpponents( const dova::WorldModel & world );
    virtual void buildCourses( const dova::WorldModel & world );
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


    //! the fewest cycles in which a ball kicked at the top speed covers dist; 0 when it never does
    static int fullSpeedStep( const double dist );

    //! the text logged when updatePasser finds the ball theirs
    virtual const char * opponentBallText() const;

    //! whether the courses judge a fast pass apart (see opponentReachStep)
    virtual bool judgesFastPassApart() const { return true; }
};

#endif
