// KickTable: the process-wide planner of sequences of up to three kicks
#ifndef DOVA_ACTION_KICK_TABLE_H
#define DOVA_ACTION_KICK_TABLE_H

#include <dova/common/game_time.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <array>
#include <string>
#include <vector>

namespace dova {

class PlayerType;
class WorldModel;

/*!
  \brief the process-wide planner of sequences of up to three kicks.

  For one player geometry it keeps 35 ball states on three rings around the
  kicker and, for each of 72 kick directions relative to the body, the best
  two-kick paths between them. The tables are built once per parameter set;
  the planner then walks one direction's paths every cycle.
 */
class KickTable {
public:
    //! state and sequence flag bits
    enum Flag {
        OPP_DASH_TACKLE = 0x0001,
        OPP_DASH_REACH = 0x0002,
        OPP_TACKLE = 0x0004,
        OPP_KICKABLE = 0x0008,
        SELF_COLLIDE = 0x0010,
        RELEASE_BLOCKED = 0x0020,
        RELEASE_RISK = 0x0040,
        OFF_PITCH = 0x0080,
        KICK_MISS_POSSIBILITY = 0x0100,
    };

    static constexpr int NUM_STATE = 35;
    static constexpr int DEST_DIR_DIVS = 72;
    static constexpr int MAX_TABLE_SIZE = 256;
    static constexpr int MAX_PATHS = NUM_STATE * NUM_STATE;

    //! one ball position around the kicker
    struct State {
        int index;
        double dist;
        Vector2D pos;  //!< body coordinates in the state list, pitch coordinates per cycle
        double kick_rate;
        int flag;

        State()
            : index( -1 ),
              dist( 0.0 ),
              pos( 0.0, 0.0 ),
              kick_rate( 0.0 ),
              flag( 0xffff )
        {}

        State( const int i,
               const double d,
               const Vector2D & p,
               const double rate )
            : index( i ),
              dist( d ),
              pos( p ),
              kick_rate( rate ),
              flag( 0 )
        {}
    };

    //! one two-kick path of a direction table
    struct Path {
        int origin;
        int dest;
        double max_speed;
        double power;

        Path()
            : origin( 0 ),
              dest( 0 ),
              max_speed( 0.0 ),
              power( 0.0 )
        {}

        Path( const int o,
              const int d,
              const double speed,
              const double pow )
            : origin( o ),
              dest( d ),
              max_speed( speed ),
              power( pow )
        {}
    };

    //! one planned kick sequence
    struct Sequence {
        int flag;
        std::vector< Vector2D > pos_list;  //!< the ball one cycle after each kick
        double speed;
        double power;
        double score;

        Sequence()
            : flag( 0 ),
              speed( 0.0 ),
              power( 10000.0 ),
              score( 0.0 )
        {}
    };

    typedef std::vector< Path > Table;

private:
    double M_player_size;
    double M_kickable_margin;
    double M_ball_size;
    //! built for parameters under which no kick moves the ball: every table empty
    bool M_powerless;

    std::vector< State > M_state_list;
    std::array< Table, DEST_DIR_DIVS > M_tables;

    State M_current_state;
    std::array< std::vector< State >, 2 > M_next_states;
    std::vector< Sequence > M_candidates;

    GameTime M_update_time;  //!< the game time of the last state update

    KickTable();

public:
    KickTable( const KickTable & ) = delete;
    KickTable & operator=( const KickTable & ) = delete;

    static KickTable & instance();

    /*!
      \brief builds the states and the 72 direction tables for the default
      player type of the current server parameters. Where no kick moves the
      ball (a largest power or kick power rate of 0 or below) the tables
      stay empty, after one line on the error stream.
      \return true when the tables are built or already fit the parameters
     */
    bool createTables();

    //! fills one direction table, best paths first
    void createTable( const double angle,
                      Table & table );

    /*!
      \brief the largest change of the ball's velocity one kick at
      kick_rate gives: within [0, ball_accel_max], 0 when the kick rate or
      the largest power is not above 0.
     */
    static double maxKickAccel( const double kick_rate );

    /*!
      \brief the fastest ball velocity in dir that one kick can give a ball
      moving with ball_vel; (0, 0) when no kick sends it that way.
     */
    static Vector2D maxOneKickVelocity( const AngleDeg & dir,
                                        const double kick_rate,
                                        const Vector2D & ball_vel );

    //! as maxOneKickVelocity, but where no kick sends the ball in dir, the kick that brakes it most
    static Vector2D maxOneKickVelocityOrBrake( const AngleDeg & dir,
                                               const double kick_rate,
                                               const Vector2D & ball_vel );

    //! loads the tables from a file; false (tables untouched) on any error
    bool read( const std::string & file_path );

    //! false when the file cannot be written completely
    bool write( const std::string & file_path ) const;

    /*!
      \brief plans up to max_step kicks that send the ball toward target at
      first_speed; no plan (false, result untouched) when the self's kick
      cannot move the ball.
      \param allowable_speed the lowest speed a single kick may give and
             still count as acceptable
      \return true when the best sequence (in result) reaches first_speed
     */
    bool simulate( const WorldModel & world,
                   const Vector2D & target,
                   const double first_speed,
                   const double allowable_speed,
                   const int max_step,
                   Sequence & result );

    //! the current state and the next-cycle states, once per game time
    void updateState( const WorldModel & world );

    //! back to a table never built, with no state and no planning (a process that starts over)
    void resetState();

    //! scores the candidates of the last planning
    void evaluate( const double first_speed,
                   const double allowable_speed );

    double playerSize() const { return M_player_size; }
    double kickableMargin() const { return M_kickable_margin; }
    double ballSize() const { return M_ball_size; }

    const std::vector< State > & stateList() const { return M_state_list; }
    const Table & table( const int k ) const { return M_tables[k]; }
    const State & currentState() const { return M_current_state; }
    const std::vector< State > & nextStates( const int c ) const { return M_next_states[c]; }
    const std::vector< Sequence > & candidates() const { return M_candidates; }

private:
    void makeStates( const PlayerType & player_type );

    void refreshStates( const WorldModel & world );

    void checkOpponentsAt( State & state ) const;

    void checkSelfCollision( const WorldModel & world,
                             const Vector2D & target,
                             const double first_speed );

    void checkRelease( const Vector2D & target,
                       const double first_speed );

    void checkReleaseAt( const Vector2D & target,
                         const double first_speed,
                         const int n_cycle,
                         State & state ) const;

    void planOneKick( const WorldModel & world,
                      const Vector2D & target,
                      const double first_speed );

    void planTwoKicks( const WorldModel & world,
                       const Vector2D & target,
                       const double first_speed );

    void planThreeKicks( const WorldModel & world,
                         const Vector2D & target,
                         const double first_speed );
};

//! ring radii of the states for a player type
double near_ring_radius( const PlayerType & player_type );
double middle_ring_radius( const PlayerType & player_type );
double far_ring_radius( const PlayerType & player_type );

}  // namespace dova

#endif
