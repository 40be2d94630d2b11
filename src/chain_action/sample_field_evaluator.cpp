// SampleFieldEvaluator: a simple evaluator of chain end states by where the ball ends up
#include "sample_field_evaluator.h"

#include "field_analyzer.h"
#include "simple_pass_checker.h"
#include "strategy.h"

#include <dova/player/player_predicate.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace {

// The goal and shot values lie above every place value plus the pass bonus, since place values
// reach about 125 at most. A goal or an open shot therefore always ranks above a plain position.
constexpr double NO_HOLDER_VALUE = -100.0;
constexpr double GOAL_VALUE = 300.0;
constexpr double OWN_GOAL_VALUE = -100.0;
constexpr double OUT_OF_PITCH_VALUE = -30.0;
constexpr double SELF_SHOT_VALUE = 375.0;
constexpr double TEAMMATE_SHOT_VALUE = 250.0;

//! the value of the ball's place, with the holder's adjustments
double
position_value( const PredictState & state,
                const dova::AbstractPlayerObject & holder )
{
    const dova::Vector2D & ball = state.ballPos();
    const int area = Strategy::ballArea( ball );

    // The areas are Strategy::ballArea's codes. These four are scored linearly by x; example: ball
    // x -20 gives 32.5.
    switch ( area )
    {
    case 0:
    case 1:
    case 5:
    case 8:
        // our half, up to x -1
        return 52.5 + ball.x;
    case 7:
        // in front of their goal
        return 100.0 + 0.4347 * ( 23.0 - ball.dist( dova::Vector2D( 48.0, 0.0 ) ) );
    default:
        break;
    }

    // The distance is measured to a point beside their goal on the ball's side. Example: ball at
    // (30, 12) is 12.5 m away, giving 51.5 + 0.8191 * 34.5, about 79.8.
    const dova::Vector2D side_point( 42.5, ( ball.y >= 0.0 ? 12.0 : -12.0 ) );
    double value = 51.5 + 0.8191 * ( 47.0 - ball.dist( side_point ) );

    // Both adjustments apply only when a teammate holds the ball at the end of the chain.
    if ( ! holder.isSelf() )
    {
        const dova::WorldModel & wm = state.world();
        double opp_dist_from_self = 1000.0;
        const dova::PlayerObject * opp
            = dova::WorldModel::findNearestPlayer( wm.self().pos(), wm.opponentsFromSelf(), 5, &opp_dist_from_self );
        // the holder is freer than the self
        if ( opp
             && opp->pos().dist( holder.pos() ) - 3.0 > opp_dist_from_self )
        {
            value += 10.0;
        }

        // a ball played backward costs its length
        const double self_x = state.selfPlayer().pos().x;
        if ( self_x > holder.pos().x )
        {
            // Example: self x 10 and holder x 4 give minus 6.
            value -= self_x - holder.pos().x;
        }
    }

    return value;
}

}  // namespace

SampleFieldEvaluator::SampleFieldEvaluator()
{
}

SampleFieldEvaluator::~SampleFieldEvaluator()
{
}

double
SampleFieldEvaluator::operator()( const PredictState & state,
                                  const std::vector< ChainStep > & ) const
{
    const int holder_unum = state.ballHolderUnum();
    if ( holder_unum == -1 )
    {
        return NO_HOLDER_VALUE;
    }

    // reports a number outside 1 to 11
    const PredictPlayerObject * holder = state.playerByUnum( holder_unum );
    if ( ! holder )
    {
        return NO_HOLDER_VALUE;
    }

    const dova::Vector2D & ball = state.ballPos();
    // Their goal mouth and ours use slightly different half widths here, 7.01 and 7.5. Both goal
    // tests come before the out-of-pitch test, so a goal is never scored as out.
    if ( ball.x > 52.4 && std::fabs( ball.y ) < 7.01 )
    {
        return GOAL_VALUE;
    }
    if ( ball.x < -52.4 && std::fabs( ball.y ) < 7.5 )
    {
        return OWN_GOAL_VALUE;
    }
    if ( std::fabs( ball.x ) > 52.5 || std::fabs( ball.y ) > 34.0 )
    {
        return OUT_OF_PITCH_VALUE;
    }

    const FieldAnalyzer::PlayerCont opponents
        = state.getPlayers( new dova::OpponentOrUnknownPlayerPredicate( state.world().ourSide() ) );
    if ( FieldAnalyzer::canShootFrom( holder->isSelf(), holder->pos(), opponents, 8 ) )
    {
        return ( holder->isSelf() ? SELF_SHOT_VALUE : TEAMMATE_SHOT_VALUE );
    }

    // The pass count is capped at three, so the bonus is at most 15. Example: four possible
    // receivers give 15.
    const int pass_count = get_pass_count( state, SimplePassChecker(), 3, 2.5 );
    return position_value( state, *holder ) + 5.0 * std::min( pass_count, 3 );
}
