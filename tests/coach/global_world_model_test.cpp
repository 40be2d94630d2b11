// The coach's and the trainer's world model: snapshots, times, types and
// substitutions, cards, freeform timing and the ball's place.
#include <dova/coach/global_world_model.h>

#include <dova/coach/global_visual_sensor.h>
#include <dova/common/audio_memory.h>

#include "coach_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

using namespace dova;

namespace {

std::string
view( const long cycle, const std::string & players, const std::string & ball = "0 0 0 0" )
{
    // Builds a see_global message with both goals fixed at x ±52.5, the ball's four numbers as
    // given and the players' text appended as is, so each player entry must bring its own leading
    // space.
    return "(see_global " + std::to_string( cycle ) + " ((g r) 52.5 0) ((g l) -52.5 0) ((b) " + ball + ")" + players + ")";
}

// Two players per side; only L 2 carries the trailing t, which the tests read back through
// tackleCount.
const std::string TWO_TEAMS = " ((p \"L\" 1 goalie) -50 0 0 0 0 0) ((p \"L\" 2) -10 5 0 0 0 0 t)"
                              " ((p \"R\" 1 goalie) 50 0 0 0 0 0) ((p \"R\" 7) 10 -5 0 0 0 0)";

struct Model {
    // Declared first, so it is constructed before and destroyed after the world model and the
    // sensor.
    coach_test::ParamRestorer restore;
    GlobalWorldModel world;
    CoachVisualSensor sensor;

    explicit Model( const int side = 1 )
    {
        // Seven player types, at most three uses of each and three substitutions, with the default
        // type allowed many times; the substitution tests below rely on these counts.
        coach_test::setPlayerParam( "(player_types 7)(pt_max 3)(subs_max 3)(allow_mult_default_type 1)" );
        // Side 1 makes the left team ours, so teammate() looks among the "L" players.
        world.init( side, 14 );
    }

    std::string see( const long cycle, const std::string & players = TWO_TEAMS, const long stopped = 0,
                     const std::string & ball = "0 0 0 0" )
    {
        const GameTime t( cycle, stopped );
        // Stderr is captured across both parse and update and then returned, so a test can compare
        // the exact reports; an empty string means nothing was reported.
        testing::internal::CaptureStderr();
        sensor.parse( view( cycle, players, ball ).c_str(), 14.0, t );
        world.updateAfterSeeGlobal( sensor, t );
        return testing::internal::GetCapturedStderr();
    }

    void mode( const char * text, const long cycle )
    {
        GameMode m;
        // A play mode text that GameMode cannot read fails the test and returns before the world
        // is updated.
        ASSERT_TRUE( m.update( text, GameTime( cycle, 0 ) ) );
        world.updateGameMode( m, GameTime( cycle, 0 ) );
    }
};

}  // namespace

TEST( GlobalWorldModel, TakesOverSnapshotsAndReportsMissedCycles )
{
    Model m;
    EXPECT_EQ( "", m.see( 0 ) );
    EXPECT_EQ( GameTime( 0, 0 ), m.world.time() );
    EXPECT_EQ( "L", m.world.teamNameLeft() );
    EXPECT_EQ( "R", m.world.teamNameRight() );
    EXPECT_EQ( "L", m.world.ourTeamName() );
    ASSERT_EQ( 4u, m.world.players().size() );
    EXPECT_EQ( 2u, m.world.playersLeft().size() );
    EXPECT_EQ( 2u, m.world.playersRight().size() );
    ASSERT_NE( nullptr, m.world.teammate( 2 ) );
    EXPECT_DOUBLE_EQ( -10.0, m.world.teammate( 2 )->pos().x );
    ASSERT_NE( nullptr, m.world.opponent( 7 ) );
    EXPECT_EQ( nullptr, m.world.opponent( 2 ) );
    // types follow the type tables: goalies and field players have type 0
    EXPECT_EQ( 0, m.world.teammate( 2 )->type() );

    EXPECT_EQ( "", m.see( 1 ) );
    // The t flag of L 2 is counted once per view: after the views at cycles 0 and 1 the count is
    // 2.
    EXPECT_EQ( 2, m.world.teammate( 2 )->tackleCount() );

    // Cycles 2 to 4 are skipped, so the model reports the gap; the report begins with the model's
    // source path.
    const std::string err = m.see( 5 );
    EXPECT_EQ( 0u, err.find( "dova/coach/global_world_model.cpp " ) ) << err;
    EXPECT_NE( std::string::npos, err.find( " missed cycles? last updated time = [1, 0] current = [5, 0]\n" ) );

    // stopped sub-cycles of one cycle follow each other without a report
    EXPECT_EQ( "", m.see( 5, TWO_TEAMS, 1 ) );
    EXPECT_EQ( "", m.see( 6 ) );
}

