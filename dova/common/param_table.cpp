// The option-map entries and positional reads of the parameter tables
#include <dova/common/param_table.h>

#include <dova/common/positional_param_reader.h>
#include <dova/param/param_map.h>

#include <iostream>
#include <type_traits>

namespace dova {
namespace param_table {

// Registers one named parameter: a bool flagged SWITCH goes in through a BoolSwitch wrapper, and
// every other member (a bool without SWITCH too) goes in as a pointer to the member itself, so the
// map writes straight into it.
template < typename T >
void
add_named( ParamMap & map,
           const char * name,
           T & value,
           const int flags )
{
    if constexpr ( std::is_same< T, bool >::value )
    {
        if ( flags & SWITCH )
        {
            map.add()( name, "", BoolSwitch( &value ), "" );
            return;
        }
    }
    map.add()( name, "", &value, "" );
}

// Explicit instantiations for the four member types a table may hold, because the template body
// exists only in this file.
template void add_named( ParamMap &, const char *, double &, int );
template void add_named( ParamMap &, const char *, int &, int );
template void add_named( ParamMap &, const char *, bool &, int );
template void add_named( ParamMap &, const char *, std::string &, int );

bool
read_positional( PositionalParamReader & in,
                 double & value )
{
    return in.read( value );
}

bool
read_positional( PositionalParamReader & in,
                 int & value )
{
    return in.read( value );
}

bool
read_positional( PositionalParamReader & in,
                 bool & value )
{
    return in.readFlag( value );
}

bool
read_positional( PositionalParamReader &,
                 std::string & )
{
    // no text travels by position
    return false;
}

bool
positional_message_complete( PositionalParamReader & in,
                             const bool values_ok,
                             const int read,
                             const int count,
                             const char * owner )
{
    // values_ok is false when read_positional failed on the value after those already read, so
    // read + 1 names that value: with 19 expected and 4 read, the report says value 5 of 19.
    if ( ! values_ok )
    {
        std::cerr << "***ERROR*** " << owner << "::parse(). positional message: value "
                  << read + 1 << " of " << count << " is missing or unreadable." << std::endl;
        return false;
    }

    // Every value was read, so only the closing of the message is left to check.
    if ( ! in.closed() )
    {
        std::cerr << "***ERROR*** " << owner << "::parse(). positional message: "
                  << "no closing parenthesis after the last value." << std::endl;
        return false;
    }

    return true;
}

}  // namespace param_table
}  // namespace dova
