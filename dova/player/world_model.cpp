#include <dova/player/world_model.h>

#include <dova/common/audio_memory.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/localization_default.h>
#include <dova/player/mark_table.h>
#include <dova/player/object_table.h>
#include <dova/player/penalty_kick_state.h>
#include <dova/player/visual_sensor.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

namespace dova {

namespace {

const char * const FILE_TAG = "dova/player/world_model.cpp";

inline bool
valid_unum( const int unum )
{
    return 1 <= unum && unum <= 11;
}

inline Card
card_of( const std::array< Card, 11 > & cards,
         const int unum )
{
    return valid_unum( unum ) ? cards[unum - 1] : NO_CARD;
}

inline int
dir_index( const double & deg )
{
    // truncation toward zero, as the sectors are defined
    return static_cast< int >( ( deg - 0.5 + 180.0 ) / WorldModel::DIR_STEP );
}

// goalie first, then the freshest
inline bool
goalie_first( const PlayerObject * a,
              const PlayerObject * b )
{
    if ( a->goalie() != b->goalie() )
    {
        return a->goalie();
    }
    return a->posCount() < b->posCount();
}

inline bool
from_self_less( const PlayerObject * a,
                const PlayerObject * b )
{
    return a->distFromSelf() < b->distFromSelf();
}

inline bool
from_ball_less( const PlayerObject * a,
                const PlayerObject * b )
{
    return a->distFromBall() < b->distFromBall();
}

// true when t lies to the left of (before, turning positive) target
inline bool
is_left_of( const double & t,
            const double & target )
{
    const double diff = target - t;
    return ( 0.0 < diff && diff < 180.0 ) || diff < -180.0;
}

}  // namespace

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
    M_mark_table.reset( new MarkTable( *this ) );
    M_mark_table->clear();

    assert( M_intercept_table && "M_intercept_table" );
    assert( M_penalty_kick_state && "M_penalty_kick_state" );
    assert( M_mark_table && "M_mark_table" );

    M_our_player_array.fill( nullptr );
    M_their_player_array.fill( nullptr );
    M_teammate_types.fill( 0 );
    M_opponent_types.fill( 0 );
    M_teammate_card.fill( NO_CARD );
    M_opponent_card.fill( NO_CARD );
    M_dir_count.fill( 1000 );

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
    os << M_our_team_name << " : " << M_self.unum();
}

bool
WorldModel::init( const std::string & team_name,
                  const int our_side,
                  const int unum,
                  const bool goalie )
{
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

    M_our_team_name = team_name;
    M_our_side = our_side;

    M_self.init( our_side, unum, goalie );

    if ( goalie )
    {
        M_our_goalie_unum = unum;
    }

    M_teammate_types.fill( 0 );
    M_opponent_types.fill( 0 );

    PlayerTypeSet::instance().rebuildDefaultType();
    M_self.setPlayerType( 0 );
    return true;
}

void
WorldModel::setAudioMemory( std::shared_ptr< AudioMemory > memory )
{
    if ( memory )
    {
        M_audio_memory = std::move( memory );
    }
}

void
WorldModel::setPenaltyKicker( const int side,
                              const int unum )
{
    M_penalty_kick_state->setKicker( side, unum );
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
    return *types.get( -1 );
}

/*-------------------------------------------------------------------*/
// update entry points

void
WorldModel::updateInternal( const ActionEffector & act,
                            const GameTime & current )
{
    if ( M_time == current )
    {
        reportPrefix( std::cerr );
        std::cerr << current << "internal update called twice ??" << std::endl;
        return;
    }

    M_time = current;

    M_self.update( act, current );
    M_ball.update( act, M_game_mode );

    M_teammates_from_self.clear();
    M_opponents_from_self.clear();
    M_teammates_from_ball.clear();
    M_opponents_from_ball.clear();
    M_all_players.clear();
    M_our_players.clear();
    M_their_players.clear();
    M_our_player_array.fill( nullptr );
    M_their_player_array.fill( nullptr );

    if ( M_game_mode.type() == GameMode::BeforeKickOff
         || ( M_game_mode.type() == GameMode::AfterGoal
              && current.stopped() <= 20 ) )
    {
        M_teammates.clear();
        M_opponents.clear();
        M_unknown_players.clear();
    }

    const int thr = PlayerObject::posCountThr();
    for ( PlayerCont * cont : { &M_teammates, &M_opponents, &M_unknown_players } )
    {
        for ( PlayerObject & p : *cont )
        {
            p.updateCounts();
        }
        cont->remove_if( [thr]( const PlayerObject & p )
                         { return p.posCount() >= thr; } );
    }

    for ( int & c : M_dir_count )
    {
        c = std::min( c + 1, 10 );
    }

    M_view_area_cont.pop_back();
    M_view_area_cont.push_front( ViewArea( -1.0, Vector2D::INVALID, AngleDeg( 0.0 ), current ) );
    M_view_grid_map.incrementAll();
}

void
WorldModel::updateAfterSense( const SenseBodySensor & sense,
                              const ActionEffector & act,
                              const GameTime & current )
{
    if ( M_sense_body_time == current )
    {
        reportPrefix( std::cerr );
        std::cerr << current << " world.updateAfterSense: called twice" << std::endl;
        debugLog.addText( Logger::WORLD, "world.updateAfterSense: called twice" );
        return;
    }

    M_sense_body_time = sense.time();
    debugLog.addText( Logger::WORLD, "*************** updateAfterSense ***************" );

    if ( sense.time() == current )
    {
        M_self.updateAfterSense( sense, act, current );
        M_localize->updateBySenseBody( sense );
    }

    if ( valid_unum( M_self.unum() ) )
    {
        M_teammate_card[M_self.unum() - 1] = sense.card();
    }

    if ( M_time != current )
    {
        debugLog.addText( Logger::WORLD, "%s (updateAfterSense) internal update", FILE_TAG );
        updateInternal( act, current );
    }
}