TEST( GlobalWorldModel, AFirstViewLateInTheGameIsReportedAndTaken )
{
    Model m;
    const std::string err = m.see( 100 );
    // Before any view the last update time is [-1, 0], so even a first view counts as a gap when
    // it comes late.
    EXPECT_NE( std::string::npos, err.find( "last updated time = [-1, 0] current = [100, 0]" ) );
    EXPECT_EQ( GameTime( 100, 0 ), m.world.seeTime() );
    EXPECT_EQ( 4u, m.world.players().size() );
}

TEST( GlobalWorldModel, ASecondViewOfTheSameTimeChangesOnlyTheTime )
{
    Model m;
    m.see( 0 );
    testing::internal::CaptureStderr();
    // The second view at the same time lists only L 3 and moves the ball to (9, 9); the
    // expectations show that neither reaches the model.
    m.sensor.parse( view( 0, " ((p \"L\" 3) 0 0 0 0 0 0)", "9 9 0 0" ).c_str(), 14.0, GameTime( 0, 0 ) );
    m.world.updateAfterSeeGlobal( m.sensor, GameTime( 0, 0 ) );
    testing::internal::GetCapturedStderr();
    EXPECT_EQ( 4u, m.world.players().size() );
    EXPECT_DOUBLE_EQ( 0.0, m.world.ballPos().x );
}

TEST( GlobalWorldModel, APlayerMissingFromAViewStartsAfresh )
{
    Model m;
    m.see( 0 );
    m.see( 1 );
    // The type is set while L 2 is still present; the view at cycle 2 then leaves L 2 out.
    m.world.changePlayerType( 1, 2, 3 );
    m.see( 2, " ((p \"L\" 1 goalie) -50 0 0 0 0 0)" );
    EXPECT_EQ( nullptr, m.world.teammate( 2 ) );
    m.see( 3, TWO_TEAMS );
    ASSERT_NE( nullptr, m.world.teammate( 2 ) );
    // The returning player object starts over, so its tackle count is 1 after one view, yet the
    // type 3 set earlier is kept by the model.
    EXPECT_EQ( 1, m.world.teammate( 2 )->tackleCount() );
    EXPECT_EQ( 3, m.world.teammate( 2 )->type() );
}

