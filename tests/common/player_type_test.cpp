// Tests of PlayerType
#include <dova/common/player_type.h>

#include <dova/common/player_param.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>
#include <dova/rcg/types.h>
#include <dova/rcg/util.h>

#include "param_test_util.h"
#include "support/server_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using dova::AngleDeg;
using dova::PlayerType;
using dova::PlayerTypeSet;
using dova::ServerParam;
using dova::Vector2D;

namespace {

// Every test gets its own RecordRestorer in M_restore. Tests here parse into
// ServerParam::instance() and PlayerParam::instance(), and later tests expect the default values
// back, for example the catch probability changed in CatchProbability.
class PlayerTypeTest : public ::testing::Test {
protected:
    param_test::RecordRestorer M_restore;
};

// the fourteen values of a type in message order
std::vector< double >
values( const PlayerType & t )
{
    // Index k in later tests follows this order: 2 is player_decay, 5 is player_size, 7 is
    // kick_rand. The first eleven are the ones the positional form carries. The last three are
    // kick_power_rate, foul_detect_probability and catchable_area_l_stretch.
    return { t.playerSpeedMax(), t.staminaIncMax(), t.playerDecay(), t.inertiaMoment(),
             t.dashPowerRate(), t.playerSize(), t.kickableMargin(), t.kickRand(),
             t.extraStamina(), t.effortMax(), t.effortMin(), t.kickPowerRate(),
             t.foulDetectProbability(), t.catchableAreaLStretch() };
}

}  // namespace

TEST_F( PlayerTypeTest, DefaultTypeDerivedValues )
{
    const PlayerType t;
    EXPECT_EQ( t.id(), 0 );
    // The kickable area is player_size + kickable_margin + 0.085. With the defaults that is 0.3 +
    // 0.7 + 0.085 = 1.085.
    EXPECT_NEAR( t.kickableArea(), 1.085, 1.0e-12 );
    // With no stretch the catch area is 2 long and 0.5 to each side, so its far corner is at sqrt(
    // 2 × 2 + 0.5 × 0.5 ) = sqrt( 4.25 ). The reliable and the maximum distance are then equal.
    EXPECT_NEAR( t.reliableCatchableDist(), std::sqrt( 4.25 ), 1.0e-12 );
    EXPECT_NEAR( t.maxCatchableDist(), std::sqrt( 4.25 ), 1.0e-12 );
    // With full power each dash adds 100 × 0.006 = 0.6, and decay keeps 0.4 of the speed. The
    // speed therefore settles at 0.6 / ( 1 - 0.4 ) = 1.0, below player_speed_max 1.2, whose square
    // is the 1.44 below.
    EXPECT_NEAR( t.realSpeedMax(), 1.0, 1.0e-12 );
    EXPECT_NEAR( t.realSpeedMax2(), 1.0, 1.0e-12 );
    EXPECT_NEAR( t.playerSpeedMax2(), 1.44, 1.0e-12 );
    EXPECT_EQ( t.cyclesToReachMaxSpeed(), 6 );

    // Entry n is the distance covered after n + 1 full dashes from rest. The speeds go 0.6, 0.84,
    // 0.936, and so on, which gives 0.6, 1.44 and 2.376. After 50 dashes the total is 50 minus
    // about 2/3, which is 148/3.
    const std::vector< double > & table = t.dashDistanceTable();
    ASSERT_EQ( table.size(), 50u );
    EXPECT_NEAR( table[0], 0.6, 1.0e-12 );
    EXPECT_NEAR( table[1], 1.44, 1.0e-12 );
    EXPECT_NEAR( table[2], 2.376, 1.0e-12 );
    EXPECT_NEAR( table.back(), 148.0 / 3.0, 1.0e-9 );

    // the stamina the table was built with
    dova::StaminaModel model;
    // The stamina model agrees with 50 full dashes: 4000 - 50 × ( 100 - 45 ) = 1250.
    // StaminaEstimates shows that 4000 becomes 3945 after one dash.
    model.init( t );
    model.applyDashes( t, 50, 100.0 );
    EXPECT_NEAR( model.stamina(), 1250.0, 1.0e-9 );

    // The printout always has id plus fourteen named values, numbers in short form.
    EXPECT_EQ( t.toMessageString(),
               "(player_type (id 0)(player_speed_max 1.2)(stamina_inc_max 45)(player_decay 0.4)"
               "(inertia_moment 5)(dash_power_rate 0.006)(player_size 0.3)(kickable_margin 0.7)"
               "(kick_rand 0)(extra_stamina 0)(effort_max 1)(effort_min 0.6)(kick_power_rate 0.027)"
               "(foul_detect_probability 0.5)(catchable_area_l_stretch 1))" );

    // print() writes id and only the first eleven values. Note the two spaces after
    // "stamina_inc_max :"; the exact text is compared.
    std::ostringstream os;
    t.print( os );
    EXPECT_EQ( os.str(),
               "player_type id : 0\n  player_speed_max : 1.2\n  stamina_inc_max :  45\n"
               "  player_decay : 0.4\n  inertia_moment : 5\n  dash_power_rate : 0.006\n"
               "  player_size : 0.3\n  kickable_margin : 0.7\n  kick_rand : 0\n"
               "  extra_stamina : 0\n  effort_max : 1\n  effort_min : 0.6\n" );
}

