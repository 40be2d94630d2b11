// PlayerParam: the simulator's heterogeneous-player parameters, process-wide
#ifndef DOVA_COMMON_PLAYER_PARAM_H
#define DOVA_COMMON_PLAYER_PARAM_H

#include <memory>
#include <string>

namespace dova {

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

    int M_player_types;
    int M_subs_max;
    int M_pt_max;
    bool M_allow_mult_default_type;
    double M_player_speed_max_delta_min;
    double M_player_speed_max_delta_max;
    double M_stamina_inc_max_delta_factor;
    double M_player_decay_delta_min;
    double M_player_decay_delta_max;
    double M_inertia_moment_delta_factor;
    double M_dash_power_rate_delta_min;
    double M_dash_power_rate_delta_max;
    double M_player_size_delta_factor;
    double M_kickable_margin_delta_min;
    double M_kickable_margin_delta_max;
    double M_kick_rand_delta_factor;
    double M_extra_stamina_delta_min;
    double M_extra_stamina_delta_max;
    double M_effort_max_delta_factor;
    double M_effort_min_delta_factor;
    int M_random_seed;
    double M_new_dash_power_rate_delta_min;
    double M_new_dash_power_rate_delta_max;
    double M_new_stamina_inc_max_delta_factor;
    double M_kick_power_rate_delta_min;
    double M_kick_power_rate_delta_max;
    double M_foul_detect_probability_delta_factor;
    double M_catchable_area_l_stretch_min;
    double M_catchable_area_l_stretch_max;

    PlayerParam();

    void setDefaults();
    void createParamMap();
    bool parsePositional( const char * msg );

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

    //! the record in the form of the server's message
    std::string toMessageString() const;

    //! the binary form of the game logs
    void toRecord( rcg::PlayerParamRecord & rec ) const;
    void fromRecord( const rcg::PlayerParamRecord & rec );

    int playerTypes() const { return M_player_types; }
    int subsMax() const { return M_subs_max; }
    int ptMax() const { return M_pt_max; }
    bool allowMultDefaultType() const { return M_allow_mult_default_type; }
    double playerSpeedMaxDeltaMin() const { return M_player_speed_max_delta_min; }
    double playerSpeedMaxDeltaMax() const { return M_player_speed_max_delta_max; }
    double staminaIncMaxDeltaFactor() const { return M_stamina_inc_max_delta_factor; }
    double playerDecayDeltaMin() const { return M_player_decay_delta_min; }
    double playerDecayDeltaMax() const { return M_player_decay_delta_max; }
    double inertiaMomentDeltaFactor() const { return M_inertia_moment_delta_factor; }
    double dashPowerRateDeltaMin() const { return M_dash_power_rate_delta_min; }
    double dashPowerRateDeltaMax() const { return M_dash_power_rate_delta_max; }
    double playerSizeDeltaFactor() const { return M_player_size_delta_factor; }
    double kickableMarginDeltaMin() const { return M_kickable_margin_delta_min; }
    double kickableMarginDeltaMax() const { return M_kickable_margin_delta_max; }
    double kickRandDeltaFactor() const { return M_kick_rand_delta_factor; }
    double extraStaminaDeltaMin() const { return M_extra_stamina_delta_min; }
    double extraStaminaDeltaMax() const { return M_extra_stamina_delta_max; }
    double effortMaxDeltaFactor() const { return M_effort_max_delta_factor; }
    double effortMinDeltaFactor() const { return M_effort_min_delta_factor; }
    int randomSeed() const { return M_random_seed; }
    double newDashPowerRateDeltaMin() const { return M_new_dash_power_rate_delta_min; }
    double newDashPowerRateDeltaMax() const { return M_new_dash_power_rate_delta_max; }
    double newStaminaIncMaxDeltaFactor() const { return M_new_stamina_inc_max_delta_factor; }
    double kickPowerRateDeltaMin() const { return M_kick_power_rate_delta_min; }
    double kickPowerRateDeltaMax() const { return M_kick_power_rate_delta_max; }
    double foulDetectProbabilityDeltaFactor() const { return M_foul_detect_probability_delta_factor; }
    double catchableAreaLStretchMin() const { return M_catchable_area_l_stretch_min; }
    double catchableAreaLStretchMax() const { return M_catchable_area_l_stretch_max; }
};

}  // namespace dova

#endif
