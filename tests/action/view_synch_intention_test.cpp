// The view width that keeps the sees in step, the emergency behaviour and
// the intention that repeats its actions for a number of cycles.
#include "support/skill_fixture.h"

#include <dova/action/bhv_emergency.h>
#include <dova/action/body_action.h>
#include <dova/action/intention_time_limit_action.h>
#include <dova/action/neck_action.h>
#include <dova/action/view_synch.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <memory>

using dova::PlayerAgent;
using dova_test::Scene;
using dova_test::SkillFixture;

namespace {

// The default Scene is used unchanged. View_Synch answers true and asks for a narrow view.
// f.others.change_view holds the view change requested in the cycle, and an empty string there
// means none was asked.
TEST( ViewSynch, NarrowsUntilTheSeeComesInTheCycle )
{
    Scene s;  // normal view, no see in the cycle
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return dova::View_Synch().execute( a ); } );
    EXPECT_TRUE( f.result );
    EXPECT_EQ( "narrow", f.others.change_view );
}

TEST( ViewSynch, InNarrowViewTheSeeDelayDecides )
{
    // Each case pairs the delay of this cycle's see, in milliseconds, with the view change
    // expected for it. An empty string means View_Synch asked for no change, yet it still answers
    // true.
    struct Case {
        double delay_msec;
        const char * view;
    };
    const Case cases[] = {
        { 20.0, "" },  // late enough: stay narrow
        { 15.0, "" },
        { 10.0, "normal" },  // early: widen so that the next see comes in phase
    };

    // Each case builds a fresh Scene and SkillFixture, so a view request recorded in one case
    // cannot show up in the next.
    for ( const Case & c : cases )
    {
        Scene s;
        // The agent starts in high-quality narrow view, and both the sense body and the see arrive
        // in this cycle. Only the see delay differs between cases.
        s.view_mode = "high narrow";
        s.sense_body_now = true;
        s.see_now = true;
        s.see_delay_msec = c.delay_msec;
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               {
                   // The action runs through a copy made by clone(). The unique_ptr owns that copy
                   // and deletes it, and the checks below show the copy decides the same way as
                   // the original.
                   std::unique_ptr< dova::ViewAction > v( dova::View_Synch().clone() );
                   return v->execute( a ); } );
        // Streaming the delay into the failure message names the case that failed.
        EXPECT_TRUE( f.result ) << c.delay_msec;
        EXPECT_EQ( c.view, f.others.change_view ) << c.delay_msec;
    }
}

// The same default scene, but in a kick-off mode: View_Synch answers false and records no view
// request.
TEST( ViewSynch, OutsidePlayOnAsksNothing )
{
    Scene s;
    s.play_mode = "kick_off_l";
    SkillFixture f;
    f.run( s, []( PlayerAgent * a )
           { return dova::View_Synch().execute( a ); } );
    EXPECT_FALSE( f.result );
    EXPECT_EQ( "", f.others.change_view );
}

// Two scenes are checked. In the first a see arrives in the cycle; in the second the view is
// low-quality normal. In both, Bhv_Emergency answers true, and the view it asks for depends on the
// scene.
TEST( BhvEmergency, RepairsOnlyALowQualityView )
{
    {
        Scene s;
        s.see_now = true;
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               { return dova::Bhv_Emergency().execute( a ); } );
        EXPECT_TRUE( f.result );
        // With a see in hand, the emergency issues a turn as the body command of the cycle.
        EXPECT_EQ( "turn", f.command.name );
        // the scan asks for the wide view itself; no synchronising narrow one
        EXPECT_EQ( "wide", f.others.change_view );
    }
    {
        Scene s;
        // Low-quality normal view with no see: the behaviour's only recorded view request is a
        // narrow one.
        s.view_mode = "low normal";
        SkillFixture f;
        f.run( s, []( PlayerAgent * a )
               { return dova::Bhv_Emergency().execute( a ); } );
        EXPECT_TRUE( f.result );
        EXPECT_EQ( "narrow", f.others.change_view );
    }
}

//! counts its runs and turns the body
class CountingTurn
    : public dova::BodyAction {
    // Refers to a counter owned by the test, so the counter must outlive every CountingTurn that
    // uses it.
    int & M_runs;

public:
    explicit CountingTurn( int & runs ) : M_runs( runs ) {}
    // Counts the run, then turns the body by 10.0. The intention tests later expect this 10.0 as
    // the recorded command power.
    bool execute( PlayerAgent * agent ) override
    {
        ++M_runs;
        return agent->doTurn( 10.0 );
    }
};

