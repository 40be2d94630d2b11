// PlayerPredicate: the yes-or-no tests on one player, and their combinations
#include <dova/player/player_predicate.h>

namespace dova {

// Each constructor wraps its raw pointers in shared pointers, in argument order, so the And asks
// p1 first. From then on the And and its clones own these members, and the caller must not delete
// them.
AndPlayerPredicate::AndPlayerPredicate( const PlayerPredicate * p1,
                                        const PlayerPredicate * p2 )
{
    // Reserving the exact count means the emplace calls that follow never reallocate the vector.
    M_predicates.reserve( 2 );
    // Arguments must not be null, because operator() dereferences every stored member without a
    // check.
    M_predicates.emplace_back( p1 );
    M_predicates.emplace_back( p2 );
}

// Same as the two-member form, with p3 asked last.
AndPlayerPredicate::AndPlayerPredicate( const PlayerPredicate * p1,
                                        const PlayerPredicate * p2,
                                        const PlayerPredicate * p3 )
{
    M_predicates.reserve( 3 );
    M_predicates.emplace_back( p1 );
    M_predicates.emplace_back( p2 );
    M_predicates.emplace_back( p3 );
}

// Same pattern with four members, asked from p1 to p4.
AndPlayerPredicate::AndPlayerPredicate( const PlayerPredicate * p1,
                                        const PlayerPredicate * p2,
                                        const PlayerPredicate * p3,
                                        const PlayerPredicate * p4 )
{
    M_predicates.reserve( 4 );
    M_predicates.emplace_back( p1 );
    M_predicates.emplace_back( p2 );
    M_predicates.emplace_back( p3 );
    M_predicates.emplace_back( p4 );
}

// Same pattern with five members, asked from p1 to p5.
AndPlayerPredicate::AndPlayerPredicate( const PlayerPredicate * p1,
                                        const PlayerPredicate * p2,
                                        const PlayerPredicate * p3,
                                        const PlayerPredicate * p4,
                                        const PlayerPredicate * p5 )
{
    M_predicates.reserve( 5 );
    M_predicates.emplace_back( p1 );
    M_predicates.emplace_back( p2 );
    M_predicates.emplace_back( p3 );
    M_predicates.emplace_back( p4 );
    M_predicates.emplace_back( p5 );
}

// Same pattern with six members. Longer conjunctions can pass an And as one of the members.
AndPlayerPredicate::AndPlayerPredicate( const PlayerPredicate * p1,
                                        const PlayerPredicate * p2,
                                        const PlayerPredicate * p3,
                                        const PlayerPredicate * p4,
                                        const PlayerPredicate * p5,
                                        const PlayerPredicate * p6 )
{
    M_predicates.reserve( 6 );
    M_predicates.emplace_back( p1 );
    M_predicates.emplace_back( p2 );
    M_predicates.emplace_back( p3 );
    M_predicates.emplace_back( p4 );
    M_predicates.emplace_back( p5 );
    M_predicates.emplace_back( p6 );
}

}  // namespace dova
