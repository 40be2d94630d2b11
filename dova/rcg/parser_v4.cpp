// ParserV4: reads text game logs of version 4
#include <dova/rcg/parser_v4.h>

#include <dova/rcg/handler.h>
#include <dova/rcg/types.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <istream>

namespace dova {
namespace rcg {

namespace {
// The key is the character '4', which matches the fourth byte of the text header "ULG4", unlike
// the binary keys 1 to 3.
const int s_key = '4';
rcss::RegistrationHolder s_reg( new rcss::AutoReger< Parser::Creators >( Parser::creators(), &ParserV4::create,
                                                                         s_key ) );

// the longest name a line may give for a team or a play mode
constexpr std::size_t NAME_MAX_LENGTH = 31;

/*
  A scanner over a NUL-terminated line. It never reads past the NUL: every
  step stops there, and what it does not find keeps its caller's default.
*/
class Scanner {
private:
    // The current read position in the line; the scanning steps move it forward and stop at the
    // terminating NUL.
    const char * M_pos;

public:
    // The text pointed to must stay alive and unchanged while the scanner is used; callers here
    // pass a std::string's c_str.
    explicit Scanner( const char * pos )
        : M_pos( pos )
    {}

    const char * pos() const { return M_pos; }
    // Callers that step with setPos( pos() + 1 ) first check that the current character is not the
    // NUL.
    void setPos( const char * pos ) { M_pos = pos; }
    // At the end of the line this returns the NUL, so comparisons with any other character fail
    // there.
    char peek() const { return *M_pos; }
    bool atEnd() const { return *M_pos == '\0'; }

    //! any white space, as a blank of a scanf format
    void skipWhiteSpace()
    {
        // The cast to unsigned char keeps isspace defined for bytes above 127.
        while ( std::isspace( static_cast< unsigned char >( *M_pos ) ) )
        {
            ++M_pos;
        }
    }

    //! blank characters only
    void skipBlanks()
    {
        // Unlike skipWhiteSpace, this stops at tabs and newlines.
        while ( *M_pos == ' ' )
        {
            ++M_pos;
        }
    }

    void skipRun( const char c )
    {
        // For example, on "))) 5" the position ends at the blank before 5.
        while ( *M_pos == c )
        {
            ++M_pos;
        }
    }

    //! to the next c, or to the end
    void advanceTo( const char c )
    {
        // The position stops on c itself, not past it, so callers follow with skipRun or setPos to
        // get past it.
        while ( *M_pos != '\0' && *M_pos != c )
        {
            ++M_pos;
        }
    }

    //! white space, then the character
    bool literal( const char c )
    {
        skipWhiteSpace();
        // On a mismatch the white space stays skipped, but c is not consumed.
        if ( *M_pos != c )
        {
            return false;
        }
        ++M_pos;
        return true;
    }

    //! white space, then a word of at most max_length non-white characters
    bool word( std::string & out,
               const std::size_t max_length )
    {
        skipWhiteSpace();
        const char * begin = M_pos;
        const char * end = begin;
        while ( *end != '\0' && ! std::isspace( static_cast< unsigned char >( *end ) ) )
        {
            ++end;
        }
        // An empty word, or one longer than max_length, fails without touching out; the position
        // stays just after the skipped white space.
        if ( end == begin || static_cast< std::size_t >( end - begin ) > max_length )
        {
            return false;
        }
        out.assign( begin, end );
        M_pos = end;
        return true;
    }

    //! white space, then characters other than stop, at most max_length
    bool wordUntil( std::string & out,
                    const char stop,
                    const std::size_t max_length )
    {
        skipWhiteSpace();
        const char * begin = M_pos;
        const char * end = begin;
        // Unlike word, this keeps inner blanks, so a name such as "kick off", or a blank just
        // before the stop character, ends up in out.
        while ( *end != '\0' && *end != stop )
        {
            ++end;
        }
        if ( end == begin || static_cast< std::size_t >( end - begin ) > max_length )
        {
            return false;
        }
        out.assign( begin, end );
        M_pos = end;
        return true;
    }

