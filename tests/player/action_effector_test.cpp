// Tests of ActionEffector
#include "support/minimal_agent.h"
#include "support/skill_test_util.h"

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/body_sensor.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/see_state.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

// Binds v to a local so the vector expression is evaluated only once, then checks x and y against
// an absolute tolerance of 1e-9; the do/while(0) makes the macro act as a single statement, even
// after an if without braces.
#define EXPECT_VEC( v, ex, ey )            \
    do {                                   \
        const Vector2D vv = ( v );         \
        EXPECT_NEAR( ( ex ), vv.x, 1e-9 ); \
        EXPECT_NEAR( ( ey ), vv.y, 1e-9 ); \
    } while ( 0 )

using dova::ActionEffector;
using dova::AngleDeg;
using dova::PlayerCommand;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::OfflineAgent;
using dova_test::SenseBodyValues;

// An agent of team T, number 7 on the left, in play_on, that knows its own
// state from a fullstate of cycle 1.
class EffectorTest
    : public ::testing::Test {
protected:
    // The agent whose effector every fixture test drives; messages replayed into it update the
    // world model that the effector reads when it clamps commands and predicts the next state.
    OfflineAgent o;
    // The last cycle number used: next() pre-increments it, so SetUp's fullstate is cycle 1 and
    // each later place() or sense_body gets a new, larger cycle.
    long M_cycle = 0;

    long next() { return ++M_cycle; }

    void SetUp() override
    {
        // The self starts at the origin, at rest, with body and neck at 0; the ball sits at the
        // default (10, 10), well out of kicking distance.
        place( 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 );
    }

    // Each call replays a full state for a new cycle, with the ball at rest and the play mode
    // play_on; tests call it again to reset speed, angles, ball or stamina before registering a
    // command.
    void place( double x, double y, double vx, double vy, double body, double neck,
                double ball_x = 10.0, double ball_y = 10.0,
                double stamina = 8000.0 )
    {
        // next() is used here, so every placement advances the agent's time by one cycle.
        o.agent.replayMessage( dova_test::fullstate_message( next(), 7, x, y, vx, vy, body, neck,
                                                             ball_x, ball_y, 0.0, 0.0,
                                                             "play_on", stamina )
                                   .c_str() );
    }

    // The agent's own effector, handed out mutably so tests can register commands directly without
    // going through a decision.
    ActionEffector & eff() { return o.agent.mutableEffector(); }

    // makeCommand writes the registered commands in the order the effector chooses, and the tests
    // below show that writing also counts them, as the TURN count in the first test does.
    std::string datagram()
    {
        std::ostringstream os;
        eff().makeCommand( os );
        return os.str();
    }
};

// With nothing registered, the effector falls back to a zero turn and warns on stderr with the
// team, the number and the time stamp of cycle 1.
TEST_F( EffectorTest, NoBodyCommandSendsZeroTurnWithWarning )
{
    testing::internal::CaptureStderr();
    EXPECT_EQ( "(turn 0)", datagram() );
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_NE( std::string::npos, err.find( "T 7: [1, 0]  WARNING. no body command." ) ) << err;
    // The fallback turn is counted like a sent turn, so the server's turn count on the next
    // sense_body agrees with the agent's.
    EXPECT_EQ( 1, eff().commandCount( PlayerCommand::TURN ) );
    // the fallback is no registered body command
    EXPECT_EQ( PlayerCommand::ILLEGAL, eff().lastBodyCommandType() );
}

// In a sense_body that reports a tackle still expiring, or a charged foul, the body cannot act:
// nothing is written, no warning is printed and no fallback turn is counted.
TEST_F( EffectorTest, NoBodyCommandDuringTackleOrFoulPeriod )
{
    struct Case {
        int tackle_expires;
        int foul_charged;
    };
    // The first case sets only tackle_expires = 3, the second only foul_charged = 1.
    const Case cases[] = { { 3, 0 }, { 0, 1 } };
    for ( const Case & c : cases )
    {
        SenseBodyValues s;
        s.cycle = next();
        s.tackle_expires = c.tackle_expires;
        s.foul_charged = c.foul_charged;
        // Reporting the agent's own turn count keeps the sense_body in step with it, so no command
        // is reported as lost.
        s.turn = eff().commandCount( PlayerCommand::TURN );
        o.agent.replayMessage( dova_test::sense_body_message( s ).c_str() );

        testing::internal::CaptureStderr();
        EXPECT_EQ( "", datagram() );
        EXPECT_EQ( "", testing::internal::GetCapturedStderr() );
        EXPECT_EQ( 0, eff().commandCount( PlayerCommand::TURN ) );
    }
}

