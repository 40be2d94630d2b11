// Reading the numbers and fields of the server's text messages with range checks
#include <dova/common/text_scan.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace dova {

namespace {

// The cast to unsigned char is needed because std::isspace is undefined for negative char values
// other than EOF.
inline bool
is_space( char c )
{
    return std::isspace( static_cast< unsigned char >( c ) ) != 0;
}

// Stops at the first non-space character; '\0' is not white space, so the walk never passes the
// end of the string.
inline const char *
skip_space( const char * p )
{
    while ( is_space( *p ) )
    {
        ++p;
    }
    return p;
}

// The scan set of a %[ conversion, from after the '[' to its ']'.
class ScanSet {
public:
    // nullptr in end when the set is not closed
    ScanSet( const char * begin, const char ** end )
        : M_begin( begin ),
          M_last( nullptr ),
          M_negated( false )
    {
        // A leading '^' negates the set and is not itself a member.
        const char * p = begin;
        if ( *p == '^' )
        {
            M_negated = true;
            ++p;
        }
        M_begin = p;
        // A ']' right after '[' or '[^' is a member, so "[]a]" is the set of ']' and 'a'.
        if ( *p == ']' )
        {
            ++p;  // a leading ']' belongs to the set
        }
        while ( *p != '\0' && *p != ']' )
        {
            ++p;
        }
        // M_last points at the closing ']' or at the '\0' that ends an unclosed set, so contains()
        // never reads the terminator as a member.
        M_last = p;
        *end = ( *p == ']' ? p + 1 : nullptr );
    }

    // A '-' between two characters makes an inclusive byte range: for "a-c" and 'b', p[1] is '-'
    // and p + 2 is before M_last, so 'a' <= 'b' <= 'c'. A '-' first or last in the set is literal,
    // because p + 2 must lie before M_last.
    bool contains( char c ) const
    {
        bool found = false;
        for ( const char * p = M_begin; p != M_last && ! found; ++p )
        {
            if ( p[1] == '-' && p + 2 < M_last )
            {
                found = ( static_cast< unsigned char >( *p ) <= static_cast< unsigned char >( c )
                          && static_cast< unsigned char >( c ) <= static_cast< unsigned char >( p[2] ) );
                p += 2;
            }
            else
            {
                found = ( *p == c );
            }
        }
        // Not-equal on two bools is an exclusive or: a negated set accepts exactly the characters
        // it does not list.
        return found != M_negated;
    }

private:
    const char * M_begin;
    const char * M_last;
    bool M_negated;
};

}  // namespace

IntegerRead
read_integer( const char ** p, long min, long max, long & value )
{
    const char * begin = *p;
    char * end = nullptr;
    // errno is cleared first so that an ERANGE left by an earlier call is not taken as this
    // number's overflow.
    errno = 0;
    const long v = std::strtol( begin, &end, 10 );
    // strtol leaves end at begin when no digits follow the optional white space and sign.
    if ( end == begin )
    {
        return IntegerRead::MISSING;
    }
    // On any failure *p and value stay as they were. For example, "99999999999" read with
    // INT_MIN..INT_MAX gives OUT_OF_RANGE and the text is not consumed.
    if ( errno == ERANGE || v < min || max < v )
    {
        return IntegerRead::OUT_OF_RANGE;
    }
    value = v;
    *p = end;
    return IntegerRead::READ;
}

int
scan_text_targets( const char * text, const char * format, const ScanTarget * targets, std::size_t count )
{
    const char * s = text;
    const char * f = format;
    std::size_t next = 0;
    int assigned = 0;

    while ( *f != '\0' )
    {
        // Any run of white space in the format matches any amount of white space in the text,
        // including none.
        if ( is_space( *f ) )
        {
            f = skip_space( f );
            s = skip_space( s );
            continue;
        }

        if ( *f != '%' )
        {
            // A mismatch, or the end of the text, ends the scan with the count assigned so far.
            if ( *s != *f )
            {
                return assigned;
            }
            ++s;
            ++f;
            continue;
        }

        ++f;
        std::size_t width = 0;
        // The width stops growing at 100000, so it cannot overflow; a further digit is then taken
        // as the conversion, which is not understood, and the scan ends.
        while ( '0' <= *f && *f <= '9' && width < 100000 )
        {
            width = width * 10 + static_cast< std::size_t >( *f - '0' );
            ++f;
        }
        const bool is_long = ( *f == 'l' );
        if ( is_long )
        {
            ++f;
        }
        const char conversion = *f;
        // The scan also ends when the format runs out after '%' or when no target is left for the
        // conversion.
        if ( conversion == '\0'
             || next == count )
        {
            return assigned;
        }
        ++f;

        // Each conversion takes the next target in order, %n included.
        const ScanTarget & target = targets[next++];
        switch ( conversion )
        {
        case 'n':
            if ( target.kind() != ScanTarget::INT || is_long )
            {
                return assigned;
            }
            *static_cast< int * >( target.ptr() ) = static_cast< int >( s - text );
            break;

        case 'c':
            // %c takes exactly one character and does not skip white space first, so it fails only
            // at the end of the text.
            if ( target.kind() != ScanTarget::CHARS || is_long || 1 < width || *s == '\0' )
            {
                return assigned;
            }
            *static_cast< char * >( target.ptr() ) = *s++;
            ++assigned;
            break;

        case 'd':
        {
            const ScanTarget::Kind kind = ( is_long ? ScanTarget::LONG : ScanTarget::INT );
            long v = 0;
            // A width is refused for %d; the range comes from the target's type, and read_integer
            // skips leading white space as strtol does.
            if ( target.kind() != kind
                 || width != 0
                 || read_integer( &s,
                                  is_long ? LONG_MIN : INT_MIN,
                                  is_long ? LONG_MAX : INT_MAX,
                                  v )
                        != IntegerRead::READ )
            {
                return assigned;
            }
            if ( is_long )
            {
                *static_cast< long * >( target.ptr() ) = v;
            }
            else
            {
                *static_cast< int * >( target.ptr() ) = static_cast< int >( v );
            }
            ++assigned;
            break;
        }

        case 's':
        case '[':
        {
            // The width bounds the copy, so a target buffer of width + 1 characters always holds
            // the field and its terminator.
            if ( target.kind() != ScanTarget::CHARS || is_long || width == 0 )
            {
                return assigned;
            }
            const char * begin = nullptr;
            if ( conversion == 's' )
            {
                s = skip_space( s );
                begin = s;
                while ( *s != '\0' && ! is_space( *s ) && static_cast< std::size_t >( s - begin ) < width )
                {
                    ++s;
                }
            }
            else
            {
                const char * set_end = nullptr;
                // f stands just after '[', and set_end moves it past the closing ']'.
                const ScanSet set( f, &set_end );
                if ( ! set_end )
                {
                    return assigned;
                }
                f = set_end;
                begin = s;
                while ( *s != '\0' && set.contains( *s ) && static_cast< std::size_t >( s - begin ) < width )
                {
                    ++s;
                }
            }
            // An empty field fails, as with sscanf.
            if ( s == begin )
            {
                return assigned;
            }
            char * out = static_cast< char * >( target.ptr() );
            for ( const char * c = begin; c != s; ++c )
            {
                *out++ = *c;
            }
            *out = '\0';
            ++assigned;
            break;
        }

        // Anything else, "%%" included, is not understood and ends the scan.
        default:
            return assigned;
        }
    }

    return assigned;
}

}  // namespace dova
