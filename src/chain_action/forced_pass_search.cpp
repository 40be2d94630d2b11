// ForcedPassSearch: the records, candidate search and kick the forced through, direct and lead passes share
#include "chain_action/forced_pass_search.h"

#include "chain_action/bhv_pass_kick_find_receiver.h"
#include "chain_action/course_util.h"
#include "chain_action/field_analyzer.h"
#include "chain_action/forced_pass_util.h"
#include "chain_action/pass.h"

#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <memory>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

// The base record is built before this member, so its position error is already set when it is
// turned into the dash cycles the receiver's player type needs to cover that distance.
ForcedPassSearch::ReceiverRecord::ReceiverRecord( const dova::AbstractPlayerObject * p,
                                                  const Vector2D & ball_pos )
    : ThroughPassGenerator::ReceiverRecord( p, ball_pos ),
      pos_error_step( course_util::player_type( *p ).dashCyclesForDistance( pos_error ) )
{
}

// Candidates are cleared and the opponent records rebuilt on every call, so scores never carry
// over between cycles. The best candidate is the map's last entry, the one with the highest score.
bool
ForcedPassSearch::searchAndKick( dova::PlayerAgent * agent,
                                 const int max_pos_count,
                                 const std::function< void( const dova::WorldModel &, const ReceiverRecord & ) > & build,
                                 const PassKick kick )
{
    const dova::WorldModel & wm = agent->world();

    // Returns early without clearing, so candidates() still shows the previous search while the
    // clock is stopped or in a penalty kick.
    if ( wm.time().stopped() > 0
         || wm.gameMode().isPenaltyKickMode() )
    {
        return false;
    }

    M_candidates.clear();
    // Must run before the receivers are built, because addSafePass reads these records through
    // fastestOpponentReachStep.
    updateOpponents( wm );

    forEachReceiver( wm, max_pos_count,
                     [&]( const ReceiverRecord & receiver )
                     { build( wm, receiver ); } );

    // A best score of exactly MIN_SCORE also stops the kick, since the test is at or below.
    if ( M_candidates.empty()
         || M_candidates.rbegin()->first <= MIN_SCORE )
    {
        return false;
    }

    return kick( agent, M_candidates.rbegin()->second );
}

void
ForcedPassSearch::addSafePass( const dova::WorldModel & world,
                               const ReceiverRecord & receiver,
                               const Vector2D & receive_point,
                               const double first_speed,
                               const int ball_step,
                               const char * description )
{
    const Vector2D & first_point = world.ball().pos();
    const AngleDeg ball_move_angle = ( receive_point - first_point ).angle();
    // The kick count is added to every step count below: the ball only starts travelling once the
    // kicks are done.
    const int kick_count = FieldAnalyzer::estimateKickCount( world, world.self(), first_speed, ball_move_angle );

    const dova::AbstractPlayerObject * fastest = nullptr;
    // Opponents are followed up to four cycles past the ball's arrival; for example, ball_step 6
    // and two kicks give arrival at 8 and a horizon of 12.
    const int opp_step = fastestOpponentReachStep( world, first_point, first_speed, ball_move_angle,
                                                   receive_point, ball_step + kick_count + 4, &fastest );
    // With arrival at 8, an opponent reaching the ball by step 7 drops the pass, while one at step
    // 8 or later lets it stand.
    if ( opp_step <= ball_step + kick_count - 1 )
    {
        return;
    }

    CooperativeAction::Ptr pass = std::make_shared< dova::Pass >( world.self().unum(),
                                                                  receiver.player->unum(),
                                                                  receive_point,
                                                                  first_speed,
                                                                  ball_step + kick_count,
                                                                  kick_count,
                                                                  true,
                                                                  description );
    // emplace leaves an existing entry untouched, so of two passes with the same score, the one
    // added first is kept.
    M_candidates.emplace( forced_pass::product_score( world, receive_point, kick_count, receiver ), pass );
}

void
ForcedPassSearch::updateOpponents( const dova::WorldModel & world )
{
    makeOpponentRecords( world, &M_opponents );
}

void
ForcedPassSearch::makeOpponentRecords( const dova::WorldModel & world,
                                       std::vector< OpponentRecord > * opponents )
{
    opponents->clear();
    for ( const dova::AbstractPlayerObject * p : world.theirPlayers() )
    {
        opponents->emplace_back( p );
    }
}

void
ForcedPassSearch::forEachReceiver( const dova::WorldModel & world,
                                   const int max_pos_count,
                                   const std::function< void( const ReceiverRecord & ) > & build )
{
    const Vector2D & ball_pos = world.ball().pos();
    // This x line lies 15 m beyond our penalty area's front edge; our goalie counts as a receiver
    // only at or in front of it.
    const double our_goalie_line = -ServerParam::pitchHalfLength() + ServerParam::penaltyAreaLength() + 15.0;
    for ( const dova::AbstractPlayerObject * p : world.ourPlayers() )
    {
        // Players with an unknown number, stale positions, in a tackle, the self, beyond the
        // offside line or farther than 40 m from the ball are skipped.
        if ( p->unum() == -1
             || p->posCount() > max_pos_count
             || p->isTackling()
             || p->unum() == world.self().unum()
             || p->pos().x > world.offsideLineX()
             || ( p->goalie() && p->pos().x < our_goalie_line )
             || p->pos().distSquared( ball_pos ) > 40.0 * 40.0 )
        {
            continue;
        }

        // The player is looked up again by number, and no record is built when that lookup returns
        // null.
        if ( const dova::AbstractPlayerObject * receiver = world.ourPlayer( p->unum() ) )
        {
            build( ReceiverRecord( receiver, ball_pos ) );
        }
    }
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
    // The estimate uses M_opponents, so updateOpponents must have run for this world first.
    return ThroughPassGenerator::fastestOpponentReachStep( world, M_opponents, first_point, first_ball_speed,
                                                           ball_move_angle, receive_point, max_step, fastest );
}

void
ForcedPassSearch::doSayPass( dova::PlayerAgent * agent,
                             const CooperativeAction & pass )
{
    // Sends the receiver's number and the target point of the chosen pass.
    say_pass( agent, pass.targetPlayerUnum(), pass.targetPoint() );
}
