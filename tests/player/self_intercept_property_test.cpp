// Properties of the self intercept over many random situations
#include "intercept_test_util.h"

#include <dova/player/self_intercept_v13.h>

#include <dova/geom/angle_deg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace dova;
using namespace intercept_test;

namespace {

/*!
  The player model of the simulator as the prediction uses it: a turn
  turns the body by the moment divided by 1 + inertia x speed, a dash adds
  power x effort x dash_power_rate x the direction rate along its
  direction (speed capped at player_speed_max), and every cycle the player
  moves by its velocity, which then decays.
*/
struct PlayerModel {
    const PlayerType & type;
    Vector2D pos;
    Vector2D vel;
    double body;
    double effort;

    void turnToward( const double & dir )
    {
        const ServerParam & SP = ServerParam::instance();
        const double max_turn = SP.maxMoment() / ( 1.0 + type.inertiaMoment() * vel.length() );
        const double want = AngleDeg::normalize( dir - body );
        body = AngleDeg::normalize( body + std::max( -max_turn, std::min( max_turn, want ) ) );
        step();
    }

    void dash( const double & power,
               const double & dir )
    {
        const ServerParam & SP = ServerParam::instance();
        Vector2D accel = Vector2D::fromPolar( power * effort * type.dashPowerRate()
                                                  * SP.dashDirectionRate( dir ),
                                              body + dir );
        type.normalizeAccel( vel, accel );
        vel += accel;
        step();
    }

    void step()
    {
        pos += vel;
        vel *= type.playerDecay();
    }
};

//! where the ball of the cache is after n cycles
Vector2D
ball_at( const std::vector< Vector2D > & cache,
         const InterceptWorld & w,
         const int n )
{
    if ( n < static_cast< int >( cache.size() ) ) return cache[n];
    return w.ballInertiaPoint( n, ServerParam::instance().ballDecay() );
}

/*!
  Carries out a solution: its turns face the ball's position at the
  reach cycle (backwards for a back dash), then its dashes run at the
  solution's power, held back only so as not to run past that point.
  Returns the self's position at the reach cycle.
*/
Vector2D
execute( const InterceptWorld & w,
         const InterceptSolution & s,
         const Vector2D & target )
{
    const PlayerType & T = *w.self.type;
    const double d = T.playerDecay();
    PlayerModel p{ T, w.self.pos, w.self.vel, w.self.body, w.self.stamina.effort() };

    if ( s.dash_count == 0 )
    {
        for ( int i = 0; i < s.turn_count; ++i ) p.step();
        return p.pos;
    }

    const bool back = ( s.dash_power < 0.0 );
    const int n = s.reachCycle();
    const Vector2D inertia = w.self.pos
                             + w.self.vel * ( ( 1.0 - std::pow( d, n ) ) / ( 1.0 - d ) );
    const double face = AngleDeg::normalize( ( target - inertia ).angle().degree()
                                             + ( back ? 180.0 : 0.0 ) );
    for ( int i = 0; i < s.turn_count; ++i )
    {
        p.turnToward( face );
    }

    const double rate = p.effort * T.dashPowerRate()
                        * ServerParam::instance().dashDirectionRate( s.dash_dir );
    const Vector2D unit = Vector2D::fromPolar( back ? -1.0 : 1.0, p.body + s.dash_dir );
    for ( int k = 1; k <= s.dash_count; ++k )
    {
        const int r = s.dash_count + 1 - k;
        const Vector2D rel = target - p.pos;
        const double needed = ( ( rel.x * unit.x + rel.y * unit.y ) * ( 1.0 - d ) / ( 1.0 - std::pow( d, r ) )
                                - ( p.vel.x * unit.x + p.vel.y * unit.y ) )
                              / rate;
        const double power = std::max( 0.0, std::min( std::fabs( s.dash_power ), needed ) );
        p.dash( back ? -power : power, s.dash_dir );
    }
    return p.pos;
}

struct Scenario {
    const char * params;
    double ball_speed_max;
};

class SelfInterceptPropertyTest
    : public ::testing::TestWithParam< Scenario > {
protected:
    ParamRestorer M_restorer;
};

}  // namespace

