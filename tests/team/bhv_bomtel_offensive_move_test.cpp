// The offensive move toward free space and its gap points between the opponents.
#include "bhv_bomtel_offensive_move.h"

#include "bhv_basic_tackle.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_intercept2009.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <vector>

using dova::AngleDeg;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

// Clears the static state kept by both the tackle and the offensive move, so gap points and
// stamina hysteresis never carry over between tests.
class BomtelOffensiveMoveTest
    : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bhv_BasicTackle::resetState();
        Bhv_bomtelOffensiveMove::resetState();
    }
};

// Marks a slot where no point is expected.
const Vector2D NONE = Vector2D::INVALID;

// Sizes must match. For an invalid expected slot the actual point must be invalid too, and its
// coordinates are not compared.
void
expect_points( const std::vector< Vector2D > & expected,
               const std::vector< Vector2D > & actual,
               const char * what )
{
    ASSERT_EQ( expected.size(), actual.size() ) << what;
    for ( size_t i = 0; i < expected.size(); ++i )
    {
        if ( ! expected[i].isValid() )
        {
            EXPECT_FALSE( actual[i].isValid() ) << what << " slot " << i;
            continue;
        }
        EXPECT_NEAR( expected[i].x, actual[i].x, 1.0e-6 ) << what << " slot " << i;
        EXPECT_NEAR( expected[i].y, actual[i].y, 1.0e-6 ) << what << " slot " << i;
    }
}

//! their back four of the our-ball scene, no goalie
std::vector< ScenePlayer >
back_four()
{
    // Listed from +y to -y, the order the line gaps come out in.
    return { scenePlayer( 2, Vector2D( 30.0, 20.0 ) ),
             scenePlayer( 3, Vector2D( 31.0, 7.0 ) ),
             scenePlayer( 4, Vector2D( 29.5, -6.0 ) ),
             scenePlayer( 5, Vector2D( 29.0, -20.0 ) ) };
}

}  // namespace

// Worked example for the back four: the touch line at 34 and the player at y = 20 give (30, 27).
// The players at y = 20 and y = 7 give (30.5, 13.5), and so on down to (29, -27) against -34.
// Unused slots of the five stay invalid.
TEST_F( BomtelOffensiveMoveTest, LineGapsLieBetweenTheLinePlayersAndTheTouchLines )
{
    const struct {
        const char * what;
        std::vector< ScenePlayer > opponents;
        std::vector< Vector2D > points;
    } cases[] = {
        { "a back four, ordered from +y", back_four(), { Vector2D( 30.0, 27.0 ), Vector2D( 30.5, 13.5 ), Vector2D( 30.25, 0.5 ), Vector2D( 29.25, -13.0 ), Vector2D( 29.0, -27.0 ) } },
        { "one line player, partnered by the goalie",
          { scenePlayer( 4, Vector2D( 30.0, 10.0 ) ), scenePlayer( 1, Vector2D( 50.0, 0.0 ), 0.0, true ) },
          { Vector2D( 30.0, 22.0 ), Vector2D( 30.0, -12.0 ), NONE, NONE, NONE } },
        { "x = 47 still counts, 47.5 does not",
          { scenePlayer( 4, Vector2D( 47.0, 5.0 ) ), scenePlayer( 5, Vector2D( 47.5, -5.0 ) ),
            scenePlayer( 1, Vector2D( 51.0, 0.0 ), 0.0, true ) },
          { Vector2D( 47.0, 19.5 ), Vector2D( 47.0, -14.5 ), NONE, NONE, NONE } },
        { "every opponent behind the self", { scenePlayer( 9, Vector2D( -10.0, 0.0 ) ) }, { NONE, NONE, NONE, NONE, NONE } },
    };
    for ( const auto & c : cases )
    {
        // Self at x = 10: only opponents ahead of that x enter the line; the last case checks an
        // opponent behind it.
        Scene s = dova_test::ballScene( Vector2D( 10.0, 0.0 ), 0.0, Vector2D( 0.0, 0.0 ) );
        s.opponents = c.opponents;
        SkillFixture f;
        // A fixed-size container of five slots, copied into a vector for the comparison.
        Bhv_bomtelOffensiveMove::LineGapPoints points;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   Bhv_bomtelOffensiveMove::getLineGapPoints( a, points );
                   return true; } );
        expect_points( c.points, std::vector< Vector2D >( points.begin(), points.end() ), c.what );
    }
}

