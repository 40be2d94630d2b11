// SkillFixture: a world model built from stated positions and velocities
#include "skill_fixture.h"

#include <dova/common/process_reset.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_command.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace dova_test {

namespace {

// Game times never repeat within a test: the kick table and the hold keep
// per-cycle caches that a later fixture must not meet again. Every test
// starts the count afresh, with the caches (ProcessState), so its cycles
// do not depend on what ran before it.
long S_last_cycle = 0;
// Every test starts counting cycles from 0 again.
const dova::ProcessReset s_process_reset( []()
                                          { S_last_cycle = 0; } );

void
write_player( std::ostream & os,
              const char side,
              const ScenePlayer & p,
              const double neck = 0.0,
              const double stamina = 8000.0,
              const double effort = 1.0 )
{
    // Every player is written with type 0, and a tackling player gets the extra " t" mark.
    os << " ((p " << side << ' ' << p.unum << ( p.goalie ? " g" : "" ) << " 0) "
       << p.pos.x << ' ' << p.pos.y << ' ' << p.vel.x << ' ' << p.vel.y << ' '
       << p.body << ' ' << neck << " (stamina " << stamina << ' ' << effort << " 1 130600)"
       << ( p.tackle ? " t)" : ")" );
}

//! after the agent ran its actions and sent the datagram: the commands are
//! gone by then, so what they did to the self tells
class CommandRecorder
    : public dova::PeriodicCallback {
private:
    const dova::PlayerAgent & M_agent;
    // This refers to the fixture's M_view_before, which on_decide sets before the skill runs, so
    // the width is compared against its value at the start of the decision.
    const dova::ViewWidth & M_view_before;
    OtherCommands & M_out;

public:
    CommandRecorder( const dova::PlayerAgent & agent,
                     const dova::ViewWidth & view_before,
                     OtherCommands & out )
        : M_agent( agent ),
          M_view_before( view_before ),
          M_out( out )
    {}

    void execute() override
    {
        const dova::ActionEffector & e = M_agent.effector();
        const dova::SelfObject & self = M_agent.world().self();
        // Each cycle's record starts empty, so a command of an earlier run never carries over.
        M_out = OtherCommands();
        M_out.turn_neck = e.doneTurnNeck();
        M_out.neck_moment = e.turnNeckMoment();
        // the agent refuses a change to the width in effect
        if ( self.viewWidth() != M_view_before )
        {
            M_out.change_view = self.viewWidth().toString();
        }
        // A pointto counts only when the self's last pointto time is the world's current time.
        if ( self.lastPointtoTime() == M_agent.world().time() )
        {
            std::ostringstream os;
            os << "(pointto " << self.pointtoPos().x << ' ' << self.pointtoPos().y << ')';
            M_out.pointto = os.str();
        }
    }
};

// Parses the printed body command as "(name a b". Example: "(dash 100 30)" gives power 100 and dir
// 30, while "(catch 45)" gives dir 45 and power 0. With no body command the result keeps its
// defaults.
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
        // A command printed with no values leaves its closing parenthesis on the name, so it is
        // cut off.
        if ( ! c.name.empty() && c.name.back() == ')' ) c.name.pop_back();
    }
    if ( n >= 2 ) c.power = a;
    if ( n >= 3 ) c.dir = b;
    // a catch's one value is its direction
    if ( c.name == "catch" )
    {
        c.dir = c.power;
        c.power = 0.0;
    }
    return c;
}

std::vector< std::string >
agent_args( const bool goalie,
            const std::vector< std::string > & extra_args )
{
    std::vector< std::string > args;
    if ( goalie ) args.push_back( "--goalie" );
    args.insert( args.end(), extra_args.begin(), extra_args.end() );
    return args;
}

}  // namespace

// Only the self gets the scene's neck, stamina and effort; teammates and opponents use the
// defaults of write_player.
std::string
scene_fullstate_message( const long cycle,
                         const Scene & s,
                         const int self_unum,
                         const bool self_goalie )
{
    std::ostringstream os;
    os.precision( 12 );
    os << "(fullstate " << cycle << " (pmode " << s.play_mode << ") (vmode " << s.view_mode << ")"
       << " (count 0 0 0 0 0 0 0 0)"
       << " (arm (movable " << s.arm_movable << ") (expires 0) (target 0 0) (count 0)) (score 0 0)"
       << " ((b) " << s.ball_pos.x << ' ' << s.ball_pos.y << ' '
       << s.ball_vel.x << ' ' << s.ball_vel.y << ")";

    ScenePlayer self;
    self.unum = self_unum;
    self.goalie = self_goalie;
    self.pos = s.self_pos;
    self.vel = s.self_vel;
    self.body = s.self_body;
    write_player( os, 'l', self, s.self_neck, s.self_stamina, s.self_effort );
    for ( const ScenePlayer & p : s.teammates ) write_player( os, 'l', p );
    for ( const ScenePlayer & p : s.opponents ) write_player( os, 'r', p );
    os << ')';
    return os.str();
}

