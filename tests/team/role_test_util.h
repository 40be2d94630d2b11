// Scenes for the roles: one decision of a fresh player, and what it sent
#ifndef DOVA_TESTS_TEAM_ROLE_TEST_UTIL_H
#define DOVA_TESTS_TEAM_ROLE_TEST_UTIL_H

#include "bhv_attacker_offensive_move.h"
#include "bhv_basic_move.h"
#include "bhv_basic_tackle.h"
#include "role_center_forward.h"
#include "role_side_forward.h"

#include "support/debug_log_capture.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"
#include "support/team_strategy.h"

#include <dova/common/logger.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>

namespace dova_test {

//! a scene of the team's formation: the self plays the role of its number
struct RoleScene {
    Scene scene;
    int unum = 7;
    bool goalie = false;
    std::string their_team;  //!< told by a see before the scene; empty: never seen
    //! a play mode told one cycle before the scene (the last kicker follows it)
    std::string mode_before;
    //! the scene's game time is at least this cycle (a new process starts at 1)
    long min_cycle = 0;
};

//! what one decision sent: the body command's text, the neck and the view
struct Sent {
    std::string body;
    bool turn_neck = false;
    double neck = 0.0;
    std::string view;

    bool operator==( const Sent & o ) const
    {
        return body == o.body && turn_neck == o.turn_neck && std::fabs( neck - o.neck ) < 1.0e-9
               && view == o.view;
    }
    bool operator!=( const Sent & o ) const { return ! ( *this == o ); }
};

inline std::ostream &
operator<<( std::ostream & os,
            const Sent & s )
{
    os << "{" << s.body;
    if ( s.turn_neck ) os << " (turn_neck " << s.neck << ")";
    if ( ! s.view.empty() ) os << " (change_view " << s.view << ")";
    return os << "}";
}

//! the behaviours' and the forwards' memories as at the start of a process
inline void
reset_role_states()
{
    Bhv_BasicMove::resetState();
    Bhv_AttackerOffensiveMove::resetState();
    Bhv_BasicTackle::resetState();
    RoleCenterForward::resetState();
    RoleSideForward::resetState();
}

inline std::string
sent_body_text( const dova::PlayerAgent & agent )
{
    const dova::PlayerBodyCommand * body = agent.effector().bodyCommand();
    if ( ! body ) return std::string();
    std::ostringstream os;
    body->print( os );
    return os.str();
}

/*!
  \brief a player that lives through several decisions of scenes: the
  strategy is updated as the team's decision does, then decide runs.
 */
class RolePlayer {
private:
    SkillFixture M_fixture;

public:
    Sent sent;
    std::string log;  //!< the debug log's team records of the last decision

    explicit RolePlayer( const RoleScene & rs )
        : M_fixture( rs.goalie, {}, rs.unum )
    {
        EXPECT_TRUE( use_team_formations() );
        const auto nothing = []( dova::PlayerAgent * )
        { return false; };
        if ( ! rs.their_team.empty() )
        {
            M_fixture.run( rs.scene, nothing );
            SenseBodyValues sense;
            sense.cycle = M_fixture.cycle() + 1;
            M_fixture.agent().replayMessage( sense_body_message( sense ).c_str() );
            const std::string see = "(see " + std::to_string( sense.cycle ) + " ((p \"" + rs.their_team
                                    + "\" 11) 30 0))";
            M_fixture.agent().replayMessage( see.c_str() );
        }
        while ( M_fixture.cycle() + 1 < rs.min_cycle )
        {
            M_fixture.run( rs.scene, nothing );
        }
        if ( ! rs.mode_before.empty() )
        {
            Scene before = rs.scene;
            before.play_mode = rs.mode_before;
            M_fixture.run( before, nothing );
        }
    }

    //! one decision of the scene
    void decide( const Scene & scene,
                 const std::function< void( dova::PlayerAgent * ) > & decision )
    {
        DebugLogCapture capture( dova::Logger::TEAM );
        std::string body;
        M_fixture.run( scene, [&]( dova::PlayerAgent * a )
                       {
                           update_strategy( a );
                           decision( a );
                           body = sent_body_text( *a );
                           return true; } );
        log = capture.text();
        sent.body = body;
        sent.turn_neck = M_fixture.others.turn_neck;
        sent.neck = M_fixture.others.neck_moment;
        sent.view = M_fixture.others.change_view;
    }

    dova::PlayerAgent & agent() { return M_fixture.agent(); }
    const dova::WorldModel & world() const { return M_fixture.world(); }
};

//! one decision of a fresh player in the scene, from fresh behaviour memories
inline Sent
decide_once( const RoleScene & rs,
             const std::function< void( dova::PlayerAgent * ) > & decision,
             std::string * log = nullptr )
{
    reset_role_states();
    RolePlayer player( rs );
    player.decide( rs.scene, decision );
    if ( log ) *log = player.log;
    return player.sent;
}

//! the role's decision, as the team's decision runs it
template < typename Role >
std::function< void( dova::PlayerAgent * ) >
role_decision()
{
    return []( dova::PlayerAgent * a )
    { Role().execute( a ); };
}

//! a behaviour alone, built by make for the decision's agent
template < typename Make >
std::function< void( dova::PlayerAgent * ) >
behaviour( Make make )
{
    return [make]( dova::PlayerAgent * a )
    { make( a ).execute( a ); };
}

}  // namespace dova_test

#endif
