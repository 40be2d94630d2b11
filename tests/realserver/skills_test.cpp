// The basic skills against the real server's physics: each situation is set
// up by the trainer, the skill runs from the player's own world model, and
// what happened is read from the server's view of the field.

#include "realserver_util.h"
#include "support/rcss_text_log.h"
#include "support/real_player.h"

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_scan_field.h>
#include <dova/action/body_dribble2008.h>
#include <dova/action/body_go_to_point2009.h>
#include <dova/action/body_goalie_intercept.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/kick_table.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <map>

namespace dova_test {
namespace {

using dova::Vector2D;

constexpr int HOLD_CYCLES = 3;  //!< cycles to see the scene before the skill runs

//! one decision: the player's world and what the skill said
struct Decision {
    long cycle = 0;
    bool ran = false;  //!< the skill was executed
    bool result = false;  //!< what it returned
    Vector2D self_pos;
    Vector2D ball_pos;
    int ball_vel_count = 1000;
    Vector2D ball_vel;
    double face = 0.0;
    int ball_pos_count = 1000;
    bool see = false;
    int view_width = 0;
    int self_reach = -1;  //!< the intercept table's cycles to the ball
    bool kickable = false;
};

/*!
  A real server in synch mode without referee, one player of ours and the
  trainer. setUp() places the scene; run() lets the skill act for a number
  of cycles and keeps the server's view of each cycle.
 */
class SkillTest
    : public ::testing::Test {
protected:
    using Skill = std::function< bool( MinimalAgent & ) >;

    std::unique_ptr< RcssServer > server;
    std::unique_ptr< RealPlayer > player;
    std::unique_ptr< TrainerClient > trainer;
    //! the first cycle the skill acts in; none before setUp has placed the scene
    std::atomic< long > run_from{ std::numeric_limits< long >::max() };
    Skill skill;
    std::map< long, Decision > decisions;
    std::map< long, GlobalState > truth;

    void start( const std::vector< std::string > & server_options,
                const std::vector< std::string > & player_options )
    {
        ASSERT_NO_FATAL_FAILURE( start_one_player( server_options, player_options, server, player, trainer ) );
        // the kicks plan on tables made for the server's parameters
        player->withAgent( []( MinimalAgent & )
                           { dova::KickTable::instance().createTables(); } );

        player->setDecision( [this]( MinimalAgent & a )
                             {
              const dova::WorldModel & wm = a.world();
              Decision d;
              d.cycle = wm.time().cycle();
              d.self_pos = wm.self().pos();
              d.ball_pos = wm.ball().pos();
              d.ball_vel_count = wm.ball().velCount();
              d.ball_vel = wm.ball().vel();
              d.face = wm.self().face().degree();
              d.ball_pos_count = wm.ball().posCount();
              d.see = ( wm.seeTime() == wm.time() );
              d.view_width = static_cast< int >( wm.self().viewWidth().type() );
              d.kickable = wm.self().isKickable();
              d.self_reach = wm.interceptTable().selfReachCycle();
              a.setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
              if ( d.cycle >= run_from && skill )
              {
                  d.ran = true;
                  d.result = skill( a );
              }
              else if ( wm.self().viewWidth().type() == dova::ViewWidth::WIDE )
              {
                  // a scan of the last case widened the view: each case
                  // starts with the narrow view, a see every cycle
                  a.doChangeView( dova::ViewWidth::NARROW );
              }
              decisions[d.cycle] = d; } );
        ASSERT_TRUE( trainer->changeMode( "play_on" ) ) << trainer->lastError();
    }

    void TearDown() override
    {
        if ( player ) player->stop();
        if ( server ) server->stop();
    }

    void SetUp() override
    {
        DOVA_REQUIRE_RCSS_SERVER();
        start( { "server::synch_mode=true", "server::synch_micro_sleep=200", "server::coach=true" },
               { "--team_name", "dova", "--version", "14" } );
    }

    /*!
      Puts the player and the ball in place, lets the player look for a few
      cycles, and returns the first cycle the skill runs in. The ball's
      velocity is given at the last moment, so it moves only when the
      skill starts.
     */
    long setUp( const Vector2D & self,
                const double body,
                const Vector2D & ball,
                const Vector2D & ball_vel = Vector2D( 0.0, 0.0 ),
                const int hold = HOLD_CYCLES )
    {
        run_from = std::numeric_limits< long >::max();
        long start = -1;
        for ( int i = 0; i <= hold; ++i )
        {
            EXPECT_TRUE( trainer->waitThink() ) << trainer->lastError();
            if ( i < hold )
            {
                EXPECT_TRUE( trainer->movePlayer( "dova", 1, self.x, self.y, body ) ) << trainer->lastError();
                EXPECT_TRUE( trainer->moveBall( ball.x, ball.y ) ) << trainer->lastError();
            }
            else
            {
                EXPECT_TRUE( trainer->moveBall( ball.x, ball.y, ball_vel.x, ball_vel.y ) ) << trainer->lastError();
                player->withAgent( [this]( MinimalAgent & )
                                   { decisions.clear(); } );
                // The player may decide this cycle before or after the move
                // reaches him: the skill waits for the next one, so it acts
                // on the placed scene, and from the cycle returned.
                start = trainer->latest().time + 1;
                run_from = start;
            }
            trainer->done();
        }
        truth.clear();
        return start;
    }

    //! lets the skill act for n cycles, keeping the server's view of each
    void run( const int n )
    {
        run_cycles( *trainer, n, truth );
    }

    Decision decisionAt( const long cycle )
    {
        return player->withAgent( [&]( MinimalAgent & )
                                  {
              const auto it = decisions.find( cycle );
              return it == decisions.end() ? Decision() : it->second; } );
    }

    std::map< long, Decision > allDecisions()
    {
        return player->withAgent( [&]( MinimalAgent & )
                                  { return decisions; } );
    }

    //! each cycle from the start: the server's self and ball, and the player's
    void traceBall( const long start )
    {
        const std::map< long, Decision > all = allDecisions();
        for ( const auto & t : truth )
        {
            if ( t.first < start ) continue;
            const auto d = all.find( t.first );
            std::cout << "[ trace ] " << t.first << " self " << selfOf( t.second ) << " ball " << ballOf( t.second )
                      << " vel (" << t.second.ball.vx << ", " << t.second.ball.vy << ")";
            if ( d != all.end() )
            {
                std::cout << " | world self " << d->second.self_pos << " ball " << d->second.ball_pos << " vel "
                          << d->second.ball_vel << " count " << d->second.ball_vel_count << " reach "
                          << d->second.self_reach << " face " << d->second.face << " see " << d->second.see
                          << " width " << d->second.view_width << " pos_count " << d->second.ball_pos_count;
            }
            std::cout << std::endl;
        }
    }

    static Vector2D selfOf( const GlobalState & s )
    {
        const GlobalPlayer * p = s.player( "dova", 1 );
        return p ? Vector2D( p->x, p->y ) : Vector2D::INVALID;
    }

    static Vector2D ballOf( const GlobalState & s ) { return Vector2D( s.ball.x, s.ball.y ); }

    //! the kickable distance of the default player type
    static double kickableArea()
    {
        const dova::ServerParam & SP = dova::ServerParam::instance();
        return SP.playerSize() + SP.kickableMargin() + SP.ballSize();
    }
};

// ---------------------------------------------------------------------------

struct GoToCase {
    Vector2D from;
    double body;
    Vector2D to;
};

TEST_F( SkillTest, GoToPointArrivesWhenItPredicts )
{
    const GoToCase cases[] = {
        { Vector2D( -10.0, 0.0 ), 0.0, Vector2D( 0.0, 0.0 ) },  // straight ahead
        { Vector2D( 0.0, 0.0 ), 90.0, Vector2D( -15.0, 5.0 ) },  // one turn first
        { Vector2D( 20.0, -20.0 ), 180.0, Vector2D( 35.0, 0.0 ) },  // far, turn first
    };
    constexpr double DIST_THR = 1.0;
    for ( const GoToCase & c : cases )
    {
        SCOPED_TRACE( "to " + std::to_string( c.to.x ) + "," + std::to_string( c.to.y ) );
        skill = [&c]( MinimalAgent & a )
        {
            return dova::Body_GoToPoint2009( c.to, DIST_THR, 100.0 ).execute( &a );
        };
        const long start = setUp( c.from, c.body, Vector2D( 50.0, 30.0 ) );
        run( 60 );

        // the prediction: one turn when the point is off the body's line,
        // then the full-power dashes of the player's type
        const dova::PlayerType type;
        const Vector2D rel = c.to - c.from;
        const bool turn = angle_diff( rel.angle().degree(), c.body ) > 15.0;
        const long predicted = start + ( turn ? 1 : 0 ) + type.dashCyclesForDistance( rel.length() - DIST_THR );

        // The skill stops dashing once its inertia point lies within
        // DIST_THR, so the player coasts to rest right on that circle: when
        // it crosses into it is decided by the server's motion noise (up to
        // player_rand of the speed each cycle) and the error of the seen
        // position, many cycles after the last dash. Arrival is counted
        // where the coast has carried it: within ARRIVED of the point.
        constexpr double ARRIVED = DIST_THR + 0.3;
        long arrived = -1;
        for ( const auto & t : truth )
        {
            if ( t.first >= start && selfOf( t.second ).dist( c.to ) <= ARRIVED )
            {
                arrived = t.first;
                break;
            }
        }
        ASSERT_GE( arrived, 0 ) << "never arrived";
        std::cout << "[ measured ] go to point " << rel.length() << " m: arrived " << ( arrived - start )
                  << " cycles after the start, predicted " << ( predicted - start )
                  << " (deviation " << ( arrived - predicted ) << ")" << std::endl;
        // the last dashes are gentler than full power, so he may come a
        // little later than the full-power count
        EXPECT_GE( arrived - predicted, -2 );
        EXPECT_LE( arrived - predicted, 4 );

        // and it stops there
        const Vector2D end = selfOf( truth.rbegin()->second );
        EXPECT_LT( end.dist( c.to ), DIST_THR + 0.5 );
    }
}

// ---------------------------------------------------------------------------

/*!
  The intercept prediction a chase is judged by: that of the first decision
  from start that saw the rolling ball in its cycle, where it was and as
  fast as it was, and predicted a reach. The intercept table gives 1000 when
  it finds none, and a decision of no table leaves -1: neither is a
  prediction. A cycle of -1 when no decision is judged.
 */
struct JudgedPrediction {
    long at = -1;  //!< the decision's cycle
    long reach = -1;  //!< the cycle it predicted the ball in reach
};

JudgedPrediction
judged_prediction( const std::map< long, Decision > & decisions,
                   const std::map< long, GlobalState > & truth,
                   const long start )
{
    constexpr int NO_REACH = 1000;
    for ( const auto & d : decisions )
    {
        const auto t = truth.find( d.first );
        if ( d.first < start || t == truth.end() || d.second.ball_pos_count != 0
             || d.second.self_reach < 0 || d.second.self_reach >= NO_REACH )
        {
            continue;
        }
        // A seen distance is quantised to some 5 % and its change with it,
        // so the error allowed grows with the distance.
        const GlobalPlayer * self = t->second.player( "dova", 1 );
        const Vector2D true_ball( t->second.ball.x, t->second.ball.y );
        const Vector2D true_vel( t->second.ball.vx, t->second.ball.vy );
        const double dist = ( self ? Vector2D( self->x, self->y ).dist( true_ball ) : 0.0 );
        if ( self && d.second.ball_pos.dist( true_ball ) < 0.3 + 0.1 * dist
             && d.second.ball_vel.dist( true_vel ) < 0.05 + 0.02 * dist )
        {
            return { d.first, d.first + d.second.self_reach };
        }
    }
    return {};
}

// The decision judged, from a stated record of decisions and of the truth.
TEST( InterceptJudgement, IsTheFirstThatSawTheRollingBallAndPredictedAReach )
{
    GlobalState state;
    state.ball.x = 10.0;
    state.ball.vx = -1.0;
    GlobalPlayer self;
    self.team = "dova";
    self.unum = 1;
    state.players = { self };

    //! a decision that saw the ball where and as fast as it was, predicting reach
    const auto saw = []( const int reach )
    {
        Decision d;
        d.ball_pos = Vector2D( 10.0, 0.0 );
        d.ball_vel = Vector2D( -1.0, 0.0 );
        d.ball_pos_count = 0;
        d.self_reach = reach;
        return d;
    };
    Decision unseen = saw( 5 );
    unseen.ball_pos_count = 1;
    Decision still = saw( 5 );
    still.ball_vel = Vector2D( 0.0, 0.0 );

    const struct {
        const char * what;
        std::vector< Decision > decisions;  //!< from the start on, one a cycle
        long at;  //!< from the start; -1: none judged
        long reach;
    } cases[] = {
        { "the first", { saw( 6 ), saw( 4 ) }, 0, 6 },
        { "no reach found, then one", { saw( 1000 ), saw( 6 ) }, 1, 7 },
        { "no table, then a reach", { saw( -1 ), saw( 6 ) }, 1, 7 },
        { "unseen, thought still, then seen", { unseen, still, saw( 3 ) }, 2, 5 },
        { "no prediction at all", { saw( 1000 ), saw( -1 ), unseen }, -1, -1 },
    };
    const long start = 100;
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        std::map< long, Decision > decisions;
        std::map< long, GlobalState > truth;
        // a decision before the start is never judged
        decisions[start - 1] = saw( 2 );
        truth[start - 1] = state;
        for ( std::size_t i = 0; i < c.decisions.size(); ++i )
        {
            decisions[start + static_cast< long >( i )] = c.decisions[i];
            truth[start + static_cast< long >( i )] = state;
        }
        const JudgedPrediction j = judged_prediction( decisions, truth, start );
        EXPECT_EQ( c.at < 0 ? -1 : start + c.at, j.at );
        EXPECT_EQ( c.at < 0 ? -1 : start + c.reach, j.reach );
    }
}

struct InterceptCase {
    Vector2D self;
    double body;
    Vector2D ball;
    Vector2D vel;
    int spread;  //!< how many cycles his arrival may differ from the prediction, on a short run
};

TEST_F( SkillTest, InterceptReachesTheMovingBallWhenTheTablePredicts )
{
    // Over 360 chases (90 of each case, on a machine loaded by some 40
    // other processes) the judged predictions were off by -1..+2 cycles on
    // the short runs, -4..+5 with the turn and -3..+4 running away, and
    // over 460 more of each (beside up to three other real-server tests) by
    // -1..+2, -5..+8 and -4..+5. The allowances of the short runs and of the
    // turn keep a cycle or more beyond that; running away, the cycles a long
    // chase adds held its worst.
    const InterceptCase cases[] = {
        { Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 15.0, 0.0 ), Vector2D( -1.5, 0.0 ), 3 },  // coming straight
        { Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 10.0, 8.0 ), Vector2D( -1.2, -1.2 ), 3 },  // crossing in front
        // passing by his right and behind him: he sees it coming, then turns
        // about 160 degrees. The server spoils a turn by up to player_rand
        // (a tenth) of its moment, here some 16 degrees, which the
        // prediction cannot know: a second turn and the speed it costs may
        // come on top. He then runs after a ball rolling away from him, and
        // each cycle lost at the start costs more at the end: a chase
        // predicted at 17 cycles took 25 after a turn of -150 spoiled by 15.
        { Vector2D( 0.0, 0.0 ), 180.0, Vector2D( -5.0, 5.0 ), Vector2D( 1.8, 0.3 ), 8 },
        { Vector2D( -20.0, 10.0 ), -90.0, Vector2D( -20.0, 0.0 ), Vector2D( 1.0, -0.8 ), 3 },  // running away
    };
    for ( const InterceptCase & c : cases )
    {
        SCOPED_TRACE( "ball " + std::to_string( c.ball.x ) + "," + std::to_string( c.ball.y ) );
        skill = []( MinimalAgent & a )
        {
            if ( a.world().self().isKickable() )
            {
                return a.doTurn( 0.0 );  // arrived: stay
            }
            if ( ! a.world().ball().posValid() )
            {
                return dova::Bhv_ScanField().execute( &a );
            }
            return dova::Body_Intercept2009( false ).execute( &a );
        };
        // the ball of the last case is still in his memory: time to lose it
        // and to find the new one
        const long start = setUp( c.self, c.body, c.ball, c.vel, 10 );
        run( 40 );

        long kickable = -1;
        for ( const auto & t : truth )
        {
            if ( t.first >= start && selfOf( t.second ).dist( ballOf( t.second ) ) <= kickableArea() )
            {
                kickable = t.first;
                break;
            }
        }

        // The trainer gives the ball its speed unseen: until the player sees
        // it, he thinks it still or slow, and predicts a chase up to 9
        // cycles too long; the prediction judged is that of the first
        // decision that saw it as it was.
        const JudgedPrediction judged = judged_prediction( allDecisions(), truth, start );
        const long predicted = judged.reach;
        const long predicted_at = judged.at;

        // On a long run the server's dash noise, up to a tenth of his speed
        // each cycle, bends his path now and then, and each correcting turn
        // costs a cycle; the prediction's margins may bring him sooner.
        const long allowed = c.spread + ( predicted - predicted_at ) / 10;
        const long deviation = kickable - predicted;
        // the judged decision sees at least half of the chase before him
        const bool judged_early = ( predicted_at - start ) * 2 <= kickable - start;
        if ( kickable < 0 || predicted < 0 || ! judged_early || std::labs( deviation ) > allowed )
        {
            traceBall( start );
        }
        EXPECT_GE( kickable, 0 ) << "never reached the ball";
        EXPECT_TRUE( kickable < 0 || predicted >= 0 )
            << "no decision of the " << ( kickable - start )
            << "-cycle chase saw the rolling ball where and as fast as it was and predicted a reach";
        if ( kickable < 0 || predicted < 0 )
        {
            continue;
        }
        std::cout << "[ measured ] intercept: kickable " << ( kickable - start )
                  << " cycles after the start, predicted " << ( predicted - start ) << " in cycle "
                  << ( predicted_at - start ) << " (deviation " << deviation << ")" << std::endl;
        EXPECT_TRUE( judged_early ) << "the prediction was judged only from cycle " << ( predicted_at - start )
                                    << " of a " << ( kickable - start ) << "-cycle chase";
        EXPECT_GE( deviation, -allowed ) << "sooner than predicted";
        EXPECT_LE( deviation, allowed ) << "later than predicted";
    }
}

