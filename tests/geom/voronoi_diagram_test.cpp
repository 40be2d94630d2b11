// Tests of the Voronoi diagrams
#include <dova/geom/voronoi_diagram.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using dova::Rect2D;
using dova::TriangleVoronoiDiagram;
using dova::Vector2D;
using dova::VoronoiDiagram;

// Draws n points uniformly from x in [-52.5, 52.5) and y in [-34, 34) with a generator seeded by
// the caller, so a given seed gives the same points on each run and a failing case can be
// repeated; n of zero or less gives an empty vector.
std::vector< Vector2D >
randomPoints( const int n,
              const unsigned seed )
{
    std::mt19937 gen( seed );
    std::uniform_real_distribution< double > x( -52.5, 52.5 ), y( -34.0, 34.0 );
    std::vector< Vector2D > pts;
    for ( int i = 0; i < n; ++i ) pts.emplace_back( x( gen ), y( gen ) );
    return pts;
}

// Turns each ray into its direction in degrees and sorts them, so tests can compare directions
// without depending on the order in which a diagram stores its rays.
std::vector< double >
sortedRayDirections( const VoronoiDiagram::Ray2DCont & rays )
{
    std::vector< double > dirs;
    for ( const auto & r : rays )
    {
        // -180 and 180 are one direction
        const double d = r.direction().degree();
        // Adding 0.0 turns a -0.0 into +0.0, so a ray along +x compares equal to 0.0 even where a
        // whole vector is compared exactly.
        dirs.push_back( d <= -180.0 + 1e-9 ? 180.0 : d + 0.0 );
    }
    std::sort( dirs.begin(), dirs.end() );
    return dirs;
}

// Both diagram classes behind one face, so each case runs on both.
struct Diagram {
    // The destructor is virtual because make() hands out a std::unique_ptr<Diagram> that owns a
    // DiagramOf; deleting through the base pointer needs it to reach the derived member d.
    virtual ~Diagram() = default;
    virtual void setClipRect( const Rect2D & r ) = 0;
    virtual void compute() = 0;
    virtual const VoronoiDiagram::Vector2DCont & vertices() const = 0;
    virtual const VoronoiDiagram::Segment2DCont & segments() const = 0;
    virtual const VoronoiDiagram::Ray2DCont & rays() const = 0;
};

// Adapts one diagram class to the Diagram interface by holding it by value and forwarding each
// call; D must be constructible from a point vector. The returned references point into d and stay
// valid only while the wrapper lives.
template < typename D >
struct DiagramOf
    : public Diagram {
    D d;
    explicit DiagramOf( const std::vector< Vector2D > & pts ) : d( pts ) {}
    void setClipRect( const Rect2D & r ) override { d.setClipRect( r ); }
    void compute() override { d.compute(); }
    const VoronoiDiagram::Vector2DCont & vertices() const override { return d.vertices(); }
    const VoronoiDiagram::Segment2DCont & segments() const override { return d.segments(); }
    const VoronoiDiagram::Ray2DCont & rays() const override { return d.rays(); }
};

class BothDiagrams
    : public ::testing::TestWithParam< bool > {
protected:
    std::unique_ptr< Diagram > make( const std::vector< Vector2D > & pts ) const
    {
        // The parameter picks the class: true gives TriangleVoronoiDiagram, false gives
        // VoronoiDiagram; each TEST_P below therefore runs once for each.
        if ( GetParam() ) return std::unique_ptr< Diagram >( new DiagramOf< TriangleVoronoiDiagram >( pts ) );
        return std::unique_ptr< Diagram >( new DiagramOf< VoronoiDiagram >( pts ) );
    }
};

// The lambda names the two instances, so a failure report shows which class failed.
INSTANTIATE_TEST_SUITE_P( Voronoi, BothDiagrams, ::testing::Values( false, true ),
                          []( const ::testing::TestParamInfo< bool > & info )
                          {
                              return std::string( info.param ? "MeshEngine" : "OwnTriangulation" );
                          } );

}  // namespace

// With only two sites no triangle exists: compute() must stay silent on stderr and leave vertices,
// segments and rays all empty.
TEST_P( BothDiagrams, FewerThanThreePointsGiveNothing )
{
    auto d = make( { Vector2D( 0.0, 0.0 ), Vector2D( 1.0, 0.0 ) } );
    testing::internal::CaptureStderr();
    d->compute();
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );
    EXPECT_TRUE( d->vertices().empty() );
    EXPECT_TRUE( d->segments().empty() );
    EXPECT_TRUE( d->rays().empty() );
}

