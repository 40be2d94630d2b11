// The online coach against a stand-in server: start, init reply, time,
// referee, replies, time-outs and decisions, its actions, and a captured
// session of a real server.
#include <dova/coach/coach_agent.h>

#include <dova/coach/coach_audio_sensor.h>
#include <dova/coach/global_visual_sensor.h>
#include <dova/common/basic_client.h>
#include <dova/common/team_graphic.h>

#include "coach_test_util.h"
#include "support/server_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dova;
using coach_test::TestCoach;

namespace {

using Link = dova_test::ServerLink<TestCoach>;

// The message is a global view of both goals, the ball and two players of team T. Player 2's y is
// cycle % 7, so the views of cycles 3 and 5 place him at y 3 and y 5.
std::string
view( const long cycle )
{
    return "(see_global " + std::to_string( cycle )
           + " ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"T\" 1 goalie) -50 0 0 0 0 0)"
             " ((p \"T\" 2) -10 "
           + std::to_string( cycle % 7 ) + " 0 0 0 0))";
}

//! a coach started as team T that has read the init reply
struct Started {
    // Because restore is declared before link, it is constructed first and destroyed last.
    coach_test::ParamRestorer restore;
    Link link;
    bool ok = false;

    // Team name T always comes first and the extra args follow. The && skips delivering the reply
    // when start fails, and ok holds only when both succeed.
    explicit Started( const std::vector<std::string> & args = {}, const std::string & reply = "(init l ok)" )
    {
        std::vector<std::string> all = { "--team_name", "T" };
        all.insert( all.end(), args.begin(), args.end() );
        ok = link.start( all ) && link.deliver( reply );
    }

    std::vector<std::string> sent( std::size_t n = 0 ) { return link.sent( n ); }
};

}  // namespace

TEST( CoachAgent, IntroducesItselfAndSwitchesItsEyeOn )
{
    // By default the coach sends an init for protocol version 14 and then turns its eye on. The
    // "l" in the reply makes our side 1.
    Started s;
    ASSERT_TRUE( s.ok );
    const std::vector<std::string> sent = s.sent( 2 );
    ASSERT_EQ( 2u, sent.size() );
    EXPECT_EQ( "(init T (version 14))", sent[0] );
    EXPECT_EQ( "(eye on)", sent[1] );
    EXPECT_EQ( 1, s.link.agent.world().ourSide() );
    EXPECT_EQ( 14, s.link.agent.world().clientVersion() );
    EXPECT_TRUE( s.link.client.isServerAlive() );
}

TEST( CoachAgent, InitOptions )
{
    // A coach name appears in the init only because use_coach_name is on. Compression comes after
    // the eye command.
    Started named( { "--use_coach_name", "on", "--coach_name", "Boss", "--compression", "3", "--version", "13" } );
    ASSERT_TRUE( named.ok );
    const std::vector<std::string> sent = named.sent( 3 );
    ASSERT_EQ( 3u, sent.size() );
    EXPECT_EQ( "(init T Boss (version 13))", sent[0] );
    EXPECT_EQ( "(eye on)", sent[1] );
    EXPECT_EQ( "(compression 3)", sent[2] );

    // With the eye off, only the init is sent. Side "r" maps to -1.
    Started blind( { "--use_eye", "off" }, "(init r ok)" );
    ASSERT_TRUE( blind.ok );
    EXPECT_EQ( std::vector<std::string>{ "(init T (version 14))" }, blind.sent( 1 ) );
    EXPECT_EQ( -1, blind.link.agent.world().ourSide() );
}

TEST( CoachAgent, AnUnexpectedInitReplyEndsTheRun )
{
    // The first reply names an unknown side and the second reports an error. Both should log and
    // mark the server dead.
    for ( const char * reply : { "(init x ok)", "(init error)" } )
    {
        testing::internal::CaptureStderr();
        Started s( {}, reply );
        const std::string err = testing::internal::GetCapturedStderr();
        // [-1, 0] is the coach's time before any view has arrived.
        EXPECT_NE( std::string::npos, err.find( "T coach: [-1, 0] received unexpected init message. " + std::string( reply ) ) )
            << err;
        EXPECT_FALSE( s.link.client.isServerAlive() );
    }
}