TEST_F( EffectorTest, FixedOrderInSynchronousMode )
{
    // Server parameters live in a singleton shared across tests; synch_mode 1 switches the writer
    // to its fixed order with a (done) command.
    ServerParam::instance().parse( "(server_param (synch_mode 1))", 14.0 );

    eff().setTurnNeck( 30.0 );
    eff().setAttentionto( 1, 5 );
    eff().setPointto( 3.0, 4.0 );
    // The text shows the quality "high" written after the width, though only the width is set
    // here.
    eff().setChangeView( dova::ViewWidth::WIDE );
    eff().setDash( 50.0 );
    eff().addSayMessage( new dova::WaitRequestMessage() );

    const std::string text = datagram();
    // Asynchronous mode is restored as soon as the text exists, so the setting does not carry into
    // later tests.
    ServerParam::instance().parse( "(server_param (synch_mode 0))", 14.0 );

    // Registered in another order, the commands come out as dash, turn_neck, change_view, pointto,
    // attentionto, done, say. With the face at 0 from the origin, pointto (3, 4) gives distance 5
    // and direction atan2(4, 3) = 53.1301 degrees; team 1 goes out as "our".
    EXPECT_EQ( "(dash 50)(turn_neck 30)(change_view wide high)(pointto 5 53.1301)"
               "(attentionto our 5)(done)(say \"w\")",
               text );
    for ( int type : { PlayerCommand::DASH, PlayerCommand::TURN_NECK, PlayerCommand::CHANGE_VIEW,
                       PlayerCommand::POINTTO, PlayerCommand::ATTENTIONTO, PlayerCommand::SAY } )
    {
        EXPECT_EQ( 1, eff().commandCount( type ) ) << type;
    }
    // The (done) marker is written but never counted as a DONE command.
    EXPECT_EQ( 0, eff().commandCount( PlayerCommand::DONE ) );
    EXPECT_TRUE( eff().doneTurnNeck() );
}

// Body commands exclude one another: the last setter replaces the earlier ones, so only the move
// to (-10, 5) is written and remembered.
TEST_F( EffectorTest, LastBodyRegistrationWins )
{
    eff().setTurn( 10.0 );
    eff().setDash( 30.0 );
    eff().setMove( -10.0, 5.0 );
    EXPECT_EQ( "(move -10 5)", datagram() );
    EXPECT_EQ( PlayerCommand::MOVE, eff().lastBodyCommandType() );
    EXPECT_VEC( eff().movePos(), -10.0, 5.0 );
}

TEST_F( EffectorTest, KickPowerIsClampedAndRounded )
{
    struct Case {
        double power;
        const char * text;
        const char * warning;
    };
    // Power 100.0049 is passed through without a warning and rounded to three decimals, giving
    // 100.005. Power 100.02 is cut to 100 with a warning, -5 is raised to 0, and 33.33333 is
    // rounded to 33.333.
    const Case cases[] = {
        { 100.0049, "(kick 100.005 0)", nullptr },
        { 100.02, "(kick 100 0)", " kick power is over max. com=100.02 > sparam=100" },
        { -5.0, "(kick 0 0)", " negative kick power -5" },
        { 33.33333, "(kick 33.333 0)", nullptr },
    };
    for ( const Case & c : cases )
    {
        // Stderr is captured around setKick only, so any warning comes from registration and not
        // from writing.
        testing::internal::CaptureStderr();
        eff().setKick( c.power, 0.0 );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ( c.text, datagram() ) << c.power;
        if ( c.warning )
            EXPECT_NE( std::string::npos, err.find( c.warning ) ) << err;
        else
            EXPECT_EQ( "", err );
    }
}

