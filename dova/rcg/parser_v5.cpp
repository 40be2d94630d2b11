// ParserV5: reads text game logs of version 5
#include <dova/rcg/parser_v5.h>

namespace dova {
namespace rcg {

namespace {
const int s_key = '5';
// Registration runs during static initialisation and adds create to Parser::creators() under
// s_key, which is the character '5' taken as an int, not the number 5.
rcss::RegistrationHolder s_reg( new rcss::AutoReger< Parser::Creators >( Parser::creators(), &ParserV5::create,
                                                                         s_key ) );
}  // namespace

Parser::Ptr
ParserV5::create()
{
    return Parser::Ptr( new ParserV5() );
}

bool
ParserV5::parse( std::istream & is,
                 Handler & handler )
{
    // The version 5 header tag and number go to the log loop shared with ParserV4.
    return parseLog( is, handler, "ULG5", 5 );
}

bool
ParserV5::parseShowLine( const int n,
                         const std::string & line,
                         Handler & handler )
{
    // Version 5 show lines carry four values in each stamina group, the extra one being the
    // capacity.
    return parseShowLineWith( n, line, handler, 4 );
}

}  // namespace rcg
}  // namespace dova
