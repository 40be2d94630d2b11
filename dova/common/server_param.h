// ServerParam: the simulator's parameters, process-wide
#ifndef DOVA_COMMON_SERVER_PARAM_H
#define DOVA_COMMON_SERVER_PARAM_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace dova {

class ParamMap;

namespace rcg {
struct ServerParamRecord;
}

/*!
  \brief the simulator's parameters, process-wide.

  Built-in defaults until the server's "(server_param " message replaces
  them member by member. The option map's entries point into this object,
  so it is never copied or moved.
*/
class ServerParam {
public:
    // pitch geometry, fixed by the simulator and never sent
    static constexpr double pitchLength() { return 105.0; }
    static constexpr double pitchWidth() { return 68.0; }
    static constexpr double pitchHalfLength() { return 52.5; }
    static constexpr double pitchHalfWidth() { return 34.0; }
    static constexpr double penaltyAreaLength() { return 16.5; }
    static constexpr double penaltyAreaWidth() { return 40.32; }
    static constexpr double penaltyAreaHalfWidth() { return 20.16; }

private:
    std::unique_ptr< ParamMap > M_param_map;

    double M_goal_width;
    double M_inertia_moment;
    double M_player_size;
    double M_player_decay;
    double M_player_rand;
    double M_player_weight;
    double M_player_speed_max;
    double M_player_accel_max;
    double M_stamina_max;
    double M_stamina_inc_max;
    double M_recover_init;
    double M_recover_dec_thr;
    double M_recover_min;
    double M_recover_dec;
    double M_effort_init;
    double M_effort_dec_thr;
    double M_effort_min;
    double M_effort_dec;
    double M_effort_inc_thr;
    double M_effort_inc;
    double M_kick_rand;
    bool M_team_actuator_noise;
    double M_prand_factor_l;
    double M_prand_factor_r;
    double M_kick_rand_factor_l;
    double M_kick_rand_factor_r;
    double M_ball_size;
    double M_ball_decay;
    double M_ball_rand;
    double M_ball_weight;
    double M_ball_speed_max;
    double M_ball_accel_max;
    double M_dash_power_rate;
    double M_kick_power_rate;
    double M_kickable_margin;
    double M_control_radius;
    double M_control_radius_width;
    double M_maxpower;
    double M_minpower;
    double M_maxmoment;
    double M_minmoment;
    double M_maxneckmoment;
    double M_minneckmoment;
    double M_maxneckang;
    double M_minneckang;
    double M_visible_angle;
    double M_visible_distance;
    double M_wind_dir;
    double M_wind_force;
    double M_wind_ang;
    double M_wind_rand;
    double M_kickable_area;
    double M_catchable_area_l;
    double M_catchable_area_w;
    double M_catch_probability;
    int M_goalie_max_moves;
    double M_ckick_margin;
    double M_offside_active_area_size;
    bool M_wind_none;
    bool M_wind_random;
    int M_say_coach_cnt_max;
    int M_say_coach_msg_size;
    int M_clang_win_size;
    int M_clang_define_win;
    int M_clang_meta_win;
    int M_clang_advice_win;
    int M_clang_info_win;
    int M_clang_mess_delay;
    int M_clang_mess_per_cycle;
    int M_half_time;
    int M_simulator_step;
    int M_send_step;
    int M_recv_step;
    int M_sense_body_step;
    int M_positional_int;
    int M_say_msg_size;
    int M_hear_max;
    int M_hear_inc;
    int M_hear_decay;
    int M_catch_ban_cycle;
    int M_slow_down_factor;
    bool M_use_offside;
    bool M_forbid_kick_off_offside;
    double M_offside_kick_margin;
    double M_audio_cut_dist;
    double M_quantize_step;
    double M_quantize_step_l;
    double M_positional_real_1;
    double M_positional_real_2;
    double M_positional_real_3;
    double M_positional_real_4;
    double M_positional_real_5;
    double M_positional_real_6;
    double M_positional_real_7;
    bool M_coach;
    bool M_coach_w_referee;
    bool M_old_coach_hear;
    double M_slowness_on_top_for_left_team;
    double M_slowness_on_top_for_right_team;
    int M_start_goal_l;
    int M_start_goal_r;
    bool M_fullstate_l;
    bool M_fullstate_r;
    int M_drop_ball_time;
    bool M_synch_mode;
    int M_synch_offset;
    int M_synch_micro_sleep;
    int M_point_to_ban;
    int M_point_to_duration;
    int M_port;
    int M_coach_port;
    int M_olcoach_port;
    bool M_verbose;
    int M_send_vi_step;
    std::string M_replay;
    std::string M_landmark_file;
    bool M_send_comms;
    bool M_text_logging;
    bool M_game_logging;
    int M_game_log_version;
    std::string M_text_log_dir;
    std::string M_game_log_dir;
    std::string M_text_log_fixed_name;
    std::string M_game_log_fixed_name;
    bool M_text_log_fixed;
    bool M_game_log_fixed;
    bool M_text_log_dated;
    bool M_game_log_dated;
    std::string M_log_date_format;
    bool M_log_times;
    bool M_record_messages;
    int M_text_log_compression;
    int M_game_log_compression;
    bool M_profile;
    double M_tackle_dist;
    double M_tackle_back_dist;
    double M_tackle_width;
    double M_tackle_exponent;
    int M_tackle_cycles;
    double M_tackle_power_rate;
    int M_freeform_wait_period;
    int M_freeform_send_period;
    bool M_free_kick_faults;
    bool M_back_passes;
    bool M_proper_goal_kicks;
    double M_stopped_ball_vel;
    int M_max_goal_kicks;
    int M_clang_del_win;
    int M_clang_rule_win;
    bool M_auto_mode;
    int M_kick_off_wait;
    int M_connect_wait;
    int M_game_over_wait;
    std::string M_team_l_start;
    std::string M_team_r_start;
    bool M_keepaway;
    double M_keepaway_length;
    double M_keepaway_width;
    bool M_keepaway_logging;
    std::string M_keepaway_log_dir;
    std::string M_keepaway_log_fixed_name;
    bool M_keepaway_log_fixed;
    bool M_keepaway_log_dated;
    int M_keepaway_start;
    int M_nr_normal_halfs;
    int M_nr_extra_halfs;
    bool M_penalty_shoot_outs;
    int M_pen_before_setup_wait;
    int M_pen_setup_wait;
    int M_pen_ready_wait;
    int M_pen_taken_wait;
    int M_pen_nr_kicks;
    int M_pen_max_extra_kicks;
    double M_pen_dist_x;
    bool M_pen_random_winner;
    bool M_pen_allow_mult_kicks;
    double M_pen_max_goalie_dist_x;
    bool M_pen_coach_moves_players;
    std::string M_module_dir;
    double M_ball_stuck_area;
    std::string M_coach_msg_file;
    double M_max_tackle_power;
    double M_max_back_tackle_power;
    double M_player_speed_max_min;
    double M_extra_stamina;
    int M_synch_see_offset;
    int M_extra_half_time;
    double M_stamina_capacity;
    double M_max_dash_angle;
    double M_min_dash_angle;
    double M_dash_angle_step;
    double M_side_dash_rate;
    double M_back_dash_rate;
    double M_max_dash_power;
    double M_min_dash_power;
    double M_tackle_rand_factor;
    double M_foul_detect_probability;
    double M_foul_exponent;
    int M_foul_cycles;
    int M_random_seed;
    bool M_golden_goal;
    int M_max_monitors;
    double M_min_catch_probability;
    double M_reliable_catch_area_l;
    double M_catchable_area;
    double M_real_speed_max;

