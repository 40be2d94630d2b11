// Tests of LocalizationDefault
#include <dova/player/localization_default.h>

#include <dova/common/game_time.h>
#include <dova/player/fullstate_sensor.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace dova;

VisualSensor
see_of( const std::string & msg,
        const double version = 14.0 )
{
    VisualSensor see;
    see.parse( msg.c_str(), "Alpha", version, GameTime( 1, 0 ) );
    return see;
}

TEST( LocalizationDefaultTest, FaceFromLines )
{
    LocalizationDefault loc;
    double face = 0.0, err = 0.0;

    // looking straight at the right touch line from inside the pitch
    ASSERT_TRUE( loc.estimateSelfFace( see_of( "(see 1 ((l r) 20 -90))" ), &face, &err ) );
    EXPECT_DOUBLE_EQ( face, 0.0 );
    EXPECT_DOUBLE_EQ( err, 0.5 );

    ASSERT_TRUE( loc.estimateSelfFace( see_of( "(see 1 ((l b) 10 80))" ), &face, &err ) );
    EXPECT_DOUBLE_EQ( face, 100.0 );

    // two lines (seen from outside the pitch) turn the face round
    ASSERT_TRUE( loc.estimateSelfFace( see_of( "(see 1 ((l r) 20 -90) ((l t) 30 40))" ), &face, &err ) );
    EXPECT_DOUBLE_EQ( face, 180.0 );
}

// From (56.5, -30), beyond the right touch line, looking at -135 degrees
// straight at the corner (52.5, -34): the right and the top line are both
// 5.7 m away along the sight, and only the right one is crossed.
TEST( LocalizationDefaultTest, TwoLinesAtOneDistanceGiveOneFaceInEitherOrder )
{
    const std::string markers = "((f r t) 5.6 0) ((f t r 50) 11.1 9) ((f t r 40) 18.7 -16) ((f t r 30) 27.9 -26)";
    const std::string right = "((l r) 5.7 45)";
    const std::string top = "((l t) 5.7 -45)";
    struct Case {
        const char * what;
        std::string msg;
        bool with_pos;
    };
    const Case cases[] = {
        { "right line first, markers", "(see 1 " + markers + " " + right + " " + top + ")", true },
        { "top line first, markers", "(see 1 " + markers + " " + top + " " + right + ")", true },
        { "lines before markers", "(see 1 " + top + " " + right + " " + markers + ")", true },
        { "right line first, one marker", "(see 1 ((f r t) 5.6 0) " + right + " " + top + ")", false },
        { "top line first, one marker", "(see 1 ((f r t) 5.6 0) " + top + " " + right + ")", false },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        LocalizationDefault loc;
        const VisualSensor see = see_of( c.msg );
        double face = 0.0, err = 0.0;
        ASSERT_TRUE( loc.estimateSelfFace( see, &face, &err ) );
        EXPECT_NEAR( face, -135.0, 1.0 );
        if ( c.with_pos )
        {
            Vector2D pos, pos_err;
            ASSERT_TRUE( loc.localizeSelf( see, face, err, &pos, &pos_err ) );
            EXPECT_NEAR( pos.x, 56.5, 0.3 );
            EXPECT_NEAR( pos.y, -30.0, 0.3 );
        }
    }
}

// The same sight from (49, -37.5), beyond the top line, looking at 45
// degrees: now the top line is the crossed one, and only the markers know.
TEST( LocalizationDefaultTest, MarkersTurnTheLineFaceWhenTheyDisagree )
{
    LocalizationDefault loc;
    double face = 0.0, err = 0.0;
    // "f r t" 4.9 m ahead, "f r t 10" (57.5, -10) and "f r t 20" (57.5, -20) to the right
    const std::string msg
        = "(see 1 ((f r t) 5 0) ((f r t 20) 19.5 19) ((f r t 10) 28.8 28) ((l r) 5 45) ((l t) 5 -45))";
    const VisualSensor see = see_of( msg );
    ASSERT_TRUE( loc.estimateSelfFace( see, &face, &err ) );
    EXPECT_NEAR( face, 45.0, 1.0 );
    Vector2D pos, pos_err;
    ASSERT_TRUE( loc.localizeSelf( see, face, err, &pos, &pos_err ) );
    EXPECT_NEAR( pos.x, 49.0, 0.3 );
    EXPECT_NEAR( pos.y, -37.5, 0.3 );
}

