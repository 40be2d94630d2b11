// Bhv_NormalDribble: the dribble of a chain, its first step now and the rest as an intention
#ifndef CHAIN_ACTION_BHV_NORMAL_DRIBBLE_H
#define CHAIN_ACTION_BHV_NORMAL_DRIBBLE_H

#include "cooperative_action.h"

#include <dova/action/neck_action.h>
#include <dova/action/soccer_behavior.h>
#include <dova/action/soccer_intention.h>
#include <dova/action/view_action.h>
#include <dova/common/game_time.h>
#include <dova/geom/vector_2d.h>

#include <memory>

namespace dova {
class WorldModel;
}

/*!
  \brief carries out a dribble action (a kick, then turns, then dashes):
  the first step now, the rest through IntentionNormalDribble.

  Chain-check mode: 0, the best chain must still start with this dribble;
  1, the best dribble-first chain must (an empty one passes); other values,
  no check.
 */
class Bhv_NormalDribble
    : public dova::SoccerBehavior {
private:
    dova::Vector2D M_target_point;
    double M_first_ball_speed;
    double M_first_turn_moment;
    double M_first_dash_power;
    double M_first_dash_angle;
    int M_total_step;
    int M_kick_step;
    int M_turn_step;
    int M_dash_step;
    std::shared_ptr< dova::NeckAction > M_neck_action;
    std::shared_ptr< dova::ViewAction > M_view_action;
    int M_chain_check_mode;

public:
    //! an action that is no dribble makes a behaviour that does nothing
    Bhv_NormalDribble( const CooperativeAction & action,
                       const int chain_check_mode,
                       std::shared_ptr< dova::NeckAction > neck = std::shared_ptr< dova::NeckAction >(),
                       std::shared_ptr< dova::ViewAction > view = std::shared_ptr< dova::ViewAction >() );

    //! true when the first step was registered
    bool execute( dova::PlayerAgent * agent ) override;
};

/*!
  \brief the remaining turns and dashes of a dribble. Each cycle it asks
  the planner whether the dribble is still the plan, checks the opponents
  near the ball, and stops as soon as a step would lose the ball.
 */
class IntentionNormalDribble
    : public dova::SoccerIntention {
private:
    const dova::Vector2D M_target_point;
    int M_turn_step;
    int M_dash_step;
    dova::GameTime M_last_execute_time;
    std::shared_ptr< dova::NeckAction > M_neck_action;
    std::shared_ptr< dova::ViewAction > M_view_action;
    int M_chain_check_mode;

public:
    IntentionNormalDribble( const dova::Vector2D & target_point,
                            const int turn_step,
                            const int dash_step,
                            const dova::GameTime & start_time,
                            std::shared_ptr< dova::NeckAction > neck,
                            std::shared_ptr< dova::ViewAction > view,
                            const int chain_check_mode );

    bool finished( dova::PlayerAgent * agent ) override;
    bool execute( dova::PlayerAgent * agent ) override;

    int turnStep() const { return M_turn_step; }
    int dashStep() const { return M_dash_step; }

    bool doTurn( dova::PlayerAgent * agent );
    bool doDash( dova::PlayerAgent * agent );
    //! true when the dribble must stop; it then clears the steps
    bool checkOpponent( const dova::WorldModel & wm );
    void clearSteps()
    {
        M_turn_step = 0;
        M_dash_step = 0;
    }
};

#endif
