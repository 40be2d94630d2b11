// Tests of PlayerPredicate
#include <dova/player/player_evaluator.h>
#include <dova/player/player_object.h>
#include <dova/player/player_predicate.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace dova;

// Builds a player for the predicates: the relative position equals the absolute one, as if the
// self stood at the origin.
PlayerObject
player( const int side,
        const int unum,
        const Vector2D & pos )
{
    Localization::LocalizedPlayer p;
    p.unum = unum;
    p.pos = pos;
    p.rpos = pos;
    return PlayerObject( side, p );
}

// counts how often it was asked
class CountingPredicate
    : public PlayerPredicate {
public:
    // Points to a counter owned by the test, so clones add to the same count as the original.
    int * M_calls;
    bool M_answer;
    CountingPredicate( int * calls, bool answer ) : M_calls( calls ), M_answer( answer ) {}
    bool operator()( const AbstractPlayerObject & ) const override
    {
        ++*M_calls;
        return M_answer;
    }
    // The clone copies the pointer, not the counter, so calls made through a copy show up in the
    // test's variable.
    PlayerPredicate * clone() const override { return new CountingPredicate( M_calls, M_answer ); }
};

// Counts its own destruction, which lets a test check that the value functions delete the
// evaluator they receive.
class CountingEvaluator
    : public PlayerEvaluator {
public:
    int * M_deleted;
    explicit CountingEvaluator( int * deleted ) : M_deleted( deleted ) {}
    ~CountingEvaluator() override { ++*M_deleted; }
    double operator()( const AbstractPlayerObject & p ) const override { return p.pos().x; }
};

TEST( PlayerPredicateTest, SidesAndNumbers )
{
    // Side 1, excluding number 7: a player of unknown number (-1) passes, number 7 and the other
    // side do not.
    const TeammatePlayerPredicate mate( 1, 7 );
    EXPECT_TRUE( mate( player( 1, -1, Vector2D() ) ) );
    EXPECT_TRUE( mate( player( 1, 3, Vector2D() ) ) );
    EXPECT_FALSE( mate( player( 1, 7, Vector2D() ) ) );
    EXPECT_FALSE( mate( player( -1, 3, Vector2D() ) ) );

    for ( const int our_side : { 1, -1 } )
    {
        const OpponentOrUnknownPlayerPredicate opp( our_side );
        // Side 0 is unknown and passes for either of our sides.
        EXPECT_TRUE( opp( player( 0, -1, Vector2D() ) ) );
        EXPECT_TRUE( opp( player( -our_side, 2, Vector2D() ) ) );
        EXPECT_FALSE( opp( player( our_side, 2, Vector2D() ) ) );
    }
}

TEST( PlayerPredicateTest, CoordinatesIncludeTheirBounds )
{
    // (3,-4) lies exactly 5 m from the origin, so the 5.0 radius includes it and 4.99 does not;
    // each coordinate bound is likewise tested exactly at the player's value.
    const PlayerObject p = player( 1, 2, Vector2D( 3.0, -4.0 ) );
    struct Case {
        const PlayerPredicate * pred;
        bool expected;
    };
    const Case cases[] = {
        { new XCoordinateForwardPlayerPredicate( 3.0 ), true },
        { new XCoordinateForwardPlayerPredicate( 3.1 ), false },
        { new XCoordinateBackwardPlayerPredicate( 3.0 ), true },
        { new XCoordinateBackwardPlayerPredicate( 2.9 ), false },
        { new YCoordinatePlusPlayerPredicate( -4.0 ), true },
        { new YCoordinatePlusPlayerPredicate( -3.9 ), false },
        { new YCoordinateMinusPlayerPredicate( -4.0 ), true },
        { new YCoordinateMinusPlayerPredicate( -4.1 ), false },
        { new CoordinateAccuratePlayerPredicate( 0 ), true },
        { new PointNearPlayerPredicate( Vector2D( 0.0, 0.0 ), 5.0 ), true },
        { new PointNearPlayerPredicate( Vector2D( 0.0, 0.0 ), 4.99 ), false },
    };
    for ( const Case & c : cases )
    {
        // The unique_ptr takes ownership of each raw object made in the table; each clone is
        // checked to give the same answer as its source.
        const std::unique_ptr< const PlayerPredicate > pred( c.pred );
        const std::unique_ptr< const PlayerPredicate > copy( pred->clone() );
        EXPECT_EQ( ( *pred )( p ), c.expected );
        EXPECT_EQ( ( *copy )( p ), c.expected );
    }
}