// ---------------------------------------------------------------------------

struct KickCase {
    Vector2D ball_rel;  //!< where the ball lies, from the player facing +x
    Vector2D target;
    double speed;
};

TEST_F( SkillTest, SmartKickSendsTheBallToTheTargetAtTheSpeedAsked )
{
    const KickCase cases[] = {
        { Vector2D( 0.6, 0.0 ), Vector2D( 30.0, 0.0 ), 2.5 },  // straight ahead, one kick
        { Vector2D( 0.5, 0.3 ), Vector2D( 10.0, 20.0 ), 1.5 },  // to the side, slow
        { Vector2D( 0.6, -0.2 ), Vector2D( -20.0, 5.0 ), 2.2 },  // behind: several kicks
        { Vector2D( 0.4, 0.4 ), Vector2D( 20.0, -25.0 ), 2.8 },  // fast, across
    };
    const double decay = dova::ServerParam::instance().ballDecay();
    for ( const KickCase & c : cases )
    {
        SCOPED_TRACE( "target " + std::to_string( c.target.x ) + "," + std::to_string( c.target.y ) );
        skill = [&c]( MinimalAgent & a )
        {
            if ( ! a.world().self().isKickable() ) return a.doTurn( 0.0 );
            return dova::Body_SmartKick( c.target, c.speed, c.speed * 0.96, 3 ).execute( &a );
        };
        const Vector2D self( 0.0, 0.0 );
        const long start = setUp( self, 0.0, self + c.ball_rel );
        run( 12 );

        // the first cycle the ball is out of reach: its velocity then is the
        // speed it left with, decayed once
        long left = -1;
        for ( const auto & t : truth )
        {
            if ( t.first > start && selfOf( t.second ).dist( ballOf( t.second ) ) > kickableArea() )
            {
                left = t.first;
                break;
            }
        }
        ASSERT_GE( left, 0 ) << "the ball never left";
        const GlobalState & s = truth[left];
        const Vector2D vel( s.ball.vx, s.ball.vy );
        const double first_speed = vel.length() / decay;
        const Vector2D from = ballOf( truth[left - 1] );
        const double want_dir = ( c.target - from ).angle().degree();
        std::cout << "[ measured ] smart kick: " << ( left - start ) << " cycles, speed " << first_speed
                  << " (asked " << c.speed << "), direction error " << angle_diff( vel.angle().degree(), want_dir )
                  << " deg" << std::endl;
        // The server adds to a kick a random vector of up to twice the kicker's
        // kick_rand: so much the speed may change beyond the 4 % the skill
        // gives away, and so much its direction may turn, with a degree and a
        // half for the aim of the kick table.
        const double kick_rand = player->withAgent( []( MinimalAgent & a )
                                                    { return a.world().self().playerType().kickRand(); } );
        EXPECT_NEAR( c.speed, first_speed, 0.04 * c.speed + 2.0 * kick_rand + 0.02 );
        const double noise = std::asin( std::min( 1.0, 2.0 * kick_rand / first_speed ) ) * 180.0 / M_PI;
        EXPECT_LT( angle_diff( vel.angle().degree(), want_dir ), noise + 1.5 );
        EXPECT_LE( left - start, 4 );
    }
}

