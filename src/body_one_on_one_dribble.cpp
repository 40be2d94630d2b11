// Body_OneOnOneDribble: the dribble of a ball holder alone before their goalie
#include "body_one_on_one_dribble.h"

#include "ball_move_model.h"

#include <dova/action/body_dribble2008.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/intention_dribble2008.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/common/server_param.h>
#include <dova/geom/polygon_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>
#include <iostream>
#include <vector>

namespace {

//! no target is kept when every margin is below this
constexpr int LOWEST_MARGIN = -100;

// Writes the game time, the self's uniform number, the stage number and the target on one line
// without ending it, so each caller adds its own text and the newline.
void
print_stage( const dova::WorldModel & wm,
             const int stage,
             const dova::Vector2D & target )
{
    std::cout << wm.time() << " NUM: " << wm.self().unum()
              << " Dribble" << stage << ":(" << target.x << "," << target.y << ")";
}

// Zero counts as positive: signed_like( 4.0, 0.0 ) is 4.0 and signed_like( 4.0, -3.0 ) is -4.0.
double
signed_like( const double value,
             const double sign_of )
{
    return sign_of < 0.0 ? -value : value;
}

}  // namespace

// Works in order: zone check, target choice, corridor check, then either a dribble (behind the
// offside line) or a kick plus an intention that carries the dribble on; any failed step returns
// false before a command is sent.
bool
Body_OneOnOneDribble::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::Vector2D self_pos = wm.self().pos();

    // Acts only from x 35 on and within 20 m of the pitch's centre line across.
    if ( self_pos.x < 35.0
         || std::fabs( self_pos.y ) >= 20.0 )
    {
        return false;
    }

    // Without a seen goalie the candidates stand at x 50; otherwise 8 m in front of the first
    // goalie in the opponents-from-self order, e.g. a goalie at x 49 gives x 41.
    double target_x = 50.0;
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( p->goalie() )
        {
            target_x = p->pos().x - 8.0;
            break;
        }
    }

    // the last candidates lie on the self's side, and win a tie
    dova::Vector2D target = dova::Vector2D::INVALID;
    // Starting at -100 lets any margin of -100 or more win; when every candidate is skipped or
    // below it, the target stays invalid and the call returns false.
    int best_margin = LOWEST_MARGIN;
    for ( int i = 0; i < 5; ++i )
    {
        // For i from 0 to 4 this gives y -6, -3, 0, 3, 6 when the self is at y > 0, and 6, 3, 0,
        // -3, -6 otherwise.
        const double y = ( self_pos.y > 0.0 ? 3.0 * i - 6.0 : 6.0 - 3.0 * i );
        const dova::Vector2D candidate( target_x, y );
        const int own = predict_player_reach_cycle( agent, candidate, wm.self() );
        int opp = 0;
        // without a field opponent to compare with, the lead is unknown
        if ( ! predict_fastest_reach_cycle( agent, candidate, 10, 1, &opp, nullptr, true ) )
        {
            continue;
        }
        // A positive margin is the self's lead in cycles, e.g. an opponent at 7 and the self at 4
        // give 3.
        const int margin = opp - own;
        if ( margin >= best_margin )
        {
            best_margin = margin;
            target = candidate;
        }
    }
    if ( ! target.isValid() )
    {
        return false;
    }

    // The corridor is a quadrilateral from two goal-line corners back to a 0.2 m sliver at the
    // self; with y > 0 the corners are ( 52, 9 ) and ( 52, -25 ), so it opens mostly toward the
    // far side, mirrored for y <= 0.
    const std::vector< dova::Vector2D > corner = ( self_pos.y > 0.0
                                                       ? std::vector< dova::Vector2D >{ dova::Vector2D( 52.0, 9.0 ),
                                                                                        dova::Vector2D( 52.0, -25.0 ) }
                                                       : std::vector< dova::Vector2D >{ dova::Vector2D( 52.0, 25.0 ),
                                                                                        dova::Vector2D( 52.0, -9.0 ) } );
    const dova::Polygon2D corridor( { corner[0],
                                      corner[1],
                                      dova::Vector2D( self_pos.x, self_pos.y - 0.1 ),
                                      dova::Vector2D( self_pos.x, self_pos.y + 0.1 ) } );

    // Their goalie never blocks the corridor; any other opponent inside it ends the run.
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( p->goalie() )
        {
            continue;
        }
        // from farther out, a defender on the goal line is left to the shot
        if ( self_pos.x <= 40.0
             && p->pos().x >= 47.0
             && std::fabs( p->pos().y ) <= 9.0 )
        {
            continue;
        }
        if ( corridor.contains( p->pos(), true ) )
        {
            return false;
        }
    }
    // A teammate inside the corridor ends the run as well.
    for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
    {
        if ( corridor.contains( p->pos(), true ) )
        {
            return false;
        }
    }

    // Stops within 1 m of the target or when the target is more than 0.5 m behind in x, e.g. self
    // at x 42 and target at x 41.
    const double dist = self_pos.dist( target );
    if ( dist <= 1.0
         || self_pos.x - target.x > 0.5 )
    {
        return false;
    }

    // The distance is cut to whole metres, then divided by 0.8 and cut again: 9.7 m gives 9, then
    // 11.25, then 11 dashes.
    const int dash_count = static_cast< int >( static_cast< int >( dist ) / 0.8 );

    // At least 0.5 m behind the offside line it dribbles at full power and reports true whatever
    // the dribble action returns.
    if ( self_pos.x <= wm.offsideLineX() - 0.5 )
    {
        dova::Body_Dribble2008( target, 1.0, SP.maxPower(), dash_count, false ).execute( agent );
        agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
        return true;
    }

    // Past the zone check only x from 35 to just under 36 reaches the kick below.
    if ( self_pos.x >= 36.0 )
    {
        return false;
    }

    // at the offside line: one kick ahead and the dashes after it
    const double decay = SP.ballDecay();
    // The kick speed is tied to the planned dash count: the helper gets the ball's distance to the
    // target, the ball decay and that count.
    const double first_speed = dova::geometric_series_first_term( wm.ball().pos().dist( target ), decay, dash_count );
    // When the kick registers nothing, the call ends with no neck action and no intention.
    if ( ! dova::Body_SmartKick( target, first_speed, first_speed * 0.99, 1 ).execute( agent ) )
    {
        return false;
    }

    agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
    // The intention carries the dribble toward the same target with the same dash count and full
    // power in later cycles, stamped with this cycle's time.
    agent->setIntention( new dova::IntentionDribble2008( target,
                                                         1.0,
                                                         0,
                                                         dash_count,
                                                         SP.maxPower(),
                                                         false,
                                                         wm.time() ) );
    return true;
}

