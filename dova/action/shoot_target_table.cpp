// ShootTargetTable: the shot candidates of one cycle across their goal mouth
#include <dova/action/shoot_target_table.h>

#include <dova/action/kick_table.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/ball_object.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace dova {

namespace {

const Vector2D GOAL_CENTER( 52.5, 0.0 );
const double GOAL_LINE_X = 52.5;

// opponents outside this area cannot block a shot in time
const double BLOCKER_MIN_X = 52.5 - 16.5 - 5.0;
// Opponents with |y| beyond this, or with x below BLOCKER_MIN_X, are skipped by checkOpponents.
const double BLOCKER_MAX_ABS_Y = 40.32 * 0.5;

// a turn loop with parameters that never let it finish (a zero moment from
// the server) must still end; real players never need this many turns
const int MAX_TURN_CYCLES = 100;

// steps of 0.5 from 1.5 reach any real ball_speed_max long before this
const int MAX_SPEED_TRIES = 100;

//! the player's own type; the default one when it is not known
const PlayerType &
type_of( const AbstractPlayerObject & p )
{
    // Unknown types fall back to the entry stored under -1, so checkPlayer and checkGoalie always
    // get a type.
    const PlayerType * t = p.playerTypePtr();
    if ( ! t )
    {
        t = PlayerTypeSet::instance().get( -1 );
    }
    return *t;
}

}  // namespace

void
ShootTargetTable::update( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    // Builds the table at most once per cycle. Later calls in the same cycle keep the shots
    // already stored.
    if ( M_time == wm.time() )
    {
        return;
    }

    // The cycle is recorded and the table cleared before the kickable and distance check. A cycle
    // where self cannot kick, or is over 30 m from goal center, leaves an empty table that is not
    // rebuilt.
    M_time = wm.time();
    M_total_count = 0;
    M_shots.clear();

    if ( ! wm.self().isKickable()
         || wm.self().pos().dist( GOAL_CENTER ) > 30.0 )
    {
        return;
    }

    const ServerParam & SP = ServerParam::instance();
    const Vector2D & ball = wm.ball().pos();

    // aim a little inside the posts, farther inside from farther away
    Vector2D left( GOAL_LINE_X, -SP.goalWidth() * 0.5 );
    Vector2D right( GOAL_LINE_X, +SP.goalWidth() * 0.5 );
    // The inset is 0.6 plus 4.2 cm per metre of distance, capped at 1.5. At 20 m it is 1.44, and
    // at 25 m the cap applies.
    left.y += std::min( 1.5, 0.6 + 0.042 * left.dist( ball ) );
    right.y -= std::min( 1.5, 0.6 + 0.042 * right.dist( ball ) );

    // a kicker inside the goal mouth shoots just past himself
    if ( wm.self().pos().x > GOAL_LINE_X - 1.0
         && std::fabs( wm.self().pos().y ) < SP.goalWidth() * 0.5 )
    {
        // Both target ends move to the same x, 1.5 m ahead of self.
        left.x = right.x = wm.self().pos().x + 1.5;
    }

    const PlayerObject * goalie = wm.theirGoalie();
    // 25 targets spread evenly from the left to the right aim point, both included (step = width /
    // 24). M_total_count counts every target tried, even one that yields no shot.
    const double step = std::fabs( right.y - left.y ) / 24.0;
    for ( int i = 0; i < 25; ++i )
    {
        ++M_total_count;
        createShoots( wm, Vector2D( left.x, left.y + step * i ), goalie );
    }
}

