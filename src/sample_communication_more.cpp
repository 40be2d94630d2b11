// SampleCommunication: the further reports that the per-cycle policy does not use
#include "sample_communication.h"

#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/say_message_builder.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace dova;

namespace {

// Position one cycle on: the current velocity is added with no decay applied.
Vector2D
next_pos( const AbstractPlayerObject & p )
{
    return p.pos() + p.vel();
}

// Clamps x to [37.0, 52.9] and y to [-19.9, 19.9] for goalie messages; (30, 25) becomes (37,
// 19.9).
Vector2D
clamped_goalie_pos( const Vector2D & pos )
{
    return Vector2D( std::min( std::max( pos.x, 37.0 ), 52.9 ),
                     std::min( std::max( pos.y, -19.9 ), 19.9 ) );
}

//! seen this cycle with a number seen this cycle, not reported in the last cycle
std::vector< const PlayerObject * >
fresh_opponents( const WorldModel & wm,
                 const GameTime * send_time )
{
    std::vector< const PlayerObject * > result;
    for ( const PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( p->seenPosCount() != 0 || p->unum() == -1 || p->unumCount() != 0 ) continue;
        // send_time is indexed by uniform number and needs at least 12 entries. At cycle 100, an
        // opponent stamped at cycle 99 or later is skipped. Order follows opponentsFromSelf.
        if ( send_time[p->unum()].cycle() >= wm.time().cycle() - 1 ) continue;
        result.push_back( p );
    }
    return result;
}

}  // namespace

// True only for a goalie that has more than four players in allPlayers with a unumCount of 0.
bool
SampleCommunication::goalieSeesManyPlayers( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    if ( ! wm.self().goalie() ) return false;
    int count = 0;
    for ( const AbstractPlayerObject * p : wm.allPlayers() )
    {
        if ( p->unumCount() == 0 ) ++count;
    }
    return count > 4;
}

bool
SampleCommunication::sayGoalie( PlayerAgent * agent )
{
    // Needs five free characters and shouldSayOpponentGoalie's approval. The message carries the
    // goalie's clamped next position and body, and its opponent send time is stamped.
    if ( freeSayLength( agent ) < 5 || ! shouldSayOpponentGoalie( agent ) ) return false;

    const WorldModel & wm = agent->world();
    const PlayerObject * goalie = wm.theirGoalie();
    agent->addSayMessage( new GoalieMessage( goalie->unum(), clamped_goalie_pos( next_pos( *goalie ) ), goalie->body() ) );
    setPlayerSendTime( wm, wm.theirSide(), goalie->unum() );
    debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say goalie info: %d pos=(%.1f %.1f) body=%.1f",
                      goalie->unum(), goalie->pos().x, goalie->pos().y, goalie->body().degree() );
    return true;
}

