// ForcedPassSearch: the candidate search and kick the forced direct and lead passes share
#include "chain_action/forced_pass_search.h"

#include "chain_action/through_pass_generator.h"

#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

bool
ForcedPassSearch::searchAndKick( dova::PlayerAgent * agent,
                                 const int max_pos_count,
                                 const std::function< void( const dova::WorldModel &, const ReceiverRecord & ) > & build,
                                 const PassKick kick )
{
    const dova::WorldModel & wm = agent->world();

    if ( wm.time().stopped() > 0
         || wm.gameMode().isPenaltyKickMode() )
    {
        return false;
    }

    M_candidates.clear();
    updateOpponents( wm );

    Bhv_FroceThroughPass::forEachReceiver( wm, max_pos_count,
                                           [&]( const ReceiverRecord & receiver )
                                           { build( wm, receiver ); } );

    if ( M_candidates.empty()
         || M_candidates.rbegin()->first <= Bhv_FroceThroughPass::MIN_SCORE )
    {
        return false;
    }

    return kick( agent, M_candidates.rbegin()->second );
}

void
ForcedPassSearch::updateOpponents( const dova::WorldModel & world )
{
    Bhv_FroceThroughPass::makeOpponentRecords( world, &M_opponents );
}

int
ForcedPassSearch::fastestOpponentReachStep( const dova::WorldModel & world,
                                            const dova::Vector2D & first_point,
                                            const double & first_ball_speed,
                                            const dova::AngleDeg & ball_move_angle,
                                            const dova::Vector2D & receive_point,
                                            const int max_step,
                                            const dova::AbstractPlayerObject ** fastest ) const
{
    return ThroughPassGenerator::fastestOpponentReachStep( world, M_opponents, first_point, first_ball_speed,
                                                           ball_move_angle, receive_point, max_step, fastest );
}

void
ForcedPassSearch::doSayPass( dova::PlayerAgent * agent,
                             const CooperativeAction & pass )
{
    Bhv_FroceThroughPass::doSayPass( agent, pass );
}
