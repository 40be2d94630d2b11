// The self's body direction while the server moves the player: the referee
// clearing the ball's circle at a free kick, and the goalie moving after a
// catch. The server keeps the body angle in both, so the estimate must too.

#include "realserver_util.h"
#include "support/real_player.h"

#include <dova/action/body_goalie_intercept.h>
#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <map>

namespace dova_test {
namespace {

using dova::Vector2D;

struct SelfEstimate {
    Vector2D pos;
    double body = 0.0;
    int face_count = 1000;
    bool seen = false;  //!< a see of this cycle
};

class ServerMoveTest
    : public ::testing::Test {
protected:
    std::unique_ptr< RcssServer > server;
    std::unique_ptr< RealPlayer > player;
    std::unique_ptr< TrainerClient > trainer;
    std::map< long, SelfEstimate > estimates;
    std::map< long, GlobalState > truth;
    std::function< void( MinimalAgent & ) > act;
    std::atomic< long > quiet_cycle{ -1 };  //!< a cycle the player does not act in

    void start( const bool goalie )
    {
        std::vector< std::string > args = { "--team_name", "dova", "--version", "14" };
        if ( goalie ) args.push_back( "--goalie" );
        ASSERT_NO_FATAL_FAILURE( start_one_player( { "server::synch_mode=true", "server::synch_micro_sleep=200", "server::coach_w_referee=true" },
                                                   args, server, player, trainer ) );
        player->setDecision( [this]( MinimalAgent & a )
                             {
            const dova::WorldModel & wm = a.world();
            SelfEstimate e;
            e.pos = wm.self().pos();
            e.body = wm.self().body().degree();
            e.face_count = wm.self().faceCount();
            e.seen = ( wm.seeTime() == wm.time() );
            estimates[wm.time().cycle()] = e;
            if ( act && wm.time().cycle() != quiet_cycle ) act( a ); } );
    }

    void TearDown() override
    {
        if ( player ) player->stop();
        if ( server ) server->stop();
    }

    void run( const int n )
    {
        run_cycles( *trainer, n, truth );
    }

    /*!
      the largest body error and where, beyond what the turns since the
      player last saw his face may add; also prints every cycle. The server
      spoils each turn of 40 degrees by up to player_rand of it, and while
      the player looks for the see timing his sees give no face.
     */
    double largestBodyError( const long from )
    {
        const double turn_noise = dova::ServerParam::instance().playerRand() * 40.0;
        const auto all = player->withAgent( [this]( MinimalAgent & )
                                            { return estimates; } );
        double worst = 0.0;
        for ( const auto & t : truth )
        {
            if ( t.first < from ) continue;
            const auto e = all.find( t.first );
            const GlobalPlayer * p = t.second.player( "dova", 1 );
            if ( e == all.end() || ! p ) continue;
            const double err = angle_diff( e->second.body, p->body );
            std::cout << "[ trace ] " << t.first << " true (" << p->x << ", " << p->y << ") " << p->body
                      << " est (" << e->second.pos.x << ", " << e->second.pos.y << ") " << e->second.body
                      << " seen " << e->second.seen << " face_count " << e->second.face_count << " err " << err
                      << std::endl;
            worst = std::max( worst, err - turn_noise * e->second.face_count );
        }
        return worst;
    }
};

TEST_F( ServerMoveTest, RefereeClearingTheCircleKeepsTheBody )
{
    DOVA_REQUIRE_RCSS_SERVER();
    start( false );
    ASSERT_TRUE( trainer->changeMode( "play_on" ) ) << trainer->lastError();
    // the player turns all the time, so that a wrong speed shows in the turn
    act = []( MinimalAgent & a )
    { a.doTurn( 40.0 ); };
    // The trainer changes the mode in the middle of a cycle. A turn of that
    // cycle was decided before; the server turns him as one standing still
    // if it reads the turn after the referee's move, as one still moving if
    // before. No player can tell which, so he does not turn in that cycle.
    for ( int i = 0; i < 4; ++i )
    {
        ASSERT_TRUE( trainer->waitThink() );
        ASSERT_TRUE( trainer->movePlayer( "dova", 1, 10.0, 0.0, 30.0, 0.6, 0.2 ) ) << trainer->lastError();
        ASSERT_TRUE( trainer->moveBall( 12.0, 1.0 ) ) << trainer->lastError();
        if ( i == 3 ) quiet_cycle = trainer->latest().time + 1;
        trainer->done();
    }
    ASSERT_TRUE( trainer->waitThink() );
    const long from = trainer->latest().time;
    ASSERT_EQ( quiet_cycle, from );
    ASSERT_TRUE( trainer->changeMode( "free_kick_r" ) ) << trainer->lastError();
    trainer->done();
    run( 12 );
    const double worst = largestBodyError( from + 1 );
    std::cout << "[ measured ] body error after the referee's move: largest " << worst << " deg" << std::endl;
    EXPECT_LT( worst, 6.0 );
}

TEST_F( ServerMoveTest, GoalieMovingAfterACatchKeepsTheBody )
{
    DOVA_REQUIRE_RCSS_SERVER();
    start( true );
    ASSERT_TRUE( trainer->changeMode( "play_on" ) ) << trainer->lastError();
    long caught = -1;
    long moved = -1;
    act = [&caught, &moved]( MinimalAgent & a )
    {
        const dova::WorldModel & wm = a.world();
        const long now = wm.time().cycle();
        if ( caught < 0 && wm.self().catchProbability() > 0.0 && wm.gameMode().type() == dova::GameMode::PlayOn )
        {
            caught = now;
            a.doCatch();
            return;
        }
        if ( caught >= 0 && moved < 0 && wm.gameMode().type() != dova::GameMode::PlayOn && now > caught + 1 )
        {
            moved = now;
            a.doMove( -45.0, 10.0 );
            return;
        }
        if ( caught < 0 )
        {
            dova::Body_Goalie_Intercept( false ).execute( &a );
            return;
        }
        a.doTurn( 40.0 );
    };
    for ( int i = 0; i < 4; ++i )
    {
        ASSERT_TRUE( trainer->waitThink() );
        ASSERT_TRUE( trainer->movePlayer( "dova", 1, -48.0, 0.0, 0.0 ) ) << trainer->lastError();
        ASSERT_TRUE( trainer->moveBall( -46.0, 0.5 ) ) << trainer->lastError();
        trainer->done();
    }
    const long from = trainer->latest().time;
    run( 20 );
    std::cout << "[ measured ] caught " << caught << " moved " << moved << std::endl;
    ASSERT_GE( moved, 0 ) << "no move after the catch";
    const double worst = largestBodyError( from + 1 );
    std::cout << "[ measured ] body error after the goalie's move: largest " << worst << " deg" << std::endl;
    EXPECT_LT( worst, 6.0 );
}

}  // namespace
}  // namespace dova_test
