// The coach's and the trainer's parser of the full-field see message.
#ifndef DOVA_COACH_GLOBAL_VISUAL_SENSOR_H
#define DOVA_COACH_GLOBAL_VISUAL_SENSOR_H

#include <dova/coach/coach_player_object.h>
#include <dova/common/game_time.h>
#include <dova/geom/vector_2d.h>

#include <iosfwd>
#include <string>
#include <vector>

namespace dova {

/*!
  \brief the snapshot of the last full-field see message: time, team names,
  ball and every listed player, in the server's coordinates.

  Clients of version 7 and later get "(see_global ", older ones "(see " with
  long object names; the answer to a look request ("(ok look ") is read in
  either form. A malformed message is reported on the standard error stream
  and leaves what was read before the fault.
*/
class CoachVisualSensor {
private:
    GameTime M_time;
    std::string M_team_name_left;
    std::string M_team_name_right;
    Vector2D M_ball_pos;
    Vector2D M_ball_vel;
    std::vector<CoachPlayerObject> M_players;

public:
    CoachVisualSensor();

    //! stores current as the time, then reads the form of the client version
    void parse( const char * message, const double client_version, const GameTime & current );

    void parseSeeGlobal( const char * message );
    void parseSeeOld( const char * message );

    const GameTime & time() const { return M_time; }
    const std::string & teamNameLeft() const { return M_team_name_left; }
    const std::string & teamNameRight() const { return M_team_name_right; }
    const Vector2D & ballPos() const { return M_ball_pos; }
    const Vector2D & ballVel() const { return M_ball_vel; }
    const std::vector<CoachPlayerObject> & players() const { return M_players; }

    std::ostream & print( std::ostream & os ) const;

private:
    void parsePlayers( const char * msg, const bool global_form, std::string * first_name, std::string * second_name );
};

}  // namespace dova

#endif
