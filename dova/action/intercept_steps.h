// InterceptSteps: the steps the field players' and the goalie's intercept share
#ifndef DOVA_ACTION_INTERCEPT_STEPS_H
#define DOVA_ACTION_INTERCEPT_STEPS_H

#include <dova/geom/vector_2d.h>
#include <dova/player/self_intercept_v13.h>

#include <vector>

namespace dova {

class PlayerAgent;
class WorldModel;

/*!
  \brief the steps the field players' and the goalie's intercept share: the
  filter and the candidates of a pass over the table's self solutions, the
  attack on a kicking opponent, the fitted dash and the wait-and-turn.
 */
class InterceptSteps {
public:
    // the ball points of a run stay a metre inside the touch and goal lines
    static constexpr double PITCH_X = 105.0 / 2.0 - 1.0;
    static constexpr double PITCH_Y = 68.0 / 2.0 - 1.0;

    //! what the filter of a pass asks of a solution
    struct PassRule {
        bool save_recovery = true;  //!< only solutions that keep the stamina
        double pitch_x = PITCH_X;
        double pitch_y = PITCH_Y;
        double attack_front_x = 35.0;  //!< an attacking run ends beyond this x or the offside line
        double limit_scale = 1.0;  //!< widens the margin kept on the opponents
    };

    //! a solution the filter admitted, with what it found out about it
    struct Admitted {
        int n = 0;
        Vector2D ball_point;
        Vector2D ball_vel;
        bool attack = false;  //!< a fast run toward the opponents' goal
    };

    //! the best solutions of a pass by each measure; ties keep the earlier
    struct Candidates {
        const InterceptSolution * attacker = nullptr;
        double attacker_score = 0.0;
        const InterceptSolution * forward = nullptr;
        double forward_score = 0.0;
        const InterceptSolution * nearest = nullptr;
        double nearest_dist2 = 10000.0;
        const InterceptSolution * noturn = nullptr;
        int noturn_cycle = 10000;
        const InterceptSolution * stamina = nullptr;
        double stamina_score = -1.0e10;

        void offerAttacker( const InterceptSolution & s, const double score )
        {
            if ( score > attacker_score )
            {
                attacker = &s;
                attacker_score = score;
            }
        }
        void offerForward( const InterceptSolution & s, const double score )
        {
            if ( score > forward_score )
            {
                forward = &s;
                forward_score = score;
            }
        }
        void offerNearest( const InterceptSolution & s, const double dist2 )
        {
            if ( dist2 < nearest_dist2 )
            {
                nearest = &s;
                nearest_dist2 = dist2;
            }
        }
        void offerNoturn( const InterceptSolution & s, const int n )
        {
            if ( n < noturn_cycle )
            {
                noturn = &s;
                noturn_cycle = n;
            }
        }
        void offerStamina( const InterceptSolution & s, const double score )
        {
            if ( score > stamina_score )
            {
                stamina = &s;
                stamina_score = score;
            }
        }
    };

    //! the ball's velocity after n cycles without a kick
    static Vector2D ballVelAfter( const WorldModel & wm,
                                  const int n );

    //! how well an attacking run's ball point lies for a shot
    static double attackScore( const Vector2D & ball_point );

    //! how near an attacking point a forward run takes the ball
    static double forwardScore( const Vector2D & ball_point );

    /*!
      \brief the solution's first dash pushes the self backward. A negative
      power does. Where the server takes no negative power, a one-dash plan
      carries its backward push as sent: a positive power toward the back,
      read by where it pushes. Elsewhere a positive power is a forward dash.
     */
    static bool backwardFirstDash( const InterceptSolution & s );

    /*!
      \brief the common filter of a pass: the stamina, the ball point inside
      the limits, and the self well ahead of the opponents (a little less for
      an attacking run); fills `a` for an admitted solution
     */
    static bool admit( const WorldModel & wm,
                       const InterceptSolution & s,
                       const PassRule & rule,
                       Admitted * a );

    /*!
      \brief the field players' pass: an attacking run competes only as the
      attacker, a solution with turns as the forward or the nearest one, the
      rest as the no-turn one
     */
    static Candidates collectFieldCandidates( const WorldModel & wm,
                                              const std::vector< InterceptSolution > & solutions,
                                              const bool save_recovery );

    /*!
      \brief an opponent can kick the ball right next to the self and will be
      farther than the self from our goal point (y by `goal_y` of the
      opponent's y) next cycle: run at its next position, logging `log_text`
      when given
     */
    static bool attackOpponent( PlayerAgent * agent,
                                double ( *goal_y )( double opp_y ),
                                const char * log_text );

    /*!
      \brief registers the solution's first dash; near the ball its power is
      refitted to stop `keep` short of the ball point
     */
    static bool dash( PlayerAgent * agent,
                      const Vector2D & ball_point,
                      const InterceptSolution & solution,
                      const double keep,
                      const bool save_recovery );

    /*!
      \brief the ball comes within reach anyway: turn to the face point (for
      a long wait, across the ball's way) instead; `fallback` stands in for
      an invalid face point, and a single turn in the last cycle goes to the
      ball itself when `last_turn_to_ball`
     */
    static bool waitTurn( PlayerAgent * agent,
                          const Vector2D & ball_point,
                          const InterceptSolution & solution,
                          const Vector2D & face_point,
                          const Vector2D & fallback,
                          const bool last_turn_to_ball );
};

}  // namespace dova

#endif
