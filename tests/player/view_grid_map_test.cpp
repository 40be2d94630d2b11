// Tests of ViewGridMap
#include <dova/player/view_grid_map.h>

#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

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

// The rule written out by angles, cell by cell: beyond the visible distance
// less the cell's half-diagonal, strictly inside the cone, and the cell's
// angular half-size reaching over neither edge. The same arithmetic as the
// map's own, so that cells whose circle just touches an edge (there are
// some) are decided alike.
bool
expected_reset( const Vector2D & centre,
                const ViewArea & v )
{
    const double r = std::sqrt( 2.0 );
    const Vector2D rel = centre - v.origin_;
    const double d = rel.length();
    if ( d <= dova::ServerParam::instance().visibleDistance() - r ) return false;
    const double a = rel.angle().degree();
    const double left = dova::AngleDeg::normalize( v.angle_.degree() - v.width_ * 0.5 );
    const double right = dova::AngleDeg::normalize( v.angle_.degree() + v.width_ * 0.5 );
    const auto ccw = []( const double t )
    { return ( 0.0 < t && t < 180.0 ) || t < -180.0; };
    if ( ! ccw( a - left ) || ! ccw( right - a ) ) return false;
    const double half = r / d >= 1.0 ? 90.0 : std::asin( r / d ) * dova::AngleDeg::RAD2DEG;
    return std::fabs( dova::AngleDeg::normalize( a - left ) ) > half
           && std::fabs( dova::AngleDeg::normalize( a - right ) ) > half;
}

// Views from everywhere in every direction, and views whose edges run
// exactly through cell centres or along the grid lines, against the rule.
TEST( ViewGridMapTest, EveryCellFollowsTheRuleForAnyView )
{
    std::vector< ViewArea > views;
    // edges through cell centres: origins on the grid, edges at multiples of 45 degrees
    for ( const double width : { 60.0, 90.0, 120.0, 180.0 } )
    {
        for ( double face = -180.0; face < 180.0; face += 15.0 )
        {
            views.emplace_back( width, Vector2D( 0.0, 0.0 ), face, GameTime() );
            views.emplace_back( width, Vector2D( -50.0, -32.0 ), face, GameTime() );
            views.emplace_back( width, Vector2D( 1.0, 1.0 ), face, GameTime() );
        }
    }
    std::mt19937 rng( 31 );
    std::uniform_real_distribution< double > x( -57.0, 57.0 ), y( -38.0, 38.0 ), dir( -180.0, 180.0 );
    const double widths[] = { 60.0, 120.0, 180.0, 45.0, 90.0, 1.0, 270.0 };
    for ( int k = 0; k < 400; ++k )
    {
        views.emplace_back( widths[k % 7], Vector2D( x( rng ), y( rng ) ), dir( rng ), GameTime() );
    }

    int cycle = 1000;
    for ( const ViewArea & v : views )
    {
        ViewGridMap grid;
        grid.incrementAll();
        grid.update( GameTime( ++cycle, 0 ), v );
        for ( int i = 0; i < ViewGridMap::COLUMNS; ++i )
        {
            for ( int j = 0; j < ViewGridMap::ROWS; ++j )
            {
                const Vector2D centre( ViewGridMap::MIN_X + ViewGridMap::GRID_LENGTH * i,
                                       ViewGridMap::MIN_Y + ViewGridMap::GRID_LENGTH * j );
                ASSERT_EQ( grid.seenCount( centre ), expected_reset( centre, v ) ? 0 : 1 )
                    << "cell (" << i << ", " << j << ") view " << v.width_ << " deg from " << v.origin_
                    << " facing " << v.angle_.degree();
            }
        }
    }
}

}  // namespace
