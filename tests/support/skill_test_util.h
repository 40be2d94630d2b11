// Helpers of the skill tests: the default player type, parameter restorers, kick bases
#ifndef DOVA_TESTS_SUPPORT_SKILL_TEST_UTIL_H
#define DOVA_TESTS_SUPPORT_SKILL_TEST_UTIL_H

#include "skill_fixture.h"

#include <dova/action/kick_table.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace dova_test {

//! the type every scene's players have unless a test says otherwise
inline const dova::PlayerType &
defaultPlayerType()
{
    return *dova::PlayerTypeSet::instance().get( -1 );
}

inline double
defaultKickableArea()
{
    return defaultPlayerType().kickableArea();
}

//! the angle between the directions of a and b, in degrees, 0 to 180
inline double
angleDiff( const dova::Vector2D & a,
           const dova::Vector2D & b )
{
    return std::fabs( dova::AngleDeg::normalize( a.angle().degree() - b.angle().degree() ) );
}

//! one other player of a scene, at pos
inline ScenePlayer
scenePlayer( const int unum,
             const dova::Vector2D & pos,
             const double body = 0.0,
             const bool goalie = false )
{
    ScenePlayer p;
    p.unum = unum;
    p.pos = pos;
    p.body = body;
    p.goalie = goalie;
    return p;
}

//! the self facing body, the ball and the opponents where a test puts them
inline Scene
ballScene( const dova::Vector2D & self_pos,
           const double body,
           const dova::Vector2D & ball_pos,
           const dova::Vector2D & ball_vel = dova::Vector2D( 0.0, 0.0 ),
           const std::vector< ScenePlayer > & opponents = {} )
{
    Scene s;
    s.self_pos = self_pos;
    s.self_body = body;
    s.ball_pos = ball_pos;
    s.ball_vel = ball_vel;
    s.opponents = opponents;
    return s;
}

/*!
  \brief one cycle of a skill in a fresh agent (which remembers no earlier
  scene): the body command it registered, and its answer in *result.
 */
template < typename Skill >
BodyCommand
runOnce( const Scene & s,
         Skill skill,
         bool * result = nullptr )
{
    SkillFixture f;
    f.run( s, [&]( dova::PlayerAgent * a )
           { return skill.execute( a ); } );
    if ( result ) *result = f.result;
    return f.command;
}

//! puts the server parameters back after a test changed them
class ServerParamRestorer {
private:
    std::string M_saved;

public:
    ServerParamRestorer()
        : M_saved( dova::ServerParam::instance().toMessageString() )
    {}

    ~ServerParamRestorer()
    {
        dova::ServerParam::instance().parse( M_saved.c_str(), 14.0 );
    }

    ServerParamRestorer( const ServerParamRestorer & ) = delete;
    ServerParamRestorer & operator=( const ServerParamRestorer & ) = delete;
};

//! a test of kicking skills: they read the kick tables, built for each test
class KickSkillTestBase
    : public ::testing::Test {
protected:
    SkillFixture F;

    void SetUp() override
    {
        dova::KickTable::instance().createTables();
    }
};

}  // namespace dova_test

#endif
