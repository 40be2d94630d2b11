// PredictState: the planner's picture of the game after some cooperative actions
#include "predict_state.h"

#include <dova/player/player_predicate.h>
#include <dova/player/world_model.h>

#include <iostream>

namespace {

constexpr int TEAM_SIZE = 11;

// Numbers 1 to TEAM_SIZE map to the player slots unum - 1, so this test guards every index into
// M_our_players.
bool
valid_unum( const int unum )
{
    return 1 <= unum && unum <= TEAM_SIZE;
}

//! the first teammate near the ball who counts, if nearer than the self
int
find_ball_holder( const dova::WorldModel & wm )
{
    // Teammates come in the world model's order from the ball; ghosts and players unseen for more
    // than 8 cycles are skipped, and the first one that counts decides alone. If the self is
    // farther from the ball than it, that teammate holds the ball, otherwise the loop stops.
    // Example: self 2 m from the ball, teammate 1 m away with posCount 3, and its number is
    // returned.
    for ( const dova::PlayerObject * t : wm.teammatesFromBall() )
    {
        if ( t->isGhost() || t->posCount() > 8 )
        {
            continue;
        }

        const dova::Vector2D & ball = wm.ball().pos();
        if ( wm.self().pos().distSquared( ball ) > t->pos().distSquared( ball ) )
        {
            return t->unum();
        }
        break;
    }
    // With no teammate that counts, or one no nearer than the self, the self is the holder even
    // when the ball is far away.
    return wm.self().unum();
}

}  // namespace

PredictState::PredictState( const dova::WorldModel & wm )
    : M_world( &wm ),
      M_spend_time( 0 ),
      M_ball_holder_unum( find_ball_holder( wm ) ),
      M_ball_pos( wm.ball().pos() ),
      M_ball_vel( wm.ball().vel() ),
      M_self_unum( wm.self().unum() ),
      M_our_offside_line_x( 0.0 ),
      M_our_offense_line_x( 0.0 )
{
    M_our_players.reserve( TEAM_SIZE );
    // Exactly eleven slots are filled in number order, so playerByUnum can index by unum - 1. The
    // self is always copied from wm.self(), and an unknown teammate gets an empty object rather
    // than a null pointer.
    for ( int unum = 1; unum <= TEAM_SIZE; ++unum )
    {
        PredictPlayerObject::ConstPtr p;
        if ( unum == M_self_unum )
        {
            p = std::make_shared< PredictPlayerObject >( wm.self() );
        }
        else if ( const dova::AbstractPlayerObject * t = wm.ourPlayer( unum ) )
        {
            p = std::make_shared< PredictPlayerObject >( *t );
        }
        else
        {
            p = std::make_shared< PredictPlayerObject >();
        }

        // The offense line starts at 0.0, so it never lies behind the halfway line. Example:
        // foremost valid player at x -5, so the line stays 0.0.
        if ( p->isValid()
             && p->pos().x > M_our_offense_line_x )
        {
            M_our_offense_line_x = p->pos().x;
        }
        M_our_players.push_back( std::move( p ) );
    }

    // This must run after M_ball_pos is set, since the line depends on the ball's x and on the
    // world model.
    updateOurOffsideLineX();
}

// Everything is copied from rhs, including the shared player pointers; only the time advances. The
// offside line is unchanged because the ball did not move.
PredictState::PredictState( const PredictState & rhs,
                            const unsigned long spend_time )
    : PredictState( rhs )
{
    M_spend_time = rhs.M_spend_time + spend_time;
}

// The offense line is left as in rhs. The offside line is recomputed because it depends on the
// ball's new x.
PredictState::PredictState( const PredictState & rhs,
                            const unsigned long spend_time,
                            const dova::Vector2D & ball_pos )
    : PredictState( rhs )
{
    M_spend_time = rhs.M_spend_time + spend_time;
    M_ball_pos = ball_pos;
    M_ball_vel = dova::Vector2D( 0.0, 0.0 );
    updateOurOffsideLineX();
}

PredictState::PredictState( const PredictState & rhs,
                            const unsigned long spend_time,
                            const int ball_holder_unum,
                            const dova::Vector2D & ball_pos )
    : PredictState( rhs )
{
    M_spend_time = rhs.M_spend_time + spend_time;
    M_ball_holder_unum = ball_holder_unum;
    M_ball_pos = ball_pos;
    M_ball_vel = dova::Vector2D( 0.0, 0.0 );

    // a number out of range has no slot: playerByUnum reports it
    if ( const PredictPlayerObject * old = rhs.playerByUnum( ball_holder_unum ) )
    {
        // The slots hold pointers to const objects, so the moved holder is a fresh copy. rhs and
        // every other state sharing the old object keep it unchanged, and the other ten slots stay
        // shared with rhs.
        auto holder = std::make_shared< PredictPlayerObject >( *old );
        holder->setPosition( ball_pos );
        M_our_players[ball_holder_unum - 1] = std::move( holder );
    }

    M_our_offense_line_x = std::max( ball_pos.x, rhs.M_our_offense_line_x );
    updateOurOffsideLineX();
}

void
PredictState::updateOurOffsideLineX()
{
    // The line is the smaller of the ball's x and the world model's defense line, not one drawn
    // from predicted players. Example: ball at x -10 and defense line -20 give -20.
    M_our_offside_line_x = std::min( M_ball_pos.x, M_world->ourDefenseLineX() );
}

const PredictPlayerObject *
PredictState::playerByUnum( const int unum ) const
{
    if ( ! valid_unum( unum ) )
    {
        constexpr int INVALID_UNUM_LINE = 140;
        std::cerr << "internal error: "
                  << "./src/chain_action/predict_state"
                  << ":" << INVALID_UNUM_LINE << ": "
                  << "invalid unum " << unum << std::endl;
        return nullptr;
    }
    return M_our_players[unum - 1].get();
}

const PredictPlayerObject &
PredictState::selfPlayer() const
{
    if ( ! valid_unum( M_self_unum ) )
    {
        constexpr int INVALID_SELF_UNUM_LINE = 127;
        std::cerr << "internal error: "
                  << "./src/chain_action/predict_state"
                  << ":" << INVALID_SELF_UNUM_LINE
                  << "invalid self unum " << M_self_unum << std::endl;
        // The fallback is the slot of number 1, so callers always get a reference, never null.
        return *M_our_players.front();
    }
    return *M_our_players[M_self_unum - 1];
}

PredictState::AbstractPlayerCont
PredictState::getPlayers( const dova::PlayerPredicate * predicate ) const
{
    AbstractPlayerCont result;
    if ( ! predicate )
    {
        return result;
    }

    // Ownership is taken right after the null test, so the predicate is deleted on every path that
    // follows. A null predicate returns empty with nothing to delete.
    const std::unique_ptr< const dova::PlayerPredicate > owned( predicate );
    for ( const PredictPlayerObject::ConstPtr & p : M_our_players )
    {
        if ( ( *owned )( *p ) )
        {
            result.push_back( p.get() );
        }
    }
    // Opponents are read from the world model as they are now; predicted states never move them,
    // so later states see the same opponents.
    for ( const dova::PlayerObject * p : M_world->opponentsFromSelf() )
    {
        if ( ( *owned )( *p ) )
        {
            result.push_back( p );
        }
    }
    return result;
}
