// ParamFieldEvaluator: the chain score the player installs
#include "param_field_evaluator.h"

#include "field_analyzer.h"
#include "simple_pass_checker.h"

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/player_evaluator.h>
#include <dova/player/player_predicate.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double HALF_LENGTH = 52.5;
constexpr double HALF_WIDTH = 34.0;
constexpr double PENALTY_AREA_LENGTH = 16.5;
constexpr double PENALTY_AREA_HALF_WIDTH = 20.16;

//! the value of a situation nobody holds: below every real one
constexpr double INVALID_STATE_VALUE = -std::numeric_limits< double >::max() / 2.0;

//! N when no opponent is seen well enough: nobody near
constexpr double NO_NEAR_OPPONENT = 1000.0;

// Both bounds are inclusive: in(5, 2, 5) is true.
bool
in( const int unum,
    const int first,
    const int last )
{
    return first <= unum && unum <= last;
}

// A null description matches no label.
bool
is( const char * description,
    const char * label )
{
    return description && std::strcmp( description, label ) == 0;
}

//! the factor of a chain whose first action is a dribble
double
dribble_factor( const double x,
                const double y,
                const double offside_x,
                const int s,
                const dova::Vector2D & self_pos,
                const double near,
                const char * d )
{
    // The base factor depends on the ball's zone, and multipliers then refine it by unum s and by
    // near, the nearest opponent's distance. The last three blocks assign b outright, so the last
    // one that matches wins. Example: ball at (20,5), self at y 5, s 7, a SelfPass with near 4.
    // The base is 1.1, then the block at x 10–35 sets b to 2.8, and the final block does not apply
    // (x < 35).
    const double ay = std::fabs( y );
    const double asy = std::fabs( self_pos.y );
    const bool short_dribble = is( d, "shortDribble" );
    const bool self_pass = is( d, "SelfPass" );

    double b = 1.05;
    if ( -10.0 < x && x < 30.0 && ay > 20.0 )
        b = 1.15;
    else if ( -10.0 < x && x < 30.0 && ay < 20.0 )
        b = 1.1;
    else if ( x >= 30.0 && ay > 28.0 )
        b = 1.1;

    // An opponent within 3 m gives 0.8, one beyond 5 m gives 1.15, and anything in between gives
    // 0.85.
    if ( x > -10.0 && in( s, 2, 5 ) )
    {
        b *= ( near < 3.0 ? 0.8 : near > 5.0 ? 1.15
                                             : 0.85 );
    }

    if ( -10.0 < x && x < 30.0 && ay > 20.0 && in( s, 6, 8 ) )
    {
        b *= 1.05;
    }

    if ( -10.0 < x && x < 25.0 && ay > 25.0 && ( s == 9 || s == 10 ) )
    {
        b *= ( short_dribble ? 0.9
               : self_pass   ? ( near > 5.0 ? 1.4 : near > 3.0 ? 1.3
                                                               : 1.1 )
                             : 1.1 );
    }

    if ( 25.0 <= x && x < 45.0 && ay > 25.0 && ( s == 9 || s == 10 ) )
    {
        b *= ( short_dribble ? 0.85
               : self_pass   ? ( near > 5.0 ? 1.35 : near > 3.0 ? 1.25
                                                                : 1.05 )
                             : 1.05 );
    }

    if ( 0.0 < x && x < 35.0 && ay < 15.0 && s == 11 )
    {
        b *= ( short_dribble ? 1.15
               : self_pass   ? ( near > 5.0 ? 1.5 : near > 3.0 ? 1.35
                                                               : 1.05 )
                             : 1.05 );
    }

    // This test and the next two use the self's y, not the ball's y.
    if ( 20.0 < x && x < 45.0 && asy > 15.0 && ( s == 9 || s == 10 )
         && x > offside_x - 1.0 && self_pass && near > 3.0 )
    {
        b = 2.0;
    }

    if ( 10.0 < x && x < 35.0 && asy < 20.0 && self_pass && near > 3.0 )
    {
        b = ( in( s, 6, 8 ) ? 2.8 : in( s, 9, 11 ) ? 2.5
                                : in( s, 2, 5 )    ? 0.8
                                                   : 1.8 );
    }

    if ( 35.0 <= x && x < 45.0 && asy < 18.0 && x > offside_x - 1.0 && self_pass && near > 3.0 )
    {
        b = ( in( s, 9, 11 ) ? 3.0 : in( s, 2, 5 ) ? 0.8
                                 : in( s, 6, 8 )   ? 2.5
                                                   : 2.0 );
        // For unum 11 past x 40 the 3.0 becomes 4.5.
        if ( s == 11 && self_pos.x > 40.0 )
        {
            b *= 1.5;
        }
    }
    return b;
}