    ServerParam();

    void setDefaults();
    void createParamMap();
    bool parsePositional( const char * msg );

    // calls visit on every member of the binary record, in its order
    template < typename Self, typename Visitor >
    static void visitRecordMembers( Self & self, Visitor && visit );

public:
    ~ServerParam();
    ServerParam( const ServerParam & ) = delete;
    ServerParam & operator=( const ServerParam & ) = delete;

    static ServerParam & instance()
    {
        static ServerParam s_instance;
        return s_instance;
    }

    /*!
      \brief replace the members carried by a "(server_param " message.
      \param msg the whole message, NUL-terminated
      \param version the protocol version spoken: named pairs from 8 on,
             values by position below
      \return false when the message could not be read
    */
    bool parse( const char * msg,
                const double & version );

    //! recompute the derived members from the others
    void updateDerived();

    //! the binary form of the members that the game logs carry
    void toRecord( rcg::ServerParamRecord & rec ) const;
    /*!
      \brief the members from a binary record; six tackle and ball-stuck
      values are taken only when plausible. The derived members are
      recomputed.
    */
    void fromRecord( const rcg::ServerParamRecord & rec );

    /*!
      \brief the factor of a dash in a direction relative to the body,
      against a forward dash; within [0.00001, 1].
    */
    double dashDirectionRate( const double & dir ) const
    {
        double d = dir;
        if ( d < M_min_dash_angle )
        {
            d = M_min_dash_angle;
        }
        else if ( d > M_max_dash_angle )
        {
            d = M_max_dash_angle;
        }

        // a step that is not a number counts as a step
        if ( ! ( M_dash_angle_step < 1.0e-10 ) )
        {
            d = std::rint( d / M_dash_angle_step ) * M_dash_angle_step;
        }

        const double a = std::fabs( d );
        const double r = ( a > 90.0
                               ? M_back_dash_rate - ( M_back_dash_rate - M_side_dash_rate ) * ( 1.0 - ( a - 90.0 ) / 90.0 )
                               : M_side_dash_rate + ( 1.0 - M_side_dash_rate ) * ( 1.0 - a / 90.0 ) );
        if ( r <= 0.00001 )
        {
            return 0.00001;
        }
        return std::min( r, 1.0 );
    }

