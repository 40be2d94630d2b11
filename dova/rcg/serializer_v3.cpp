// SerializerV3: writes binary game logs of version 3
#include <dova/rcg/serializer_v3.h>

#include <dova/rcg/util.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <map>
#include <vector>

namespace dova {
namespace rcg {

namespace {
// Version number under which create is entered in Serializer::creators().
const int s_version = 3;
// Adds create to the creators table under version 3 when this object is initialised.
rcss::RegistrationHolder s_reg( new rcss::AutoReger< Serializer::Creators >( Serializer::creators(),
                                                                             &SerializerV3::create, s_version ) );

// Prefix put in front of each error message printed below.
const char * const SOURCE = "dova/rcg/serializer_v3";

// Maps a parameter name to its raw value text. A quoted value keeps both of its quotes.
typedef std::map< std::string, std::string > ParamValues;

// name -> value text; the first occurrence of a name wins
bool
parseParamMessage( const std::string & msg,
                   ParamValues & values )
{
    // Skips leading blanks, expects '(', then reads the message name. For "(server_param
    // (goal_width 14.02))" the name is server_param. Scanning then resumes at the first pair.
    std::string::size_type pos = 0;
    while ( pos < msg.size() && std::isspace( static_cast< unsigned char >( msg[pos] ) ) )
    {
        ++pos;
    }
    if ( pos >= msg.size() || msg[pos] != '(' )
    {
        std::cerr << SOURCE << ':' << __LINE__ << ":error: failed to parse the message name." << std::endl;
        return false;
    }
    ++pos;
    while ( pos < msg.size() && std::isspace( static_cast< unsigned char >( msg[pos] ) ) )
    {
        ++pos;
    }
    const std::string::size_type name_begin = pos;
    // The name is capped at 31 characters. Past that, pos stays inside the name and the pair loop
    // simply searches onward for the next '('.
    while ( pos < msg.size() && pos - name_begin < 31 && ! std::isspace( static_cast< unsigned char >( msg[pos] ) ) )
    {
        ++pos;
    }
    // Text such as "( " with no name fails here.
    if ( pos == name_begin )
    {
        std::cerr << SOURCE << ':' << __LINE__ << ":error: failed to parse the message name." << std::endl;
        return false;
    }
    while ( pos < msg.size() && std::isspace( static_cast< unsigned char >( msg[pos] ) ) )
    {
        ++pos;
    }

    // Each pass reads one pair: the next '(', a name up to the first space, and a value up to ')'
    // or an opening quote.
    while ( true )
    {
        const std::string::size_type open = msg.find( '(', pos );
        if ( open == std::string::npos )
        {
            // Running out of '(' is the only way to succeed, so trailing text such as the closing
            // "))" is accepted unchecked.
            return true;
        }

        // Only a space character separates name from value; a tab or newline is not looked for.
        const std::string::size_type blank = msg.find( ' ', open + 1 );
        if ( blank == std::string::npos )
        {
            std::cerr << SOURCE << ':' << __LINE__ << ": error: failed to find parameter name." << std::endl;
            return false;
        }
        const std::string name = msg.substr( open + 1, blank - open - 1 );

        // Whichever of ')' or '"' comes first after the space decides the case. A quote means the
        // value may itself contain ')'.
        const std::string::size_type stop = msg.find_first_of( ")\"", blank );
        if ( stop == std::string::npos )
        {
            std::cerr << SOURCE << ':' << __LINE__ << ": error: failed to parse parameter value for [" << name
                      << "] " << std::endl;
            return false;
        }

        std::string value;
        if ( msg[stop] == '"' )
        {
            const std::string::size_type close = msg.find( '"', stop + 1 );
            if ( close == std::string::npos )
            {
                std::cerr << SOURCE << ':' << __LINE__ << ": error: failed to parse the quated value for [" << name
                          << "] " << std::endl;
                return false;
            }
            // For (x "a)b") the value is "a)b" including its quotes, and scanning resumes after
            // the closing quote.
            value = msg.substr( stop, close - stop + 1 );
            pos = close + 1;
        }
        else
        {
            // For (goal_width 14.02) the value is 14.02. pos is left on ')', which the next find
            // for '(' passes over.
            value = msg.substr( blank + 1, stop - blank - 1 );
            pos = stop;
        }

        values.insert( ParamValues::value_type( name, value ) );
    }
}

// whole-text conversions: the text must be the number and nothing more
bool
toDouble( const std::string & text,
          double & out )
{
    // An empty text, as for a missing parameter, fails. Leading whitespace is rejected explicitly
    // because strtod would otherwise skip it.
    if ( text.empty() || std::isspace( static_cast< unsigned char >( text[0] ) ) )
    {
        return false;
    }
    char * end = nullptr;
    // errno is cleared so that ERANGE can only come from this strtod call.
    errno = 0;
    const double v = std::strtod( text.c_str(), &end );
    // For "14.02x", end stops before the x and the call fails. For "1e999", strtod sets ERANGE and
    // the call fails too.
    if ( end != text.c_str() + text.size() || errno == ERANGE )
    {
        return false;
    }
    out = v;
    return true;
}

bool
toInt( const std::string & text,
       long & out,
       const long min,
       const long max )
{
    if ( text.empty() || std::isspace( static_cast< unsigned char >( text[0] ) ) )
    {
        return false;
    }
    char * end = nullptr;
    errno = 0;
    const long v = std::strtol( text.c_str(), &end, 10 );
    if ( end != text.c_str() + text.size() || errno == ERANGE || v < min || v > max )
    {
        return false;
    }
    out = v;
    return true;
}

bool
parseSwitch( const std::string & text )
{
    // Only the exact texts true, on and 1 yield true. Anything else, including TRUE or a missing
    // parameter, yields false, so a BOOL field never fails to convert.
    return text == "true" || text == "on" || text == "1";
}

template < typename R >
bool
convert( const std::string & msg,
         const char * kind,
         const std::vector< ParamField > & fields,
         R & rec )
{
    // Resets rec to R() so that nothing from earlier use survives. Fields after a failed one keep
    // that default.
    rec = R();
    ParamValues values;
    if ( ! parseParamMessage( msg, values ) )
    {
        return false;
    }

    // Walks the field table in order and stores each value into rec at f.offset in network byte
    // order. Real and INT32 fields take 32 bits; INT and BOOL fields take 16 bits.
    for ( std::size_t i = 0; i < fields.size(); ++i )
    {
        const ParamField & f = fields[i];
        // An unnamed field is not read from the message. It always gets the table's fixed_value,
        // as a 32-bit real or a 16-bit integer.
        if ( ! f.name )
        {
            if ( f.kind == FieldKind::REAL )
            {
                rec.setRaw32( f.offset, doubleToNetLong( f.fixed_value ) );
            }
            else
            {
                rec.setRaw16( f.offset, intToNetShort( static_cast< int >( f.fixed_value ) ) );
            }
            continue;
        }

        const ParamValues::const_iterator it = values.find( f.name );
        // A parameter missing from the message becomes empty text. That fails every numeric kind,
        // so one absent numeric parameter stops the whole conversion.
        const std::string value = ( it == values.end() ? std::string() : it->second );
        bool ok = true;
        switch ( f.kind )
        {
        case FieldKind::REAL:
        {
            double v = 0.0;
            ok = toDouble( value, v );
            if ( ok )
            {
                rec.setRaw32( f.offset, doubleToNetLong( v ) );
            }
            break;
        }
        case FieldKind::INT:
        {
            long v = 0;
            ok = toInt( value, v, INT_MIN, INT_MAX );
            if ( ok )
            {
                rec.setRaw16( f.offset, intToNetShort( static_cast< int >( v ) ) );
            }
            break;
        }
        case FieldKind::INT32:
        {
            long v = 0;
            ok = toInt( value, v, INT_MIN, INT_MAX );
            if ( ok )
            {
                rec.setRaw32( f.offset, intToNetInt32( static_cast< std::int32_t >( v ) ) );
            }
            break;
        }
        case FieldKind::BOOL:
            // BOOL never sets ok to false; an unrecognised text is stored as 0.
            rec.setRaw16( f.offset, intToNetShort( parseSwitch( value ) ? 1 : 0 ) );
            break;
        }

        if ( ! ok )
        {
            // Reports the bad text, the field name, the message kind, the field index and the
            // whole message, then stops at this first bad field.
            std::cerr << "bad numeric conversion: \"" << value << "\" is no valid value of " << f.name << '\n'
                      << SOURCE << ':' << __LINE__ << ':' << " failed to convert " << kind << " message " << '\n'
                      << " parameter index = " << i << '\n'
                      << msg << std::endl;
            return false;
        }
    }
    return true;
}

bool
startsWith( const std::string & text,
            const char * prefix )
{
    // compare clamps its length, so a text shorter than the prefix compares unequal and returns
    // false.
    return text.compare( 0, std::char_traits< char >::length( prefix ), prefix ) == 0;
}

}  // namespace

Serializer::Ptr
SerializerV3::create()
{
    return Serializer::Ptr( new SerializerV3() );
}

bool
SerializerV3::convertServerParam( const std::string & msg,
                                  ServerParamRecord & rec )
{
    // Fills rec from server_param text using the server field table, with the rules of convert.
    return convert( msg, "server_param", serverParamFields(), rec );
}

bool
SerializerV3::convertPlayerParam( const std::string & msg,
                                  PlayerParamRecord & rec )
{
    return convert( msg, "player_param", playerParamFields(), rec );
}

bool
SerializerV3::convertPlayerType( const std::string & msg,
                                 PlayerTypeRecord & rec )
{
    return convert( msg, "player_type", playerTypeFields(), rec );
}

std::ostream &
SerializerV3::serializeHeader( std::ostream & os )
{
    // The output starts with a binary header tagged with version 3.
    return writeBinaryHeader( os, 3 );
}

std::ostream &
SerializerV3::serializeParamMessage( std::ostream & os,
                                     const std::string & msg )
{
    // a record that does not convert whole has been reported; it is written
    // anyway, zero from the failure on, so that the records after it follow
    if ( startsWith( msg, "(server_param " ) )
    {
        ServerParamRecord rec;
        convertServerParam( msg, rec );
        return writeServerParamRecord( os, rec );
    }
    if ( startsWith( msg, "(player_param " ) )
    {
        PlayerParamRecord rec;
        convertPlayerParam( msg, rec );
        return writePlayerParamRecord( os, rec );
    }
    if ( startsWith( msg, "(player_type " ) )
    {
        PlayerTypeRecord rec;
        convertPlayerType( msg, rec );
        return writePlayerTypeRecord( os, rec );
    }
    return os;
}

std::ostream &
SerializerV3::serializeServerParam( std::ostream & os,
                                    const ServerParamRecord & rec )
{
    // Parameter records that are already binary are written unchanged.
    return writeServerParamRecord( os, rec );
}

std::ostream &
SerializerV3::serializePlayerParam( std::ostream & os,
                                    const PlayerParamRecord & rec )
{
    return writePlayerParamRecord( os, rec );
}

std::ostream &
SerializerV3::serializePlayerType( std::ostream & os,
                                   const PlayerTypeRecord & rec )
{
    return writePlayerTypeRecord( os, rec );
}

std::ostream &
SerializerV3::serializeDisplay( std::ostream & os,
                                const DisplayRecord & rec )
{
    // Unwraps a version-1 display record by its network-order mode. Unknown modes are dropped.
    switch ( netShortToInt( rec.mode() ) )
    {
    case 1:
        return serializeShowV1( os, rec.body< ShowRecordV1 >() );
    case 2:
        return serializeMessageRecord( os, rec.body< MessageRecord >() );
    case 3:
        return serializeDraw( os, rec.body< DrawRecord >() );
    default:
        return os;
    }
}

std::ostream &
SerializerV3::serializeShowV1( std::ostream & os,
                               const ShowRecordV1 & rec )
{
    // Version-1 shows are widened to the full show form before writing.
    FullShowRecord full;
    toFullShowRecord( rec, full );
    return writeFullShow( os, full );
}

std::ostream &
SerializerV3::serializeFullShow( std::ostream & os,
                                 const FullShowRecord & rec )
{
    return writeFullShow( os, rec );
}

std::ostream &
SerializerV3::serializeShortShow( std::ostream & os,
                                  const ShortShowRecord & rec )
{
    // A short show carries no play mode or teams. Those reach the file only through
    // serializePlayMode and the team calls.
    return writeShortShowRecord( os, rec );
}

std::ostream &
SerializerV3::serializeMessageRecord( std::ostream & os,
                                      const MessageRecord & rec )
{
    return writeMessageRecord( os, rec );
}

std::ostream &
SerializerV3::serializeMessage( std::ostream & os,
                                const int board,
                                const std::string & text )
{
    return writeMessageRecord( os, makeMessageRecord( board, text ) );
}

std::ostream &
SerializerV3::serializeDraw( std::ostream & os,
                             const DrawRecord & rec )
{
    return writeDrawRecord( os, rec );
}

std::ostream &
SerializerV3::serializePlayMode( std::ostream & os,
                                 const char playmode )
{
    M_playmode = playmode;
    // Unlike versions 1 and 2, a play-mode record is written as well as cached.
    return writePlayModeRecord( os, playmode );
}

std::ostream &
SerializerV3::serializeTeamRecords( std::ostream & os,
                                    const TeamRecord & left,
                                    const TeamRecord & right )
{
    toTeamData( left, M_teams[0] );
    toTeamData( right, M_teams[1] );
    // The records given are written unchanged, and the cache is updated for serializeDisplayData's
    // change checks.
    return writeTeamRecords( os, left, right );
}

std::ostream &
SerializerV3::serializeTeams( std::ostream & os,
                              const TeamData & left,
                              const TeamData & right )
{
    M_teams[0] = left;
    M_teams[1] = right;
    TeamRecord l;
    TeamRecord r;
    // TeamData is converted to the binary team record for writing.
    toTeamRecord( left, l );
    toTeamRecord( right, r );
    return writeTeamRecords( os, l, r );
}

std::ostream &
SerializerV3::serializeShow( std::ostream & os,
                             const ShowData & show )
{
    ShortShowRecord rec;
    // Written in the short form. Play mode and teams are handled separately by
    // serializeDisplayData.
    toShortShowRecord( show, rec );
    return writeShortShowRecord( os, rec );
}

std::ostream &
SerializerV3::serializeDisplayData( std::ostream & os,
                                    const DisplayData & disp )
{
    // Writes play mode and teams only when they differ from the cache. Each of those calls also
    // updates the cache, so a run of frames with unchanged mode and teams yields one play-mode
    // record, one team record, and after that only short shows.
    if ( disp.playmode != M_playmode )
    {
        serializePlayMode( os, disp.playmode );
    }
    if ( disp.team[0] != M_teams[0] || disp.team[1] != M_teams[1] )
    {
        serializeTeams( os, disp.team[0], disp.team[1] );
    }
    return serializeShow( os, disp.show );
}

}  // namespace rcg
}  // namespace dova