//! the factor of a chain whose first action is a pass
double
pass_factor( const double x,
             const double y,
             const CooperativeAction & pass,
             const double near )
{
    // p is the passer's unum and r the receiver's. The zone blocks multiply in turn. Example: ball
    // at x -20 with p 3, r 7 and near 5. The base stays 1.1 because p ≤ 5, the forward-role block
    // gives 1.65, and near > 4 gives about 1.815.
    const int p = pass.playerUnum();
    const int r = pass.targetPlayerUnum();
    const char * d = pass.description();
    const double ay = std::fabs( y );

    double b = 1.1;
    if ( x >= -35.0 && x < 0.0 && p > 5 )
    {
        b = ( in( r, 2, 5 ) ? 0.88 : 1.1 );
    }

    if ( -35.0 <= x && x < 0.0 )
    {
        if ( in( p, 2, 5 ) && in( r, 6, 8 ) )
            b *= 1.5;
        else if ( in( p, 2, 5 ) && in( r, 9, 11 ) )
            b *= 1.3;
        else if ( in( p, 6, 8 ) && in( r, 9, 11 ) )
            b *= 1.5;
    }

    if ( -10.0 <= x && x < 25.0 && in( p, 9, 11 ) && in( r, 2, 5 ) )
    {
        b *= 0.8;
    }

    if ( 25.0 <= x && x < 45.0 )
    {
        if ( in( p, 9, 11 ) && in( r, 2, 5 ) )
            b *= 0.7;
        else if ( in( p, 6, 8 ) && in( r, 2, 5 ) )
            b *= 0.9;
    }

    if ( 35.0 <= x && x < 52.0 && 10.0 < ay && ay < 35.0 )
    {
        if ( in( p, 6, 8 ) && in( r, 9, 11 ) )
            b *= 1.5;
        else if ( in( p, 6, 8 ) && in( r, 6, 8 ) )
            b *= 1.1;
        else if ( in( p, 9, 11 ) && in( r, 9, 11 ) )
            b *= 1.3;
        else if ( in( p, 9, 11 ) && in( r, 6, 8 ) )
            b *= 1.2;
    }

    if ( 35.0 <= x && x < 52.0 && ay <= 10.0 && p > 5 && r == 11 )
    {
        b *= 1.8;
    }

    if ( near > 4.0 )
    {
        b *= 1.1;
    }

    // Descriptions are compared exactly, so only these labels get the extra factors.
    if ( is( d, "strictThrough" ) )
    {
        if ( in( p, 6, 8 ) && in( r, 9, 11 ) && -10.0 < x && x < 35.0 && ay < 32.0 )
            b *= 1.8;
        else if ( in( p, 2, 5 ) && in( r, 9, 11 ) && -20.0 < x && x < 30.0 && ay < 32.0 )
            b *= 1.4;
        else if ( in( p, 2, 5 ) && in( r, 6, 8 ) && -20.0 < x && x < 20.0 && ay < 28.0 )
            b *= 1.5;
        else if ( in( p, 6, 8 ) && in( r, 9, 11 ) && 35.0 <= x && x < 50.0 && ay < 25.0 )
            b *= 2.0;
    }

    if ( is( d, "strictLead" )
         && p >= 6
         && ( ( r >= 6 && -10.0 < x && x < 40.0 && ay < 28.0 )
              || ( in( r, 9, 11 ) && 35.0 <= x && x < 50.0 && ay < 25.0 ) ) )
    {
        b *= 1.5;
    }

    // For a cross the zone test uses the pass's target point, not the ball.
    if ( is( d, "cross" ) && in( p, 9, 11 ) && pass.targetPoint().x > 30.0 )
    {
        b *= 1.8;
    }
    return b;
}

}  // namespace

ParamFieldEvaluator::ParamFieldEvaluator() = default;
ParamFieldEvaluator::~ParamFieldEvaluator() = default;

