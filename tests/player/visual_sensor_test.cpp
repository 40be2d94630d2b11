// Tests of VisualSensor
#include <dova/player/visual_sensor.h>

#include "sensor_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

using dova::GameTime;
using dova::VisualSensor;

namespace {

// The first see message of a client that begins with prefix.
std::string
realSee( const char * file, const std::string & prefix )
{
    // Only "(see " lines are scanned. The caller's prefix should end with a space, so that "(see
    // 14 " cannot match a message of cycle 140.
    for ( const std::string & msg : sensor_fixture::messages( file, "(see " ) )
    {
        if ( msg.compare( 0, prefix.size(), prefix ) == 0 )
        {
            return msg;
        }
    }
    // A missing message is a nonfatal failure. The empty string returned still gets parsed, and
    // the test's later checks then fail on the empty result.
    ADD_FAILURE() << "no message " << prefix << " in " << file;
    return std::string();
}

struct Parsed {
    VisualSensor sensor;
    std::string err;
};

// Wraps one parse in a stderr capture. The capture is always ended, and the report text is stored
// only when err is non-null.
void
parseCapturing( VisualSensor & sensor, const std::string & msg, const std::string & team, double version,
                const GameTime & time, std::string * err )
{
    testing::internal::CaptureStderr();
    sensor.parse( msg.c_str(), team, version, time );
    const std::string e = testing::internal::GetCapturedStderr();
    if ( err )
    {
        *err = e;
    }
}

// Linear search for the first marker with the given id. The pointer points into the sensor's
// container, so it is good only until a later parse clears that container.
const VisualSensor::SeenMarker *
findMarker( const VisualSensor::MarkerCont & markers, dova::MarkerId id )
{
    for ( const VisualSensor::SeenMarker & m : markers )
    {
        if ( m.id == id )
        {
            return &m;
        }
    }
    return nullptr;
}

}  // namespace

TEST( VisualSensorTest, RealV14SeeWithBallPlayersAndLines )
{
    const std::string msg = realSee( "Alpha-0-v14.sensors.txt", "(see 14 " );
    VisualSensor sensor;
    std::string err;
    parseCapturing( sensor, msg, "Alpha", 14.0, GameTime( 14, 0 ), &err );
    // A well-formed real message must parse with no report at all.
    EXPECT_EQ( err, "" );

    EXPECT_EQ( sensor.time(), GameTime( 14, 0 ) );
    EXPECT_EQ( sensor.markers().size(), 20u );
    // Behind flags are kept apart from the named markers. The one in this message has id
    // Marker_Unknown.
    ASSERT_EQ( sensor.behindMarkers().size(), 1u );
    EXPECT_EQ( sensor.behindMarkers()[0].type, VisualSensor::Obj_Flag_Behind );
    EXPECT_EQ( sensor.behindMarkers()[0].id, dova::Marker_Unknown );
    EXPECT_DOUBLE_EQ( sensor.behindMarkers()[0].dist, 1.9 );
    EXPECT_DOUBLE_EQ( sensor.behindMarkers()[0].dir, -61.0 );

    // sorted by distance: "(f c) 34.8 4" is the nearest flag
    EXPECT_EQ( sensor.markers().front().id, dova::Flag_C );
    EXPECT_EQ( sensor.markers().front().type, VisualSensor::Obj_Flag );
    EXPECT_DOUBLE_EQ( sensor.markers().front().dist, 34.8 );
    EXPECT_DOUBLE_EQ( sensor.markers().front().dir, 4.0 );
    // The flag is looked up by id rather than by index, so the check does not depend on where it
    // lands in the sorted list.
    const VisualSensor::SeenMarker * fbr50 = findMarker( sensor.markers(), dova::Flag_B_R_50 );
    ASSERT_NE( fbr50, nullptr );
    EXPECT_DOUBLE_EQ( fbr50->dist, 90.0 );
    EXPECT_DOUBLE_EQ( fbr50->dir, -28.0 );
    // Checks ascending distance over all 20 markers; std::is_sorted with < also accepts equal
    // neighbours.
    EXPECT_TRUE( std::is_sorted( sensor.markers().begin(), sensor.markers().end(),
                                 []( const auto & a, const auto & b )
                                 { return a.dist < b.dist; } ) );

    ASSERT_EQ( sensor.balls().size(), 1u );
    EXPECT_DOUBLE_EQ( sensor.balls()[0].dist, 44.7 );
    EXPECT_DOUBLE_EQ( sensor.balls()[0].dir, -26.0 );
    // A ball given only two numbers has no change values.
    EXPECT_FALSE( sensor.balls()[0].has_chng );

    // ((p "Alpha") 40.4 39 k)
    ASSERT_EQ( sensor.unknownTeammates().size(), 1u );
    const VisualSensor::SeenPlayer & ut = sensor.unknownTeammates()[0];
    // An unnumbered player gets unum -1. With no pointing value, point_dir holds the DIR_ERR
    // sentinel, and the trailing k sets kicked only.
    EXPECT_EQ( ut.unum, -1 );
    EXPECT_DOUBLE_EQ( ut.dist, 40.4 );
    EXPECT_DOUBLE_EQ( ut.dir, 39.0 );
    EXPECT_TRUE( ut.kicked );
    EXPECT_FALSE( ut.tackle );
    EXPECT_EQ( ut.point_dir, VisualSensor::DIR_ERR );

    // ((p "Alpha" 5) 16.4 10 0 -0 -5 35 177)
    ASSERT_EQ( sensor.teammates().size(), 1u );
    // Seven numbers are read as distance, direction, the two change values, body, neck and
    // pointing direction; the "-0" reads as zero.
    const VisualSensor::SeenPlayer & t5 = sensor.teammates()[0];
    EXPECT_EQ( t5.unum, 5 );
    EXPECT_FALSE( t5.goalie );
    EXPECT_DOUBLE_EQ( t5.dist, 16.4 );
    EXPECT_DOUBLE_EQ( t5.dir, 10.0 );
    EXPECT_TRUE( t5.has_chng );
    EXPECT_DOUBLE_EQ( t5.dist_chng, 0.0 );
    EXPECT_DOUBLE_EQ( t5.dir_chng, 0.0 );
    EXPECT_DOUBLE_EQ( t5.body, -5.0 );
    EXPECT_DOUBLE_EQ( t5.neck, 35.0 );
    EXPECT_DOUBLE_EQ( t5.point_dir, 177.0 );
    EXPECT_FALSE( t5.kicked );

    // ((l t) 0.7 -83) ((l b) 69.4 -83)
    ASSERT_EQ( sensor.lines().size(), 2u );
    EXPECT_EQ( sensor.lines()[0].id, dova::Line_Top );
    EXPECT_DOUBLE_EQ( sensor.lines()[0].dist, 0.7 );
    EXPECT_EQ( sensor.lines()[1].id, dova::Line_Bottom );
    EXPECT_DOUBLE_EQ( sensor.lines()[1].dir, -83.0 );

    EXPECT_TRUE( sensor.opponents().empty() );
    EXPECT_TRUE( sensor.unknownOpponents().empty() );
    EXPECT_TRUE( sensor.unknownPlayers().empty() );
}