TEST( GlobalWorldModel, SubstitutionsAndTheTypesStillAvailable )
{
    Model m;
    m.world.setTeamName( 1, "L" );
    m.world.setPlayerParam();
    // With 7 types, pt_max 3 and the default type exempt, the list holds types 1 to 6 three times
    // each: 6 × 3 = 18 entries, starting with 1.
    EXPECT_EQ( 18u, m.world.availablePlayerTypes().size() );
    EXPECT_EQ( 1, m.world.availablePlayerTypes().front() );

    // a second parameter message rebuilds the list
    coach_test::setPlayerParam( "(allow_mult_default_type 0)" );
    m.world.setPlayerParam();
    // Without the exemption type 0 joins in: 7 × 3 = 21 entries in order, so indexes 0 to 2 are
    // type 0 and index 3 is type 1.
    ASSERT_EQ( 21u, m.world.availablePlayerTypes().size() );
    EXPECT_EQ( 0, m.world.availablePlayerTypes()[2] );
    EXPECT_EQ( 1, m.world.availablePlayerTypes()[3] );
    coach_test::setPlayerParam( "(allow_mult_default_type 1)" );
    m.world.setPlayerParam();

    // the first change may take any type
    EXPECT_TRUE( m.world.canSubstitute( 2, 3 ) );

    // changes before the first cycle are no substitutions
    m.world.updateJustBeforeDecision( GameTime( 0, 0 ) );
    // At cycle 0 the change is not counted as a substitution, but it still uses one entry of type
    // 3, leaving 17.
    m.world.changePlayerType( 1, 2, 3 );
    EXPECT_EQ( 0, m.world.substituteCount( 1 ) );
    EXPECT_EQ( 3, m.world.playerTypeId( 1, 2 ) );
    EXPECT_EQ( 17u, m.world.availablePlayerTypes().size() );

    m.world.updateJustBeforeDecision( GameTime( 10, 0 ) );
    // The two changes at cycle 10 count as substitutions; together with the one at cycle 0, type 3
    // is now used three times, which is pt_max.
    m.world.changePlayerType( 1, 3, 3 );
    m.world.changePlayerType( 1, 4, 3 );
    EXPECT_EQ( 2, m.world.substituteCount( 1 ) );
    testing::internal::CaptureStderr();
    EXPECT_FALSE( m.world.canSubstitute( 5, 3 ) );
    EXPECT_EQ( "L coach: over the ptMax. type=3 used_count=3\n", testing::internal::GetCapturedStderr() );
    // Type 4 is still unused, so only the per-type limit blocks type 3.
    EXPECT_TRUE( m.world.canSubstitute( 5, 4 ) );
    // many default types are allowed whatever the counts say
    EXPECT_TRUE( m.world.canSubstitute( 5, 0 ) );

    // This third substitution reaches subs_max 3, so the next request is refused with the
    // substitution-limit report.
    m.world.changePlayerType( 1, 5, 4 );
    testing::internal::CaptureStderr();
    EXPECT_FALSE( m.world.canSubstitute( 6, 5 ) );
    EXPECT_EQ( "L coach: over the substitution max.\n", testing::internal::GetCapturedStderr() );
}

// counts that no server announces make short lists, not gigabytes
TEST( GlobalWorldModel, AbsurdTypeCountsKeepTheListsSmall )
{
    Model m;
    m.world.setTeamName( 1, "L" );
    // Both counts are the largest int; the expectations show type ids cut to 1000 and uses per
    // type to 100.
    coach_test::setPlayerParam( "(player_types 2147483647)(pt_max 2147483647)(allow_mult_default_type 0)" );
    m.world.setPlayerParam();
    // 1000 type ids, 100 entries of each
    ASSERT_EQ( 100000u, m.world.availablePlayerTypes().size() );
    EXPECT_EQ( 0, m.world.availablePlayerTypes().front() );
    EXPECT_EQ( 999, m.world.availablePlayerTypes().back() );

    // a type beyond the counted ones cannot be taken; one within can
    EXPECT_TRUE( m.world.canSubstitute( 2, 999 ) );
    EXPECT_FALSE( m.world.canSubstitute( 2, 1000 ) );

    // Negative counts leave an empty list, and then no type can be taken.
    coach_test::setPlayerParam( "(player_types -5)(pt_max -5)" );
    m.world.setPlayerParam();
    EXPECT_TRUE( m.world.availablePlayerTypes().empty() );
    EXPECT_FALSE( m.world.canSubstitute( 2, 1 ) );
}

