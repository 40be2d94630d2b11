// Tests of the strategy: its file, its formations, home positions and dash powers
#include "strategy.h"

#include <dova/common/server_param.h>
#include <dova/param/cmd_line_parser.h>
#include <dova/param/param_map.h>
#include <dova/player/intercept_table.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <typeinfo>
#include <unistd.h>
#include <vector>

using dova::Vector2D;

namespace {

// a role that only counts its executions
class TestRole
    : public SoccerRole {
public:
    // create gives a fresh TestRole each call, so a test can check by typeid that a strategy built
    // its role from this creator.
    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new TestRole() ); }
    bool execute( dova::PlayerAgent * ) override { return true; }
};

// registered under every role name, as the team's role classes will be
const std::string TEST_ROLE_NAMES[] = {
    "Sample",
    "Goalie",
    "CenterBack",
    "SideBack",
    "DefensiveHalf",
    "OffensiveHalf",
    "SideHalf",
    "SideForward",
    "CenterForward",
    "KeepawayKeeper",
    "KeepawayTaker",
};

// Registers TestRole::create under every name in TEST_ROLE_NAMES; each registration lasts as long
// as its holder in the vector.
struct TestRoleRegistration {
    std::vector< rcss::RegistrationHolder > holders;
    TestRoleRegistration()
    {
        for ( const std::string & name : TEST_ROLE_NAMES )
        {
            holders.emplace_back( new rcss::AutoReger< SoccerRole::Creators >( SoccerRole::creators(),
                                                                               &TestRole::create,
                                                                               name ) );
        }
    }
};

// Lives for the whole run. StrategyTest adds a newer set of its own while each of its tests lives.
const TestRoleRegistration s_test_roles;

// String-literal concatenation with DOVA_SOURCE_DIR points at the team's own formation directory
// in the source tree, whatever the working directory.
const std::string TEAM_FORMATIONS = DOVA_SOURCE_DIR "/conf/formations";

std::string
capture( const std::function< void() > & f )
{
    // Everything f writes to stderr is returned as text, so the tests can match the strategy's
    // error reports.
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

//! a scratch directory of formation files, removed afterwards
class FormationDir {
public:
    std::filesystem::path path;

    FormationDir()
    {
        static int s_count = 0;
        // The process id plus a per-process counter keep fixtures and test processes running side
        // by side from sharing a directory.
        path = std::filesystem::temp_directory_path()
               / ( "dova_strategy_test_" + std::to_string( ::getpid() ) + "_" + std::to_string( s_count++ ) );
        std::filesystem::create_directories( path );
    }

    ~FormationDir()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all( path, ec );
    }

    void write( const std::string & name,
                const std::string & text ) const
    {
        // The temporary stream is flushed and closed at the end of the statement, and it replaces
        // any file of that name.
        std::ofstream( path / name ) << text;
    }

    //! every file static, the goalie standing at x = -(10 + file index)
    void writeMarkers() const
    {
        // Writing a file for every index lets readFormations succeed, and lets markerIndex tell
        // which file a selection came from.
        for ( int i = 0; i < Strategy::FORMATION_COUNT; ++i )
        {
            write( Strategy::formationFileName( i ), markerFile( i ) );
        }
    }

    static std::string markerFile( const int index,
                                   const std::string & goalie_line = "" )
    {
        std::ostringstream os;
        os << "Formation Static\n";
        // The goalie's x encodes the index: index 5 writes "1 Goalie -15 0". A given goalie_line
        // replaces that line verbatim.
        os << ( goalie_line.empty() ? "1 Goalie " + std::to_string( -10 - index ) + " 0\n" : goalie_line );
        const char * names[] = { "", "", "CenterBack", "CenterBack", "SideBack", "SideBack", "DefensiveHalf",
                                 "OffensiveHalf", "OffensiveHalf", "SideForward", "SideForward", "CenterForward" };
        for ( int unum = 2; unum <= 11; ++unum )
        {
            // Number unum stands at (3*unum - 40, unum). For example, unum 11 gives "11
            // CenterForward -7 11", the exact text StrategyHomeTest replaces.
            os << unum << ' ' << names[unum] << ' ' << unum * 3 - 40 << ' ' << unum << '\n';
        }
        return os.str();
    }

    std::string dir() const { return path.string(); }
};

std::string
replaced( std::string text,
          const std::string & from,
          const std::string & to )
{
    // Only the first occurrence is replaced. If from is absent, find returns npos and
    // std::string::replace throws out_of_range.
    return text.replace( text.find( from ), from.size(), to );
}

