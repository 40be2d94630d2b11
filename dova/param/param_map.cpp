// ParamMap: the option entries and the option group that the parsers fill

/*!
  \file param_map.cpp
  \brief option entries and the option group.
*/

#include <dova/param/param_map.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iostream>
#include <ostream>
#include <sstream>

// Messages name this file the same way wherever the library is built.
#define DOVA_PARAM_MAP_WHERE "dova/param/param_map:" << __LINE__

namespace dova {

namespace {

// Printed by report_bad_cast ahead of the rejected text in brackets, so every reported int or
// double conversion failure gives one line of the same shape on standard error.
const char * const BAD_CAST_TEXT
    = "bad lexical cast: source type value could not be interpreted as target";

// Called only by the reporting analyze_value overloads for int and double; the quiet convert_value
// path never reaches it.
void
report_bad_cast( const std::string & text )
{
    std::cerr << BAD_CAST_TEXT << "  [" << text << "]" << std::endl;
}

/*!
  The whole text must be one number as a stream would read it: no leading
  blanks, an optional sign, nothing after it, nothing out of range.
*/
template < typename T >
bool
convert_number( const std::string & text,
                T * value )
{
    // from_chars works on a character range, not a string, so the text is walked as a pair of
    // pointers; the explicit end also lets the check below insist that the whole text was
    // consumed.
    const char * first = text.data();
    const char * const last = text.data() + text.size();

    // from_chars takes a leading minus but not a plus, so one plus is skipped by hand; a second
    // sign after it, as in "+-5" or "++5", is refused, so at most one sign is ever accepted.
    if ( first != last && *first == '+' )
    {
        ++first;
        if ( first != last && ( *first == '-' || *first == '+' ) )
        {
            return false;
        }
    }

    // Both the empty text and a lone "+" end here with nothing left to convert.
    if ( first == last )
    {
        return false;
    }

    // The result goes only into this local, so the caller's variable stays unchanged on any
    // failure.
    T result{};
    const std::from_chars_result r = std::from_chars( first, last, result );
    // Fails on a malformed or out-of-range number (ec set) and on trailing characters (ptr short
    // of last): "12x" stops at "x", "99999999999" overflows an int, and " 7" fails at once because
    // from_chars skips no blanks.
    if ( r.ec != std::errc() || r.ptr != last )
    {
        return false;
    }

    *value = result;
    return true;
}

// A three-way result, so the bool and switch entries can tell a recognised false word from text
// that is no truth word at all.
enum class Truth {
    TRUE_WORD,
    FALSE_WORD,
    NOT_A_WORD,
};

Truth
read_truth_word( const std::string & text )
{
    // Matching is exact and case-sensitive, so "True" or "YES" fall through to NOT_A_WORD.
    if ( text == "true" || text == "on" || text == "1" || text == "yes" )
    {
        return Truth::TRUE_WORD;
    }
    if ( text == "false" || text == "off" || text == "0" || text == "no" )
    {
        return Truth::FALSE_WORD;
    }
    return Truth::NOT_A_WORD;
}

}  // namespace

namespace param_detail {

// The quiet conversion used by analyzeQuietly: a failure returns false with no message and leaves
// *value unchanged.
bool
convert_value( const std::string & text,
               int * value )
{
    return convert_number( text, value );
}

bool
convert_value( const std::string & text,
               double * value )
{
    // Converts into a local first, so a number that parses but is not finite never reaches *value.
    double result = 0.0;
    // a stream reads no "inf" or "nan", so neither do we
    if ( ! convert_number( text, &result )
         || ! std::isfinite( result ) )
    {
        return false;
    }
    *value = result;
    return true;
}

// Any text, the empty one included, is a valid string value, so this overload never fails.
bool
convert_value( const std::string & text,
               std::string * value )
{
    *value = text;
    return true;
}

// Tries the quiet conversion and, on failure, prints the bad-cast line with the text before
// returning false.
bool
analyze_value( const std::string & text,
               int * value )
{
    if ( ! convert_value( text, value ) )
    {
        report_bad_cast( text );
        return false;
    }
    return true;
}

bool
analyze_value( const std::string & text,
               double * value )
{
    if ( ! convert_value( text, value ) )
    {
        report_bad_cast( text );
        return false;
    }
    return true;
}

// No report is needed here because a string conversion cannot fail.
bool
analyze_value( const std::string & text,
               std::string * value )
{
    return convert_value( text, value );
}

std::ostream &
print_value( std::ostream & os,
             const int & value )
{
    // Uses the stream's current formatting; writeHelp copies the caller's format flags into its
    // own buffer before it calls the printers.
    return os << value;
}

std::ostream &
print_value( std::ostream & os,
             const double & value )
{
    return os << value;
}

std::ostream &
print_value( std::ostream & os,
             const std::string & value )
{
    // The quotes keep an empty or blank-bearing value visible in help and value listings; an empty
    // string prints as "".
    return os << '"' << value << '"';
}

}  // namespace param_detail

/*-------------------------------------------------------------------*/
ParamEntity::ParamEntity( const std::string & long_name,
                          const std::string & short_name,
                          const char * description )
    : M_long_name( long_name ),
      M_short_name( short_name ),
      M_description( description ? description : "" )
{
}

/*-------------------------------------------------------------------*/
std::ostream &
ParamEntity::printFormat( std::ostream & os ) const
{
    // Gives for example "--port [ -p ] <Value>"; the bracketed short form appears only when a
    // short name exists.
    os << "--" << M_long_name;
    if ( ! M_short_name.empty() )
    {
        os << " [ -" << M_short_name << " ]";
    }
    return os << " <Value>";
}

/*-------------------------------------------------------------------*/
bool
ParamGeneric< bool >::analyzeQuietly( const std::string & value_text )
{
    // With M_negate set, the variable receives the opposite of the word: for a NegateBool option
    // "yes" stores false and "off" stores true.
    switch ( read_truth_word( value_text ) )
    {
    case Truth::TRUE_WORD:
        *M_value_ptr = ! M_negate;
        return true;
    case Truth::FALSE_WORD:
        *M_value_ptr = M_negate;
        return true;
    default:
        return false;
    }
}

/*-------------------------------------------------------------------*/
bool
ParamGeneric< bool >::analyze( const std::string & value_text )
{
    // Only the empty text fails silently; any other unrecognised text is reported with this file's
    // location.
    if ( analyzeQuietly( value_text ) )
    {
        return true;
    }

    // the empty text fails without a word
    if ( ! value_text.empty() )
    {
        std::cerr << DOVA_PARAM_MAP_WHERE
                  << " ***ERROR*** Unexpected value string: type bool. ["
                  << value_text << "]" << std::endl;
    }
    return false;
}

/*-------------------------------------------------------------------*/
std::ostream &
ParamGeneric< bool >::printValue( std::ostream & os ) const
{
    // Sets boolalpha on the caller's stream, and it stays set after the call. For a negated option
    // the inverse is printed, which is the word that would give the current state: a negated
    // variable holding false prints "true".
    os << std::boolalpha;
    return os << ( M_negate ? ! *M_value_ptr : *M_value_ptr );
}

/*-------------------------------------------------------------------*/
bool
ParamSwitch::analyzeQuietly( const std::string & value_text )
{
    // An empty value counts as the true word, so a switch given without a value turns on; with
    // M_negate set (a NegateSwitch), turning on stores false.
    const Truth truth = ( value_text.empty()
                              ? Truth::TRUE_WORD
                              : read_truth_word( value_text ) );
    switch ( truth )
    {
    case Truth::TRUE_WORD:
        *M_value_ptr = ! M_negate;
        return true;
    case Truth::FALSE_WORD:
        *M_value_ptr = M_negate;
        return true;
    default:
        return false;
    }
}

/*-------------------------------------------------------------------*/
bool
ParamSwitch::analyze( const std::string & value_text )
{
    if ( analyzeQuietly( value_text ) )
    {
        return true;
    }

    // Unlike the bool entry, a switch reports every failure, since the empty text never fails
    // here.
    std::cerr << DOVA_PARAM_MAP_WHERE
              << " ***ERROR*** Unexpected value string: type switch. ["
              << value_text << "]" << std::endl;
    return false;
}

/*-------------------------------------------------------------------*/
std::ostream &
ParamSwitch::printFormat( std::ostream & os ) const
{
    // Same as the base format but without " <Value>", because a switch is given without a value.
    os << "--" << longName();
    if ( ! shortName().empty() )
    {
        os << " [ -" << shortName() << " ]";
    }
    return os;
}

/*-------------------------------------------------------------------*/
std::ostream &
ParamSwitch::printValue( std::ostream & os ) const
{
    // Shows the state the user set, undoing the negation: a NegateSwitch whose variable is false
    // prints "on".
    const bool on = ( M_negate ? ! *M_value_ptr : *M_value_ptr );
    return os << ( on ? "on" : "off" );
}

/*-------------------------------------------------------------------*/
namespace {

// Guards every Builder overload: a null variable pointer is reported with the option's long name
// and no entry is created, so the entry constructors' asserts never see null from here.
template < typename Ptr >
bool
check_null( const Ptr * ptr,
            const std::string & long_name )
{
    if ( ! ptr )
    {
        std::cerr << "***ERROR*** detected null pointer for the option "
                  << long_name << std::endl;
        return false;
    }
    return true;
}

}  // namespace

// Each overload returns the same builder so registrations chain; a refused option still returns
// it, and the chain goes on with the next call.
ParamMap::Builder &
ParamMap::Builder::operator()( const std::string & long_name,
                               const std::string & short_name,
                               int * value_ptr,
                               const char * description )
{
    if ( check_null( value_ptr, long_name ) )
    {
        M_param_map->add( std::make_shared< ParamGeneric< int > >( long_name, short_name,
                                                                   value_ptr, description ) );
    }
    return *this;
}

ParamMap::Builder &
ParamMap::Builder::operator()( const std::string & long_name,
                               const std::string & short_name,
                               double * value_ptr,
                               const char * description )
{
    if ( check_null( value_ptr, long_name ) )
    {
        M_param_map->add( std::make_shared< ParamGeneric< double > >( long_name, short_name,
                                                                      value_ptr, description ) );
    }
    return *this;
}

ParamMap::Builder &
ParamMap::Builder::operator()( const std::string & long_name,
                               const std::string & short_name,
                               std::string * value_ptr,
                               const char * description )
{
    if ( check_null( value_ptr, long_name ) )
    {
        M_param_map->add( std::make_shared< ParamGeneric< std::string > >( long_name, short_name,
                                                                           value_ptr, description ) );
    }
    return *this;
}

// A plain bool pointer becomes a value-taking bool option with negation off; the NegateBool
// overload below passes true instead.
ParamMap::Builder &
ParamMap::Builder::operator()( const std::string & long_name,
                               const std::string & short_name,
                               bool * value_ptr,
                               const char * description )
{
    if ( check_null( value_ptr, long_name ) )
    {
        M_param_map->add( std::make_shared< ParamGeneric< bool > >( long_name, short_name,
                                                                    value_ptr, description,
                                                                    false ) );
    }
    return *this;
}

// Passing the bare pointer selects the ParamSwitch constructor that leaves negation off.
ParamMap::Builder &
ParamMap::Builder::operator()( const std::string & long_name,
                               const std::string & short_name,
                               BoolSwitch value,
                               const char * description )
{
    if ( check_null( value.ptr_, long_name ) )
    {
        M_param_map->add( std::make_shared< ParamSwitch >( long_name, short_name,
                                                           value.ptr_, description ) );
    }
    return *this;
}

ParamMap::Builder &
ParamMap::Builder::operator()( const std::string & long_name,
                               const std::string & short_name,
                               NegateBool value,
                               const char * description )
{
    if ( check_null( value.ptr_, long_name ) )
    {
        M_param_map->add( std::make_shared< ParamGeneric< bool > >( long_name, short_name,
                                                                    value.ptr_, description,
                                                                    true ) );
    }
    return *this;
}

// Passing the NegateSwitch itself, not its pointer, selects the ParamSwitch constructor that turns
// negation on.
ParamMap::Builder &
ParamMap::Builder::operator()( const std::string & long_name,
                               const std::string & short_name,
                               NegateSwitch value,
                               const char * description )
{
    if ( check_null( value.ptr_, long_name ) )
    {
        M_param_map->add( std::make_shared< ParamSwitch >( long_name, short_name,
                                                           value, description ) );
    }
    return *this;
}

/*-------------------------------------------------------------------*/
ParamMap::ParamMap()
    : M_builder( this )
{
}

/*-------------------------------------------------------------------*/
ParamMap::ParamMap( const std::string & group_name )
    : M_builder( this ),
      M_group_name( group_name )
{
}

/*-------------------------------------------------------------------*/
ParamMap::Builder &
ParamMap::add( ParamPtr param )
{
    // An entry is refused, with a message, in this order: null, empty long name, "=" in either
    // name, "-" as either name, and a name already taken; a refused entry is stored nowhere.
    if ( ! param )
    {
        std::cerr << DOVA_PARAM_MAP_WHERE
                  << " ***ERROR*** ParamMap::add(). "
                  << "detected null ParamPtr." << std::endl;
        return M_builder;
    }

    const std::string & long_name = param->longName();
    const std::string & short_name = param->shortName();

    if ( long_name.empty() )
    {
        std::cerr << DOVA_PARAM_MAP_WHERE
                  << " ***ERROR*** ParamMap::add(). "
                  << "Empty parameter name! parameter was not registered." << std::endl;
        return M_builder;
    }

    if ( long_name.find( '=' ) != std::string::npos
         || short_name.find( '=' ) != std::string::npos )
    {
        std::cerr << DOVA_PARAM_MAP_WHERE
                  << " ***ERROR*** "
                  << " the option name [" << long_name
                  << "] or [" << short_name
                  << "] contains an illegal character '='." << std::endl;
        return M_builder;
    }

    if ( long_name == "-"
         || short_name == "-" )
    {
        std::cerr << DOVA_PARAM_MAP_WHERE
                  << " ***ERROR*** "
                  << " '-' cannot be used as the option name." << std::endl;
        return M_builder;
    }

    // The short-name check runs only for a nonempty short name, so any number of entries may share
    // the empty short name.
    if ( M_long_name_map.find( long_name ) != M_long_name_map.end()
         || ( ! short_name.empty()
              && M_short_name_map.find( short_name ) != M_short_name_map.end() ) )
    {
        std::cerr << DOVA_PARAM_MAP_WHERE
                  << " ***ERROR*** "
                  << " the option name [" << long_name
                  << "] or [" << short_name
                  << "] has already been registered." << std::endl;
        return M_builder;
    }

    // The three containers change together: the vector keeps registration order for the help and
    // value listings, the long-name map serves lookupLong, and the short-name map holds only
    // entries that have a short name.
    M_parameters.push_back( param );
    M_long_name_map.emplace( long_name, param );
    if ( ! short_name.empty() )
    {
        M_short_name_map.emplace( short_name, param );
    }

    return M_builder;
}

/*-------------------------------------------------------------------*/
void
ParamMap::removeOption( const std::string & long_name )
{
    // Removes every vector entry with that long name; erase returns the next iterator, so the loop
    // steps forward only when nothing was erased. A name that is not registered leaves everything
    // unchanged.
    for ( auto it = M_parameters.begin(); it != M_parameters.end(); )
    {
        if ( ( *it )->longName() == long_name )
        {
            it = M_parameters.erase( it );
        }
        else
        {
            ++it;
        }
    }

    NameMap::iterator it = M_long_name_map.find( long_name );
    if ( it != M_long_name_map.end() )
    {
        // The short name is read from the entry still held by the iterator, so the short-name map
        // must be cleared before the long-name entry is erased.
        if ( ! it->second->shortName().empty() )
        {
            M_short_name_map.erase( it->second->shortName() );
        }
        M_long_name_map.erase( it );
    }
}

/*-------------------------------------------------------------------*/
ParamPtr
ParamMap::lookupLong( const std::string & long_name ) const
{
    // An unknown name yields an empty ParamPtr, which callers such as RCSSParamParser::parse test
    // before use.
    NameMap::const_iterator it = M_long_name_map.find( long_name );
    return ( it != M_long_name_map.end()
                 ? it->second
                 : ParamPtr() );
}

/*-------------------------------------------------------------------*/
ParamPtr
ParamMap::lookupShort( const std::string & short_name ) const
{
    NameMap::const_iterator it = M_short_name_map.find( short_name );
    return ( it != M_short_name_map.end()
                 ? it->second
                 : ParamPtr() );
}

/*-------------------------------------------------------------------*/
std::ostream &
ParamMap::writeHelp( std::ostream & os,
                     const bool with_default ) const
{
    // MIN_WIDTH is the smallest width of the option column, MAX_COLUMN the line width that
    // descriptions wrap at, and MAX_PADDING the padding beyond which a line break follows it.
    constexpr std::size_t MIN_WIDTH = 22;
    constexpr std::size_t MAX_COLUMN = 80;
    constexpr std::size_t MAX_PADDING = 74;

    os << '\n';
    if ( ! M_group_name.empty() )
    {
        os << ' ' << M_group_name << ":\n";
    }

    std::vector< std::string > heads;
    heads.reserve( M_parameters.size() );

    std::size_t width = MIN_WIDTH;
    // Every head is formatted in full first, so the widest one sets the description column;
    // copyfmt carries the caller's stream flags, so values print as they would on os.
    for ( const ParamPtr & p : M_parameters )
    {
        std::ostringstream head;
        head.copyfmt( os );
        head << "  ";
        p->printFormat( head );
        if ( with_default )
        {
            head << " (=";
            p->printValue( head );
            head << ")";
        }
        heads.push_back( head.str() );
        width = std::max( width, heads.back().size() );
    }
    // One extra column keeps at least one blank between the widest head and its description: heads
    // of 18 and 30 characters give width 31, and short heads alone give 23.
    width += 1;

    const std::string indent( width, ' ' );

    for ( std::size_t i = 0; i < M_parameters.size(); ++i )
    {
        const std::string & head = heads[i];
        const std::string & description = M_parameters[i]->description();

        os << head;
        if ( description.empty() )
        {
            os << '\n';
            continue;
        }

        // padding is at least 1 because width exceeds every head's length; a 23-character head at
        // width 31 gets 8 blanks.
        const std::size_t padding = width - head.size();
        os << std::string( padding, ' ' );
        if ( padding > MAX_PADDING )
        {
            os << '\n';
        }

        // a run of whitespace is one separator; leading or trailing
        // whitespace gives an empty first or last word
        std::vector< std::string > words( 1 );
        // in_space records that a separator has already started a new word, so the later blanks of
        // the same run add nothing.
        bool in_space = false;
        for ( const char c : description )
        {
            if ( std::isspace( static_cast< unsigned char >( c ) ) )
            {
                if ( ! in_space )
                {
                    words.emplace_back();
                }
                in_space = true;
            }
            else
            {
                words.back() += c;
                in_space = false;
            }
        }

        // column tracks the printed width of the current line, starting at the description column.
        std::size_t column = width;
        for ( const std::string & word : words )
        {
            // The first word of a description never moves, even when it is longer than the room
            // left; later words wrap when they would pass MAX_COLUMN. At width 23, after "server
            // port " column is 35, so a 50-character word (35 + 50 > 80) goes to a new line
            // indented by 23 blanks, and column becomes 74.
            if ( column > width
                 && column + word.size() > MAX_COLUMN )
            {
                os << '\n'
                   << indent << word << ' ';
                column = width + word.size() + 1;
            }
            else
            {
                os << word << ' ';
                column += word.size() + 1;
            }
        }
        os << '\n';
    }

    // Flushes so the help appears at once, even on a buffered stream.
    return os << std::flush;
}

/*-------------------------------------------------------------------*/
std::ostream &
ParamMap::writeValues( std::ostream & os ) const
{
    // One line per option in registration order: the long name, a tab, then the value as
    // printValue shows it, with strings in quotes and switches as on or off.
    for ( const ParamPtr & p : M_parameters )
    {
        os << p->longName() << '\t';
        p->printValue( os );
        os << '\n';
    }
    return os << std::flush;
}

}  // namespace dova