// ---------------------------------------------------------------------------

TEST_F( SkillTest, DribbleKeepsTheBall )
{
    const Vector2D target( 25.0, 10.0 );
    skill = [&target]( MinimalAgent & a )
    {
        if ( ! a.world().self().isKickable() )
        {
            return dova::Body_Intercept2009( false ).execute( &a );
        }
        return dova::Body_Dribble2008( target, 1.0, 100.0, 2, false ).execute( &a );
    };
    const long start = setUp( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ) );
    run( 60 );

    double max_gap = 0.0;
    int kickable_cycles = 0;
    for ( const auto & t : truth )
    {
        if ( t.first < start ) continue;
        const double gap = selfOf( t.second ).dist( ballOf( t.second ) );
        max_gap = std::max( max_gap, gap );
        if ( gap <= kickableArea() ) ++kickable_cycles;
    }
    const GlobalState & end = truth.rbegin()->second;
    std::cout << "[ measured ] dribble: largest gap " << max_gap << " m, kickable in " << kickable_cycles
              << " of " << truth.size() << " cycles, " << selfOf( end ).dist( target ) << " m from the target"
              << std::endl;
    EXPECT_LT( max_gap, 5.0 );
    EXPECT_LT( selfOf( end ).dist( target ), 8.0 );
    EXPECT_LT( ballOf( end ).dist( selfOf( end ) ), 3.0 );
}

