// ParserV2: reads binary game logs of version 2
#include <dova/rcg/parser_v2.h>

#include <dova/rcg/handler.h>
#include <dova/rcg/util.h>

#include <iostream>
#include <string>

namespace dova {
namespace rcg {

namespace {
const int s_key = 2;

bool
reportCut( const char * source,
           const int line,
           const unsigned int mode )
{
    std::cerr << source << ':' << line << " the log ends inside a record of mode " << mode << std::endl;
    return false;
}

rcss::RegistrationHolder s_reg( new rcss::AutoReger< Parser::Creators >( Parser::creators(), &ParserV2::create,
                                                                         s_key ) );
}  // namespace

Parser::Ptr
ParserV2::create()
{
    return Parser::Ptr( new ParserV2() );
}

bool
ParserV2::parse( std::istream & is,
                 Handler & handler )
{
    // Rewinds so the four header bytes that create() consumed are read again and checked here.
    is.seekg( 0 );
    if ( ! is.good() )
    {
        return false;
    }

    char header[4];
    is.read( header, 4 );
    // Only the fourth byte is checked, and it must be the binary value 2, not the character '2'.
    if ( is.gcount() != 4 || header[3] != 2 )
    {
        return false;
    }

    if ( ! handler.setLogVersion( 2 ) )
    {
        return false;
    }

    while ( true )
    {
        // parseRecord returns true when the data runs out while it reads a mode, so the clean end
        // is recognised here on the next turn of the loop.
        if ( ! is.good() )
        {
            return is.eof() ? handler.onEndOfLog() : false;
        }
        if ( ! parseRecord( is, handler ) )
        {
            return false;
        }
    }
}

bool
ParserV2::parseRecord( std::istream & is,
                       Handler & handler )
{
    std::int16_t mode_net = 0;
    is.read( reinterpret_cast< char * >( &mode_net ), 2 );
    if ( ! is.good() )
    {
        // Running out while reading the mode, even after one byte, counts as a clean end rather
        // than a cut record; any other failure returns false.
        return is.eof();
    }

    const std::uint16_t mode = static_cast< std::uint16_t >( netShortToInt( mode_net ) );
    switch ( mode )
    {
    // A zero mode is consumed as a two-byte record with no body.
    case 0:
        return true;
    case 1:
    {
        ShowRecordV1 rec;
        is.read( reinterpret_cast< char * >( rec.data() ), ShowRecordV1::SIZE );
        if ( static_cast< std::size_t >( is.gcount() ) != ShowRecordV1::SIZE )
        {
            return reportCut( "dova/rcg/parser_v2", __LINE__, mode );
        }
        return handler.onShowRecordV1( rec );
    }
    case 2:
        return parseMessageRecord( is, handler );
    case 3:
    {
        // The draw record is read in full, so the next mode is read from the right place, but no
        // handler callback receives it.
        DrawRecord rec;
        is.read( reinterpret_cast< char * >( rec.data() ), DrawRecord::SIZE );
        if ( static_cast< std::size_t >( is.gcount() ) != DrawRecord::SIZE )
        {
            return reportCut( "dova/rcg/parser_v2", __LINE__, mode );
        }
        return true;
    }
    default:
        // Any other mode stops parsing, because the length of an unknown body is not known.
        std::cerr << "dova/rcg/parser_v2" << ':' << __LINE__ << " Unknown mode" << mode << std::endl;
        return false;
    }
}

bool
parseMessageRecord( std::istream & is,
                    Handler & handler )
{
    // The board is kept in network order, as onMessageRecord expects.
    std::int16_t board = 0;
    is.read( reinterpret_cast< char * >( &board ), 2 );
    if ( is.gcount() != 2 )
    {
        return reportCut( "dova/rcg/parser_v2", __LINE__, 2 );
    }

    std::int16_t len_net = 0;
    is.read( reinterpret_cast< char * >( &len_net ), 2 );
    if ( is.gcount() != 2 )
    {
        return reportCut( "dova/rcg/parser_v2", __LINE__, 2 );
    }

    // no text, or a negative size: a damaged record
    const int n = netShortToInt( len_net );
    // The length is a signed 16-bit value, so the longest text accepted is 32767 bytes.
    if ( n <= 0 )
    {
        std::cerr << "dova/rcg/parser_v2" << ':' << __LINE__ << " Illegal message length " << n << std::endl;
        return false;
    }

    std::string buf( static_cast< std::size_t >( n ), '\0' );
    is.read( &buf[0], n );
    if ( is.gcount() != n )
    {
        return reportCut( "dova/rcg/parser_v2", __LINE__, 2 );
    }

    // the text ends at its first NUL, or with the record
    const std::string::size_type nul = buf.find( '\0' );
    if ( nul != std::string::npos )
    {
        // For example, a length of 5 with the bytes h, i and three NULs hands "hi" to the handler.
        buf.resize( nul );
    }

    return handler.onMessageRecord( board, buf );
}

}  // namespace rcg
}  // namespace dova