// The points are midpoints of neighbouring opponents. (10, 10) and (-10, 0) give (0, 5); (10, 10)
// and (10, -10) give (10, 0). When the screen at (5, 4) stands in for (10, 10), they become (-2.5,
// 2) and (7.5, -3).
TEST_F( BomtelOffensiveMoveTest, BallAreaGapsLieBetweenNeighboursAroundTheBall )
{
    const struct {
        const char * what;
        std::vector< ScenePlayer > opponents;
        std::vector< Vector2D > points;
    } cases[] = {
        { "three around the ball; one at it and the goalie take no part",
          { scenePlayer( 2, Vector2D( 10.0, 10.0 ) ), scenePlayer( 3, Vector2D( 10.0, -10.0 ) ),
            scenePlayer( 4, Vector2D( -10.0, 0.0 ) ), scenePlayer( 5, Vector2D( 0.5, 0.0 ) ),
            scenePlayer( 1, Vector2D( -5.0, -5.0 ), 0.0, true ) },
          { Vector2D( 0.0, 5.0 ), Vector2D( 10.0, 0.0 ) } },
        { "a nearer opponent screens the one behind it",
          { scenePlayer( 2, Vector2D( 10.0, 10.0 ) ), scenePlayer( 3, Vector2D( 10.0, -10.0 ) ),
            scenePlayer( 4, Vector2D( -10.0, 0.0 ) ), scenePlayer( 6, Vector2D( 5.0, 4.0 ) ) },
          { Vector2D( -2.5, 2.0 ), Vector2D( 7.5, -3.0 ) } },
        { "a player whose neighbours lie the same way from it is smoothed out",
          { scenePlayer( 2, Vector2D( -3.0, 3.0 ) ), scenePlayer( 3, Vector2D( 0.0, 24.0 ) ),
            scenePlayer( 4, Vector2D( 3.0, 3.0 ) ) },
          { Vector2D( 0.0, 3.0 ) } },
        { "a lone opponent leaves no gap", { scenePlayer( 2, Vector2D( 10.0, 10.0 ) ) }, {} },
    };
    for ( const auto & c : cases )
    {
        // The ball position is passed to getBallAreaGapPoints explicitly, and it equals the
        // scene's ball at the origin.
        Scene s = dova_test::ballScene( Vector2D( -20.0, 0.0 ), 0.0, Vector2D( 0.0, 0.0 ) );
        s.opponents = c.opponents;
        SkillFixture f;
        std::vector< Vector2D > points;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   points = Bhv_bomtelOffensiveMove::getBallAreaGapPoints( a, Vector2D( 0.0, 0.0 ) );
                   return true; } );
        expect_points( c.points, points, c.what );
    }
}

TEST_F( BomtelOffensiveMoveTest, TheFastestOfOurTeamInterceptsALooseBall )
{
    // The ball lies about 2.7 m from the self, and the only opponent is some 36 m away, so the
    // self is our fastest to the ball.
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 2.5, 1.0 ) );
    s.opponents = { scenePlayer( 2, Vector2D( 30.0, 20.0 ) ) };

    bool done = false;
    // The move must report done and issue exactly the command a plain Body_Intercept2009 gives on
    // the same scene.
    const dova_test::BodyCommand move = dova_test::runOnce( s, Bhv_bomtelOffensiveMove( Vector2D( 10.0, 0.0 ) ), &done );
    const dova_test::BodyCommand intercept = dova_test::runOnce( s, dova::Body_Intercept2009( true, Vector2D::INVALID ) );
    EXPECT_TRUE( done );
    ASSERT_FALSE( intercept.name.empty() );
    EXPECT_EQ( intercept.name, move.name );
    EXPECT_NEAR( intercept.power, move.power, 1.0e-6 );
    EXPECT_NEAR( intercept.dir, move.dir, 1.0e-6 );
}

TEST_F( BomtelOffensiveMoveTest, WithOurBallItRunsToTheGapNearestHomeShortOfTheOffsideLine )
{
    // our 8 holds the ball before their back four, their goalie out in front
    // of them (screening every ball-area gap); home (28, 12) is nearest to
    // the line gap (30.5, 13.5), which lies beyond their second-last player
    Scene s = dova_test::ballScene( Vector2D( 10.0, 0.0 ), 180.0, Vector2D( 20.5, 0.0 ) );
    s.teammates = { scenePlayer( 8, Vector2D( 20.0, 0.0 ) ) };
    s.opponents = back_four();
    s.opponents.push_back( scenePlayer( 1, Vector2D( 24.0, 0.0 ), 180.0, true ) );

    SkillFixture f;
    double offside_x = 0.0;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               // The offside line is read from the same world the behaviour sees. The target is
               // pulled back to 1 m short of it, since the gap at x = 30.5 lies beyond.
               offside_x = a->world().offsideLineX();
               return Bhv_bomtelOffensiveMove( Vector2D( 28.0, 12.0 ) ).execute( a ); } );
    ASSERT_LT( offside_x, 30.5 );
    const Vector2D target( offside_x - 1.0, 13.5 );
    ASSERT_EQ( "turn", f.command.name );
    // The self faces 180, so the expected turn is the absolute direction to the target minus 180,
    // normalised, within 0.5 degrees.
    EXPECT_NEAR( AngleDeg::normalize( ( target - Vector2D( 10.0, 0.0 ) ).angle().degree() - 180.0 ),
                 f.command.power, 0.5 );
}

