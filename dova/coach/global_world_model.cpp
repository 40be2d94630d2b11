// GlobalWorldModel: the coach's and the trainer's model of the game
#include <dova/coach/global_world_model.h>

#include <dova/coach/global_visual_sensor.h>
#include <dova/common/audio_memory.h>
#include <dova/common/logger.h>
#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <stdexcept>

// the reports name this file by its path in the source tree
#define WORLD_FILE "dova/coach/global_world_model.cpp"

namespace dova {

namespace {

bool
valid_unum( const int unum )
{
    // Only 1 to 11 can index the per-player arrays, which use unum - 1.
    return 1 <= unum && unum <= 11;
}

// The type lists are sized by the numbers of a player_param message. A real
// server announces 18 types with a pt_max of 1 to 3; these bounds, far above
// that, keep an absurd message from costing gigabytes or minutes.
constexpr int MAX_TYPE_IDS = 1000;
constexpr int MAX_COPIES_PER_TYPE = 100;

int
type_id_count()
{
    // A negative count gives no type ids and a count of 5000 gives 1000, so every list sized from
    // it stays bounded.
    return std::clamp( PlayerParam::instance().playerTypes(), 0, MAX_TYPE_IDS );
}

}  // namespace

// Both teams start with type 0 for every player and no cards; the freeform allowance comes from
// ServerParam as it stands now and is refreshed by setServerParam.
GlobalWorldModel::GlobalWorldModel()
    : M_client_version( 0 ),
      M_time( -1, 0 ),
      M_see_time( -1, 0 ),
      M_our_side( 0 ),
      M_training_time( -1, 0 ),
      M_ball_pos( 0.0, 0.0 ),
      M_ball_vel( 0.0, 0.0 ),
      M_player_type_analyzer( *this ),
      M_substitute_count_left( 0 ),
      M_substitute_count_right( 0 ),
      M_player_type_used_count_left( 1, 11 ),
      M_player_type_used_count_right( 1, 11 ),
      M_last_playon_start( 0 ),
      M_freeform_allowed_count( ServerParam::instance().sayCoachCntMax() ),
      M_freeform_send_count( 0 )
{
    std::fill( M_player_type_left, M_player_type_left + 11, 0 );
    std::fill( M_player_type_right, M_player_type_right + 11, 0 );
    std::fill( M_yellow_card_left, M_yellow_card_left + 11, false );
    std::fill( M_yellow_card_right, M_yellow_card_right + 11, false );
    std::fill( M_red_card_left, M_red_card_left + 11, false );
    std::fill( M_red_card_right, M_red_card_right + 11, false );
}

void
GlobalWorldModel::init( const int our_side, const int client_version )
{
    // Until a side of 1 or -1 is set, canSubstitute accepts everything and teammate and opponent
    // treat us as the right team.
    M_our_side = our_side;
    M_client_version = client_version;
}

void
GlobalWorldModel::setAudioMemory( std::shared_ptr<const AudioMemory> memory )
{
    // The model shares ownership of the memory; a null pointer is allowed and only turns off the
    // teammate recovery update.
    M_audio_memory = std::move( memory );
}

void
GlobalWorldModel::setServerParam()
{
    // The allowance is overwritten, so anything updateGameMode added before this call is dropped.
    M_freeform_allowed_count = ServerParam::instance().sayCoachCntMax();
}

void
GlobalWorldModel::setPlayerParam()
{
    const PlayerParam & param = PlayerParam::instance();

    // a later player_param message replaces the list, it does not add to it
    M_available_player_types.clear();
    // With ptMax 3 and 18 types, and the default type not reusable, the list holds three 0s and
    // three of each id 1 to 17: 54 entries.
    const int copies = std::clamp( param.ptMax(), 0, MAX_COPIES_PER_TYPE );
    // When the default type may be used many times it is left out of the list; canSubstitute
    // accepts type 0 in that case before consulting any count.
    if ( ! param.allowMultDefaultType() )
    {
        M_available_player_types.insert( M_available_player_types.end(), copies, 0 );
    }
    for ( int id = 1; id < type_id_count(); ++id )
    {
        M_available_player_types.insert( M_available_player_types.end(), copies, id );
    }

    // the counts must cover every type before the first change arrives
    recountUsedTypes( 1 );
    recountUsedTypes( -1 );
}

void
GlobalWorldModel::updateAfterSeeGlobal( const CoachVisualSensor & sensor, const GameTime & current )
{
    // From cycle 100, stopped 0, the accepted next times are cycle 101, stopped 1, or cycle 100,
    // stopped 0 after a stopped run such as cycle 100, stopped 5; anything else only prints a
    // warning and the update goes on.
    const long last_cycle = M_see_time.cycle();
    const long last_stopped = M_see_time.stopped();
    if ( ! ( last_cycle == current.cycle() - 1 || last_stopped == current.stopped() - 1
             || ( last_cycle == current.cycle() && last_stopped > 0 && current.stopped() == 0 ) ) )
    {
        std::cerr << WORLD_FILE << ' ' << __LINE__ << " missed cycles? last updated time = " << M_see_time
                  << " current = " << current << std::endl;
    }

    // The time moves even for a repeated message, but a second message for the same time leaves
    // ball and players as they were.
    M_time = current;
    if ( M_see_time == current )
    {
        return;
    }
    M_see_time = current;

    if ( ! sensor.teamNameLeft().empty() )
    {
        M_team_name_left = sensor.teamNameLeft();
    }
    if ( ! sensor.teamNameRight().empty() )
    {
        M_team_name_right = sensor.teamNameRight();
    }

    M_ball_pos = sensor.ballPos();
    M_ball_vel = sensor.ballVel();

    // updatePlayers runs first because updatePlayerType sets the type of each entry that
    // updatePlayers leaves in M_players.
    updatePlayers( sensor );
    updatePlayerType();
}

void
GlobalWorldModel::updatePlayers( const CoachVisualSensor & sensor )
{
    // splice moves the stored node itself, so a merged player keeps its counts, type, recovery and
    // card, while a new one starts from the sighting.
    std::list<CoachPlayerObject> new_players;
    for ( const CoachPlayerObject & seen : sensor.players() )
    {
        const auto it = std::find_if( M_players.begin(), M_players.end(), [&seen]( const CoachPlayerObject & p )
                                      { return p.side() == seen.side() && p.unum() == seen.unum(); } );
        if ( it != M_players.end() )
        {
            it->update( seen );
            new_players.splice( new_players.end(), M_players, it );
        }
        else
        {
            // A side and number listed twice in one message are found only once, because the first
            // match was spliced out; the second copy is added as its own entry without history.
            new_players.push_back( seen );
        }
    }
    // players not in this message are forgotten with their history
    M_players.swap( new_players );

    // These vectors point into list nodes, which do not move, so the pointers stay valid until the
    // next updatePlayers; any side other than 1 goes to the right list.
    M_players_left.clear();
    M_players_right.clear();
    for ( const CoachPlayerObject & p : M_players )
    {
        if ( p.side() == 1 )
        {
            M_players_left.push_back( &p );
        }
        else
        {
            M_players_right.push_back( &p );
        }
    }
}

void
GlobalWorldModel::recountUsedTypes( const int side )
{
    // Any side other than 1 selects the right team's arrays.
    const int * types = ( side == 1 ? M_player_type_left : M_player_type_right );
    std::vector<int> & used = ( side == 1 ? M_player_type_used_count_left : M_player_type_used_count_right );
    // Left types of nine 0s and two 3s give used[0] = 9 and used[3] = 2; an id of -1 or one past
    // the clamped range is not counted.
    used.assign( type_id_count(), 0 );
    for ( int i = 0; i < 11; ++i )
    {
        if ( types[i] != -1 && 0 <= types[i] && types[i] < static_cast<int>( used.size() ) )
        {
            ++used[types[i]];
        }
    }
}

void
GlobalWorldModel::updatePlayerType()
{
    // The analyzer runs before its ids are read, so the loop below sees this cycle's result.
    M_player_type_analyzer.update();

    int * their_types = ( M_our_side == 1 ? M_player_type_right : M_player_type_left );
    for ( int unum = 1; unum <= 11; ++unum )
    {
        const int id = M_player_type_analyzer.playerTypeId( unum );
        // A result of -1 keeps the type known before for that number.
        if ( id != -1 )
        {
            their_types[unum - 1] = id;
        }
    }
    // With our side at 1 this rebuilds the right team's counts and with -1 the left team's,
    // matching the array just written.
    recountUsedTypes( M_our_side == -1 ? 1 : -1 );

    for ( CoachPlayerObject & p : M_players )
    {
        // Checked first so that playerTypeId, which reports bad input on the error stream, is
        // never called for an entry with an unknown side or number; those get type -1.
        if ( ( p.side() == 1 || p.side() == -1 ) && valid_unum( p.unum() ) )
        {
            p.setPlayerType( playerTypeId( p.side(), p.unum() ) );
        }
        else
        {
            p.setPlayerType( -1 );
        }
    }
}

void
GlobalWorldModel::updateJustBeforeDecision( const GameTime & current )
{
    M_time = current;
    // The time is set before the stamina update, which compares it with the time of the heard
    // recovery reports.
    updateTeammateStamina();
}

void
GlobalWorldModel::updateTeammateStamina()
{
    const ServerParam & SP = ServerParam::instance();

    // Before kick-off within halfTime * nrNormalHalfs * 10 cycles every player's recovery returns
    // to the initial value and heard reports are ignored.
    if ( M_time.cycle() < static_cast<long>( SP.halfTime() ) * SP.nrNormalHalfs() * 10
         && M_game_mode.type() == GameMode::BeforeKickOff )
    {
        for ( CoachPlayerObject & p : M_players )
        {
            p.setRecovery( SP.recoverInit() );
        }
        return;
    }

    // Only reports heard at exactly the current time are applied, so reports from an earlier time
    // are not applied again.
    if ( ! M_audio_memory || M_audio_memory->recoveryTime() != M_time )
    {
        return;
    }

    for ( const AudioMemory::Recovery & r : M_audio_memory->recovery() )
    {
        if ( ! valid_unum( r.sender ) )
        {
            continue;
        }
        // With recoverInit 1.0, recoverMin 0.5 and a rate of 0.4 this gives 0.5 * 0.4 + 0.5 = 0.7;
        // a rate of 0 gives the minimum and 1 the initial value.
        const double recovery = ( SP.recoverInit() - SP.recoverMin() ) * r.rate + SP.recoverMin();
        debugLog.addText( Logger::WORLD,
                          WORLD_FILE ":(updateTeammateStamina) sender=%d recovery=%.3f",
                          r.sender,
                          recovery );
        // A sender not in the last see message has no entry and is skipped.
        CoachPlayerObject * p = findPlayer( M_our_side, r.sender );
        if ( p )
        {
            p->setRecovery( recovery );
        }
    }
}

void
GlobalWorldModel::updateGameMode( const GameMode & mode, const GameTime & current )
{
    // The previous mode is compared before it is replaced, so the start is recorded only on the
    // change into PlayOn, not on every PlayOn message.
    if ( M_game_mode.type() != GameMode::PlayOn && mode.type() == GameMode::PlayOn )
    {
        M_last_playon_start = current.cycle();
    }

    M_time = current;
    M_game_mode = mode;

    const ServerParam & SP = ServerParam::instance();
    const GameMode::Type t = mode.type();
    // The positive checks keep the modulo from dividing by zero; with halfTime 300 and
    // nrNormalHalfs 2, allowance is added at cycles 6000, 12000 and so on, unless the mode is one
    // of those listed.
    if ( t != GameMode::BeforeKickOff && t != GameMode::TimeOver && t != GameMode::AfterGoal
         && t != GameMode::OffSide && t != GameMode::BackPass && t != GameMode::FreeKickFault
         && t != GameMode::CatchFault && current.cycle() > 0 && SP.halfTime() > 0 && SP.nrNormalHalfs() > 0
         && current.cycle() % ( static_cast<long>( SP.halfTime() ) * SP.nrNormalHalfs() * 10 ) == 0 )
    {
        std::cerr << ourTeamName() << " coach: " << current << " new freeform allowed" << std::endl;
        M_freeform_allowed_count += SP.sayCoachCntMax();
    }
}

void
GlobalWorldModel::setTeamName( const int side, const std::string & name )
{
    if ( side != 1 && side != -1 )
    {
        std::cerr << WORLD_FILE << ":" << __LINE__ << " *** ERROR *** Invalid side = " << side << std::endl;
        return;
    }
    // An empty name is reported but still stored.
    if ( name.empty() )
    {
        std::cerr << WORLD_FILE << ":" << __LINE__ << " *** ERROR *** Empty team name " << std::endl;
    }
    ( side == 1 ? M_team_name_left : M_team_name_right ) = name;
}

CoachPlayerObject *
GlobalWorldModel::findPlayer( const int side, const int unum )
{
    // A linear search of the last seen players; the result points into the list and is null when
    // that player was not in the last message.
    for ( CoachPlayerObject & p : M_players )
    {
        if ( p.side() == side && p.unum() == unum )
        {
            return &p;
        }
    }
    return nullptr;
}

void
GlobalWorldModel::changePlayerType( const int side, const int unum, const int type )
{
    if ( side == 0 )
    {
        std::cerr << WORLD_FILE << ":" << __LINE__ << " ***ERROR*** Illegal side = " << side << std::endl;
        return;
    }
    if ( ! valid_unum( unum ) )
    {
        std::cerr << WORLD_FILE << ":" << __LINE__ << " ***ERROR*** Illegal unum " << unum << std::endl;
        return;
    }
    // A type of -1 passes the check and marks the type as unknown.
    if ( type != -1 && ( type < 0 || PlayerParam::instance().playerTypes() <= type ) )
    {
        std::cerr << WORLD_FILE << ":" << __LINE__ << " ***ERROR*** Illegal player type id " << type << std::endl;
        return;
    }

    if ( side == 1 )
    {
        M_player_type_left[unum - 1] = type;
        // Changes made at cycle 0 or earlier do not count as substitutions.
        if ( M_time.cycle() > 0 )
        {
            ++M_substitute_count_left;
        }
    }
    else
    {
        M_player_type_right[unum - 1] = type;
        if ( M_time.cycle() > 0 )
        {
            ++M_substitute_count_right;
        }
    }
    recountUsedTypes( side == 1 ? 1 : -1 );

    // a new player comes on
    if ( CoachPlayerObject * p = findPlayer( side, unum ) )
    {
        // The entry is reset only when the player was in the last see message.
        p->setCard( NO_CARD );
        p->setRecovery( ServerParam::instance().recoverInit() );
    }

    if ( side == M_our_side )
    {
        // One copy of the type is taken from our list; a type not in it, such as 0 when it was
        // left out, removes nothing.
        const auto it = std::find( M_available_player_types.begin(), M_available_player_types.end(), type );
        if ( it != M_available_player_types.end() )
        {
            debugLog.addText( Logger::WORLD, WORLD_FILE ": erase available player type %d", type );
            M_available_player_types.erase( it );
        }
        return;
    }

    if ( type == -1 )
    {
        // An opponent whose type became unknown has the analyzer start over for that number.
        M_player_type_analyzer.reset( unum );
    }
}

void
GlobalWorldModel::setYellowCard( const int side, const int unum )
{
    if ( ! valid_unum( unum ) )
    {
        std::cerr << ourTeamName() << " coach:"
                  << " ***ERROR*** (GlobalWorldModel::setYellowCard) "
                  << " Illegal uniform number" << unum << std::endl;
        return;
    }
    // The seen entry is marked before the side is checked; the arrays record the card even for a
    // player not currently seen.
    if ( CoachPlayerObject * p = findPlayer( side, unum ) )
    {
        p->setCard( YELLOW );
    }
    if ( side == 1 )
    {
        M_yellow_card_left[unum - 1] = true;
    }
    else if ( side == -1 )
    {
        M_yellow_card_right[unum - 1] = true;
    }
    else
    {
        std::cerr << ourTeamName() << " coach:"
                  << " ***ERROR*** (GlobalWorldModel::setYellowCard) "
                  << " Illegal side" << std::endl;
    }
}

void
GlobalWorldModel::setRedCard( const int side, const int unum )
{
    if ( ! valid_unum( unum ) )
    {
        std::cerr << ourTeamName() << " coach:"
                  << " ***ERROR*** (GlobalWorldModel::setRedCard) "
                  << " Illegal uniform number" << unum << std::endl;
        return;
    }
    if ( CoachPlayerObject * p = findPlayer( side, unum ) )
    {
        p->setCard( RED );
    }
    if ( side == 1 )
    {
        M_red_card_left[unum - 1] = true;
    }
    else if ( side == -1 )
    {
        M_red_card_right[unum - 1] = true;
    }
    else
    {
        std::cerr << ourTeamName() << " coach:"
                  << " ***ERROR*** (GlobalWorldModel::setRedCard) "
                  << " Illegal side" << std::endl;
    }
}

const CoachPlayerObject *
GlobalWorldModel::teammate( const int unum ) const
{
    // Searches only the players of the last message, so a teammate out of it gives null.
    const std::vector<const CoachPlayerObject *> & players = ( M_our_side == 1 ? M_players_left : M_players_right );
    for ( const CoachPlayerObject * p : players )
    {
        if ( p->unum() == unum )
        {
            return p;
        }
    }
    return nullptr;
}

const CoachPlayerObject *
GlobalWorldModel::opponent( const int unum ) const
{
    const std::vector<const CoachPlayerObject *> & players = ( M_our_side == 1 ? M_players_right : M_players_left );
    for ( const CoachPlayerObject * p : players )
    {
        if ( p->unum() == unum )
        {
            return p;
        }
    }
    return nullptr;
}

int
GlobalWorldModel::playerTypeId( const int side, const int unum ) const
{
    if ( side == 0 )
    {
        std::cerr << "***ERROR*** (GlobalWorldModel::playerTypeId) "
                  << "invalid side = " << side << std::endl;
        return -1;
    }
    if ( ! valid_unum( unum ) )
    {
        std::cerr << "***ERROR*** (GlobalWorldModel::playerTypeId) "
                  << "invalid unum = " << unum << std::endl;
        return -1;
    }
    // Reads the model's arrays, not the seen entries, so the answer also holds for a player not in
    // the last message.
    return side == 1 ? M_player_type_left[unum - 1] : M_player_type_right[unum - 1];
}

bool
GlobalWorldModel::isYellowCarded( const int side, const int unum ) const
{
    if ( side == 0 )
    {
        std::cerr << "***ERROR*** (GlobalWorldModel::isYellowCarded) "
                  << "invalid side = " << side << std::endl;
        return false;
    }
    if ( ! valid_unum( unum ) )
    {
        std::cerr << "***ERROR*** (GlobalWorldModel::isYellowCarded) "
                  << "invalid unum = " << unum << std::endl;
        return false;
    }
    // The card arrays keep a card for players outside the last message as well.
    return side == 1 ? M_yellow_card_left[unum - 1] : M_yellow_card_right[unum - 1];
}

bool
GlobalWorldModel::isRedCarded( const int side, const int unum ) const
{
    if ( side == 0 )
    {
        std::cerr << "***ERROR*** (GlobalWorldModel::isRedCarded) "
                  << "invalid side = " << side << std::endl;
        return false;
    }
    if ( ! valid_unum( unum ) )
    {
        std::cerr << "***ERROR*** (GlobalWorldModel::isRedCarded) "
                  << "invalid unum = " << unum << std::endl;
        return false;
    }
    return side == 1 ? M_red_card_left[unum - 1] : M_red_card_right[unum - 1];
}

bool
GlobalWorldModel::canSubstitute( const int unum, const int type ) const
{
    // With no side set, every substitution is accepted without checks.
    if ( M_our_side == 0 )
    {
        return true;
    }

    const PlayerParam & param = PlayerParam::instance();

    if ( ! valid_unum( unum ) )
    {
        std::cerr << ourTeamName() << " coach:"
                  << " ***WARNING*** (GlobalWorldModel::canSubstitute)"
                  << " illegal uniform number " << unum << std::endl;
        debugLog.addText( Logger::WORLD, WORLD_FILE ": (canSubstitute) illegal uniform number %d", unum );
        return false;
    }
    if ( type < 0 || param.playerTypes() <= type )
    {
        std::cerr << ourTeamName() << " coach:"
                  << " ***WARNING*** (GlobalWorldModel::canSubstitute)"
                  << " illegal player type id " << type << std::endl;
        debugLog.addText( Logger::WORLD, WORLD_FILE ": (canSubstitute) illegal player type id %d", type );
        return false;
    }

    const int substitute_count = ( M_our_side == 1 ? M_substitute_count_left : M_substitute_count_right );
    // Before cycle 1 the substitution limit does not apply, matching changePlayerType, which does
    // not count changes made then.
    if ( M_time.cycle() > 0 && substitute_count >= param.subsMax() )
    {
        std::cerr << ourTeamName() << " coach:"
                  << " over the substitution max." << std::endl;
        debugLog.addText( Logger::WORLD, WORLD_FILE ": (canSubstitute) over the substitution max" );
        return false;
    }

    // The default type skips the per-type limit when it may be used many times.
    if ( type == 0 && param.allowMultDefaultType() )
    {
        debugLog.addText( Logger::WORLD, WORLD_FILE ": (canSubstitute) allow multiple default type" );
        return true;
    }

    const std::vector<int> & used = ( M_our_side == 1 ? M_player_type_used_count_left : M_player_type_used_count_right );
    try
    {
        // at throws when the type is past the end of the counts, for example a type of 1200 when
        // playerTypes is 2000 but type_id_count clamps the counts to 1000.
        const int count = used.at( type );
        if ( count >= param.ptMax() )
        {
            std::cerr << ourTeamName() << " coach:"
                      << " over the ptMax. type=" << type << " used_count=" << count << std::endl;
            debugLog.addText( Logger::WORLD,
                              WORLD_FILE ": (canSubstitute) over the ptMax. type=%d used_count=%d",
                              type,
                              count );
            return false;
        }
    }
    catch ( const std::out_of_range & e )
    {
        std::cerr << ourTeamName() << " coach: "
                  << " used_count range over " << e.what() << std::endl;
        debugLog.addText( Logger::WORLD, WORLD_FILE ": (canSubstitute) used_count range over. type=%d", type );
        return false;
    }

    debugLog.addText( Logger::WORLD, WORLD_FILE ": (canSubstitute) ok. unum=%d type=%d", unum, type );
    return true;
}

bool
GlobalWorldModel::canSendFreeform() const
{
    // A negative allowance means no limit; with an allowance of 1 and one message sent, sending is
    // refused.
    if ( M_freeform_allowed_count >= 0 && M_freeform_send_count >= M_freeform_allowed_count )
    {
        return false;
    }

    // Outside PlayOn there is no waiting period.
    if ( M_game_mode.type() != GameMode::PlayOn )
    {
        return true;
    }

    const ServerParam & SP = ServerParam::instance();
    const long wait_period = SP.freeformWaitPeriod();
    // With a wait period of 20 and a send period of 5, sending is allowed 21 to 24 cycles after
    // play on starts, refused from 25 to 39 and allowed again from 40 to 44.
    const long d = M_time.cycle() - M_last_playon_start;
    if ( d <= wait_period )
    {
        return false;
    }
    // without a wait period there are no send windows
    if ( wait_period <= 0 )
    {
        return true;
    }
    return d % wait_period < SP.freeformSendPeriod();
}

GlobalWorldModel::BallStatus
GlobalWorldModel::ballStatus() const
{
    struct Box {
        double left, right, top, bottom;
        bool contains( const Vector2D & p ) const { return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom; }
    };

    // built once, from the parameters of the first call
    static FirstUseValue<std::array<Box, 3>> s_boxes;
    const std::array<Box, 3> & boxes = s_boxes.get( []
                                                    {
        const ServerParam & SP = ServerParam::instance();
        // With a ball size of 0.085, box 0 spans x from -55.025 to -52.585, so a ball at (-53.0,
        // 0) counts as BALL_GOAL_LEFT if its y is within half the goal width plus 0.06.
        const double half_goal = SP.goalWidth() * 0.5 + 0.06;
        const double ball = SP.ballSize();
        return std::array<Box, 3>{ {
            { -52.5 - 2.44 - ball, -52.5 - ball, -half_goal, half_goal },
            { 52.5 + ball, 52.5 + 2.44 + ball, -half_goal, half_goal },
            { -52.5 - ball * 0.5, 52.5 + ball * 0.5, -34.0 - ball * 0.5, 34.0 + ball * 0.5 },
        } }; } );

    // The goal boxes are tested before the field box, and a ball in none of the three is out of
    // field.
    if ( boxes[0].contains( M_ball_pos ) )
    {
        return BALL_GOAL_LEFT;
    }
    if ( boxes[1].contains( M_ball_pos ) )
    {
        return BALL_GOAL_RIGHT;
    }
    if ( boxes[2].contains( M_ball_pos ) )
    {
        return BALL_IN_FIELD;
    }
    return BALL_OUT_OF_FIELD;
}

bool
GlobalWorldModel::existKickablePlayer() const
{
    for ( const CoachPlayerObject & p : M_players )
    {
        // The type comes from the model's arrays; an unknown type gives a null pointer and falls
        // back to the server's default kickable area.
        const PlayerType * type = PlayerTypeSet::instance().get( playerTypeId( p.side(), p.unum() ) );
        const double kickable_area = ( type ? type->kickableArea() : ServerParam::instance().kickableArea() );
        if ( p.pos().dist( M_ball_pos ) < kickable_area )
        {
            return true;
        }
    }
    return false;
}

const CoachPlayerObject *
GlobalWorldModel::getPlayerNearestTo( const Vector2D & point ) const
{
    const CoachPlayerObject * nearest = nullptr;
    // Only players within a squared distance of 200000 count; with no players the result is null.
    double min_dist2 = 200000.0;
    for ( const CoachPlayerObject & p : M_players )
    {
        const double d2 = p.pos().distSquared( point );
        // The strict comparison keeps the first player found when two are equally near.
        if ( d2 < min_dist2 )
        {
            min_dist2 = d2;
            nearest = &p;
        }
    }
    return nearest;
}

std::ostream &
GlobalWorldModel::print( std::ostream & os ) const
{
    os << "coach world " << M_time << '\n'
       << "Ball: (" << M_ball_pos.x << ", " << M_ball_pos.y << ") (" << M_ball_vel.x << ", " << M_ball_vel.y << ")\n";
    for ( const CoachPlayerObject & p : M_players )
    {
        p.print( os ) << '\n';
    }
    return os << std::flush;
}

}  // namespace dova
