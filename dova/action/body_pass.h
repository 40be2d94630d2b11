// Body_Pass: kicks the best direct, leading or through pass and tells the receiver
#ifndef DOVA_ACTION_BODY_PASS_H
#define DOVA_ACTION_BODY_PASS_H

#include <dova/action/body_action.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

namespace dova {

class PlayerObject;
class WorldModel;

//! one candidate pass
struct PassRoute {
    int type;  //!< 1 direct, 2 leading, 3 through
    const PlayerObject * receiver;  //!< owned by the world model
    Vector2D receive_point;  //!< where the ball is sent
    double first_speed;  //!< ball speed right after the kick
    bool one_step;  //!< one kick can give first_speed now
    double score;  //!< set by the evaluation

    PassRoute( const int type_,
               const PlayerObject * receiver_,
               const Vector2D & receive_point_,
               const double first_speed_,
               const bool one_step_ )
        : type( type_ ),
          receiver( receiver_ ),
          receive_point( receive_point_ ),
          first_speed( first_speed_ ),
          one_step( one_step_ ),
          score( 0.0 )
    {}
};

/*!
  \brief kicks the best direct, leading or through pass of the cycle and
  tells the receiver.

  The route search runs at most once per game time; get_best_pass() gives
  its result to other callers too.
 */
class Body_Pass
    : public BodyAction {
public:
    Body_Pass()
    {}

    bool execute( PlayerAgent * agent ) override;

    /*!
      \brief the best pass of the current game time, searched once and then
      cached. Null out-pointers are skipped.
      \return true when some pass route exists
     */
    static bool get_best_pass( const WorldModel & world,
                               Vector2D * target_point = nullptr,
                               double * first_speed = nullptr,
                               int * receiver = nullptr );

private:
    static void create_pass_routes( const WorldModel & world );

    static void make_direct_pass( const WorldModel & world,
                                  const PlayerObject * receiver );
    static void make_lead_pass( const WorldModel & world,
                                const PlayerObject * receiver );
    static void make_through_pass( const WorldModel & world,
                                   const PlayerObject * receiver );

    static void evaluate_pass_routes( const WorldModel & world );

    static bool is_one_step_kick( const WorldModel & world,
                                  const double first_speed,
                                  const AngleDeg & dir );

    static bool check_direct_pass_line( const WorldModel & world,
                                        const PlayerObject * receiver,
                                        const Vector2D & receive_point,
                                        const double dist,
                                        const AngleDeg & dir,
                                        const double first_speed );

    static bool check_pass_line( const WorldModel & world,
                                 const PlayerObject * receiver,
                                 const Vector2D & receiver_pos,
                                 const Vector2D & receive_point,
                                 const double dist,
                                 const AngleDeg & dir,
                                 const double first_speed );
};

}  // namespace dova

#endif
