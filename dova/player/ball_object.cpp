// BallObject: the player's estimate of the ball, with its errors and recent states
#include <dova/player/ball_object.h>

#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/action_effector.h>
#include <dova/player/self_object.h>

#include <algorithm>
#include <cmath>

namespace dova {

namespace {

// COUNT_MAX caps every counter and marks a value as never observed.
constexpr int COUNT_MAX = 1000;

void
inc_count( int & count )
{
    // A saturating increment keeps the counters at or below COUNT_MAX however long the ball goes
    // unseen.
    count = std::min( count + 1, COUNT_MAX );
}

// These are the defaults for the count limits. Below the position limit the position is
// dead-reckoned, and below the velocity limit the velocity is trusted.
constexpr int DEFAULT_POS_COUNT_THR = 10;
constexpr int DEFAULT_RPOS_COUNT_THR = 5;
constexpr int DEFAULT_VEL_COUNT_THR = 10;

}  // namespace

// The thresholds are static, so setCountThresholds changes them for every BallObject at once.
int BallObject::S_pos_count_thr = DEFAULT_POS_COUNT_THR;
int BallObject::S_rpos_count_thr = DEFAULT_RPOS_COUNT_THR;
int BallObject::S_vel_count_thr = DEFAULT_VEL_COUNT_THR;

// a process that starts over (the tests) starts with the defaults
const ProcessReset s_process_reset( []()
                                    { BallObject::setCountThresholds( DEFAULT_POS_COUNT_THR, DEFAULT_RPOS_COUNT_THR,
                                                                      DEFAULT_VEL_COUNT_THR ); } );

// Every count starts at COUNT_MAX and the relative vectors start INVALID, so a new state counts as
// unknown.
BallObject::State::State()
    : pos( 0.0, 0.0 ),
      pos_error( 0.0, 0.0 ),
      pos_count( COUNT_MAX ),
      rpos( Vector2D::INVALID ),
      rpos_error( 0.0, 0.0 ),
      rpos_count( COUNT_MAX ),
      seen_pos( 0.0, 0.0 ),
      seen_rpos( Vector2D::INVALID ),
      seen_pos_count( COUNT_MAX ),
      heard_pos( 0.0, 0.0 ),
      heard_pos_count( COUNT_MAX ),
      vel( 0.0, 0.0 ),
      vel_error( 0.0, 0.0 ),
      vel_count( COUNT_MAX ),
      seen_vel( 0.0, 0.0 ),
      seen_vel_count( COUNT_MAX ),
      heard_vel( 0.0, 0.0 ),
      heard_vel_count( COUNT_MAX ),
      lost_count( 0 ),
      ghost_count( 0 )
{
}

// The history is filled with HISTORY_SIZE default states. pushHistory keeps that size fixed, and a
// distance of 1000 stands for an unknown ball.
BallObject::BallObject()
    : M_state(),
      M_history( HISTORY_SIZE ),
      M_dist_from_self( 1000.0 ),
      M_angle_from_self( 0.0 ),
      M_rpos_prev( Vector2D::INVALID )
{
}

void
BallObject::setCountThresholds( const int pos_thr,
                                const int rpos_thr,
                                const int vel_thr )
{
    // The values are stored as given, without any check.
    S_pos_count_thr = pos_thr;
    S_rpos_count_thr = rpos_thr;
    S_vel_count_thr = vel_thr;
}

void
BallObject::update( const ActionEffector & act,
                    const GameMode & game_mode )
{
    const ServerParam & SP = ServerParam::instance();

    Vector2D vel( 0.0, 0.0 );
    Vector2D accel_err( 0.0, 0.0 );

    // An old velocity is not trusted: vel stays zero, and the position is not moved this cycle.
    if ( M_state.vel_count < S_vel_count_thr )
    {
        vel = M_state.vel;

        if ( act.lastBodyCommandType() == PlayerCommand::KICK )
        {
            Vector2D accel = act.kickAccel();
            // A queued kick's acceleration is capped at the server maximum while its direction is
            // kept. With a maximum of 2, an acceleration of (3,4), length 5, becomes (1.2,1.6).
            if ( accel.lengthSquared() > SP.ballAccelMax() * SP.ballAccelMax() )
            {
                accel.scaleTo( SP.ballAccelMax() );
            }
            vel += accel;
            accel_err = act.kickAccelError();
            debugLog.addText( Logger::WORLD,
                              "dova/player/ball_object (update) queued_kick_accel=(%.3f, %.3f) new_vel=(%.3f %.3f)",
                              accel.x, accel.y, vel.x, vel.y );
        }

        // The resulting speed is capped the same way.
        if ( vel.lengthSquared() > SP.ballSpeedMax() * SP.ballSpeedMax() )
        {
            vel.scaleTo( SP.ballSpeedMax() );
        }

        // The noise grows with speed and is added to both components, together with the kick's own
        // error.
        const double noise = vel.length() * SP.ballRand();
        M_state.vel_error += Vector2D( noise + accel_err.x, noise + accel_err.y );
    }

    bool set_play_stop = false;
    switch ( game_mode.type() )
    {
    case GameMode::PlayOn:
    case GameMode::GoalKick:
    case GameMode::PenaltyTaken:
    case GameMode::GoalieCatchBall:
        // In these modes the ball moves freely, so the position only ages.
        inc_count( M_state.pos_count );
        break;
    case GameMode::BeforeKickOff:
    case GameMode::KickOff:
        // Before a kick-off, the ball is known to be at the centre spot.
        M_state.pos.x = M_state.pos.y = 0.0;
        M_state.pos_count = 0;
        M_state.seen_pos.x = M_state.seen_pos.y = 0.0;
        debugLog.addText( Logger::WORLD,
                          "dova/player/ball_object (update) before_kick_off. set to center." );
        set_play_stop = true;
        break;
    default:
        // the ball stands still in a set play
        if ( M_state.pos_count <= 1
             && ( M_state.rpos_count == 0
                  || M_dist_from_self >= SP.visibleDistance() ) )
        {
            M_state.pos_count = 1;
            debugLog.addText( Logger::WORLD,
                              "dova/player/ball_object (update) SetPlay. seen once. posCount=%d rposCount=%d distFromSelf=%.3f",
                              M_state.pos_count, M_state.rpos_count, M_dist_from_self );
        }
        else
        {
            M_state.pos_count = COUNT_MAX;
            debugLog.addText( Logger::WORLD,
                              "dova/player/ball_object (update) SetPlay. but not seen. posCount=%d rposCount=%d. distFromSelf=%.3f",
                              M_state.pos_count, M_state.rpos_count, M_dist_from_self );
        }
        set_play_stop = true;
        break;
    }

    // In a stopped play the velocity is known to be zero, so it is set as fresh with no error.
    if ( set_play_stop )
    {
        vel.x = vel.y = 0.0;
        M_state.vel_error.x = M_state.vel_error.y = 0.0;
        M_state.vel_count = 0;
        M_state.seen_vel.x = M_state.seen_vel.y = 0.0;
        M_state.seen_vel_count = 0;
    }

    // pos_count was already aged in the switch: with a limit of 10, a count of 9 becomes 10 and
    // the ball is not moved.
    if ( M_state.pos_count < S_pos_count_thr )
    {
        M_state.pos += vel;
        M_state.pos_error += M_state.vel_error;
    }

    // The decay is applied after the move, so the stored velocity is the one for the next cycle.
    M_state.vel = vel * SP.ballDecay();
    M_state.vel_error *= SP.ballDecay();

    // Every other counter ages one cycle here; pos_count was handled in the switch.
    inc_count( M_state.rpos_count );
    inc_count( M_state.seen_pos_count );
    inc_count( M_state.heard_pos_count );
    inc_count( M_state.vel_count );
    inc_count( M_state.seen_vel_count );
    inc_count( M_state.heard_vel_count );
    inc_count( M_state.lost_count );

    // The relative position is saved before any new sight arrives. updateSelfRelated and
    // updateByHear use it as the previous cycle's value.
    M_rpos_prev = M_state.rpos;
}

void
BallObject::updateOnlyVel( const Vector2D & vel,
                           const Vector2D & vel_err,
                           const int vel_count )
{
    // A velocity estimated from sight also counts as seen, with the same count.
    M_state.vel = vel;
    M_state.vel_error = vel_err;
    M_state.vel_count = vel_count;
    M_state.seen_vel = vel;
    M_state.seen_vel_count = vel_count;
}

void
BallObject::updateOnlyRelativePos( const Vector2D & rpos,
                                   const Vector2D & rpos_err )
{
    // Only the relative values change. The global position is derived later in updateSelfRelated.
    M_state.rpos = rpos;
    M_state.rpos_error = rpos_err;
    M_state.rpos_count = 0;
    M_state.seen_rpos = rpos;
}

void
BallObject::updatePos( const Vector2D & pos,
                       const Vector2D & pos_err,
                       const int pos_count,
                       const Vector2D & rpos,
                       const Vector2D & rpos_err )
{
    // The position keeps the caller's count, but seen_pos_count is 0 because it was seen now.
    M_state.pos = pos;
    M_state.pos_error = pos_err;
    M_state.pos_count = pos_count;
    M_state.seen_pos = pos;
    M_state.seen_pos_count = 0;

    updateOnlyRelativePos( rpos, rpos_err );

    // A sighting ends both the lost and the ghost state.
    M_state.lost_count = 0;
    M_state.ghost_count = 0;
}

void
BallObject::updateAll( const Vector2D & pos,
                       const Vector2D & pos_err,
                       const int pos_count,
                       const Vector2D & rpos,
                       const Vector2D & rpos_err,
                       const Vector2D & vel,
                       const Vector2D & vel_err,
                       const int vel_count )
{
    updatePos( pos, pos_err, pos_count, rpos, rpos_err );
    updateOnlyVel( vel, vel_err, vel_count );
}

void
BallObject::updateByCollision( const Vector2D & pos,
                               const int pos_count,
                               const Vector2D & rpos,
                               const int rpos_count,
                               const Vector2D & vel,
                               const int vel_count )
{
    // A collision sets only these values; the errors and the seen or heard copies stay as they
    // were.
    M_state.pos = pos;
    M_state.pos_count = pos_count;
    M_state.rpos = rpos;
    M_state.rpos_count = rpos_count;
    M_state.vel = vel;
    M_state.vel_count = vel_count;
}

void
BallObject::updateByHear( const ActionEffector & act,
                          const double & sender_to_ball_dist,
                          const Vector2D & heard_pos,
                          const Vector2D & heard_vel )
{
    double heard_speed = 0.0;
    if ( heard_vel.isValid() )
    {
        debugLog.addText( Logger::WORLD,
                          "dova/player/ball_object (updateByHear) heard_pos=(%.2f, %.2f) heard_vel=(%.2f, %.2f)",
                          heard_pos.x, heard_pos.y, heard_vel.x, heard_vel.y );
        heard_speed = heard_vel.length();
    }
    else
    {
        debugLog.addText( Logger::WORLD,
                          "dova/player/ball_object (updateByHear) heard_pos=(%.2f, %.2f) no vel",
                          heard_pos.x, heard_pos.y );
    }

    // The heard values are always recorded, even when the estimate below does not adopt them.
    M_state.heard_pos = heard_pos;
    M_state.heard_pos_count = 0;
    M_state.heard_vel = heard_vel;
    M_state.heard_vel_count = 0;

    // After our own kick the heard values stay recorded only, and the estimate is not changed.
    if ( act.lastBodyCommandType() == PlayerCommand::KICK )
    {
        // our own kick is predicted better than any report
        debugLog.addText( Logger::WORLD,
                          "dova/player/ball_object (updateByHear) last command is kick." );
        return;
    }

    // A heard velocity counts only when it is valid and not practically zero.
    const bool vel_heard = ( heard_vel.isValid() && heard_speed > 0.001 );
    // An accepted report sets the position at count 1, and the velocity only when one was heard.
    const auto accept = [&]( const char * reason )
    {
        M_state.pos = heard_pos;
        M_state.pos_count = 1;
        if ( vel_heard )
        {
            M_state.vel = heard_vel;
            M_state.vel_count = 1;
        }
        debugLog.addText( Logger::WORLD, "dova/player/ball_object (updateByHear) %s", reason );
    };

    const double dist_diff = heard_pos.dist( M_state.pos );

    // A ball marked as a ghost is replaced by a report within 3 of the estimate.
    if ( M_state.ghost_count > 0
         && dist_diff < 3.0 )
    {
        accept( "ghost detected." );
        return;
    }

    // An estimate that is not fresh is replaced when the report differs by more than 2 in position
    // or by more than 1 in a velocity component, or when it has no velocity.
    if ( M_state.pos_count > 0
         && ( dist_diff > 2.0
              || ! heard_vel.isValid()
              || std::fabs( heard_vel.x - M_state.vel.x ) > 1.0
              || std::fabs( heard_vel.y - M_state.vel.y ) > 1.0 ) )
    {
        accept( "big difference from last internal state." );
        return;
    }

    // A sender within 5 of the ball wins over any estimate not seen this cycle.
    if ( sender_to_ball_dist < 5.0
         && M_state.pos_count > 0 )
    {
        accept( "sent from the player near to the ball." );
        return;
    }

    // A sender within 20 wins over a position two or more cycles old.
    if ( sender_to_ball_dist < 20.0
         && M_state.pos_count > 1 )
    {
        accept( "low accuracy." );
        return;
    }

    if ( vel_heard )
    {
        // An invalid previous relative position counts as a far ball, at distance 1000.
        const double prev_dist = ( M_rpos_prev.isValid() ? M_rpos_prev.length() : 1000.0 );
        // The heard velocity replaces an estimate older than 3 cycles. It also replaces one 2 or 3
        // cycles old when the ball was more than 1.4 away and the sender is within 10. For
        // example, vel_count 2, previous distance 3 and sender distance 8 gives a replacement.
        if ( M_state.vel_count > 3
             || ( ( M_state.vel_count == 2 || M_state.vel_count == 3 )
                  && prev_dist > 1.4
                  && sender_to_ball_dist < 10.0 ) )
        {
            M_state.pos = heard_pos;
            M_state.pos_count = 1;
            M_state.vel = heard_vel;
            M_state.vel_count = 1;
            debugLog.addText( Logger::WORLD,
                              "dova/player/ball_object (updateByHear) low vel accuracy. velCount=%d sender_ball_dist=%.3f prev_my_dist=%.3f",
                              M_state.vel_count, sender_to_ball_dist, prev_dist );
        }
    }
}

void
BallObject::updateByFullstate( const Vector2D & pos,
                               const Vector2D & vel,
                               const Vector2D & self_pos )
{
    // A fullstate is exact, so all errors are zero and every count is reset to fresh.
    M_state.pos = pos;
    M_state.pos_error.x = M_state.pos_error.y = 0.0;
    M_state.pos_count = 0;
    M_state.seen_pos = pos;
    M_state.seen_pos_count = 0;

    // The relative position is derived from the given self position.
    M_state.rpos = pos - self_pos;
    M_state.rpos_error.x = M_state.rpos_error.y = 0.0;
    M_state.rpos_count = 0;
    M_state.seen_rpos = M_state.rpos;

    M_state.vel = vel;
    M_state.vel_error.x = M_state.vel_error.y = 0.0;
    M_state.vel_count = 0;
    M_state.seen_vel = vel;
    M_state.seen_vel_count = 0;

    M_state.lost_count = 0;
    M_state.ghost_count = 0;
}

void
BallObject::mirrorFrame()
{
    const auto mirror_state = []( State & s )
    {
        // Mirroring negates every vector but leaves invalid ones untouched, so they stay
        // recognisably invalid.
        for ( Vector2D * v : { &s.pos, &s.rpos, &s.seen_pos, &s.seen_rpos, &s.heard_pos,
                               &s.vel, &s.seen_vel, &s.heard_vel } )
        {
            if ( v->isValid() ) *v = -*v;
        }
    };
    mirror_state( M_state );
    // The history is mirrored too, so past states match the new frame.
    for ( State & s : M_history ) mirror_state( s );
    if ( M_rpos_prev.isValid() ) M_rpos_prev = -M_rpos_prev;
    // The angle is turned by a half circle to match the negated vectors.
    M_angle_from_self += 180.0;
}

void
BallObject::setGhost()
{
    // The first call only marks a suspected ghost. A second call, while marked, forgets the
    // position.
    if ( M_state.ghost_count <= 0 )
    {
        M_state.ghost_count = 1;
        return;
    }

    M_state.pos_count = COUNT_MAX;
    M_state.rpos_count = COUNT_MAX;
    M_state.lost_count = 0;
    M_state.ghost_count += 1;
    M_dist_from_self = 1000.0;
}

void
BallObject::setOpponentControlEffect()
{
    debugLog.addText( Logger::WORLD,
                      "dova/player/ball_object (setOpponentControlEffect) velocity is set to Zero." );
    // The velocity the opponent removed moves into the error, so the estimate becomes less certain
    // instead of just zero.
    M_state.vel_error += M_state.vel;
    M_state.vel.x = M_state.vel.y = 0.0;
    M_state.vel_count += 1;
}

void
BallObject::updateSelfRelated( const SelfObject & self )
{
    // A relative position seen this cycle gives the distance and angle directly.
    if ( M_state.rpos_count == 0 )
    {
        M_dist_from_self = M_state.rpos.length();
        M_angle_from_self = M_state.rpos.angle();
        return;
    }

    if ( M_rpos_prev.isValid()
         && self.lastMove().isValid() )
    {
        debugLog.addText( Logger::WORLD,
                          "dova/player/ball_object (updateSelfRelated) update rpos using self move(%.2f %.2f)",
                          self.lastMove().x, self.lastMove().y );
        const double decay = ServerParam::instance().ballDecay();
        // The stored velocity is already decayed, so dividing by the decay recovers last cycle's
        // move. With decay 0.94, a stored (0.94,0) gives (1,0). A decay near zero is not divided
        // by.
        const Vector2D ball_move = ( std::fabs( decay ) > 1.0e-6 ? M_state.vel / decay : M_state.vel );
        const double self_decay = self.playerType().playerDecay();
        const Vector2D self_vel_err = ( std::fabs( self_decay ) > 1.0e-6
                                            ? self.velError() / self_decay
                                            : self.velError() );
        // The new relative position is the previous one plus the ball's move minus the player's
        // own move.
        M_state.rpos = M_rpos_prev + ball_move - self.lastMove();
        M_state.rpos_error += M_state.vel_error + self_vel_err;
    }

    // When the relative position is newer than the global one, the global position is derived from
    // it and the player's position.
    if ( M_state.rpos.isValid()
         && M_state.pos_count > M_state.rpos_count )
    {
        debugLog.addText( Logger::WORLD,
                          "dova/player/ball_object (updateSelfRelated) set pos by rpos(%.2f %.2f)",
                          M_state.rpos.x, M_state.rpos.y );
        M_state.pos = self.pos() + M_state.rpos;
        M_state.pos_error = self.posError() + M_state.rpos_error;
        M_dist_from_self = M_state.rpos.length();
        M_angle_from_self = M_state.rpos.angle();
        return;
    }

    // Otherwise a recent enough global position yields the relative one.
    if ( M_state.pos_count < S_pos_count_thr
         && self.pos().isValid() )
    {
        debugLog.addText( Logger::WORLD, "dova/player/ball_object (updateSelfRelated) set rpos by pos" );
        M_state.rpos = M_state.pos - self.pos();
        M_state.rpos_error = M_state.pos_error + self.posError();
        M_dist_from_self = M_state.rpos.length();
        M_angle_from_self = M_state.rpos.angle();
        return;
    }

    debugLog.addText( Logger::WORLD, "dova/player/ball_object (updateSelfRelated) failed" );
    // With neither source usable, the ball counts as far away at distance 1000.
    M_dist_from_self = 1000.0;
    M_angle_from_self = 0.0;
}

void
BallObject::pushHistory()
{
    // The oldest state is dropped and the current one becomes the newest at the front, keeping the
    // length fixed.
    M_history.pop_back();
    M_history.push_front( M_state );
}

Vector2D
BallObject::predictMove( const int n ) const
{
    // The move over n cycles is the velocity times the geometric sum of the ball decay.
    return M_state.vel * geometric_series_sum( ServerParam::instance().ballDecay(), n );
}

Vector2D
BallObject::stopPos() const
{
    // This is where the ball comes to rest if nothing touches it, following the current velocity
    // and the server's ball decay.
    return inertia_final_point( M_state.pos, M_state.vel, ServerParam::instance().ballDecay() );
}

double
ball_travel_cycles( const double & dist,
                    const double & first_speed )
{
    // This counts how many cycles a ball starting at first_speed and decaying each cycle needs to
    // cover dist.
    return geometric_series_term_count( first_speed, dist, ServerParam::instance().ballDecay() );
}

}  // namespace dova
