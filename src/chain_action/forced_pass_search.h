// ForcedPassSearch: the records, candidate search and kick the forced through, direct and lead passes share
#ifndef CHAIN_ACTION_FORCED_PASS_SEARCH_H
#define CHAIN_ACTION_FORCED_PASS_SEARCH_H

#include "chain_action/cooperative_action.h"
#include "chain_action/through_pass_generator.h"

#include <dova/action/soccer_behavior.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <functional>
#include <map>
#include <vector>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief the frame of a forced pass that makes its own candidates toward
  each teammate that qualifies, scores them and kicks the best one; what
  differs is how the candidates toward one receiver are made and how the
  best one is kicked. The records, the reach estimate and the say step are
  public so that other forced passes can build on them.
 */
class ForcedPassSearch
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

    //! the kick of the chosen candidate: true when a kick was registered
    typedef bool ( *PassKick )( dova::PlayerAgent * agent,
                                const CooperativeAction::ConstPtr & pass );

protected:
    std::vector< OpponentRecord > M_opponents;
    CandidateMap M_candidates;

    /*!
      \brief nothing while the clock is stopped or in penalty kicks; else the
      candidates afresh by build toward every receiver seen within
      max_pos_count cycles, and the best one above the minimum score kicked
      \return true when a kick was registered
     */
    bool searchAndKick( dova::PlayerAgent * agent,
                        const int max_pos_count,
                        const std::function< void( const dova::WorldModel &, const ReceiverRecord & ) > & build,
                        const PassKick kick );

    /*!
      \brief adds the final pass from the ball to receive_point at
      first_speed, ball_step cycles on its way after the kicks, unless an
      opponent gets to the ball before it arrives; scored by its product
     */
    void addSafePass( const dova::WorldModel & world,
                      const ReceiverRecord & receiver,
                      const dova::Vector2D & receive_point,
                      const double first_speed,
                      const int ball_step,
                      const char * description );

public:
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

    int fastestOpponentReachStep( const dova::WorldModel & world,
                                  const dova::Vector2D & first_point,
                                  const double & first_ball_speed,
                                  const dova::AngleDeg & ball_move_angle,
                                  const dova::Vector2D & receive_point,
                                  const int max_step,
                                  const dova::AbstractPlayerObject ** fastest ) const;

    //! the pass message to the pass's receiver
    static void doSayPass( dova::PlayerAgent * agent,
                           const CooperativeAction & pass );
};

#endif
