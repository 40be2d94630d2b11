// SelfObject: the player's estimate of its own body
#include <dova/player/self_object.h>

#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/ball_object.h>
#include <dova/player/body_sensor.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace dova {

namespace {

// Defaults for the cycle counts below which position, velocity and face count as known. posValid,
// velValid and faceValid compare against them. update stops advancing position and velocity once
// their counts reach them, and updateAfterSense reads the velocity from sense_body only while the
// face count is below its threshold.
constexpr int DEFAULT_POS_COUNT_THR = 20;
constexpr int DEFAULT_VEL_COUNT_THR = 10;
constexpr int DEFAULT_FACE_COUNT_THR = 5;

// A sighting fits the one-cycle prediction when on each axis it lies within
// 3 times the sum of the two errors plus 1 m: the errors leave out what the
// prediction cannot know (a push, a command the server did not run). Over
// three games, 64,453 ordinary sightings went at most 0.68 m beyond 3 times
// the errors, the referee's moves 1.39 m and more. A sighting that does not
// fit means someone else moved him: fused, it would put him between the two
// places for several cycles.
constexpr double FIT_ERROR_RATE = 3.0;
constexpr double FIT_MARGIN = 1.0;

bool
fits_prediction( const Vector2D & seen,
                 const Vector2D & seen_err,
                 const Vector2D & predicted,
                 const Vector2D & predicted_err )
{
    // Both axes must pass, with the errors taken as half-widths. Example: seen x 10.0 with error
    // 0.5, predicted x 12.0 with error 0.2 gives a bound of 3 * 0.7 + 1 = 3.1 m, so the 2.0 m gap
    // fits on x.
    return ( std::fabs( seen.x - predicted.x ) <= FIT_ERROR_RATE * ( seen_err.x + predicted_err.x ) + FIT_MARGIN
             && std::fabs( seen.y - predicted.y ) <= FIT_ERROR_RATE * ( seen_err.y + predicted_err.y ) + FIT_MARGIN );
}

}  // namespace

// Process-wide statics shared by every SelfObject, so setCountThresholds changes the validity
// rules for all of them at once.
int SelfObject::S_pos_count_thr = DEFAULT_POS_COUNT_THR;
int SelfObject::S_vel_count_thr = DEFAULT_VEL_COUNT_THR;
int SelfObject::S_face_count_thr = DEFAULT_FACE_COUNT_THR;

// a process that starts over (the tests) starts with the defaults
const ProcessReset s_process_reset( []()
                                    { SelfObject::setCountThresholds( DEFAULT_POS_COUNT_THR, DEFAULT_VEL_COUNT_THR,
                                                                      DEFAULT_FACE_COUNT_THR ); } );

// M_time starts at cycle -1, so the first update with any real time runs. The stamina model is
// sized for a type only later, through setPlayerType.
SelfObject::SelfObject()
    : AbstractPlayerObject(),
      M_time( -1, 0 ),
      M_sense_body_time( -1, 0 ),
      M_pos_error( 0.0, 0.0 ),
      M_prev_pos( Vector2D::INVALID ),
      M_vel_error( 0.0, 0.0 ),
      M_neck( 0.0 ),
      M_face_error( 0.0 ),
      M_view_width( ViewWidth::NORMAL ),
      M_view_quality( ViewQuality::HIGH ),
      M_stamina_model(),
      M_catch_time( 0, 0 ),
      M_tackle_expires( 0 ),
      M_charged_expires( 0 ),
      M_arm_movable( 0 ),
      M_pointto_pos( Vector2D::INVALID ),
      M_last_pointto_time( 0, 0 ),
      M_attentionto_side( 0 ),
      M_attentionto_unum( 0 ),
      M_last_move( 0.0, 0.0 ),
      M_last_moves(),
      M_collided( false ),
      M_none_collided( false ),
      M_ball_collided( false ),
      M_player_collided( false ),
      M_post_collided( false ),
      M_pos_jumped( false ),
      M_kickable( false ),
      M_kick_rate( 0.0 ),
      M_catch_probability( 0.0 ),
      M_tackle_probability( 0.0 ),
      M_foul_probability( 0.0 ),
      M_tackle_from_next_ball( false )
{
    // These members belong to AbstractPlayerObject, so they are assigned here rather than in the
    // initializer list.
    M_unum_count = 0;
    M_player_type_id = 0;
    M_player_type = PlayerTypeSet::instance().get( 0 );
    M_dist_from_self = 0.0;
    // The history starts as zero moves, not invalid ones, so lastMove(n) reads zero until three
    // updates have shifted real moves in.
    M_last_moves.fill( Vector2D( 0.0, 0.0 ) );
}

