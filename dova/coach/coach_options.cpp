// CoachOptions: the online coach's settings
#include <dova/coach/coach_options.h>

#include <dova/param/param_map.h>

namespace dova {

namespace {

const char * const LOCAL_HOST_NAME = "localhost";

// Names of the debug-level switches. The name at index i controls M_debug_levels[i], so the order
// must follow the level indices.
const char * const DEBUG_LEVEL_NAMES[CoachOptions::DEBUG_LEVEL_COUNT] = {
    "debug_system",
    "debug_sensor",
    "debug_world",
    "debug_action",
    "debug_intercept",
    "debug_kick",
    "debug_hold",
    "debug_dribble",
    "debug_pass",
    "debug_cross",
    "debug_shoot",
    "debug_clear",
    "debug_block",
    "debug_mark",
    "debug_positioning",
    "debug_role",
    "debug_plan",
    "debug_team",
    "debug_communication",
    "debug_analyzer",
    "debug_action_chain",
};

}  // namespace

// Defaults used when no option overrides them. M_debug_levels is value-initialized, so every level
// flag starts false.
CoachOptions::CoachOptions()
    : M_team_name( "DUNKAR_base" ),
      M_version( 14.0 ),
      M_coach_name( "Coach_base" ),
      M_use_coach_name( false ),
      M_interval_msec( 50 ),
      M_server_wait_seconds( 5 ),
      M_host( LOCAL_HOST_NAME ),
      M_port( 6002 ),
      M_compression( -1 ),
      M_use_eye( true ),
      M_hear_say( true ),
      M_analyze_player_type( true ),
      M_use_advise( true ),
      M_use_freeform( true ),
      M_use_hetero( true ),
      M_use_team_graphic( false ),
      M_team_graphic_file( "" ),
      M_max_team_graphic_per_cycle( 32 ),
      M_debug( false ),
      M_log_dir( "/tmp" ),
      M_debug_server_connect( false ),
      M_debug_server_logging( false ),
      M_debug_server_host( LOCAL_HOST_NAME ),
      M_debug_server_port( 6032 ),
      M_offline_logging( false ),
      M_offline_log_ext( ".ocl" ),
      M_offline_client_mode( false ),
      M_debug_log_ext( ".log" ),
      M_debug_levels()
{
}

// Each entry binds a long name and an optional short name to the member that receives the parsed
// value, so parsing writes straight into this object. The debug flags are wrapped in BoolSwitch.
void
CoachOptions::buildOptionGroup( ParamMap & param_map )
{
    // clang-format off
    param_map.add()
        ( "team_name", "t", &M_team_name, "" )
        ( "version", "v", &M_version, "" )
        ( "coach_name", "", &M_coach_name, "" )
        ( "use_coach_name", "", &M_use_coach_name, "" )
        ( "interval_msec", "", &M_interval_msec, "" )
        ( "server_wait_seconds", "", &M_server_wait_seconds, "" )
        ( "host", "h", &M_host, "" )
        ( "port", "p", &M_port, "" )
        ( "compression", "", &M_compression, "" )
        ( "use_eye", "", &M_use_eye, "" )
        ( "hear_say", "", &M_hear_say, "" )
        ( "analyze_player_type", "", &M_analyze_player_type, "" )
        ( "use_advise", "", &M_use_advise, "" )
        ( "use_freeform", "", &M_use_freeform, "" )
        ( "use_hetero", "", &M_use_hetero, "" )
        ( "use_team_graphic", "", &M_use_team_graphic, "" )
        ( "team_graphic_file", "", &M_team_graphic_file, "" )
        ( "max_team_graphic_per_cycle", "", &M_max_team_graphic_per_cycle, "" )
        ( "debug", "", BoolSwitch( &M_debug ), "" )
        ( "log_dir", "", &M_log_dir, "" )
        ( "debug_server_connect", "", BoolSwitch( &M_debug_server_connect ), "" )
        ( "debug_server_logging", "", BoolSwitch( &M_debug_server_logging ), "" )
        ( "debug_server_host", "", &M_debug_server_host, "" )
        ( "debug_server_port", "", &M_debug_server_port, "" )
        ( "offline_logging", "", BoolSwitch( &M_offline_logging ), "" )
        ( "offline_log_ext", "", &M_offline_log_ext, "" )
        ( "offline_client_mode", "", BoolSwitch( &M_offline_client_mode ), "" )
        ( "debug_log_ext", "", &M_debug_log_ext, "" );
    // clang-format on
    for ( int i = 0; i < DEBUG_LEVEL_COUNT; ++i )
    {
        // The level switches are registered after the fixed options, one per entry of
        // DEBUG_LEVEL_NAMES, and each is bound by index to its matching flag.
        param_map.add()( DEBUG_LEVEL_NAMES[i], "", BoolSwitch( &M_debug_levels[i] ), "" );
    }
}

}  // namespace dova