// The turn moment is multiplied by 1 + 5 * 0.5 = 3.5. A 90 degree turn would need 315, which is
// cut to the 180 maximum, so the actual turn is 180 / 3.5, about 51.43 degrees, and the error is
// playerRand times that.
TEST_F( EffectorTest, TurnIsCutAtMaxMomentAndActualTurnFollows )
{
    // speed 0.5 with the default inertia moment 5: the command is 3.5 times the turn
    place( 0.0, 0.0, 0.5, 0.0, 0.0, 0.0 );
    eff().setTurn( 90.0 );
    EXPECT_EQ( "(turn 180)", datagram() );
    EXPECT_NEAR( 180.0 / 3.5, eff().turnActual(), 1e-9 );
    EXPECT_NEAR( ServerParam::instance().playerRand() * 180.0 / 3.5, eff().turnError(), 1e-9 );

    // No place() comes between, so the speed is still 0.5: 20 * 3.5 = 70 fits within the limit,
    // and the actual turn is the whole 20.
    eff().setTurn( 20.0 );
    EXPECT_EQ( "(turn 70)", datagram() );
    EXPECT_NEAR( 20.0, eff().turnActual(), 1e-9 );
}

TEST_F( EffectorTest, DashIsLimitedByStaminaAndSpeed )
{
    // A dash may spend the stamina left plus this extra, as the expected powers below show.
    const double extra = o.agent.world().self().playerType().extraStamina();

    // 30 stamina (plus the type's extra) left
    place( 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 10.0, 10.0, 30.0 );
    eff().setDash( 100.0 );
    // A forward dash is cut to the stamina the self can spend. A backward one costs double, so it
    // is cut to half that, with a negative sign.
    EXPECT_NEAR( 30.0 + extra, eff().dashPower(), 1e-3 );
    eff().setDash( -100.0 );
    EXPECT_NEAR( -0.5 * ( 30.0 + extra ), eff().dashPower(), 1e-3 );

    // near the top speed a full dash is cut to reach it exactly
    place( 0.0, 0.0, 0.9, 0.0, 0.0, 0.0 );
    eff().setDash( 100.0 );
    const double max_speed = o.agent.world().self().playerType().playerSpeedMax();
    EXPECT_LT( eff().dashPower(), 100.0 );
    EXPECT_NEAR( max_speed, eff().queuedNextSelfPos().dist( o.agent.world().self().pos() ), 1e-3 );
}

TEST_F( EffectorTest, DashOutOfRangeIsReportedAndClamped )
{
    testing::internal::CaptureStderr();
    // The power 150 is out of range: it is reported at registration and clamped to 100, while the
    // 45 degree direction is given separately.
    eff().setDash( 150.0, 45.0 );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( " over dash power range: 150" ) ) << err;
    // the server of the captures allows -180..180 by steps; the default 0..0
    EXPECT_EQ( 100.0, eff().dashPower() );
}

// A backward dash goes out in the form the server runs, and the self's
// prediction follows that form: its rate and its stamina cost.
TEST_F( EffectorTest, BackwardDashGoesOutAsTheServerRunsIt )
{
    const double dpr = o.agent.world().self().playerType().dashPowerRate();
    const double extra = o.agent.world().self().playerType().extraStamina();
    const struct {
        const char * name;
        const char * params;
        const char * sent;  //!< the body command of the datagram
        double step_x;  //!< the self's predicted move along its body
        const char * sent_tired;  //!< -100 with 30 stamina left
    } cases[] = {
        { "negative powers", "(min_dash_power -100)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 1)",
          "(dash -60)", -60.0 * dpr, "half" },
        { "no negative power: toward 180 at the back rate", "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 1)",
          "(dash 60 180)", -60.0 * 0.7 * dpr, "whole" },
        { "no negative power, steps of 90", "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 90)",
          "(dash 60 180)", -60.0 * 0.7 * dpr, "whole" },
        { "no negative power, forward only: a turn instead", "(min_dash_power 0)(min_dash_angle 0)(max_dash_angle 0)(dash_angle_step 90)",
          "(turn 180)", 0.0, "turn" },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.name );
        // The side and back rates are fixed at 0.4 and 0.7 in every case, so the expected steps
        // can use the 0.7 directly; each case then adds its own power and angle limits.
        const std::string msg = std::string( "(server_param (side_dash_rate 0.4)(back_dash_rate 0.7)" ) + c.params + ")";
        ASSERT_TRUE( ServerParam::instance().parse( msg.c_str(), 14.0 ) );

        place( 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 );
        // Without negative powers, -60 becomes power 60 toward 180 degrees, moving 60 * 0.7 * dpr
        // backward. If only the forward angle is allowed, the effector registers a turn to 180
        // instead and the self does not move.
        eff().setDash( -60.0 );
        EXPECT_NEAR( c.step_x, eff().queuedNextSelfPos().x, 1e-6 );
        EXPECT_NEAR( 0.0, eff().queuedNextSelfPos().y, 1e-6 );
        const std::string sent = datagram();
        // rfind with position 0 finds the text only at the start, so this checks that the datagram
        // begins with the expected body command.
        EXPECT_EQ( 0u, sent.rfind( c.sent, 0 ) ) << sent;

        // what the stamina allows: a negative power costs double, one run
        // toward 180 its power
        place( 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 10.0, 10.0, 30.0 );
        eff().setDash( -100.0 );
        const std::string tired = c.sent_tired;
        // In the turn case no dash is registered, so its power is not checked.
        if ( tired != "turn" )
        {
            // A negative power is capped at half the spendable stamina; a positive power run
            // toward 180 is capped at the whole of it.
            EXPECT_NEAR( ( tired == "half" ? -0.5 : 1.0 ) * ( 30.0 + extra ), eff().dashPower(), 1e-3 );
        }
        const std::string tired_sent = datagram();
        // The datagram holds a dash exactly when the case is not the turn case.
        EXPECT_EQ( tired == "turn", tired_sent.find( "(dash" ) == std::string::npos ) << tired_sent;
    }
}