void
WorldModel::updateAfterSee( const VisualSensor & see,
                            const SenseBodySensor & sense,
                            const ActionEffector & act,
                            const GameTime & current )
{
    if ( M_time != current )
    {
        updateInternal( act, current );
    }

    if ( M_see_time == current )
    {
        reportPrefix( std::cerr );
        std::cerr << current << " (updateAfterSee) : called twice " << std::endl;
        return;
    }

    M_see_time = current;
    debugLog.addText( Logger::WORLD, "*************** updateAfterSee *****************" );

    if ( M_fullstate_time == current )
    {
        const ViewArea varea( ViewWidth::viewAngle( M_self.viewWidth() ),
                              M_self.pos(), M_self.face(), current );
        M_view_area_cont.front() = varea;
        updateDirCount( varea );
        return;
    }

    if ( M_their_team_name.empty()
         && ! see.theirTeamName().empty() )
    {
        M_their_team_name = see.theirTeamName();
    }

    updateSelfBySee( see, sense, current );
    updateBallBySee( see, act, current );
    updatePlayersBySee( see );

    if ( M_self.posCount() > 10
         || M_self.viewQuality() != ViewQuality::HIGH )
    {
        return;
    }

    const ViewArea varea( ViewWidth::viewAngle( M_self.viewWidth() ),
                          M_self.pos(), M_self.face(), current );
    M_view_area_cont.front() = varea;
    checkGhost( varea );
    updateDirCount( varea );
    M_view_grid_map.update( current, varea );
}

void
WorldModel::updatePlayersByFullstate( const FullstateSensor::PlayerCont & records,
                                      const bool ours,
                                      const ActionEffector & act,
                                      const Vector2D & ball_pos )
{
    PlayerCont & cont = ( ours ? M_teammates : M_opponents );

    for ( const FullstateSensor::PlayerRecord & p : records )
    {
        if ( ! valid_unum( p.unum ) )
        {
            debugLog.addText( Logger::WORLD, "%s (updateAfterFullstate) illegal unum %d",
                              FILE_TAG, p.unum );
            std::cerr << ( ours
                               ? " (updateAfterFullstate) illegal teammate unum. "
                               : " (updateAfterFullstate) illegal opponent unum. " )
                      << p.unum << std::endl;
            continue;
        }

        if ( ours )
        {
            M_teammate_types[p.unum - 1] = p.type;
            M_teammate_card[p.unum - 1] = p.card;
            if ( p.unum == M_self.unum() )
            {
                M_self.updateByFullstate( p, act, M_time );
                continue;
            }
        }
        else
        {
            M_opponent_types[p.unum - 1] = p.type;
            M_opponent_card[p.unum - 1] = p.card;
        }

        PlayerCont::iterator it = std::find_if( cont.begin(), cont.end(),
                                                [&p]( const PlayerObject & o )
                                                {
                                                    return o.unum() == p.unum;
                                                } );
        if ( it == cont.end() )
        {
            cont.emplace_back();
            it = std::prev( cont.end() );
        }
        it->updateByFullstate( p, M_self.pos(), ball_pos );
        // the truth holds at once, also before the next decision
        it->setCard( p.card );
        it->setPlayerType( p.type );
    }
}

void
WorldModel::updateAfterFullstate( const FullstateSensor & fullstate,
                                  const ActionEffector & act,
                                  const GameTime & current )
{
    if ( M_time != current )
    {
        updateInternal( act, current );
    }

    if ( M_fullstate_time == current )
    {
        reportPrefix( std::cerr );
        std::cerr << current << " (updateAfterFullstate) called twice " << std::endl;
        return;
    }

    M_fullstate_time = current;
    debugLog.addText( Logger::WORLD, "*************** updateAfterFullstate ***************" );

    const bool left = ( M_our_side == 1 );
    M_unknown_players.clear();

    // the self first, so that the others are placed relative to its new position
    updatePlayersByFullstate( left ? fullstate.leftPlayers() : fullstate.rightPlayers(),
                              true, act, fullstate.ballPos() );
    updatePlayersByFullstate( left ? fullstate.rightPlayers() : fullstate.leftPlayers(),
                              false, act, fullstate.ballPos() );

    M_ball.updateByFullstate( fullstate.ballPos(), fullstate.ballVel(), M_self.pos() );
}

void
WorldModel::updateJustBeforeDecision( const ActionEffector & act,
                                      const GameTime & current )
{
    if ( M_time != current )
    {
        updateInternal( act, current );
    }

    if ( M_audio_memory->waitRequestTime() == current )
    {
        M_setplay_count = 0;
    }
    else
    {
        ++M_setplay_count;
    }

    updateBallByHear( act );
    updateTheirGoalieByHear();
    updatePlayerByHear();
    updateCollision();
    estimateUnknownUnum();

    updatePlayerCard();
    updatePlayerType();

    M_ball.updateSelfRelated( M_self );
    M_self.updateBallInfo( M_ball );

    updatePlayerContainers();

    if ( M_exist_kickable_opponent
         && ! M_self.isKickable() )
    {
        M_ball.setOpponentControlEffect();
        debugLog.addText( Logger::WORLD,
                          "%s (updateJustBeforeDecision) exist kickable opp. ball vel is set to 0.",
                          FILE_TAG );
    }

    updateOurOffenseLine();
    updateOurDefenseLine();
    updateTheirOffenseLine();
    updateTheirDefenseLine();
    updateOffsideLine();
    updatePlayerLines();

    updateLastKicker();

    updateInterceptTable();

    M_ball.pushHistory();

    M_self.updateKickableState( M_ball,
                                M_intercept_table->selfReachCycle(),
                                M_intercept_table->teammateReachCycle(),
                                M_intercept_table->opponentReachCycle() );
}