// Whatever the situation, a normal plan carried out step by step in the
// player model brings the self, in the predicted cycle, within kicking
// distance of the ball (plans of up to 5 cycles) or to the distance the plan
// itself promises (longer plans, which may end beside the ball's path).
TEST_P( SelfInterceptPropertyTest, PlansReachTheBallInThePredictedCycle )
{
    if ( GetParam().params[0] != '\0' )
    {
        ASSERT_TRUE( ServerParam::instance().parse( GetParam().params, 14.0 ) );
    }
    const PlayerType type;
    const double ball_speed_max = GetParam().ball_speed_max;

    std::mt19937 rng( 20261214 );
    std::uniform_real_distribution< double > unit( 0.0, 1.0 );

    int checked = 0;
    int failed = 0;
    for ( int trial = 0; trial < 400; ++trial )
    {
        InterceptWorld w = play_on_world( type );
        w.self.body = -180.0 + 360.0 * unit( rng );
        w.self.vel = Vector2D::fromPolar( 0.3 * unit( rng ), -180.0 + 360.0 * unit( rng ) );

        const Vector2D ball = w.self.pos + Vector2D::fromPolar( 2.0 + 18.0 * unit( rng ), -180.0 + 360.0 * unit( rng ) );
        const Vector2D ball_vel = Vector2D::fromPolar( ball_speed_max * unit( rng ),
                                                       -180.0 + 360.0 * unit( rng ) );
        place_ball( w, ball, ball_vel );

        const std::vector< Vector2D > cache = ball_cache( w );
        std::vector< InterceptSolution > solutions;
        SelfInterceptV13( w, cache ).computeSolutions( 30, solutions );
        ASSERT_FALSE( solutions.empty() );

        for ( std::size_t i = 0; i < solutions.size(); ++i )
        {
            const InterceptSolution & s = solutions[i];
            if ( s.mode != InterceptSolution::ModeNormal
                 || s.end_ball_dist == 0.0 )  // the rest point, reached whenever
            {
                continue;
            }
            if ( s.dash_dir != 0.0
                 && s.dash_count > 1 )
            {
                // sideways dashes first, then along the body: not this executor's plan
                continue;
            }

            const int n = s.reachCycle();
            const Vector2D target = ball_at( cache, w, n );
            const Vector2D reached = execute( w, s, target );
            const double miss = reached.dist( target );
            ++checked;
            // the far stage judges a run along its line only, so a far plan
            // may end beside the ball; it must still end where it says
            const double allowed = ( n <= 5
                                         ? type.kickableArea()
                                         : std::max( type.kickableArea(), s.end_ball_dist + 1.0e-3 ) );
            if ( miss >= allowed )
            {
                ++failed;
                ADD_FAILURE() << "trial " << trial << " plan " << i
                              << " turns " << s.turn_count << " dashes " << s.dash_count
                              << " power " << s.dash_power << " dir " << s.dash_dir
                              << " misses by " << miss << " planned " << s.end_ball_dist
                              << " self " << w.self.pos << " body " << w.self.body
                              << " vel " << w.self.vel
                              << " ball " << ball << " vel " << ball_vel;
            }
            if ( failed > 10 ) return;
        }
    }
    EXPECT_GT( checked, 400 );
}

INSTANTIATE_TEST_SUITE_P( Params, SelfInterceptPropertyTest,
                          ::testing::Values( Scenario{ "", 2.0 },
                                             Scenario{ "", 0.5 },
                                             Scenario{ "(server_param (min_dash_angle -180)"
                                                       " (max_dash_angle 180) (dash_angle_step 45)"
                                                       " (player_speed_max 1.05))",
                                                       2.0 } ) );
