// ServerParam: the simulator's parameters, process-wide
#include <dova/common/server_param.h>

#include <dova/common/positional_param_reader.h>
#include <dova/rcg/types.h>
#include <dova/rcg/util.h>
#include <dova/param/param_map.h>
#include <dova/param/rcss_param_parser.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>
#include <sstream>

namespace dova {


ServerParam::ServerParam()
    : M_param_map( new ParamMap( "server_param" ) )
{
    setDefaults();
    createParamMap();
}

ServerParam::~ServerParam() = default;

void
ServerParam::setDefaults()
{
    M_goal_width = 14.02;
    M_inertia_moment = 5.0;
    M_player_size = 0.3;
    M_player_decay = 0.4;
    M_player_rand = 0.05;
    M_player_weight = 60.0;
    M_player_speed_max = 1.2;
    M_player_accel_max = 1.0;
    M_stamina_max = 4000.0;
    M_stamina_inc_max = 45.0;
    M_recover_init = 1.0;
    M_recover_dec_thr = 0.3;
    M_recover_min = 0.5;
    M_recover_dec = 0.002;
    M_effort_init = 1.0;
    M_effort_dec_thr = 0.3;
    M_effort_min = 0.6;
    M_effort_dec = 0.005;
    M_effort_inc_thr = 0.6;
    M_effort_inc = 0.01;
    M_kick_rand = 0.0;
    M_team_actuator_noise = false;
    M_prand_factor_l = 1.0;
    M_prand_factor_r = 1.0;
    M_kick_rand_factor_l = 1.0;
    M_kick_rand_factor_r = 1.0;
    M_ball_size = 0.085;
    M_ball_decay = 0.94;
    M_ball_rand = 0.05;
    M_ball_weight = 0.2;
    M_ball_speed_max = 2.7;
    M_ball_accel_max = 2.7;
    M_dash_power_rate = 0.006;
    M_kick_power_rate = 0.027;
    M_kickable_margin = 0.7;
    M_control_radius = 2.0;
    M_maxpower = 100.0;
    M_minpower = -100.0;
    M_maxmoment = 180.0;
    M_minmoment = -180.0;
    M_maxneckmoment = 180.0;
    M_minneckmoment = -180.0;
    M_maxneckang = 90.0;
    M_minneckang = -90.0;
    M_visible_angle = 90.0;
    M_visible_distance = 3.0;
    M_wind_dir = 0.0;
    M_wind_force = 0.0;
    M_wind_ang = 0.0;
    M_wind_rand = 0.0;
    M_catchable_area_l = 2.0;
    M_catchable_area_w = 1.0;
    M_catch_probability = 1.0;
    M_goalie_max_moves = 2;
    M_ckick_margin = 1.0;
    M_offside_active_area_size = 2.5;
    M_wind_none = false;
    M_wind_random = false;
    M_say_coach_cnt_max = 128;
    M_say_coach_msg_size = 128;
    M_clang_win_size = 300;
    M_clang_define_win = 1;
    M_clang_meta_win = 1;
    M_clang_advice_win = 1;
    M_clang_info_win = 1;
    M_clang_mess_delay = 50;
    M_clang_mess_per_cycle = 1;
    M_half_time = 300;
    M_simulator_step = 100;
    M_send_step = 150;
    M_recv_step = 10;
    M_sense_body_step = 100;
    M_positional_int = 300;
    M_say_msg_size = 10;
    M_hear_max = 1;
    M_hear_inc = 1;
    M_hear_decay = 1;
    M_catch_ban_cycle = 5;
    M_slow_down_factor = 1;
    M_use_offside = true;
    M_forbid_kick_off_offside = true;
    M_offside_kick_margin = 9.15;
    M_audio_cut_dist = 50.0;
    M_quantize_step = 0.1;
    M_quantize_step_l = 0.01;
    M_positional_real_1 = 0.1;
    M_positional_real_2 = 0.1;
    M_positional_real_3 = 0.1;
    M_positional_real_4 = 0.01;
    M_positional_real_5 = 0.01;
    M_positional_real_6 = 0.1;
    M_positional_real_7 = 0.1;
    M_coach = false;
    M_coach_w_referee = false;
    M_old_coach_hear = false;
    M_slowness_on_top_for_left_team = 1.0;
    M_slowness_on_top_for_right_team = 1.0;
    M_start_goal_l = 0;
    M_start_goal_r = 0;
    M_fullstate_l = false;
    M_fullstate_r = false;
    M_drop_ball_time = 200;
    M_synch_mode = false;
    M_synch_offset = 60;
    M_synch_micro_sleep = 1;
    M_point_to_ban = 5;
    M_point_to_duration = 20;
    M_port = 6000;
    M_coach_port = 6001;
    M_olcoach_port = 6002;
    M_verbose = false;
    M_send_vi_step = 100;
    M_replay = "";
    M_landmark_file = "~/.rcssserver-landmark.xml";
    M_send_comms = false;
    M_text_logging = true;
    M_game_logging = true;
    M_game_log_version = 3;
    M_text_log_dir = "./";
    M_game_log_dir = "./";
    M_text_log_fixed_name = "rcssserver";
    M_game_log_fixed_name = "rcssserver";
    M_text_log_fixed = false;
    M_game_log_fixed = false;
    M_text_log_dated = true;
    M_game_log_dated = true;
    M_log_date_format = "%Y%m%d%H%M-";
    M_log_times = false;
    M_record_messages = false;
    M_text_log_compression = 0;
    M_game_log_compression = 0;
    M_profile = false;
    M_tackle_dist = 2.0;
    M_tackle_back_dist = 0.5;
    M_tackle_width = 1.0;
    M_tackle_exponent = 6.0;
    M_tackle_cycles = 10;
    M_tackle_power_rate = 0.027;
    M_freeform_wait_period = 600;
    M_freeform_send_period = 20;
    M_free_kick_faults = true;
    M_back_passes = true;
    M_proper_goal_kicks = false;
    M_stopped_ball_vel = 0.01;
    M_max_goal_kicks = 3;
    M_clang_del_win = 1;
    M_clang_rule_win = 1;
    M_auto_mode = false;
    M_kick_off_wait = 100;
    M_connect_wait = 300;
    M_game_over_wait = 100;
    M_team_l_start = "";
    M_team_r_start = "";
    M_keepaway = false;
    M_keepaway_length = 20.0;
    M_keepaway_width = 20.0;
    M_keepaway_logging = true;
    M_keepaway_log_dir = "./";
    M_keepaway_log_fixed_name = "rcssserver";
    M_keepaway_log_fixed = false;
    M_keepaway_log_dated = true;
    M_keepaway_start = -1;
    M_nr_normal_halfs = 2;
    M_nr_extra_halfs = 2;
    M_penalty_shoot_outs = true;
    M_pen_before_setup_wait = 30;
    M_pen_setup_wait = 100;
    M_pen_ready_wait = 50;
    M_pen_taken_wait = 200;
    M_pen_nr_kicks = 5;
    M_pen_max_extra_kicks = 10;
    M_pen_dist_x = 42.5;
    M_pen_random_winner = false;
    M_pen_allow_mult_kicks = true;
    M_pen_max_goalie_dist_x = 14.0;
    M_pen_coach_moves_players = true;
    M_module_dir = "";
    M_ball_stuck_area = 3.0;
    M_coach_msg_file = "";
    M_max_tackle_power = 100.0;
    M_max_back_tackle_power = 50.0;
    M_player_speed_max_min = 0.8;
    M_extra_stamina = 0.0;
    M_synch_see_offset = 30;
    M_extra_half_time = 100;
    M_stamina_capacity = -1.0;
    M_max_dash_angle = 0.0;
    M_min_dash_angle = 0.0;
    M_dash_angle_step = 180.0;
    M_side_dash_rate = 0.25;
    M_back_dash_rate = 0.5;
    M_max_dash_power = 100.0;
    M_min_dash_power = -100.0;
    M_tackle_rand_factor = 2.0;
    M_foul_detect_probability = 0.5;
    M_foul_exponent = 10.0;
    M_foul_cycles = 5;
    M_random_seed = -1;
    M_golden_goal = true;
    M_max_monitors = -1;
    M_min_catch_probability = 0.0;
    M_reliable_catch_area_l = 0.0;

    updateDerived();
}

void
ServerParam::createParamMap()
{
    // clang-format off
    M_param_map->add()
        ( "goal_width", "", &M_goal_width, "" )
        ( "inertia_moment", "", &M_inertia_moment, "" )
        ( "player_size", "", &M_player_size, "" )
        ( "player_decay", "", &M_player_decay, "" )
        ( "player_rand", "", &M_player_rand, "" )
        ( "player_weight", "", &M_player_weight, "" )
        ( "player_speed_max", "", &M_player_speed_max, "" )
        ( "player_accel_max", "", &M_player_accel_max, "" )
        ( "stamina_max", "", &M_stamina_max, "" )
        ( "stamina_inc_max", "", &M_stamina_inc_max, "" )
        ( "recover_init", "", &M_recover_init, "" )
        ( "recover_dec_thr", "", &M_recover_dec_thr, "" )
        ( "recover_min", "", &M_recover_min, "" )
        ( "recover_dec", "", &M_recover_dec, "" )
        ( "effort_init", "", &M_effort_init, "" )
        ( "effort_dec_thr", "", &M_effort_dec_thr, "" )
        ( "effort_min", "", &M_effort_min, "" )
        ( "effort_dec", "", &M_effort_dec, "" )
        ( "effort_inc_thr", "", &M_effort_inc_thr, "" )
        ( "effort_inc", "", &M_effort_inc, "" )
        ( "kick_rand", "", &M_kick_rand, "" )
        ( "team_actuator_noise", "", &M_team_actuator_noise, "" )
        ( "prand_factor_l", "", &M_prand_factor_l, "" )
        ( "prand_factor_r", "", &M_prand_factor_r, "" )
        ( "kick_rand_factor_l", "", &M_kick_rand_factor_l, "" )
        ( "kick_rand_factor_r", "", &M_kick_rand_factor_r, "" )
        ( "ball_size", "", &M_ball_size, "" )
        ( "ball_decay", "", &M_ball_decay, "" )
        ( "ball_rand", "", &M_ball_rand, "" )
        ( "ball_weight", "", &M_ball_weight, "" )
        ( "ball_speed_max", "", &M_ball_speed_max, "" )
        ( "ball_accel_max", "", &M_ball_accel_max, "" )
        ( "dash_power_rate", "", &M_dash_power_rate, "" )
        ( "kick_power_rate", "", &M_kick_power_rate, "" )
        ( "kickable_margin", "", &M_kickable_margin, "" )
        ( "control_radius", "", &M_control_radius, "" )
        ( "maxpower", "", &M_maxpower, "" )
        ( "minpower", "", &M_minpower, "" )
        ( "maxmoment", "", &M_maxmoment, "" )
        ( "minmoment", "", &M_minmoment, "" )
        ( "maxneckmoment", "", &M_maxneckmoment, "" )
        ( "minneckmoment", "", &M_minneckmoment, "" )
        ( "maxneckang", "", &M_maxneckang, "" )
        ( "minneckang", "", &M_minneckang, "" )
        ( "visible_angle", "", &M_visible_angle, "" )
        ( "visible_distance", "", &M_visible_distance, "" )
        ( "wind_dir", "", &M_wind_dir, "" )
        ( "wind_force", "", &M_wind_force, "" )
        ( "wind_ang", "", &M_wind_ang, "" )
        ( "wind_rand", "", &M_wind_rand, "" )
        ( "catchable_area_l", "", &M_catchable_area_l, "" )
        ( "catchable_area_w", "", &M_catchable_area_w, "" )
        ( "catch_probability", "", &M_catch_probability, "" )
        ( "goalie_max_moves", "", &M_goalie_max_moves, "" )
        ( "ckick_margin", "", &M_ckick_margin, "" )
        ( "offside_active_area_size", "", &M_offside_active_area_size, "" )
        ( "wind_none", "", BoolSwitch( &M_wind_none ), "" )
        ( "wind_random", "", BoolSwitch( &M_wind_random ), "" )
        ( "say_coach_cnt_max", "", &M_say_coach_cnt_max, "" )
        ( "say_coach_msg_size", "", &M_say_coach_msg_size, "" )
        ( "clang_win_size", "", &M_clang_win_size, "" )
        ( "clang_define_win", "", &M_clang_define_win, "" )
        ( "clang_meta_win", "", &M_clang_meta_win, "" )
        ( "clang_advice_win", "", &M_clang_advice_win, "" )
        ( "clang_info_win", "", &M_clang_info_win, "" )
        ( "clang_mess_delay", "", &M_clang_mess_delay, "" )
        ( "clang_mess_per_cycle", "", &M_clang_mess_per_cycle, "" )
        ( "half_time", "", &M_half_time, "" )
        ( "simulator_step", "", &M_simulator_step, "" )
        ( "send_step", "", &M_send_step, "" )
        ( "recv_step", "", &M_recv_step, "" )
        ( "sense_body_step", "", &M_sense_body_step, "" )
        ( "say_msg_size", "", &M_say_msg_size, "" )
        ( "hear_max", "", &M_hear_max, "" )
        ( "hear_inc", "", &M_hear_inc, "" )
        ( "hear_decay", "", &M_hear_decay, "" )
        ( "catch_ban_cycle", "", &M_catch_ban_cycle, "" )
        ( "slow_down_factor", "", &M_slow_down_factor, "" )
        ( "use_offside", "", &M_use_offside, "" )
        ( "forbid_kick_off_offside", "", &M_forbid_kick_off_offside, "" )
        ( "offside_kick_margin", "", &M_offside_kick_margin, "" )
        ( "audio_cut_dist", "", &M_audio_cut_dist, "" )
        ( "quantize_step", "", &M_quantize_step, "" )
        ( "quantize_step_l", "", &M_quantize_step_l, "" )
        ( "coach", "", BoolSwitch( &M_coach ), "" )
        ( "coach_w_referee", "", BoolSwitch( &M_coach_w_referee ), "" )
        ( "old_coach_hear", "", BoolSwitch( &M_old_coach_hear ), "" )
        ( "slowness_on_top_for_left_team", "", &M_slowness_on_top_for_left_team, "" )
        ( "slowness_on_top_for_right_team", "", &M_slowness_on_top_for_right_team, "" )
        ( "start_goal_l", "", &M_start_goal_l, "" )
        ( "start_goal_r", "", &M_start_goal_r, "" )
        ( "fullstate_l", "", &M_fullstate_l, "" )
        ( "fullstate_r", "", &M_fullstate_r, "" )
        ( "drop_ball_time", "", &M_drop_ball_time, "" )
        ( "synch_mode", "", &M_synch_mode, "" )
        ( "synch_offset", "", &M_synch_offset, "" )
        ( "synch_micro_sleep", "", &M_synch_micro_sleep, "" )
        ( "point_to_ban", "", &M_point_to_ban, "" )
        ( "point_to_duration", "", &M_point_to_duration, "" )
        ( "port", "", &M_port, "" )
        ( "coach_port", "", &M_coach_port, "" )
        ( "olcoach_port", "", &M_olcoach_port, "" )
        ( "verbose", "", &M_verbose, "" )
        ( "send_vi_step", "", &M_send_vi_step, "" )
        ( "replay", "", &M_replay, "" )
        ( "landmark_file", "", &M_landmark_file, "" )
        ( "send_comms", "", &M_send_comms, "" )
        ( "text_logging", "", &M_text_logging, "" )
        ( "game_logging", "", &M_game_logging, "" )
        ( "game_log_version", "", &M_game_log_version, "" )
        ( "text_log_dir", "", &M_text_log_dir, "" )
        ( "game_log_dir", "", &M_game_log_dir, "" )
        ( "text_log_fixed_name", "", &M_text_log_fixed_name, "" )
        ( "game_log_fixed_name", "", &M_game_log_fixed_name, "" )
        ( "text_log_fixed", "", &M_text_log_fixed, "" )
        ( "game_log_fixed", "", &M_game_log_fixed, "" )
        ( "text_log_dated", "", &M_text_log_dated, "" )
        ( "game_log_dated", "", &M_game_log_dated, "" )
        ( "log_date_format", "", &M_log_date_format, "" )
        ( "log_times", "", &M_log_times, "" )
        ( "record_messages", "", &M_record_messages, "" )
        ( "text_log_compression", "", &M_text_log_compression, "" )
        ( "game_log_compression", "", &M_game_log_compression, "" )
        ( "profile", "", &M_profile, "" )
        ( "tackle_dist", "", &M_tackle_dist, "" )
        ( "tackle_back_dist", "", &M_tackle_back_dist, "" )
        ( "tackle_width", "", &M_tackle_width, "" )
        ( "tackle_exponent", "", &M_tackle_exponent, "" )
        ( "tackle_cycles", "", &M_tackle_cycles, "" )
        ( "tackle_power_rate", "", &M_tackle_power_rate, "" )
        ( "freeform_wait_period", "", &M_freeform_wait_period, "" )
        ( "freeform_send_period", "", &M_freeform_send_period, "" )
        ( "free_kick_faults", "", &M_free_kick_faults, "" )
        ( "back_passes", "", &M_back_passes, "" )
        ( "proper_goal_kicks", "", &M_proper_goal_kicks, "" )
        ( "stopped_ball_vel", "", &M_stopped_ball_vel, "" )
        ( "max_goal_kicks", "", &M_max_goal_kicks, "" )
        ( "clang_del_win", "", &M_clang_del_win, "" )
        ( "clang_rule_win", "", &M_clang_rule_win, "" )
        ( "auto_mode", "", &M_auto_mode, "" )
        ( "kick_off_wait", "", &M_kick_off_wait, "" )
        ( "connect_wait", "", &M_connect_wait, "" )
        ( "game_over_wait", "", &M_game_over_wait, "" )
        ( "team_l_start", "", &M_team_l_start, "" )
        ( "team_r_start", "", &M_team_r_start, "" )
        ( "keepaway", "", &M_keepaway, "" )
        ( "keepaway_length", "", &M_keepaway_length, "" )
        ( "keepaway_width", "", &M_keepaway_width, "" )
        ( "keepaway_logging", "", &M_keepaway_logging, "" )
        ( "keepaway_log_dir", "", &M_keepaway_log_dir, "" )
        ( "keepaway_log_fixed_name", "", &M_keepaway_log_fixed_name, "" )
        ( "keepaway_log_fixed", "", &M_keepaway_log_fixed, "" )
        ( "keepaway_log_dated", "", &M_keepaway_log_dated, "" )
        ( "keepaway_start", "", &M_keepaway_start, "" )
        ( "nr_normal_halfs", "", &M_nr_normal_halfs, "" )
        ( "nr_extra_halfs", "", &M_nr_extra_halfs, "" )
        ( "penalty_shoot_outs", "", &M_penalty_shoot_outs, "" )
        ( "pen_before_setup_wait", "", &M_pen_before_setup_wait, "" )
        ( "pen_setup_wait", "", &M_pen_setup_wait, "" )
        ( "pen_ready_wait", "", &M_pen_ready_wait, "" )
        ( "pen_taken_wait", "", &M_pen_taken_wait, "" )
        ( "pen_nr_kicks", "", &M_pen_nr_kicks, "" )
        ( "pen_max_extra_kicks", "", &M_pen_max_extra_kicks, "" )
        ( "pen_dist_x", "", &M_pen_dist_x, "" )
        ( "pen_random_winner", "", &M_pen_random_winner, "" )
        ( "pen_max_goalie_dist_x", "", &M_pen_max_goalie_dist_x, "" )
        ( "pen_allow_mult_kicks", "", &M_pen_allow_mult_kicks, "" )
        ( "pen_coach_moves_players", "", &M_pen_coach_moves_players, "" )
        ( "module_dir", "", &M_module_dir, "" )
        ( "ball_stuck_area", "", &M_ball_stuck_area, "" )
        ( "coach_msg_file", "", &M_coach_msg_file, "" )
        ( "max_tackle_power", "", &M_max_tackle_power, "" )
        ( "max_back_tackle_power", "", &M_max_back_tackle_power, "" )
        ( "player_speed_max_min", "", &M_player_speed_max_min, "" )
        ( "extra_stamina", "", &M_extra_stamina, "" )
        ( "synch_see_offset", "", &M_synch_see_offset, "" )
        ( "max_monitors", "", &M_max_monitors, "" )
        ( "extra_half_time", "", &M_extra_half_time, "" )
        ( "stamina_capacity", "", &M_stamina_capacity, "" )
        ( "max_dash_angle", "", &M_max_dash_angle, "" )
        ( "min_dash_angle", "", &M_min_dash_angle, "" )
        ( "dash_angle_step", "", &M_dash_angle_step, "" )
        ( "side_dash_rate", "", &M_side_dash_rate, "" )
        ( "back_dash_rate", "", &M_back_dash_rate, "" )
        ( "max_dash_power", "", &M_max_dash_power, "" )
        ( "min_dash_power", "", &M_min_dash_power, "" )
        ( "tackle_rand_factor", "", &M_tackle_rand_factor, "" )
        ( "foul_detect_probability", "", &M_foul_detect_probability, "" )
        ( "foul_exponent", "", &M_foul_exponent, "" )
        ( "foul_cycles", "", &M_foul_cycles, "" )
        ( "random_seed", "", &M_random_seed, "" )
        ( "golden_goal", "", &M_golden_goal, "" )
        ( "min_catch_probability", "", &M_min_catch_probability, "" )
        ( "reliable_catch_area_l", "", &M_reliable_catch_area_l, "" )
        ;
    // clang-format on
}

void
ServerParam::updateDerived()
{
    M_kickable_area = M_kickable_margin + M_ball_size + M_player_size;
    M_catchable_area = std::sqrt( std::pow( M_catchable_area_l, 2 )
                                  + std::pow( M_catchable_area_w * 0.5, 2 ) );
    M_control_radius_width = M_control_radius - M_player_size;
    M_real_speed_max = std::min( M_max_dash_power * M_dash_power_rate * M_effort_init
                                     / ( 1.0 - M_player_decay ),
                                 M_player_speed_max );
}

bool
ServerParam::parse( const char * msg,
                    const double & version )
{
    bool result = false;
    if ( version >= 8.0 )
    {
        if ( is_whole_param_message( msg ) )
        {
            RCSSParamParser parser( msg );
            result = parser.parse( *M_param_map );
        }
        else
        {
            std::cerr << "***ERROR*** ServerParam::parse(). "
                      << "cut or unbalanced message ignored." << std::endl;
        }
    }
    else
    {
        result = parsePositional( msg );
    }

    updateDerived();
    return result;
}

bool
ServerParam::parsePositional( const char * msg )
{
    PositionalParamReader in( msg );
    int count = 0;
    // every value read counts, so that the report says where reading stopped
    auto real = [&]( double & v )
    { if ( ! in.read( v ) ) return false; ++count; return true; };
    auto integer = [&]( int & v )
    { if ( ! in.read( v ) ) return false; ++count; return true; };
    auto flag = [&]( bool & v )
    { if ( ! in.readFlag( v ) ) return false; ++count; return true; };

    const bool ok = real( M_goal_width ) && real( M_inertia_moment ) && real( M_player_size )
                    && real( M_player_decay ) && real( M_player_rand ) && real( M_player_weight )
                    && real( M_player_speed_max ) && real( M_player_accel_max ) && real( M_stamina_max )
                    && real( M_stamina_inc_max ) && real( M_recover_init ) && real( M_recover_dec_thr )
                    && real( M_recover_min ) && real( M_recover_dec ) && real( M_effort_init )
                    && real( M_effort_dec_thr ) && real( M_effort_min ) && real( M_effort_dec )
                    && real( M_effort_inc_thr ) && real( M_effort_inc ) && real( M_kick_rand )
                    && flag( M_team_actuator_noise )
                    && real( M_prand_factor_l ) && real( M_prand_factor_r )
                    && real( M_kick_rand_factor_l ) && real( M_kick_rand_factor_r )
                    && real( M_ball_size ) && real( M_ball_decay ) && real( M_ball_rand )
                    && real( M_ball_weight ) && real( M_ball_speed_max ) && real( M_ball_accel_max )
                    && real( M_dash_power_rate ) && real( M_kick_power_rate ) && real( M_kickable_margin )
                    && real( M_control_radius )
                    && real( M_control_radius_width )
                    && real( M_maxpower ) && real( M_minpower ) && real( M_maxmoment ) && real( M_minmoment )
                    && real( M_maxneckmoment ) && real( M_minneckmoment )
                    && real( M_maxneckang ) && real( M_minneckang )
                    && real( M_visible_angle ) && real( M_visible_distance )
                    && real( M_wind_dir ) && real( M_wind_force ) && real( M_wind_ang ) && real( M_wind_rand )
                    && real( M_kickable_area )
                    && real( M_catchable_area_l ) && real( M_catchable_area_w ) && real( M_catch_probability )
                    && integer( M_goalie_max_moves )
                    && real( M_ckick_margin ) && real( M_offside_active_area_size )
                    && flag( M_wind_none ) && flag( M_wind_random )
                    && integer( M_say_coach_cnt_max ) && integer( M_say_coach_msg_size )
                    && integer( M_clang_win_size ) && integer( M_clang_define_win )
                    && integer( M_clang_meta_win ) && integer( M_clang_advice_win )
                    && integer( M_clang_info_win ) && integer( M_clang_mess_delay )
                    && integer( M_clang_mess_per_cycle ) && integer( M_half_time )
                    && integer( M_simulator_step ) && integer( M_send_step )
                    && integer( M_recv_step ) && integer( M_sense_body_step )
                    && integer( M_positional_int )
                    && integer( M_say_msg_size ) && integer( M_hear_max ) && integer( M_hear_inc )
                    && integer( M_hear_decay ) && integer( M_catch_ban_cycle ) && integer( M_slow_down_factor )
                    && flag( M_use_offside ) && flag( M_forbid_kick_off_offside )
                    && real( M_offside_kick_margin ) && real( M_audio_cut_dist )
                    && real( M_quantize_step ) && real( M_quantize_step_l )
                    && real( M_positional_real_1 ) && real( M_positional_real_2 ) && real( M_positional_real_3 )
                    && real( M_positional_real_4 ) && real( M_positional_real_5 ) && real( M_positional_real_6 )
                    && real( M_positional_real_7 )
                    && flag( M_coach ) && flag( M_coach_w_referee ) && flag( M_old_coach_hear )
                    && integer( M_send_vi_step )
                    && integer( M_start_goal_l ) && integer( M_start_goal_r )
                    && flag( M_fullstate_l ) && flag( M_fullstate_r )
                    && integer( M_drop_ball_time );

    if ( ! ok )
    {
        std::cerr << "***ERROR*** ServerParam::parse(). positional message: value "
                  << count + 1 << " of 103 is missing or unreadable." << std::endl;
        return false;
    }

    if ( ! in.closed() )
    {
        std::cerr << "***ERROR*** ServerParam::parse(). positional message: "
                  << "no closing parenthesis after the last value." << std::endl;
        return false;
    }

    return true;
}

std::string
ServerParam::toMessageString() const
{
    std::ostringstream os;
    os << "(server_param ";
    // the index by long name gives the server's own (alphabetical) order
    for ( const auto & entry : M_param_map->longNameMap() )
    {
        os << '(' << entry.first << ' ';
        entry.second->printValue( os );
        os << ')';
    }
    os << ')';
    return os.str();
}

template < typename Self, typename Visitor >
void
ServerParam::visitRecordMembers( Self & self,
                                 Visitor && visit )
{
    visit( self.M_goal_width );
    visit( self.M_inertia_moment );
    visit( self.M_player_size );
    visit( self.M_player_decay );
    visit( self.M_player_rand );
    visit( self.M_player_weight );
    visit( self.M_player_speed_max );
    visit( self.M_player_accel_max );
    visit( self.M_stamina_max );
    visit( self.M_stamina_inc_max );
    visit( self.M_recover_init );
    visit( self.M_recover_dec_thr );
    visit( self.M_recover_min );
    visit( self.M_recover_dec );
    visit( self.M_effort_init );
    visit( self.M_effort_dec_thr );
    visit( self.M_effort_min );
    visit( self.M_effort_dec );
    visit( self.M_effort_inc_thr );
    visit( self.M_effort_inc );
    visit( self.M_kick_rand );
    visit( self.M_team_actuator_noise );
    visit( self.M_prand_factor_l );
    visit( self.M_prand_factor_r );
    visit( self.M_kick_rand_factor_l );
    visit( self.M_kick_rand_factor_r );
    visit( self.M_ball_size );
    visit( self.M_ball_decay );
    visit( self.M_ball_rand );
    visit( self.M_ball_weight );
    visit( self.M_ball_speed_max );
    visit( self.M_ball_accel_max );
    visit( self.M_dash_power_rate );
    visit( self.M_kick_power_rate );
    visit( self.M_kickable_margin );
    visit( self.M_control_radius );
    visit( self.M_control_radius_width );
    visit( self.M_maxpower );
    visit( self.M_minpower );
    visit( self.M_maxmoment );
    visit( self.M_minmoment );
    visit( self.M_maxneckmoment );
    visit( self.M_minneckmoment );
    visit( self.M_maxneckang );
    visit( self.M_minneckang );
    visit( self.M_visible_angle );
    visit( self.M_visible_distance );
    visit( self.M_wind_dir );
    visit( self.M_wind_force );
    visit( self.M_wind_ang );
    visit( self.M_wind_rand );
    visit( self.M_kickable_area );
    visit( self.M_catchable_area_l );
    visit( self.M_catchable_area_w );
    visit( self.M_catch_probability );
    visit( self.M_goalie_max_moves );
    visit( self.M_ckick_margin );
    visit( self.M_offside_active_area_size );
    visit( self.M_wind_none );
    visit( self.M_wind_random );
    visit( self.M_say_coach_cnt_max );
    visit( self.M_say_coach_msg_size );
    visit( self.M_clang_win_size );
    visit( self.M_clang_define_win );
    visit( self.M_clang_meta_win );
    visit( self.M_clang_advice_win );
    visit( self.M_clang_info_win );
    visit( self.M_clang_mess_delay );
    visit( self.M_clang_mess_per_cycle );
    visit( self.M_half_time );
    visit( self.M_simulator_step );
    visit( self.M_send_step );
    visit( self.M_recv_step );
    visit( self.M_sense_body_step );
    visit( self.M_positional_int );
    visit( self.M_say_msg_size );
    visit( self.M_hear_max );
    visit( self.M_hear_inc );
    visit( self.M_hear_decay );
    visit( self.M_catch_ban_cycle );
    visit( self.M_slow_down_factor );
    visit( self.M_use_offside );
    visit( self.M_forbid_kick_off_offside );
    visit( self.M_offside_kick_margin );
    visit( self.M_audio_cut_dist );
    visit( self.M_quantize_step );
    visit( self.M_quantize_step_l );
    visit( self.M_positional_real_1 );
    visit( self.M_positional_real_2 );
    visit( self.M_positional_real_3 );
    visit( self.M_positional_real_4 );
    visit( self.M_positional_real_5 );
    visit( self.M_positional_real_6 );
    visit( self.M_positional_real_7 );
    visit( self.M_coach );
    visit( self.M_coach_w_referee );
    visit( self.M_old_coach_hear );
    visit( self.M_send_vi_step );
    visit( self.M_slowness_on_top_for_left_team );
    visit( self.M_slowness_on_top_for_right_team );
    visit( self.M_keepaway_length );
    visit( self.M_keepaway_width );
    visit( self.M_ball_stuck_area );
    visit( self.M_max_tackle_power );
    visit( self.M_max_back_tackle_power );
    visit( self.M_tackle_dist );
    visit( self.M_tackle_back_dist );
    visit( self.M_tackle_width );
    visit( self.M_start_goal_l );
    visit( self.M_start_goal_r );
    visit( self.M_fullstate_l );
    visit( self.M_fullstate_r );
    visit( self.M_drop_ball_time );
    visit( self.M_synch_mode );
    visit( self.M_synch_offset );
    visit( self.M_synch_micro_sleep );
    visit( self.M_point_to_ban );
    visit( self.M_point_to_duration );
}

namespace {

// encodes one member into its field of the record
struct RecordWriter {
    rcg::ServerParamRecord & rec;
    std::size_t index;