// The circumcentre of a, b and c is (2, 1), at distance sqrt(5) from each. It lies inside this
// acute triangle, so each ray starts there and passes through a side's midpoint: towards (2, 0) at
// -90 degrees, (2.5, 1.5) at 45 and (0.5, 1.5) at about 161.57.
TEST_P( BothDiagrams, AcuteTriangleGivesRaysThroughTheMidpoints )
{
    const Vector2D a( 0.0, 0.0 ), b( 4.0, 0.0 ), c( 1.0, 3.0 );
    auto d = make( { a, b, c } );
    d->compute();
    ASSERT_EQ( d->vertices().size(), 1u );
    const Vector2D centre = *d->vertices().begin();
    EXPECT_NEAR( centre.x, 2.0, 1e-9 );
    EXPECT_NEAR( centre.y, 1.0, 1e-9 );
    EXPECT_TRUE( d->segments().empty() );
    ASSERT_EQ( d->rays().size(), 3u );

    // The expected angles are sorted just like the ray directions, so each one is matched to its
    // ray whatever order the rays come in.
    std::vector< double > expected = { ( ( a + b ) * 0.5 - centre ).angle().degree(),
                                       ( ( b + c ) * 0.5 - centre ).angle().degree(),
                                       ( ( c + a ) * 0.5 - centre ).angle().degree() };
    std::sort( expected.begin(), expected.end() );
    const std::vector< double > dirs = sortedRayDirections( d->rays() );
    for ( std::size_t i = 0; i < 3; ++i ) EXPECT_NEAR( dirs[i], expected[i], 1e-9 );
    for ( const auto & r : d->rays() )
    {
        EXPECT_NEAR( r.origin().x, 2.0, 1e-9 );
        EXPECT_NEAR( r.origin().y, 1.0, 1e-9 );
    }
}

// The ray for the long side points away from c, at -90 degrees, even though that side's midpoint
// (5, 0) lies at +90 from the centre. The other two rays pass through (2.5, 0.5) and (7.5, 0.5),
// which are offsets (-2.5, 12.5) and (2.5, 12.5) from the centre, giving atan2(12.5, -2.5) ≈
// 101.31 and atan(5) ≈ 78.69 degrees.
TEST_P( BothDiagrams, ObtuseTriangleRaysPointOutwards )
{
    // the circumcentre (5, -12) lies outside the triangle
    auto d = make( { Vector2D( 0.0, 0.0 ), Vector2D( 10.0, 0.0 ), Vector2D( 5.0, 1.0 ) } );
    d->compute();
    const std::vector< double > dirs = sortedRayDirections( d->rays() );
    ASSERT_EQ( dirs.size(), 3u );
    EXPECT_NEAR( dirs[0], -90.0, 1e-9 );
    EXPECT_NEAR( dirs[1], 78.690067525979785, 1e-9 );
    EXPECT_NEAR( dirs[2], 101.30993247402021, 1e-9 );
}

// Both triangles of the square have their Voronoi vertex at (1, 1). The edge between them would
// have zero length, so none is kept, and the two vertices merge into one. The four rays follow the
// side bisectors, through (1, 0), (2, 1), (1, 2) and (0, 1).
TEST_P( BothDiagrams, CoincidingVoronoiVerticesGiveNoSegment )
{
    // a square: both triangles have the centre as their circumcentre
    auto d = make( { Vector2D( 0.0, 0.0 ), Vector2D( 2.0, 0.0 ), Vector2D( 2.0, 2.0 ), Vector2D( 0.0, 2.0 ) } );
    d->compute();
    EXPECT_TRUE( d->segments().empty() );
    ASSERT_EQ( d->vertices().size(), 1u );
    EXPECT_NEAR( d->vertices().begin()->x, 1.0, 1e-9 );
    EXPECT_NEAR( d->vertices().begin()->y, 1.0, 1e-9 );
    // The exact vector comparison works only because sortedRayDirections maps -180 to 180 and -0.0
    // to 0.0.
    EXPECT_EQ( sortedRayDirections( d->rays() ), ( std::vector< double >{ -90.0, 0.0, 90.0, 180.0 } ) );
}

