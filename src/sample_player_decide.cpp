// SamplePlayer: the per-cycle decision and its preprocessing
#include "sample_player.h"

#include "bhv_custom_before_kick_off.h"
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

// SEAM: the shoot selector, the set plays and the penalty shoot-out are
// built beside this decision; until each lands, a stand-in keeps the
// player playing.
#if __has_include( "chain_action/bhv_bom_tel_shoot.h" )
#include "chain_action/bhv_bom_tel_shoot.h"
#define SAMPLE_PLAYER_HAS_SHOOT 1
#endif
#if __has_include( "bhv_set_play.h" )
#include "bhv_set_play.h"
#define SAMPLE_PLAYER_HAS_SET_PLAY 1
#endif
#if __has_include( "bhv_penalty_kick.h" )
#include "bhv_penalty_kick.h"
#define SAMPLE_PLAYER_HAS_PENALTY_KICK 1
#endif

using namespace dova;

namespace {

#ifndef SAMPLE_PLAYER_HAS_SET_PLAY
//! SEAM stand-in for Bhv_SetPlay: walk to the home position, watch the ball
class Bhv_SetPlay {
public:
    bool execute( PlayerAgent * agent )
    {
        const WorldModel & wm = agent->world();
        const Vector2D home = Strategy::instance().homePosition( wm.self().unum() );
        if ( ! Body_GoToPoint2010( home, 1.0, ServerParam::instance().maxDashPower() * 0.5 ).execute( agent ) )
        {
            Body_TurnToBall( 1 ).execute( agent );
        }
        agent->setNeckAction( new Neck_TurnToBallOrScan( 0 ) );
        return true;
    }
};
#endif

#ifndef SAMPLE_PLAYER_HAS_PENALTY_KICK
//! SEAM stand-in for Bhv_PenaltyKick: face the ball
class Bhv_PenaltyKick {
public:
    bool execute( PlayerAgent * agent ) { return Bhv_NeckBodyToBall( 5.0 ).execute( agent ); }
};
#endif

}  // namespace

void
SamplePlayer::decide()
{
    const WorldModel & wm = world();

    Strategy::instance().updateForCycle( wm );
    FieldAnalyzer::instance().update( wm );

    // made anew every cycle, so the search below always runs afresh
    M_field_evaluator = makeFieldEvaluator();
    M_action_generator = makeActionGenerator();
    ChainSearchCache::instance().setFieldEvaluator( M_field_evaluator );
    ChainSearchCache::instance().setActionGenerator( M_action_generator );

    if ( runPreprocess() )
    {
        return;
    }

    ChainSearchCache::instance().update( wm );

    const SoccerRole::Ptr role = Strategy::instance().makeRole( wm.self().unum(), wm );
    if ( ! role )
    {
        std::cerr << config().teamName() << ": " << wm.self().unum()
                  << " Error. Role is not registerd.\nExit ..." << std::endl;
        stopOnError();
        return;
    }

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

bool
SamplePlayer::runPreprocess()
{
    const WorldModel & wm = world();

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

    const int count_thr = ( wm.self().goalie() ? 10 : 5 );
    if ( wm.ball().posCount() > count_thr
         || ( mode != GameMode::PlayOn
              && wm.ball().seenPosCount() > count_thr + 10 ) )
    {
        setViewAction( new View_Tactical() );
        Bhv_NeckBodyToBall( 5.0 ).execute( this );
        return true;
    }

    setViewAction( new View_Tactical() );

    if ( tryShoot() ) return true;
    if ( doIntention() ) return true;
    if ( forceKickForward() ) return true;
    return doHeardPassReceive();
}

bool
SamplePlayer::tryShoot()
{
#ifdef SAMPLE_PLAYER_HAS_SHOOT
    return Bhv_BomTelShoot().execute( this );
#else
    return false;
#endif
}

bool
SamplePlayer::forceKickForward()
{
    const WorldModel & wm = world();

    if ( wm.gameMode().type() != GameMode::PlayOn
         || wm.self().goalie()
         || ! wm.self().isKickable()
         || ! wm.existKickableOpponent() )
    {
        return false;
    }

    Vector2D target( 52.5, 0.0 );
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

    if ( audio.passTime() != wm.time()
         || audio.pass().empty()
         || audio.pass().front().receiver != wm.self().unum() )
    {
        return false;
    }

    const int self_reach = wm.interceptTable().selfReachCycle();
    const Vector2D receive_pos = audio.pass().front().receive_pos;
    const double max_dash_power = ServerParam::instance().maxDashPower();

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
    setIntention( new IntentionReceive( receive_pos, max_dash_power, 0.7, self_reach, wm.time() ) );
    return true;
}