TEST( GlobalWorldModel, BadValuesAreReported )
{
    Model m;
    // Each case pairs a call with a part of the report it must write to stderr; the check is a
    // substring search, so any text before that part is not compared.
    const struct {
        std::function<void()> call;
        const char * report;
    } cases[] = {
        { [&]
          { m.world.changePlayerType( 0, 2, 1 ); },
          " ***ERROR*** Illegal side = 0\n" },
        { [&]
          { m.world.changePlayerType( 1, 12, 1 ); },
          " ***ERROR*** Illegal unum 12\n" },
        { [&]
          { m.world.changePlayerType( 1, 2, 7 ); },
          " ***ERROR*** Illegal player type id 7\n" },
        { [&]
          { m.world.playerTypeId( 0, 2 ); },
          "***ERROR*** (GlobalWorldModel::playerTypeId) invalid side = 0\n" },
        { [&]
          { m.world.playerTypeId( 1, 0 ); },
          "***ERROR*** (GlobalWorldModel::playerTypeId) invalid unum = 0\n" },
        { [&]
          { m.world.isYellowCarded( 0, 1 ); },
          "***ERROR*** (GlobalWorldModel::isYellowCarded) invalid side = 0\n" },
        { [&]
          { m.world.isRedCarded( 1, 12 ); },
          "***ERROR*** (GlobalWorldModel::isRedCarded) invalid unum = 12\n" },
        { [&]
          { m.world.setYellowCard( 1, 12 ); },
          " coach: ***ERROR*** (GlobalWorldModel::setYellowCard)  Illegal uniform number12\n" },
        { [&]
          { m.world.setRedCard( 0, 2 ); },
          " coach: ***ERROR*** (GlobalWorldModel::setRedCard)  Illegal side\n" },
        { [&]
          { m.world.setTeamName( 0, "X" ); },
          " *** ERROR *** Invalid side = 0\n" },
        { [&]
          { m.world.canSubstitute( 12, 1 ); },
          " coach: ***WARNING*** (GlobalWorldModel::canSubstitute) illegal uniform number 12\n" },
        { [&]
          { m.world.canSubstitute( 2, 9 ); },
          " coach: ***WARNING*** (GlobalWorldModel::canSubstitute) illegal player type id 9\n" },
    };
    for ( const auto & c : cases )
    {
        testing::internal::CaptureStderr();
        c.call();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
    }
    // None of the rejected calls changed anything: L 2 keeps type 0 and the left team stays
    // unnamed.
    EXPECT_EQ( 0, m.world.playerTypeId( 1, 2 ) );
    EXPECT_EQ( "", m.world.teamNameLeft() );

    testing::internal::CaptureStderr();
    // Side 1 is valid here, so the report is about the empty name alone.
    m.world.setTeamName( 1, "" );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( " *** ERROR *** Empty team name \n" ) );
}

TEST( GlobalWorldModel, CardsStayUntilANewPlayerComesOn )
{
    Model m;
    m.see( 0 );
    // Side 1 is ours, the left team, and side -1 the opponents; cards are recorded by side and
    // number.
    m.world.setYellowCard( 1, 2 );
    m.world.setRedCard( -1, 7 );
    EXPECT_TRUE( m.world.isYellowCarded( 1, 2 ) );
    // The same number on the other side carries no card.
    EXPECT_FALSE( m.world.isYellowCarded( -1, 2 ) );
    EXPECT_TRUE( m.world.isRedCarded( -1, 7 ) );
    EXPECT_EQ( YELLOW, m.world.teammate( 2 )->card() );
    EXPECT_EQ( RED, m.world.opponent( 7 )->card() );

    // A type change replaces L 2: the player object loses its card, while the model's record for
    // side 1, number 2 still reports yellow.
    m.world.changePlayerType( 1, 2, 1 );
    EXPECT_EQ( NO_CARD, m.world.teammate( 2 )->card() );
    EXPECT_TRUE( m.world.isYellowCarded( 1, 2 ) );
}

