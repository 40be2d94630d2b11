// The offensive neck while intercepting.
#include "neck_offensive_intercept_neck.h"

#include "support/look_commands.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/neck_turn_to_goalie_or_scan.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using dova::Vector2D;
using dova_test::OtherCommands;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

TEST( OffensiveInterceptNeck, AgainstAKickableOpponentTheOffensiveNeckOnlyWatches )
{
    // their 9 holds the ball 3 m ahead: ball and opponent together, no view change
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 3.0, 1.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( 3.5, 1.0 ), 180.0 ) };
    SkillFixture f;
    f.run( s, []( dova::PlayerAgent * a )
           { a->setNeckAction( new Neck_OffensiveInterceptNeck() ); return true; } );
    const OtherCommands neck = f.others;
    EXPECT_EQ( "", neck.change_view );
}

TEST( OffensiveInterceptNeck, AFarBallWidensTheView )
{
    // the ball straight ahead and still, nobody else: the width by the self's reach cycles
    for ( const double dist : { 30.0, 13.0, 8.5 } )
    {
        const dova::Vector2D ball( dist, 0.0 );
        const Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, ball );
        SkillFixture f;
        int self_min = 0;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                self_min = a->world().interceptTable().selfReachCycle();
                a->setNeckAction( new Neck_OffensiveInterceptNeck() );
                return true; } );
        // normal (10 < s <= 15) is the width in effect already, so no change
        const std::string expected = ( self_min > 15 ? "wide" : "" );
        ASSERT_GT( self_min, 6 ) << dist;
        EXPECT_EQ( expected, f.others.change_view ) << dist << " s=" << self_min;
    }
}

namespace {

//! the neck and view commands of a decision in a fresh agent, our 9 by default
OtherCommands
looks_of( const Scene & s,
          const std::function< void( dova::PlayerAgent * ) > & decision,
          const int unum = 9 )
{
    return dova_test::looksOf( s, decision, unum );
}

}  // namespace

TEST( OffensiveInterceptNeck, RunningToABallBeforeTheirGoalItLooksAtTheGoalie )
{
    // our 9 eight metres behind a still ball at (38, 0), their goalie told a
    // cycle ago: neither a kickable opponent nor a shot, so the goalie
    Scene s = dova_test::ballScene( Vector2D( 30.0, 0.0 ), 0.0, Vector2D( 38.0, 0.0 ) );
    s.opponents = { scenePlayer( 1, Vector2D( 50.0, 6.0 ), 180.0, true ) };
    s.age = 1;
    const OtherCommands neck = looks_of( s, []( dova::PlayerAgent * a )
                                         { a->setNeckAction( new Neck_OffensiveInterceptNeck() ); } );
    const OtherCommands goalie = looks_of( s, []( dova::PlayerAgent * a )
                                           { a->setNeckAction( new dova::Neck_TurnToGoalieOrScan( 0 ) ); } );
    const OtherCommands ball = looks_of( s, []( dova::PlayerAgent * a )
                                         { a->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) ); } );
    EXPECT_EQ( neck.turn_neck, goalie.turn_neck );
    EXPECT_NEAR( neck.neck_moment, goalie.neck_moment, 1.0e-6 );
    // and that is not where the ball is
    EXPECT_GT( std::fabs( goalie.neck_moment - ball.neck_moment ), 5.0 );
}