TEST( CoachAgent, TimeFollowsTheViewsAndCountsStoppedCycles )
{
    Started s;
    ASSERT_TRUE( s.ok );
    TestCoach & coach = s.link.agent;

    // before kick-off the clock stands: each view is a new sub-cycle
    ASSERT_TRUE( s.link.deliver( view( 0 ) ) );
    EXPECT_EQ( GameTime( 0, 1 ), coach.currentTime() );
    // This time-out comes at the new time (0, 1), so it yields the first decision.
    coach.handleTimeout( 1, 50 );
    // A training referee message records the training time and leaves the current time alone.
    ASSERT_TRUE( s.link.deliver( "(hear 0 referee training)" ) );
    EXPECT_EQ( GameTime( 0, 1 ), coach.currentTime() );
    EXPECT_EQ( GameTime( 0, 1 ), coach.world().trainingTime() );
    // A second view of the same stopped cycle 0 raises the sub-cycle to 2.
    ASSERT_TRUE( s.link.deliver( view( 0 ) + " " ) );
    EXPECT_EQ( GameTime( 0, 2 ), coach.currentTime() );
    // This time-out at (0, 2) yields decision two. The next one finds no new time, so the count
    // stays at 2.
    coach.handleTimeout( 1, 50 );
    coach.handleTimeout( 2, 100 );  // no new time: no new decision
    EXPECT_EQ( 2, coach.action_count );
    EXPECT_EQ( GameTime( 0, 2 ), coach.world().time() );
    ASSERT_EQ( 2u, coach.world().players().size() );

    // a jump in stopped time is reported; the next cycle is not
    testing::internal::CaptureStderr();
    ASSERT_TRUE( s.link.deliver( view( 3 ) ) );
    ASSERT_TRUE( s.link.deliver( view( 3 ) + " " ) );
    ASSERT_TRUE( s.link.deliver( view( 3 ) ) );
    ASSERT_TRUE( s.link.deliver( view( 5 ) ) );
    ASSERT_TRUE( s.link.deliver( view( 6 ) ) );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( "coach: server cycle stopped mode: previous server time is incorrect?? [0, 2] -> 3\n" ) );
    EXPECT_NE( std::string::npos, err.find( "coach: server cycle stopped mode: previous server time is incorrect?? [3, 2] -> 5\n" ) );
    EXPECT_EQ( std::string::npos, err.find( "-> 6" ) );
    EXPECT_EQ( GameTime( 6, 0 ), coach.currentTime() );

    // in play the cycle is taken as it comes
    ASSERT_TRUE( s.link.deliver( "(hear 6 referee play_on)" ) );
    // Once play is on, a repeated view of cycle 7 adds no sub-cycle.
    ASSERT_TRUE( s.link.deliver( view( 7 ) ) );
    ASSERT_TRUE( s.link.deliver( view( 7 ) + " " ) );
    EXPECT_EQ( GameTime( 7, 0 ), coach.currentTime() );
    EXPECT_EQ( GameMode::PlayOn, coach.world().gameMode().type() );
}