TEST( GlobalWorldModel, FreeformWindows )
{
    Model m;
    // A wait of 600 cycles and a send window of 20, counted here from the play_on at cycle 100.
    coach_test::setServerParam( "(freeform_wait_period 600)(freeform_send_period 20)(say_coach_cnt_max 128)" );
    m.world.setServerParam();
    m.mode( "play_on", 100 );

    const struct {
        long cycle;
        bool allowed;
    } cases[] = { { 700, false }, { 701, true }, { 719, true }, { 720, false }, { 1299, false }, { 1300, true }, { 1319, true } };
    for ( const auto & c : cases )
    {
        m.world.updateJustBeforeDecision( GameTime( c.cycle, 0 ) );
        EXPECT_EQ( c.allowed, m.world.canSendFreeform() ) << c.cycle;
    }

    // while play is stopped any time will do
    m.mode( "free_kick_l", 720 );
    EXPECT_TRUE( m.world.canSendFreeform() );

    // the budget
    coach_test::setServerParam( "(say_coach_cnt_max 2)" );
    m.world.setServerParam();
    // With a budget of 2 the first send leaves one more; the second uses it up, and then even
    // stopped play allows no send.
    m.world.incFreeformSendCount();
    EXPECT_TRUE( m.world.canSendFreeform() );
    m.world.incFreeformSendCount();
    EXPECT_FALSE( m.world.canSendFreeform() );
}

TEST( GlobalWorldModel, WithoutAWaitPeriodThereAreNoSendWindows )
{
    Model m;
    coach_test::setServerParam( "(freeform_wait_period 0)(freeform_send_period 20)" );
    m.mode( "play_on", 100 );
    // At the cycle of the play_on itself nothing may be sent; every later cycle may, however far
    // apart they are.
    m.world.updateJustBeforeDecision( GameTime( 100, 0 ) );
    EXPECT_FALSE( m.world.canSendFreeform() );
    for ( const long cycle : { 101L, 150L, 1234L } )
    {
        m.world.updateJustBeforeDecision( GameTime( cycle, 0 ) );
        EXPECT_TRUE( m.world.canSendFreeform() ) << cycle;
    }
}

TEST( GlobalWorldModel, TheBudgetGrowsAtTheEndOfNormalTime )
{
    Model m;
    coach_test::setServerParam( "(half_time 300)(nr_normal_halfs 2)(say_coach_cnt_max 128)" );
    m.world.setServerParam();
    m.world.setTeamName( 1, "L" );
    testing::internal::CaptureStderr();
    // The play_on at 5999 is the last one; the time_extended at 6000 then doubles the budget from
    // 128 to 256 and reports this once.
    m.mode( "play_on", 5999 );
    m.mode( "time_extended", 6000 );
    EXPECT_EQ( "L coach: [6000, 0] new freeform allowed\n", testing::internal::GetCapturedStderr() );
    EXPECT_EQ( 256, m.world.freeformAllowedCount() );

    testing::internal::CaptureStderr();
    // time_over neither reports nor moves the last play_on start, which stays 5999.
    m.mode( "time_over", 12000 );
    EXPECT_EQ( "", testing::internal::GetCapturedStderr() );
    EXPECT_EQ( 5999, m.world.lastPlayOnStart() );
}

TEST( GlobalWorldModel, AnOpponentsUnknownChangeRestartsItsAnalysis )
{
    Model m;
    EXPECT_EQ( 0, m.world.playerTypeAnalyzer().playerTypeId( 7 ) );
    // A known type for an opponent is recorded in the model only; the analyzer keeps its own 0.
    m.world.changePlayerType( -1, 7, 4 );
    EXPECT_EQ( 0, m.world.playerTypeAnalyzer().playerTypeId( 7 ) );
    EXPECT_EQ( 4, m.world.playerTypeId( -1, 7 ) );
    // Type -1 means unknown; it restarts the analyzer for that number, which then also answers -1.
    m.world.changePlayerType( -1, 7, -1 );
    EXPECT_EQ( -1, m.world.playerTypeAnalyzer().playerTypeId( 7 ) );
    EXPECT_EQ( -1, m.world.playerTypeId( -1, 7 ) );
}

