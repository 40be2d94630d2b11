// Bhv_TosvemPass: its tables, its ball flights, its pass searches and its kicks to self in worked scenes
#include "bhv_tosvem_pass.h"

#include "support/ball_holder_util.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using ball_holder_test::heard_pass;
using ball_holder_test::HeardPass;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

//! what a search of the behaviour did in one cycle
struct Searched {
    bool result = false;
    Vector2D target = Vector2D( 0.0, 0.0 );
    HeardPass heard;
};

//! one cycle of the scene: the tables are filled, then run searches
Searched
search( SkillFixture & f,
        const Scene & s,
        const std::function< bool( Bhv_TosvemPass &, dova::PlayerAgent *, Vector2D & ) > & run )
{
    Searched out;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               Bhv_TosvemPass pass;
               pass.updateTables( a->world() );
               out.result = run( pass, a, out.target );
               out.heard = heard_pass( *a );
               return out.result; } );
    return out;
}

//! one cycle in which execute() runs: what the others heard
HeardPass
execute_pass( SkillFixture & f,
              const Scene & s )
{
    HeardPass heard;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               Bhv_TosvemPass pass;
               const bool kicked = pass.execute( a );
               heard = heard_pass( *a );
               return kicked; } );
    return heard;
}

double
kicked_direction( const Scene & s,
                  const SkillFixture & f )
{
    ServerModel m( s );
    return m.step( f.command ).angle().degree();
}

class TosvemPassTest
    : public dova_test::KickSkillTestBase {};

}  // namespace

TEST_F( TosvemPassTest, TablesSortTeammatesByTheirDistanceToGoal )
{
    // the ball out of reach: the tables are filled, nothing is kicked
    Scene s = dova_test::ballScene( Vector2D( 0.0, -1.0 ), 0.0, Vector2D( 3.0, -1.0 ) );
    s.teammates = { scenePlayer( 1, Vector2D( -50.0, 0.0 ), 0.0, true ),
                    scenePlayer( 9, Vector2D( 30.0, 5.0 ) ),
                    scenePlayer( 10, Vector2D( 30.0, -5.0 ) ),
                    scenePlayer( 11, Vector2D( 40.0, 0.0 ) ) };
    s.opponents = { scenePlayer( 4, Vector2D( 3.5, -1.0 ) ),
                    scenePlayer( 5, Vector2D( 20.0, 0.0 ) ) };
    SkillFixture f;
    Bhv_TosvemPass pass;
    f.run( s, [&]( dova::PlayerAgent * a )
           { return pass.execute( a ); } );

    EXPECT_FALSE( f.result );
    EXPECT_EQ( f.command.name, "" );

    // no goalie; 9 and 10 as far from (52, 0) keep the world's order (10 nearer the self)
    ASSERT_EQ( pass.teammateCount(), 3 );
    EXPECT_EQ( pass.teammate( 0 ).unum, 11 );
    EXPECT_EQ( pass.teammate( 1 ).unum, 10 );
    EXPECT_EQ( pass.teammate( 2 ).unum, 9 );

    // the opponent next to the ball is left out
    ASSERT_EQ( pass.opponentCount(), 1 );
    EXPECT_EQ( pass.opponent( 0 ).unum, 5 );
}

