// The placement before a kick-off and after a goal.
#include "bhv_custom_before_kick_off.h"

#include "support/minimal_agent.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_command.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::ServerParamRestorer;
using dova_test::SkillFixture;

namespace {

//! a scene before a kick-off (or after a goal), the self at self_pos
Scene
dead_ball_scene( const std::string & play_mode,
                 const Vector2D & self_pos,
                 const Vector2D & self_vel = Vector2D( 0.0, 0.0 ) )
{
    // The ball sits on the centre spot and only the self's place and speed vary; everything else
    // keeps the Scene defaults.
    Scene s;
    s.play_mode = play_mode;
    s.self_pos = self_pos;
    s.self_vel = self_vel;
    s.ball_pos = Vector2D( 0.0, 0.0 );
    return s;
}

struct Placement {
    bool result = false;
    BodyCommand command;
};

Placement
place( const Scene & s,
       const Vector2D & home )
{
    // A fresh fixture per call, so the table-driven tests start every case from the same state.
    SkillFixture f;
    f.run( s, [&]( dova::PlayerAgent * a )
           { return Bhv_CustomBeforeKickOff( home ).execute( a ); } );
    // The move target travels in the command's power (x) and dir (y) fields.
    return Placement{ f.result, f.command };
}

void
set_server_param( const std::string & name,
                  const std::string & value )
{
    const std::string msg = "(server_param (" + name + " " + value + "))";
    // This changes the process-wide ServerParam instance, so every test that calls it first
    // creates a ServerParamRestorer to undo the change.
    dova::ServerParam::instance().parse( msg.c_str(), 14.0 );
}

}  // namespace

TEST( CustomBeforeKickOff, KickOffSideFollowsTheHalves )
{
    // defaults: halves of 3000 cycles, two normal halves, two extra halves of 1000
    const struct {
        long cycle;
        int side;
    } cases[] = {
        { 0, 1 },
        { 2999, 1 },
        { 3000, -1 },
        { 5999, -1 },
        { 6000, 1 },
        { 6999, 1 },
        { 7000, -1 },
        { 7999, -1 },
        { 8000, 1 },
        { 8001, 1 },
        { 12000, 1 },
    };
    for ( const auto & c : cases )
    {
        // Sides alternate every 3000 cycles through 5999, then every 1000 through 7999, and from
        // 8000 on stay at 1.
        EXPECT_EQ( c.side, Bhv_CustomBeforeKickOff::kickOffSideOfHalf( c.cycle ) ) << c.cycle;
    }

    ServerParamRestorer restore;
    // With half_time 0, cycle 3000 no longer starts a second half and still gives side 1.
    set_server_param( "half_time", "0" );
    EXPECT_EQ( 1, Bhv_CustomBeforeKickOff::kickOffSideOfHalf( 3000 ) );
}

TEST( CustomBeforeKickOff, MovesToTheHomePositionKeptLegalForTheKickOff )
{
    // The self starts far from every home, so each case must send a move.
    const Vector2D far( -30.0, -20.0 );
    const struct {
        const char * what;
        const char * play_mode;
        Vector2D home;
        Vector2D move;
    } cases[] = {
        // the scene's early cycles lie in the first half: our (left) kick-off
        { "our kick-off", "before_kick_off", Vector2D( -3.0, 4.0 ), Vector2D( -3.0, 4.0 ) },
        { "they conceded", "goal_r_1", Vector2D( -3.0, 4.0 ), Vector2D( -3.0, 4.0 ) },
        { "we scored: pushed out of the circle", "goal_l_1", Vector2D( -3.0, 4.0 ), Vector2D( -5.79, 7.72 ) },
        { "not into their half", "before_kick_off", Vector2D( 2.0, 5.0 ), Vector2D( -0.001, 5.0 ) },
        { "not into their half, then out of the circle", "goal_l_1", Vector2D( 2.0, 5.0 ), Vector2D( -0.0019, 9.65 ) },
        { "on the circle's margin", "goal_l_1", Vector2D( -9.25, 0.0 ), Vector2D( -9.25, 0.0 ) },
        { "far from the circle", "goal_l_1", Vector2D( -20.0, 10.0 ), Vector2D( -20.0, 10.0 ) },
    };
    // After our goal a home 5 m from the spot is pushed out along its own direction to 9.65 m:
    // (-3, 4) times 9.65 / 5 gives (-5.79, 7.72). A home at 9.25 m is left unchanged.
    for ( const auto & c : cases )
    {
        const Placement p = place( dead_ball_scene( c.play_mode, far ), c.home );
        EXPECT_TRUE( p.result ) << c.what;
        EXPECT_EQ( "move", p.command.name ) << c.what;
        EXPECT_NEAR( c.move.x, p.command.power, 0.01 ) << c.what;
        EXPECT_NEAR( c.move.y, p.command.dir, 0.01 ) << c.what;
    }
}

