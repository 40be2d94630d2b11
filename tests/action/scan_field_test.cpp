// Field scanning: where the neck goes for given view-direction counts, the
// player-coverage search and the scanning body behaviour.
#include "support/finishes_within.h"
#include "support/process_state.h"
#include "support/skill_fixture.h"

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_scan_field.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_scan_players.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/see_state.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using dova::AngleDeg;
using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova::ViewWidth;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::SkillFixture;

namespace {

double
neck_after( const Scene & s,
            const SkillFixture & f )
{
    return AngleDeg::normalize( s.self_neck + ( f.others.turn_neck ? f.others.neck_moment : 0.0 ) );
}

//! ten teammates and ten opponents around the pitch, all seen this cycle
void
add_players( Scene & s,
             const int opponents )
{
    for ( int i = 0; i < 10; ++i )
    {
        ScenePlayer p;
        p.unum = ( i < 6 ? i + 1 : i + 2 );  // every number but the self's 7
        p.pos = Vector2D( -40.0 + 8.0 * i, -25.0 + 5.0 * i );
        s.teammates.push_back( p );
    }
    for ( int i = 0; i < opponents; ++i )
    {
        ScenePlayer p;
        p.unum = i + 1;
        p.pos = Vector2D( 40.0 - 7.0 * i, 20.0 - 4.0 * i );
        s.opponents.push_back( p );
    }
}

TEST( NeckScanField, LooksTowardsTheStaleSide )
{
    // a wide look to the left a cycle ago: the right side is the stale one
    for ( const double look : { -60.0, 60.0 } )
    {
        Scene s;
        s.looks = { look };
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               { return dova::Neck_ScanField().execute( a ); } );
        EXPECT_TRUE( f.result );
        const double neck = neck_after( s, f );
        if ( look < 0.0 )
        {
            EXPECT_GT( neck, 45.0 ) << look;
        }
        else
        {
            EXPECT_LT( neck, -45.0 ) << look;
        }
    }
}

TEST( NeckScanField, ASecondScanInTheCycleRegistersTheSameDirection )
{
    Scene s;
    s.looks = { -60.0 };
    SkillFixture f;
    double first = 0.0;
    double second = 0.0;
    f.run( s, [&]( PlayerAgent * a )
           {
               dova::Neck_ScanField().execute( a );
               first = a->effector().turnNeckMoment();
               dova::Neck_ScanField().execute( a );
               second = a->effector().turnNeckMoment();
               return true; } );
    EXPECT_EQ( first, second );
}

TEST( NeckScanField, NeverLooksOutOfThePitchInPlayOn )
{
    // near the touch line facing along it: the stale side is the stands
    Scene s;
    s.self_pos = Vector2D( 0.0, 30.0 );
    s.ball_pos = Vector2D( 0.0, 25.0 );
    s.looks = { -90.0, -90.0 };
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           {
               const double dir = dova::Neck_ScanField::leastSeenDirection( a, true );
               const Vector2D at20 = a->world().self().pos() + Vector2D::fromPolar( 20.0, dir );
               EXPECT_LE( at20.y, 34.0 ) << dir;
               return true; } );
}

TEST( NeckScanField, NearAGoalLineAWideViewLooksBackIntoThePitch )
{
    for ( const double x : { 45.0, -45.0, 30.0 } )
    {
        Scene s;
        s.self_pos = Vector2D( x, 5.0 );
        s.ball_pos = Vector2D( x + 0.7, 5.0 );
        s.self_body = 170.0;
        s.view_mode = "high wide";
        SkillFixture f;
        f.run( s, [&]( PlayerAgent * a )
               {
                   const double dir = dova::Neck_ScanField::pitchEdgeDirection( a );
                   if ( std::fabs( x ) > 37.5 )
                   {
                       EXPECT_NEAR( ( Vector2D( 26.25, 0.0 ) - Vector2D( x, 5.0 ) ).angle().degree(), dir, 1e-6 ) << x;
                   }
                   else
                   {
                       EXPECT_EQ( dova::Neck_ScanField::INVALID_ANGLE, dir ) << x;
                   }
                   return dova::Neck_ScanField().execute( a ); } );
        if ( x == 45.0 )
        {
            const double dir = ( Vector2D( 26.25, 0.0 ) - Vector2D( x, 5.0 ) ).angle().degree();
            EXPECT_NEAR( AngleDeg::normalize( dir - 170.0 ), neck_after( s, f ), 0.5 );  // the neck moment is whole degrees
        }
    }
}