// Takes effect immediately for the update logic and the valid accessors of every instance.
void
SelfObject::setCountThresholds( const int pos_thr,
                                const int vel_thr,
                                const int face_thr )
{
    S_pos_count_thr = pos_thr;
    S_vel_count_thr = vel_thr;
    S_face_count_thr = face_thr;
}

// Negates the vectors kept here beyond the base's; invalid ones are skipped so that the invalid
// marker survives the flip.
void
SelfObject::mirrorFrame()
{
    AbstractPlayerObject::mirrorFrame();
    for ( Vector2D * v : { &M_prev_pos, &M_last_move, &M_pointto_pos } )
    {
        if ( v->isValid() ) *v = -*v;
    }
    for ( Vector2D & v : M_last_moves )
    {
        if ( v.isValid() ) v = -v;
    }
}

// Sets only identity; estimates, counts and stamina are left as they are.
void
SelfObject::init( const int side,
                  const int unum,
                  const bool goalie )
{
    M_side = side;
    M_unum = unum;
    M_goalie = goalie;
}

// The stamina model is reinitialized only when the base leaves a type set; otherwise it keeps its
// old state.
void
SelfObject::setPlayerType( const int id )
{
    AbstractPlayerObject::setPlayerType( id );
    if ( M_player_type )
    {
        M_stamina_model.init( *M_player_type );
    }
}

// Falls back to the type PlayerTypeSet returns for -1 when no type is set.
const PlayerType &
SelfObject::playerType() const
{
    return M_player_type
               ? *M_player_type
               : *PlayerTypeSet::instance().get( -1 );
}

// After update the velocity is already decayed, so dividing by the decay recovers the velocity
// that moved him this cycle. Example: decay 0.4 and velocity 0.4 give a move of 1.0. A decay near
// zero returns the velocity as is, which avoids dividing by zero.
Vector2D
SelfObject::moveOfVel() const
{
    const double decay = playerType().playerDecay();
    return ( std::fabs( decay ) > 1.0e-6 ? M_vel / decay : M_vel );
}

