// InterceptTable: who reaches the ball first, and the self's ways to it
#include <dova/player/intercept_table.h>

#include <dova/player/player_object.h>
#include <dova/player/player_reach_predictor.h>

#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace dova {

namespace {

// Reach cycle that stands for "no one gets there". Every reach cycle starts here, and
// predictPlayers only stores a result that is below it, so a side with no usable player keeps 1000
// and a null player.
constexpr int NOT_REACHABLE = 1000;

// the ball cache ends a little beyond the pitch (105 x 68 plus 5 m)
constexpr double CACHE_PITCH_X = 57.5;
// Both limits are half-extents from the centre: 105 / 2 + 5 = 57.5 and 68 / 2 + 5 = 39.
// createBallCache compares them against |x| and |y|.
constexpr double CACHE_PITCH_Y = 39.0;

//! the nearest player with a fresh enough position within 200 m, or null
const PlayerObject *
nearest_player( const Vector2D & point,
                const InterceptWorld::PlayerPtrs * players,
                const int count_thr,
                double * dist )
{
    // A null list gives no player, and *dist is left alone, so the caller's starting distance
    // survives.
    if ( ! players )
    {
        return nullptr;
    }

    const PlayerObject * nearest = nullptr;
    // 40000 is 200 squared. Only a strictly smaller squared distance replaces the candidate, so on
    // equal distances the earlier player in the list is kept.
    double min_dist2 = 40000.0;
    for ( const PlayerObject * p : *players )
    {
        // A player whose position is older than count_thr cycles is ignored; a player exactly at
        // the threshold still counts.
        if ( p->posCount() > count_thr )
        {
            continue;
        }
        const double d2 = p->pos().distSquared( point );
        if ( d2 < min_dist2 )
        {
            min_dist2 = d2;
            nearest = p;
        }
    }

    // The distance is written only when a player was found. isSelfFastestPlayer relies on this to
    // keep its defaults of 500 and 300.
    if ( nearest && dist )
    {
        *dist = std::sqrt( min_dist2 );
    }
    return nearest;
}

// Lets callers iterate a possibly null list as an empty one.
const InterceptWorld::PlayerPtrs &
players_or_empty( const InterceptWorld::PlayerPtrs * players )
{
    // A function-local static is used so that the returned reference stays valid after the call.
    static const InterceptWorld::PlayerPtrs s_empty;
    return players ? *players : s_empty;
}

}  // namespace

// Every answer starts as "not reachable", with no players.
InterceptTable::InterceptTable()
    : M_update_time( 0, 0 ),
      M_self_reach_cycle( NOT_REACHABLE ),
      M_self_exhausted_reach_cycle( NOT_REACHABLE ),
      M_teammate_reach_cycle( NOT_REACHABLE ),
      M_second_teammate_reach_cycle( NOT_REACHABLE ),
      M_goalie_reach_cycle( NOT_REACHABLE ),
      M_opponent_reach_cycle( NOT_REACHABLE ),
      M_second_opponent_reach_cycle( NOT_REACHABLE ),
      M_fastest_teammate( nullptr ),
      M_second_teammate( nullptr ),
      M_fastest_opponent( nullptr ),
      M_second_opponent( nullptr )
{
    // The ball cache holds at most 31 entries (the current position plus 30 steps), so 32 slots
    // are enough that filling it never reallocates.
    M_ball_cache.reserve( 32 );
    M_self_solutions.reserve( 64 );
}

void
InterceptTable::clear()
{
    // Only the answers are reset here. M_world and M_update_time are left alone, so update still
    // recognises a repeated time after a clear.
    M_self_reach_cycle = NOT_REACHABLE;
    M_self_exhausted_reach_cycle = NOT_REACHABLE;
    M_teammate_reach_cycle = NOT_REACHABLE;
    M_second_teammate_reach_cycle = NOT_REACHABLE;
    M_goalie_reach_cycle = NOT_REACHABLE;
    M_opponent_reach_cycle = NOT_REACHABLE;
    M_second_opponent_reach_cycle = NOT_REACHABLE;

    M_fastest_teammate = nullptr;
    M_second_teammate = nullptr;
    M_fastest_opponent = nullptr;
    M_second_opponent = nullptr;

    // clear() keeps the reserved capacity for the next cycle.
    M_ball_cache.clear();
    M_self_solutions.clear();
}