/*
  A view cone of a hair's width or of the whole circle (the narrowest and
  widest visible_angle the parameter rule takes; its wide view is two
  circles), and of many turns, infinite or not a number (the synch_see view
  scaled by simulator_step / send_step): the neck decisions that size their
  search by it end at once and turn the neck by a finite moment to a
  direction it can take, without a word.
*/
TEST( NeckScanField, AnyViewWidthGivesAFiniteNeckWithinItsRange )
{
    struct Case {
        const char * params;  //!< the server's message
        bool synch_see;
    };
    const Case cases[] = {
        { "(server_param (visible_angle 1e-06))", false },
        { "(server_param (visible_angle 360))", false },
        // 90 x 2 x 1e6 / 1 degrees
        { "(server_param (simulator_step 1000000)(send_step 1))", true },
        { "(server_param (send_step 0))", true },  // infinite
        { "(server_param (simulator_step 0)(send_step 0))", true },  // not a number
        { "(server_param (simulator_step -100))", true },  // negative
    };

    struct Neck {
        const char * name;
        Scene scene;
        std::function< bool( PlayerAgent * ) > run;
    };
    // the stale side of a wide look a cycle ago; the ball at a side; a
    // teammate ahead unseen for three cycles
    Scene stale_side;
    stale_side.looks = { -60.0 };
    Scene ball_aside;
    ball_aside.ball_pos = Vector2D::fromPolar( 8.0, 60.0 );
    Scene stale_mate;
    stale_mate.age = 3;
    stale_mate.teammates.push_back( ScenePlayer() );
    stale_mate.teammates.back().unum = 9;
    stale_mate.teammates.back().pos = Vector2D( 15.0, 8.0 );
    const Neck necks[] = {
        { "scan field", stale_side, []( PlayerAgent * a )
          { return dova::Neck_ScanField().execute( a ); } },
        { "turn to ball", ball_aside, []( PlayerAgent * a )
          { return dova::Neck_TurnToBall().execute( a ); } },
        { "turn to low conf teammate", stale_mate, []( PlayerAgent * a )
          { return dova::Neck_TurnToLowConfTeammate().execute( a ); } },
    };

    for ( const Case & c : cases )
    {
        for ( const Neck & neck : necks )
        {
            dova_test::ProcessState::reset();
            if ( c.synch_see ) dova::SeeState::setSynchSeeMode();
            const std::string before = ServerParam::instance().toMessageString();
            ASSERT_TRUE( ServerParam::instance().parse( c.params, 14.0 ) ) << c.params;
            ASSERT_NE( before, ServerParam::instance().toMessageString() ) << "not in effect: " << c.params;

            const std::string what = std::string( neck.name ) + " with " + c.params;
            SkillFixture f;
            // the search takes milliseconds with real values
            dova_test::finishes_within( 30, what, [&]()
                                        { f.run( neck.scene, neck.run ); } );
            EXPECT_TRUE( f.result ) << what;
            EXPECT_EQ( "", f.error_text ) << what;
            ASSERT_TRUE( f.others.turn_neck ) << what;
            EXPECT_TRUE( std::isfinite( f.others.neck_moment ) ) << what;
            EXPECT_LE( ServerParam::instance().minNeckMoment(), f.others.neck_moment ) << what;
            EXPECT_GE( ServerParam::instance().maxNeckMoment(), f.others.neck_moment ) << what;
            const double neck_angle = neck.scene.self_neck + f.others.neck_moment;
            EXPECT_LE( ServerParam::instance().minNeckAng(), neck_angle ) << what;
            EXPECT_GE( ServerParam::instance().maxNeckAng(), neck_angle ) << what;
        }
    }
}

