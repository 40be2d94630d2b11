// The ball-owner neck: watching a far owner, and ball and owner together.
#include "neck_check_ball_owner.h"

#include "support/look_commands.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/neck_turn_to_player_or_scan.h>
#include <dova/action/view_synch.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <functional>

using dova::Vector2D;
using dova_test::looksOf;
using dova_test::OtherCommands;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

void
check_owner( dova::PlayerAgent * a )
{
    Neck_CheckBallOwner().execute( a );
}

}  // namespace

TEST( NeckCheckBallOwner, AFarOwnerIsWatchedByTheBallOrScanRule )
{
    // their 9 is 10 m from a still ball and reaches it in more than 3 cycles
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 10.0, -5.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( 10.0, 5.0 ), -90.0 ) };
    s.age = 1;

    SkillFixture f;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               EXPECT_GT( a->world().interceptTable().opponentReachCycle(), 3 );
               check_owner( a );
               return true; } );
    // the owner is no older than the ball
    const OtherCommands ball = looksOf( s, []( dova::PlayerAgent * a )
                                        { dova::Neck_TurnToBallOrScan( 0 ).execute( a ); } );
    EXPECT_TRUE( f.others.turn_neck );
    EXPECT_NEAR( ball.neck_moment, f.others.neck_moment, 1.0e-6 );
    EXPECT_EQ( ball.change_view, f.others.change_view );
}

TEST( NeckCheckBallOwner, AnOwnerOlderThanTheBallIsLookedAt )
{
    // the owner was told two cycles before the scene and not since
    Scene told = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 10.0, -5.0 ) );
    told.opponents = { scenePlayer( 9, Vector2D( 10.0, 5.0 ), -90.0 ) };
    Scene now = told;
    now.opponents.clear();

    const auto two_cycles = [&]( const std::function< void( dova::PlayerAgent * ) > & decision )
    {
        SkillFixture f;
        f.run( told, []( dova::PlayerAgent * )
               { return true; } );
        f.run( now, []( dova::PlayerAgent * )
               { return true; } );
        f.run( now, [&]( dova::PlayerAgent * a )
               {
                   decision( a );
                   return true; } );
        return f.others;
    };
    const OtherCommands neck = two_cycles( check_owner );
    const OtherCommands player = two_cycles( []( dova::PlayerAgent * a )
                                             {
                                                 const dova::PlayerObject * owner = a->world().interceptTable().fastestOpponent();
                                                 ASSERT_NE( nullptr, owner );
                                                 EXPECT_EQ( 2, owner->posCount() );
                                                 dova::Neck_TurnToPlayerOrScan( owner, 1 ).execute( a ); } );
    EXPECT_TRUE( neck.turn_neck );
    EXPECT_NEAR( player.neck_moment, neck.neck_moment, 1.0e-6 );
    // toward the owner on the left, not the ball on the right
    EXPECT_GT( neck.neck_moment, 0.0 );
}

TEST( NeckCheckBallOwner, AnOwnerAtTheBallSharesTheViewWithIt )
{
    // the ball 1.5 m ahead, their 9 behind the self within 4 m of the ball:
    // both close, so the narrow width; they lie farther apart than its 45
    // degrees, so the look puts the ball 5 degrees inside the edge on the
    // owner's side: 17.5 degrees off the ball, sent as 18
    const struct {
        double owner_y;
        double moment;
    } cases[] = {
        { 0.8, 18.0 },  // counter-clockwise of the ball
        { -0.8, -18.0 },  // clockwise
    };
    for ( const auto & c : cases )
    {
        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 1.5, 0.0 ) );
        s.opponents = { scenePlayer( 9, Vector2D( -1.0, c.owner_y ), 0.0 ) };
        SkillFixture f;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   EXPECT_LE( a->world().interceptTable().opponentReachCycle(), 3 );
                   check_owner( a );
                   return true; } );
        const OtherCommands synch = looksOf( s, []( dova::PlayerAgent * a )
                                             { dova::View_Synch().execute( a ); } );
        ASSERT_TRUE( f.others.turn_neck ) << c.owner_y;
        EXPECT_NEAR( c.moment, f.others.neck_moment, 1.0e-3 ) << c.owner_y;
        // the narrow request is the see timing's to grant
        EXPECT_EQ( synch.change_view, f.others.change_view ) << c.owner_y;
    }
}

TEST( NeckCheckBallOwner, ABallAndOwnerFarApartInDirectionTakeTheWideView )
{
    // the ball 2.5 m ahead, the owner behind to the left at 0.9 m: no narrow
    // by distance; only the wide view reaches both (153 degrees off the body),
    // and its 180 degrees hold both, so the look goes to their midpoint
    // (the moment is sent in whole degrees)
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 2.5, 0.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( -0.8, 0.4 ), 0.0 ) };
    SkillFixture f;
    f.run( s, []( dova::PlayerAgent * a )
           {
               EXPECT_LE( a->world().interceptTable().opponentReachCycle(), 3 );
               check_owner( a );
               return true; } );
    EXPECT_EQ( "wide", f.others.change_view );
    const Vector2D mid = ( Vector2D( 2.5, 0.0 ) + Vector2D( -0.8, 0.4 ) ) * 0.5;
    EXPECT_NEAR( mid.angle().degree(), f.others.neck_moment, 0.5 );
}
