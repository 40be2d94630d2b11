// The process-wide strategy with the team's own formations, for team behaviour tests
#ifndef DOVA_TESTS_SUPPORT_TEAM_STRATEGY_H
#define DOVA_TESTS_SUPPORT_TEAM_STRATEGY_H

// For tests of team behaviours that read home positions: the process-wide
// strategy with the team's own formation files. Include it only in test
// sources of programs that link the team library (DOVA_SOURCE_DIR is theirs).

#include "strategy.h"

#include <dova/player/player_agent.h>

#include <string>

namespace dova_test {

namespace team_strategy_detail {

//! plays nothing; stands in for a role class the program does not link
class NoRole
    : public SoccerRole {
public:
    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new NoRole() ); }
    bool execute( dova::PlayerAgent * ) override { return false; }
};

}  // namespace team_strategy_detail

/*!
  \brief reads the team's formations into Strategy::instance() unless it
  holds them already (every test starts with a strategy that has read
  nothing). The formation files name roles; names that no role class
  registered get a stand-in first, so call this before anything builds the
  strategy. False when the files cannot be read.
 */
inline bool
use_team_formations()
{
    static const bool s_stand_ins = []()
    {
        static const std::string names[] = {
            "Sample",
            "Goalie",
            "CenterBack",
            "SideBack",
            "DefensiveHalf",
            "OffensiveHalf",
            "SideHalf",
            "SideForward",
            "CenterForward",
            "KeepawayKeeper",
            "KeepawayTaker",
        };
        for ( const std::string & name : names )
        {
            if ( ! SoccerRole::creators().contains( name ) )
            {
                SoccerRole::creators().registerCreator( &team_strategy_detail::NoRole::create, name );
            }
        }
        return true;
    }();
    (void)s_stand_ins;
    return Strategy::instance().formationsRead()
           || Strategy::instance().readFormations( DOVA_SOURCE_DIR "/conf/formations" );
}

//! the strategy's home positions for the agent's world, as the team's decision updates them
inline void
update_strategy( const dova::PlayerAgent * agent )
{
    Strategy::instance().updateForCycle( agent->world() );
}

}  // namespace dova_test

#endif
