// Backward dashes on the real server, which takes no negative dash power: a
// dash meant to move the player backward goes out as a forward one in the
// opposite direction, so it moves him and is never a "(dash 0)".

#include "realserver_util.h"
#include "support/rcss_text_log.h"
#include "support/real_player.h"

#include <bhv_goalie_basic_move.h>
#include <dova/action/body_stop_dash.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <vector>

namespace dova_test {
namespace {

using dova::Vector2D;

// cycles to see the placed scene before acting: the neck finds the ball at
// the side of a sideways goalie within them
constexpr int HOLD_CYCLES = 8;

/*!
  A real server with its own parameters in synch mode without referee, one
  player of ours and the trainer. place() puts him and the ball in place;
  run() lets act() decide for a number of cycles and keeps the server's
  view of each cycle.
 */
class BackwardDashTest
    : public ::testing::Test {
protected:
    using Act = std::function< void( MinimalAgent & ) >;

    std::unique_ptr< RcssServer > server;
    std::unique_ptr< RealPlayer > player;
    std::unique_ptr< TrainerClient > trainer;
    std::atomic< long > act_from{ std::numeric_limits< long >::max() };
    Act act;  //!< set under the agent's lock (setAct)
    std::map< long, GlobalState > truth;

    void start( const bool goalie )
    {
        std::vector< std::string > args = { "--team_name", "dova", "--version", "14" };
        if ( goalie ) args.push_back( "--goalie" );
        ASSERT_NO_FATAL_FAILURE( start_one_player( { "server::synch_mode=true", "server::synch_micro_sleep=200", "server::coach=true" },
                                                   args, server, player, trainer ) );
        player->setDecision( [this]( MinimalAgent & a )
                             {
            if ( a.world().time().cycle() >= act_from && act )
            {
                act( a );
                return;
            }
            a.setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) ); } );
        ASSERT_TRUE( trainer->changeMode( "play_on" ) ) << trainer->lastError();

        // the case this test is about: the server's own parameters, which
        // take no negative dash power but a dash in any whole direction
        const std::vector< double > dash = player->withAgent(
            []( MinimalAgent & )
            {
                const dova::ServerParam & SP = dova::ServerParam::instance();
                return std::vector< double >{ SP.minDashPower(), SP.minDashAngle(), SP.maxDashAngle(),
                                              SP.dashAngleStep(), SP.backDashRate() };
            } );
        ASSERT_EQ( dash, ( std::vector< double >{ 0.0, -180.0, 180.0, 1.0, 0.7 } ) );
    }

    //! the next act(), which runs from the cycle the next place() gives
    void setAct( Act a )
    {
        player->withAgent( [&]( MinimalAgent & )
                           {
            act_from = std::numeric_limits< long >::max();
            act = std::move( a ); } );
    }

    //! drops act() when the locals it reads go, also on an early return
    struct ActGuard {
        BackwardDashTest * test;
        ~ActGuard()
        {
            if ( test->player && test->player->running() ) test->setAct( nullptr );
        }
    };

    void TearDown() override
    {
        if ( player ) player->stop();
        if ( server ) server->stop();
    }

    //! places the player and the ball, still, for a few cycles; the first cycle act() runs in
    long place( const Vector2D & self,
                const double body,
                const Vector2D & ball )
    {
        act_from = std::numeric_limits< long >::max();
        long from = -1;
        for ( int i = 0; i <= HOLD_CYCLES; ++i )
        {
            EXPECT_TRUE( trainer->waitThink() ) << trainer->lastError();
            if ( i < HOLD_CYCLES )
            {
                EXPECT_TRUE( trainer->movePlayer( "dova", 1, self.x, self.y, body ) ) << trainer->lastError();
                EXPECT_TRUE( trainer->moveBall( ball.x, ball.y ) ) << trainer->lastError();
            }
            else
            {
                // the player may decide in this cycle before or after the
                // last move reached him: he acts from the next one
                from = trainer->latest().time + 1;
                act_from = from;
            }
            trainer->done();
        }
        truth.clear();
        return from;
    }

    void run( const int n )
    {
        run_cycles( *trainer, n, truth );
    }

    const GlobalPlayer * self( const long cycle ) const
    {
        const auto it = truth.find( cycle );
        return it == truth.end() ? nullptr : it->second.player( "dova", 1 );
    }

    //! stops the player and the server, so that the text log is whole
    void stopAll()
    {
        player->stop();
        server->stop();
    }