    //! a base-10 int; false when there are no digits or it does not fit
    bool integer( int & out )
    {
        skipWhiteSpace();
        char * end = nullptr;
        errno = 0;
        // strtol accepts a sign; errno is cleared first because strtol sets it only on overflow.
        const long v = std::strtol( M_pos, &end, 10 );
        // The int range check matters where long is wider than int; on failure out keeps the
        // caller's value and the position stays after the white space.
        if ( end == M_pos || errno == ERANGE || v < INT_MIN || v > INT_MAX )
        {
            return false;
        }
        out = static_cast< int >( v );
        M_pos = end;
        return true;
    }

    //! strtol's rules; 0 without digits, clamped to int
    long number( const int base,
                 bool * overflow = nullptr )
    {
        char * end = nullptr;
        errno = 0;
        // strtol skips leading white space itself; with no digits it returns 0 and end equals
        // M_pos, so the position does not move.
        long v = std::strtol( M_pos, &end, base );
        const bool over = ( errno == ERANGE || v < INT_MIN || v > INT_MAX );
        if ( overflow )
        {
            *overflow = over;
        }
        // Clamping example: "99999999999" sets the overflow flag and yields INT_MAX.
        if ( v < INT_MIN )
        {
            v = INT_MIN;
        }
        if ( v > INT_MAX )
        {
            v = INT_MAX;
        }
        M_pos = end;
        return v;
    }

    //! state flags in hexadecimal, the low 32 bits
    std::int32_t hexFlags()
    {
        char * end = nullptr;
        // strtoul accepts an optional 0x prefix; without hex digits it gives 0 and the position
        // stays where it was.
        const unsigned long v = std::strtoul( M_pos, &end, 16 );
        M_pos = end;
        // Only the low 32 bits are kept and read as signed, so "ffffffff" becomes -1.
        return static_cast< std::int32_t >( static_cast< std::uint32_t >( v & 0xffffffffUL ) );
    }

