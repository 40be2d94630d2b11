// RCSSParamParser: the parser of the server's named-value parameter messages

/*!
  \file rcss_param_parser.cpp
  \brief parser of the server's named-value parameter messages.
*/

#include <dova/param/rcss_param_parser.h>

#include <dova/param/param_map.h>

#include <cctype>
#include <cstring>
#include <iostream>
#include <string_view>

namespace dova {

namespace {

// isspace gets an unsigned char because passing it a negative char value other than EOF is
// undefined.
bool
is_space( const char c )
{
    return std::isspace( static_cast< unsigned char >( c ) ) != 0;
}

/*!
  Double quotes go; single quotes go with their escaped inner quotes.
*/
std::string
unquote( std::string_view value )
{
    // A double-quoted value loses only its outer quotes; inner characters, backslashes included,
    // are kept as they are.
    if ( value.size() >= 2
         && value.front() == '"'
         && value.back() == '"' )
    {
        return std::string( value.substr( 1, value.size() - 2 ) );
    }

    if ( value.size() >= 2
         && value.front() == '\''
         && value.back() == '\'' )
    {
        const std::string_view inner = value.substr( 1, value.size() - 2 );
        std::string result;
        result.reserve( inner.size() );
        // A backslash is dropped only when a single quote follows it, so 'it\'s' becomes it's and
        // any other backslash stays.
        for ( std::size_t i = 0; i < inner.size(); ++i )
        {
            if ( inner[i] == '\\'
                 && i + 1 < inner.size()
                 && inner[i + 1] == '\'' )
            {
                continue;
            }
            result += inner[i];
        }
        return result;
    }

    return std::string( value );
}

}  // namespace

/*-------------------------------------------------------------------*/
RCSSParamParser::RCSSParamParser( const char * message )
{
    // A message that fails to split leaves no pairs, so parse later returns false instead of
    // applying part of it.
    if ( ! split( message ) )
    {
        M_params.clear();
    }
}

/*-------------------------------------------------------------------*/
bool
RCSSParamParser::split( const char * message )
{
    if ( ! message )
    {
        std::cerr << "***ERROR*** RCSSParamParser. "
                  << "Failed to parse parameter type name. (null message)" << std::endl;
        return false;
    }

    // strnlen stops after MAX_MESSAGE_LENGTH + 1 bytes, so an overlong message is detected without
    // scanning all of it.
    const std::size_t len = ::strnlen( message, MAX_MESSAGE_LENGTH + 1 );
    if ( len > MAX_MESSAGE_LENGTH )
    {
        std::cerr << "***ERROR*** RCSSParamParser. "
                  << "Message longer than " << MAX_MESSAGE_LENGTH
                  << " bytes. " << std::string_view( message, 64 ) << "..." << std::endl;
        return false;
    }

    const std::string_view msg( message, len );
    std::size_t pos = 0;

    // "(" and the message name
    while ( pos < len && is_space( msg[pos] ) ) ++pos;
    // Without a leading "(" the position jumps to the end, so the name below is empty and the
    // message is refused.
    if ( pos < len && msg[pos] == '(' )
    {
        ++pos;
        while ( pos < len && is_space( msg[pos] ) ) ++pos;
    }
    else
    {
        pos = len;
    }

    const std::size_t name_begin = pos;
    while ( pos < len && ! is_space( msg[pos] ) ) ++pos;
    // A name is required, so a message that is empty, all blanks or just "(" is refused here.
    if ( pos == name_begin )
    {
        std::cerr << "***ERROR*** RCSSParamParser. "
                  << "Failed to parse parameter type name. " << msg << std::endl;
        return false;
    }

    // The message name is cut to at most MAX_NAME_LENGTH characters.
    M_message_name.assign( msg.substr( name_begin,
                                       std::min( pos - name_begin, MAX_NAME_LENGTH ) ) );

    // A message with a name but no items splits with no pairs, which makes parse return false.
    std::size_t item = msg.find( '(', pos );
    if ( item == std::string_view::npos )
    {
        return true;
    }

    while ( item != std::string_view::npos )
    {
        // "(" name " " value ")"
        const std::size_t blank = msg.find( ' ', item + 1 );
        // Each item is "(" name " " value ")" with one blank after the name; a missing blank, or a
        // name holding "(", ")" or a quote, fails the whole message.
        const std::string_view name = ( blank == std::string_view::npos
                                            ? std::string_view()
                                            : msg.substr( item + 1, blank - item - 1 ) );
        if ( blank == std::string_view::npos
             || name.empty()
             || name.find_first_of( "()\"" ) != std::string_view::npos )
        {
            std::cerr << "***ERROR*** RCSSParamParser. "
                      << "Failed to parse parameter name. " << msg << std::endl;
            return false;
        }

        // The value ends at the first ")" or quote after the blank; a quote starts a quoted value,
        // which may itself contain ")".
        const std::size_t value_end = msg.find_first_of( ")\"", blank );
        if ( value_end == std::string_view::npos )
        {
            std::cerr << "***ERROR*** RCSSParamParser. "
                      << "Failed to parse parameter value for [" << name
                      << "] in " << msg << std::endl;
            return false;
        }

        std::size_t item_end = value_end;
        std::string_view value;
        if ( msg[value_end] == '"' )
        {
            const std::size_t close = msg.find( '"', value_end + 1 );
            // the item's ")" must follow the closing quote directly
            if ( close == std::string_view::npos
                 || close + 1 >= len
                 || msg[close + 1] != ')' )
            {
                std::cerr << "***ERROR*** RCSSParamParser. "
                          << "Failed to parse string parameter value for [" << name
                          << "] in " << msg << std::endl;
                return false;
            }
            // The quoted value keeps its quotes for unquote, and item_end is the closing quote,
            // whose ")" follows it; (team "a b") stores team as a b.
            value = msg.substr( value_end, close - value_end + 1 );
            item_end = close;
        }
        else
        {
            value = msg.substr( blank + 1, value_end - blank - 1 );
            // a "(" here means an item was cut off before its ")"
            if ( value.find( '(' ) != std::string_view::npos )
            {
                std::cerr << "***ERROR*** RCSSParamParser. "
                          << "Failed to parse parameter value for [" << name
                          << "] in " << msg << std::endl;
                return false;
            }
        }

        M_params.emplace_back( std::string( name ), unquote( value ) );

        // The search starts at item_end, so a "(" inside a quoted value is never taken for the
        // next item.
        item = msg.find( '(', item_end );
        if ( item == std::string_view::npos )
        {
            // a message cut after a whole item lacks its own ")"
            std::size_t rest = item_end + 1;
            // For a quoted item item_end is the closing quote, so one more step passes the item's
            // ")"; for a plain item item_end is already that ")".
            if ( msg[item_end] == '"' )
            {
                ++rest;  // past the item's ")"
            }
            while ( rest < len && is_space( msg[rest] ) ) ++rest;
            // After the last item only blanks, one ")" and blanks may remain: "(p (b 2))" ends
            // cleanly, while "(p (b 2)" or "(p (b 2)) x" fail.
            bool closed = ( rest < len && msg[rest] == ')' );
            if ( closed )
            {
                ++rest;
                while ( rest < len && is_space( msg[rest] ) ) ++rest;
                closed = ( rest == len );
            }
            if ( ! closed )
            {
                std::cerr << "***ERROR*** RCSSParamParser. "
                          << "Failed to find the end of the message. " << msg << std::endl;
                return false;
            }
        }
    }

    return true;
}

/*-------------------------------------------------------------------*/
bool
RCSSParamParser::parse( ParamMap & param_map )
{
    // parse returns false only when there is nothing to apply; otherwise it applies every pair it
    // can.
    if ( M_params.empty() )
    {
        return false;
    }

    for ( const ParamPair & p : M_params )
    {
        // Names match by long name only; an unknown name or a rejected value is reported and
        // skipped while the loop goes on, so parse still returns true, and analyze also prints its
        // own message for a bad int, double or bool.
        const ParamPtr param = param_map.lookupLong( p.first );
        if ( ! param
             || ! param->analyze( p.second ) )
        {
            std::cerr << "***ERROR*** RCSSParamParser. "
                      << "unknown parameter name or invalid value. name=["
                      << p.first << "] value=[" << p.second << "]" << std::endl;
        }
    }

    return true;
}

}  // namespace dova