// Counts are read against the dash distance table. 0.61 lies past table[0] = 0.6, so it takes 2
// cycles. 2.0 lies past table[1] = 1.44, so it takes 3. Beyond the 50th entry each cycle adds the
// real maximum speed 1.0, so 60 takes 50 + ceil( 60 - 148/3 ) = 61. 1.0e300 is clamped to INT_MAX
// instead of overflowing.
TEST_F( PlayerTypeTest, DashCycles )
{
    const PlayerType t;
    const struct {
        double dist;
        int cycles;
    } cases[] = {
        { -5.0, 0 },
        { 0.0, 0 },
        { 0.001, 0 },
        { 0.6, 1 },
        { 0.6005, 1 },
        { 0.61, 2 },
        { 2.0, 3 },
        { 148.0 / 3.0, 50 },
        { 60.0, 61 },
        { 1.0e300, std::numeric_limits< int >::max() },
    };
    for ( const auto & c : cases )
    {
        EXPECT_EQ( t.dashCyclesForDistance( c.dist ), c.cycles ) << c.dist;
    }

    // The sign of the power does not change the count, and powers of 0 and 0.001 give 0 cycles.
    EXPECT_EQ( t.dashCyclesToMaxSpeed( 100.0 ), 6 );
    EXPECT_EQ( t.dashCyclesToMaxSpeed( -100.0 ), 6 );
    EXPECT_EQ( t.dashCyclesToMaxSpeed( 0.0 ), 0 );
    EXPECT_EQ( t.dashCyclesToMaxSpeed( 0.001 ), 0 );

    EXPECT_NEAR( t.dashPowerForMaxSpeed( 1.0 ), 100.0, 1.0e-9 );  // 0.6 × 1.2 / 0.006 = 120, capped
    // The power is ( 1 - decay ) × player_speed_max / ( dash_power_rate × effort ). With effort
    // 1.5 that is 0.72 / 0.009 = 80, which is under the cap.
    EXPECT_NEAR( t.dashPowerForMaxSpeed( 1.5 ), 80.0, 1.0e-9 );
    EXPECT_NEAR( t.dashRate( 0.8, 90.0 ), 0.8 * 0.006, 1.0e-15 );  // every direction is forward by default
}

// Types the server may announce, however senseless: every count a type
// answers stays a count, never an overflowing conversion.
TEST_F( PlayerTypeTest, HostileValuesGiveBoundedCounts )
{
    // The messages hold zero, negative zero, negative, subnormal, NaN, infinite and huge values,
    // alone and in pairs.
    const char * const messages[] = {
        "(player_type (id 1) (player_speed_max -0))",
        "(player_type (id 1) (player_speed_max -1))",
        "(player_type (id 1) (player_speed_max 1e-320))",
        "(player_type (id 1) (player_speed_max nan))",
        "(player_type (id 1) (player_speed_max inf) (player_decay 1))",
        "(player_type (id 1) (player_decay -1e308) (dash_power_rate 1e308))",
        "(player_type (id 1) (dash_power_rate 0))",
        "(player_type (id 1) (dash_power_rate -inf) (effort_max nan))",
        "(player_type (id 1) (stamina_inc_max inf) (extra_stamina -inf))",
        "(player_type (id 1) (stamina_inc_max nan))",
    };
    const double nan = std::numeric_limits< double >::quiet_NaN();
    const double inf = std::numeric_limits< double >::infinity();
    const int int_max = std::numeric_limits< int >::max();
    for ( const char * msg : messages )
    {
        const PlayerType t( msg, 14.0 );
        // The counts expected to stay between -1 and 50, the length of the dash distance table,
        // whatever the type holds.
        EXPECT_GE( t.cyclesToReachMaxSpeed(), -1 ) << msg;
        EXPECT_LE( t.cyclesToReachMaxSpeed(), 50 ) << msg;
        // Infinite and NaN distances are fed in as well as finite ones.
        for ( const double dist : { 0.5, 30.0, 1.0e300, inf, nan } )
        {
            const int n = t.dashCyclesForDistance( dist );
            EXPECT_TRUE( 0 <= n && n <= int_max ) << msg << ' ' << dist;
        }
        for ( const double power : { 100.0, -100.0, 1.0e-300, inf, nan } )
        {
            EXPECT_GE( t.dashCyclesToMaxSpeed( power ), 0 ) << msg << ' ' << power;
        }
        // Huge, infinite and NaN stamina must still give a count that is not negative.
        for ( const double stamina : { 8000.0, 1.0e300, inf, nan } )
        {
            EXPECT_GE( t.dashCyclesKeepingRecovery( 100.0, stamina, 1.0 ), 0 ) << msg << ' ' << stamina;
        }
    }
}

TEST_F( PlayerTypeTest, KickRate )
{
    const PlayerType t;
    // The closest a ball can be is touching: the ball's 0.085 plus player_size 0.3. There,
    // straight ahead, the full kick_power_rate 0.027 applies.
    const double touching = 0.085 + 0.3;
    EXPECT_NEAR( t.kickRate( touching, 0.0 ), 0.027, 1.0e-15 );
    // Each factor alone costs a quarter of the rate: the ball straight behind, or the ball at the
    // far edge of the kickable area. Both together cost half.
    EXPECT_NEAR( t.kickRate( touching, -180.0 ), 0.027 * 0.75, 1.0e-15 );
    EXPECT_NEAR( t.kickRate( t.kickableArea(), 0.0 ), 0.027 * 0.75, 1.0e-15 );
    EXPECT_NEAR( t.kickRate( t.kickableArea(), 180.0 ), 0.027 * 0.5, 1.0e-15 );
}

