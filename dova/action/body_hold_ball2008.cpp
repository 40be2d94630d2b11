// Body_HoldBall2008: keeps a kickable ball one more cycle away from nearby opponents
#include <dova/action/body_hold_ball2008.h>

#include <dova/action/basic_actions.h>
#include <dova/action/body_stop_ball.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace dova {

namespace {

// No point with a coordinate beyond these bounds, 0.2 m inside the lines, is kicked to or kept; a
// half length of 52.5 gives an x bound of 52.3.
const double PITCH_X = ServerParam::pitchHalfLength() - 0.2;
const double PITCH_Y = ServerParam::pitchHalfWidth() - 0.2;

//! the keep-point search of the current game time
struct KeepPointCache {
    GameTime time;
    // valid starts false, so the first chooseKeepPoint call always searches, whatever time holds.
    bool valid;
    // Rebuilt by chooseKeepPoint at each new game time; best is its top-scored entry.
    std::vector< Body_HoldBall2008::KeepPoint > candidates;
    Body_HoldBall2008::KeepPoint best;

    KeepPointCache()
        : time( -1, 0 ),
          valid( false )
    {}
};

KeepPointCache &
keep_point_cache()
{
    // A single cache for the process, shared by every Body_HoldBall2008 object; the ProcessReset
    // below replaces it with a fresh one.
    static KeepPointCache s_cache;
    return s_cache;
}

const PlayerType &
type_of( const PlayerObject & p )
{
    // Uses the type recorded on the object, else the one looked up by its id, else the set's entry
    // for id -1.
    const PlayerType * t = ( p.playerTypePtr()
                                 ? p.playerTypePtr()
                                 : PlayerTypeSet::instance().get( p.playerTypeId() ) );
    return ( t ? *t : *PlayerTypeSet::instance().get( -1 ) );
}

bool
in_their_penalty_area( const Vector2D & p )
{
    // Their penalty area lies at positive x: a half length of 52.5 and an area length of 16.5 make
    // it start at x = 36.
    return p.x >= ServerParam::pitchHalfLength() - ServerParam::penaltyAreaLength()
           && p.x <= ServerParam::pitchHalfLength()
           && std::fabs( p.y ) <= ServerParam::penaltyAreaHalfWidth();
}

//! the kick that brings the ball to a point next cycle, and its noise
struct KickTo {
    // Kept by reference, so a KickTo must not outlive the world model it was built from.
    const WorldModel & wm;
    double noise_rate;
    double my_noise;

    explicit KickTo( const WorldModel & w )
        : wm( w )
    {
        const ServerParam & SP = ServerParam::instance();
        const PlayerType & T = wm.self().playerType();
        my_noise = wm.self().vel().length() * SP.playerRand();
        // clang-format off
        const double pos_rate = 0.5 + 0.25 * ( ( wm.ball().distFromSelf() - T.playerSize() - SP.ballSize() )
                                               / T.kickableMargin()
                                               + std::fabs( ( wm.ball().angleFromSelf() - wm.self().body() ).degree() )
                                               / 180.0 );
        // clang-format on
        const double speed_rate = 0.5 + 0.5 * wm.ball().vel().length() / ( SP.ballSpeedMax() * SP.ballDecay() );
        // noise_rate grows with how far the ball sits past the body edge, how far it is off the
        // body direction and how fast it moves; a ball 0.35 m past the edge with a 0.7 margin and
        // 90 degrees off gives pos_rate 0.5 + 0.25 × (0.5 + 0.5) = 0.75.
        noise_rate = pos_rate + speed_rate;
    }

    Vector2D accel( const Vector2D & p ) const
    {
        // The velocity change that lands the ball on p next cycle: p minus where the ball drifts
        // on its own.
        return p - wm.ball().pos() - wm.ball().vel();
    }

    double power( const Vector2D & p ) const
    {
        // The power needed for that change; an acceleration of 0.5 at a kick rate of 0.02 needs
        // power 25.
        return accel( p ).length() / wm.self().kickRate();
    }

    double noise( const Vector2D & p ) const
    {
        const ServerParam & SP = ServerParam::instance();
        // The expected spread at p: ball noise over the distance moved, own motion noise, and kick
        // noise scaled by the share of max power used.
        return SP.ballRand() * p.dist( wm.ball().pos() )
               + my_noise
               + ( power( p ) / SP.maxPower() ) * wm.self().playerType().kickRand() * noise_rate;
    }

