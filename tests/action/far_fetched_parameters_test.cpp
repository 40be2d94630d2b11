// Skills under parameters a server may be started with that no game uses:
// each ends within the cycle and acts, as under the real values.
#include "support/finishes_within.h"
#include "support/process_state.h"
#include "support/skill_fixture.h"

#include <dova/action/bhv_shoot2008.h>
#include <dova/action/body_dribble2008.h>
#include <dova/action/body_hold_ball2008.h>
#include <dova/action/kick_table.h>
#include <dova/action/neck_scan_field.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::SkillFixture;

namespace {

//! the self with the ball at its feet at pos, an opponent 2 m ahead
Scene
with_ball( const Vector2D & pos )
{
    // The scene puts the ball 0.6 m ahead of the self and one opponent at (2.0, 0.5) from it,
    // facing back toward the self.
    Scene s;
    s.self_pos = pos;
    s.ball_pos = pos + Vector2D( 0.6, 0.0 );
    ScenePlayer o;
    o.unum = 5;
    o.pos = pos + Vector2D( 2.0, 0.5 );
    o.body = 180.0;
    s.opponents.push_back( o );
    return s;
}

struct Case {
    const char * params;  //!< the server's message
    const char * skill;
    std::function< bool( PlayerAgent * ) > run;
    Scene scene;
    // When false, only a neck turn is expected, as with the scan, which registers no body command.
    bool acts;  //!< a body command is registered
};

}  // namespace

TEST( FarFetchedParameters, SkillsEndAndAct )
{
    const std::function< bool( PlayerAgent * ) > scan = []( PlayerAgent * a )
    {
        // Registers only a neck action and no body command, so that case checks turn_neck instead
        // of a command name.
        a->setNeckAction( new dova::Neck_ScanField() );
        return true;
    };
    const std::function< bool( PlayerAgent * ) > hold = []( PlayerAgent * a )
    { return dova::Body_HoldBall2008( false, Vector2D( 0.0, 0.0 ), Vector2D( 52.5, 0.0 ) ).execute( a ); };
    const std::function< bool( PlayerAgent * ) > dribble = []( PlayerAgent * a )
    { return dova::Body_Dribble2008( Vector2D( 30.0, 20.0 ), 1.0, 100.0, 3, false ).execute( a ); };
    const std::function< bool( PlayerAgent * ) > shoot = []( PlayerAgent * a )
    { return dova::Bhv_Shoot2008().execute( a ); };

    const Scene near_goal = with_ball( Vector2D( 38.0, 3.0 ) );
    const Scene midfield = with_ball( Vector2D( 0.0, 0.0 ) );
    const Case cases[] = {
        { "(server_param (maxneckang 1e9) (minneckang -1e9))", "scan field", scan, midfield, false },
        { "(server_param (kickable_margin 1e9))", "hold ball", hold, midfield, true },
        { "(server_param (player_size 1e9))", "dribble", dribble, midfield, true },
        { "(server_param (ball_speed_max 1e9))", "shoot", shoot, near_goal, true },
    };

    for ( const Case & c : cases )
    {
        // The reset comes before the snapshot, so the next check compares against the reset values
        // and not against the previous case.
        dova_test::ProcessState::reset();
        const std::string before = ServerParam::instance().toMessageString();
        ASSERT_TRUE( ServerParam::instance().parse( c.params, 14.0 ) ) << c.params;
        // Proves that the parse changed something, so the case does not pass under the normal
        // values.
        ASSERT_NE( before, ServerParam::instance().toMessageString() ) << "not in effect: " << c.params;
        // The default player type and the kick tables are built from the server parameters, so
        // both are rebuilt after the parse and before the skill runs.
        dova::PlayerTypeSet::instance().rebuildDefaultType();
        ASSERT_TRUE( dova::KickTable::instance().createTables() ) << c.params;

        const std::string what = std::string( c.skill ) + " with " + c.params;
        SkillFixture f;
        // The cycle must end within the limit given to finishes_within; the message names the
        // skill and the parameter if it does not.
        dova_test::finishes_within( 120, what, [&]()
                                    { f.run( c.scene, c.run ); } );
        if ( c.acts )
        {
            EXPECT_NE( "", f.command.name ) << what;
        }
        else
        {
            EXPECT_TRUE( f.others.turn_neck ) << what;
        }
    }
}
