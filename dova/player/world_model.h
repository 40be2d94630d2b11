// WorldModel: the player's world model of the self, the ball, the players and the game
#ifndef DOVA_PLAYER_WORLD_MODEL_H
#define DOVA_PLAYER_WORLD_MODEL_H

#include <dova/common/game_mode.h>
#include <dova/common/game_time.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/ball_object.h>
#include <dova/player/body_sensor.h>
#include <dova/player/fullstate_sensor.h>
#include <dova/player/intercept_table.h>
#include <dova/player/localization.h>
#include <dova/player/player_object.h>
#include <dova/player/player_predicate.h>
#include <dova/player/self_object.h>
#include <dova/player/view_grid_map.h>
#include <dova/player/view_mode.h>

#include <array>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace dova {

// These types are used only through pointers or references here, so declarations suffice.
class ActionEffector;
class AudioMemory;
class MarkTable;
class PenaltyKickState;
class PlayerType;
class VisualSensor;

/*!
  \brief the player's world model: the self, the ball, the other players,
  the play mode, the lines of both teams and the view memory.

  The update entry points are called by the agent in a fixed order every
  cycle; the first one to see a new time runs the internal update, and each
  runs at most once per server time. Pointers in the sorted containers
  stay valid until the next internal update.
 */
class WorldModel {
public:
    // A list keeps each element's address while others are inserted, erased or spliced. This is
    // what lets the pointer containers and player arrays refer into these lists.
    typedef std::list< PlayerObject > PlayerCont;
    typedef std::vector< PlayerObject * > PlayerPtrCont;
    typedef std::vector< const AbstractPlayerObject * > AbstractPlayerCont;

    // 360 / 72 gives DIR_STEP = 5 degrees, the width of one M_dir_count slot.
    static constexpr int DIR_CONF_DIVS = 72;
    static constexpr double DIR_STEP = 360.0 / DIR_CONF_DIVS;
    // The constructor fills the view memory with this many default ViewArea entries.
    static constexpr std::size_t VIEW_AREA_SIZE = 30;

private:
    // Owned helpers created by the constructor. The mark table also refers back to this model.
    std::unique_ptr< Localization > M_localize;
    std::unique_ptr< InterceptTable > M_intercept_table;
    InterceptWorld M_intercept_world;  //!< what the table read at its last update
    // Shared, so the same holder can be handed to other parts through audioMemoryPtr and replaced
    // by setAudioMemory.
    std::shared_ptr< AudioMemory > M_audio_memory;
    std::unique_ptr< PenaltyKickState > M_penalty_kick_state;
    std::unique_ptr< MarkTable > M_mark_table;

    std::string M_our_team_name;
    // 0 until init. init treats a non-zero side with the same side and number as a repeated call.
    int M_our_side;

public:
    //! the number the coach's mark message carries
    int markWay;

private:
    std::string M_their_team_name;

    // Current, sense_body and see times start at -1, so the first real time differs from them. The
    // fullstate time starts at 0.
    GameTime M_time;
    GameTime M_sense_body_time;
    GameTime M_see_time;
    GameTime M_fullstate_time;

    GameTime M_setplay_start_time;
    // A count kept next to the set-play start time.
    long long M_setplay_count;

    GameMode M_game_mode;
    GameTime M_training_time;

    // Starts true. Only setValid changes it here.
    bool M_valid;

    // The self is kept apart from the three player lists. Seen players are filed as teammates,
    // opponents or players of unknown side.
    SelfObject M_self;
    BallObject M_ball;
    PlayerCont M_teammates;
    PlayerCont M_opponents;
    PlayerCont M_unknown_players;

    // Pointers into the lists, sorted by distance from the self or from the ball. They stay valid
    // until the next internal update rebuilds them.
    PlayerPtrCont M_teammates_from_self;
    PlayerPtrCont M_opponents_from_self;
    PlayerPtrCont M_teammates_from_ball;
    PlayerPtrCont M_opponents_from_ball;

    // -1 while the goalie's number is not known.
    int M_our_goalie_unum;
    int M_their_goalie_unum;

    // Abstract views over all players. M_all_players can include the self, as updateLastKicker
    // skips entries whose isSelf is true.
    AbstractPlayerCont M_all_players;
    AbstractPlayerCont M_our_players;
    AbstractPlayerCont M_their_players;

    // Indexed by uniform number, so slot 0 is unused and ourPlayer and theirPlayer read slot unum
    // directly.
    std::array< const AbstractPlayerObject *, 12 > M_our_player_array;
    std::array< const AbstractPlayerObject *, 12 > M_their_player_array;

