// MoveTargetPlanner: where a midfielder or forward without the ball runs in attack
#ifndef MOVE_TARGET_PLANNER_H
#define MOVE_TARGET_PLANNER_H

#include <dova/common/game_time.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {
class PlayerAgent;
class WorldModel;
}  // namespace dova

//! one point an attacking player could run to, with the kind of run
struct MoveTargetCandidate {
    //! kind codes: what the run is for
    enum Kind {
        BREAK_AWAY = 0,  //!< behind the offside line, with a pass request
        KIND_1 = 1,
        DODGE_LANE = 2,  //!< an open lane out of an opponent's way
        SUPPORT = 3,  //!< behind the forwards
        FINISH_POINT = 4,  //!< near their goal, for the centre forward
        RECOVERY = 5,  //!< between the ball carrier and our goal
        PASS_LANE = 6,  //!< a point the ball can be passed to
        FORWARD_POINT = 7,  //!< a given point at their defence line
    };

    dova::Vector2D pos = dova::Vector2D( -52.5, 0.0 );
    dova::AngleDeg angle = dova::AngleDeg( 1.0e-5 );
    double dash_power = 0.0;
    dova::AngleDeg ball_angle = dova::AngleDeg( 1.0e-5 );  //!< from the ball to the self when made
    int tag = 6;  //!< which producer made it
    int kind = RECOVERY;
    double score = 0.0;

    MoveTargetCandidate() = default;

    MoveTargetCandidate( const dova::Vector2D & pos_,
                         const double dash_power_,
                         const dova::AngleDeg & ball_angle_,
                         const int tag_,
                         const int kind_ )
        : pos( pos_ ),
          angle( 0.0 ),
          dash_power( dash_power_ ),
          ball_angle( ball_angle_ ),
          tag( tag_ ),
          kind( kind_ )
    {}
};

/*!
  \brief where a midfielder (6 to 8) or forward (9 to 11) without the ball
  runs in attack: once per game time its producers propose break-away,
  support, recovery, finishing and passing-lane points, one evaluator
  scores them, and the best is kept.

  The best starts as a stand-in candidate at our goal centre with score 0;
  hasTarget() tells whether some candidate beat it.
 */
class MoveTargetPlanner {
private:
    dova::GameTime M_last_update_time;
    std::vector< MoveTargetCandidate > M_candidates;
    MoveTargetCandidate M_best;

    MoveTargetPlanner();

public:
    MoveTargetPlanner( const MoveTargetPlanner & ) = delete;
    MoveTargetPlanner & operator=( const MoveTargetPlanner & ) = delete;

    static MoveTargetPlanner & instance();

    //! the candidates and the best of the world's game time; computed once per time
    void update( dova::PlayerAgent * agent );

    //! runs the producers of the self's number and keeps the best candidate
    void generate( dova::PlayerAgent * agent );

    //! the score of one candidate (higher is better)
    double evaluate( const dova::WorldModel & wm,
                     const MoveTargetCandidate & candidate ) const;

    const MoveTargetCandidate & best() const { return M_best; }
    const std::vector< MoveTargetCandidate > & candidates() const { return M_candidates; }

    //! whether a candidate scored above 0 this game time
    bool hasTarget() const { return M_best.score > 0.0; }

    //! as at the start of the process: no time, no candidates, no stamina saving
    void reset();

    // the producers; each appends at most one candidate (the support
    // producer one for the self's number)

    void addBreakAwayCandidate( dova::PlayerAgent * agent,
                                const dova::Vector2D & home_pos );
    void addSupportCandidates( dova::PlayerAgent * agent );
    void addRecoveryCandidate( dova::PlayerAgent * agent,
                               const dova::Vector2D & home_pos );
    void addFinishPointCandidate( dova::PlayerAgent * agent,
                                  const dova::Vector2D & home_pos );
    void addPassLaneCandidate( dova::PlayerAgent * agent );
    void addForwardPointCandidate( dova::PlayerAgent * agent,
                                   const dova::Vector2D & point );
    void addDodgeLaneCandidate( const dova::WorldModel & wm );

    //! whether the finishing point's dash power is saving stamina (kept across cycles)
    static bool isFinishRecovering();
};

//! whether a shot from point finds their goal past the opponents seen within count cycles
bool canShootFromPoint( const dova::WorldModel & wm,
                        const dova::Vector2D & point,
                        const int count );

/*!
  \brief the run to the planner's best target, for an attacking player in
  play-on: to a break-away point with a pass request and the break-away
  intention, or to any other point with the ball in view. False, with
  nothing registered, when the planner is not consulted (the ball far back,
  or the opponents about to have it) or has no target: the caller then
  takes its home position.
 */
bool executeMoveTarget( dova::PlayerAgent * agent );

#endif
