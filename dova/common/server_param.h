// ServerParam: the simulator's parameters, process-wide
#ifndef DOVA_COMMON_SERVER_PARAM_H
#define DOVA_COMMON_SERVER_PARAM_H

#include <dova/common/param_table.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace dova {

/*!
  \brief a dash as the server runs it: the power within [min_dash_power,
  max_dash_power] and the direction relative to the body as the server
  takes it (see ServerParam::serverDash).
*/
struct ServerDash {
    double power = 0.0;
    double dir = 0.0;

    //! the direction of the acceleration relative to the body
    double accelDir() const
    {
        return ( power < 0.0 ? std::remainder( dir + 180.0, 360.0 ) : dir );
    }

    //! the acceleration per unit of dash rate (effort times dash_power_rate)
    double accelRate() const;

    //! what it takes of the stamina: a negative power costs double
    double staminaCost() const
    {
        return ( power < 0.0 ? -2.0 * power : power );
    }
};

// clang-format off
/*
  Every parameter once: X( type, member, accessor, default, flags ).
  The member is M_<member>, the name in the server's messages is <member>.
  Flags: NAMED (in the named message), SWITCH (named, written as a switch),
  POS (in the positional message, in this order), REC (in the game
  log's binary record, in this order), DERIVED (computed
  from the others).
*/
#define DOVA_SERVER_PARAMS( X ) \
    X( double, goal_width, goalWidth, 14.02, NAMED | POS | REC ) \
    X( double, inertia_moment, inertiaMoment, 5.0, NAMED | POS | REC ) \
    X( double, player_size, playerSize, 0.3, NAMED | POS | REC ) \
    X( double, player_decay, playerDecay, 0.4, NAMED | POS | REC ) \
    X( double, player_rand, playerRand, 0.05, NAMED | POS | REC ) \
    X( double, player_weight, playerWeight, 60.0, NAMED | POS | REC ) \
    X( double, player_speed_max, playerSpeedMax, 1.2, NAMED | POS | REC ) \
    X( double, player_accel_max, playerAccelMax, 1.0, NAMED | POS | REC ) \
    X( double, stamina_max, staminaMax, 4000.0, NAMED | POS | REC ) \
    X( double, stamina_inc_max, staminaIncMax, 45.0, NAMED | POS | REC ) \
    X( double, recover_init, recoverInit, 1.0, NAMED | POS | REC ) \
    X( double, recover_dec_thr, recoverDecThr, 0.3, NAMED | POS | REC ) \
    X( double, recover_min, recoverMin, 0.5, NAMED | POS | REC ) \
    X( double, recover_dec, recoverDec, 0.002, NAMED | POS | REC ) \
    X( double, effort_init, effortInit, 1.0, NAMED | POS | REC ) \
    X( double, effort_dec_thr, effortDecThr, 0.3, NAMED | POS | REC ) \
    X( double, effort_min, effortMin, 0.6, NAMED | POS | REC ) \
    X( double, effort_dec, effortDec, 0.005, NAMED | POS | REC ) \
    X( double, effort_inc_thr, effortIncThr, 0.6, NAMED | POS | REC ) \
    X( double, effort_inc, effortInc, 0.01, NAMED | POS | REC ) \
    X( double, kick_rand, kickRand, 0.0, NAMED | POS | REC ) \
    X( bool, team_actuator_noise, teamActuatorNoise, false, NAMED | POS | REC ) \
    X( double, prand_factor_l, prandFactorL, 1.0, NAMED | POS | REC ) \
    X( double, prand_factor_r, prandFactorR, 1.0, NAMED | POS | REC ) \
    X( double, kick_rand_factor_l, kickRandFactorL, 1.0, NAMED | POS | REC ) \
    X( double, kick_rand_factor_r, kickRandFactorR, 1.0, NAMED | POS | REC ) \
    X( double, ball_size, ballSize, 0.085, NAMED | POS | REC ) \
    X( double, ball_decay, ballDecay, 0.94, NAMED | POS | REC ) \
    X( double, ball_rand, ballRand, 0.05, NAMED | POS | REC ) \
    X( double, ball_weight, ballWeight, 0.2, NAMED | POS | REC ) \
    X( double, ball_speed_max, ballSpeedMax, 2.7, NAMED | POS | REC ) \
    X( double, ball_accel_max, ballAccelMax, 2.7, NAMED | POS | REC ) \
    X( double, dash_power_rate, dashPowerRate, 0.006, NAMED | POS | REC ) \
    X( double, kick_power_rate, kickPowerRate, 0.027, NAMED | POS | REC ) \
    X( double, kickable_margin, kickableMargin, 0.7, NAMED | POS | REC ) \
    X( double, control_radius, controlRadius, 2.0, NAMED | POS | REC ) \
    X( double, control_radius_width, controlRadiusWidth, 0.0, POS | REC ) \
    X( double, maxpower, maxPower, 100.0, NAMED | POS | REC ) \
    X( double, minpower, minPower, -100.0, NAMED | POS | REC ) \
    X( double, maxmoment, maxMoment, 180.0, NAMED | POS | REC ) \
    X( double, minmoment, minMoment, -180.0, NAMED | POS | REC ) \
    X( double, maxneckmoment, maxNeckMoment, 180.0, NAMED | POS | REC ) \
    X( double, minneckmoment, minNeckMoment, -180.0, NAMED | POS | REC ) \
    X( double, maxneckang, maxNeckAng, 90.0, NAMED | POS | REC ) \
    X( double, minneckang, minNeckAng, -90.0, NAMED | POS | REC ) \
    X( double, visible_angle, visibleAngle, 90.0, NAMED | POS | REC ) \
    X( double, visible_distance, visibleDistance, 3.0, NAMED | POS | REC ) \
    X( double, wind_dir, windDir, 0.0, NAMED | POS | REC ) \
    X( double, wind_force, windForce, 0.0, NAMED | POS | REC ) \
    X( double, wind_ang, windAng, 0.0, NAMED | POS | REC ) \
    X( double, wind_rand, windRand, 0.0, NAMED | POS | REC ) \
    X( double, kickable_area, kickableArea, 0.0, POS | REC ) \
    X( double, catchable_area_l, catchableAreaL, 2.0, NAMED | POS | REC ) \
    X( double, catchable_area_w, catchableAreaW, 1.0, NAMED | POS | REC ) \
    X( double, catch_probability, catchProbability, 1.0, NAMED | POS | REC ) \
    X( int, goalie_max_moves, goalieMaxMoves, 2, NAMED | POS | REC ) \
    X( double, ckick_margin, ckickMargin, 1.0, NAMED | POS | REC ) \
    X( double, offside_active_area_size, offsideActiveAreaSize, 2.5, NAMED | POS | REC ) \
    X( bool, wind_none, windNone, false, SWITCH | POS | REC ) \
    X( bool, wind_random, windRandom, false, SWITCH | POS | REC ) \
    X( int, say_coach_cnt_max, sayCoachCntMax, 128, NAMED | POS | REC ) \
    X( int, say_coach_msg_size, sayCoachMsgSize, 128, NAMED | POS | REC ) \
    X( int, clang_win_size, clangWinSize, 300, NAMED | POS | REC ) \
    X( int, clang_define_win, clangDefineWin, 1, NAMED | POS | REC ) \
    X( int, clang_meta_win, clangMetaWin, 1, NAMED | POS | REC ) \
    X( int, clang_advice_win, clangAdviceWin, 1, NAMED | POS | REC ) \
    X( int, clang_info_win, clangInfoWin, 1, NAMED | POS | REC ) \
    X( int, clang_mess_delay, clangMessDelay, 50, NAMED | POS | REC ) \
    X( int, clang_mess_per_cycle, clangMessPerCycle, 1, NAMED | POS | REC ) \
    X( int, half_time, halfTime, 300, NAMED | POS | REC ) \
    X( int, simulator_step, simulatorStep, 100, NAMED | POS | REC ) \
    X( int, send_step, sendStep, 150, NAMED | POS | REC ) \
    X( int, recv_step, recvStep, 10, NAMED | POS | REC ) \
    X( int, sense_body_step, senseBodyStep, 100, NAMED | POS | REC ) \
    X( int, positional_int, positionalInt, 300, POS | REC ) \
    X( int, say_msg_size, sayMsgSize, 10, NAMED | POS | REC ) \
    X( int, hear_max, hearMax, 1, NAMED | POS | REC ) \
    X( int, hear_inc, hearInc, 1, NAMED | POS | REC ) \
    X( int, hear_decay, hearDecay, 1, NAMED | POS | REC ) \
    X( int, catch_ban_cycle, catchBanCycle, 5, NAMED | POS | REC ) \
    X( int, slow_down_factor, slowDownFactor, 1, NAMED | POS | REC ) \
    X( bool, use_offside, useOffside, true, NAMED | POS | REC ) \
    X( bool, forbid_kick_off_offside, forbidKickOffOffside, true, NAMED | POS | REC ) \
    X( double, offside_kick_margin, offsideKickMargin, 9.15, NAMED | POS | REC ) \
    X( double, audio_cut_dist, audioCutDist, 50.0, NAMED | POS | REC ) \
    X( double, quantize_step, quantizeStep, 0.1, NAMED | POS | REC ) \
    X( double, quantize_step_l, quantizeStepL, 0.01, NAMED | POS | REC ) \
    X( double, positional_real_1, positionalReal1, 0.1, POS | REC ) \
    X( double, positional_real_2, positionalReal2, 0.1, POS | REC ) \
    X( double, positional_real_3, positionalReal3, 0.1, POS | REC ) \
    X( double, positional_real_4, positionalReal4, 0.01, POS | REC ) \
    X( double, positional_real_5, positionalReal5, 0.01, POS | REC ) \
    X( double, positional_real_6, positionalReal6, 0.1, POS | REC ) \
    X( double, positional_real_7, positionalReal7, 0.1, POS | REC ) \
    X( bool, coach, coach, false, SWITCH | POS | REC ) \
    X( bool, coach_w_referee, coachWReferee, false, SWITCH | POS | REC ) \
    X( bool, old_coach_hear, oldCoachHear, false, SWITCH | POS | REC ) \
    X( int, send_vi_step, sendViStep, 100, NAMED | POS | REC ) \
    X( double, slowness_on_top_for_left_team, slownessOnTopForLeftTeam, 1.0, NAMED | REC ) \
    X( double, slowness_on_top_for_right_team, slownessOnTopForRightTeam, 1.0, NAMED | REC ) \
    X( double, keepaway_length, keepawayLength, 20.0, NAMED | REC ) \
    X( double, keepaway_width, keepawayWidth, 20.0, NAMED | REC ) \
    X( double, ball_stuck_area, ballStuckArea, 3.0, NAMED | REC ) \
    X( double, max_tackle_power, maxTacklePower, 100.0, NAMED | REC ) \
    X( double, max_back_tackle_power, maxBackTacklePower, 50.0, NAMED | REC ) \
    X( double, tackle_dist, tackleDist, 2.0, NAMED | REC ) \
    X( double, tackle_back_dist, tackleBackDist, 0.5, NAMED | REC ) \
    X( double, tackle_width, tackleWidth, 1.0, NAMED | REC ) \
    X( int, start_goal_l, startGoalL, 0, NAMED | POS | REC ) \
    X( int, start_goal_r, startGoalR, 0, NAMED | POS | REC ) \
    X( bool, fullstate_l, fullstateL, false, NAMED | POS | REC ) \
    X( bool, fullstate_r, fullstateR, false, NAMED | POS | REC ) \
    X( int, drop_ball_time, dropBallTime, 200, NAMED | POS | REC ) \
    X( bool, synch_mode, synchMode, false, NAMED | REC ) \
    X( int, synch_offset, synchOffset, 60, NAMED | REC ) \
    X( int, synch_micro_sleep, synchMicroSleep, 1, NAMED | REC ) \
    X( int, point_to_ban, pointToBan, 5, NAMED | REC ) \
    X( int, point_to_duration, pointToDuration, 20, NAMED | REC ) \
    X( int, port, port, 6000, NAMED ) \
    X( int, coach_port, coachPort, 6001, NAMED ) \
    X( int, olcoach_port, olcoachPort, 6002, NAMED ) \
    X( bool, verbose, verbose, false, NAMED ) \
    X( std::string, replay, replay, "", NAMED ) \
    X( std::string, landmark_file, landmarkFile, "~/.rcssserver-landmark.xml", NAMED ) \
    X( bool, send_comms, sendComms, false, NAMED ) \
    X( bool, text_logging, textLogging, true, NAMED ) \
    X( bool, game_logging, gameLogging, true, NAMED ) \
    X( int, game_log_version, gameLogVersion, 3, NAMED ) \
    X( std::string, text_log_dir, textLogDir, "./", NAMED ) \
    X( std::string, game_log_dir, gameLogDir, "./", NAMED ) \
    X( std::string, text_log_fixed_name, textLogFixedName, "rcssserver", NAMED ) \
    X( std::string, game_log_fixed_name, gameLogFixedName, "rcssserver", NAMED ) \
    X( bool, text_log_fixed, textLogFixed, false, NAMED ) \
    X( bool, game_log_fixed, gameLogFixed, false, NAMED ) \
    X( bool, text_log_dated, textLogDated, true, NAMED ) \
    X( bool, game_log_dated, gameLogDated, true, NAMED ) \
    X( std::string, log_date_format, logDateFormat, "%Y%m%d%H%M-", NAMED ) \
    X( bool, log_times, logTimes, false, NAMED ) \
    X( bool, record_messages, recordMessages, false, NAMED ) \
    X( int, text_log_compression, textLogCompression, 0, NAMED ) \
    X( int, game_log_compression, gameLogCompression, 0, NAMED ) \
    X( bool, profile, profile, false, NAMED ) \
    X( double, tackle_exponent, tackleExponent, 6.0, NAMED ) \
    X( int, tackle_cycles, tackleCycles, 10, NAMED ) \
    X( double, tackle_power_rate, tacklePowerRate, 0.027, NAMED ) \
    X( int, freeform_wait_period, freeformWaitPeriod, 600, NAMED ) \
    X( int, freeform_send_period, freeformSendPeriod, 20, NAMED ) \
    X( bool, free_kick_faults, freeKickFaults, true, NAMED ) \
    X( bool, back_passes, backPasses, true, NAMED ) \
    X( bool, proper_goal_kicks, properGoalKicks, false, NAMED ) \
    X( double, stopped_ball_vel, stoppedBallVel, 0.01, NAMED ) \
    X( int, max_goal_kicks, maxGoalKicks, 3, NAMED ) \
    X( int, clang_del_win, clangDelWin, 1, NAMED ) \
    X( int, clang_rule_win, clangRuleWin, 1, NAMED ) \
    X( bool, auto_mode, autoMode, false, NAMED ) \
    X( int, kick_off_wait, kickOffWait, 100, NAMED ) \
    X( int, connect_wait, connectWait, 300, NAMED ) \
    X( int, game_over_wait, gameOverWait, 100, NAMED ) \
    X( std::string, team_l_start, teamLStart, "", NAMED ) \
    X( std::string, team_r_start, teamRStart, "", NAMED ) \
    X( bool, keepaway, keepaway, false, NAMED ) \
    X( bool, keepaway_logging, keepawayLogging, true, NAMED ) \
    X( std::string, keepaway_log_dir, keepawayLogDir, "./", NAMED ) \
    X( std::string, keepaway_log_fixed_name, keepawayLogFixedName, "rcssserver", NAMED ) \
    X( bool, keepaway_log_fixed, keepawayLogFixed, false, NAMED ) \
    X( bool, keepaway_log_dated, keepawayLogDated, true, NAMED ) \
    X( int, keepaway_start, keepawayStart, -1, NAMED ) \
    X( int, nr_normal_halfs, nrNormalHalfs, 2, NAMED ) \
    X( int, nr_extra_halfs, nrExtraHalfs, 2, NAMED ) \
    X( bool, penalty_shoot_outs, penaltyShootOuts, true, NAMED ) \
    X( int, pen_before_setup_wait, penBeforeSetupWait, 30, NAMED ) \
    X( int, pen_setup_wait, penSetupWait, 100, NAMED ) \
    X( int, pen_ready_wait, penReadyWait, 50, NAMED ) \
    X( int, pen_taken_wait, penTakenWait, 200, NAMED ) \
    X( int, pen_nr_kicks, penNrKicks, 5, NAMED ) \
    X( int, pen_max_extra_kicks, penMaxExtraKicks, 10, NAMED ) \
    X( double, pen_dist_x, penDistX, 42.5, NAMED ) \
    X( bool, pen_random_winner, penRandomWinner, false, NAMED ) \
    X( double, pen_max_goalie_dist_x, penMaxGoalieDistX, 14.0, NAMED ) \
    X( bool, pen_allow_mult_kicks, penAllowMultKicks, true, NAMED ) \
    X( bool, pen_coach_moves_players, penCoachMovesPlayers, true, NAMED ) \
    X( std::string, module_dir, moduleDir, "", NAMED ) \
    X( std::string, coach_msg_file, coachMsgFile, "", NAMED ) \
    X( double, player_speed_max_min, playerSpeedMaxMin, 0.8, NAMED ) \
    X( double, extra_stamina, extraStamina, 0.0, NAMED ) \
    X( int, synch_see_offset, synchSeeOffset, 30, NAMED ) \
    X( int, max_monitors, maxMonitors, -1, NAMED ) \
    X( int, extra_half_time, extraHalfTime, 100, NAMED ) \
    X( double, stamina_capacity, staminaCapacity, -1.0, NAMED ) \
    X( double, max_dash_angle, maxDashAngle, 0.0, NAMED ) \
    X( double, min_dash_angle, minDashAngle, 0.0, NAMED ) \
    X( double, dash_angle_step, dashAngleStep, 180.0, NAMED ) \
    X( double, side_dash_rate, sideDashRate, 0.25, NAMED ) \
    X( double, back_dash_rate, backDashRate, 0.5, NAMED ) \
    X( double, max_dash_power, maxDashPower, 100.0, NAMED ) \
    X( double, min_dash_power, minDashPower, -100.0, NAMED ) \
    X( double, tackle_rand_factor, tackleRandFactor, 2.0, NAMED ) \
    X( double, foul_detect_probability, foulDetectProbability, 0.5, NAMED ) \
    X( double, foul_exponent, foulExponent, 10.0, NAMED ) \
    X( int, foul_cycles, foulCycles, 5, NAMED ) \
    X( int, random_seed, randomSeed, -1, NAMED ) \
    X( bool, golden_goal, goldenGoal, true, NAMED ) \
    X( double, min_catch_probability, minCatchProbability, 0.0, NAMED ) \
    X( double, reliable_catch_area_l, reliableCatchAreaL, 0.0, NAMED ) \
    X( double, max_catch_angle, maxCatchAngle, 90.0, NAMED ) \
    X( double, min_catch_angle, minCatchAngle, -90.0, NAMED ) \
    X( double, catchable_area, catchableArea, 0.0, DERIVED ) \
    X( double, real_speed_max, realSpeedMax, 0.0, DERIVED )
