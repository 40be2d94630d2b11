// PlayerObject: the estimate of one other player from sightings, hearing and fullstate
#include <dova/player/player_object.h>

#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>

#include <algorithm>

namespace dova {

namespace {

// Default age limits: a position, velocity or face is valid while its count stays below these,
// e.g. a position seen 29 cycles ago is still valid and one seen 30 cycles ago is not.
constexpr int DEFAULT_POS_COUNT_THR = 30;
constexpr int DEFAULT_VEL_COUNT_THR = 5;
constexpr int DEFAULT_FACE_COUNT_THR = 2;

}  // namespace

int PlayerObject::S_pos_count_thr = DEFAULT_POS_COUNT_THR;
int PlayerObject::S_vel_count_thr = DEFAULT_VEL_COUNT_THR;
int PlayerObject::S_face_count_thr = DEFAULT_FACE_COUNT_THR;

// a process that starts over (the tests) starts with the defaults
const ProcessReset s_process_reset( []()
                                    { PlayerObject::setCountThresholds( DEFAULT_POS_COUNT_THR, DEFAULT_VEL_COUNT_THR,
                                                                        DEFAULT_FACE_COUNT_THR ); } );

namespace {

// Ceiling for every age count, and also the value that marks a quantity as never known.
constexpr int COUNT_MAX = 1000;

void
inc_count( int & count )
{
    // Saturates so that counts of long-unseen players cannot overflow: 999 becomes 1000, and 1000
    // stays 1000.
    count = std::min( count + 1, COUNT_MAX );
}

}  // namespace

// Relative position, pointing and tackle start unknown (invalid vector or COUNT_MAX), and stamina
// starts at -1, the unknown value.
PlayerObject::PlayerObject()
    : AbstractPlayerObject(),
      M_angle_from_self( 0.0 ),
      M_ghost_count( 0 ),
      M_rpos( Vector2D::INVALID ),
      M_rpos_count( COUNT_MAX ),
      M_pointto_angle( 0.0 ),
      M_pointto_count( COUNT_MAX ),
      M_tackle_count( COUNT_MAX ),
      M_stamina( -1.0 )
{
}

PlayerObject::PlayerObject( const int side,
                            const Localization::LocalizedPlayer & p )
    : PlayerObject()
{
    M_side = side;
    M_unum = p.unum;
    // A uniform number of -1 means the number was not seen, so it stays unknown.
    M_unum_count = ( p.unum != -1 ? 0 : COUNT_MAX );
    M_goalie = p.goalie;

    M_pos = p.pos;
    M_pos_count = 0;
    M_seen_pos = p.pos;
    M_seen_pos_count = 0;

    M_rpos = p.rpos;
    M_rpos_count = 0;
    M_dist_from_self = p.rpos.length();

    // Velocity, body and face are taken only when the sighting carries them; otherwise the
    // defaults from the delegated constructor remain.
    if ( p.vel.isValid() )
    {
        M_vel = p.vel;
        M_vel_count = 0;
    }

    if ( p.has_face )
    {
        M_body = p.body;
        M_body_count = 0;
        M_face = p.face;
        M_face_count = 0;
    }

    if ( p.pointto )
    {
        M_pointto_angle = p.pointto_angle;
        M_pointto_count = 0;
    }

    M_kicked = p.kicked;
    // The tackle count is still COUNT_MAX here, so a tackle flag starts the count at 0 unless
    // tackle_cycles is 1000 or more.
    setTackleFlag( p.tackle );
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

// The count is 0 on the cycle the tackle is seen and grows by one per updateCounts; with
// tackle_cycles 10 this is true for counts 0 through 8.
bool
PlayerObject::isTackling() const
{
    // the count stays within COUNT_MAX; tackle_cycles may be any int
    return M_tackle_count + 1 < ServerParam::instance().tackleCycles();
}

void
PlayerObject::setTackleFlag( const bool tackle )
{
    // While a counted tackle is still within tackle_cycles, the flag seen again keeps the count
    // running from the first sighting instead of restarting it.
    if ( tackle )
    {
        // a tackle lasts tackle_cycles; a new one is counted from its start
        if ( M_tackle_count > ServerParam::instance().tackleCycles() )
        {
            M_tackle_count = 0;
        }
    }
    else
    {
        M_tackle_count = COUNT_MAX;
    }
}

void
PlayerObject::updateBySee( const int side,
                           const Localization::LocalizedPlayer & p )
{
    const ServerParam & SP = ServerParam::instance();

    // Taken before the seen position is overwritten: n is the number of cycles since the last
    // sighting and diff is the movement over them.
    const int n = M_seen_pos_count;
    const Vector2D diff = p.pos - M_seen_pos;

    M_ghost_count = 0;
    M_side = side;
    // An unread number keeps the old one; the goalie flag can be raised without a number but is
    // never cleared here.
    if ( p.unum != -1 )
    {
        M_unum = p.unum;
        M_unum_count = 0;
        M_goalie = p.goalie;
    }
    else if ( p.goalie )
    {
        M_goalie = true;
    }

    if ( p.vel.isValid() )
    {
        M_vel = p.vel;
        M_vel_count = 0;
        M_seen_vel = p.vel;
        M_seen_vel_count = 0;
    }
    else if ( M_pos_count == 1 || M_pos_count == 2 )
    {
        if ( p.rpos.lengthSquared() >= 40.0 * 40.0 )
        {
            // too far for the quantised distance to tell a motion
            M_vel.x = M_vel.y = 0.0;
            M_vel_count = COUNT_MAX;
        }
        else
        {
            const double speed_max = ( M_player_type ? M_player_type->playerSpeedMax() : SP.playerSpeedMax() );
            const double decay = ( M_player_type ? M_player_type->playerDecay() : SP.playerDecay() );

            // The movement is averaged over the cycles between sightings; for example (1.0, 0.4)
            // over n = 2 gives (0.5, 0.2), which is capped at the maximum speed and then scaled by
            // decay. n is 0 when the player was already seen this cycle, and that case skips the
            // division.
            Vector2D v = ( n == 0 ? diff : diff / static_cast< double >( n ) );
            if ( v.lengthSquared() > speed_max * speed_max )
            {
                v.scaleTo( speed_max );
            }
            M_vel = v * decay;
            // The estimate is given the age of the older sighting, so it expires sooner than a
            // velocity that was actually seen.
            M_vel_count = n;
            M_seen_vel = M_vel;
            M_seen_vel_count = 0;
        }
    }
    else
    {
        // When there is no usable motion, the velocity is marked unknown.
        M_vel.x = M_vel.y = 0.0;
        M_vel_count = COUNT_MAX;
    }

    M_pos = p.pos;
    M_seen_pos = p.pos;
    M_rpos = p.rpos;
    M_pos_count = 0;
    M_seen_pos_count = 0;
    M_rpos_count = 0;

    if ( p.has_face )
    {
        M_body = p.body;
        M_face = p.face;
        M_body_count = 0;
        M_face_count = 0;
    }
    else if ( n <= 2
              && diff.lengthSquared() > 0.2 * 0.2 )
    {
        M_body = diff.angle();
        M_face = 0.0;
        M_face_count = COUNT_MAX;
        M_body_count = std::max( 0, n - 1 );
    }
    else if ( M_vel_count < S_vel_count_thr
              && M_vel.lengthSquared() > 0.2 * 0.2 )
    {
        M_body = M_vel.angle();
        M_body_count = M_vel_count;
        M_face = 0.0;
        M_face_count = COUNT_MAX;
    }

    // A new pointing direction is accepted only after the stored one is at least pointToBan cycles
    // old; until then the old angle and its count stay.
    if ( p.pointto
         && M_pointto_count >= SP.pointToBan() )
    {
        M_pointto_angle = p.pointto_angle;
        M_pointto_count = 0;
    }

    M_kicked = p.kicked;
    setTackleFlag( p.tackle );
}

void
PlayerObject::updateByHear( const int heard_side,
                            const int heard_unum,
                            const bool goalie,
                            const Vector2D & heard_pos )
{
    M_heard_pos = heard_pos;
    M_heard_pos_count = 0;
    M_ghost_count = 0;

    // A side of 0 leaves the known side unchanged.
    if ( heard_side != 0 )
    {
        M_side = heard_side;
    }

    // a number seen in this cycle wins
    if ( heard_unum != -1
         && M_unum_count > 0 )
    {
        M_unum = heard_unum;
    }

    if ( goalie )
    {
        M_goalie = true;
    }

    // A heard position replaces the estimate only when that estimate is older than one cycle, and
    // it gets count 1 so it ranks below a fresh sighting. A far player within that age gets the
    // heard position but keeps its count.
    if ( M_pos_count > 1 )
    {
        M_pos = heard_pos;
        M_pos_count = 1;
    }
    else if ( M_dist_from_self > 20.0 )
    {
        // a teammate nearer to it sees it better than we do
        M_pos = heard_pos;
    }
}

void
PlayerObject::updateByHear( const int heard_side,
                            const int heard_unum,
                            const bool goalie,
                            const Vector2D & heard_pos,
                            const double & heard_body,
                            const double & heard_stamina )
{
    updateByHear( heard_side, heard_unum, goalie, heard_pos );

    // A heard body replaces only a body more than one cycle old.
    if ( heard_body != -360.0
         && M_body_count > 1 )
    {
        M_body = heard_body;
        M_body_count = 1;
    }

    if ( heard_stamina > 0.0 )
    {
        M_stamina = heard_stamina;
    }
}

void
PlayerObject::updateByFullstate( const FullstateSensor::PlayerRecord & p,
                                 const Vector2D & self_pos,
                                 const Vector2D & ball_pos )
{
    M_side = p.side;
    M_unum = p.unum;
    M_unum_count = 0;
    M_goalie = p.goalie;

    M_pos = p.pos;
    M_pos_count = 0;
    M_seen_pos = p.pos;
    M_seen_pos_count = 0;

    M_vel = p.vel;
    M_vel_count = 0;
    M_seen_vel = p.vel;
    M_seen_vel_count = 0;

    M_body = p.body;
    M_body_count = 0;
    // The face is the body plus the neck angle, both in degrees.
    M_face = p.body + p.neck;
    M_face_count = 0;

    const Vector2D from_ball = M_pos - ball_pos;
    M_dist_from_ball = from_ball.length();
    M_angle_from_ball = from_ball.angle();

    M_ghost_count = 0;

    M_rpos = M_pos - self_pos;
    M_rpos_count = 0;
    M_dist_from_self = M_rpos.length();
    M_angle_from_self = M_rpos.angle();

    // The pointing direction comes relative to the face and is made absolute here.
    M_pointto_angle = p.pointto_dir + M_face.degree();
    M_pointto_count = 0;

    M_kicked = p.kicked;
    setTackleFlag( p.tackle );
}

void
PlayerObject::updateSelfBallRelated( const Vector2D & self_pos,
                                     const Vector2D & ball_pos )
{
    const Vector2D from_ball = M_pos - ball_pos;
    M_dist_from_ball = from_ball.length();
    M_angle_from_ball = from_ball.angle();

    const Vector2D from_self = M_pos - self_pos;
    M_dist_from_self = from_self.length();
    M_angle_from_self = from_self.angle();

    // A relative position seen this cycle (count 0) is kept; otherwise it is derived from the
    // current estimate.
    if ( M_rpos_count > 0 )
    {
        M_rpos = from_self;
    }
}

void
PlayerObject::mirrorFrame()
{
    AbstractPlayerObject::mirrorFrame();
    // The relative position and the angles all point the opposite way in the mirrored frame.
    if ( M_rpos.isValid() ) M_rpos = -M_rpos;
    M_angle_from_self += 180.0;
    M_pointto_angle += 180.0;
}

void
PlayerObject::updateCounts()
{
    // The player is moved by its velocity before the counts age, but only while that velocity is
    // still valid.
    if ( M_vel_count < S_vel_count_thr )
    {
        M_pos += M_vel;
    }

    M_kicked = false;

    inc_count( M_unum_count );
    inc_count( M_pos_count );
    inc_count( M_rpos_count );
    inc_count( M_seen_pos_count );
    inc_count( M_heard_pos_count );
    inc_count( M_vel_count );
    inc_count( M_body_count );
    inc_count( M_face_count );
    inc_count( M_pointto_count );
    inc_count( M_tackle_count );

    // as if it had dashed at full power ever since it was last heard
    const ServerParam & SP = ServerParam::instance();
    const double inc = ( M_player_type ? M_player_type->staminaIncMax() : SP.staminaIncMax() );
    // Stamina drops by maxDashPower minus staminaIncMax per cycle and is floored at -1, the value
    // reported as unknown.
    M_stamina = std::max( -1.0, M_stamina - SP.maxDashPower() + inc );
}

void
PlayerObject::forget()
{
    // The values are kept and only their counts are marked unknown; the number, body and relative
    // position counts are left as they were.
    M_pos_count = COUNT_MAX;
    M_seen_pos_count = COUNT_MAX;
    M_heard_pos_count = COUNT_MAX;
    M_vel_count = COUNT_MAX;
    M_seen_vel_count = COUNT_MAX;
    M_face_count = COUNT_MAX;
    M_pointto_count = COUNT_MAX;
    M_tackle_count = COUNT_MAX;
}

}  // namespace dova
