#include <dova/player/world_model.h>

#include <dova/common/audio_memory.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/visual_sensor.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <iostream>

namespace dova {

namespace {

const int UNKNOWN_COUNT = 1000;

inline
Card
card_of( const std::array< Card, 11 > & cards,
         const int unum )
{
    return ( 1 <= unum && unum <= 11 ) ? cards[unum - 1] : NO_CARD;
}

}  // namespace

/*-------------------------------------------------------------------*/

int PlayerObject::S_pos_count_thr = 30;
int PlayerObject::S_vel_count_thr = 5;
int PlayerObject::S_face_count_thr = 2;

PlayerObject::PlayerObject()
    : M_side( 0 ),
      M_unum( -1 ),
      M_unum_count( UNKNOWN_COUNT ),
      M_goalie( false ),
      M_type( -1 ),
      M_card( NO_CARD ),
      M_pos( Vector2D::INVALID ),
      M_pos_count( UNKNOWN_COUNT ),
      M_vel( 0.0, 0.0 ),
      M_vel_count( UNKNOWN_COUNT ),
      M_body( 0.0 ),
      M_body_count( UNKNOWN_COUNT ),
      M_face( 0.0 ),
      M_face_count( UNKNOWN_COUNT ),
      M_kicked( false ),
      M_tackle_count( 0 )
{
}

void
PlayerObject::setCountThresholds( const int pos_thr,
                                  const int vel_thr,
                                  const int face_thr )
{
    S_pos_count_thr = pos_thr;
    S_vel_count_thr = vel_thr;
    S_face_count_thr = face_thr;
}

void
PlayerObject::updateCounts()
{
    const double decay = ServerParam::instance().playerDecay();
    if ( M_pos.isValid() )
    {
        M_pos += M_vel;
    }
    M_vel *= decay;

    M_unum_count = std::min( UNKNOWN_COUNT, M_unum_count + 1 );
    M_pos_count = std::min( UNKNOWN_COUNT, M_pos_count + 1 );
    M_vel_count = std::min( UNKNOWN_COUNT, M_vel_count + 1 );
    M_body_count = std::min( UNKNOWN_COUNT, M_body_count + 1 );
    M_face_count = std::min( UNKNOWN_COUNT, M_face_count + 1 );
    M_kicked = false;
    if ( M_tackle_count > 0 ) --M_tackle_count;
}

void
PlayerObject::updateByFullstate( const FullstateSensor::PlayerRecord & p )
{
    M_side = p.side;
    M_unum = p.unum;
    M_unum_count = 0;
    M_goalie = p.goalie;
    M_type = p.type;
    M_card = p.card;
    M_pos = p.pos;
    M_pos_count = 0;
    M_vel = p.vel;
    M_vel_count = 0;
    M_body = AngleDeg( p.body );
    M_body_count = 0;
    M_face = AngleDeg( p.body + p.neck );
    M_face_count = 0;
    M_kicked = p.kicked;
    M_tackle_count = ( p.tackle ? 1 : 0 );
}

/*-------------------------------------------------------------------*/

int SelfObject::S_pos_count_thr = 20;
int SelfObject::S_vel_count_thr = 10;
int SelfObject::S_face_count_thr = 5;

SelfObject::SelfObject()
    : M_side( 0 ),
      M_unum( -1 ),
      M_goalie( false ),
      M_type_id( 0 ),
      M_player_type( nullptr ),
      M_card( NO_CARD ),
      M_time( -1, 0 ),
      M_sense_body_time( -1, 0 ),
      M_pos( Vector2D::INVALID ),
      M_pos_count( UNKNOWN_COUNT ),
      M_vel( 0.0, 0.0 ),
      M_vel_count( UNKNOWN_COUNT ),
      M_body( 0.0 ),
      M_body_count( UNKNOWN_COUNT ),
      M_face( 0.0 ),
      M_face_count( UNKNOWN_COUNT ),
      M_neck( 0.0 ),
      M_catch_time( 0, 0 ),
      M_tackle_expires( 0 ),
      M_charged_expires( 0 ),
      M_arm_movable( 0 ),
      M_pointto_pos( Vector2D::INVALID ),
      M_pointto_time( 0, 0 ),
      M_attentionto_side( 0 ),
      M_attentionto_unum( 0 ),
      M_kicked( false ),
      M_kickable( false ),
      M_kick_rate( 0.0 )
{
}

void
SelfObject::setCountThresholds( const int pos_thr,
                                const int vel_thr,
                                const int face_thr )
{
    S_pos_count_thr = pos_thr;
    S_vel_count_thr = vel_thr;
    S_face_count_thr = face_thr;
}

void
SelfObject::init( const int side,
                  const int unum,
                  const bool goalie )
{
    M_side = side;
    M_unum = unum;
    M_goalie = goalie;
}

const PlayerType &
SelfObject::playerType() const
{
    if ( M_player_type )
    {
        return *M_player_type;
    }
    // the default type of the set follows the server parameters
    const PlayerType * t = PlayerTypeSet::instance().get( -1 );
    return *t;
}

void
SelfObject::setPlayerType( const int id )
{
    const PlayerType * t = PlayerTypeSet::instance().get( id );
    if ( ! t )
    {
        return;
    }
    M_type_id = id;
    M_player_type = t;
    M_stamina_model.init( *t );
}

void
SelfObject::update( const ActionEffector & act,
                    const GameTime & current )
{
    if ( M_time == current )
    {
        return;
    }

    const ServerParam & SP = ServerParam::instance();
    const PlayerType & ptype = playerType();

    M_kicked = false;
    M_time = current;

    Vector2D accel( 0.0, 0.0 );
    double turn = 0.0;
    double dash_power = 0.0;

    switch ( act.lastBodyCommandType() ) {
    case PlayerCommand::MOVE:
        if ( act.movePos().isValid() )
        {
            M_pos = act.movePos();
        }
        break;
    case PlayerCommand::DASH:
        accel = act.dashAccel();
        dash_power = act.dashPower();
        break;
    case PlayerCommand::TURN:
        turn = act.turnActual();
        break;
    case PlayerCommand::KICK:
        M_kicked = true;
        break;
    case PlayerCommand::CATCH:
        M_catch_time = act.lastActionTime();
        break;
    case PlayerCommand::TACKLE:
        if ( ! act.tackleFoul() )
        {
            M_tackle_expires = SP.tackleCycles();
        }
        M_kicked = true;
        break;
    default:
        break;
    }

    if ( act.doneTurnNeck() )
    {
        M_neck = AngleDeg::normalize( M_neck + act.turnNeckMoment() );
        M_neck = std::min( std::max( M_neck, SP.minNeckAng() ), SP.maxNeckAng() );
    }

    M_stamina_model.applyDash( ptype, dash_power );

    M_body += turn;
    M_face = M_body + M_neck;

    if ( M_vel_count < S_vel_count_thr )
    {
        M_vel += accel;
    }
    if ( M_pos_count < S_pos_count_thr
         && M_pos.isValid() )
    {
        M_pos += M_vel;
    }

    if ( M_tackle_expires > 0 ) --M_tackle_expires;
    if ( M_arm_movable > 0 ) --M_arm_movable;
    if ( M_charged_expires > 0 ) --M_charged_expires;

    // counts of the self have no cap, but must not overflow over a long run
    if ( M_pos_count < UNKNOWN_COUNT * 1000 ) ++M_pos_count;
    if ( M_vel_count < UNKNOWN_COUNT * 1000 ) ++M_vel_count;
    if ( M_body_count < UNKNOWN_COUNT * 1000 ) ++M_body_count;
    if ( M_face_count < UNKNOWN_COUNT * 1000 ) ++M_face_count;

    M_vel *= ptype.playerDecay();
}

void
SelfObject::updateAfterSense( const SenseBodySensor & sense,
                              const ActionEffector & act,
                              const GameTime & current )
{
    if ( M_sense_body_time == current )
    {
        std::cerr << current << "self : updateAfterSense : called twice ??" << std::endl;
        return;
    }

    M_sense_body_time = current;
    update( act, current );

    M_kicked = ( act.lastBodyCommandType() == PlayerCommand::KICK
                 || act.lastBodyCommandType() == PlayerCommand::TACKLE );

    if ( act.lastBodyCommandType() == PlayerCommand::CATCH )
    {
        M_catch_time = current;
    }
    else if ( M_catch_time == current )
    {
        M_catch_time.assign( 0, 0 );
    }

    M_view_width = sense.viewWidth();
    M_view_quality = sense.viewQuality();

    M_stamina_model.updateFromSenseBody( sense.stamina(),
                                         sense.effort(),
                                         sense.staminaCapacity(),
                                         current );

    if ( std::fabs( M_neck - sense.neckRelative() ) > 0.5 )
    {
        M_neck = AngleDeg::normalize( sense.neckRelative() );
    }

    if ( M_face_count < S_face_count_thr )
    {
        M_face = M_body + M_neck;
        const AngleDeg vel_dir = M_face + sense.speedDir();
        M_vel = Vector2D::fromPolar( sense.speedMag(), vel_dir.degree() );
        M_vel_count = M_face_count;
    }

    M_attentionto_side = sense.attentiontoSide();
    M_attentionto_unum = sense.attentiontoUnum();
    M_tackle_expires = sense.tackleExpires();
    M_arm_movable = sense.armMovable();
    M_charged_expires = sense.foulCharged();
    M_card = sense.card();
}

void
SelfObject::updateByFullstate( const FullstateSensor::PlayerRecord & p,
                               const ActionEffector & act,
                               const GameTime & current )
{
    update( act, current );

    M_pos = p.pos;
    M_vel = p.vel;
    M_body = AngleDeg( p.body );
    M_neck = AngleDeg::normalize( p.neck );
    M_face = M_body + M_neck;
    M_pos_count = 0;
    M_vel_count = 0;
    M_body_count = 0;
    M_face_count = 0;
    M_stamina_model = StaminaModel( p.stamina, p.effort, p.recovery, p.stamina_capacity );
}

void
SelfObject::updateBallInfo( const BallObject & ball )
{
    M_kickable = false;
    M_kick_rate = 0.0;

    if ( ! ball.rposValid()
         || ball.distFromSelf() >= 1000.0 )
    {
        return;
    }

    const PlayerType & ptype = playerType();
    M_kickable = ( ball.distFromSelf() <= ptype.kickableArea() );
    if ( M_kickable )
    {
        const double dir_diff = ( ball.angleFromSelf() - M_body ).degree();
        M_kick_rate = ptype.kickRate( ball.distFromSelf(), dir_diff );
    }
}

/*-------------------------------------------------------------------*/

int BallObject::S_pos_count_thr = 10;
int BallObject::S_rpos_count_thr = 5;
int BallObject::S_vel_count_thr = 10;

BallObject::BallObject()
    : M_pos( Vector2D::INVALID ),
      M_pos_count( UNKNOWN_COUNT ),
      M_rpos( Vector2D::INVALID ),
      M_rpos_count( UNKNOWN_COUNT ),
      M_vel( 0.0, 0.0 ),
      M_vel_count( UNKNOWN_COUNT ),
      M_dist_from_self( 1000.0 ),
      M_angle_from_self( 0.0 )
{
}

void
BallObject::setCountThresholds( const int pos_thr,
                                const int rpos_thr,
                                const int vel_thr )
{
    S_pos_count_thr = pos_thr;
    S_rpos_count_thr = rpos_thr;
    S_vel_count_thr = vel_thr;
}

void
BallObject::update( const ActionEffector & act,
                    const GameMode & game_mode )
{
    if ( game_mode.type() == GameMode::PlayOn
         || game_mode.type() == GameMode::GoalieCatchBall )
    {
        if ( act.lastBodyCommandType() == PlayerCommand::KICK )
        {
            M_vel += act.kickAccel();
        }
        if ( M_pos.isValid() )
        {
            M_pos += M_vel;
        }
        M_vel *= ServerParam::instance().ballDecay();
    }
    else
    {
        // the referee places the ball and stops it
        M_vel = Vector2D( 0.0, 0.0 );
    }

    M_pos_count = std::min( UNKNOWN_COUNT, M_pos_count + 1 );
    M_rpos_count = std::min( UNKNOWN_COUNT, M_rpos_count + 1 );
    M_vel_count = std::min( UNKNOWN_COUNT, M_vel_count + 1 );
}

void
BallObject::updateByFullstate( const Vector2D & pos,
                               const Vector2D & vel,
                               const Vector2D & self_pos )
{
    M_pos = pos;
    M_pos_count = 0;
    M_vel = vel;
    M_vel_count = 0;
    if ( pos.isValid() && self_pos.isValid() )
    {
        M_rpos = pos - self_pos;
        M_rpos_count = 0;
    }
}

void
BallObject::updateSelfRelated( const SelfObject & self )
{
    if ( M_pos.isValid()
         && self.pos().isValid() )
    {
        const Vector2D rel = M_pos - self.pos();
        M_dist_from_self = rel.length();
        M_angle_from_self = rel.angle();
    }
    else
    {
        M_dist_from_self = 1000.0;
        M_angle_from_self = 0.0;
    }
}

/*-------------------------------------------------------------------*/

WorldModel::WorldModel()
    : M_audio_memory( std::make_shared< AudioMemory >() ),
      M_our_side( 0 ),
      M_time( -1, 0 ),
      M_sense_body_time( -1, 0 ),
      M_see_time( -1, 0 ),
      M_fullstate_time( 0, 0 ),
      M_training_time( -1, 0 ),
      M_valid( true )
{
    M_teammate_types.fill( 0 );
    M_opponent_types.fill( 0 );
    M_teammate_card.fill( NO_CARD );
    M_opponent_card.fill( NO_CARD );
}

WorldModel::~WorldModel()
{
}

bool
WorldModel::init( const std::string & team_name,
                  const int our_side,
                  const int unum,
                  const bool goalie )
{
    if ( ! M_audio_memory )
    {
        std::cerr << team_name << ' ' << unum << ':'
                  << " ***ERROR*** No audio message holder." << std::endl;
        return false;
    }

    M_our_team_name = team_name;
    M_our_side = our_side;

    M_self.init( our_side, unum, goalie );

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

int
WorldModel::teammatePlayerType( const int unum ) const
{
    return ( 1 <= unum && unum <= 11 ) ? M_teammate_types[unum - 1] : -1;
}

int
WorldModel::opponentPlayerType( const int unum ) const
{
    return ( 1 <= unum && unum <= 11 ) ? M_opponent_types[unum - 1] : -1;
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

void
WorldModel::updateInternal( const ActionEffector & act,
                            const GameTime & current )
{
    if ( M_time == current )
    {
        std::cerr << M_our_team_name << " : " << M_self.unum()
                  << current << "internal update called twice ??" << std::endl;
        return;
    }

    M_time = current;

    M_self.update( act, current );
    M_ball.update( act, M_game_mode );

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
                           {
                               return p.posCount() >= thr;
                           } );
    }
}

void
WorldModel::updateAfterSense( const SenseBodySensor & sense,
                              const ActionEffector & act,
                              const GameTime & current )
{
    if ( M_sense_body_time == current )
    {
        std::cerr << M_our_team_name << " : " << M_self.unum()
                  << current << " world.updateAfterSense: called twice" << std::endl;
        debugLog.addText( Logger::WORLD, "world.updateAfterSense: called twice" );
        return;
    }

    M_sense_body_time = sense.time();
    debugLog.addText( Logger::WORLD, "*************** updateAfterSense ***************" );

    if ( sense.time() == current )
    {
        M_self.updateAfterSense( sense, act, current );
    }

    if ( 1 <= M_self.unum() && M_self.unum() <= 11 )
    {
        M_teammate_card[M_self.unum() - 1] = sense.card();
    }

    if ( M_time != current )
    {
        debugLog.addText( Logger::WORLD, "(updateAfterSense) internal update" );
        updateInternal( act, current );
    }
}

void
WorldModel::updateAfterSee( const VisualSensor & see,
                            const SenseBodySensor & /*sense*/,
                            const ActionEffector & act,
                            const GameTime & current )
{
    if ( M_time != current )
    {
        updateInternal( act, current );
    }

    if ( M_see_time == current )
    {
        std::cerr << M_our_team_name << " : " << M_self.unum()
                  << current << " (updateAfterSee) : called twice " << std::endl;
        return;
    }

    M_see_time = current;
    debugLog.addText( Logger::WORLD, "*************** updateAfterSee *****************" );

    if ( M_their_team_name.empty()
         && ! see.theirTeamName().empty() )
    {
        M_their_team_name = see.theirTeamName();
    }
}

void
WorldModel::updatePlayersByFullstate( const FullstateSensor::PlayerCont & records,
                                      const bool ours,
                                      const ActionEffector & act,
                                      const Vector2D & /*ball_pos*/ )
{
    PlayerCont & cont = ( ours ? M_teammates : M_opponents );

    for ( const FullstateSensor::PlayerRecord & p : records )
    {
        if ( p.unum < 1 || 11 < p.unum )
        {
            debugLog.addText( Logger::WORLD, "(updateAfterFullstate) illegal unum %d", p.unum );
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
        it->updateByFullstate( p );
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
        std::cerr << M_our_team_name << " : " << M_self.unum()
                  << current << " (updateAfterFullstate) called twice " << std::endl;
        return;
    }

    M_fullstate_time = current;
    debugLog.addText( Logger::WORLD, "*************** updateAfterFullstate ***************" );

    const bool left = ( M_our_side == 1 );
    M_unknown_players.clear();

    updatePlayersByFullstate( left ? fullstate.leftPlayers() : fullstate.rightPlayers(),
                              true, act, fullstate.ballPos() );
    updatePlayersByFullstate( left ? fullstate.rightPlayers() : fullstate.leftPlayers(),
                              false, act, fullstate.ballPos() );

    M_ball.updateByFullstate( fullstate.ballPos(), fullstate.ballVel(), M_self.pos() );
}

void
WorldModel::updateGameMode( const GameMode & game_mode,
                            const GameTime & /*current*/ )
{
    M_game_mode = game_mode;
}

void
WorldModel::setCard( const int side,
                     const int unum,
                     const Card card )
{
    if ( side == 0
         || unum < 1 || 11 < unum )
    {
        std::cerr << M_our_team_name << " : " << M_self.unum()
                  << " (setCard) illegal side or unum. side=" << side
                  << " unum=" << unum << std::endl;
        return;
    }

    if ( side == M_our_side )
    {
        M_teammate_card[unum - 1] = card;
    }
    else
    {
        M_opponent_card[unum - 1] = card;
    }
}

void
WorldModel::setTeammatePlayerType( const int unum,
                                   const int type )
{
    if ( unum < 1 || 11 < unum )
    {
        return;
    }

    M_teammate_types[unum - 1] = type;
    if ( unum == M_self.unum() )
    {
        M_self.setPlayerType( type );
    }
}

void
WorldModel::setOpponentPlayerType( const int unum,
                                   const int type )
{
    if ( unum < 1 || 11 < unum )
    {
        return;
    }

    M_opponent_types[unum - 1] = type;
}

void
WorldModel::updateJustBeforeDecision( const ActionEffector & act,
                                      const GameTime & current )
{
    if ( M_time != current )
    {
        updateInternal( act, current );
    }

    for ( PlayerObject & p : M_teammates )
    {
        p.setCard( teammateCard( p.unum() ) );
        p.setPlayerType( teammatePlayerType( p.unum() ) );
    }
    for ( PlayerObject & p : M_opponents )
    {
        p.setCard( opponentCard( p.unum() ) );
        p.setPlayerType( opponentPlayerType( p.unum() ) );
    }

    M_ball.updateSelfRelated( M_self );
    M_self.updateBallInfo( M_ball );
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
                                     : -M_our_side ),
                                   unum );
        }
        else
        {
            M_self.setAttentionto( 0, 0 );
        }
    }
}

}  // namespace dova
