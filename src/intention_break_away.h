// IntentionBreakAway: an attacker's break-away run, asking for the pass every cycle
#ifndef INTENTION_BREAK_AWAY_H
#define INTENTION_BREAK_AWAY_H

#include <dova/action/soccer_intention.h>
#include <dova/common/game_time.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class WorldModel;
}

/*!
  \brief an attacker's break-away run toward a point, asking for the pass
  every cycle, for at most a given number of cycles. It ends when a pass to
  it is heard, when a cycle passed without it, or when the run no longer
  makes sense.
 */
class IntentionBreakAway
    : public dova::SoccerIntention {
protected:
    const dova::Vector2D M_target_point;
    int M_count;  //!< cycles left
    dova::GameTime M_last_execute_time;

    //! the neck, the arm and the pass request of a cycle of running on
    void askForThePass( dova::PlayerAgent * agent ) const;

public:
    IntentionBreakAway( const dova::Vector2D & target_point,
                        const int count,
                        const dova::GameTime & start_time )
        : M_target_point( target_point ),
          M_count( count ),
          M_last_execute_time( start_time )
    {}

    bool finished( dova::PlayerAgent * agent ) override;
    bool execute( dova::PlayerAgent * agent ) override;

    /*!
      \brief the end rules of a break-away run toward target_point with count
      cycles left, last run at last_execute_time
     */
    static bool isRunOver( const dova::WorldModel & wm,
                           const dova::Vector2D & target_point,
                           const int count,
                           const dova::GameTime & last_execute_time );

    const dova::Vector2D & targetPoint() const { return M_target_point; }
    int count() const { return M_count; }
};

#endif
