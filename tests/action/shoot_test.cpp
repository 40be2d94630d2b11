// The shot candidates of a cycle and the shoot behaviour: which targets
// survive the opponents and the goalie, and what they score.
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/bhv_shoot2008.h>
#include <dova/action/kick_table.h>
#include <dova/action/shoot_target_table.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using dova::AngleDeg;
using dova::KickTable;
using dova::PlayerAgent;
using dova::ServerParam;
using dova::ShootTargetTable;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;

namespace {

typedef dova_test::KickSkillTestBase ShootTest;

//! the kicker 11.8 m in front of the goal centre, the ball still before him
Scene
kicker_before_goal()
{
    Scene s;
    s.self_pos = Vector2D( 40.0, 0.0 );
    s.ball_pos = Vector2D( 40.7, 0.0 );
    return s;
}

//! the i-th target across the goal mouth, worked out from the posts
Vector2D
target_point( const Vector2D & ball,
              const int i )
{
    const double half = ServerParam::instance().goalWidth() * 0.5;
    const Vector2D left( 52.5, -half );
    const Vector2D right( 52.5, half );
    const double left_y = -half + std::min( 1.5, 0.6 + 0.042 * left.dist( ball ) );
    const double right_y = half - std::min( 1.5, 0.6 + 0.042 * right.dist( ball ) );
    return Vector2D( 52.5, left_y + ( right_y - left_y ) / 24.0 * i );
}

//! the score of an accepted shot: kicks and goalie reach, the angle to the goalie, the height
int
hand_score( const Vector2D & ball,
            const Vector2D & target,
            const bool one_kick,
            const bool goalie_never_reach,
            const Vector2D * goalie )
{
    double score = ( one_kick ? 200 : 100 ) + ( goalie_never_reach ? 100 : 0 );
    if ( goalie )
    {
        const double d = std::fabs( AngleDeg::normalize( ( target - ball ).angle().degree()
                                                         - ( *goalie - ball ).angle().degree() ) );
        score = std::floor( score * ( 1.0 - std::exp( -( 0.1 * d ) * ( 0.1 * d ) / 18.0 ) ) );
    }
    const double m = std::max( 0.0, std::fabs( target.y ) - 4.0 );
    return static_cast< int >( score * std::exp( -m * m / ServerParam::instance().goalWidth() ) );
}

//! the one-kick speed of a still ball at (0.7, 0) before a kicker facing +x
double
one_kick_speed()
{
    return KickTable::maxOneKickVelocity( AngleDeg( 0.0 ),
                                          0.027 * ( 1.0 - 0.25 * ( 0.7 - 0.085 - 0.3 ) / 0.7 ),
                                          Vector2D( 0.0, 0.0 ) )
        .length();
}

const ShootTargetTable::Shot *
find_shot( const ShootTargetTable & table,
           const Vector2D & point,
           const double speed )
{
    for ( const ShootTargetTable::Shot & s : table.shots() )
    {
        if ( s.point.dist( point ) < 1.0e-6
             && std::fabs( s.speed - speed ) < 1.0e-6 )
        {
            return &s;
        }
    }
    return nullptr;
}

const ShootTargetTable::Shot &
best_shot( const ShootTargetTable & table )
{
    const ShootTargetTable::Shot * best = &table.shots().front();
    for ( const ShootTargetTable::Shot & s : table.shots() )
    {
        if ( s.score > best->score ) best = &s;
    }
    return *best;
}

}  // namespace

TEST_F( ShootTest, OnlyAKickerWithin30OfTheGoalCentreGetsShots )
{
    struct Case {
        double self_x;
        int targets;
    };
    const Case cases[] = { { 52.5 - 31.0, 0 }, { 52.5 - 29.9, 25 } };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.self_x );
        Scene s;
        s.self_pos = Vector2D( c.self_x, 0.0 );
        s.ball_pos = s.self_pos + Vector2D( 0.7, 0.0 );
        int total = -1;
        std::size_t shots = 0;
        F.run( s, [&]( PlayerAgent * a )
               {
                ShootTargetTable table;
                table.update( a );
                total = table.totalCount();
                shots = table.shots().size();
                return true; } );
        EXPECT_EQ( total, c.targets );
        EXPECT_EQ( shots > 0, c.targets > 0 );
    }
}

