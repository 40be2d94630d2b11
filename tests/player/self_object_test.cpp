// Tests of SelfObject
#include <dova/player/self_object.h>

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/ball_object.h>
#include <dova/player/body_sensor.h>

#include "object_effector_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

using dova::ActionEffector;
using dova::BallObject;
using dova::GameTime;
using dova::PlayerCommand;
using dova::SelfObject;
using dova::SenseBodySensor;
using dova::ServerParam;
using dova::Vector2D;

// A self on the left with the default type, and an effector to tell it
// what was sent in the previous cycle.
class SelfObjectTest
    : public testing::Test {
protected:
    objects_test::EffectorAgent agent;
    SelfObject self;

    void SetUp() override
    {
        self.init( 1, 7, false );
        self.setPlayerType( 0 );
    }

    ActionEffector & eff() { return agent.effector(); }

    //! a sense_body in the server's protocol 14 form
    static SenseBodySensor sense( const long cycle,
                                  const double speed,
                                  const double speed_dir,
                                  const double head_angle = 0.0,
                                  const std::string & collision = "none",
                                  const double version = 14.0 )
    {
        std::ostringstream os;
        os << "(sense_body " << cycle << " (view_mode high normal) (stamina 8000 1 130600)"
           << " (speed " << speed << ' ' << speed_dir << ") (head_angle " << head_angle << ")"
           << " (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0) (change_view 0)"
           << " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (focus (target none) (count 0))"
           << " (tackle (expires 0) (count 0)) (collision " << collision << ")"
           << " (foul (charged 0) (card none)))";
        SenseBodySensor s;
        s.parse( os.str().c_str(), version, GameTime( cycle, 0 ) );
        return s;
    }

    //! the self seen at pos facing face in this cycle
    void see( const long cycle,
              const Vector2D & pos,
              const double face,
              const Vector2D & err = Vector2D( 0.1, 0.1 ) )
    {
        self.updatePosBySee( pos, err, face, 0.5, GameTime( cycle, 0 ) );
    }
};

TEST_F( SelfObjectTest, PredictionRunsOncePerTime )
{
    see( 1, Vector2D( 0.0, 0.0 ), 0.0 );
    self.updateVelDirAfterSee( sense( 1, 0.0, 0.0 ), GameTime( 1, 0 ) );
    testing::internal::CaptureStderr();
    agent.decide( []( ActionEffector & e )
                  { e.setDash( 100.0 ); } );
    testing::internal::GetCapturedStderr();
    ASSERT_EQ( PlayerCommand::DASH, eff().lastBodyCommandType() );

    self.update( eff(), GameTime( 2, 0 ) );
    const Vector2D pos = self.pos();
    EXPECT_GT( pos.x, 0.0 );
    EXPECT_EQ( self.posCount(), 1 );
    EXPECT_NEAR( self.vel().x, eff().dashAccel().x * self.playerType().playerDecay(), 1.0e-9 );
    EXPECT_LT( self.stamina(), ServerParam::instance().staminaMax() );

    self.update( eff(), GameTime( 2, 0 ) );
    EXPECT_EQ( self.pos().x, pos.x );
    EXPECT_EQ( self.posCount(), 1 );

    // the sense_body of the same time does not predict again
    self.updateAfterSense( sense( 2, 0.0, 0.0 ), eff(), GameTime( 2, 0 ) );
    EXPECT_EQ( self.pos().x, pos.x );

    testing::internal::CaptureStderr();
    self.updateAfterSense( sense( 2, 0.0, 0.0 ), eff(), GameTime( 2, 0 ) );
    EXPECT_EQ( "[2, 0]self : updateAfterSense : called twice ??\n", testing::internal::GetCapturedStderr() );
}

TEST_F( SelfObjectTest, NeckStopsAtItsLimit )
{
    see( 1, Vector2D( 0.0, 0.0 ), 0.0 );
    self.updateAfterSense( sense( 1, 0.0, 0.0, 80.0 ), eff(), GameTime( 1, 0 ) );
    ASSERT_DOUBLE_EQ( self.neck().degree(), 80.0 );

    // the effector judged the moment against its own world's neck of 0
    testing::internal::CaptureStderr();
    agent.decide( []( ActionEffector & e )
                  { e.setTurnNeck( 30.0 ); } );
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE( eff().doneTurnNeck() );
    ASSERT_DOUBLE_EQ( eff().turnNeckMoment(), 30.0 );
    self.update( eff(), GameTime( 2, 0 ) );
    EXPECT_DOUBLE_EQ( self.neck().degree(), ServerParam::instance().maxNeckAng() );
    EXPECT_DOUBLE_EQ( self.face().degree(), self.body().degree() + 90.0 );
}