TEST( NeckScanPlayers, SearchesOnlyWhenEveryPlayerIsKnown )
{
    Scene s;
    add_players( s, 10 );  // 21 players with the self
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           {
               EXPECT_EQ( dova::Neck_ScanPlayers::INVALID_ANGLE,
                          dova::Neck_ScanPlayers::bestCoverageAngle( a, -360.0, -360.0 ) );
               return true; } );
}

TEST( NeckScanPlayers, TheCloneSearchesTheWholeNeckRange )
{
    Scene s;
    add_players( s, 11 );

    SkillFixture limited;
    limited.run( s, []( PlayerAgent * a )
                 { return dova::Neck_ScanPlayers( -30.0, 30.0 ).execute( a ); } );
    EXPECT_LE( std::fabs( neck_after( s, limited ) ), 30.5 );

    SkillFixture full;
    full.run( s, []( PlayerAgent * a )
              { return dova::Neck_ScanPlayers().execute( a ); } );

    SkillFixture cloned;
    cloned.run( s, []( PlayerAgent * a )
                {
                    std::unique_ptr< dova::NeckAction > n( dova::Neck_ScanPlayers( -30.0, 30.0 ).clone() );
                    return n->execute( a ); } );
    EXPECT_NEAR( neck_after( s, full ), neck_after( s, cloned ), 1e-6 );
}

TEST( BhvScanField, TurnsSixtyWithALostPosition )
{
    Scene s;
    s.age = 25;
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return dova::Bhv_ScanField().execute( a ); } );
    EXPECT_TRUE( f.result );
    EXPECT_EQ( "turn", f.command.name );
    EXPECT_NEAR( 60.0, f.command.power, 1e-6 );
    EXPECT_NEAR( 0.0, neck_after( s, f ), 0.01 );
}

TEST( BhvScanField, SweepsWithAWideViewAfterASee )
{
    Scene s;
    s.self_neck = 20.0;
    s.see_now = true;
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return dova::Bhv_ScanField().execute( a ); } );
    EXPECT_TRUE( f.result );
    EXPECT_EQ( "wide", f.others.change_view );
    EXPECT_NEAR( ViewWidth::viewAngle( ViewWidth::NORMAL ), f.command.power, 0.01 );
    EXPECT_NEAR( 20.0, neck_after( s, f ), 0.01 );  // the neck keeps its angle
}

TEST( BhvScanField, WithoutASeeItWaits )
{
    Scene s;
    s.self_neck = -20.0;
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return dova::Bhv_ScanField().execute( a ); } );
    EXPECT_NEAR( 0.0, f.command.power, 1e-6 );
    EXPECT_EQ( "", f.others.change_view );
    EXPECT_NEAR( -20.0, neck_after( s, f ), 0.01 );
}

TEST( BhvScanField, SearchesALostBallTowardsAndAwayFromItsLastPlace )
{
    // three cycles towards where it was last seen, three away from it
    struct Case {
        int lost;
        double turn;
        double neck;
    };
    const Case cases[] = {
        { 12, 0.0, 45.0 },
        { 15, -135.0, 0.0 },
        { 18, 0.0, 45.0 },
    };

    for ( const Case & c : cases )
    {
        Scene s;
        s.ball_pos = Vector2D::fromPolar( 10.0, 45.0 );
        s.age = c.lost;
        s.see_now = true;
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               {
                   EXPECT_FALSE( a->world().ball().posValid() );
                   return dova::Bhv_ScanField().execute( a ); } );
        EXPECT_TRUE( f.result );
        EXPECT_EQ( "wide", f.others.change_view ) << c.lost;
        EXPECT_NEAR( c.turn, f.command.power, 0.01 ) << c.lost;
        EXPECT_NEAR( c.neck, neck_after( s, f ), 0.01 ) << c.lost;
    }
}

}  // namespace
