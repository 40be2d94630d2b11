// SpecialPassGenerator: short passes of the player itself to 4-10 m beside a teammate near their line
#include "special_pass_generator.h"

#include "course_util.h"

#include <dova/common/game_mode.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

SpecialPassGenerator::SpecialPassGenerator()
    : ThroughPassGenerator( 256 )
{
}

SpecialPassGenerator &
SpecialPassGenerator::instance()
{
    // The one instance is created on the first call and lives until the process ends.
    static SpecialPassGenerator s_instance;
    return s_instance;
}

const char *
SpecialPassGenerator::opponentBallText() const
{
    return "src/chain_action/special_pass_generator (updatePasser) opponent ball.";
}

void
SpecialPassGenerator::updateReceiver( const dova::WorldModel & world )
{
    // Only the player's own passes are built here; for any other passer the receiver list is left
    // as it is.
    if ( M_passer->unum() != world.self().unum() )
    {
        return;
    }

    const double offside_x = world.offsideLineX();
    const double our_goalie_min_x = -ServerParam::pitchHalfLength() + ServerParam::penaltyAreaLength() + 15.0;

    for ( const dova::AbstractPlayerObject * p : world.ourPlayers() )
    {
        if ( p == M_passer
             || p->unum() == M_passer->unum() )
        {
            continue;
        }

        // A receiver must be within 15 m of the passer in y and have a known number, a position
        // count of at most 5 and no tackle in progress. It must stand between the offside line and
        // 10 m behind it, and within 25 m of the first ball point.
        if ( std::fabs( p->pos().y - M_passer->pos().y ) > 15.0
             || p->unum() == -1
             || p->posCount() > 5
             || p->isTackling()
             || p->pos().x > offside_x
             || p->pos().x < offside_x - 10.0
             || ( p->goalie() && p->pos().x < our_goalie_min_x )
             || p->pos().distSquared( M_first_point ) > std::pow( 25.0, 2 ) )
        {
            continue;
        }

        M_receivers.emplace_back( p, M_first_point );
    }

    const Vector2D goal( ServerParam::pitchHalfLength(), 0.0 );
    // The stable sort puts the receiver nearest their goal centre first; ties keep the order of
    // ourPlayers. nearestReceiverUnum then favours the earlier receiver when distances are equal.
    std::stable_sort( M_receivers.begin(), M_receivers.end(),
                      [&goal]( const ReceiverRecord & a,
                               const ReceiverRecord & b )
                      {
                          return a.pos.distSquared( goal ) < b.pos.distSquared( goal );
                      } );
}

void
SpecialPassGenerator::buildCourses( const dova::WorldModel & world )
{
    for ( const ReceiverRecord & r : M_receivers )
    {
        buildSpecialPass( world, r );
    }
}

void
SpecialPassGenerator::buildSpecialPass( const dova::WorldModel & world,
                                        const ReceiverRecord & receiver )
{
    const ServerParam & SP = ServerParam::instance();
    // The limit is computed once, on first use: 85% of the total distance that a ball kicked at
    // maximum speed travels while decaying.
    static dova::FirstUseValue< double > s_max_pass_dist;
    const double max_pass_dist = s_max_pass_dist.get( [&]()
                                                      { return 0.85 * dova::geometric_series_total( SP.ballSpeedMax(), SP.ballDecay() ); } );
    static const Vector2D our_goal( -ServerParam::pitchHalfLength(), 0.0 );
    // A squared distance, so the zone below is a 16 m circle around our goal centre.
    static const double our_goal_area_dist2 = 256.0;

    const double half_length = ServerParam::pitchHalfLength();
    // our penalty area widened by 1 m
    const double penalty_x = -half_length + ServerParam::penaltyAreaLength() + 1.0;
    const double penalty_y = ServerParam::penaltyAreaHalfWidth() + 1.0;

    const dova::PlayerType & type = course_util::player_type( *receiver.player );
    const double max_first_speed = maxFirstSpeed( world );
    // The receiver can take a ball of up to 1.5 times one full dash's acceleration plus its
    // kickable area, and never faster than 2.1.
    const double max_receive_speed = std::min( 1.5 * SP.maxDashPower() * type.dashPowerRate() * type.effortMax()
                                                   + type.kickableArea(),
                                               2.1 );

    // There are 3 × 7 = 21 points per receiver: 1 m either way in x and 4 to 10 m toward positive
    // y.
    for ( int dx = -1; dx <= 1; ++dx )
    {
        for ( int dy = 4; dy <= 10; ++dy )
        {
            ++M_total_count;
            const Vector2D receive_point = receiver.pos + Vector2D( dx, dy );

            if ( receive_point.x > half_length - 1.5
                 || receive_point.x < 5.0 - half_length
                 || std::fabs( receive_point.y ) > ServerParam::pitchHalfWidth() - 1.5 )
            {
                continue;
            }

            // Skips points that are not at least 1 m ahead of the first ball point and also lie
            // within 16 m of our goal.
            if ( receive_point.x < M_first_point.x + 1.0
                 && receive_point.distSquared( our_goal ) < our_goal_area_dist2 )
            {
                continue;
            }

            // During a goal kick, the first point that falls in our widened penalty area ends this
            // receiver's search entirely, not just this point.
            if ( world.gameMode().type() == dova::GameMode::GoalKick
                 && receive_point.x < penalty_x
                 && std::fabs( receive_point.y ) < penalty_y )
            {
                return;
            }

            const double ball_move_dist = M_first_point.dist( receive_point );
            // The ball must move at least 4 m and no more than the cached maximum.
            if ( ball_move_dist < 4.0
                 || max_pass_dist < ball_move_dist )
            {
                continue;
            }

            // Once another receiver is nearer, the larger dy values for this dx are skipped, and
            // the search moves on to the next dx.
            if ( nearestReceiverUnum( receive_point ) != receiver.player->unum() )
            {
                break;
            }

            // a receiver off the pass line needs longer; the line has two
            // distinct points since the ball moves 4 m or more
            const double off_line = dova::Line2D( M_first_point, receive_point ).dist( receiver.pos );
            // One extra cycle per 3.33 m off the line, rounded down: 5 m off the line gives 1
            // cycle.
            const int extra = static_cast< int >( std::floor( 0.3 * off_line ) );

            const int receiver_step = receiverReachStep( receiver, receive_point, true );
            const AngleDeg ball_move_angle = ( receive_point - M_first_point ).angle();

            // The step window starts at the largest of 5, the full-speed steps for the distance
            // and the receiver's reach with the extra cycles, and is two steps wide. The first
            // speed may be as low as 1.0.
            const int min_step = std::max( { 5, fullSpeedStep( ball_move_dist ),
                                             course_util::add_cycles( receiver_step, extra ) } );
            addCourse( world, receiver, receive_point,
                       min_step, course_util::add_cycles( min_step, 2 ),
                       1.0, max_first_speed,
                       0.001, max_receive_speed,
                       ball_move_dist, ball_move_angle,
                       "specialPass" );
        }
    }
}

// a process that starts over (the tests) has generated nothing
const dova::ProcessReset s_process_reset( []()
                                          { SpecialPassGenerator::instance().resetState(); } );