struct SpeedDirCase {
    double sensed;
    double dir;
    double error;
};

TEST_F( SelfObjectTest, SensedSpeedDirectionIsWidenedByItsRounding )
{
    const SpeedDirCase cases[] = {
        { 0.0, 0.0, 1.0 },
        { 3.0, 3.5, 0.5 },
        { -3.0, -3.5, 0.5 },
    };
    long cycle = 1;
    for ( const SpeedDirCase & c : cases )
    {
        see( cycle, Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.1, 0.1 ) );
        self.updateAngleBySee( 0.0, 0.0, GameTime( cycle, 0 ) );
        self.updateVelDirAfterSee( sense( cycle, 0.5, c.sensed ), GameTime( cycle, 0 ) );
        EXPECT_NEAR( self.vel().angle().degree(), c.dir, 1.0e-9 ) << c.sensed;
        // the y error is the spread of the sine over dir +- error
        const double lo = std::sin( ( c.dir - c.error ) * M_PI / 180.0 );
        const double hi = std::sin( ( c.dir + c.error ) * M_PI / 180.0 );
        EXPECT_NEAR( self.velError().y, ( hi - lo ) * 0.505, 1.0e-9 ) << c.sensed;
        EXPECT_EQ( self.velCount(), 0 );
        ++cycle;
    }
}

TEST_F( SelfObjectTest, CollisionFromTheSenseBodyOrFromASpeedDrop )
{
    // moving at 0.5 along x, then almost stopped
    see( 1, Vector2D( 0.0, 0.0 ), 0.0 );
    self.updateVelDirAfterSee( sense( 1, 0.5, 0.0 ), GameTime( 1, 0 ) );

    // reported "none": no estimate, whatever the speed did
    {
        SelfObject s = self;
        s.updateAfterSense( sense( 2, 0.01, 180.0 ), eff(), GameTime( 2, 0 ) );
        EXPECT_TRUE( s.noneCollided() );
        EXPECT_FALSE( s.collided() );
        EXPECT_TRUE( s.lastMove().isValid() );
    }
    // reported ball: collided, and the last move is unknown
    {
        SelfObject s = self;
        s.updateAfterSense( sense( 2, 0.01, 180.0, 0.0, "(ball)" ), eff(), GameTime( 2, 0 ) );
        EXPECT_TRUE( s.ballCollided() );
        EXPECT_TRUE( s.collided() );
        EXPECT_FALSE( s.lastMove().isValid() );
        EXPECT_FALSE( s.lastMove( 0 ).isValid() );
    }
    // no report at all (an older protocol): the reversed speed tells
    {
        SelfObject s = self;
        s.updateAfterSense( sense( 2, 0.01, 180.0, 0.0, "none", 8.0 ), eff(), GameTime( 2, 0 ) );
        EXPECT_FALSE( s.noneCollided() );
        EXPECT_TRUE( s.collided() );
        EXPECT_FALSE( s.lastMove().isValid() );
    }
}

TEST_F( SelfObjectTest, SeenPositionFusesWithAOneCyclePrediction )
{
    see( 1, Vector2D( 10.0, 0.0 ), 0.0, Vector2D( 0.1, 0.1 ) );
    self.update( eff(), GameTime( 2, 0 ) );
    ASSERT_EQ( self.posCount(), 1 );

    // the new sighting is worse in x than the prediction, better in y
    see( 2, Vector2D( 10.4, 0.3 ), 0.0, Vector2D( 0.3, 0.05 ) );
    EXPECT_NEAR( self.pos().x, 10.4 + ( 10.0 - 10.4 ) * ( 0.3 / 0.4 ), 1.0e-9 );
    EXPECT_NEAR( self.posError().x, 0.2, 1.0e-9 );
    EXPECT_DOUBLE_EQ( self.pos().y, 0.3 );
    EXPECT_DOUBLE_EQ( self.posError().y, 0.05 );
    EXPECT_EQ( self.posCount(), 0 );
    EXPECT_EQ( self.faceCount(), 0 );

    // after two cycles the sighting is taken as it is
    self.update( eff(), GameTime( 3, 0 ) );
    self.update( eff(), GameTime( 4, 0 ) );
    see( 4, Vector2D( 20.0, 0.0 ), 0.0, Vector2D( 0.3, 0.3 ) );
    EXPECT_DOUBLE_EQ( self.pos().x, 20.0 );
}

struct SightingCase {
    const char * what;
    Vector2D seen;
    Vector2D seen_err;
    Vector2D expected;
    bool jumped;
};

