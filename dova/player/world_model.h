// -*-c++-*-
#ifndef DOVA_PLAYER_WORLD_MODEL_H
#define DOVA_PLAYER_WORLD_MODEL_H

#include <dova/common/game_mode.h>
#include <dova/common/game_time.h>
#include <dova/common/stamina_model.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/body_sensor.h>
#include <dova/player/fullstate_sensor.h>
#include <dova/player/view_mode.h>

#include <array>
#include <list>
#include <memory>
#include <string>

namespace dova {

class ActionEffector;
class AudioMemory;
class PlayerType;
class VisualSensor;

/*!
  \brief what is known of one other player.

  Only what the agent, the effector and the debug client read; filled from
  fullstate messages. Seen players are not tracked yet.
 */
class PlayerObject {
private:
    static int S_pos_count_thr;
    static int S_vel_count_thr;
    static int S_face_count_thr;

    int M_side;
    int M_unum;
    int M_unum_count;
    bool M_goalie;
    int M_type;
    Card M_card;
    Vector2D M_pos;
    int M_pos_count;
    Vector2D M_vel;
    int M_vel_count;
    AngleDeg M_body;
    int M_body_count;
    AngleDeg M_face;
    int M_face_count;
    bool M_kicked;
    int M_tackle_count;

public:
    PlayerObject();

    static void setCountThresholds( const int pos_thr,
                                    const int vel_thr,
                                    const int face_thr );

    static int posCountThr() { return S_pos_count_thr; }
    static int velCountThr() { return S_vel_count_thr; }
    static int faceCountThr() { return S_face_count_thr; }

    //! one cycle passes without news
    void updateCounts();

    void updateByFullstate( const FullstateSensor::PlayerRecord & p );

    void setPlayerType( const int type ) { M_type = type; }
    void setCard( const Card card ) { M_card = card; }

    int side() const { return M_side; }
    int unum() const { return M_unum; }
    int unumCount() const { return M_unum_count; }
    bool goalie() const { return M_goalie; }
    int playerTypeId() const { return M_type; }
    Card card() const { return M_card; }
    const Vector2D & pos() const { return M_pos; }
    int posCount() const { return M_pos_count; }
    const Vector2D & vel() const { return M_vel; }
    int velCount() const { return M_vel_count; }
    const AngleDeg & body() const { return M_body; }
    int bodyCount() const { return M_body_count; }
    const AngleDeg & face() const { return M_face; }
    int faceCount() const { return M_face_count; }
    bool kicked() const { return M_kicked; }
    bool isTackling() const { return M_tackle_count > 0; }
};

/*!
  \brief the player's estimate of its own body.

  Predicted every cycle from the commands sent and corrected from
  sense_body and fullstate messages; the position and the face come only
  from fullstate messages until seen landmarks are used.
 */
class SelfObject {
private:
    static int S_pos_count_thr;
    static int S_vel_count_thr;
    static int S_face_count_thr;

    int M_side;
    int M_unum;
    bool M_goalie;
    int M_type_id;
    const PlayerType * M_player_type;
    Card M_card;

    GameTime M_time;
    GameTime M_sense_body_time;

    Vector2D M_pos;
    int M_pos_count;
    Vector2D M_vel;
    int M_vel_count;
    AngleDeg M_body;
    int M_body_count;
    AngleDeg M_face;
    int M_face_count;
    double M_neck; //!< relative to the body

    ViewWidth M_view_width;
    ViewQuality M_view_quality;
    StaminaModel M_stamina_model;

    GameTime M_catch_time;
    int M_tackle_expires;
    int M_charged_expires;
    int M_arm_movable;
    Vector2D M_pointto_pos;
    GameTime M_pointto_time;
    int M_attentionto_side;
    int M_attentionto_unum;

    bool M_kicked;
    bool M_kickable;
    double M_kick_rate;

public:
    SelfObject();

    static void setCountThresholds( const int pos_thr,
                                    const int vel_thr,
                                    const int face_thr );

    void init( const int side,
               const int unum,
               const bool goalie );

    void setPlayerType( const int id );

    //! the prediction at the start of a new cycle
    void update( const ActionEffector & act,
                 const GameTime & current );

    void updateAfterSense( const SenseBodySensor & sense,
                           const ActionEffector & act,
                           const GameTime & current );