void
InterceptTable::update( const InterceptWorld & world )
{
    // the hearing and the judgements of this cycle read the latest world
    M_world = world;

    // On a repeated time the world is refreshed but the answers stay. This includes any changes
    // made by hearTeammate or hearOpponent since the first update of that time.
    if ( M_update_time == world.time )
    {
        return;
    }
    M_update_time = world.time;

    debugLog.addText( Logger::INTERCEPT,
                      "dova/player/intercept_table (update)" );

    // Clearing comes before the early returns. In BeforeKickOff, in TimeOver, or with an unknown
    // self or ball position, every answer then reads "not reachable" and the cache is empty.
    clear();

    if ( world.game_mode == GameMode::BeforeKickOff
         || world.game_mode == GameMode::TimeOver )
    {
        return;
    }

    if ( ! world.self.pos_valid
         || ! world.ball.pos_valid )
    {
        debugLog.addText( Logger::INTERCEPT,
                          "dova/player/intercept_table (update) Invalid self or ball pos" );
        return;
    }

    // The order matters: the cache must exist before any prediction, because predictSelf and
    // predictPlayers both read M_ball_cache.
    createBallCache();
    predictSelf();
    predictOpponents();
    predictTeammates();
}

void
InterceptTable::createBallCache()
{
    const double decay = ServerParam::instance().ballDecay();

    Vector2D pos = M_world.ball.pos;
    Vector2D vel = M_world.ball.vel;

    // Entry 0 is the ball now, so after a valid update the cache is never empty.
    M_ball_cache.push_back( pos );

    // When the self can kick, only entry 0 is kept. predictSelf then answers 0 without using the
    // cache, but predictPlayers still runs over this single entry.
    if ( M_world.self.kickable )
    {
        return;
    }

    // Entry n is the ball after n cycles: the position moves by the current velocity, and only
    // then does the velocity decay.
    for ( int n = 1; n <= 30; ++n )
    {
        pos += vel;
        vel *= decay;
        M_ball_cache.push_back( pos );

        // The loop stops after at least 5 steps once the speed is under 0.01 per cycle (0.01
        // squared is 1e-4), or as soon as the ball leaves the cache area. The entry that triggered
        // the stop has already been pushed.
        if ( ( n >= 5 && vel.lengthSquared() < 1.0e-4 )
             || std::fabs( pos.x ) > CACHE_PITCH_X
             || std::fabs( pos.y ) > CACHE_PITCH_Y )
        {
            break;
        }
    }
}

void
InterceptTable::predictSelf()
{
    if ( M_world.self.kickable )
    {
        debugLog.addText( Logger::INTERCEPT,
                          "Intercept Self. already kickable. no estimation loop!" );
        // The self can kick now, so it needs 0 cycles and no solutions are computed.
        // M_self_solutions stays empty.
        M_self_reach_cycle = 0;
        return;
    }

    // The cache has at most 31 entries, so at most 30 cycles are searched. With 8 entries, 8
    // cycles are searched.
    const int max_cycle = std::min( static_cast< int >( M_ball_cache.size() ), 30 );

    SelfInterceptV13 predictor( M_world, M_ball_cache );
    predictor.computeSolutions( max_cycle, M_self_solutions );

    // With no solutions, both self cycles keep NOT_REACHABLE.
    if ( M_self_solutions.empty() )
    {
        std::cerr << M_world.self.unum << ' ' << M_world.time
                  << " Interecet Self cache is empty!" << std::endl;
        debugLog.addText( Logger::INTERCEPT,
                          "Intercept Self. Self cache is empty!" );
        return;
    }

    // The loop breaks at the first solution that lowers either value. At most one of the two self
    // cycles changes per update, and it is the one named by the earliest normal or exhausted
    // solution in the list.
    for ( const InterceptSolution & s : M_self_solutions )
    {
        if ( s.mode == InterceptSolution::ModeNormal )
        {
            if ( s.reachCycle() < M_self_reach_cycle )
            {
                M_self_reach_cycle = s.reachCycle();
                break;
            }
        }
        else if ( s.mode == InterceptSolution::ModeExhausted )
        {
            if ( s.reachCycle() < M_self_exhausted_reach_cycle )
            {
                M_self_exhausted_reach_cycle = s.reachCycle();
                break;
            }
        }
    }

    debugLog.addText( Logger::INTERCEPT,
                      "Intercept Self. solution size = %d",
                      static_cast< int >( M_self_solutions.size() ) );
}