TEST( CoachAgent, ACycleOutOfRangeIsNoTime )
{
    Started s;
    ASSERT_TRUE( s.ok );
    TestCoach & coach = s.link.agent;
    ASSERT_TRUE( s.link.deliver( view( 0 ) ) );
    ASSERT_EQ( GameTime( 0, 1 ), coach.currentTime() );

    // what the fuzzer found: a cycle beyond long held the time at its
    // largest value, and the next, smaller cycle overflowed the check
    for ( const std::string cycle : { "99999999999999999999", "9223372036854775807", "2147483648", "-1",
                                      "-99999999999999999999" } )
    {
        const std::string see = "(see_global " + cycle + " ((b) 0 0 0 0))";
        const std::string hear = "(hear " + cycle + " referee play_on)";
        testing::internal::CaptureStderr();
        ASSERT_TRUE( s.link.deliver( see ) );
        ASSERT_TRUE( s.link.deliver( hear ) );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ( GameTime( 0, 1 ), coach.currentTime() ) << cycle;
        EXPECT_NE( std::string::npos, err.find( "T coach:[0, 1] ***ERROR*** failed to parse time msg=[" + see + "]\n" ) )
            << err;
        EXPECT_NE( std::string::npos, err.find( "T coach:[0, 1] ***ERROR*** failed to parse time msg=[" + hear + "]\n" ) )
            << err;
    }
    // None of the rejected play_on messages changed the mode.
    EXPECT_EQ( GameMode::BeforeKickOff, coach.world().gameMode().type() );

    testing::internal::CaptureStderr();
    // Moving from (0, 1) to 5 is a normal jump in stopped time, and the time becomes (5, 0).
    ASSERT_TRUE( s.link.deliver( view( 5 ) ) );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( "previous server time is incorrect?? [0, 1] -> 5\n" ) );
    EXPECT_EQ( GameTime( 5, 0 ), coach.currentTime() );

    // the largest cycle still counts, and a smaller one after it is a plain jump
    testing::internal::CaptureStderr();
    // 2147483647 is the largest int, so it is accepted as a cycle.
    ASSERT_TRUE( s.link.deliver( view( 2147483647 ) ) );
    EXPECT_EQ( GameTime( 2147483647, 0 ), coach.currentTime() );
    // Dropping from that cycle to 6 is logged as a plain jump, with no overflow, and the time
    // becomes (6, 0).
    ASSERT_TRUE( s.link.deliver( view( 6 ) ) );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( "previous server time is incorrect?? [2147483647, 0] -> 6\n" ) );
    EXPECT_EQ( GameTime( 6, 0 ), coach.currentTime() );
}

TEST( CoachAgent, RefereeMessages )
{
    Started s;
    ASSERT_TRUE( s.ok );
    const GlobalWorldModel & world = s.link.agent.world();

    // Since we play on the left, r cards land on side -1 and l cards on side 1.
    ASSERT_TRUE( s.link.deliver( "(hear 0 referee yellow_card_r_7)" ) );
    EXPECT_TRUE( world.isYellowCarded( -1, 7 ) );
    ASSERT_TRUE( s.link.deliver( "(hear 0 referee red_card_l_2)" ) );
    EXPECT_TRUE( world.isRedCarded( 1, 2 ) );

    testing::internal::CaptureStderr();
    // A card with no number, an unknown mode and an empty mode each log their own error, and none
    // of them ends the run.
    ASSERT_TRUE( s.link.deliver( "(hear 0 referee yellow_card_x)" ) );
    ASSERT_TRUE( s.link.deliver( "(hear 0 referee no_such_mode)" ) );
    ASSERT_TRUE( s.link.deliver( "(hear 0 referee )" ) );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos,
               err.find( "T coach: [-1, 0] could not parse the yellow card message [(hear 0 referee yellow_card_x)]\n" ) );
    EXPECT_NE( std::string::npos, err.find( "(GlobalWorldModel::setYellowCard)  Illegal uniform number-1\n" ) );
    EXPECT_NE( std::string::npos, err.find( "T coach: [-1, 0] Unknown playmode string.no_such_mode\n" ) );
    EXPECT_NE( std::string::npos, err.find( "T coach: [-1, 0] ***ERROR*** Failed to scan playmode.(hear 0 referee )\n" ) );

    // the end of the game says goodbye once
    ASSERT_TRUE( s.link.deliver( "(hear 6000 referee time_over)" ) );
    EXPECT_FALSE( s.link.client.isServerAlive() );
    testing::internal::CaptureStdout();
    s.link.agent.handleExit();
    EXPECT_EQ( "T coach: finished.\n", testing::internal::GetCapturedStdout() );
    const std::vector<std::string> sent = s.sent( 3 );
    ASSERT_EQ( 3u, sent.size() );
    EXPECT_EQ( "(bye)", sent[2] );
}