int
markerIndex( const dova::Formation::Ptr & f )
{
    // This inverts markerFile: a goalie at x = -15 gives lround(-10 - (-15)) = 5. A null formation
    // gives -1, which matches no index.
    return f ? static_cast< int >( std::lround( -10.0 - f->position( 1, Vector2D() ).x ) ) : -1;
}

Strategy::WorldState
state( const char * mode,
       const int our_side = 1,
       const Vector2D & ball = Vector2D( 0.0, 0.0 ),
       const int stopped = 0 )
{
    Strategy::WorldState s;
    // The second field of GameTime carries the stopped-cycle count, which the goal-mode cases use
    // to pick among formations.
    s.time = dova::GameTime( 100, stopped );
    EXPECT_TRUE( s.game_mode.update( mode, s.time ) ) << mode;
    s.our_side = our_side;
    s.ball_pos = ball;
    return s;
}

TEST( StrategyReadTest, TeamFormationsLoad )
{
    Strategy strategy;
    std::string err;
    bool ok = false;
    // readFormations also prints to stdout. That output is captured and thrown away; only stderr
    // is kept for the assertion.
    testing::internal::CaptureStdout();
    err = capture( [&]()
                   { ok = strategy.readFormations( TEAM_FORMATIONS ); } );
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE( ok ) << err;
    EXPECT_EQ( 1, strategy.goalieUnum() );

    // A second read on the same strategy is refused as already initialized, even when the
    // directory is spelled differently.
    err = capture( [&]()
                   { ok = strategy.readFormations( TEAM_FORMATIONS + "/" ); } );
    EXPECT_FALSE( ok );
    EXPECT_EQ( "src/strategy 194: already initialized.\n", err );
}

TEST( StrategyReadTest, DirectoryNames )
{
    struct Case {
        std::string dir;
        std::string path;
    };
    // A trailing slash makes no difference to the path opened, and an empty directory opens the
    // bare file name. The before_kick_off file is tried first, so the read stops there.
    const Case cases[] = {
        { "no_such_dir", "no_such_dir/before-kick-off_W.conf" },
        { "no_such_dir/", "no_such_dir/before-kick-off_W.conf" },
        { "", "before-kick-off_W.conf" },
    };

    for ( const Case & c : cases )
    {
        Strategy strategy;
        bool ok = true;
        const std::string err = capture( [&]()
                                         { ok = strategy.readFormations( c.dir ); } );
        EXPECT_FALSE( ok );
        EXPECT_EQ( "src/strategy:340: ***ERROR*** failed to open file [" + c.path + "]\n"
                                                                                    "Failed to read before_kick_off formation\n",
                   err );
    }
}