// Without defenders every target is open: 300 for the one-kick speed, 200
// for the faster ones, less toward the posts.
TEST_F( ShootTest, OpenGoalScoresByKicksAndHeight )
{
    const Scene s = kicker_before_goal();
    const double one = one_kick_speed();
    const double speed_max = ServerParam::instance().ballSpeedMax();
    ASSERT_GT( one, 1.5 );
    ASSERT_LT( one, speed_max );

    ShootTargetTable table;
    F.run( s, [&]( PlayerAgent * a )
           { table.update( a ); return true; } );

    // two speeds per target: the one-kick speed and the fastest
    ASSERT_EQ( table.shots().size(), 50u );

    struct Case {
        int target;
        double speed;
        bool one_kick;
    };
    const Case cases[] = {
        { 0, one, true },
        { 0, speed_max, false },
        { 4, one, true },
        { 12, one, true },
        { 12, speed_max, false },
        { 24, one, true },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.target );
        const Vector2D point = target_point( s.ball_pos, c.target );
        const ShootTargetTable::Shot * shot = find_shot( table, point, c.speed );
        ASSERT_NE( shot, nullptr );
        EXPECT_TRUE( shot->goalie_never_reach );
        EXPECT_EQ( shot->score, hand_score( s.ball_pos, point, c.one_kick, true, nullptr ) );
    }
    EXPECT_EQ( find_shot( table, target_point( s.ball_pos, 12 ), one )->score, 300 );

    // of the equal best the first: the lowest target inside 4 m of the centre, at the slower speed
    const ShootTargetTable::Shot & best = best_shot( table );
    EXPECT_NEAR( best.point.y, target_point( s.ball_pos, 4 ).y, 1.0e-9 );
    EXPECT_GE( best.point.y, -4.0 );
    EXPECT_LT( target_point( s.ball_pos, 3 ).y, -4.0 );
    EXPECT_NEAR( best.speed, one, 1.0e-9 );

    // the behaviour kicks it with one kick at the one-kick speed
    F.run( s, []( PlayerAgent * a )
           { return dova::Bhv_Shoot2008().execute( a ); } );
    EXPECT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );
    EXPECT_NEAR( F.command.power, 100.0, 0.01 );
    EXPECT_NEAR( F.command.dir, ( best.point - s.ball_pos ).angle().degree(), 0.01 );
    EXPECT_TRUE( F.others.turn_neck );

    dova_test::ServerModel m( s );
    const Vector2D vel = m.step( F.command );
    EXPECT_NEAR( vel.angle().degree(), ( best.point - s.ball_pos ).angle().degree(), 0.05 );
    EXPECT_NEAR( vel.length(), one, 0.005 );
}

// Their goalie stands off the centre, on the left: the shots toward him are
// refused, and the best one goes to the far side, where the angle away from
// him outweighs the loss for height.
TEST_F( ShootTest, GoalieOffCentreDrawsTheShotToTheFarSide )
{
    Scene s = kicker_before_goal();
    ScenePlayer goalie;
    goalie.unum = 1;
    goalie.goalie = true;
    goalie.pos = Vector2D( 50.0, -4.0 );
    s.opponents.push_back( goalie );

    ShootTargetTable table;
    F.run( s, [&]( PlayerAgent * a )
           { table.update( a ); return true; } );
    ASSERT_FALSE( table.shots().empty() );

    for ( const ShootTargetTable::Shot & shot : table.shots() )
    {
        EXPECT_GT( shot.point.y, 0.0 ) << "a shot at the goalie's side was kept";
    }

    // by hand: 300 × (1 − w) for the angle away from the goalie, then × the height factor
    const double one = one_kick_speed();
    int best_by_hand = 0;
    int best_target = -1;
    for ( int i = 0; i < 25; ++i )
    {
        const Vector2D point = target_point( s.ball_pos, i );
        if ( point.y < 2.4 ) continue;  // near the goalie it is caught or threatened
        const int score = hand_score( s.ball_pos, point, true, true, &goalie.pos );
        if ( score > best_by_hand )
        {
            best_by_hand = score;
            best_target = i;
        }
    }
    ASSERT_EQ( best_target, 22 );

    const ShootTargetTable::Shot & best = best_shot( table );
    EXPECT_NEAR( best.point.y, target_point( s.ball_pos, best_target ).y, 1.0e-9 );
    EXPECT_NEAR( best.speed, one, 1.0e-9 );
    EXPECT_TRUE( best.goalie_never_reach );
    EXPECT_EQ( best.score, best_by_hand );

    // the same target at full speed scores for two kicks
    const ShootTargetTable::Shot * fast = find_shot( table, best.point, ServerParam::instance().ballSpeedMax() );
    ASSERT_NE( fast, nullptr );
    EXPECT_EQ( fast->score, hand_score( s.ball_pos, best.point, false, fast->goalie_never_reach, &goalie.pos ) );

    F.run( s, []( PlayerAgent * a )
           { return dova::Bhv_Shoot2008().execute( a ); } );
    EXPECT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );
    EXPECT_NEAR( F.command.dir, ( best.point - s.ball_pos ).angle().degree(), 0.01 );
}

