// A player at a dead ball or in the shoot-out whose ball is lost from view
// looks for it, body and neck, where it would turn to it.
#include "bhv_go_to_static_ball.h"
#include "bhv_penalty_kick.h"

#include "support/skill_fixture.h"

#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using dova::AngleDeg;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::SkillFixture;

namespace {

typedef std::function< bool( dova::PlayerAgent * ) > Behaviour;

bool
go_to_static_ball( dova::PlayerAgent * agent )
{
    return Bhv_GoToStaticBall( AngleDeg( 0.0 ) ).execute( agent );
}

bool
penalty_kick( dova::PlayerAgent * agent )
{
    return Bhv_PenaltyKick().execute( agent );
}

//! a stopped ball ball_dist off along the kick direction (0), the self's body turned 90 degrees from it
struct BlindCase {
    const char * what;
    bool goalie;
    int unum;
    //! a cycle each, the same scene told anew; the last one, age cycles
    //! old, decides. A stopped ball near the self is lost in a cycle
    //! without a see once a decision has measured its distance.
    std::vector< std::string > modes;
    Vector2D self;
    double ball_dist;
    int age;  //!< cycles since the ball was seen in the last scene
    bool see_now;
    Behaviour behaviour;
};

//! runs the case's modes in turn; the last scene is age cycles old
void
run_case( const BlindCase & c,
          SkillFixture & f,
          Scene & last )
{
    for ( std::size_t i = 0; i < c.modes.size(); ++i )
    {
        Scene s;
        s.play_mode = c.modes[i];
        s.self_pos = c.self;
        s.self_body = 90.0;
        s.self_neck = 20.0;
        s.ball_pos = c.self + Vector2D( c.ball_dist, 0.0 );
        const bool decides = ( i + 1 == c.modes.size() );
        s.age = ( decides ? c.age : 0 );
        s.see_now = ( decides ? c.see_now : true );
        f.run( s, c.behaviour );
        last = s;
    }
}

double
neck_after( const Scene & s,
            const SkillFixture & f )
{
    return AngleDeg::normalize( s.self_neck + ( f.others.turn_neck ? f.others.neck_moment : 0.0 ) );
}

// A ball seen last 12 cycles ago where the count runs (a goal kick, the
// shoot-out's taken kick), and a see of this cycle without it: the player
// turns body and neck to where it last saw the ball. With no see in the
// cycle the search waits for one, neck held. Before, these players turned
// to a ball they did not know, which sends nothing.
TEST( SetPlayBallSearch, APlayerWhoseBallIsLostLooksForIt )
{
    const BlindCase cases[] = {
        { "a goal kick's kicker", false, 7, { "goal_kick_l" }, Vector2D( -48.0, 5.0 ), 4.0, 12, true, go_to_static_ball },
        { "our goalie at our kick in the shoot-out", true, 1, { "penalty_setup_l", "penalty_taken_l" }, Vector2D( -40.0, 0.0 ), 10.0, 12, true, penalty_kick },
        { "our shoot-out taker at the ball with no see", false, 11, { "penalty_setup_l", "penalty_ready_l" }, Vector2D( 40.0, 0.0 ), 2.0, 2, false, penalty_kick },
        { "a free kick's kicker at the ball with no see", false, 7, { "free_kick_l", "free_kick_l" }, Vector2D( 10.0, 10.0 ), 2.0, 2, false, go_to_static_ball },
    };
    for ( const BlindCase & c : cases )
    {
        SCOPED_TRACE( c.what );
        SkillFixture f( c.goalie, {}, c.goalie ? 0 : c.unum );
        Scene s;
        run_case( c, f, s );
        ASSERT_FALSE( f.world().ball().posValid() );
        EXPECT_TRUE( f.result );
        EXPECT_EQ( "turn", f.command.name );
        EXPECT_TRUE( f.others.turn_neck );
        if ( f.command.name != "turn" ) continue;  // failed above
        if ( c.see_now )
        {
            // body and neck together face the ball's last place
            EXPECT_NEAR( 0.0, AngleDeg::normalize( s.self_body + f.command.power + neck_after( s, f ) ), 0.5 );
        }
        else
        {
            EXPECT_NEAR( 0.0, f.command.power, 1.0e-6 );
            EXPECT_NEAR( s.self_neck, neck_after( s, f ), 1.0e-6 );
        }
    }
}

// The same players who know where the ball is turn their body to it, as
// before, also in a cycle without a see, where a search would wait.
TEST( SetPlayBallSearch, APlayerWhoKnowsWhereTheBallIsTurnsToIt )
{
    const BlindCase cases[] = {
        { "a goal kick's kicker", false, 7, { "goal_kick_l" }, Vector2D( -48.0, 5.0 ), 4.0, 0, false, go_to_static_ball },
        { "our goalie at our kick in the shoot-out", true, 1, { "penalty_setup_l", "penalty_taken_l" }, Vector2D( -40.0, 0.0 ), 10.0, 0, false, penalty_kick },
    };
    for ( const BlindCase & c : cases )
    {
        SCOPED_TRACE( c.what );
        SkillFixture f( c.goalie, {}, c.goalie ? 0 : c.unum );
        Scene s;
        run_case( c, f, s );
        ASSERT_TRUE( f.world().ball().posValid() );
        EXPECT_TRUE( f.result );
        EXPECT_EQ( "turn", f.command.name );
        EXPECT_NEAR( -90.0, f.command.power, 0.5 );
    }
}

}  // namespace