// Runs once per game time. updatePosBySee and updateAngleBySee also set M_time, so an update for a
// time already handled by a see returns at once.
void
SelfObject::update( const ActionEffector & act,
                    const GameTime & current )
{
    if ( M_time == current )
    {
        return;
    }

    const ServerParam & SP = ServerParam::instance();
    const PlayerType & type = playerType();

    M_kicked = false;
    M_time = current;
    // Saved before the prediction, so prevPos is where he stood at the end of the previous cycle.
    M_prev_pos = M_pos;
    M_pos_jumped = false;

    Vector2D accel( 0.0, 0.0 );
    double dash_power = 0.0;
    double turn = 0.0;
    double turn_err = 0.0;

    switch ( act.lastBodyCommandType() )
    {
    // With velocity and acceleration both zero, the position step below leaves the moved position
    // unchanged.
    case PlayerCommand::MOVE:
        // the server places him at rest
        M_pos = act.movePos();
        M_vel = Vector2D( 0.0, 0.0 );
        M_vel_error = Vector2D( 0.0, 0.0 );
        break;
    case PlayerCommand::DASH:
        accel = act.dashAccel();
        dash_power = act.dashPower();
        break;
    case PlayerCommand::TURN:
        turn = act.turnActual();
        turn_err = act.turnError();
        break;
    case PlayerCommand::KICK:
        M_kicked = true;
        break;
    case PlayerCommand::CATCH:
        M_catch_time = act.lastActionTime();
        break;
    case PlayerCommand::TACKLE:
        // A foul tackle still counts as a kick. The tackle countdown below runs in this same call,
        // so 10 tackle cycles read 9 afterwards.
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
        M_neck = M_neck.degree() + act.turnNeckMoment();
    }
    // Clamped every cycle, not only after a turn_neck.
    M_neck = std::min( SP.maxNeckAng(), std::max( SP.minNeckAng(), M_neck.degree() ) );

    // Called with zero power when no dash was sent, so the stamina model still steps each cycle.
    M_stamina_model.applyDash( type, dash_power );

    M_body += turn;
    M_face = M_body + M_neck;
    // The turn's error accumulates in the face error until a see resets it.
    M_face_error += turn_err;

    // The acceleration is added before the position step, so the position moves by the post-dash
    // velocity. The decay comes only afterwards, in the order the server applies them.
    if ( M_vel_count < S_vel_count_thr )
    {
        M_vel += accel;
    }

    if ( M_pos_count < S_pos_count_thr )
    {
        M_pos += M_vel;
    }

    // Both errors grow by speed times playerRand on each axis. Example: speed 1.0 with rand 0.1
    // adds 0.1 per axis. The speed used is the one before the decay.
    if ( M_vel_count < S_vel_count_thr )
    {
        const double noise = M_vel.length() * SP.playerRand();
        M_pos_error += Vector2D( noise, noise );
        M_vel_error += Vector2D( noise, noise );
    }

    // counted down from what sense_body said, which may be any int
    const auto count_down = []( int & n )
    { n = ( n > 0 ? n - 1 : 0 ); };
    // Clamping at zero turns any negative value from sense_body into 0.
    count_down( M_tackle_expires );
    count_down( M_arm_movable );
    count_down( M_charged_expires );

    // These run even when the thresholds stopped the prediction, so a stale value only grows
    // staler.
    ++M_pos_count;
    ++M_seen_pos_count;
    ++M_vel_count;
    ++M_seen_vel_count;
    ++M_body_count;
    ++M_face_count;

    // Decaying after the position step leaves M_vel as next cycle's velocity, which moveOfVel
    // undoes to get this cycle's move.
    M_vel *= type.playerDecay();
    M_vel_error *= type.playerDecay();

    M_last_move = moveOfVel();
    // Collision flags hold for one cycle; updateAfterSense sets them again from the sensor.
    M_collided = false;
    M_none_collided = false;
    M_ball_collided = false;
    M_player_collided = false;
    M_post_collided = false;
    // Shifts the history so that index 0 is this cycle's move; the oldest entry drops out.
    M_last_moves[2] = M_last_moves[1];
    M_last_moves[1] = M_last_moves[0];
    M_last_moves[0] = M_last_move;
}

// Nonzero readings are pushed half a degree away from zero with an error of 0.5. A reading of 10
// becomes 10.5 ± 0.5, covering 10 to 11. A reading of 0 stays 0 with an error of 1, covering -1 to
// 1.
void
SelfObject::velocityFromSense( const SenseBodySensor & sense,
                               Vector2D * vel,
                               Vector2D * vel_err ) const
{
    // the sensed direction is rounded to whole degrees
    double speed_dir = sense.speedDir();
    double dir_err = 0.5;
    if ( speed_dir == 0.0 )
    {
        dir_err = 1.0;
    }
    else if ( speed_dir > 0.0 )
    {
        speed_dir = AngleDeg::normalize( speed_dir + 0.5 );
    }
    else
    {
        speed_dir = AngleDeg::normalize( speed_dir - 0.5 );
    }

    // The sensed direction is relative to the face, so the face must be current when this is
    // called.
    const AngleDeg dir = M_face + speed_dir;
    const double speed = sense.speedMag();
    *vel = Vector2D::fromPolar( speed, dir.degree() );

    // beyond a half turn either way every direction is possible
    const double err = std::min( 180.0, dir_err + M_face_error );
    double min_cos = 0.0, max_cos = 0.0, min_sin = 0.0, max_sin = 0.0;
    // The error widths are the spread of cos and sin over dir ± err. The speed is padded by 0.005,
    // so even a zero speed yields a nonzero error.
    dir.cosMinMax( err, &min_cos, &max_cos );
    dir.sinMinMax( err, &min_sin, &max_sin );
    *vel_err = Vector2D( ( max_cos - min_cos ) * ( speed + 0.005 ),
                         ( max_sin - min_sin ) * ( speed + 0.005 ) );
}

