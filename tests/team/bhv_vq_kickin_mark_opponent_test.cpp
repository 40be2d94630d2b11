// Marking at the opponents' kick-in: the receiver pair, the mark point and the dash power.
#include "bhv_vq_kickin_mark_opponent.h"

#include "support/debug_log_capture.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"
#include "support/team_strategy.h"

#include <dova/action/kick_table.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::ScenePlayer;
using dova_test::SkillFixture;

namespace {

// their kick-in on our left touch line; the self is our number 7
const Vector2D BALL( -10.0, -34.0 );

//! our number 7's home position at their kick-in from BALL
Vector2D
home_at_kick_in()
{
    EXPECT_TRUE( dova_test::use_team_formations() );
    Scene s = dova_test::ballScene( Vector2D( -10.0, -20.0 ), 0.0, BALL );
    s.play_mode = "kick_in_r";
    SkillFixture f;
    Vector2D home = Vector2D::INVALID;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            dova_test::update_strategy( a );
            home = Strategy::instance().homePosition( 7 );
            return true; } );
    return home;
}

struct MarkRun {
    bool result = false;
    std::string command;
    Vector2D mark = Vector2D::INVALID;  //!< the mark point it logged
    Vector2D home = Vector2D::INVALID;  //!< the home position it read
};

MarkRun
run_mark( const Scene & s )
{
    SkillFixture f;
    MarkRun r;
    dova_test::DebugLogCapture log( dova::Logger::TEAM );
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            dova_test::update_strategy( a );
            r.home = Strategy::instance().homePosition( 7 );
            return Bhv_VQKickinMarkOpponent::doMark( a ); } );
    r.result = f.result;
    r.command = f.command.name;
    const std::string & text = log.text();
    const std::string key = "src/bhv_vq_kickin_mark_opponent: mark point (";
    const std::size_t at = text.find( key );
    if ( at != std::string::npos )
    {
        double x = 0.0;
        double y = 0.0;
        if ( std::sscanf( text.c_str() + at + key.size(), "%lf %lf", &x, &y ) == 2 )
        {
            r.mark = Vector2D( x, y );
        }
    }
    return r;
}

}  // namespace

TEST( VQKickinMarkOpponent, ExecuteDoesNothing )
{
    SkillFixture f;
    Scene s = dova_test::ballScene( Vector2D( -10.0, -20.0 ), 0.0, BALL );
    s.play_mode = "kick_in_r";
    f.run( s, []( dova::PlayerAgent * a )
           { return Bhv_VQKickinMarkOpponent().execute( a ); } );
    EXPECT_FALSE( f.result );
    EXPECT_EQ( f.command.name, "" );
}

TEST( VQKickinMarkOpponent, MarksTheSecondReceiverOnItsWayToTheFirst )
{
    dova::KickTable::instance().createTables();
    const Vector2D home = home_at_kick_in();
    ASSERT_TRUE( home.isValid() );

    // Z, the second receiver, 14 m or more from the ball on the line from
    // the ball through our home position; Q, open to a pass from the ball,
    // 10 m from it to one side; the self 3 m beside Z
    Vector2D out = home - BALL;
    out.scaleTo( 1.0 );
    const Vector2D z = BALL + out * std::min( 25.0, std::max( 14.0, home.dist( BALL ) ) );
    const Vector2D q = BALL + out.rotatedBy( 40.0 ) * 10.0;
    const Vector2D self = z + out.rotatedBy( -90.0 ) * 3.0;
    const Vector2D mark = ( z * 9.0 + q ) / 10.0;

    const struct {
        const char * what;
        int mate_unum;
        double mate_dist;  //!< from Z, beyond it from the ball
        bool marks;
    } cases[] = {
        { "our nearest other player far from Z", 6, 12.0, true },
        // 3 m is not below 0.6 x 4 m; 3 m is below 2 x 4 m when the other's number is higher
        { "a lower number nearer Z", 6, 4.0, false },
        { "a higher number a little farther", 9, 4.0, true },
    };
    for ( const auto & c : cases )
    {
        Scene s = dova_test::ballScene( self, ( mark - self ).angle().degree(), BALL );
        s.play_mode = "kick_in_r";
        s.opponents = { scenePlayer( 9, q ), scenePlayer( 10, z ) };
        s.teammates = { scenePlayer( c.mate_unum, z + out * c.mate_dist ) };
        const MarkRun r = run_mark( s );
        ASSERT_LE( r.home.dist( z ), 20.0 ) << c.what << ": the scene needs Z near our home position";

        EXPECT_EQ( r.result, c.marks ) << c.what;
        if ( c.marks )
        {
            EXPECT_NEAR( r.mark.x, mark.x, 0.01 ) << c.what;
            EXPECT_NEAR( r.mark.y, mark.y, 0.01 ) << c.what;
            // facing the mark point: the run begins
            EXPECT_EQ( r.command, "dash" ) << c.what;
        }
        else
        {
            EXPECT_EQ( r.command, "" ) << c.what;
        }
    }
}

TEST( VQKickinMarkOpponent, DashPowerSavesStaminaWithHysteresis )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const double base = dova_test::defaultPlayerType().staminaIncMax();  // recovery 1
    const Vector2D target( -15.0, -20.0 );

    const auto power = [&]( const Scene & s )
    {
        SkillFixture f;
        double p = -1.0;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                p = Bhv_VQKickinMarkOpponent::getDashPower( a, target );
                return true; } );
        return p;
    };
    // the stamina as a share of stamina_max
    const auto scene = [&]( const double share )
    {
        Scene s = dova_test::ballScene( Vector2D( -10.0, -15.0 ), 0.0, Vector2D( 20.0, 20.0 ) );
        s.self_stamina = share * SP.staminaMax();
        return s;
    };

    Bhv_VQKickinMarkOpponent::resetState();
    EXPECT_DOUBLE_EQ( power( scene( 1.0 ) ), std::min( SP.maxDashPower(), 1.7 * base ) );
    // tired: save
    EXPECT_DOUBLE_EQ( power( scene( 0.4 ) ), std::max( 0.0, base - 25.0 ) );
    // back above half but not above 0.7 of it: still saving
    EXPECT_DOUBLE_EQ( power( scene( 0.6 ) ), std::max( 0.0, base - 25.0 ) );
    // their ball near our defense line overrides the saving
    Scene danger = scene( 0.6 );
    danger.ball_pos = Vector2D( -20.0, -10.0 );
    danger.opponents = { scenePlayer( 9, Vector2D( -19.5, -10.0 ), 180.0 ) };
    EXPECT_DOUBLE_EQ( power( danger ), SP.maxDashPower() );
    // rested again
    EXPECT_DOUBLE_EQ( power( scene( 0.75 ) ), std::min( SP.maxDashPower(), 1.7 * base ) );

    // our ball nearby: fast only with two of theirs at it
    Scene ours = scene( 1.0 );
    ours.ball_pos = Vector2D( -10.0, -5.0 );
    ours.teammates = { scenePlayer( 8, Vector2D( -10.5, -5.0 ) ) };
    ours.opponents = { scenePlayer( 9, Vector2D( -8.0, -5.0 ) ) };
    EXPECT_DOUBLE_EQ( power( ours ), std::min( SP.maxDashPower(), 1.1 * base ) );
    ours.opponents.push_back( scenePlayer( 10, Vector2D( -10.0, -2.0 ) ) );
    EXPECT_DOUBLE_EQ( power( ours ), std::min( SP.maxDashPower(), 1.7 * base ) );
    Bhv_VQKickinMarkOpponent::resetState();
}