TEST( CoachAgent, RepliesAndChanges )
{
    Started s;
    ASSERT_TRUE( s.ok );
    const GlobalWorldModel & world = s.link.agent.world();

    testing::internal::CaptureStdout();
    // Tile index -1 is refused, and that notice goes to stdout, not stderr. Only tile (3, 1)
    // enters the ok set.
    ASSERT_TRUE( s.link.deliver( "(ok team_graphic 3 -1)" ) );
    ASSERT_TRUE( s.link.deliver( "(ok team_graphic 3 1)" ) );
    ASSERT_TRUE( s.link.deliver( "(ok team_names (team l T) (team r Other))" ) );
    ASSERT_TRUE( s.link.deliver( "(ok check_ball 0 in_field)" ) );
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE( std::string::npos, out.find( "T coach: [-1, 0] recv illegal message. (ok team_graphic 3 -1)\n" ) );
    EXPECT_NE( std::string::npos, out.find( "T coach: [-1, 0] recv (ok check_ball ...\n" ) );
    EXPECT_EQ( 1u, s.link.agent.teamGraphicOkSet().size() );
    EXPECT_EQ( 1u, s.link.agent.teamGraphicOkSet().count( CoachAgent::TileIndex( 3, 1 ) ) );
    EXPECT_EQ( "Other", world.teamNameRight() );

    // With both numbers, the change applies to our side 1.
    ASSERT_TRUE( s.link.deliver( "(change_player_type 5 2)" ) );
    EXPECT_EQ( 2, world.playerTypeId( 1, 5 ) );
    ASSERT_TRUE( s.link.deliver( "(ok change_player_type 5 2)" ) );
    // With only a unum, the change is to the other side, whose type becomes -1 while our number 5
    // keeps type 2.
    ASSERT_TRUE( s.link.deliver( "(change_player_type 5)" ) );
    EXPECT_EQ( -1, world.playerTypeId( -1, 5 ) );
    EXPECT_EQ( 2, world.playerTypeId( 1, 5 ) );

    testing::internal::CaptureStderr();
    // Each of these lines should log an error and leave the run going. A see in the older form
    // counts as unsupported for version 14.
    ASSERT_TRUE( s.link.deliver( "(change_player_type x)" ) );
    ASSERT_TRUE( s.link.deliver( "(error illegal_command_form)" ) );
    ASSERT_TRUE( s.link.deliver( "(something else)" ) );
    ASSERT_TRUE( s.link.deliver( "(see 1 ((goal r) 52.5 0))" ) );  // not the form of version 14
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( " ***ERROR*** parse error. (change_player_type x)\n" ) );
    EXPECT_NE( std::string::npos, err.find( "T coach: [-1, 0] recv (error illegal_command_form)\n" ) );
    EXPECT_NE( std::string::npos, err.find( "T coach: [-1, 0] received unsupported Message : [(something else)]\n" ) );
    EXPECT_NE( std::string::npos, err.find( "received unsupported Message : [(see 1" ) );
}

// A number that does not fit an int makes its message malformed: it is
// never taken as some other number. What strtol reads in range ("+5",
// "02") is the number.
TEST( CoachAgent, NumbersOutOfRangeAreRefused )
{
    // The fresh coach supplies the baseline of player types to compare against.
    const Started fresh;
    ASSERT_TRUE( fresh.ok );
    for ( const std::string number : { "2147483648", "4294967297", "-4294967295", "99999999999999" } )
    {
        SCOPED_TRACE( number );
        Started s;
        ASSERT_TRUE( s.ok );
        const GlobalWorldModel & world = s.link.agent.world();

        // The out-of-range number appears as a unum, as a type, as a card number, as a tile index
        // and as a compression level.
        const std::vector<std::string> messages = {
            "(change_player_type " + number + " 2)",
            "(change_player_type 5 " + number + ")",
            "(change_player_type " + number + ")",
            "(hear 0 referee yellow_card_r_" + number + ")",
            "(ok team_graphic " + number + " 1)",
            "(ok compression " + number + ")",
        };
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        for ( const std::string & msg : messages )
        {
            ASSERT_TRUE( s.link.deliver( msg ) );
        }
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();

        // None of the 22 players may differ from the baseline or carry a yellow card.
        for ( int unum = 1; unum <= 11; ++unum )
        {
            for ( const int side : { 1, -1 } )
            {
                EXPECT_EQ( fresh.link.agent.world().playerTypeId( side, unum ), world.playerTypeId( side, unum ) )
                    << side << ' ' << unum;
                EXPECT_FALSE( world.isYellowCarded( side, unum ) ) << side << ' ' << unum;
            }
        }
        EXPECT_TRUE( s.link.agent.teamGraphicOkSet().empty() );
        // The first three messages are all change_player_type forms, and each logs a parse error.
        for ( std::size_t i = 0; i < 3; ++i )
        {
            EXPECT_NE( std::string::npos, err.find( " ***ERROR*** parse error. " + messages[i] + "\n" ) ) << err;
        }
        EXPECT_NE( std::string::npos, err.find( "could not parse the yellow card message [" + messages[3] + "]" ) );
        EXPECT_NE( std::string::npos, out.find( "recv illegal message. " + messages[4] + "\n" ) ) << out;
        // The compression reply is dropped without setting a level.
        EXPECT_EQ( std::string::npos, out.find( "set compression level" ) ) << out;
    }

    Started s;
    ASSERT_TRUE( s.ok );
    // strtol reads "+5" as 5 and "02" and "07" as 2 and 7, so these messages take effect.
    ASSERT_TRUE( s.link.deliver( "(change_player_type +5 02)" ) );
    ASSERT_TRUE( s.link.deliver( "(hear 0 referee yellow_card_r_07)" ) );
    EXPECT_EQ( 2, s.link.agent.world().playerTypeId( 1, 5 ) );
    EXPECT_TRUE( s.link.agent.world().isYellowCarded( -1, 7 ) );
}

