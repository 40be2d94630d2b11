// Blocking the ball owner: the block point, the move, the give-up count and the pressed owner.
#include "bhv_block_ball_owner.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/geom/rect_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <memory>

using dova::Rect2D;
using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

// Clears the static state of Bhv_BlockBallOwner before and after every test, so the failed count
// starts at zero; the tenth-run test counts on that to see 1 after its first run.
class BlockBallOwnerTest
    : public ::testing::Test {
protected:
    void SetUp() override { Bhv_BlockBallOwner::resetState(); }
    void TearDown() override { Bhv_BlockBallOwner::resetState(); }
};

// A rectangle cornered at (-52.5, -34), 52.5 long and 68 wide. It is handed out as a fresh
// unique_ptr on each call because the behaviour takes the rectangle by move.
std::unique_ptr< Rect2D >
our_half()
{
    return std::make_unique< Rect2D >( Vector2D( -52.5, -34.0 ), 52.5, 68.0 );
}

//! their 9 with the ball at its feet; the self where the case puts it
Scene
owner_scene( const Vector2D & self_pos,
             const double self_body,
             const Vector2D & owner )
{
    // Puts the ball 0.5 m on the +x side of the owner, close enough that the intercept table names
    // their 9 as the fastest opponent, which the block point is computed from.
    Scene s = dova_test::ballScene( self_pos, self_body, owner + Vector2D( 0.5, 0.0 ) );
    s.opponents = { scenePlayer( 9, owner, 180.0 ) };
    return s;
}

//! the point 4 m from the owner toward our goal, drawn to the centre
Vector2D
along_path( const Vector2D & owner,
            const double len )
{
    // Heads from the owner toward (-45, 0.9·y). For the owner (-20, 5) and 4 m, the direction is
    // (-25, -0.5), about 25.005 long, which gives roughly (-23.999, 4.920).
    return owner + ( Vector2D( -45.0, 0.9 * owner.y ) - owner ).scaledToLength( len );
}

// Requires the expected command to be non-empty first, so two empty commands never pass as equal.
void
expect_same_command( const BodyCommand & expected,
                     const BodyCommand & actual,
                     const char * what )
{
    ASSERT_FALSE( expected.name.empty() ) << what;
    EXPECT_EQ( expected.name, actual.name ) << what;
    EXPECT_NEAR( expected.power, actual.power, 1.0e-6 ) << what;
    EXPECT_NEAR( expected.dir, actual.dir, 1.0e-6 ) << what;
}

}  // namespace

// Each case must decline completely: a false result, no body command and no neck turn.
TEST_F( BlockBallOwnerTest, DeclinesWithoutARectangleAnOwnerOrABlockPointInside )
{
    const Scene with_owner = owner_scene( Vector2D( -30.0, 0.0 ), 90.0, Vector2D( -20.0, 5.0 ) );
    const Scene no_owner = dova_test::ballScene( Vector2D( -30.0, 0.0 ), 90.0, Vector2D( -20.0, 5.0 ) );
    const struct {
        const char * what;
        Scene scene;
        std::unique_ptr< Rect2D > rect;
    } cases[] = {
        { "no rectangle", with_owner, nullptr },
        { "no owner", no_owner, our_half() },
        { "the block point outside", with_owner, std::make_unique< Rect2D >( Vector2D( 0.0, -34.0 ), 52.5, 68.0 ) },
    };
    // Each case gets a new fixture, so no command from an earlier case can be read back.
    for ( const auto & c : cases )
    {
        SkillFixture f;
        f.run( c.scene, [&]( dova::PlayerAgent * a )
               {
                   // The cases array is const, so its rectangle cannot be moved out. Each run
                   // copies it instead, and a null rectangle stays null.
                   std::unique_ptr< Rect2D > rect;
                   if ( c.rect ) rect = std::make_unique< Rect2D >( *c.rect );
                   return Bhv_BlockBallOwner( std::move( rect ) ).execute( a ); } );
        EXPECT_FALSE( f.result ) << c.what;
        EXPECT_EQ( "", f.command.name ) << c.what;
        EXPECT_FALSE( f.others.turn_neck ) << c.what;
    }
}