TEST( CustomBeforeKickOff, AHomeOnTheCentreSpotStepsBackIntoOurHalf )
{
    ServerParamRestorer restore;
    set_server_param( "forbid_kick_off_offside", "0" );

    // Their kick-off with a home on the spot: it steps straight back to (-9.65, 0).
    const Placement theirs = place( dead_ball_scene( "goal_l_1", Vector2D( -30.0, 0.0 ) ), Vector2D( 0.0, 0.0 ) );
    EXPECT_EQ( "move", theirs.command.name );
    EXPECT_NEAR( -9.65, theirs.command.power, 1.0e-6 );
    EXPECT_NEAR( 0.0, theirs.command.dir, 1.0e-6 );

    // our kick-off: the kicker may stand on the spot, and nothing else changes
    const Placement ours = place( dead_ball_scene( "goal_r_1", Vector2D( -30.0, 0.0 ) ), Vector2D( 2.0, 5.0 ) );
    EXPECT_EQ( "move", ours.command.name );
    EXPECT_NEAR( 2.0, ours.command.power, 1.0e-6 );
    EXPECT_NEAR( 5.0, ours.command.dir, 1.0e-6 );
}

TEST( CustomBeforeKickOff, AfterAGoalWaitsUntilThePlayerStands )
{
    const Vector2D home( -10.0, 0.0 );

    // A speed of 0.06 gives a turn of magnitude 180 instead of a move, while 0.05 counts as
    // standing; the threshold lies between the two.
    const Placement moving = place( dead_ball_scene( "goal_r_1", Vector2D( -20.0, 5.0 ), Vector2D( 0.06, 0.0 ) ), home );
    EXPECT_TRUE( moving.result );
    EXPECT_EQ( "turn", moving.command.name );
    EXPECT_NEAR( 180.0, std::fabs( moving.command.power ), 1.0e-6 );

    const Placement standing = place( dead_ball_scene( "goal_r_1", Vector2D( -20.0, 5.0 ), Vector2D( 0.05, 0.0 ) ), home );
    EXPECT_TRUE( standing.result );
    EXPECT_EQ( "move", standing.command.name );
}

TEST( CustomBeforeKickOff, AtItsPlaceThePlayerLooksAround )
{
    // About 0.71 m from its home it turns rather than moving.
    const Placement p = place( dead_ball_scene( "before_kick_off", Vector2D( -10.5, 0.5 ) ), Vector2D( -10.0, 0.0 ) );
    EXPECT_EQ( "turn", p.command.name );
    EXPECT_TRUE( p.result );
}

TEST( CustomBeforeKickOff, TheMatchsFirstSubCyclesOnlySendAZeroTurn )
{
    for ( int stopped = 0; stopped <= 6; ++stopped )
    {
        // An offline agent joins as our 7 before kick-off and gets the messages one at a time.
        dova_test::OfflineAgent off( "(init l 7 before_kick_off)" );
        Scene s = dead_ball_scene( "before_kick_off", Vector2D( -30.0, 0.0 ) );
        off.agent.replayMessage( dova_test::scene_fullstate_message( 0, s ).c_str() );
        // Each extra sense_body at cycle 0 raises the stopped count, which the check after think
        // confirms.
        for ( int i = 0; i < stopped; ++i )
        {
            dova_test::SenseBodyValues sense;
            sense.cycle = 0;
            off.agent.replayMessage( dova_test::sense_body_message( sense ).c_str() );
        }

        bool result = true;
        long seen_stopped = -1;
        std::string command;
        // Set before "(think)", because think is what triggers the decision.
        off.agent.on_decide = [&]( dova_test::MinimalAgent & a )
        {
            seen_stopped = a.world().time().stopped();
            result = Bhv_CustomBeforeKickOff( Vector2D( -10.0, 0.0 ) ).execute( &a );
            std::ostringstream os;
            // The body command the effector holds is printed exactly as it would be sent.
            a.effector().bodyCommand()->print( os );
            command = os.str();
        };
        off.agent.replayMessage( "(think)" );

        ASSERT_EQ( stopped, seen_stopped );
        // Through a stopped count of 4 the behaviour reports failure and leaves only "(turn 0)";
        // from 5 it moves to its home.
        if ( stopped <= 4 )
        {
            EXPECT_FALSE( result ) << stopped;
            EXPECT_EQ( "(turn 0)", command ) << stopped;
        }
        else
        {
            EXPECT_TRUE( result ) << stopped;
            EXPECT_EQ( "(move -10 0)", command ) << stopped;
        }
    }
}