// what the prediction of one side writes, and how fresh a player must be
struct InterceptTable::SideTexts {
    const char * name;  //!< in the error line
    int pos_count_thr;  //!< players seen this long ago or longer are skipped
    // The log line used when a kickable player of that side exists.
    const char * kickable;
    const char * set_fastest;  //!< unum, x, y
    const char * low_accuracy;  //!< unum, x, y, pos count
    const char * no_type;  //!< unum
    const char * cycle;  //!< unum, x, y, type, cycle
};

// Opponents are accepted with positions up to 14 cycles old, teammates only up to 9 (the check is
// >=). The format strings must match the argument order used in predictPlayers.
const InterceptTable::SideTexts InterceptTable::OPPONENT_TEXTS = {
    "opponent",
    15,
    "Intercept Opponent. exist kickable opponent. no estimation loop!",
    "---> set fastest opponent %d (%.1f %.1f)",
    "Intercept Opponent %d.(%.1f %.1f) Low accuracy %d. skip...",
    "ERROR. Intercept Failed to get opponent player type. unum = %d",
    "---> Opponent.%d (%.1f %.1f) type=%d cycle=%d",
};

const InterceptTable::SideTexts InterceptTable::TEAMMATE_TEXTS = {
    "teammate",
    10,
    "Intercept Teammate. exist kickable teammate. no estimation loop!",
    "---> set fastest teammate %d (%.1f %.1f)",
    "Intercept Teammate %d.(%.1f %.1f) Low accuracy %d. skip...",
    "ERROR. Intercept. Failed to get teammate player type. unum = %d",
    "---> Teammate %d.(%.1f %.1f) type=%d cycle=%d",
};

void
InterceptTable::predictOpponents()
{
    // No goalie slot is passed, so an opponent goalie is ranked like any other opponent.
    predictPlayers( players_or_empty( M_world.opponents_from_ball ),
                    M_world.exist_kickable_opponent,
                    OPPONENT_TEXTS,
                    nullptr,
                    M_fastest_opponent, M_opponent_reach_cycle,
                    M_second_opponent, M_second_opponent_reach_cycle );
}

void
InterceptTable::predictTeammates()
{
    // Our goalie's cycle goes to M_goalie_reach_cycle and is kept out of the fastest and second
    // teammate.
    predictPlayers( players_or_empty( M_world.teammates_from_ball ),
                    M_world.exist_kickable_teammate,
                    TEAMMATE_TEXTS,
                    &M_goalie_reach_cycle,
                    M_fastest_teammate, M_teammate_reach_cycle,
                    M_second_teammate, M_second_teammate_reach_cycle );
}