// A field player on the line to the goal centre gets to the central shots
// first; an opponent behind the kicker or out of the box does not count.
TEST_F( ShootTest, FieldPlayerOnTheShotLineBlocksTheCentre )
{
    struct Case {
        Vector2D pos;
        bool blocks;
    };
    const Case cases[] = {
        { Vector2D( 47.0, 0.0 ), true },
        { Vector2D( 33.0, 0.0 ), false },  // behind the kicker
        { Vector2D( 47.0, 21.0 ), false },  // outside the area that can block
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.pos.x );
        Scene s = kicker_before_goal();
        ScenePlayer opp;
        opp.unum = 4;
        opp.pos = c.pos;
        s.opponents.push_back( opp );

        ShootTargetTable table;
        F.run( s, [&]( PlayerAgent * a )
               { table.update( a ); return true; } );
        const Vector2D centre = target_point( s.ball_pos, 12 );
        EXPECT_EQ( find_shot( table, centre, one_kick_speed() ) == nullptr, c.blocks );
        EXPECT_EQ( find_shot( table, centre, ServerParam::instance().ballSpeedMax() ) == nullptr, c.blocks );
        // the corners stay open
        EXPECT_NE( find_shot( table, target_point( s.ball_pos, 0 ), one_kick_speed() ), nullptr );
        EXPECT_NE( find_shot( table, target_point( s.ball_pos, 24 ), one_kick_speed() ), nullptr );
    }
}

// A goalie unseen for 6 to 29 cycles may stand in any direction not looked
// at lately: no shot is taken there.
TEST_F( ShootTest, GoalieUnseenInAnOldDirectionStopsTheShots )
{
    struct Case {
        int age;
        bool shots;
    };
    const Case cases[] = { { 5, true }, { 8, false } };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.age );
        Scene s = kicker_before_goal();
        ScenePlayer goalie;
        goalie.unum = 1;
        goalie.goalie = true;
        goalie.pos = Vector2D( 51.0, 6.0 );
        s.opponents.push_back( goalie );
        s.age = c.age;

        ShootTargetTable table;
        int dir_count = 0;
        F.run( s, [&]( PlayerAgent * a )
               {
                dir_count = a->world().dirCount( AngleDeg( 0.0 ) );
                table.update( a );
                return true; } );
        ASSERT_GT( dir_count, 3 );
        EXPECT_EQ( table.totalCount(), 25 );
        EXPECT_EQ( ! table.shots().empty(), c.shots );
    }
}

TEST_F( ShootTest, BehaviourFailsWithoutAShot )
{
    Scene s = kicker_before_goal();
    s.ball_pos = Vector2D( 42.0, 0.0 );
    F.run( s, []( PlayerAgent * a )
           { return dova::Bhv_Shoot2008().execute( a ); } );
    EXPECT_FALSE( F.result );
    EXPECT_EQ( F.error_text, "dova/action/bhv_shoot2008: 59 not ball kickable!\n" );
    EXPECT_EQ( F.command.name, "" );

    // too far from the goal
    s.self_pos = Vector2D( 10.0, 0.0 );
    s.ball_pos = Vector2D( 10.7, 0.0 );
    F.run( s, []( PlayerAgent * a )
           { return dova::Bhv_Shoot2008().execute( a ); } );
    EXPECT_FALSE( F.result );
    EXPECT_EQ( F.error_text, "" );
    EXPECT_EQ( F.command.name, "" );
}

