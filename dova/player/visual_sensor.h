// Parser and holder of the server's see message.

#ifndef DOVA_PLAYER_VISUAL_SENSOR_H
#define DOVA_PLAYER_VISUAL_SENSOR_H

#include <dova/common/game_time.h>

#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace dova {

// Landmark ids, in the order of their names; the keys of the landmark table.
enum MarkerId {
    Goal_L,
    Goal_R,
    Flag_C,
    Flag_C_T,
    Flag_C_B,
    Flag_L_T,
    Flag_L_B,
    Flag_R_T,
    Flag_R_B,
    Flag_P_L_T,
    Flag_P_L_C,
    Flag_P_L_B,
    Flag_P_R_T,
    Flag_P_R_C,
    Flag_P_R_B,
    Flag_G_L_T,
    Flag_G_L_B,
    Flag_G_R_T,
    Flag_G_R_B,
    Flag_T_L_50,
    Flag_T_L_40,
    Flag_T_L_30,
    Flag_T_L_20,
    Flag_T_L_10,
    Flag_T_0,
    Flag_T_R_10,
    Flag_T_R_20,
    Flag_T_R_30,
    Flag_T_R_40,
    Flag_T_R_50,
    Flag_B_L_50,
    Flag_B_L_40,
    Flag_B_L_30,
    Flag_B_L_20,
    Flag_B_L_10,
    Flag_B_0,
    Flag_B_R_10,
    Flag_B_R_20,
    Flag_B_R_30,
    Flag_B_R_40,
    Flag_B_R_50,
    Flag_L_T_30,
    Flag_L_T_20,
    Flag_L_T_10,
    Flag_L_0,
    Flag_L_B_10,
    Flag_L_B_20,
    Flag_L_B_30,
    Flag_R_T_30,
    Flag_R_T_20,
    Flag_R_T_10,
    Flag_R_0,
    Flag_R_B_10,
    Flag_R_B_20,
    Flag_R_B_30,
    // Marker_Unknown comes after every landmark id. The enum starts at zero, so its value equals
    // the number of landmark ids. A SeenMarker keeps it until a name is matched.
    Marker_Unknown
};

// Ids of the four field boundaries. A SeenLine keeps Line_Unknown until its name is recognised.
enum LineId {
    Line_Left,
    Line_Right,
    Line_Top,
    Line_Bottom,
    Line_Unknown
};

class VisualSensor {
public:
    // The largest double marks a distance that was not read. Every Seen struct starts with it, and
    // any test such as dist < limit fails for it, so an unset distance never looks near.
    static constexpr double DIST_ERR = std::numeric_limits<double>::max();
    // Marks a direction that was not read. -360 is the same angle as 0, so compare against DIR_ERR
    // exactly before wrapping any angle, or an unset direction turns into straight ahead.
    static constexpr double DIR_ERR = -360.0;

    // Kind of a seen object, as objectType picks it from one character. parseMarker receives one
    // of these as the type of the landmark it fills.
    enum ObjectType {
        Obj_Goal,
        Obj_Goal_Behind,
        Obj_Flag,
        Obj_Flag_Behind,
        Obj_Line,
        Obj_Ball,
        Obj_Player,
        Obj_Unknown
    };

    // has_chng tells whether dist_chng and dir_chng were read. Without it they stay 0.0, which
    // cannot be told apart from a real zero change.
    struct SeenBall {
        double dist = DIST_ERR;
        double dir = DIR_ERR;
        bool has_chng = false;
        double dist_chng = 0.0;
        double dir_chng = 0.0;
    };

    struct SeenMarker {
        double dist = DIST_ERR;
        double dir = DIR_ERR;
        ObjectType type = Obj_Unknown;
        MarkerId id = Marker_Unknown;
    };

    struct SeenLine {
        double dist = DIST_ERR;
        double dir = DIR_ERR;
        LineId id = Line_Unknown;
    };

    // unum stays -1 when no number was read. body, neck and point_dir keep DIR_ERR when absent,
    // and kicked and tackle start false.
    struct SeenPlayer {
        double dist = DIST_ERR;
        double dir = DIR_ERR;
        bool has_chng = false;
        double dist_chng = 0.0;
        double dir_chng = 0.0;
        int unum = -1;
        bool goalie = false;
        double body = DIR_ERR;
        double neck = DIR_ERR;
        double point_dir = DIR_ERR;
        bool kicked = false;
        bool tackle = false;
    };

    typedef std::vector<SeenBall> BallCont;
    typedef std::vector<SeenMarker> MarkerCont;
    typedef std::vector<SeenLine> LineCont;
    typedef std::vector<SeenPlayer> PlayerCont;

    // std::less<> lets the parser look names up straight from the message.
    typedef std::map<std::string, MarkerId, std::less<>> MarkerMap;

    VisualSensor();

    // msg is the whole NUL-terminated message beginning with "(see ".
    void parse( const char * msg,
                const std::string & team_name,
                const double & version,
                const GameTime & current );

    void clear();

    const GameTime & time() const { return M_time; }
    const std::string & theirTeamName() const { return M_their_team_name; }

    // Each accessor returns a reference to a member container, so what it shows changes with the
    // next call that changes the sensor's members.
    const BallCont & balls() const { return M_balls; }
    const MarkerCont & markers() const { return M_markers; }
    const MarkerCont & behindMarkers() const { return M_behind_markers; }
    const LineCont & lines() const { return M_lines; }
    const PlayerCont & teammates() const { return M_teammates; }
    const PlayerCont & unknownTeammates() const { return M_unknown_teammates; }
    const PlayerCont & opponents() const { return M_opponents; }
    const PlayerCont & unknownOpponents() const { return M_unknown_opponents; }
    const PlayerCont & unknownPlayers() const { return M_unknown_players; }

    std::ostream & print( std::ostream & os ) const;

private:
    // The five classes match the five player containers one to one. parsePlayer reports through
    // cls which container a parsed player belongs in.
    enum PlayerClass {
        Class_Teammate,
        Class_UnknownTeammate,
        Class_Opponent,
        Class_UnknownOpponent,
        Class_UnknownPlayer
    };

    // Static, so the result depends only on the character passed.
    static ObjectType objectType( char c );

    bool parseMarker( const char * obj, const double & version, ObjectType type, SeenMarker & marker ) const;
    bool parseLine( const char * obj, const double & version, SeenLine & line ) const;
    bool parseBall( const char * obj, SeenBall & ball ) const;
    // This is the only non-const parser, so it can change the sensor's members. The other helpers
    // only fill the struct they are given.
    bool parsePlayer( const char * obj, const std::string & team_name, SeenPlayer & player, PlayerClass & cls );

    void sortAll();

    GameTime M_time;
    std::string M_their_team_name;

    // Two landmark name tables with the transparent comparator, so a name can be looked up in
    // place without first copying it into a std::string.
    MarkerMap M_marker_map;
    MarkerMap M_marker_map_old;

    // One container per kind of seen object, read through the accessors above.
    BallCont M_balls;
    MarkerCont M_markers;
    MarkerCont M_behind_markers;
    LineCont M_lines;
    PlayerCont M_teammates;
    PlayerCont M_unknown_teammates;
    PlayerCont M_opponents;
    PlayerCont M_unknown_opponents;
    PlayerCont M_unknown_players;
};

}  // namespace dova

#endif