TEST_F( TosvemPassTest, LeadPassAheadOfAForwardTowardHisTouchLine )
{
    struct Case {
        const char * name;
        int receiver;
        bool looked;  //!< the space ahead of him was seen a cycle ago
        bool passes;
    };
    const Case cases[] = {
        { "forward", 9, true, true },
        { "defender", 6, true, false },
        { "space not seen", 9, false, false },
    };

    for ( const Case & c : cases )
    {
        Scene s = dova_test::ballScene( Vector2D( 10.0, 0.0 ), 0.0, Vector2D( 10.6, 0.0 ) );
        s.teammates = { scenePlayer( c.receiver, Vector2D( 20.0, 10.0 ) ) };
        s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ),
                        scenePlayer( 2, Vector2D( 38.0, -15.0 ), 180.0 ),
                        scenePlayer( 3, Vector2D( 38.0, 15.0 ), 180.0 ) };
        if ( c.looked ) s.looks = { 0.0 };

        SkillFixture f;
        const HeardPass heard = execute_pass( f, s );

        EXPECT_EQ( f.result, c.passes ) << c.name;
        if ( ! c.passes )
        {
            EXPECT_EQ( f.command.name, "" ) << c.name;
            continue;
        }

        ASSERT_EQ( f.command.name, "kick" ) << c.name;
        // he is told a point ahead of him, out toward his touch line
        ASSERT_TRUE( heard.parsed ) << c.name;
        EXPECT_EQ( heard.pass.receiver, c.receiver ) << c.name;
        EXPECT_GT( heard.pass.receive_pos.x, 25.0 ) << c.name;
        EXPECT_GE( heard.pass.receive_pos.y, 10.0 - 0.5 ) << c.name;
        // the ball leaves toward that point, or a kick sequence begins
        ServerModel m( s );
        const Vector2D vel = m.step( f.command );
        if ( ! m.kickable() )
        {
            EXPECT_LT( dova_test::angleDiff( vel, heard.pass.receive_pos - s.ball_pos ), 5.0 ) << c.name;
        }
    }
}

TEST_F( TosvemPassTest, FlightsEndAtOnceWhenTheBallCannotGo )
{
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ) );
    s.opponents = { scenePlayer( 5, Vector2D( 5.0, 0.0 ) ) };
    s.teammates = { scenePlayer( 9, Vector2D( 10.0, 0.0 ) ) };
    SkillFixture f;
    search( f, s, [&]( Bhv_TosvemPass & pass, dova::PlayerAgent * a, Vector2D & )
            {
                const Vector2D ahead( 20.0, 0.0 );
                // too slow to move on: 0.94 x 0.1 is below 0.1
                EXPECT_EQ( pass.predictInterceptCycle( a, ahead, 0.1, Bhv_TosvemPass::OPPONENTS ), Bhv_TosvemPass::NEVER );
                // a mode that examines nobody
                EXPECT_EQ( pass.predictInterceptCycle( a, ahead, 2.0, 7 ), Bhv_TosvemPass::NEVER );
                // the opponent 4.4 m ahead of the ball gets it
                const int o = pass.predictInterceptCycle( a, ahead, 2.0, Bhv_TosvemPass::OPPONENTS );
                EXPECT_GE( o, 1 );
                EXPECT_LE( o, 3 );
                // the receiver examined is only the one at the receiver point
                EXPECT_EQ( pass.predictInterceptCycle( a, ahead, 2.0, Bhv_TosvemPass::RECEIVER, Vector2D( 0.0, 20.0 ) ),
                           Bhv_TosvemPass::NEVER );
                EXPECT_LT( pass.predictInterceptCycle( a, ahead, 2.0, Bhv_TosvemPass::RECEIVER, Vector2D( 10.0, 0.0 ) ),
                           Bhv_TosvemPass::NEVER );
                // the receiver is found only within 0.3 of his next position
                EXPECT_EQ( pass.predictReceiverReachCycle( a, ahead, 2.0, Vector2D( 10.5, 0.0 ) ), Bhv_TosvemPass::NEVER );
                // from cycle 2 on only: he kicks in the first
                EXPECT_GE( pass.predictSelfReachCycle( a, Vector2D( 1.0, 0.0 ), 0.2 ), 2 );
                return false; } );
}

