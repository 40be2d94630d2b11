// PlayerType: one heterogeneous player type and the values derived from it
#ifndef DOVA_COMMON_PLAYER_TYPE_H
#define DOVA_COMMON_PLAYER_TYPE_H

#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace dova {

namespace rcg {
struct PlayerTypeRecord;
}

/*!
  \brief one heterogeneous player type: the announced values and what the
  decision code derives from them again and again.

  The derived values, the dash distance table among them, are computed
  once when the type is built.
*/
class PlayerType {
private:
    int M_id;  //!< 0 the default type, -1 when a message's id was unreadable

    double M_player_speed_max;
    double M_stamina_inc_max;
    double M_player_decay;
    double M_inertia_moment;
    double M_dash_power_rate;
    double M_player_size;
    double M_kickable_margin;
    double M_kick_rand;
    double M_extra_stamina;
    double M_effort_max;
    double M_effort_min;
    double M_kick_power_rate;
    double M_foul_detect_probability;
    double M_catchable_area_l_stretch;

    // derived
    double M_kickable_area;
    double M_reliable_catchable_dist;
    double M_max_catchable_dist;
    double M_real_speed_max;
    double M_player_speed_max2;
    double M_real_speed_max2;
    int M_cycles_to_reach_max_speed;  //!< -1: not within the table
    std::vector< double > M_dash_distance_table;  //!< distance after i + 1 dashes

    void parseNamed( const char * msg );
    void parsePositional( const char * msg );

public:
    //! the default type (id 0) from the current server parameters
    PlayerType();

    /*!
      \brief a type from a "(player_type " message; what the message does
      not give keeps the server parameters' values.
      \param msg the whole message, NUL-terminated
      \param version named items from 8 on, values by position below
    */
    PlayerType( const char * msg,
                const double & version );

    /*!
      \brief a type from a game log's binary record: the default type's
      values, then the record's; three later values only when present.
    */
    explicit PlayerType( const rcg::PlayerTypeRecord & rec );

    //! the binary form of the game logs
    void toRecord( rcg::PlayerTypeRecord & rec ) const;

    void initFromServerParam();
    void computeDerivedValues();

    //! the names of the values a message announces, in the order of the
    //! positional message
    static const std::vector< const char * > & valueNames();

    std::ostream & print( std::ostream & os ) const;
    std::string toMessageString() const;

    int id() const { return M_id; }

    double playerSpeedMax() const { return M_player_speed_max; }
    double staminaIncMax() const { return M_stamina_inc_max; }
    double playerDecay() const { return M_player_decay; }
    double inertiaMoment() const { return M_inertia_moment; }
    double dashPowerRate() const { return M_dash_power_rate; }
    double playerSize() const { return M_player_size; }
    double kickableMargin() const { return M_kickable_margin; }
    double kickRand() const { return M_kick_rand; }
    double extraStamina() const { return M_extra_stamina; }
    double effortMax() const { return M_effort_max; }
    double effortMin() const { return M_effort_min; }
    double kickPowerRate() const { return M_kick_power_rate; }
    double foulDetectProbability() const { return M_foul_detect_probability; }
    double catchableAreaLStretch() const { return M_catchable_area_l_stretch; }

    double kickableArea() const { return M_kickable_area; }
    double maxCatchableDist() const { return M_max_catchable_dist; }
    double realSpeedMax() const { return M_real_speed_max; }
    double playerSpeedMax2() const { return M_player_speed_max2; }
    double realSpeedMax2() const { return M_real_speed_max2; }
    int cyclesToReachMaxSpeed() const { return M_cycles_to_reach_max_speed; }
    const std::vector< double > & dashDistanceTable() const { return M_dash_distance_table; }

    //! the share of kick power that reaches a ball at that distance and
    //! direction relative to the body
    double kickRate( const double & ball_dist,
                     const double & dir_diff ) const
    {
        return M_kick_power_rate
               * ( 1.0
                   - 0.25 * std::fabs( dir_diff ) / 180.0
                   - 0.25 * ( ball_dist - ServerParam::instance().ballSize() - M_player_size )
                         / M_kickable_margin );
    }

    //! the acceleration rate of a dash in that direction relative to the body
    double dashRate( const double & effort,
                     const double & dir ) const
    {
        return effort * M_dash_power_rate * ServerParam::instance().dashDirectionRate( dir );
    }