    bool kick( PlayerAgent * agent,
               const Vector2D & p ) const
    {
        // The direction is sent relative to the body: the acceleration's global angle minus the
        // body angle.
        return agent->doKick( power( p ), accel( p ).angle() - wm.self().body() );
    }
};

}  // namespace

// a process that starts over (the tests) forgets it
const ProcessReset s_process_reset( []()
                                    { keep_point_cache() = KeepPointCache(); } );

// The steps are tried in a fixed order: reverse keep (only with a kick target), turn, front keep,
// best keep point. The first that registers a command ends execute; when none does, or the ball
// position is invalid, the ball is stopped.
bool
Body_HoldBall2008::execute( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    // When the ball is not kickable, only a message goes to stderr and nothing is registered.
    if ( ! wm.self().isKickable() )
    {
        constexpr int NOT_BALL_KICKABLE_LINE = 83;
        std::cerr << "dova/action/body_hold_ball2008"
                  << ": " << NOT_BALL_KICKABLE_LINE
                  << " not ball kickable!---Body_HoldBall2008" << std::endl;
        return false;
    }

    if ( ! wm.ball().posValid() )
    {
        return Body_StopBall().execute( agent );
    }

    if ( keepReverse( agent )
         || turnToPoint( agent )
         || keepFront( agent )
         || kickToBestKeepPoint( agent ) )
    {
        return true;
    }

    return Body_StopBall().execute( agent );
}

bool
Body_HoldBall2008::keepReverse( PlayerAgent * agent )
{
    if ( ! M_kick_target.isValid() )
    {
        return false;
    }

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & T = wm.self().playerType();
    const KickTo kick( wm );

    const Vector2D my_next = wm.self().pos() + wm.self().vel();
    // keep_angle points from the kick target through the next own position, so every tried point
    // lies on the far side of the body from the target.
    const AngleDeg keep_angle = ( my_next - M_kick_target ).angle();
    const double angle_diff = std::fabs( ( keep_angle - wm.self().body() ).degree() );

    // a real margin gives a handful of distances; an absurd one ends at the count
    int tries = 0;
    // Distances shrink by 0.05 from the body edge plus 0.7 of the kickable margin toward 0.2 m
    // past the edge; size 0.3, ball 0.085 and margin 0.7 give 0.875 down to 0.625, six tries, so
    // the farthest passing point is taken.
    for ( double d = T.playerSize() + 0.7 * T.kickableMargin() + SP.ballSize();
          d > T.playerSize() + SP.ballSize() + 0.2 && tries < 100;
          d -= 0.05, ++tries )
    {
        const Vector2D p = my_next + Vector2D::fromPolar( d, keep_angle.degree() );
        // A point is refused outside the bounds, when one kick cannot reach it, when kick noise
        // could leave it within 0.1 of the kickable edge, or when the decayed distance exceeds max
        // power times the kick rate there.
        if ( std::fabs( p.x ) > PITCH_X
             || std::fabs( p.y ) > PITCH_Y
             || kick.power( p ) > SP.maxPower()
             || kick.noise( p ) > T.kickableArea() - d - 0.1
             || p.dist( wm.ball().pos() ) * SP.ballDecay() > SP.maxPower() * T.kickRate( d, angle_diff ) )
        {
            continue;
        }

        const double score = scoreKeepPoint( wm, p );
        // The score starts at 100 and is only lowered, so 100 or more means no penalty was applied
        // to the point.
        if ( score < 100.0 )
        {
            continue;
        }

        debugLog.addText( Logger::ACTION,
                          "dova/action/body_hold_ball2008: keepReverse() kick_target=(%.1f %.1f) reverse_point=(%.2f %.2f) angle=%.0f dist=%.2f score=%f",
                          M_kick_target.x, M_kick_target.y, p.x, p.y,
                          keep_angle.degree(), d, score );
        agent->debugClient().addMessage( "HoldReverse" );
        agent->debugClient().addCircle( Circle2D( p, 0.05 ) );
        kick.kick( agent, p );
        return true;
    }

    debugLog.addText( Logger::ACTION,
                      "dova/action/body_hold_ball2008: keepReverse() failed" );
    return false;
}

