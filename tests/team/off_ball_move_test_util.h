// Helpers of the off-ball move tests: a run with the team's home positions and what it logged
#ifndef DOVA_TESTS_TEAM_OFF_BALL_MOVE_TEST_UTIL_H
#define DOVA_TESTS_TEAM_OFF_BALL_MOVE_TEST_UTIL_H

#include "bhv_basic_move.h"
#include "bhv_basic_tackle.h"
#include "mark_target_planner.h"
#include "strategy.h"

#include "support/debug_log_capture.h"
#include "support/skill_fixture.h"
#include "support/team_strategy.h"

#include <dova/common/logger.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace off_ball_test {

//! what one cycle of a move did
struct MoveRun {
    bool result = false;
    dova_test::BodyCommand command;
    dova::Vector2D home;  //!< the self's home position in that cycle
    std::string log;  //!< the team, role and action records of the cycle
    std::vector< dova::Vector2D > targets;  //!< every Body_GoToPoint2010 target, in order

    bool logged( const std::string & text ) const { return log.find( text ) != std::string::npos; }
    //! the move ran Body_Intercept2009
    bool intercepted() const { return logged( "dova/action/body_intercept2009: Body_Intercept2009" ); }
};

inline std::vector< dova::Vector2D >
go_to_targets( const std::string & log )
{
    static const std::string key = "Body_GoToPoint2010 target=(";
    std::vector< dova::Vector2D > targets;
    for ( std::string::size_type pos = log.find( key ); pos != std::string::npos; pos = log.find( key, pos + 1 ) )
    {
        double x = 0.0;
        double y = 0.0;
        if ( std::sscanf( log.c_str() + pos + key.size(), "%lf %lf", &x, &y ) == 2 )
        {
            targets.emplace_back( x, y );
        }
    }
    return targets;
}

/*!
  \brief a player of a given number with the team's formations; each run is
  one new cycle of a scene (the player remembers the earlier ones)
 */
class MovePlayer {
private:
    const int M_unum;
    dova_test::SkillFixture M_fixture;

public:
    explicit MovePlayer( const int unum )
        : M_unum( unum ),
          M_fixture( false, {}, unum )
    {}

    MoveRun run( const dova_test::Scene & scene,
                 const std::function< bool( dova::PlayerAgent * ) > & move )
    {
        MoveRun r;
        dova_test::DebugLogCapture log( dova::Logger::TEAM | dova::Logger::ROLE | dova::Logger::ACTION );
        M_fixture.run( scene, [&]( dova::PlayerAgent * a )
                       {
                           dova_test::update_strategy( a );
                           r.home = Strategy::instance().homePosition( M_unum );
                           return move( a ); } );
        r.result = M_fixture.result;
        r.command = M_fixture.command;
        r.log = log.text();
        r.targets = go_to_targets( r.log );
        return r;
    }

    const dova::WorldModel & world() const { return M_fixture.world(); }
};

//! forgets the type of their player unum, as before the server told it
inline void
forget_their_type( dova::PlayerAgent * agent,
                   const int unum )
{
    for ( const dova::PlayerObject & p : agent->world().opponents() )
    {
        if ( p.unum() == unum )
        {
            const_cast< dova::PlayerObject & >( p ).setPlayerType( 99 );
            ASSERT_EQ( nullptr, p.playerTypePtr() );
        }
    }
}

//! the process-wide state the moves read, as at the start of the process
inline void
reset_move_state()
{
    MarkTargetPlanner::instance().reset();
    Bhv_BasicTackle::resetState();
    Bhv_BasicMove::resetState();
}

/*!
  \brief the fixture of the tests of the move Move: the team's formations,
  no state left from other tests, and one run of the move or of its target
 */
template < typename Move >
class MoveTest
    : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE( dova_test::use_team_formations() );
        reset_move_state();
    }

    static bool move( dova::PlayerAgent * agent ) { return Move().execute( agent ); }

    //! the target and the home position of our player unum in scene s
    static std::pair< dova::Vector2D, dova::Vector2D > target( const int unum,
                                                               const dova_test::Scene & s )
    {
        dova::Vector2D t;
        MovePlayer player( unum );
        const MoveRun run = player.run( s, [&]( dova::PlayerAgent * a )
                                        {
                                            t = Move::getTargetPoint( a );
                                            return true; } );
        return { t, run.home };
    }
};

}  // namespace off_ball_test

#endif