TEST_F( TosvemPassTest, RunningStraightOnIsJudgedOnTheNormalisedAngles )
{
    // two opponents at the same next position, bodies at 30 degrees: one
    // runs at 30 degrees (straight on: the turn toward the ball costs him a
    // cycle), one at -30 (not straight on, although |30| = |-30|)
    const Vector2D next( 6.3, 3.0 );
    const Vector2D vel_up( 0.3, 0.173 );
    const Vector2D vel_down( 0.3, -0.173 );

    int cycles[2] = { 0, 0 };
    const Vector2D vels[2] = { vel_up, vel_down };
    for ( int i = 0; i < 2; ++i )
    {
        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ) );
        dova_test::ScenePlayer o = scenePlayer( 5, next - vels[i], 30.0 );
        o.vel = vels[i];
        s.opponents = { o };
        SkillFixture f;
        search( f, s, [&]( Bhv_TosvemPass & pass, dova::PlayerAgent * a, Vector2D & )
                {
                    cycles[i] = pass.predictInterceptCycle( a, Vector2D( 20.0, -3.0 ), 1.5, Bhv_TosvemPass::OPPONENTS );
                    return false; } );
    }
    ASSERT_LT( cycles[0], Bhv_TosvemPass::NEVER );
    EXPECT_LT( cycles[1], cycles[0] );
}

TEST_F( TosvemPassTest, ReceiverTurnIsJudgedOnTheNormalisedAngle )
{
    // facing 170 or -170 degrees, while the target lies at -170: 20 degrees
    // and 0 apart, neither costs the turn
    int cycles[2] = { 0, 0 };
    const double bodies[2] = { 170.0, -170.0 };
    for ( int i = 0; i < 2; ++i )
    {
        Scene s = dova_test::ballScene( Vector2D( -20.0, 0.0 ), 0.0, Vector2D( -19.4, 0.0 ) );
        s.teammates = { scenePlayer( 9, Vector2D( 0.0, 0.0 ), bodies[i] ) };
        SkillFixture f;
        search( f, s, [&]( Bhv_TosvemPass & pass, dova::PlayerAgent * a, Vector2D & )
                {
                    const Vector2D target = Vector2D( 0.0, 0.0 ) + Vector2D::fromPolar( 5.0, -170.0 );
                    cycles[i] = pass.predictReceiverReachCycleByUnum( a, 9, target, 1.5 );
                    return false; } );
    }
    ASSERT_LT( cycles[1], Bhv_TosvemPass::NEVER );
    EXPECT_EQ( cycles[0], cycles[1] );
}

TEST_F( TosvemPassTest, NthNearestTeammate )
{
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ) );
    s.teammates = { scenePlayer( 9, Vector2D( 40.0, 5.0 ) ),
                    scenePlayer( 10, Vector2D( 30.0, 0.0 ) ) };
    SkillFixture f;
    search( f, s, [&]( Bhv_TosvemPass & pass, dova::PlayerAgent * a, Vector2D & )
            {
                int unum = 0;
                EXPECT_LT( pass.nthNearestTeammate( a, 0, unum, 1, Vector2D( 52.5, 0.0 ) ).dist( Vector2D( 40.0, 5.0 ) ), 1.0e-6 );
                EXPECT_EQ( unum, 9 );
                pass.nthNearestTeammate( a, 1, unum, 1, Vector2D( 52.5, 0.0 ) );
                EXPECT_EQ( unum, 10 );
                const Vector2D none = pass.nthNearestTeammate( a, 2, unum, 1, Vector2D( 52.5, 0.0 ) );
                EXPECT_EQ( unum, -1 );
                EXPECT_EQ( none.x, 0.0 );
                EXPECT_EQ( none.y, 0.0 );
                pass.nthNearestTeammate( a, -1, unum, 1, Vector2D( 52.5, 0.0 ) );
                EXPECT_EQ( unum, -1 );
                return false; } );
}