void
WorldModel::updateJustAfterDecision( const ActionEffector & act )
{
    if ( const PlayerChangeViewCommand * view = act.changeViewCommand() )
    {
        M_self.setViewMode( view->width(), view->quality() );
    }

    if ( act.pointtoCommand() )
    {
        M_self.setPointto( act.pointtoPos(), M_time );
    }

    if ( const PlayerAttentiontoCommand * att = act.attentiontoCommand() )
    {
        // the command keeps its target only in its text
        std::ostringstream os;
        att->print( os );
        const std::string text = os.str();

        char side[8];
        int unum = 0;
        if ( std::sscanf( text.c_str(), "(attentionto %7s %d)", side, &unum ) == 2 )
        {
            M_self.setAttentionto( ( std::strcmp( side, "our" ) == 0
                                         ? M_our_side
                                         : theirSide() ),
                                   unum );
        }
        else
        {
            M_self.setAttentionto( 0, 0 );
        }
    }
}

/*-------------------------------------------------------------------*/
// see

bool
WorldModel::mirrorSee() const
{
    const PenaltyKickState & pk = *M_penalty_kick_state;
    const bool right_side = ( M_our_side == -1 );
    const bool kicker = ( pk.kickerSide() == M_our_side
                          && pk.kickerUnum() == M_self.unum() );

    if ( pk.fieldSide() == 1 )
    {
        if ( kicker ) return true;
        if ( M_self.goalie() ) return false;
        return right_side;
    }
    if ( pk.fieldSide() == -1 )
    {
        if ( kicker ) return false;
        if ( M_self.goalie() ) return true;
        return right_side;
    }
    return right_side;
}

bool
WorldModel::updateSelfBySee( const VisualSensor & see,
                             const SenseBodySensor & sense,
                             const GameTime & current )
{
    const bool mirror = mirrorSee();

    double face = -360.0;
    double face_err = 0.0;
    if ( ! M_localize->estimateSelfFace( see, &face, &face_err ) )
    {
        return false;
    }

    const double raw_face = face;
    if ( mirror )
    {
        face = AngleDeg::normalize( face + 180.0 );
    }

    M_self.updateAngleBySee( face, std::min( face_err, 180.0 ), current );
    M_self.updateVelDirAfterSee( sense, current );

    Vector2D pos = Vector2D::INVALID;
    Vector2D pos_err( 0.0, 0.0 );
    if ( ! M_localize->localizeSelf( see, raw_face, face_err, &pos, &pos_err ) )
    {
        return false;
    }

    if ( mirror && pos.isValid() )
    {
        pos = -pos;
    }

    if ( pos.isValid() )
    {
        M_self.updatePosBySee( pos, pos_err, face, std::min( face_err, 180.0 ), current );
    }
    return true;
}

void
WorldModel::updateBallBySee( const VisualSensor & see,
                             const ActionEffector & act,
                             const GameTime & current )
{
    (void)current;
    if ( ! M_self.faceValid()
         || see.balls().empty() )
    {
        return;
    }

    const ServerParam & SP = ServerParam::instance();

    Vector2D rpos = Vector2D::INVALID;
    Vector2D rpos_err( 0.0, 0.0 );
    Vector2D rvel = Vector2D::INVALID;
    Vector2D rvel_err( 0.0, 0.0 );

    if ( ! M_localize->localizeBallRelative( see, M_self.face().degree(), M_self.faceError(),
                                             &rpos, &rpos_err, &rvel, &rvel_err )
         || ! rpos.isValid() )
    {
        return;
    }

    const double seen_dist = see.balls().front().dist;

    if ( ! M_self.posValid() )
    {
        if ( M_ball.rposCount() == 1
             && seen_dist > M_self.playerType().playerSize() + SP.ballSize() + 0.1
             && M_self.lastMove().isValid()
             && M_ball.rposPrev().isValid() )
        {
            const Vector2D vel = ( rpos - M_ball.rposPrev() + M_self.lastMove() ) * SP.ballDecay();
            const Vector2D vel_err = ( rpos_err + M_self.velError() ) * SP.ballDecay();
            M_ball.updateOnlyVel( vel, vel_err, 1 );
        }
        M_ball.updateOnlyRelativePos( rpos, rpos_err );
        return;
    }

    Vector2D pos = M_self.pos() + rpos;
    const Vector2D pos_err = M_self.posError() + rpos_err;
    Vector2D vel = Vector2D::INVALID;
    Vector2D vel_err( 0.0, 0.0 );
    int vel_count = 1000;

    if ( rvel.isValid()
         && M_self.velValid() )
    {
        vel = M_self.vel() + rvel;
        vel_err = rvel_err + M_self.velError();
        vel_count = 0;
    }

    switch ( M_game_mode.type() )
    {
    case GameMode::PlayOn:
    case GameMode::GoalKick:
    case GameMode::PenaltyTaken:
        break;
    case GameMode::KickOff:
        pos = Vector2D( 0.0, 0.0 );
        vel = Vector2D( 0.0, 0.0 );
        vel_count = 0;
        break;
    case GameMode::KickIn:
        if ( pos.y > 0.0 ) pos.y = SP.pitchHalfWidth();
        if ( pos.y < 0.0 ) pos.y = -SP.pitchHalfWidth();
        vel = Vector2D( 0.0, 0.0 );
        vel_count = 0;
        break;
    default:
        vel = Vector2D( 0.0, 0.0 );
        vel_count = 0;
        break;
    }

    if ( ! vel.isValid() )
    {
        estimateBallVelocity( see, act, rpos, rpos_err, vel, vel_err, vel_count );
    }

    if ( ! vel.isValid() )
    {
        M_ball.updatePos( pos, pos_err, M_self.posCount(), rpos, rpos_err );
    }
    else
    {
        M_ball.updateAll( pos, pos_err, M_self.posCount(), rpos, rpos_err,
                          vel, vel_err, vel_count );
    }
}