TEST( StrategyReadTest, RefusedFiles )
{
    struct Case {
        const char * name;
        int index;
        std::string text;
        const char * report;
    };

    // Each case overwrites one index of a full marker set, so the failure comes from that one
    // file. The second-goalie case makes number 1 a CenterBack and number 2 a Goalie.
    const Case cases[] = {
        { "a type the strategy does not read", 5, "Formation UvA\n",
          "src/strategy: 442 ***ERROR*** unsupported formation type [UvA]" },
        { "a second goalie number", 6,
          replaced( FormationDir::markerFile( 6, "1 CenterBack -20 0\n" ), "2 CenterBack", "2 Goalie" ),
          "src/strategy:389: ***ERROR*** Illegal goalie's uniform number read unum=2 expected=1" },
        { "an unknown role", 12, replaced( FormationDir::markerFile( 12 ), "CenterForward", "Striker" ),
          "Unsupported role name [Striker] is appered in [" },
        { "a goalie called Savior", 5, FormationDir::markerFile( 5, "1 Savior -50 0\n" ),
          "Unsupported role name [Savior]" },
        { "a broken body", 8, "Formation Static\n1 Goalie -50 0\n", "src/strategy:365: ***ERROR*** failed to read formation [" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        // A fresh directory each case, so a broken file from an earlier case never lingers.
        FormationDir dir;
        dir.writeMarkers();
        dir.write( Strategy::formationFileName( c.index ), c.text );

        Strategy strategy;
        bool ok = true;
        const std::string err = capture( [&]()
                                         { ok = strategy.readFormations( dir.dir() ); } );
        EXPECT_FALSE( ok );
        // Reports are matched as substrings, since they also carry file paths.
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
    }
}

// Members are built in declaration order: the registrations come before the strategy and are
// destroyed after it, so every role the strategy makes comes from TestRole.
class StrategyTest
    : public testing::Test {
protected:
    // newest while the fixture lives, also over the team's own role classes
    TestRoleRegistration M_test_roles;
    FormationDir M_dir;
    Strategy M_strategy;

    void SetUp() override
    {
        M_dir.writeMarkers();
        bool ok = false;
        const std::string err = capture( [&]()
                                         { ok = M_strategy.readFormations( M_dir.dir() ); } );
        ASSERT_TRUE( ok ) << err;
    }

    int selected( const Strategy::WorldState & s )
    {
        // Classification must come first: in play_on the same mode picks index 5, 6 or 7 depending
        // on the situation it stores.
        M_strategy.classifySituation( s );
        return markerIndex( M_strategy.selectFormation( s ) );
    }
};

TEST_F( StrategyTest, FormationForTheSituation )
{
    struct Case {
        const char * mode;
        int our_side;
        Vector2D ball;
        int stopped;
        int index;
    };

    // Rows show how side and position change the pick. corner_kick_r gives 13 for side 1 but 12
    // for side -1. foul_charge_l gives 15 at y 21.0 but 13 at y 21.2. goal_l_1 gives 2 at 20
    // stopped cycles, 4 from 21 to 40, and 1 at 41.
    const Case cases[] = {
        { "play_on", 1, Vector2D(), 0, 5 },
        { "kick_in_l", 1, Vector2D(), 0, 12 },
        { "corner_kick_r", 1, Vector2D(), 0, 13 },
        { "corner_kick_r", -1, Vector2D(), 0, 12 },
        { "back_pass_r", 1, Vector2D(), 0, 16 },
        { "back_pass_l", 1, Vector2D(), 0, 15 },
        { "indirect_free_kick_l", 1, Vector2D(), 0, 16 },
        { "indirect_free_kick_r", 1, Vector2D(), 0, 15 },
        { "foul_charge_l", 1, Vector2D( -35.5, 21.0 ), 0, 15 },
        { "foul_charge_l", 1, Vector2D( -35.5, 21.2 ), 0, 13 },
        { "foul_push_l", 1, Vector2D( -34.9, 0.0 ), 0, 13 },
        { "foul_charge_r", 1, Vector2D( 36.1, 20.1 ), 0, 16 },
        { "foul_charge_r", 1, Vector2D( 36.0, 0.0 ), 0, 14 },
        { "goal_kick_l", 1, Vector2D(), 0, 9 },
        { "goal_kick_l", -1, Vector2D(), 0, 8 },
        { "goalie_catch_ball_r", -1, Vector2D(), 0, 11 },
        { "goalie_catch_ball_r", 1, Vector2D(), 0, 10 },
        { "before_kick_off", 1, Vector2D(), 0, 0 },
        { "before_kick_off", -1, Vector2D(), 0, 1 },
        { "goal_r_1", 1, Vector2D(), 0, 0 },
        { "goal_l_1", 1, Vector2D(), 20, 2 },
        { "goal_r_1", -1, Vector2D(), 20, 3 },
        { "goal_l_1", 1, Vector2D(), 21, 4 },
        { "goal_l_1", 1, Vector2D(), 40, 4 },
        { "goal_l_1", 1, Vector2D(), 41, 1 },
        { "kick_off_l", 1, Vector2D(), 0, 14 },
        { "kick_off_r", 1, Vector2D(), 0, 13 },
        { "free_kick_l", 1, Vector2D(), 0, 14 },
        // the side named is the offending one
        { "offside_l", 1, Vector2D(), 0, 13 },
        { "offside_r", 1, Vector2D(), 0, 14 },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( std::string( c.mode ) + " side " + std::to_string( c.our_side )
                      + " stopped " + std::to_string( c.stopped ) );
        EXPECT_EQ( c.index, selected( state( c.mode, c.our_side, c.ball, c.stopped ) ) );
    }
}

TEST_F( StrategyTest, SituationInPlay )
{
    struct Case {
        int self, mate, opp;
        Strategy::Situation situation;
        int index;
    };
    // Reach cycles decide the situation: self 6, mate 4 and opponent 5 give Normal; opponent 2
    // gives Defense; opponent 6 gives Offense. All at 1000 fall back to Normal.
    const Case cases[] = {
        { 6, 4, 5, Strategy::Normal, 5 },
        { 6, 4, 2, Strategy::Defense, 6 },
        { 6, 4, 6, Strategy::Offense, 7 },
        { 1000, 1000, 1000, Strategy::Normal, 5 },
    };

    for ( const Case & c : cases )
    {
        Strategy::WorldState s = state( "play_on" );
        s.self_reach_cycle = c.self;
        s.teammate_reach_cycle = c.mate;
        s.opponent_reach_cycle = c.opp;
        EXPECT_EQ( c.index, selected( s ) );
        EXPECT_EQ( c.situation, M_strategy.situation() );
    }

    // Outside play_on the mode alone decides the situation: a left-side free kick counts as ours
    // only when our_side is 1.
    M_strategy.classifySituation( state( "penalty_setup_l" ) );
    EXPECT_EQ( Strategy::PenaltyKick, M_strategy.situation() );
    M_strategy.classifySituation( state( "free_kick_l", -1 ) );
    EXPECT_EQ( Strategy::OppSetPlay, M_strategy.situation() );
    M_strategy.classifySituation( state( "free_kick_l", 1 ) );
    EXPECT_EQ( Strategy::OurSetPlay, M_strategy.situation() );
}

TEST_F( StrategyTest, RolesAndErrors )
{
    SoccerRole::Ptr role;
    const std::string err = capture( [&]()
                                     {
        // Number 4 gets a TestRole, because the fixture's registrations are the newest. Numbers 0
        // and 12 get none; the report for 12 is checked below.
        role = M_strategy.makeRole( 4, state( "play_on" ) );
        EXPECT_FALSE( M_strategy.makeRole( 0, state( "play_on" ) ) );
        EXPECT_FALSE( M_strategy.makeRole( 12, state( "play_on" ) ) ); } );
    ASSERT_TRUE( role );
    EXPECT_EQ( typeid( TestRole ), typeid( *role ) );
    EXPECT_NE( std::string::npos, err.find( "src/strategy: 560 ***ERROR*** Invalid player number 12" ) );

    // A strategy that never read its formations can make no role, and it reports the missing
    // formation when asked to update home positions.
    Strategy empty;
    const std::string err2 = capture( [&]()
                                      {
        EXPECT_FALSE( empty.makeRole( 4, state( "play_on" ) ) );
        empty.updateHomePositions( state( "play_on" ) ); } );
    EXPECT_NE( std::string::npos, err2.find( "src/strategy: 569 ***ERROR*** faled to create role. Null formation" ) );
    EXPECT_NE( std::string::npos, err2.find( ":1: [100, 0] ***ERROR*** could not get the current formation" ) ) << err2;
}

TEST( StrategyOptionsTest, HelpStopsTheStart )
{
    Strategy strategy;

    dova::CmdLineParser plain( std::list< std::string >{ "--teamname", "x" } );
    // addOptions returns true for ordinary options; the case below shows a parsed help switch
    // makes it return false.
    EXPECT_TRUE( strategy.addOptions( plain ) );

    dova::ParamMap help_map( "System options" );
    bool help = false;
    // The help switch is parsed first, so addOptions sees it. It then returns false and prints the
    // option help to stdout.
    help_map.add()( "help", "", dova::BoolSwitch( &help ), "print help message." );
    dova::CmdLineParser with_help( std::list< std::string >{ "--help" } );
    with_help.parse( help_map );
    testing::internal::CaptureStdout();
    EXPECT_FALSE( strategy.addOptions( with_help ) );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStdout().find( "DUNKAR_base options" ) );
}

}  // namespace