TEST_F( TosvemPassTest, SearchesRefuseWhereTheBallIsNotTheirs )
{
    // the ball in midfield, the offside line at our half: no further search
    // but the scored and grid passes has a place to work from
    using Run = std::function< bool( Bhv_TosvemPass &, dova::PlayerAgent *, Vector2D & ) >;
    struct Case {
        const char * name;
        Vector2D ball;
        Run run;
    };
    const Case cases[] = {
        { "near goal: ball before x 32", Vector2D( 20.0, 0.0 ),
          []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & t )
          { return p.doNearGoalPass( a, t ); } },
        { "safe clear: ball beyond x -34", Vector2D( -30.0, 0.0 ),
          []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & )
          { return p.doSafeClear( a ); } },
        { "box: ball in our half", Vector2D( -1.0, 0.0 ),
          []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & t )
          { return p.doBoxPass( a, t ); } },
        { "back lead: ball beyond the offside line", Vector2D( 46.0, 0.0 ),
          []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & t )
          { return p.doBackLeadPass( a, t ); } },
        { "grid: ball before their goal", Vector2D( 40.0, 0.0 ),
          []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & )
          { return p.doGridPass( a ); } },
    };
    for ( const Case & c : cases )
    {
        Scene s = dova_test::ballScene( c.ball - Vector2D( 0.6, 0.0 ), 0.0, c.ball );
        s.teammates = { scenePlayer( 9, c.ball + Vector2D( 8.0, 4.0 ) ) };
        s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ),
                        scenePlayer( 2, Vector2D( 45.0, -10.0 ), 180.0 ),
                        scenePlayer( 3, Vector2D( 45.0, 10.0 ), 180.0 ) };
        SkillFixture f;
        const Searched out = search( f, s, c.run );
        EXPECT_FALSE( out.result ) << c.name;
        EXPECT_EQ( f.command.name, "" ) << c.name;
    }
}

TEST_F( TosvemPassTest, SafeClearTakesTheLastCourseNobodyReaches )
{
    // nobody about: every course is as good, and the later one nobody
    // reaches wins, down to the centre spot
    Scene s = dova_test::ballScene( Vector2D( -45.0, -10.0 ), 20.0, Vector2D( -44.45, -9.8 ) );
    SkillFixture f;
    const Searched out = search( f, s, []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & )
                                 { return p.doSafeClear( a ); } );
    ASSERT_TRUE( out.result );
    ASSERT_EQ( f.command.name, "kick" );
    EXPECT_NEAR( kicked_direction( s, f ), ( Vector2D( 0.0, 0.0 ) - s.ball_pos ).angle().degree(), 3.0 );
    // nothing is said
    EXPECT_EQ( out.heard.queued, 0 );
}

TEST_F( TosvemPassTest, BoxPassServesOnlyTeammatesTowardTheFarTouchLine )
{
    struct Case {
        const char * name;
        Vector2D receiver;
        bool passes;
    };
    const Case cases[] = {
        { "toward the far side", Vector2D( 42.0, -5.0 ), true },
        { "on the ball's side", Vector2D( 42.0, -14.0 ), false },
    };
    for ( const Case & c : cases )
    {
        Scene s = dova_test::ballScene( Vector2D( 37.4, -15.0 ), 0.0, Vector2D( 38.0, -15.0 ) );
        s.teammates = { scenePlayer( 9, c.receiver ) };
        s.opponents = { scenePlayer( 1, Vector2D( 51.0, 0.0 ), 180.0, true ),
                        scenePlayer( 2, Vector2D( 47.0, 12.0 ), 180.0 ),
                        scenePlayer( 3, Vector2D( 47.0, 20.0 ), 180.0 ) };
        SkillFixture f;
        const Searched out = search( f, s, []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & t )
                                     { return p.doBoxPass( a, t ); } );
        EXPECT_EQ( out.result, c.passes ) << c.name;
        if ( ! c.passes ) continue;

        ASSERT_EQ( f.command.name, "kick" ) << c.name;
        EXPECT_LE( out.target.dist( c.receiver ), 7.7 ) << c.name;
        EXPECT_GE( out.target.x, 36.0 ) << c.name;
        ASSERT_TRUE( out.heard.parsed ) << c.name;
        EXPECT_EQ( out.heard.pass.receiver, 9 ) << c.name;
    }
}