void
InterceptTable::predictPlayers( const InterceptWorld::PlayerPtrs & players,
                                const bool exist_kickable,
                                const SideTexts & texts,
                                int * goalie_cycle,
                                const PlayerObject *& fastest_player,
                                int & fastest_cycle,
                                const PlayerObject *& second_player,
                                int & second_cycle )
{
    // With a kickable player on this side, the fastest cycle becomes 0. The fastest player is the
    // first non-ghost in the ball-sorted list whose position is at most one cycle older than the
    // ball's. If no player qualifies, the cycle is 0 while the player stays null, and the second
    // pair is not touched.
    if ( exist_kickable )
    {
        debugLog.addText( Logger::INTERCEPT, "%s", texts.kickable );
        fastest_cycle = 0;
        for ( const PlayerObject * p : players )
        {
            if ( p->isGhost()
                 || p->posCount() > M_world.ball.pos_count + 1 )
            {
                continue;
            }
            fastest_player = p;
            debugLog.addText( Logger::INTERCEPT, texts.set_fastest,
                              p->unum(), p->pos().x, p->pos().y );
            break;
        }
        return;
    }

    // One predictor per side, built over the same ball cache the self used.
    const PlayerReachPredictor predictor( M_world, M_ball_cache );

    int best = NOT_REACHABLE;
    int second = NOT_REACHABLE;
    const PlayerObject * fastest = nullptr;
    const PlayerObject * runner_up = nullptr;

    for ( const PlayerObject * p : players )
    {
        // Stale players are logged and skipped. For example, with the teammate threshold of 10, a
        // position count of 9 is used and 10 is skipped.
        if ( p->posCount() >= texts.pos_count_thr )
        {
            debugLog.addText( Logger::INTERCEPT, texts.low_accuracy,
                              p->unum(), p->pos().x, p->pos().y, p->posCount() );
            continue;
        }

        // A player with no known type cannot be predicted. The player is reported on stderr and in
        // the log, then skipped.
        const PlayerType * type = p->playerTypePtr();
        if ( ! type )
        {
            std::cerr << M_world.time << ' ' << "dova/player/intercept_table.cpp:" << __LINE__
                      << "  Failed to get " << texts.name << " player type. unum = " << p->unum() << std::endl;
            debugLog.addText( Logger::INTERCEPT, texts.no_type, p->unum() );
            continue;
        }

        // The current second-best cycle is passed along with the player. It starts at
        // NOT_REACHABLE and only falls as players are ranked.
        const int cycle = predictor.reachCycle( *p, *type, second );
        debugLog.addText( Logger::INTERCEPT, texts.cycle,
                          p->unum(), p->pos().x, p->pos().y, type->id(), cycle );

        // our goalie is counted apart
        if ( goalie_cycle
             && p->goalie() )
        {
            *goalie_cycle = cycle;
            // The goalie's cycle is stored and the goalie takes no part in the ranking below.
            continue;
        }

        // A new cycle must beat the second place and is then moved up if it also beats the first.
        // With best 5 and second 8: a new 6 becomes second; a new 3 becomes best and the old 5
        // drops to second. A cycle equal to the best only becomes second, so the earlier player
        // keeps first place.
        if ( cycle < second )
        {
            second = cycle;
            runner_up = p;
            if ( second < best )
            {
                std::swap( fastest, runner_up );
                std::swap( best, second );
            }
        }
    }

    // Results are written only when found. Otherwise the outputs keep the values from clear():
    // NOT_REACHABLE and null.
    if ( runner_up && second < NOT_REACHABLE )
    {
        second_player = runner_up;
        second_cycle = second;
    }

    if ( fastest && best < NOT_REACHABLE )
    {
        fastest_player = fastest;
        fastest_cycle = best;
    }
}

void
InterceptTable::hearTeammate( const int unum,
                              const int cycle )
{
    // A heard cycle is taken only when there is no fastest teammate yet or it is strictly smaller.
    // The second teammate is never changed by hearing.
    if ( M_fastest_teammate
         && cycle >= M_teammate_reach_cycle )
    {
        return;
    }

    // The heard number is looked up among the teammates sorted from the self. An unknown number
    // changes nothing.
    for ( const PlayerObject * p : players_or_empty( M_world.teammates_from_self ) )
    {
        if ( p->unum() == unum )
        {
            M_fastest_teammate = p;
            M_teammate_reach_cycle = cycle;
            return;
        }
    }
}

void
InterceptTable::hearOpponent( const int unum,
                              const int cycle )
{
    // The checks below apply only when a fastest opponent is already known; otherwise any heard
    // opponent found in the list is taken.
    if ( M_fastest_opponent )
    {
        if ( cycle >= M_opponent_reach_cycle )
        {
            debugLog.addText( Logger::INTERCEPT,
                              "<----- Hear Intercept Opponent. no update."
                              " exist faster reach cycle %d >= %d",
                              cycle, M_opponent_reach_cycle );
            return;
        }

        // A faster heard cycle is still ignored when it names the current fastest opponent and
        // that opponent was seen this cycle (position count 0). The own prediction from sight is
        // kept.
        if ( M_fastest_opponent->unum() == unum
             && M_fastest_opponent->posCount() == 0 )
        {
            debugLog.addText( Logger::INTERCEPT,
                              "<----- Hear Intercept Opponent . no update."
                              " opponent %d (%.1f %.1f) is seen",
                              unum,
                              M_fastest_opponent->pos().x, M_fastest_opponent->pos().y );
            return;
        }
    }

    // If the heard number is not in the list, the fastest opponent and its cycle stay as they are.
    for ( const PlayerObject * p : players_or_empty( M_world.opponents_from_self ) )
    {
        if ( p->unum() == unum )
        {
            M_fastest_opponent = p;
            M_opponent_reach_cycle = cycle;
            debugLog.addText( Logger::INTERCEPT,
                              "<----- Hear Intercept Opponent  fastest reach step = %d."
                              " opponent %d (%.1f %.1f)",
                              cycle, unum, p->pos().x, p->pos().y );
            return;
        }
    }
}