bool
SampleCommunication::sayBall( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const ActionEffector & effector = agent->effector();
    const int free_len = freeSayLength( agent );

    // Six characters is the smallest ball report, the ball-only message at the end.
    if ( free_len < 6 ) return false;
    // Position must be seen this cycle and velocity within the last cycle.
    if ( wm.ball().seenPosCount() > 0 || wm.ball().seenVelCount() > 1 ) return false;
    // Outside play-on, a ball whose queued next speed is under 0.5 is not reported.
    if ( wm.gameMode().type() != GameMode::PlayOn
         && effector.queuedNextBallVel().length() < 0.5 )
    {
        return false;
    }
    if ( wm.existKickableTeammate() ) return false;

    const InterceptTable & table = wm.interceptTable();
    const double d = wm.ball().distFromSelf();
    // When not kickable, self speaks only if it beats the nearest reliable teammate to the ball
    // (ghosts and posCount above 9 skipped) as a reporter. That holds if the mate is farther than
    // self minus 3; or self is within 20 and the mate is 1 to 6 from the ball while opponents
    // reach it no later than one cycle after teammates; or the nearest mate is beyond visible
    // distance minus 0.5 and the second is farther than self minus 5. Example: self 12 from the
    // ball, mate 10; 10 > 9, so it speaks. With no reliable teammate it always speaks.
    if ( ! wm.self().isKickable() )
    {
        const PlayerObject * first = nullptr;
        const PlayerObject * second = nullptr;
        for ( const PlayerObject * p : wm.teammatesFromBall() )
        {
            if ( p->isGhost() || p->posCount() > 9 ) continue;
            if ( ! first )
            {
                first = p;
            }
            else
            {
                second = p;
                break;
            }
        }
        if ( first )
        {
            const double b = first->distFromBall();
            const bool speak = ( b > d - 3.0
                                 || ( d < 20.0 && 1.0 < b && b < 6.0
                                      && table.teammateReachCycle() + 1 >= table.opponentReachCycle() )
                                 || ( second
                                      && b > ServerParam::instance().visibleDistance() - 0.5
                                      && second->distFromBall() > d - 5.0 ) );
            if ( ! speak ) return false;
        }
    }

    // The queued next-cycle ball state describes the ball after this cycle's commands; if the ball
    // stays kickable next cycle, the velocity is sent as zero.
    Vector2D ball_vel = effector.queuedNextBallVel();
    if ( wm.self().isKickable() && effector.queuedNextBallKickable() )
    {
        ball_vel = Vector2D( 0.0, 0.0 );
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayBall) say ball status. next cycle kickable." );
    }
    const Vector2D ball_pos = effector.queuedNextBallPos();

    const int min_reach = std::min( table.selfReachCycle(), table.teammateReachCycle() );
    const int opp_reach = table.opponentReachCycle();
    const Vector2D ball_at_min = wm.ball().predictPos( min_reach );
    // The ball-plus-goalie form is used when opponents are at most one cycle faster than our first
    // reach, the ball at that time is beyond x 34 with |y| < 20, and 10 characters are free.
    if ( opp_reach + 1 >= min_reach
         && ball_at_min.x > 34.0
         && std::fabs( ball_at_min.y ) < 20.0
         && free_len >= 10
         && shouldSayOpponentGoalie( agent ) )
    {
        const PlayerObject * goalie = wm.theirGoalie();
        agent->addSayMessage( new BallGoalieMessage( ball_pos, ball_vel, next_pos( *goalie ), goalie->body() ) );
        setPlayerSendTime( wm, wm.theirSide(), goalie->unum() );
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayBall) say ball/goalie status" );
        return true;
    }

    // Otherwise, with 10 characters free, the first opponent in opponentsFromBall that was seen
    // this cycle with number and body, and is within 15 of the ball at the opponents' reach time,
    // rides along as entry unum + 11.
    if ( free_len >= 10 )
    {
        const Vector2D ball_at_opp = wm.ball().predictPos( opp_reach );
        for ( const PlayerObject * p : wm.opponentsFromBall() )
        {
            if ( p->seenPosCount() != 0 || p->unum() == -1 || p->unumCount() != 0 || p->bodyCount() != 0 ) continue;
            if ( p->pos().dist( ball_at_opp ) > 15.0 ) continue;
            agent->addSayMessage( new BallPlayerMessage( ball_pos, ball_vel, p->unum() + 11, p->pos(), p->body() ) );
            setPlayerSendTime( wm, wm.theirSide(), p->unum() );
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayBall) say ball/opponent status. opponent=%d",
                              p->unum() );
            return true;
        }
    }

    // Fallback: ball only, within the 6 characters checked at the top.
    agent->addSayMessage( new BallMessage( ball_pos, ball_vel ) );
    debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayBall) say ball only" );
    return true;
}

bool
SampleCommunication::sayTwoOpponents( PlayerAgent * agent )
{
    // Seven characters are needed. Stamping both send times keeps them out of fresh_opponents on
    // the next cycle; they return on the cycle after.
    if ( freeSayLength( agent ) < 7 ) return false;

    const WorldModel & wm = agent->world();
    const std::vector< const PlayerObject * > opps = fresh_opponents( wm, M_opponent_send_time );
    if ( opps.size() < 2 ) return false;

    agent->addSayMessage( new TwoPlayerMessage( opps[0]->unum() + 11, next_pos( *opps[0] ),
                                                opps[1]->unum() + 11, next_pos( *opps[1] ) ) );
    setPlayerSendTime( wm, wm.theirSide(), opps[0]->unum() );
    setPlayerSendTime( wm, wm.theirSide(), opps[1]->unum() );
    debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say two oppoinents %d %d",
                      opps[0]->unum(), opps[1]->unum() );
    return true;
}

bool
SampleCommunication::sayThreeOpponents( PlayerAgent * agent )
{
    // Same as the two-opponent report, with ten characters and three fresh opponents.
    if ( freeSayLength( agent ) < 10 ) return false;

    const WorldModel & wm = agent->world();
    const std::vector< const PlayerObject * > opps = fresh_opponents( wm, M_opponent_send_time );
    if ( opps.size() < 3 ) return false;

    agent->addSayMessage( new ThreePlayerMessage( opps[0]->unum() + 11, next_pos( *opps[0] ),
                                                  opps[1]->unum() + 11, next_pos( *opps[1] ),
                                                  opps[2]->unum() + 11, next_pos( *opps[2] ) ) );
    for ( int i = 0; i < 3; ++i ) setPlayerSendTime( wm, wm.theirSide(), opps[i]->unum() );
    debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say three oppoinents %d %d %d",
                      opps[0]->unum(), opps[1]->unum(), opps[2]->unum() );
    return true;
}

