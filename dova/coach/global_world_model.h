// The coach's and the trainer's model of the game.
#ifndef DOVA_COACH_GLOBAL_WORLD_MODEL_H
#define DOVA_COACH_GLOBAL_WORLD_MODEL_H

#include <dova/coach/coach_player_object.h>
#include <dova/coach/player_type_analyzer.h>
#include <dova/common/game_mode.h>
#include <dova/common/game_time.h>
#include <dova/geom/vector_2d.h>

#include <iosfwd>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace dova {

class AudioMemory;
class CoachVisualSensor;

/*!
  \brief the latest full-field snapshot and what accumulates over the game:
  play mode, team names, sighting histories, player types, cards,
  substitutions, the types our team may still take, teammates' recovery and
  the coach's freeform budget.

  Positions are the server's; they are never mirrored for our side. Side 0
  (the trainer) is neutral.
*/
class GlobalWorldModel {
public:
    // Ball states start at 1, so a zero-initialized value matches none of these four.
    enum BallStatus {
        BALL_IN_FIELD = 1,
        BALL_GOAL_LEFT = 2,
        BALL_GOAL_RIGHT = 3,
        BALL_OUT_OF_FIELD = 4,
    };

private:
    // Protocol version of the client. The type analyzer reads the server's per-player kick flag
    // only when this is 13 or more; below that it infers kickers from where players stood.
    int M_client_version;
    std::shared_ptr<const AudioMemory> M_audio_memory;
    GameTime M_time;
    GameTime M_see_time;
    // 1 is the left side. ourTeamName, substituteCount and the analyzer treat 1 as left and every
    // other value as right, the trainer's 0 included.
    int M_our_side;
    std::string M_team_name_left;
    std::string M_team_name_right;
    GameMode M_game_mode;
    GameTime M_training_time;
    Vector2D M_ball_pos;
    Vector2D M_ball_vel;
    std::list<CoachPlayerObject> M_players;
    std::vector<const CoachPlayerObject *> M_players_left;
    std::vector<const CoachPlayerObject *> M_players_right;
    // The analyzer keeps a reference to this model. On each update it reads the model's time, game
    // mode, side, ball and per-side player lists, so it has to live no longer than the model.
    PlayerTypeAnalyzer M_player_type_analyzer;
    std::vector<int> M_available_player_types;
    int M_substitute_count_left;
    int M_substitute_count_right;
    // These records are fixed at eleven entries per side, one slot for each player of a full team.
    int M_player_type_left[11];
    int M_player_type_right[11];
    std::vector<int> M_player_type_used_count_left;
    std::vector<int> M_player_type_used_count_right;
    bool M_yellow_card_left[11];
    bool M_yellow_card_right[11];
    bool M_red_card_left[11];
    bool M_red_card_right[11];
    long M_last_playon_start;
    int M_freeform_allowed_count;  //!< negative: no limit
    // Messages sent so far. Only incFreeformSendCount raises this count.
    int M_freeform_send_count;

public:
    GlobalWorldModel();

    // Copying is deleted. The analyzer member holds a reference to the model it was built with,
    // and a memberwise copy would carry that reference over unchanged.
    GlobalWorldModel( const GlobalWorldModel & ) = delete;
    GlobalWorldModel & operator=( const GlobalWorldModel & ) = delete;

    void init( const int our_side, const int client_version );
    void setAudioMemory( std::shared_ptr<const AudioMemory> memory );
    void setServerParam();
    void setPlayerParam();

    void updateAfterSeeGlobal( const CoachVisualSensor & sensor, const GameTime & current );
    void updateJustBeforeDecision( const GameTime & current );
    void updateTeammateStamina();
    void updateGameMode( const GameMode & mode, const GameTime & current );

    void setTeamName( const int side, const std::string & name );
    //! type -1: changed to a type the server did not tell
    void changePlayerType( const int side, const int unum, const int type );
    void setYellowCard( const int side, const int unum );
    void setRedCard( const int side, const int unum );
    void setTrainingTime( const GameTime & current ) { M_training_time = current; }
    // This only counts. The limit in M_freeform_allowed_count is not checked here.
    void incFreeformSendCount() { ++M_freeform_send_count; }

    const GameTime & time() const { return M_time; }
    const GameTime & seeTime() const { return M_see_time; }
    int ourSide() const { return M_our_side; }
    int clientVersion() const { return M_client_version; }
    const std::string & teamNameLeft() const { return M_team_name_left; }
    const std::string & teamNameRight() const { return M_team_name_right; }
    // Side 1 gives the left team's name. Any other side, including the trainer's 0, gives the
    // right team's name.
    const std::string & ourTeamName() const { return M_our_side == 1 ? M_team_name_left : M_team_name_right; }
    const GameMode & gameMode() const { return M_game_mode; }
    const GameTime & trainingTime() const { return M_training_time; }
    const Vector2D & ballPos() const { return M_ball_pos; }
    const Vector2D & ballVel() const { return M_ball_vel; }
    const std::list<CoachPlayerObject> & players() const { return M_players; }
    const std::vector<const CoachPlayerObject *> & playersLeft() const { return M_players_left; }
    const std::vector<const CoachPlayerObject *> & playersRight() const { return M_players_right; }
    const std::vector<int> & availablePlayerTypes() const { return M_available_player_types; }
    const PlayerTypeAnalyzer & playerTypeAnalyzer() const { return M_player_type_analyzer; }
    long lastPlayOnStart() const { return M_last_playon_start; }
    int freeformAllowedCount() const { return M_freeform_allowed_count; }
    int freeformSendCount() const { return M_freeform_send_count; }
    int substituteCount( const int side ) const
    {
        // Same side rule as ourTeamName: 1 selects left and every other value selects right. An
        // out-of-range side therefore reads the right team's count without any error.
        return side == 1 ? M_substitute_count_left : M_substitute_count_right;
    }

    const CoachPlayerObject * teammate( const int unum ) const;
    const CoachPlayerObject * opponent( const int unum ) const;

    int playerTypeId( const int side, const int unum ) const;
    bool isYellowCarded( const int side, const int unum ) const;
    bool isRedCarded( const int side, const int unum ) const;

    bool canSubstitute( const int unum, const int type ) const;
    bool canSendFreeform() const;

    BallStatus ballStatus() const;
    bool existKickablePlayer() const;

    //! the player nearest the point, null when none is within 447 m
    const CoachPlayerObject * getPlayerNearestTo( const Vector2D & point ) const;

    std::ostream & print( std::ostream & os ) const;

private:
    void updatePlayers( const CoachVisualSensor & sensor );
    void updatePlayerType();
    void recountUsedTypes( const int side );
    CoachPlayerObject * findPlayer( const int side, const int unum );
};

}  // namespace dova

#endif
