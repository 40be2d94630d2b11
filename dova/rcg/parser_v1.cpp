// ParserV1: reads binary game logs of version 1
#include <dova/rcg/parser_v1.h>

#include <dova/rcg/handler.h>

#include <istream>

namespace dova {
namespace rcg {

namespace {
const int s_key = 1;
rcss::RegistrationHolder s_reg( new rcss::AutoReger< Parser::Creators >( Parser::creators(), &ParserV1::create,
                                                                         s_key ) );
}  // namespace

Parser::Ptr
ParserV1::create()
{
    return Parser::Ptr( new ParserV1() );
}

bool
ParserV1::parse( std::istream & is,
                 Handler & handler )
{
    // Rewinds past the four bytes create() consumed; a version-1 log has no header, so its first
    // record starts at byte 0. A failed seek leaves the stream not good, and the parse fails.
    is.seekg( 0 );
    if ( ! is.good() )
    {
        return false;
    }

    if ( ! handler.setLogVersion( 1 ) )
    {
        return false;
    }

    DisplayRecord rec;
    while ( true )
    {
        if ( ! is.good() )
        {
            // Reaching here with eof set is a clean end; any other bad state is a read error and
            // fails without calling onEndOfLog.
            return is.eof() ? handler.onEndOfLog() : false;
        }

        is.read( reinterpret_cast< char * >( rec.data() ), DisplayRecord::SIZE );
        if ( static_cast< std::size_t >( is.gcount() ) != DisplayRecord::SIZE )
        {
            // a partial record at the end is dropped
            return is.eof() ? handler.onEndOfLog() : false;
        }

        // A false from the handler stops parsing at once, and onEndOfLog is not called.
        if ( ! handler.onDisplayRecord( rec ) )
        {
            return false;
        }
    }
}

}  // namespace rcg
}  // namespace dova