    void updateByFullstate( const FullstateSensor::PlayerRecord & p,
                            const ActionEffector & act,
                            const GameTime & current );

    //! the ball-related values of this cycle
    void updateBallInfo( const class BallObject & ball );

    void setViewMode( const ViewWidth & width,
                      const ViewQuality & quality )
      {
          M_view_width = width;
          M_view_quality = quality;
      }

    void setPointto( const Vector2D & point,
                     const GameTime & done_time )
      {
          M_pointto_pos = point;
          M_pointto_time = done_time;
      }

    void setAttentionto( const int side,
                         const int unum )
      {
          M_attentionto_side = side;
          M_attentionto_unum = unum;
      }

    int side() const { return M_side; }
    int unum() const { return M_unum; }
    bool goalie() const { return M_goalie; }
    int playerTypeId() const { return M_type_id; }
    //! never null: the default type stands in for an unknown one
    const PlayerType & playerType() const;
    Card card() const { return M_card; }

    const GameTime & time() const { return M_time; }

    const Vector2D & pos() const { return M_pos; }
    int posCount() const { return M_pos_count; }
    const Vector2D & vel() const { return M_vel; }
    int velCount() const { return M_vel_count; }
    const AngleDeg & body() const { return M_body; }
    int bodyCount() const { return M_body_count; }
    const AngleDeg & face() const { return M_face; }
    int faceCount() const { return M_face_count; }
    double neck() const { return M_neck; }

    bool posValid() const { return M_pos_count < S_pos_count_thr; }
    bool velValid() const { return M_vel_count < S_vel_count_thr; }
    bool faceValid() const { return M_face_count < S_face_count_thr; }

    const ViewWidth & viewWidth() const { return M_view_width; }
    const ViewQuality & viewQuality() const { return M_view_quality; }
    const StaminaModel & staminaModel() const { return M_stamina_model; }
    double stamina() const { return M_stamina_model.stamina(); }
    double effort() const { return M_stamina_model.effort(); }

    const GameTime & catchTime() const { return M_catch_time; }
    int tackleExpires() const { return M_tackle_expires; }
    int chargedExpires() const { return M_charged_expires; }
    int armMovable() const { return M_arm_movable; }
    const Vector2D & pointtoPos() const { return M_pointto_pos; }
    int attentiontoSide() const { return M_attentionto_side; }
    int attentiontoUnum() const { return M_attentionto_unum; }

    bool isTackling() const { return M_tackle_expires > 0; }
    bool isKicking() const { return M_kicked; }
    bool isKickable() const { return M_kickable; }
    double kickRate() const { return M_kick_rate; }
};

/*!
  \brief the estimate of the ball: predicted every cycle from the last
  known motion and the own kick, replaced by fullstate messages.
 */
class BallObject {
private:
    static int S_pos_count_thr;
    static int S_rpos_count_thr;
    static int S_vel_count_thr;

    Vector2D M_pos;
    int M_pos_count;
    Vector2D M_rpos;
    int M_rpos_count;
    Vector2D M_vel;
    int M_vel_count;
    double M_dist_from_self;
    AngleDeg M_angle_from_self;

public:
    BallObject();

    static void setCountThresholds( const int pos_thr,
                                    const int rpos_thr,
                                    const int vel_thr );

    static int posCountThr() { return S_pos_count_thr; }
    static int rposCountThr() { return S_rpos_count_thr; }
    static int velCountThr() { return S_vel_count_thr; }

    //! the prediction at the start of a new cycle
    void update( const ActionEffector & act,
                 const GameMode & game_mode );

    void updateByFullstate( const Vector2D & pos,
                            const Vector2D & vel,
                            const Vector2D & self_pos );

    void updateSelfRelated( const SelfObject & self );

    const Vector2D & pos() const { return M_pos; }
    int posCount() const { return M_pos_count; }
    const Vector2D & rpos() const { return M_rpos; }
    int rposCount() const { return M_rpos_count; }
    const Vector2D & vel() const { return M_vel; }
    int velCount() const { return M_vel_count; }
    double distFromSelf() const { return M_dist_from_self; }
    const AngleDeg & angleFromSelf() const { return M_angle_from_self; }