bool
Body_HoldBall2008::turnToPoint( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & T = wm.self().playerType();

    const Vector2D my_next = wm.self().pos() + wm.self().vel();
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();

    if ( std::fabs( ball_next.x ) > PITCH_X
         || std::fabs( ball_next.y ) > PITCH_Y )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_hold_ball2008: turnToPoint() failed. out of pitch. ball_next=(%.2f %.2f)",
                          ball_next.x, ball_next.y );
        return false;
    }

    const double next_dist = my_next.dist( ball_next );
    const double my_noise = wm.self().vel().length() * SP.playerRand();
    // The ball must stay kickable next cycle even after self and ball noise and a further 0.15 m;
    // otherwise no turn is made.
    if ( next_dist > T.kickableArea() - my_noise - wm.ball().vel().length() * SP.ballRand() - 0.15 )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_hold_ball2008: turnToPoint. no kickable at next cycle. ball_dist=%.3f",
                          next_dist );
        return false;
    }

    // The default facing point is 5 m in front of the centre of their goal line, on the positive x
    // side.
    Vector2D face_point( SP.pitchHalfLength() - 5.0, 0.0 );
    if ( M_turn_to_target )
    {
        face_point = M_turn_target;
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_hold_ball2008: turnToPoint. face target=(%.1f, %.1f)",
                          face_point.x, face_point.y );
    }

    const double decay = T.playerDecay();
    const Vector2D final_point = inertia_final_point( wm.self().pos(), wm.self().vel(), decay );
    // Within 5 degrees counts as already facing, and the step is left to the next ones.
    if ( std::fabs( ( ( face_point - final_point ).angle() - wm.self().body() ).degree() ) < 5.0 )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_hold_ball2008: turnToPoint. already face to (%.1f %.1f).",
                          face_point.x, face_point.y );
        return false;
    }

    // Turning leaves the ball where it drifts, so that next position must be unthreatened.
    const double score = scoreKeepPoint( wm, ball_next );
    if ( score < 100.0 )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_hold_ball2008: turnToPoint. next_ball_pos(%.1f %.1f) is not safety",
                          ball_next.x, ball_next.y );
        return false;
    }

    debugLog.addText( Logger::ACTION,
                      "dova/action/body_hold_ball2008: turnToPoint. next_ball_dist=%.2f turn to (%.1f, %.1f) score=%f",
                      next_dist, face_point.x, face_point.y, score );
    agent->debugClient().addMessage( "HoldTurn" );

    // face the point from where the body's inertia ends (100 cycles)
    Body_TurnToPoint( face_point, 100 ).execute( agent );
    // true whatever the turn action itself returned.
    return true;
}

bool
Body_HoldBall2008::keepFront( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & T = wm.self().playerType();
    const KickTo kick( wm );

    // Just past touching: size 0.3 plus ball 0.085 plus 0.05 puts the ball 0.435 m ahead of the
    // next own position along the body.
    const double dist = T.playerSize() + SP.ballSize() + 0.05;
    const Vector2D p = wm.self().pos() + wm.self().vel()
                       + Vector2D::fromPolar( dist, wm.self().body().degree() );

    if ( std::fabs( p.x ) > PITCH_X
         || std::fabs( p.y ) > PITCH_Y )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_hold_ball2008: keepFront() failed. out of pitch. point=(%.2f %.2f)",
                          p.x, p.y );
        return false;
    }

    if ( kick.power( p ) > SP.maxPower() )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_hold_ball2008: keepFront() failed. cannot kick to front point (%.2f %.2f) by 1 step",
                          p.x, p.y );
        return false;
    }

    const double score = scoreKeepPoint( wm, p );
    if ( score < 100.0 )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_hold_ball2008: keepFront() failed. front point (%.2f %.2f) is not safety.",
                          p.x, p.y );
        return false;
    }

    debugLog.addText( Logger::ACTION,
                      "dova/action/body_hold_ball2008: keepFront() ok. front point (%.2f %.2f) dist=%.2f score=%f",
                      p.x, p.y, dist, score );
    agent->debugClient().addMessage( "HoldFront" );
    kick.kick( agent, p );
    return true;
}