// The chain value is scaled by a factor chosen from the first action's category: 1.05 for a hold,
// 4.0 for a shot, 1.0 for other categories. An empty path is returned unscaled. A negative value
// is made more negative by any factor above 1.
double
ParamFieldEvaluator::operator()( const PredictState & state,
                                 const std::vector< ChainStep > & path ) const
{
    const double value = evaluate_chain( state, path );
    if ( path.empty() )
    {
        return value;
    }

    const CooperativeAction & first = *path.front().action;
    double factor = 1.0;
    switch ( first.category() )
    {
    case CooperativeAction::Hold:
        factor = 1.05;
        break;
    case CooperativeAction::Shoot:
        factor = 4.0;
        break;
    case CooperativeAction::Dribble:
    case CooperativeAction::Pass:
    {
        const dova::WorldModel & wm = state.world();
        const PredictPlayerObject & self = state.selfPlayer();
        // If no opponent is found, near stays 1000, so the factors treat the situation as nobody
        // near.
        double near = NO_NEAR_OPPONENT;
        dova::WorldModel::findNearestPlayer( self.pos(), wm.opponentsFromSelf(), 8, &near );
        // The ball position comes from the predicted state, not from the current world.
        const dova::Vector2D & ball = state.ballPos();
        factor = ( first.category() == CooperativeAction::Dribble
                       ? dribble_factor( ball.x, ball.y, wm.offsideLineX(), self.unum(), self.pos(), near,
                                         first.description() )
                       : pass_factor( ball.x, ball.y, first, near ) );
        break;
    }
    default:
        break;
    }
    return value * factor;
}

double
evaluate_chain( const PredictState & state,
                const std::vector< ChainStep > & path )
{
    // The state value plus the length penalty is taken first. Then every step after the first is
    // penalized by the amount its holder's safety distance falls below 5. Example: a safety of 2
    // costs 3. One-step chains, and states that spend no time, skip this.
    double value = evaluate_state( state ) + get_chain_length_penalty( path, state );

    if ( path.size() >= 2
         && state.spendTime() != 0 )
    {
        for ( std::size_t i = 1; i < path.size(); ++i )
        {
            const PredictState & s = *path[i].state;
            // a step without a holder has no place to be safe at
            if ( s.ballHolderUnum() < 1 || 11 < s.ballHolderUnum() )
            {
                continue;
            }
            const PredictPlayerObject * holder = s.playerByUnum( s.ballHolderUnum() );
            // Opponents are granted the previous action's duration as extra cycles to close in.
            const double safety = get_safety_distance( s, holder->pos(), path[i - 1].action->durationStep() );
            if ( safety < 5.0 )
            {
                value -= 5.0 - safety;
            }
        }
    }
    return value;
}

double
get_chain_length_penalty( const std::vector< ChainStep > & path,
                          const PredictState & state )
{
    // Each predicted cycle costs about 0.3045, and each action after the first costs 3. Example: 3
    // actions over 10 cycles give about -3.045 - 6 = -9.045.
    double penalty = -0.304501573979152 * state.spendTime();
    if ( ! path.empty() )
    {
        penalty += -3.0 * ( static_cast< double >( path.size() ) - 1.0 );
    }
    return penalty;
}

// The result is the smallest margin over their players: distance minus how far each could run in
// its clamped count plus extra_cycles. Example: posCount 5 gives count 2, and with speed 1.0 and 3
// extra cycles the reach is 5, so a distance of 8 yields 3. It stays 65535 when no opponent
// counts.
double
get_safety_distance( const PredictState & state,
                     const dova::Vector2D & point,
                     const long extra_cycles )
{
    double safety = 65535.0;
    for ( const dova::AbstractPlayerObject * o : state.world().theirPlayers() )
    {
        // A player with a ghost count above 2 is ignored.
        if ( o->ghostCount() > 2 )
        {
            continue;
        }

        const int count = std::min( std::max( o->posCount() - 2, 0 ), 2 );
        // A player without a known type uses the type set's entry for -1.
        const double speed = ( o->playerTypePtr() ? *o->playerTypePtr()
                                                  : *dova::PlayerTypeSet::instance().get( -1 ) )
                                 .realSpeedMax();
        const double margin = o->pos().dist( point ) - ( count + extra_cycles ) * speed;
        // A goalie is ignored unless it could come within 5 m.
        if ( o->goalie() && margin > 5.0 )
        {
            continue;
        }
        safety = std::min( safety, margin );
    }
    return safety;
}

