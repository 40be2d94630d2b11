// Parser and holder of the server's sense_body message.

#ifndef DOVA_PLAYER_BODY_SENSOR_H
#define DOVA_PLAYER_BODY_SENSOR_H

#include <dova/common/game_time.h>
#include <dova/player/view_mode.h>

#include <ostream>

namespace dova {

// A player's card, as sense_body and fullstate report it.
enum Card {
    // Only parse's callers set these values: FullstateSensor sets YELLOW on a 'y' after a player
    // record, and DebugClient adds a 'y' tag for YELLOW only.
    YELLOW = 0,
    RED = 1,
    // NO_CARD is the value a FullstateSensor::PlayerRecord keeps when its record ends with neither
    // 'y' nor 'r'.
    NO_CARD = 2
};

// Holds the values read from the sense_body passed to parse; every getter below returns a stored
// field, so each keeps the value from the last parse until the next one.
class SenseBodySensor {
public:
    SenseBodySensor();

    // msg is the whole NUL-terminated message beginning with "(sense_body ".
    void parse( const char * msg, const double & version, const GameTime & current );

    // GameTime and the view values are returned by const reference, so callers holding one see the
    // next parse's value.
    const GameTime & time() const { return M_time; }
    const ViewQuality & viewQuality() const { return M_view_quality; }
    const ViewWidth & viewWidth() const { return M_view_width; }
    double stamina() const { return M_stamina; }
    double effort() const { return M_effort; }
    double staminaCapacity() const { return M_stamina_capacity; }
    double speedMag() const { return M_speed_mag; }
    double speedDir() const { return M_speed_dir; }
    double neckRelative() const { return M_neck_relative; }
    int kickCount() const { return M_kick_count; }
    int dashCount() const { return M_dash_count; }
    int turnCount() const { return M_turn_count; }
    int sayCount() const { return M_say_count; }
    int turnNeckCount() const { return M_turn_neck_count; }
    int catchCount() const { return M_catch_count; }
    int moveCount() const { return M_move_count; }
    int changeViewCount() const { return M_change_view_count; }
    // armMovable and armExpires come back as int, not bool, unlike the collision flags below.
    int armMovable() const { return M_arm_movable; }
    int armExpires() const { return M_arm_expires; }
    double pointtoDist() const { return M_pointto_dist; }
    double pointtoDir() const { return M_pointto_dir; }
    int pointtoCount() const { return M_pointto_count; }
    int attentiontoSide() const { return M_attentionto_side; }
    int attentiontoUnum() const { return M_attentionto_unum; }
    int attentiontoCount() const { return M_attentionto_count; }
    int tackleExpires() const { return M_tackle_expires; }
    int tackleCount() const { return M_tackle_count; }
    // The four collision flags are separate bools; nothing in this header keeps them exclusive, so
    // test each one rather than assume that only one is set.
    bool noneCollided() const { return M_none_collided; }
    bool ballCollided() const { return M_ball_collided; }
    bool playerCollided() const { return M_player_collided; }
    bool postCollided() const { return M_post_collided; }
    // foulCharged returns an int, while the collision results are bools.
    int foulCharged() const { return M_foul_charged; }
    Card card() const { return M_card; }

    std::ostream & print( std::ostream & os ) const;

private:
    // parseCollision returns a pointer into the message, so reading can carry on from where it
    // stopped; parseFoul returns nothing and ends its part of the parse.
    const char * parseCollision( const char * p );
    void parseFoul( const char * p );

    // M_time has the same type as the current time handed to parse.
    GameTime M_time;
    ViewQuality M_view_quality;
    ViewWidth M_view_width;
    double M_stamina;
    double M_effort;
    double M_stamina_capacity;
    double M_speed_mag;
    double M_speed_dir;
    double M_neck_relative;
    int M_kick_count;
    int M_dash_count;
    int M_turn_count;
    int M_say_count;
    int M_turn_neck_count;
    int M_catch_count;
    int M_move_count;
    int M_change_view_count;
    int M_arm_movable;
    int M_arm_expires;
    double M_pointto_dist;
    double M_pointto_dir;
    int M_pointto_count;
    int M_attentionto_side;
    int M_attentionto_unum;
    int M_attentionto_count;
    int M_tackle_expires;
    int M_tackle_count;
    bool M_none_collided;
    bool M_ball_collided;
    bool M_player_collided;
    bool M_post_collided;
    int M_foul_charged;
    Card M_card;
};

}  // namespace dova

#endif