bool
SampleCommunication::sayOpponent( PlayerAgent * agent )
{
    // Tries three, then two opponents before the single fastest one. The single report is skipped
    // when both self and teammates beat the opponents by more than 10 cycles (self 2, mate 5,
    // opponent 16 gives no report). It is also skipped when that opponent's number, position or
    // body is not current, or it is not between 10 and 30 away.
    if ( sayThreeOpponents( agent ) ) return true;
    if ( sayTwoOpponents( agent ) ) return true;
    if ( freeSayLength( agent ) < 5 ) return false;

    const WorldModel & wm = agent->world();
    const InterceptTable & table = wm.interceptTable();
    if ( table.selfReachCycle() + 10 < table.opponentReachCycle()
         && table.teammateReachCycle() + 10 < table.opponentReachCycle() )
    {
        return false;
    }

    const PlayerObject * p = table.fastestOpponent();
    if ( ! p
         || p->unum() == -1
         || p->unumCount() != 0
         || p->seenPosCount() != 0
         || p->bodyCount() != 0
         || p->distFromSelf() <= 10.0
         || p->distFromSelf() >= 30.0 )
    {
        return false;
    }

    agent->addSayMessage( new OpponentMessage( p->unum(), p->pos(), p->body() ) );
    setPlayerSendTime( wm, wm.theirSide(), p->unum() );
    debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say opponent status" );
    return true;
}