bool
Body_HoldBall2008::kickToBestKeepPoint( PlayerAgent * agent )
{
    const Vector2D p = chooseKeepPoint( agent->world() );
    // best stays a default KeepPoint when no candidate outscores it; an invalid position makes
    // execute fall back to stopping the ball.
    if ( ! p.isValid() )
    {
        return false;
    }
    KickTo( agent->world() ).kick( agent, p );
    return true;
}

Vector2D
Body_HoldBall2008::chooseKeepPoint( const WorldModel & wm ) const
{
    KeepPointCache & cache = keep_point_cache();
    // A second call in the same game time reuses the stored best without searching, whichever
    // object asks.
    if ( cache.valid && cache.time == wm.time() )
    {
        return cache.best.pos;
    }

    cache.time = wm.time();
    cache.valid = true;
    cache.best = KeepPoint();
    cache.candidates.clear();
    cache.candidates.reserve( 40 );

    listKeepPoints( wm, cache.candidates );
    scoreKeepPoints( wm, cache.candidates );

    // The strict comparison keeps the first of equally scored candidates.
    for ( const KeepPoint & k : cache.candidates )
    {
        if ( k.score > cache.best.score )
        {
            cache.best = k;
        }
    }
    return cache.best.pos;
}

void
Body_HoldBall2008::listKeepPoints( const WorldModel & wm,
                                   std::vector< KeepPoint > & keep_points ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = wm.self().playerType();
    const KickTo kick( wm );

    const Vector2D my_next = wm.self().pos() + wm.self().vel();
    const double base = T.playerSize() + SP.ballSize();
    // Three rings at 40, 60 and 80 percent of the kickable margin; base 0.385 and margin 0.7 give
    // 0.665, 0.805 and 0.945.
    const double dists[3] = {
        base + 0.4 * T.kickableMargin(),
        base + 0.6 * T.kickableMargin(),
        base + 0.8 * T.kickableMargin(),
    };

    // Twenty directions 18 degrees apart from -180, so at most 60 candidates.
    for ( int i = 0; i < 20; ++i )
    {
        const AngleDeg dir( -180.0 + 18.0 * i );
        const double angle_diff = std::fabs( ( dir - wm.self().body() ).degree() );

        for ( int k = 0; k < 3; ++k )
        {
            const double d = dists[k];
            const Vector2D p = my_next + Vector2D::fromPolar( d, dir.degree() );
            if ( std::fabs( p.x ) >= PITCH_X
                 || std::fabs( p.y ) >= PITCH_Y
                 || kick.power( p ) >= SP.maxPower() )
            {
                continue;
            }
            // the middle and far points must survive the kick noise
            if ( k > 0
                 && kick.noise( p ) * 0.95 >= T.kickableArea() - d - 0.1 )
            {
                continue;
            }
            const double rate = T.kickRate( d, angle_diff );
            // The ball's decayed travel to the point must fit within max power times the kick rate
            // at that distance and angle.
            if ( p.dist( wm.ball().pos() ) * SP.ballDecay() >= SP.maxPower() * rate )
            {
                continue;
            }
            // The score given here is set again by scoreKeepPoints.
            keep_points.emplace_back( p, rate, 100.0 );
        }
    }
}

void
Body_HoldBall2008::scoreKeepPoints( const WorldModel & wm,
                                    std::vector< KeepPoint > & keep_points ) const
{
    for ( KeepPoint & k : keep_points )
    {
        const double score = scoreKeepPoint( wm, k.pos );
        // Unthreatened points rank by kick rate first: rate 0.02 and score 100 give 120;
        // threatened ones keep their score plus their distance from the ball, so 50 at 0.4 m gives
        // 50.4.
        k.score = ( score >= 100.0
                        ? k.kick_rate * 1000.0 + score
                        : score + k.pos.dist( wm.ball().pos() ) );
    }
}

