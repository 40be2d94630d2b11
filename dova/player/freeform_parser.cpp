// FreeformParser: reads the coach's freeform messages into the world model
#include <dova/player/freeform_parser.h>

#include <dova/common/logger.h>
#include <dova/common/player_param.h>
#include <dova/common/text_scan.h>
#include <dova/player/world_model.h>

#include <cstring>
#include <iostream>

namespace dova {

namespace {

// Sends the same complaint to stderr and, under Logger::SENSOR, to the debug log, where log_what
// is the format that takes rest.
void
report( const char * what,
        const char * log_what,
        const char * rest )
{
    std::cerr << "***ERROR*** FreeformParser::parse()"
              << what << rest << "]" << std::endl;
    debugLog.addText( Logger::SENSOR, log_what, rest );
}

}  // namespace

FreeformParser::FreeformParser( WorldModel & world )
    : M_world( world )
{
}

// Returns how many characters of a player_types message were used. On a bad pair it returns the
// count up to that pair, and the pairs before it stay stored in the world model.
int
FreeformParser::parse( const char * msg )
{
    static const char PREFIX[] = "(player_types ";
    // 14 is the length of PREFIX without its NUL, trailing blank included.
    static const int PREFIX_LEN = 14;

    if ( ! msg )
    {
        return 0;
    }

    if ( std::strncmp( msg, PREFIX, PREFIX_LEN ) != 0 )
    {
        // Any other text goes to parseMark, but parse still returns 0 whatever parseMark returns.
        parseMark( msg );
        return 0;
    }

    const char * p = msg + PREFIX_LEN;
    int count = PREFIX_LEN;

    if ( *p == '\0' ) return count;
    if ( *p == ')' ) return count + 1;

    while ( true )
    {
        int unum = 0, type = 0;
        int n_read = 0;
        if ( scan_text( p, " ( %d %d ) %n", &unum, &type, &n_read ) != 2
             || n_read == 0 )
        {
            report( " Illegal message [",
                    "dova/player/freeform_parser (parse) Illegal message [%s]", p );
            return count;
        }

        // Uniform numbers outside 1 to 11 stop the whole message, not just this pair.
        if ( unum < 1 || 11 < unum )
        {
            report( " Illegal uniform number [",
                    "dova/player/freeform_parser (parse) Illegal uniform number [%s]", p );
            return count;
        }

        // A type of -1 is accepted. The upper bound is the number of player types in PlayerParam.
        if ( type < -1
             || PlayerParam::instance().playerTypes() <= type )
        {
            report( " Illegal player type [",
                    "dova/player/freeform_parser (parse) Illegal player type [%s]", p );
            return count;
        }

        M_world.setOpponentPlayerType( unum, type );
        p += n_read;
        count += n_read;

        if ( *p == '\0' ) return count;
        if ( *p == ')' ) return count + 1;
    }
}

// Expects "(mark (N) table", with N above zero. It stores N, hands the text after "(N)" to
// parseMarkTable, and returns 6, the prefix length, rather than the number of characters used.
int
FreeformParser::parseMark( const char * msg )
{
    if ( std::strncmp( msg, "(mark ", 6 ) != 0 )
    {
        std::cout << "the message isn't mark,please check it !" << std::endl;
        return 0;
    }

    const char * rest = msg + 6;
    int way = 0;
    int n_read = 0;
    if ( scan_text( rest, " (%d) %n", &way, &n_read ) < 1 )
    {
        report( " Illegal ways message [",
                "dova/player/freeform_parser (parse) Illegal message [%s]", rest );
        return 0;
    }

    if ( way <= 0 )
    {
        report( " Illegal ways unform message [",
                "dova/player/freeform_parser (parse) Illegal message [%s]", rest );
        return 0;
    }

    M_world.markWay = way;
    M_world.parseMarkTable( rest + n_read );
    return 6;
}

}  // namespace dova
