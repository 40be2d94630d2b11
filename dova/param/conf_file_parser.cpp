// ConfFileParser: fills option groups from a configuration file

/*!
  \file conf_file_parser.cpp
  \brief configuration-file parser.
*/

#include <dova/param/conf_file_parser.h>

#include <dova/param/param_map.h>

#include <cctype>
#include <fstream>
#include <iostream>

namespace dova {

namespace {

// A longer group name never matches, even when the configured group name is itself longer.
constexpr std::size_t MAX_GROUP_NAME_LENGTH = 255;

bool
is_space( const char c )
{
    // The cast keeps bytes above 127 from reaching isspace as negative values, which it does not
    // accept.
    return std::isspace( static_cast< unsigned char >( c ) ) != 0;
}

std::size_t
skip_space( const std::string & line,
            std::size_t pos )
{
    while ( pos < line.size() && is_space( line[pos] ) ) ++pos;
    return pos;
}

std::size_t
skip_word( const std::string & line,
           std::size_t pos )
{
    while ( pos < line.size() && ! is_space( line[pos] ) ) ++pos;
    return pos;
}

// Only spaces and tabs are skipped here. A line whose next character is '#', ';' or "//" is a
// comment, and an empty or all-blank line counts as blank.
bool
is_comment_or_blank( const std::string & line )
{
    const std::string::size_type pos = line.find_first_not_of( " \t" );
    if ( pos == std::string::npos )
    {
        return true;
    }
    return ( line[pos] == '#'
             || line[pos] == ';'
             || line.compare( pos, 2, "//" ) == 0 );
}

//! the text with control and other unprintable bytes written as \xNN, for a report
std::string
printable( const std::string & text )
{
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve( text.size() );
    for ( const char c : text )
    {
        const unsigned char u = static_cast< unsigned char >( c );
        if ( std::isprint( u ) != 0 )
        {
            out += c;
        }
        else
        {
            // Each byte becomes two hex digits, high nibble first: a tab (9) is written "\x09".
            out += "\\x";
            out += HEX[u >> 4];
            out += HEX[u & 0x0f];
        }
    }
    return out;
}

}  // namespace

/*-------------------------------------------------------------------*/
ConfFileParser::ConfFileParser( const std::string & path,
                                const std::string & delimiters,
                                const std::string & group_name )
    : M_path( path ),
      M_delimiters( delimiters ),
      M_group_name( group_name ),
      M_error_count( 0 )
{
}

/*-------------------------------------------------------------------*/
bool
ConfFileParser::parse( ParamMap & param_map )
{
    // Reset so that the count covers only this parse.
    M_error_count = 0;

    std::ifstream fin( M_path.c_str() );
    if ( ! fin.is_open() )
    {
        std::cerr << "***ERROR*** ConfFileParser. "
                  << "Failed to open config file [" << M_path << "]" << std::endl;
        // This is the only false return. A file with bad lines still returns true, and its errors
        // show only in the count.
        return false;
    }

    std::string line;
    line.reserve( 256 );
    long line_number = 0;
    std::size_t total = 0;
    bool too_large = false;

    // lines are read with bounds, so that a huge or endless file cannot
    // exhaust memory
    while ( ! too_large )
    {
        line.clear();
        bool too_long = false;
        bool any = false;
        char ch = 0;
        // Bytes are read one at a time, and every byte, newlines included, counts toward
        // MAX_FILE_SIZE.
        while ( fin.get( ch ) )
        {
            any = true;
            if ( ++total > MAX_FILE_SIZE )
            {
                // The partial line being read is dropped and not parsed.
                too_large = true;
                break;
            }
            if ( ch == '\n' )
            {
                break;
            }
            // Bytes past MAX_LINE_LENGTH are read and discarded up to the newline, so the
            // following line still starts in the right place.
            if ( line.size() < MAX_LINE_LENGTH )
            {
                line += ch;
            }
            else
            {
                too_long = true;
            }
        }

        // No byte read means end of input. A last line without a newline still had bytes, so it is
        // parsed.
        if ( too_large
             || ! any )
        {
            break;
        }

        // Numbering counts every line, comment and blank ones included, starting at 1.
        ++line_number;

        if ( too_long )
        {
            std::cerr << "***ERROR*** ConfFileParser. "
                      << "Line too long at line " << line_number
                      << " (more than " << MAX_LINE_LENGTH << " characters) ["
                      << M_path << "]" << std::endl;
            ++M_error_count;
            // A line that was cut is skipped whole rather than parsed from its first
            // MAX_LINE_LENGTH bytes.
            continue;
        }

        if ( ! parseLine( param_map, line, line_number ) )
        {
            ++M_error_count;
        }
    }

    if ( too_large )
    {
        std::cerr << "***ERROR*** ConfFileParser. "
                  << "File too large (more than " << MAX_FILE_SIZE << " bytes) ["
                  << M_path << "]" << std::endl;
    }

    // The reading loop also stops when get fails for a reason other than end of file. Either way
    // one error is counted here; the too-large message adds none.
    if ( too_large || ! fin.eof() )
    {
        std::cerr << "***ERROR*** ConfFileParser. "
                  << "Parser did not reach the end of file. [" << M_path << "]" << std::endl;
        ++M_error_count;
    }

    return true;
}

/*-------------------------------------------------------------------*/
bool
ConfFileParser::stripGroupName( std::string & line ) const
{
    // "group :: name value"
    std::size_t pos = skip_space( line, 0 );
    // The group name ends at a space or ':' (a tab does not end it): with group "player", "
    // player :: port 6000" becomes "port 6000".
    const std::size_t begin = pos;
    while ( pos < line.size() && line[pos] != ' ' && line[pos] != ':' ) ++pos;

    const std::size_t len = pos - begin;
    // Only an exact match of the whole name passes.
    if ( len == 0
         || len > MAX_GROUP_NAME_LENGTH
         || line.compare( begin, len, M_group_name ) != 0
         || len != M_group_name.size() )
    {
        return false;
    }

    pos = skip_space( line, pos );
    // A single ':' is not enough, so "player : port 6000" is skipped.
    if ( line.compare( pos, 2, "::" ) != 0 )
    {
        return false;
    }
    pos = skip_space( line, pos + 2 );

    line.erase( 0, pos );
    return true;
}

/*-------------------------------------------------------------------*/
bool
ConfFileParser::parseLine( ParamMap & param_map,
                           std::string & line,
                           const long line_number ) const
{
    if ( is_comment_or_blank( line ) )
    {
        return true;
    }

    // With a group name set, lines of other groups and lines with no group prefix are ignored
    // without an error.
    if ( ! M_group_name.empty()
         && ! stripGroupName( line ) )
    {
        return true;
    }

    // only the first delimiter separates; later ones belong to the value
    const std::string written = line;
    if ( ! M_delimiters.empty() )
    {
        // With delimiters ":=", "url=a=b" becomes "url a=b": name "url", value "a=b".
        const std::string::size_type pos = line.find_first_of( M_delimiters );
        if ( pos != std::string::npos )
        {
            line[pos] = ' ';
        }
    }

    // The line splits at any whitespace into name, value and whatever follows; a line holding only
    // a name gives an empty value.
    const std::size_t name_begin = skip_space( line, 0 );
    const std::size_t name_end = skip_word( line, name_begin );
    const std::size_t value_begin = skip_space( line, name_end );
    const std::size_t value_end = skip_word( line, value_begin );
    const std::size_t rest_begin = skip_space( line, value_end );

    const std::string name = line.substr( name_begin, name_end - name_begin );
    const std::string value = line.substr( value_begin, value_end - value_begin );

    // A line of nothing but a delimiter, or of characters isspace treats as blank such as a lone
    // "\r", has no name and is ignored.
    if ( name.empty() )
    {
        return true;
    }

    // Only long names are looked up; short names are not read from files.
    const ParamPtr param = param_map.lookupLong( name );
    if ( ! param )
    {
        // not an error: options of other groups may share the file, but a
        // misspelt name must not pass unseen
        std::cerr << "***WARNING*** ConfFileParser. "
                  << "Unknown option at line " << line_number
                  << " name=[" << printable( name ) << "] [" << M_path << "]" << std::endl;
        return true;
    }

    // Every option takes one word at most; a second one would be dropped
    // without a trace ("team_name : X Y" would become "X"). A '#' word
    // begins a comment.
    if ( rest_begin < line.size()
         && line[rest_begin] != '#' )
    {
        // Trailing whitespace is trimmed from the reported text. The original and the changed line
        // have the same length, so the offsets fit both.
        std::size_t end = line.size();
        while ( end > value_begin && is_space( line[end - 1] ) ) --end;
        std::cerr << "***ERROR*** ConfFileParser. "
                  << "More than one value at line " << line_number
                  << " name=[" << name << "] value=[" << printable( written.substr( value_begin, end - value_begin ) )
                  << "] [" << M_path << "]" << std::endl;
        // parse counts this as one error; analyze is not called, so the option is left untouched.
        return false;
    }

    // this one message says where the value is, the conversion's own would not
    if ( ! param->analyzeQuietly( value ) )
    {
        std::cerr << "***ERROR*** ConfFileParser. "
                  << "Parse error at line " << line_number
                  << " name=[" << name << "] value=[" << printable( value )
                  << "] [" << M_path << "]" << std::endl;
        return false;
    }
    return true;
}

}  // namespace dova
