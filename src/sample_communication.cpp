// SampleCommunication: the sender rotation, the self reports and the send-time bookkeeping
#include "sample_communication.h"

#include "strategy.h"

#include <dova/common/audio_memory.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/say_message_builder.h>

#include <algorithm>
#include <iostream>
#include <vector>

using namespace dova;

// The server size is clamped at zero before the queued length is subtracted, so the result can
// still go below zero and callers compare it against a minimum. Example: size 10 with 4 queued
// gives 6.
int
SampleCommunication::freeSayLength( const PlayerAgent * agent )
{
    // say_msg_size comes from the server; below zero there is no room either
    return std::max( 0, ServerParam::instance().sayMsgSize() ) - agent->effector().getSayMessageLength();
}

// Sender -1 means none chosen. setPlayerSendTime rejects numbers below 1, so it never writes index
// 0 of the 12-slot arrays.
SampleCommunication::SampleCommunication()
    : M_current_sender_unum( -1 )
{
    for ( int i = 0; i < 12; ++i )
    {
        M_teammate_send_time[i].assign( 0, 0 );
        M_opponent_send_time[i].assign( 0, 0 );
    }
}

bool
SampleCommunication::execute( PlayerAgent * agent )
{
    // With communication off in the config, nothing is said and attention is left as it is.
    if ( ! agent->config().useCommunication() )
    {
        return false;
    }

    rotateSender( agent );

    const WorldModel & wm = agent->world();
    const bool penalty = wm.gameMode().isPenaltyKickMode();
    const GameMode::Type mode = wm.gameMode().type();

    // Outside play-on and penalties, only this cycle's sender reports recovery, and only once it
    // has fallen more than 0.002 below the server's initial value.
    bool said = false;
    if ( mode != GameMode::PlayOn
         && ! penalty
         && M_current_sender_unum == wm.self().unum()
         && wm.self().recovery() < ServerParam::instance().recoverInit() - 0.002 )
    {
        sayRecovery( agent );
        said = true;
    }

    // Before kick-off, after a goal and in penalty modes, the cycle ends here with no ball, player
    // or stamina report and no attention change; the return tells whether recovery was said.
    if ( mode == GameMode::BeforeKickOff
         || mode == GameMode::AfterGoal
         || penalty )
    {
        return said;
    }

    // sayStamina only adds to an already queued message, so it must follow sayBallAndPlayers;
    // attention is chosen after rotateSender has fixed the sender.
    sayBallAndPlayers( agent );
    sayStamina( agent );
    chooseAttention( agent );
    return true;
}

void
SampleCommunication::rotateSender( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    // A player with something already queued claims the sender slot for itself and skips the
    // rotation.
    if ( agent->effector().getSayMessageLength() > 0 )
    {
        M_current_sender_unum = wm.self().unum();
        return;
    }

    std::vector< int > candidates;
    candidates.reserve( 11 );
    int goalie = -1;
    // In play-on with ball x >= -10 the goalie leaves the rotation, using the strategy's goalie
    // number when the world model has none.
    if ( wm.ball().pos().x >= -10.0
         && wm.gameMode().type() == GameMode::PlayOn )
    {
        goalie = wm.ourGoalieUnum();
        if ( goalie == -1 )
        {
            goalie = Strategy::instance().goalieUnum();
        }
    }
    for ( int unum = 1; unum <= 11; ++unum )
    {
        if ( unum != goalie ) candidates.push_back( unum );
    }

    // All teammates see the same cycle and stopped count, so all pick the same sender. Example:
    // goalie 1 excluded gives 10 candidates; cycle 123, stopped 0 gives index 3, which is unum 5.
    // The double modulo keeps the index within 0 to n-1.
    long index = static_cast< long >( wm.time().cycle() );
    if ( wm.time().stopped() > 0 )
    {
        index += static_cast< long >( wm.time().stopped() );
    }
    const long n = static_cast< long >( candidates.size() );
    M_current_sender_unum = candidates[( ( index % n ) + n ) % n];
}

bool
SampleCommunication::sayRecovery( PlayerAgent * agent )
{
    // Needs at least two free characters, the same minimum sayStamina uses.
    if ( freeSayLength( agent ) <= 1 )
    {
        return false;
    }
    agent->addSayMessage( new RecoveryMessage( agent->world().self().recovery() ) );
    debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say self recovery" );
    return true;
}

bool
SampleCommunication::sayStamina( PlayerAgent * agent )
{
    // the stamina only ever rides along with another message
    if ( agent->effector().getSayMessageLength() == 0 )
    {
        return false;
    }
    if ( freeSayLength( agent ) <= 1 )
    {
        return false;
    }
    agent->addSayMessage( new StaminaMessage( agent->world().self().stamina() ) );
    debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say self stamina" );
    return true;
}

void
SampleCommunication::setPlayerSendTime( const WorldModel & world,
                                        const int side,
                                        const int unum )
{
    // Numbers outside 1-11 are reported on stderr and no send time is recorded.
    if ( unum < 1 || 11 < unum )
    {
        constexpr int ILLEGAL_PLAYER_NUMBER_LINE = 336;
        std::cerr << "src/sample_communication"
                  << ":" << ILLEGAL_PLAYER_NUMBER_LINE << ": Illegal player number. " << unum << std::endl;
        return;
    }

    if ( side == world.ourSide() )
    {
        M_teammate_send_time[unum] = world.time();
    }
    else
    {
        M_opponent_send_time[unum] = world.time();
    }
}

void
SampleCommunication::setEntrySendTime( const WorldModel & world,
                                       const int number )
{
    // Entry numbers 12-22 map back to opponent numbers 1-11 (15 becomes opponent 4); anything up
    // to 11 goes to the teammate side and is range-checked there.
    if ( number > 11 )
    {
        setPlayerSendTime( world, world.theirSide(), number - 11 );
    }
    else
    {
        setPlayerSendTime( world, world.ourSide(), number );
    }
}