TEST_F( PlayerTypeTest, LimitAccelerationToMaxSpeed )
{
    const PlayerType t;

    double mag = 0.5;
    // The method returns false and leaves mag alone when speed plus acceleration stays within 1.2;
    // here 0.5 + 0.5 is 1.0.
    EXPECT_FALSE( t.limitAccelToMaxSpeed( Vector2D( 0.5, 0.0 ), AngleDeg( 0.0 ), mag ) );
    EXPECT_DOUBLE_EQ( mag, 0.5 );
    // Already at 1.2 straight ahead, so nothing can be added and mag becomes 0.
    EXPECT_TRUE( t.limitAccelToMaxSpeed( Vector2D( 1.2, 0.0 ), AngleDeg( 0.0 ), mag ) );
    EXPECT_NEAR( mag, 0.0, 1.0e-12 );

    // sideways: the sum reaches exactly the maximum speed
    mag = 1.0;
    // mag is solved so that the sum's length is exactly 1.2. For a sideways 1.0 that is sqrt( 1.44
    // - 1 ), about 0.663.
    EXPECT_TRUE( t.limitAccelToMaxSpeed( Vector2D( 0.0, 1.0 ), AngleDeg( 0.0 ), mag ) );
    EXPECT_NEAR( ( Vector2D( 0.0, 1.0 ) + Vector2D::fromPolar( mag, 0.0 ) ).length(), 1.2, 1.0e-12 );
    mag = 1.0;
    EXPECT_TRUE( t.limitAccelToMaxSpeed( Vector2D( 0.3, -0.8 ), AngleDeg( -30.0 ), mag ) );
    EXPECT_NEAR( ( Vector2D( 0.3, -0.8 ) + Vector2D::fromPolar( mag, -30.0 ) ).length(), 1.2, 1.0e-12 );

    // a sideways speed beyond the maximum gives a number, not NaN
    mag = 1.0;
    // No mag can bring a sideways 2.0 down to 1.2. The result must still be a number.
    EXPECT_TRUE( t.limitAccelToMaxSpeed( Vector2D( 0.0, 2.0 ), AngleDeg( 0.0 ), mag ) );
    EXPECT_FALSE( std::isnan( mag ) );

    // normalizeAccel shortens accel in its own direction until speed plus accel has length 1.2. It
    // returns true when it changed accel.
    Vector2D accel( 0.5, 0.0 );
    EXPECT_TRUE( t.normalizeAccel( Vector2D( 1.2, 0.0 ), accel ) );
    EXPECT_NEAR( accel.length(), 0.0, 1.0e-12 );
    accel = Vector2D( 0.9, -0.6 );
    EXPECT_TRUE( t.normalizeAccel( Vector2D( 0.3, -0.8 ), accel ) );
    EXPECT_NEAR( ( Vector2D( 0.3, -0.8 ) + accel ).length(), 1.2, 1.0e-12 );
    EXPECT_NEAR( accel.angle().degree(), Vector2D( 0.9, -0.6 ).angle().degree(), 1.0e-9 );
    accel = Vector2D( 0.0, 0.0 );
    // A zero acceleration is reported as limited when the speed is already over the maximum, and x
    // stays 0.
    EXPECT_TRUE( t.normalizeAccel( Vector2D( 2.0, 0.0 ), accel ) );
    EXPECT_EQ( accel.x, 0.0 );
    accel = Vector2D( 0.1, 0.1 );
    // Zero speed with a small acceleration needs no change: false, and accel stays as it was.
    EXPECT_FALSE( t.normalizeAccel( Vector2D( 0.0, 0.0 ), accel ) );
    EXPECT_EQ( accel.x, 0.1 );
}

TEST_F( PlayerTypeTest, CatchProbability )
{
    // no stretch: the reliable and the maximum distance are one
    const PlayerType t;
    const double edge = std::sqrt( 4.25 );
    EXPECT_DOUBLE_EQ( t.getCatchProbability( 1.0 ), 1.0 );
    EXPECT_DOUBLE_EQ( t.getCatchProbability( edge ), 1.0 );  // no 0 / 0 at the edge
    // Just past the single edge the probability is 0. Without a stretch there is no slope between
    // sure and impossible.
    EXPECT_DOUBLE_EQ( t.getCatchProbability( edge + 1.0e-9 ), 0.0 );
    EXPECT_DOUBLE_EQ( t.reliableCatchableDist( 1.0 ), edge );
    EXPECT_DOUBLE_EQ( t.reliableCatchableDist( 0.0 ), edge );

    // a stretch of 1.3 over catchable_area_l 2: from 1.4 to 2.6 along the area
    const PlayerType s( "(player_type (id 3)(catchable_area_l_stretch 1.3))", 14.0 );
    // A stretch of 1.3 on length 2 makes the sure part reach 2 × ( 2 - 1.3 ) = 1.4 along the area
    // and the whole area reach 2 × 1.3 = 2.6. Both corners add 0.5 to the side.
    const double reliable = std::sqrt( 1.4 * 1.4 + 0.25 );
    const double maximum = std::sqrt( 2.6 * 2.6 + 0.25 );
    EXPECT_NEAR( s.reliableCatchableDist(), reliable, 1.0e-12 );
    EXPECT_NEAR( s.maxCatchableDist(), maximum, 1.0e-12 );
    // The chance falls linearly along the length. At length 2, halfway from 1.4 to 2.6, it is 0.5,
    // and reliableCatchableDist( 0.5 ) gives that same corner.
    EXPECT_NEAR( s.getCatchProbability( std::sqrt( 4.25 ) ), 0.5, 1.0e-12 );
    EXPECT_NEAR( s.getCatchProbability( reliable ), 1.0, 1.0e-12 );
    EXPECT_DOUBLE_EQ( s.getCatchProbability( maximum + 0.01 ), 0.0 );
    EXPECT_NEAR( s.reliableCatchableDist( 0.5 ), std::sqrt( 4.25 ), 1.0e-12 );
    EXPECT_NEAR( s.reliableCatchableDist( 1.0 ), reliable, 1.0e-12 );
    EXPECT_NEAR( s.reliableCatchableDist( 0.0 ), maximum, 1.0e-12 );

    ::testing::internal::CaptureStderr();
    // Inputs out of range are clamped with a report. A negative distance counts as a sure catch, a
    // probability of 1.5 acts as 1, and -0.5 acts as 0.
    EXPECT_DOUBLE_EQ( s.getCatchProbability( -1.0 ), 1.0 );
    EXPECT_NEAR( s.reliableCatchableDist( 1.5 ), reliable, 1.0e-12 );
    EXPECT_NEAR( s.reliableCatchableDist( -0.5 ), maximum, 1.0e-12 );
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE( report.find( "negative distance -1" ), std::string::npos );
    EXPECT_NE( report.find( "probability 1.5 too big" ), std::string::npos );
    EXPECT_NE( report.find( "probability -0.5 too small" ), std::string::npos );

    // a server whose catches are never sure
    ASSERT_TRUE( ServerParam::instance().parse( "(server_param (catch_probability 0.8))", 14.0 ) );
    // With catch_probability 0.8 no distance is sure. The reliable distance for any probability
    // above 0.8 is then 0, and inside the area the chance is 0.8.
    EXPECT_DOUBLE_EQ( s.reliableCatchableDist(), 0.0 );
    EXPECT_DOUBLE_EQ( s.reliableCatchableDist( 0.9 ), 0.0 );
    EXPECT_NEAR( s.getCatchProbability( 1.0 ), 0.8, 1.0e-12 );
}

