// The pieces that a table of parameters (one X line per parameter) expands to
#ifndef DOVA_COMMON_PARAM_TABLE_H
#define DOVA_COMMON_PARAM_TABLE_H

#include <dova/common/positional_param_reader.h>

#include <string>

namespace dova {

class ParamMap;

namespace param_table {

//! where a parameter of a table appears besides its member and accessor
enum Flag {
    DERIVED = 0,  //!< computed from the others; never read by name
    NAMED = 1,  //!< in the named-pair message under its member's name
    SWITCH = 2,  //!< named, and written as a switch
    POS = 4,  //!< in the positional message, in table order
    REC = 8,  //!< in the game log's binary record, in table order
};

//! what an accessor returns: texts by reference, numbers by value
template < typename T >
struct Ret {
    using type = T;
};
template <>
struct Ret< std::string > {
    using type = const std::string &;
};

//! registers a NAMED or SWITCH parameter in the option map (double, int, bool or text)
template < typename T >
void add_named( ParamMap & map, const char * name, T & value, int flags );

//! reads the next value of a positional message (a flag is 0 or 1)
bool read_positional( PositionalParamReader & in, double & value );
bool read_positional( PositionalParamReader & in, int & value );
bool read_positional( PositionalParamReader & in, bool & value );
bool read_positional( PositionalParamReader & in, std::string & value );

/*!
  registers every NAMED or SWITCH parameter of a table in the option map;
  for_each( visit ) calls visit( name, member, flags ) on each parameter
*/
template < typename ForEach >
void
add_named_params( ParamMap & map,
                  ForEach && for_each )
{
    const auto add = [&map]( const char * name, auto & value, const int flags )
    {
        if ( flags & ( NAMED | SWITCH ) )
        {
            add_named( map, name, value, flags );
        }
    };
    for_each( add );
}

//! reports a positional message that stopped after `read` of `count` values or was not closed
bool positional_message_complete( PositionalParamReader & in,
                                  bool values_ok,
                                  int read,
                                  int count,
                                  const char * owner );

/*!
  reads the POS parameters of a table from a positional message, in table
  order; reports as "owner::parse()" where reading stopped
*/
template < typename ForEach >
bool
read_positional_params( const char * msg,
                        const char * owner,
                        const int count,
                        ForEach && for_each )
{
    PositionalParamReader in( msg );
    int read = 0;
    bool ok = true;
    // every value read counts, so that the report says where reading stopped
    const auto read_next = [&]( const char *, auto & value, const int flags )
    {
        if ( ok && ( flags & POS ) )
        {
            ok = read_positional( in, value );
            read += ok;
        }
    };
    for_each( read_next );
    return positional_message_complete( in, ok, read, count, owner );
}

}  // namespace param_table
}  // namespace dova

// the expansions of one table line
// clang-format off
#define DOVA_PARAM_MEMBER( ptype, member, accessor, def, flags ) ptype M_##member;
#define DOVA_PARAM_ACCESSOR( ptype, member, accessor, def, flags ) \
    ::dova::param_table::Ret< ptype >::type accessor() const { return M_##member; }
#define DOVA_PARAM_DEFAULT( ptype, member, accessor, def, flags ) M_##member = def;
#define DOVA_PARAM_COUNT_POS( ptype, member, accessor, def, flags ) +( ( ( flags ) & POS ) ? 1 : 0 )
#define DOVA_PARAM_VISIT( ptype, member, accessor, def, flags ) visit( #member, self.M_##member, flags );

// the number of POS parameters of a table, a constant expression
#define DOVA_PARAM_POSITIONAL_COUNT( TABLE ) \
    ( [] { using namespace ::dova::param_table; return 0 TABLE( DOVA_PARAM_COUNT_POS ); }() )

// defines Class::forEachParam, which calls visit( name, member, flags ) on every parameter, in table order
#define DOVA_PARAM_DEFINE_FOR_EACH( Class, TABLE ) \
    template < typename Self, typename Visitor > \
    void Class::forEachParam( Self & self, Visitor && visit ) \
    { \
        using namespace ::dova::param_table; \
        TABLE( DOVA_PARAM_VISIT ) \
    }
// clang-format on

#endif
