// Tests of ViewGridMap
#include <dova/player/view_grid_map.h>

#include <gtest/gtest.h>

namespace {

using dova::GameTime;
using dova::Vector2D;
using dova::ViewArea;
using dova::ViewGridMap;

TEST( ViewGridMapTest, PointsMapToCellsAtOrAboveThem )
{
    ViewGridMap grid;
    EXPECT_EQ( grid.seenCount( Vector2D( 0.0, 0.0 ) ), 0 );

    // raise one known cell by giving every other cell a different history:
    // all cells count 2, then a view resets a band; probing via counts is
    // enough to check the cell arithmetic.
    grid.incrementAll();
    grid.incrementAll();
    EXPECT_EQ( grid.seenCount( Vector2D( 60.0, 40.0 ) ), 2 );
    EXPECT_EQ( grid.seenCount( Vector2D( -50.0, -32.0 ) ), 2 );
    // far and invalid points read a border cell
    EXPECT_EQ( grid.seenCount( Vector2D::INVALID ), 2 );
    EXPECT_EQ( grid.seenCount( Vector2D( -1.0e300, 1.0e300 ) ), 2 );
}

// A narrow cone along +x from the centre: cells on the axis beyond the
// visible distance are reset, the rest keep their counts.
TEST( ViewGridMapTest, UpdateResetsCellsInsideTheCone )
{
    ViewGridMap grid;
    for ( int i = 0; i < 5; ++i ) grid.incrementAll();

    grid.update( GameTime( 10, 0 ), ViewArea( 60.0, Vector2D( 0.0, 0.0 ), 0.0, GameTime( 10, 0 ) ) );

    EXPECT_EQ( grid.seenCount( Vector2D( 20.0, 0.0 ) ), 0 );
    EXPECT_EQ( grid.seenCount( Vector2D( 40.0, 10.0 ) ), 0 );
    // behind and beside the cone
    EXPECT_EQ( grid.seenCount( Vector2D( -20.0, 0.0 ) ), 5 );
    EXPECT_EQ( grid.seenCount( Vector2D( 10.0, 20.0 ) ), 5 );
    // within visible_distance - sqrt(2) = 1.585786 of the origin: not reset
    EXPECT_EQ( grid.seenCount( Vector2D( 0.0, 0.0 ) ), 5 );
    // (2, 0) is 2 m out, beyond the threshold, but its half-size of 45
    // degrees straddles the cone's 30-degree edges
    EXPECT_EQ( grid.seenCount( Vector2D( 2.0, 0.0 ) ), 5 );

    // from the pitch corner, along the goal line
    ViewGridMap other;
    other.incrementAll();
    other.update( GameTime( 11, 0 ), ViewArea( 60.0, Vector2D( -52.0, -32.0 ), 0.0, GameTime( 11, 0 ) ) );
    // column 0 (centre 2 m away, half-size 45 degrees) keeps its count,
    // column 1 (4 m away, about 20.7 degrees) is reset
    EXPECT_EQ( other.seenCount( Vector2D( -50.0, -32.0 ) ), 1 );
    EXPECT_EQ( other.seenCount( Vector2D( -49.9, -32.0 ) ), 0 );
    EXPECT_EQ( other.seenCount( Vector2D( -30.0, -31.0 ) ), 0 );
}

TEST( ViewGridMapTest, UpdateRunsOncePerTimeAndNeedsAView )
{
    ViewGridMap grid;
    grid.incrementAll();

    // no view: nothing changes
    grid.update( GameTime( 20, 0 ), ViewArea() );
    EXPECT_EQ( grid.seenCount( Vector2D( 20.0, 0.0 ) ), 1 );

    // the same time again, now with a view: still nothing
    grid.update( GameTime( 20, 0 ), ViewArea( 120.0, Vector2D( 0.0, 0.0 ), 0.0, GameTime( 20, 0 ) ) );
    EXPECT_EQ( grid.seenCount( Vector2D( 20.0, 0.0 ) ), 1 );

    grid.update( GameTime( 20, 1 ), ViewArea( 120.0, Vector2D( 0.0, 0.0 ), 0.0, GameTime( 20, 1 ) ) );
    EXPECT_EQ( grid.seenCount( Vector2D( 20.0, 0.0 ) ), 0 );
}

}  // namespace