// The server bounds a catch's direction (to [-90, 90] by default) and takes
// the ball only inside the catch area turned to the bounded direction.
TEST_F( PlayerTypeTest, CatchDirectionIsOneTheServerTakesAndHoldsTheBall )
{
    // The angle of the catch area's far corner, atan2( 0.5, 2.0 ), about 14.04 degrees. The catch
    // direction is the ball's direction turned by it.
    const double diagonal = std::atan2( 0.5, 2.0 ) * 180.0 / M_PI;
    const PlayerType t;
    const PlayerType stretched( "(player_type (id 3)(catchable_area_l_stretch 1.3))", 14.0 );
    // ball_dir and ball_dist place the ball relative to the body. dir and prob are the expected
    // direction and chance.
    const struct {
        const char * what;
        const PlayerType * type;
        double ball_dir;  //!< relative to the body
        double ball_dist;
        double dir;
        double prob;
    } cases[] = {
        { "ahead: toward the ball turned by the diagonal", &t, 0.0, 1.0, diagonal, 1.0 },
        { "to the right", &t, -90.0, 1.5, -90.0 + diagonal, 1.0 },
        { "a little behind on the left, within the bound's reach", &t, 100.0, 1.9, 90.0, 1.0 },
        { "behind on the right, close", &t, -167.8, 0.41, -90.0, 1.0 },
        { "behind on the left", &t, 150.0, 1.0, 90.0, 0.0 },
        { "straight behind", &t, 180.0, 1.0, -90.0, 0.0 },
        // turned by the diagonal it is bounded past the area's end: the other way holds it
        { "ahead on the left, at the edge of reach", &t, 80.0, 2.05, 80.0 - diagonal, 1.0 },
        // the stretched area: the chance of the catch sent, along its length
        { "stretched: ahead", &stretched, 0.0, 1.5, diagonal,
          1.0 - ( 1.5 * std::cos( diagonal * M_PI / 180.0 ) - 1.4 ) / 1.2 },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        // The same relative ball position feeds both PlayerType and the server model.
        const Vector2D rel = Vector2D::fromPolar( c.ball_dist, c.ball_dir );
        const double dir = c.type->catchDirFor( rel );
        EXPECT_NEAR( dir, c.dir, 1.0e-9 );
        EXPECT_NEAR( c.type->catchProbabilityFor( rel, dir ), c.prob, 1.0e-9 );

        // the server's rule, as the test model has it
        dova_test::Scene scene;
        scene.ball_pos = rel;
        // The model is built from the same type, so a catch direction and chance that work only
        // inside PlayerType cannot pass.
        const dova_test::ServerModel server( scene, c.type );
        EXPECT_NEAR( server.catchProbability( dir ), c.prob, 1.0e-9 );
    }
}

