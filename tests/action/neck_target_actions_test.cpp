// The neck actions that look at one object when its information has grown
// old, and otherwise fall back on the ball or the field scan. Each case
// compares the neck angle with the one its fallback gives in the same world.
#include "support/skill_fixture.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_and_player.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/neck_turn_to_goalie_or_scan.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/action/neck_turn_to_player_or_scan.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using dova::AngleDeg;
using dova::NeckAction;
using dova::PlayerAgent;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::SkillFixture;

namespace {

// Builds a fresh neck action on the heap for the agent it is given; neck_of takes ownership and
// deletes it after one execute.
typedef std::function< NeckAction *( PlayerAgent * ) > NeckMaker;

//! the neck angle after running the neck action in the scene
double
neck_of( const Scene & s,
         const NeckMaker & make )
{
    // A new fixture on every call lets one scene be replayed for the action under test and for its
    // fallback, so each comparison sees the same world.
    SkillFixture f;
    f.run( s, [&]( PlayerAgent * a )
           {
               std::unique_ptr< NeckAction > n( make( a ) );
               return n->execute( a ); } );
    // Each action must succeed and send a turn_neck, because the angle worked out below only means
    // something when a neck moment was sent.
    EXPECT_TRUE( f.result );
    EXPECT_TRUE( f.others.turn_neck );
    // The resulting neck angle is the scene's starting neck plus the sent moment, normalized so it
    // can be compared with target directions such as 45 or 60.
    return AngleDeg::normalize( s.self_neck + f.others.neck_moment );
}

NeckAction *
scan( PlayerAgent * )
{
    return new dova::Neck_ScanField;
}
NeckAction *
ball( PlayerAgent * )
{
    return new dova::Neck_TurnToBall;
}
NeckAction *
ball_or_scan( PlayerAgent * )
{
    // Threshold 0: as the first test shows, it scans past a ball seen this cycle and looks at one
    // a cycle old.
    return new dova::Neck_TurnToBallOrScan( 0 );
}

//! the first opponent of the world, as the skills get their players
const dova::AbstractPlayerObject *
first_opponent( PlayerAgent * a )
{
    // Returns null when the world holds no opponent, so a scene without opponents hands the
    // actions a null player.
    return a->world().opponentsFromSelf().empty()
               ? nullptr
               : a->world().opponentsFromSelf().front();
}

Vector2D
point_at( const double dist,
          const double dir )
{
    return Vector2D::fromPolar( dist, dir );
}

TEST( NeckTurnToBallOrScan, ScansAFreshBallAndLooksAtAnOldOne )
{
    Scene s;
    s.ball_pos = point_at( 20.0, 70.0 );
    s.looks = { 90.0 };  // the ball side is fresh: a scan looks elsewhere

    // seen this cycle
    EXPECT_NEAR( neck_of( s, scan ), neck_of( s, ball_or_scan ), 0.01 );

    // one cycle old
    s.age = 1;
    const double to_ball = neck_of( s, ball );
    EXPECT_NEAR( to_ball, neck_of( s, ball_or_scan ), 0.01 );
    // The two must differ, or the first check could pass with a scan that happens to face the
    // ball.
    EXPECT_NE( std::lround( neck_of( s, scan ) ), std::lround( to_ball ) );

    // the copy looks at once, whatever the original's threshold
    EXPECT_NEAR( to_ball,
                 neck_of( s, []( PlayerAgent * )
                          { return dova::Neck_TurnToBallOrScan( 5 ).clone(); } ),
                 0.01 );
    // The original with threshold 5 still scans a ball one cycle old, so the clone's look at the
    // ball comes from the copy and not from the age.
    EXPECT_NEAR( neck_of( s, scan ),
                 neck_of( s, []( PlayerAgent * )
                          { return new dova::Neck_TurnToBallOrScan( 5 ); } ),
                 0.01 );
}

TEST( NeckTurnToGoalieOrScan, LooksAtAGoalieThatIsNotTooClose )
{
    struct Case {
        double dist;
        bool looks;
    };
    const Case cases[] = {
        { 1.5, false },  // nearer than visible_distance - 1
        { 2.5, true },
    };

    for ( const Case & c : cases )
    {
        Scene s;
        s.self_pos = Vector2D( 40.0, 0.0 );
        s.ball_pos = Vector2D( 30.0, -10.0 );
        ScenePlayer g;
        g.unum = 1;
        g.goalie = true;
        // The goalie sits at 45 degrees from the self, the direction expected when the action
        // looks at him.
        g.pos = s.self_pos + point_at( c.dist, 45.0 );
        s.opponents.push_back( g );
        // With age 1 and threshold 0, as in the ball test, the goalie's distance alone decides
        // between looking at him and falling back.
        s.age = 1;

        const double neck = neck_of( s, []( PlayerAgent * )
                                     { return new dova::Neck_TurnToGoalieOrScan( 0 ); } );
        if ( c.looks )
        {
            EXPECT_NEAR( 45.0, neck, 0.5 ) << c.dist;
        }
        else
        {
            // A goalie that is too close is not looked at, and the action must then match
            // Neck_TurnToBallOrScan(0) in the same scene.
            EXPECT_NEAR( neck_of( s, ball_or_scan ), neck, 0.01 ) << c.dist;
        }
    }
}

TEST( NeckTurnToBallAndPlayer, LooksBetweenThemOnlyWhenBothFit )
{
    const double va = dova::ViewWidth::viewAngle( dova::ViewWidth::NORMAL );

    struct Case {
        double ball_dir;
        double player_dir;
    };
    const Case cases[] = {
        { 20.0, -20.0 },  // both fit: between them
        { 50.0, 50.0 - ( va + 10.0 ) },  // too far apart: the ball only
    };

    for ( const Case & c : cases )
    {
        Scene s;
        s.ball_pos = point_at( 15.0, c.ball_dir );
        ScenePlayer p;
        p.unum = 9;
        p.pos = point_at( 15.0, c.player_dir );
        s.opponents.push_back( p );
        s.age = 1;

        const double neck = neck_of( s, []( PlayerAgent * a )
                                     { return new dova::Neck_TurnToBallAndPlayer( first_opponent( a ), 0 ); } );
        // The test's own rule is that both fit when their gap is under va - 5. The first case has
        // a gap of 40 and expects the midpoint ( 20 + -20 ) / 2 = 0.
        if ( std::fabs( c.ball_dir - c.player_dir ) < va - 5.0 )
        {
            EXPECT_NEAR( ( c.ball_dir + c.player_dir ) * 0.5, neck, 0.5 );
        }
        else
        {
            EXPECT_NEAR( neck_of( s, ball ), neck, 0.01 );
        }
    }
}

TEST( NeckTurnToBallAndPlayer, WithoutAPlayerTurnsToTheBall )
{
    Scene s;
    s.ball_pos = point_at( 15.0, 30.0 );
    s.age = 1;
    // A null player leaves only the ball, so the result must match Neck_TurnToBall.
    EXPECT_NEAR( neck_of( s, ball ),
                 neck_of( s, []( PlayerAgent * )
                          { return new dova::Neck_TurnToBallAndPlayer( nullptr, 0 ); } ),
                 0.01 );
}

TEST( NeckTurnToPlayerOrScan, LooksAtAnOldPlayerInReach )
{
    Scene s;
    s.ball_pos = point_at( 15.0, -30.0 );
    ScenePlayer p;
    p.unum = 4;
    p.pos = point_at( 10.0, 60.0 );
    s.opponents.push_back( p );
    s.age = 1;

    // With threshold 0 and age 1 the opponent at 60 degrees is looked at. With threshold 1 the
    // same age no longer counts as old, and the field is scanned.
    EXPECT_NEAR( 60.0,
                 neck_of( s, []( PlayerAgent * a )
                          { return new dova::Neck_TurnToPlayerOrScan( first_opponent( a ), 0 ); } ),
                 0.5 );
    // known well enough: scan
    EXPECT_NEAR( neck_of( s, scan ),
                 neck_of( s, []( PlayerAgent * a )
                          { return new dova::Neck_TurnToPlayerOrScan( first_opponent( a ), 1 ); } ),
                 0.01 );
}

TEST( NeckTurnToLowConfTeammate, FreshTeammatesFallBackOnTheBall )
{
    Scene s;
    s.ball_pos = point_at( 15.0, -30.0 );
    for ( int i = 0; i < 3; ++i )
    {
        ScenePlayer p;
        p.unum = 2 + i;
        // Teammates 2, 3 and 4 sit at distances 10, 15 and 20 along 0, 20 and 40 degrees; for i =
        // 2 that is 20 at 40.
        p.pos = point_at( 10.0 + 5.0 * i, 20.0 * i );
        s.teammates.push_back( p );
    }
    s.age = 1;  // every count is 1: nobody needs a look

    // With nobody stale, the result must match Neck_TurnToBallOrScan(0) in the same scene.
    EXPECT_NEAR( neck_of( s, ball_or_scan ),
                 neck_of( s, []( PlayerAgent * )
                          { return new dova::Neck_TurnToLowConfTeammate; } ),
                 0.01 );
}

TEST( NeckTurnToLowConfTeammate, LooksTowardsAStaleTeammate )
{
    Scene s;
    s.ball_pos = point_at( 15.0, -30.0 );
    ScenePlayer p;
    p.unum = 2;
    p.pos = point_at( 15.0, 40.0 );
    s.teammates.push_back( p );
    s.age = 3;

    const double neck = neck_of( s, []( PlayerAgent * )
                                 { return new dova::Neck_TurnToLowConfTeammate; } );
    const double half = dova::ViewWidth::viewAngle( dova::ViewWidth::NORMAL ) * 0.5;
    EXPECT_LE( std::fabs( neck - 40.0 ), half );  // the teammate is in the next view
}

}  // namespace
