// The world model's update from the referee: play modes, cards and player types.

#include <dova/player/world_model.h>
#include <dova/player/world_model_internal.h>

#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/player/penalty_kick_state.h>

#include <iostream>

namespace dova {

using namespace world_model_internal;

// Records a new play mode and decides whether a new set play starts. A penalty mode also updates
// the penalty state between querying mirrorSee() and calling followSeeFrame() with its result.
// PlayOn is stored without touching the set-play clock.
void
WorldModel::updateGameMode( const GameMode & game_mode,
                            const GameTime & current )
{
    if ( game_mode.isPenaltyKickMode() )
    {
        M_game_mode = game_mode;
        const bool mirrored = mirrorSee();
        M_penalty_kick_state->update( game_mode, M_our_side, current );
        followSeeFrame( mirrored );
        return;
    }

    if ( game_mode.type() == GameMode::PlayOn )
    {
        M_game_mode = game_mode;
        return;
    }

    bool new_setplay = true;
    // Repeating the same mode starts a new set play only for FreeKick. A free kick that follows an
    // offside, foul, back pass, fault or indirect free kick continues the earlier set play and
    // keeps its start time.
    if ( game_mode.type() == M_game_mode.type() )
    {
        new_setplay = ( game_mode.type() == GameMode::FreeKick );
    }
    else if ( game_mode.type() == GameMode::FreeKick )
    {
        switch ( M_game_mode.type() )
        {
        case GameMode::OffSide:
        case GameMode::FoulCharge:
        case GameMode::FoulPush:
        case GameMode::BackPass:
        case GameMode::FreeKickFault:
        case GameMode::CatchFault:
        case GameMode::IndirectFreeKick:
            new_setplay = false;
            break;
        default:
            break;
        }
    }

    if ( new_setplay )
    {
        M_setplay_start_time = current;
        M_setplay_count = 0;
    }

    M_game_mode = game_mode;
}

// Stores a card for player 1 to 11 of the given side, mirroring it onto self when it is our own
// number. An unknown opposing side (0) falls to the error branch.
void
WorldModel::setCard( const int side,
                     const int unum,
                     const Card card )
{
    if ( ! valid_unum( unum ) )
    {
        reportPrefix( std::cerr );
        std::cerr << " ***ERROR*** (WorldModel::setCard) "
                  << " Illegal uniform number" << unum << std::endl;
        return;
    }

    if ( side == M_our_side )
    {
        M_teammate_card[unum - 1] = card;
        if ( unum == M_self.unum() )
        {
            M_self.setCard( card );
        }
        debugLog.addText( Logger::WORLD, "%s (setCard) teammate %d, card %d",
                          FILE_TAG, unum, static_cast< int >( card ) );
    }
    else if ( side == theirSide() && side != 0 )
    {
        M_opponent_card[unum - 1] = card;
        debugLog.addText( Logger::WORLD, "%s (setCard) opponent %d, card %d",
                          FILE_TAG, unum, static_cast< int >( card ) );
    }
    else
    {
        reportPrefix( std::cerr );
        std::cerr << " ***ERROR*** (WorldModel::setCard) "
                  << " Illegal side" << std::endl;
    }
}

// Records a teammate's type and clears that teammate's card on every call, even for an unchanged
// type. Self takes the type only when PlayerTypeSet knows the id.
void
WorldModel::setTeammatePlayerType( const int unum,
                                   const int type )
{
    if ( ! valid_unum( unum ) )
    {
        reportPrefix( std::cerr );
        std::cerr << " ***ERROR*** WorldModel:: setTeammatePlayerType "
                  << " Illegal uniform number" << unum << std::endl;
        return;
    }

    M_teammate_types[unum - 1] = type;
    M_teammate_card[unum - 1] = NO_CARD;

    if ( unum == M_self.unum() )
    {
        if ( PlayerTypeSet::instance().get( type ) )
        {
            M_self.setPlayerType( type );
        }
        else
        {
            reportPrefix( std::cerr );
            std::cerr << "WorldModel: Illega player type id??"
                      << " player type param not found, id = " << type << std::endl;
        }
    }
}

void
WorldModel::setOpponentPlayerType( const int unum,
                                   const int type )
{
    if ( ! valid_unum( unum ) )
    {
        reportPrefix( std::cerr );
        std::cerr << " ***ERROR*** WorldModel:: setOpponentPlayerType "
                  << " Illegal uniform number" << unum << std::endl;
        return;
    }

    // A card is cleared only when a previously known type (not -1) changes; the first assignment
    // keeps it.
    if ( M_opponent_types[unum - 1] != -1
         && M_opponent_types[unum - 1] != type )
    {
        M_opponent_card[unum - 1] = NO_CARD;
    }
    M_opponent_types[unum - 1] = type;
}

// Players without a number from 1 to 11 get type 0 as teammates and -1 as opponents; unknown
// players always get -1.
void
WorldModel::updatePlayerType()
{
    for ( PlayerObject & p : M_teammates )
    {
        p.setPlayerType( valid_unum( p.unum() ) ? M_teammate_types[p.unum() - 1] : 0 );
    }
    for ( PlayerObject & p : M_opponents )
    {
        p.setPlayerType( valid_unum( p.unum() ) ? M_opponent_types[p.unum() - 1] : -1 );
    }
    for ( PlayerObject & p : M_unknown_players )
    {
        p.setPlayerType( -1 );
    }
}

// Players without a number from 1 to 11, and unknown players, keep whatever card they had.
void
WorldModel::updatePlayerCard()
{
    for ( PlayerObject & p : M_teammates )
    {
        if ( valid_unum( p.unum() ) ) p.setCard( M_teammate_card[p.unum() - 1] );
    }
    for ( PlayerObject & p : M_opponents )
    {
        if ( valid_unum( p.unum() ) ) p.setCard( M_opponent_card[p.unum() - 1] );
    }
}

}  // namespace dova
