// PlayerObject: the estimate of one other player from sightings, hearing and fullstate
#ifndef DOVA_PLAYER_PLAYER_OBJECT_H
#define DOVA_PLAYER_PLAYER_OBJECT_H

#include <dova/player/abstract_player_object.h>
#include <dova/player/fullstate_sensor.h>
#include <dova/player/localization.h>

namespace dova {

/*!
  \brief the estimate of one other player, built from sightings, heard
  reports and fullstate records and aged once per cycle.
*/
class PlayerObject
    : public AbstractPlayerObject {
private:
    static int S_pos_count_thr;
    static int S_vel_count_thr;
    static int S_face_count_thr;

    AngleDeg M_angle_from_self;
    int M_ghost_count;  //!< times missing where it should have been seen

    Vector2D M_rpos;
    int M_rpos_count;

    AngleDeg M_pointto_angle;
    int M_pointto_count;

    int M_tackle_count;

    double M_stamina;  //!< last heard, worn down each cycle; -1 unknown

public:
    PlayerObject();
    PlayerObject( const int side,
                  const Localization::LocalizedPlayer & p );

    static void setCountThresholds( const int pos_thr,
                                    const int vel_thr,
                                    const int face_thr );

    static int posCountThr() { return S_pos_count_thr; }
    static int velCountThr() { return S_vel_count_thr; }
    static int faceCountThr() { return S_face_count_thr; }

    bool isGhost() const override { return M_ghost_count > 0; }
    int ghostCount() const override { return M_ghost_count; }
    bool isTackling() const override;

    void mirrorFrame() override;

    void updateBySee( const int side,
                      const Localization::LocalizedPlayer & p );

    void updateByHear( const int heard_side,
                       const int heard_unum,
                       const bool goalie,
                       const Vector2D & heard_pos );

    //! a body of -360 and a stamina of 0 or less mean not told
    void updateByHear( const int heard_side,
                       const int heard_unum,
                       const bool goalie,
                       const Vector2D & heard_pos,
                       const double & heard_body,
                       const double & heard_stamina );

    void updateByFullstate( const FullstateSensor::PlayerRecord & p,
                            const Vector2D & self_pos,
                            const Vector2D & ball_pos );

    void updateSelfBallRelated( const Vector2D & self_pos,
                                const Vector2D & ball_pos );

    //! one cycle passes
    void updateCounts();

    void forget();

    //! the ghost check found it missing again
    void setGhost() { ++M_ghost_count; }

    //! for a uniform number or side that the world model inferred
    void setTeam( const int side,
                  const int unum,
                  const bool goalie )
    {
        M_side = side;
        M_unum = unum;
        M_goalie = goalie;
    }

    bool posValid() const { return M_pos_count < S_pos_count_thr; }
    bool velValid() const { return M_vel_count < S_vel_count_thr; }
    bool faceValid() const { return M_face_count < S_face_count_thr; }

    const AngleDeg & angleFromSelf() const { return M_angle_from_self; }
    const Vector2D & rpos() const { return M_rpos; }
    int rposCount() const { return M_rpos_count; }
    const AngleDeg & pointtoAngle() const { return M_pointto_angle; }
    int pointtoCount() const { return M_pointto_count; }
    int tackleCount() const { return M_tackle_count; }
    double staminaEstimate() const { return M_stamina; }

private:
    void setTackleFlag( const bool tackle );
};

}  // namespace dova

#endif
