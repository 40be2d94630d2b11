// PlayerConfig: the player's option set

/*!
  \file player_config.h
  \brief the player's option set.
*/

#ifndef DOVA_PLAYER_PLAYER_CONFIG_H
#define DOVA_PLAYER_PLAYER_CONFIG_H

#include <string>

namespace dova {

class ParamMap;

/*!
  \class PlayerConfig
  \brief every player setting taken from the command line or the player
  configuration file, with its default.
*/
class PlayerConfig {
private:
    std::string M_team_name;
    double M_version;
    int M_reconnect;
    bool M_goalie;
    int M_interval_msec;
    int M_server_wait_seconds;
    int M_wait_time_thr_synch_view;
    int M_wait_time_thr_nosynch_view;
    int M_normal_view_time_thr;
    std::string M_host;
    int M_port;
    int M_compression;
    int M_clang_min;
    int M_clang_max;
    bool M_use_communication;
    bool M_hear_opponent_audio;
    bool M_use_fullstate;
    bool M_debug_fullstate;
    bool M_synch_see;
    int M_self_pos_count_thr;
    int M_self_vel_count_thr;
    int M_self_face_count_thr;
    int M_ball_pos_count_thr;
    int M_ball_rpos_count_thr;
    int M_ball_vel_count_thr;
    int M_player_pos_count_thr;
    int M_player_vel_count_thr;
    int M_player_face_count_thr;
    int M_player_number;
    std::string M_config_dir;
    bool M_debug;
    std::string M_log_dir;
    bool M_debug_server_connect;
    bool M_debug_server_logging;
    std::string M_debug_server_host;
    int M_debug_server_port;
    bool M_offline_logging;
    std::string M_offline_log_ext;
    int M_offline_client_number;
    std::string M_debug_log_ext;
    bool M_debug_system;
    bool M_debug_sensor;
    bool M_debug_world;
    bool M_debug_action;
    bool M_debug_intercept;
    bool M_debug_kick;
    bool M_debug_hold;
    bool M_debug_dribble;
    bool M_debug_pass;
    bool M_debug_cross;
    bool M_debug_shoot;
    bool M_debug_clear;
    bool M_debug_block;
    bool M_debug_mark;
    bool M_debug_positioning;
    bool M_debug_role;
    bool M_debug_plan;
    bool M_debug_team;
    bool M_debug_communication;
    bool M_debug_analyzer;
    bool M_debug_action_chain;

public:
    //! every member at its default
    PlayerConfig();

    /*!
      \brief bind every member, under its option name, to the group.
    */
    void buildOptionGroup( ParamMap & group );

    /*!
      \brief whether the server can take the name in an init command:
      one or more letters, digits, '-' or '_'.
    */
    static bool isValidTeamName( const std::string & name );

    /*!
      \brief check the team name after parsing.
      \return false, with a report on the standard error stream, when the
      server could not take it.
    */
    bool checkTeamName() const;

    /*!
      \brief check the numbers after parsing against the ranges in which
      they mean something: ports 1..65535, the reconnect and position
      numbers 0..11 (0 for none), the loop's wait 10..1000 ms, the server's
      silence 1..3600 s, decision and view thresholds 0..1000 ms, confidence
      counts 0..1000, coach-language versions 0..99 with clang_min <=
      clang_max.
      \return false, with one report naming each option out of range, when
      any is.
    */
    bool checkRanges() const;

    //! the position number, taken from the uniform number when it was 0
    void setPlayerNumber( const int num ) { M_player_number = num; }

    const std::string & teamName() const { return M_team_name; }
    double version() const { return M_version; }
    int reconnect() const { return M_reconnect; }
    bool goalie() const { return M_goalie; }
    int intervalMsec() const { return M_interval_msec; }
    int serverWaitSeconds() const { return M_server_wait_seconds; }
    int waitTimeThrSynchView() const { return M_wait_time_thr_synch_view; }
    int waitTimeThrNosynchView() const { return M_wait_time_thr_nosynch_view; }
    int normalViewTimeThr() const { return M_normal_view_time_thr; }
    const std::string & host() const { return M_host; }
    int port() const { return M_port; }
    int compression() const { return M_compression; }
    int clangMin() const { return M_clang_min; }
    int clangMax() const { return M_clang_max; }
    bool useCommunication() const { return M_use_communication; }
    bool hearOpponentAudio() const { return M_hear_opponent_audio; }
    bool useFullstate() const { return M_use_fullstate; }
    bool debugFullstate() const { return M_debug_fullstate; }
    bool synchSee() const { return M_synch_see; }
    int selfPosCountThr() const { return M_self_pos_count_thr; }
    int selfVelCountThr() const { return M_self_vel_count_thr; }
    int selfFaceCountThr() const { return M_self_face_count_thr; }
    int ballPosCountThr() const { return M_ball_pos_count_thr; }
    int ballRposCountThr() const { return M_ball_rpos_count_thr; }
    int ballVelCountThr() const { return M_ball_vel_count_thr; }
    int playerPosCountThr() const { return M_player_pos_count_thr; }
    int playerVelCountThr() const { return M_player_vel_count_thr; }
    int playerFaceCountThr() const { return M_player_face_count_thr; }
    int playerNumber() const { return M_player_number; }
    const std::string & configDir() const { return M_config_dir; }
    bool debug() const { return M_debug; }
    const std::string & logDir() const { return M_log_dir; }
    bool debugServerConnect() const { return M_debug_server_connect; }
    bool debugServerLogging() const { return M_debug_server_logging; }
    const std::string & debugServerHost() const { return M_debug_server_host; }
    int debugServerPort() const { return M_debug_server_port; }
    bool offlineLogging() const { return M_offline_logging; }
    const std::string & offlineLogExt() const { return M_offline_log_ext; }
    int offlineClientNumber() const { return M_offline_client_number; }
    const std::string & debugLogExt() const { return M_debug_log_ext; }
    bool debugSystem() const { return M_debug_system; }
    bool debugSensor() const { return M_debug_sensor; }
    bool debugWorld() const { return M_debug_world; }
    bool debugAction() const { return M_debug_action; }
    bool debugIntercept() const { return M_debug_intercept; }
    bool debugKick() const { return M_debug_kick; }
    bool debugHold() const { return M_debug_hold; }
    bool debugDribble() const { return M_debug_dribble; }
    bool debugPass() const { return M_debug_pass; }
    bool debugCross() const { return M_debug_cross; }
    bool debugShoot() const { return M_debug_shoot; }
    bool debugClear() const { return M_debug_clear; }
    bool debugBlock() const { return M_debug_block; }
    bool debugMark() const { return M_debug_mark; }
    bool debugPositioning() const { return M_debug_positioning; }
    bool debugRole() const { return M_debug_role; }
    bool debugPlan() const { return M_debug_plan; }
    bool debugTeam() const { return M_debug_team; }
    bool debugCommunication() const { return M_debug_communication; }
    bool debugAnalyzer() const { return M_debug_analyzer; }
    bool debugActionChain() const { return M_debug_action_chain; }
};

}  // namespace dova

#endif
