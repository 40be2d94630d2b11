// TrainerClient: a trainer connection to a real server, reading the full-field view
#include "trainer_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace dova_test {

namespace {

using Clock = std::chrono::steady_clock;

// Parses the server's full-field trainer messages and runs a UDP trainer connection on the
// loopback address. Every incoming datagram goes through receiveOne, which hands it to file: a
// parsed see_global replaces M_latest, "(think)" raises a counter, ok/error/warning/init replies
// go to a queue and everything else goes to M_others. The waiting calls (waitReply, waitSeeGlobal,
// waitThink) loop on receiveOne until their condition holds or the deadline passes, so messages
// read while one call waits stay available to the others. connect should come first, since it
// sends the init and clears stale replies.
bool
starts_with( const std::string & s,
             const std::string & prefix )
{
    return s.compare( 0, prefix.size(), prefix ) == 0;
}

//! splits "a \"b c\" 1" into a, "b c" (quotes dropped), 1
std::vector< std::string >
split_words( const std::string & s )
{
    // Unquoted words end at the next space; a quoted word runs to the next quote, so `"b c" 1`
    // gives "b c" and then "1".
    std::vector< std::string > words;
    std::size_t i = 0;
    while ( i < s.size() )
    {
        while ( i < s.size() && s[i] == ' ' ) ++i;
        if ( i >= s.size() ) break;
        if ( s[i] == '"' )
        {
            const std::size_t end = s.find( '"', i + 1 );
            // An unclosed quote discards every word found so far; parse_global_state then rejects
            // the object as having an empty name.
            if ( end == std::string::npos ) return {};
            words.push_back( s.substr( i + 1, end - i - 1 ) );
            i = end + 1;
        }
        else
        {
            const std::size_t end = s.find( ' ', i );
            words.push_back( s.substr( i, end == std::string::npos ? std::string::npos : end - i ) );
            // With no space left, the word runs to the end of s and the scan stops there.
            i = ( end == std::string::npos ? s.size() : end );
        }
    }
    return words;
}

bool
to_number( const std::string & word,
           double * value )
{
    if ( word.empty() ) return false;
    char * end = nullptr;
    *value = std::strtod( word.c_str(), &end );
    // True only when strtod consumed the whole word, so "1.5x" or "goalie" is not a number.
    return end == word.c_str() + word.size();
}

}  // namespace

const GlobalPlayer *
GlobalState::player( const std::string & team,
                     const int unum ) const
{
    for ( const GlobalPlayer & p : players )
    {
        // Returns the first match as a pointer into players, which stays valid only while that
        // vector is unchanged.
        if ( p.team == team && p.unum == unum ) return &p;
    }
    return nullptr;
}

bool
parse_global_state( const std::string & message,
                    GlobalState * state )
{
    std::size_t pos = 0;
    if ( starts_with( message, "(see_global " ) )
    {
        pos = std::strlen( "(see_global " );
    }
    else if ( starts_with( message, "(ok look " ) )
    {
        pos = std::strlen( "(ok look " );
    }
    else
    {
        return false;
    }

    // The result is built in a local, so *state is left untouched by every failure path.
    GlobalState result;
    char * end = nullptr;
    result.time = std::strtol( message.c_str() + pos, &end, 10 );
    // No digits after the prefix means there is no cycle time, so the message is rejected.
    if ( end == message.c_str() + pos )
    {
        return false;
    }
    pos = static_cast< std::size_t >( end - message.c_str() );

    // objects: ((NAME WORDS) NUMBERS [FLAGS])
    while ( true )
    {
        while ( pos < message.size() && message[pos] == ' ' ) ++pos;
        // Running out of text before the closing ')' of the whole message counts as malformed.
        if ( pos >= message.size() ) return false;
        if ( message[pos] == ')' ) break;
        if ( message.compare( pos, 2, "((" ) != 0 ) return false;

        // The name ends at the first ')' and the object at the one after it, e.g. "((b) 1 2 0.1
        // 0.2)" gives name "b" and words "1 2 0.1 0.2".
        const std::size_t name_end = message.find( ')', pos + 2 );
        if ( name_end == std::string::npos ) return false;
        const std::size_t obj_end = message.find( ')', name_end + 1 );
        if ( obj_end == std::string::npos ) return false;

        const std::vector< std::string > name = split_words( message.substr( pos + 2, name_end - pos - 2 ) );
        const std::vector< std::string > words = split_words( message.substr( name_end + 1, obj_end - name_end - 1 ) );
        pos = obj_end + 1;

        std::vector< double > v;
        for ( const std::string & w : words )
        {
            double d = 0.0;
            // Numbers are taken only up to the first non-numeric word; that word and everything
            // after it are ignored.
            if ( ! to_number( w, &d ) ) break;  // trailing flags
            v.push_back( d );
        }

        if ( name.empty() ) return false;
        if ( name[0] == "b" )
        {
            if ( v.size() < 4 ) return false;
            result.ball.x = v[0];
            result.ball.y = v[1];
            result.ball.vx = v[2];
            result.ball.vy = v[3];
        }
        else if ( name[0] == "p" )
        {
            // E.g. `((p "left" 1 goalie) -50 0 0 0 90 0)` gives team left (quotes dropped), unum 1
            // and goalie set, then x, y, vx, vy, body and neck in that order.
            if ( name.size() < 3 || v.size() < 6 ) return false;
            GlobalPlayer p;
            p.team = name[1];
            // atoi yields 0 for a non-numeric number word, so such a player is stored with unum 0.
            p.unum = std::atoi( name[2].c_str() );
            p.goalie = ( name.size() > 3 && name[3] == "goalie" );
            p.x = v[0];
            p.y = v[1];
            p.vx = v[2];
            p.vy = v[3];
            p.body = v[4];
            p.neck = v[5];
            result.players.push_back( p );
        }
        // goals and anything newer are not needed
    }

    *state = result;
    return true;
}

