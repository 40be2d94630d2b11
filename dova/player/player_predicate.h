// PlayerPredicate: the yes-or-no tests on one player, and their combinations
#ifndef DOVA_PLAYER_PLAYER_PREDICATE_H
#define DOVA_PLAYER_PLAYER_PREDICATE_H

#include <dova/player/abstract_player_object.h>
#include <dova/geom/vector_2d.h>

#include <memory>
#include <vector>

namespace dova {

/*!
  \brief says yes or no for one player; applies alike to other players,
  the self and predicted players.
*/
class PlayerPredicate {
public:
    virtual ~PlayerPredicate() = default;

    // Returns true when the player passes. The shown implementations compare the player's side,
    // number, posCount or position against values fixed at construction and keep no state between
    // calls.
    virtual bool operator()( const AbstractPlayerObject & p ) const = 0;

    //! a new predicate of the same class and parameters, owned by the caller
    virtual PlayerPredicate * clone() const = 0;
};

//! same side as ours, but not the self
class TeammatePlayerPredicate
    : public PlayerPredicate {
private:
    // Compared with p.side() by plain equality.
    const int M_our_side;
    // The uniform number that is turned away even when the player is on our side.
    const int M_self_unum;

public:
    TeammatePlayerPredicate( const int our_side,
                             const int self_unum )
        : M_our_side( our_side ),
          M_self_unum( self_unum )
    {}

    bool operator()( const AbstractPlayerObject & p ) const override
    {
        // Both conditions must hold. For example, with our_side 1 and self 7, a player (side 1,
        // unum 4) passes, (1, 7) fails and (-1, 4) fails.
        return p.side() == M_our_side
               && p.unum() != M_self_unum;
    }

    PlayerPredicate * clone() const override
    {
        return new TeammatePlayerPredicate( M_our_side, M_self_unum );
    }
};

//! any side other than ours, unknown included
class OpponentOrUnknownPlayerPredicate
    : public PlayerPredicate {
private:
    const int M_our_side;

public:
    explicit OpponentOrUnknownPlayerPredicate( const int our_side )
        : M_our_side( our_side )
    {}

    bool operator()( const AbstractPlayerObject & p ) const override
    {
        // Only equality with our side is tested, so every other side value passes, whatever it
        // stands for.
        return p.side() != M_our_side;
    }

    PlayerPredicate * clone() const override
    {
        return new OpponentOrUnknownPlayerPredicate( M_our_side );
    }
};

// Accepts a player whose posCount is at most the threshold. A threshold of 0 accepts only a count
// of 0, and a negative threshold rejects every non-negative count.
class CoordinateAccuratePlayerPredicate
    : public PlayerPredicate {
private:
    const int M_threshold;

public:
    explicit CoordinateAccuratePlayerPredicate( const int threshold )
        : M_threshold( threshold )
    {}

    bool operator()( const AbstractPlayerObject & p ) const override
    {
        return p.posCount() <= M_threshold;
    }

    PlayerPredicate * clone() const override
    {
        return new CoordinateAccuratePlayerPredicate( M_threshold );
    }
};

// Accepts players at or beyond M_x, boundary included. A player at exactly M_x also passes the
// Backward test with the same value.
class XCoordinateForwardPlayerPredicate
    : public PlayerPredicate {
private:
    const double M_x;

public:
    explicit XCoordinateForwardPlayerPredicate( const double x )
        : M_x( x )
    {}

    bool operator()( const AbstractPlayerObject & p ) const override
    {
        // A NaN x fails this comparison, so such a player is rejected here and by the Backward
        // test alike.
        return p.pos().x >= M_x;
    }

    PlayerPredicate * clone() const override
    {
        return new XCoordinateForwardPlayerPredicate( M_x );
    }
};

// Accepts players at or behind M_x, boundary included. For example, with M_x 0.0, a player at x =
// 0.0 passes.
class XCoordinateBackwardPlayerPredicate
    : public PlayerPredicate {
private:
    const double M_x;

public:
    explicit XCoordinateBackwardPlayerPredicate( const double x )
        : M_x( x )
    {}

    bool operator()( const AbstractPlayerObject & p ) const override
    {
        return p.pos().x <= M_x;
    }

    PlayerPredicate * clone() const override
    {
        return new XCoordinateBackwardPlayerPredicate( M_x );
    }
};

// Accepts y at or above M_y, boundary included. With equal values, it overlaps the Minus test only
// on the line itself.
class YCoordinatePlusPlayerPredicate
    : public PlayerPredicate {
private:
    const double M_y;

public:
    explicit YCoordinatePlusPlayerPredicate( const double y )
        : M_y( y )
    {}

    bool operator()( const AbstractPlayerObject & p ) const override
    {
        return p.pos().y >= M_y;
    }

    PlayerPredicate * clone() const override
    {
        return new YCoordinatePlusPlayerPredicate( M_y );
    }
};

// Accepts y at or below M_y, boundary included. A NaN y fails here and in the Plus test alike.
class YCoordinateMinusPlayerPredicate
    : public PlayerPredicate {
private:
    const double M_y;

public:
    explicit YCoordinateMinusPlayerPredicate( const double y )
        : M_y( y )
    {}

    bool operator()( const AbstractPlayerObject & p ) const override
    {
        return p.pos().y <= M_y;
    }

    PlayerPredicate * clone() const override
    {
        return new YCoordinateMinusPlayerPredicate( M_y );
    }
};

// Compares the squared distance with a squared radius, so no call takes a square root. A player
// exactly on the circle passes.
class PointNearPlayerPredicate
    : public PlayerPredicate {
private:
    const Vector2D M_point;
    // Holds the squared radius. For example, a radius of 3 stores 9, so a player at distance
    // sqrt(8) passes and one at distance sqrt(10) does not.
    const double M_threshold2;

    // An empty tag type that selects the private constructor, which takes a value that is already
    // squared. Because that constructor is private, outside code can only pass a plain radius.
    struct Squared {};
    PointNearPlayerPredicate( const Vector2D & point,
                              const double threshold2,
                              Squared )
        : M_point( point ),
          M_threshold2( threshold2 )
    {}

public:
    // Squares the given radius. A negative radius therefore behaves like its absolute value: -3
    // also stores 9.
    PointNearPlayerPredicate( const Vector2D & point,
                              const double threshold )
        : M_point( point ),
          M_threshold2( threshold * threshold )
    {}

    bool operator()( const AbstractPlayerObject & p ) const override
    {
        return p.pos().distSquared( M_point ) <= M_threshold2;
    }

    PlayerPredicate * clone() const override
    {
        // the stored square is copied as it is, not squared again
        return new PointNearPlayerPredicate( M_point, M_threshold2, Squared() );
    }
};

/*!
  \brief accepts a player when every member does; asks the members in order
  and stops at the first that rejects. The constructors take ownership of
  the newly created members; clones share them.
*/
class AndPlayerPredicate
    : public PlayerPredicate {
private:
    // Members are held as pointers to const, so the And never changes them. Each member is freed
    // together with the last And that shares it.
    typedef std::shared_ptr< const PlayerPredicate > PredPtr;
    std::vector< PredPtr > M_predicates;

    // Copies the shared pointers, not the members. The clone and the original therefore share
    // every member, and only the reference counts rise.
    explicit AndPlayerPredicate( const std::vector< PredPtr > & predicates )
        : M_predicates( predicates )
    {}

public:
    // The public forms take two to six members, so a vector built through them is never empty.
    AndPlayerPredicate( const PlayerPredicate * p1,
                        const PlayerPredicate * p2 );
    AndPlayerPredicate( const PlayerPredicate * p1,
                        const PlayerPredicate * p2,
                        const PlayerPredicate * p3 );
    AndPlayerPredicate( const PlayerPredicate * p1,
                        const PlayerPredicate * p2,
                        const PlayerPredicate * p3,
                        const PlayerPredicate * p4 );
    AndPlayerPredicate( const PlayerPredicate * p1,
                        const PlayerPredicate * p2,
                        const PlayerPredicate * p3,
                        const PlayerPredicate * p4,
                        const PlayerPredicate * p5 );
    AndPlayerPredicate( const PlayerPredicate * p1,
                        const PlayerPredicate * p2,
                        const PlayerPredicate * p3,
                        const PlayerPredicate * p4,
                        const PlayerPredicate * p5,
                        const PlayerPredicate * p6 );

    bool operator()( const AbstractPlayerObject & p ) const override
    {
        // Members are asked in constructor order. Putting cheap or often-rejecting tests first
        // saves the later calls.
        for ( const PredPtr & pred : M_predicates )
        {
            if ( ! ( *pred )( p ) )
            {
                // Short-circuits: the members after the first rejecting one are never called for
                // this player.
                return false;
            }
        }
        return true;
    }

    PlayerPredicate * clone() const override
    {
        // The returned And shares its members with this one. Deleting either And leaves the
        // members alive for the other.
        return new AndPlayerPredicate( M_predicates );
    }
};

}  // namespace dova

#endif
