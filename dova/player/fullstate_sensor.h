// Parser and holder of the server's fullstate message.

#ifndef DOVA_PLAYER_FULLSTATE_SENSOR_H
#define DOVA_PLAYER_FULLSTATE_SENSOR_H

#include <dova/common/game_time.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/body_sensor.h>

#include <ostream>
#include <vector>

namespace dova {

// Holds the ball, the score and each side's player records from the last fullstate given to parse.
class FullstateSensor {
public:
    // The defaults mark what a message did not give. pos is INVALID until read, stamina_capacity
    // stays -1 without a capacity value, and pointto_dist stays -1 when no pointto was read.
    struct PlayerRecord {
        // 1 is left and -1 is right, as the parsers set it; 0 remains only in a record that was
        // never filled.
        int side = 0;
        int unum = -1;
        bool goalie = false;
        int type = 0;
        Vector2D pos = Vector2D::INVALID;
        Vector2D vel = Vector2D( 0.0, 0.0 );
        double body = 0.0;
        double neck = 0.0;
        double stamina = 0.0;
        double effort = 0.0;
        double recovery = 0.0;
        double stamina_capacity = -1.0;
        double pointto_dist = -1.0;
        double pointto_dir = 0.0;
        bool kicked = false;
        bool tackle = false;
        bool foul_charged = false;
        // Set to YELLOW or RED only from a v8 mark; otherwise it stays NO_CARD.
        Card card = NO_CARD;
    };

    typedef std::vector<PlayerRecord> PlayerCont;

    FullstateSensor();

    // msg is the whole NUL-terminated message beginning with "(fullstate ".
    void parse( const char * msg, const double & version, const GameTime & current );

    // Mirrors the content for a player on the right side.
    void reverseSide();

    const GameTime & time() const { return M_time; }
    const Vector2D & ballPos() const { return M_ball_pos; }
    const Vector2D & ballVel() const { return M_ball_vel; }
    const PlayerCont & leftPlayers() const { return M_left_players; }
    const PlayerCont & rightPlayers() const { return M_right_players; }
    int scoreLeft() const { return M_score_left; }
    int scoreRight() const { return M_score_right; }

    std::ostream & print( std::ostream & os ) const;

private:
    void parseV8( const char * msg );
    void parseV7( const char * msg );
    void addPlayer( const PlayerRecord & player );

    GameTime M_time;
    Vector2D M_ball_pos;
    Vector2D M_ball_vel;
    PlayerCont M_left_players;
    PlayerCont M_right_players;
    // The scores keep the previous parse's values when a message ends before its score.
    int M_score_left;
    int M_score_right;
};

}  // namespace dova

#endif