    const rcg::ParamField & next() { return rcg::serverParamFields()[index++]; }
    void operator()( const double & v ) { rec.setRaw32( next().offset, rcg::doubleToNetLong( v ) ); }
    void operator()( const int & v ) { rec.setRaw16( next().offset, rcg::intToNetShort( v ) ); }
    void operator()( const bool & v ) { rec.setRaw16( next().offset, rcg::boolToNetShort( v ) ); }
};

// the decoded value is taken only when plausible for these members
bool
acceptsRecordValue( const char * name,
                    const double v )
{
    if ( std::isnan( v ) || ! name )
    {
        return ! std::isnan( v );
    }
    const std::string n = name;
    if ( n == "ball_stuck_area" ) return std::fabs( v ) < 1000.0;
    if ( n == "max_tackle_power" || n == "max_back_tackle_power" ) return 0.0 < v && v < 200.0;
    if ( n == "tackle_dist" ) return 0.0 <= v && v < 3.0;
    if ( n == "tackle_back_dist" ) return 0.0 <= v && v < 1.0;
    if ( n == "tackle_width" ) return 0.0 < v && v < 2.0;
    return true;
}

struct RecordReader {
    const rcg::ServerParamRecord & rec;
    std::size_t index;

    const rcg::ParamField & next() { return rcg::serverParamFields()[index++]; }
    void operator()( double & v )
    {
        const rcg::ParamField & f = next();
        const double d = rcg::netLongToDouble( rec.raw32( f.offset ) );
        if ( acceptsRecordValue( f.name, d ) )
        {
            v = d;
        }
    }
    void operator()( int & v ) { v = rcg::netShortToInt( rec.raw16( next().offset ) ); }
    void operator()( bool & v ) { v = rcg::netShortToBool( rec.raw16( next().offset ) ); }
};

}  // namespace

void
ServerParam::toRecord( rcg::ServerParamRecord & rec ) const
{
    rec = rcg::ServerParamRecord();
    visitRecordMembers( *this, RecordWriter{ rec, 0 } );
}

void
ServerParam::fromRecord( const rcg::ServerParamRecord & rec )
{
    visitRecordMembers( *this, RecordReader{ rec, 0 } );
    updateDerived();
}

}  // namespace dova