void
WorldModel::estimateBallVelocity( const VisualSensor & see,
                                  const ActionEffector & act,
                                  const Vector2D & rpos,
                                  const Vector2D & rpos_err,
                                  Vector2D & vel,
                                  Vector2D & vel_err,
                                  int & vel_count )
{
    if ( M_self.playerCollided()
         || M_self.postCollided()
         || see.balls().empty() )
    {
        return;
    }

    const ServerParam & SP = ServerParam::instance();
    const double seen_dist = see.balls().front().dist;
    const double decay = SP.ballDecay();

    if ( M_ball.rposCount() == 1 )
    {
        if ( seen_dist < 3.15
             && M_ball.rposPrev().isValid()
             && M_self.velValid()
             && M_self.lastMove().isValid() )
        {
            const Vector2D v = ( rpos - M_ball.rposPrev() + M_self.lastMove() ) * decay;
            if ( M_ball.seenVelCount() <= 2
                 && M_ball.rposPrev().length() > 1.5
                 && seen_dist > 1.5
                 && std::fabs( v.x - M_ball.vel().x ) < 0.1
                 && std::fabs( v.y - M_ball.vel().y ) < 0.1 )
            {
                // the current estimate is as good: keep it
                return;
            }
            vel = v;
            vel_err = ( rpos_err + M_self.velError() ) * decay;
            vel_count = 1;
        }
    }
    else if ( M_ball.rposCount() == 2 )
    {
        if ( seen_dist < 3.15
             && act.lastBodyCommandType() != PlayerCommand::KICK
             && M_ball.seenRelPos().isValid()
             && M_ball.seenRelPos().length() < 3.15
             && M_self.velValid()
             && M_self.lastMove( 0 ).isValid()
             && M_self.lastMove( 1 ).isValid() )
        {
            const Vector2D v = ( rpos - M_ball.seenRelPos()
                                 + M_self.lastMove( 0 ) + M_self.lastMove( 1 ) )
                               * ( decay * decay / ( 1.0 + decay ) );
            const double v_len = v.length();
            const double w = M_ball.vel().length();
            if ( v_len > w + 0.1
                 || v_len < ( 1.0 - 2.0 * SP.ballRand() ) * w - 0.1
                 || v.dist( M_ball.vel() ) > 2.0 * SP.ballRand() * w + 0.1 )
            {
                return;
            }
            vel = v;
            vel_err = ( rpos_err * 2.0 + M_self.velError() ) * decay;
            vel_count = 2;
        }
    }
}

void
WorldModel::updatePlayersBySee( const VisualSensor & see )
{
    if ( ! M_self.faceValid()
         || ! M_self.posValid() )
    {
        return;
    }

    PlayerCont new_teammates;
    PlayerCont new_opponents;
    PlayerCont new_unknown;

    const double face = M_self.face().degree();
    const double face_err = M_self.faceError();
    const int their_side = theirSide();

    Localization::LocalizedPlayer lp;

    for ( const VisualSensor::PlayerCont * cont : { &see.opponents(), &see.unknownOpponents() } )
    {
        for ( const VisualSensor::SeenPlayer & p : *cont )
        {
            lp = Localization::LocalizedPlayer();
            if ( ! M_localize->localizePlayer( p, face, face_err, M_self.pos(), M_self.vel(), &lp ) )
            {
                continue;
            }
            matchKnownSidePlayer( their_side, lp, p.dist, M_opponents, M_unknown_players, new_opponents );
        }
    }

    for ( const VisualSensor::PlayerCont * cont : { &see.teammates(), &see.unknownTeammates() } )
    {
        for ( const VisualSensor::SeenPlayer & p : *cont )
        {
            lp = Localization::LocalizedPlayer();
            if ( ! M_localize->localizePlayer( p, face, face_err, M_self.pos(), M_self.vel(), &lp ) )
            {
                continue;
            }
            matchKnownSidePlayer( M_our_side, lp, p.dist, M_teammates, M_unknown_players, new_teammates );
        }
    }

    for ( const VisualSensor::SeenPlayer & p : see.unknownPlayers() )
    {
        lp = Localization::LocalizedPlayer();
        if ( ! M_localize->localizePlayer( p, face, face_err, M_self.pos(), M_self.vel(), &lp ) )
        {
            continue;
        }
        matchUnknownSidePlayer( lp, p.dist, new_teammates, new_opponents, new_unknown );
    }

    M_teammates.splice( M_teammates.end(), new_teammates );
    M_opponents.splice( M_opponents.end(), new_opponents );
    M_unknown_players.splice( M_unknown_players.end(), new_unknown );

    // keep at most 10 teammates and 15 opponents, the freshest
    std::vector< PlayerObject * > order;
    order.reserve( 32 );

    std::size_t kept_teammates = 0;
    std::size_t kept_opponents = 0;
    const std::pair< PlayerCont *, std::size_t > limits[] = { { &M_teammates, 10 },
                                                              { &M_opponents, 15 } };
    for ( const auto & lim : limits )
    {
        order.clear();
        for ( PlayerObject & p : *lim.first ) order.push_back( &p );
        std::sort( order.begin(), order.end(), goalie_first );
        for ( std::size_t i = lim.second; i < order.size(); ++i )
        {
            order[i]->forget();
        }
        ( lim.first == &M_teammates ? kept_teammates : kept_opponents )
            = std::min( order.size(), lim.second );
    }

    M_unknown_players.sort( []( const PlayerObject & a,
                                const PlayerObject & b )
                            { return goalie_first( &a, &b ); } );
    while ( ! M_unknown_players.empty()
            && kept_teammates + kept_opponents + M_unknown_players.size() > 25
            && M_unknown_players.back().posCount() != 0 )
    {
        M_unknown_players.pop_back();
    }

    const int thr = PlayerObject::posCountThr();
    for ( PlayerCont * cont : { &M_teammates, &M_opponents } )
    {
        cont->remove_if( [thr]( const PlayerObject & p )
                         { return p.posCount() >= thr; } );
    }
}

