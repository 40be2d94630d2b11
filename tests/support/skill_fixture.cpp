// -*-c++-*-
#include "skill_fixture.h"

#include <dova/player/action_effector.h>
#include <dova/player/player_command.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace dova_test {

namespace {

void
write_player( std::ostream & os,
              const char side,
              const ScenePlayer & p )
{
    os << " ((p " << side << ' ' << p.unum << ( p.goalie ? " g" : "" ) << " 0) "
       << p.pos.x << ' ' << p.pos.y << ' ' << p.vel.x << ' ' << p.vel.y << ' '
       << p.body << " 0 (stamina 8000 1 1 130600))";
}

BodyCommand
read_body_command( const dova::ActionEffector & effector )
{
    BodyCommand c;
    const dova::PlayerBodyCommand * body = effector.bodyCommand();
    if ( ! body )
    {
        return c;
    }

    std::ostringstream os;
    body->print( os );
    const std::string text = os.str();

    char name[32] = { 0 };
    double a = 0.0, b = 0.0;
    const int n = std::sscanf( text.c_str(), "(%31s %lf %lf", name, &a, &b );
    if ( n >= 1 )
    {
        c.name = name;
        if ( ! c.name.empty() && c.name.back() == ')' ) c.name.pop_back();
    }
    if ( n >= 2 ) c.power = a;
    if ( n >= 3 ) c.dir = b;
    return c;
}

}  // namespace

std::string
scene_fullstate_message( const long cycle,
                         const Scene & s )
{
    std::ostringstream os;
    os.precision( 12 );
    os << "(fullstate " << cycle << " (pmode play_on) (vmode high normal)"
       << " (count 0 0 0 0 0 0 0 0)"
       << " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0)"
       << " ((b) " << s.ball_pos.x << ' ' << s.ball_pos.y << ' '
       << s.ball_vel.x << ' ' << s.ball_vel.y << ")";

    ScenePlayer self;
    self.unum = 7;
    self.pos = s.self_pos;
    self.vel = s.self_vel;
    self.body = s.self_body;
    write_player( os, 'l', self );
    for ( const ScenePlayer & p : s.teammates ) write_player( os, 'l', p );
    for ( const ScenePlayer & p : s.opponents ) write_player( os, 'r', p );
    os << ')';
    return os.str();
}

SkillFixture::SkillFixture()
    : M_offline(),
      M_cycle( 0 )
{
}

// Game times never repeat within the process: the kick table and the hold
// keep per-cycle caches that a later fixture must not meet again.
long SkillFixture::S_last_cycle = 0;

void
SkillFixture::run( const Scene & scene,
                   const std::function< bool( dova::PlayerAgent * ) > & skill )
{
    M_cycle = ++S_last_cycle;
    result = false;
    command = BodyCommand();
    error_text.clear();

    M_offline.agent.on_decide = [this, &skill]( MinimalAgent & a )
        {
            testing::internal::CaptureStderr();
            result = skill( &a );
            error_text = testing::internal::GetCapturedStderr();
            command = read_body_command( a.effector() );
        };

    if ( scene.tackle_expires > 0 )
    {
        SenseBodySpec body;
        body.cycle = M_cycle;
        body.tackle_expires = scene.tackle_expires;
        M_offline.agent.replayMessage( sense_body_message( body ).c_str() );
    }
    M_offline.agent.replayMessage( scene_fullstate_message( M_cycle, scene ).c_str() );
    M_offline.agent.replayMessage( "(think)" );
    M_offline.agent.on_decide = nullptr;
}

}  // namespace dova_test