TEST_F( SelfObjectTest, ASightingThePredictionCannotExplainIsTakenAsItIs )
{
    // seen at (10, 0), at rest; the next cycle's prediction stays there with
    // an error of 0.1, and a collision leaves the last move to the sighting
    const SightingCase cases[] = {
        { "fits: fused", Vector2D( 10.4, 0.3 ), Vector2D( 0.3, 0.05 ),
          Vector2D( 10.4 + ( 10.0 - 10.4 ) * ( 0.3 / 0.4 ), 0.3 ), false },
        // the bound: 3 times the errors of 0.1 and 0.15, and 1 m
        { "1.7 m off: fused", Vector2D( 10.0, 1.7 ), Vector2D( 0.15, 0.15 ),
          Vector2D( 10.0, 1.7 - 1.7 * ( 0.15 / 0.25 ) ), false },
        { "1.8 m off: taken", Vector2D( 10.0, 1.8 ), Vector2D( 0.15, 0.15 ), Vector2D( 10.0, 1.8 ), true },
        { "moved 15 m along x", Vector2D( 25.0, 0.0 ), Vector2D( 0.5, 0.5 ), Vector2D( 25.0, 0.0 ), true },
        { "moved along y alone: taken whole", Vector2D( 10.05, -8.0 ), Vector2D( 0.3, 0.3 ),
          Vector2D( 10.05, -8.0 ), true },
    };
    for ( const SightingCase & c : cases )
    {
        SCOPED_TRACE( c.what );
        SelfObject s = self;
        s.updatePosBySee( Vector2D( 10.0, 0.0 ), Vector2D( 0.1, 0.1 ), 0.0, 0.5, GameTime( 1, 0 ) );
        s.updateVelDirAfterSee( sense( 1, 0.0, 0.0 ), GameTime( 1, 0 ) );
        s.updateAfterSense( sense( 2, 0.0, 0.0, 0.0, "(ball)" ), eff(), GameTime( 2, 0 ) );
        ASSERT_EQ( s.posCount(), 1 );
        ASSERT_FALSE( s.lastMove().isValid() );

        s.updatePosBySee( c.seen, c.seen_err, 0.0, 0.5, GameTime( 2, 0 ) );
        EXPECT_NEAR( s.pos().x, c.expected.x, 1.0e-9 );
        EXPECT_NEAR( s.pos().y, c.expected.y, 1.0e-9 );
        EXPECT_EQ( s.posJumped(), c.jumped );
        EXPECT_EQ( s.posCount(), 0 );
        EXPECT_EQ( s.seenPos().x, s.pos().x );
        if ( c.jumped )
        {
            // his own move is still unknown, not the jump
            EXPECT_EQ( s.posError().x, c.seen_err.x );
            EXPECT_EQ( s.posError().y, c.seen_err.y );
            EXPECT_FALSE( s.lastMove().isValid() );
            EXPECT_FALSE( s.lastMove( 0 ).isValid() );
        }
        else
        {
            EXPECT_NEAR( s.lastMove().x, c.expected.x - 10.0, 1.0e-9 );
            EXPECT_NEAR( s.lastMove().y, c.expected.y, 1.0e-9 );
        }

        // the next cycle's prediction forgets the jump
        s.update( eff(), GameTime( 3, 0 ) );
        EXPECT_FALSE( s.posJumped() );
    }
}

TEST_F( SelfObjectTest, AMoveLeavesHimAtRestAtTheTarget )
{
    // running at 0.8 along x when the move goes out
    see( 1, Vector2D( 10.0, 0.0 ), 0.0 );
    self.updateVelDirAfterSee( sense( 1, 0.8, 0.0 ), GameTime( 1, 0 ) );
    ASSERT_NEAR( self.vel().x, 0.8, 1.0e-9 );

    testing::internal::CaptureStderr();
    agent.decide( []( ActionEffector & e )
                  { e.setMove( -20.0, 5.0 ); } );
    testing::internal::GetCapturedStderr();
    ASSERT_EQ( PlayerCommand::MOVE, eff().lastBodyCommandType() );

    self.update( eff(), GameTime( 2, 0 ) );
    EXPECT_DOUBLE_EQ( self.pos().x, -20.0 );
    EXPECT_DOUBLE_EQ( self.pos().y, 5.0 );
    EXPECT_EQ( self.vel().x, 0.0 );
    EXPECT_EQ( self.vel().y, 0.0 );
    EXPECT_EQ( self.velError().x, 0.0 );
    EXPECT_EQ( self.lastMove().x, 0.0 );
    EXPECT_FALSE( self.posJumped() );

    // seen at the target: it fits, and no jump
    see( 2, Vector2D( -20.1, 5.05 ), 0.0 );
    EXPECT_FALSE( self.posJumped() );
}