bool
SampleCommunication::sayPlayers( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const int free_len = freeSayLength( agent );
    if ( free_len < 4 ) return false;

    const long cycle = static_cast< long >( wm.time().cycle() );
    // Each player gets a turn once every 11 cycles: unum 1 at cycles 0, 11, 22, and unum 5 at 4,
    // 15. Without a queued message, only the player on its turn reports players.
    const bool my_turn = ( cycle % 11 == wm.self().unum() - 1 );
    if ( agent->effector().getSayMessageLength() == 0 && ! my_turn ) return false;

    const double ball_x = wm.ball().predictPos( wm.interceptTable().opponentReachCycle() ).x;
    // attack means the ball at the opponents' reach point is below x 10. Then teammates are not
    // collected, opponents are taken without the recent-send test, and the list is ordered by x;
    // otherwise it is ordered by distance from self.
    const bool attack = ( ball_x < 10.0 );

    struct Entry {
        int number;  // 1-11 ours, 12-22 theirs
        const AbstractPlayerObject * player;
    };
    std::vector< Entry > candidates;

    // Self is a candidate only on its turn, if not already sent at this exact time, and during
    // attack only when its x is below the ball x plus 10.
    const bool self_candidate = ( M_teammate_send_time[wm.self().unum()] != wm.time()
                                  && my_turn
                                  && ( ! attack || wm.self().pos().x < ball_x + 10.0 ) );
    if ( self_candidate )
    {
        candidates.push_back( Entry{ wm.self().unum(), &wm.self() } );
    }

    std::vector< const PlayerObject * > mates;
    if ( ! attack )
    {
        for ( const PlayerObject * p : wm.teammatesFromSelf() )
        {
            if ( p->seenPosCount() != 0 || p->unum() == -1 || p->unumCount() != 0 ) continue;
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayPlayers) __ check(1) teammate %d(%.1f %.1f)",
                              p->unum(), p->pos().x, p->pos().y );
            if ( M_teammate_send_time[p->unum()].cycle() >= cycle - 1 ) continue;
            mates.push_back( p );
            candidates.push_back( Entry{ p->unum(), p } );
        }
    }

    for ( const PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( p->seenPosCount() != 0 || p->unum() == -1 || p->unumCount() != 0 ) continue;
        if ( attack )
        {
            // During attack, opponents with x above both 0 and our defense line plus 15 are left
            // out.
            if ( p->pos().x > 0.0 && p->pos().x > wm.ourDefenseLineX() + 15.0 ) continue;
        }
        else if ( M_opponent_send_time[p->unum()].cycle() >= cycle - 1 )
        {
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayPlayers) __ check opponent %d. recently sent",
                              p->unum() );
            continue;
        }
        candidates.push_back( Entry{ p->unum() + 11, p } );
    }

    if ( candidates.size() < 3 )
    {
        if ( self_candidate )
        {
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayPlayers) candidate self(2)" );
            candidates.push_back( Entry{ wm.self().unum(), &wm.self() } );
        }
        for ( const PlayerObject * p : mates )
        {
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayPlayers) __ check(2) teammate %d(%.1f %.1f)",
                              p->unum(), p->pos().x, p->pos().y );
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayPlayers) candidate teammate(2) %d", p->unum() );
            candidates.push_back( Entry{ p->unum(), p } );
        }
    }

    if ( candidates.empty() )
    {
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayPlayers) no candidate" );
        return false;
    }

    if ( attack )
    {
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayPlayers) opponent attack. sorted by X." );
        // stable_sort keeps insertion order on equal keys: self, then teammates, then opponents.
        std::stable_sort( candidates.begin(), candidates.end(),
                          []( const Entry & a, const Entry & b )
                          { return a.player->pos().x < b.player->pos().x; } );
    }
    else
    {
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayPlayers) NO opponent attack. sorted by distance from self." );
        std::stable_sort( candidates.begin(), candidates.end(),
                          []( const Entry & a, const Entry & b )
                          { return a.player->distFromSelf() < b.player->distFromSelf(); } );
    }

    // Self goes at its queued next position, others at position plus velocity; numbers above 11
    // log as O with unum minus 11, so 14 logs as O3.
    const auto pos_of = [&]( const Entry & e )
    {
        return ( e.player == &wm.self() ? agent->effector().queuedNextSelfPos() : next_pos( *e.player ) );
    };
    const auto side_of = [&]( const Entry & e )
    {
        return ( e.number > 11 ? 'O' : 'T' );
    };
    const auto unum_of = []( const Entry & e )
    {
        return ( e.number > 11 ? e.number - 11 : e.number );
    };

    // The largest message that fits is sent: three players need 10 free characters, two need 7,
    // one the 4 checked at the top; each sent entry's time is stamped.
    if ( candidates.size() >= 3 && free_len >= 10 )
    {
        agent->addSayMessage( new ThreePlayerMessage( candidates[0].number, pos_of( candidates[0] ),
                                                      candidates[1].number, pos_of( candidates[1] ),
                                                      candidates[2].number, pos_of( candidates[2] ) ) );
        for ( int i = 0; i < 3; ++i ) setEntrySendTime( wm, candidates[i].number );
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say three players %c%d %c%d %c%d",
                          side_of( candidates[0] ), unum_of( candidates[0] ),
                          side_of( candidates[1] ), unum_of( candidates[1] ),
                          side_of( candidates[2] ), unum_of( candidates[2] ) );
        return true;
    }
    if ( candidates.size() >= 2 && free_len >= 7 )
    {
        agent->addSayMessage( new TwoPlayerMessage( candidates[0].number, pos_of( candidates[0] ),
                                                    candidates[1].number, pos_of( candidates[1] ) ) );
        for ( int i = 0; i < 2; ++i ) setEntrySendTime( wm, candidates[i].number );
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say two players %c%d %c%d",
                          side_of( candidates[0] ), unum_of( candidates[0] ),
                          side_of( candidates[1] ), unum_of( candidates[1] ) );
        return true;
    }

    agent->addSayMessage( new OnePlayerMessage( candidates[0].number, pos_of( candidates[0] ) ) );
    setEntrySendTime( wm, candidates[0].number );
    debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say one players %c%d",
                      side_of( candidates[0] ), unum_of( candidates[0] ) );
    return true;
}

bool
SampleCommunication::sayDefenseLine( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    // Only a goalie reports, in play-on, having seen this cycle and within 40 of the defense line.
    // The ball at the opponents' reach must lie strictly between x -40 and -20, and the cycle must
    // be divisible by 3.
    if ( freeSayLength( agent ) < 2 ) return false;
    if ( std::fabs( wm.self().pos().x - wm.ourDefenseLineX() ) > 40.0 ) return false;
    if ( wm.seeTime() != wm.time() ) return false;
    if ( ! wm.self().goalie() ) return false;
    if ( wm.gameMode().type() != GameMode::PlayOn ) return false;
    const Vector2D ball = wm.ball().predictPos( wm.interceptTable().opponentReachCycle() );
    if ( ball.x <= -40.0 || ball.x >= -20.0 ) return false;
    if ( wm.time().cycle() % 3 != 0 ) return false;

    agent->addSayMessage( new DefenseLineMessage( wm.ourDefenseLineX() ) );
    debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say defense line %.1f", wm.ourDefenseLineX() );
    return true;
}

