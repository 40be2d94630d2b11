// Bhv_BlockDribble, IntentionBlockDribble: meet a dribbling opponent on its way to our goal
#ifndef BHV_BLOCK_DRIBBLE_H
#define BHV_BLOCK_DRIBBLE_H

#include <dova/action/soccer_behavior.h>
#include <dova/action/soccer_intention.h>
#include <dova/common/game_time.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief a defender meets a dribbling opponent: a tackle when it is worth
  it, else a run to the first point of the dribble's predicted path that it
  reaches in time with stamina to spare. False when it found no such point.
 */
class Bhv_BlockDribble
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;
};

/*!
  \brief the block of a dribble over several cycles: a run to a stored
  point while the same opponent dribbles on in the same direction. It needs
  one run every cycle; a missed cycle ends it.
 */
class IntentionBlockDribble
    : public dova::SoccerIntention {
private:
    const dova::Vector2D M_target_point;
    int M_count;  //!< cycles left
    const double M_reference_y;  //!< the self crossing the ball's y away from it ends the block
    const int M_opponent_unum;
    const double M_opponent_body;  //!< the dribbler's body direction when the block began
    dova::GameTime M_last_execute_time;

public:
    IntentionBlockDribble( const dova::Vector2D & target_point,
                           const int count,
                           const double reference_y,
                           const int opponent_unum,
                           const double opponent_body,
                           const dova::GameTime & start_time )
        : M_target_point( target_point ),
          M_count( count ),
          M_reference_y( reference_y ),
          M_opponent_unum( opponent_unum ),
          M_opponent_body( opponent_body ),
          M_last_execute_time( start_time )
    {}

    bool finished( dova::PlayerAgent * agent ) override;
    bool execute( dova::PlayerAgent * agent ) override;

    int count() const { return M_count; }
};

#endif
