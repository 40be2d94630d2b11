// The online coach's settings: the "Coach options" group.
#ifndef DOVA_COACH_COACH_OPTIONS_H
#define DOVA_COACH_COACH_OPTIONS_H

#include <cstdint>
#include <string>

namespace dova {

// ParamMap is used here only by reference in buildOptionGroup, so a forward declaration is enough
// and code that only reads options need not include its header.
class ParamMap;

/*!
  \brief the coach's options, set before it connects and read-only after.

  Some are read only by coaches built on the library's coach: the switches
  for type analysis, advice, freeform messages, hetero players and the team
  graphic.
*/
class CoachOptions {
public:
    //! the debug-log level switches, in the order of the level bits
    static constexpr int DEBUG_LEVEL_COUNT = 21;

private:
    // buildOptionGroup binds each option below into the ParamMap, so parsing writes straight into
    // these fields and the accessors only read them back.
    std::string M_team_name;
    double M_version;
    std::string M_coach_name;
    // The class does not tie this switch to M_coach_name; both are read separately through
    // useCoachName and coachName.
    bool M_use_coach_name;
    int M_interval_msec;
    int M_server_wait_seconds;
    std::string M_host;
    int M_port;
    int M_compression;
    bool M_use_eye;
    bool M_hear_say;
    bool M_analyze_player_type;
    bool M_use_advise;
    bool M_use_freeform;
    bool M_use_hetero;
    bool M_use_team_graphic;
    std::string M_team_graphic_file;
    int M_max_team_graphic_per_cycle;

    // The fields from here on make up the debug group; only the debug-level switches are stored as
    // an array instead of named members.
    bool M_debug;
    std::string M_log_dir;
    bool M_debug_server_connect;
    bool M_debug_server_logging;
    std::string M_debug_server_host;
    int M_debug_server_port;
    bool M_offline_logging;
    std::string M_offline_log_ext;
    bool M_offline_client_mode;
    std::string M_debug_log_ext;
    // Position i stands for the log bit debugLevelBit(i), so position 0 is bit 1 and position 20
    // is bit 1 << 20 = 1048576; the highest position is 20, which keeps every bit inside the
    // 32-bit result.
    bool M_debug_levels[DEBUG_LEVEL_COUNT];

public:
    CoachOptions();

    //! registers the 49 options, bound to this object, in their order
    void buildOptionGroup( ParamMap & param_map );

    // The string accessors return references into this object, so a caller's reference stays valid
    // only while the CoachOptions lives and shows any later write made through the bound ParamMap.
    const std::string & teamName() const { return M_team_name; }
    double version() const { return M_version; }
    const std::string & coachName() const { return M_coach_name; }
    bool useCoachName() const { return M_use_coach_name; }
    int intervalMSec() const { return M_interval_msec; }
    int serverWaitSeconds() const { return M_server_wait_seconds; }
    const std::string & host() const { return M_host; }
    int port() const { return M_port; }
    int compression() const { return M_compression; }
    bool useEye() const { return M_use_eye; }
    bool hearSay() const { return M_hear_say; }
    bool analyzePlayerType() const { return M_analyze_player_type; }
    bool useAdvise() const { return M_use_advise; }
    bool useFreeform() const { return M_use_freeform; }
    bool useHetero() const { return M_use_hetero; }
    bool useTeamGraphic() const { return M_use_team_graphic; }
    const std::string & teamGraphicFile() const { return M_team_graphic_file; }
    int maxTeamGraphicPerCycle() const { return M_max_team_graphic_per_cycle; }

    bool debug() const { return M_debug; }
    const std::string & logDir() const { return M_log_dir; }
    bool debugServerConnect() const { return M_debug_server_connect; }
    bool debugServerLogging() const { return M_debug_server_logging; }
    const std::string & debugServerHost() const { return M_debug_server_host; }
    int debugServerPort() const { return M_debug_server_port; }
    bool offlineLogging() const { return M_offline_logging; }
    const std::string & offlineLogExt() const { return M_offline_log_ext; }
    bool offlineClientMode() const { return M_offline_client_mode; }
    const std::string & debugLogExt() const { return M_debug_log_ext; }

    //! the switch of the i-th level (0: system ... 20: action_chain)
    bool debugLevel( const int i ) const { return 0 <= i && i < DEBUG_LEVEL_COUNT && M_debug_levels[i]; }
    // These accessors use fixed positions 0 to 20 without the range check in debugLevel, since
    // each position is below DEBUG_LEVEL_COUNT.
    bool debugSystem() const { return M_debug_levels[0]; }
    bool debugSensor() const { return M_debug_levels[1]; }
    bool debugWorld() const { return M_debug_levels[2]; }
    bool debugAction() const { return M_debug_levels[3]; }
    bool debugIntercept() const { return M_debug_levels[4]; }
    bool debugKick() const { return M_debug_levels[5]; }
    bool debugHold() const { return M_debug_levels[6]; }
    bool debugDribble() const { return M_debug_levels[7]; }
    bool debugPass() const { return M_debug_levels[8]; }
    bool debugCross() const { return M_debug_levels[9]; }
    bool debugShoot() const { return M_debug_levels[10]; }
    bool debugClear() const { return M_debug_levels[11]; }
    bool debugBlock() const { return M_debug_levels[12]; }
    bool debugMark() const { return M_debug_levels[13]; }
    bool debugPositioning() const { return M_debug_levels[14]; }
    bool debugRole() const { return M_debug_levels[15]; }
    bool debugPlan() const { return M_debug_levels[16]; }
    bool debugTeam() const { return M_debug_levels[17]; }
    bool debugCommunication() const { return M_debug_levels[18]; }
    bool debugAnalyzer() const { return M_debug_levels[19]; }
    bool debugActionChain() const { return M_debug_levels[20]; }

    //! the debug-log level bit of the i-th switch
    static std::int32_t debugLevelBit( const int i ) { return static_cast<std::int32_t>( 1 ) << i; }
};

}  // namespace dova

#endif
