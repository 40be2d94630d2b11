// The option-map entries and positional reads of the parameter tables
#include <dova/common/param_table.h>

#include <dova/common/positional_param_reader.h>
#include <dova/param/param_map.h>

namespace dova {
namespace param_table {

namespace {

template < typename T >
void
add_entry( ParamMap & map,
           const char * name,
           T & value )
{
    map.add()( name, "", &value, "" );
}

}  // namespace

void
add_named( ParamMap & map,
           const char * name,
           double & value,
           int )
{
    add_entry( map, name, value );
}

void
add_named( ParamMap & map,
           const char * name,
           int & value,
           int )
{
    add_entry( map, name, value );
}

void
add_named( ParamMap & map,
           const char * name,
           bool & value,
           int flags )
{
    if ( flags & SWITCH )
    {
        map.add()( name, "", BoolSwitch( &value ), "" );
    }
    else
    {
        add_entry( map, name, value );
    }
}

void
add_named( ParamMap & map,
           const char * name,
           std::string & value,
           int )
{
    add_entry( map, name, value );
}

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

}  // namespace param_table
}  // namespace dova