// Whatever bounds a server announces: when some direction within them
// takes the ball, the one chosen does, and the server uses it unchanged.
TEST_F( PlayerTypeTest, CatchDirectionTakesTheBallWheneverSomeDirectionDoes )
{
    ServerParam & sp = ServerParam::instance();
    const PlayerType t;
    const char * bounds[] = {
        "(min_catch_angle -90)(max_catch_angle 90)",
        "(min_catch_angle -45)(max_catch_angle 60)",
        "(min_catch_angle 30)(max_catch_angle -30)",
        "(min_catch_angle -270)(max_catch_angle 270)",
        "(min_catch_angle 200)(max_catch_angle 300)",
        "(min_catch_angle -180)(max_catch_angle 170)",
        // a turn of the body beyond half a turn lets the catch go there too
        "(min_catch_angle 500)(max_catch_angle 700)(minmoment -720)(maxmoment 720)",
    };
    for ( const char * b : bounds )
    {
        SCOPED_TRACE( b );
        // Each bound set is parsed at version 19.0 into the shared ServerParam.
        ASSERT_TRUE( sp.parse( ( std::string( "(server_param " ) + b + ")" ).c_str(), 19.0 ) );
        int held = 0, missed = 0;
        // The distances run up to and past the default reach sqrt( 4.25 ), about 2.06, so 2.05 is
        // inside and 2.2 is outside.
        for ( const double dist : { 0.3, 0.8, 1.5, 1.95, 2.05, 2.2 } )
        {
            for ( double ball_dir = -180.0; ball_dir < 180.0; ball_dir += 10.0 )
            {
                dova_test::Scene scene;
                scene.ball_pos = Vector2D::fromPolar( dist, ball_dir );
                const dova_test::ServerModel server( scene, &t );

                bool some = false;
                // A brute-force search over whole degrees from -1080 to 1080 for any direction the
                // server model takes the ball in. It stops at the first one.
                for ( double d = -1080.0; d <= 1080.0 && ! some; d += 1.0 )
                {
                    some = server.catchProbability( d ) > 0.0;
                }
                const double dir = t.catchDirFor( scene.ball_pos );
                const double prob = t.catchProbabilityFor( scene.ball_pos, dir );
                // catchDirection() leaving dir unchanged shows the chosen direction already lies
                // inside the bounds.
                EXPECT_DOUBLE_EQ( sp.catchDirection( dir ), dir ) << dist << " m at " << ball_dir;
                EXPECT_DOUBLE_EQ( server.catchProbability( dir ), prob ) << dist << " m at " << ball_dir;
                if ( some )
                {
                    // Whenever some direction holds the ball, the chosen one must hold it for
                    // certain.
                    EXPECT_DOUBLE_EQ( prob, 1.0 ) << dist << " m at " << ball_dir;
                }
                ( prob > 0.0 ? held : missed ) += 1;
            }
        }
        // the sweep meets both kinds of ball
        EXPECT_GT( held, 0 );
        // Without both counts above zero, a sweep of only near or only far balls would leave one
        // branch untested.
        EXPECT_GT( missed, 0 );
    }
}

TEST_F( PlayerTypeTest, RealTypeMessagesArriveWhole )
{
    for ( const char * name : { "player_types_v14.txt", "player_types_v12.txt", "player_types_v8.txt" } )
    {
        SCOPED_TRACE( name );
        const std::vector< std::string > lines = param_test::fixtureLines( name );
        // Eighteen lines, one per id, matching player_types 18 in the player parameters.
        ASSERT_EQ( lines.size(), 18u );
        for ( std::size_t i = 0; i < lines.size(); ++i )
        {
            ::testing::internal::CaptureStderr();
            const PlayerType t( lines[i].c_str(), 14.0 );
            // A well-formed type is read without any report.
            EXPECT_EQ( "", ::testing::internal::GetCapturedStderr() );
            EXPECT_EQ( t.id(), static_cast< int >( i ) );

            const auto sent = param_test::items( lines[i] );
            const auto printed = param_test::items( t.toMessageString() );
            // The printout always has fifteen items: id and fourteen values.
            ASSERT_EQ( printed.size(), 15u );
            // This runs over the sent items only, so a shorter message must match the printout
            // name by name from the start.
            for ( std::size_t k = 0; k < sent.size(); ++k )
            {
                EXPECT_EQ( sent[k].first, printed[k].first );
                EXPECT_TRUE( param_test::sameValue( sent[k].second, printed[k].second ) )
                    << lines[i] << " " << sent[k].first;
            }
            if ( sent.size() == 15 )
            {
                // With all fifteen items sent, the reprint must equal the line exactly.
                EXPECT_EQ( t.toMessageString(), lines[i] );
            }
            else
            {
                // the older forms leave these three at the server's values
                ASSERT_EQ( sent.size(), 12u );
                EXPECT_DOUBLE_EQ( t.kickPowerRate(), ServerParam::instance().kickPowerRate() );
                EXPECT_DOUBLE_EQ( t.foulDetectProbability(), ServerParam::instance().foulDetectProbability() );
                EXPECT_DOUBLE_EQ( t.catchableAreaLStretch(), 1.0 );
            }
            // The kickable area formula from DefaultTypeDerivedValues must hold for every real
            // type.
            EXPECT_NEAR( t.kickableArea(), t.playerSize() + t.kickableMargin() + 0.085, 1.0e-12 );
            EXPECT_LE( t.realSpeedMax(), t.playerSpeedMax() );
        }
    }
}