void
SelfObject::updateAfterSense( const SenseBodySensor & sense,
                              const ActionEffector & act,
                              const GameTime & current )
{
    // A second call in the same time is logged and ignored, so the prediction cannot advance
    // twice.
    if ( M_sense_body_time == current )
    {
        std::cerr << "[" << current.cycle() << ", " << current.stopped() << "]"
                  << "self : updateAfterSense : called twice ??" << std::endl;
        return;
    }

    M_sense_body_time = current;
    // May return at once if a see already set this time.
    update( act, current );

    const PlayerCommand::Type last_body = act.lastBodyCommandType();
    // Set here as well as in update, because update may have returned early for this time.
    M_kicked = ( last_body == PlayerCommand::KICK
                 || last_body == PlayerCommand::TACKLE );

    if ( last_body == PlayerCommand::CATCH )
    {
        M_catch_time = current;
    }
    else if ( M_catch_time == current )
    {
        M_catch_time.assign( 0, 0 );
    }

    M_view_width = sense.viewWidth();
    M_view_quality = sense.viewQuality();

    M_stamina_model.updateFromSenseBody( sense.stamina(), sense.effort(), sense.staminaCapacity(),
                                         current );

    // The sensed neck replaces the predicted one only when they differ by more than half a degree.
    if ( std::fabs( M_neck.degree() - sense.neckRelative() ) > 0.5 )
    {
        M_neck = sense.neckRelative();
    }

    const bool collision_reported = ( sense.noneCollided()
                                      || sense.ballCollided()
                                      || sense.playerCollided()
                                      || sense.postCollided() );
    // When the sensor reports any flag, collided is rebuilt from the ball, player and post flags
    // alone; "none" never sets it. With no flag reported, the flags stay as update cleared them,
    // and the speed test below may still set collided.
    if ( collision_reported )
    {
        M_collided = false;
        if ( sense.noneCollided() )
        {
            M_none_collided = true;
        }
        if ( sense.ballCollided() )
        {
            M_collided = M_ball_collided = true;
        }
        if ( sense.playerCollided() )
        {
            M_collided = M_player_collided = true;
        }
        if ( sense.postCollided() )
        {
            M_collided = M_post_collided = true;
        }
    }

    // The face is rebuilt from body and neck, since the neck may have just been replaced.
    if ( M_face_count < S_face_count_thr )
    {
        M_face = M_body + M_neck;

        // The predicted velocity, compared below with the sensed one.
        const Vector2D prev_vel = M_vel;
        velocityFromSense( sense, &M_vel, &M_vel_error );

        if ( ! collision_reported
             && M_vel_count < S_vel_count_thr )
        {
            // a sharp drop of speed that no command explains
            const PlayerType & type = playerType();
            const double speed = sense.speedMag();
            const double prev_speed = prev_vel.length();
            // Example: realSpeedMax 1.05 with decay 0.4 gives a limit of 0.0462. The sensed speed
            // must be under that and under a fifth of a predicted speed above 0.01. On each axis
            // the predicted component must be under 0.08 or have flipped sign.
            if ( speed < type.realSpeedMax() * type.playerDecay() * 0.11
                 && prev_speed > 0.01
                 && speed < prev_speed * 0.2
                 && ( std::fabs( prev_vel.x ) < 0.08 || prev_vel.x * M_vel.x < 0.0 )
                 && ( std::fabs( prev_vel.y ) < 0.08 || prev_vel.y * M_vel.y < 0.0 ) )
            {
                M_collided = true;
            }
        }

        // The velocity is as fresh as the face it was turned by.
        M_vel_count = M_face_count;

        if ( sense.armExpires() == 0 )
        {
            M_pointto_pos = Vector2D::INVALID;
        }

        // A collision makes this cycle's own move unknown.
        M_last_move = ( M_collided ? Vector2D::INVALID : moveOfVel() );
        M_last_moves[0] = ( M_collided || M_ball_collided ? Vector2D::INVALID : M_last_move );
    }

    // Copied from the sensor whatever the face count, replacing the values update counted down.
    M_attentionto_side = sense.attentiontoSide();
    M_attentionto_unum = sense.attentiontoUnum();
    M_tackle_expires = sense.tackleExpires();
    M_arm_movable = sense.armMovable();
    M_charged_expires = sense.foulCharged();
    M_card = sense.card();
}

// Redoes the velocity once a see has fixed the face this cycle, so the face count must be 0. It
// has to run after updateAngleBySee for that time.
void
SelfObject::updateVelDirAfterSee( const SenseBodySensor & sense,
                                  const GameTime & current )
{
    if ( sense.time() != current
         || M_face_count != 0 )
    {
        return;
    }

    velocityFromSense( sense, &M_vel, &M_vel_error );
    M_seen_vel = M_vel;
    M_vel_count = 0;
    M_seen_vel_count = 0;

    if ( ! M_collided )
    {
        M_last_move = moveOfVel();
        M_last_moves[0] = M_last_move;
    }
}

