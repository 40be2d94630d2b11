// The dribble intention as the agent runs it: made in one cycle, asked in
// the next ones whether it is finished and, if not, executed.
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/intention_dribble2008.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using dova::IntentionDribble2008;
using dova::PlayerAgent;
using dova::Vector2D;
using dova_test::ballScene;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

// Each case gets its own fixture through start, so F() can only be used after start has run;
// calling next first would dereference an empty pointer.
class DribbleIntentionTest
    : public ::testing::Test {
protected:
    // Owned by the test and replaced by each start; the agent inside keeps the intention set in
    // the start cycle for the later calls to next.
    std::unique_ptr< SkillFixture > M_fixture;

    SkillFixture & F() { return *M_fixture; }

    /*!
      hands a new agent an intention in the scene's cycle; each situation
      has its own agent, which remembers no players of an earlier one
     */
    void start( const Scene & s,
                const Vector2D & target,
                const int turns,
                const int dashes,
                const bool back_dash = false )
    {
        // Resetting drops the earlier agent together with its world and intention, so players or a
        // plan left from a previous case cannot leak into the next.
        M_fixture.reset( new SkillFixture );
        F().run( s, [&]( PlayerAgent * a )
                 {
                     // The agent is handed the intention, stamped with the world's current cycle;
                     // the lambda returns true so the start cycle itself always counts as run.
                     a->setIntention( new IntentionDribble2008( target, 1.0, turns, dashes, 100.0, back_dash,
                                                                a->world().time() ) );
                     return true; } );
    }

    //! the next cycle: the agent's intention step, as the decision runs it
    bool next( const Scene & s )
    {
        // The fixture's result is whatever doIntention returns, and F().command holds the body
        // command it registered, if any.
        F().run( s, []( PlayerAgent * a )
                 { return a->doIntention(); } );
        return F().result;
    }
};

}  // namespace

// Each case starts a plan in its scene, then runs the following cycle on the same scene,
// optionally later; runs says whether the intention still acts, in which case a dash must be the
// command.
TEST_F( DribbleIntentionTest, FinishedCases )
{
    const Vector2D target( 30.0, 0.0 );
    struct Case {
        const char * name;
        Scene scene;  //!< the cycle after the start
        int turns;
        int dashes;
        int skipped_cycles;
        bool runs;
    };
    const Case cases[] = {
        { "empty queue", ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.8, 0.3 ) ), 0, 0, 0, false },
        { "one dash", ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 1.1, 0.3 ) ), 0, 1, 0, true },
        { "a cycle skipped", ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.8, 0.3 ) ), 0, 2, 1, false },
        { "self at 1.9, ball at 2.1", ballScene( Vector2D( 28.1, 0.0 ), 0.0, Vector2D( 27.9, 0.0 ) ), 0, 2, 0, true },
        { "both near the target", ballScene( Vector2D( 28.5, 0.0 ), 0.0, Vector2D( 29.1, 0.3 ) ), 0, 2, 0, false },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        start( c.scene, target, c.turns, c.dashes );
        Scene s = c.scene;
        // The age moves the next cycle that many cycles past the start, so a value of 1 means one
        // cycle was skipped.
        s.age = c.skipped_cycles;
        EXPECT_EQ( c.runs, next( s ) );
        // When the intention reports finished, nothing is registered and the command name stays
        // empty.
        EXPECT_EQ( c.runs ? "dash" : "", F().command.name );
    }
}

TEST_F( DribbleIntentionTest, TurnsThenDashesWithTheNormalView )
{
    // The body faces 90 while the target lies along 0, so the first queued turn has to swing the
    // body by -90.
    Scene s = ballScene( Vector2D( 0.0, 0.0 ), 90.0, Vector2D( 0.3, 0.4 ) );
    s.view_mode = "high wide";
    start( s, Vector2D( 30.0, 0.0 ), 2, 3 );

    // four commands remain after the turn: the normal width
    ASSERT_TRUE( next( s ) );
    EXPECT_EQ( "turn", F().command.name );
    // For a turn, the command's power field carries the turn moment.
    EXPECT_NEAR( -90.0, F().command.power, 1.0e-6 );
    EXPECT_EQ( "normal", F().others.change_view );

    // the second turn is no longer needed: the dashes go with it
    s.self_body = 0.0;
    EXPECT_FALSE( next( s ) );
    EXPECT_EQ( "", F().command.name );
    // Once the plan has been given up, later cycles keep reporting it finished.
    EXPECT_FALSE( next( s ) );
}