void
WorldModel::matchKnownSidePlayer( const int side,
                                  const Localization::LocalizedPlayer & player,
                                  const double & seen_dist,
                                  PlayerCont & old_known,
                                  PlayerCont & old_unknown,
                                  PlayerCont & new_known )
{
    static const double speed_rate = ServerParam::instance().playerSpeedMax() * 1.1;

    const double dist_err = seen_dist_error_range( seen_dist, ServerParam::instance().quantizeStep() );

    if ( player.unum != -1 )
    {
        for ( PlayerCont::iterator it = old_known.begin(); it != old_known.end(); ++it )
        {
            if ( it->unum() == player.unum )
            {
                it->updateBySee( side, player );
                new_known.splice( new_known.end(), old_known, it );
                return;
            }
        }
    }

    double min_known = 100.0;
    PlayerCont::iterator known = old_known.end();
    for ( PlayerCont::iterator it = old_known.begin(); it != old_known.end(); ++it )
    {
        if ( it->unum() != -1
             && player.unum != -1
             && it->unum() != player.unum )
        {
            continue;
        }
        const double d = it->pos().dist( player.pos );
        const double tol = it->posCount() * speed_rate + 2.0 * dist_err + 2.0;
        if ( d <= tol && d < min_known )
        {
            min_known = d;
            known = it;
        }
    }

    double min_unknown = 100.0;
    PlayerCont::iterator unknown = old_unknown.end();
    for ( PlayerCont::iterator it = old_unknown.begin(); it != old_unknown.end(); ++it )
    {
        const double d = it->pos().dist( player.pos );
        const double tol = it->posCount() * speed_rate + 2.0 * dist_err + 2.0;
        if ( d <= tol && d < min_unknown )
        {
            min_unknown = d;
            unknown = it;
        }
    }

    if ( unknown != old_unknown.end()
         && min_unknown < min_known )
    {
        unknown->updateBySee( side, player );
        new_known.splice( new_known.end(), old_unknown, unknown );
    }
    else if ( known != old_known.end()
              && min_known < min_unknown )
    {
        known->updateBySee( side, player );
        new_known.splice( new_known.end(), old_known, known );
    }
    else
    {
        new_known.emplace_back( side, player );
    }
}

void
WorldModel::matchUnknownSidePlayer( const Localization::LocalizedPlayer & player,
                                    const double & seen_dist,
                                    PlayerCont & new_teammates,
                                    PlayerCont & new_opponents,
                                    PlayerCont & new_unknown )
{
    static const double speed_rate = ServerParam::instance().playerSpeedMax() * 1.1;

    const double dist_err = seen_dist_error_range( seen_dist, ServerParam::instance().quantizeStep() );
    const double base = ( seen_dist < 3.2 ? 0.2 : 2.0 ) + 2.0 * dist_err;

    auto nearest = [&]( PlayerCont & cont,
                        double * min_dist ) -> PlayerCont::iterator
    {
        *min_dist = 100.0;
        PlayerCont::iterator best = cont.end();
        for ( PlayerCont::iterator it = cont.begin(); it != cont.end(); ++it )
        {
            const double d = it->pos().dist( player.pos );
            if ( d <= base + it->posCount() * speed_rate
                 && d < *min_dist )
            {
                *min_dist = d;
                best = it;
            }
        }
        return best;
    };

    double dt = 100.0, d_o = 100.0, du = 100.0;
    const PlayerCont::iterator t = nearest( M_teammates, &dt );
    const PlayerCont::iterator o = nearest( M_opponents, &d_o );
    const PlayerCont::iterator u = nearest( M_unknown_players, &du );

    int choice = 0;  // 1 teammate, 2 opponent, 3 unknown
    if ( t != M_teammates.end() && dt < d_o && dt < du ) choice = 1;
    if ( o != M_opponents.end() && dt > 0.5 * d_o - 3.0 && d_o < du ) choice = 2;
    if ( u != M_unknown_players.end() && dt > 0.5 * du - 3.0 && d_o > du ) choice = 3;

    switch ( choice )
    {
    case 1:
        t->updateBySee( M_our_side, player );
        new_teammates.splice( new_teammates.end(), M_teammates, t );
        break;
    case 2:
        o->updateBySee( theirSide(), player );
        new_opponents.splice( new_opponents.end(), M_opponents, o );
        break;
    case 3:
        u->updateBySee( 0, player );
        new_unknown.splice( new_unknown.end(), M_unknown_players, u );
        break;
    default:
        new_unknown.emplace_back( 0, player );
        break;
    }
}

/*-------------------------------------------------------------------*/
// referee, cards and types

void
WorldModel::updateGameMode( const GameMode & game_mode,
                            const GameTime & current )
{
    if ( game_mode.isPenaltyKickMode() )
    {
        M_game_mode = game_mode;
        M_penalty_kick_state->update( game_mode, M_our_side, current );
        return;
    }

    if ( game_mode.type() == GameMode::PlayOn )
    {
        M_game_mode = game_mode;
        return;
    }

    bool new_setplay = true;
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

    if ( M_opponent_types[unum - 1] != -1
         && M_opponent_types[unum - 1] != type )
    {
        M_opponent_card[unum - 1] = NO_CARD;
    }
    M_opponent_types[unum - 1] = type;
}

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

