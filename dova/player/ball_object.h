// BallObject: the player's estimate of the ball, with its errors and recent states
#ifndef DOVA_PLAYER_BALL_OBJECT_H
#define DOVA_PLAYER_BALL_OBJECT_H

#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <deque>

namespace dova {

class ActionEffector;
class GameMode;

class SelfObject;

/*!
  \brief the player's estimate of the ball, with an error and a count for
  each value and the states of the last 30 cycles.
*/
class BallObject {
public:
    //! one cycle's estimate; kept as a whole in the history
    struct State {
        Vector2D pos;
        Vector2D pos_error;
        int pos_count;

        Vector2D rpos;
        Vector2D rpos_error;
        int rpos_count;

        Vector2D seen_pos;
        Vector2D seen_rpos;
        int seen_pos_count;

        Vector2D heard_pos;
        int heard_pos_count;

        Vector2D vel;
        Vector2D vel_error;
        int vel_count;

        Vector2D seen_vel;
        int seen_vel_count;

        Vector2D heard_vel;
        int heard_vel_count;

        int lost_count;  //!< cycles since it was found missing where it should have been seen
        int ghost_count;  //!< times in a row it was missing

        State();
    };

    static constexpr std::size_t HISTORY_SIZE = 30;

private:
    static int S_pos_count_thr;
    static int S_rpos_count_thr;
    static int S_vel_count_thr;

    State M_state;
    std::deque< State > M_history;  //!< newest first

    double M_dist_from_self;
    AngleDeg M_angle_from_self;

    Vector2D M_rpos_prev;  //!< the relative position at the end of the previous cycle

public:
    BallObject();

    static void setCountThresholds( const int pos_thr,
                                    const int rpos_thr,
                                    const int vel_thr );

    static int posCountThr() { return S_pos_count_thr; }
    static int rposCountThr() { return S_rpos_count_thr; }
    static int velCountThr() { return S_vel_count_thr; }

    //! the prediction at the start of a cycle, with our own kick
    void update( const ActionEffector & act,
                 const GameMode & game_mode );

    void updateOnlyVel( const Vector2D & vel,
                        const Vector2D & vel_err,
                        const int vel_count );

    void updateOnlyRelativePos( const Vector2D & rpos,
                                const Vector2D & rpos_err );

    void updatePos( const Vector2D & pos,
                    const Vector2D & pos_err,
                    const int pos_count,
                    const Vector2D & rpos,
                    const Vector2D & rpos_err );

    void updateAll( const Vector2D & pos,
                    const Vector2D & pos_err,
                    const int pos_count,
                    const Vector2D & rpos,
                    const Vector2D & rpos_err,
                    const Vector2D & vel,
                    const Vector2D & vel_err,
                    const int vel_count );

    void updateByCollision( const Vector2D & pos,
                            const int pos_count,
                            const Vector2D & rpos,
                            const int rpos_count,
                            const Vector2D & vel,
                            const int vel_count );

    //! heard_vel may be invalid
    void updateByHear( const ActionEffector & act,
                       const double & sender_to_ball_dist,
                       const Vector2D & heard_pos,
                       const Vector2D & heard_vel );

    void updateByFullstate( const Vector2D & pos,
                            const Vector2D & vel,
                            const Vector2D & self_pos );

    //! the first miss is tolerated, the second forgets the position
    void setGhost();

    //! an opponent controls the ball: its velocity is unknown
    void setOpponentControlEffect();

    void updateSelfRelated( const SelfObject & self );

    //! the estimate and its history in the pitch frame turned half round:
    //! the world model's frame changed from one side to the other
    void mirrorFrame();

    void pushHistory();

    //! the state n cycles back, 0 the newest; null beyond the history
    const State * historyState( const std::size_t n ) const
    {
        return n < M_history.size() ? &M_history[n] : nullptr;
    }

    //! position after n cycles without a kick
    Vector2D predictPos( const int n ) const
    {
        return pos() + predictMove( n );
    }

    //! travel over n cycles without a kick
    Vector2D predictMove( const int n ) const;

    //! where the ball comes to rest
    Vector2D stopPos() const;

    const State & state() const { return M_state; }

    const Vector2D & pos() const { return M_state.pos; }
    const Vector2D & posError() const { return M_state.pos_error; }
    int posCount() const { return M_state.pos_count; }
    const Vector2D & rpos() const { return M_state.rpos; }
    const Vector2D & rposError() const { return M_state.rpos_error; }
    int rposCount() const { return M_state.rpos_count; }
    const Vector2D & seenPos() const { return M_state.seen_pos; }
    const Vector2D & seenRelPos() const { return M_state.seen_rpos; }
    int seenPosCount() const { return M_state.seen_pos_count; }
    const Vector2D & heardPos() const { return M_state.heard_pos; }
    int heardPosCount() const { return M_state.heard_pos_count; }
    const Vector2D & vel() const { return M_state.vel; }
    const Vector2D & velError() const { return M_state.vel_error; }
    int velCount() const { return M_state.vel_count; }
    const Vector2D & seenVel() const { return M_state.seen_vel; }
    int seenVelCount() const { return M_state.seen_vel_count; }
    const Vector2D & heardVel() const { return M_state.heard_vel; }
    int heardVelCount() const { return M_state.heard_vel_count; }
    int lostCount() const { return M_state.lost_count; }
    int ghostCount() const { return M_state.ghost_count; }

    double distFromSelf() const { return M_dist_from_self; }
    const AngleDeg & angleFromSelf() const { return M_angle_from_self; }
    const Vector2D & rposPrev() const { return M_rpos_prev; }

    bool posValid() const { return M_state.pos_count < S_pos_count_thr; }
    bool rposValid() const { return M_state.rpos_count < S_rpos_count_thr; }
    bool velValid() const { return M_state.vel_count < S_vel_count_thr; }
};

/*!
  \brief the cycles a ball needs to travel dist with first_speed, a
  fractional number; -1 when it stops before or the input makes no sense
*/
double ball_travel_cycles( const double & dist,
                           const double & first_speed );

}  // namespace dova

#endif
