// Parser and holder of the hear messages that carry text.

#include <dova/player/audio_sensor.h>

#include <dova/common/logger.h>
#include <dova/common/say_message_parser.h>
#include <dova/common/text_scan.h>
#include <dova/player/freeform_parser.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

namespace dova {

namespace {

const char * const SOURCE = "dova/player/audio_sensor.cpp";

inline bool
is_space( char c )
{
    // std::isspace is undefined for negative values other than EOF, so a byte above 127 read
    // through a signed char is cast to unsigned char first.
    return std::isspace( static_cast<unsigned char>( c ) ) != 0;
}

inline const char *
skip_space( const char * p )
{
    // The string must be NUL-terminated: '\0' is not white space, so the loop stops there at the
    // latest.
    while ( is_space( *p ) )
    {
        ++p;
    }
    return p;
}

inline const char *
skip_blanks( const char * p )
{
    // Unlike skip_space, this skips only ' ', so a tab or newline stays in place and becomes part
    // of the text.
    while ( *p == ' ' )
    {
        ++p;
    }
    return p;
}

// "(hear", after optional white space; the pointer after it, or nullptr.
const char *
read_hear_tag( const char * p )
{
    p = skip_space( p );
    // The tag may follow leading white space: for "  (hear 12 ..." the result points at " 12 ...".
    // Callers treat nullptr as a malformed message.
    return std::strncmp( p, "(hear", 5 ) == 0 ? p + 5 : nullptr;
}

// An integer after optional white space, as the scanf conversion reads it,
// but one that does not fit an int is no number but a fault.
IntegerRead
read_int( const char ** p, long * value )
{
    // The caller tells a missing number (MISSING) from one beyond the int range (OUT_OF_RANGE) by
    // the returned IntegerRead.
    return read_integer( p, INT_MIN, INT_MAX, *value );
}

// A word of at most max characters that ends before a blank (or before any
// white space); empty when there is none.
std::string_view
read_word( const char ** p, std::size_t max, bool stop_at_any_space )
{
    const char * s = *p;
    const char * e = s;
    // The word ends at NUL, at the delimiter or after max characters. A longer word is cut, and *p
    // is left on its unread remainder: with max 7, "opponent 3" gives "opponen" and leaves p at "t
    // 3".
    while ( *e != '\0' && static_cast<std::size_t>( e - s ) < max
            && ! ( stop_at_any_space ? is_space( *e ) : *e == ' ' ) )
    {
        ++e;
    }
    *p = e;
    return std::string_view( s, e - s );
}

}  // namespace

// Times start at cycle -1, so the first message of any real cycle differs from the stored time and
// clears the stale lists.
AudioSensor::AudioSensor()
    : M_teammate_message_time( -1, 0 ),
      M_opponent_message_time( -1, 0 ),
      M_freeform_message_time( -1, 0 ),
      M_trainer_message_time( -1, 0 )
{
    M_freeform_message.reserve( 256 );
}

void
AudioSensor::addSayMessageParser( std::shared_ptr<SayMessageParser> parser )
{
    // A null parser is reported and ignored, and nothing is registered.
    if ( ! parser )
    {
        std::cerr << SOURCE << ':' << __LINE__ << " ***ERROR*** AudioSensor::addSayMessageParser()"
                  << " NULL parser object." << std::endl;
        return;
    }

    const char header = parser->header();
    // When a header is already registered, the first parser is kept and the new one is dropped.
    // Use removeParser before replacing it.
    if ( M_parsers.find( header ) != M_parsers.end() )
    {
        std::cerr << SOURCE << ':' << __LINE__ << " ***ERROR*** AudioSensor::addSayMessageParser()"
                  << " parser for [" << header << "] is already registered." << std::endl;
        return;
    }

    // Parsers are keyed by their one-character header; parseTeammateMessage picks one by the first
    // character of each message in a said text.
    M_parsers.emplace( header, std::move( parser ) );
}

void
AudioSensor::removeParser( char header )
{
    // Removing an unknown header only warns.
    const ParserMap::iterator it = M_parsers.find( header );
    if ( it == M_parsers.end() )
    {
        std::cerr << "***WARNING*** AudioSensor::removeParser()"
                  << " header [" << header << "] is not registered." << std::endl;
        return;
    }
    M_parsers.erase( it );
}

void
AudioSensor::setFreeformParser( std::shared_ptr<FreeformParser> parser )
{
    // A null parser is allowed: parseCoachMessage then stores the freeform text without parsing
    // it.
    M_freeform_parser = std::move( parser );
}

void
AudioSensor::parsePlayerMessage( const char * msg, const GameTime & current )
{
    // (hear TIME DIRECTION SENDER NUMBER "TEXT")
    // The server gives no number for the opponents' voices.
    const char * p = read_hear_tag( msg );
    long time = 0;
    long unum = -1;
    double dir = 0.0;
    std::string_view sender;
    // The hear time is read only to check the format. The stored messages are stamped with current
    // instead.
    bool ok = ( p && read_int( &p, &time ) == IntegerRead::READ );
    if ( ok )
    {
        char * e = nullptr;
        // strtod skips leading white space itself. When e == p, no direction was read.
        dir = std::strtod( p, &e );
        ok = ( e != p );
        p = e;
    }
    if ( ok )
    {
        p = skip_space( p );
        // The sender is a word of up to 7 characters ending at a blank, e.g. "our" or "opp".
        sender = read_word( &p, 7, false );
        ok = ! sender.empty();
    }
    // The number is looked for only when everything before it was read.
    const IntegerRead number = ( ok ? read_int( &p, &unum ) : IntegerRead::MISSING );
    // For "(hear 10 -30 opp \"abc\")" the number is MISSING, which is accepted only for an "opp"
    // sender and gives unum -1. An "our" sender without a number is rejected.
    if ( ok && number == IntegerRead::MISSING )
    {
        ok = ( sender.compare( 0, 3, "opp" ) == 0 );
        unum = -1;
    }
    else if ( ok
              && ( number == IntegerRead::OUT_OF_RANGE || unum == -1 ) )
    {
        unum = 0;  // a number given as -1, or beyond an int, is no "no number"
    }
    if ( ! ok )
    {
        std::cerr << "***ERROR*** AudioSensor::parsePlayerMessage()"
                  << " heard unsupported message. [" << msg << "]" << std::endl;
        return;
    }

    // the number indexes teammates later on: refuse anything else here
    if ( unum != -1 && ( unum < 1 || 11 < unum ) )
    {
        std::cerr << "***ERROR*** AudioSensor::parsePlayerMessage."
                  << " illegal uniform number. [" << msg << "]" << std::endl;
        return;
    }

    p = skip_blanks( skip_space( p ) );
    const char * end = nullptr;
    // A quoted text ends at the last '"' in the rest of the message. An unquoted one ends at the
    // last ')', which closes the hear message.
    if ( *p == '"' )
    {
        ++p;
        end = std::strrchr( p, '"' );
    }
    else
    {
        end = std::strrchr( p, ')' );
    }
    if ( ! end )
    {
        std::cerr << "***ERROR*** AudioSensor::parsePlayerMessage."
                  << " Illegal message. [" << p << "]" << std::endl;
        return;
    }
    // An empty text is dropped without an error.
    if ( end == p )
    {
        return;
    }

    PlayerMessage message;
    message.unum = static_cast<int>( unum );
    message.dir = dir;
    // The text runs from p up to, but not including, end.
    message.str.assign( p, end );

    if ( sender.compare( 0, 3, "our" ) == 0 )
    {
        // The first message of a new cycle clears the earlier cycle's messages; messages of the
        // same cycle accumulate.
        if ( current != M_teammate_message_time )
        {
            debugLog.addText( Logger::SENSOR, "dova/player/audio_sensor (parsePlayerMessage) clear old data" );
            M_teammate_message_time = current;
            M_teammate_messages.clear();
        }
        M_teammate_messages.push_back( std::move( message ) );
        // back() is the stored copy, so the parsers see the same text that teammateMessages()
        // returns. A sender that is neither "our" nor "opp" is validated but stored nowhere.
        parseTeammateMessage( M_teammate_messages.back() );
    }
    else if ( sender.compare( 0, 3, "opp" ) == 0 )
    {
        if ( current != M_opponent_message_time )
        {
            M_opponent_message_time = current;
            M_opponent_messages.clear();
        }
        M_opponent_messages.push_back( std::move( message ) );
    }
}

void
AudioSensor::parseTeammateMessage( const PlayerMessage & message )
{
    if ( message.str.empty() )
    {
        return;
    }

    // One said text may hold several messages, each starting with its header.
    const char * const text = message.str.c_str();
    const char * p = text;
    while ( *p != '\0' )
    {
        // Each message inside the text starts with its header character, which selects its parser.
        const ParserMap::const_iterator it = M_parsers.find( *p );
        if ( it == M_parsers.end() )
        {
            debugLog.addText( Logger::SENSOR,
                              "dova/player/audio_sensor (parseTeammateMessage) unsupported message [%s] in [%s]",
                              p, text );
            break;
        }

        // The parser returns how many characters it consumed. A result below 1 ends the walk,
        // because p would otherwise not advance.
        const int n = it->second->parse( message.unum, message.dir, p, M_teammate_message_time );
        if ( n < 1 )
        {
            break;
        }
        // whatever a parser claims, never step past the end of the text
        p += std::min( static_cast<std::size_t>( n ), std::strlen( p ) );
    }
}

void
AudioSensor::parseCoachMessage( const char * msg, const GameTime & current )
{
    // (hear TIME SENDER (freeform "TEXT")), (hear TIME SENDER (TYPE ...)) or (hear TIME SENDER TEXT)
    const char * p = msg;
    // Skips three space-separated words: "(hear", the time and the sender. For "(hear 12
    // online_coach_left (freeform \"x\"))", p ends at "(freeform".
    for ( int i = 0; i < 3; ++i )
    {
        while ( *p != '\0' && *p != ' ' )
        {
            ++p;
        }
        p = skip_blanks( p );
    }

    // Plain text keeps everything after the sender, minus the closing ')' of the hear message:
    // "... sender hello)" stores "hello".
    if ( *p != '(' )
    {
        M_freeform_message_time = current;
        std::size_t len = std::strlen( p );
        if ( len > 0 && p[len - 1] == ')' )
        {
            --len;
        }
        M_freeform_message.assign( p, len );
    }
    else
    {
        const char * content = p;
        ++p;
        // The clang type is the word after '(', up to 31 characters.
        const std::string_view type = read_word( &p, 31, false );
        if ( type.empty() )
        {
            std::cerr << "***ERROR*** failed to parse clang message type. [" << content << std::endl;
            return;
        }
        // Only freeform clang is taken; any other type is reported and leaves the stored message
        // and its time unchanged.
        if ( type != "freeform" )
        {
            std::cerr << current << ": "
                      << "recv unsupported clang message. type = " << type << std::endl;
            return;
        }

        p = skip_space( p );
        M_freeform_message_time = current;
        if ( *p == '"' )
        {
            // The quoted text runs from after the first '"' to the last '"'.
            const char * end = std::strrchr( p + 1, '"' );
            if ( ! end )
            {
                // An unterminated quote still keeps the rest as the message, but the freeform
                // parser is not called.
                M_freeform_message.assign( p + 1 );
                std::cerr << "***ERROR*** AudioSensor::parseCoachMessage."
                          << " Illegal quated message. [" << p << "]" << std::endl;
                return;
            }
            M_freeform_message.assign( p + 1, end );
        }
        else
        {
            // Strip only the closing parentheses of the freeform and of the
            // hear message: the text itself may end with its own.
            std::size_t len = std::strlen( p );
            bool ok = true;
            // Each pass drops trailing white space and one ')'. For "abc) ) " the first pass
            // strips " " and ")", the second " " and ")", leaving "abc".
            for ( int i = 0; i < 2 && ok; ++i )
            {
                while ( len > 0 && is_space( p[len - 1] ) )
                {
                    --len;
                }
                ok = ( len > 0 && p[len - 1] == ')' );
                if ( ok )
                {
                    --len;
                }
            }
            while ( len > 0 && is_space( p[len - 1] ) )
            {
                --len;
            }
            // Fewer than two closing parentheses, or nothing left, keeps the raw text, and the
            // freeform parser is not called.
            if ( ! ok || len == 0 )
            {
                M_freeform_message.assign( p );
                std::cerr << "***ERROR*** AudioSensor::parseCoachMessage."
                          << " Illegal quated message. [" << p << "]" << std::endl;
                return;
            }
            M_freeform_message.assign( p, len );
        }
    }

    // Only a well-formed message reaches the freeform parser.
    if ( M_freeform_parser )
    {
        M_freeform_parser->parse( M_freeform_message.c_str() );
    }
}

void
AudioSensor::parseTrainerMessage( const char * msg, const GameTime & current )
{
    // (hear TIME SENDER "TEXT") or (hear TIME SENDER TEXT)
    const char * p = read_hear_tag( msg );
    long time = 0;
    // The tag, the time and a sender word ending at any white space must all be present. Otherwise
    // nothing is stored, and the time stays unchanged.
    if ( ! p || read_int( &p, &time ) != IntegerRead::READ || ( p = skip_space( p ), read_word( &p, 31, true ).empty() ) )
    {
        std::cerr << "***ERRORR*** failed to parse trainer message. [" << msg << "]" << std::endl;
        return;
    }

    p = skip_blanks( skip_space( p ) );
    // The time is stamped and the old text cleared before the text is checked, so a malformed text
    // still replaces the previous message.
    M_trainer_message_time = current;
    M_trainer_message.clear();

    const bool quoted = ( *p == '"' );
    if ( quoted )
    {
        ++p;
    }
    // A quoted text ends at the last '"'; an unquoted one ends at the last ')', which closes the
    // hear message.
    const char * end = std::strrchr( p, quoted ? '"' : ')' );
    if ( ! end )
    {
        // Without a terminator, the rest of the message is kept as the text.
        M_trainer_message.assign( p );
        std::cerr << "***ERROR*** CoachAudioSensor::parsePlayerMessage."
                  << " Illegal quated message. [" << p << "]" << std::endl;
        return;
    }
    M_trainer_message.assign( p, end );
}

}  // namespace dova