void
ShootTargetTable::createShoots( const WorldModel & wm,
                                const Vector2D & target,
                                const PlayerObject * goalie )
{
    const ServerParam & SP = ServerParam::instance();
    const Vector2D & ball = wm.ball().pos();
    const double angle = ( target - ball ).angle().degree();

    // the goalie may stand unseen in that direction
    if ( goalie
         && 6 <= goalie->posCount() && goalie->posCount() <= 29
         && wm.dirCount( AngleDeg( angle ) ) > 3 )
    {
        // The whole target is dropped when the goalie was last seen 6 to 29 cycles ago and this
        // direction has gone unseen for more than 3 cycles.
        return;
    }

    // Fastest ball one kick can give in this direction, from the kick rate and the ball's current
    // velocity.
    const double one_kick_speed
        = KickTable::maxOneKickVelocity( AngleDeg( angle ),
                                         wm.self().kickRate(),
                                         wm.ball().vel() )
              .length();

    const double m = std::max( 0.0, std::fabs( target.y ) - 4.0 );
    // Targets within 4 m of the centre line get a factor of 1. At |y| = 6, m = 2, so with a 14.02
    // goal width the factor is exp(-4/14.02), about 0.75.
    const double y_factor = std::exp( -( m * m ) / SP.goalWidth() );

    // The starting speed is at least 1.5, at least the one-kick speed, and at least enough for the
    // ball to roll 5 m past the target. With decay 0.94 and 20 m, (20+5)·0.06 = 1.5.
    double speed = std::max( { 1.5,
                               one_kick_speed,
                               ( ball.dist( target ) + 5.0 ) * ( 1.0 - SP.ballDecay() ) } );

    bool last = false;
    // the speeds rise to the maximum in a few steps; a maximum that is
    // not a number or far beyond any ball ends at the count
    for ( int tries = 0; tries < MAX_SPEED_TRIES; ++tries )
    {
        // The speed is clamped to the maximum, and that shot is the last one tried for this
        // target.
        if ( speed > SP.ballSpeedMax() - 0.001 )
        {
            speed = SP.ballSpeedMax();
            last = true;
        }

        Shot shot( target, Vector2D::fromPolar( speed, angle ), speed, angle );
        const bool one_kick = ( one_kick_speed >= speed );

        if ( checkOpponents( wm, one_kick, shot ) )
        {
            // Base score is 200 for a one-kick shot and 100 otherwise. A shot the goalie cannot
            // get near earns 100 more, and checkOpponents may already have added 100.
            shot.score += ( one_kick ? 200 : 100 );
            if ( shot.goalie_never_reach )
            {
                shot.score += 100;
            }

            // a shot straight at the goalie is worth little
            if ( goalie )
            {
                const double goalie_angle = ( goalie->pos() - ball ).angle().degree();
                const double d = std::fabs( AngleDeg::normalize( angle - goalie_angle ) );
                // w falls as the shot turns away from the goalie as seen from the ball. At 0° the
                // score becomes 0, at 30° it is multiplied by about 0.39, and at 60° by about
                // 0.86.
                const double w = std::exp( -std::pow( 0.1 * d, 2 ) / 18.0 );
                shot.score = static_cast< int >( shot.score * ( 1.0 - w ) );
            }

            // Scores are truncated to int after each factor.
            shot.score = static_cast< int >( shot.score * y_factor );
            M_shots.push_back( shot );
        }

        if ( last )
        {
            break;
        }
        // Each target is tried in speed steps of 0.5 up to the maximum.
        speed += 0.5;
    }
}

bool
ShootTargetTable::checkOpponents( const WorldModel & wm,
                                  const bool one_kick,
                                  Shot & shot ) const
{
    // a ball that never gets there, or gets there at once, cannot be blocked
    const double cycles = ball_travel_cycles( wm.ball().pos().dist( shot.point ), shot.speed );
    // A ball reaching the target in under one cycle cannot be intercepted. It gets 100 extra and
    // is accepted without checking anyone.
    if ( cycles < 1.0 )
    {
        shot.score += 100;
        return true;
    }

    // Number of whole cycles the ball needs, limited to 1..1000 so the loops in checkPlayer stay
    // bounded.
    const int reach = bound_int( std::ceil( cycles ), 1, 1000 );

    for ( const PlayerObject * p : wm.opponentsFromSelf() )
    {
        // Skipped are opponents outside the blocking area, those tackling, and those more than 90°
        // off the shot direction as seen from self.
        if ( p->pos().x < BLOCKER_MIN_X
             || std::fabs( p->pos().y ) > BLOCKER_MAX_ABS_Y
             || p->isTackling()
             || std::fabs( AngleDeg::normalize( shot.angle - p->angleFromSelf().degree() ) ) > 90.0 )
        {
            continue;
        }

        // The goalie is judged only by checkGoalie. A catch rejects the shot, and otherwise the
        // goalie is never tested as a field player.
        if ( p->goalie() )
        {
            if ( checkGoalie( wm, *p, shot ) )
            {
                return false;
            }
            continue;
        }

        // Field opponents seen more than 10 cycles ago, or ghosts seen more than 5 ago, are
        // ignored.
        if ( p->posCount() > 10
             || ( p->isGhost() && p->posCount() > 5 ) )
        {
            continue;
        }

        const int n = checkPlayer( wm, *p, shot, one_kick, reach );
        // With reach 5, the shot is rejected when the opponent gets there in 1 to 3 cycles.
        // Arrivals at cycles 4 and 5, and the no-reach value 6, let it pass.
        if ( n == 1 || n < reach - 1 )
        {
            return false;
        }
    }

    return true;
}

