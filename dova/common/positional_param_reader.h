// PositionalParamReader: reads the values of the positional parameter messages
#ifndef DOVA_COMMON_POSITIONAL_PARAM_READER_H
#define DOVA_COMMON_POSITIONAL_PARAM_READER_H

#include <charconv>
#include <system_error>

namespace dova {

/*
  Reads the values of the positional (pre-8) message form. Each value is one
  blank-separated word that must hold the number and nothing else; only the
  closing parenthesis may follow the last value directly. A word such as
  "1.5abc" is refused instead of being taken as 1.5.
*/
class PositionalParamReader {
private:
    const char * M_pos;

    void skipSpace()
    {
        while ( *M_pos == ' ' || *M_pos == '\t' || *M_pos == '\n' || *M_pos == '\r' )
        {
            ++M_pos;
        }
    }

    const char * wordEnd() const
    {
        const char * end = M_pos;
        while ( *end != '\0' && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r' )
        {
            ++end;
        }
        return end;
    }

public:
    explicit PositionalParamReader( const char * msg )
        : M_pos( msg )
    {
        // the message name is not examined
        skipSpace();
        M_pos = wordEnd();
    }

    template < typename T >
    bool read( T & value )
    {
        skipSpace();
        const char * end = wordEnd();
        T v{};
        const std::from_chars_result r = std::from_chars( M_pos, end, v );
        if ( r.ec != std::errc()
             || ( r.ptr != end
                  && ! ( *r.ptr == ')' && r.ptr + 1 == end ) ) )
        {
            return false;
        }
        value = v;
        M_pos = r.ptr;  // a closing parenthesis stays for closed()
        return true;
    }

    bool readFlag( bool & value )
    {
        int v = 0;
        const char * saved = M_pos;
        if ( ! read( v ) )
        {
            return false;
        }
        if ( v != 0 && v != 1 )
        {
            M_pos = saved;
            return false;
        }
        value = ( v == 1 );
        return true;
    }

    //! true when the message is closed after the last value read
    bool closed()
    {
        skipSpace();
        return *M_pos == ')';
    }
};


/*
  The named-pair form must be one whole message: parentheses balanced
  outside the double-quoted texts and nothing but blanks after the closing
  one. A cut or garbled datagram is refused as a whole instead of being
  applied up to where it breaks.
*/
inline bool
is_whole_param_message( const char * msg )
{
    int depth = 0;
    bool in_text = false;
    bool closed = false;
    for ( const char * p = msg; *p != '\0'; ++p )
    {
        if ( closed )
        {
            if ( *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' )
            {
                return false;
            }
        }
        else if ( *p == '"' )
        {
            in_text = ! in_text;
        }
        else if ( ! in_text )
        {
            if ( *p == '(' )
            {
                ++depth;
            }
            else if ( *p == ')' )
            {
                if ( --depth < 0 ) return false;
                closed = ( depth == 0 );
            }
        }
    }
    return closed;
}


}  // namespace dova

#endif
