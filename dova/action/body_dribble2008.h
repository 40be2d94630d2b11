// Body_Dribble2008: carries a kickable ball toward a target point
#ifndef DOVA_ACTION_BODY_DRIBBLE2008_H
#define DOVA_ACTION_BODY_DRIBBLE2008_H

#include <dova/action/body_action.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {

class PlayerType;
class WorldModel;

/*!
  \brief carries a kickable ball toward a target point.

  Each call registers one body command: a turn while the ball stays within
  reach, a dash after which the ball is still kickable, or a kick that puts
  the ball where a planned series of turns and dashes finds it again. That
  series is handed to an IntentionDribble2008, which runs it in the
  following cycles.
 */
class Body_Dribble2008
    : public BodyAction {
public:
    //! one first kick of the kick-and-dashes search and what it keeps
    struct KickDashCandidate {
        Vector2D first_vel;  //!< the ball velocity right after the kick
        Vector2D last_rel;  //!< ball from player, dash frame, after the last good dash
        double ball_travel = 0.0;  //!< along the dash, up to the last good dash
        int dash_steps = 0;  //!< dashes that keep the ball
        double opp_margin = 1000.0;  //!< nearest approach of an opponent
    };

private:
    Vector2D M_target_point;
    double M_dist_thr;  //!< hold instead when the stop point is this near the target
    double M_dash_power;  //!< negative: dash backwards
    int M_dash_count;  //!< dashes the kick-and-dash plans aim at
    bool M_dodge;  //!< dodge opponents ahead

public:
    Body_Dribble2008( const Vector2D & target_point,
                      const double dist_thr,
                      const double dash_power,
                      const int dash_count,
                      const bool dodge );

    ~Body_Dribble2008() override
    {}

    //! true when a body command was registered
    bool execute( PlayerAgent * agent ) override;

    // The steps below are the dribble's own; they are public so that the
    // planners can be exercised one by one.

    //! where the self drifts to without a dash
    static Vector2D selfStopPoint( const WorldModel & wm );

    /*!
      \brief the acceleration of a dash of dash_power toward dash_dir from
      velocity vel, kept within the top speed; dash_power shrinks with it.
     */
    static double dashAccelWithinSpeedMax( const PlayerType & ptype,
                                           const Vector2D & vel,
                                           const AngleDeg & dash_dir,
                                           const double effort,
                                           double & dash_power );

    //! the top-level choice; dodge_mode when the dodge dribbles to its sub-target
    bool doAction( PlayerAgent * agent,
                   const Vector2D & target_point,
                   double & dash_power,
                   const int dash_count,
                   const bool dodge,
                   const bool dodge_mode );

    //! turns toward the target first when needed
    bool doTurn( PlayerAgent * agent,
                 const Vector2D & target_point,
                 const double dash_power,
                 const int dash_count,
                 const bool dodge );

    //! a turn on the spot while the ball stays within reach
    bool doTurnOnly( PlayerAgent * agent,
                     const double angle_diff );

    //! one dash keeps the ball kickable and free; may lower the power
    bool canKickAfterDash( PlayerAgent * agent,
                           double & dash_power );

    /*!
      \brief the self positions after the kick cycle, after each of n_turn
      turns and after each of n_dash dashes toward the target.
     */
    static void predictSelfMoves( const WorldModel & wm,
                                  const Vector2D & target_point,
                                  const double dash_power,
                                  const int n_turn,
                                  const int n_dash,
                                  std::vector< Vector2D > & self_cache );

    // kick, then dashes
    bool doKickDashes( PlayerAgent * agent,
                       const Vector2D & target_point,
                       const double dash_power,
                       const int dash_count );
    bool doKickDashesWithBall( PlayerAgent * agent,
                               const Vector2D & target_point,
                               const double dash_power,
                               const int dash_count,
                               const bool dodge_mode );
    static bool simulateKickDashes( const WorldModel & wm,
                                    const std::vector< Vector2D > & self_cache,
                                    const int dash_count,
                                    const AngleDeg & dash_angle,
                                    const Vector2D & ball_after_kick,
                                    const Vector2D & first_vel,
                                    KickDashCandidate * candidate );
    //! an opponent can take the ball at point; *margin keeps the nearest approach
    static bool existOpponentAtPoint( const WorldModel & wm,
                                      const Vector2D & point,
                                      double * margin );
    //! a dangerous opponent near the ball, and the direction to keep the ball from it
    static bool existCloseOpponent( const PlayerAgent * agent,
                                    AngleDeg * keep_angle );

    // kick, turns, then dashes
    bool doKickTurnsDash( PlayerAgent * agent,
                          const Vector2D & target_point,
                          const double dash_power,
                          const double angle_diff,
                          const double turn_margin );
    bool doKickTurnsDashes( PlayerAgent * agent,
                            const Vector2D & target_point,
                            const double dash_power,
                            const int n_turn );
    bool doCollideForTurn( PlayerAgent * agent,
                           const double angle_diff,
                           const bool decay );
    bool doCollideWithBall( PlayerAgent * agent );

    /*!
      \brief the keep direction among target_angle - 90, -80, ..., +90 that
      leaves the ball farthest outside every usable opponent's reach when it
      arrives after n_turn turns and one dash; a tie goes to the side the
      body faces.
     */
    static AngleDeg chooseKeepAngle( const WorldModel & wm,
                                     const AngleDeg & target_angle,
                                     const Vector2D & my_move,
                                     const double keep_dist,
                                     const int n_turn );

    // the dodge
    bool existObstacle( PlayerAgent * agent,
                        const Vector2D & target_point );
    bool doDodge( PlayerAgent * agent,
                  const Vector2D & target_point );
    AngleDeg getAvoidAngle( PlayerAgent * agent,
                            const AngleDeg & target_angle );
    bool doAvoidKick( PlayerAgent * agent,
                      const AngleDeg & avoid_angle );

private:
    //! hands the queued turns and dashes to the agent as the intention
    void registerQueue( PlayerAgent * agent,
                        const Vector2D & target_point,
                        const int n_turn,
                        const int n_dash,
                        const double dash_power ) const;
};

}  // namespace dova

#endif
