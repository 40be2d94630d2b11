// The world model: construction, set-up, the tables of types and cards, and queries.

#include <dova/player/world_model.h>
#include <dova/player/world_model_internal.h>

#include <dova/common/audio_memory.h>
#include <dova/common/player_type.h>
#include <dova/player/localization_default.h>
#include <dova/player/mark_table.h>
#include <dova/player/penalty_kick_state.h>

#include <cassert>
#include <cmath>
#include <iostream>

namespace dova {

using namespace world_model_internal;

/*-------------------------------------------------------------------*/

WorldModel::WorldModel()
    : M_localize( new LocalizationDefault() ),
      M_intercept_table( new InterceptTable() ),
      M_audio_memory( std::make_shared< AudioMemory >() ),
      M_penalty_kick_state( new PenaltyKickState() ),
      M_mark_table( nullptr ),
      M_our_side( 0 ),
      markWay( 0 ),
      M_time( -1, 0 ),
      M_sense_body_time( -1, 0 ),
      M_see_time( -1, 0 ),
      M_fullstate_time( 0, 0 ),
      M_setplay_start_time( 0, 0 ),
      M_setplay_count( 0 ),
      M_training_time( -1, 0 ),
      M_valid( true ),
      M_our_goalie_unum( -1 ),
      M_their_goalie_unum( -1 ),
      M_offside_line_x( 0.0 ),
      M_offside_line_count( 0 ),
      M_our_offense_line_x( 0.0 ),
      M_our_defense_line_x( 0.0 ),
      M_their_offense_line_x( 0.0 ),
      M_their_defense_line_x( 0.0 ),
      M_their_defense_line_count( 0 ),
      M_our_offense_player_line_x( 0.0 ),
      M_our_defense_player_line_x( 0.0 ),
      M_their_offense_player_line_x( 0.0 ),
      M_their_defense_player_line_x( 0.0 ),
      M_exist_kickable_teammate( false ),
      M_exist_kickable_opponent( false ),
      M_last_kicker_side( 0 ),
      M_view_area_cont( VIEW_AREA_SIZE, ViewArea() )
{
    // The mark table is built with a reference to this model, so it is created in the body, once
    // every member above is constructed. Until then it is null.
    M_mark_table.reset( new MarkTable( *this ) );
    M_mark_table->clear();

    // These checks run only in builds without NDEBUG. They confirm that the owned helpers exist
    // before anything uses them.
    assert( M_intercept_table && "M_intercept_table" );
    assert( M_penalty_kick_state && "M_penalty_kick_state" );
    assert( M_mark_table && "M_mark_table" );

    // Both player arrays have 12 slots and are indexed by uniform number directly, so slot 0 stays
    // null. The type and card arrays have 11 slots, indexed by unum - 1.
    M_our_player_array.fill( nullptr );
    M_their_player_array.fill( nullptr );
    M_teammate_types.fill( 0 );
    M_opponent_types.fill( 0 );
    M_teammate_card.fill( NO_CARD );
    M_opponent_card.fill( NO_CARD );
    // Every one of the 72 direction slots starts at 1000 cycles, so at start-up no direction
    // counts as recently seen.
    M_dir_count.fill( 1000 );

    // The reserved sizes cover one team, or both teams for the opponent lists, which may also hold
    // players of unknown side. This keeps the first updates from reallocating.
    M_teammates_from_self.reserve( 11 );
    M_opponents_from_self.reserve( 22 );
    M_teammates_from_ball.reserve( 11 );
    M_opponents_from_ball.reserve( 22 );
    M_all_players.reserve( 30 );
    M_our_players.reserve( 12 );
    M_their_players.reserve( 22 );
}

WorldModel::~WorldModel()
{
}

void
WorldModel::reportPrefix( std::ostream & os ) const
{
    // Prints the team name and the self's number, for prefixing messages.
    os << M_our_team_name << " : " << M_self.unum();
}

bool
WorldModel::init( const std::string & team_name,
                  const int our_side,
                  const int unum,
                  const bool goalie )
{
    // Both checks return false before any member is set, so a failed init leaves the model as it
    // was.
    if ( ! M_localize )
    {
        std::cerr << team_name << ' ' << unum << ':'
                  << " ***ERROR*** Failed to create localization object." << std::endl;
        return false;
    }

    if ( ! M_audio_memory )
    {
        std::cerr << team_name << ' ' << unum << ':'
                  << " ***ERROR*** No audio message holder." << std::endl;
        return false;
    }

    // a repeated reply for the same player must not throw away the types
    // and cards learnt meanwhile
    if ( M_our_side != 0
         && M_our_side == our_side
         && M_self.unum() == unum )
    {
        return true;
    }

    // Only a first call, or a call with a new side or number, gets this far. It resets the self,
    // both type tables and the self's type to 0.
    M_our_team_name = team_name;
    M_our_side = our_side;

    M_self.init( our_side, unum, goalie );

    // A non-goalie init leaves M_our_goalie_unum as it was, -1 from the constructor on a first
    // call.
    if ( goalie )
    {
        M_our_goalie_unum = unum;
    }

    // All 22 types go back to 0, the default type. The card tables are not touched.
    M_teammate_types.fill( 0 );
    M_opponent_types.fill( 0 );

    // The default type is rebuilt before the self is set to type 0, so the self takes the rebuilt
    // entry.
    PlayerTypeSet::instance().rebuildDefaultType();
    M_self.setPlayerType( 0 );
    return true;
}

void
WorldModel::setAudioMemory( std::shared_ptr< AudioMemory > memory )
{
    // A null pointer is ignored. The holder starts non-null from make_shared and is never cleared
    // here, so audioMemory() can dereference it.
    if ( memory )
    {
        M_audio_memory = std::move( memory );
    }
}

void
WorldModel::setPenaltyKicker( const int side,
                              const int unum )
{
    // The mirroring is recorded before the kicker changes. followSeeFrame compares it with the
    // state afterwards and turns the remembered world only if the mirroring changed.
    const bool mirrored = mirrorSee();
    M_penalty_kick_state->setKicker( side, unum );
    followSeeFrame( mirrored );
}

bool
WorldModel::parseMarkTable( const char * text )
{
    return M_mark_table->parse( text );
}

/*-------------------------------------------------------------------*/
// tables

int
WorldModel::teammatePlayerType( const int unum ) const
{
    // Numbers 1..11 map to indices 0..10, so unum 11 reads index 10. Other numbers give -1, as the
    // header states.
    return valid_unum( unum ) ? M_teammate_types[unum - 1] : -1;
}

int
WorldModel::opponentPlayerType( const int unum ) const
{
    return valid_unum( unum ) ? M_opponent_types[unum - 1] : -1;
}

Card
WorldModel::teammateCard( const int unum ) const
{
    return card_of( M_teammate_card, unum );
}

Card
WorldModel::opponentCard( const int unum ) const
{
    return card_of( M_opponent_card, unum );
}

const PlayerType &
WorldModel::ourPlayerType( const int unum ) const
{
    // Falls back first to type 0 and then to the entry for -1. An unknown teammate therefore gets
    // the default player type when it exists.
    const PlayerTypeSet & types = PlayerTypeSet::instance();
    if ( valid_unum( unum ) )
    {
        if ( const PlayerType * t = types.get( M_teammate_types[unum - 1] ) )
        {
            return *t;
        }
    }
    const PlayerType * t = types.get( 0 );
    return t ? *t : *types.get( -1 );
}

const PlayerType &
WorldModel::theirPlayerType( const int unum ) const
{
    const PlayerTypeSet & types = PlayerTypeSet::instance();
    if ( valid_unum( unum ) )
    {
        if ( const PlayerType * t = types.get( M_opponent_types[unum - 1] ) )
        {
            return *t;
        }
    }
    // Unlike ourPlayerType, an unknown opponent goes straight to the entry for -1, with no try of
    // type 0.
    return *types.get( -1 );
}

/*-------------------------------------------------------------------*/
// queries

const AbstractPlayerObject *
WorldModel::ourGoalie() const
{
    // Seen teammates are searched before the self. The self is returned only when no teammate is
    // marked goalie, and the abstract return type lets it stand in.
    for ( const PlayerObject & p : M_teammates )
    {
        if ( p.goalie() ) return &p;
    }
    if ( M_self.goalie() ) return &M_self;
    return nullptr;
}

const PlayerObject *
WorldModel::theirGoalie() const
{
    for ( const PlayerObject & p : M_opponents )
    {
        if ( p.goalie() ) return &p;
    }
    // Only the opponent list is searched. A goalie still among the unknown players is not found.
    return nullptr;
}

int
WorldModel::countPlayers( std::shared_ptr< const PlayerPredicate > predicate ) const
{
    // A null predicate counts nothing. Otherwise each player in M_all_players is tested once.
    if ( ! predicate ) return 0;
    int n = 0;
    for ( const AbstractPlayerObject * p : M_all_players )
    {
        if ( ( *predicate )( *p ) ) ++n;
    }
    return n;
}

int
WorldModel::countPlayers( const PlayerPredicate * predicate ) const
{
    // The shared_ptr takes ownership and deletes the predicate when this call ends. The caller
    // must pass a heap object and must not use or delete it afterwards.
    return countPlayers( std::shared_ptr< const PlayerPredicate >( predicate ) );
}

void
WorldModel::selectPlayers( std::shared_ptr< const PlayerPredicate > predicate,
                           AbstractPlayerCont & result ) const
{
    // Matches are appended. result is not cleared, so earlier contents stay in front.
    if ( ! predicate ) return;
    for ( const AbstractPlayerObject * p : M_all_players )
    {
        if ( ( *predicate )( *p ) ) result.push_back( p );
    }
}

void
WorldModel::selectPlayers( const PlayerPredicate * predicate,
                           AbstractPlayerCont & result ) const
{
    // Takes ownership as countPlayers does, so the predicate is deleted on return.
    selectPlayers( std::shared_ptr< const PlayerPredicate >( predicate ), result );
}

WorldModel::AbstractPlayerCont
WorldModel::selectPlayers( std::shared_ptr< const PlayerPredicate > predicate ) const
{
    AbstractPlayerCont result;
    selectPlayers( std::move( predicate ), result );
    return result;
}

WorldModel::AbstractPlayerCont
WorldModel::selectPlayers( const PlayerPredicate * predicate ) const
{
    return selectPlayers( std::shared_ptr< const PlayerPredicate >( predicate ) );
}

const PlayerObject *
WorldModel::findNearestPlayer( const Vector2D & point,
                               const PlayerPtrCont & players,
                               const int count_thr,
                               double * dist )
{
    // The start value 40000 is 200 squared, so a player 200 or more away is never chosen. Players
    // with posCount above count_thr are skipped. On equal distances the first one in order is
    // kept.
    const PlayerObject * best = nullptr;
    double min_d2 = 40000.0;
    for ( const PlayerObject * p : players )
    {
        if ( p->posCount() > count_thr ) continue;
        const double d2 = p->pos().distSquared( point );
        if ( d2 < min_d2 )
        {
            min_d2 = d2;
            best = p;
        }
    }
    // dist is written only when a player was found. Otherwise the caller's value stays untouched
    // and the result is null.
    if ( best && dist )
    {
        *dist = std::sqrt( min_d2 );
    }
    return best;
}

}  // namespace dova
