// -*-c++-*-
#include "body_one_on_one_dribble.h"

#include "ball_move_model.h"

#include <dova/action/body_dribble2008.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/intention_dribble2008.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/common/server_param.h>
#include <dova/geom/polygon_2d.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>
#include <vector>

namespace {

//! no target is kept when every margin is below this
constexpr int LOWEST_MARGIN = -100;

}  // namespace

bool
Body_OneOnOneDribble::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::Vector2D self_pos = wm.self().pos();

    if ( self_pos.x < 35.0
         || std::fabs( self_pos.y ) >= 20.0 )
    {
        return false;
    }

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
    int best_margin = LOWEST_MARGIN;
    for ( int i = 0; i < 5; ++i )
    {
        const double y = ( self_pos.y > 0.0 ? 3.0 * i - 6.0 : 6.0 - 3.0 * i );
        const dova::Vector2D candidate( target_x, y );
        const int own = predict_player_reach_cycle( agent, candidate, wm.self() );
        int opp = 0;
        // without a field opponent to compare with, the lead is unknown
        if ( ! predict_fastest_reach_cycle( agent, candidate, 10, 1, &opp, nullptr, true ) )
        {
            continue;
        }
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

    const std::vector< dova::Vector2D > corner = ( self_pos.y > 0.0
                                                   ? std::vector< dova::Vector2D >{ dova::Vector2D( 52.0, 9.0 ),
                                                                                    dova::Vector2D( 52.0, -25.0 ) }
                                                   : std::vector< dova::Vector2D >{ dova::Vector2D( 52.0, 25.0 ),
                                                                                    dova::Vector2D( 52.0, -9.0 ) } );
    const dova::Polygon2D corridor( { corner[0],
                                      corner[1],
                                      dova::Vector2D( self_pos.x, self_pos.y - 0.1 ),
                                      dova::Vector2D( self_pos.x, self_pos.y + 0.1 ) } );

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
    for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
    {
        if ( corridor.contains( p->pos(), true ) )
        {
            return false;
        }
    }

    const double dist = self_pos.dist( target );
    if ( dist <= 1.0
         || self_pos.x - target.x > 0.5 )
    {
        return false;
    }

    const int dash_count = static_cast< int >( static_cast< int >( dist ) / 0.8 );

    if ( self_pos.x <= wm.offsideLineX() - 0.5 )
    {
        dova::Body_Dribble2008( target, 1.0, SP.maxPower(), dash_count, false ).execute( agent );
        agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
        return true;
    }

    if ( self_pos.x >= 36.0 )
    {
        return false;
    }

    // at the offside line: one kick ahead and the dashes after it
    const double decay = SP.ballDecay();
    const double first_speed = wm.ball().pos().dist( target ) * ( 1.0 - decay )
        / ( 1.0 - std::pow( decay, dash_count ) );
    if ( ! dova::Body_SmartKick( target, first_speed, first_speed * 0.99, 1 ).execute( agent ) )
    {
        return false;
    }

    agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
    agent->setIntention( new dova::IntentionDribble2008( target,
                                                         1.0,
                                                         0,
                                                         dash_count,
                                                         SP.maxPower(),
                                                         false,
                                                         wm.time() ) );
    return true;
}
