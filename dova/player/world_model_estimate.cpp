// The world model's estimates: collisions, unknown numbers and the last kicker.

#include <dova/player/world_model.h>
#include <dova/player/world_model_internal.h>

#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include <algorithm>
#include <cmath>

namespace dova {

using namespace world_model_internal;

void
WorldModel::updateCollision()
{
    // Nothing to do without a valid ball position and velocity, a valid self state, and a ball
    // velocity that was not observed this cycle (velCount 0).
    if ( ! M_ball.posValid()
         || ! M_ball.velValid()
         || M_ball.velCount() == 0
         || ! M_self.posValid()
         || ! M_self.velValid() )
    {
        return;
    }

    const ServerParam & SP = ServerParam::instance();
    const PlayerType & ptype = M_self.playerType();

    // A collision with a player or post, or a none flag, ends here unless the ball flag is also
    // set.
    if ( M_self.noneCollided()
         || M_self.playerCollided()
         || M_self.postCollided() )
    {
        if ( ! M_self.ballCollided() ) return;
    }

    // True when the body sense set any collision flag, so the flags decide. Only when none is set
    // does the distance test below judge.
    const bool reported = ( M_self.noneCollided()
                            || M_self.ballCollided()
                            || M_self.playerCollided()
                            || M_self.postCollided() );

    bool collided = M_self.ballCollided();
    if ( ! reported )
    {
        const double d = M_ball.pos().dist( M_self.pos() );
        // A collision without a specific flag counts as with the ball when the centres are within
        // both sizes plus 0.1. For example, sizes 0.3 and 0.085 give a limit of 0.485.
        if ( M_self.collided() )
        {
            collided = ( d < ptype.playerSize() + SP.ballSize() + 0.1 );
        }
        else
        {
            // With no collision reported at all, the self must be nearly still and the ball must
            // overlap by at least 0.2. With realSpeedMax 1.05 and decay 0.4, the speed must stay
            // below 0.0462.
            collided = ( M_self.vel().length() < ptype.realSpeedMax() * ptype.playerDecay() * 0.11
                         && d < ptype.playerSize() + SP.ballSize() - 0.2 );
        }
    }

    if ( ! collided )
    {
        return;
    }

    debugLog.addText( Logger::WORLD, "%s (updateCollision) collided with the ball", FILE_TAG );

    // The ball was seen this cycle, so its position stays. Only its velocity is reversed and
    // scaled by 0.1. The velocity count grows only for a collision that was guessed, not reported.
    if ( M_ball.posCount() == 0 )
    {
        M_ball.updateByCollision( M_ball.pos(), M_ball.posCount(),
                                  M_ball.rpos(), M_ball.rposCount(),
                                  M_ball.vel() * -0.1,
                                  M_ball.velCount() + ( reported ? 0 : 1 ) );
        return;
    }

    // Ball and self are pushed apart along their joining line to distance r from their midpoint.
    // Ball (0.2,0) and self (0,0) give mid (0.1,0) and r 0.1925, so the ball goes to (0.2925,0).
    const Vector2D mid = ( M_ball.pos() + M_self.pos() ) * 0.5;
    const double r = ( SP.ballSize() + ptype.playerSize() ) * 0.5;

    Vector2D ball_pos = M_ball.pos();
    const Vector2D ball_rel = M_ball.pos() - mid;
    // When the centres coincide there is no direction to push along, so the ball keeps its
    // position and this avoids dividing by zero.
    if ( ball_rel.length() >= 1.0e-6 )
    {
        ball_pos = mid + ball_rel * ( r / ball_rel.length() );
    }
    const Vector2D shift = ball_pos - M_ball.pos();
    // The relative position moves by the same shift, but only when it is valid.
    const Vector2D rpos = ( M_ball.rpos().isValid() ? M_ball.rpos() + shift : M_ball.rpos() );

    M_ball.updateByCollision( ball_pos, M_ball.posCount() + 1,
                              rpos, M_ball.rposCount() + 1,
                              M_ball.vel() * -0.1, M_ball.velCount() + 1 );

    // The self moves only when its position was not seen this cycle. Its error grows by the
    // distance moved in both axes.
    if ( M_self.posCount() > 0 )
    {
        const Vector2D self_rel = M_self.pos() - mid;
        if ( self_rel.length() >= 1.0e-6 )
        {
            const Vector2D self_pos = mid + self_rel * ( r / self_rel.length() );
            const double len = self_pos.dist( M_self.pos() );
            M_self.updateByCollision( self_pos, M_self.posError() + Vector2D( len, len ) );
        }
    }
}

void
WorldModel::estimateUnknownUnum()
{
    // the lists decide: the sorted vectors are rebuilt only afterwards
    auto fill = [&]( PlayerCont & cont,
                     const int self_unum,
                     const int goalie_unum,
                     const int side,
                     PlayerCont * unknown )
    {
        // Indexed by uniform number, so slot 0 is unused. The self's number is marked used first.
        std::array< bool, 12 > used;
        used.fill( false );
        if ( valid_unum( self_unum ) ) used[self_unum] = true;

        // When several players lack a number, the last one scanned wins. An entry from the unknown
        // list, scanned after, takes precedence over one from cont.
        PlayerObject * unnumbered = nullptr;
        bool unnumbered_unknown_side = false;
        for ( PlayerObject & p : cont )
        {
            if ( valid_unum( p.unum() ) )
                used[p.unum()] = true;
            else
                unnumbered = &p;
        }
        if ( unknown )
        {
            for ( PlayerObject & p : *unknown )
            {
                if ( valid_unum( p.unum() ) )
                    used[p.unum()] = true;
                else
                {
                    unnumbered = &p;
                    unnumbered_unknown_side = true;
                }
            }
        }

        int missing = -1;
        int n_missing = 0;
        for ( int u = 1; u <= 11; ++u )
        {
            if ( ! used[u] )
            {
                missing = u;
                ++n_missing;
            }
        }

        // A number is given only when exactly one of 1..11 is free and some player lacks one.
        // Otherwise nothing changes.
        if ( n_missing != 1 || ! unnumbered )
        {
            return;
        }

        // The player becomes the team's goalie when the free number equals the known goalie
        // number.
        unnumbered->setTeam( side, missing, missing == goalie_unum );
        if ( unnumbered_unknown_side && unknown )
        {
            for ( PlayerCont::iterator it = unknown->begin(); it != unknown->end(); ++it )
            {
                if ( &*it == unnumbered )
                {
                    // splice moves the list node itself, so its address stays valid for pointers
                    // already taken to it.
                    cont.splice( cont.end(), *unknown, it );
                    break;
                }
            }
        }
    };

    // Ten teammates plus the self make a full team. Returning here also skips the opponent
    // estimate.
    if ( M_teammates.size() != 10 )
    {
        return;
    }
    fill( M_teammates, M_self.unum(), M_our_goalie_unum, M_our_side, nullptr );

    // The unknown players count toward the opponents only when together they make exactly 11.
    if ( M_opponents.size() + M_unknown_players.size() == 11 )
    {
        fill( M_opponents, -1, M_their_goalie_unum, theirSide(), &M_unknown_players );
    }
}

void
WorldModel::updateLastKicker()
{
    const ServerParam & SP = ServerParam::instance();

    // Outside play on, the side of the set play decides. Before kick-off their side is never
    // chosen, and any other mode gives 0.
    if ( M_game_mode.type() != GameMode::PlayOn )
    {
        if ( M_game_mode.isOurSetPlay( M_our_side ) )
        {
            M_last_kicker_side = M_our_side;
        }
        else if ( M_game_mode.type() != GameMode::BeforeKickOff
                  && M_game_mode.isOurSetPlay( theirSide() ) )
        {
            M_last_kicker_side = theirSide();
        }
        else
        {
            M_last_kicker_side = 0;
        }
        return;
    }

    // The self's own kick settles it at once.
    if ( M_self.kicked() )
    {
        M_last_kicker_side = M_our_side;
        return;
    }

    // Candidates lie within twice the maximum ball speed of the ball: 6.0 if that speed were 3.0.
    // Teammates are collected before opponents.
    const double kick_range = SP.ballSpeedMax() * 2.0;
    std::vector< const PlayerObject * > candidates;
    for ( const PlayerPtrCont * cont : { &M_teammates_from_ball, &M_opponents_from_ball } )
    {
        for ( const PlayerObject * p : *cont )
        {
            // A player qualifies if it kicked or has a tackle count of 0, meaning a tackle this
            // cycle.
            if ( ( p->kicked() || p->tackleCount() == 0 )
                 && p->distFromBall() < kick_range )
            {
                candidates.push_back( p );
            }
        }
    }

    const BallObject::State * prev = M_ball.historyState( 0 );
    bool changed = false;
    if ( prev )
    {
        const Vector2D & p = prev->vel;
        const Vector2D & v = M_ball.vel();
        const double p_len = p.length();
        const double v_len = v.length();
        const double p_dir = ( p_len > 0.0 ? p.angle().degree() : 0.0 );
        const double v_dir = ( v_len > 0.0 ? v.angle().degree() : 0.0 );
        const double angle = std::fabs( AngleDeg::normalize( v_dir - p_dir ) );
        // The ball counts as touched if it sped up by over 0.1, fell below half its decayed
        // previous speed, or turned more than 20 degrees at a previous speed above 0.5. For
        // example, 2.0 with decay 0.94 gives a limit of 0.94.
        changed = ( v_len > p_len + 0.1
                    || v_len < p_len * SP.ballDecay() * 0.5
                    || ( p_len > 0.5 && angle > 20.0 ) );
    }

    // With no visible change, only one of our candidates sets our side. Otherwise the last value
    // stays.
    if ( ! changed )
    {
        for ( const PlayerObject * p : candidates )
        {
            if ( p->side() == M_our_side )
            {
                M_last_kicker_side = M_our_side;
                break;
            }
        }
        return;
    }

    if ( ! candidates.empty() )
    {
        if ( candidates.size() == 1 )
        {
            // Any player not on their side, including one of unknown side, counts as ours.
            M_last_kicker_side = ( candidates.front()->side() == theirSide()
                                       ? theirSide()
                                       : M_our_side );
            return;
        }

        bool ours = false, others = false;
        for ( const PlayerObject * p : candidates )
        {
            if ( p->side() == M_our_side )
                ours = true;
            else
                others = true;
        }
        // Candidates of both sides leave it undecided (0).
        M_last_kicker_side = ( ours && others ? 0
                               : ours         ? M_our_side
                                              : theirSide() );
        return;
    }

    // Without the previous ball position there is nothing more to test, so the value stays.
    if ( ! prev || ! prev->pos.isValid() )
    {
        return;
    }

    const Vector2D & b = prev->pos;
    bool our_mark = false, their_mark = false;
    const AbstractPlayerObject * nearest = nullptr;
    double d1 = 1000.0, d2 = 1000.0;
    // Finds the nearest and second nearest players to the previous ball position, and notes which
    // sides had someone within the maximum ball speed.
    for ( const AbstractPlayerObject * p : M_all_players )
    {
        if ( p->isSelf() || ! p->pos().isValid() ) continue;
        const double d = p->pos().dist( b );
        if ( d < SP.ballSpeedMax() )
        {
            if ( p->side() == theirSide() )
                their_mark = true;
            else
                our_mark = true;
        }
        if ( d < d1 )
        {
            d2 = d1;
            d1 = d;
            nearest = p;
        }
        else if ( d < d2 )
        {
            d2 = d;
        }
    }

    // The nearest player decides only when it is within the maximum ball speed and at least 3.0
    // closer than the next one.
    if ( nearest
         && d1 < SP.ballSpeedMax()
         && d1 < d2 - 3.0 )
    {
        const PlayerType * t = nearest->playerTypePtr();
        if ( ! t ) t = PlayerTypeSet::instance().get( -1 );
        // Reach is the tackle distance while tackling, else the kickable area plus one decayed
        // step of top speed. The larger of the two is used.
        const double tackle_reach = ( nearest->isTackling() ? SP.tackleDist() : 0.0 );
        const double decay = t->playerDecay();
        const double kick_reach = t->kickableArea() + t->realSpeedMax() * decay * decay;
        if ( d1 < std::max( tackle_reach, kick_reach ) )
        {
            M_last_kicker_side = ( nearest->side() == theirSide() ? theirSide() : M_our_side );
            return;
        }
    }

    // With both sides near and no decisive player, it becomes 0. Otherwise the earlier value
    // stays.
    if ( our_mark && their_mark )
    {
        M_last_kicker_side = 0;
    }
}

}  // namespace dova