namespace {

// every player stands at the ball plus (unum - 6, 0), so a home position
// shows the ball position it was computed for
std::string
linearFormation()
{
    std::ostringstream os;
    // Nine samples on a grid of ball x in {-50, 0, 50} and y in {-30, 0, 30} each put number unum
    // at the ball plus (unum - 6, 0). Interpolation therefore keeps that offset for any ball
    // inside the grid: ball (10, 0) puts number 11 at x = 15.
    os << "Formation DelaunayTriangulation 2\n"
       << "Begin Roles\n"
       << "1 Goalie 0\n2 CenterBack -1\n3 CenterBack 2\n4 SideBack -1\n5 SideBack 4\n"
       << "6 DefensiveHalf 0\n7 OffensiveHalf -1\n8 OffensiveHalf 7\n9 SideForward -1\n"
       << "10 SideForward 9\n11 CenterForward 0\n"
       << "End Roles\n"
       << "Begin Samples 2 9\n";
    int index = 0;
    for ( int x = -50; x <= 50; x += 50 )
    {
        for ( int y = -30; y <= 30; y += 30 )
        {
            os << "----- " << index++ << " -----\nBall " << x << ' ' << y << '\n';
            for ( int unum = 1; unum <= 11; ++unum )
            {
                os << unum << ' ' << x + unum - 6 << ' ' << y << '\n';
            }
        }
    }
    os << "End Samples\nEnd\n";
    return os.str();
}

class StrategyHomeTest
    : public testing::Test {
protected:
    FormationDir M_dir;
    Strategy M_strategy;

    void SetUp() override
    {
        // Markers go down first so every index has a readable file. Five of them are then replaced
        // by the linear formation, and the before-kick-off file moves number 11 to (5, 0) so the
        // centre-line cap below has something to cut.
        M_dir.writeMarkers();
        M_dir.write( "normal-formation.conf", linearFormation() );
        M_dir.write( "defense-formation.conf", linearFormation() );
        M_dir.write( "offense-formation.conf", linearFormation() );
        M_dir.write( "setplay-our-formation.conf", linearFormation() );
        M_dir.write( "goal-kick-opp.conf", linearFormation() );
        M_dir.write( "before-kick-off_W.conf",
                     replaced( FormationDir::markerFile( 0 ), "11 CenterForward -7 11", "11 CenterForward 5 0" ) );
        bool ok = false;
        std::string err;
        testing::internal::CaptureStdout();
        err = capture( [&]()
                       { ok = M_strategy.readFormations( M_dir.dir() ); } );
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE( ok ) << err;
    }

    Strategy::WorldState playOn( const int cycle,
                                 const int self,
                                 const int mate,
                                 const int opp )
    {
        Strategy::WorldState s = state( "play_on" );
        // The cycle becomes the time's first field. Home positions update once per game time, so
        // each call needs a new cycle to take effect.
        s.time = dova::GameTime( cycle, 0 );
        s.self_reach_cycle = self;
        s.teammate_reach_cycle = mate;
        s.opponent_reach_cycle = opp;
        return s;
    }
};

TEST_F( StrategyHomeTest, PredictionStepFollowsTheReachCycles )
{
    const double decay = dova::ServerParam::instance().ballDecay();

    struct Case {
        int self, mate, opp;
        int step;
    };
    const Case cases[] = {
        { 30, 12, 40, 10 },
        { 9, 20, 40, 9 },
        { 25, 30, 26, 15 },
        { 30, 5000, 40, 15 },
        { 20, 17, 30, 12 },
        { 0, 3, 5, 0 },
    };

    // A rising cycle makes every case a new game time; a repeated time would leave the previous
    // home positions in place.
    int cycle = 1;
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.step );
        Strategy::WorldState s = playOn( cycle++, c.self, c.mate, c.opp );
        s.ball_pos = Vector2D( -10.0, 2.0 );
        s.ball_vel = Vector2D( 1.0, 0.0 );
        M_strategy.updateForCycle( s );