/*-------------------------------------------------------------------*/
// hearing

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
    double min_score = 1000000.0;

    for ( const AudioMemory::Ball & b : audio.ball() )
    {
        const PlayerObject * sender = nullptr;
        for ( const PlayerObject & p : M_teammates )
        {
            if ( p.unum() == b.sender )
            {
                sender = &p;
                break;
            }
        }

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
            if ( b.vel.isValid() )
            {
                heard_vel = b.vel;
            }
        }
    }

    if ( heard_pos.isValid() )
    {
        M_ball.updateByHear( act, std::sqrt( min_score ), heard_pos, heard_vel );
    }
}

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

    if ( goalie
         && goalie->posCount() == 0
         && goalie->bodyCount() == 0 )
    {
        return;
    }

    Vector2D pos( 0.0, 0.0 );
    double body_x = 0.0, body_y = 0.0;
    for ( const AudioMemory::Goalie & g : audio.goalie() )
    {
        pos += g.pos;
        body_x += g.body.cos();
        body_y += g.body.sin();
    }
    const double n = static_cast< double >( audio.goalie().size() );
    pos /= n;
    const double body = AngleDeg::atan2Deg( body_y, body_x );

    if ( ! goalie )
    {
        const ServerParam & SP = ServerParam::instance();
        const double pen_x = SP.pitchHalfLength() - SP.penaltyAreaLength();
        double min_dist = 1000.0;
        for ( PlayerCont * cont : { &M_opponents, &M_unknown_players } )
        {
            for ( PlayerObject & p : *cont )
            {
                if ( cont == &M_opponents && p.unum() != -1 ) continue;
                if ( ! p.pos().isValid()
                     || p.pos().x < pen_x
                     || std::fabs( p.pos().y ) > SP.penaltyAreaHalfWidth() )
                {
                    continue;
                }
                const double d = p.pos().dist( pos );
                if ( d < min_dist
                     && d < p.posCount() * SP.playerSpeedMax() + p.distFromSelf() * 0.06 )
                {
                    min_dist = d;
                    goalie = &p;
                }
            }
        }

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
            M_opponents.emplace_back();
            goalie = &M_opponents.back();
        }
    }

    goalie->updateByHear( theirSide(), M_their_goalie_unum, true, pos, body, -1.0 );
}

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
                        from_unknown = ( cont == &M_unknown_players ? it : M_unknown_players.end() );
                    }
                }
            }

            if ( target
                 && from_unknown != M_unknown_players.end() )
            {
                same.splice( same.end(), M_unknown_players, from_unknown );
            }
        }

        if ( ! target )
        {
            same.emplace_back();
            target = &same.back();
        }

        target->updateByHear( side, unum, false, h.pos, h.body, h.stamina );
    }
}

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

/*-------------------------------------------------------------------*/
// collision, numbers and last kicker

void
WorldModel::updateCollision()
{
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

    if ( M_self.noneCollided()
         || M_self.playerCollided()
         || M_self.postCollided() )
    {
        if ( ! M_self.ballCollided() ) return;
    }

    const bool reported = ( M_self.noneCollided()
                            || M_self.ballCollided()
                            || M_self.playerCollided()
                            || M_self.postCollided() );

    bool collided = M_self.ballCollided();
    if ( ! reported )
    {
        const double d = M_ball.pos().dist( M_self.pos() );
        if ( M_self.collided() )
        {
            collided = ( d < ptype.playerSize() + SP.ballSize() + 0.1 );
        }
        else
        {
            collided = ( M_self.vel().length() < ptype.realSpeedMax() * ptype.playerDecay() * 0.11
                         && d < ptype.playerSize() + SP.ballSize() - 0.2 );
        }
    }

    if ( ! collided )
    {
        return;
    }

    debugLog.addText( Logger::WORLD, "%s (updateCollision) collided with the ball", FILE_TAG );

    if ( M_ball.posCount() == 0 )
    {
        M_ball.updateByCollision( M_ball.pos(), M_ball.posCount(),
                                  M_ball.rpos(), M_ball.rposCount(),
                                  M_ball.vel() * -0.1,
                                  M_ball.velCount() + ( reported ? 0 : 1 ) );
        return;
    }

    const Vector2D mid = ( M_ball.pos() + M_self.pos() ) * 0.5;
    const double r = ( SP.ballSize() + ptype.playerSize() ) * 0.5;

    Vector2D ball_pos = M_ball.pos();
    const Vector2D ball_rel = M_ball.pos() - mid;
    if ( ball_rel.length() >= 1.0e-6 )
    {
        ball_pos = mid + ball_rel * ( r / ball_rel.length() );
    }
    const Vector2D shift = ball_pos - M_ball.pos();
    const Vector2D rpos = ( M_ball.rpos().isValid() ? M_ball.rpos() + shift : M_ball.rpos() );

    M_ball.updateByCollision( ball_pos, M_ball.posCount() + 1,
                              rpos, M_ball.rposCount() + 1,
                              M_ball.vel() * -0.1, M_ball.velCount() + 1 );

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
        std::array< bool, 12 > used;
        used.fill( false );
        if ( valid_unum( self_unum ) ) used[self_unum] = true;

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

        if ( n_missing != 1 || ! unnumbered )
        {
            return;
        }

        unnumbered->setTeam( side, missing, missing == goalie_unum );
        if ( unnumbered_unknown_side && unknown )
        {
            for ( PlayerCont::iterator it = unknown->begin(); it != unknown->end(); ++it )
            {
                if ( &*it == unnumbered )
                {
                    cont.splice( cont.end(), *unknown, it );
                    break;
                }
            }
        }
    };

    if ( M_teammates.size() != 10 )
    {
        return;
    }
    fill( M_teammates, M_self.unum(), M_our_goalie_unum, M_our_side, nullptr );

    if ( M_opponents.size() + M_unknown_players.size() == 11 )
    {
        fill( M_opponents, -1, M_their_goalie_unum, theirSide(), &M_unknown_players );
    }
}