TEST( LocalizationDefaultTest, FaceFromMarkersOrNone )
{
    LocalizationDefault loc;
    double face = 0.0, err = 0.0;

    // from (0, 0) facing 90 degrees: "f c b" (0, 34) ahead, "g r" (52.5, 0) at -90
    ASSERT_TRUE( loc.estimateSelfFace( see_of( "(see 1 ((f c b) 34 0) ((g r) 52.5 -90))" ), &face, &err ) );
    EXPECT_NEAR( face, 90.0, 0.5 );
    EXPECT_DOUBLE_EQ( err, 0.5 );

    face = 0.0;
    EXPECT_FALSE( loc.estimateSelfFace( see_of( "(see 1 ((f c b) 34 0))" ), &face, &err ) );
    EXPECT_DOUBLE_EQ( face, -360.0 );
}

TEST( LocalizationDefaultTest, OneMarkerGivesTheSectorMean )
{
    LocalizationDefault loc;
    Vector2D pos, err;
    // "g r" 10 m straight ahead while facing 0: the player stands near (42.5, 0)
    ASSERT_TRUE( loc.localizeSelf( see_of( "(see 1 ((g r) 10 0))" ), 0.0, 0.5, &pos, &err ) );
    EXPECT_NEAR( pos.x, 52.5 - 9.974307, 0.01 );
    EXPECT_NEAR( pos.y, 0.0, 1.0e-6 );
    // directions within +-(0.5 + 0.5) degrees at about 10 m
    EXPECT_NEAR( err.y, 9.974307 * std::sin( M_PI / 180.0 ), 0.01 );

    // two markers narrow it down
    ASSERT_TRUE( loc.localizeSelf( see_of( "(see 1 ((g r) 10 0) ((f g r b) 12.2 35))" ), 0.0, 0.5, &pos, &err ) );
    EXPECT_NEAR( pos.x, 42.5, 0.2 );
    EXPECT_NEAR( pos.y, 0.0, 0.2 );
}

TEST( LocalizationDefaultTest, NothingToGoOn )
{
    LocalizationDefault loc;
    Vector2D pos( 1.0, 1.0 ), err( 1.0, 1.0 );

    EXPECT_FALSE( loc.localizeSelf( see_of( "(see 1 ((l r) 20 -90))" ), 0.0, 0.5, &pos, &err ) );
    EXPECT_FALSE( pos.isValid() );
    EXPECT_EQ( err.x, 0.0 );
    EXPECT_EQ( err.y, 0.0 );

    // a landmark beyond the distance table cannot seed the points
    testing::internal::CaptureStderr();
    EXPECT_FALSE( loc.localizeSelf( see_of( "(see 1 ((g r) 185 0))" ), 0.0, 0.5, &pos, &err ) );
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE( out.find( "dova/player/localization_default (generatePoints) marker dist error" ), std::string::npos );
    EXPECT_FALSE( pos.isValid() );
}

