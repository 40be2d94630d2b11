// Tests of ObjectTable
#include <dova/player/object_table.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using dova::ObjectTable;

// One expected lookup: which table to query, the seen distance, and the centre and half width that
// should come back.
struct Row {
    bool movable;
    double seen;
    double centre;
    double half_width;
};

// Lookups return the centre of the quantisation bucket for a seen distance and half its width. For
// example, a static 10.0 gives 9.974307 ± 0.049871.
TEST( ObjectTableTest, TablesHoldTheServerQuantisation )
{
    const ObjectTable table;
    EXPECT_EQ( table.staticTable().size(), 390u );
    EXPECT_EQ( table.movableTable().size(), 63u );

    const Row rows[] = {
        { false, 0.0, 0.025019, 0.025019 },
        { false, 0.1, 0.100178, 0.050142 },
        { false, 10.0, 9.974307, 0.049871 },
        { false, 20.1, 20.085788, 0.100429 },
        { false, 100.5, 100.485406, 0.502423 },
        { false, 179.5, 179.470796, 0.897347 },
        { true, 0.0, 0.02617, 0.02617 },
        { true, 0.6, 0.607289, 0.03034 },
        { true, 1.0, 1.001251, 0.050021 },
        { true, 10.0, 9.986652, 0.498917 },
        { true, 148.4, 148.598714, 7.42375 },
        { true, 164.0, 164.226977, 8.204513 },
        { true, 181.3, 181.498879, 9.067389 },
        // a value the movable table does not hold takes the next row
        { true, 1.4, 1.493690, 0.074622 },
    };
    for ( const Row & r : rows )
    {
        // The outputs are preset to -1 so that a lookup that leaves them unwritten cannot match
        // the expected values.
        double c = -1.0, e = -1.0;
        const bool ok = r.movable
                            ? table.getMovableObjInfo( r.seen, &c, &e )
                            : table.getStaticObjInfo( r.seen, &c, &e );
        ASSERT_TRUE( ok ) << r.seen;
        EXPECT_NEAR( c, r.centre, 1.5e-6 ) << r.seen;
        EXPECT_NEAR( e, r.half_width, 1.5e-6 ) << r.seen;
    }
}

// The buckets of each table tile the distance axis. The first starts at 0, each row's upper edge
// meets the next row's lower edge, and the seen values strictly increase.
TEST( ObjectTableTest, ConsecutiveRowsMeetWithoutGap )
{
    const ObjectTable table;
    for ( const auto * t : { &table.staticTable(), &table.movableTable() } )
    {
        ASSERT_FALSE( t->empty() );
        EXPECT_DOUBLE_EQ( t->front().centre - t->front().half_width, 0.0 );
        for ( size_t i = 1; i < t->size(); ++i )
        {
            const double hi = ( *t )[i - 1].centre + ( *t )[i - 1].half_width;
            const double lo = ( *t )[i].centre - ( *t )[i].half_width;
            EXPECT_NEAR( hi, lo, 1.0e-9 ) << i;
            EXPECT_LT( ( *t )[i - 1].seen, ( *t )[i].seen );
        }
    }
}

// A distance past the last row returns false, logs the distance, and keeps the preset outputs 7
// and 8.
TEST( ObjectTableTest, DistanceBeyondTheTableFailsAndLeavesOutputs )
{
    const ObjectTable table;
    double c = 7.0, e = 8.0;

    testing::internal::CaptureStderr();
    EXPECT_FALSE( table.getStaticObjInfo( 179.6, &c, &e ) );
    EXPECT_FALSE( table.getMovableObjInfo( 182.0, &c, &e ) );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( err.find( "ObjectTable::getStaticObjInfo : illegal dist : 179.6" ), std::string::npos );
    EXPECT_NE( err.find( "ObjectTable::getMovableObjInfo : illegal dist : 182" ), std::string::npos );
    EXPECT_EQ( c, 7.0 );
    EXPECT_EQ( e, 8.0 );

    // the tolerance of 0.001 still takes the last row
    EXPECT_TRUE( table.getStaticObjInfo( 179.5005, &c, &e ) );
    // a negative distance takes the first row
    EXPECT_TRUE( table.getMovableObjInfo( -3.0, &c, &e ) );
    EXPECT_NEAR( c, 0.02617, 1.5e-6 );
}

// The map holds 55 landmarks with ids 0 to 54, so id 55 returns a null pointer. Ids 41 to 54 lie 5
// m outside the touch lines, at x = ±57.5.
TEST( ObjectTableTest, LandmarksFollowThePitch )
{
    const ObjectTable table;
    ASSERT_EQ( table.landmarkMap().size(), 55u );
    struct {
        int id;
        double x, y;
    } const marks[] = {
        { 0, -52.5, 0.0 },
        { 1, 52.5, 0.0 },
        { 3, 0.0, -34.0 },
        { 8, 52.5, 34.0 },
        { 9, -36.0, -20.16 },
        { 14, 36.0, 20.16 },
        { 15, -52.5, -7.01 },
        { 18, 52.5, 7.01 },
        { 19, -50.0, -39.0 },
        { 24, 0.0, -39.0 },
        { 29, 50.0, -39.0 },
        { 30, -50.0, 39.0 },
        { 40, 50.0, 39.0 },
        { 41, -57.5, -30.0 },
        { 44, -57.5, 0.0 },
        { 47, -57.5, 30.0 },
        { 48, 57.5, -30.0 },
        { 54, 57.5, 30.0 },
    };
    for ( const auto & m : marks )
    {
        const dova::Vector2D * p = table.landmark( m.id );
        ASSERT_NE( p, nullptr ) << m.id;
        EXPECT_DOUBLE_EQ( p->x, m.x ) << m.id;
        EXPECT_DOUBLE_EQ( p->y, m.y ) << m.id;
    }
    EXPECT_EQ( table.landmark( 55 ), nullptr );
}

// Checks the error width for a seen distance with a step of 0.1 against fixed values.
TEST( ObjectTableTest, SeenDistErrorRange )
{
    EXPECT_NEAR( dova::seen_dist_error_range( 10.0, 0.1 ), 0.99783, 1.0e-4 );
    EXPECT_NEAR( dova::seen_dist_error_range( 1.0, 0.1 ), 0.19056, 1.0e-4 );

    // the lowest bucket reaches down to 0: a finite width, not NaN
    for ( const double s : { 0.0, 0.04 } )
    {
        const double w = dova::seen_dist_error_range( s, 0.1 );
        EXPECT_TRUE( std::isfinite( w ) ) << s;
        EXPECT_NEAR( w, std::exp( -2.95 ), 1.0e-6 ) << s;
    }
}

}  // namespace