TEST_F( PlayerTypeTest, CutAndGarbledTypeMessages )
{
    // base holds the values of a type whose message names only its id: the values that stand when
    // nothing is read.
    const PlayerType defaults( "(player_type (id 0))", 14.0 );
    const std::vector< double > base = values( defaults );
    const std::string line = param_test::fixtureLines( "player_types_v14.txt" ).at( 1 );
    const std::vector< double > full = values( PlayerType( line.c_str(), 14.0 ) );

    ::testing::internal::CaptureStderr();
    // at every cut each value is either the one sent or the server's, never
    // a number read half
    for ( std::size_t len = 0; len <= line.size(); ++len )
    {
        const PlayerType t( line.substr( 0, len ).c_str(), 14.0 );
        const std::vector< double > got = values( t );
        for ( std::size_t k = 0; k < got.size(); ++k )
        {
            EXPECT_TRUE( got[k] == full[k] || got[k] == base[k] ) << len << " value " << k;
        }
        // A cut before the id is complete gives id -1.
        EXPECT_TRUE( t.id() == 1 || t.id() == -1 ) << len;
        // Even an unread type gets a dash distance table.
        EXPECT_FALSE( t.dashDistanceTable().empty() );
    }

    // An unknown name ends reading. player_decay before it is taken, kick_rand after it keeps
    // base[7], and the id still holds.
    const PlayerType unknown( "(player_type (id 2)(player_decay 0.5)(new_thing 3)(kick_rand 0.9))", 14.0 );
    EXPECT_EQ( unknown.id(), 2 );
    EXPECT_DOUBLE_EQ( unknown.playerDecay(), 0.5 );
    EXPECT_DOUBLE_EQ( unknown.kickRand(), base[7] );

    // A 5000-character name is treated like any unknown name: the id stays and nothing after it is
    // read.
    const PlayerType long_name( ( "(player_type (id 4)(" + std::string( 5000, 'x' ) + " 1)(kick_rand 0.9))" ).c_str(), 14.0 );
    EXPECT_EQ( long_name.id(), 4 );
    EXPECT_DOUBLE_EQ( long_name.kickRand(), base[7] );

    // A number with letters glued on is not taken; player_decay keeps base[2].
    const PlayerType glued( "(player_type (id 5)(player_decay 0.5x)(kick_rand 0.9))", 14.0 );
    EXPECT_DOUBLE_EQ( glued.playerDecay(), base[2] );

    // A negative id, a non-numeric id, no id, an empty string and a different message head all
    // give id -1.
    for ( const char * bad : { "(player_type (id -3))", "(player_type (id x))", "(player_type)", "", "(server_param (id 3))" } )
    {
        EXPECT_EQ( PlayerType( bad, 14.0 ).id(), -1 ) << bad;
    }
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE( report.find( "PlayerType id read error. " ), std::string::npos );
    EXPECT_NE( report.find( "PlayerType parameter read error: " ), std::string::npos );
    EXPECT_NE( report.find( "player_type: param name error (kick_rand 0.9))" ), std::string::npos );
}

TEST_F( PlayerTypeTest, PositionalForm )
{
    // The positional form is the id followed by the first eleven values in order. The three values
    // it lacks keep defaults, and the stretch stays 1.0.
    const PlayerType t( "(player_type 3 1.1 50 0.45 6 0.007 0.35 0.75 0.15 60 0.95 0.55)", 7.0 );
    EXPECT_EQ( t.id(), 3 );
    const std::vector< double > expected = { 1.1, 50, 0.45, 6, 0.007, 0.35, 0.75, 0.15, 60, 0.95, 0.55 };
    const std::vector< double > got = values( t );
    for ( std::size_t k = 0; k < expected.size(); ++k )
    {
        EXPECT_DOUBLE_EQ( got[k], expected[k] ) << k;
    }
    EXPECT_DOUBLE_EQ( t.catchableAreaLStretch(), 1.0 );

    const PlayerType defaults;
    // Reading stops at "0.45x". 50 before it is taken, while player_decay and everything after
    // keep the default type's values.
    const PlayerType partial( "(player_type 4 1.1 50 0.45x 6)", 7.0 );
    EXPECT_EQ( partial.id(), 4 );
    EXPECT_DOUBLE_EQ( partial.staminaIncMax(), 50.0 );
    EXPECT_DOUBLE_EQ( partial.playerDecay(), defaults.playerDecay() );
    EXPECT_DOUBLE_EQ( partial.inertiaMoment(), defaults.inertiaMoment() );
    EXPECT_EQ( PlayerType( "(player_type x 1.1)", 7.0 ).id(), -1 );

    // a decay no server can mean is refused here too; the rest is read
    ::testing::internal::CaptureStderr();
    // Unlike the glued number, a readable but refused decay of 4.45 does not stop reading:
    // inertia_moment 6 after it is still taken.
    const PlayerType absurd( "(player_type 3 1.1 50 4.45 6 0.007)", 7.0 );
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_DOUBLE_EQ( absurd.playerDecay(), defaults.playerDecay() );
    EXPECT_DOUBLE_EQ( absurd.inertiaMoment(), 6.0 );
    EXPECT_NE( std::string::npos, err.find( "player_type: player_decay 4.45 " ) ) << err;
}

TEST_F( PlayerTypeTest, StaminaEstimates )
{
    const ServerParam & sp = ServerParam::instance();
    const PlayerType t;

    double stamina = 4000.0, effort = 1.0, recovery = 1.0;
    // One full dash from 4000: 4000 - 100 + 45 = 3945.
    t.staminaAfterDash( sp, 100.0, stamina, effort, recovery );
    EXPECT_DOUBLE_EQ( stamina, 3945.0 );
    stamina = 3900.0;
    // Two waits each add stamina_inc_max 45: 3900 + 90 = 3990.
    t.staminaAfterWaits( sp, 2, stamina, effort, recovery );
    EXPECT_DOUBLE_EQ( stamina, 3990.0 );
    stamina = 500.0;
    effort = 0.9;
    // A backward dash of -50 costs twice its size, 100. At stamina 500 the recovery drops to 0.998
    // and the effort to 0.895, and the increase is 45 × 0.998.
    t.staminaAfterDash( sp, -50.0, stamina, effort, recovery );
    EXPECT_NEAR( recovery, 0.998, 1.0e-12 );
    EXPECT_NEAR( effort, 0.895, 1.0e-12 );
    EXPECT_NEAR( stamina, 400.0 + 45.0 * 0.998, 1.0e-9 );

    // Each full dash costs 55 net. From 4000, 49 dashes are allowed, while 50 would land exactly
    // on 1250, from where no dash is allowed.
    EXPECT_EQ( t.dashCyclesKeepingRecovery( 100.0, 4000.0, 1.0 ), 49 );
    EXPECT_EQ( t.dashCyclesKeepingRecovery( 100.0, 1250.0, 1.0 ), 0 );
    // A dash of 30 costs less than the 45 regained, so it never runs out and the count is INT_MAX.
    EXPECT_EQ( t.dashCyclesKeepingRecovery( 30.0, 4000.0, 1.0 ), std::numeric_limits< int >::max() );

    // the shortcut agrees with dashing one by one
    for ( int n : { 1, 10, 49, 60, 100 } )
    {
        double s1 = 4000.0, e1 = 1.0, r1 = 1.0;
        double s2 = 4000.0, e2 = 1.0, r2 = 1.0;
        // staminaAfterDashes, the batch form, must match that many single dashes, both below and
        // past the 49 that keep recovery.
        t.staminaAfterDashes( sp, 100.0, n, s1, e1, r1 );
        for ( int i = 0; i < n; ++i ) t.staminaAfterDash( sp, 100.0, s2, e2, r2 );
        EXPECT_NEAR( s1, s2, 1.0e-6 ) << n;
        EXPECT_NEAR( r1, r2, 1.0e-12 ) << n;
    }

    // dashes cheaper than a cycle's recovery never lift stamina past its maximum
    stamina = 3990.0;
    effort = 1.0;
    recovery = 1.0;
    // Each dash nets +15, but 3990 plus 10 × 15 is capped at 4000.
    t.staminaAfterDashes( sp, 30.0, 10, stamina, effort, recovery );
    EXPECT_DOUBLE_EQ( stamina, 4000.0 );
}