TEST( CoachAgent, OldVersionsSeeTheLongForm )
{
    Started s( { "--version", "6" } );
    ASSERT_TRUE( s.ok );
    // Version 6 parses the long see form with "goal", "ball" and "player" names. The ball's x of 1
    // is stored, and the one player is kept.
    ASSERT_TRUE( s.link.deliver( "(see 0 ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) 1 2 0 0) ((player T 4) 0 0 0 0 0 0))" ) );
    EXPECT_EQ( GameTime( 0, 1 ), s.link.agent.currentTime() );
    EXPECT_EQ( 1u, s.link.agent.world().players().size() );
    EXPECT_DOUBLE_EQ( 1.0, s.link.agent.world().ballPos().x );
}

TEST( CoachAgent, ASilentServerEndsTheRun )
{
    // A time-out beyond the 5-second wait makes the coach give up and mark the server dead.
    Started eye( { "--server_wait_seconds", "5" } );
    ASSERT_TRUE( eye.ok );
    testing::internal::CaptureStdout();
    eye.link.agent.handleTimeout( 100, 5001 );
    EXPECT_EQ( "T coach: waited 5 seconds. server down??\n", testing::internal::GetCapturedStdout() );
    EXPECT_FALSE( eye.link.client.isServerAlive() );

    // without its eye the coach asks for the ball first
    Started blind( { "--use_eye", "off" } );
    ASSERT_TRUE( blind.ok );
    blind.link.agent.handleTimeout( 100, 5001 );
    EXPECT_TRUE( blind.link.client.isServerAlive() );
    EXPECT_EQ( "(check_ball)", blind.sent( 2 ).back() );
    testing::internal::CaptureStdout();
    blind.link.agent.handleTimeout( 200, 10001 );
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE( blind.link.client.isServerAlive() );
}

TEST( CoachAgent, AThinkIsAnsweredOnce )
{
    Started s;
    ASSERT_TRUE( s.ok );
    // Starting play_on first means the think is answered at a known cycle.
    ASSERT_TRUE( s.link.deliver( "(hear 1 referee play_on)" ) );
    // The think triggers one decision and a (done) reply, sent after init and eye.
    ASSERT_TRUE( s.link.deliver( "(think)" ) );
    EXPECT_EQ( 1, s.link.agent.action_count );
    ASSERT_TRUE( s.link.deliver( view( 2 ) ) );
    EXPECT_EQ( 1, s.link.agent.action_count );  // no decision without a think or a time-out
    const std::vector<std::string> sent = s.sent( 3 );
    ASSERT_EQ( 3u, sent.size() );
    EXPECT_EQ( "(done)", sent[2] );
}