TEST( LocalizationDefaultTest, BallRelative )
{
    LocalizationDefault loc;
    Vector2D rpos, rpos_err, rvel( 9.0, 9.0 ), rvel_err( 8.0, 8.0 );

    // without change data the velocity outputs keep what was there
    ASSERT_TRUE( loc.localizeBallRelative( see_of( "(see 1 ((b) 1 0))" ), 0.0, 0.0,
                                           &rpos, &rpos_err, &rvel, &rvel_err ) );
    EXPECT_NEAR( rpos.x, 1.001251, 1.0e-6 );
    EXPECT_NEAR( rpos.y, 0.0, 1.0e-9 );
    // only the four corners count, although the arc crosses the x axis
    EXPECT_NEAR( rpos_err.x, 0.050021 * std::cos( 0.5 * M_PI / 180.0 ), 1.0e-6 );
    EXPECT_NEAR( rpos_err.y, 1.051272 * std::sin( 0.5 * M_PI / 180.0 ), 1.0e-5 );
    EXPECT_EQ( rvel.x, 9.0 );
    EXPECT_EQ( rvel_err.y, 8.0 );

    // approaching straight on at 0.2 m per cycle, facing 90
    ASSERT_TRUE( loc.localizeBallRelative( see_of( "(see 1 ((b) 10 0 -0.2 0))" ), 90.0, 0.0,
                                           &rpos, &rpos_err, &rvel, &rvel_err ) );
    EXPECT_NEAR( rpos.y, 9.986652, 1.0e-6 );
    EXPECT_NEAR( rvel.x, 0.0, 1.0e-9 );
    EXPECT_NEAR( rvel.y, -0.02 * 9.986652 * std::cos( 0.5 * M_PI / 180.0 ), 1.0e-6 );
    EXPECT_GT( rvel_err.x, 0.0 );

    EXPECT_FALSE( loc.localizeBallRelative( see_of( "(see 1 ((g r) 10 0))" ), 0.0, 0.0,
                                            &rpos, &rpos_err, &rvel, &rvel_err ) );
    testing::internal::CaptureStderr();
    EXPECT_FALSE( loc.localizeBallRelative( see_of( "(see 1 ((b) 182 0))" ), 0.0, 0.0,
                                            &rpos, &rpos_err, &rvel, &rvel_err ) );
    EXPECT_NE( testing::internal::GetCapturedStderr().find( "(localizeBallRelative) unexpected ball distance 182" ),
               std::string::npos );
}

TEST( LocalizationDefaultTest, Player )
{
    LocalizationDefault loc;
    const VisualSensor see = see_of( "(see 1 ((p \"Alpha\" 7) 10 0 0.1 2 -360 45) ((p \"Beta\" 1 goalie) 181.3 0 0 0 30 10 20)"
                                     " ((p) 182 0))" );
    ASSERT_EQ( see.teammates().size(), 1u );

    Localization::LocalizedPlayer p;
    p.body = 11.0;
    p.face = 12.0;
    ASSERT_TRUE( loc.localizePlayer( see.teammates().front(), 90.0, 0.5,
                                     Vector2D( 1.0, 2.0 ), Vector2D( 0.5, 0.0 ), &p ) );
    EXPECT_EQ( p.unum, 7 );
    EXPECT_NEAR( p.pos.x, 1.0, 1.0e-9 );
    EXPECT_NEAR( p.pos.y, 2.0 + 9.986652, 1.0e-6 );
    const double w = 2.0 * M_PI / 180.0;
    EXPECT_NEAR( p.vel.x, -w * 9.986652 + 0.5, 1.0e-6 );
    EXPECT_NEAR( p.vel.y, 0.1, 1.0e-9 );
    // body unseen: the face flag stays clear and the record keeps its values
    EXPECT_FALSE( p.has_face );
    EXPECT_EQ( p.body, 11.0 );
    EXPECT_EQ( p.face, 12.0 );
    EXPECT_FALSE( p.pointto );

    ASSERT_EQ( see.opponents().size(), 1u );
    ASSERT_TRUE( loc.localizePlayer( see.opponents().front(), 170.0, 0.5,
                                     Vector2D( 0.0, 0.0 ), Vector2D( 0.0, 0.0 ), &p ) );
    EXPECT_TRUE( p.goalie );
    EXPECT_NEAR( p.rpos.length(), 181.498879, 1.0e-6 );
    EXPECT_TRUE( p.has_face );
    EXPECT_DOUBLE_EQ( p.body, -160.0 );
    EXPECT_DOUBLE_EQ( p.face, 180.0 );
    EXPECT_TRUE( p.pointto );
    EXPECT_DOUBLE_EQ( p.pointto_angle, -170.0 );

    ASSERT_EQ( see.unknownPlayers().size(), 1u );
    testing::internal::CaptureStderr();
    EXPECT_FALSE( loc.localizePlayer( see.unknownPlayers().front(), 0.0, 0.5,
                                      Vector2D( 0.0, 0.0 ), Vector2D( 0.0, 0.0 ), &p ) );
    EXPECT_NE( testing::internal::GetCapturedStderr().find( "(localizePlayer) Unexpected player distance 182" ),
               std::string::npos );
}

}  // namespace

