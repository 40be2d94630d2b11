// TackleCandidateGenerator: where a tackle should send the ball, 40 directions scored
#ifndef CHAIN_ACTION_TACKLE_CANDIDATE_GENERATOR_H
#define CHAIN_ACTION_TACKLE_CANDIDATE_GENERATOR_H

#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief where a tackle should send the ball: 40 tackle directions, each
  scored by where the ball goes (their goal, our goal, or how long it stays
  away from the opponents), built at most once per game time.
 */
class TackleCandidateGenerator {
public:
    //! one tackle direction and the ball it gives
    struct Candidate {
        dova::AngleDeg tackle_angle_;  //!< absolute direction of the tackle
        dova::Vector2D ball_vel_;  //!< ball velocity right after the tackle
        double ball_speed_;
        dova::AngleDeg ball_move_angle_;
        double score_;

        //! no tackle: direction 0, a ball at rest and the lowest score
        Candidate();

        Candidate( const dova::AngleDeg & tackle_angle,
                   const dova::Vector2D & ball_vel );
    };

    typedef std::vector< Candidate > Cont;

private:
    Cont M_candidates;
    Candidate M_best_candidate;

    TackleCandidateGenerator();

public:
    TackleCandidateGenerator( const TackleCandidateGenerator & ) = delete;
    TackleCandidateGenerator & operator=( const TackleCandidateGenerator & ) = delete;

    static TackleCandidateGenerator & instance();

    //! forgets the candidates and the time of the last generation (a process that starts over)
    void resetState();

    //! rebuilds the candidates for the world's game time, once per game time
    void generate( const dova::WorldModel & world );

    //! the default candidate when the last generation made none
    const Candidate & bestCandidate() const { return M_best_candidate; }
    const Cont & candidates() const { return M_candidates; }

    /*!
      Every candidate that puts the ball into our own goal scores below
      every other: at most this value.
     */
    static constexpr double OWN_GOAL_SCORE_CEILING = -10000.0;

private:
    void clear();
    void buildCandidates( const dova::WorldModel & world );
    double evaluate( const dova::WorldModel & world,
                     const Candidate & candidate );
    int fastestOpponentReachStep( const dova::WorldModel & world,
                                  const dova::Vector2D & ball_pos,
                                  const dova::Vector2D & ball_vel,
                                  const dova::AngleDeg & ball_move_angle );
    int opponentReachStep( const dova::AbstractPlayerObject & opponent,
                           const dova::Vector2D & ball_pos,
                           const dova::Vector2D & ball_vel,
                           const dova::AngleDeg & ball_move_angle,
                           const int max_step );
};

#endif