TEST_F( EffectorTest, TurnNeckEndsExactlyAtTheLimit )
{
    // With the neck already at 80, the requested 30 is cut to 10, so the neck stops at 90.
    place( 0.0, 0.0, 0.0, 0.0, 0.0, 80.0 );
    eff().setTurnNeck( 30.0 );
    // A body command is registered so the text holds no fallback turn or warning.
    eff().setDash( 0.0 );
    EXPECT_EQ( "(dash 0)(turn_neck 10)", datagram() );
    EXPECT_EQ( 10.0, eff().turnNeckMoment() );

    testing::internal::CaptureStderr();
    // A moment of 250 is beyond the maximum, and setTurnNeck warns as soon as it is registered.
    eff().setTurnNeck( 250.0 );
    EXPECT_NE( std::string::npos,
               testing::internal::GetCapturedStderr().find( " (setTurnNeck) over max moment. 250" ) );
}

TEST_F( EffectorTest, GoalieCatchMoveStaysInsideThePenaltyArea )
{
    // After this referee message the self may move as the catching goalie, and the move target is
    // then held inside the penalty area.
    o.agent.replayMessage( "(hear 1 referee goalie_catch_ball_l)" );

    testing::internal::CaptureStderr();
    eff().setMove( 0.0, 0.0 );
    const std::string err = testing::internal::GetCapturedStderr();

    // The target (0, 0) is pulled back to x = -37 with y unchanged. Only the check numbered (2)
    // fires; the messages for (1) and (3) are absent.
    EXPECT_VEC( eff().movePos(), -37.0, 0.0 );
    EXPECT_EQ( std::string::npos, err.find( "penalty area(1)" ) );
    EXPECT_NE( std::string::npos, err.find( " Must move to a place within penalty area(2) (0, 0)" ) ) << err;
    EXPECT_EQ( std::string::npos, err.find( "penalty area(3)" ) );
}