double
Body_HoldBall2008::scoreKeepPoint( const WorldModel & wm,
                                   const Vector2D & point ) const
{
    const ServerParam & SP = ServerParam::instance();
    // fixed at the first evaluation, as the parameters are by then
    static FirstUseValue< double > s_consider_dist;
    // Computed once per process; a tackle distance of 2.0 and a max speed of 1.05 give 4.05 m.
    const double consider_dist = s_consider_dist.get( [&]()
                                                      { return SP.tackleDist() + SP.playerSpeedMax() + 1.0; } );

    const Vector2D my_next = wm.self().pos() + wm.self().vel();
    double score = 100.0;

    // the opponents and unknown players, nearest to the ball first
    for ( const PlayerObject * p : wm.opponentsFromBall() )
    {
        // The break relies on the list running nearest to the ball first.
        if ( p->distFromBall() > consider_dist )
        {
            break;
        }

        const PlayerObject & o = *p;
        // Opponents unseen for more than 10 cycles, ghosts and those tackling are ignored.
        if ( o.posCount() > 10
             || o.isGhost()
             || o.isTackling() )
        {
            continue;
        }

        const PlayerType & type = type_of( o );
        const Vector2D opp_next = o.pos() + o.vel();
        // A goalie controls with the catchable area only when both its next position and the point
        // are inside their penalty area.
        const double control = ( o.goalie()
                                         && in_their_penalty_area( opp_next )
                                         && in_their_penalty_area( point )
                                     ? SP.catchableArea()
                                     : type.kickableArea() );

        const double dist = opp_next.dist( point );
        // The closeness of the opponent's next position to the point costs 100, 50 or 25, by
        // control range and tackle reach.
        if ( dist < 0.5 * control )
        {
            score -= 100.0;
        }
        else if ( dist < control + 0.1 )
        {
            score -= 50.0;
        }
        else if ( dist < SP.tackleDist() - 0.2 )
        {
            score -= 25.0;
        }

        // The facing defaults to toward my next position; a body seen this cycle overrides it,
        // else a velocity at most a cycle old and faster than 0.2.
        AngleDeg body = ( my_next - opp_next ).angle();
        if ( o.bodyCount() == 0 )
        {
            body = o.body();
        }
        else if ( o.velCount() <= 1
                  && o.vel().length() > 0.2 )
        {
            body = o.vel().angle();
        }

        // along (x) and across (y) the opponent's facing
        const Vector2D rel = ( point - opp_next ).rotate( -body.degree() );

        // Lying across the facing line within control costs 20 close to it and 10 farther out.
        if ( std::fabs( rel.y ) < control )
        {
            score -= ( std::fabs( rel.y ) < 0.8 * control ? 20.0 : 10.0 );
        }

        // The tackle reach differs ahead of the opponent (x > 0) and behind it.
        const double reach = ( rel.x > 0.0 ? SP.tackleDist() : SP.tackleBackDist() );
        if ( reach > 1.0e-5 )
        {
            const double p = std::pow( std::fabs( rel.x ) / reach, SP.tackleExponent() )
                             + std::pow( std::fabs( rel.y ) / SP.tackleWidth(), SP.tackleExponent() );
            // Penalised when the tackle term p is below 0.3; with exponent 6, a point half the
            // reach straight ahead gives 0.5^6 ≈ 0.016.
            if ( p < 1.0 && 1.0 - p > 0.7 )
            {
                score -= 30.0;
            }
        }

        // One cycle's dash acceleration at full power; 100 × 0.006 × 1.0 gives 0.6.
        const double dash = SP.maxDashPower() * type.dashPowerRate() * type.effortMax();
        // Ahead and within control across: reachable by one dash, or within control after it,
        // costs 20; a looser tackle-width test costs 10.
        if ( std::fabs( rel.y ) < control
             && rel.x > 0.0
             && ( std::fabs( rel.x ) < dash
                  || Vector2D( rel.x - dash, rel.y ).length() < control + 0.1 ) )
        {
            score -= 20.0;
        }
        else if ( std::fabs( rel.y ) < 0.7 * SP.tackleWidth()
                  && rel.x > 0.0
                  && rel.x - dash < SP.tackleDist() - 0.25 )
        {
            score -= 10.0;
        }
    }

    const double kickable = wm.self().playerType().kickableArea();
    // Points more than 1.6 kickable areas from the ball are scaled down by how far they lie past
    // kickable - 0.4 from my next position, per 0.4 m; kickable 1.085 and 0.885 m give rate 0.5
    // and the score times 0.75.
    if ( point.dist( wm.ball().pos() ) > 1.6 * kickable )
    {
        const double rate = std::max( 0.0, ( my_next.dist( point ) - ( kickable - 0.4 ) ) / 0.4 );
        score *= 1.0 - 0.5 * rate;
    }

    return score;
}

}  // namespace dova