double
evaluate_state( const PredictState & state )
{
    // A state without a holder is placed below every real value, so such chains are never
    // preferred.
    if ( state.ballHolderUnum() == -1 )
    {
        return INVALID_STATE_VALUE;
    }
    const PredictPlayerObject * holder = state.playerByUnum( state.ballHolderUnum() );
    if ( ! holder )
    {
        return INVALID_STATE_VALUE;
    }

    const dova::WorldModel & wm = state.world();
    const double x = state.ballPos().x;
    const double y = state.ballPos().y;
    const double half_goal = dova::ServerParam::instance().goalWidth() * 0.5;

    // Their goal mouth gets 2 m of slack on each side, while our own goal counts only within the
    // posts.
    if ( x > 52.4 && std::fabs( y ) < half_goal + 2.0 )
    {
        return 10000000.0;
    }
    if ( x < -52.4 && std::fabs( y ) < half_goal )
    {
        return -10000000.0;
    }
    if ( std::fabs( x ) > HALF_LENGTH || std::fabs( y ) > HALF_WIDTH )
    {
        return INVALID_STATE_VALUE;
    }

    // Beyond the goal and out-of-field cases, the value starts at the ball's x, so further forward
    // is better.
    double value = x;

    const PredictState::AbstractPlayerCont opponents
        = state.getPlayers( new dova::OpponentOrUnknownPlayerPredicate( wm.ourSide() ) );
    const bool own = ( holder->unum() == state.selfPlayer().unum() );
    // The ability to shoot outweighs everything else. A shot by the self adds another 500000.
    if ( FieldAnalyzer::canShootFrom( own, holder->pos(), opponents, 8 ) )
    {
        value += 1000000.0;
        if ( own )
        {
            value += 500000.0;
        }
    }
    else if ( is_free_ahead( state, holder ) )
    {
        // Inside their penalty area depth (x ≥ 36) a free holder adds 1000. Before it the bonus is
        // reduced by 2 per metre from their goal line. Example: x 20 gives 935.
        value += ( x < HALF_LENGTH - PENALTY_AREA_LENGTH
                       ? 1000.0 - 2.0 * ( HALF_LENGTH - x )
                       : 1000.0 );
    }

    // Example: x 48, y 20 gives 5000 - 3 - 5.84 - 5.5 = 4985.66. The y term applies beyond 14.16,
    // and the x term beyond 42.5.
    if ( x > 30.0 || x > wm.theirDefensePlayerLineX() )
    {
        double t = 5000.0 - std::fabs( x - 45.0 );
        const double side_y = PENALTY_AREA_HALF_WIDTH - 6.0;
        if ( std::fabs( y ) > side_y ) t -= std::fabs( y ) - side_y;
        if ( x > HALF_LENGTH - 10.0 ) t -= x - ( HALF_LENGTH - 10.0 );
        value += t;
    }

    // Within 30 m of their goal centre the value gains about 3.29 per metre closer. The same rate
    // is lost near our goal.
    const double to_their_goal = holder->pos().dist( dova::Vector2D( HALF_LENGTH, 0.0 ) );
    if ( to_their_goal <= 30.0 )
    {
        value += 3.28763719460485 * ( 30.0 - to_their_goal );
    }

    const double to_our_goal = holder->pos().dist( dova::Vector2D( -HALF_LENGTH, 0.0 ) );
    if ( to_our_goal <= 30.0 )
    {
        value -= 3.28763719460485 * ( 30.0 - to_our_goal );
    }

    if ( x > wm.theirDefensePlayerLineX() - 0.15935006209734 )
    {
        // When x is at or beyond the offside line, the bracket is always the constant 0.159.
        // Otherwise it is x minus the offside line plus 0.159, which can be negative.
        value += 0.154296541439388 * ( x - ( std::max( x, wm.offsideLineX() ) - 0.15935006209734 ) );
    }

    if ( x < state.ourOffsideLineX() + 4.01426633132956 )
    {
        // Each metre below our offside line plus 4.01 costs 4.01 per metre. Example: 2 m below the
        // line gives -6.01 × 4.01 ≈ -24.1.
        value += 4.01426633132956 * ( x - ( state.ourOffsideLineX() + 4.01426633132956 ) );
    }

    const int goalie_unum = wm.ourGoalieUnum();
    if ( 1 <= goalie_unum && goalie_unum <= 11 )
    {
        const PredictPlayerObject * goalie = state.playerByUnum( goalie_unum );
        if ( goalie->isValid()
             && std::fabs( goalie->pos().y ) > PENALTY_AREA_HALF_WIDTH - 5.0
             && goalie->posCount() <= 7
             && goalie->pos().x < -20.0
             && x < -20.0 )
        {
            // With our goalie wide on one side deep in our half, the term grows as the ball's y
            // moves away from the goalie's side.
            value += ( goalie->pos().y > 0.0
                           ? 10.0 * ( PENALTY_AREA_HALF_WIDTH - y ) - 30.0
                           : 10.0 * ( PENALTY_AREA_HALF_WIDTH + y ) - 30.0 );
        }
    }

    if ( holder->pos().x >= 11.6216588720622 )
    {
        value += 0.137215779547104 * ( holder->pos().x - 11.6216588720622 );
    }

    // Below 10 m of safety the value loses 2.5 per metre.
    const double safety = get_safety_distance( state, holder->pos(), 0 );
    if ( safety < 10.0 )
    {
        value -= 2.5 * ( 10.0 - safety );
    }

    // The pass count is capped at 3, so this adds at most 30.
    const int pass_count = get_pass_count( state, SimplePassChecker(), 3, 2.5 );
    value += 10.0 * std::min( pass_count, 3 );

    return value;
}