// The body is derived from the current neck, so the neck must already come from sense_body.
void
SelfObject::updateAngleBySee( const double & face,
                              const double & err,
                              const GameTime & current )
{
    M_time = current;
    M_face = face;
    M_body = M_face - M_neck;
    M_body_count = 0;
    M_face_count = 0;
    M_face_error = err;
}

void
SelfObject::updatePosBySee( const Vector2D & pos,
                            const Vector2D & pos_err,
                            const double & face,
                            const double & face_err,
                            const GameTime & current )
{
    M_time = current;

    // True when the position was last set by a sighting or fullstate exactly one update ago.
    const bool predicted = ( M_pos_count == 1 );
    if ( predicted
         && fits_prediction( pos, pos_err, M_pos, M_pos_error ) )
    {
        // fuse with the prediction from a position seen one cycle ago
        const auto fuse = []( const double seen, const double seen_err,
                              const double predicted, const double predicted_err,
                              double * result, double * result_err )
        {
            // When the sighting is the less precise, it is pulled toward the prediction. Example:
            // seen 10 with error 0.6 and predicted 11 with error 0.2 give 10 + 1 * 0.75 = 10.75
            // with error 0.4. Otherwise the sighting is taken unchanged.
            if ( seen_err > predicted_err )
            {
                *result = seen + ( predicted - seen ) * ( seen_err / ( predicted_err + seen_err ) );
                *result_err = ( seen_err + predicted_err ) * 0.5;
            }
            else
            {
                *result = seen;
                *result_err = seen_err;
            }
        };

        Vector2D new_pos, new_err;
        fuse( pos.x, pos_err.x, M_pos.x, M_pos_error.x, &new_pos.x, &new_err.x );
        fuse( pos.y, pos_err.y, M_pos.y, M_pos_error.y, &new_pos.y, &new_err.y );

        // When the velocity-based move is unusable, two sightings one cycle apart give the move
        // instead.
        if ( M_seen_pos_count == 1
             && ( M_collided || ! M_last_move.isValid() ) )
        {
            M_last_move = new_pos - M_seen_pos;
            M_last_moves[0] = M_last_move;
        }

        M_pos = new_pos;
        M_pos_error = new_err;
    }
    else
    {
        // A mismatch with an older prediction is taken without the jump flag.
        if ( predicted )
        {
            // a jump is no move of his own: the last move stays his
            M_pos_jumped = true;
        }
        M_pos = pos;
        M_pos_error = pos_err;
    }

    M_pos_count = 0;
    M_seen_pos_count = 0;
    // Kept for the next see's move and for fullstate's.
    M_seen_pos = M_pos;

    updateAngleBySee( face, face_err, current );
}

void
SelfObject::updateByFullstate( const FullstateSensor::PlayerRecord & p,
                               const ActionEffector & act,
                               const GameTime & current )
{
    // The last move must be computed before M_seen_pos is overwritten below.
    update( act, current );

    // without an earlier sighting the move is not known
    M_last_move = ( M_seen_pos.isValid() ? p.pos - M_seen_pos : Vector2D::INVALID );

    M_pos = p.pos;
    M_seen_pos = p.pos;
    M_pos_error.x = M_pos_error.y = 0.0;
    M_vel = p.vel;
    M_seen_vel = p.vel;
    M_vel_error.x = M_vel_error.y = 0.0;

    M_body = p.body;
    M_neck = p.neck;
    M_face = M_body + M_neck;
    M_face_error = 0.0;

    M_pos_count = 0;
    M_seen_pos_count = 0;
    M_vel_count = 0;
    M_seen_vel_count = 0;
    M_body_count = 0;
    M_face_count = 0;

    // Replaced wholly by the fullstate values instead of stepped.
    M_stamina_model = StaminaModel( p.stamina, p.effort, p.recovery, p.stamina_capacity );
}