        // The ball starts at x = -10 with velocity 1, and after step cycles it has moved the sum
        // of decay^k for k below step, that is (1 - decay^step)/(1 - decay). Number 6 has offset
        // 0, so its home x is that predicted ball x. The last row, with step 0, keeps it at -10.
        const double x = -10.0 + ( 1.0 - std::pow( decay, c.step ) ) / ( 1.0 - decay );
        EXPECT_NEAR( x, M_strategy.homePosition( 6 ).x, 1.0e-6 );
        EXPECT_NEAR( 2.0, M_strategy.homePosition( 6 ).y, 1.0e-6 );
        // positionAtCurrentBall ignores the prediction and uses the ball where it lies now.
        EXPECT_NEAR( -10.0, M_strategy.positionAtCurrentBall( 6 ).x, 1.0e-6 );
    }

    // a goal kick predicts too; a free kick follows the ball itself
    Strategy::WorldState goal_kick = state( "goal_kick_r" );
    goal_kick.time = dova::GameTime( 50, 0 );
    goal_kick.ball_vel = Vector2D( 1.0, 0.0 );
    goal_kick.self_reach_cycle = 5;
    M_strategy.updateForCycle( goal_kick );
    // ball_pos keeps state()'s (0, 0), so the predicted x is the decay sum alone.
    EXPECT_NEAR( ( 1.0 - std::pow( decay, 5 ) ) / ( 1.0 - decay ), M_strategy.homePosition( 6 ).x, 1.0e-6 );

    Strategy::WorldState free_kick = state( "free_kick_l" );
    free_kick.time = dova::GameTime( 51, 0 );
    free_kick.ball_pos = Vector2D( 3.0, 4.0 );
    free_kick.ball_vel = Vector2D( 1.0, 0.0 );
    free_kick.self_reach_cycle = 5;
    M_strategy.updateForCycle( free_kick );
    // A free kick puts home at the ball's own x of 3.0, ignoring its velocity.
    EXPECT_NEAR( 3.0, M_strategy.homePosition( 6 ).x, 1.0e-6 );
}