TEST( VisualSensorTest, RealV14SeeWithMovingBallAndMarks )
{
    VisualSensor sensor;
    std::string err;
    parseCapturing( sensor, realSee( "Alpha-0-v14.sensors.txt", "(see 120 " ), "Alpha", 14.0, GameTime( 120, 0 ), &err );
    EXPECT_EQ( err, "" );

    // ((b) 22.2 70 -0 0)
    ASSERT_EQ( sensor.balls().size(), 1u );
    // Four numbers: the last two are the distance and direction changes.
    EXPECT_TRUE( sensor.balls()[0].has_chng );
    EXPECT_DOUBLE_EQ( sensor.balls()[0].dist, 22.2 );
    EXPECT_DOUBLE_EQ( sensor.balls()[0].dir, 70.0 );
    EXPECT_DOUBLE_EQ( sensor.balls()[0].dist_chng, 0.0 );

    // ((p "Alpha" 2) 33.1 2 -0 0 -149 -177 k) ((p "Alpha" 4) 30 -72 0 -0 -110 -123): sorted, 4 first
    ASSERT_EQ( sensor.teammates().size(), 2u );
    // Teammate 4 at 30 comes before teammate 2 at 33.1, although it is later in the message,
    // because teammates are sorted by distance.
    EXPECT_EQ( sensor.teammates()[0].unum, 4 );
    EXPECT_DOUBLE_EQ( sensor.teammates()[0].body, -110.0 );
    EXPECT_DOUBLE_EQ( sensor.teammates()[0].neck, -123.0 );
    EXPECT_FALSE( sensor.teammates()[0].kicked );
    EXPECT_EQ( sensor.teammates()[1].unum, 2 );
    EXPECT_TRUE( sensor.teammates()[1].kicked );
    // Six numbers and k: body and neck are set, but there is no pointing value.
    EXPECT_EQ( sensor.teammates()[1].point_dir, VisualSensor::DIR_ERR );

    // ((p "Alpha") 49.4 -37 t) ((p "Alpha") 40.4 -57 k)
    ASSERT_EQ( sensor.unknownTeammates().size(), 2u );
    // Unknown teammates are sorted too: the one at 40.4 comes first, reversing the message order.
    EXPECT_DOUBLE_EQ( sensor.unknownTeammates()[0].dist, 40.4 );
    EXPECT_TRUE( sensor.unknownTeammates()[0].kicked );
    EXPECT_TRUE( sensor.unknownTeammates()[1].tackle );

    // ((p "Beta") 24.5 -88 t)
    ASSERT_EQ( sensor.unknownOpponents().size(), 1u );
    EXPECT_TRUE( sensor.unknownOpponents()[0].tackle );
    // The opponent team name is taken from an unnumbered player as well.
    EXPECT_EQ( sensor.theirTeamName(), "Beta" );

    // ((f p l t) 23.6 62 -0 0): a flag's change values are not read
    const VisualSensor::SeenMarker * fplt = findMarker( sensor.markers(), dova::Flag_P_L_T );
    ASSERT_NE( fplt, nullptr );
    EXPECT_DOUBLE_EQ( fplt->dist, 23.6 );
    EXPECT_DOUBLE_EQ( fplt->dir, 62.0 );
    EXPECT_EQ( sensor.markers().size(), 40u );
}

