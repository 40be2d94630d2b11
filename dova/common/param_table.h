// The pieces that a table of parameters (one X line per parameter) expands to
#ifndef DOVA_COMMON_PARAM_TABLE_H
#define DOVA_COMMON_PARAM_TABLE_H

#include <string>

namespace dova {

class ParamMap;
class PositionalParamReader;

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

//! registers a NAMED or SWITCH parameter in the option map
void add_named( ParamMap & map, const char * name, double & value, int flags );
void add_named( ParamMap & map, const char * name, int & value, int flags );
void add_named( ParamMap & map, const char * name, bool & value, int flags );
void add_named( ParamMap & map, const char * name, std::string & value, int flags );

//! reads the next value of a positional message (a flag is 0 or 1)
bool read_positional( PositionalParamReader & in, double & value );
bool read_positional( PositionalParamReader & in, int & value );
bool read_positional( PositionalParamReader & in, bool & value );
bool read_positional( PositionalParamReader & in, std::string & value );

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
// clang-format on

#endif
