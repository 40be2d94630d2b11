// Bhv_TosvemPass: lead passes, further pass searches and kicks to self over teammates sorted by their distance to goal
#ifndef BHV_TOSVEM_PASS_H
#define BHV_TOSVEM_PASS_H

#include <dova/action/body_action.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <array>
#include <vector>

namespace dova {
class PlayerType;
class WorldModel;
}  // namespace dova

/*!
  \brief the ball holder's lead pass into the space ahead of a teammate.

  execute() fills a table of opponents and one of teammates (nearest to
  their goal first) and tries, in this order, a lead pass ahead of a
  teammate, a lead pass along the offside line and a deep pass behind their
  defence; the first that kicks ends the call. The further pass searches and
  the kicks to self read the tables that execute() filled in the same cycle.

  Passes are judged by two flights of the ball, slowed by 0.94 a cycle:
  the first cycle an opponent (or the receiver) can get it on its way, and
  the first cycle the receiver can get it once it ran past him.
 */
class Bhv_TosvemPass
    : public dova::BodyAction {
public:
    //! entries of each table
    static constexpr int MAX_ENTRY = 20;
    //! nobody reaches the ball
    static constexpr int NEVER = 1000;

    //! what predictInterceptCycle examines
    enum InterceptMode {
        RECEIVER = 0,  //!< the teammates at the receiver point
        OPPONENTS = 1,
    };

    //! one opponent of the table
    struct OpponentEntry {
        dova::Vector2D pos = dova::Vector2D( -52.5, 0.0 );  //!< where he will be next cycle
        int unum = -1;
        int pos_count = 100;
        const dova::PlayerType * type = nullptr;
    };

    //! one teammate of the table
    struct TeammateEntry {
        dova::Vector2D pos = dova::Vector2D( -52.5, 0.0 );  //!< where he will be next cycle
        dova::AngleDeg body;
        dova::Vector2D vel;
        int unum = -1;
        int pos_count = 100;
        const dova::PlayerType * type = nullptr;
    };

private:
    // the tables: the fields of one player share an index
    std::array< dova::Vector2D, MAX_ENTRY > M_opponent_pos;
    std::array< dova::Vector2D, MAX_ENTRY > M_teammate_pos;
    std::array< dova::AngleDeg, MAX_ENTRY > M_teammate_body;
    std::array< dova::Vector2D, MAX_ENTRY > M_teammate_vel;
    std::array< int, MAX_ENTRY > M_teammate_unum;
    std::array< int, MAX_ENTRY > M_opponent_unum;
    std::array< int, MAX_ENTRY > M_opponent_pos_count;
    std::array< int, MAX_ENTRY > M_teammate_pos_count;
    std::array< const dova::PlayerType *, MAX_ENTRY > M_opponent_type;
    std::array< const dova::PlayerType *, MAX_ENTRY > M_teammate_type;
    int M_opponent_count;
    int M_teammate_count;

public:
    Bhv_TosvemPass();

    //! true when a pass was kicked
    bool execute( dova::PlayerAgent * agent ) override;

    //! fills the tables as execute() does first: the further searches and
    //! the kicks to self read them
    void updateTables( const dova::WorldModel & wm );

    int opponentCount() const { return M_opponent_count; }
    int teammateCount() const { return M_teammate_count; }
    //! the table's entry i, 0 to MAX_ENTRY - 1
    OpponentEntry opponent( const int i ) const;
    TeammateEntry teammate( const int i ) const;

    // the searches execute() tries; each writes its pass point into target

    bool doLeadPass( dova::PlayerAgent * agent,
                     dova::Vector2D & target );
    bool doOffsideLinePass( dova::PlayerAgent * agent,
                            dova::Vector2D & target );
    bool doDeepThroughPass( dova::PlayerAgent * agent,
                            dova::Vector2D & target );

    // further pass searches

    bool doNearGoalPass( dova::PlayerAgent * agent,
                         dova::Vector2D & target );
    bool doGridPass( dova::PlayerAgent * agent );
    bool doBackLeadPass( dova::PlayerAgent * agent,
                         dova::Vector2D & target );
    bool doSafeClear( dova::PlayerAgent * agent );
    bool doScoredPass( dova::PlayerAgent * agent,
                       dova::Vector2D & target );
    bool doBoxPass( dova::PlayerAgent * agent,
                    dova::Vector2D & target );

    // kicks about 12 m ahead of the player himself

    bool doSelfKickOutside( dova::PlayerAgent * agent );
    bool doSelfKickToGoal( dova::PlayerAgent * agent );
    bool doSelfKickStraight( dova::PlayerAgent * agent );

    // flights of the ball kicked from its position toward target at first_speed

    //! the first cycle a player of the mode gets the ball; receiver_point
    //! is read only in the mode RECEIVER
    int predictInterceptCycle( const dova::PlayerAgent * agent,
                               const dova::Vector2D & target,
                               const double first_speed,
                               const int mode,
                               const dova::Vector2D & receiver_point = dova::Vector2D( 0.0, 0.0 ) ) const;

    //! the first cycle the teammate next at receiver_point gets the ball
    //! once it ran more than 4.7 m past him
    int predictReceiverReachCycle( const dova::PlayerAgent * agent,
                                   const dova::Vector2D & target,
                                   const double first_speed,
                                   const dova::Vector2D & receiver_point ) const;

    //! the first cycle our player unum gets the ball
    int predictReceiverReachCycleByUnum( const dova::PlayerAgent * agent,
                                         const int unum,
                                         const dova::Vector2D & target,
                                         const double first_speed ) const;

    //! the first cycle an opponent gets the ball, one cycle of slack granted
    int predictOpponentReachCycle( const dova::PlayerAgent * agent,
                                   const dova::Vector2D & target,
                                   const double first_speed ) const;

    //! the first cycle from the second on in which the player himself gets the ball
    int predictSelfReachCycle( const dova::PlayerAgent * agent,
                               const dova::Vector2D & target,
                               const double first_speed ) const;

    /*!
      \brief the n-th nearest to point of the first 10 teammates (by
      distance from the player) seen within count_thr cycles: his next
      position and in unum his number; (0, 0) and -1 when there is none
     */
    dova::Vector2D nthNearestTeammate( const dova::PlayerAgent * agent,
                                       const int n,
                                       int & unum,
                                       const int count_thr,
                                       const dova::Vector2D & point ) const;

private:
    /*!
      \brief one kick when one kick gives one_kick_rate x first_speed,
      else a kick sequence of at most max_kicks (one outside play-on and
      goal kicks, where a failed sequence falls back to one kick).
      \return false when the kick sequence failed in play-on or a goal kick
     */
    bool passKick( dova::PlayerAgent * agent,
                   const dova::Vector2D & target,
                   const double first_speed,
                   const int max_kicks,
                   const double one_kick_rate = 0.98 );

    //! target becomes point; the pass kick to point, announced to unum
    //! standing at receiver_pos when it kicked
    bool kickPass( dova::PlayerAgent * agent,
                   const dova::Vector2D & point,
                   const double first_speed,
                   const int max_kicks,
                   const int unum,
                   const dova::Vector2D & receiver_pos,
                   dova::Vector2D & target,
                   const double one_kick_rate = 0.98 );

    //! the pass message to unum with the receive point 1 m beyond target,
    //! seen from receiver_pos
    void announcePass( dova::PlayerAgent * agent,
                       const int unum,
                       const dova::Vector2D & target,
                       const dova::Vector2D & receiver_pos );

    //! the pass message to unum with receive_point as it is
    void announcePassTo( dova::PlayerAgent * agent,
                         const int unum,
                         const dova::Vector2D & receive_point );

    //! which opponent position the flight test reads
    enum class FlightPos {
        Predicted,  //!< best position + best velocity
        RawNext,  //!< estimated position + estimated velocity
    };

    //! true when an opponent may cut off the ball on its first cycles
    bool flightIntercepted( const dova::WorldModel & wm,
                            const dova::Vector2D & target,
                            const double first_speed,
                            const int cycles,
                            const double goalie_margin,
                            const FlightPos rule ) const;

    //! the kick of every kick to self: true when it kicked
    bool selfKick( dova::PlayerAgent * agent,
                   const dova::Vector2D & target,
                   const double first_speed,
                   const bool one_kick_strictly ) const;

    //! a kick to self 12 m toward aim at the first of speeds that kicks,
    //! unless the body is turned more than max_body_diff from aim
    bool selfKickToward( dova::PlayerAgent * agent,
                         const dova::Vector2D & aim,
                         const double max_body_diff,
                         const std::vector< double > & speeds ) const;
};

#endif