SkillFixture::SkillFixture( const bool goalie,
                            const std::vector< std::string > & extra_args,
                            const int self_unum )
    : M_self_unum( self_unum > 0 ? self_unum : goalie ? 1
                                                      : 7 ),
      M_goalie( goalie ),
      M_offline( "(init l " + std::to_string( M_self_unum ) + " play_on)",
                 agent_args( goalie, extra_args ) ),
      M_cycle( 0 ),
      M_now( 0, 0 ),
      M_view_before( dova::ViewWidth::NORMAL ),
      M_play_mode( "play_on" )
{
    // The agent's clock reads M_now, which run sets through at, so the agent sees times that
    // follow the scene's cycles.
    M_offline.agent.setClock( [this]()
                              { return M_now; } );
    // After each datagram the recorder fills others from the effector and the self.
    M_offline.agent.addPostActionCallback( std::make_shared< CommandRecorder >( M_offline.agent, M_view_before, others ) );
}

void
SkillFixture::run( const Scene & scene,
                   const std::function< bool( dova::PlayerAgent * ) > & skill )
{
    const auto at = [this]( const long cycle, const double delay_msec )
    {
        // Each cycle lasts 100 ms, plus the delay. Example: cycle 12 with a delay of 30 ms gives
        // 1230000 µs, which is TimeStamp(1, 230000).
        const std::int64_t usec = cycle * 100000 + static_cast< std::int64_t >( delay_msec * 1000.0 );
        M_now = dova::TimeStamp( usec / 1000000, usec % 1000000 );
    };

    // earlier cycles: the self looks around, then the scene is told, then it ages
    for ( const double face : scene.looks )
    {
        // Each look takes a cycle of its own, with the body turned to that face, the neck at 0 and
        // a high wide view. Its fullstate, sense_body and see follow one another in that cycle.
        Scene look = scene;
        look.self_body = face;
        look.self_neck = 0.0;
        look.view_mode = "high wide";
        const long cycle = ++S_last_cycle;
        at( cycle, 0.0 );
        M_offline.agent.replayMessage( scene_fullstate_message( cycle, look, M_self_unum, M_goalie ).c_str() );
        SenseBodyValues sense;
        sense.cycle = cycle;
        sense.view_mode = look.view_mode;
        M_offline.agent.replayMessage( sense_body_message( sense ).c_str() );
        M_offline.agent.replayMessage( ( "(see " + std::to_string( cycle ) + ")" ).c_str() );
    }

    // Example: with S_last_cycle at 10 and an age of 2, the scene is told at cycle 11 and the
    // decision comes at 13, which S_last_cycle then holds.
    M_cycle = ++S_last_cycle;
    M_cycle += scene.age;
    S_last_cycle = M_cycle;

    // The outputs are cleared up front, so a run whose decision never happens leaves them empty.
    result = false;
    command = BodyCommand();
    error_text.clear();

    const long told = M_cycle - scene.age;
    if ( scene.play_mode != M_play_mode )
    {
        // the play mode is the referee's word
        at( told, 0.0 );
        M_play_mode = scene.play_mode;
        M_offline.agent.replayMessage( ( "(hear " + std::to_string( told ) + " referee "
                                         + M_play_mode + ")" )
                                           .c_str() );
    }

    // the self takes its view mode and tackle from the sense_body only;
    // in the scene's own cycle the fullstate after it keeps the self's motion
    const bool sense_told = ( scene.sense_body_now
                              || scene.view_mode != "high normal"
                              || scene.tackle_expires > 0 );
    // In the told cycle a sense_body comes before the fullstate, and only when needed. Each later
    // cycle gets only a sense_body, so the world ages by age cycles with no new positions.
    for ( long c = told; c <= M_cycle; ++c )
    {
        at( c, 0.0 );
        if ( c > told || sense_told )
        {
            SenseBodyValues sense;
            sense.cycle = c;
            sense.head_angle = scene.self_neck;
            sense.stamina = scene.self_stamina;
            sense.effort = scene.self_effort;
            sense.view_mode = scene.view_mode;
            sense.arm_movable = scene.arm_movable;
            sense.tackle_expires = scene.tackle_expires;
            M_offline.agent.replayMessage( sense_body_message( sense ).c_str() );
        }
        if ( c == told )
        {
            M_offline.agent.replayMessage( scene_fullstate_message( told, scene, M_self_unum, M_goalie ).c_str() );
        }
    }

    M_offline.agent.on_decide = [this, &skill]( MinimalAgent & a )
    {
        M_view_before = a.world().self().viewWidth();
        testing::internal::CaptureStderr();
        // The skill's stderr is captured only around its own call; the body command is read from
        // the effector right after the skill.
        result = skill( &a );
        error_text = testing::internal::GetCapturedStderr();
        command = read_body_command( a.effector() );
    };

    // A see at the scene's delay triggers the decision; without one, a think triggers it.
    if ( scene.see_now )
    {
        at( M_cycle, scene.see_delay_msec );
        M_offline.agent.replayMessage( ( "(see " + std::to_string( M_cycle ) + ")" ).c_str() );
    }
    else
    {
        M_offline.agent.replayMessage( "(think)" );
    }
    // The hook holds skill by reference, so it is cleared once the decision has run.
    M_offline.agent.on_decide = nullptr;
}

}  // namespace dova_test
