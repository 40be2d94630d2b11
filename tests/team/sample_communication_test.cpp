// The say policy: the sender rotation, what is said and whom the player listens to.
#include "keepaway_communication.h"
#include "sample_communication.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>
#include <dova/player/say_message_builder.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

//! the header characters of the say messages queued this cycle, in order
std::string
said( const dova::PlayerAgent & agent )
{
    // Each queued message adds its header in queue order, so a test can compare a whole cycle's
    // sayings as one short string such as "rQ".
    std::string headers;
    for ( const auto & m : agent.effector().sayMessageCont() ) headers += m->header();
    return headers;
}

//! the attentionto command registered this cycle; empty when none
std::string
attention( const dova::PlayerAgent & agent )
{
    // The registered command is printed as text, such as "(attentionto our 10)". An empty result
    // therefore means no attentionto at all, which differs from a command that turns attention
    // off.
    const dova::PlayerAttentiontoCommand * c = agent.effector().attentiontoCommand();
    if ( ! c ) return "";
    std::ostringstream os;
    c->print( os );
    return os.str();
}

//! a scene whose cycle is the given one modulo 110 (every fixture cycle is new)
Scene
at_cycle_mod_110( SkillFixture & f,
                  Scene s,
                  const long residue )
{
    // The scene runs once with a decision that does nothing, only so that the fixture's cycle
    // advances to a known value.
    f.run( s, []( dova::PlayerAgent * )
           { return true; } );
    // The age chosen below makes next + age congruent to residue modulo 110. The rotation test
    // confirms this through f.cycle() after its own run.
    const long next = f.cycle() + 1;
    // In C++ the inner % keeps the sign of a negative difference, so 110 is added and % taken
    // again to land in 0..109. Example: residue 100 and next 205 give -105 % 110 = -105, then 5,
    // so the age is 5 and 205 + 5 = 210, which is 100 modulo 110.
    s.age = static_cast< int >( ( ( residue - next ) % 110 + 110 ) % 110 );
    return s;
}

}  // namespace

// 110 is a multiple of both 10 and 11, so fixing the cycle modulo 110 fixes the position in the
// ten-player rotation and the eleven-player one at once. The ball's x and the play mode then
// choose which rotation applies.
TEST( SampleCommunication, TheSenderRotatesOverTheFieldPlayersOrAllEleven )
{
    // our goalie is number 1; at a cycle that is 100 modulo 110 (10 | 100, 100 mod 11 = 1)
    struct Case {
        double ball_x;
        const char * play_mode;
        int sender;
    } const cases[] = {
        { 0.0, "play_on", 2 },  // 2..11, 100 mod 10 = 0
        { -20.0, "play_on", 2 },  // 1..11, 100 mod 11 = 1
        { 0.0, "kick_in_l", 2 },  // all eleven outside play-on
    };
    // Each case gets a fresh fixture, so one case's cycles and rotation do not carry into the
    // next.
    for ( const Case & c : cases )
    {
        SkillFixture f;
        Scene s = dova_test::ballScene( Vector2D( -5.0, 0.0 ), 0.0, Vector2D( c.ball_x, 5.0 ) );
        s.teammates = { scenePlayer( 1, Vector2D( -50.0, 0.0 ), 0.0, true ) };
        s.play_mode = c.play_mode;
        s = at_cycle_mod_110( f, s, 100 );
        int sender = -1;
        // rotateSender picks this cycle's sender, and currentSenderUnum reads the pick back inside
        // the same decision.
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   SampleCommunication comm;
                   comm.rotateSender( a );
                   sender = comm.currentSenderUnum();
                   return true; } );
        // The check is written as a difference from 100 so that a failure prints the actual cycle.
        // It confirms that at_cycle_mod_110 landed on the residue the cases rely on.
        EXPECT_EQ( 0, f.cycle() % 110 - 100 ) << f.cycle();
        EXPECT_EQ( c.sender, sender ) << c.ball_x << ' ' << c.play_mode;
    }
}

// A message already waiting in the queue gives the turn to the self, whose number in this fixture
// is 7.
TEST( SampleCommunication, AMessageQueuedByTheDecisionMakesTheSelfTheSender )
{
    SkillFixture f;
    int sender = -1;
    f.run( dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 5.0, 0.0 ) ),
           [&]( dova::PlayerAgent * a )
           {
               // The message is queued before rotateSender is called, so the queue is non-empty
               // when the sender is chosen.
               a->addSayMessage( new dova::PassMessage( 9, Vector2D( 10.0, 0.0 ), Vector2D( 0.0, 0.0 ),
                                                        Vector2D( 1.0, 0.0 ) ) );
               SampleCommunication comm;
               comm.rotateSender( a );
               sender = comm.currentSenderUnum();
               return true; } );
    EXPECT_EQ( 7, sender );
}

