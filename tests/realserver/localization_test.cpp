// The self and the ball in the world model against the server's truth,
// with the server's noise on, while the player runs and is moved about.

#include "realserver_util.h"
#include "support/real_player.h"

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_scan_field.h>
#include <dova/action/body_go_to_point2009.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>
#include <vector>

namespace dova_test {
namespace {

using dova::Vector2D;

struct Estimate {
    bool self_valid = false;
    long self_seen_at = -1;
    Vector2D self_pos;
    double self_body = 0.0;
    bool ball_valid = false;
    int ball_pos_count = 1000;
    Vector2D ball_pos;
};

struct Errors {
    std::vector< double > values;

    void report( const std::string & what ) const
    {
        std::cout << "[ measured ] " << what << ": n=" << values.size()
                  << " median=" << quantile( values, 0.5 )
                  << " p95=" << quantile( values, 0.95 ) << " max=" << quantile( values, 1.0 ) << std::endl;
    }
};

TEST( LocalizationTest, SelfAndBallAgreeWithTheServerInPlay )
{
    DOVA_REQUIRE_RCSS_SERVER();
    RcssServer server( { "server::synch_mode=true",
                         "server::synch_micro_sleep=200",
                         "server::coach=true" } );
    ASSERT_TRUE( server.start() ) << server.error();

    RealPlayer player( server.port(), { "--team_name", "dova", "--version", "14" } );
    ASSERT_TRUE( player.start() ) << player.error();
    TrainerClient trainer( server.coachPort() );
    ASSERT_TRUE( trainer.connect() ) << trainer.lastError();
    ASSERT_TRUE( trainer.eyeOn() ) << trainer.lastError();

    std::map< long, Estimate > estimates;
    Vector2D target( 10.0, 10.0 );
    player.setDecision( [&]( MinimalAgent & a )
                        {
        const dova::WorldModel & wm = a.world();
        Estimate e;
        e.self_valid = wm.self().posValid();
        e.self_seen_at = wm.time().cycle() - wm.self().seenPosCount();
        e.self_pos = wm.self().pos();
        e.self_body = wm.self().body().degree();
        e.ball_valid = wm.ball().posValid();
        e.ball_pos_count = wm.ball().posCount();
        e.ball_pos = wm.ball().pos();
        estimates[wm.time().cycle()] = e;

        a.setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
        if ( ! wm.self().posValid() )
        {
            dova::Bhv_ScanField().execute( &a );
        }
        else if ( ! dova::Body_GoToPoint2009( target, 1.0, 100.0 ).execute( &a ) )
        {
            dova::Body_TurnToBall( 1 ).execute( &a );
        } } );

    ASSERT_TRUE( trainer.changeMode( "play_on" ) ) << trainer.lastError();

    // every 40 cycles the trainer puts the player and the ball somewhere
    // else and the player runs to a new point
    std::mt19937 rng( 23 );
    std::uniform_real_distribution< double > xs( -45.0, 45.0 ), ys( -28.0, 28.0 ), dirs( -180.0, 180.0 ),
        vs( -1.5, 1.5 );
    std::map< long, GlobalState > truth;
    std::vector< long > moves;
    constexpr long CYCLES = 400;
    while ( trainer.latest().time < CYCLES )
    {
        ASSERT_TRUE( trainer.waitThink() ) << trainer.lastError();
        const GlobalState & now = trainer.latest();
        truth[now.time] = now;
        if ( now.time % 40 == 5 )
        {
            const double px = xs( rng ), py = ys( rng );
            ASSERT_TRUE( trainer.movePlayer( "dova", 1, px, py, dirs( rng ) ) ) << trainer.lastError();
            ASSERT_TRUE( trainer.moveBall( px + 8.0 * std::cos( dirs( rng ) ), py + 5.0, vs( rng ), vs( rng ) ) )
                << trainer.lastError();
            const Vector2D next( xs( rng ), ys( rng ) );
            player.withAgent( [&]( MinimalAgent & )
                              { target = next; } );
            moves.push_back( now.time );
        }
        ASSERT_TRUE( trainer.done() );
    }
    trainer.eyeOff();
    player.stop();

    //! the last move that took effect by this cycle, -1 for none
    const auto move_before = [&]( const long cycle )
    {
        long m = -1;
        for ( const long c : moves )
        {
            if ( c < cycle ) m = c;
        }
        return m;
    };

    // the first cycles after a move, from his first sighting of himself on
    constexpr long JUST_AFTER_MOVE = 3;
    Errors self_pos, self_after_move, self_face, ball_seen, ball_all;
    long self_missing = 0;
    long unseen_after_move = 0;
    for ( const auto & t : truth )
    {
        const auto e = estimates.find( t.first );
        const GlobalPlayer * p = t.second.player( "dova", 1 );
        if ( e == estimates.end() || ! p ) continue;
        if ( ! e->second.self_valid )
        {
            ++self_missing;
            continue;
        }
        // until he sees after a move he cannot know of it
        const long move = move_before( t.first );
        if ( move >= 0 && e->second.self_seen_at <= move )
        {
            ++unseen_after_move;
            continue;
        }
        const double self_err = e->second.self_pos.dist( Vector2D( p->x, p->y ) );
        self_pos.values.push_back( self_err );
        if ( move >= 0 && t.first - move <= JUST_AFTER_MOVE ) self_after_move.values.push_back( self_err );
        self_face.values.push_back( angle_diff( e->second.self_body, p->body ) );
        if ( e->second.ball_valid )
        {
            const double d = e->second.ball_pos.dist( Vector2D( t.second.ball.x, t.second.ball.y ) );
            // a ball last seen before the move keeps the place it had then
            // while it stays out of his view
            const long seen_at = t.first - e->second.ball_pos_count;
            if ( move < 0 || seen_at > move ) ball_all.values.push_back( d );
            if ( e->second.ball_pos_count == 0 ) ball_seen.values.push_back( d );
        }
    }
    self_pos.report( "self position error (m)" );
    self_after_move.report( "self position error in the first cycles after a move, once seen (m)" );
    self_face.report( "self body direction error (deg)" );
    ball_seen.report( "ball position error, seen this cycle (m)" );
    ball_all.report( "ball position error, any valid estimate (m)" );
    std::cout << "[ measured ] cycles without a valid self position: " << self_missing << std::endl;
    std::cout << "[ measured ] cycles after a move before he saw himself: " << unseen_after_move << std::endl;

    ASSERT_GT( self_pos.values.size(), 250u );
    ASSERT_GT( ball_seen.values.size(), 30u );
    EXPECT_LT( quantile( self_pos.values, 0.5 ), 0.5 );
    EXPECT_LT( quantile( self_pos.values, 0.95 ), 1.5 );
    // right from the first sighting after a move, as in ordinary play
    ASSERT_GT( self_after_move.values.size(), 15u );
    EXPECT_LT( quantile( self_after_move.values, 0.5 ), 0.5 );
    EXPECT_LT( quantile( self_after_move.values, 0.95 ), 1.5 );
    EXPECT_LT( quantile( self_face.values, 0.5 ), 2.0 );
    EXPECT_LT( quantile( self_face.values, 0.95 ), 6.0 );
    EXPECT_LT( quantile( ball_seen.values, 0.5 ), 1.0 );
    EXPECT_LT( quantile( ball_seen.values, 0.95 ), 3.0 );
    EXPECT_LT( quantile( ball_all.values, 0.95 ), 5.0 );
    EXPECT_LT( self_missing, 20 );
}

}  // namespace
}  // namespace dova_test