TEST( VisualSensorTest, RealV14SeeWithPointingTeammate )
{
    VisualSensor sensor;
    // Called directly rather than through parseCapturing, so any report goes to stderr unchecked.
    sensor.parse( realSee( "Alpha-0-v14.sensors.txt", "(see 126 " ).c_str(), "Alpha", 14.0, GameTime( 126, 0 ) );

    // ((b) 6 -56 -0.24 -0.8)
    ASSERT_EQ( sensor.balls().size(), 1u );
    EXPECT_DOUBLE_EQ( sensor.balls()[0].dist_chng, -0.24 );
    EXPECT_DOUBLE_EQ( sensor.balls()[0].dir_chng, -0.8 );

    // ((p "Alpha") 30 -76 23): the third value is the pointing direction
    ASSERT_EQ( sensor.unknownTeammates().size(), 1u );
    EXPECT_DOUBLE_EQ( sensor.unknownTeammates()[0].point_dir, 23.0 );
    EXPECT_FALSE( sensor.unknownTeammates()[0].has_chng );

    ASSERT_EQ( sensor.lines().size(), 1u );
    EXPECT_EQ( sensor.lines()[0].id, dova::Line_Left );
}

TEST( VisualSensorTest, RealV8AndV12Sees )
{
    {
        VisualSensor sensor;
        std::string err;
        // The v8 client's message parses under protocol 8 with no report.
        parseCapturing( sensor, realSee( "Alpha-3-v8.sensors.txt", "(see 47 " ), "Alpha", 8.0, GameTime( 47, 0 ), &err );
        EXPECT_EQ( err, "" );
        EXPECT_EQ( sensor.markers().size(), 24u );
        EXPECT_EQ( sensor.behindMarkers().size(), 1u );
        EXPECT_EQ( sensor.lines().size(), 2u );
        ASSERT_EQ( sensor.balls().size(), 1u );
        EXPECT_DOUBLE_EQ( sensor.balls()[0].dist, 49.4 );

        // ((p "Alpha" 1 goalie) 6.7 12 -0.134 0.8 150 113 t) ((p "Alpha" 3) 6 11 -0 0.1 44 63 t)
        ASSERT_EQ( sensor.teammates().size(), 2u );
        // Teammate 3 at 6 sorts ahead of the goalie at 6.7. The goalie keyword sets goalie, and
        // the t sets tackle.
        EXPECT_EQ( sensor.teammates()[0].unum, 3 );
        EXPECT_EQ( sensor.teammates()[1].unum, 1 );
        EXPECT_TRUE( sensor.teammates()[1].goalie );
        EXPECT_DOUBLE_EQ( sensor.teammates()[1].dist_chng, -0.134 );
        EXPECT_DOUBLE_EQ( sensor.teammates()[1].dir_chng, 0.8 );
        EXPECT_DOUBLE_EQ( sensor.teammates()[1].body, 150.0 );
        EXPECT_DOUBLE_EQ( sensor.teammates()[1].neck, 113.0 );
        EXPECT_TRUE( sensor.teammates()[1].tackle );

        // ((p "Beta" 1 goalie) 13.5 -31 -0 0.2 116 172)
        ASSERT_EQ( sensor.opponents().size(), 1u );
        EXPECT_TRUE( sensor.opponents()[0].goalie );
        EXPECT_EQ( sensor.opponents()[0].unum, 1 );
        EXPECT_EQ( sensor.unknownTeammates().size(), 1u );
        // unknownPlayers holds the one player that was put with neither team.
        ASSERT_EQ( sensor.unknownPlayers().size(), 1u );
        EXPECT_DOUBLE_EQ( sensor.unknownPlayers()[0].dist, 54.6 );
    }
    {
        VisualSensor sensor;
        std::string err;
        parseCapturing( sensor, realSee( "Alpha-4-v12.sensors.txt", "(see 1 " ), "Alpha", 12.0, GameTime( 1, 0 ), &err );
        EXPECT_EQ( err, "" );
        EXPECT_EQ( sensor.markers().size(), 12u );
        const VisualSensor::SeenMarker * gl = findMarker( sensor.markers(), dova::Goal_L );
        ASSERT_NE( gl, nullptr );
        // Goals are markers too, with type Obj_Goal.
        EXPECT_EQ( gl->type, VisualSensor::Obj_Goal );
        EXPECT_DOUBLE_EQ( gl->dist, 52.5 );
        EXPECT_DOUBLE_EQ( gl->dir, 17.0 );
        ASSERT_EQ( sensor.balls().size(), 1u );
        EXPECT_DOUBLE_EQ( sensor.balls()[0].dir, -6.0 );
        ASSERT_EQ( sensor.lines().size(), 2u );
        EXPECT_EQ( sensor.lines()[0].id, dova::Line_Top );
        EXPECT_EQ( sensor.lines()[1].id, dova::Line_Left );
    }
}

