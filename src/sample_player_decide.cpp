// SamplePlayer: the per-cycle decision and its preprocessing
#include "sample_player.h"

#include "bhv_custom_before_kick_off.h"
#include "bhv_penalty_kick.h"
#include "bhv_set_play.h"
#include "chain_action/bhv_bom_tel_shoot.h"
#include "chain_action/chain_search_cache.h"
#include "chain_action/field_analyzer.h"
#include "intention_receive.h"
#include "soccer_role.h"
#include "strategy.h"
#include "view_tactical.h"

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_emergency.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/audio_memory.h>
#include <dova/common/basic_client.h>
#include <dova/common/server_param.h>

#include <cmath>
#include <iostream>

using namespace dova;

// The strategy and field analyzer are updated first so the preprocessing, the chain search and the
// role all see this cycle's situation and home positions; the chain search runs only when no
// preprocessing step acted.
void
SamplePlayer::decide()
{
    const WorldModel & wm = world();

    // Does nothing when the strategy was already updated for this game time.
    Strategy::instance().updateForCycle( wm );
    FieldAnalyzer::instance().update( wm );

    // made anew every cycle, so the search below always runs afresh
    M_field_evaluator = makeFieldEvaluator();
    M_action_generator = makeActionGenerator();
    // The cache gets the new objects before its update below, so the search uses this cycle's
    // evaluator and generator.
    ChainSearchCache::instance().setFieldEvaluator( M_field_evaluator );
    ChainSearchCache::instance().setActionGenerator( M_action_generator );

    if ( runPreprocess() )
    {
        return;
    }

    ChainSearchCache::instance().update( wm );

    // The role comes from the formation chosen for the current situation and from the role number
    // Strategy maps this uniform number to.
    const SoccerRole::Ptr role = Strategy::instance().makeRole( wm.self().unum(), wm );
    if ( ! role )
    {
        std::cerr << config().teamName() << ": " << wm.self().unum()
                  << " Error. Role is not registerd.\nExit ..." << std::endl;
        // With no role the player cannot play, so the run is ended.
        stopOnError();
        return;
    }

    // In play-on the role always acts; outside it only a role whose mayExecute allows it (the base
    // allows play-on only), otherwise the penalty or set-play behaviour.
    if ( role->mayExecute( wm )
         || wm.gameMode().type() == GameMode::PlayOn )
    {
        role->execute( this );
    }
    else if ( wm.gameMode().isPenaltyKickMode() )
    {
        Bhv_PenaltyKick().execute( this );
    }
    else
    {
        Bhv_SetPlay().execute( this );
    }
}

// Steps run in a fixed priority and the first that acts ends the cycle: a tackle or charge in
// progress, kick-off positioning, an unknown own position, a lost ball, then shoot, intention,
// forced kick and heard pass.
bool
SamplePlayer::runPreprocess()
{
    const WorldModel & wm = world();

    // While a tackle or charge lasts the body cannot act, so only the view and neck are set.
    if ( wm.self().tackleExpires() > 0
         || wm.self().chargedExpires() > 0 )
    {
        setViewAction( new View_Tactical() );
        setNeckAction( new Neck_TurnToBallOrScan( 0 ) );
        return true;
    }

    const GameMode::Type mode = wm.gameMode().type();
    if ( mode == GameMode::BeforeKickOff
         || mode == GameMode::AfterGoal )
    {
        Bhv_CustomBeforeKickOff( Strategy::instance().homePosition( wm.self().unum() ) ).execute( this );
        setViewAction( new View_Tactical() );
        return true;
    }

    if ( ! wm.self().posValid() )
    {
        Bhv_Emergency().execute( this );
        return true;
    }

    // A goalie tolerates a ball unseen for up to 10 cycles, others 5; outside play-on the last
    // seen position may be older still, up to 20 or 15; e.g. a field player with posCount 6 turns
    // to look for the ball.
    const int count_thr = ( wm.self().goalie() ? 10 : 5 );
    if ( wm.ball().posCount() > count_thr
         || ( mode != GameMode::PlayOn
              && wm.ball().seenPosCount() > count_thr + 10 ) )
    {
        setViewAction( new View_Tactical() );
        Bhv_NeckBodyToBall( 5.0 ).execute( this );
        return true;
    }

    // Set here so every later step that acts keeps the tactical view.
    setViewAction( new View_Tactical() );

    if ( tryShoot() ) return true;
    if ( doIntention() ) return true;
    if ( forceKickForward() ) return true;
    return doHeardPassReceive();
}

bool
SamplePlayer::tryShoot()
{
    return Bhv_BomTelShoot().execute( this );
}

bool
SamplePlayer::forceKickForward()
{
    const WorldModel & wm = world();

    // Only in play-on, for a field player who can kick while an opponent can kick too: the ball is
    // kicked away at full speed at once.
    if ( wm.gameMode().type() != GameMode::PlayOn
         || wm.self().goalie()
         || ! wm.self().isKickable()
         || ! wm.existKickableOpponent() )
    {
        return false;
    }

    Vector2D target( 52.5, 0.0 );
    // Deep and wide (x > 36, |y| > 10) the aim moves in from the goal centre: e.g. from (40, 15)
    // the ball goes to (45, 0).
    if ( wm.self().pos().x > 36.0
         && std::fabs( wm.self().pos().y ) > 10.0 )
    {
        target = Vector2D( 45.0, 0.0 );
    }
    Body_KickOneStep( target, ServerParam::instance().ballSpeedMax(), false ).execute( this );
    setNeckAction( new Neck_ScanField() );
    return true;
}

bool
SamplePlayer::doHeardPassReceive()
{
    const WorldModel & wm = world();
    const AudioMemory & audio = wm.audioMemory();

    // Only a pass heard this very cycle, only its first entry, and only when the self is its
    // receiver.
    if ( audio.passTime() != wm.time()
         || audio.pass().empty()
         || audio.pass().front().receiver != wm.self().unum() )
    {
        return false;
    }

    const int self_reach = wm.interceptTable().selfReachCycle();
    const Vector2D receive_pos = audio.pass().front().receive_pos;
    const double max_dash_power = ServerParam::instance().maxDashPower();

    // Runs to the announced point when a teammate still holds the ball, when the ball's position
    // or speed is over a cycle old, or when the self needs more than 19 cycles; otherwise it
    // intercepts.
    if ( wm.existKickableTeammate()
         || wm.ball().posCount() > 1
         || wm.ball().velCount() > 1
         || self_reach > 19 )
    {
        Body_GoToPoint2010( receive_pos, 0.5, std::fabs( max_dash_power ), -1.0, self_reach, true, 15.0, false )
            .execute( this );
    }
    else
    {
        Body_Intercept2009( true ).execute( this );
    }
    setNeckAction( new Neck_TurnToBall() );
    // The intention keeps the receive point, so the receiving goes on in later cycles.
    setIntention( new IntentionReceive( receive_pos, max_dash_power, 0.7, self_reach, wm.time() ) );
    return true;
}
