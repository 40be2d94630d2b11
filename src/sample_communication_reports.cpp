// SampleCommunication: the reports of the ball, their goalie and the players
#include "sample_communication.h"

#include <dova/common/audio_memory.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/say_message_builder.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace dova;

namespace {

// Decides what this player says on the shared audio channel each cycle, and builds that message.
// shouldSayBall and shouldSayOpponentGoalie use the world model and the effector's queued
// next-cycle predictions to judge whether the ball or their goalie is worth reporting.
// sayBallAndPlayers calls both, then scores the ball and all 22 players by how long ago each was
// last heard, weighted by closeness to where the ball will be played. It adds the largest message
// that fits the free say length, trying ball forms first, then goalie forms, then player-only
// forms. Every entry it sends is recorded through setPlayerSendTime or setEntrySendTime; the
// helpers give one-cycle-ahead positions, the goalie-area clamp, log side letters and the ball
// velocity-change test.
Vector2D
next_pos( const AbstractPlayerObject & p )
{
    return p.pos() + p.vel();
}

//! the goalie's place in a goalie message: inside the area in front of their goal
Vector2D
clamped_goalie_pos( const Vector2D & pos )
{
    // Clamps x to [37, 52.9] and y to [-19.9, 19.9]; for example (55, -25) becomes (52.9, -19.9)
    // and (45, 3) stays as it is.
    return Vector2D( std::min( std::max( pos.x, 37.0 ), 52.9 ),
                     std::min( std::max( pos.y, -19.9 ), 19.9 ) );
}

char
side_char( const WorldModel & wm,
           const AbstractPlayerObject & p )
{
    // Gives 'T' for our side and 'O' for theirs, used only in debug log text.
    return p.side() == wm.ourSide() ? 'T' : 'O';
}

/*!
  whether the ball's velocity changed against one cycle back: faster by
  0.1, or a moving ball slowed beyond the decay or turned by 20 degrees
 */
bool
ball_vel_changed( const WorldModel & wm,
                  const bool log )
{
    const BallObject::State * prev = wm.ball().historyState( 1 );
    // With no state one cycle back there is nothing to compare, so no change is claimed.
    if ( ! prev )
    {
        return false;
    }

    const Vector2D & cur_vel = wm.ball().vel();
    const double prev_speed = prev->vel.length();
    const double cur_speed = cur_vel.length();
    if ( log )
    {
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (shouldSayBall) check ball vel" );
        debugLog.addText( Logger::COMMUNICATION, "prev_vel=(%.2f %.2f) r=%.3f", prev->vel.x, prev->vel.y, prev_speed );
        debugLog.addText( Logger::COMMUNICATION, "cur_vel=(%.2f %.2f) r=%.3f", cur_vel.x, cur_vel.y, cur_speed );
    }

    // A gain of more than 0.1, e.g. from 1.00 to 1.15, counts as a kick.
    if ( cur_speed > prev_speed + 0.1 )
    {
        return true;
    }
    // Slowing and turning are tested only when the previous speed was above 0.5, so the direction
    // of a nearly still ball is never compared.
    if ( prev_speed > 0.5 )
    {
        // Free flight keeps about prev_speed times the ball decay; falling below half of that
        // means something stopped the ball.
        if ( cur_speed < prev_speed * ServerParam::instance().ballDecay() * 0.5 )
        {
            return true;
        }
        // Normalizing keeps the difference in [-180, 180], so 170 and -175 degrees give 15, not
        // -345.
        const double turned = AngleDeg::normalize( cur_vel.angle().degree() - prev->vel.angle().degree() );
        if ( std::fabs( turned ) > 20.0 )
        {
            return true;
        }
    }
    return false;
}

//! the first non-ghost teammate seen within 9 cycles, nearest to the ball first
const PlayerObject *
nearest_known_teammate_to_ball( const WorldModel & wm,
                                const PlayerObject ** second = nullptr )
{
    // Returns null when no teammate qualifies; when second is given it receives the next
    // qualifying teammate, or stays null.
    const PlayerObject * first = nullptr;
    if ( second ) *second = nullptr;
    for ( const PlayerObject * p : wm.teammatesFromBall() )
    {
        // Ghosts and teammates whose position is more than 9 cycles old are never chosen.
        if ( p->isGhost() || p->posCount() > 9 ) continue;
        if ( ! first )
        {
            first = p;
            // Without a second slot the loop stops at the first match.
            if ( ! second ) break;
        }
        else
        {
            *second = p;
            break;
        }
    }
    return first;
}

}  // namespace