    bool posValid() const { return M_pos_count < S_pos_count_thr; }
    bool rposValid() const { return M_rpos_count < S_rpos_count_thr; }
    bool velValid() const { return M_vel_count < S_vel_count_thr; }
};

/*!
  \brief the player's world model: the self, the ball, the other players,
  the play mode and the times of the last updates.

  The update entry points are called by the agent in a fixed order every
  cycle; the first one to see a new time runs the internal update, and each
  runs at most once per server time.
 */
class WorldModel {
public:
    typedef std::list< PlayerObject > PlayerCont;

private:
    std::shared_ptr< AudioMemory > M_audio_memory;

    std::string M_our_team_name;
    int M_our_side;
    std::string M_their_team_name;

    GameTime M_time;
    GameTime M_sense_body_time;
    GameTime M_see_time;
    GameTime M_fullstate_time;

    GameMode M_game_mode;
    GameTime M_training_time;

    bool M_valid;

    SelfObject M_self;
    BallObject M_ball;
    PlayerCont M_teammates;
    PlayerCont M_opponents;
    PlayerCont M_unknown_players;

    std::array< int, 11 > M_teammate_types;
    std::array< int, 11 > M_opponent_types;
    std::array< Card, 11 > M_teammate_card;
    std::array< Card, 11 > M_opponent_card;

    WorldModel( const WorldModel & ) = delete;
    WorldModel & operator=( const WorldModel & ) = delete;

public:
    WorldModel();
    ~WorldModel();

    bool init( const std::string & team_name,
               const int our_side,
               const int unum,
               const bool goalie );

    void setAudioMemory( std::shared_ptr< AudioMemory > memory );

    bool isValid() const { return M_valid; }
    void setValid( const bool valid ) { M_valid = valid; }

    void updateAfterSense( const SenseBodySensor & sense,
                           const ActionEffector & act,
                           const GameTime & current );

    void updateAfterSee( const VisualSensor & see,
                         const SenseBodySensor & sense,
                         const ActionEffector & act,
                         const GameTime & current );

    void updateAfterFullstate( const FullstateSensor & fullstate,
                               const ActionEffector & act,
                               const GameTime & current );

    void updateGameMode( const GameMode & game_mode,
                         const GameTime & current );

    void setCard( const int side,
                  const int unum,
                  const Card card );

    void setTeammatePlayerType( const int unum,
                                const int type );
    void setOpponentPlayerType( const int unum,
                                const int type );

    void setTrainingTime( const GameTime & t ) { M_training_time = t; }

    void updateJustBeforeDecision( const ActionEffector & act,
                                   const GameTime & current );

    void updateJustAfterDecision( const ActionEffector & act );

    const std::shared_ptr< AudioMemory > & audioMemoryPtr() const { return M_audio_memory; }
    const AudioMemory & audioMemory() const { return *M_audio_memory; }

    const std::string & ourTeamName() const { return M_our_team_name; }
    int ourSide() const { return M_our_side; }
    const std::string & theirTeamName() const { return M_their_team_name; }

    const GameTime & time() const { return M_time; }
    const GameTime & senseBodyTime() const { return M_sense_body_time; }
    const GameTime & seeTime() const { return M_see_time; }
    const GameTime & fullstateTime() const { return M_fullstate_time; }
    const GameTime & trainingTime() const { return M_training_time; }

    const GameMode & gameMode() const { return M_game_mode; }

    const SelfObject & self() const { return M_self; }
    const BallObject & ball() const { return M_ball; }
    const PlayerCont & teammates() const { return M_teammates; }
    const PlayerCont & opponents() const { return M_opponents; }
    const PlayerCont & unknownPlayers() const { return M_unknown_players; }

    //! -1 outside 1..11
    int teammatePlayerType( const int unum ) const;
    int opponentPlayerType( const int unum ) const;
    Card teammateCard( const int unum ) const;
    Card opponentCard( const int unum ) const;

    // the agent keeps the view mode it sends outside the cycle's datagram
    void setSelfViewMode( const ViewWidth & width,
                          const ViewQuality & quality )
      {
          M_self.setViewMode( width, quality );
      }

private:
    void updateInternal( const ActionEffector & act,
                         const GameTime & current );

    void updatePlayersByFullstate( const FullstateSensor::PlayerCont & records,
                                   const bool ours,
                                   const ActionEffector & act,
                                   const Vector2D & ball_pos );
};

}  // namespace dova

#endif
