// The one rule for the values of the server's parameter messages
#ifndef DOVA_COMMON_PARAM_RANGE_H
#define DOVA_COMMON_PARAM_RANGE_H

#include <dova/common/param_table.h>

#include <cstddef>
#include <type_traits>
#include <vector>

namespace dova {
namespace param_table {

/*!
  \brief true when no server can mean this value of the named parameter:
  not a finite number, or outside the parameter's range (see the table of
  ranges). Then one line naming the message kind, the parameter, the value
  and the one kept goes to the standard error stream.
  \param kind the message the value came in, e.g. "server_param"
*/
bool refuses_value( const char * kind,
                    const char * name,
                    double value,
                    double kept );

//! the numbers (doubles and ints) of a table, in table order, but those
//! computed from the others, which no message sets
template < typename ForEach >
std::vector< double >
numbers_of( ForEach && for_each )
{
    std::vector< double > numbers;
    const auto take = [&numbers]( const char *, const auto & value, const int flags )
    {
        using T = std::decay_t< decltype( value ) >;
        if constexpr ( std::is_same< T, double >::value || std::is_same< T, int >::value )
        {
            if ( flags == DERIVED ) return;
            numbers.push_back( static_cast< double >( value ) );
        }
    };
    for_each( take );
    return numbers;
}

/*!
  puts back every number of a table that refuses_value refuses, with the
  value it had in before (from numbers_of before the message was read)
*/
template < typename ForEach >
void
keep_values_that_make_sense( const char * kind,
                             const std::vector< double > & before,
                             ForEach && for_each )
{
    std::size_t i = 0;
    const auto check = [&]( const char * name, auto & value, const int flags )
    {
        using T = std::decay_t< decltype( value ) >;
        if constexpr ( std::is_same< T, double >::value || std::is_same< T, int >::value )
        {
            if ( flags == DERIVED ) return;
            const double kept = before[i++];
            if ( refuses_value( kind, name, static_cast< double >( value ), kept ) )
            {
                value = static_cast< T >( kept );
            }
        }
    };
    for_each( check );
}

}  // namespace param_table
}  // namespace dova

#endif
