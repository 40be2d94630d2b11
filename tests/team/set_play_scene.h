// Scenes of our whole team at a dead ball, for the set-play tests
#ifndef DOVA_TESTS_TEAM_SET_PLAY_SCENE_H
#define DOVA_TESTS_TEAM_SET_PLAY_SCENE_H

#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"
#include "support/team_strategy.h"

#include "strategy.h"

#include <dova/action/kick_table.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/player_agent.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace set_play_test {

using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::SkillFixture;

//! positions of our numbers 1 to 11 (index 0 unused); number 1 is the goalie
typedef std::array< Vector2D, 12 > TeamPositions;

typedef std::function< bool( dova::PlayerAgent * ) > Behaviour;

//! runs behaviour after the strategy has taken the cycle's world, as the team's decision does
inline void
run_with_strategy( SkillFixture & f,
                   const Scene & s,
                   const Behaviour & behaviour )
{
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               dova_test::update_strategy( a );
               return behaviour( a ); } );
}

/*!
  \brief the home positions the strategy gives for a dead ball there, with
  one of ours at the ball (the formation follows who reaches the ball first)
  and these opponents (the offside line caps the home positions)
 */
inline TeamPositions
home_positions( const std::string & play_mode,
                const Vector2D & ball,
                const std::vector< ScenePlayer > & opponents = {} )
{
    EXPECT_TRUE( dova_test::use_team_formations() );
    // the kickers' skills read the kick tables
    dova::KickTable::instance().createTables();
    SkillFixture f;
    Scene s;
    s.play_mode = play_mode;
    s.ball_pos = ball;
    s.self_pos = ball + Vector2D( -1.5, 0.5 );
    s.opponents = opponents;
    run_with_strategy( f, s, []( dova::PlayerAgent * )
                       { return true; } );
    TeamPositions homes;
    for ( int unum = 1; unum <= 11; ++unum )
    {
        homes[unum] = Strategy::instance().homePosition( unum );
    }
    return homes;
}

//! the self is number self_unum at its place; the others stand at theirs
inline Scene
team_scene( const std::string & play_mode,
            const Vector2D & ball,
            const int self_unum,
            const TeamPositions & places )
{
    Scene s;
    s.play_mode = play_mode;
    s.ball_pos = ball;
    s.self_pos = places[self_unum];
    s.see_now = true;
    for ( int unum = 1; unum <= 11; ++unum )
    {
        if ( unum == self_unum ) continue;
        s.teammates.push_back( dova_test::scenePlayer( unum, places[unum], 0.0, unum == 1 ) );
    }
    return s;
}

//! the number, 2 to 11, whose place is nearest to the ball
inline int
nearest_field_player( const TeamPositions & places,
                      const Vector2D & ball )
{
    int best = 2;
    for ( int unum = 3; unum <= 11; ++unum )
    {
        if ( places[unum].dist( ball ) < places[best].dist( ball ) ) best = unum;
    }
    return best;
}

}  // namespace set_play_test

#endif
