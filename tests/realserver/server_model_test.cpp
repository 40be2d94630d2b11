// Our test model of the server's movement rules against the real server:
// the same commands from the same states, with the server's noise off, one
// cycle at a time.

#include "realserver_util.h"
#include "support/rcss_text_log.h"
#include "support/real_player.h"
#include "support/server_model.h"

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>


#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <map>

namespace dova_test {
namespace {

using dova::Vector2D;

//! the first body command of a message the server received, if any
bool
body_command_of( const std::string & message,
                 BodyCommand * command )
{
    // Each '(' in the message is tried as the start of a body command, and the first one that
    // parses is returned. A turn_neck such as "(turn_neck 20)(dash 80 45)" fails every pattern,
    // because "(turn %lf)" meets '_' where it wants a number. The scan then moves on and returns
    // dash 80 45.
    double a = 0.0, b = 0.0;
    for ( std::size_t i = message.find( '(' ); i != std::string::npos; i = message.find( '(', i + 1 ) )
    {
        const char * p = message.c_str() + i;
        // The two-argument dash has to be tried before the one-argument one. sscanf counts only
        // conversions, so "(dash %lf)" also returns 1 on "(dash 80 45)" and would drop the 45 as
        // direction 0.
        if ( std::sscanf( p, "(dash %lf %lf)", &a, &b ) == 2 )
        {
            *command = { "dash", a, b };
            return true;
        }
        if ( std::sscanf( p, "(dash %lf)", &a ) == 1 )
        {
            *command = { "dash", a, 0.0 };
            return true;
        }
        if ( std::sscanf( p, "(kick %lf %lf)", &a, &b ) == 2 )
        {
            *command = { "kick", a, b };
            return true;
        }
        if ( std::sscanf( p, "(turn %lf)", &a ) == 1 )
        {
            *command = { "turn", a, 0.0 };
            return true;
        }
    }
    // When nothing matches, *command is left as the caller passed it.
    return false;
}

// One scene the trainer sets up (player position, body, velocity and the ball's state) and the
// commands played from it.
struct ModelCase {
    const char * what;
    Vector2D self;
    double body;
    Vector2D self_vel;
    Vector2D ball;
    Vector2D ball_vel;
    //! the commands, one per cycle: "dash P D", "turn M", "kick P D"
    std::vector< BodyCommand > commands;
    //! the player runs into the ball: the model leaves collisions out, so
    //! these cycles are only measured
    bool collides = false;
};

TEST( ServerModelTest, OneCycleOfTheModelIsOneCycleOfTheServer )
{
    DOVA_REQUIRE_RCSS_SERVER();
    // Random noise is set to zero for players, ball and kicks, so the model's noise-free step can
    // be compared exactly against the server.
    RcssServer server( { "server::synch_mode=true", "server::synch_micro_sleep=200", "server::coach=true",
                         "server::player_rand=0", "server::ball_rand=0", "server::kick_rand=0",
                         // a small tank, to run it dry in a few cycles
                         "server::stamina_max=1000" } );
    ASSERT_TRUE( server.start() ) << server.error();
    RealPlayer player( server.port(), { "--team_name", "dova", "--version", "14" } );
    ASSERT_TRUE( player.start() ) << player.error();
    TrainerClient trainer( server.coachPort() );
    ASSERT_TRUE( trainer.connect() ) << trainer.lastError();
    ASSERT_TRUE( trainer.eyeOn() ) << trainer.lastError();
    ASSERT_TRUE( trainer.changeMode( "play_on" ) ) << trainer.lastError();

    // The fourth case starts the player at 0.6 m per cycle with the ball 1.5 m ahead, so its three
    // full dashes reach the ball. The last case's 26 full dashes drain the 1000-stamina tank.
    const ModelCase cases[] = {
        { "dashes, turns and a side dash", Vector2D( -20.0, 10.0 ), 0.0, Vector2D(), Vector2D( 40.0, 30.0 ), Vector2D(), { { "dash", 100, 0 }, { "dash", 100, 0 }, { "dash", 60, 0 }, { "turn", 90, 0 }, { "dash", 100, 90 }, { "dash", 100, 180 }, { "dash", 100, -45 }, { "turn", -60, 0 }, { "dash", 30, 0 } } },
        { "kicks of a standing and a rolling ball", Vector2D( 0.0, -10.0 ), 30.0, Vector2D(), Vector2D( 0.5, -9.6 ), Vector2D(), { { "kick", 50, 20 }, { "turn", 0, 0 }, { "dash", 50, 0 } } },
        { "kick of a ball rolling by", Vector2D( 10.0, 0.0 ), -90.0, Vector2D(), Vector2D( 9.6, 1.0 ), Vector2D( 0.1, -0.6 ), { { "kick", 100, 0 }, { "turn", 0, 0 } } },
        { "running into the ball", Vector2D( -30.0, -20.0 ), 0.0, Vector2D( 0.6, 0.0 ), Vector2D( -28.5, -20.0 ), Vector2D(), { { "dash", 100, 0 }, { "dash", 100, 0 }, { "dash", 100, 0 } }, true },
        { "running out of stamina", Vector2D( -45.0, 25.0 ), 0.0, Vector2D(), Vector2D( 40.0, -30.0 ), Vector2D(),
          std::vector< BodyCommand >( 26, BodyCommand{ "dash", 100, 0 } ) },
    };

    // planned records, for each cycle in which a command was decided, which case it belongs to.
    // stamina records the agent's own stamina and effort at that cycle, and these seed the model's
    // scene later.
    std::map< long, const ModelCase * > planned;
    std::map< long, std::pair< double, double > > stamina;  //!< stamina and effort by the sense_body
    const ModelCase * running = nullptr;
    long first_cycle = 0;  //!< of the running case: the cycle after the trainer's last move
    std::size_t next = 0;
    player.setDecision( [&]( MinimalAgent & a )
                        {
        // Cycles before first_cycle are skipped, so no command is decided from the state before
        // the trainer's last placement. After the case's last command the player sends nothing.
        if ( ! running || a.world().time().cycle() < first_cycle || next >= running->commands.size() ) return;
        const BodyCommand & c = running->commands[next++];
        // This is keyed by the agent's cycle, the same key the text log and the trainer's states
        // are matched on afterwards.
        planned[a.world().time().cycle()] = running;
        stamina[a.world().time().cycle()] = { a.world().self().stamina(), a.world().self().effort() };
        // the agent turns its moment into the command by its own speed;
        // the server's text log says what was sent
        if ( c.name == "dash" ) a.doDash( c.power, c.dir );
        else if ( c.name == "turn" ) a.doTurn( c.power );
        else if ( c.name == "kick" ) a.doKick( c.power, c.dir ); } );

    std::map< long, GlobalState > truth;
    for ( const ModelCase & c : cases )
    {
        // The scene is placed in each of three cycles, and the case is armed only at the last
        // placement.
        for ( int i = 0; i < 3; ++i )
        {
            ASSERT_TRUE( trainer.waitThink() ) << trainer.lastError();
            ASSERT_TRUE( trainer.movePlayer( "dova", 1, c.self.x, c.self.y, c.body, c.self_vel.x, c.self_vel.y ) )
                << trainer.lastError();
            ASSERT_TRUE( trainer.moveBall( c.ball.x, c.ball.y, c.ball_vel.x, c.ball_vel.y ) ) << trainer.lastError();
            if ( i == 2 )
            {
                // a decision of this cycle, late on a busy machine, would
                // start from the state before the move
                const long first = trainer.latest().time + 1;
                player.withAgent( [&]( MinimalAgent & )
                                  {
                    running = &c;
                    first_cycle = first;
                    next = 0; } );
            }
            trainer.done();
        }
        // A command at cycle t needs the states at t and t+1, so commands.size() + 2 states are
        // recorded. Nine commands, for example, record 11 states.
        for ( std::size_t i = 0; i <= c.commands.size() + 1; ++i )
        {
            ASSERT_TRUE( trainer.waitThink() ) << trainer.lastError();
            truth[trainer.latest().time] = trainer.latest();
            trainer.done();
        }
        // Clearing running keeps the next case's placement cycles free of commands.
        player.withAgent( [&]( MinimalAgent & )
                          { running = nullptr; } );
    }
    player.stop();
    server.stop();

    std::map< long, BodyCommand > sent;
    // The server's text log shows what actually arrived, and at which cycle. A later body command
    // logged in the same cycle replaces an earlier one.
    for ( const TextLogLine & l : read_text_log( server.textLogPath() ) )
    {
        BodyCommand bc;
        if ( l.sender == "dova_1" && l.stopped == 0 && body_command_of( l.message, &bc ) ) sent[l.cycle] = bc;
    }

    double worst_self = 0.0, worst_body = 0.0, worst_ball = 0.0, worst_collision = 0.0;
    int steps = 0;
    // For each planned cycle, the model starts from the server's state at t and the agent's
    // stamina, applies the command the server logged, and is compared with the server's state at
    // t+1.
    for ( const auto & p : planned )
    {
        const auto from = truth.find( p.first );
        const auto to = truth.find( p.first + 1 );
        const auto cmd = sent.find( p.first );
        ASSERT_NE( from, truth.end() );
        ASSERT_NE( to, truth.end() );
        ASSERT_NE( cmd, sent.end() ) << "nothing sent at " << p.first;
        const GlobalPlayer * s0 = from->second.player( "dova", 1 );
        const GlobalPlayer * s1 = to->second.player( "dova", 1 );
        ASSERT_TRUE( s0 && s1 );

        Scene scene;
        scene.self_pos = Vector2D( s0->x, s0->y );
        scene.self_vel = Vector2D( s0->vx, s0->vy );
        scene.self_body = s0->body;
        scene.self_stamina = stamina[p.first].first;
        scene.self_effort = stamina[p.first].second;
        scene.ball_pos = Vector2D( from->second.ball.x, from->second.ball.y );
        scene.ball_vel = Vector2D( from->second.ball.vx, from->second.ball.vy );
        // the player's own type, not the library's default of the fastest
        ServerModel model( scene, dova::PlayerTypeSet::instance().get( 0 ) );
        model.step( cmd->second );

        // Position and velocity errors add up. Being 0.01 m off in each gives e_self = 0.02, right
        // at the limit.
        const double e_self = model.self_pos.dist( Vector2D( s1->x, s1->y ) )
                              + model.self_vel.dist( Vector2D( s1->vx, s1->vy ) );
        const double e_body = angle_diff( model.self_body, s1->body );
        const double e_ball = model.ball_pos.dist( Vector2D( to->second.ball.x, to->second.ball.y ) )
                              + model.ball_vel.dist( Vector2D( to->second.ball.vx, to->second.ball.vy ) );
        std::cout << "[ trace ] " << p.first << " " << cmd->second.name << " " << cmd->second.power << " "
                  << cmd->second.dir << ": self " << e_self << " body " << e_body << " ball " << e_ball
                  << " | from " << scene.self_pos << " " << scene.self_vel << " " << scene.self_body << " st "
                  << scene.self_stamina << " ef " << scene.self_effort << " | server " << Vector2D( s1->x, s1->y )
                  << " " << Vector2D( s1->vx, s1->vy ) << " " << s1->body << " | model " << model.self_pos << " "
                  << model.self_vel << " " << model.self_body << std::endl;
        // Collision cycles go only into worst_collision and are left out of steps and out of the
        // three checked maxima.
        if ( p.second->collides )
        {
            worst_collision = std::max( worst_collision, e_self + e_ball );
            continue;
        }
        worst_self = std::max( worst_self, e_self );
        worst_body = std::max( worst_body, e_body );
        worst_ball = std::max( worst_ball, e_ball );
        ++steps;
    }
    std::cout << "[ measured ] model against server, " << steps << " cycles: largest self error " << worst_self
              << " m (position + velocity), body " << worst_body << " deg, ball " << worst_ball
              << " m; running into the ball (not modelled): " << worst_collision << " m" << std::endl;
    // The non-collision cases plan up to 9 + 3 + 2 + 26 = 40 cycles, so ten or fewer would mean
    // most cycles were lost.
    EXPECT_GT( steps, 10 );
    // the trainer's view gives angles in whole degrees: the body before and
    // after may each be half a degree off, which turns a full dash by 0.005 m
    // and a strong kick by 0.02 m (position and velocity each)
    EXPECT_LT( worst_self, 0.02 );
    EXPECT_LT( worst_body, 1.0 );
    EXPECT_LT( worst_ball, 0.05 );
}

// The goalie's catch: the server bounds its direction and takes the ball
// only inside the catch area turned there; the model says the same of each
// catch the server received.
TEST( ServerModelTest, TheModelsCatchIsTheServers )
{
    DOVA_REQUIRE_RCSS_SERVER();
    RcssServer server( { "server::synch_mode=true", "server::synch_micro_sleep=200", "server::coach=true",
                         "server::player_rand=0", "server::ball_rand=0" } );
    ASSERT_TRUE( server.start() ) << server.error();
    RealPlayer player( server.port(), { "--team_name", "dova", "--version", "14", "--goalie" } );
    ASSERT_TRUE( player.start() ) << player.error();
    TrainerClient trainer( server.coachPort() );
    ASSERT_TRUE( trainer.connect() ) << trainer.lastError();
    ASSERT_TRUE( trainer.eyeOn() ) << trainer.lastError();

    // the catch area's length as this server announces it (1.2 in version 19)
    const double l = player.withAgent( []( MinimalAgent & )
                                       { return dova::ServerParam::instance().catchableAreaL(); } );
    const Vector2D goalie( -45.0, 0.0 );
    // ball_dir is added to body to get the absolute direction. "behind on the right, close" gives
    // 30 - 120 = -90, so the ball sits 0.5 m away at (-45, -0.5).
    const struct {
        const char * what;
        double body;
        double ball_dir;  //!< relative to the body
        double ball_dist;
    } cases[] = {
        { "ahead", 0.0, 0.0, 0.8 * l },
        { "behind on the right, close", 30.0, -120.0, 0.5 },
        { "a little behind on the left", 0.0, 100.0, 0.9 * l },
        { "behind on the left", 0.0, 150.0, 1.0 },
        { "beside on the left, past the bound's reach", 0.0, 120.0, l },
    };

    // This single shared cycle makes the decision lambda catch in exactly one cycle per case.
    long catch_cycle = -1;  //!< the cycle the player catches in
    player.setDecision( [&]( MinimalAgent & a )
                        {
        if ( a.world().time().cycle() == catch_cycle ) a.doCatch(); } );

    std::map< long, GlobalState > truth;
    std::map< long, const char * > planned;
    for ( const auto & c : cases )
    {
        ASSERT_TRUE( trainer.waitThink() ) << trainer.lastError();
        // A catch the server accepts leaves play_on (the log check below looks for
        // goalie_catch_ball_l), so each case first restores play_on.
        ASSERT_TRUE( trainer.changeMode( "play_on" ) ) << trainer.lastError();
        trainer.done();
        // the ban of the last catch passes while he looks at the new scene
        for ( int i = 0; i < 6; ++i )
        {
            ASSERT_TRUE( trainer.waitThink() ) << trainer.lastError();
            const Vector2D ball = goalie + Vector2D::fromPolar( c.ball_dist, c.body + c.ball_dir );
            ASSERT_TRUE( trainer.movePlayer( "dova", 1, goalie.x, goalie.y, c.body ) ) << trainer.lastError();
            ASSERT_TRUE( trainer.moveBall( ball.x, ball.y ) ) << trainer.lastError();
            // Only the sixth placement schedules the catch, for the cycle after it, and records
            // the case under that cycle.
            if ( i == 5 )
            {
                const long at = trainer.latest().time + 1;
                player.withAgent( [&]( MinimalAgent & )
                                  { catch_cycle = at; } );
                planned[at] = c.what;
            }
            trainer.done();
        }
        // Three states are recorded after the placement. Only the one at the catch cycle is used,
        // as the model's starting scene.
        for ( int i = 0; i < 3; ++i )
        {
            ASSERT_TRUE( trainer.waitThink() ) << trainer.lastError();
            truth[trainer.latest().time] = trainer.latest();
            trainer.done();
        }
    }
    player.stop();
    server.stop();

    // sent holds the direction of each catch dova_1 sent. caught marks cycles in which a server
    // line (empty sender) announces goalie_catch_ball_l.
    std::map< long, double > sent;
    std::map< long, bool > caught;
    for ( const TextLogLine & l : read_text_log( server.textLogPath() ) )
    {
        double dir = 0.0;
        const std::size_t at = l.message.find( "(catch " );
        if ( l.sender == "dova_1" && at != std::string::npos
             && std::sscanf( l.message.c_str() + at, "(catch %lf)", &dir ) == 1 )
        {
            sent[l.cycle] = dir;
        }
        // The server's outcome is looked up under the very cycle the catch was sent in.
        if ( l.sender.empty() && l.message.find( "goalie_catch_ball_l" ) != std::string::npos )
        {
            caught[l.cycle] = true;
        }
    }

    int held = 0, missed = 0;
    for ( const auto & p : planned )
    {
        SCOPED_TRACE( p.second );
        const auto from = truth.find( p.first );
        const auto dir = sent.find( p.first );
        ASSERT_NE( from, truth.end() );
        ASSERT_NE( dir, sent.end() ) << "no catch sent at " << p.first << " in " << server.textLogPath();
        const GlobalPlayer * g = from->second.player( "dova", 1 );
        ASSERT_TRUE( g );
        Scene scene;
        scene.self_pos = Vector2D( g->x, g->y );
        scene.self_body = g->body;
        scene.ball_pos = Vector2D( from->second.ball.x, from->second.ball.y );
        const ServerModel model( scene, dova::PlayerTypeSet::instance().get( 0 ) );
        // Only whether the model gives any chance at all is compared, not the probability's size.
        const bool model_takes = model.catchProbability( dir->second ) > 0.0;
        std::cout << "[ measured ] catch " << dir->second << " of a ball at "
                  << ( scene.ball_pos - scene.self_pos ).rotatedBy( -scene.self_body ) << ": server "
                  << ( caught.count( p.first ) ? "caught" : "missed" ) << ", model " << model.catchProbability( dir->second )
                  << std::endl;
        // The server counts as having caught when its mode change is logged in that same cycle.
        EXPECT_EQ( model_takes, caught.count( p.first ) > 0 );
        ( model_takes ? held : missed ) += 1;
    }
    // both outcomes were put to the server
    EXPECT_GT( held, 0 );
    EXPECT_GT( missed, 0 );
}

}  // namespace
}  // namespace dova_test