// What decides is the time argument, not the cycle number inside the see: (3, 0) repeated is a
// duplicate, while (3, 1) is a new time.
TEST( VisualSensorTest, SameTimeIsIgnoredAndOnlyTimeClears )
{
    VisualSensor sensor;
    sensor.parse( "(see 3 ((b) 1 2) ((f c t) 20.1 -30))", "A", 14.0, GameTime( 3, 0 ) );
    ASSERT_EQ( sensor.balls().size(), 1u );

    // a second see of the same time changes nothing, whatever it holds
    sensor.parse( "(see 3 ((b) 5 6) ((b) 7 8))", "A", 14.0, GameTime( 3, 0 ) );
    // The duplicate is dropped whole: the first ball at distance 1 and the single flag remain.
    ASSERT_EQ( sensor.balls().size(), 1u );
    EXPECT_DOUBLE_EQ( sensor.balls()[0].dist, 1.0 );
    EXPECT_EQ( sensor.markers().size(), 1u );

    // a new stopped sub-cycle is a new time
    sensor.parse( "(see 3)", "A", 14.0, GameTime( 3, 1 ) );
    // A new time empties every list before the empty message is read.
    EXPECT_EQ( sensor.time(), GameTime( 3, 1 ) );
    EXPECT_TRUE( sensor.balls().empty() );
    EXPECT_TRUE( sensor.markers().empty() );
}

TEST( VisualSensorTest, MarkerNamesByProtocolVersion )
{
    VisualSensor sensor;
    // Under protocol 8 the short "f" form names markers.
    sensor.parse( "(see 1 ((f c t) 20.1 -30))", "A", 8.0, GameTime( 1, 0 ) );
    ASSERT_EQ( sensor.markers().size(), 1u );
    EXPECT_EQ( sensor.markers()[0].id, dova::Flag_C_T );
    // The id's numeric value is pinned as well.
    EXPECT_EQ( sensor.markers()[0].id, 3 );
    EXPECT_EQ( sensor.markers()[0].type, VisualSensor::Obj_Flag );
    EXPECT_DOUBLE_EQ( sensor.markers()[0].dist, 20.1 );
    EXPECT_DOUBLE_EQ( sensor.markers()[0].dir, -30.0 );

    std::string err;
    // Protocol 8 rejects the long "flag" form with a report, and the expected text, clipped tail
    // included, must match exactly.
    parseCapturing( sensor, "(see 2 ((flag c t) 20.1 -30))", "A", 8.0, GameTime( 2, 0 ), &err );
    EXPECT_TRUE( sensor.markers().empty() );
    EXPECT_EQ( err, "VisualSensor::parseMarker. unknown marker flag c t) 20.1 -]\n" );

    // Under protocol 5 the long flag, goal and line forms are read. The three markers come out
    // sorted by distance (3, 5, 20.1), not in message order.
    sensor.parse( "(see 3 ((flag c t) 20.1 -30) ((goal r) 3 4) ((flag r b 30) 5 6))", "A", 5.0, GameTime( 3, 0 ) );
    ASSERT_EQ( sensor.markers().size(), 3u );
    EXPECT_EQ( sensor.markers()[0].id, dova::Goal_R );
    EXPECT_EQ( sensor.markers()[1].id, dova::Flag_R_B_30 );
    EXPECT_EQ( sensor.markers()[2].id, dova::Flag_C_T );

    sensor.parse( "(see 4 ((line r) 3 4))", "A", 5.0, GameTime( 4, 0 ) );
    ASSERT_EQ( sensor.lines().size(), 1u );
    EXPECT_EQ( sensor.lines()[0].id, dova::Line_Right );
}