void
WorldModel::updateLastKicker()
{
    const ServerParam & SP = ServerParam::instance();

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

    if ( M_self.kicked() )
    {
        M_last_kicker_side = M_our_side;
        return;
    }

    const double kick_range = SP.ballSpeedMax() * 2.0;
    std::vector< const PlayerObject * > candidates;
    for ( const PlayerPtrCont * cont : { &M_teammates_from_ball, &M_opponents_from_ball } )
    {
        for ( const PlayerObject * p : *cont )
        {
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
        changed = ( v_len > p_len + 0.1
                    || v_len < p_len * SP.ballDecay() * 0.5
                    || ( p_len > 0.5 && angle > 20.0 ) );
    }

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
        M_last_kicker_side = ( ours && others ? 0
                               : ours         ? M_our_side
                                              : theirSide() );
        return;
    }

    if ( ! prev || ! prev->pos.isValid() )
    {
        return;
    }

    const Vector2D & b = prev->pos;
    bool our_mark = false, their_mark = false;
    const AbstractPlayerObject * nearest = nullptr;
    double d1 = 1000.0, d2 = 1000.0;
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

    if ( nearest
         && d1 < SP.ballSpeedMax()
         && d1 < d2 - 3.0 )
    {
        const PlayerType * t = nearest->playerTypePtr();
        if ( ! t ) t = PlayerTypeSet::instance().get( -1 );
        const double tackle_reach = ( nearest->isTackling() ? SP.tackleDist() : 0.0 );
        const double decay = t->playerDecay();
        const double kick_reach = t->kickableArea() + t->realSpeedMax() * decay * decay;
        if ( d1 < std::max( tackle_reach, kick_reach ) )
        {
            M_last_kicker_side = ( nearest->side() == theirSide() ? theirSide() : M_our_side );
            return;
        }
    }

    if ( our_mark && their_mark )
    {
        M_last_kicker_side = 0;
    }
}

/*-------------------------------------------------------------------*/
// containers and lines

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
        const double buf = std::min( p->distFromSelf() * 0.02, 0.25 )
                           + std::min( M_ball.distFromSelf() * 0.02, 0.25 );
        M_exist_kickable_opponent = p->isKickable( -buf );
        break;
    }
}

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
        if ( mean < x - 1.0 )
        {
            x = mean;
        }
    }

    M_our_defense_line_x = x;
}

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
    const double step = SP.playerSpeedMax() * ( M_ball.vel().x < -1.0 ? 0.8 : 0.25 );

    double first_x = 0.0, second_x = 0.0;
    int first_count = 1000, second_count = 1000;
    bool goalie_listed = false;

    for ( const PlayerObject * p : M_opponents_from_self )
    {
        if ( p->goalie() ) goalie_listed = true;

        double x = p->pos().x;
        if ( p->velCount() <= 1 && p->vel().x > 0.0 )
        {
            const PlayerType * t = p->playerTypePtr();
            if ( ! t ) t = PlayerTypeSet::instance().get( -1 );
            x += std::min( p->vel().x / t->playerDecay(), 0.8 );
        }
        else if ( p->bodyCount() <= 3
                  && std::fabs( p->body().degree() ) < 100.0 )
        {
            x -= std::min( p->posCount() - 1.5, 10.0 ) * step;
        }
        else
        {
            x -= std::min( static_cast< double >( p->posCount() ), 10.0 ) * step;
        }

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

void
WorldModel::updateOffsideLine()
{
    const ServerParam & SP = ServerParam::instance();
    const GameMode::Type type = M_game_mode.type();
    const bool ours = ( M_game_mode.side() == M_our_side );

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
        if ( mean > x + 1.0 )
        {
            x = mean;
            count = 30;
        }
    }

    M_offside_line_x = x;
    M_offside_line_count = count;
}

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

/*-------------------------------------------------------------------*/
// ghosts and view memory

void
WorldModel::checkGhost( const ViewArea & varea )
{
    const ServerParam & SP = ServerParam::instance();
    const double w = varea.width_;
    if ( w <= 0.0 || ! varea.origin_.isValid() )
    {
        return;
    }

    const double self_move = M_self.vel().length() / M_self.playerType().playerDecay() * 0.1;

    if ( M_ball.rposCount() > 0
         && M_ball.posValid() )
    {
        const double r = SP.visibleDistance()
                         - self_move
                         - M_ball.vel().length() / SP.ballDecay() * 0.05
                         - 0.12 * std::min( M_ball.posCount(), 4 )
                         - 0.25;
        const Vector2D rel = M_ball.pos() - varea.origin_;
        if ( rel.length() < r
             || std::fabs( ( rel.angle() - varea.angle_ ).degree() ) < w * 0.5 - 5.0 )
        {
            debugLog.addText( Logger::WORLD, "%s (checkGhost) ball is a ghost", FILE_TAG );
            M_ball.setGhost();
        }
    }

    const double r = SP.visibleDistance() - self_move - 0.25;

    auto inside = [&]( const PlayerObject & p,
                       const double & margin )
    {
        if ( ! p.pos().isValid() ) return false;
        const Vector2D rel = p.pos() - varea.origin_;
        return rel.length() < r
               || std::fabs( ( rel.angle() - varea.angle_ ).degree() ) < w * 0.5 - margin;
    };

    for ( PlayerCont * cont : { &M_teammates, &M_opponents } )
    {
        const double margin = ( cont == &M_teammates ? 5.0 : 1.0 );
        for ( PlayerCont::iterator it = cont->begin(); it != cont->end(); )
        {
            if ( it->posCount() == 0
                 || ! inside( *it, margin ) )
            {
                ++it;
                continue;
            }

            if ( cont == &M_opponents )
            {
                debugLog.addText( Logger::WORLD, "%s (checkGhost) setGhost to opponent %d (%.1f %.1f).",
                                  FILE_TAG, it->unum(), it->pos().x, it->pos().y );
            }

            if ( it->unum() != -1
                 || it->posCount() < 10 )
            {
                it->setGhost();
                ++it;
            }
            else if ( it->ghostCount() >= 2 )
            {
                it = cont->erase( it );
            }
            else
            {
                it->setGhost();
                ++it;
            }
        }
    }

    for ( PlayerCont::iterator it = M_unknown_players.begin(); it != M_unknown_players.end(); )
    {
        if ( it->posCount() == 0
             || ! inside( *it, 1.0 ) )
        {
            ++it;
            continue;
        }

        if ( it->distFromSelf() < 42.4  // (sqrt(2) * 30) the far limit of unknown sight
             || it->isGhost() )
        {
            it = M_unknown_players.erase( it );
        }
        else
        {
            it->setGhost();
            ++it;
        }
    }
}