int
ShootTargetTable::checkPlayer( const WorldModel & wm,
                               const AbstractPlayerObject & p,
                               const Shot & shot,
                               const bool one_kick,
                               const int reach ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & type = type_of( p );

    const Vector2D & ball_pos = wm.ball().pos();
    const double kickable = type.kickableArea();

    const double line_dist = Line2D( ball_pos, shot.point ).dist( p.pos() );
    // Lower bound on cycles: distance to the shot line minus kickable area, over top speed, minus
    // up to 5 cycles for a stale position. For example, 5 m, 1 m area, speed 1 and posCount 2 give
    // 2, and the result is never below 1.
    int n = bound_int( std::ceil( ( line_dist - kickable ) / type.realSpeedMax() ), -1000, 1000 )
            - std::min( p.posCount(), 5 );
    n = std::max( n, 1 );
    // If even the bound exceeds reach, the opponent is returned as too late without simulating.
    if ( reach < n )
    {
        return n;
    }

    for ( ; n <= reach; ++n )
    {
        const Vector2D ball = inertia_point_after( ball_pos, shot.vel, n, SP.ballDecay() );
        const Vector2D player = inertia_point_after( p.pos(), p.vel(), n, type.playerDecay() );
        const double dist = ball.dist( player );
        const double ball_dir = ( ball - player ).angle().degree();

        double angle = 0.0;
        if ( p.bodyCount() <= 1 )
        {
            // The facing comes from the body if it was seen within a cycle, else from the velocity
            // direction. With neither, the angle stays 0 and no turn is counted.
            angle = std::fabs( AngleDeg::normalize( p.body().degree() - ball_dir ) );
        }
        else if ( p.velCount() <= 1 )
        {
            angle = std::fabs( AngleDeg::normalize( p.vel().angle().degree() - ball_dir ) );
        }

        // Inside the kickable area any facing works. Farther away, the tolerance is the angle the
        // kickable area covers, but never under 12°.
        const double allowed = ( dist <= kickable
                                     ? 180.0
                                     : std::max( 12.0, AngleDeg::asinDeg( kickable / dist ) ) );
        int turn = 0;
        double speed = p.vel().length();
        while ( angle > allowed
                && turn < MAX_TURN_CYCLES )
        {
            // Each turn reduces the angle by the server moment damped by inertia and speed, and
            // the speed decays each step. The cycle cap ends the loop when the moment is zero.
            angle -= SP.maxMoment() / ( 1.0 + type.inertiaMoment() * speed );
            speed *= type.playerDecay();
            ++turn;
        }

        // The distance still to cover, shrunk further by 3% of the opponent's distance from self.
        const double rest = dist - kickable - 0.03 * p.distFromSelf();
        if ( rest < 0.0 )
        {
            return n;
        }

        const int bonus = std::min( std::max( p.posCount(), 0 ), 2 );
        // Dash cycles plus turns, less up to 2 cycles for a stale sighting, must beat n. For
        // one-kick shots they must beat n-1.
        if ( type.dashCyclesForDistance( rest ) + turn - bonus < n - ( one_kick ? 1 : 0 ) )
        {
            return n;
        }
    }

    // reach + 1 means the opponent never gets there in time.
    return reach + 1;
}

