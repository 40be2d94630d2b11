// IntentionDribble2008: the turns and dashes a dribble kick planned, one per cycle
#ifndef DOVA_ACTION_INTENTION_DRIBBLE2008_H
#define DOVA_ACTION_INTENTION_DRIBBLE2008_H

#include <dova/action/soccer_intention.h>
#include <dova/common/game_time.h>
#include <dova/geom/vector_2d.h>

namespace dova {

class WorldModel;

/*!
  \brief the turns and dashes a dribble kick planned, one per cycle: first
  the turns, then the dashes, each checked again against the situation.
  It gives up as soon as the plan no longer fits.
 */
class IntentionDribble2008
    : public SoccerIntention {
private:
    Vector2D M_target_point;
    double M_dist_thr;  //!< for the facing margin
    int M_turn_step;  //!< queued turns still to run
    int M_dash_step;  //!< queued dashes still to run
    double M_dash_power;  //!< a magnitude; the direction is in M_back_dash
    bool M_back_dash;
    GameTime M_last_execute_time;

public:
    IntentionDribble2008( const Vector2D & target_point,
                          const double dist_thr,
                          const int turn_step,
                          const int dash_step,
                          const double dash_power,
                          const bool back_dash,
                          const GameTime & start_time );

    ~IntentionDribble2008() override
    {}

    bool finished( PlayerAgent * agent ) override;

    //! true when it registered a turn or a dash (and the neck and view)
    bool execute( PlayerAgent * agent ) override;

    int turnStep() const { return M_turn_step; }
    int dashStep() const { return M_dash_step; }

private:
    void clear()
    {
        M_turn_step = 0;
        M_dash_step = 0;
    }

    bool doTurn( PlayerAgent * agent );
    bool doDash( PlayerAgent * agent );

    //! true (and the queue cleared) when an opponent threatens the ball
    bool existOpponent( const WorldModel & wm );
};

}  // namespace dova

#endif