void
SelfObject::updateBallInfo( const BallObject & ball )
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & type = playerType();

    // Cleared first, so the early return leaves every result false or zero.
    M_kickable = false;
    M_kick_rate = 0.0;
    M_catch_probability = 0.0;
    M_tackle_probability = 0.0;
    M_foul_probability = 0.0;

    // Gives up when the ball position is stale and its relative position was not seen this cycle.
    if ( ball.posCount() >= BallObject::posCountThr()
         && ball.rposCount() > 0 )
    {
        return;
    }

    M_dist_from_ball = ball.distFromSelf();
    M_angle_from_ball = ball.angleFromSelf() + 180.0;

    if ( M_dist_from_ball <= type.kickableArea() )
    {
        // a ball seen now is known better than a predicted one
        const double buf = ( ball.seenPosCount() == 0 ? 0.055 : 0.155 );
        // a ball the last see missed where it was believed is not there to kick
        M_kickable = ( M_dist_from_ball <= type.kickableArea() - buf
                       && ball.ghostCount() == 0 );
        M_kick_rate = type.kickRate( M_dist_from_ball,
                                     ( ball.angleFromSelf() - M_body ).degree() );
    }

    const Vector2D rel = ( ball.pos() - M_pos ).rotatedBy( -M_body.degree() );

    // the catch the agent would send, as the server bounds its direction
    M_catch_probability = type.catchProbabilityFor( rel, type.catchDirFor( rel ) );

    // Chosen by where the current ball lies ahead or behind, even when the next position is used
    // below. A distance near zero leaves both probabilities at zero.
    const double tackle_dist = ( rel.x > 0.0 ? SP.tackleDist() : SP.tackleBackDist() );
    if ( tackle_dist > 1.0e-5 )
    {
        Vector2D q = rel;
        M_tackle_from_next_ball = false;
        // A ball seen neither this cycle nor the last is judged at its predicted next position.
        if ( ball.seenPosCount() > 1
             && ball.seenVelCount() > 1 )
        {
            q = ( ball.pos() + ball.vel() - M_pos ).rotatedBy( -M_body.degree() );
            M_tackle_from_next_ball = true;
        }

        const double ax = std::fabs( q.x ) / tackle_dist;
        const double ay = std::fabs( q.y ) / SP.tackleWidth();
        // Example: ax = ay = 0.5 with exponent 6 gives t = 0.03125 and a tackle probability of
        // 0.96875. An ax or ay of 1 or more yields 0.
        const double t = std::pow( ax, SP.tackleExponent() ) + std::pow( ay, SP.tackleExponent() );
        const double f = std::pow( ax, SP.foulExponent() ) + std::pow( ay, SP.foulExponent() );
        if ( t < 1.0 )
        {
            M_tackle_probability = 1.0 - t;
        }
        if ( f < 1.0 )
        {
            M_foul_probability = 1.0 - f;
        }
    }
}

// Runs after updateBallInfo and can only raise kickable, for a ball seen this cycle inside the
// true area but outside the buffer. The opponent test needs an opponent at least 8 cycles earlier
// than both self and teammate.
void
SelfObject::updateKickableState( const BallObject & ball,
                                 const int self_reach_cycle,
                                 const int teammate_reach_cycle,
                                 const int opponent_reach_cycle )
{
    const ServerParam & SP = ServerParam::instance();

    if ( ! M_kickable
         && ball.seenPosCount() == 0
         && ball.distFromSelf() < playerType().kickableArea() - 0.001 )
    {
        // inside the true kickable area but outside the buffer: worth trying
        // when nobody else gets there soon or the ball is about to leave
        const int min_cycle = std::min( self_reach_cycle,
                                        std::min( teammate_reach_cycle, opponent_reach_cycle ) );
        const Vector2D ball_pos = ball.predictPos( min_cycle );
        if ( self_reach_cycle > 9
             || ( opponent_reach_cycle < self_reach_cycle - 7
                  && opponent_reach_cycle < teammate_reach_cycle - 7 )
             || std::fabs( ball_pos.x ) > SP.pitchHalfLength()
             || std::fabs( ball_pos.y ) > SP.pitchHalfWidth() )
        {
            M_kickable = true;
            // Returning here keeps the foul probability untouched.
            return;
        }
    }

    // Any positive opponent reach cycle zeroes the foul probability; a reach of 0 keeps the value
    // from updateBallInfo.
    if ( opponent_reach_cycle > 0 )
    {
        M_foul_probability = 0.0;
    }
}

}  // namespace dova
