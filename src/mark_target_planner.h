// MarkTargetPlanner: where a defender stands while the opponents near our goal get the ball
#ifndef MARK_TARGET_PLANNER_H
#define MARK_TARGET_PLANNER_H

#include <dova/common/game_time.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {
class WorldModel;
}

//! one place a defender could take, with the kind of action it asks for
struct MarkTargetCandidate {
    //! kind codes: what the off-ball move does at the position
    enum Kind {
        NONE = 0,
        COVER_POINT = 1,  //!< on a line from the ball to our goal
        COVER_MARKED = 2,  //!< next to an opponent the coach assigned
        KIND_3 = 3,
        CUT_POINT = 4,  //!< where the ball can be cut off
        MARK_POINT = 5,  //!< next to an opponent, toward the ball
        KIND_6 = 6,
        KIND_7 = 7,
        ANGLE_BLOCK = 8,  //!< on an opponent's view of our goal
        CHASE_POINT = 9,  //!< where a dribbling opponent can be met
    };

    dova::Vector2D pos = dova::Vector2D::INVALID;
    int unum = -1;  //!< the opponent the position refers to; 0 for cover points
    int kind = NONE;
    double score = -1000.0;

    MarkTargetCandidate() = default;

    MarkTargetCandidate( const dova::Vector2D & pos_,
                         const int unum_,
                         const int kind_ )
        : pos( pos_ ),
          unum( unum_ ),
          kind( kind_ ),
          score( 0.0 )
    {}
};

/*!
  \brief where a defender should stand while the opponents are about to have
  the ball near our goal: once per game time its producers propose cover and
  mark points, one evaluator scores them, and the best is kept.

  The planner remembers the opponent it marks from cycle to cycle; reset()
  forgets everything, for a new process state in tests.
 */
class MarkTargetPlanner {
private:
    std::vector< MarkTargetCandidate > M_candidates;
    MarkTargetCandidate M_best;

    dova::GameTime M_last_update_time;
    int M_mark_unum;  //!< the opponent being marked; -2 for none
    bool M_marking;  //!< a mark candidate was produced for it

    MarkTargetPlanner();

public:
    MarkTargetPlanner( const MarkTargetPlanner & ) = delete;
    MarkTargetPlanner & operator=( const MarkTargetPlanner & ) = delete;

    static MarkTargetPlanner & instance();

    //! the candidates and the best of the world's game time; computed once per time
    void update( const dova::WorldModel & wm );

    const MarkTargetCandidate & best() const { return M_best; }
    const std::vector< MarkTargetCandidate > & candidates() const { return M_candidates; }

    int markUnum() const { return M_mark_unum; }
    bool isMarking() const { return M_marking; }

    //! as at the start of the process: no time, no remembered mark
    void reset();

    //! the score of one candidate (higher is better)
    double evaluate( const dova::WorldModel & wm,
                     const MarkTargetCandidate & candidate ) const;

    /*!
      \brief the width of our goal that a blocker at blocker_pos hides from a
      ball at ball_pos, within the band of the self's number (2 or 3 only);
      0 under 1 m
     */
    static double coveredGoalWidth( const dova::WorldModel & wm,
                                    const dova::Vector2D & blocker_pos,
                                    const dova::Vector2D & ball_pos );

    // producers that the generation does not run; they stand ready for it
    // and append to the candidates of the current game time

    //! cover points on the line from the ball to the far side of our goal (numbers 2, 3)
    void addPostLineCandidates( const dova::WorldModel & wm );
    //! beside the coach's mark target in front of the home position (numbers up to 4)
    void addCoachTargetCandidate( const dova::WorldModel & wm );
    //! where the ball to the coach's mark target can be cut off, near our goal
    void addPassCutCandidate( const dova::WorldModel & wm );
    //! on the coach's mark target's view of our goal (numbers up to 8)
    void addAngleBlockCandidate( const dova::WorldModel & wm );
    //! where the self meets the opponent dribbling the ball (numbers up to 8)
    void addChaseCandidate( const dova::WorldModel & wm );

    //! the coach's first mark target of the self's number (2 to 8); 0 for none
    static int coachMarkTarget( const dova::WorldModel & wm );

private:
    void generate( const dova::WorldModel & wm );

    void createGoalLineCover( const dova::WorldModel & wm );
    void createShotBlock( const dova::WorldModel & wm );
    void createMark( const dova::WorldModel & wm,
                     const dova::Vector2D & home_pos );

    void forgetMark()
    {
        M_mark_unum = -2;
        M_marking = false;
    }
};

//! the distance from point to the nearest teammate (not the self) seen within count cycles; 65535 without one
double nearestTeammateDist( const dova::WorldModel & wm,
                            const dova::Vector2D & point,
                            const int count );

//! whether a shot from point at our goal finds a gap past our other players seen within count cycles
bool isShootOpenByTeammates( const dova::WorldModel & wm,
                             const dova::Vector2D & point,
                             const int count );

//! whether our other players close a shot from point at our goal
bool isShootClosedByTeammates( const dova::WorldModel & wm,
                               const dova::Vector2D & point );

#endif