bool
ShootTargetTable::checkGoalie( const WorldModel & wm,
                               const AbstractPlayerObject & g,
                               Shot & shot ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & type = type_of( g );

    const double catchable = SP.catchableArea();
    const double noise = 0.05 * g.distFromSelf();
    // Acceleration of one full-power dash at initial effort.
    const double dash_accel = SP.maxDashPower() * SP.dashPowerRate() * SP.effortInit();

    const Vector2D & ball_pos = wm.ball().pos();

    const double line_dist = Line2D( ball_pos, shot.point ).dist( g.pos() );
    // Same lower bound as checkPlayer, widened by the catch area and by noise, at 5% of the
    // goalie's distance from self.
    int n = bound_int( std::ceil( ( line_dist - catchable - noise ) / SP.realSpeedMax() ), -1000, 1000 )
            - std::min( g.posCount(), 5 );
    n = std::max( n, 1 );

    Vector2D ball = inertia_point_after( ball_pos, shot.vel, n, SP.ballDecay() );

    // The simulation runs until the ball passes just beyond the goal line or 50 cycles have
    // passed.
    while ( ball.x < GOAL_LINE_X + 0.085
            && n <= 50 )
    {
        const Vector2D goalie_pos = inertia_point_after( g.pos(), g.vel(), n, type.playerDecay() );
        const double d = ball.dist( goalie_pos ) - noise;
        // A ball within reach of where inertia alone carries the goalie is caught. A ball within
        // 1.2 m more only marks the shot as reachable.
        if ( d < catchable )
        {
            return true;
        }
        if ( d < catchable + 1.2 )
        {
            shot.goalie_never_reach = false;
        }

        const AngleDeg dash_dir = ( ball - goalie_pos ).angle();
        // A body seen within 5 cycles gives the facing. Otherwise the goalie is assumed to face
        // the dash direction, so no turn is needed.
        const AngleDeg facing = ( g.bodyCount() < 6 ? g.body() : dash_dir );
        double diff = std::fabs( ( dash_dir - facing ).degree() );
        // For example, a difference of 150° is treated as 30° with the goalie running backwards.
        if ( diff > 90.0 )
        {
            // it may run backwards
            diff = 180.0 - diff;
        }

        // A ball already within the catch area allows 90°. Otherwise the tolerance is the angle
        // the catch area covers, at least 15°.
        const double allowed = ( catchable / d >= 1.0
                                     ? 90.0
                                     : std::max( 15.0, AngleDeg::asinDeg( catchable / d ) ) );
        int turn = 0;
        double speed = g.vel().length();
        while ( diff > allowed
                && turn < MAX_TURN_CYCLES )
        {
            // Each turn reduces the difference by 180° damped by inertia and speed. The cycle cap
            // ends the loop when the step is zero.
            diff -= 180.0 / ( 1.0 + SP.inertiaMoment() * speed );
            speed *= SP.playerDecay();
            ++turn;
        }

        // after turning, it dashes from where its inertia took it
        Vector2D pos = inertia_point_after( g.pos(), g.vel(), turn, type.playerDecay() );
        Vector2D vel( 0.0, 0.0 );
        double run = 0.0;
        // Cycles left for dashing after turning, plus up to 5 for an old sighting. For example, n
        // 4, posCount 3 and 1 turn give 3+2-1 = 4.
        const int dashes = n - 1 + std::min( std::max( g.posCount() - 1, 0 ), 5 ) - turn;
        const Vector2D accel = Vector2D::fromPolar( dash_accel, dash_dir.degree() );
        for ( int i = 0; i < dashes; ++i )
        {
            vel += accel;
            pos += vel;
            run += vel.length();
            vel *= SP.playerDecay();
            // The near-miss margin grows by 4% of the distance already run.
            if ( pos.dist( ball ) - noise < catchable + 1.0 + 0.04 * run )
            {
                shot.goalie_never_reach = false;
            }
        }

        // The run, scaled by 1.05, is compared with the straight distance to the ball less noise
        // and catch area. Covering it counts as a catch.
        if ( 1.05 * g.pos().dist( pos ) > g.pos().dist( ball ) - noise - catchable )
        {
            return true;
        }

        // The goalie had no time this cycle, so the test is repeated one cycle later with the ball
        // moved on.
        ++n;
        ball = inertia_point_after( ball_pos, shot.vel, n, SP.ballDecay() );
    }

    // The ball crossed the line, or 50 cycles passed, without a catch.
    return false;
}

}  // namespace dova