TEST_F( PlayerTypeTest, TypeSet )
{
    PlayerTypeSet & set = PlayerTypeSet::instance();
    // Even before any types arrive, get( -1 ) returns a type.
    ASSERT_NE( set.get( -1 ), nullptr );

    ServerParam::instance().parse( param_test::fixture( "server_param_v14.txt" ).c_str(), 14.0 );
    dova::PlayerParam::instance().parse( param_test::fixture( "player_param_v14.txt" ).c_str(), 14.0 );

    // the default type follows the server's parameters every time
    set.rebuildDefaultType();
    ASSERT_NE( set.get( 0 ), nullptr );
    EXPECT_DOUBLE_EQ( set.get( 0 )->playerSpeedMax(), 1.05 );
    EXPECT_DOUBLE_EQ( set.get( -1 )->playerSpeedMax(), 1.05 );
    EXPECT_EQ( set.get( -1 )->id(), 0 );

    // the server's own type 0 replaces the built one
    set.insert( PlayerType( "(player_type (id 0)(extra_stamina 77))", 14.0 ) );
    EXPECT_DOUBLE_EQ( set.get( 0 )->extraStamina(), 77.0 );

    ::testing::internal::CaptureStderr();
    EXPECT_EQ( set.get( 1 ), nullptr );
    const std::vector< std::string > lines = param_test::fixtureLines( "player_types_v14.txt" );
    for ( const std::string & line : lines )
    {
        set.insert( PlayerType( line.c_str(), 14.0 ) );
        // a garbled message between them takes no slot
        set.insert( PlayerType( "(player_type (id x)(player_speed_max 9))", 14.0 ) );
    }
    EXPECT_NE( set.get( 17 ), nullptr );
    // The real type 0 replaced the earlier one with 77, unlike id 5 below, where the first insert
    // stays.
    EXPECT_DOUBLE_EQ( set.get( 0 )->extraStamina(), 50.0 );

    // the first type of an id stays; a type beyond player_types is dropped
    const PlayerType first = *set.get( 5 );
    set.insert( PlayerType( "(player_type (id 5)(player_decay 0.1))", 14.0 ) );
    EXPECT_EQ( set.get( 5 )->toMessageString(), first.toMessageString() );
    // Id 18 is past player_types 18, so it is dropped with the overflow report.
    set.insert( PlayerType( "(player_type (id 18))", 14.0 ) );
    EXPECT_EQ( set.get( 18 ), nullptr );
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE( report.find( "PlayerTypeSet: get : player type id error 1\n" ), std::string::npos );
    EXPECT_NE( report.find( "# of player type over flow\n" ), std::string::npos );
    EXPECT_NE( report.find( "PlayerTypeSet: insert : player type id error -1\n" ), std::string::npos );

    // with every type known, an unknown player is taken to be the fastest
    const PlayerType * fastest = set.get( -1 );
    ASSERT_NE( fastest, nullptr );
    // get( -1 ) returns a type that is also stored under its own id.
    ASSERT_NE( set.get( fastest->id() ), nullptr );
    EXPECT_EQ( fastest->toMessageString(), set.get( fastest->id() )->toMessageString() );
    for ( int id = 0; id < 18; ++id )
    {
        // 0.01 of slack: a type slightly faster than the one chosen still counts.
        EXPECT_LE( set.get( id )->realSpeedMax(), fastest->realSpeedMax() + 0.01 ) << id;
    }
    EXPECT_GT( fastest->realSpeedMax(), set.get( 0 )->realSpeedMax() );

    std::ostringstream os;
    set.print( os );
    // print() starts with the count of types and then type 0.
    EXPECT_EQ( os.str().rfind( "All Player Types: 18\nplayer_type id : 0\n", 0 ), 0u );

    set.rebuildDefaultType();
    // Rebuilding puts get( -1 ) back to type 0.
    EXPECT_EQ( set.get( -1 )->id(), 0 );
}

