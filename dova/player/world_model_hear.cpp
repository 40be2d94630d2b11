// The world model's update from heard messages, and the intercept table.

#include <dova/player/world_model.h>
#include <dova/player/world_model_internal.h>

#include <dova/common/audio_memory.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>

#include <cmath>
#include <iostream>

namespace dova {

using namespace world_model_internal;

// Updates the ball only when the audio memory holds ball reports stamped with this cycle and no
// fullstate arrived this cycle. When several reports arrived, it keeps the one whose sender stands
// closest to the currently believed ball position. The distance of that sender is then passed to
// the ball's hear update.
void
WorldModel::updateBallByHear( const ActionEffector & act )
{
    const AudioMemory & audio = *M_audio_memory;
    if ( audio.ballTime() != M_time
         || M_fullstate_time == M_time
         || audio.ball().empty() )
    {
        return;
    }

    Vector2D heard_pos = Vector2D::INVALID;
    Vector2D heard_vel = Vector2D::INVALID;
    // The start value lies above the fallback score of 100000, so the first report that is
    // considered is always taken.
    double min_score = 1000000.0;

    for ( const AudioMemory::Ball & b : audio.ball() )
    {
        // Senders are matched to teammates by uniform number only; a sender with no matching
        // teammate stays null.
        const PlayerObject * sender = nullptr;
        for ( const PlayerObject & p : M_teammates )
        {
            if ( p.unum() == b.sender )
            {
                sender = &p;
                break;
            }
        }

        // A known sender scores the squared distance from the ball, so one 3 m away (score 9)
        // beats one 5 m away (score 25). A known sender without valid positions gets 100000, which
        // never replaces a report already taken, because the comparison is strict.
        double score = 100000.0;
        if ( sender )
        {
            score = ( M_ball.posValid() && sender->pos().isValid() && M_ball.pos().isValid() )
                        ? sender->pos().distSquared( M_ball.pos() )
                        : 100000.0;
        }
        else if ( heard_pos.isValid() )
        {
            // an unknown sender only while nothing was taken
            continue;
        }

        if ( score < min_score )
        {
            min_score = score;
            heard_pos = b.pos;
            // A report without a velocity leaves heard_vel as it was, which is either invalid or
            // the velocity of a report taken earlier.
            if ( b.vel.isValid() )
            {
                heard_vel = b.vel;
            }
        }
    }

    if ( heard_pos.isValid() )
    {
        // With the fallback score, the distance passed here is sqrt(100000), about 316.2.
        M_ball.updateByHear( act, std::sqrt( min_score ), heard_pos, heard_vel );
    }
}

// Merges this cycle's heard goalie reports into one position and body angle. It then finds, adopts
// or creates the opponent object for their goalie and updates it. Nothing happens without a known
// goalie number or when a fullstate arrived this cycle.
void
WorldModel::updateTheirGoalieByHear()
{
    const AudioMemory & audio = *M_audio_memory;
    if ( audio.goalieTime() != M_time
         || M_fullstate_time == M_time
         || audio.goalie().empty()
         || M_their_goalie_unum == -1 )
    {
        return;
    }

    PlayerObject * goalie = nullptr;
    for ( PlayerObject & p : M_opponents )
    {
        if ( p.goalie() )
        {
            goalie = &p;
            break;
        }
    }

    // A goalie seen this very cycle, in both position and body, keeps its seen data and ignores
    // the heard reports.
    if ( goalie
         && goalie->posCount() == 0
         && goalie->bodyCount() == 0 )
    {
        return;
    }

    Vector2D pos( 0.0, 0.0 );
    double body_x = 0.0, body_y = 0.0;
    // Body angles are averaged as unit vectors. For example, 170 and -170 sum to (-1.97, 0),
    // giving 180 instead of the arithmetic mean 0.
    for ( const AudioMemory::Goalie & g : audio.goalie() )
    {
        pos += g.pos;
        body_x += g.body.cos();
        body_y += g.body.sin();
    }
    // n is at least 1, since an empty report list returned above.
    const double n = static_cast< double >( audio.goalie().size() );
    pos /= n;
    const double body = AngleDeg::atan2Deg( body_y, body_x );

    if ( ! goalie )
    {
        const ServerParam & SP = ServerParam::instance();
        // pen_x is the x of the front line of their penalty area; candidates must stand inside
        // that area.
        const double pen_x = SP.pitchHalfLength() - SP.penaltyAreaLength();
        double min_dist = 1000.0;
        for ( PlayerCont * cont : { &M_opponents, &M_unknown_players } )
        {
            for ( PlayerObject & p : *cont )
            {
                // Only opponents with no known number, and unknown players, may be taken as the
                // goalie.
                if ( cont == &M_opponents && p.unum() != -1 ) continue;
                if ( ! p.pos().isValid()
                     || p.pos().x < pen_x
                     || std::fabs( p.pos().y ) > SP.penaltyAreaHalfWidth() )
                {
                    continue;
                }
                const double d = p.pos().dist( pos );
                // The allowed gap grows with staleness and distance from self. For example,
                // posCount 0 at distFromSelf 20 allows only 1.2 m.
                if ( d < min_dist
                     && d < p.posCount() * SP.playerSpeedMax() + p.distFromSelf() * 0.06 )
                {
                    min_dist = d;
                    goalie = &p;
                }
            }
        }

        // A side of 0 marks a player not yet assigned to a team. It is moved into M_opponents so
        // it is kept as their goalie; the later update through goalie relies on splice keeping
        // that element's address, as std::list splice does.
        if ( goalie
             && goalie->side() == 0 )
        {
            // an unknown-side player becomes their goalie
            for ( PlayerCont::iterator it = M_unknown_players.begin(); it != M_unknown_players.end(); ++it )
            {
                if ( &*it == goalie )
                {
                    M_opponents.splice( M_opponents.end(), M_unknown_players, it );
                    break;
                }
            }
        }

        if ( ! goalie )
        {
            // With no acceptable candidate, a fresh default opponent is appended and used as the
            // goalie.
            M_opponents.emplace_back();
            goalie = &M_opponents.back();
        }
    }

    goalie->updateByHear( theirSide(), M_their_goalie_unum, true, pos, body, -1.0 );
}

// Applies this cycle's heard player reports, each naming a player by a combined number. For
// example, 7 is our 7 and 15 is their 4 (15 - 11). Reports are skipped for numbers -1, numbers
// above 22, numbers below 1 other than -1, and our own number.
void
WorldModel::updatePlayerByHear()
{
    const AudioMemory & audio = *M_audio_memory;
    if ( audio.playerTime() != M_time
         || M_fullstate_time == M_time
         || audio.player().empty() )
    {
        return;
    }

    for ( const AudioMemory::Player & h : audio.player() )
    {
        if ( h.unum == -1 )
        {
            continue;
        }

        int side = 0;
        int unum = -1;
        if ( 1 <= h.unum && h.unum <= 11 )
        {
            side = M_our_side;
            unum = h.unum;
        }
        else if ( 12 <= h.unum && h.unum <= 22 )
        {
            side = theirSide();
            unum = h.unum - 11;
        }
        else
        {
            std::cerr << "dova/player/world_model" << ':' << __LINE__
                      << ": ***ERROR*** (updatePlayerByHear) Illega unum " << unum
                      << " heard_unum=" << h.unum
                      << " pos=(" << h.pos.x << ", " << h.pos.y << ")" << std::endl;
            debugLog.addText( Logger::WORLD, "%s (updatePlayerByHear) illegal unum %d",
                              FILE_TAG, h.unum );
            continue;
        }

        if ( side == M_our_side && unum == M_self.unum() )
        {
            continue;
        }

        // Teammates and opponents are searched by number first; only when none carries the number
        // does nearest-position matching start.
        PlayerCont & same = ( side == M_our_side ? M_teammates : M_opponents );

        PlayerObject * target = nullptr;
        for ( PlayerObject & p : same )
        {
            if ( p.unum() == unum )
            {
                target = &p;
                break;
            }
        }

        if ( ! target )
        {
            double min_dist = 1000.0;
            PlayerCont::iterator from_unknown = M_unknown_players.end();
            // Same-side players are scanned before unknown players. The threshold is posCount*1.2
            // + distFromSelf*0.06; for example, posCount 3 at 10 m allows 4.2 m.
            for ( PlayerCont * cont : { &same, &M_unknown_players } )
            {
                for ( PlayerCont::iterator it = cont->begin(); it != cont->end(); ++it )
                {
                    if ( ! it->pos().isValid() ) continue;
                    const double d = it->pos().dist( h.pos );
                    if ( d < min_dist
                         && d < it->posCount() * 1.2 + it->distFromSelf() * 0.06 )
                    {
                        min_dist = d;
                        target = &*it;
                        // The iterator is kept only when the best match so far came from the
                        // unknown list, so a later closer same-side match cancels the move.
                        from_unknown = ( cont == &M_unknown_players ? it : M_unknown_players.end() );
                    }
                }
            }

            if ( target
                 && from_unknown != M_unknown_players.end() )
            {
                // A matched unknown player is moved into the same-side list before it is given the
                // heard side and number.
                same.splice( same.end(), M_unknown_players, from_unknown );
            }
        }

        if ( ! target )
        {
            // With no match at all, a new player object is appended to the same-side list.
            same.emplace_back();
            target = &same.back();
        }

        target->updateByHear( side, unum, false, h.pos, h.body, h.stamina );
    }
}

// Copies the current self, ball and player state into M_intercept_world and recomputes the
// intercept table from it. It then passes it the intercept cycles heard this cycle for both teams.
void
WorldModel::updateInterceptTable()
{
    InterceptWorld & w = M_intercept_world;
    w.time = M_time;
    w.game_mode = M_game_mode.type();
    w.our_side = M_our_side;
    w.last_kicker_side = M_last_kicker_side;

    w.self.unum = M_self.unum();
    w.self.goalie = M_self.goalie();
    w.self.pos_valid = M_self.posValid();
    w.self.kickable = M_self.isKickable();
    w.self.pos = M_self.pos();
    w.self.vel = M_self.vel();
    w.self.body = M_self.body().degree();
    // w stores pointers to the player type and the four sorted lists rather than their contents.
    // These lists are what updatePlayerContainers last filled.
    w.self.type = &M_self.playerType();
    w.self.stamina = M_self.staminaModel();

    w.ball.pos_valid = M_ball.posValid();
    w.ball.pos = M_ball.pos();
    w.ball.vel = M_ball.vel();
    w.ball.pos_count = M_ball.posCount();
    w.ball.seen_pos_count = M_ball.seenPosCount();
    w.ball.dist_from_self = M_ball.distFromSelf();

    w.exist_kickable_teammate = M_exist_kickable_teammate;
    w.exist_kickable_opponent = M_exist_kickable_opponent;

    w.teammates_from_self = &M_teammates_from_self;
    w.opponents_from_self = &M_opponents_from_self;
    w.teammates_from_ball = &M_teammates_from_ball;
    w.opponents_from_ball = &M_opponents_from_ball;

    M_intercept_table->update( w );

    const AudioMemory & audio = *M_audio_memory;
    // Heard cycles are handed over only after update(), so they reach the table after it was
    // recomputed from w, and only when stamped with this cycle.
    if ( audio.ourInterceptTime() == M_time )
    {
        for ( const AudioMemory::InterceptInfo & i : audio.ourIntercept() )
        {
            M_intercept_table->hearTeammate( i.unum, i.cycle );
        }
    }
    if ( audio.oppInterceptTime() == M_time )
    {
        for ( const AudioMemory::InterceptInfo & i : audio.oppIntercept() )
        {
            M_intercept_table->hearOpponent( i.unum, i.cycle );
        }
    }
}

}  // namespace dova
