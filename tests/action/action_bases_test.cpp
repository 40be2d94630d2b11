// Tests of the action base classes and the one-command actions
#include "support/minimal_agent.h"

#include <dova/action/arm_action.h>
#include <dova/action/body_action.h>
#include <dova/action/neck_action.h>
#include <dova/action/soccer_behavior.h>
#include <dova/action/soccer_intention.h>
#include <dova/action/view_action.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every action reports into one journal, so a test sees what ran and what died.
std::vector< std::string > g_journal;

// Neck action that writes "run <name>" to the journal when it executes and "~<name>" when it is
// destroyed. A clone keeps the name, so the journal cannot tell a clone from its source.
class NoteNeck
    : public dova::NeckAction {
    std::string M_name;

public:
    explicit NoteNeck( const std::string & name ) : M_name( name ) {}
    ~NoteNeck() override { g_journal.push_back( "~" + M_name ); }
    bool execute( dova::PlayerAgent * ) override
    {
        g_journal.push_back( "run " + M_name );
        return true;
    }
    dova::NeckAction * clone() const override { return new NoteNeck( M_name ); }
};

// Body action that sends a zero turn through agent->doTurn and returns doTurn's result, giving a
// decision a body command without moving the player.
class NoteBody
    : public dova::BodyAction {
public:
    bool execute( dova::PlayerAgent * agent ) override
    {
        return agent->doTurn( 0.0 );
    }
};

// Intention whose finished() returns the flag fixed at construction, so a test chooses whether the
// agent keeps it or drops it.
class NoteIntention
    : public dova::SoccerIntention {
    bool M_finished;

public:
    explicit NoteIntention( bool finished ) : M_finished( finished ) {}
    ~NoteIntention() override { g_journal.push_back( "~intention" ); }
    bool finished( dova::PlayerAgent * ) override { return M_finished; }
    bool execute( dova::PlayerAgent * ) override
    {
        g_journal.push_back( "run intention" );
        return true;
    }
};

TEST( ActionBases, IdsNumberTheActionsInConstructionOrder )
{
    NoteBody a;
    NoteBody b;
    // Two actions built one after the other get consecutive ids, so the id counter must advance by
    // exactly one per construction.
    EXPECT_EQ( a.actionId() + 1, b.actionId() );

    NoteNeck n( "n" );
    // The clone is built after n and b, so its id must exceed both. Cloning must not carry the
    // source's id over.
    std::unique_ptr< dova::NeckAction > c( n.clone() );
    EXPECT_GT( c->actionId(), n.actionId() );
    EXPECT_GT( c->actionId(), b.actionId() );

    // a copy is a new action too
    NoteBody d( a );
    EXPECT_GT( d.actionId(), c->actionId() );
}

TEST( ActionBases, TheSecondNeckActionReplacesAndDestroysTheFirst )
{
    g_journal.clear();
    dova_test::OfflineAgent o;
    o.agent.on_decide = []( dova_test::MinimalAgent & a )
    {
        NoteBody().execute( &a );
        a.setNeckAction( new NoteNeck( "first" ) );
        a.setNeckAction( new NoteNeck( "second" ) );
    };
    o.agent.action();

    // "~first" comes from the second setNeckAction replacing the first. "run second" and "~second"
    // show that the agent runs the remaining neck action during action() and deletes it before the
    // check. "first" never runs.
    const std::vector< std::string > expected = { "~first", "run second", "~second" };
    EXPECT_EQ( expected, g_journal );
}

TEST( ActionBases, AFinishedIntentionIsDroppedUnexecuted )
{
    g_journal.clear();
    dova_test::OfflineAgent o;

    o.agent.setIntention( new NoteIntention( false ) );
    EXPECT_TRUE( o.agent.doIntention() );
    EXPECT_TRUE( o.agent.doIntention() );

    o.agent.setIntention( new NoteIntention( true ) );
    EXPECT_FALSE( o.agent.doIntention() );
    EXPECT_FALSE( o.agent.doIntention() );

    // One "~intention" comes from replacing the unfinished intention, the other from dropping the
    // finished one. The finished intention never logs a run, and the second false shows nothing is
    // left to run.
    const std::vector< std::string > expected = { "run intention", "run intention",
                                                  "~intention", "~intention" };
    EXPECT_EQ( expected, g_journal );
}

}  // namespace
