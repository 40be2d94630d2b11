// Bhv_FroceThroughPass: the ball holder's own through pass into the space ahead of a teammate
#ifndef CHAIN_ACTION_BHV_FROCE_THROUGH_PASS_H
#define CHAIN_ACTION_BHV_FROCE_THROUGH_PASS_H

#include "chain_action/bhv_pass_kick_find_receiver.h"
#include "chain_action/cooperative_action.h"
#include "chain_action/through_pass_generator.h"

#include <dova/action/neck_action.h>
#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

#include <functional>
#include <map>
#include <vector>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief makes its own candidate passes into the space in front of every
  teammate that qualifies, scores them and carries out the best one with a
  kick, a kick sequence or a hold, announcing the pass.

  The records, the reach estimates and the kick, say and neck steps are
  public so that other forced passes can build on them.
 */
class Bhv_FroceThroughPass
    : public dova::SoccerBehavior {
public:
    //! an opponent as the through-pass generator sees it
    typedef ThroughPassGenerator::OpponentRecord OpponentRecord;

    //! a receiver as the through-pass generator sees it, with the cycles
    //! its position error may cost it
    struct ReceiverRecord
        : public ThroughPassGenerator::ReceiverRecord {
        int pos_error_step;

        ReceiverRecord( const dova::AbstractPlayerObject * p,
                        const dova::Vector2D & ball_pos );
    };

    //! candidates by score, lowest first; the first one made keeps a score
    typedef std::map< double, CooperativeAction::Ptr > CandidateMap;

    //! a score at or below this is never carried out
    static constexpr double MIN_SCORE = -1000.0;

protected:
    std::vector< OpponentRecord > M_opponents;
    CandidateMap M_candidates;

public:
    //! true when a kick or a hold was registered for the best candidate
    bool execute( dova::PlayerAgent * agent ) override;

    const CandidateMap & candidates() const { return M_candidates; }

    //! one record per opponent of the world, in the world's order
    void updateOpponents( const dova::WorldModel & world );

    //! the same records for any forced pass
    static void makeOpponentRecords( const dova::WorldModel & world,
                                     std::vector< OpponentRecord > * opponents );

    /*!
      \brief calls build with the record of every teammate a forced pass
      may go to, in the order of our players: known, seen within
      max_pos_count cycles, not tackling, not beyond the offside line, not
      our goalie deep in our half, within 40 m of the ball
     */
    static void forEachReceiver( const dova::WorldModel & world,
                                 const int max_pos_count,
                                 const std::function< void( const ReceiverRecord & ) > & build );

    //! adds the candidates toward one teammate
    void buildThroughPass( const dova::WorldModel & world,
                           const ReceiverRecord & receiver );

    //! the cycles the receiver needs to get to point
    static int receiverReachStep( const ReceiverRecord & receiver,
                                  const dova::Vector2D & point,
                                  const bool with_error );

    int fastestOpponentReachStep( const dova::WorldModel & world,
                                  const dova::Vector2D & first_point,
                                  const double & first_ball_speed,
                                  const dova::AngleDeg & ball_move_angle,
                                  const dova::Vector2D & receive_point,
                                  const int max_step,
                                  const dova::AbstractPlayerObject ** fastest ) const;

    static int opponentReachStep( const dova::WorldModel & world,
                                  const OpponentRecord & opponent,
                                  const dova::Vector2D & first_point,
                                  const dova::Vector2D & first_ball_vel,
                                  const dova::AngleDeg & ball_move_angle,
                                  const dova::Vector2D & receive_point,
                                  const int max_step );

    /*!
      \brief one kick, a kick sequence, or a hold when the receiver has not
      been seen for a while, with the pass message and NeckTPReceiver.
      \return false when the receiver is unknown or the kick sequence failed
     */
    static bool doPassKick( dova::PlayerAgent * agent,
                            const CooperativeAction::ConstPtr & pass );
    static void doSayPass( dova::PlayerAgent * agent,
                           const CooperativeAction & pass );
    static bool doTurnToFindReceiver( dova::PlayerAgent * agent,
                                      const CooperativeAction::ConstPtr & pass );
    static bool doKeepBall( dova::PlayerAgent * agent,
                            const CooperativeAction::ConstPtr & pass );
};

/*!
  \brief after a forced pass the ball; otherwise its receiver; otherwise a
  scan near their goal or the least recently seen teammate. It keeps the
  pass alive until it has run.
 */
class NeckTPReceiver
    : public dova::NeckAction {
private:
    CooperativeAction::ConstPtr M_pass;

public:
    explicit NeckTPReceiver( const CooperativeAction::ConstPtr & pass )
        : M_pass( pass )
    {}

    //! always true
    bool execute( dova::PlayerAgent * agent ) override;
    dova::NeckAction * clone() const override { return new NeckTPReceiver( M_pass ); }

    bool turnToReceiver( dova::PlayerAgent * agent );
};

//! the cycle after a forced pass's keep-ball kick: as after the pass kick's
class IntentionPassKickFindReceiverBT
    : public IntentionPassKickFindReceiver {
public:
    using IntentionPassKickFindReceiver::IntentionPassKickFindReceiver;
};

#endif
