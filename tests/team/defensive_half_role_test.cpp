// The defensive half: one tackle rule by the ball's area, then its move
#include "role_test_util.h"

#include "role_defensive_half.h"
#include "strategy.h"

#include <dova/common/server_param.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using dova::Vector2D;
using dova_test::behaviour;
using dova_test::decide_once;
using dova_test::role_decision;
using dova_test::RoleScene;
using dova_test::scenePlayer;
using dova_test::Sent;

namespace {

/*!
  our number 6 facing the ball straight ahead at the distance that gives
  the tackle probability prob; an opponent on the ball
 */
RoleScene
tackle_scene( const Vector2D & ball,
              const double prob )
{
    const dova::ServerParam & sp = dova::ServerParam::instance();
    const double x = sp.tackleDist() * std::pow( 1.0 - prob, 1.0 / sp.tackleExponent() );
    RoleScene rs;
    rs.unum = 6;
    rs.scene.ball_pos = ball;
    rs.scene.self_pos = ball - Vector2D( x, 0.0 );
    rs.scene.opponents = { scenePlayer( 9, ball + Vector2D( 0.5, 0.0 ), 180.0 ) };
    return rs;
}

Sent
tackle_alone( const RoleScene & rs,
              const double min_prob )
{
    return decide_once( rs, behaviour( [min_prob]( dova::PlayerAgent * )
                                       { return Bhv_BasicTackle( min_prob, 0.55, 0.65, 80.0 ); } ) );
}

const auto basic_move = behaviour( []( dova::PlayerAgent * )
                                   { return Bhv_BasicMove(); } );

bool
is_tackle( const Sent & s )
{
    return s.body.rfind( "(tackle", 0 ) == 0;
}

}  // namespace

TEST( DefensiveHalfRole, TriesOneTackleRuleByTheBallsArea )
{
    const struct {
        const char * what;
        Vector2D ball;
        double prob;
        double tackle_at;  //!< the rule that tackles; 0: none, the role moves
        const char * tried;  //!< the rule's threshold as the tackle's log shows it when it fails
        const char * not_tried;
    } cases[] = {
        { "in front of our goal, too unlikely for 0.7", Vector2D( -37.0, 10.0 ), 0.65, 0.0, "< 0.70", "< 0.51" },
        { "in front of our goal", Vector2D( -37.0, 10.0 ), 0.75, 0.7, nullptr, nullptr },
        { "our third, wide: the 0.6 rule", Vector2D( -35.0, 25.0 ), 0.65, 0.6, nullptr, nullptr },
        // in our penalty area, where fouls are not tried
        { "our penalty area's side, too unlikely for 0.6", Vector2D( -40.0, 20.3 ), 0.55, 0.0, "< 0.60", "< 0.51" },
        { "their half: the 0.51 rule", Vector2D( 5.0, 0.0 ), 0.55, 0.51, nullptr, nullptr },
    };
    for ( const auto & c : cases )
    {
        const RoleScene rs = tackle_scene( c.ball, c.prob );
        double prob = 0.0;
        bool opponent_kicks = false;
        decide_once( rs, [&]( dova::PlayerAgent * a )
                     {
                         prob = a->world().self().tackleProbability();
                         opponent_kicks = a->world().existKickableOpponent(); } );
        ASSERT_NEAR( c.prob, prob, 1.0e-6 ) << c.what;
        ASSERT_TRUE( opponent_kicks ) << c.what;

        std::string log;
        const Sent role = decide_once( rs, role_decision< RoleDefensiveHalf >(), &log );
        if ( c.tackle_at > 0.0 )
        {
            const Sent tackle = tackle_alone( rs, c.tackle_at );
            EXPECT_TRUE( is_tackle( tackle ) ) << c.what << ": " << tackle;
            EXPECT_EQ( tackle, role ) << c.what;
        }
        else
        {
            EXPECT_FALSE( is_tackle( role ) ) << c.what << ": " << role;
            EXPECT_NE( std::string::npos, log.find( c.tried ) ) << c.what << ": " << log;
            EXPECT_EQ( std::string::npos, log.find( c.not_tried ) ) << c.what << ": " << log;
        }
    }
}

TEST( DefensiveHalfRole, InFrontOfTheirGoalRunsLikeAForwardWithoutTheExtendedRun )
{
    ASSERT_TRUE( dova_test::use_team_formations() );
    // the home decides, whoever holds it: the centre forward's home lies in
    // front of their goal when the ball is deep in their half, and far
    // back when it is at the centre; their defenders hold a line at x 30
    const struct {
        int unum;
        Vector2D ball;
    } cases[] = {
        { 11, Vector2D( 45.0, 0.0 ) },
        { 11, Vector2D( 0.0, 0.0 ) },
    };
    for ( const auto & c : cases )
    {
        RoleScene rs;
        rs.unum = c.unum;
        rs.scene.ball_pos = c.ball;
        rs.scene.self_pos = Vector2D( 20.0, -5.0 );
        rs.scene.teammates = { scenePlayer( 8, c.ball + Vector2D( -0.5, 0.0 ) ) };
        rs.scene.opponents = { scenePlayer( 2, Vector2D( 30.0, -8.0 ), 180.0 ),
                               scenePlayer( 3, Vector2D( 30.0, 8.0 ), 180.0 ),
                               scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ) };
        Vector2D home;
        decide_once( rs, [&]( dova::PlayerAgent * a )
                     { home = Strategy::instance().homePosition( a->world().self().unum() ); } );
        const bool forward = ( home.x > 30.0 && std::fabs( home.y ) < 7.0 );

        const Sent role = decide_once( rs, role_decision< RoleDefensiveHalf >() );
        const Sent attacker = decide_once( rs, behaviour( [home]( dova::PlayerAgent * )
                                                          { return Bhv_AttackerOffensiveMove( home, false ); } ) );
        const Sent move = decide_once( rs, basic_move );
        const std::string what = "number " + std::to_string( c.unum ) + " home " + std::to_string( home.x ) + " "
                                 + std::to_string( home.y );
        EXPECT_NE( attacker, move ) << what;
        EXPECT_EQ( forward ? attacker : move, role ) << what;
    }
}