TEST( SampleCommunication, NothingIsSaidOrAttendedBeforeKickOffInPenaltiesOrWhenSwitchedOff )
{
    struct Case {
        const char * play_mode;
        std::vector< std::string > args;
    } const cases[] = {
        { "before_kick_off", {} },
        { "penalty_setup_l", {} },
        { "play_on", { "--use_communication", "off" } },
    };
    for ( const Case & c : cases )
    {
        // The extra arguments are passed as the player's options; the last case uses them to
        // switch communication off in play-on.
        SkillFixture f( false, c.args );
        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 5.0, 0.0 ) );
        s.teammates = { scenePlayer( 9, Vector2D( 4.0, 1.0 ) ) };
        s.play_mode = c.play_mode;
        // These sentinels match no expected value, so a decision that never ran fails the checks
        // instead of passing on the initial values.
        bool executed = true;
        std::string words = "?", att = "?";
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   SampleCommunication comm;
                   // execute runs the whole policy, both saying and attention. A false result plus
                   // the two empty strings show that nothing was queued or registered.
                   executed = comm.execute( a );
                   words = said( *a );
                   att = attention( *a );
                   return true; } );
        EXPECT_FALSE( executed ) << c.play_mode;
        EXPECT_EQ( "", words ) << c.play_mode;
        EXPECT_EQ( "", att ) << c.play_mode;
    }
}

TEST( SampleCommunication, TheStaminaOnlyRidesAlongAndNeedsTwoFreeCharacters )
{
    SkillFixture f;
    f.run( dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 5.0, 0.0 ) ),
           [&]( dova::PlayerAgent * a )
           {
               SampleCommunication comm;
               EXPECT_FALSE( comm.sayStamina( a ) );  // alone: never
               a->addSayMessage( new dova::BallMessage( Vector2D( 0.0, 0.0 ), Vector2D( 0.0, 0.0 ) ) );  // 6 of 10
               EXPECT_TRUE( comm.sayStamina( a ) );  // 8 of 10
               EXPECT_TRUE( comm.sayRecovery( a ) );  // 10 of 10
               // With all ten characters used, neither stamina nor recovery fits any more, and
               // both refuse without queueing anything.
               EXPECT_FALSE( comm.sayStamina( a ) );
               EXPECT_FALSE( comm.sayRecovery( a ) );
               // There are three headers, one per queued message, in the order they were added:
               // ball, stamina, recovery.
               EXPECT_EQ( "bsr", said( *a ) );
               return true; } );
}

TEST( SampleCommunication, AnIllegalPlayerNumberIsReportedAndIgnored )
{
    SkillFixture f;
    // comm is built outside the decision so its send times can still be read after the run.
    SampleCommunication comm;
    f.run( dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 5.0, 0.0 ) ),
           [&]( dova::PlayerAgent * a )
           {
               // Two out-of-range numbers are given for our side (12 and 0) and a legal 11 for
               // theirs; only the first two should produce an error line.
               comm.setPlayerSendTime( a->world(), a->world().ourSide(), 12 );
               comm.setPlayerSendTime( a->world(), a->world().ourSide(), 0 );
               comm.setPlayerSendTime( a->world(), a->world().theirSide(), 11 );
               return true; } );
    // Each rejected number produces one line showing its value; their number 11 produces none.
    EXPECT_EQ( "src/sample_communication:336: Illegal player number. 12\n"
               "src/sample_communication:336: Illegal player number. 0\n",
               f.error_text );
    // The legal call stored the world's current time for their 11. Our 11 was never set, so it
    // still holds GameTime(0, 0).
    EXPECT_EQ( f.world().time(), comm.opponentSendTime( 11 ) );
    EXPECT_EQ( dova::GameTime( 0, 0 ), comm.teammateSendTime( 11 ) );
}

TEST( SampleCommunication, TheReportFillsTheFreeLengthWithTheBestFittingKind )
{
    // the sender (something is queued already), near a teammate and an
    // opponent that nobody has said yet: the larger kinds first
    struct Case {
        int used;  // characters queued before
        std::string expected;  // what the report adds
    } const cases[] = {
        { 2, "Q" },  // 8 left: two players
        { 5, "P" },  // 5 left: one player
        { 7, "" },  // 3 left: nothing
    };
    for ( const Case & c : cases )
    {
        SkillFixture f;
        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 8.0, 0.0 ) );
        s.teammates = { scenePlayer( 9, Vector2D( 10.0, 2.0 ) ) };
        s.opponents = { scenePlayer( 4, Vector2D( 12.0, -2.0 ) ) };
        std::string words;
        bool spoke = false;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   // The queued messages use 2, 5 or 7 characters, matching the used column: a
                   // recovery alone, a recovery plus an intercept, or those with a second
                   // recovery.
                   a->addSayMessage( new dova::RecoveryMessage( 1.0 ) );  // 2
                   if ( c.used >= 5 ) a->addSayMessage( new dova::InterceptMessage( true, 7, 3 ) );  // 3
                   if ( c.used == 7 ) a->addSayMessage( new dova::RecoveryMessage( 1.0 ) );
                   SampleCommunication comm;
                   comm.rotateSender( a );  // something queued: the self is the sender
                   // before is captured so that words holds only what sayBallAndPlayers adds after
                   // the messages queued above.
                   const std::string before = said( *a );
                   spoke = comm.sayBallAndPlayers( a );
                   words = said( *a ).substr( before.size() );
                   return true; } );
        EXPECT_EQ( c.expected, words ) << "used " << c.used;
        // spoke is true exactly when the report added something, so the 7-character case must
        // return false.
        EXPECT_EQ( ! c.expected.empty(), spoke ) << "used " << c.used;
    }
}