    //! the dash power that keeps a player at its maximum speed
    double dashPowerForMaxSpeed( const double & effort ) const;

    //! the number of full-power dashes from rest needed to cover dist
    int dashCyclesForDistance( const double & dist ) const
    {
        if ( dist <= 0.001 )
        {
            return 0;
        }

        const std::vector< double >::const_iterator it
            = std::lower_bound( M_dash_distance_table.begin(),
                                M_dash_distance_table.end(),
                                dist - 0.001 );
        if ( it != M_dash_distance_table.end() )
        {
            return static_cast< int >( it - M_dash_distance_table.begin() ) + 1;
        }

        const double n = static_cast< double >( M_dash_distance_table.size() )
                         + std::ceil( ( dist - M_dash_distance_table.back() ) / M_real_speed_max );
        // no speed (or a senseless one) or an absurd distance: out of
        // reach, never an int overflow
        return ( n >= 0.0 && n < static_cast< double >( std::numeric_limits< int >::max() )
                     ? static_cast< int >( n )
                     : std::numeric_limits< int >::max() );
    }

    int dashCyclesToMaxSpeed( const double & dash_power ) const;

    /*!
      \brief shorten an acceleration so that the resulting speed does not
      exceed player_speed_max.
      \return true when accel_mag was changed
    */
    bool limitAccelToMaxSpeed( const Vector2D & vel,
                               const AngleDeg & accel_dir,
                               double & accel_mag ) const;

    //! the same on an acceleration vector
    bool normalizeAccel( const Vector2D & vel,
                         Vector2D & accel ) const;

    //! the distance of a sure catch; 0 when the server's catch_probability
    //! is below 1
    double reliableCatchableDist() const;

    //! the largest distance at which a catch succeeds with probability prob
    double reliableCatchableDist( double prob ) const;

    double getCatchProbability( double dist ) const;

    /*!
      \brief the probability that a catch takes the ball, by the server's
      rule: the catch area (its length stretched by the type) turned to dir
      must hold the ball.
      \param ball_rel the ball relative to the self, the body facing +x
      \param dir the catch direction relative to the body, as the server
             bounds it (ServerParam::catchDirection)
    */
    double catchProbabilityFor( const Vector2D & ball_rel,
                                const double dir ) const;

    /*!
      \brief the catch direction relative to the body, bounded as the server
      bounds it, that best takes a ball at ball_rel: toward the ball turned
      by the catch area's diagonal, the other way when the bounds leave the
      ball outside.
    */
    double catchDirFor( const Vector2D & ball_rel ) const;

    //! n cycles without dashing, on caller-owned values
    void staminaAfterWaits( const ServerParam & param,
                            const int n,
                            double & stamina,
                            double & effort,
                            const double & recovery ) const;

    void staminaAfterDash( const ServerParam & param,
                           const double & dash_power,
                           double & stamina,
                           double & effort,
                           double & recovery ) const;

    //! how many dashes keep the stamina above the recovery threshold
    int dashCyclesKeepingRecovery( const double & dash_power,
                                   const double & stamina,
                                   const double & recovery ) const;

    void staminaAfterDashes( const ServerParam & param,
                             const double & dash_power,
                             const int n,
                             double & stamina,
                             double & effort,
                             double & recovery ) const;
};

/*!
  \brief the process-wide set of announced player types by id, with the
  type to assume for a player whose type is unknown.
*/
class PlayerTypeSet {
private:
    std::map< int, PlayerType > M_player_types;
    PlayerType M_default_type;

    PlayerTypeSet();

public:
    PlayerTypeSet( const PlayerTypeSet & ) = delete;
    PlayerTypeSet & operator=( const PlayerTypeSet & ) = delete;

    static PlayerTypeSet & instance()
    {
        static PlayerTypeSet s_instance;
        return s_instance;
    }

    /*!
      \brief the type of that id; -1 gives the default type.
      \return null for an id the set does not hold
    */
    const PlayerType * get( const int id ) const;

    void insert( const PlayerType & type );

    //! rebuild the default type (id 0) from the current server parameters
    void rebuildDefaultType();

    void setFastestAsDefault();

    //! drops every type and rebuilds the default one, as before any message (a process that starts over)
    void clear();

    std::ostream & print( std::ostream & os ) const;
};

}  // namespace dova

#endif
