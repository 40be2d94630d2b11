// PlayerConfig: the player's option set

/*!
  \file player_config.cpp
  \brief the player's option set.
*/

#include <dova/player/player_config.h>

#include <dova/param/param_map.h>

#include <iostream>

namespace dova {

namespace {
// Default for both the server host and the debug-server host.
const char * const LOCAL_HOST_NAME = "localhost";
}

/*-------------------------------------------------------------------*/
PlayerConfig::PlayerConfig()
    : M_team_name( "DUNKAR_base" ),
      M_version( 14.0 ),
      M_reconnect( 0 ),
      M_goalie( false ),
      M_interval_msec( 10 ),
      M_server_wait_seconds( 5 ),
      M_wait_time_thr_synch_view( 79 ),
      M_wait_time_thr_nosynch_view( 75 ),
      M_normal_view_time_thr( 15 ),
      M_host( LOCAL_HOST_NAME ),
      M_port( 6000 ),
      M_compression( -1 ),
      M_clang_min( 7 ),
      M_clang_max( 8 ),
      M_use_communication( true ),
      M_hear_opponent_audio( false ),
      M_use_fullstate( true ),
      M_debug_fullstate( false ),
      M_synch_see( false ),
      M_self_pos_count_thr( 20 ),
      M_self_vel_count_thr( 10 ),
      M_self_face_count_thr( 5 ),
      M_ball_pos_count_thr( 10 ),
      M_ball_rpos_count_thr( 5 ),
      M_ball_vel_count_thr( 10 ),
      M_player_pos_count_thr( 30 ),
      M_player_vel_count_thr( 5 ),
      M_player_face_count_thr( 2 ),
      M_player_number( 0 ),
      M_config_dir( "./" ),
      M_debug( false ),
      M_log_dir( "/tmp" ),
      M_debug_server_connect( false ),
      M_debug_server_logging( false ),
      M_debug_server_host( LOCAL_HOST_NAME ),
      M_debug_server_port( 6032 ),
      M_offline_logging( false ),
      M_offline_log_ext( ".ocl" ),
      M_offline_client_number( -1 ),
      M_debug_log_ext( ".log" ),
      M_debug_system( false ),
      M_debug_sensor( false ),
      M_debug_world( false ),
      M_debug_action( false ),
      M_debug_intercept( false ),
      M_debug_kick( false ),
      M_debug_hold( false ),
      M_debug_dribble( false ),
      M_debug_pass( false ),
      M_debug_cross( false ),
      M_debug_shoot( false ),
      M_debug_clear( false ),
      M_debug_block( false ),
      M_debug_mark( false ),
      M_debug_positioning( false ),
      M_debug_role( false ),
      M_debug_plan( false ),
      M_debug_team( false ),
      M_debug_communication( false ),
      M_debug_analyzer( false ),
      M_debug_action_chain( false )
{
}

/*-------------------------------------------------------------------*/
void
PlayerConfig::buildOptionGroup( ParamMap & group )
{
    // clang-format off
    group.add()
        ( "team_name", "t", &M_team_name, "specifies team name string." )
        ( "version", "v", &M_version, "specifies the protocol version to communicate with the rcssserver." )
        ( "reconnect", "r", &M_reconnect, "recconect to the rcssserver. This option requres the player's uniform number for the reconnection." )
        ( "goalie", "g", BoolSwitch( &M_goalie ), "" )
        ( "interval_msec", "", &M_interval_msec, "" )
        ( "server_wait_seconds", "", &M_server_wait_seconds, "" )
        ( "wait_time_thr_synch_view", "", &M_wait_time_thr_synch_view, "" )
        ( "wait_time_thr_nosynch_view", "", &M_wait_time_thr_nosynch_view, "" )
        ( "normal_view_time_thr", "", &M_normal_view_time_thr, "" )
        ( "host", "h", &M_host, "" )
        ( "port", "p", &M_port, "" )
        ( "compression", "", &M_compression, "" )
        ( "clang_min", "", &M_clang_min, "" )
        ( "clang_max", "", &M_clang_max, "" )
        ( "use_communication", "", &M_use_communication, "" )
        ( "hear_opponent_audio", "", &M_hear_opponent_audio, "" )
        ( "use_fullstate", "", &M_use_fullstate, "" )
        ( "debug_fullstate", "", &M_debug_fullstate, "" )
        ( "synch_see", "", &M_synch_see, "" )
        ( "self_pos_count_thr", "", &M_self_pos_count_thr, "" )
        ( "self_vel_count_thr", "", &M_self_vel_count_thr, "" )
        ( "self_face_count_thr", "", &M_self_face_count_thr, "" )
        ( "ball_pos_count_thr", "", &M_ball_pos_count_thr, "" )
        ( "ball_rpos_count_thr", "", &M_ball_rpos_count_thr, "" )
        ( "ball_vel_count_thr", "", &M_ball_vel_count_thr, "" )
        ( "player_pos_count_thr", "", &M_player_pos_count_thr, "" )
        ( "player_vel_count_thr", "", &M_player_vel_count_thr, "" )
        ( "player_face_count_thr", "", &M_player_face_count_thr, "" )
        ( "player_number", "n", &M_player_number, "specifies the player's position number (not a uniform number)." )
        ( "config_dir", "", &M_config_dir, "" )
        ( "debug", "", BoolSwitch( &M_debug ), "" )
        ( "log_dir", "", &M_log_dir, "" )
        ( "debug_server_connect", "", BoolSwitch( &M_debug_server_connect ), "" )
        ( "debug_server_logging", "", BoolSwitch( &M_debug_server_logging ), "" )
        ( "debug_server_host", "", &M_debug_server_host, "" )
        ( "debug_server_port", "", &M_debug_server_port, "" )
        ( "offline_logging", "", BoolSwitch( &M_offline_logging ), "" )
        ( "offline_log_ext", "", &M_offline_log_ext, "" )
        ( "offline_client_number", "", &M_offline_client_number, "" )
        ( "debug_log_ext", "", &M_debug_log_ext, "" )
        ( "debug_system", "", BoolSwitch( &M_debug_system ), "" )
        ( "debug_sensor", "", BoolSwitch( &M_debug_sensor ), "" )
        ( "debug_world", "", BoolSwitch( &M_debug_world ), "" )
        ( "debug_action", "", BoolSwitch( &M_debug_action ), "" )
        ( "debug_intercept", "", BoolSwitch( &M_debug_intercept ), "" )
        ( "debug_kick", "", BoolSwitch( &M_debug_kick ), "" )
        ( "debug_hold", "", BoolSwitch( &M_debug_hold ), "" )
        ( "debug_dribble", "", BoolSwitch( &M_debug_dribble ), "" )
        ( "debug_pass", "", BoolSwitch( &M_debug_pass ), "" )
        ( "debug_cross", "", BoolSwitch( &M_debug_cross ), "" )
        ( "debug_shoot", "", BoolSwitch( &M_debug_shoot ), "" )
        ( "debug_clear", "", BoolSwitch( &M_debug_clear ), "" )
        ( "debug_block", "", BoolSwitch( &M_debug_block ), "" )
        ( "debug_mark", "", BoolSwitch( &M_debug_mark ), "" )
        ( "debug_positioning", "", BoolSwitch( &M_debug_positioning ), "" )
        ( "debug_role", "", BoolSwitch( &M_debug_role ), "" )
        ( "debug_plan", "", BoolSwitch( &M_debug_plan ), "" )
        ( "debug_team", "", BoolSwitch( &M_debug_team ), "" )
        ( "debug_communication", "", BoolSwitch( &M_debug_communication ), "" )
        ( "debug_analyzer", "", BoolSwitch( &M_debug_analyzer ), "" )
        ( "debug_action_chain", "", BoolSwitch( &M_debug_action_chain ), "" )
        ;
    // clang-format on
}

/*-------------------------------------------------------------------*/
bool
PlayerConfig::isValidTeamName( const std::string & name )
{
    // An empty name has to fail here, because the loop below has no characters to reject and would
    // accept it.
    if ( name.empty() )
    {
        return false;
    }

    // Each character must pass; the first one that fails ends the check.
    for ( const char c : name )
    {
        // Plain character-range tests, so only ASCII letters and digits pass, along with '-' and
        // '_'. "DUNKAR_base" and "team-2" pass; "my team" fails at the space, and "a/b" fails at
        // '/'. This keeps the name from adding a directory to the log paths it becomes part of.
        const bool ok = ( ( 'a' <= c && c <= 'z' )
                          || ( 'A' <= c && c <= 'Z' )
                          || ( '0' <= c && c <= '9' )
                          || c == '-'
                          || c == '_' );
        if ( ! ok )
        {
            return false;
        }
    }
    // Reached only when every character passed.
    return true;
}

/*-------------------------------------------------------------------*/
bool
PlayerConfig::checkTeamName() const
{
    // Prints the rejected name with the allowed characters, so the user sees why configure
    // stopped; the test itself is isValidTeamName.
    if ( ! isValidTeamName( M_team_name ) )
    {
        std::cerr << "Unsupported team name: [" << M_team_name
                  << "] (a team name is one or more letters, digits, '-' or '_')"
                  << std::endl;
        return false;
    }
    return true;
}

/*-------------------------------------------------------------------*/
bool
PlayerConfig::checkRanges() const
{
    // One entry per integer option: its name for the message, its current value, and inclusive
    // bounds. The protocol version is a real number and is checked in configure instead.
    struct Range {
        const char * name;
        int value;
        int min;
        int max;
    };

    // clang-format off
    const Range ranges[] = {
        { "reconnect", M_reconnect, 0, 11 },
        // below 10 the client refuses the interval; a longer wait would
        // outlast several cycles and delay even a stop signal
        { "interval_msec", M_interval_msec, 10, 1000 },
        { "server_wait_seconds", M_server_wait_seconds, 1, 3600 },
        { "wait_time_thr_synch_view", M_wait_time_thr_synch_view, 0, 1000 },
        { "wait_time_thr_nosynch_view", M_wait_time_thr_nosynch_view, 0, 1000 },
        { "normal_view_time_thr", M_normal_view_time_thr, 0, 1000 },
        { "port", M_port, 1, 65535 },
        { "clang_min", M_clang_min, 0, 99 },
        { "clang_max", M_clang_max, 0, 99 },
        // confidence counts stop at 1000
        { "self_pos_count_thr", M_self_pos_count_thr, 0, 1000 },
        { "self_vel_count_thr", M_self_vel_count_thr, 0, 1000 },
        { "self_face_count_thr", M_self_face_count_thr, 0, 1000 },
        { "ball_pos_count_thr", M_ball_pos_count_thr, 0, 1000 },
        { "ball_rpos_count_thr", M_ball_rpos_count_thr, 0, 1000 },
        { "ball_vel_count_thr", M_ball_vel_count_thr, 0, 1000 },
        { "player_pos_count_thr", M_player_pos_count_thr, 0, 1000 },
        { "player_vel_count_thr", M_player_vel_count_thr, 0, 1000 },
        { "player_face_count_thr", M_player_face_count_thr, 0, 1000 },
        { "player_number", M_player_number, 0, 11 },
        { "debug_server_port", M_debug_server_port, 1, 65535 },
    };
    // clang-format on

    bool ok = true;
    // Every entry is checked without stopping at the first failure, so each bad value gets its own
    // message in one run.
    for ( const Range & r : ranges )
    {
        // Bounds are inclusive: reconnect accepts 0 through 11 and rejects 12, where the default 0
        // means a normal init; port 0 and 65536 both fail.
        if ( r.value < r.min
             || r.max < r.value )
        {
            // Port 0, for example, prints name=[port] value=[0] range=[1, 65535].
            std::cerr << "***ERROR*** PlayerConfig. Value out of range. name=[" << r.name
                      << "] value=[" << r.value << "] range=[" << r.min << ", " << r.max << "]"
                      << std::endl;
            // Once cleared, ok stays false. player_number 0 lies within range and means not set,
            // so analyzeInit fills it from the uniform number.
            ok = false;
        }
    }

    // Checked after the per-option ranges: clang_min 8 with clang_max 7 passes both ranges but
    // fails here.
    if ( M_clang_max < M_clang_min )
    {
        std::cerr << "***ERROR*** PlayerConfig. name=[clang_min] value=[" << M_clang_min
                  << "] is greater than name=[clang_max] value=[" << M_clang_max << "]" << std::endl;
        ok = false;
    }

    // False if any check failed; configure then returns false before any connection is made.
    // Options not listed here, such as compression and offline_client_number, are not
    // range-checked: outside their accepted ranges they leave their feature off.
    return ok;
}

}  // namespace dova
