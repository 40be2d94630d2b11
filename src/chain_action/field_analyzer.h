// FieldAnalyzer: the planner's estimators of the field situation
#ifndef CHAIN_ACTION_FIELD_ANALYZER_H
#define CHAIN_ACTION_FIELD_ANALYZER_H

#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>
#include <dova/geom/voronoi_diagram.h>

#include <vector>

namespace dova {
class AbstractPlayerObject;
class PlayerType;
class StaminaModel;
class WorldModel;
}  // namespace dova

class PassChecker;
class PredictState;

/*!
  \brief the planner's estimators of the field situation: goal, shot and
  pass tests, reach and kick estimates, and questions about places on the
  pitch. One process-wide instance holds Voronoi diagrams; the rest are
  static operations. Unreachable cycle counts are 1000.
 */
class FieldAnalyzer {
public:
    typedef std::vector< const dova::AbstractPlayerObject * > PlayerCont;

private:
    dova::VoronoiDiagram M_all_players_voronoi_diagram;
    dova::VoronoiDiagram M_teammates_voronoi_diagram;
    dova::VoronoiDiagram M_opponents_voronoi_diagram;  //!< with three fixed points

    FieldAnalyzer();

public:
    FieldAnalyzer( const FieldAnalyzer & ) = delete;
    FieldAnalyzer & operator=( const FieldAnalyzer & ) = delete;
    ~FieldAnalyzer();

    static FieldAnalyzer & instance();

    //! once per game time; it only remembers the time
    void update( const dova::WorldModel & wm );

    //! forgets the time of the last update and the diagrams (a process that starts over)
    void resetState();

    void updateVoronoiDiagram( const dova::WorldModel & wm );
    void writeDebugLog() const;

    const dova::VoronoiDiagram & allPlayersVoronoiDiagram() const { return M_all_players_voronoi_diagram; }
    const dova::VoronoiDiagram & teammatesVoronoiDiagram() const { return M_teammates_voronoi_diagram; }
    const dova::VoronoiDiagram & opponentsVoronoiDiagram() const { return M_opponents_voronoi_diagram; }

    // goals, shots and passes

    static dova::Vector2D theirFarGoalPost( const dova::Vector2D & pos );
    static dova::Vector2D theirNearGoalPost( const dova::Vector2D & pos );
    static dova::Vector2D ourFarGoalPost( const dova::Vector2D & pos );
    static dova::Vector2D ourNearGoalPost( const dova::Vector2D & pos );
    static double distanceToOurGoalPost( const dova::Vector2D & pos );
    static double distanceToTheirGoalPost( const dova::Vector2D & pos );

    /*!
      \brief whether a shot from point finds a direction into their goal
      clear enough of the opponents' reach (20 degrees strict, 15 not).
      False farther than 17 m from the goal centre.
     */
    static bool canShootFrom( const bool strict,
                              const dova::Vector2D & point,
                              const PlayerCont & opponents,
                              const int max_pos_count );

    /*!
      \brief whether a shot from point could find our goal past the players.
      Values <= 0 of the last three select 40, 12 and 40.
      \param max_angle out: the widest gap found (may be null)
     */
    static bool isShootOpenToOurGoal( const dova::Vector2D & point,
                                      const PlayerCont & players,
                                      const int max_pos_count,
                                      double * max_angle,
                                      const bool strict,
                                      double max_dist_to_post,
                                      double min_gap,
                                      double player_radius );

    //! whether the velocity points between our posts widened by margin
    static bool isBallMovingToOurGoal( const dova::Vector2D & ball_pos,
                                       const dova::Vector2D & ball_vel,
                                       const double & margin );

    // reach and kick estimates

    //! 1, 2 or 3 kicks for a first ball speed toward a direction
    static int estimateKickCount( const dova::WorldModel & wm,
                                  const dova::AbstractPlayerObject & kicker,
                                  const double & first_ball_speed,
                                  const dova::AngleDeg & kick_dir );