TEST_F( SelfObjectTest, FullstateWithoutAnEarlierSightingLeavesTheMoveUnknown )
{
    dova::FullstateSensor::PlayerRecord r;
    r.side = 1;
    r.unum = 7;
    r.pos = Vector2D( 5.0, 5.0 );
    r.body = 170.0;
    r.neck = 20.0;
    r.stamina = 7000.0;
    r.effort = 0.9;
    r.recovery = 0.8;
    self.updateByFullstate( r, eff(), GameTime( 1, 0 ) );
    EXPECT_FALSE( self.lastMove().isValid() );
    EXPECT_DOUBLE_EQ( self.face().degree(), -170.0 );
    EXPECT_DOUBLE_EQ( self.stamina(), 7000.0 );
    EXPECT_DOUBLE_EQ( self.recovery(), 0.8 );

    r.pos = Vector2D( 5.5, 5.0 );
    self.updateByFullstate( r, eff(), GameTime( 2, 0 ) );
    EXPECT_NEAR( self.lastMove().x, 0.5, 1.0e-12 );
}

// Ball-related values just before the decision.
class SelfBallInfoTest
    : public SelfObjectTest {
protected:
    BallObject ball;

    //! the ball seen in this cycle at rel from the self at the origin, facing 0
    void ballAt( const Vector2D & rel )
    {
        see( 1, Vector2D( 0.0, 0.0 ), 0.0 );
        ball.updatePos( rel, Vector2D( 0.0, 0.0 ), 0, rel, Vector2D( 0.0, 0.0 ) );
        ball.updateSelfRelated( self );
        self.updateBallInfo( ball );
    }
};

TEST_F( SelfBallInfoTest, KickableWithinTheBuffer )
{
    ballAt( Vector2D( 0.7, 0.0 ) );
    EXPECT_TRUE( self.isKickable() );
    EXPECT_GT( self.kickRate(), 0.0 );
    EXPECT_DOUBLE_EQ( self.angleFromBall().degree(), 180.0 );

    ballAt( Vector2D( 1.05, 0.0 ) );
    EXPECT_FALSE( self.isKickable() );
    self.updateKickableState( ball, 5, 5, 5 );
    EXPECT_FALSE( self.isKickable() );
    self.updateKickableState( ball, 10, 5, 5 );
    EXPECT_TRUE( self.isKickable() );
}

// The last see missed the ball where the world believed it: whatever the
// prediction says, there is nothing to kick until it is seen again.
TEST_F( SelfBallInfoTest, ABallTheLastSeeMissedIsNotKickable )
{
    ballAt( Vector2D( 0.7, 0.0 ) );
    ASSERT_TRUE( self.isKickable() );

    ball.setGhost();
    self.updateBallInfo( ball );
    EXPECT_FALSE( self.isKickable() );
    EXPECT_GT( self.kickRate(), 0.0 );

    ballAt( Vector2D( 0.7, 0.0 ) );
    EXPECT_TRUE( self.isKickable() );
}

TEST_F( SelfBallInfoTest, TackleAndFoulProbabilities )
{
    ballAt( Vector2D( 1.0, 0.0 ) );
    EXPECT_DOUBLE_EQ( self.tackleProbability(), 0.984375 );
    EXPECT_DOUBLE_EQ( self.foulProbability(), 0.9990234375 );
    EXPECT_FALSE( self.tackleFromNextBall() );

    // an opponent that can reach the ball makes no foul of a tackle
    self.updateKickableState( ball, 5, 5, 3 );
    EXPECT_DOUBLE_EQ( self.foulProbability(), 0.0 );

    // behind the self only tackle_back_dist counts
    ballAt( Vector2D( -1.0, 0.0 ) );
    EXPECT_DOUBLE_EQ( self.tackleProbability(), 0.0 );
}

TEST_F( SelfBallInfoTest, UnknownBallLeavesEverythingOff )
{
    ballAt( Vector2D( 0.5, 0.0 ) );
    ASSERT_TRUE( self.isKickable() );
    const double old_dist = self.distFromBall();

    BallObject lost;  // position count 1000, not seen
    self.updateBallInfo( lost );
    EXPECT_FALSE( self.isKickable() );
    EXPECT_EQ( self.kickRate(), 0.0 );
    EXPECT_EQ( self.tackleProbability(), 0.0 );
    EXPECT_EQ( self.catchProbability(), 0.0 );
    EXPECT_EQ( self.distFromBall(), old_dist );
}

}  // namespace
