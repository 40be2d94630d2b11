// ParserV3: reads binary game logs of version 3
#include <dova/rcg/parser_v3.h>

#include <dova/rcg/handler.h>
#include <dova/rcg/parser_v2.h>
#include <dova/rcg/util.h>

#include <iostream>

namespace dova {
namespace rcg {

namespace {
const int s_key = 3;
rcss::RegistrationHolder s_reg( new rcss::AutoReger< Parser::Creators >( Parser::creators(), &ParserV3::create,
                                                                         s_key ) );

template < typename R >
bool
readRecord( std::istream & is,
            R & rec )
{
    // Reads exactly R::SIZE raw bytes into the record's storage; a short read is reported with
    // that size and fails the parse.
    is.read( reinterpret_cast< char * >( rec.data() ), R::SIZE );
    if ( static_cast< std::size_t >( is.gcount() ) != R::SIZE )
    {
        std::cerr << "dova/rcg/parser_v3" << ':' << __LINE__ << " the log ends inside a record of "
                  << R::SIZE << " bytes" << std::endl;
        return false;
    }
    return true;
}

}  // namespace

Parser::Ptr
ParserV3::create()
{
    return Parser::Ptr( new ParserV3() );
}

bool
ParserV3::parse( std::istream & is,
                 Handler & handler )
{
    // Rewinds so the four header bytes that create() consumed are read again and checked.
    is.seekg( 0 );
    if ( ! is.good() )
    {
        return false;
    }

    char header[4];
    is.read( header, 4 );
    // The fourth header byte must be the binary value 3.
    if ( is.gcount() != 4 || header[3] != 3 )
    {
        return false;
    }

    if ( ! handler.setLogVersion( 3 ) )
    {
        return false;
    }

    while ( true )
    {
        if ( ! is.good() )
        {
            // A clean end is seen here after parseRecord found no further mode; the handler's
            // onEndOfLog then decides the result.
            return is.eof() ? handler.onEndOfLog() : false;
        }
        if ( ! parseRecord( is, handler ) )
        {
            return false;
        }
    }
}

bool
ParserV3::parseRecord( std::istream & is,
                       Handler & handler )
{
    std::int16_t mode_net = 0;
    is.read( reinterpret_cast< char * >( &mode_net ), 2 );
    if ( ! is.good() )
    {
        // Running out of data while reading a mode is taken as the end of the log, so the caller's
        // loop then calls onEndOfLog.
        return is.eof();
    }

    const std::uint16_t mode = static_cast< std::uint16_t >( netShortToInt( mode_net ) );
    switch ( mode )
    {
    case 0:
        // A zero mode carries no body and is skipped.
        return true;
    case 1:
        // In this version mode 1 carries the short show layout, whereas in version 2 it carries a
        // ShowRecordV1.
        return parseShowRecord( is, handler );
    case 2:
        return parseMessageRecord( is, handler );
    case 5:
        return parsePlayModeRecord( is, handler );
    case 6:
        return parseTeamRecord( is, handler );
    case 7:
        return parsePlayerTypeRecord( is, handler );
    case 8:
        return parseServerParamRecord( is, handler );
    case 9:
        return parsePlayerParamRecord( is, handler );
    // Modes not listed here, 3 and 4 among them, stop the parse.
    default:
        std::cerr << "dova/rcg/parser_v3" << ':' << __LINE__ << " Unknown mode" << mode << std::endl;
        return false;
    }
}

bool
ParserV3::parseShowRecord( std::istream & is,
                           Handler & handler )
{
    ShortShowRecord rec;
    // Because of the && short-circuit, the handler sees the record only when it was read in full.
    return readRecord( is, rec ) && handler.onShortShowRecord( rec );
}

bool
ParserV3::parsePlayModeRecord( std::istream & is,
                               Handler & handler )
{
    char pm = 0;
    // The body of a play-mode record is a single byte.
    is.read( &pm, 1 );
    if ( is.gcount() != 1 )
    {
        std::cerr << "dova/rcg/parser_v3" << ':' << __LINE__ << " the log ends inside a play-mode record"
                  << std::endl;
        return false;
    }
    return handler.onPlayModeRecord( static_cast< char >( static_cast< signed char >( pm ) ) );
}

bool
ParserV3::parseTeamRecord( std::istream & is,
                           Handler & handler )
{
    TeamRecord left;
    TeamRecord right;
    // The two team records lie back to back, left first; the handler is called only once both are
    // complete.
    return readRecord( is, left ) && readRecord( is, right ) && handler.onTeamRecords( left, right );
}

bool
ParserV3::parsePlayerTypeRecord( std::istream & is,
                                 Handler & handler )
{
    PlayerTypeRecord rec;
    // Each parameter record follows the same pattern: read the fixed size, then hand the record
    // over unchanged in its stored byte order.
    return readRecord( is, rec ) && handler.onPlayerTypeRecord( rec );
}

bool
ParserV3::parseServerParamRecord( std::istream & is,
                                  Handler & handler )
{
    ServerParamRecord rec;
    return readRecord( is, rec ) && handler.onServerParamRecord( rec );
}

bool
ParserV3::parsePlayerParamRecord( std::istream & is,
                                  Handler & handler )
{
    PlayerParamRecord rec;
    return readRecord( is, rec ) && handler.onPlayerParamRecord( rec );
}

}  // namespace rcg
}  // namespace dova