TEST_F( StrategyHomeTest, OffsideLimit )
{
    Strategy::WorldState s = playOn( 1, 1000, 60, 1000 );
    s.offside_line_x = 20.0;
    s.ball_pos = Vector2D( 20.0, 0.0 );
    M_strategy.updateForCycle( s );
    // With the ball at (20, 0), number 11 would stand at 25 and number 6 at 20. Both are capped at
    // 19, one short of the line at 20. Numbers 5 (19) and 4 (18) already lie within it.
    EXPECT_DOUBLE_EQ( 19.0, M_strategy.homePosition( 11 ).x );
    EXPECT_DOUBLE_EQ( 19.0, M_strategy.homePosition( 6 ).x );
    EXPECT_NEAR( 19.0, M_strategy.homePosition( 5 ).x, 1.0e-9 );
    EXPECT_NEAR( 18.0, M_strategy.homePosition( 4 ).x, 1.0e-9 );
    // only the home positions are limited
    EXPECT_NEAR( 25.0, M_strategy.positionAtCurrentBall( 11 ).x, 1.0e-9 );

    s = playOn( 2, 1000, 3, 1000 );
    s.offside_line_x = 20.0;
    s.ball_pos = Vector2D( 24.0, 0.0 );
    M_strategy.updateForCycle( s );
    // With the ball at 24 and a teammate reaching it in 3 cycles, number 11 stops at 23: past the
    // line at 20, but one short of the ball.
    EXPECT_DOUBLE_EQ( 23.0, M_strategy.homePosition( 11 ).x );

    // before kick-off nobody goes past the centre line
    Strategy::WorldState kick_off = state( "before_kick_off" );
    kick_off.time = dova::GameTime( 0, 3 );
    // At time (0, 3) the before-kick-off file applies. Number 11, moved to x = 5 there, is held at
    // 0. The goalie keeps -10 and number 9 keeps 3*9 - 40 = -13.
    M_strategy.updateForCycle( kick_off );
    EXPECT_DOUBLE_EQ( 0.0, M_strategy.homePosition( 11 ).x );
    EXPECT_DOUBLE_EQ( -10.0, M_strategy.homePosition( 1 ).x );
    EXPECT_DOUBLE_EQ( -13.0, M_strategy.homePosition( 9 ).x );
}

TEST_F( StrategyHomeTest, FirstUpdateAtTimeZero )
{
    Strategy::WorldState s = playOn( 0, 1000, 1000, 1000 );
    s.ball_pos = Vector2D( 10.0, 0.0 );
    // An update at cycle 0 still takes effect: ball (10, 0) puts number 11 at 15.
    M_strategy.updateHomePositions( s );
    EXPECT_NEAR( 15.0, M_strategy.homePosition( 11 ).x, 1.0e-9 );

    // once per game time: a second call at the same time changes nothing
    s.ball_pos = Vector2D( -10.0, 0.0 );
    M_strategy.updateHomePositions( s );
    EXPECT_NEAR( 15.0, M_strategy.homePosition( 11 ).x, 1.0e-9 );
    // A new stopped count makes a new game time, so ball (-10, 0) now gives -10 + 5 = -5.
    s.time = dova::GameTime( 0, 1 );
    M_strategy.updateHomePositions( s );
    EXPECT_NEAR( -5.0, M_strategy.homePosition( 11 ).x, 1.0e-9 );
}