// clang-format on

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

    DOVA_SERVER_PARAMS( DOVA_PARAM_MEMBER )

    ServerParam();

    void createParamMap();
    bool parsePositional( const char * msg );

    // calls visit( name, member, flags ) on every parameter, in table order
    template < typename Self, typename Visitor >
    static void forEachParam( Self & self, Visitor && visit );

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
      A slow_down_factor above 32767 is reported and the old one kept.
      \param msg the whole message, NUL-terminated
      \param version the protocol version spoken: named pairs from 8 on,
             values by position below
      \return false when the message could not be read
    */
    bool parse( const char * msg,
                const double & version );

    //! recompute the derived members from the others
    void updateDerived();

    //! back to the built-in defaults, as before any message (a process that starts over)
    void setDefaults();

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
        const double a = std::fabs( dashDirection( dir ) );
        const double r = ( a > 90.0
                               ? M_back_dash_rate - ( M_back_dash_rate - M_side_dash_rate ) * ( 1.0 - ( a - 90.0 ) / 90.0 )
                               : M_side_dash_rate + ( 1.0 - M_side_dash_rate ) * ( 1.0 - a / 90.0 ) );
        if ( r <= 0.00001 )
        {
            return 0.00001;
        }
        return std::min( r, 1.0 );
    }

    /*!
      \brief a dash direction relative to the body as the server takes it:
      bounded to [min_dash_angle, max_dash_angle], then stepped by
      dash_angle_step.
    */
    double dashDirection( const double & dir ) const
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
        return d;
    }

    /*!
      \brief whether a dash can push the player away from body + dir, the
      way a negative power does: a negative power where the server takes
      one, else a positive power in the opposite direction where the dash
      directions reach it within half a step.
    */
    bool canDashBackward( const double & dir = 0.0 ) const;

    /*!
      \brief the dash the server runs for a wanted power and direction
      relative to the body, power and direction bounded and stepped as the
      server does. Every dash of the player goes out in this form.

      A negative power on a server that takes none (min_dash_power 0 or
      more) becomes the same positive power in the opposite direction,
      where the dash directions reach it. Where they do not either
      (canDashBackward() false), the power is only bounded, so it pushes
      nowhere backward: the caller must not send it as a move.
    */
    ServerDash serverDash( const double & power,
                           const double & dir ) const;

    /*!
      \brief the strongest dash away from body + dir, as a negative power:
      min_dash_power where the server takes negative powers, else
      -max_dash_power, which goes out toward the opposite direction; 0
      where no dash pushes the player that way (canDashBackward()).
    */
    double fullBackDashPower( const double & dir = 0.0 ) const
    {
        if ( ! canDashBackward( dir ) )
        {
            return 0.0;
        }
        return ( M_min_dash_power < 0.0 ? M_min_dash_power : -M_max_dash_power );
    }

    /*!
      \brief the dash, in the form serverDash() gives, whose acceleration
      along body + dir is accel (negative: away from it), for a player whose
      dash rate (effort times dash_power_rate) is dash_rate. The power is
      bounded, so a larger accel gets the most the server runs; 0 when
      nothing can give it.
    */
    ServerDash dashForAccel( const double & accel,
                             const double & dir,
                             const double & dash_rate ) const;

    /*!
      \brief the direction relative to the body that the server gives a
      catch sent with dir: bounded to [min_catch_angle, max_catch_angle],
      then to [minmoment, maxmoment], each the upper bound when the lower
      lies above it. Bounding it again changes nothing.
    */
    double catchDirection( const double dir ) const;

    //! the registered members in the form of the server's message
    std::string toMessageString() const;

    DOVA_SERVER_PARAMS( DOVA_PARAM_ACCESSOR )
    double defaultKickableArea() const { return M_kickable_area; }
};

inline double
ServerDash::accelRate() const
{
    return std::fabs( power ) * ServerParam::instance().dashDirectionRate( dir );
}

}  // namespace dova

#endif