// True only when their goalie was seen this cycle with its body, has a number known this cycle, is
// within 25 m, and is inside x (37, 52.5) with |y| < 20.
bool
SampleCommunication::shouldSayOpponentGoalie( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const PlayerObject * goalie = wm.theirGoalie();
    if ( ! goalie ) return false;
    if ( goalie->seenPosCount() != 0 || goalie->bodyCount() != 0 ) return false;
    if ( goalie->unum() == -1 || goalie->unumCount() != 0 ) return false;
    if ( goalie->distFromSelf() >= 25.0 ) return false;
    if ( goalie->pos().x <= 37.0 || goalie->pos().x >= 52.5 || std::fabs( goalie->pos().y ) >= 20.0 ) return false;

    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    // Ball next at (40, 10): 12.5² + 10² = 256.25 < 324, so the goalie is reported.
    return ball_next.distSquared( Vector2D( 52.5, 0.0 ) ) < 18.0 * 18.0;
}

// True when the ball seen this cycle should be reported, either because its velocity changed or
// because this player is best placed to tell teammates.
bool
SampleCommunication::shouldSayBall( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const ActionEffector & effector = agent->effector();

    // The ball must be seen this cycle, and its velocity must have been seen within the last 2
    // cycles.
    if ( wm.ball().seenPosCount() > 0
         || wm.ball().seenVelCount() > 2 )
    {
        return false;
    }
    // Outside play-on, only a ball about to move at 0.5 or more is reported.
    if ( wm.gameMode().type() != GameMode::PlayOn
         && effector.queuedNextBallVel().lengthSquared() < 0.5 * 0.5 )
    {
        return false;
    }
    // A teammate who can kick the ball is left to report it.
    if ( wm.existKickableTeammate() )
    {
        return false;
    }

    bool changed = false;
    if ( wm.ball().historyState( 1 ) && ball_vel_changed( wm, true ) )
    {
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (shouldSayBall) ball vel changed." );
        // A change after an opponent's touch, with no opponent still able to kick, is reported at
        // once.
        if ( wm.lastKickerSide() != wm.ourSide()
             && ! wm.existKickableOpponent() )
        {
            debugLog.addText( Logger::COMMUNICATION,
                              "src/sample_communication: (shouldSayBall) ball vel changed. opponent kicked. no opponent kicker" );
            return true;
        }
        changed = true;
    }
    else if ( wm.ball().historyState( 1 ) == nullptr )
    {
        changed = false;
    }

    const double cur_speed = wm.ball().vel().length();

    // While this player can kick, it stays silent if the ball stays kickable and slow, and speaks
    // only when a change meets a queued next velocity above 1.0.
    if ( wm.self().isKickable() )
    {
        if ( effector.queuedNextBallKickable()
             && cur_speed < 1.0 )
        {
            return false;
        }
        if ( changed
             && effector.queuedNextBallVel().length() > 1.0 )
        {
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (shouldSayBall) kickable. ball vel changed" );
            return true;
        }
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (shouldSayBall) kickable, but no say" );
        return false;
    }

    const PlayerObject * nearest = nearest_known_teammate_to_ball( wm );
    const InterceptTable & table = wm.interceptTable();
    // m is our side's earliest reach (self or teammate) and o is the opponents' earliest reach,
    // both in cycles.
    const int m = std::min( table.selfReachCycle(), table.teammateReachCycle() );
    const int o = table.opponentReachCycle();
    const double d = wm.ball().distFromSelf();

    // This player counts as maybe nearest when no teammate is known or the nearest is not 3 m
    // closer to the ball: with d = 10, a teammate at 8 m gives 8 > 7.
    if ( ! nearest
         || nearest->distFromBall() > d - 3.0 )
    {
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (shouldSayBall) maybe nearest to ball" );
        if ( changed
             || ( o <= 1 && cur_speed > 1.0 ) )
        {
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (shouldSayBall) nearest to ball. ball vel changed?" );
            return true;
        }
        // With no known teammate the support test below cannot run.
        if ( ! nearest )
        {
            return false;
        }
    }

    // Supports a teammate 1 to 6 m from a ball within 20 m when opponents reach it no later than
    // one cycle after us (m = 4, o = 5 passes) or the velocity changed.
    if ( d < 20.0
         && 1.0 < nearest->distFromBall() && nearest->distFromBall() < 6.0
         && ( m + 1 >= o || changed ) )
    {
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (shouldSayBall) support nearest player" );
        return true;
    }
    return false;
}