bool
InterceptTable::isSelfFastestPlayer() const
{
    // This is checked before the own kickable state, so a kickable self next to another kickable
    // player still answers false.
    if ( M_world.exist_kickable_teammate
         || M_world.exist_kickable_opponent )
    {
        debugLog.addText( Logger::TEAM,
                          "dova/player/intercept_table: isSelfFastestPlayer. exist other kickable player" );
        return false;
    }

    if ( M_world.self.kickable )
    {
        debugLog.addText( Logger::TEAM,
                          "dova/player/intercept_table: isSelfFastestPlayer. I am already kickable" );
        return true;
    }

    // One cycle to reach the ball is taken as fastest without comparing distances.
    if ( M_self_reach_cycle == 1 )
    {
        debugLog.addText( Logger::TEAM,
                          "dova/player/intercept_table: isSelfFastestPlayer. self min = 1" );
        return true;
    }

    const Vector2D ball_pos = M_world.ballInertiaPoint( M_self_reach_cycle,
                                                        ServerParam::instance().ballDecay() );
    const double move_dist = M_world.self.pos.dist( ball_pos );

    // The defaults are kept when no player with a position count of 30 or less is within 200 m of
    // the ball point. Absent players therefore lose every comparison below.
    double teammate_dist = 500.0;
    nearest_player( ball_pos, M_world.teammates_from_self, 30, &teammate_dist );

    double opponent_dist = 300.0;
    nearest_player( ball_pos, M_world.opponents_from_self, 30, &opponent_dist );

    // All four conditions must hold. Example: with move_dist 4.0, nearest teammate 5.5 and
    // opponent 4.5, and reach cycles 5 and 6, the answer is true. With the teammate at 4.8 it is
    // false, since 4.0 is not below 3.8.
    if ( M_teammate_reach_cycle > 2
         && move_dist < teammate_dist - 1.0
         && M_opponent_reach_cycle > 2
         && move_dist < opponent_dist )
    {
        debugLog.addText( Logger::TEAM,
                          "dova/player/intercept_table: isSelfFastestPlayer. Maybe I am fastest."
                          " cycle = %d move_dist=%.2f  teammate_move=%.2f  opponent_move=%.2f",
                          M_self_reach_cycle, move_dist, teammate_dist, opponent_dist );
        return true;
    }

    debugLog.addText( Logger::TEAM,
                      "dova/player/intercept_table: isSelfFastestPlayer. I am *NOT* a fastest player" );
    return false;
}

bool
InterceptTable::isOurTeamBallPossessor() const
{
    if ( M_world.exist_kickable_teammate )
    {
        debugLog.addText( Logger::TEAM,
                          "dova/player/intercept_table: isOurTeamBallPossessor. exist kickable teammate" );
        return true;
    }

    // The teammate must be at least two cycles ahead. Teammate 3 against opponent 5 gives 3 < 4,
    // true; against 4 it gives 3 < 3, false. With both at 1000 it is false.
    if ( M_teammate_reach_cycle < M_opponent_reach_cycle - 1 )
    {
        debugLog.addText( Logger::TEAM,
                          "dova/player/intercept_table: isOurTeamBallPossessor. teammate can reach faster than opps" );
        return true;
    }

    // This is reached only when neither a kickable teammate nor a clear teammate lead decided.
    if ( isSelfFastestPlayer() )
    {
        debugLog.addText( Logger::TEAM,
                          "dova/player/intercept_table: isOurTeamBallPossessor. I am fastest" );
        return true;
    }

    debugLog.addText( Logger::TEAM,
                      "dova/player/intercept_table: isOurTeamBallPossessor. Ball is out of our posession" );
    return false;
}

}  // namespace dova
