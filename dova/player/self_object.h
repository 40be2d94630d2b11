// SelfObject: the player's estimate of its own body
#ifndef DOVA_PLAYER_SELF_OBJECT_H
#define DOVA_PLAYER_SELF_OBJECT_H

#include <dova/common/game_time.h>
#include <dova/common/stamina_model.h>
#include <dova/player/abstract_player_object.h>
#include <dova/player/fullstate_sensor.h>
#include <dova/player/view_mode.h>

#include <array>

namespace dova {

class ActionEffector;
class SenseBodySensor;

class BallObject;

/*!
  \brief the player's estimate of its own body, predicted each cycle from
  the commands sent and corrected by sense_body, see and fullstate.

  The counts of the self have no upper cap.
*/
class SelfObject
    : public AbstractPlayerObject {
private:
    static int S_pos_count_thr;
    static int S_vel_count_thr;
    static int S_face_count_thr;

    GameTime M_time;  //!< last prediction or vision update
    GameTime M_sense_body_time;

    Vector2D M_pos_error;  //!< half-widths per axis
    Vector2D M_prev_pos;  //!< before the last prediction
    Vector2D M_vel_error;

    AngleDeg M_neck;  //!< relative to the body
    double M_face_error;

    ViewWidth M_view_width;
    ViewQuality M_view_quality;

    StaminaModel M_stamina_model;

    GameTime M_catch_time;
    int M_tackle_expires;
    int M_charged_expires;
    int M_arm_movable;
    Vector2D M_pointto_pos;
    GameTime M_last_pointto_time;
    int M_attentionto_side;
    int M_attentionto_unum;

    Vector2D M_last_move;  //!< own movement in the last cycle; invalid when unknown
    std::array< Vector2D, 3 > M_last_moves;  //!< newest first

    bool M_collided;
    bool M_none_collided;  //!< the sense_body said no collision
    bool M_ball_collided;
    bool M_player_collided;
    bool M_post_collided;

    bool M_pos_jumped;  //!< this cycle's sighting lay where the prediction could not explain

    bool M_kickable;
    double M_kick_rate;
    double M_catch_probability;
    double M_tackle_probability;
    double M_foul_probability;
    bool M_tackle_from_next_ball;  //!< the probabilities are for the ball's next position

public:
    SelfObject();

    static void setCountThresholds( const int pos_thr,
                                    const int vel_thr,
                                    const int face_thr );

    static int posCountThr() { return S_pos_count_thr; }
    static int velCountThr() { return S_vel_count_thr; }
    static int faceCountThr() { return S_face_count_thr; }

    bool isSelf() const override { return true; }
    bool isTackling() const override { return M_tackle_expires > 0; }

    //! also resets the stamina model for the new type
    void setPlayerType( const int id ) override;

    void mirrorFrame() override;

    //! the value of the last updateBallInfo
    double kickRate() const override { return M_kick_rate; }

    void init( const int side,
               const int unum,
               const bool goalie );

    //! the prediction from the commands of the previous cycle; once per time
    void update( const ActionEffector & act,
                 const GameTime & current );

    void updateAfterSense( const SenseBodySensor & sense,
                           const ActionEffector & act,
                           const GameTime & current );

    void updateByFullstate( const FullstateSensor::PlayerRecord & p,
                            const ActionEffector & act,
                            const GameTime & current );

    void updateAngleBySee( const double & face,
                           const double & err,
                           const GameTime & current );

    void updatePosBySee( const Vector2D & pos,
                         const Vector2D & pos_err,
                         const double & face,
                         const double & face_err,
                         const GameTime & current );

    void updateVelDirAfterSee( const SenseBodySensor & sense,
                               const GameTime & current );

    void updateByCollision( const Vector2D & pos,
                            const Vector2D & pos_err )
    {
        M_pos = pos;
        M_pos_error = pos_err;
    }

    //! kickable, kick rate, catch, tackle and foul probabilities for the
    //! coming decision
    void updateBallInfo( const BallObject & ball );

    //! may still declare the ball kickable, given the reach cycles of the
    //! intercept table
    void updateKickableState( const BallObject & ball,
                              const int self_reach_cycle,
                              const int teammate_reach_cycle,
                              const int opponent_reach_cycle );

    // written by the world model after a decision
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
        M_last_pointto_time = done_time;
    }

    void setAttentionto( const int side,
                         const int unum )
    {
        M_attentionto_side = side;
        M_attentionto_unum = unum;
    }

    //! never null: the default type stands in for an unknown one
    const PlayerType & playerType() const;

    bool posValid() const { return M_pos_count < S_pos_count_thr; }
    bool velValid() const { return M_vel_count < S_vel_count_thr; }
    bool faceValid() const { return M_face_count < S_face_count_thr; }

    const GameTime & time() const { return M_time; }
    const GameTime & senseBodyTime() const { return M_sense_body_time; }

    const Vector2D & posError() const { return M_pos_error; }
    const Vector2D & prevPos() const { return M_prev_pos; }
    const Vector2D & velError() const { return M_vel_error; }

    const AngleDeg & neck() const { return M_neck; }
    double faceError() const { return M_face_error; }

    const ViewWidth & viewWidth() const { return M_view_width; }
    const ViewQuality & viewQuality() const { return M_view_quality; }

    const StaminaModel & staminaModel() const { return M_stamina_model; }
    double stamina() const { return M_stamina_model.stamina(); }
    double effort() const { return M_stamina_model.effort(); }
    double recovery() const { return M_stamina_model.recovery(); }
    double staminaCapacity() const { return M_stamina_model.capacity(); }

    const GameTime & catchTime() const { return M_catch_time; }
    int tackleExpires() const { return M_tackle_expires; }
    int chargedExpires() const { return M_charged_expires; }
    int armMovable() const { return M_arm_movable; }
    const Vector2D & pointtoPos() const { return M_pointto_pos; }
    const GameTime & lastPointtoTime() const { return M_last_pointto_time; }
    int attentiontoSide() const { return M_attentionto_side; }
    int attentiontoUnum() const { return M_attentionto_unum; }

    const Vector2D & lastMove() const { return M_last_move; }
    //! n = 0 is the newest; invalid beyond the kept moves
    const Vector2D & lastMove( const std::size_t n ) const
    {
        return n < M_last_moves.size() ? M_last_moves[n] : Vector2D::INVALID;
    }

    bool collided() const { return M_collided; }
    bool noneCollided() const { return M_none_collided; }
    bool ballCollided() const { return M_ball_collided; }
    bool playerCollided() const { return M_player_collided; }
    bool postCollided() const { return M_post_collided; }

    //! this cycle's sighting was taken over a prediction it did not fit:
    //! someone else moved him, and what was seen relative to the old place
    //! no longer holds
    bool posJumped() const { return M_pos_jumped; }

    //! the kickable flag of the last updateBallInfo and updateKickableState
    bool isKickable() const { return M_kickable; }
    using AbstractPlayerObject::isKickable;
    double catchProbability() const { return M_catch_probability; }
    double tackleProbability() const { return M_tackle_probability; }
    double foulProbability() const { return M_foul_probability; }
    bool tackleFromNextBall() const { return M_tackle_from_next_ball; }

private:
    //! the velocity from the sensed speed and a known face
    void velocityFromSense( const SenseBodySensor & sense,
                            Vector2D * vel,
                            Vector2D * vel_err ) const;

    //! the velocity divided by the decay: the movement of the last cycle
    Vector2D moveOfVel() const;
};

}  // namespace dova

#endif