// ---------------------------------------------------------------------------

class GoalieSkillTest
    : public SkillTest {
protected:
    void SetUp() override
    {
        DOVA_REQUIRE_RCSS_SERVER();
        start( { "server::synch_mode=true", "server::synch_micro_sleep=200", "server::coach_w_referee=true" },
               { "--team_name", "dova", "--version", "14", "--goalie" } );
    }
};

TEST_F( GoalieSkillTest, GoalieCatchesAShotAtHisGoal )
{
    // He catches when the library judges that the catch it sends takes the
    // ball (the server bounds its direction) and the server's ban on a
    // catch after the last one has passed; otherwise he goes for the ball.
    // As the team's goalie, he leaves the last 5 cm of his reach alone:
    // there the catch puts the ball at the corner of its area, and the
    // seen direction, a degree off, makes it miss (1.27 m of 1.30 missed
    // by 1 cm across), after which the ban lets the shot pass him.
    skill = []( MinimalAgent & a )
    {
        const dova::WorldModel & wm = a.world();
        const dova::ServerParam & sp = dova::ServerParam::instance();
        const int ban = sp.catchBanCycle();
        if ( wm.self().catchProbability() > 0.0 && wm.ball().distFromSelf() < sp.catchableArea() - 0.05
             && wm.time().cycle() >= wm.self().catchTime().cycle() + ban )
        {
            return a.doCatch();
        }
        return dova::Body_Goalie_Intercept( false ).execute( &a );
    };
    setUp( Vector2D( -48.0, 0.0 ), 0.0, Vector2D( -30.0, 6.0 ), Vector2D( -2.0, -0.5 ) );
    run( 30 );
    player->stop();
    server->stop();

    bool caught = false;
    for ( const TextLogLine & l : read_text_log( server->textLogPath() ) )
    {
        if ( l.sender.empty() && l.message.find( "goalie_catch_ball_l" ) != std::string::npos ) caught = true;
    }
    EXPECT_TRUE( caught ) << "no catch in " << server->textLogPath();
}

}  // namespace
}  // namespace dova_test