TEST( VisualSensorTest, ObjectForms )
{
    VisualSensor sensor;
    // Capital F and G are the behind forms of flag and goal, capital B is a ball, and (l r) is the
    // right line.
    sensor.parse( "(see 1 ((F) 1.5 170) ((G) 2 -3) ((l r) 10 20) ((B) 0.5 100))", "A", 14.0, GameTime( 1, 0 ) );
    ASSERT_EQ( sensor.behindMarkers().size(), 2u );
    EXPECT_EQ( sensor.behindMarkers()[0].type, VisualSensor::Obj_Flag_Behind );
    EXPECT_EQ( sensor.behindMarkers()[0].id, 55 );
    EXPECT_DOUBLE_EQ( sensor.behindMarkers()[0].dist, 1.5 );
    EXPECT_DOUBLE_EQ( sensor.behindMarkers()[0].dir, 170.0 );
    EXPECT_EQ( sensor.behindMarkers()[1].type, VisualSensor::Obj_Goal_Behind );
    ASSERT_EQ( sensor.lines().size(), 1u );
    EXPECT_EQ( sensor.lines()[0].id, dova::Line_Right );
    ASSERT_EQ( sensor.balls().size(), 1u );
    EXPECT_DOUBLE_EQ( sensor.balls()[0].dir, 100.0 );

    // a ball with one number is no ball; two numbers and four numbers are
    sensor.parse( "(see 2 ((b) 3) ((b) 4 5) ((b) 6 7 0.5 -1))", "A", 14.0, GameTime( 2, 0 ) );
    // ((b) 3) is dropped, so the ball at 4 comes first. The ball at 6 carries the change values
    // 0.5 and -1.
    ASSERT_EQ( sensor.balls().size(), 2u );
    EXPECT_FALSE( sensor.balls()[0].has_chng );
    EXPECT_DOUBLE_EQ( sensor.balls()[0].dist, 4.0 );
    EXPECT_TRUE( sensor.balls()[1].has_chng );
    EXPECT_DOUBLE_EQ( sensor.balls()[1].dist_chng, 0.5 );
    EXPECT_DOUBLE_EQ( sensor.balls()[1].dir_chng, -1.0 );

    // markers and lines given with a single number are left out silently
    std::string err;
    // Unlike bad numbers, too few numbers give no report.
    parseCapturing( sensor, "(see 3 ((f c) 3) ((l b) 4))", "A", 14.0, GameTime( 3, 0 ), &err );
    EXPECT_TRUE( sensor.markers().empty() );
    EXPECT_TRUE( sensor.lines().empty() );
    EXPECT_EQ( err, "" );
}