TEST_F( StrategyHomeTest, QueriesByUniformNumber )
{
    // Before any update there is no current ball position. The query returns an invalid point and
    // reports a caught exception.
    const std::string before = capture( [&]()
                                        { EXPECT_FALSE( M_strategy.positionAtCurrentBall( 3 ).isValid() ); } );
    EXPECT_NE( std::string::npos, before.find( "src/strategy:844: Exception caught! " ) ) << before;

    Strategy::WorldState s = playOn( 1, 1000, 1000, 1000 );
    s.ball_pos = Vector2D( 0.0, 10.0 );
    M_strategy.updateForCycle( s );

    // These side types come from the linear formation's role lines: number 1 gives 0, number 2
    // gives -1 and number 3 gives 1.
    EXPECT_EQ( 0, M_strategy.sideType( 1 ) );
    EXPECT_EQ( -1, M_strategy.sideType( 2 ) );
    EXPECT_EQ( 1, M_strategy.sideType( 3 ) );
    EXPECT_TRUE( M_strategy.isBackRole( 5 ) );
    EXPECT_FALSE( M_strategy.isBackRole( 6 ) );

    const std::string err = capture( [&]()
                                     {
        EXPECT_FALSE( M_strategy.homePosition( 0 ).isValid() );
        EXPECT_FALSE( M_strategy.homePosition( 12 ).isValid() );
        EXPECT_EQ( 0, M_strategy.sideType( 12 ) );
        // A swap of a number with itself, or with number 0, is refused with a report and changes
        // nothing.
        M_strategy.exchangeRole( 2, 2 );
        M_strategy.exchangeRole( 0, 2 ); } );
    EXPECT_NE( std::string::npos, err.find( "src/strategy 801: Illegal number : 0\n" ) );
    EXPECT_NE( std::string::npos, err.find( "src/strategy 801: Illegal number : 12\n" ) );
    EXPECT_NE( std::string::npos, err.find( "src/strategy 771: Illegal number : 12\n" ) );
    EXPECT_NE( std::string::npos, err.find( "src/strategy:504:(exchangeRole) same uniform number. 2 2" ) );
    EXPECT_NE( std::string::npos, err.find( "src/strategy:492:(exchangeRole) Illegal uniform number. 0 2" ) );

    // Number 2 takes number 3's place and side (x = -3 with the ball at (0, 10), side 1), and
    // number 3 takes number 2's (x = -4, side -1).
    M_strategy.exchangeRole( 2, 3 );
    EXPECT_NEAR( -3.0, M_strategy.homePosition( 2 ).x, 1.0e-9 );
    EXPECT_EQ( 1, M_strategy.sideType( 2 ) );
    EXPECT_EQ( -1, M_strategy.sideType( 3 ) );
    EXPECT_NEAR( -4.0, M_strategy.homePosition( 3 ).x, 1.0e-9 );
}

TEST( StrategyDashPowerTest, StaminaPolicy )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const double max_stamina = SP.staminaMax();

    Strategy::WorldState s;
    s.self_stamina_inc_max = 45.0;
    // Each call builds a fresh stamina model at the given share of the maximum. The power function
    // is static but keeps a flag between calls, so the order of these checks matters.
    auto withStamina = [&]( const double rate )
    {
        s.self_stamina = dova::StaminaModel( max_stamina * rate, 1.0, 1.0, 100000.0 );
        return Strategy::get_normal_dash_power( s );
    };

    // The results depend on the path taken: 0.8 gives 63 and 0.45 gives 20. After that, 0.6 still
    // gives 20, and only 0.71 brings back 63.
    EXPECT_DOUBLE_EQ( 63.0, withStamina( 0.8 ) );
    EXPECT_DOUBLE_EQ( 20.0, withStamina( 0.45 ) );
    EXPECT_DOUBLE_EQ( 20.0, withStamina( 0.6 ) );
    EXPECT_DOUBLE_EQ( 63.0, withStamina( 0.71 ) );

    s.self_stamina_inc_max = 10.0;
    // A smaller stamina increase lowers both results: 0 at 0.3 and 14 at 0.9. It is restored to 45
    // afterwards.
    EXPECT_DOUBLE_EQ( 0.0, withStamina( 0.3 ) );
    EXPECT_DOUBLE_EQ( 14.0, withStamina( 0.9 ) );
    s.self_stamina_inc_max = 45.0;

    // a used-up capacity wins over everything
    s.our_defense_line_x = 10.0;
    // Extra stamina of 20 with this model gives 50. The defence line is put back to
    // -pitchHalfLength afterwards, so it cannot change the later checks.
    s.self_extra_stamina = 20.0;
    s.self_stamina = dova::StaminaModel( 30.0, 1.0, 1.0, 0.0 );
    EXPECT_DOUBLE_EQ( 50.0, Strategy::get_normal_dash_power( s ) );
    EXPECT_DOUBLE_EQ( 100.0, withStamina( 0.9 ) );  // behind the defence line
    s.our_defense_line_x = -SP.pitchHalfLength();

    s.exist_kickable_teammate = true;
    // A kickable teammate brings 0.9 of stamina down to 49.5.
    EXPECT_NEAR( 49.5, withStamina( 0.9 ), 1.0e-9 );
    s.exist_kickable_teammate = false;

    s.offside_line_x = -1.0;
    // An offside line at x = -1 raises the result to 100; the line is then restored to the pitch
    // end.
    EXPECT_DOUBLE_EQ( 100.0, withStamina( 0.9 ) );
    s.offside_line_x = SP.pitchHalfLength();

    s.ball_pos = Vector2D( 30.0, 0.0 );
    s.self_pos = Vector2D( 10.0, 0.0 );
    s.self_reach_cycle = 3;
    s.teammate_reach_cycle = 3;
    s.opponent_reach_cycle = 20;
    // Ball at 30, self at 10, equal reach cycles for self and teammate and a slow opponent give
    // 22.5.
    EXPECT_DOUBLE_EQ( 22.5, withStamina( 0.9 ) );
}