namespace {

struct Errors {
    std::vector< double > pos;
    std::vector< double > face;
    int sees = 0;
};

double
percentile( std::vector< double > v,
            const double q )
{
    std::sort( v.begin(), v.end() );
    const std::size_t i = static_cast< std::size_t >( std::ceil( q * v.size() ) ) - 1;
    return v[std::min( i, v.size() - 1 )];
}

// Each fixture holds the init reply, then pairs of a fullstate and the see
// of the same cycle, as the left team's client received them.
Errors
localize_capture( const std::string & name,
                  const double version )
{
    Errors errors;
    std::ifstream in( std::string( DOVA_TEST_DATA_DIR "/fixtures/server/" ) + name );
    EXPECT_TRUE( in.is_open() ) << name;

    std::string init, state_line, see_line;
    std::getline( in, init );
    const int unum = std::atoi( init.c_str() + std::string( "(init l " ).size() );

    LocalizationDefault loc;
    while ( std::getline( in, state_line ) && std::getline( in, see_line ) )
    {
        FullstateSensor state;
        state.parse( state_line.c_str(), version, GameTime( 0, 0 ) );
        const FullstateSensor::PlayerRecord * me = nullptr;
        for ( const FullstateSensor::PlayerRecord & p : state.leftPlayers() )
        {
            if ( p.unum == unum ) me = &p;
        }
        EXPECT_NE( me, nullptr );
        if ( ! me ) continue;

        VisualSensor see;
        see.parse( see_line.c_str(), "Alpha", version, GameTime( 0, 0 ) );
        ++errors.sees;

        double face = 0.0, face_err = 0.0;
        if ( ! loc.estimateSelfFace( see, &face, &face_err ) ) continue;
        errors.face.push_back( std::fabs( AngleDeg::normalize( face - ( me->body + me->neck ) ) ) );

        Vector2D pos, pos_err;
        if ( ! loc.localizeSelf( see, face, face_err, &pos, &pos_err ) ) continue;
        errors.pos.push_back( pos.dist( me->pos ) );
    }
    return errors;
}

struct Capture {
    const char * file;
    double version;
};

class LocalizationAccuracyTest
    : public testing::TestWithParam< Capture > {
};

// Localizing from each see alone must land near the server's truth; the
// bounds are generous multiples of what the captures give.
TEST_P( LocalizationAccuracyTest, SeeAloneLandsNearTheTruth )
{
    const Errors e = localize_capture( GetParam().file, GetParam().version );
    ASSERT_GE( e.sees, 40 );
    // a see without lines and with fewer than two markers gives no face
    ASSERT_GE( e.face.size(), 38u );
    ASSERT_EQ( e.pos.size(), e.face.size() );

    EXPECT_LT( percentile( e.pos, 0.5 ), 0.3 );
    EXPECT_LT( percentile( e.pos, 0.95 ), 1.0 );
    EXPECT_LT( percentile( e.face, 0.5 ), 1.0 );
    EXPECT_LT( percentile( e.face, 0.95 ), 2.0 );
}

INSTANTIATE_TEST_SUITE_P( Captures, LocalizationAccuracyTest,
                          testing::Values( Capture{ "localization-v14.txt", 14.0 },
                                           Capture{ "localization-v12.txt", 12.0 },
                                           Capture{ "localization-v8.txt", 8.0 } ) );

}  // namespace