// The holder is never free when missing, seen too long ago, a ghost, or beyond the line, which is
// the larger of the ball x and the offside line. Outside their penalty area depth, it is also not
// free when more than 10 m behind that line or our offense line. A self or near-line holder is
// free if the nearest accurate opponent in a strip 20 m wide ahead of it is at least 12.5 m
// further forward.
bool
is_free_ahead( const PredictState & state,
               const PredictPlayerObject * holder )
{
    if ( ! holder
         || holder->posCount() > 20
         || holder->isGhost() )
    {
        return false;
    }

    const dova::WorldModel & wm = state.world();
    const double hx = holder->pos().x;
    const double hy = holder->pos().y;
    const double line = std::max( state.ballPos().x, wm.offsideLineX() );
    if ( hx > line )
    {
        return false;
    }

    if ( hx < HALF_LENGTH - PENALTY_AREA_LENGTH )
    {
        if ( hx < line - 10.0
             || hx < state.ourOffenseLineX() - 10.0 )
        {
            return false;
        }
    }

    if ( holder->isSelf()
         || hx >= line - 20.0 )
    {
        const PredictState::AbstractPlayerCont ahead = state.getPlayers(
            new dova::AndPlayerPredicate( new dova::OpponentOrUnknownPlayerPredicate( wm.ourSide() ),
                                          new dova::CoordinateAccuratePlayerPredicate( 20 ),
                                          new dova::XCoordinateForwardPlayerPredicate( hx ),
                                          new dova::XCoordinateBackwardPlayerPredicate( line + 1.0 ),
                                          new dova::YCoordinatePlusPlayerPredicate( hy - 10.0 ),
                                          new dova::YCoordinateMinusPlayerPredicate( hy + 10.0 ) ) );
        const double nearest_x = dova::player_min_value( ahead, new dova::XPosPlayerEvaluator() );
        if ( nearest_x - hx >= 12.5 )
        {
            return true;
        }
    }

    // Near our own offside or offense lines the holder is not free.
    if ( 10.0 + state.ourOffsideLineX() >= hx
         || state.ourOffenseLineX() - 5.0 > hx )
    {
        return false;
    }

    // Otherwise the holder is free unless an opponent seen within 20 cycles stands less than 5 m
    // ahead and within 1.75 m laterally.
    for ( const dova::AbstractPlayerObject * o : wm.theirPlayers() )
    {
        if ( o->posCount() <= 20
             && hx < o->pos().x && o->pos().x < hx + 5.0
             && std::fabs( o->pos().y - hy ) < 1.75 )
        {
            return false;
        }
    }
    return true;
}