TEST( SampleCommunication, ABallThatStaysAtTheSelfsFeetIsNotReported )
{
    // the self holds the ball and queues nothing: the ball stays kickable, so
    // the report is about players only
    SkillFixture f;
    // The ball lies 0.5 m ahead of the self, at its feet.
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.5, 0.0 ) );
    s.teammates = { scenePlayer( 9, Vector2D( 10.0, 2.0 ) ), scenePlayer( 10, Vector2D( 5.0, 8.0 ) ) };
    s.opponents = { scenePlayer( 4, Vector2D( 6.0, -2.0 ) ) };
    std::string words;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               // A queued message makes the self the sender, as an earlier test shows, so the
               // report is made at all.
               a->addSayMessage( new dova::RecoveryMessage( 1.0 ) );
               SampleCommunication comm;
               comm.rotateSender( a );
               comm.sayBallAndPlayers( a );
               words = said( *a );
               return true; } );
    EXPECT_EQ( "rQ", words );  // three players do not fit the 8 characters left: two
}

TEST( SampleCommunication, UpFrontTheMostForwardTeammateNearbyIsAttended )
{
    // offside line at 34.5 (their second-last player); the self at (20, 0)
    // two cycles from the ball; mates at (30, 0) score 10 and at (35, 10)
    // score 15 x (1 - 10/40) = 11.25
    SkillFixture f;
    Scene s = dova_test::ballScene( Vector2D( 20.0, 0.0 ), 0.0, Vector2D( 21.8, 0.0 ) );
    s.teammates = { scenePlayer( 9, Vector2D( 30.0, 0.0 ) ), scenePlayer( 10, Vector2D( 35.0, 10.0 ) ) };
    s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 0.0, true ), scenePlayer( 2, Vector2D( 34.5, 20.0 ) ) };
    std::string att;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               // These checks pin the facts the scores above rest on. A change in the world model
               // then fails here, not as a different attended number.
               EXPECT_NEAR( 34.5, a->world().offsideLineX(), 0.5 );
               EXPECT_LE( a->world().interceptTable().selfReachCycle(), 3 );
               SampleCommunication comm;  // no sender yet
               comm.chooseAttention( a );
               att = attention( *a );
               return true; } );
    // Number 10 scores 11.25 against 10 for number 9, so it is attended although 9 stands nearer
    // the self.
    EXPECT_EQ( "(attentionto our 10)", att );
}

TEST( SampleCommunication, UpFrontWithNobodyAheadAttentionIsOnlyTurnedOffWhenOn )
{
    SkillFixture f;
    Scene s = dova_test::ballScene( Vector2D( 20.0, 0.0 ), 0.0, Vector2D( 21.8, 0.0 ) );
    s.teammates = { scenePlayer( 9, Vector2D( -10.0, 0.0 ) ) };  // farther than 20
    s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 0.0, true ), scenePlayer( 2, Vector2D( 34.5, 20.0 ) ) };
    // The sentinel differs from the expected empty result, so a decision that never ran fails the
    // check.
    std::string att = "?";
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               SampleCommunication comm;
               comm.chooseAttention( a );
               att = attention( *a );
               return true; } );
    // A fresh player has no attention turned on, so no attentionto command is registered, not even
    // one turning it off.
    EXPECT_EQ( "", att );
}

TEST( SampleCommunication, TheNearestTeammateToTheBallNeedsACloserBallInKeepaway )
{
    // not up front, no ball owner; the nearest teammate 3 m from the ball
    // and about 40 m from the self; their players far away
    Scene s = dova_test::ballScene( Vector2D( -30.0, 0.0 ), 0.0, Vector2D( 10.0, 3.0 ) );
    s.teammates = { scenePlayer( 9, Vector2D( 10.0, 0.0 ) ) };
    s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 0.0, true ) };

    // Two separate fixtures let the keepaway policy decide the same scene without seeing the
    // command the sample policy registered.
    SkillFixture f1;
    std::string sample_att, keepaway_att;
    f1.run( s, [&]( dova::PlayerAgent * a )
            {
                SampleCommunication comm;
                comm.chooseAttention( a );
                sample_att = attention( *a );
                return true; } );
    SkillFixture f2;
    f2.run( s, [&]( dova::PlayerAgent * a )
            {
                KeepawayCommunication comm;
                comm.chooseAttention( a );
                keepaway_att = attention( *a );
                return true; } );
    EXPECT_EQ( "(attentionto our 9)", sample_att );
    // Keepaway may register nothing or turn attention off; either way it does not choose number 9.
    EXPECT_TRUE( keepaway_att.empty() || keepaway_att == "(attentionto off)" ) << keepaway_att;
}
