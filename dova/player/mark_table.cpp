// MarkTable: the coach's marking assignments
#include <dova/player/mark_table.h>

#include <dova/common/logger.h>
#include <dova/common/text_scan.h>
#include <dova/player/world_model.h>

#include <cstring>
#include <iostream>

namespace dova {

MarkTable::MarkTable( const WorldModel & world )
    : M_world( world )
{
}

void
MarkTable::clear()
{
    for ( Entry & e : M_entries )
    {
        e.clear();
    }
}

bool
MarkTable::parse( const char * text )
{
    // The table is emptied before parsing, so on failure the triples read before the bad one stay
    // set and the rest stay 0.
    clear();

    if ( ! text )
    {
        return true;
    }

    const char * p = text;
    // Empty text, or text that is only the closing parenthesis, counts as well formed and leaves
    // every entry at 0.
    if ( *p == '\0' || *p == ')' )
    {
        return true;
    }

    while ( true )
    {
        int unum = 0, first = 0, second = 0;
        int n_read = 0;
        // the %n only counts when the closing '>' matched
        if ( scan_text( p, " < %d %d %d > %n", &unum, &first, &second, &n_read ) != 3
             || n_read == 0 )
        {
            std::cerr << "***ERROR*** FreeformParser::parse()"
                      << " Illegal mark message [" << p << "]" << std::endl;
            debugLog.addText( Logger::SENSOR, "dova/player/mark_table (parse) Illegal message [%s]", p );
            return false;
        }

        // Teammates must be 1 to 11; targets may also be 0, meaning none.
        if ( unum < 1 || 11 < unum
             || first < 0 || 11 < first
             || second < 0 || 11 < second )
        {
            std::cerr << "***ERROR*** FreeformParser::parse()"
                      << " Illegal uniform number [" << p << "]" << std::endl;
            debugLog.addText( Logger::SENSOR, "dova/player/mark_table (parse) Illegal uniform number [%s]", p );
            return false;
        }

        // A number that appears twice keeps its last triple. For example, "<3 7 0>)" sets entry 2
        // to first 7 and second 0 and returns true.
        M_entries[unum - 1].setFirst( first );
        M_entries[unum - 1].setSecond( second );
        // Advances past the triple and any whitespace after it, which the %n counted.
        p += n_read;

        if ( *p == '\0' || *p == ')' )
        {
            return true;
        }
    }
}

int
MarkTable::firstTargetOfSelf() const
{
    return firstTargetOf( M_world.self().unum() );
}

int
MarkTable::secondTargetOfSelf() const
{
    return secondTargetOf( M_world.self().unum() );
}

}  // namespace dova