//! counts the copies that ran
class CountingNeck
    : public dova::NeckAction {
    // Like CountingTurn, this refers to a counter in the test that must outlive the action.
    int & M_runs;

public:
    explicit CountingNeck( int & runs ) : M_runs( runs ) {}
    bool execute( PlayerAgent * agent ) override
    {
        ++M_runs;
        return agent->doTurnNeck( 0.0 );
    }
    // The copy is bound to the same counter reference, so runs of the original and of every copy
    // all add to one total.
    dova::NeckAction * clone() const override { return new CountingNeck( M_runs ); }
};

// An intention lasting 10 cycles is set in one cycle. Each of the next ten cycles runs it through
// doIntention and issues the 10.0 turn. In the eleventh cycle doIntention answers false and runs
// no body action.
TEST( IntentionTimeLimitAction, RunsForItsCyclesInARow )
{
    int body_runs = 0;
    int neck_runs = 0;
    SkillFixture f;
    Scene s;

    // built in one cycle, then reached by the decision in each of the next ten
    f.run( s, [&]( PlayerAgent * a )
           {
               // setIntention receives the newly allocated intention, which in turn receives both
               // newly allocated counting actions. The third argument is left null, and the start
               // time is the current world time.
               a->setIntention( new dova::IntentionTimeLimitAction( new CountingTurn( body_runs ),
                                                                    new CountingNeck( neck_runs ),
                                                                    nullptr,
                                                                    10,
                                                                    a->world().time() ) );
               return true; } );

    // The loop index is streamed into the failure message to show which of the ten cycles failed.
    for ( int i = 1; i <= 10; ++i )
    {
        f.run( s, []( PlayerAgent * a )
               { return a->doIntention(); } );
        EXPECT_TRUE( f.result ) << i;
        EXPECT_EQ( "turn", f.command.name );
        EXPECT_NEAR( 10.0, f.command.power, 1e-6 );
    }
    // Both counts reach 10, so the body and neck actions each ran exactly once per cycle.
    EXPECT_EQ( 10, body_runs );
    EXPECT_EQ( 10, neck_runs );

    // The eleventh use is past the 10-cycle limit. doIntention answers false, and the unchanged
    // count shows the body action was not run again.
    f.run( s, []( PlayerAgent * a )
           { return a->doIntention(); } );
    EXPECT_FALSE( f.result );
    EXPECT_EQ( 10, body_runs );
}

// The intention runs once. In the next cycle the decision does not call doIntention. In the cycle
// after that, doIntention answers false, and the body action has run only once in all.
TEST( IntentionTimeLimitAction, ACycleWithoutItEndsIt )
{
    int body_runs = 0;
    int neck_runs = 0;
    SkillFixture f;
    Scene s;

    f.run( s, [&]( PlayerAgent * a )
           {
               a->setIntention( new dova::IntentionTimeLimitAction( new CountingTurn( body_runs ),
                                                                    new CountingNeck( neck_runs ),
                                                                    nullptr,
                                                                    10,
                                                                    a->world().time() ) );
               return true; } );
    f.run( s, []( PlayerAgent * a )
           { return a->doIntention(); } );
    EXPECT_TRUE( f.result );

    // This lambda ignores the agent and issues no command; it only stands in for a decision that
    // made no use of the intention.
    f.run( s, []( PlayerAgent * )
           { return true; } );  // the decision went elsewhere
    f.run( s, []( PlayerAgent * a )
           { return a->doIntention(); } );
    EXPECT_FALSE( f.result );
    EXPECT_EQ( 1, body_runs );
}

// With a null body action, execute answers false and reports the missing action in the error text.
// A neck turn is still recorded. The ball is placed at (10, 0), so there is a ball for the neck to
// look at.
TEST( IntentionTimeLimitAction, WithoutABodyActionItFailsButStillLooks )
{
    SkillFixture f;
    Scene s;
    s.ball_pos = dova::Vector2D( 10.0, 0.0 );

    f.run( s, []( PlayerAgent * a )
           {
               // Here the intention is built on the stack and executed directly, without
               // setIntention, for 3 cycles from the current time.
               dova::IntentionTimeLimitAction i( nullptr, nullptr, nullptr, 3, a->world().time() );
               return i.execute( a ); } );
    EXPECT_FALSE( f.result );
    EXPECT_NE( std::string::npos, f.error_text.find( " IntentionTimeLimitAction. no body action " ) );
    EXPECT_TRUE( f.others.turn_neck );  // the ball-or-scan neck ran
}

}  // namespace