// A type value no server can mean is reported and the type keeps the
// default type's value for it, in both forms and from a game log's record;
// values just inside are taken.
TEST_F( PlayerTypeTest, ValuesNoServerCanMeanKeepTheDefaultTypesValue )
{
    // the names of the fourteen values in message order
    const char * const names[] = {
        "player_speed_max",
        "stamina_inc_max",
        "player_decay",
        "inertia_moment",
        "dash_power_rate",
        "player_size",
        "kickable_margin",
        "kick_rand",
        "extra_stamina",
        "effort_max",
        "effort_min",
        "kick_power_rate",
        "foul_detect_probability",
        "catchable_area_l_stretch",
    };
    // NaN and both infinities are refused for every one of the fourteen values.
    const std::vector< std::string > any = { "nan", "inf", "-inf" };
    struct Group {
        std::vector< int > members;
        std::vector< std::string > refused;  //!< besides any
        std::vector< std::string > taken;
    };
    // Each group lists indexes into values() and names[], with extra refused and taken strings.
    // Positive values take 1e+09 yet refuse 2147483648 and 1e300. Shares take 0 to 1. Inertia
    // takes 0 and up but refuses 1e300 and -2147483649.
    const Group groups[] = {
        // speeds, sizes and the kick's rate: positive
        { { 0, 5, 6, 11 },
          { "0", "-0", "-1", "1e-300", "1e300", "2147483648", "-2147483649" },
          { "1e-06", "0.3", "1e+09" } },
        // decays and probabilities: shares
        { { 2, 12 }, { "-1", "-1e-300", "1.0001", "1e300", "2147483648" }, { "0", "1e-300", "1" } },
        // the turn inertia: at least 0
        { { 3 }, { "-1", "-1e-300", "1e300", "-2147483649" }, { "0", "1e-300", "1e+09" } },
        // any finite number
        { { 1, 4, 7, 8, 9, 10, 13 }, {}, { "0", "-1", "1e-300", "1e300", "2147483648" } },
    };

    const PlayerType defaults;
    const std::vector< double > before = values( defaults );
    int checked = 0;
    for ( const Group & g : groups )
    {
        for ( const int k : g.members )
        {
            std::vector< std::string > refused = any;
            refused.insert( refused.end(), g.refused.begin(), g.refused.end() );
            for ( const bool refuse : { true, false } )
            {
                for ( const std::string & value : refuse ? refused : g.taken )
                {
                    // the named form, and the positional one for the first eleven
                    std::vector< std::pair< std::string, double > > forms = {
                        { "(player_type (id 3)(" + std::string( names[k] ) + ' ' + value + "))", 14.0 },
                    };
                    // The positional form has slots only for the first eleven values.
                    if ( k < 11 )
                    {
                        std::ostringstream os;
                        // 17 digits so the default values written into the other slots read back
                        // exactly.
                        os.precision( 17 );
                        os << "(player_type 3";
                        for ( int i = 0; i < 11; ++i )
                        {
                            os << ' ';
                            if ( i == k )
                                os << value;
                            else
                                os << before[i];
                        }
                        os << ')';
                        forms.emplace_back( os.str(), 7.0 );
                    }
                    for ( const auto & form : forms )
                    {
                        SCOPED_TRACE( form.first );
                        ::testing::internal::CaptureStderr();
                        const PlayerType t( form.first.c_str(), form.second );
                        const std::string err = ::testing::internal::GetCapturedStderr();
                        EXPECT_EQ( 3, t.id() );
                        const std::vector< double > got = values( t );
                        for ( std::size_t i = 0; i < got.size(); ++i )
                        {
                            // Every other value, and a refused one too, must equal the default
                            // type's.
                            if ( static_cast< int >( i ) == k && ! refuse ) continue;
                            EXPECT_DOUBLE_EQ( before[i], got[i] ) << names[i];
                        }
                        if ( refuse )
                        {
                            EXPECT_NE( std::string::npos, err.find( "***WARNING*** player_type: " + std::string( names[k] ) + ' ' ) ) << err;
                        }
                        else
                        {
                            // A taken value is stored exactly as strtod reads it, with no report.
                            EXPECT_EQ( std::strtod( value.c_str(), nullptr ), got[k] );
                            EXPECT_EQ( "", err );
                        }
                        ++checked;
                    }
                }
            }
        }
    }
    // More than 200 parses shows the nested loops really ran.
    EXPECT_GT( checked, 200 );

    // a game log's record: a decay beyond 1 and a size of 0
    const PlayerType sane( "(player_type (id 2)(player_decay 0.5)(player_size 0.25))", 14.0 );
    // A type is round-tripped through the game log's PlayerTypeRecord.
    dova::rcg::PlayerTypeRecord rec;
    sane.toRecord( rec );
    const PlayerType from_record( rec );
    EXPECT_DOUBLE_EQ( 0.5, from_record.playerDecay() );
    defaults.toRecord( rec );
    // Slots 2 and 5 are player_decay and player_size, in the order of names[]. A record built from
    // the default type is given a decay of 1.5 and a size of 0.
    rec.setValue( 2, dova::rcg::doubleToNetLong( 1.5 ) );
    rec.setValue( 5, dova::rcg::doubleToNetLong( 0.0 ) );
    ::testing::internal::CaptureStderr();
    const PlayerType refused( rec );
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_DOUBLE_EQ( defaults.playerDecay(), refused.playerDecay() );
    EXPECT_DOUBLE_EQ( defaults.playerSize(), refused.playerSize() );
    // A record reports under "player_type record:", unlike the message forms.
    EXPECT_NE( std::string::npos, err.find( "player_type record: player_decay 1.5 " ) ) << err;
    EXPECT_NE( std::string::npos, err.find( "player_type record: player_size 0 " ) ) << err;
}