TEST( VisualSensorTest, PlayerClassification )
{
    VisualSensor sensor;
    // Team names must match whole: "AB" is not "A", though it begins with it. Named players with a
    // number go to teammates or opponents, named players without one go to the unknown list of
    // their side, and (p) and (P) go to unknownPlayers.
    sensor.parse( "(see 1 ((p \"A\" 7) 20 10) ((p \"A\" 1 goalie) 20 10 0.1 0.2 45 10)"
                  " ((p \"AB\" 3) 5 6) ((p \"A\") 7 8) ((p \"CD\") 9 1) ((p) 30 1) ((P) 1 179))",
                  "A", 14.0, GameTime( 1, 0 ) );

    ASSERT_EQ( sensor.teammates().size(), 2u );
    // equal distances keep the message order
    EXPECT_EQ( sensor.teammates()[0].unum, 7 );
    EXPECT_FALSE( sensor.teammates()[0].goalie );
    EXPECT_FALSE( sensor.teammates()[0].has_chng );
    // Two numbers give no body, so body holds DIR_ERR.
    EXPECT_EQ( sensor.teammates()[0].body, VisualSensor::DIR_ERR );
    const VisualSensor::SeenPlayer & g = sensor.teammates()[1];
    EXPECT_EQ( g.unum, 1 );
    EXPECT_TRUE( g.goalie );
    EXPECT_TRUE( g.has_chng );
    EXPECT_DOUBLE_EQ( g.dist_chng, 0.1 );
    EXPECT_DOUBLE_EQ( g.dir_chng, 0.2 );
    EXPECT_DOUBLE_EQ( g.body, 45.0 );
    EXPECT_DOUBLE_EQ( g.neck, 10.0 );

    ASSERT_EQ( sensor.opponents().size(), 1u );
    EXPECT_EQ( sensor.opponents()[0].unum, 3 );
    EXPECT_EQ( sensor.theirTeamName(), "AB" );  // the first opponent's name sticks
    ASSERT_EQ( sensor.unknownTeammates().size(), 1u );
    ASSERT_EQ( sensor.unknownOpponents().size(), 1u );
    ASSERT_EQ( sensor.unknownPlayers().size(), 2u );
    // Unknown players are sorted by distance: the (P) at 1 comes before the (p) at 30.
    EXPECT_DOUBLE_EQ( sensor.unknownPlayers()[0].dist, 1.0 );
    EXPECT_EQ( sensor.unknownPlayers()[0].unum, -1 );

    // the name is kept for the life of the sensor
    sensor.parse( "(see 2 ((p \"XY\" 3) 5 6))", "A", 14.0, GameTime( 2, 0 ) );
    EXPECT_EQ( sensor.theirTeamName(), "AB" );
}

TEST( VisualSensorTest, PlayerValueForms )
{
    struct Case {
        const char * values;
        double point_dir;
        bool kicked;
        bool tackle;
        bool has_chng;
        double body;
        double neck;
    };
    // Short name for the sentinel that marks a direction that was not given.
    const double E = VisualSensor::DIR_ERR;
    // The count of numbers decides their meaning. Two are distance and direction, three add the
    // pointing direction, four add the change values, five add body with neck 0, six add body and
    // neck, and seven add pointing. A trailing k or t sets kicked or tackle.
    const Case cases[] = {
        { "20 10", E, false, false, false, E, E },
        { "20 10 k", E, true, false, false, E, E },
        { "20 10 t", E, false, true, false, E, E },
        { "20 10 33", 33, false, false, false, E, E },
        { "20 10 33 t", 33, false, true, false, E, E },
        { "20 10 33 k", 33, true, false, false, E, E },
        { "20 10 0.5 1.5", E, false, false, true, E, E },
        { "20 10 0 0 45", E, false, false, true, 45, 0 },
        { "20 10 0 0 45 -30", E, false, false, true, 45, -30 },
        { "20 10 0 0 45 -30 k", E, true, false, true, 45, -30 },
        { "20 10 0 0 45 -30 90", 90, false, false, true, 45, -30 },
        { "20 10 0 0 45 -30 90 t", 90, false, true, true, 45, -30 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.values );
        // A fresh sensor for each case, so no state carries over between cases.
        VisualSensor sensor;
        sensor.parse( ( std::string( "(see 1 ((p \"A\" 7) " ) + c.values + "))" ).c_str(), "A", 14.0, GameTime( 1, 0 ) );
        ASSERT_EQ( sensor.teammates().size(), 1u );
        const VisualSensor::SeenPlayer & p = sensor.teammates()[0];
        EXPECT_DOUBLE_EQ( p.dist, 20.0 );
        EXPECT_DOUBLE_EQ( p.dir, 10.0 );
        EXPECT_DOUBLE_EQ( p.point_dir, c.point_dir );
        EXPECT_EQ( p.kicked, c.kicked );
        EXPECT_EQ( p.tackle, c.tackle );
        EXPECT_EQ( p.has_chng, c.has_chng );
        EXPECT_DOUBLE_EQ( p.body, c.body );
        EXPECT_DOUBLE_EQ( p.neck, c.neck );
    }
}