// The rectangle covers x in [-47.5, 47.5] and y in [-29, 29]. The random sites spread over a
// larger area, so some lie outside it. With a clip rectangle set, no unbounded ray may remain, and
// every segment end and vertex must fall inside, with 1e-6 slack for rounding.
TEST_P( BothDiagrams, ClippedResultsStayInTheRectangle )
{
    const Rect2D rect( Vector2D( -47.5, -29.0 ), 95.0, 58.0 );
    auto inside = [&rect]( const Vector2D & p )
    {
        return rect.left() - 1e-6 <= p.x && p.x <= rect.left() + rect.length() + 1e-6
               && rect.top() - 1e-6 <= p.y && p.y <= rect.top() + rect.width() + 1e-6;
    };
    for ( unsigned seed = 1; seed <= 5; ++seed )
    {
        auto d = make( randomPoints( 22, seed ) );
        d->setClipRect( rect );
        testing::internal::CaptureStderr();
        d->compute();
        // Whatever compute() writes to stderr is captured only to keep it out of the output; this
        // test does not check it.
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE( d->rays().empty() );
        EXPECT_FALSE( d->segments().empty() );
        for ( const auto & s : d->segments() )
        {
            EXPECT_TRUE( inside( s.origin() ) ) << s.origin();
            EXPECT_TRUE( inside( s.terminal() ) ) << s.terminal();
        }
        for ( const auto & v : d->vertices() ) EXPECT_TRUE( inside( v ) ) << v;
    }
}

// A second compute() without clearing keeps the vertex count but doubles the segment and ray
// counts. Repeated vertices are merged, while edges are added again on top of the earlier results.
TEST_P( BothDiagrams, SecondComputeAppends )
{
    auto d = make( { Vector2D( 0.0, 0.0 ), Vector2D( 5.0, 1.0 ), Vector2D( 9.0, -1.0 ),
                     Vector2D( 2.0, 6.0 ), Vector2D( 7.0, 5.0 ), Vector2D( 4.0, -6.0 ) } );
    d->compute();
    const std::size_t vertices = d->vertices().size();
    const std::size_t segments = d->segments().size();
    const std::size_t rays = d->rays().size();
    ASSERT_GT( segments, 0u );
    ASSERT_GT( rays, 0u );
    d->compute();
    EXPECT_EQ( d->vertices().size(), vertices );
    EXPECT_EQ( d->segments().size(), 2 * segments );
    EXPECT_EQ( d->rays().size(), 2 * rays );
}

// For ten seeds, each vertex of the own triangulation must lie within 1e-6 of some engine vertex,
// and the own set may be smaller but never larger.
TEST( VoronoiDiagram, AgreesWithTheMeshEngine )
{
    for ( unsigned seed = 1; seed <= 10; ++seed )
    {
        const std::vector< Vector2D > pts = randomPoints( 22, seed );
        VoronoiDiagram own( pts );
        TriangleVoronoiDiagram engine( pts );
        own.compute();
        engine.compute();
        // the own triangulation may lack thin hull triangles, never add any
        for ( const Vector2D & v : own.vertices() )
        {
            bool found = false;
            // Once found is true, the || short-circuits and no further distances are computed for
            // this vertex.
            for ( const Vector2D & w : engine.vertices() ) found = found || v.dist( w ) < 1e-6;
            EXPECT_TRUE( found ) << "seed " << seed << ' ' << v;
        }
        EXPECT_LE( own.vertices().size(), engine.vertices().size() );
    }
}

// Three collinear sites form no triangle. VoronoiDiagram writes the same "no triangle for edge"
// message exactly twice and yields no vertices, while the mesh engine stays silent and yields
// neither vertices nor segments.
TEST( VoronoiDiagram, CollinearPointsReportEdgesWithoutTriangles )
{
    VoronoiDiagram own( { Vector2D( 0.0, 0.0 ), Vector2D( 1.0, 0.0 ), Vector2D( 2.0, 0.0 ) } );
    testing::internal::CaptureStderr();
    own.compute();
    EXPECT_EQ( testing::internal::GetCapturedStderr(),
               "dova/geom/voronoi_diagram_original:296:Unexpected reach. no triangle for edge\n"
               "dova/geom/voronoi_diagram_original:296:Unexpected reach. no triangle for edge\n" );
    EXPECT_TRUE( own.vertices().empty() );

    TriangleVoronoiDiagram engine( { Vector2D( 0.0, 0.0 ), Vector2D( 1.0, 0.0 ), Vector2D( 2.0, 0.0 ) } );
    testing::internal::CaptureStderr();
    engine.compute();
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );
    EXPECT_TRUE( engine.vertices().empty() );
    EXPECT_TRUE( engine.segments().empty() );
}