    // x positions of the offside line, the team lines and the player lines. The counts go with the
    // offside line and their defense line. All start at 0.
    double M_offside_line_x;
    int M_offside_line_count;
    double M_our_offense_line_x;
    double M_our_defense_line_x;
    double M_their_offense_line_x;
    double M_their_defense_line_x;
    int M_their_defense_line_count;
    double M_our_offense_player_line_x;
    double M_our_defense_player_line_x;
    double M_their_offense_player_line_x;
    double M_their_defense_player_line_x;

    bool M_exist_kickable_teammate;
    bool M_exist_kickable_opponent;

    // 0 when the last kicker's side is undecided, otherwise the side of that player's team.
    int M_last_kicker_side;

    // Indexed by unum - 1, unlike the 12-slot player arrays. Types start at 0 and cards at
    // NO_CARD.
    std::array< int, 11 > M_teammate_types;
    std::array< int, 11 > M_opponent_types;
    std::array< Card, 11 > M_teammate_card;
    std::array< Card, 11 > M_opponent_card;

    // One slot per DIR_STEP degrees, holding cycles since that direction was seen. Starts at 1000.
    std::array< int, DIR_CONF_DIVS > M_dir_count;
    std::deque< ViewArea > M_view_area_cont;

    // View memory as a grid, read through viewGridMap.
    ViewGridMap M_view_grid_map;

    // Copying is deleted: the model owns its helpers through unique_ptr, and the mark table holds
    // a reference to this object.
    WorldModel( const WorldModel & ) = delete;
    WorldModel & operator=( const WorldModel & ) = delete;

public:
    WorldModel();
    ~WorldModel();

    // Returns false only when a helper is missing. A repeated call for the same side and number
    // returns true and keeps the types and cards already learnt.
    bool init( const std::string & team_name,
               const int our_side,
               const int unum,
               const bool goalie );

    // A null argument is ignored, so the current holder stays.
    void setAudioMemory( std::shared_ptr< AudioMemory > memory );

    // A flag the agent can set or read. Nothing in the model's shown methods reads it.
    bool isValid() const { return M_valid; }
    void setValid( const bool valid ) { M_valid = valid; }

    // update entry points, in the order of a cycle

    void updateAfterSense( const SenseBodySensor & sense,
                           const ActionEffector & act,
                           const GameTime & current );

    // Second of the cycle's entry points. It receives the body sense alongside the see.
    void updateAfterSee( const VisualSensor & see,
                         const SenseBodySensor & sense,
                         const ActionEffector & act,
                         const GameTime & current );

    void updateAfterFullstate( const FullstateSensor & fullstate,
                               const ActionEffector & act,
                               const GameTime & current );

    // Takes the play mode with the time it was received.
    void updateGameMode( const GameMode & game_mode,
                         const GameTime & current );

    // side selects which team's card table gets the card for unum.
    void setCard( const int side,
                  const int unum,
                  const Card card );

    // Record the heterogeneous type of a player by number in the 11-entry tables.
    void setTeammatePlayerType( const int unum,
                                const int type );
    void setOpponentPlayerType( const int unum,
                                const int type );

    // Stores the time as given, with no other update.
    void setTrainingTime( const GameTime & t ) { M_training_time = t; }

    // Runs before the decision. Its counterpart, updateJustAfterDecision, runs after it.
    void updateJustBeforeDecision( const ActionEffector & act,
                                   const GameTime & current );

    void updateJustAfterDecision( const ActionEffector & act );

    // Changes the shoot-out kicker and turns the remembered world when the see mirroring changes
    // with it.
    void setPenaltyKicker( const int side,
                           const int unum );

    //! hands a coach mark message body (after the way number) to the table
    bool parseMarkTable( const char * text );

    // the agent keeps the view mode it sends outside the cycle's datagram
    void setSelfViewMode( const ViewWidth & width,
                          const ViewQuality & quality )
    {
        // Passes straight to the self, with no time check.
        M_self.setViewMode( width, quality );
    }

    // accessors

    const std::shared_ptr< AudioMemory > & audioMemoryPtr() const { return M_audio_memory; }
    // Dereferences without a check. The constructor and setAudioMemory keep the holder non-null.
    const AudioMemory & audioMemory() const { return *M_audio_memory; }
    const Localization & localization() const { return *M_localize; }
    const PenaltyKickState & penaltyKickState() const { return *M_penalty_kick_state; }
    const MarkTable & markTable() const { return *M_mark_table; }
    const ViewGridMap & viewGridMap() const { return M_view_grid_map; }
    const InterceptTable & interceptTable() const { return *M_intercept_table; }