TEST( VisualSensorTest, BadPlayersAreLeftOut )
{
    struct Case {
        const char * object;
        const char * err;
    };
    // Each case is followed by a ball, to show that parsing resumes after the bad player. A
    // negative distance is reported in two lines, while nine numbers, one number or none drop the
    // player without a report. A uniform number outside 1 to 11, too large for any integer, or not
    // a number is reported with the player's name in brackets.
    const Case cases[] = {
        { "((p \"A\" 7) -1 10)",
          "VisualSensor::parsePlayer. polar value error. dist=-1 dir=10\nIllegal player object\n" },
        { "((p \"A\" 7) 1 2 3 4 5 6 7 8 9)", "" },
        { "((p \"A\" 7) 5)", "" },
        { "((p \"A\" 7))", "" },
        // uniform numbers outside 1 to 11 never reach the lists
        { "((p \"A\" 0) 1 2)", "VisualSensor::parsePlayer. illegal uniform number [p \"A\" 0]\n" },
        { "((p \"A\" 12) 1 2)", "VisualSensor::parsePlayer. illegal uniform number [p \"A\" 12]\n" },
        { "((p \"B\" -3 goalie) 1 2)", "VisualSensor::parsePlayer. illegal uniform number [p \"B\" -3 goalie]\n" },
        { "((p \"B\" 99999999999999999999) 1 2)",
          "VisualSensor::parsePlayer. illegal uniform number [p \"B\" 99999999999999999999]\n" },
        { "((p \"B\" x) 1 2)", "VisualSensor::parsePlayer. illegal uniform number [p \"B\" x]\n" },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.object );
        VisualSensor sensor;
        std::string err;
        parseCapturing( sensor, std::string( "(see 1 " ) + c.object + " ((b) 3 4))", "A", 14.0, GameTime( 1, 0 ), &err );
        EXPECT_EQ( err, c.err );
        EXPECT_TRUE( sensor.teammates().empty() );
        EXPECT_TRUE( sensor.opponents().empty() );
        EXPECT_TRUE( sensor.unknownPlayers().empty() );
        EXPECT_EQ( sensor.balls().size(), 1u );  // the next object still parses
    }
}

TEST( VisualSensorTest, BadValuesAreReported )
{
    struct Case {
        const char * msg;
        const char * err;
    };
    // Each report is matched exactly, spacing and punctuation included, and shows the unread text
    // in brackets. Overflowing (1e999), nan and inf values count as read errors, and nothing is
    // stored for the object.
    const Case cases[] = {
        { "(see 1 ((f c) x 3))", "VisualSensor::parseMarker. distance read error.[x 3))]\n" },
        { "(see 1 ((f c) 1e999 3))", "VisualSensor::parseMarker. distance read error.[1e999 3))]\n" },
        { "(see 1 ((f c) 2 nan))", "VisualSensor::parseMarker: dir read error.[nan))]\n" },
        { "(see 1 ((f q) 2 3))", "VisualSensor::parseMarker. unknown marker f q) 2 3))]\n" },
        { "(see 1 ((l x) 2 3))", "Unknown line type [x]\n" },
        { "(see 1 ((l t) inf 3))", "VisualSensor:: parseLine: distance read error.[inf 3))]\n" },
        { "(see 1 ((l t) 2 -))", "VisualSensor::parseLine: dirread error.[-))]\n" },
        { "(see 1 ((b) ? 3))", "VisualSensor::parseBall: distance read error.[? 3))]\n" },
        { "(see 1 ((b) 2 ?))", "VisualSensor::parseBall: dir read error. [?))]\n" },
        { "(see 1 ((b) 2 3 0.1 ?))", "VisualSensor:: parseBall. chng read error.[?))]\n" },
        { "(see 1 ((z) 2 3))", "Unknown Object Type [z]\n" },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.msg );
        VisualSensor sensor;
        std::string err;
        parseCapturing( sensor, c.msg, "A", 14.0, GameTime( 1, 0 ), &err );
        EXPECT_EQ( err, c.err );
        EXPECT_TRUE( sensor.markers().empty() );
        EXPECT_TRUE( sensor.lines().empty() );
        EXPECT_TRUE( sensor.balls().empty() );
    }

    // bad body, neck or pointing values are dropped, the player is kept
    VisualSensor sensor;
    std::string err;
    // Read left to right: the change pair "0 x" fails, body 1e999 overflows, and neck nan and
    // pointing inf are rejected, with one report each in that order.
    parseCapturing( sensor, "(see 1 ((p \"A\" 7) 20 10 0 x 1e999 nan inf))", "A", 14.0, GameTime( 1, 0 ), &err );
    EXPECT_EQ( err,
               "VisualSensor::parsePlayer. chng value error\n"
               "VisualSensor::parsePlayer. body value error\n"
               "VisualSensor::parsePlayer. neck value error\n"
               "VisualSensor::parsePlayer. point value error\n" );
    ASSERT_EQ( sensor.teammates().size(), 1u );
    // The failed change pair leaves has_chng false and dir_chng at 0.0.
    EXPECT_FALSE( sensor.teammates()[0].has_chng );
    EXPECT_DOUBLE_EQ( sensor.teammates()[0].dir_chng, 0.0 );
    EXPECT_EQ( sensor.teammates()[0].body, VisualSensor::DIR_ERR );
    EXPECT_EQ( sensor.teammates()[0].neck, VisualSensor::DIR_ERR );
    EXPECT_EQ( sensor.teammates()[0].point_dir, VisualSensor::DIR_ERR );
}