TEST_F( DribbleIntentionTest, DashesOnlyWhileTheBallStaysKickable )
{
    struct Case {
        const char * name;
        Vector2D ball;
        Vector2D ball_vel;
        int dashes;
        bool dashes_now;
    };
    // In all cases the self stands at the origin facing the target; the ball's place and speed
    // decide whether the dash queued now keeps it kickable.
    const Case cases[] = {
        { "last dash reaches the ball", Vector2D( 1.0, 0.3 ), Vector2D( 0.0, 0.0 ), 1, true },
        { "last dash leaves it behind", Vector2D( 0.2, 0.8 ), Vector2D( -0.3, 0.0 ), 1, false },
        { "last dash falls short", Vector2D( 1.0, 0.3 ), Vector2D( 0.9, 0.0 ), 1, false },
        { "ball too far aside", Vector2D( 0.5, 1.0 ), Vector2D( 0.0, 0.1 ), 3, false },
        { "dash onto the ball", Vector2D( 0.6, 0.0 ), Vector2D( 0.0, 0.0 ), 3, false },
        { "ball ahead, more to come", Vector2D( 1.0, 0.3 ), Vector2D( 0.9, 0.0 ), 3, true },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        Scene s = ballScene( Vector2D( 0.0, 0.0 ), 0.0, c.ball );
        s.ball_vel = c.ball_vel;
        // No turns are queued, so every case tests only the dash step.
        start( s, Vector2D( 30.0, 0.0 ), 0, c.dashes );
        EXPECT_EQ( c.dashes_now, next( s ) );
        EXPECT_EQ( c.dashes_now ? "dash" : "", F().command.name );
    }
}

TEST_F( DribbleIntentionTest, BreaksOffForOpponentsAndThePitchEdge )
{
    struct Case {
        const char * name;
        Vector2D self;
        Vector2D ball;
        Vector2D ball_vel;
        Vector2D opp;  //!< none when invalid
        double opp_body;
    };
    // An invalid opponent place means no opponent is added for that case.
    const Case cases[] = {
        { "opponent at the ball", Vector2D( 0.0, 0.0 ), Vector2D( 0.8, 0.3 ), Vector2D( 0.0, 0.0 ),
          Vector2D( 1.8, 0.3 ), 180.0 },
        { "opponent running at the ball", Vector2D( 0.0, 0.0 ), Vector2D( 0.8, 0.3 ), Vector2D( 0.0, 0.0 ),
          Vector2D( 2.3, 0.3 ), 180.0 },
        { "ball going out", Vector2D( 0.0, 32.6 ), Vector2D( 0.5, 33.3 ), Vector2D( 0.5, 0.3 ),
          Vector2D::INVALID, 0.0 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        Scene s = ballScene( c.self, 0.0, c.ball );
        s.ball_vel = c.ball_vel;
        if ( c.opp.isValid() )
        {
            s.opponents.push_back( scenePlayer( 5, c.opp, c.opp_body ) );
        }
        // The target lies on the self's own y line, so the planned run goes straight along x.
        start( s, Vector2D( 30.0, c.self.y ), 0, 3 );
        EXPECT_FALSE( next( s ) );
        EXPECT_EQ( "", F().command.name );
        // the plan is over for good
        s.opponents.clear();
        // Even with a resting ball in reach and no opponent left, the ended intention does not
        // resume.
        s.ball_pos = c.self + Vector2D( 0.7, 0.0 );
        s.ball_vel = Vector2D( 0.0, 0.0 );
        EXPECT_FALSE( next( s ) );
    }

    // the same plan without them dashes
    Scene s = ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 1.1, 0.3 ) );
    // The same zero-turn, three-dash plan, with no opponent and the ball well inside the pitch,
    // checks that the break-offs above come from the opponents and the edge alone.
    start( s, Vector2D( 30.0, 0.0 ), 0, 3 );
    EXPECT_TRUE( next( s ) );
    EXPECT_EQ( "dash", F().command.name );
}