    const std::string & ourTeamName() const { return M_our_team_name; }
    int ourSide() const { return M_our_side; }
    // Returns 1 for any side other than 1, including 0 before init.
    int theirSide() const { return M_our_side == 1 ? -1 : 1; }
    const std::string & theirTeamName() const { return M_their_team_name; }

    const GameTime & time() const { return M_time; }
    const GameTime & senseBodyTime() const { return M_sense_body_time; }
    const GameTime & seeTime() const { return M_see_time; }
    const GameTime & fullstateTime() const { return M_fullstate_time; }
    const GameTime & trainingTime() const { return M_training_time; }
    const GameTime & setplayStartTime() const { return M_setplay_start_time; }
    long long setplayCount() const { return M_setplay_count; }

    const GameMode & gameMode() const { return M_game_mode; }

    const SelfObject & self() const { return M_self; }
    const BallObject & ball() const { return M_ball; }
    const PlayerCont & teammates() const { return M_teammates; }
    const PlayerCont & opponents() const { return M_opponents; }
    const PlayerCont & unknownPlayers() const { return M_unknown_players; }

    const PlayerPtrCont & teammatesFromSelf() const { return M_teammates_from_self; }
    const PlayerPtrCont & opponentsFromSelf() const { return M_opponents_from_self; }
    const PlayerPtrCont & teammatesFromBall() const { return M_teammates_from_ball; }
    const PlayerPtrCont & opponentsFromBall() const { return M_opponents_from_ball; }

    const AbstractPlayerCont & allPlayers() const { return M_all_players; }
    const AbstractPlayerCont & ourPlayers() const { return M_our_players; }
    const AbstractPlayerCont & theirPlayers() const { return M_their_players; }

    //! null outside 1..11 or when unknown
    const AbstractPlayerObject * ourPlayer( const int unum ) const
    {
        // No bounds trouble for 1..11 because the array has 12 slots. A slot stays null until
        // filled.
        return ( 1 <= unum && unum <= 11 ) ? M_our_player_array[unum] : nullptr;
    }
    const AbstractPlayerObject * theirPlayer( const int unum ) const
    {
        return ( 1 <= unum && unum <= 11 ) ? M_their_player_array[unum] : nullptr;
    }

    int ourGoalieUnum() const { return M_our_goalie_unum; }
    int theirGoalieUnum() const { return M_their_goalie_unum; }
    const AbstractPlayerObject * ourGoalie() const;
    const PlayerObject * theirGoalie() const;

    double offsideLineX() const { return M_offside_line_x; }
    int offsideLineCount() const { return M_offside_line_count; }
    double ourOffenseLineX() const { return M_our_offense_line_x; }
    double ourDefenseLineX() const { return M_our_defense_line_x; }
    double theirOffenseLineX() const { return M_their_offense_line_x; }
    double theirDefenseLineX() const { return M_their_defense_line_x; }
    int theirDefenseLineCount() const { return M_their_defense_line_count; }
    double ourOffensePlayerLineX() const { return M_our_offense_player_line_x; }
    double ourDefensePlayerLineX() const { return M_our_defense_player_line_x; }
    double theirOffensePlayerLineX() const { return M_their_offense_player_line_x; }
    double theirDefensePlayerLineX() const { return M_their_defense_player_line_x; }

    bool existKickableTeammate() const { return M_exist_kickable_teammate; }
    bool existKickableOpponent() const { return M_exist_kickable_opponent; }

    int lastKickerSide() const { return M_last_kicker_side; }

    //! -1 outside 1..11
    int teammatePlayerType( const int unum ) const;
    // Same range rule as teammatePlayerType.
    int opponentPlayerType( const int unum ) const;
    // The card of a player by number, read from the 11-entry card tables.
    Card teammateCard( const int unum ) const;
    Card opponentCard( const int unum ) const;

    //! the type of a player by number; the default types stand in
    const PlayerType & ourPlayerType( const int unum ) const;
    // Always a reference, never null, through the fallbacks in its definition.
    const PlayerType & theirPlayerType( const int unum ) const;

    // view memory

    int dirCount( const AngleDeg & angle ) const;
    // The out pointers receive further results of the count over the given direction and width.
    int getDirConf( const AngleDeg & direction,
                    const double & width,
                    int * max_count,
                    int * sum_count,
                    int * ave_count ) const;
    const std::deque< ViewArea > & viewAreas() const { return M_view_area_cont; }
    // angle_margin widens the view areas tested for the point.
    int pointSeenCyclesAgo( const Vector2D & point,
                            const double & angle_margin ) const;

    // player queries

