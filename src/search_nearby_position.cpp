// searchNearbyPosition: the best point near the ball to hold it, by the field evaluator
#include "search_nearby_position.h"

#include "chain_action/param_field_evaluator.h"
#include "chain_action/predict_state.h"

#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <limits>
#include <vector>

using dova::Vector2D;

namespace {

// the value at point, from the state of the world as it is now
double
evaluate_from( const PredictState & current,
               const Vector2D & point )
{
    const dova::WorldModel & wm = current.world();
    if ( point.x > wm.offsideLineX() - 0.5 )
    {
        // never better than what was found
        return -std::numeric_limits< double >::max() / 2.0;
    }

    const ParamFieldEvaluator evaluator;
    const PredictState state( current, 0, wm.self().unum(), point );
    return evaluator( state, std::vector< ChainStep >() );
}

}  // namespace

double
evaluateNearbyPosition( const dova::WorldModel & wm,
                        const Vector2D & point )
{
    return evaluate_from( PredictState( wm ), point );
}

Vector2D
searchNearbyPosition( const dova::PlayerAgent * agent,
                      const Vector2D & point )
{
    const dova::WorldModel & wm = agent->world();

    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    if ( mate_min >= opp_min - 2 )
    {
        // not clearly ours
        return point;
    }

    if ( point.x < wm.ourDefenseLineX() + 0.2 * ( wm.offsideLineX() - wm.ourDefenseLineX() ) )
    {
        return point;
    }

    // the world as it is now, once for all candidates
    const PredictState current( wm );
    Vector2D best = point;
    double best_value = evaluate_from( current, point );

    const double radii[] = { 2.0, 3.0, 5.0 };
    for ( int ring = 0; ring < 3; ++ring )
    {
        const double offset = ( ring == 1 ? 22.5 : 0.0 );
        for ( int i = 0; i < 8; ++i )
        {
            const Vector2D p = point + Vector2D::fromPolar( radii[ring], dova::AngleDeg( 45.0 * i + offset ).degree() );
            const double value = evaluate_from( current, p );
            if ( value > best_value )
            {
                best_value = value;
                best = p;
            }
        }
    }

    return best;
}