    struct Dash {
        double power;
        double dir;
    };

    //! the dashes our player sent in the cycles [from, to], from the server's text log (stopAll first)
    std::vector< Dash > sentDashes( const long from,
                                    const long to ) const
    {
        std::vector< Dash > dashes;
        for ( const TextLogLine & l : read_text_log( server->textLogPath() ) )
        {
            if ( l.sender != "dova_1" || l.cycle < from || l.cycle > to ) continue;
            for ( std::size_t pos = l.message.find( "(dash " ); pos != std::string::npos;
                  pos = l.message.find( "(dash ", pos + 1 ) )
            {
                char * end = nullptr;
                const double power = std::strtod( l.message.c_str() + pos + 6, &end );
                const double dir = std::strtod( end, nullptr );
                dashes.push_back( Dash{ power, dir } );
            }
        }
        return dashes;
    }

    static int countIf( const std::vector< Dash > & dashes,
                        const std::function< bool( const Dash & ) > & pred )
    {
        return static_cast< int >( std::count_if( dashes.begin(), dashes.end(), pred ) );
    }
};

struct LateralCase {
    double y;  //!< the goalie's start on the line x = -49.8
    double body;  //!< sideways
};

TEST_F( BackwardDashTest, GoalieReachesAPointBehindHisBackBySidewaysDashes )
{
    DOVA_REQUIRE_RCSS_SERVER();
    start( true );
    // The team's goalie dashes along his sideways body to a move point in
    // front of the goal; here the point lies 4 m behind his back. The ball
    // is near, in his sight, so the behaviour's threshold is its least, 0.5 m.
    const double thr = 0.5;
    const LateralCase cases[] = { { 2.0, 90.0 }, { -2.0, -90.0 } };
    std::vector< std::pair< long, long > > runs;  // the cycles of each case
    for ( const LateralCase & c : cases )
    {
        SCOPED_TRACE( "body " + std::to_string( c.body ) );
        const Vector2D target( -49.8, -c.y );
        int lateral_dashes = 0;
        double ball_dist = -1.0;  //!< the ball's distance in the first decision
        const ActGuard guard{ this };
        const Act lateral_move = [&]( MinimalAgent & a )
        {
            // it acts only while the point is farther than its threshold;
            // then the goalie stays, as the whole behaviour does
            if ( ball_dist < 0.0 ) ball_dist = a.world().ball().distFromSelf();
            if ( Bhv_GoalieBasicMove::doLateralDash( &a, target ) )
            {
                ++lateral_dashes;
                return;
            }
            a.doTurn( 0.0 );
        };
        setAct( lateral_move );
        const long from = place( Vector2D( -49.8, c.y ), c.body, Vector2D( -44.5, 0.5 * c.y ) );
        run( 20 );
        ASSERT_FALSE( HasFatalFailure() );
        const int lateral = player->withAgent( [&]( MinimalAgent & )
                                               { return lateral_dashes; } );
        const double seen_ball_dist = player->withAgent( [&]( MinimalAgent & )
                                                         { return ball_dist; } );

        long reached = -1;
        double last_gap = 100.0;
        for ( const auto & t : truth )
        {
            const GlobalPlayer * p = t.second.player( "dova", 1 );
            if ( ! p ) continue;
            last_gap = std::fabs( p->y - target.y );
            std::cout << "[ trace ] " << t.first << " goalie (" << p->x << ", " << p->y << ") body " << p->body
                      << " vel (" << p->vx << ", " << p->vy << ") gap " << last_gap << std::endl;
            if ( reached < 0 && last_gap < thr ) reached = t.first;
        }
        runs.emplace_back( from, truth.rbegin()->first );
        std::cout << "[ measured ] body " << c.body << ": within " << thr << " m of the point after "
                  << ( reached < 0 ? -1 : reached - from ) << " cycles, gap at the end " << last_gap << " m, "
                  << lateral << " lateral decisions" << std::endl;

        const GlobalPlayer * end = self( truth.rbegin()->first );
        ASSERT_NE( end, nullptr );
        // the threshold is the least, 0.5 m, only for a ball he knows within
        // 6.25 m (5.4 m at the start, 6.1 m at the point)
        ASSERT_GT( seen_ball_dist, 4.5 );
        ASSERT_LT( seen_ball_dist, 6.25 );
        EXPECT_GE( reached, from ) << "never within " << thr << " m of the point behind his back";
        // 6 cycles in every run seen; a full backward dash moves him 0.7 m
        EXPECT_LE( reached - from, 8 );
        // he stops dashing inside the threshold and drifts on by what his
        // speed leaves (up to 0.44 m from the point seen)
        EXPECT_LT( last_gap, thr + 0.25 );
        EXPECT_NEAR( end->x, -49.8, 0.5 ) << "he left the line";
        EXPECT_GT( lateral, 0 );
    }

    stopAll();
    for ( std::size_t i = 0; i < runs.size(); ++i )
    {
        SCOPED_TRACE( "body " + std::to_string( cases[i].body ) );
        const auto dashes = sentDashes( runs[i].first, runs[i].second );
        const int zero = countIf( dashes, []( const Dash & d )
                                  { return d.power == 0.0; } );
        const int back = countIf( dashes, []( const Dash & d )
                                  { return d.power > 0.0 && std::fabs( d.dir ) == 180.0; } );
        std::cout << "[ measured ] body " << cases[i].body << ": " << dashes.size() << " dashes sent, " << back
                  << " of them (dash P 180), " << zero << " of power 0" << std::endl;
        EXPECT_FALSE( dashes.empty() );
        EXPECT_EQ( zero, 0 ) << "a dash of power 0 while he meant to move";
    }
}

