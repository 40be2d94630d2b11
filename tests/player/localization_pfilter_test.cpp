// Tests of LocalizationPFilter
#include <dova/player/localization_pfilter.h>

#include <dova/common/game_time.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace dova;

// Parses the message as protocol version 14 at time (1, 0), with "Alpha" as our team name, so seen
// players named "Alpha" would count as teammates.
VisualSensor
see_of( const std::string & msg )
{
    VisualSensor see;
    see.parse( msg.c_str(), "Alpha", 14.0, GameTime( 1, 0 ) );
    return see;
}

// Particles and points are both seeded from one "g r" sighting, on grids of different density, and
// the particle set carries the time it was made.
TEST( LocalizationPFilterTest, ParticleGridIsCoarserThanThePoints )
{
    LocalizationPFilter loc;
    // impl() exposes the filter's internal steps, so each test drives generation, filtering,
    // shifting and averaging one call at a time instead of through localizeSelf.
    LocalizationPFilter::Impl & impl = loc.impl();
    const VisualSensor see = see_of( "(see 1 ((g r) 10 0))" );
    const VisualSensor::SeenMarker & m = see.markers().front();

    // The time given here becomes particleTime(); the later filtering and shifting calls compare
    // their own times against it.
    impl.generateParticles( m, m.id, 0.0, 0.0, GameTime( 5, 0 ) );
    EXPECT_EQ( impl.particles().size(), 24u );  // 6 directions x 4 distances
    EXPECT_EQ( impl.particleTime(), GameTime( 5, 0 ) );

    impl.generatePoints( m, m.id, 0.0, 0.0 );
    EXPECT_EQ( impl.points().size(), 180u );  // 18 directions x 10 distances

    // an unknown marker leaves the particles alone
    testing::internal::CaptureStderr();
    // Only the id is wrong here: m is still the "g r" sighting. The lookup fails with a message
    // that names generatePoints, and neither the particles nor their time change.
    impl.generateParticles( m, 55, 0.0, 0.0, GameTime( 6, 0 ) );
    EXPECT_NE( testing::internal::GetCapturedStderr().find( "dova/player/localization_pfilter (generatePoints) cannot find marker id ??" ),
               std::string::npos );
    EXPECT_EQ( impl.particles().size(), 24u );
    EXPECT_EQ( impl.particleTime(), GameTime( 5, 0 ) );
}

// "g r" at 10 m and "f c" at 40 m, both straight ahead, cannot both hold for any particle made
// from "g r". Filtering at the generation time skips the generating marker, so only "f c" is
// applied.
TEST( LocalizationPFilterTest, FilteringSkipsTheGeneratingMarker )
{
    LocalizationPFilter loc;
    LocalizationPFilter::Impl & impl = loc.impl();
    // "g r" ahead and a far marker whose sector cannot hold any particle
    const VisualSensor see = see_of( "(see 1 ((g r) 10 0) ((f c) 40 0))" );
    const VisualSensor::SeenMarker & first = see.markers().front();

    impl.generateParticles( first, first.id, 0.0, 0.0, GameTime( 5, 0 ) );
    // With face 0 and "f c" 40 m straight ahead, the regenerated particles lie about 40 m behind
    // it along the x axis, hence the expected x near -40.
    impl.filterParticlesByMarkers( see.markers(), 0.0, 0.0, GameTime( 5, 0 ) );
    // "f c" emptied the set, which was then regenerated from "f c"
    ASSERT_FALSE( impl.particles().empty() );
    Vector2D pos, err;
    impl.averageParticles( &pos, &err );
    EXPECT_NEAR( pos.x, -40.0, 0.5 );

    // the generating marker is skipped at the same time; at a later time it
    // filters too (and drops the particles on the sector's rounded edges)
    const VisualSensor only_goal = see_of( "(see 1 ((g r) 10 0))" );
    // Reseeds from "g r" at time 5 so the next check starts from a fresh set of 24.
    impl.generateParticles( first, first.id, 0.0, 0.0, GameTime( 5, 0 ) );
    impl.filterParticlesByMarkers( only_goal.markers(), 0.0, 0.0, GameTime( 5, 0 ) );
    EXPECT_EQ( impl.particles().size(), 24u );
    // Time 6 differs from the particle time 5, so "g r" now filters its own particles and removes
    // the ones at the sector's edges.
    impl.filterParticlesByMarkers( only_goal.markers(), 0.0, 0.0, GameTime( 6, 0 ) );
    EXPECT_LT( impl.particles().size(), 24u );
    EXPECT_FALSE( impl.particles().empty() );
}