    int countPlayers( std::shared_ptr< const PlayerPredicate > predicate ) const;
    //! deletes the predicate
    int countPlayers( const PlayerPredicate * predicate ) const;
    void selectPlayers( std::shared_ptr< const PlayerPredicate > predicate,
                        AbstractPlayerCont & result ) const;
    //! deletes the predicate
    void selectPlayers( const PlayerPredicate * predicate,
                        AbstractPlayerCont & result ) const;
    AbstractPlayerCont selectPlayers( std::shared_ptr< const PlayerPredicate > predicate ) const;
    //! deletes the predicate
    AbstractPlayerCont selectPlayers( const PlayerPredicate * predicate ) const;

    // Static: it reads only the given container, so any sorted or filtered player list can be
    // searched.
    static const PlayerObject * findNearestPlayer( const Vector2D & point,
                                                   const PlayerPtrCont & players,
                                                   const int count_thr,
                                                   double * dist = nullptr );

    // REGION needs a contains method taking the position. Only opponents from
    // M_opponents_from_self are tested, so unknown players are never counted.
    template < typename REGION >
    bool existOpponentIn( const REGION & region,
                          const int count_thr,
                          const bool with_goalie ) const
    {
        for ( const PlayerObject * p : M_opponents_from_self )
        {
            // Players seen too long ago, ghosts, and the goalie unless with_goalie is set are
            // skipped. The first opponent inside the region returns true.
            if ( p->posCount() > count_thr
                 || p->isGhost()
                 || ( p->goalie() && ! with_goalie ) )
            {
                continue;
            }
            if ( region.contains( p->pos() ) )
            {
                return true;
            }
        }
        return false;
    }

private:
    // Runs the per-cycle update once for a new time, as the class comment describes.
    void updateInternal( const ActionEffector & act,
                         const GameTime & current );

    // True when see data is mirrored under the current shoot-out state.
    bool mirrorSee() const;
    //! turns what the world remembers half round when the shoot-out's
    //! bookkeeping changed which way the see is mirrored
    void followSeeFrame( const bool mirrored_before );

    // see
    bool updateSelfBySee( const VisualSensor & see,
                          const SenseBodySensor & sense,
                          const GameTime & current );
    // Ball update from a see. Velocity is estimated from the relative position and its error.
    void updateBallBySee( const VisualSensor & see,
                          const ActionEffector & act,
                          const GameTime & current );
    // Writes the velocity, its error and its count through the reference arguments.
    void estimateBallVelocity( const VisualSensor & see,
                               const ActionEffector & act,
                               const Vector2D & rpos,
                               const Vector2D & rpos_err,
                               Vector2D & vel,
                               Vector2D & vel_err,
                               int & vel_count );
    // Matches the seen players against the remembered ones.
    void updatePlayersBySee( const VisualSensor & see );
    // Matches one localized player of known side. It draws from the old known and unknown lists
    // and fills new_known.
    void matchKnownSidePlayer( const int side,
                               const Localization::LocalizedPlayer & player,
                               const double & seen_dist,
                               PlayerCont & old_known,
                               PlayerCont & old_unknown,
                               PlayerCont & new_known );
    // Matches one player of unknown side into one of the three new lists.
    void matchUnknownSidePlayer( const Localization::LocalizedPlayer & player,
                                 const double & seen_dist,
                                 PlayerCont & new_teammates,
                                 PlayerCont & new_opponents,
                                 PlayerCont & new_unknown );

    // ours selects which team the fullstate records are applied to.
    void updatePlayersByFullstate( const FullstateSensor::PlayerCont & records,
                                   const bool ours,
                                   const ActionEffector & act,
                                   const Vector2D & ball_pos );

    // hearing
    void updateBallByHear( const ActionEffector & act );
    // Estimates from hearing.
    void updateTheirGoalieByHear();
    void updatePlayerByHear();
    void updatePlayerType();
    void updatePlayerCard();
    void updateInterceptTable();

    // estimates
    void updateCollision();
    // Gives a number to the one unnumbered player when exactly one number of a team is unaccounted
    // for.
    void estimateUnknownUnum();
    void updateLastKicker();

    // per decision
    void updatePlayerContainers();
    void updateOurOffenseLine();
    void updateOurDefenseLine();
    void updateTheirOffenseLine();
    void updateTheirDefenseLine();
    void updateOffsideLine();
    void updatePlayerLines();

    // per see
    void checkGhost( const ViewArea & varea );
    // Per-see update of M_dir_count from a view area.
    void updateDirCount( const ViewArea & varea );

    // Writes the team name and self number as a message prefix.
    void reportPrefix( std::ostream & os ) const;
};

}  // namespace dova

#endif
