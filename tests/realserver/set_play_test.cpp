// Our set plays on the real server: the trainer stops the ball, our player takes the kick before the referee would drop it.
#include "realserver_util.h"
#include "support/real_player.h"
#include "support/team_strategy.h"

#include "bhv_set_play.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/kick_table.h>
#include <dova/common/game_mode.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_command.h>

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace dova_test {
namespace {

using dova::Vector2D;

//! one decision of our player at a dead ball
struct SetPlayDecision {
    dova::GameMode::Type mode = dova::GameMode::PlayOn;
    bool kicked = false;  //!< the set-play behaviour sent a kick
};

//! where the trainer puts our idle teammates (numbers 2 and 3) in a case
struct IdleMates {
    Vector2D second;
    Vector2D third;
};

/*!
  One game on a real server in synch mode with the referee: one player of
  ours (number 1, in this process) that runs the dispatcher in every
  dead-ball cycle, as in the team, two idle teammates (test player
  programs, numbers 2 and 3) and the trainer. Our player is the one nearest
  the ball, so it takes every set play of ours; it knows teammates to play
  to, so it need not wait for the drop time.

  Every case gets a game of its own: a player that the trainer carried
  across the pitch keeps looking for itself near where it was.
 */
class SetPlayGame {
public:
    // cycles the trainer holds the scene after the mode change: time for
    // the player to look around before it walks up
    static constexpr int HOLD_CYCLES = 10;
    // cycles of play in the case's scene before the ball goes out
    static constexpr int SETTLE_CYCLES = 5;

    std::unique_ptr< RcssServer > server;
    std::unique_ptr< RealPlayer > player;
    std::unique_ptr< TrainerClient > trainer;
    std::map< long, SetPlayDecision > decisions;

    ~SetPlayGame()
    {
        if ( player ) player->stop();
        if ( server ) server->stop();
    }

    //! false with a message when any part fails to come up
    ::testing::AssertionResult start()
    {
        server = std::make_unique< RcssServer >( std::vector< std::string >{
            "server::synch_mode=true", "server::synch_micro_sleep=200", "server::coach_w_referee=true" } );
        if ( ! server->start() ) return ::testing::AssertionFailure() << server->error();
        player = std::make_unique< RealPlayer >( server->port(),
                                                 std::vector< std::string >{ "--team_name", "dova", "--version", "14" } );
        if ( ! player->start() ) return ::testing::AssertionFailure() << player->error();
        player->withAgent( []( MinimalAgent & )
                           { dova::KickTable::instance().createTables(); } );
        trainer = std::make_unique< TrainerClient >( server->coachPort() );
        if ( ! trainer->connect() ) return ::testing::AssertionFailure() << trainer->lastError();
        // numbers 2 and 3, once our player has number 1
        for ( int unum = 2; unum <= 3; ++unum )
        {
            const std::string name = "mate" + std::to_string( unum );
            if ( server->startClient( test_player_command( *server, "dova", 14, false ), name ) <= 0 )
            {
                return ::testing::AssertionFailure() << server->error();
            }
            if ( ! wait_for_players( *trainer, unum ) ) return ::testing::AssertionFailure() << name << " did not come";
        }
        if ( ! trainer->eyeOn() ) return ::testing::AssertionFailure() << trainer->lastError();

        player->setDecision( [this]( MinimalAgent & a )
                             {
              const dova::WorldModel & wm = a.world();
              SetPlayDecision d;
              d.mode = wm.gameMode().type();
              if ( d.mode != dova::GameMode::PlayOn
                   && d.mode != dova::GameMode::BeforeKickOff
                   && ! wm.gameMode().isPenaltyKickMode() )
              {
                  Strategy::instance().updateForCycle( wm );
                  // as in the team's decision, a lost ball is searched first
                  if ( wm.ball().posCount() > 5 || wm.ball().seenPosCount() > 15 )
                  {
                      dova::Bhv_NeckBodyToBall( 5.0 ).execute( &a );
                  }
                  else
                  {
                      Bhv_SetPlay().execute( &a );
                  }
                  const dova::PlayerBodyCommand * body = a.effector().bodyCommand();
                  d.kicked = ( body && body->type() == dova::PlayerBodyCommand::KICK );
              }
              decisions[wm.time().cycle()] = d; } );
        return ::testing::AssertionSuccess();
    }

    //! puts our three players and the ball where the case wants them
    void place( const Vector2D & self,
                const double body,
                const Vector2D & ball,
                const IdleMates & idle )
    {
        EXPECT_TRUE( trainer->movePlayer( "dova", 1, self.x, self.y, body ) ) << trainer->lastError();
        EXPECT_TRUE( trainer->movePlayer( "dova", 2, idle.second.x, idle.second.y, 0.0 ) ) << trainer->lastError();
        EXPECT_TRUE( trainer->movePlayer( "dova", 3, idle.third.x, idle.third.y, 0.0 ) ) << trainer->lastError();
        EXPECT_TRUE( trainer->moveBall( ball.x, ball.y ) ) << trainer->lastError();
    }

    /*!
      Places everybody before the kick-off, plays on in place for
      SETTLE_CYCLES, gives the play mode, holds
      players and ball in place for HOLD_CYCLES while our player runs the
      set play, then steps until the ball has been played or the drop time
      (and a margin) is over. Returns the cycle of the mode change.
     */
    long setPlay( const std::string & mode,
                  const Vector2D & self,
                  const double body,
                  const Vector2D & ball,
                  const IdleMates & idle,
                  std::map< long, Vector2D > & ball_track )
    {
        for ( int i = 0; i < 3; ++i )
        {
            EXPECT_TRUE( trainer->waitThink() ) << trainer->lastError();
            place( self, body, ball, idle );
            trainer->done();
        }
        // As in a game, the ball goes out while our player watches it: a few
        // cycles of play in place let it find itself and the ball there.
        // (The clock stands still before the kick-off, and the player's
        // self-position follows a jump over a few cycles only.)
        EXPECT_TRUE( trainer->waitThink() ) << trainer->lastError();
        EXPECT_TRUE( trainer->changeMode( "play_on" ) ) << trainer->lastError();
        trainer->done();
        for ( int i = 0; i < SETTLE_CYCLES; ++i )
        {
            EXPECT_TRUE( trainer->waitThink() ) << trainer->lastError();
            place( self, body, ball, idle );
            trainer->done();
        }
        EXPECT_TRUE( trainer->waitThink() ) << trainer->lastError();
        EXPECT_TRUE( trainer->changeMode( mode ) ) << trainer->lastError();
        const long start = trainer->latest().time;
        trainer->done();

        for ( int i = 0; i < HOLD_CYCLES; ++i )
        {
            EXPECT_TRUE( trainer->waitThink() ) << trainer->lastError();
            place( self, body, ball, idle );
            trainer->done();
        }
        // a kick counts from here on; the drop time counts from the mode change
        player->withAgent( [this]( MinimalAgent & )
                           { decisions.clear(); } );

        const int drop = dova::ServerParam::instance().dropBallTime();
        for ( int i = HOLD_CYCLES; i < drop + 10; ++i )
        {
            EXPECT_TRUE( trainer->waitThink() ) << trainer->lastError();
            const GlobalState & s = trainer->latest();
            ball_track[s.time] = Vector2D( s.ball.x, s.ball.y );
            trainer->done();
            if ( s.ball.x != ball.x || s.ball.y != ball.y )
            {
                // a few cycles more to see it roll
                if ( ball_track.size() > 3 && Vector2D( s.ball.x, s.ball.y ).dist( ball ) > 2.0 ) break;
            }
        }
        return start;
    }

    //! the first cycle our player kicked in a dead-ball mode; -1 for none
    long firstKick()
    {
        return player->withAgent( [this]( MinimalAgent & )
                                  {
              for ( const auto & d : decisions )
              {
                  if ( d.second.kicked ) return d.first;
              }
              return -1L; } );
    }
};

TEST( SetPlayTest, OurSetPlaysAreTakenBeforeTheBallIsDropped )
{
    DOVA_REQUIRE_RCSS_SERVER();
    ASSERT_TRUE( use_team_formations() );
    // our player 3 to 5 m from the ball and watching it, as when the ball
    // went out; the idle teammates 20 m or more from it
    const struct {
        const char * mode;
        Vector2D self;
        Vector2D ball;
        IdleMates idle;
    } cases[] = {
        { "kick_off_l", Vector2D( -3.0, 1.0 ), Vector2D( 0.0, 0.0 ), { Vector2D( -15.0, -15.0 ), Vector2D( -15.0, 15.0 ) } },
        { "kick_in_l", Vector2D( -23.0, 30.0 ), Vector2D( -20.0, 34.0 ), { Vector2D( -30.0, 10.0 ), Vector2D( -10.0, 10.0 ) } },
        { "goal_kick_l", Vector2D( -50.0, 2.0 ), Vector2D( -47.0, 5.0 ), { Vector2D( -30.0, -15.0 ), Vector2D( -30.0, 20.0 ) } },
        { "corner_kick_l", Vector2D( 48.0, -30.0 ), Vector2D( 51.5, -33.0 ), { Vector2D( 30.0, -10.0 ), Vector2D( 30.0, 10.0 ) } },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.mode );
        SetPlayGame game;
        ASSERT_TRUE( game.start() );
        std::map< long, Vector2D > track;
        const double body = ( c.ball - c.self ).angle().degree();
        const long start = game.setPlay( c.mode, c.self, body, c.ball, c.idle, track );
        // the server's, as our player received it
        const int drop = dova::ServerParam::instance().dropBallTime();
        const long kick = game.firstKick();
        ASSERT_GE( kick, 0 ) << "our player never kicked";
        std::cout << "[ measured ] " << c.mode << ": kicked " << ( kick - start )
                  << " cycles after the mode change (drop time " << drop << ")" << std::endl;
        EXPECT_LT( kick - start, drop );

        // the server moved the ball: our kick, not the referee's drop
        ASSERT_FALSE( track.empty() );
        EXPECT_GE( track.rbegin()->first, kick );
        EXPECT_GT( track.rbegin()->second.dist( c.ball ), 0.5 );
    }
}

}  // namespace
}  // namespace dova_test