// The recovering flag is the process's: a strategy built beside the
// player's leaves it as it is; only a process that starts over puts it back.
TEST( StrategyDashPowerTest, RecoveringOutlivesAnotherStrategy )
{
    Strategy::WorldState s;
    s.self_stamina_inc_max = 45.0;
    auto withStamina = [&]( const double rate )
    {
        s.self_stamina = dova::StaminaModel( dova::ServerParam::instance().staminaMax() * rate, 1.0, 1.0, 100000.0 );
        return Strategy::get_normal_dash_power( s );
    };

    EXPECT_DOUBLE_EQ( 20.0, withStamina( 0.45 ) );
    {
        Strategy other;
    }
    // Building and destroying another Strategy leaves the flag set by 0.45, so 0.6 still gives 20.
    EXPECT_DOUBLE_EQ( 20.0, withStamina( 0.6 ) );

    // Clearing the process's strategy resets the flag, and 0.6 gives 63 again.
    Strategy::instance().clear();
    EXPECT_DOUBLE_EQ( 63.0, withStamina( 0.6 ) );
}

TEST( StrategyBallAreaTest, Areas )
{
    struct Case {
        Vector2D pos;
        int area;
    };
    // The rows pin the area boundaries: (36, 17) is area 6 but (36.01, 17.01) is area 3, and (-1,
    // 20) is area 1 but (-0.9, 20) is area 2.
    const Case cases[] = {
        { Vector2D( 36.0, 17.0 ), 6 },
        { Vector2D( 36.01, 17.01 ), 3 },
        { Vector2D( 40.0, 0.0 ), 7 },
        { Vector2D( -35.5, 0.0 ), 8 },
        { Vector2D( -30.0, 20.0 ), 0 },
        { Vector2D( -30.0, 0.0 ), 5 },
        { Vector2D( -1.0, 20.0 ), 1 },
        { Vector2D( -0.9, 20.0 ), 2 },
        { Vector2D( 0.0, 0.0 ), 6 },
        { Vector2D( -40.0, -30.0 ), 0 },
    };
    for ( const Case & c : cases )
    {
        EXPECT_EQ( c.area, Strategy::ballArea( c.pos ) ) << c.pos;
    }

    Strategy::WorldState s;
    s.ball_pos = Vector2D( 35.0, 0.0 );
    s.ball_vel = Vector2D( 2.0, 0.0 );
    s.self_reach_cycle = 5;
    // Five cycles of the ball's velocity carry it from (35, 0) into area 7, where (40, 0) lies.
    // With reach 0 the ball stays put and gives area 6.
    EXPECT_EQ( 7, Strategy::ballAreaAtReach( s ) );
    s.self_reach_cycle = 0;
    EXPECT_EQ( 6, Strategy::ballAreaAtReach( s ) );
}

}  // namespace

namespace {

TEST( StrategyWorldStateTest, ReadsTheWorldModel )
{
    dova::WorldModel world;
    dova::GameMode mode;
    ASSERT_TRUE( mode.update( "kick_in_r", dova::GameTime( 7, 2 ) ) );
    world.updateGameMode( mode, dova::GameTime( 7, 2 ) );

    // Every field of the state is read from the world. A right-side kick-in gives a game-mode side
    // of -1.
    const Strategy::WorldState s( world );
    EXPECT_EQ( dova::GameMode::KickIn, s.game_mode.type() );
    EXPECT_EQ( -1, s.game_mode.side() );
    EXPECT_EQ( world.time(), s.time );
    EXPECT_EQ( world.ourSide(), s.our_side );
    EXPECT_EQ( world.ball().pos().x, s.ball_pos.x );
    EXPECT_EQ( world.interceptTable().selfReachCycle(), s.self_reach_cycle );
    EXPECT_EQ( world.interceptTable().teammateReachCycle(), s.teammate_reach_cycle );
    EXPECT_EQ( world.interceptTable().opponentReachCycle(), s.opponent_reach_cycle );
    EXPECT_DOUBLE_EQ( world.offsideLineX(), s.offside_line_x );
    EXPECT_DOUBLE_EQ( world.ourDefenseLineX(), s.our_defense_line_x );
    EXPECT_EQ( world.existKickableTeammate(), s.exist_kickable_teammate );
}

}  // namespace