// The server bounds a catch's direction; the command carries the bounded
// one, toward the ball turned by the catch area's diagonal where it may.
TEST( EffectorCatch, IsSentInTheDirectionTheServerUses )
{
    // The angle, about 14.04 degrees, whose tangent is 0.5 over 2.0; the catch is turned by it
    // where the bounds allow.
    const double diagonal = std::atan2( 0.5, 2.0 ) * 180.0 / M_PI;
    const struct {
        const char * what;
        const char * announced;  //!< server_param items; "" for the defaults
        double body;
        Vector2D ball;  //!< from the goalie
        double dir;
    } cases[] = {
        { "ahead", "", 0.0, Vector2D( 1.0, 0.0 ), diagonal },
        { "ahead, the body turned", "", 90.0, Vector2D( 0.0, 1.5 ), diagonal },
        { "behind on the right", "", 0.0, Vector2D::fromPolar( 0.45, -120.0 ), -90.0 },
        { "behind on the left, out of reach of any catch", "", 0.0, Vector2D::fromPolar( 1.0, 150.0 ), 90.0 },
        { "narrower bounds", "(min_catch_angle -10)(max_catch_angle 10)", 0.0, Vector2D( 1.0, 0.0 ), 10.0 },
        { "the lower bound above the upper", "(min_catch_angle 30)(max_catch_angle -30)", 0.0,
          Vector2D( 1.0, 0.0 ), -30.0 },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        dova_test::ServerParamRestorer restore;
        // An empty announcement keeps the current parameters; any other is wrapped in a
        // server_param message and parsed.
        if ( *c.announced )
        {
            ASSERT_TRUE( ServerParam::instance().parse( ( std::string( "(server_param " ) + c.announced + ")" ).c_str(),
                                                        19.0 ) );
        }
        dova_test::SkillFixture f( true );
        dova_test::Scene scene;
        scene.self_pos = Vector2D( -48.0, 0.0 );
        scene.self_body = c.body;
        scene.ball_pos = scene.self_pos + c.ball;
        // The scene is run with doCatch as the action, and the body command it produced is read
        // back from f.command.
        f.run( scene, []( dova::PlayerAgent * a )
               { return a->doCatch(); } );
        ASSERT_EQ( "catch", f.command.name );
        EXPECT_NEAR( c.dir, f.command.dir, 1.0e-4 );
    }
}

TEST_F( EffectorTest, MoveOutsideThePitchOrIntoTheirHalf )
{
    testing::internal::CaptureStderr();
    // The target (60, -40) lies outside the pitch. It is first clamped to (52.5, -34), then pulled
    // into our half, where x becomes -0.1 and y stays -34.
    eff().setMove( 60.0, -40.0 );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( " Must move to a place in the pitch (60, -40)" ) );
    EXPECT_NE( std::string::npos, err.find( " Must move to a place in our half (52.5, -34)" ) );
    EXPECT_VEC( eff().movePos(), -0.1, -34.0 );
}

TEST_F( EffectorTest, TackleTakesADirectionFromVersion12 )
{
    place( 0.0, 0.0, 0.0, 0.0, 90.0, 0.0 );
    testing::internal::CaptureStderr();
    // A direction of 200 is out of range and is brought to 200 - 360 = -160. It is sent as given
    // and not made relative to the body at 90; the power reads back as 100 and the foul flag as
    // on.
    eff().setTackle( 200.0, true );
    EXPECT_NE( std::string::npos,
               testing::internal::GetCapturedStderr().find( "tackle dir over the range. dir=200" ) );
    EXPECT_EQ( "(tackle -160 on)", datagram() );
    EXPECT_EQ( -160.0, eff().tackleDir() );
    EXPECT_EQ( 100.0, eff().tacklePower() );
    EXPECT_TRUE( eff().tackleFoul() );
}

TEST_F( EffectorTest, PointtoIsRelativeToTheFace )
{
    // Body 45 plus neck 45 gives a face of 90 degrees from (1, 1).
    place( 1.0, 1.0, 0.0, 0.0, 45.0, 45.0 );
    eff().setPointto( 1.0, 4.0 );
    // Switching pointing off makes the stored target invalid, so it must be set again before
    // anything is written.
    eff().setPointtoOff();
    EXPECT_FALSE( eff().pointtoPos().isValid() );
    eff().setPointto( 1.0, 4.0 );
    EXPECT_VEC( eff().pointtoPos(), 1.0, 4.0 );
    eff().setTurn( 0.0 );
    // face 90: the point straight ahead, 3 m away
    double dist = 0.0, dir = 0.0;
    // The target (1, 4) is 3 m straight along the face, so it is sent as distance 3 and direction
    // 0; sscanf returns 2 only if both numbers were parsed after the fixed text.
    ASSERT_EQ( 2, std::sscanf( datagram().c_str(), "(turn 0)(pointto %lf %lf)", &dist, &dir ) );
    EXPECT_NEAR( 3.0, dist, 1e-9 );
    EXPECT_NEAR( 0.0, dir, 1e-9 );
}

