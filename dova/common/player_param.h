// PlayerParam: the simulator's heterogeneous-player parameters, process-wide
#ifndef DOVA_COMMON_PLAYER_PARAM_H
#define DOVA_COMMON_PLAYER_PARAM_H

#include <dova/common/param_table.h>

#include <memory>
#include <string>

namespace dova {

// clang-format off
/*
  Every parameter once: X( type, member, accessor, default, flags ).
  The member is M_<member>, the name in the server's messages is <member>.
  Flags: NAMED (in the named message), SWITCH (named, written as a switch),
  POS (in the positional message, in this order).
*/
#define DOVA_PLAYER_PARAMS( X ) \
    X( int, player_types, playerTypes, 7, NAMED | POS ) \
    X( int, subs_max, subsMax, 3, NAMED | POS ) \
    X( int, pt_max, ptMax, 3, NAMED | POS ) \
    X( double, player_speed_max_delta_min, playerSpeedMaxDeltaMin, 0.0, NAMED | POS ) \
    X( double, player_speed_max_delta_max, playerSpeedMaxDeltaMax, 0.0, NAMED | POS ) \
    X( double, stamina_inc_max_delta_factor, staminaIncMaxDeltaFactor, 0.0, NAMED | POS ) \
    X( double, player_decay_delta_min, playerDecayDeltaMin, 0.0, NAMED | POS ) \
    X( double, player_decay_delta_max, playerDecayDeltaMax, 0.0, NAMED | POS ) \
    X( double, inertia_moment_delta_factor, inertiaMomentDeltaFactor, 25.0, NAMED | POS ) \
    X( double, dash_power_rate_delta_min, dashPowerRateDeltaMin, 0.0, NAMED | POS ) \
    X( double, dash_power_rate_delta_max, dashPowerRateDeltaMax, 0.0, NAMED | POS ) \
    X( double, player_size_delta_factor, playerSizeDeltaFactor, -100.0, NAMED | POS ) \
    X( double, kickable_margin_delta_min, kickableMarginDeltaMin, 0.0, NAMED | POS ) \
    X( double, kickable_margin_delta_max, kickableMarginDeltaMax, 0.2, NAMED | POS ) \
    X( double, kick_rand_delta_factor, kickRandDeltaFactor, 0.5, NAMED | POS ) \
    X( double, extra_stamina_delta_min, extraStaminaDeltaMin, 0.0, NAMED | POS ) \
    X( double, extra_stamina_delta_max, extraStaminaDeltaMax, 100.0, NAMED | POS ) \
    X( double, effort_max_delta_factor, effortMaxDeltaFactor, -0.002, NAMED | POS ) \
    X( double, effort_min_delta_factor, effortMinDeltaFactor, -0.002, NAMED | POS ) \
    X( bool, allow_mult_default_type, allowMultDefaultType, true, NAMED ) \
    X( int, random_seed, randomSeed, -1, NAMED ) \
    X( double, new_dash_power_rate_delta_min, newDashPowerRateDeltaMin, 0.0, NAMED ) \
    X( double, new_dash_power_rate_delta_max, newDashPowerRateDeltaMax, 0.002, NAMED ) \
    X( double, new_stamina_inc_max_delta_factor, newStaminaIncMaxDeltaFactor, -10000.0, NAMED ) \
    X( double, kick_power_rate_delta_min, kickPowerRateDeltaMin, 0.0, NAMED ) \
    X( double, kick_power_rate_delta_max, kickPowerRateDeltaMax, 0.0, NAMED ) \
    X( double, foul_detect_probability_delta_factor, foulDetectProbabilityDeltaFactor, 0.0, NAMED ) \
    X( double, catchable_area_l_stretch_min, catchableAreaLStretchMin, 1.0, NAMED ) \
    X( double, catchable_area_l_stretch_max, catchableAreaLStretchMax, 1.3, NAMED )
// clang-format on

class ParamMap;

namespace rcg {
struct PlayerParamRecord;
}

/*!
  \brief the simulator's heterogeneous-player parameters, process-wide.

  Built-in defaults until the server's "(player_param " message replaces
  them. The option map's entries point into this object, so it is never
  copied or moved.
*/
class PlayerParam {
private:
    std::unique_ptr< ParamMap > M_param_map;

    DOVA_PLAYER_PARAMS( DOVA_PARAM_MEMBER )

    PlayerParam();

    void createParamMap();
    bool parsePositional( const char * msg );

    // calls visit( name, member, flags ) on every parameter, in table order
    template < typename Self, typename Visitor >
    static void forEachParam( Self & self, Visitor && visit );

public:
    ~PlayerParam();
    PlayerParam( const PlayerParam & ) = delete;
    PlayerParam & operator=( const PlayerParam & ) = delete;

    static PlayerParam & instance()
    {
        static PlayerParam s_instance;
        return s_instance;
    }

    /*!
      \brief replace the members carried by a "(player_param " message.
      \param msg the whole message, NUL-terminated
      \param version the protocol version spoken: named pairs from 8 on,
             values by position below
      \return false when the message could not be read
    */
    bool parse( const char * msg,
                const double & version );

    //! back to the built-in defaults, as before any message (a process that starts over)
    void setDefaults();

    //! the record in the form of the server's message
    std::string toMessageString() const;

    //! the binary form of the game logs
    void toRecord( rcg::PlayerParamRecord & rec ) const;
    void fromRecord( const rcg::PlayerParamRecord & rec );

    DOVA_PLAYER_PARAMS( DOVA_PARAM_ACCESSOR )
};

}  // namespace dova

#endif