TEST_F( BlockBallOwnerTest, MovesToWhereItsLineCutsTheOwnersPathOr4MetresAlongIt )
{
    const Vector2D owner( -20.0, 5.0 );
    const struct {
        const char * what;
        Vector2D self_pos;
        Vector2D block;
    } cases[] = {
        // facing +y from x = -30: its line misses the path from 1 m to 6 m
        { "no crossing: 4 m along the path", Vector2D( -30.0, 0.0 ), along_path( owner, 4.0 ) },
        // from x = -23 the line cuts the path 3 m down the field from the owner
        { "the crossing", Vector2D( -23.0, -5.0 ), Vector2D( -23.0, 5.0 - 3.0 * 0.5 / 25.0 ) },
    };
    // In the crossing case the self faces +y at x = -23, so its line is x = -23. The path falls
    // 0.5 in y over 25 in x, which gives y = 5 - 3 · 0.02 = 4.94.
    for ( const auto & c : cases )
    {
        const Scene s = owner_scene( c.self_pos, 90.0, owner );
        SkillFixture f;
        Vector2D block;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   // The block point is taken before execute from the same world, so the expected
                   // move can be rebuilt from it below.
                   block = Bhv_BlockBallOwner::getBlockPoint( a->world(), a->world().interceptTable().fastestOpponent() );
                   return Bhv_BlockBallOwner( our_half() ).execute( a ); } );
        EXPECT_TRUE( f.result ) << c.what;
        EXPECT_NEAR( c.block.x, block.x, 1.0e-3 ) << c.what;
        EXPECT_NEAR( c.block.y, block.y, 1.0e-3 ) << c.what;
        // The behaviour's move must match a plain Body_GoToPoint2010 to that point with these
        // exact arguments, run once on the same scene.
        const BodyCommand go = dova_test::runOnce( s, dova::Body_GoToPoint2010( block, 1.0, 100.0, -1.0, 1, true, 40.0, false ) );
        expect_same_command( go, f.command, c.what );
        // and the ball owner's neck
        EXPECT_TRUE( f.others.turn_neck ) << c.what;
    }
}

TEST_F( BlockBallOwnerTest, StandingOnTheBlockPointItTurnsSideOnAndInterceptsOnTheTenthRun )
{
    // the self stands on the block point, 4 m before the owner, facing it
    const Scene s = owner_scene( Vector2D( -24.0, 0.0 ), 0.0, Vector2D( -20.0, 0.0 ) );
    // The reference intercept is computed once on an untouched scene. It must be a dash, so it can
    // be told apart from the side-on turn.
    const BodyCommand intercept = dova_test::runOnce( s, dova::Body_Intercept2009( true, Vector2D::INVALID ) );
    ASSERT_EQ( "dash", intercept.name );

    // One fixture is kept across all ten runs, and the fixture resets state only in SetUp, so the
    // failed count climbs 1, 2, … 10.
    SkillFixture f;
    for ( int run = 1; run <= 10; ++run )
    {
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_BlockBallOwner( our_half() ).execute( a ); } );
        EXPECT_TRUE( f.result ) << run;
        EXPECT_EQ( run, Bhv_BlockBallOwner::failedCount() );
        if ( run < 10 )
        {
            // the ball straight ahead gives +90, which is not below 90: kept
            ASSERT_EQ( "turn", f.command.name ) << run;
            // For a turn, the power field carries the turn moment: 90 degrees.
            EXPECT_NEAR( 90.0, f.command.power, 1.0e-6 ) << run;
        }
        else
        {
            expect_same_command( intercept, f.command, "the tenth run" );
        }
    }
}

TEST_F( BlockBallOwnerTest, ATeammateOnTheOwnerMakesItIntercept )
{
    Scene s = owner_scene( Vector2D( -30.0, 0.0 ), 0.0, Vector2D( -20.0, 0.0 ) );
    // The teammate is about 0.67 m from the owner at (-20, 0), which is what makes the self
    // intercept at once. The failed count stays 0.
    s.teammates = { scenePlayer( 6, Vector2D( -20.3, 0.6 ) ) };
    const BodyCommand intercept = dova_test::runOnce( s, dova::Body_Intercept2009( true, Vector2D::INVALID ) );

    SkillFixture f;
    f.run( s, []( dova::PlayerAgent * a )
           { return Bhv_BlockBallOwner( our_half() ).execute( a ); } );
    EXPECT_TRUE( f.result );
    expect_same_command( intercept, f.command, "pressed" );
    EXPECT_EQ( 0, Bhv_BlockBallOwner::failedCount() );
}
