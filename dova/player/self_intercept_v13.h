// SelfInterceptV13: the self's ways to bring the ball under control, turns then dashes
#ifndef DOVA_PLAYER_SELF_INTERCEPT_V13_H
#define DOVA_PLAYER_SELF_INTERCEPT_V13_H

#include <dova/common/stamina_model.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {

class PlayerType;
class ServerParam;
struct InterceptWorld;

/*!
  \brief one way for the self to bring the ball under control: turns,
  then dashes, and where that leaves the self.
*/
struct InterceptSolution {
    enum Mode {
        ModeNormal = 0,
        ModeExhausted = 100,  //!< the plan drains stamina below the recovery threshold
    };

    bool valid = false;
    int mode = ModeExhausted;
    int turn_count = 10000;  //!< a solution without dash has 1: one cycle of waiting or turning
    int dash_count = 10000;
    double dash_power = 100000.0;  //!< signed power of the first dash
    double dash_dir = 0.0;  //!< relative to the body after the turns
    Vector2D end_pos = Vector2D( -10000.0, 0.0 );
    double end_ball_dist = 10000000.0;
    double end_stamina = 0.0;

    InterceptSolution() = default;

    InterceptSolution( const int mode_,
                       const int turn_count_,
                       const int dash_count_,
                       const double & dash_power_,
                       const double & dash_dir_,
                       const Vector2D & end_pos_,
                       const double & end_ball_dist_,
                       const double & end_stamina_ )
        : valid( true ),
          mode( mode_ ),
          turn_count( turn_count_ ),
          dash_count( dash_count_ ),
          dash_power( dash_power_ ),
          dash_dir( dash_dir_ ),
          end_pos( end_pos_ ),
          end_ball_dist( end_ball_dist_ ),
          end_stamina( end_stamina_ )
    {}

    int reachCycle() const { return turn_count + dash_count; }

    //! the table's order: earlier first, then fewer turns
    bool operator<( const InterceptSolution & other ) const
    {
        const int a = reachCycle();
        const int b = other.reachCycle();
        return a < b || ( a == b && turn_count < other.turn_count );
    }
};

/*!
  \brief the self's ways to the ball for every horizon up to a maximum:
  the next cycle (no dash or one dash in some direction), 2 to 5 cycles
  (turns and dashes, sideways dashes) and from 6 on (turns and full
  dashes, or the ball's rest point).

  Lives for one prediction. The candidate lists are shared scratch space,
  so the computation is not reentrant.
*/
class SelfInterceptV13 {
private:
    const InterceptWorld & M_world;
    const std::vector< Vector2D > & M_ball_cache;

    SelfInterceptV13( const SelfInterceptV13 & ) = delete;
    SelfInterceptV13 & operator=( const SelfInterceptV13 & ) = delete;

public:
    SelfInterceptV13( const InterceptWorld & world,
                      const std::vector< Vector2D > & ball_cache )
        : M_world( world ),
          M_ball_cache( ball_cache )
    {}

    //! appends every solution found up to max_cycle and sorts the list
    void computeSolutions( const int max_cycle,
                           std::vector< InterceptSolution > & solutions ) const;

private:
    // shared rules
    const PlayerType & type() const;
    Vector2D selfInertiaPoint( const int n ) const;
    Vector2D ballNext() const;
    bool catchableAt( const Vector2D & ball_point,
                      const double & box_x,
                      const double & box_y ) const;
    double controlArea( const Vector2D & ball_point,
                        const double & box_x,
                        const double & box_y ) const;
    double recoveryThreshold() const;
    int modeByStamina( const StaminaModel & model ) const;
    int modeByRecovery( const StaminaModel & model ) const;

    // first cycle
    void addFirstCycleSolutions( std::vector< InterceptSolution > & solutions ) const;
    bool solveWithoutDash( std::vector< InterceptSolution > & solutions ) const;
    void solveWithOneDash( std::vector< InterceptSolution > & solutions ) const;
    bool fitOneDash( const double & dash_angle,
                     const Vector2D & forward_accel,
                     const Vector2D & back_accel,
                     const double & control_area,
                     InterceptSolution & solution ) const;
    double oneDashFitPower( const Vector2D & ball_rel,
                            const Vector2D & forward_accel,
                            const Vector2D & back_accel,
                            const double & rate,
                            const double & back_rate ) const;

    // 2 to 5 cycles
    void addNearSolutions( const int max_cycle,
                           const bool save_recovery,
                           std::vector< InterceptSolution > & solutions ) const;
    void nearTurnAndDash( const int cycle,
                          const Vector2D & ball_pos,
                          const double & control_area,
                          const bool save_recovery,
                          const bool back_dash,
                          const double & turn_margin_dist,
                          std::vector< InterceptSolution > & candidates ) const;
    int nearTurnCount( const int cycle,
                       const Vector2D & ball_pos,
                       const bool back_dash,
                       const double & turn_margin_dist,
                       double & dash_angle ) const;
    void nearDashRun( const int cycle,
                      const int n_turn,
                      const Vector2D & ball_pos,
                      const double & dash_angle,
                      const double & control_area,
                      const bool save_recovery,
                      const bool back_dash,
                      std::vector< InterceptSolution > & candidates ) const;
    void nearSideDash( const int cycle,
                       const Vector2D & ball_pos,
                       const double & control_area,
                       const bool save_recovery,
                       std::vector< InterceptSolution > & candidates ) const;
    int sideDashRun( const int cycle,
                     const Vector2D & ball_pos,
                     const double & control_area,
                     const bool save_recovery,
                     const double & dir,
                     Vector2D & pos,
                     Vector2D & vel,
                     StaminaModel & stamina,
                     double & first_power ) const;

    // 6 cycles and more
    void addFarSolutions( const int max_cycle,
                          const bool save_recovery,
                          std::vector< InterceptSolution > & solutions ) const;
    bool farTurnAndDash( const int cycle,
                         const Vector2D & ball_pos,
                         const double & control_area,
                         const bool save_recovery,
                         std::vector< InterceptSolution > & solutions ) const;
    int farTurnCount( const int cycle,
                      const Vector2D & ball_pos,
                      const double & control_area,
                      double & dash_angle,
                      bool & back_dash ) const;
    bool backDashAllowed( const int cycle,
                          const double & angle_diff ) const;
    bool farDashRun( const int n_turn,
                     const int n_dash,
                     const Vector2D & ball_pos,
                     const double & control_area,
                     const bool save_recovery,
                     const double & dash_angle,
                     const bool back_dash,
                     std::vector< InterceptSolution > & solutions ) const;
    void addFinalPointSolution( const int max_cycle,
                                std::vector< InterceptSolution > & solutions ) const;
};

}  // namespace dova

#endif