// Each stage may overwrite the target left by the stages before it, so the last matching rule
// wins.
bool
Body_OneOnOneDribble::printDribblePlan( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const dova::Vector2D self_pos = wm.self().pos();
    const dova::Vector2D ball_pos = wm.ball().pos();
    const double offside_x = wm.offsideLineX();

    // 1: toward the goal line out on the self's wing
    double wing_y = std::fabs( self_pos.y );
    // The wing distance is raised to 20 when below, and set to 31 when above 32; self at y -10
    // gives ( 52, -20 ).
    if ( wing_y < 20.0 ) wing_y = 20.0;
    if ( wing_y > 32.0 ) wing_y = 31.0;
    dova::Vector2D target( 52.0, signed_like( wing_y, self_pos.y ) );
    print_stage( wm, 1, target );
    std::cout << std::endl;

    // 2: by role and by how far up the ball is
    if ( ( unum == 7 || unum == 8 )
         && ball_pos.x < 25.0
         && ball_pos.x > offside_x - 8.0 )
    {
        // Numbers 7 and 8 with the ball short of x 25 and within 8 m of the offside line go 10 m
        // ahead at y 22, on the positive side whatever their own side.
        target = dova::Vector2D( self_pos.x + 10.0, 22.0 );
    }
    if ( unum == 6 && ball_pos.x > 28.0 )
    {
        target = dova::Vector2D( 40.0, 0.0 );
    }
    // With the ball between x 25 and 33 the target keeps its x but takes the self's y.
    if ( 25.0 < ball_pos.x && ball_pos.x < 33.0 )
    {
        target.y = self_pos.y;
    }
    if ( unum > 9 && std::fabs( self_pos.y ) > 25.0 )
    {
        // Numbers above 9 wider than 25 m go 13 m ahead at y 31.2, on the positive side.
        target = dova::Vector2D( self_pos.x + 13.0, 31.2 );
    }
    print_stage( wm, 2, target );
    std::cout << std::endl;

    // 3: the centre forward cuts inside past a crowd; far up, toward the goal
    double aim_x = ( unum == 11 && ( ball_pos.x > 25.0 || ball_pos.x > offside_x - 10.0 )
                         ? 47.0
                         : 51.0 );
    // Past x 51 the aim is pulled back 3 m, so 47 becomes 44 and 51 becomes 48.
    if ( self_pos.x > 51.0 ) aim_x -= 3.0;
    // "near the offside line": within 5 m of it
    if ( unum == 11
         && std::fabs( self_pos.x - offside_x ) < 5.0
         && ball_pos.x < 30.0 )
    {
        // Counts fresh (seen within 3 cycles), non-ghost field opponents within 5 m of the point 5
        // m ahead; two or more turn the target inside.
        const dova::Vector2D ahead( self_pos.x + 5.0, self_pos.y );
        int crowd = 0;
        for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
        {
            if ( p->posCount() <= 3 && ! p->isGhost() && ! p->goalie()
                 && p->pos().dist( ahead ) < 5.0 )
            {
                ++crowd;
            }
        }
        if ( crowd > 1 )
        {
            // inside, toward the centre of the pitch
            const dova::Vector2D inside( self_pos.x + 4.0, self_pos.y + ( self_pos.y > 0.0 ? -12.0 : 12.0 ) );
            // Self at ( 30, 10 ) aims at ( 34, -2 ); the target is 20 m from the self along ( 4,
            // -12 ).
            target = self_pos + ( inside - self_pos ).scaledToLength( 20.0 );
        }
    }
    if ( ball_pos.x > 33.0 )
    {
        // With the ball past x 33 the target is 20 m from the self toward ( aim_x, 0 ), overriding
        // the inside cut.
        target = self_pos + ( dova::Vector2D( aim_x, 0.0 ) - self_pos ).scaledToLength( 20.0 );
    }
    print_stage( wm, 3, target );
    std::cout << std::endl;

    // 4: the opponents near the ball push the direction away from them
    std::vector< dova::Vector2D > near;
    // At most 11 opponents, each at its predicted next position ( pos + vel ), kept when seen
    // within 20 cycles and within 15 m of the ball.
    for ( const dova::PlayerObject * p : wm.opponentsFromBall() )
    {
        if ( near.size() >= 11 ) break;
        const dova::Vector2D next = p->pos() + p->vel();
        if ( p->posCount() <= 20 && next.dist( ball_pos ) < 15.0 )
        {
            near.push_back( next );
        }
    }
    std::cout << "  i:" << near.size() << std::endl;
    const double target_dir = ( target - self_pos ).angle().degree();
    double modifier = 0.0;
    for ( const dova::Vector2D & opp : near )
    {
        // z is the opponent's angle off the target direction, in -180..180.
        const double z = dova::AngleDeg::normalize( ( opp - self_pos ).angle().degree() - target_dir );
        const double dist = self_pos.dist( opp );
        const bool deep_defender = ( unum <= 8 && ball_pos.x < -15.0 );
        // Nearer opponents give a smaller weight and so a larger push: 4.6 m gives weight 1.2,
        // atan 0.876, about 50.2 degrees, away 39.8, push 79.6; 11.5 m gives weight 7.5, about
        // 82.5 degrees and push 15.
        const double weight = ( dist / 23.0 ) * ( dist / 23.0 ) * ( deep_defender ? 15.0 : 30.0 );
        const double turn = std::atan( weight );
        const double turn_deg = turn * 180.0 / 3.14;
        const double away = 90.0 - turn_deg;
        const double push = away * 2.0;
        const double z_rad = z * 3.14 / 180.0;
        // The ahead factor is 1 straight ahead and falls with the angle off it: z 90 gives 1 - sin
        // 0.785, about 0.29.
        const double ahead = 1.0 + std::sin( -std::fabs( z_rad ) / 2.0 );
        std::cout << "  z:" << z << std::endl
                  << "  d1:" << dist << std::endl
                  << ( deep_defender ? "  d2:" : "  d3:" ) << weight << std::endl
                  << "  d4:" << turn << std::endl
                  << "  d5:" << turn_deg << std::endl
                  << "  d6:" << away << std::endl
                  << "  d7:" << push << std::endl
                  << "  z:" << z_rad << std::endl
                  << "  z:" << ahead << std::endl
                  << "  z:" << -ahead << std::endl;
        // a near opponent ahead turns the direction most, away from his side
        modifier += ( z >= 0.0 ? -1.0 : 1.0 ) * push * ahead;
        std::cout << " modifier:" << modifier << std::endl;
    }
    // on the ball's side of the pitch, 20 m in the pushed direction, in 30-degree steps
    if ( ! near.empty()
         && ball_pos.y * self_pos.y >= 0.0 )
    {
        // The average push turns the target direction, rounded to 30-degree steps: direction 10
        // with pushes summing -60 over 2 opponents gives -20, which rounds to -30; only when ball
        // and self share a side in y, y 0 counting for both.
        const double dir = target_dir + modifier / near.size();
        const double step = std::round( dova::AngleDeg::normalize( dir ) / 30.0 ) * 30.0;
        target = self_pos + dova::Vector2D::fromPolar( 20.0, step );
    }
    print_stage( wm, 4, target );
    std::cout << std::endl;

    // 5: with the ball up front, at the goal
    if ( ball_pos.x > 25.0 && std::fabs( ball_pos.y ) < 22.0 )
    {
        // Number 11 aims at the goal centre, the others 4 m off it on the ball's side, positive
        // when the ball is at y 0.
        target = ( unum == 11
                       ? dova::Vector2D( 52.0, 0.0 )
                       : dova::Vector2D( 52.0, signed_like( 4.0, ball_pos.y ) ) );
    }
    if ( ball_pos.x > 44.0 && std::fabs( ball_pos.y ) < 15.0 )
    {
        // Deep in the box every player aims at the goal centre, overriding stage 5.
        target = dova::Vector2D( 52.5, 0.0 );
    }
    print_stage( wm, 5, target );
    std::cout << std::endl;

    // 6: show it
    agent->doPointto( target.x, target.y );
    print_stage( wm, 6, target );
    std::cout << "  Angle:" << ( target - self_pos ).angle().degree() << std::endl;
    return true;
}