TEST( VisualSensorTest, NumbersReadAsStrtodReadsThem )
{
    // Each text is used as both the distance and the direction of one flag. The distance must
    // equal std::strtod's value exactly, which covers the rounding of long digit strings and the
    // hex form. The direction only needs the same sign, so "-0" must stay negative zero.
    const char * const texts[] = {
        "0",
        "-0",
        "0.1",
        "-0.134",
        "44.7",
        "5.",
        ".5",
        "+3",
        "-.25",
        "123456789012345",
        "0.123456789012345",
        "1234567890123456",
        "1.2345678901234567",
        "9007199254740993",
        "1e2",
        "2.5E-3",
        "0x10",
        "00000000000000000001.5",
        "179.999999999999",
        "3.0000000000000004",
    };
    for ( const char * text : texts )
    {
        SCOPED_TRACE( text );
        VisualSensor sensor;
        sensor.parse( ( std::string( "(see 1 ((f c) " ) + text + " " + text + "))" ).c_str(), "A", 14.0, GameTime( 1, 0 ) );
        ASSERT_EQ( sensor.markers().size(), 1u );
        const double expected = std::strtod( text, nullptr );
        EXPECT_EQ( sensor.markers()[0].dist, expected );
        EXPECT_EQ( std::signbit( sensor.markers()[0].dir ), std::signbit( expected ) );
    }
}

TEST( VisualSensorTest, EmptyAndTruncatedMessages )
{
    VisualSensor sensor;
    // A see with no objects still takes the time.
    sensor.parse( "(see 7)", "A", 14.0, GameTime( 7, 0 ) );
    EXPECT_EQ( sensor.time(), GameTime( 7, 0 ) );
    EXPECT_TRUE( sensor.markers().empty() );
    EXPECT_TRUE( sensor.balls().empty() );

    // Every prefix of a real message parses into a prefix of its objects.
    const std::string msg = realSee( "Alpha-0-v14.sensors.txt", "(see 120 " );
    VisualSensor whole;
    // Both parses use time (1, 0); the message's own cycle plays no part here.
    whole.parse( msg.c_str(), "Alpha", 14.0, GameTime( 1, 0 ) );
    // Each cut, from empty to whole, is parsed by a fresh sensor. Stderr is captured and discarded
    // because cut messages produce reports. A cut may hold no more markers or teammates than the
    // whole and at most one ball, and every marker it keeps must also appear in the whole.
    for ( std::size_t len = 0; len <= msg.size(); ++len )
    {
        const std::string cut = msg.substr( 0, len );
        VisualSensor s;
        testing::internal::CaptureStderr();
        s.parse( cut.c_str(), "Alpha", 14.0, GameTime( 1, 0 ) );
        testing::internal::GetCapturedStderr();
        ASSERT_LE( s.markers().size(), whole.markers().size() ) << len;
        ASSERT_LE( s.teammates().size(), whole.teammates().size() ) << len;
        ASSERT_LE( s.balls().size(), 1u ) << len;
        for ( const VisualSensor::SeenMarker & m : s.markers() )
        {
            ASSERT_NE( findMarker( whole.markers(), m.id ), nullptr ) << len;
        }
    }
}

TEST( VisualSensorTest, PrintListsEveryKind )
{
    VisualSensor sensor;
    // One object each of ball, teammate, marker and line, so the counts of the other kinds print
    // as 0.
    sensor.parse( "(see 1 ((b) 1 2) ((p \"A\" 7) 20 10) ((f c) 3 4) ((l t) 5 6))", "A", 14.0, GameTime( 1, 0 ) );
    std::ostringstream os;
    sensor.print( os );
    const std::string s = os.str();
    // The output is searched for the count headers and per-object lines, not compared as a whole.
    for ( const char * label : { "-----BallCount 1", "-----TeammateCount 1", "-----UnknownTeammateCount 0",
                                 "-----OpponentCount 0", "-----UnknownOpponentCount 0", "-----UnknownPlayerCount 0",
                                 "-----MarkerCount 1", "-----LineCount 1", "Ball-- dist=1 dir=2",
                                 "Player-- ", "Marker-- dist=3 dir=4", "Line-- dist=5 dir=6" } )
    {
        EXPECT_NE( s.find( label ), std::string::npos ) << label;
    }
}
