// Tests of the tackle candidates in planning scenes
#include "chain_action/tackle_candidate_generator.h"

#include "support/scene_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using dova::ServerParam;
using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

//! the self at pos facing body, the ball where the test puts it
PlanScene
tackleScene( const Vector2D & self_pos,
             const double body,
             const Vector2D & ball_pos,
             const Vector2D & ball_vel = Vector2D( 0.0, 0.0 ) )
{
    PlanScene s;
    s.self_pos = self_pos;
    s.self_body = body;
    s.ball_pos = ball_pos;
    s.ball_vel = ball_vel;
    return s;
}

const TackleCandidateGenerator &
generated( SceneFixture & f,
           const PlanScene & scene )
{
    TackleCandidateGenerator & g = TackleCandidateGenerator::instance();
    g.generate( f.build( scene ) );
    return g;
}

//! the ball's straight run from pos with vel ends beyond our goal line inside the widened mouth
bool
intoOurGoal( const Vector2D & pos,
             const Vector2D & vel )
{
    const double decay = ServerParam::instance().ballDecay();
    const Vector2D stop = pos + vel / ( 1.0 - decay );
    if ( stop.x >= -52.5 ) return false;
    const Vector2D cross = dova::Segment2D( pos, stop )
                               .intersection( dova::Line2D( Vector2D( -52.5, -10.0 ), Vector2D( -52.5, 10.0 ) ) );
    return cross.isValid() && std::fabs( cross.y ) < ServerParam::instance().goalWidth() * 0.5 + 2.0;
}

}  // namespace

TEST( TackleCandidateGeneratorTest, NoCandidatesWhenNoTackleIsPossibleOrAllowed )
{
    struct Case {
        const char * what;
        PlanScene scene;
    };
    PlanScene kickable = tackleScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.7, 0.0 ) );
    PlanScene far_ball = tackleScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 6.0, 0.0 ) );
    PlanScene set_play = tackleScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 1.5, 0.0 ) );
    set_play.play_mode = "free_kick_r";
    const Case cases[] = {
        { "ball kickable", kickable },
        { "ball out of tackle reach", far_ball },
        { "set play", set_play },
    };

    for ( const Case & c : cases )
    {
        SceneFixture f;
        const TackleCandidateGenerator & g = generated( f, c.scene );
        EXPECT_TRUE( g.candidates().empty() ) << c.what;
        EXPECT_EQ( g.bestCandidate().score_, -std::numeric_limits< double >::max() ) << c.what;
        EXPECT_EQ( g.bestCandidate().ball_vel_.length(), 0.0 ) << c.what;
        EXPECT_EQ( g.bestCandidate().tackle_angle_.degree(), 0.0 ) << c.what;
    }
}

TEST( TackleCandidateGeneratorTest, PowerByTackleDirectionAndBallDirection )
{
    const ServerParam & SP = ServerParam::instance();
    // body 30; the ball straight ahead (rate 1) or 40 degrees to the side (rate 1 - 0.5 * 40 / 180)
    struct Case {
        Vector2D ball_rel;
        double rate;
    };
    const Case cases[] = {
        { Vector2D::fromPolar( 1.5, 30.0 ), 1.0 },
        { Vector2D::fromPolar( 1.3, 70.0 ), 1.0 - 0.5 * 40.0 / 180.0 },
    };

    for ( const Case & c : cases )
    {
        SceneFixture f;
        const TackleCandidateGenerator & g = generated( f, tackleScene( Vector2D( 0.0, 0.0 ), 30.0, c.ball_rel ) );
        ASSERT_EQ( g.candidates().size(), 40u );

        const double e = SP.tacklePowerRate() * c.rate;
        // index 20 is the tackle straight ahead, index 0 the one straight back
        const TackleCandidateGenerator::Candidate & ahead = g.candidates()[20];
        const TackleCandidateGenerator::Candidate & back = g.candidates()[0];
        EXPECT_NEAR( ahead.tackle_angle_.degree(), 30.0, 1.0e-9 );
        EXPECT_NEAR( back.tackle_angle_.degree(), -150.0, 1.0e-9 );
        EXPECT_NEAR( ahead.ball_speed_, std::min( SP.maxTacklePower() * e, SP.ballSpeedMax() ), 1.0e-6 );
        EXPECT_NEAR( ahead.ball_move_angle_.degree(), 30.0, 1.0e-6 );
        EXPECT_NEAR( back.ball_speed_, SP.maxBackTacklePower() * e, 1.0e-6 );
        EXPECT_NEAR( back.ball_move_angle_.degree(), -150.0, 1.0e-6 );
        // 9 degrees apart
        EXPECT_NEAR( g.candidates()[21].tackle_angle_.degree(), 39.0, 1.0e-9 );
    }
}

TEST( TackleCandidateGeneratorTest, FastResultIsCappedAtTheBallSpeedLimit )
{
    SceneFixture f;
    const TackleCandidateGenerator & g
        = generated( f, tackleScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 1.5, 0.0 ), Vector2D( 2.0, 0.0 ) ) );
    ASSERT_EQ( g.candidates().size(), 40u );
    EXPECT_NEAR( g.candidates()[20].ball_speed_, ServerParam::instance().ballSpeedMax(), 1.0e-9 );
    for ( const TackleCandidateGenerator::Candidate & c : g.candidates() )
    {
        EXPECT_LE( c.ball_speed_, ServerParam::instance().ballSpeedMax() + 1.0e-9 );
    }
}