TEST_F( TosvemPassTest, KicksToSelfNeedANumberAboveSixStaminaAndTheBallAhead )
{
    struct Case {
        const char * name;
        int unum;
        double stamina;
        Vector2D ball;
        bool kicks;
    };
    const Case cases[] = {
        { "forward", 9, 8000.0, Vector2D( 20.6, 0.0 ), true },
        { "stamina exactly 3200", 9, 3200.0, Vector2D( 20.6, 0.0 ), true },
        { "stamina below 3200", 9, 3199.0, Vector2D( 20.6, 0.0 ), false },
        { "defender", 6, 8000.0, Vector2D( 20.6, 0.0 ), false },
        { "ahead of the ball", 9, 8000.0, Vector2D( 19.5, 0.0 ), false },
    };
    for ( const Case & c : cases )
    {
        Scene s = dova_test::ballScene( Vector2D( 20.0, 0.0 ), 0.0, c.ball );
        s.self_stamina = c.stamina;
        s.sense_body_now = true;
        s.looks = { 0.0 };
        s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ) };
        SkillFixture f( false, {}, c.unum );
        const Searched out = search( f, s, []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & )
                                     { return p.doSelfKickStraight( a ); } );
        EXPECT_EQ( out.result, c.kicks ) << c.name;
        if ( ! c.kicks ) continue;

        // the ball goes straight ahead, slowly enough to be run onto
        ASSERT_EQ( f.command.name, "kick" ) << c.name;
        ServerModel m( s );
        const Vector2D vel = m.step( f.command );
        EXPECT_NEAR( vel.angle().degree(), 0.0, 3.0 ) << c.name;
        EXPECT_LE( vel.length(), 1.6 + 0.05 ) << c.name;
    }
}

TEST_F( TosvemPassTest, FurtherSearchesPassToTheirReceiver )
{
    using Run = std::function< bool( Bhv_TosvemPass &, dova::PlayerAgent *, Vector2D & ) >;
    struct Case {
        const char * name;
        Vector2D self;  //!< the ball 0.6 m ahead
        Vector2D receiver;  //!< our 9
        Run run;
        double max_dist;  //!< how far from the receiver the pass may go
    };
    const Case cases[] = {
        { "near goal: to his feet", Vector2D( 38.0, -10.0 ), Vector2D( 44.0, -2.0 ),
          []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & t )
          { return p.doNearGoalPass( a, t ); },
          1.5 },
        { "grid: a point around him", Vector2D( 0.0, 0.0 ), Vector2D( 15.0, 5.0 ),
          []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & )
          { return p.doGridPass( a ); },
          10.5 },
        { "back lead: behind him", Vector2D( 20.0, 0.0 ), Vector2D( 30.0, 10.0 ),
          []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & t )
          { return p.doBackLeadPass( a, t ); },
          11.5 },
        { "scored: to his feet", Vector2D( 0.0, 0.0 ), Vector2D( 15.0, 5.0 ),
          []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & t )
          { return p.doScoredPass( a, t ); },
          0.5 },
    };
    for ( const Case & c : cases )
    {
        Scene s = dova_test::ballScene( c.self, 0.0, c.self + Vector2D( 0.6, 0.0 ) );
        s.teammates = { scenePlayer( 9, c.receiver ) };
        s.opponents = { scenePlayer( 1, Vector2D( 51.0, 0.0 ), 180.0, true ),
                        scenePlayer( 2, Vector2D( 47.0, -15.0 ), 180.0 ),
                        scenePlayer( 3, Vector2D( 47.0, 15.0 ), 180.0 ) };
        s.looks = { 0.0 };
        SkillFixture f;
        const Searched out = search( f, s, c.run );
        ASSERT_TRUE( out.result ) << c.name;
        ASSERT_EQ( f.command.name, "kick" ) << c.name;
        ASSERT_TRUE( out.heard.parsed ) << c.name;
        EXPECT_EQ( out.heard.pass.receiver, 9 ) << c.name;
        EXPECT_LE( out.heard.pass.receive_pos.dist( c.receiver ), c.max_dist ) << c.name;
    }
}