TEST_F( EffectorTest, SayQueueRemovesEveryMessageOfAHeader )
{
    eff().addSayMessage( new dova::WaitRequestMessage() );
    eff().addSayMessage( new dova::InterceptMessage( true, 3, 4 ) );
    eff().addSayMessage( new dova::WaitRequestMessage() );
    // The queue length is the sum of the message lengths, 1 + 3 + 1 = 5 characters.
    EXPECT_EQ( 1 + 3 + 1, eff().getSayMessageLength() );

    // Removal by header drops both 'w' messages in one call and returns true; once none is left,
    // it returns false.
    EXPECT_TRUE( eff().removeSayMessage( 'w' ) );
    EXPECT_EQ( 1u, eff().sayMessageCont().size() );
    EXPECT_FALSE( eff().removeSayMessage( 'w' ) );

    eff().clearSayMessage();
    EXPECT_EQ( 0, eff().getSayMessageLength() );
}

TEST_F( EffectorTest, SayMessageThatDoesNotFitIsDroppedFromTheText )
{
    // 10 characters of say: a 10-character message, then one more
    eff().addSayMessage( new dova::PassMessage( 5, Vector2D( 1.0, 1.0 ),
                                                Vector2D( 0.0, 0.0 ), Vector2D( 0.0, 0.0 ) ) );
    eff().addSayMessage( new dova::WaitRequestMessage() );
    eff().setTurn( 0.0 );

    testing::internal::CaptureStderr();
    const std::string text = datagram();
    const std::string err = testing::internal::GetCapturedStderr();

    // The builder reports the message that did not fit and leaves it out; the written say text
    // holds exactly the 10 characters.
    EXPECT_NE( std::string::npos, err.find( "7 : [1, 0] Error say message builder. type=[w]" ) ) << err;
    EXPECT_EQ( 10u, eff().sayMessage().size() );
    EXPECT_EQ( 0u, text.find( "(turn 0)(say \"" ) );
    // still queued until the end of the cycle
    EXPECT_EQ( 2u, eff().sayMessageCont().size() );
    // Queued messages stay until clearAllCommands, which ends the cycle's registrations and
    // empties the queue.
    eff().clearAllCommands();
    EXPECT_TRUE( eff().sayMessageCont().empty() );
}

TEST_F( EffectorTest, IllegalCommandTypeIsNotCounted )
{
    // IDs below 0, or at or above the number of types, are rejected with exactly this line; 20 and
    // 1000 are both out of range here.
    for ( int type : { -1, 20, 1000 } )
    {
        testing::internal::CaptureStderr();
        eff().incCommandCount( type );
        EXPECT_EQ( "ActionEffector::incCommandCount()  illegal command type ID "
                       + std::to_string( type ) + "\n",
                   testing::internal::GetCapturedStderr() );
    }
    // No legal counter changed, so the rejected IDs did not touch any other command's count.
    for ( int type = 0; type < PlayerCommand::ILLEGAL; ++type )
    {
        EXPECT_EQ( 0, eff().commandCount( type ) );
    }
}

TEST_F( EffectorTest, LostKickIsReportedAndForgotten )
{
    // the agent sent six kicks; the server saw five
    for ( int i = 0; i < 6; ++i ) eff().incCommandCount( PlayerCommand::KICK );
    // Placing the ball 0.5 m ahead puts it within reach, so the kick can be registered.
    place( 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5, 0.0 );

    o.agent.on_decide = []( dova_test::MinimalAgent & a )
    {
        a.doKick( 50.0, 0.0 );
    };
    // action() runs on_decide and sends the result, counting the kick as the seventh.
    o.agent.action();
    ASSERT_EQ( 7, eff().commandCount( PlayerCommand::KICK ) );
    EXPECT_NE( 0.0, eff().kickAccel().length() );

    SenseBodyValues s;
    s.cycle = next();
    // The server reports 5 kicks against the agent's 7. The turn count of 0 matches, since the
    // kick needed no fallback turn, so only the kick is reported.
    s.kick = 5;
    s.turn = 0;
    testing::internal::CaptureStdout();
    o.agent.replayMessage( dova_test::sense_body_message( s ).c_str() );
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_NE( std::string::npos, out.find( "T 7: [2, 0] lost kick? at [2, 0] sense=5 internal=7" ) ) << out;
    EXPECT_EQ( std::string::npos, out.find( "lost turn" ) ) << out;
    // The count is reset to the server's 5, the last body command is forgotten as ILLEGAL, and the
    // kick's acceleration is cleared.
    EXPECT_EQ( 5, eff().commandCount( PlayerCommand::KICK ) );
    EXPECT_EQ( PlayerCommand::ILLEGAL, eff().lastBodyCommandType() );
    EXPECT_VEC( eff().kickAccel(), 0.0, 0.0 );
}