// A ball one kick cannot send fast enough gets the multi-kick plan at the
// shot's own speed.
TEST_F( ShootTest, SlowOneKickFallsBackOnTheKickPlan )
{
    Scene s;
    s.self_pos = Vector2D( 40.0, 0.0 );
    s.ball_pos = Vector2D( 39.1, 0.3 );
    s.ball_vel = Vector2D( -0.5, 0.0 );

    ShootTargetTable table;
    F.run( s, [&]( PlayerAgent * a )
           { table.update( a ); return true; } );
    ASSERT_FALSE( table.shots().empty() );
    const ShootTargetTable::Shot & best = best_shot( table );
    EXPECT_EQ( best.score, hand_score( s.ball_pos, best.point, false, true, nullptr ) );
    EXPECT_NEAR( best.speed, 1.5, 1.0e-9 );

    F.run( s, []( PlayerAgent * a )
           { return dova::Bhv_Shoot2008().execute( a ); } );
    EXPECT_TRUE( F.result );
    EXPECT_EQ( F.command.name, "kick" );
}

// The table is built once per game time: a second update in the same cycle
// keeps it as it is.
TEST_F( ShootTest, SecondUpdateInTheSameCycleKeepsTheTable )
{
    const Scene s = kicker_before_goal();
    std::size_t first = 0, second = 0;
    ShootTargetTable table;
    F.run( s, [&]( PlayerAgent * a )
           {
            table.update( a );
            first = table.shots().size();
            table.update( a );
            second = table.shots().size();
            return true; } );
    EXPECT_EQ( first, 50u );
    EXPECT_EQ( second, first );
    EXPECT_EQ( table.totalCount(), 25 );
}

// A kicker standing in the goal mouth shoots just past himself; a ball that
// gets there within a cycle passes the opponent check with 100 more.
TEST_F( ShootTest, KickerInTheGoalMouthShootsPastHimself )
{
    Scene s;
    s.self_pos = Vector2D( 51.8, 0.0 );
    s.ball_pos = Vector2D( 52.4, 0.2 );
    ScenePlayer opp;
    opp.unum = 4;
    opp.pos = Vector2D( 53.0, 0.0 );
    s.opponents.push_back( opp );

    ShootTargetTable table;
    F.run( s, [&]( PlayerAgent * a )
           { table.update( a ); return true; } );
    ASSERT_FALSE( table.shots().empty() );
    for ( const ShootTargetTable::Shot & shot : table.shots() )
    {
        EXPECT_NEAR( shot.point.x, 51.8 + 1.5, 1.0e-9 );
    }

    // the shot at the middle target, slowest first: one kick, never near a goalie, one cycle
    const ShootTargetTable::Shot & best = best_shot( table );
    EXPECT_LE( std::fabs( best.point.y ), 4.0 );
    EXPECT_EQ( best.score, 400 );
}

// A server that tells a turn moment of 0 leaves no player able to turn: the
// reach checks still end, and a player facing away from the ball blocks
// fewer shots than one that can turn.
TEST_F( ShootTest, ATinyTurnMomentFromTheServerDoesNotHang )
{
    Scene s = kicker_before_goal();
    ScenePlayer opp;
    opp.unum = 4;
    opp.pos = Vector2D( 47.0, 1.0 );
    opp.body = 0.0;
    s.opponents.push_back( opp );

    ServerParam & SP = ServerParam::instance();
    const double moment = SP.maxMoment();

    ShootTargetTable turning;
    F.run( s, [&]( PlayerAgent * a )
           { turning.update( a ); return true; } );

    // the least moment a server's message may set; 0 itself is refused
    ASSERT_TRUE( SP.parse( "(server_param (maxmoment 1e-06))", 14.0 ) );
    ShootTargetTable frozen;
    F.run( s, [&]( PlayerAgent * a )
           { frozen.update( a ); return true; } );
    const std::string restore = "(server_param (maxmoment " + std::to_string( moment ) + "))";
    ASSERT_TRUE( SP.parse( restore.c_str(), 14.0 ) );

    EXPECT_EQ( frozen.totalCount(), 25 );
    EXPECT_GT( frozen.shots().size(), turning.shots().size() );
}