TEST_F( TosvemPassTest, ExecuteFallsBackToTheOffsideLineAndDeepPasses )
{
    // their line at x 25; our 9 on it or just behind it, out wide
    struct Case {
        const char * name;
        Vector2D ball;
        Vector2D receiver;
        bool looked;
        bool deep;
    };
    const Case cases[] = {
        // the ball just behind the line: no lead pass, but one along the line
        { "offside line", Vector2D( 23.8, 0.0 ), Vector2D( 22.0, 15.0 ), true, false },
        // the space ahead not seen; our 9 outside of every defender: deep
        { "deep", Vector2D( 15.0, 0.0 ), Vector2D( 23.0, 23.0 ), false, true },
    };
    for ( const Case & c : cases )
    {
        Scene s = dova_test::ballScene( c.ball - Vector2D( 0.6, 0.0 ), 0.0, c.ball );
        s.teammates = { scenePlayer( 9, c.receiver ) };
        s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ),
                        scenePlayer( 2, Vector2D( 25.0, -10.0 ), 180.0 ),
                        scenePlayer( 3, Vector2D( 25.0, 0.0 ), 180.0 ),
                        scenePlayer( 4, Vector2D( 25.0, -5.0 ), 180.0 ) };
        // a look up the pitch toward his wing
        if ( c.looked ) s.looks = { 45.0 };

        SkillFixture f;
        const HeardPass heard = execute_pass( f, s );

        if ( c.deep )
        {
            // 2.8 in two kicks is beyond this kick: the failed kick sequence
            // ends the search; its first kick stays, nothing is said
            EXPECT_FALSE( f.result ) << c.name;
            EXPECT_EQ( f.command.name, "kick" ) << c.name;
            EXPECT_EQ( heard.queued, 0 ) << c.name;
            continue;
        }

        ASSERT_TRUE( f.result ) << c.name;
        ASSERT_EQ( f.command.name, "kick" ) << c.name;
        ASSERT_TRUE( heard.parsed ) << c.name;
        EXPECT_EQ( heard.pass.receiver, 9 ) << c.name;
        // ahead of him, toward his touch line, not beyond x 46 (+1)
        EXPECT_GT( heard.pass.receive_pos.x, c.receiver.x + 5.0 ) << c.name;
        EXPECT_LE( heard.pass.receive_pos.x, 47.5 ) << c.name;
        EXPECT_GE( heard.pass.receive_pos.y, c.receiver.y - 0.5 ) << c.name;
    }
}

TEST_F( TosvemPassTest, KicksToSelfGoOutwardTowardGoalOrStraight )
{
    // our 9 on the left, nobody near: the first aim and the first trial
    // speed of his place are taken
    using Run = std::function< bool( Bhv_TosvemPass &, dova::PlayerAgent *, Vector2D & ) >;
    struct Case {
        const char * name;
        Run run;
        double direction;  //!< of the kick, degrees
        double speed;
    };
    const Case cases[] = {
        { "outside", []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & )
          { return p.doSelfKickOutside( a ); },
          Vector2D( 10.0, -3.0 ).angle().degree(), 1.8 },
        { "to goal", []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & )
          { return p.doSelfKickToGoal( a ); },
          Vector2D( 30.0, 10.0 ).angle().degree(), 1.5 },
        { "straight", []( Bhv_TosvemPass & p, dova::PlayerAgent * a, Vector2D & )
          { return p.doSelfKickStraight( a ); },
          0.0, 1.6 },
    };
    for ( const Case & c : cases )
    {
        Scene s = dova_test::ballScene( Vector2D( 20.0, -10.0 ), 0.0, Vector2D( 20.6, -10.0 ) );
        s.looks = { 0.0 };
        s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ) };
        SkillFixture f( false, {}, 9 );
        const Searched out = search( f, s, c.run );
        ASSERT_TRUE( out.result ) << c.name;
        ASSERT_EQ( f.command.name, "kick" ) << c.name;
        ServerModel m( s );
        const Vector2D vel = m.step( f.command );
        EXPECT_NEAR( vel.angle().degree(), c.direction, 3.0 ) << c.name;
        EXPECT_NEAR( vel.length(), c.speed, 0.05 ) << c.name;
        // nothing is said: the ball is his own
        EXPECT_EQ( out.heard.queued, 0 ) << c.name;
    }
}