// The counts the server reports may stand anywhere in the int range; the
// next command counted from there wraps as the server's count does, and the
// two still agree.
TEST_F( EffectorTest, CountsFromTheServerWrapAtTheTopOfTheRange )
{
    struct Case {
        int server;
        int next;
    };
    // The server count sits at or next to the edges of int; the next command must give INT_MIN
    // after INT_MAX, and 0 after -1.
    const Case cases[] = {
        { 2147483647, -2147483647 - 1 },
        { 2147483646, 2147483647 },
        { -2147483647 - 1, -2147483647 },
        { -1, 0 },
    };
    const PlayerCommand::Type kinds[] = {
        PlayerCommand::KICK,
        PlayerCommand::DASH,
        PlayerCommand::MOVE,
        PlayerCommand::CATCH,
        PlayerCommand::TACKLE,
        PlayerCommand::TURN_NECK,
        PlayerCommand::CHANGE_VIEW,
        PlayerCommand::SAY,
        PlayerCommand::POINTTO,
        PlayerCommand::ATTENTIONTO,
    };
    for ( const Case & c : cases )
    {
        SenseBodyValues s;
        s.cycle = next();
        // Every counter is set to the same server value, so each kind starts from the edge under
        // test.
        s.kick = s.dash = s.turn = s.say = s.turn_neck = s.catch_count = s.move = s.change_view = c.server;
        s.arm_count = s.focus_count = s.tackle_count = c.server;
        testing::internal::CaptureStdout();
        o.agent.replayMessage( dova_test::sense_body_message( s ).c_str() );
        // Output of this first report is discarded, since the jump away from the earlier counts
        // can itself print lost-command lines.
        testing::internal::GetCapturedStdout();

        // the zero turn of a decision without a body command
        testing::internal::CaptureStderr();
        // With no body command, writing sends the zero turn and moves the TURN count one step past
        // the server value.
        datagram();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ( c.next, eff().commandCount( PlayerCommand::TURN ) ) << c.server;
        for ( const PlayerCommand::Type kind : kinds )
        {
            // Each other kind is counted once, so every counter should now stand at c.next.
            eff().incCommandCount( kind );
            EXPECT_EQ( c.next, eff().commandCount( kind ) ) << c.server << " type " << kind;
        }

        // the server counted them too
        SenseBodyValues after = s;
        after.cycle = next();
        // Reporting the stepped counts back must print no "lost", showing the agent's wrapped
        // count matches the server's wrapped count.
        after.kick = after.dash = after.turn = after.say = after.turn_neck = c.next;
        after.catch_count = after.move = after.change_view = c.next;
        after.arm_count = after.focus_count = after.tackle_count = c.next;
        testing::internal::CaptureStdout();
        o.agent.replayMessage( dova_test::sense_body_message( after ).c_str() );
        EXPECT_EQ( std::string::npos, testing::internal::GetCapturedStdout().find( "lost" ) ) << c.server;
    }
}

TEST_F( EffectorTest, AgreeingCountsAreSilent )
{
    // The dash is written and counted once, so a server count of 1 agrees with it.
    eff().setDash( 10.0 );
    datagram();
    SenseBodyValues s;
    s.cycle = next();
    s.dash = 1;
    testing::internal::CaptureStdout();
    o.agent.replayMessage( dova_test::sense_body_message( s ).c_str() );
    EXPECT_EQ( std::string::npos, testing::internal::GetCapturedStdout().find( "lost" ) );
    // Unlike a mismatch, agreement keeps the last body command type.
    EXPECT_EQ( PlayerCommand::DASH, eff().lastBodyCommandType() );
}