    //! the registered members in the form of the server's message
    std::string toMessageString() const;

    double goalWidth() const { return M_goal_width; }
    double inertiaMoment() const { return M_inertia_moment; }
    double playerSize() const { return M_player_size; }
    double playerDecay() const { return M_player_decay; }
    double playerRand() const { return M_player_rand; }
    double playerWeight() const { return M_player_weight; }
    double playerSpeedMax() const { return M_player_speed_max; }
    double playerAccelMax() const { return M_player_accel_max; }
    double staminaMax() const { return M_stamina_max; }
    double staminaIncMax() const { return M_stamina_inc_max; }
    double recoverInit() const { return M_recover_init; }
    double recoverDecThr() const { return M_recover_dec_thr; }
    double recoverMin() const { return M_recover_min; }
    double recoverDec() const { return M_recover_dec; }
    double effortInit() const { return M_effort_init; }
    double effortDecThr() const { return M_effort_dec_thr; }
    double effortMin() const { return M_effort_min; }
    double effortDec() const { return M_effort_dec; }
    double effortIncThr() const { return M_effort_inc_thr; }
    double effortInc() const { return M_effort_inc; }
    double kickRand() const { return M_kick_rand; }
    bool teamActuatorNoise() const { return M_team_actuator_noise; }
    double prandFactorL() const { return M_prand_factor_l; }
    double prandFactorR() const { return M_prand_factor_r; }
    double kickRandFactorL() const { return M_kick_rand_factor_l; }
    double kickRandFactorR() const { return M_kick_rand_factor_r; }
    double ballSize() const { return M_ball_size; }
    double ballDecay() const { return M_ball_decay; }
    double ballRand() const { return M_ball_rand; }
    double ballWeight() const { return M_ball_weight; }
    double ballSpeedMax() const { return M_ball_speed_max; }
    double ballAccelMax() const { return M_ball_accel_max; }
    double dashPowerRate() const { return M_dash_power_rate; }
    double kickPowerRate() const { return M_kick_power_rate; }
    double kickableMargin() const { return M_kickable_margin; }
    double controlRadius() const { return M_control_radius; }
    double controlRadiusWidth() const { return M_control_radius_width; }
    double maxPower() const { return M_maxpower; }
    double minPower() const { return M_minpower; }
    double maxMoment() const { return M_maxmoment; }
    double minMoment() const { return M_minmoment; }
    double maxNeckMoment() const { return M_maxneckmoment; }
    double minNeckMoment() const { return M_minneckmoment; }
    double maxNeckAng() const { return M_maxneckang; }
    double minNeckAng() const { return M_minneckang; }
    double visibleAngle() const { return M_visible_angle; }
    double visibleDistance() const { return M_visible_distance; }
    double windDir() const { return M_wind_dir; }
    double windForce() const { return M_wind_force; }
    double windAng() const { return M_wind_ang; }
    double windRand() const { return M_wind_rand; }
    double kickableArea() const { return M_kickable_area; }
    double defaultKickableArea() const { return M_kickable_area; }
    double catchableAreaL() const { return M_catchable_area_l; }
    double catchableAreaW() const { return M_catchable_area_w; }
    double catchProbability() const { return M_catch_probability; }
    int goalieMaxMoves() const { return M_goalie_max_moves; }
    double ckickMargin() const { return M_ckick_margin; }
    double offsideActiveAreaSize() const { return M_offside_active_area_size; }
    bool windNone() const { return M_wind_none; }
    bool windRandom() const { return M_wind_random; }
    int sayCoachCntMax() const { return M_say_coach_cnt_max; }
    int sayCoachMsgSize() const { return M_say_coach_msg_size; }
    int clangWinSize() const { return M_clang_win_size; }
    int clangDefineWin() const { return M_clang_define_win; }
    int clangMetaWin() const { return M_clang_meta_win; }
    int clangAdviceWin() const { return M_clang_advice_win; }
    int clangInfoWin() const { return M_clang_info_win; }
    int clangMessDelay() const { return M_clang_mess_delay; }
    int clangMessPerCycle() const { return M_clang_mess_per_cycle; }
    int halfTime() const { return M_half_time; }
    int simulatorStep() const { return M_simulator_step; }
    int sendStep() const { return M_send_step; }
    int recvStep() const { return M_recv_step; }
    int senseBodyStep() const { return M_sense_body_step; }
    int positionalInt() const { return M_positional_int; }
    int sayMsgSize() const { return M_say_msg_size; }
    int hearMax() const { return M_hear_max; }
    int hearInc() const { return M_hear_inc; }
    int hearDecay() const { return M_hear_decay; }
    int catchBanCycle() const { return M_catch_ban_cycle; }
    int slowDownFactor() const { return M_slow_down_factor; }
    bool useOffside() const { return M_use_offside; }
    bool forbidKickOffOffside() const { return M_forbid_kick_off_offside; }
    double offsideKickMargin() const { return M_offside_kick_margin; }
    double audioCutDist() const { return M_audio_cut_dist; }
    double quantizeStep() const { return M_quantize_step; }
    double quantizeStepL() const { return M_quantize_step_l; }
    double positionalReal1() const { return M_positional_real_1; }
    double positionalReal2() const { return M_positional_real_2; }
    double positionalReal3() const { return M_positional_real_3; }
    double positionalReal4() const { return M_positional_real_4; }
    double positionalReal5() const { return M_positional_real_5; }
    double positionalReal6() const { return M_positional_real_6; }
    double positionalReal7() const { return M_positional_real_7; }
    bool coach() const { return M_coach; }
    bool coachWReferee() const { return M_coach_w_referee; }
    bool oldCoachHear() const { return M_old_coach_hear; }
    double slownessOnTopForLeftTeam() const { return M_slowness_on_top_for_left_team; }
    double slownessOnTopForRightTeam() const { return M_slowness_on_top_for_right_team; }
    int startGoalL() const { return M_start_goal_l; }
    int startGoalR() const { return M_start_goal_r; }
    bool fullstateL() const { return M_fullstate_l; }
    bool fullstateR() const { return M_fullstate_r; }
    int dropBallTime() const { return M_drop_ball_time; }
    bool synchMode() const { return M_synch_mode; }
    int synchOffset() const { return M_synch_offset; }
    int synchMicroSleep() const { return M_synch_micro_sleep; }
    int pointToBan() const { return M_point_to_ban; }
    int pointToDuration() const { return M_point_to_duration; }
    int port() const { return M_port; }
    int coachPort() const { return M_coach_port; }
    int olcoachPort() const { return M_olcoach_port; }
    bool verbose() const { return M_verbose; }
    int sendViStep() const { return M_send_vi_step; }
    const std::string & replay() const { return M_replay; }
    const std::string & landmarkFile() const { return M_landmark_file; }
    bool sendComms() const { return M_send_comms; }
    bool textLogging() const { return M_text_logging; }
    bool gameLogging() const { return M_game_logging; }
    int gameLogVersion() const { return M_game_log_version; }
    const std::string & textLogDir() const { return M_text_log_dir; }
    const std::string & gameLogDir() const { return M_game_log_dir; }
    const std::string & textLogFixedName() const { return M_text_log_fixed_name; }
    const std::string & gameLogFixedName() const { return M_game_log_fixed_name; }
    bool textLogFixed() const { return M_text_log_fixed; }
    bool gameLogFixed() const { return M_game_log_fixed; }
    bool textLogDated() const { return M_text_log_dated; }
    bool gameLogDated() const { return M_game_log_dated; }
    const std::string & logDateFormat() const { return M_log_date_format; }
    bool logTimes() const { return M_log_times; }
    bool recordMessages() const { return M_record_messages; }
    int textLogCompression() const { return M_text_log_compression; }
    int gameLogCompression() const { return M_game_log_compression; }
    bool profile() const { return M_profile; }
    double tackleDist() const { return M_tackle_dist; }
    double tackleBackDist() const { return M_tackle_back_dist; }
    double tackleWidth() const { return M_tackle_width; }
    double tackleExponent() const { return M_tackle_exponent; }
    int tackleCycles() const { return M_tackle_cycles; }
    double tacklePowerRate() const { return M_tackle_power_rate; }
    int freeformWaitPeriod() const { return M_freeform_wait_period; }
    int freeformSendPeriod() const { return M_freeform_send_period; }
    bool freeKickFaults() const { return M_free_kick_faults; }
    bool backPasses() const { return M_back_passes; }
    bool properGoalKicks() const { return M_proper_goal_kicks; }
    double stoppedBallVel() const { return M_stopped_ball_vel; }
    int maxGoalKicks() const { return M_max_goal_kicks; }
    int clangDelWin() const { return M_clang_del_win; }
    int clangRuleWin() const { return M_clang_rule_win; }
    bool autoMode() const { return M_auto_mode; }
    int kickOffWait() const { return M_kick_off_wait; }
    int connectWait() const { return M_connect_wait; }
    int gameOverWait() const { return M_game_over_wait; }
    const std::string & teamLStart() const { return M_team_l_start; }
    const std::string & teamRStart() const { return M_team_r_start; }
    bool keepaway() const { return M_keepaway; }
    double keepawayLength() const { return M_keepaway_length; }
    double keepawayWidth() const { return M_keepaway_width; }
    bool keepawayLogging() const { return M_keepaway_logging; }
    const std::string & keepawayLogDir() const { return M_keepaway_log_dir; }
    const std::string & keepawayLogFixedName() const { return M_keepaway_log_fixed_name; }
    bool keepawayLogFixed() const { return M_keepaway_log_fixed; }
    bool keepawayLogDated() const { return M_keepaway_log_dated; }
    int keepawayStart() const { return M_keepaway_start; }
    int nrNormalHalfs() const { return M_nr_normal_halfs; }
    int nrExtraHalfs() const { return M_nr_extra_halfs; }
    bool penaltyShootOuts() const { return M_penalty_shoot_outs; }
    int penBeforeSetupWait() const { return M_pen_before_setup_wait; }
    int penSetupWait() const { return M_pen_setup_wait; }
    int penReadyWait() const { return M_pen_ready_wait; }
    int penTakenWait() const { return M_pen_taken_wait; }
    int penNrKicks() const { return M_pen_nr_kicks; }
    int penMaxExtraKicks() const { return M_pen_max_extra_kicks; }
    double penDistX() const { return M_pen_dist_x; }
    bool penRandomWinner() const { return M_pen_random_winner; }
    bool penAllowMultKicks() const { return M_pen_allow_mult_kicks; }
    double penMaxGoalieDistX() const { return M_pen_max_goalie_dist_x; }
    bool penCoachMovesPlayers() const { return M_pen_coach_moves_players; }
    const std::string & moduleDir() const { return M_module_dir; }
    double ballStuckArea() const { return M_ball_stuck_area; }
    const std::string & coachMsgFile() const { return M_coach_msg_file; }
    double maxTacklePower() const { return M_max_tackle_power; }
    double maxBackTacklePower() const { return M_max_back_tackle_power; }
    double playerSpeedMaxMin() const { return M_player_speed_max_min; }
    double extraStamina() const { return M_extra_stamina; }
    int synchSeeOffset() const { return M_synch_see_offset; }
    int extraHalfTime() const { return M_extra_half_time; }
    double staminaCapacity() const { return M_stamina_capacity; }
    double maxDashAngle() const { return M_max_dash_angle; }
    double minDashAngle() const { return M_min_dash_angle; }
    double dashAngleStep() const { return M_dash_angle_step; }
    double sideDashRate() const { return M_side_dash_rate; }
    double backDashRate() const { return M_back_dash_rate; }
    double maxDashPower() const { return M_max_dash_power; }
    double minDashPower() const { return M_min_dash_power; }
    double tackleRandFactor() const { return M_tackle_rand_factor; }
    double foulDetectProbability() const { return M_foul_detect_probability; }
    double foulExponent() const { return M_foul_exponent; }
    int foulCycles() const { return M_foul_cycles; }
    int randomSeed() const { return M_random_seed; }
    bool goldenGoal() const { return M_golden_goal; }
    int maxMonitors() const { return M_max_monitors; }
    double minCatchProbability() const { return M_min_catch_probability; }
    double reliableCatchAreaL() const { return M_reliable_catch_area_l; }
    double catchableArea() const { return M_catchable_area; }
    double realSpeedMax() const { return M_real_speed_max; }
};

}  // namespace dova

#endif