bool
SampleCommunication::sayOffsideLine( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const InterceptTable & table = wm.interceptTable();
    // Only adds to an already queued message. It needs a see this cycle and an offside line at x
    // 10 or more with a count of at most 1, and at least 10 opponents known. Opponents must not be
    // strictly first to the ball. The ball at our reach must be between x 0 and 37 and less than
    // 20 behind the line, and self must be within 20 of it.
    if ( agent->effector().getSayMessageLength() == 0 ) return false;
    if ( freeSayLength( agent ) < 2 ) return false;
    if ( wm.offsideLineX() < 10.0 ) return false;
    if ( wm.seeTime() != wm.time() ) return false;
    if ( wm.offsideLineCount() > 1 ) return false;
    if ( wm.opponentsFromSelf().size() < 10 ) return false;
    if ( table.opponentReachCycle() < table.selfReachCycle()
         && table.opponentReachCycle() < table.teammateReachCycle() )
    {
        return false;
    }
    const Vector2D ball = wm.ball().predictPos( std::min( table.selfReachCycle(), table.teammateReachCycle() ) );
    if ( ball.x <= 0.0 || ball.x >= 37.0 || ball.x <= wm.offsideLineX() - 20.0 ) return false;
    if ( std::fabs( wm.self().pos().x - wm.offsideLineX() ) >= 20.0 ) return false;

    agent->addSayMessage( new OffsideLineMessage( wm.offsideLineX() ) );
    debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say offside line %.1f", wm.offsideLineX() );
    return true;
}

bool
SampleCommunication::saySelf( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const InterceptTable & table = wm.interceptTable();
    if ( freeSayLength( agent ) < 5 ) return false;
    if ( wm.ball().distFromSelf() > 35.0 ) return false;
    // At most once per cycle, since the send time is stamped at the end; balls the opponents reach
    // strictly first are skipped.
    if ( M_teammate_send_time[wm.self().unum()].cycle() >= wm.time().cycle() ) return false;
    if ( table.opponentReachCycle() < table.selfReachCycle()
         && table.opponentReachCycle() < table.teammateReachCycle() )
    {
        return false;
    }

    // With nothing queued, it speaks only on its 11-cycle turn, and only when self is farther from
    // the ball than the nearest reliable teammate but nearer than the second.
    if ( agent->effector().getSayMessageLength() == 0 )
    {
        if ( wm.time().cycle() % 11 != wm.self().unum() - 1 ) return false;
        const PlayerObject * first = nullptr;
        const PlayerObject * second = nullptr;
        for ( const PlayerObject * p : wm.teammatesFromBall() )
        {
            if ( p->isGhost() || p->posCount() > 9 ) continue;
            if ( ! first )
            {
                first = p;
            }
            else
            {
                second = p;
                break;
            }
        }
        if ( ! first ) return false;
        if ( wm.ball().distFromSelf() <= first->distFromBall() ) return false;
        if ( second && wm.ball().distFromSelf() >= second->distFromBall() ) return false;
    }

    agent->addSayMessage( new SelfMessage( agent->effector().queuedNextSelfPos(),
                                           agent->effector().queuedNextSelfBody(),
                                           wm.self().stamina() ) );
    M_teammate_send_time[wm.self().unum()] = wm.time();
    debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say self status" );
    return true;
}

bool
SampleCommunication::sayIntercept( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const ActionEffector & effector = agent->effector();
    const InterceptTable & table = wm.interceptTable();
    if ( freeSayLength( agent ) < 3 ) return false;
    if ( wm.gameMode().type() != GameMode::PlayOn ) return false;
    // Ball position and velocity must both be current.
    if ( wm.ball().posCount() != 0 || wm.ball().velCount() != 0 ) return false;

    int c = table.selfReachCycle();
    if ( wm.self().isKickable() )
    {
        const double kickable = wm.self().playerType().kickableArea();
        // When kickable, the count is 0 if the queued next ball is inside the kickable area around
        // the queued next self position, else 10000, which fails the next test.
        c = ( effector.queuedNextBallPos().dist( effector.queuedNextSelfPos() ) < kickable ? 0 : 10000 );
    }
    // Reports only when self is no slower than teammates and opponents and within 10 cycles.
    if ( c > table.teammateReachCycle() || c > table.opponentReachCycle() || c > 10 ) return false;

    agent->addSayMessage( new InterceptMessage( true, wm.self().unum(), c ) );
    debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say self intercept info %d", c );
    return true;
}