TEST( GlobalWorldModel, TeammatesRecoveryFromTheirMessages )
{
    Model m;
    coach_test::setServerParam( "(recover_init 1)(recover_min 0.5)" );
    const auto memory = std::make_shared<AudioMemory>();
    m.world.setAudioMemory( memory );
    m.see( 0 );
    m.mode( "play_on", 1 );
    memory->setRecovery( 2, 0.5, GameTime( 1, 0 ) );
    m.world.updateJustBeforeDecision( GameTime( 1, 0 ) );
    // The reported 0.5 becomes 0.75, halfway between recover_min 0.5 and recover_init 1.
    EXPECT_DOUBLE_EQ( 0.75, m.world.teammate( 2 )->recovery() );

    // before kick-off everybody is fresh
    m.mode( "before_kick_off", 2 );
    m.world.updateJustBeforeDecision( GameTime( 2, 0 ) );
    // The memory still holds 0.5, yet before kick-off the model gives recover_init.
    EXPECT_DOUBLE_EQ( 1.0, m.world.teammate( 2 )->recovery() );
}

TEST( GlobalWorldModel, TheBallsPlace )
{
    Model m;
    // Each ball lies near a line: x ±53.5 is past the goal lines at ±52.5, where |y| 3 counts as a
    // goal and |y| 8 does not, and the touch line falls between y 34.04 and 34.1.
    const struct {
        const char * ball;
        GlobalWorldModel::BallStatus status;
    } cases[] = {
        { "0 0 0 0", GlobalWorldModel::BALL_IN_FIELD },
        { "-53.5 3 0 0", GlobalWorldModel::BALL_GOAL_LEFT },
        { "53.5 -3 0 0", GlobalWorldModel::BALL_GOAL_RIGHT },
        { "-53.5 8 0 0", GlobalWorldModel::BALL_OUT_OF_FIELD },
        { "0 34.04 0 0", GlobalWorldModel::BALL_IN_FIELD },
        { "0 34.1 0 0", GlobalWorldModel::BALL_OUT_OF_FIELD },
    };
    // Each case takes a new cycle, so no view is dropped as a repeat of the same time.
    long cycle = 0;
    for ( const auto & c : cases )
    {
        m.see( cycle++, TWO_TEAMS, 0, c.ball );
        EXPECT_EQ( c.status, m.world.ballStatus() ) << c.ball;
    }
}

TEST( GlobalWorldModel, KickableAndNearestPlayers )
{
    Model m;
    // L 2 stands at (-10, 5): the ball 0.5 away is kickable, while at cycle 1 it is 2 away and is
    // not.
    m.see( 0, TWO_TEAMS, 0, "-10 5.5 0 0" );
    EXPECT_TRUE( m.world.existKickablePlayer() );
    m.see( 1, TWO_TEAMS, 0, "-10 7 0 0" );
    EXPECT_FALSE( m.world.existKickablePlayer() );

    ASSERT_NE( nullptr, m.world.getPlayerNearestTo( Vector2D( 9, -4 ) ) );
    // R 7 at (10, -5) is about 1.4 from (9, -4), nearer than any other player.
    EXPECT_EQ( 7, m.world.getPlayerNearestTo( Vector2D( 9, -4 ) )->unum() );
    // The nearest player to (1000, 0), R 1 at (50, 0), is 950 away, and the search returns none.
    EXPECT_EQ( nullptr, m.world.getPlayerNearestTo( Vector2D( 1000, 0 ) ) );

    std::ostringstream os;
    m.world.print( os );
    // The print starts with the update time, the ball's position and velocity, then each player
    // with side letter, number and a g for goalies.
    EXPECT_EQ( 0u, os.str().find( "coach world [1, 0]\nBall: (-10, 7) (0, 0)\nPlayer (l 1 g) (-50, 0)" ) );
}

TEST( GlobalWorldModel, TheTrainersNeutralSide )
{
    // Side 0 is the trainer's, which belongs to neither team.
    Model m( 0 );
    m.see( 0 );
    // Without a team of its own the model refuses no substitution, even for number 40 and type 99.
    EXPECT_TRUE( m.world.canSubstitute( 40, 99 ) );
    // teammates are looked for on the right
    ASSERT_NE( nullptr, m.world.teammate( 7 ) );
    // teammate() searches the right team, whose side is -1.
    EXPECT_EQ( -1, m.world.teammate( 7 )->side() );
}