    float real()
    {
        char * end = nullptr;
        // strtof skips leading white space; when no number follows it returns 0 and leaves the
        // position unchanged, so a missing field makes the next read start at the same place.
        const float v = std::strtof( M_pos, &end );
        M_pos = end;
        return v;
    }
};

std::int16_t
to16( const long v )
{
    // Keeps the low 16 bits, so 70000 becomes 4464 and -1 stays -1.
    return static_cast< std::int16_t >( static_cast< std::uint16_t >( static_cast< unsigned long >( v ) & 0xffffUL ) );
}

// the writers give an empty team name as "null"
std::string
teamName( const std::string & name )
{
    return name == "null" ? std::string() : name;
}

}  // namespace

std::string
escapeMessageText( const std::string & text )
{
    // Example: a text with a newline between a and b becomes the four characters a, backslash, n,
    // b; unescapeMessageText turns it back.
    std::string out;
    out.reserve( text.size() );
    for ( const char c : text )
    {
        switch ( c )
        {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string
unescapeMessageText( const std::string & text )
{
    std::string out;
    out.reserve( text.size() );
    for ( std::size_t i = 0; i < text.size(); ++i )
    {
        // A backslash before any other character, or at the very end, is copied as it stands, so a
        // backslash followed by t stays two characters.
        if ( text[i] == '\\' && i + 1 < text.size() )
        {
            const char next = text[i + 1];
            if ( next == '\\' || next == 'n' || next == 'r' )
            {
                out += ( next == 'n' ? '\n' : next == 'r' ? '\r'
                                                          : '\\' );
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

Parser::Ptr
ParserV4::create()
{
    return Parser::Ptr( new ParserV4() );
}

bool
ParserV4::parse( std::istream & is,
                 Handler & handler )
{
    // The line loop is shared through parseLog's header and version arguments; here they are
    // "ULG4" and 4.
    return parseLog( is, handler, "ULG4", 4 );
}

bool
ParserV4::parseLog( std::istream & is,
                    Handler & handler,
                    const char * header,
                    const int version )
{
    // Rewinds past the bytes create() consumed, so the header line is read whole.
    is.seekg( 0 );
    if ( ! is.good() )
    {
        return false;
    }

    std::string line;
    line.reserve( 8192 );
    // The first line must equal the header exactly; getline keeps a trailing carriage return, so a
    // file with CRLF line ends fails this test.
    if ( ! std::getline( is, line )
         || line != header )
    {
        std::cerr << "1: error: the header is not \"" << header << '"' << std::endl;
        return false;
    }

    if ( ! handler.setLogVersion( version ) )
    {
        return false;
    }

    int n = 1;
    while ( true )
    {
        // A last line without a newline is still delivered; the next getline then fails with eof
        // set, and onEndOfLog decides the result.
        if ( ! std::getline( is, line ) )
        {
            return is.eof() ? handler.onEndOfLog() : false;
        }
        ++n;
        if ( ! parseLine( n, line, handler ) )
        {
            return false;
        }
    }
}

bool
ParserV4::parseLine( const int n,
                     const std::string & line,
                     Handler & handler )
{
    Scanner s( line.c_str() );
    std::string keyword;
    // The keyword may be as long as the line; it ends at the first white space, so "(show 1 ..."
    // gives "show".
    if ( ! s.literal( '(' )
         || ! s.word( keyword, line.size() ) )
    {
        std::cerr << n << ": Illegal line: [" << line << "]" << std::endl;
        return false;
    }

    // Each sub-parser reports its own errors, and their results are not passed on, so only a line
    // without "(" and a word stops the log.
    if ( keyword == "show" )
    {
        parseShowLine( n, line, handler );
    }
    else if ( keyword == "playmode" )
    {
        parsePlayModeLine( n, line, handler );
    }
    else if ( keyword == "team" )
    {
        parseTeamLine( n, line, handler );
    }
    else if ( keyword == "msg" )
    {
        parseMsgLine( n, line, handler );
    }
    else if ( keyword == "player_type" )
    {
        parsePlayerTypeLine( n, line, handler );
    }
    else if ( keyword == "player_param" )
    {
        parsePlayerParamLine( n, line, handler );
    }
    else if ( keyword == "server_param" )
    {
        parseServerParamLine( n, line, handler );
    }
    else
    {
        // An unknown keyword is reported, and the line is skipped.
        std::cerr << n << ": error:"
                  << " Unknown mode [" << line << ']' << std::endl;
    }
    return true;
}

bool
ParserV4::parsePlayModeLine( const int n,
                             const std::string & line,
                             Handler & handler )
{
    Scanner s( line.c_str() );
    std::string keyword;
    int time = 0;
    std::string name;
    // For "(playmode 10 play_on)", time is 10 and name is "play_on"; a name longer than
    // NAME_MAX_LENGTH, or a line that ends before a closing parenthesis, fails.
    if ( ! s.literal( '(' )
         || ! s.word( keyword, 8 )
         || keyword != "playmode"
         || ! s.integer( time )
         || ! s.wordUntil( name, ')', NAME_MAX_LENGTH )
         || ! s.literal( ')' ) )
    {
        std::cerr << n << ": error: "
                  << "Illegal playmode line. \"" << line << '"' << std::endl;
        return false;
    }

    // The name is handed on as the index that playModeIndex gives for it, and the handler's result
    // is ignored.
    handler.onPlayModeLine( time, playModeIndex( name ) );
    return true;
}

bool
ParserV4::parseTeamLine( const int n,
                         const std::string & line,
                         Handler & handler )
{
    Scanner s( line.c_str() );
    std::string keyword;
    int time = 0;
    std::string names[2];
    int values[6] = { 0, 0, 0, 0, 0, 0 };
    // count is 1 after the time, 3 after both names, and then one more for each number; 5 means
    // the two scores only, and 9 means the scores plus both penalty pairs.
    int count = 0;
    if ( s.literal( '(' ) && s.word( keyword, 4 ) && keyword == "team" && s.integer( time ) )
    {
        count = 1;
        if ( s.word( names[0], NAME_MAX_LENGTH ) && s.word( names[1], NAME_MAX_LENGTH ) )
        {
            count = 3;
            for ( int & v : values )
            {
                if ( ! s.integer( v ) )
                {
                    break;
                }
                ++count;
            }
        }
    }

    // Example: "(team 100 A B 1 0)" gives 5; a line with three numbers gives 6 and is refused.
    if ( count != 5 && count != 9 )
    {
        std::cerr << n << ": error: "
                  << "Illegal team line. \"" << line << '"' << std::endl;
        return false;
    }

    TeamData left;
    TeamData right;
    left.name = teamName( names[0] );
    right.name = teamName( names[1] );
    // Numbers that are not given stay 0; each value is cut to its low 16 bits.
    left.score = to16( values[0] );
    right.score = to16( values[1] );
    left.pen_score = to16( values[2] );
    left.pen_miss = to16( values[3] );
    right.pen_score = to16( values[4] );
    right.pen_miss = to16( values[5] );
    handler.onTeamLine( time, left, right );
    return true;
}

bool
ParserV4::parseMsgLine( const int n,
                        const std::string & line,
                        Handler & handler )
{
    Scanner s( line.c_str() );
    std::string keyword;
    int time = 0;
    int board = 0;
    if ( ! s.literal( '(' )
         || ! s.word( keyword, 3 )
         || keyword != "msg"
         || ! s.integer( time )
         || ! s.integer( board ) )
    {
        std::cerr << n << ": error: "
                  << "Illegal msg line. \"" << line << '"' << std::endl;
        return false;
    }

    std::string rest = line;
    // With an opening quote, rest starts just after it; without one, rest is the whole line.
    if ( s.literal( '"' ) )
    {
        rest = line.substr( static_cast< std::size_t >( s.pos() - line.c_str() ) );
    }

    // An empty text, as in (msg 1 1 ""), leaves rest as just a quote and a parenthesis, and the
    // line is refused without a message.
    if ( rest.size() < 3 )
    {
        return false;
    }

    // The last quote-and-parenthesis pair ends the text, so quotes inside the text survive; for
    // (msg 10 1 "hi") the handler gets hi.
    const std::string::size_type end = rest.rfind( "\")" );
    if ( end == std::string::npos )
    {
        std::cerr << n << ": error: "
                  << "Illegal msg [" << line << "]" << std::endl;
        return false;
    }

    handler.onMsgLine( time, board, unescapeMessageText( rest.substr( 0, end ) ) );
    return true;
}

bool
ParserV4::parseServerParamLine( const int n,
                                const std::string & line,
                                Handler & handler )
{
    // The whole line is handed to the handler; a refusal is only reported, and reading goes on.
    if ( ! handler.onServerParamLine( line ) )
    {
        std::cerr << n << ": error: "
                  << "Illegal server_param line. \"" << line << '"' << std::endl;
    }
    return true;
}

bool
ParserV4::parsePlayerParamLine( const int n,
                                const std::string & line,
                                Handler & handler )
{
    if ( ! handler.onPlayerParamLine( line ) )
    {
        std::cerr << n << ": error: "
                  << "Illegal player_param line. \"" << line << '"' << std::endl;
    }
    return true;
}

bool
ParserV4::parsePlayerTypeLine( const int n,
                               const std::string & line,
                               Handler & handler )
{
    if ( ! handler.onPlayerTypeLine( line ) )
    {
        std::cerr << n << ": error: "
                  << "Illegal player_type line. \"" << line << '"' << std::endl;
    }
    return true;
}

bool
ParserV4::parseShowLine( const int n,
                         const std::string & line,
                         Handler & handler )
{
    // Show lines of version 4 carry three stamina values for each player.
    return parseShowLineWith( n, line, handler, 3 );
}

bool
ParserV4::parseShowLineWith( const int n,
                             const std::string & line,
                             Handler & handler,
                             const int stamina_values )
{
    ShowData show;
    Scanner s( line.c_str() );

    // Skips the leading "(show" word so that the time comes next; the scan stops at the first
    // blank.
    s.skipBlanks();
    while ( ! s.atEnd() && s.peek() != ' ' )
    {
        s.setPos( s.pos() + 1 );
    }

    bool overflow = false;
    // A time without digits reads as 0 with no error; only a time outside the int range fails the
    // line.
    const int time = static_cast< int >( s.number( 10, &overflow ) );
    if ( overflow )
    {
        std::cerr << n << ": error: "
                  << " Illegal show info time. " << '"' << line << '"' << std::endl;
        return false;
    }
    show.time = time;

    s.skipBlanks();
    if ( std::strncmp( s.pos(), "(pm", 3 ) == 0 )
    {
        // A separate scanner tries the pm item, so a failed match leaves s where it was; s moves
        // past the item only once its closing parenthesis is found.
        Scanner pm( s.pos() );
        std::string keyword;
        int playmode = 0;
        if ( pm.literal( '(' ) && pm.word( keyword, 2 ) && keyword == "pm" && pm.integer( playmode ) )
        {
            if ( pm.literal( ')' ) )
            {
                pm.skipWhiteSpace();
                s.setPos( pm.pos() );
            }
            // the number reaches the handler only as a known play mode
            if ( playmode < 0 || PLAYMODE_MAX <= playmode )
            {
                std::cerr << n << ": error: "
                          << " Illegal playmode " << playmode << ". \"" << line << '"'
                          << std::endl;
                return false;
            }
            // The play mode is sent before the show data, so the handler gets it first for this
            // time.
            handler.onPlayModeLine( time, playmode );
        }
    }

    if ( std::strncmp( s.pos(), "(tm", 3 ) == 0 )
    {
        Scanner tm( s.pos() );
        std::string keyword;
        std::string names[2];
        int values[6] = { 0, 0, 0, 0, 0, 0 };
        int count = 0;
        if ( tm.literal( '(' ) && tm.word( keyword, 2 ) && keyword == "tm"
             && tm.word( names[0], NAME_MAX_LENGTH ) && tm.word( names[1], NAME_MAX_LENGTH ) )
        {
            // Here count starts at 2 for the two names; 4 means the scores only, and 8 means
            // scores and penalties.
            count = 2;
            for ( int & v : values )
            {
                if ( ! tm.integer( v ) )
                {
                    break;
                }
                ++count;
            }
        }
        if ( count != 8 && count != 4 )
        {
            std::cerr << n << ": error: n=" << count << ' ' << "Illegal team info. \"" << line << '"' << std::endl;
            return false;
        }
        // The main scanner is moved past the tm item's closing parenthesis, since the item was
        // read with a copy.
        s.advanceTo( ')' );
        s.skipRun( ')' );

        TeamData left;
        TeamData right;
        left.name = teamName( names[0] );
        right.name = teamName( names[1] );
        left.score = to16( values[0] );
        right.score = to16( values[1] );
        left.pen_score = to16( values[2] );
        left.pen_miss = to16( values[3] );
        right.pen_score = to16( values[4] );
        right.pen_miss = to16( values[5] );
        handler.onTeamLine( time, left, right );
    }

    // ball
    s.skipBlanks();
    // Moves past the ball tag's "))"; for example, in "((b) 1 2 0 0)" it stops at the blank before
    // 1.
    s.advanceTo( ')' );
    s.skipRun( ')' );
    show.ball.x = s.real();
    show.ball.y = s.real();
    show.ball.vx = s.real();
    show.ball.vy = s.real();
    // a ball item not closed is a line cut short
    const bool ball_closed = ( s.peek() == ')' );
    s.skipRun( ')' );
    s.skipBlanks();
    // strtof returns infinity on overflow, and the test against the largest float catches that for
    // vy.
    if ( show.ball.vy > 3.4028235e38f || ! ball_closed )
    {
        std::cerr << n << ": error: "
                  << " Illegal ball info. " << '"' << line << '"' << std::endl;
        return false;
    }

    for ( int i = 0; i < ShowData::PLAYER_COUNT; ++i )
    {
        // A ')' here closes the show, so a line with fewer player items than slots ends the loop
        // without error.
        if ( s.atEnd() || s.peek() == ')' )
        {
            break;
        }

        s.skipBlanks();
        // Skips the "((" that opens a player item and its tag.
        s.skipRun( '(' );
        const char side = s.peek();
        // 'n' is an empty entry as the writers give it
        if ( side != 'l' && side != 'r' && side != 'n' )
        {
            std::cerr << n << ": error: "
                      << " Illegal player side. " << side << ' ' << i << ' ' << '"' << s.pos()
                      << '"' << std::endl;
            return false;
        }
        s.setPos( s.pos() + 1 );

        const long unum = s.number( 10 );
        // The sides l and r need a number from 1 to 11; an n entry also allows 0.
        if ( unum > 11 || unum < ( side == 'n' ? 0 : 1 ) )
        {
            std::cerr << n << ": error: "
                      << " Illegal player unum. " << side << ' ' << i << ' ' << '"' << s.pos()
                      << '"' << std::endl;
            return false;
        }
        s.skipRun( ')' );

        PlayerData discarded;
        // Left players fill slots 0 to 10 and right players slots 11 to 21, so right unum 1 goes
        // to slot 11; an n entry is parsed into a local and dropped.
        PlayerData & p = ( side == 'l'   ? show.players[unum - 1]
                           : side == 'r' ? show.players[unum + 10]
                                         : discarded );
        p.side = side;
        p.unum = static_cast< std::int16_t >( unum );

        // After the tag come the type, the hex state flags, position, velocity, and the body and
        // neck angles, in that order.
        p.type = to16( s.number( 10 ) );
        p.state = s.hexFlags();
        p.x = s.real();
        p.y = s.real();
        p.vx = s.real();
        p.vy = s.real();
        p.body = s.real();
        p.neck = s.real();

        s.skipBlanks();
        // Two more numbers before the next '(' are the pointing target.
        if ( ! s.atEnd() && s.peek() != '(' )
        {
            p.point_x = s.real();
            p.point_y = s.real();
        }

        // Searches forward for the first 'v', which opens the view item; its next non-blank
        // character is the quality, and the number after it is the width.
        s.advanceTo( 'v' );
        if ( ! s.atEnd() )
        {
            s.setPos( s.pos() + 1 );
            s.skipBlanks();
            if ( ! s.atEnd() )
            {
                p.view_quality = s.peek();
                s.setPos( s.pos() + 1 );
                p.view_width = s.real();
            }
        }

        // The stamina item starts at the next 's'; three values are read, or four when
        // stamina_values is at least 4.
        s.advanceTo( 's' );
        if ( ! s.atEnd() )
        {
            s.setPos( s.pos() + 1 );
            p.stamina = s.real();
            p.effort = s.real();
            p.recovery = s.real();
            if ( stamina_values >= 4 )
            {
                p.stamina_capacity = s.real();
            }
        }

        // Closes the stamina item and any parentheses right after it, then moves on to the next
        // '(' if other text comes first.
        s.advanceTo( ')' );
        s.skipRun( ')' );
        if ( ! s.atEnd() && s.peek() != '(' )
        {
            s.advanceTo( '(' );
        }
        // Only the letter after '(' is checked; the step of two characters skips "(f".
        if ( s.peek() == '(' && s.pos()[1] == 'f' )
        {
            // "(fl 5)" as the writers give it, "(f l 5)" as well
            s.setPos( s.pos() + 2 );
            s.skipBlanks();
            const char focus_side = s.peek();
            if ( focus_side == 'l' || focus_side == 'r' )
            {
                s.setPos( s.pos() + 1 );
                p.focus_side = focus_side;
                p.focus_unum = to16( s.number( 10 ) );
            }
            s.advanceTo( ')' );
            s.skipBlanks();
            s.skipRun( ')' );
            s.skipBlanks();
        }

        // Any other parenthesised item here is taken as the counts item; skipping two characters
        // passes "(c", and eleven numbers follow in the order shown.
        if ( s.peek() == '(' && s.pos()[1] != '\0' )
        {
            s.setPos( s.pos() + 2 );
            p.kick_count = to16( s.number( 10 ) );
            p.dash_count = to16( s.number( 10 ) );
            p.turn_count = to16( s.number( 10 ) );
            p.catch_count = to16( s.number( 10 ) );
            p.move_count = to16( s.number( 10 ) );
            p.turn_neck_count = to16( s.number( 10 ) );
            p.change_view_count = to16( s.number( 10 ) );
            p.say_count = to16( s.number( 10 ) );
            p.tackle_count = to16( s.number( 10 ) );
            p.pointto_count = to16( s.number( 10 ) );
            p.attentionto_count = to16( s.number( 10 ) );
        }

        // an item not closed after its counts is a line cut short
        const bool closed = ( s.peek() == ')' );
        s.skipRun( ')' );
        s.skipBlanks();
        // Reaching the end of the line after any slot but the last is refused, so a line cut
        // inside the player list fails.
        if ( ! closed || ( s.atEnd() && i < ShowData::PLAYER_COUNT - 1 ) )
        {
            std::cerr << n << ": error: "
                      << " Illegal player info. " << side << ' ' << unum << ' ' << '"' << line
                      << '"' << std::endl;
            return false;
        }
    }

    // The show is handed on only when every player item read closed properly; the handler's result
    // is ignored.
    handler.onShowLine( time, show );
    return true;
}

}  // namespace rcg
}  // namespace dova