TEST_F( EffectorTest, QueuedBallIncludesTheRegisteredKickOnly )
{
    place( 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5, 0.0 );
    o.agent.on_decide = []( dova_test::MinimalAgent & a )
    {
        // The queued prediction is read before and after the kick is registered, so the difference
        // is the kick alone.
        const Vector2D before = a.effector().queuedNextBallPos();
        ASSERT_TRUE( a.doKick( 100.0, 0.0 ) );
        const Vector2D after = a.effector().queuedNextBallPos();
        EXPECT_NEAR( a.effector().kickAccel().x, after.x - before.x, 1e-9 );
        EXPECT_TRUE( a.effector().kickAccel().x > 0.0 );
        // The ball starts at rest at x = 0.5, so after.x = 0.5 + accel and the next velocity is
        // accel * decay; both sides equal (0.5 + accel) * decay.
        EXPECT_NEAR( after.x * ServerParam::instance().ballDecay(),
                     a.effector().queuedNextBallVel().x + 0.5 * ServerParam::instance().ballDecay(),
                     1e-9 );
    };
    // Once action() has written and sent the kick, it is no longer part of the predictions: the
    // queued ball is back at (0.5, 0).
    o.agent.action();
    // written and released: no longer part of the predictions
    EXPECT_VEC( eff().queuedNextBallPos(), 0.5, 0.0 );
}

TEST_F( EffectorTest, QueuedKickableNeedsAFreshRelativePosition )
{
    place( 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5, 0.0 );
    // A ball 0.5 m ahead, just seen in the fullstate, counts as kickable in the next cycle.
    EXPECT_TRUE( eff().queuedNextBallKickable() );

    // three cycles later the relative position is no longer trusted
    for ( int i = 0; i < 3; ++i )
    {
        SenseBodyValues s;
        s.cycle = next();
        // Matching turn counts keep these sense_body messages free of lost-command handling; no
        // see arrives, so the ball's relative position ages by one each cycle.
        s.turn = eff().commandCount( PlayerCommand::TURN );
        o.agent.replayMessage( dova_test::sense_body_message( s ).c_str() );
    }
    EXPECT_EQ( 3, o.agent.world().ball().rposCount() );
    // At an age of 3, the relative position no longer supports a kickable prediction.
    EXPECT_FALSE( eff().queuedNextBallKickable() );
}

TEST_F( EffectorTest, QueuedViewAndSeeCycles )
{
    EXPECT_EQ( dova::ViewWidth::NORMAL, eff().queuedNextViewWidth() );
    // A registered view change is reflected in the queued width before it is sent.
    eff().setChangeView( dova::ViewWidth::NARROW );
    EXPECT_EQ( dova::ViewWidth::NARROW, eff().queuedNextViewWidth() );

    // before the sees are in phase the see state's own count holds
    const int n = o.agent.seeState().cyclesTillNextSee();  // NOLINT
    ASSERT_GT( n, 1 );
    // While the see timing is not yet in phase, the queued count is the see state's own.
    EXPECT_EQ( n, eff().queuedNextSeeCycles() );
    // Even with a neck turn and the target straight ahead, no see is expected in time.
    EXPECT_FALSE( eff().queuedNextCanSeeWithTurnNeck( Vector2D( 10.0, 0.0 ), 0.0 ) );
}

TEST_F( EffectorTest, QueuedSelfAfterAMoveIsAtTheTarget )
{
    // running when the goalie's move after a catch goes out
    place( -45.0, 5.0, 0.8, 0.3, 0.0, 0.0, -44.0, 5.0 );
    o.agent.replayMessage( "(hear 1 referee goalie_catch_ball_l)" );
    // The move is allowed for the goalie after the catch, and the queued position is the target
    // itself, ignoring the velocity of (0.8, 0.3).
    eff().setMove( -40.0, -8.0 );
    EXPECT_VEC( eff().queuedNextSelfPos(), -40.0, -8.0 );
    // Seen from (-40, -8) with body 0, the point (-40, 0) lies straight up, at 90 degrees.
    EXPECT_NEAR( 90.0, eff().queuedNextAngleFromBody( Vector2D( -40.0, 0.0 ) ).degree(), 1e-9 );
}

TEST_F( EffectorTest, QueuedSelfBodyAddsTheActualTurn )
{
    place( 0.0, 0.0, 0.0, 0.0, 170.0, 0.0 );
    // At rest the whole 20 degrees is applied: 170 + 20 = 190, normalised to -170.
    eff().setTurn( 20.0 );
    EXPECT_NEAR( -170.0, eff().queuedNextSelfBody().degree(), 1e-9 );
    // The point (-10, 0) lies at 180 degrees from the origin, and 180 - (-170) = 350 normalises to
    // -10.
    EXPECT_NEAR( -10.0, eff().queuedNextAngleFromBody( Vector2D( -10.0, 0.0 ) ).degree(), 1e-9 );
}

}  // namespace