TEST( CoachAgent, ChangingPlayerTypes )
{
    Started s;
    ASSERT_TRUE( s.ok );
    // With 7 player types, valid ids run from 0 to 6.
    coach_test::setPlayerParam( "(player_types 7)" );
    TestCoach & coach = s.link.agent;

    testing::internal::CaptureStderr();
    // Unum 0, unum 12 and type 7 are each refused before anything is sent.
    EXPECT_FALSE( coach.doChangePlayerType( 0, 1 ) );
    EXPECT_FALSE( coach.doChangePlayerType( 12, 1 ) );
    EXPECT_FALSE( coach.doChangePlayerType( 3, 7 ) );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( "Tcoach: [-1, 0] (doChangePlayerType) Illegal player number = 0\n" ) );
    EXPECT_NE( std::string::npos, err.find( "Tcoach: [-1, 0] (doChangePlayerType) Illegal player number = 12\n" ) );
    EXPECT_NE( std::string::npos, err.find( "T coach: [-1, 0](doChangePlayerType) Illegal player type = 7\n" ) );

    EXPECT_TRUE( coach.doChangePlayerType( 3, 6 ) );
    testing::internal::CaptureStderr();
    // The list fails because of unum 13, but the valid pair (1, 2) is still sent. An empty list
    // fails and sends nothing.
    EXPECT_FALSE( coach.doChangePlayerTypes( { { 1, 2 }, { 13, 2 } } ) );
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE( coach.doChangePlayerTypes( {} ) );
    const std::vector<std::string> sent = s.sent( 4 );
    ASSERT_EQ( 4u, sent.size() );
    EXPECT_EQ( "(change_player_type 3 6)", sent[2] );
    EXPECT_EQ( "(change_player_type 1 2)", sent[3] );
}

TEST( CoachAgent, FreeformMessages )
{
    Started s;
    ASSERT_TRUE( s.ok );
    // A message must be 1 to 10 characters long. "(mark 2 5)" is exactly 10.
    coach_test::setServerParam( "(say_coach_msg_size 10)(freeform_wait_period 600)(freeform_send_period 20)" );
    TestCoach & coach = s.link.agent;

    testing::internal::CaptureStderr();
    EXPECT_FALSE( coach.doSayFreeform( "" ) );
    EXPECT_FALSE( coach.doSayFreeform( "0123456789x" ) );
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( "T coach: [-1, 0] ***WARNING** invalid free form message length = 0\n" ) );
    EXPECT_NE( std::string::npos, err.find( "invalid free form message length = 11\n" ) );

    // The message is sent before kick-off and counted once.
    EXPECT_TRUE( coach.doSayFreeform( "(mark 2 5)" ) );  // before kick-off
    EXPECT_EQ( 1, coach.world().freeformSendCount() );

    ASSERT_TRUE( s.link.deliver( "(hear 100 referee play_on)" ) );
    testing::internal::CaptureStderr();
    // In play at cycle 100, with these freeform periods set, the message is refused and nothing
    // more is sent.
    EXPECT_FALSE( coach.doSayFreeform( "(x)" ) );
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( "T coach: [100, 0] ***WARNING*** cannot send freeform now. \n" ) );
    const std::vector<std::string> sent = s.sent( 3 );
    ASSERT_EQ( 3u, sent.size() );
    EXPECT_EQ( "(say (freeform \"(mark 2 5)\"))", sent[2] );
}

TEST( CoachAgent, OldVersionsSayOnlyWhilePlayIsStopped )
{
    Started s( { "--version", "6" } );
    ASSERT_TRUE( s.ok );
    TestCoach & coach = s.link.agent;
    // Version 6 can speak while play is stopped and refuses once play_on arrives. Its message goes
    // out as a plain say without the freeform wrapper.
    EXPECT_TRUE( coach.doSayFreeform( "hello" ) );
    ASSERT_TRUE( s.link.deliver( "(hear 1 referee play_on)" ) );
    testing::internal::CaptureStderr();
    EXPECT_FALSE( coach.doSayFreeform( "hello" ) );
    EXPECT_NE( std::string::npos,
               testing::internal::GetCapturedStderr().find( "T coach: [1, 0] ***WARNING*** cannot send message while playon. \n" ) );
    EXPECT_EQ( "(say hello)", s.sent( 3 ).back() );
}