// addPoint drops (0.0005, 0) as a near duplicate of (0, 0), so only two sites remain and compute()
// makes no rays. Adding (1, 3) gives the acute triangle from above, with three rays. After
// setClipRect and then clear(), the same three sites again give three unclipped rays, so clear()
// removed the rectangle too.
TEST( VoronoiDiagram, AddPointDropsNearDuplicatesAndClearEmpties )
{
    VoronoiDiagram d;
    d.addPoint( Vector2D( 0.0, 0.0 ) );
    d.addPoint( Vector2D( 0.0005, 0.0 ) );
    d.addPoint( Vector2D( 4.0, 0.0 ) );
    d.compute();
    EXPECT_TRUE( d.rays().empty() );  // only two points were kept
    d.addPoint( Vector2D( 1.0, 3.0 ) );
    d.compute();
    EXPECT_EQ( d.rays().size(), 3u );

    d.setClipRect( Rect2D( Vector2D( -1.0, -1.0 ), 10.0, 10.0 ) );
    d.clear();
    d.addPoint( Vector2D( 0.0, 0.0 ) );
    d.addPoint( Vector2D( 4.0, 0.0 ) );
    d.addPoint( Vector2D( 1.0, 3.0 ) );
    d.compute();
    EXPECT_EQ( d.rays().size(), 3u );  // the clip rectangle went with clear
}

// The output always starts with the three vertices. Each segment is then split into floor(length /
// min_length) pieces, with the inner points added. With 0.3, the unit segment gives floor(3.33) =
// 3 pieces and 2 points, and the length-5 segment gives floor(16.67) = 16 pieces and 15 points. A
// cap of 4 limits the long one to 3 points. A min_length of 10, 0 or -1 adds nothing.
TEST( VoronoiDiagram, PointsOnSegments )
{
    VoronoiDiagram::Vector2DCont vertices = { Vector2D( 0.0, 0.0 ), Vector2D( 1.0, 0.0 ), Vector2D( 0.0, 5.0 ) };
    VoronoiDiagram::Segment2DCont segments = { dova::Segment2D( Vector2D( 0.0, 0.0 ), Vector2D( 1.0, 0.0 ) ),
                                               dova::Segment2D( Vector2D( 0.0, 0.0 ), Vector2D( 0.0, 5.0 ) ) };
    struct Case {
        double min_length;
        int max_division;
        std::size_t extra;
    };
    const Case cases[] = {
        { 10.0, 100, 0 },  // longer than every segment: the vertices only
        { 0.3, 100, 2 + 15 },  // n = 3 on the unit segment, 16 on the long one
        { 0.3, 4, 2 + 3 },  // capped at 4 pieces
        { 0.3, -1, 2 + 15 },  // a negative cap caps nothing
        { 0.0, 100, 0 },  // no division by a zero length
        { -1.0, 100, 0 },
    };
    for ( const Case & c : cases )
    {
        std::vector< Vector2D > out;
        VoronoiDiagram::pointsOnSegments( vertices, segments, c.min_length, c.max_division, &out );
        EXPECT_EQ( out.size(), 3 + c.extra ) << c.min_length << ' ' << c.max_division;
    }

    std::vector< Vector2D > out;
    // With no vertices, out holds only the two inner points of the unit segment, ordered from the
    // terminal end: 2/3 first, then 1/3.
    VoronoiDiagram::pointsOnSegments( {}, { segments[0] }, 0.3, 100, &out );
    ASSERT_EQ( out.size(), 2u );
    // from next to the terminal towards the origin
    EXPECT_NEAR( out[0].x, 2.0 / 3.0, 1e-12 );
    EXPECT_NEAR( out[1].x, 1.0 / 3.0, 1e-12 );
}