// Returns true exactly when a say message was added.
bool
SampleCommunication::sayBallAndPlayers( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const ActionEffector & effector = agent->effector();
    const AudioMemory & audio = wm.audioMemory();
    const long current = static_cast< long >( wm.time().cycle() );

    const bool should_say_ball = shouldSayBall( agent );
    const bool should_say_goalie = shouldSayOpponentGoalie( agent );

    // Stays silent when nothing asks to be said, this player is not M_current_sender_unum, and no
    // message is queued yet.
    if ( ! should_say_ball
         && ! should_say_goalie
         && M_current_sender_unum != wm.self().unum()
         && effector.getSayMessageLength() == 0 )
    {
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayBallAndPlayers) no send situation" );
        return false;
    }

    //
    // score every object by how long ago it was heard
    //
    std::vector< SayCandidate > candidates( 23 );
    // Index 0 is the ball, 1–11 our players by number, 12–22 theirs as number + 11; 1000 marks an
    // entry never heard.
    for ( int i = 0; i < 23; ++i )
    {
        candidates[i].number = i;
        candidates[i].player = nullptr;
        candidates[i].score = 1000.0;
    }
    // Scores start as cycles since the last heard report, so older information ranks higher.
    candidates[0].score = static_cast< double >( current - audio.ballTime().cycle() );
    for ( const AudioMemory::PlayerRecord & r : audio.playerRecord() )
    {
        const int n = r.second.unum;
        // Record numbers outside 1–22 are ignored so the index stays in range.
        if ( 1 <= n && n <= 22 )
        {
            candidates[n].score = static_cast< double >( current - r.first.cycle() );
        }
    }
    // Their goalie's score takes the more recent of its player record and the goalie report.
    if ( 1 <= wm.theirGoalieUnum() && wm.theirGoalieUnum() <= 11 )
    {
        double & s = candidates[wm.theirGoalieUnum() + 11].score;
        s = std::min( s, static_cast< double >( current - audio.goalieTime().cycle() ) );
    }

    //
    // the ball
    //
    {
        // -65535 excludes the ball and 1000 forces it near the top.
        double & s = candidates[0].score;
        if ( wm.self().isKickable() )
        {
            // A ball kicked out of reach is forced; one still kickable next cycle is excluded.
            s = ( effector.queuedNextBallKickable() ? -65535.0 : 1000.0 );
        }
        else if ( wm.ball().seenPosCount() > 0
                  || wm.ball().seenVelCount() > 1
                  || wm.existKickableTeammate() )
        {
            // A ball not seen now, with velocity older than one cycle, or kickable by a teammate,
            // is excluded.
            s = -65535.0;
        }
        else if ( should_say_ball )
        {
            s = 1000.0;
        }
        else if ( s > 0.0 )
        {
            // Otherwise staleness is halved (6 becomes 3) unless the velocity changed.
            s = ( ball_vel_changed( wm, false ) ? 1000.0 : s * 0.5 );
        }
    }

    //
    // the players, by their distance from where the ball will be played
    //
    {
        const InterceptTable & table = wm.interceptTable();
        // The ball is predicted at the earliest reach among self, teammates and opponents.
        const int reach = std::min( table.selfReachCycle(),
                                    std::min( table.teammateReachCycle(), table.opponentReachCycle() ) );
        const Vector2D ball_pos = wm.ball().predictPos( reach );
        for ( int n = 1; n <= 22; ++n )
        {
            const AbstractPlayerObject * p = ( n <= 11 ? wm.ourPlayer( n ) : wm.theirPlayer( n - 11 ) );
            SayCandidate & c = candidates[n];
            // Players who are missing or whose number is more than one cycle old are excluded.
            if ( ! p || p->unumCount() > 1 )
            {
                c.score = -65535.0;
                continue;
            }
            const double dx = p->pos().x - ball_pos.x;
            // Sideways distance counts half, so play along the pitch weighs more.
            const double dy = ( p->pos().y - ball_pos.y ) * 0.5;
            c.player = p;
            // Staleness 10 with dx = 30: 10·exp(-900/1800) ≈ 6.07; with a number one cycle old, ×
            // 0.3 ≈ 1.82.
            c.score *= std::exp( -( dx * dx + dy * dy ) / ( 2.0 * 30.0 * 30.0 ) ) * std::pow( 0.3, p->unumCount() );
        }
    }

    // Drops weak and excluded entries (every -65535) before sorting by score, highest first.
    candidates.erase( std::remove_if( candidates.begin(), candidates.end(),
                                      []( const SayCandidate & c )
                                      { return c.score <= 0.1; } ),
                      candidates.end() );
    std::sort( candidates.begin(), candidates.end(),
               []( const SayCandidate & a, const SayCandidate & b )
               { return a.score > b.score; } );

    //
    // what fits together: the ball, up to three players
    //
    std::vector< const SayCandidate * > players;
    bool ball = false;
    bool pair = false;
    // The ball pairs with the one player ranked just before or just after it; without the ball, up
    // to three players are taken.
    for ( const SayCandidate & c : candidates )
    {
        if ( c.number == 0 )
        {
            ball = true;
            if ( players.size() == 1 )
            {
                pair = true;
                break;
            }
            continue;
        }
        players.push_back( &c );
        if ( ball )
        {
            pair = true;
            break;
        }
        if ( players.size() == 3 )
        {
            break;
        }
    }
    // A ball that shouldSayBall asked for is sent even if its score was dropped.
    ball = ( ball || should_say_ball );

    const Vector2D ball_pos = effector.queuedNextBallPos();
    Vector2D ball_vel = effector.queuedNextBallVel();
    // Velocity is sent as zero when the ball stays in our kickable area or any player can kick it
    // now.
    if ( wm.self().isKickable()
         && effector.queuedNextBallKickable() )
    {
        ball_vel = Vector2D( 0.0, 0.0 );
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayBallAndPlayers) next cycle kickable." );
    }
    if ( wm.existKickableOpponent()
         || wm.existKickableTeammate() )
    {
        ball_vel = Vector2D( 0.0, 0.0 );
    }

    const int free_len = freeSayLength( agent );

    // Ball without a partner: 10 characters carry ball plus this player, 6 carry the ball alone;
    // with less the code falls through.
    if ( ball && ! pair )
    {
        if ( free_len >= 10 )
        {
            agent->addSayMessage( new BallPlayerMessage( ball_pos, ball_vel, wm.self().unum(),
                                                         effector.queuedNextSelfPos(),
                                                         effector.queuedNextSelfBody() ) );
            setPlayerSendTime( wm, wm.ourSide(), wm.self().unum() );
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayBallAndPlayers) only ball" );
            return true;
        }
        if ( free_len >= 6 )
        {
            agent->addSayMessage( new BallMessage( ball_pos, ball_vel ) );
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayBallAndPlayers) only ball" );
            return true;
        }
    }
    else if ( ball && pair && ! should_say_goalie )
    {
        if ( free_len >= 10 )
        {
            const AbstractPlayerObject & p = *players.front()->player;
            // When the partner is this player, the queued self position and body are sent instead
            // of the object's.
            if ( p.side() == wm.ourSide() && p.unum() == wm.self().unum() )
            {
                agent->addSayMessage( new BallPlayerMessage( ball_pos, ball_vel, wm.self().unum(),
                                                             effector.queuedNextSelfPos(),
                                                             effector.queuedNextSelfBody() ) );
            }
            else
            {
                agent->addSayMessage( new BallPlayerMessage( ball_pos, ball_vel, players.front()->number,
                                                             next_pos( p ), p.body() ) );
            }
            setEntrySendTime( wm, players.front()->number );
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayBallAndPlayers) ball and player %c%d",
                              side_char( wm, p ), p.unum() );
            return true;
        }
    }
    else if ( ball && pair && should_say_goalie )
    {
        // When the goalie is due, it takes the partner's place; should_say_goalie implies
        // theirGoalie was found.
        if ( free_len >= 10 )
        {
            const PlayerObject * goalie = wm.theirGoalie();
            agent->addSayMessage( new BallGoalieMessage( ball_pos, ball_vel, next_pos( *goalie ), goalie->body() ) );
            setPlayerSendTime( wm, wm.theirSide(), goalie->unum() );
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayBallAndPlayers) ball and goalie" );
            return true;
        }
    }

    //
    // their goalie near their goal
    //
    const PlayerObject * goalie = wm.theirGoalie();
    // These goalie conditions are looser than shouldSayOpponentGoalie: the number's age is not
    // checked and the ball must be past x = 34.
    if ( wm.ball().pos().x > 34.0
         && std::fabs( wm.ball().pos().y ) < 20.0
         && goalie
         && goalie->seenPosCount() == 0
         && goalie->bodyCount() == 0
         && goalie->pos().x > 37.0
         && std::fabs( goalie->pos().y ) < 20.0
         && goalie->unum() != -1
         && goalie->distFromSelf() < 25.0 )
    {
        const Vector2D goalie_pos = clamped_goalie_pos( next_pos( *goalie ) );
        // 8 characters carry the goalie plus the first selected player not on the goalie's side.
        if ( free_len >= 8 )
        {
            const SayCandidate * mate = nullptr;
            for ( const SayCandidate * c : players )
            {
                if ( c->player->unum() != goalie->unum()
                     && c->player->side() != goalie->side() )
                {
                    mate = c;
                    break;
                }
            }
            if ( mate )
            {
                const Vector2D mate_pos = next_pos( *mate->player );
                agent->addSayMessage( new GoalieAndPlayerMessage( goalie->unum(), goalie_pos, goalie->body(),
                                                                  mate->number, mate_pos ) );
                setPlayerSendTime( wm, wm.theirSide(), goalie->unum() );
                setEntrySendTime( wm, mate->number );
                debugLog.addText( Logger::COMMUNICATION,
                                  "src/sample_communication: say goalie and player: goalie=%d (%.2f %.2f) body=%.1f,"
                                  " player=%s[%d] (%.2f %.2f)",
                                  goalie->unum(), goalie->pos().x, goalie->pos().y, goalie->body().degree(),
                                  "teammate", mate->player->unum(), mate->player->pos().x, mate->player->pos().y );
                return true;
            }
        }
        // 5 characters carry the goalie alone.
        if ( free_len >= 5 )
        {
            agent->addSayMessage( new GoalieMessage( goalie->unum(), goalie_pos, goalie->body() ) );
            setPlayerSendTime( wm, wm.theirSide(), goalie->unum() );
            debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say goalie info: %d pos=(%.1f %.1f) body=%.1f",
                              goalie->unum(), goalie->pos().x, goalie->pos().y, goalie->body().degree() );
            return true;
        }
    }

    //
    // players only
    //
    const std::size_t n = players.size();
    // Three players need 10 characters and two need 7.
    if ( n == 3 && free_len >= 10 )
    {
        const AbstractPlayerObject & p0 = *players[0]->player;
        const AbstractPlayerObject & p1 = *players[1]->player;
        const AbstractPlayerObject & p2 = *players[2]->player;
        agent->addSayMessage( new ThreePlayerMessage( players[0]->number, next_pos( p0 ),
                                                      players[1]->number, next_pos( p1 ),
                                                      players[2]->number, next_pos( p2 ) ) );
        for ( int i = 0; i < 3; ++i ) setEntrySendTime( wm, players[i]->number );
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say three players %c%d %c%d %c%d",
                          side_char( wm, p0 ), p0.unum(), side_char( wm, p1 ), p1.unum(), side_char( wm, p2 ), p2.unum() );
        return true;
    }
    if ( n >= 2 && free_len >= 7 )
    {
        const AbstractPlayerObject & p0 = *players[0]->player;
        const AbstractPlayerObject & p1 = *players[1]->player;
        agent->addSayMessage( new TwoPlayerMessage( players[0]->number, next_pos( p0 ),
                                                    players[1]->number, next_pos( p1 ) ) );
        for ( int i = 0; i < 2; ++i ) setEntrySendTime( wm, players[i]->number );
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say two players %c%d %c%d",
                          side_char( wm, p0 ), p0.unum(), side_char( wm, p1 ), p1.unum() );
        return true;
    }
    // A single player needs more than 3 characters.
    if ( n == 0 || free_len <= 3 )
    {
        return false;
    }

    const AbstractPlayerObject & p = *players[0]->player;
    // A top candidate who is their goalie near their goal is sent as a goalie report when 5
    // characters fit.
    if ( free_len >= 5
         && p.side() != wm.ourSide()
         && p.goalie()
         && p.pos().x > 37.0
         && std::fabs( p.pos().y ) < 20.0
         && p.distFromSelf() < 25.0 )
    {
        agent->addSayMessage( new GoalieMessage( p.unum(), clamped_goalie_pos( next_pos( p ) ), p.body() ) );
        setPlayerSendTime( wm, wm.theirSide(), p.unum() );
        debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: (sayBallAndPlayers) ball and goalie %c%d",
                          side_char( wm, p ), p.unum() );
        return true;
    }

    // Otherwise the top player alone is reported.
    agent->addSayMessage( new OnePlayerMessage( players[0]->number, next_pos( p ) ) );
    setEntrySendTime( wm, players[0]->number );
    debugLog.addText( Logger::COMMUNICATION, "src/sample_communication: say one players %c%d",
                      side_char( wm, p ), p.unum() );
    return true;
}
