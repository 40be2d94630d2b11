// Pieces the off-ball moves of defenders, attackers and forwards share
#ifndef OFF_BALL_MOVE_HELPERS_H
#define OFF_BALL_MOVE_HELPERS_H

#include <dova/geom/vector_2d.h>
#include <dova/player/world_model.h>

#include <array>

namespace dova {
class AbstractPlayerObject;
class Line2D;
class PlayerAgent;
class PlayerObject;
class PlayerType;
class SelfObject;
}  // namespace dova

namespace off_ball {

//! whether each of our players went for the ball, by uniform number
class ChaseFlags {
private:
    std::array< bool, 11 > M_flags = {};

public:
    //! false for a number outside 1 to 11
    bool get( const int unum ) const { return 1 <= unum && unum <= 11 && M_flags[unum - 1]; }

    //! a number outside 1 to 11 is ignored
    void set( const int unum,
              const bool on )
    {
        if ( 1 <= unum && unum <= 11 ) M_flags[unum - 1] = on;
    }

    void clear() { M_flags.fill( false ); }
};

/*!
  \brief the tackles a defender's move tries first: a danger tackle at
  danger_prob with the ball in our penalty area and no teammate holding
  it, one at 0.7 with the ball before the self, else one at 0.51.
  \return true when a tackle was done
 */
bool defender_tackle( dova::PlayerAgent * agent,
                      const double danger_prob );

//! the player's type; the default type stands in for one not known yet
const dova::PlayerType & player_type( const dova::AbstractPlayerObject & p );

//! the ball inside our penalty area, its lines included
bool in_our_penalty_area( const dova::Vector2D & point );

//! the first fresh (seen within 5 cycles) real player of a sorted list, or null
const dova::PlayerObject * first_fresh_player( const dova::WorldModel::PlayerPtrCont & players );

/*!
  \brief a run to target that saves the recovery and turns within 15
  degrees; false when the self already stands there
 */
bool go_to_point( dova::PlayerAgent * agent,
                  const dova::Vector2D & target,
                  const double dist_thr,
                  const double dash_power );

//! watches the ball when an opponent holds it near; else the ball or a scan
void set_ball_neck( dova::PlayerAgent * agent );

//! the run to the ball with the neck that looks ahead for the next play
void intercept( dova::PlayerAgent * agent );

/*!
  \brief the run to a position target at power |dash_power|, the distance
  threshold growing with the ball's distance; faces the ball when there
  already. Sets the ball neck.
 */
void go_to_position( dova::PlayerAgent * agent,
                     const dova::Vector2D & target,
                     const double dash_power );

//! a forward's x: 0.5 to 4 m behind the offside line
double offside_band_x( const double x,
                       const double offside_line_x );

/*!
  \brief a forward's run: target kept 0.5 to 4 m behind the offside line;
  0.7 of the most dash power from our side of x = 2, 0.8 more than 4 m
  behind the line while a teammate holds the ball
 */
void forward_run( const dova::WorldModel & wm,
                  dova::Vector2D * target,
                  double * dash_power );

//! the ball where the fastest teammate gets it, when that is soon
dova::Vector2D ball_at_teammate_reach( const dova::WorldModel & wm );

/*!
  \brief whether the ball at ball_at lies on the other side of the pitch
  than a role of side_type (-1 side, 1 mirrored side, 0 centre at home_y)
 */
bool ball_on_far_side( const int side_type,
                       const dova::Vector2D & ball_at,
                       const double home_y );

/*!
  \brief moves target off an opponent standing on it (nearer than 2 m), and
  2 m back out of the line from ball_at to target when their goalie stands
  in it near their goal. opponent is the opponent nearest target, at dist.
 */
void keep_off_opponent( const dova::WorldModel & wm,
                        const dova::PlayerObject & opponent,
                        const double dist,
                        const dova::Vector2D & ball_at,
                        dova::Vector2D * target );

//! the foot of the perpendicular from p on line; invalid for a degenerate line
dova::Vector2D perpendicular_foot( const dova::Line2D & line,
                                   const dova::Vector2D & p );

/*!
  \brief the power whose dashes keep a pace of 0.3 m a cycle, at most 0.75
  of the maximum; backward, sized by the backward dash the server runs,
  which may be a forward power toward the back at the back dash rate
 */
double pace_power( const dova::SelfObject & self,
                   const bool backward );

}  // namespace off_ball

#endif