TEST_F( BomtelOffensiveMoveTest, WithTheirBallItMarksTheNearestOpponentNoTeammateCovers )
{
    // their 9 holds the ball with our 6 beside it; their 10 is loose
    Scene s = dova_test::ballScene( Vector2D( -10.0, 0.0 ), 0.0, Vector2D( -15.0, 0.0 ) );
    s.teammates = { scenePlayer( 6, Vector2D( -14.0, 1.0 ), -90.0 ) };
    const Vector2D home( -5.0, -10.0 );

    const struct {
        const char * what;
        Vector2D loose;
        Vector2D target;
    } cases[] = {
        { "the loose one within 20 m: marked on its goal side", Vector2D( -12.0, -8.0 ),
          Vector2D( -12.0 - dova_test::defaultKickableArea(), -8.0 ) },
        { "the next one beyond 20 m: home", Vector2D( -12.0, -28.0 ), home },
    };
    for ( const auto & c : cases )
    {
        Scene scene = s;
        scene.opponents = { scenePlayer( 9, Vector2D( -15.5, 0.0 ) ), scenePlayer( 10, c.loose ) };
        SkillFixture f;
        f.run( scene, [&]( dova::PlayerAgent * a )
               {
                   const dova::InterceptTable & t = a->world().interceptTable();
                   // Makes sure a teammate reaches the ball no later than the self, so the case is
                   // about marking rather than chasing.
                   EXPECT_GE( t.selfReachCycle(), t.teammateReachCycle() ) << c.what;
                   return Bhv_bomtelOffensiveMove( home ).execute( a ); } );
        ASSERT_EQ( "turn", f.command.name ) << c.what;
        // The body faces 0, so the turn moment equals the absolute direction to the target. The
        // first target sits one kickable area on the -x side of (-12, -8). The second opponent is
        // over 28 m from both the self and the ball, so home is chosen instead.
        EXPECT_NEAR( ( c.target - Vector2D( -10.0, 0.0 ) ).angle().degree(), f.command.power, 0.5 ) << c.what;
    }
}

TEST_F( BomtelOffensiveMoveTest, DashPowerSavesStaminaWithHysteresisWhenNoRuleAsksForMore )
{
    // their 9 holds the ball 2 m before the self in midfield, our back line
    // far behind: none of the full-power rules holds, so the power is
    // 1.1 x stamina_inc_max x recovery, or 25 less while recovering
    const dova::ServerParam & SP = dova::ServerParam::instance();
    Scene s = dova_test::ballScene( Vector2D( -10.0, 0.0 ), 0.0, Vector2D( -12.0, 5.0 ) );
    s.teammates = { scenePlayer( 2, Vector2D( -30.0, 0.0 ) ), scenePlayer( 3, Vector2D( -35.0, 0.0 ) ) };
    s.opponents = { scenePlayer( 9, Vector2D( -12.5, 5.0 ) ) };
    // base is the default type's stamina_inc_max; at recovery 1.0 the normal power is 1.1 · base.
    const double base = dova_test::defaultPlayerType().staminaIncMax();

    const struct {
        const char * what;
        double stamina_rate;  //!< of stamina_max
        double power;
    } steps[] = {
        { "fresh", 0.9, 1.1 * base },
        { "below half: recovering", 0.4, base - 25.0 },
        { "back to 60 %: still recovering", 0.6, base - 25.0 },
        { "above 70 %: recovered", 0.75, 1.1 * base },
    };
    // One fixture runs the steps in order, so the recovering state persists. It starts below half,
    // still holds at 60 % and ends above 70 %.
    SkillFixture f;
    for ( const auto & c : steps )
    {
        s.self_stamina = c.stamina_rate * SP.staminaMax();
        double power = -1.0;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   // A recovery of exactly 1.0 keeps the formula at 1.1 · base, so the expected
                   // powers need no recovery factor.
                   EXPECT_DOUBLE_EQ( 1.0, a->world().self().staminaModel().recovery() );
                   power = Bhv_bomtelOffensiveMove::getDashPower( a, Vector2D( -20.0, 0.0 ) );
                   return true; } );
        EXPECT_NEAR( c.power, power, 1.0e-6 ) << c.what;
    }

    // a loose ball far ahead: full power whatever the stamina
    Scene ahead = s;
    // A loose ball ahead with the only opponent far off. Stamina at 40 %, which alone would mean
    // recovering, still gives max dash power.
    ahead.ball_pos = Vector2D( 5.0, 0.0 );
    ahead.opponents = { scenePlayer( 9, Vector2D( 20.0, 10.0 ) ) };
    ahead.self_stamina = 0.4 * SP.staminaMax();
    double power = -1.0;
    f.run( ahead, [&]( dova::PlayerAgent * a )
           {
               power = Bhv_bomtelOffensiveMove::getDashPower( a, Vector2D( -20.0, 0.0 ) );
               return true; } );
    EXPECT_DOUBLE_EQ( SP.maxDashPower(), power );
}