void
WorldModel::updateDirCount( const ViewArea & varea )
{
    const double margin = ( M_self.lastMove().isValid()
                                    && M_self.lastMove().length() > 0.5
                                ? 3.5
                                : 2.5 );

    const double left_edge = AngleDeg::normalize( varea.angle_.degree() - varea.width_ * 0.5 );
    const double left = AngleDeg::normalize( left_edge + margin );
    const double right = AngleDeg::normalize( AngleDeg::normalize( varea.angle_.degree()
                                                                   + varea.width_ * 0.5 )
                                              - margin );

    double t = -180.0 + DIR_STEP * static_cast< int >( ( left_edge - 0.5 + 180.0 ) / DIR_STEP );
    int guard = 0;
    while ( is_left_of( t, left ) && ++guard <= DIR_CONF_DIVS )
    {
        t = AngleDeg::normalize( t + DIR_STEP );
    }

    guard = 0;
    while ( is_left_of( t, right ) && ++guard <= DIR_CONF_DIVS )
    {
        int idx = dir_index( t );
        if ( idx > DIR_CONF_DIVS - 1 )
        {
            reportPrefix( std::cerr );
            std::cerr << " DIR_CONF over flow  " << idx << std::endl;
            idx = DIR_CONF_DIVS - 1;
        }
        else if ( idx < 0 )
        {
            reportPrefix( std::cerr );
            std::cerr << " DIR_CONF down flow  " << idx << std::endl;
            idx = 0;
        }
        M_dir_count[idx] = 0;
        t = AngleDeg::normalize( t + DIR_STEP );
    }
}

int
WorldModel::dirCount( const AngleDeg & angle ) const
{
    int idx = dir_index( angle.degree() );
    if ( idx < 0 || DIR_CONF_DIVS - 1 < idx )
    {
        std::cerr << "WorldModel::getDirConf. index over flow" << std::endl;
        idx = 0;
    }
    return M_dir_count[idx];
}

int
WorldModel::getDirConf( const AngleDeg & direction,
                        const double & width,
                        int * max_count,
                        int * sum_count,
                        int * ave_count ) const
{
    if ( width <= 0.0 || 360.0 < width )
    {
        std::cerr << M_time << ' ' << M_self.unum() << ":"
                  << " invalid dir range" << std::endl;
        return 1000;
    }

    double a = ( width > DIR_STEP
                     ? AngleDeg::normalize( direction.degree() - width * 0.5 )
                     : direction.degree() );

    int max_c = 0;
    int sum_c = 0;
    int n = 0;
    do
    {
        int idx = dir_index( a );
        if ( idx < 0 || DIR_CONF_DIVS - 1 < idx )
        {
            std::cerr << "WorldModel::getDirConf. index over flow" << std::endl;
            idx = 0;
        }
        max_c = std::max( max_c, M_dir_count[idx] );
        sum_c += M_dir_count[idx];
        ++n;
        a = AngleDeg::normalize( a + DIR_STEP );
    } while ( DIR_STEP * n < width );

    if ( max_count ) *max_count = max_c;
    if ( sum_count ) *sum_count = sum_c;
    if ( ave_count ) *ave_count = sum_c / n;
    return n;
}

int
WorldModel::pointSeenCyclesAgo( const Vector2D & point,
                                const double & angle_margin ) const
{
    const double vis_dist = ServerParam::instance().visibleDistance() - 0.1;
    int k = 0;
    for ( const ViewArea & v : M_view_area_cont )
    {
        if ( v.width_ > 0.0 && v.origin_.isValid() )
        {
            const Vector2D rel = point - v.origin_;
            if ( rel.length() < vis_dist
                 || std::fabs( ( rel.angle() - v.angle_ ).degree() ) < v.width_ * 0.5 - angle_margin )
            {
                return k;
            }
        }
        ++k;
    }
    return 1000;
}

/*-------------------------------------------------------------------*/
// queries

const AbstractPlayerObject *
WorldModel::ourGoalie() const
{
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
    return nullptr;
}

int
WorldModel::countPlayers( std::shared_ptr< const PlayerPredicate > predicate ) const
{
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
    return countPlayers( std::shared_ptr< const PlayerPredicate >( predicate ) );
}

void
WorldModel::selectPlayers( std::shared_ptr< const PlayerPredicate > predicate,
                           AbstractPlayerCont & result ) const
{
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
    if ( best && dist )
    {
        *dist = std::sqrt( min_d2 );
    }
    return best;
}

}  // namespace dova