    //! how far the player may have moved since it was last seen, metres
    static double estimatePositionError( const dova::AbstractPlayerObject & player );

    static int estimateTurnCycles( const dova::PlayerType & type,
                                   const dova::AngleDeg & body,
                                   const double & speed,
                                   const double & distance,
                                   const dova::AngleDeg & target_dir,
                                   const double & tolerance,
                                   const bool back_dash );

    static int estimatePlayerReachCycles( const dova::AbstractPlayerObject & player,
                                          const dova::Vector2D & target_point,
                                          const double & tolerance,
                                          const double & extra_distance,
                                          const int body_count_thr,
                                          const int default_n_turn,
                                          const int start_cycle,
                                          const bool back_dash );

    /*!
      \brief cycles of turns and dashes the self needs to the point, from
      start_cycle on, up to cycle 29; 1000 beyond.
      \param stamina out: the stamina model on arrival (may be null)
     */
    static int estimateSelfReachCycles( const dova::WorldModel & wm,
                                        const dova::Vector2D & target_point,
                                        const double & tolerance,
                                        const int start_cycle,
                                        const bool save_recovery,
                                        dova::StaminaModel * stamina );

    static int predictBallInterceptCycle( const dova::WorldModel & wm,
                                          const int mode,
                                          const double target_x,
                                          const double target_y,
                                          const double first_ball_speed );

    static int estimateReachCyclesToBall( const dova::Vector2D & ball_pos,
                                          const dova::Vector2D & ball_vel,
                                          const dova::Vector2D & player_pos,
                                          const dova::Vector2D & player_vel,
                                          const int pos_count,
                                          const double radius,
                                          const double speed );

    static int estimateReachCyclesToPoint( const dova::Vector2D & point,
                                           const dova::AbstractPlayerObject & player );

    //! 10000 when not within 100 cycles
    static int estimateReachCyclesToBallPath( const dova::Vector2D & ball_pos,
                                              const dova::Vector2D & ball_vel,
                                              const dova::Vector2D & player_pos,
                                              const double radius,
                                              const double speed );

    //! count_thr -1: any count; at most sqrt(65535)
    static double getMinPlayerDistance( const dova::Vector2D & point,
                                        const PlayerCont & players,
                                        const int count_thr );

    // places on the pitch

    //! the sum of 1 / squared distance of the opponents and unknown players
    static double getCongestion( const dova::WorldModel & wm,
                                 const dova::Vector2D & point );

    //! the least crowded y at depth x, among those near the target
    static double findOpenLaneY( const dova::WorldModel & wm,
                                 const double & x,
                                 const dova::Vector2D & target );

    //! for the numbers 2, 3 and 6: whether the threat lies outside the zone
    static bool isOutOfMyZone( const dova::WorldModel & wm );

    static dova::Vector2D getLeastCongestedPoint( const dova::WorldModel & wm,
                                                  const double & dist );

    //! point brought back margin toward start from where start-point crosses the line
    static dova::Vector2D pullBackFromLine( const dova::Vector2D & start,
                                            const dova::Vector2D & point,
                                            const dova::Vector2D & line_end1,
                                            const dova::Vector2D & line_end2,
                                            const double margin );

    static const dova::AbstractPlayerObject * findTeammateInDirection( const dova::WorldModel & wm,
                                                                       const dova::Vector2D & from,
                                                                       const dova::Vector2D & to );
    static const dova::AbstractPlayerObject * findTeammateTowardOurGoal( const dova::WorldModel & wm,
                                                                         const dova::Vector2D & from );
};

/*!
  \brief how many of our players of the state the checker lets the holder
  pass to where they stand, stopping at max_count (negative: all).
 */
int get_pass_count( const PredictState & state,
                    const PassChecker & checker,
                    const int max_count,
                    const double first_ball_speed );

//! the ball after cycles, kept on the pitch margin inside its edges
dova::Vector2D getBoundPredictBallPos( const dova::WorldModel & wm,
                                       const int cycles,
                                       const double margin );

#endif
