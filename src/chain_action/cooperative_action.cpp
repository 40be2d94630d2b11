// CooperativeAction: one step of an action chain, what one of our players does next
#include "cooperative_action.h"

#include "predict_state.h"

#include <dova/player/world_model.h>

// Only the category, acting player, target point, duration and description are given. The index
// and target player start at -1, and the first-command values and counts start at zero. The action
// is not final until a setter changes these.
CooperativeAction::CooperativeAction( const ActionCategory & category,
                                      const int player_unum,
                                      const dova::Vector2D & target_point,
                                      const int duration_step,
                                      const char * description )
    : M_category( category ),
      M_index( -1 ),
      M_player_unum( player_unum ),
      M_target_player_unum( -1 ),
      M_target_point( target_point ),
      M_first_ball_speed( 0.0 ),
      M_first_turn_moment( 0.0 ),
      M_first_dash_power( 0.0 ),
      M_first_dash_angle( 0.0 ),
      M_duration_step( duration_step ),
      M_kick_count( 0 ),
      M_turn_count( 0 ),
      M_dash_count( 0 ),
      M_final_action( false ),
      M_description( description )
{
}

bool
ballBeyondTheirDefenseLine( const double & x,
                            const double line_x )
{
    return x <= 30.0 && x > line_x;
}

bool
ballBeyondTheirDefenseLine( const PredictState & state )
{
    return ballBeyondTheirDefenseLine( state.ballPos().x, state.world().theirDefensePlayerLineX() );
}

bool
ballBeyondTheirDefenseLine( const dova::WorldModel & wm )
{
    return ballBeyondTheirDefenseLine( wm.ball().pos().x, wm.theirDefensePlayerLineX() );
}
