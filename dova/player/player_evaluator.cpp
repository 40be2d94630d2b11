// PlayerEvaluator: the base of the scores that sort players, and the common scores
#include <dova/player/player_evaluator.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace dova {

double
player_min_value( const std::vector< const AbstractPlayerObject * > & players,
                  const PlayerEvaluator * evaluator )
{
    // The unique_ptr takes ownership, so the evaluator is deleted when the function returns, even
    // if a call to it throws; callers must hand over a heap object and not use it afterwards.
    const std::unique_ptr< const PlayerEvaluator > eval( evaluator );

    // Starting at the largest double means an empty list returns that value unchanged.
    double result = std::numeric_limits< double >::max();
    for ( const AbstractPlayerObject * p : players )
    {
        result = std::min( result, ( *eval )( *p ) );
    }
    return result;
}

double
player_max_value( const std::vector< const AbstractPlayerObject * > & players,
                  const PlayerEvaluator * evaluator )
{
    const std::unique_ptr< const PlayerEvaluator > eval( evaluator );

    // lowest() is the most negative double; min() would be the smallest positive one and would
    // beat any negative score.
    double result = std::numeric_limits< double >::lowest();
    for ( const AbstractPlayerObject * p : players )
    {
        result = std::max( result, ( *eval )( *p ) );
    }
    return result;
}

}  // namespace dova
