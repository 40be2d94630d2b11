// PredictState: the planner's picture of the game after some cooperative actions
#ifndef CHAIN_ACTION_PREDICT_STATE_H
#define CHAIN_ACTION_PREDICT_STATE_H

#include "cooperative_action.h"
#include "predict_player_object.h"

#include <dova/geom/vector_2d.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace dova {
class AbstractPlayerObject;
class PlayerPredicate;
class WorldModel;
}  // namespace dova

/*!
  \brief the planner's picture of the game after some cooperative actions:
  who of us holds the ball, where the ball is, how many cycles have passed
  and where our eleven players stand. Never changed after construction.

  States share their player objects; a following state costs eleven pointer
  copies plus one new object when the ball holder changes. Opponents are
  not copied: questions about them go to the world model the root was
  built from, which must outlive the state (the decision of the cycle).
 */
class PredictState {
public:
    typedef std::shared_ptr< PredictState > Ptr;
    typedef std::shared_ptr< const PredictState > ConstPtr;
    typedef std::vector< PredictPlayerObject::ConstPtr > PlayerCont;
    typedef std::vector< const dova::AbstractPlayerObject * > AbstractPlayerCont;

private:
    const dova::WorldModel * M_world;
    unsigned long M_spend_time;
    int M_ball_holder_unum;
    dova::Vector2D M_ball_pos;
    dova::Vector2D M_ball_vel;
    int M_self_unum;
    PlayerCont M_our_players;  //!< element unum - 1; every element holds an object
    double M_our_offside_line_x;
    double M_our_offense_line_x;

public:
    //! the root: the current situation of the world model
    explicit PredictState( const dova::WorldModel & wm );

    //! the same situation, spend_time cycles later
    PredictState( const PredictState & rhs,
                  const unsigned long spend_time );

    //! the ball moved to ball_pos and stopped there; the holder is unchanged
    PredictState( const PredictState & rhs,
                  const unsigned long spend_time,
                  const dova::Vector2D & ball_pos );

    /*!
      \brief after a pass or a dribble: ball_holder_unum (1..11) holds the
      ball at ball_pos, where its predicted object now stands.
     */
    PredictState( const PredictState & rhs,
                  const unsigned long spend_time,
                  const int ball_holder_unum,
                  const dova::Vector2D & ball_pos );

    const dova::WorldModel & world() const { return *M_world; }
    unsigned long spendTime() const { return M_spend_time; }
    int ballHolderUnum() const { return M_ball_holder_unum; }
    const dova::Vector2D & ballPos() const { return M_ball_pos; }
    const dova::Vector2D & ballVel() const { return M_ball_vel; }
    int selfUnum() const { return M_self_unum; }
    const PlayerCont & ourPlayers() const { return M_our_players; }
    double ourOffsideLineX() const { return M_our_offside_line_x; }
    double ourOffenseLineX() const { return M_our_offense_line_x; }

    /*!
      \brief our predicted player of that number; null, with a report on the
      error stream, outside 1..11. An unknown teammate gives an empty object.
     */
    const PredictPlayerObject * playerByUnum( const int unum ) const;

    /*!
      \brief the player itself; while its number is unknown, a report and
      the first of our players.
     */
    const PredictPlayerObject & selfPlayer() const;

    /*!
      \brief our predicted players the predicate accepts (by number, empty
      objects included in the test), then the opponents and unknown players
      of the world model, nearest to the self first. Takes the predicate
      over and deletes it; null gives nothing.
     */
    AbstractPlayerCont getPlayers( const dova::PlayerPredicate * predicate ) const;

private:
    void updateOurOffsideLineX();
};

/*!
  \brief one step of an action chain: the action and the state after it.
  A chain is a vector of steps, first action first.
 */
struct ChainStep {
    CooperativeAction::ConstPtr action;
    PredictState::ConstPtr state;

    ChainStep() = default;
    ChainStep( const CooperativeAction::ConstPtr & a,
               const PredictState::ConstPtr & s )
        : action( a ),
          state( s )
    {}
};

typedef std::vector< ChainStep > ChainPath;

#endif
