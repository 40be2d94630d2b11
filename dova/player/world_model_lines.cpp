// The world model's player containers and the offense, defense and offside lines.

#include <dova/player/world_model.h>
#include <dova/player/world_model_internal.h>

#include <dova/common/audio_memory.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include <algorithm>
#include <cmath>

namespace dova {

using namespace world_model_internal;

// Builds the distance-sorted player lists, the uniform-number arrays, the goalie numbers and the
// kickable flags, all from the current self and ball positions. It does nothing when either
// position is invalid. It only appends, so the lists must be empty on entry or entries repeat.
void
WorldModel::updatePlayerContainers()
{
    if ( ! M_self.posValid()
         || ! M_ball.posValid() )
    {
        return;
    }

    for ( PlayerObject & p : M_teammates )
    {
        p.updateSelfBallRelated( M_self.pos(), M_ball.pos() );
        M_teammates_from_self.push_back( &p );
        M_teammates_from_ball.push_back( &p );
    }
    // Unknown players are filed with the opponents in both the from-self and from-ball lists.
    for ( PlayerCont * cont : { &M_opponents, &M_unknown_players } )
    {
        for ( PlayerObject & p : *cont )
        {
            p.updateSelfBallRelated( M_self.pos(), M_ball.pos() );
            M_opponents_from_self.push_back( &p );
            M_opponents_from_ball.push_back( &p );
        }
    }

    std::sort( M_teammates_from_self.begin(), M_teammates_from_self.end(), from_self_less );
    std::sort( M_opponents_from_self.begin(), M_opponents_from_self.end(), from_self_less );
    std::sort( M_teammates_from_ball.begin(), M_teammates_from_ball.end(), from_ball_less );
    std::sort( M_opponents_from_ball.begin(), M_opponents_from_ball.end(), from_ball_less );

    // A goalie number, once found, is kept. Self is used only when no teammate is marked as
    // goalie.
    if ( M_our_goalie_unum == -1 )
    {
        for ( const PlayerObject & p : M_teammates )
        {
            if ( p.goalie() && p.unum() != -1 )
            {
                M_our_goalie_unum = p.unum();
                break;
            }
        }
        if ( M_our_goalie_unum == -1 && M_self.goalie() )
        {
            M_our_goalie_unum = M_self.unum();
        }
    }
    if ( M_their_goalie_unum == -1 )
    {
        for ( const PlayerObject & p : M_opponents )
        {
            if ( p.goalie() && p.unum() != -1 )
            {
                M_their_goalie_unum = p.unum();
                break;
            }
        }
    }

    // Self is listed first, then teammates in order of distance from the ball. The number arrays
    // are indexed by the number itself, not number - 1, so they need at least 12 slots.
    M_all_players.push_back( &M_self );
    M_our_players.push_back( &M_self );
    if ( valid_unum( M_self.unum() ) )
    {
        M_our_player_array[M_self.unum()] = &M_self;
    }
    for ( const PlayerObject * p : M_teammates_from_ball )
    {
        M_all_players.push_back( p );
        M_our_players.push_back( p );
        if ( valid_unum( p->unum() ) ) M_our_player_array[p->unum()] = p;
    }
    for ( const PlayerObject * p : M_opponents_from_ball )
    {
        M_all_players.push_back( p );
        M_their_players.push_back( p );
        if ( valid_unum( p->unum() ) ) M_their_player_array[p->unum()] = p;
    }

    // Only the ball-nearest teammate that is not a ghost, not tackling and not more than one cycle
    // staler than the ball decides the flag; farther teammates are never checked.
    M_exist_kickable_teammate = false;
    for ( const PlayerObject * p : M_teammates_from_ball )
    {
        if ( p->isGhost()
             || p->isTackling()
             || p->posCount() > M_ball.posCount() + 1 )
        {
            continue;
        }
        M_exist_kickable_teammate = p->isKickable( 0.0 );
        break;
    }

    M_exist_kickable_opponent = false;
    for ( const PlayerObject * p : M_opponents_from_ball )
    {
        if ( p->isGhost()
             || p->isTackling()
             || p->posCount() > M_ball.posCount() + 1 )
        {
            continue;
        }
        // The margin grows with distance, at most 0.25 per term. For example, an opponent 10 m
        // away (0.2) with the ball 20 m away (0.4, capped to 0.25) gives 0.45, passed negated.
        const double buf = std::min( p->distFromSelf() * 0.02, 0.25 )
                           + std::min( M_ball.distFromSelf() * 0.02, 0.25 );
        M_exist_kickable_opponent = p->isKickable( -buf );
        break;
    }
}

// Our front-most x, never below our goal line, and never behind the ball when the ball is known.
void
WorldModel::updateOurOffenseLine()
{
    const ServerParam & SP = ServerParam::instance();
    double x = -SP.pitchHalfLength();
    for ( const AbstractPlayerObject * p : M_our_players )
    {
        x = std::max( x, p->pos().x );
    }

    const std::size_t n = M_our_players.size();
    const double prev = M_our_offense_line_x;
    // With 1 to 10 players listed, a drop of more than 5 and at most 13 is damped to 1 m. For
    // example, prev 20 and x 10 give 19.
    if ( 1 <= n && n <= 10
         && prev - 13.0 <= x && x < prev - 5.0 )
    {
        x = prev - 1.0;
    }

    if ( M_ball.posValid() )
    {
        x = std::max( x, M_ball.pos().x );
    }
    M_our_offense_line_x = x;
}

// The second-last of our players is used, or the last one when no other goalie is listed, self is
// not a goalie and that player is ahead of our penalty area. Both trackers start at 0.0, so only
// negative x values register, and the line is never above 0 at this stage.
void
WorldModel::updateOurDefenseLine()
{
    const ServerParam & SP = ServerParam::instance();
    double min_x = 0.0, second_x = 0.0;
    bool goalie_listed = false;
    for ( const AbstractPlayerObject * p : M_our_players )
    {
        if ( p->goalie() && ! p->isSelf() ) goalie_listed = true;
        const double x = p->pos().x;
        if ( x < second_x )
        {
            second_x = x;
            if ( second_x < min_x ) std::swap( min_x, second_x );
        }
    }

    double x = second_x;
    if ( ! goalie_listed
         && ! M_self.goalie()
         && min_x > -( SP.pitchHalfLength() - SP.penaltyAreaLength() ) )
    {
        x = min_x;
    }

    const std::size_t n = M_our_players.size();
    const double prev = M_our_defense_line_x;
    // A rise of more than 5 and at most 13 over the previous line is damped to 1 m. For example,
    // prev -20 and x -10 give -19.
    if ( n <= 10
         && prev + 5.0 < x && x <= prev + 13.0 )
    {
        x = prev + 1.0;
    }

    if ( M_ball.posValid() )
    {
        x = std::min( x, M_ball.pos().x );
    }

    const AudioMemory & audio = *M_audio_memory;
    if ( audio.defenseLineTime() == M_time
         && ! audio.defenseLine().empty() )
    {
        double sum = 0.0;
        for ( const AudioMemory::DefenseLine & l : audio.defenseLine() ) sum += l.x;
        const double mean = sum / audio.defenseLine().size();
        // A heard mean replaces the line only when it lies more than 1 m behind it. For example, x
        // -18 and mean -20 give -20.
        if ( mean < x - 1.0 )
        {
            x = mean;
        }
    }

    M_our_defense_line_x = x;
}

// Their front-most x, mirrored from our offense line: damped by the same 5 to 13 band and never
// ahead of the ball.
void
WorldModel::updateTheirOffenseLine()
{
    const ServerParam & SP = ServerParam::instance();
    double x = SP.pitchHalfLength();
    for ( const AbstractPlayerObject * p : M_their_players )
    {
        x = std::min( x, p->pos().x );
    }

    const std::size_t n = M_their_players.size();
    const double prev = M_their_offense_line_x;
    if ( n <= 10
         && prev + 5.0 < x && x <= prev + 13.0 )
    {
        x = prev + 1.0;
    }

    if ( M_ball.posValid() )
    {
        x = std::min( x, M_ball.pos().x );
    }
    M_their_offense_line_x = x;
}

void
WorldModel::updateTheirDefenseLine()
{
    const ServerParam & SP = ServerParam::instance();
    const double pen_x = SP.pitchHalfLength() - SP.penaltyAreaLength();
    // The backward shift per stale cycle is larger when the ball moves toward our goal faster than
    // 1 per cycle.
    const double step = SP.playerSpeedMax() * ( M_ball.vel().x < -1.0 ? 0.8 : 0.25 );

    double first_x = 0.0, second_x = 0.0;
    int first_count = 1000, second_count = 1000;
    bool goalie_listed = false;

    for ( const PlayerObject * p : M_opponents_from_self )
    {
        if ( p->goalie() ) goalie_listed = true;

        double x = p->pos().x;
        // An opponent freshly seen moving forward is pushed ahead by its velocity over its decay,
        // at most 0.8. A missing player type falls back to the type with id -1.
        if ( p->velCount() <= 1 && p->vel().x > 0.0 )
        {
            const PlayerType * t = p->playerTypePtr();
            if ( ! t ) t = PlayerTypeSet::instance().get( -1 );
            x += std::min( p->vel().x / t->playerDecay(), 0.8 );
        }
        else if ( p->bodyCount() <= 3
                  && std::fabs( p->body().degree() ) < 100.0 )
        {
            // For a fresh body facing forward, staleness counts 1.5 cycles less. Thus posCount 0
            // shifts x forward by 1.5*step.
            x -= std::min( p->posCount() - 1.5, 10.0 ) * step;
        }
        else
        {
            x -= std::min( static_cast< double >( p->posCount() ), 10.0 ) * step;
        }

        // The two deepest adjusted x values are tracked from 0.0, so only positive values
        // register.
        if ( x > second_x )
        {
            second_x = x;
            second_count = p->posCount();
            if ( second_x > first_x )
            {
                std::swap( first_x, second_x );
                std::swap( first_count, second_count );
            }
        }
    }

    double x = second_x;
    int count = second_count;

    // Without a listed goalie and with the ball between x 20 and the penalty line, the deepest
    // player sets the line, with count 30.
    if ( ! goalie_listed
         && 20.0 < M_ball.pos().x && M_ball.pos().x < pen_x
         && first_x < pen_x )
    {
        x = first_x;
        count = 30;
    }

    const std::size_t n = M_opponents_from_self.size();
    const double prev = M_their_defense_line_x;
    if ( n <= 10
         && prev - 13.0 <= x && x < prev - 5.0 )
    {
        x = prev - 1.0;
    }

    x = std::max( x, 0.0 );

    // The line is pushed to the ball's next x when that is deeper. For example, ball at 30 moving
    // 2 gives 32 with the ball's posCount.
    if ( M_game_mode.type() != GameMode::BeforeKickOff
         && M_game_mode.type() != GameMode::AfterGoal
         && M_ball.posCount() <= 3 )
    {
        const double ball_next = M_ball.pos().x + M_ball.vel().x;
        if ( ball_next > x )
        {
            x = ball_next;
            count = M_ball.posCount();
        }
    }

    M_their_defense_line_x = x;
    M_their_defense_line_count = count;
}

// Chooses the offside x and its count from the play mode, the opponents' defense line and any
// heard offside reports.
void
WorldModel::updateOffsideLine()
{
    const ServerParam & SP = ServerParam::instance();
    const GameMode::Type type = M_game_mode.type();
    const bool ours = ( M_game_mode.side() == M_our_side );

    // Without offside in these modes, the line sits at the far goal line with count 0.
    if ( ! SP.useOffside()
         || type == GameMode::KickIn
         || type == GameMode::CornerKick
         || ( type == GameMode::GoalKick && ours ) )
    {
        M_offside_line_x = SP.pitchHalfLength();
        M_offside_line_count = 0;
        return;
    }

    if ( ( type == GameMode::GoalKick || type == GameMode::GoalieCatchBall )
         && M_game_mode.side() == theirSide() )
    {
        M_offside_line_x = SP.pitchHalfLength() - SP.penaltyAreaLength();
        M_offside_line_count = 0;
        return;
    }

    double x = M_their_defense_line_x;
    int count = M_their_defense_line_count;

    const AudioMemory & audio = *M_audio_memory;
    if ( audio.offsideLineTime() == M_time
         && ! audio.offsideLine().empty() )
    {
        double sum = 0.0;
        for ( const AudioMemory::OffsideLine & l : audio.offsideLine() ) sum += l.x;
        const double mean = sum / audio.offsideLine().size();
        // A heard mean replaces the line only when it is more than 1 m deeper, and then carries
        // count 30.
        if ( mean > x + 1.0 )
        {
            x = mean;
            count = 30;
        }
    }

    M_offside_line_x = x;
    M_offside_line_count = count;
}

// Computes the same four lines from raw positions only. There is no damping, no ball and no heard
// data, and the extremes start at the half-lengths instead of 0.
void
WorldModel::updatePlayerLines()
{
    const ServerParam & SP = ServerParam::instance();
    const double pen_x = SP.pitchHalfLength() - SP.penaltyAreaLength();

    double our_offense = -SP.pitchHalfLength();
    double our_min = SP.pitchHalfLength(), our_second = SP.pitchHalfLength();
    bool our_goalie = false;
    for ( const AbstractPlayerObject * p : M_our_players )
    {
        if ( p->goalie() && ! p->isSelf() ) our_goalie = true;
        const double x = p->pos().x;
        our_offense = std::max( our_offense, x );
        if ( x < our_second )
        {
            our_second = x;
            if ( our_second < our_min ) std::swap( our_min, our_second );
        }
    }

    double their_offense = SP.pitchHalfLength();
    double their_max = -SP.pitchHalfLength(), their_second = -SP.pitchHalfLength();
    bool their_goalie = false;
    for ( const AbstractPlayerObject * p : M_their_players )
    {
        if ( p->goalie() ) their_goalie = true;
        const double x = p->pos().x;
        their_offense = std::min( their_offense, x );
        if ( x > their_second )
        {
            their_second = x;
            if ( their_second > their_max ) std::swap( their_max, their_second );
        }
    }

    M_our_offense_player_line_x = our_offense;
    M_our_defense_player_line_x = ( ! our_goalie && ! M_self.goalie() && our_min > -pen_x
                                        ? our_min
                                        : our_second );
    M_their_offense_player_line_x = their_offense;
    M_their_defense_player_line_x = ( ! their_goalie && their_max < pen_x
                                          ? their_max
                                          : their_second );
}

}  // namespace dova
