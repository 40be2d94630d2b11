// Parser: the base of the game-log parsers, and the choice of one by version
#include <dova/rcg/parser.h>

#include <dova/rcg/parser_v1.h>
#include <dova/rcg/parser_v2.h>
#include <dova/rcg/parser_v3.h>
#include <dova/rcg/parser_v4.h>
#include <dova/rcg/parser_v5.h>

#include <iostream>
#include <istream>

namespace dova {
namespace rcg {

Parser::Creators &
Parser::creators()
{
    static Creators s_creators;
    return s_creators;
}

Parser::Ptr
Parser::create( std::istream & is )
{
    char header[4];
    if ( ! is.read( header, 4 ) || is.gcount() != 4 )
    {
        return Ptr();
    }

    int key = 1;
    if ( header[0] == 'U' && header[1] == 'L' && header[2] == 'G' )
    {
        key = static_cast< signed char >( header[3] );
    }

    Creator creator = nullptr;
    if ( creators().newestCreator( key, creator ) )
    {
        return creator();
    }

    switch ( key )
    {
    case 1:
        return Ptr( new ParserV1() );
    case 2:
        return Ptr( new ParserV2() );
    case 3:
        return Ptr( new ParserV3() );
    case '4':
        return Ptr( new ParserV4() );
    case '5':
        return Ptr( new ParserV5() );
    default:
        break;
    }

    // the caller gets an empty pointer; say why, naming the version
    if ( key != 1 )
    {
        std::cerr << "dova/rcg/parser: unsupported game log version ";
        if ( '0' <= key && key <= '9' )
        {
            std::cerr << static_cast< char >( key );
        }
        else
        {
            std::cerr << key;
        }
        std::cerr << std::endl;
    }
    return Ptr();
}

}  // namespace rcg
}  // namespace dova