TEST( CoachAgent, TeamGraphicTilesPerGameTime )
{
    // The image is 16 by 8 in one colour. createXpmTiles cuts it into two 8-by-8 tiles, (0, 0) and
    // (1, 0).
    Started s( { "--max_team_graphic_per_cycle", "2" } );
    ASSERT_TRUE( s.ok );
    TestCoach & coach = s.link.agent;
    std::vector<std::string> lines = { "16 8 1 1", "a c #FF0000" };
    lines.insert( lines.end(), 8, std::string( 16, 'a' ) );
    std::vector<const char *> xpm;
    for ( const std::string & l : lines )
    {
        xpm.push_back( l.c_str() );
    }
    TeamGraphic graphic;
    ASSERT_TRUE( graphic.createXpmTiles( xpm.data() ) );

    ASSERT_TRUE( s.link.deliver( view( 0 ) ) );
    testing::internal::CaptureStderr();
    // The missing tile uses up one of the two sends allowed this time, so the third call hits the
    // cap and logs nothing.
    EXPECT_FALSE( coach.doTeamGraphic( 5, 5, graphic ) );  // missing: warned and counted
    EXPECT_TRUE( coach.doTeamGraphic( 0, 0, graphic ) );
    EXPECT_FALSE( coach.doTeamGraphic( 1, 0, graphic ) );  // the cap, silently
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ( "T coach: [0, 1] ***WARNING*** The xpm tile (5,5) does not found in the team graphic.\n", err );

    // A new sub-cycle resets the cap, so both tiles go out. After init and eye, the sent list
    // holds tile (0, 0), tile (1, 0) and tile (0, 0) again.
    ASSERT_TRUE( s.link.deliver( view( 0 ) + " " ) );
    EXPECT_TRUE( coach.doTeamGraphic( 1, 0, graphic ) );
    EXPECT_TRUE( coach.doTeamGraphic( 0, 0, graphic ) );
    const std::vector<std::string> sent = s.sent( 5 );
    ASSERT_EQ( 5u, sent.size() );
    EXPECT_EQ( "(team_graphic (0 0 \"8 8 1 1\" \"a c #FF0000\" \"aaaaaaaa\" \"aaaaaaaa\" \"aaaaaaaa\" \"aaaaaaaa\""
               " \"aaaaaaaa\" \"aaaaaaaa\" \"aaaaaaaa\" \"aaaaaaaa\"))",
               sent[2] );
    EXPECT_EQ( 0u, sent[3].find( "(team_graphic (1 0 " ) );
}

TEST( CoachAgent, FollowsACapturedSession )
{
    // Params are restored here because this test starts its own link instead of using Started.
    coach_test::ParamRestorer restore;
    Link link;
    ASSERT_TRUE( link.start( { "--team_name", "Alpha" } ) );
    const std::vector<std::string> session = coach_test::fixtureLines( "coach_alpha_v14.txt" );
    ASSERT_EQ( "(init l ok)", session.front() );
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // A time-out follows each captured message, which lets the coach decide every cycle. That is
    // why more than 30 decisions are expected.
    for ( const std::string & msg : session )
    {
        ASSERT_TRUE( link.deliver( msg ) ) << msg;
        link.agent.handleTimeout( 1, 50 );
    }
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();

    const GlobalWorldModel & world = link.agent.world();
    EXPECT_EQ( 1, world.ourSide() );
    EXPECT_EQ( 18, PlayerParam::instance().playerTypes() );
    EXPECT_EQ( 2, world.playerTypeId( 1, 3 ) );
    EXPECT_EQ( GameMode::PlayOn, world.gameMode().type() );
    EXPECT_EQ( 349, link.agent.currentTime().cycle() );
    ASSERT_FALSE( link.agent.audioSensor().teammateMessages().empty() );
    EXPECT_EQ( "Abc09+-.", link.agent.audioSensor().teammateMessages().back().message_ );
    // A warning from the server is logged, but nothing in the session should be reported as
    // unsupported.
    EXPECT_NE( std::string::npos, err.find( "Alpha coach: [340, 0] recv (warning no_left_of_that_type)\n" ) ) << err;
    EXPECT_EQ( std::string::npos, err.find( "unsupported" ) ) << err;
    EXPECT_GT( link.agent.action_count, 30 );
}