TEST( PlayerPredicateTest, AndStopsAtTheFirstRejection )
{
    int first = 0, second = 0;
    const AndPlayerPredicate both( new CountingPredicate( &first, false ),
                                   new CountingPredicate( &second, true ) );
    const PlayerObject p = player( 1, 2, Vector2D() );
    // The first predicate rejects, so the second is never asked.
    EXPECT_FALSE( both( p ) );
    EXPECT_EQ( first, 1 );
    EXPECT_EQ( second, 0 );

    // the clone shares the members
    const std::unique_ptr< const PlayerPredicate > copy( both.clone() );
    EXPECT_FALSE( ( *copy )( p ) );
    EXPECT_EQ( first, 2 );

    int a = 0, b = 0, c = 0;
    // The three-member form asks every member when all of them accept.
    const AndPlayerPredicate all( new CountingPredicate( &a, true ),
                                  new CountingPredicate( &b, true ),
                                  new CountingPredicate( &c, true ) );
    EXPECT_TRUE( all( p ) );
    EXPECT_EQ( a + b + c, 3 );
}

TEST( PlayerEvaluatorTest, ValuesAndExtremes )
{
    const PlayerObject p1 = player( 1, 2, Vector2D( 3.0, 4.0 ) );
    const PlayerObject p2 = player( 1, 3, Vector2D( -1.0, -2.0 ) );
    const std::vector< const AbstractPlayerObject * > players = { &p1, &p2 };

    // The y difference is |4 - 1| = 3, and the distance of (3,4) from the origin is 5.
    EXPECT_DOUBLE_EQ( AbsYDiffPlayerEvaluator( Vector2D( 0.0, 1.0 ) )( p1 ), 3.0 );
    EXPECT_DOUBLE_EQ( DistFromPosPlayerEvaluator( Vector2D( 0.0, 0.0 ) )( p1 ), 5.0 );
    // (1,-1) seen from the origin lies at -45 degrees; its difference from 170 is 215, reduced to
    // 145.
    EXPECT_DOUBLE_EQ( AbsAngleDiffPlayerEvaluator( Vector2D( 0.0, 0.0 ), 170.0 )( player( 1, 2, Vector2D( 1.0, -1.0 ) ) ),
                      145.0 );
    // The point is the player's own position, and the difference expected against 90 is 90.
    EXPECT_DOUBLE_EQ( AbsAngleDiffPlayerEvaluator( Vector2D( 3.0, 4.0 ), 90.0 )( p1 ), 90.0 );

    EXPECT_DOUBLE_EQ( player_min_value( players, new XPosPlayerEvaluator ), -1.0 );
    EXPECT_DOUBLE_EQ( player_max_value( players, new XPosPlayerEvaluator ), 3.0 );

    int deleted = 0;
    // An empty list gives the starting extreme, the largest double for the minimum and the lowest
    // for the maximum.
    EXPECT_EQ( player_min_value( {}, new CountingEvaluator( &deleted ) ),
               std::numeric_limits< double >::max() );
    EXPECT_EQ( player_max_value( {}, new CountingEvaluator( &deleted ) ),
               std::numeric_limits< double >::lowest() );
    // Both evaluators were deleted even though no player was evaluated.
    EXPECT_EQ( deleted, 2 );
}

}  // namespace