TEST( TackleCandidateGeneratorTest, ShotIntoTheirGoalScoresByItsSpeedAndPlace )
{
    // 11 m before their goal, tackling straight at its centre at 2.7
    SceneFixture f;
    const TackleCandidateGenerator & g = generated( f, tackleScene( Vector2D( 40.0, 0.0 ), 0.0, Vector2D( 41.5, 0.0 ) ) );
    ASSERT_EQ( g.candidates().size(), 40u );
    const TackleCandidateGenerator::Candidate & ahead = g.candidates()[20];
    ASSERT_NEAR( ahead.ball_speed_, 2.7, 1.0e-9 );
    // (1 - exp(-2.7^2 / (2 * 1.35^2))) * 1e6
    EXPECT_NEAR( ahead.score_, ( 1.0 - std::exp( -2.0 ) ) * 1.0e6, 1.0e-3 );
    EXPECT_NEAR( g.bestCandidate().score_, ahead.score_, 1.0e-9 );
}

TEST( TackleCandidateGeneratorTest, OrdinaryScoresGrowWithSpeedAndSlowBallsScore100 )
{
    // a free ball in midfield, nobody else: the fastest candidates that do not
    // head for our goal are the best; the slow ones score 100
    SceneFixture f;
    const TackleCandidateGenerator & g = generated( f, tackleScene( Vector2D( 0.0, 0.0 ), 90.0, Vector2D( 0.0, 1.5 ) ) );
    ASSERT_EQ( g.candidates().size(), 40u );
    for ( const TackleCandidateGenerator::Candidate & c : g.candidates() )
    {
        if ( c.ball_speed_ < 0.5 )
        {
            EXPECT_EQ( c.score_, 100.0 );
        }
        else
        {
            EXPECT_GE( c.score_, 10000.0 * c.ball_speed_ );
            EXPECT_LE( c.score_, 10000.0 * c.ball_speed_ + 10000.0 );
        }
    }
    EXPECT_GT( g.bestCandidate().ball_speed_, 2.0 );
    EXPECT_GT( g.bestCandidate().ball_vel_.y, 0.0 );  // straight ahead and to the side, not back
}

TEST( TackleCandidateGeneratorTest, OwnGoalScoresBelowEveryOtherCandidate )
{
    // a weak tackle facing our goal 1 m before its line: no tackle gives a
    // ball of 0.5 or more, so every ball that stays out scores 100, and the
    // slow balls into our goal must not beat them
    dova_test::ServerParamRestorer restore;
    ServerParam::instance().parse( "(server_param (tackle_power_rate 0.0045))", 14.0 );

    SceneFixture f;
    const Vector2D ball( -51.5, 0.0 );
    const TackleCandidateGenerator & g = generated( f, tackleScene( Vector2D( -50.3, 0.0 ), 180.0, ball ) );
    ASSERT_EQ( g.candidates().size(), 40u );

    double worst_other = std::numeric_limits< double >::max();
    double best_own_goal = -std::numeric_limits< double >::max();
    int own_goals = 0;
    for ( const TackleCandidateGenerator::Candidate & c : g.candidates() )
    {
        if ( intoOurGoal( ball, c.ball_vel_ ) )
        {
            ++own_goals;
            best_own_goal = std::max( best_own_goal, c.score_ );
            EXPECT_LE( c.score_, TackleCandidateGenerator::OWN_GOAL_SCORE_CEILING );
        }
        else
        {
            worst_other = std::min( worst_other, c.score_ );
        }
    }
    ASSERT_GT( own_goals, 0 );
    ASSERT_LT( own_goals, 40 );
    EXPECT_LT( best_own_goal, worst_other );
    EXPECT_FALSE( intoOurGoal( ball, g.bestCandidate().ball_vel_ ) );
    EXPECT_EQ( g.bestCandidate().score_, 100.0 );
}

TEST( TackleCandidateGeneratorTest, OpponentThatGetsTheBallSoonLowersTheScore )
{
    // the same tackle to the side, once with an opponent waiting on its line
    const PlanScene free_scene = tackleScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 1.5, 0.0 ) );
    PlanScene blocked_scene = free_scene;
    blocked_scene.opponents.push_back( PlanPlayer( 5, Vector2D( 1.5, 10.0 ) ) );

    SceneFixture f;
    const double free_score = generated( f, free_scene ).candidates()[30].score_;  // 90 degrees left
    const double blocked_score = generated( f, blocked_scene ).candidates()[30].score_;
    EXPECT_LT( blocked_score, free_score );
}

TEST( TackleCandidateGeneratorTest, SecondCallInTheSameGameTimeKeepsTheCandidates )
{
    SceneFixture f;
    PlanScene scene = tackleScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 1.5, 0.0 ) );
    TackleCandidateGenerator & g = TackleCandidateGenerator::instance();
    const dova::WorldModel & wm = f.build( scene );
    g.generate( wm );
    ASSERT_EQ( g.candidates().size(), 40u );
    const double best = g.bestCandidate().score_;

    // the same game time with a kickable ball would give none; it is not looked at
    scene.ball_pos = Vector2D( 0.7, 0.0 );
    scene.cycle = f.cycle();
    g.generate( f.build( scene ) );
    EXPECT_EQ( g.candidates().size(), 40u );
    EXPECT_EQ( g.bestCandidate().score_, best );
}
