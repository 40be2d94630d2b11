// Holder: the interface of an application that keeps a whole game in memory
#include <dova/rcg/holder.h>

#include <dova/rcg/parser_v4.h>
#include <dova/rcg/parser_v5.h>
#include <dova/rcg/reader.h>
#include <dova/rcg/util.h>

#include <algorithm>
#include <iostream>

namespace dova {
namespace rcg {

namespace {

// the text of a message body: up to its first NUL, at most 2048 bytes
template < typename R >
std::string
bodyText( const R & rec,
          const std::size_t offset )
{
    // The offset plus TEXT_SIZE bytes must lie inside the record, because find scans that whole
    // span when no NUL appears in it.
    const unsigned char * begin = rec.data() + offset;
    const unsigned char * end = std::find( begin, begin + MessageRecord::TEXT_SIZE, '\0' );
    return std::string( begin, end );
}

bool
reportUnsupported( const int line,
                   const std::int16_t mode )
{
    // The mode is turned to host order and printed unsigned, so a stored value that reads as -1
    // shows as 65535; the false return stops the caller.
    std::cerr << "dova/rcg/holder" << ':' << line << " detect unsupported mode ["
              << static_cast< std::uint16_t >( netShortToInt( mode ) ) << "]" << std::endl;
    return false;
}

}  // namespace

bool
Holder::storeDisplayRecord( const DisplayRecord & rec )
{
    // The version is set before the mode is examined, so it changes even when the mode is refused.
    M_log_version = 2;
    switch ( netShortToInt( rec.mode() ) )
    {
    case 1:
        return storeShowRecordV1( rec.body< ShowRecordV1 >() );
    case 2:
        // The board goes on as the raw stored 16 bits, matching storeMessage's network-order
        // contract; the text starts at byte 4, after the mode and the board.
        return storeMessage( rec.raw16( 2 ), bodyText( rec, 4 ) );
    case 3:
        return storeDrawRecord( rec.body< DrawRecord >() );
    default:
        return reportUnsupported( __LINE__, rec.mode() );
    }
}

bool
Holder::storeDisplayRecord2( const DisplayRecord2 & rec )
{
    M_log_version = 3;
    switch ( netShortToInt( rec.mode() ) )
    {
    case 1:
        return storeFullShowRecord( rec.body< FullShowRecord >() );
    case 2:
        // In this record layout the board is read at byte 4 and the text at byte 6.
        return storeMessage( rec.raw16( 4 ), bodyText( rec, 6 ) );
    case 7:
        return storePlayerTypeRecord( rec.body< PlayerTypeRecord >() );
    case 8:
        return storeServerParamRecord( rec.body< ServerParamRecord >() );
    case 9:
        return storePlayerParamRecord( rec.body< PlayerParamRecord >() );
    default:
        return reportUnsupported( __LINE__, rec.mode() );
    }
}

bool
Holder::parseTextLineV4( const std::string & line )
{
    M_log_version = 4;
    // Each call builds a fresh Reader bound to this holder and a fresh parser, so no parser state
    // carries from one line to the next; any error message the parser prints shows line number 0.
    Reader reader( *this );
    ParserV4 parser;
    return parser.parseLine( 0, line, reader );
}

bool
Holder::parseTextLineV5( const std::string & line )
{
    M_log_version = 5;
    Reader reader( *this );
    ParserV5 parser;
    return parser.parseLine( 0, line, reader );
}

}  // namespace rcg
}  // namespace dova