// Shifts made at the same time replace one another, while a shift at a new time adds to what is
// already there.
TEST( LocalizationPFilterTest, ShiftingWithinOneTimeReplaces )
{
    LocalizationPFilter loc;
    LocalizationPFilter::Impl & impl = loc.impl();
    const VisualSensor see = see_of( "(see 1 ((g r) 10 0))" );
    const VisualSensor::SeenMarker & m = see.markers().front();
    impl.generateParticles( m, m.id, 0.0, 0.0, GameTime( 5, 0 ) );

    const Vector2D before = impl.particles().front();
    // The first shift at time 7, after the particles were made at time 5.
    impl.shiftParticles( Vector2D( 1.0, 0.0 ), GameTime( 7, 0 ) );
    // Same time 7: this offset replaces the previous 1.0, so the net offset is 0.5, not 1.5.
    impl.shiftParticles( Vector2D( 0.5, 0.0 ), GameTime( 7, 0 ) );
    EXPECT_NEAR( impl.particles().front().x, before.x + 0.5, 1.0e-12 );
    // Time 8 is new, so this 0.5 adds to the 0.5 already applied, which gives before.x + 1.0.
    impl.shiftParticles( Vector2D( 0.5, 0.0 ), GameTime( 8, 0 ) );
    EXPECT_NEAR( impl.particles().front().x, before.x + 1.0, 1.0e-12 );

    // An invalid move cannot be applied, so the whole set is dropped.
    impl.shiftParticles( Vector2D::INVALID, GameTime( 9, 0 ) );
    EXPECT_TRUE( impl.particles().empty() );

    // The outputs are preset to 1 to show that averaging an empty set writes zeros rather than
    // leaving them untouched.
    Vector2D pos( 1.0, 1.0 ), err( 1.0, 1.0 );
    impl.averageParticles( &pos, &err );
    EXPECT_EQ( pos.x, 0.0 );
    EXPECT_EQ( err.y, 0.0 );
}

// An empty set gets no midpoints. 24 particles become 100, and a second call on those 100 adds
// nothing.
TEST( LocalizationPFilterTest, MidpointsThickenASparseSet )
{
    LocalizationPFilter loc;
    LocalizationPFilter::Impl & impl = loc.impl();

    impl.addMidpointParticles();
    EXPECT_TRUE( impl.particles().empty() );

    // 24 particles grow to 100, then stay
    const VisualSensor see = see_of( "(see 1 ((g r) 10 0))" );
    const VisualSensor::SeenMarker & m = see.markers().front();
    impl.generateParticles( m, m.id, 0.0, 0.0, GameTime( 5, 0 ) );
    impl.addMidpointParticles();
    EXPECT_EQ( impl.particles().size(), 100u );
    impl.addMidpointParticles();
    EXPECT_EQ( impl.particles().size(), 100u );
}

// The x sign alone picks the goal for a goal seen behind, and x = 0 counts as the right one. A
// flag seen behind is matched only when a flag is near the point: (20, 5) gives Marker_Unknown.
TEST( LocalizationPFilterTest, BehindGoalAtTheCentreLineIsTheRightGoal )
{
    LocalizationPFilter loc;
    EXPECT_EQ( loc.impl().getClosesetMarker( VisualSensor::Obj_Goal_Behind, Vector2D( 0.0, 5.0 ) ), Goal_R );
    EXPECT_EQ( loc.impl().getClosesetMarker( VisualSensor::Obj_Goal_Behind, Vector2D( -0.1, 5.0 ) ), Goal_L );
    EXPECT_EQ( loc.impl().getClosesetMarker( VisualSensor::Obj_Flag_Behind, Vector2D( 51.0, 33.0 ) ), Flag_R_B );
    EXPECT_EQ( loc.impl().getClosesetMarker( VisualSensor::Obj_Flag_Behind, Vector2D( 20.0, 5.0 ) ), Marker_Unknown );
}

// Beyond the right line at (56.5, -30) looking at the corner, or beyond the
// top line at (49, -37.5) looking at it: the same two lines, told apart by
// the markers in either order of the lines.
TEST( LocalizationPFilterTest, TwoLinesAtOneDistanceFollowTheMarkers )
{
    // Each case is a set of markers and the face it implies when combined with the same two
    // equal-distance lines.
    struct Case {
        const char * markers;
        double face;
    };
    const Case cases[] = {
        { "((f r t) 5.6 0) ((f t r 50) 11.1 9) ((f t r 40) 18.7 -16)", -135.0 },
        { "((f r t) 5 0) ((f r t 20) 19.5 19) ((f r t 10) 28.8 28)", 45.0 },
    };
    for ( const Case & c : cases )
    {
        // Both orders of the two lines are tried, because the face must come from the markers and
        // not from whichever line is parsed first.
        for ( const char * lines : { "((l r) 5.7 45) ((l t) 5.7 -45)", "((l t) 5.7 -45) ((l r) 5.7 45)" } )
        {
            SCOPED_TRACE( std::string( c.markers ) + " " + lines );
            // A fresh filter for each combination, so no particles or times carry over between
            // cases.
            LocalizationPFilter loc;
            double face = 0.0, err = 0.0;
            ASSERT_TRUE( loc.estimateSelfFace( see_of( std::string( "(see 1 " ) + c.markers + " " + lines + ")" ),
                                               &face, &err ) );
            EXPECT_NEAR( face, c.face, 1.0 );
        }
    }
}

// A line whose id is Line_Unknown gives the no-face value -360 and logs the id.
TEST( LocalizationPFilterTest, InvalidLineIdIsNoFace )
{
    VisualSensor::LineCont lines( 1 );
    lines.front().dist = 10.0;
    lines.front().dir = 30.0;
    lines.front().id = Line_Unknown;

    LocalizationPFilter loc;
    testing::internal::CaptureStderr();
    EXPECT_EQ( loc.impl().getFaceDirFromLines( lines ), -360.0 );
    EXPECT_NE( testing::internal::GetCapturedStderr().find( " Invalid line type 4" ), std::string::npos );

    Vector2D pos, err;
    // The see holds only a line and no markers, so nothing can seed the position and it stays
    // invalid.
    EXPECT_FALSE( loc.localizeSelf( see_of( "(see 1 ((l r) 10 30))" ), 0.0, 0.5, &pos, &err ) );
    EXPECT_FALSE( pos.isValid() );
}

}  // namespace