TEST_F( BackwardDashTest, StopDashStopsARunningPlayer )
{
    DOVA_REQUIRE_RCSS_SERVER();
    start( false );
    constexpr int RUN = 8;
    constexpr int STOPS = 2;
    long stop_from = std::numeric_limits< long >::max();
    std::vector< bool > stopped;
    const ActGuard guard{ this };
    const Act run_and_stop = [&]( MinimalAgent & a )
    {
        if ( a.world().time().cycle() < stop_from )
        {
            a.doDash( 100.0 );
            return;
        }
        if ( static_cast< int >( stopped.size() ) < STOPS )
        {
            stopped.push_back( dova::Body_StopDash( true ).execute( &a ) );
            if ( stopped.back() ) return;
        }
        a.doTurn( 0.0 );
    };
    setAct( run_and_stop );
    const long from = place( Vector2D( -10.0, 0.0 ), 0.0, Vector2D( 30.0, 30.0 ) );
    player->withAgent( [&]( MinimalAgent & )
                       { stop_from = from + RUN; } );
    run( RUN + STOPS + 2 );
    ASSERT_FALSE( HasFatalFailure() );
    const auto decided = player->withAgent( [&]( MinimalAgent & )
                                            { return stopped; } );

    for ( const auto & t : truth )
    {
        const GlobalPlayer * p = t.second.player( "dova", 1 );
        if ( p )
        {
            std::cout << "[ trace ] " << t.first << " player (" << p->x << ", " << p->y << ") vel (" << p->vx
                      << ", " << p->vy << ")" << std::endl;
        }
    }
    // the way covered in the cycle that ends at t; the velocity the trainer
    // sees has already lost the decay, the way has not
    const auto step = [this]( const long t )
    {
        const GlobalPlayer * a = self( t - 1 );
        const GlobalPlayer * b = self( t );
        return a && b ? std::hypot( b->x - a->x, b->y - a->y ) : -1.0;
    };
    const double running = step( stop_from );
    const double first = step( stop_from + 1 );
    const double second = step( stop_from + 2 );
    stopAll();
    const auto dashes = sentDashes( stop_from, stop_from + STOPS - 1 );
    const int zero = countIf( dashes, []( const Dash & d )
                              { return d.power == 0.0; } );
    std::cout << "[ measured ] " << running << " m/cycle when told to stop, " << first << " in the cycle of the "
              << "first stop dash, " << second << " in the next; " << dashes.size() << " stop dashes sent, " << zero
              << " of power 0" << std::endl;

    ASSERT_FALSE( decided.empty() );
    EXPECT_TRUE( decided.front() ) << "no stop dash at full speed";
    EXPECT_GT( running, 0.8 ) << "he was not running";
    // a dash of power 0 would leave him the decay of his run, 0.4 m; seen
    // over ten runs: up to 0.033 m and 0.005 m
    EXPECT_GE( first, 0.0 );
    EXPECT_LT( first, 0.1 );
    EXPECT_GE( second, 0.0 );
    EXPECT_LT( second, 0.05 );
    EXPECT_FALSE( dashes.empty() );
    EXPECT_EQ( zero, 0 ) << "a dash of power 0 while stopping";
}

}  // namespace
}  // namespace dova_test