TrainerClient::TrainerClient( const int coach_port,
                              const int version )
    : M_fd( ::socket( AF_INET, SOCK_DGRAM, 0 ) ),
      M_server_port( coach_port ),
      M_version( version ),
      M_pending_think( 0 )
{
    if ( M_fd >= 0 )
    {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        // Binding to port 0 on loopback lets the kernel pick a free local port; on failure M_fd is
        // -1 and every later send reports "no socket".
        local.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
        local.sin_port = 0;
        if ( ::bind( M_fd, reinterpret_cast< sockaddr * >( &local ), sizeof( local ) ) != 0 )
        {
            ::close( M_fd );
            M_fd = -1;
        }
    }
}

TrainerClient::~TrainerClient()
{
    if ( M_fd >= 0 )
    {
        ::close( M_fd );
    }
}

bool
TrainerClient::send( const std::string & text )
{
    if ( M_fd < 0 )
    {
        M_error = "no socket";
        return false;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
    to.sin_port = htons( static_cast< uint16_t >( M_server_port ) );
    // The length includes the terminating NUL, so the server receives a NUL-terminated command.
    const ssize_t n = ::sendto( M_fd, text.c_str(), text.size() + 1, 0,
                                reinterpret_cast< sockaddr * >( &to ), sizeof( to ) );
    if ( n < 0 )
    {
        M_error = std::string( "sendto: " ) + std::strerror( errno );
        return false;
    }
    return true;
}

bool
TrainerClient::receiveOne( const Millis timeout )
{
    if ( M_fd < 0 ) return false;
    pollfd p{ M_fd, POLLIN, 0 };
    int r = 0;
    do
    {
        // A signal interrupting poll restarts it with the full timeout again, so the total wait
        // can exceed timeout.
        r = ::poll( &p, 1, static_cast< int >( timeout.count() ) );
    } while ( r < 0 && errno == EINTR );
    if ( r <= 0 ) return false;

    // One byte more than recvfrom may fill, so the text can always be NUL-terminated; a longer
    // datagram is cut to 8192 bytes.
    char buf[8192 + 1];
    sockaddr_in from{};
    socklen_t from_len = sizeof( from );
    const ssize_t n = ::recvfrom( M_fd, buf, sizeof( buf ) - 1, 0,
                                  reinterpret_cast< sockaddr * >( &from ), &from_len );
    if ( n <= 0 ) return false;
    // A datagram from another address is dropped but still counts as read, so callers keep looping
    // until their own deadline.
    if ( from.sin_addr.s_addr != htonl( INADDR_LOOPBACK ) ) return true;  // not the server
    buf[n] = '\0';
    // the server may answer from a port of its own: follow it
    M_server_port = ntohs( from.sin_port );
    file( std::string( buf ) );
    return true;
}

void
TrainerClient::file( const std::string & message )
{
    if ( starts_with( message, "(see_global " ) )
    {
        GlobalState s;
        // A see_global that fails to parse leaves the previous M_latest in place.
        if ( parse_global_state( message, &s ) )
        {
            M_latest = s;
        }
        return;
    }
    if ( starts_with( message, "(think)" ) )
    {
        // Counted rather than flagged, so several thinks that arrive during one wait are each
        // consumed by a separate waitThink.
        ++M_pending_think;
        return;
    }
    if ( starts_with( message, "(ok " )
         || starts_with( message, "(error " )
         || starts_with( message, "(warning " )
         || starts_with( message, "(init " ) )
    {
        M_replies.push_back( message );
        return;
    }
    M_others.push_back( message );
}

bool
TrainerClient::waitReply( const std::vector< std::string > & prefixes,
                          std::string * reply,
                          const Millis timeout )
{
    const Clock::time_point end = Clock::now() + timeout;
    while ( true )
    {
        // Queued replies are checked before reading more; each one examined is removed, whether it
        // matched or not.
        while ( ! M_replies.empty() )
        {
            const std::string r = M_replies.front();
            M_replies.pop_front();
            for ( const std::string & p : prefixes )
            {
                if ( starts_with( r, p ) )
                {
                    if ( reply ) *reply = r;
                    return true;
                }
            }
            // Any error or warning ends the wait with failure, even one that answers an earlier
            // command.
            if ( starts_with( r, "(error " ) || starts_with( r, "(warning " ) )
            {
                M_error = r;
                return false;
            }
            // an "(ok ...)" of an earlier command: skip it
        }
        const auto left = std::chrono::duration_cast< Millis >( end - Clock::now() );
        // A receive that times out or fails only ends the wait once the deadline has really
        // passed; otherwise the loop tries again.
        if ( left.count() <= 0 || ! receiveOne( left ) )
        {
            if ( Clock::now() >= end )
            {
                M_error = "no reply from the server";
                return false;
            }
        }
    }
}

bool
TrainerClient::connect( const Millis timeout )
{
    // Clearing the queue keeps replies left over from earlier commands from being read as the
    // answer to this init.
    M_replies.clear();
    if ( ! send( "(init (version " + std::to_string( M_version ) + "))" ) )
    {
        return false;
    }
    return waitReply( { "(init ok)" }, nullptr, timeout );
}

bool
TrainerClient::request( const std::string & command,
                        const std::string & name,
                        const Millis timeout )
{
    if ( ! send( command ) )
    {
        return false;
    }
    // The prefix is "(ok " plus name, e.g. "(ok move" for moves or "(ok ear on" for earOn.
    return waitReply( { "(ok " + name }, nullptr, timeout );
}

bool
TrainerClient::moveBall( const double x,
                         const double y,
                         const double vx,
                         const double vy )
{
    std::ostringstream os;
    // E.g. moveBall( 1.5, -2.0 ) sends "(move (ball) 1.5 -2 0 0 0)": a literal 0 sits between the
    // position and the velocity.
    os << "(move (ball) " << x << ' ' << y << " 0 " << vx << ' ' << vy << ")";
    return request( os.str(), "move" );
}

bool
TrainerClient::movePlayer( const std::string & team,
                           const int unum,
                           const double x,
                           const double y,
                           const double body,
                           const double vx,
                           const double vy )
{
    std::ostringstream os;
    os << "(move (player " << team << ' ' << unum << ") "
       << x << ' ' << y << ' ' << body << ' ' << vx << ' ' << vy << ")";
    return request( os.str(), "move" );
}

bool
TrainerClient::changeMode( const std::string & mode )
{
    return request( "(change_mode " + mode + ")", "change_mode" );
}

bool
TrainerClient::start()
{
    return request( "(start)", "start" );
}

bool
TrainerClient::recover()
{
    return request( "(recover)", "recover" );
}

bool
TrainerClient::earOn()
{
    return request( "(ear on)", "ear on" );
}

bool
TrainerClient::eyeOn()
{
    return request( "(eye on)", "eye on" );
}

bool
TrainerClient::eyeOff()
{
    return request( "(eye off)", "eye off" );
}

bool
TrainerClient::look( GlobalState * state,
                     const Millis timeout )
{
    if ( ! send( "(look)" ) )
    {
        return false;
    }
    std::string reply;
    // The whole reply is kept because parse_global_state also accepts the "(ok look " form.
    if ( ! waitReply( { "(ok look " }, &reply, timeout ) )
    {
        return false;
    }
    if ( ! parse_global_state( reply, state ) )
    {
        // Only the first 200 characters of the reply go into the error text.
        M_error = "malformed look reply: " + reply.substr( 0, 200 );
        return false;
    }
    return true;
}

bool
TrainerClient::waitSeeGlobal( GlobalState * state,
                              const long newer_than,
                              const Millis timeout )
{
    // With a negative newer_than the baseline is the current latest time, e.g. latest at 40 means
    // waiting for cycle 41 or later.
    const long after = ( newer_than >= 0 ? newer_than : M_latest.time );
    const Clock::time_point end = Clock::now() + timeout;
    while ( M_latest.time <= after || ( newer_than < 0 && M_latest.time < 0 ) )
    {
        const auto left = std::chrono::duration_cast< Millis >( end - Clock::now() );
        if ( left.count() <= 0 )
        {
            M_error = "no see_global";
            return false;
        }
        // The receive result is ignored; the loop condition on M_latest.time and the deadline
        // decide when to stop.
        receiveOne( left );
    }
    if ( state ) *state = M_latest;
    return true;
}

bool
TrainerClient::waitThink( const Millis timeout )
{
    const Clock::time_point end = Clock::now() + timeout;
    while ( M_pending_think == 0 )
    {
        const auto left = std::chrono::duration_cast< Millis >( end - Clock::now() );
        if ( left.count() <= 0 )
        {
            M_error = "no (think) from the server";
            return false;
        }
        receiveOne( left );
    }
    // Each successful wait consumes exactly one pending think.
    --M_pending_think;
    return true;
}

bool
TrainerClient::done()
{
    return send( "(done)" );
}

bool
TrainerClient::step( const Millis timeout )
{
    // done is sent only when a think arrived, so a time-out sends nothing.
    return waitThink( timeout ) && done();
}

std::vector< std::string >
TrainerClient::takeOthers()
{
    std::vector< std::string > out;
    // Swapping hands over the queued messages and leaves M_others empty for the next batch.
    out.swap( M_others );
    return out;
}

}  // namespace dova_test
