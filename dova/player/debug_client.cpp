// DebugClient: one decision's debug texts and drawings for a monitor and a file
#include <dova/player/debug_client.h>

#include <dova/common/audio_memory.h>
#include <dova/common/write_error.h>
#include <dova/net/udp_socket.h>
#include <dova/player/action_effector.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/world_model.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace dova {

namespace {

// Rounds v to the nearest multiple of step, to keep printed numbers short: round_to(3.14159, 0.01)
// gives rint(314.159) * 0.01 = 3.14.
inline double
round_to( const double v,
          const double step )
{
    return std::rint( v / step ) * step;
}

// Writes one player element. A known uniform number gives the tag and the number, as "(t 7"; an
// unknown one gives 'u' followed by the tag unless the tag is itself 'u', so unknown teammates
// print "ut", unknown opponents "uo" and unknown players just "u".
void
write_player( std::ostream & os,
              const PlayerObject & p,
              const char tag )
{
    os << " (";
    if ( p.unum() != -1 )
    {
        os << tag << ' ' << p.unum();
    }
    else
    {
        os << 'u';
        if ( tag != 'u' ) os << tag;
    }

    os << ' ' << round_to( p.pos().x, 0.01 )
       << ' ' << round_to( p.pos().y, 0.01 );

    // The body direction is written only when its count is below faceCountThr, so a stale heading
    // is left out rather than shown as current.
    if ( p.bodyCount() < PlayerObject::faceCountThr() )
    {
        os << " (bd " << std::rint( p.body().degree() ) << ')';
    }

    // The quoted comment packs the confidence counters. For a teammate with unum count 0, pos
    // count 1, vel count 2, velocity (0.3, -0.1) and face count 0 it reads "u0p1v2(0.3 -0.1)f0".
    // The velocity appears only while its count is at most 100. 't' is chosen over 'k' when both
    // apply.
    os << " (c \"";
    if ( p.goalie() ) os << "G:";
    if ( p.unum() != -1 ) os << 'u' << p.unumCount();
    os << 'p' << p.posCount() << 'v' << p.velCount();
    if ( p.velCount() <= 100 )
    {
        os << '(' << round_to( p.vel().x, 0.1 )
           << ' ' << round_to( p.vel().y, 0.1 ) << ')';
    }
    os << 'f' << p.faceCount();
    if ( p.isTackling() )
        os << 't';
    else if ( p.kicked() )
        os << 'k';
    if ( p.card() == YELLOW ) os << 'y';
    os << "\"))";
}

}  // namespace

DebugClient::DebugClient()
    : M_on( false ),
      M_connected( false ),
      M_write_mode( false ),
      M_write_failed( false ),
      M_target_unum( -1 ),
      M_target_point( Vector2D::INVALID )
{
    // Reserving the record size and the shape cap up front lets a normal cycle append without
    // reallocating: the main buffer never passes 8191 characters.
    M_main_buffer.reserve( 8192 );
    M_message.reserve( 8192 );
    M_lines.reserve( MAX_SHAPES );
    M_triangles.reserve( MAX_SHAPES );
    M_rectangles.reserve( MAX_SHAPES );
    M_circles.reserve( MAX_SHAPES );
}

DebugClient::~DebugClient()
{
    close();
}

// The socket's fd is the only check made. On -1 the socket is dropped and M_on is left untouched,
// so a file opened earlier keeps collecting.
void
DebugClient::connect( const std::string & hostname,
                      const int port )
{
    M_socket = std::make_shared< UDPSocket >( hostname.c_str(), port );
    if ( M_socket->fd() == -1 )
    {
        std::cout << "cannot connect to the debug server host=[" << hostname
                  << "] port=[" << port << "]" << std::endl;
        M_socket.reset();
        M_connected = false;
        return;
    }

    // Either output, the server or the file, turns collection on.
    M_on = true;
    M_connected = true;
}

// Closes any file already open, then builds dir + "/" + team + "-" + unum + ".dcl". For example,
// "logs", "dova" and 7 give "logs/dova-7.dcl", and an empty log_dir puts "dova-7.dcl" in the
// working directory. The file is truncated. On failure it returns false and leaves M_on as it was.
bool
DebugClient::open( const std::string & log_dir,
                   const std::string & teamname,
                   const int unum )
{
    if ( M_offline_file.is_open() )
    {
        M_offline_file.close();
    }

    std::string path = log_dir;
    if ( ! path.empty()
         && path.back() != '/' )
    {
        path += '/';
    }
    path += teamname;
    path += '-';
    path += std::to_string( unum );
    path += ".dcl";

    M_offline_path = path;
    // The failure flag and the stream's error state belong to the previous file, so both are reset
    // before the new file is tried.
    M_write_failed = false;
    M_offline_file.clear();
    M_offline_file.open( path.c_str(), std::ios::out | std::ios::trunc );
    if ( ! M_offline_file.is_open() )
    {
        return false;
    }

    M_on = true;
    M_write_mode = true;
    return true;
}

// Shuts both outputs and turns collection off. Each step checks before acting, so the destructor's
// call after an explicit close does no harm.
void
DebugClient::close()
{
    if ( M_connected
         && M_socket )
    {
        M_socket->close();
        M_socket.reset();
    }
    M_connected = false;

    if ( M_offline_file.is_open() )
    {
        M_offline_file.flush();
        M_offline_file.close();
    }

    M_write_mode = false;
    M_on = false;
}

// The per-cycle order is build, send, write, clear. clear must come last so that the next cycle's
// add calls start from empty buffers and shape lists.
void
DebugClient::writeAll( const WorldModel & world,
                       const ActionEffector & effector )
{
    if ( ! M_on )
    {
        return;
    }

    buildText( world, effector );

    if ( M_connected )
    {
        send();
    }

    // The file gets one record per cycle: only while time().stopped() is 0. Records built during a
    // stoppage still go to the debug server.
    if ( M_write_mode
         && world.time().stopped() == 0 )
    {
        write( static_cast< long >( world.time().cycle() ) );
    }

    clear();
}

void
DebugClient::clear()
{
    M_main_buffer.clear();
    M_message.clear();
    M_target_unum = -1;
    M_target_point = Vector2D::INVALID;
    M_lines.clear();
    M_triangles.clear();
    M_rectangles.clear();
    M_circles.clear();
}

void
DebugClient::addMessage( const char * msg,
                         ... )
{
    if ( ! M_on )
    {
        return;
    }

    // A single static buffer serves every DebugClient and every call, so concurrent calls would
    // overwrite each other's text.
    static char s_buf[32768];

    va_list argp;
    va_start( argp, msg );
    const int n = std::vsnprintf( s_buf, sizeof( s_buf ), msg, argp );
    va_end( argp );

    if ( n < 0 )
    {
        return;
    }

    // vsnprintf returns the length it would have written. A 40000-character result therefore gives
    // n = 40000, while only 32767 characters were stored, and len takes the smaller value.
    const std::size_t len = std::min( static_cast< std::size_t >( n ), sizeof( s_buf ) - 1 );

    // half a record for free text leaves room for the rest; a text that
    // does not fit any more is dropped whole
    if ( M_message.size() + len + 1 > MAX_RECORD_SIZE / 2 )
    {
        return;
    }

    // Texts are joined with a trailing '/': "pass" then "shoot 3" give "pass/shoot 3/".
    M_message.append( s_buf, len );
    M_message += '/';
}

void
DebugClient::addLine( const Vector2D & from,
                      const Vector2D & to )
{
    // Shapes beyond MAX_SHAPES of one kind are dropped without notice until clear runs.
    if ( M_on && M_lines.size() < MAX_SHAPES )
    {
        M_lines.emplace_back( from, to );
    }
}

void
DebugClient::addTriangle( const Triangle2D & tri )
{
    if ( M_on && M_triangles.size() < MAX_SHAPES )
    {
        M_triangles.push_back( tri );
    }
}

void
DebugClient::addRectangle( const Rect2D & rect )
{
    if ( M_on && M_rectangles.size() < MAX_SHAPES )
    {
        M_rectangles.push_back( rect );
    }
}

void
DebugClient::addCircle( const Circle2D & circle )
{
    if ( M_on && M_circles.size() < MAX_SHAPES )
    {
        M_circles.push_back( circle );
    }
}

// Each element is formatted into os first and then appended whole, only if the buffer stays within
// limit. A dropped element does not stop later, smaller ones, and the order below sets which parts
// are kept when space runs short.
void
DebugClient::buildText( const WorldModel & world,
                        const ActionEffector & effector )
{
    M_main_buffer.clear();

    // room for the closing parenthesis and the NUL of the datagram
    const std::size_t limit = MAX_RECORD_SIZE - 2;

    std::ostringstream os;
    // Both the text and the error state of os are reset after each element, so one element's
    // contents never leak into the next.
    auto flush_element = [&]()
    {
        const std::string elem = os.str();
        if ( M_main_buffer.size() + elem.size() <= limit )
        {
            M_main_buffer += elem;
        }
        os.str( std::string() );
        os.clear();
    };

    // The header is written into an empty buffer, so it always fits.
    os << "((debug (format-version 3)) (time " << world.time().cycle() << ")";
    flush_element();

    const SelfObject & self = world.self();
    if ( self.posValid() )
    {
        // The side prints as 'l' when ourSide() is 1 and as 'r' otherwise. An example is " (s l 7
        // -10.5 3.2 0.12 0 45.0 -30.0 (c \"0 1 0\"))".
        os << " (s " << ( world.ourSide() == 1 ? "l " : "r " )
           << self.unum()
           << ' ' << round_to( self.pos().x, 0.01 )
           << ' ' << round_to( self.pos().y, 0.01 )
           << ' ' << round_to( self.vel().x, 0.01 )
           << ' ' << round_to( self.vel().y, 0.01 )
           << ' ' << round_to( self.body().degree(), 0.1 )
           << ' ' << round_to( self.neck().degree(), 0.1 )
           << " (c \"" << self.posCount()
           << ' ' << self.velCount()
           << ' ' << self.faceCount();
        if ( self.card() == YELLOW ) os << 'y';
        os << "\"))";
        flush_element();
    }

    const BallObject & ball = world.ball();
    // The ball is written only while its position count is below the threshold. Velocity has its
    // own threshold, so the element carries either 2 or 4 numbers.
    if ( ball.posCount() < BallObject::posCountThr() )
    {
        os << " (b " << round_to( ball.pos().x, 0.01 )
           << ' ' << round_to( ball.pos().y, 0.01 );
        if ( ball.velCount() < BallObject::velCountThr() )
        {
            os << ' ' << round_to( ball.vel().x, 0.01 )
               << ' ' << round_to( ball.vel().y, 0.01 );
        }
        os << " (c \"g" << ball.posCount()
           << 'r' << ball.rposCount()
           << 'v' << ball.velCount() << "\"))";
        flush_element();
    }

    for ( const PlayerObject & p : world.teammates() )
    {
        write_player( os, p, 't' );
        flush_element();
    }
    for ( const PlayerObject & p : world.opponents() )
    {
        write_player( os, p, 'o' );
        flush_element();
    }
    for ( const PlayerObject & p : world.unknownPlayers() )
    {
        write_player( os, p, 'u' );
        flush_element();
    }

    // Writes the tags of every queued say message, then the whole say text in braces.
    if ( ! effector.sayMessage().empty() )
    {
        os << " (say \"";
        for ( const std::unique_ptr< SayMessage > & m : effector.sayMessageCont() )
        {
            m->printTag( os );
        }
        os << " {" << effector.sayMessage() << "}\")";
        flush_element();
    }

    // The heard messages are written only when audio memory exists and was updated at this very
    // time, so older hearing is not repeated.
    if ( world.audioMemoryPtr()
         && world.audioMemory().time() == world.time() )
    {
        os << " (hear ";
        world.audioMemory().print( os );
        os << ')';
        flush_element();
    }

    if ( M_target_unum != -1 )
    {
        os << " (target-teammate " << M_target_unum << ")";
        flush_element();
    }

    // The target point is written only when both coordinates are valid. clear resets it to INVALID
    // each cycle.
    if ( M_target_point.x != Vector2D::INVALID_VALUE
         && M_target_point.y != Vector2D::INVALID_VALUE )
    {
        os << " (target-point " << M_target_point.x << " " << M_target_point.y << ")";
        flush_element();
    }

    if ( ! M_message.empty() )
    {
        os << " (message \"" << M_message << "\")";
        flush_element();
    }

    for ( const LineT & l : M_lines )
    {
        os << " (line " << round_to( l.first.x, 0.001 )
           << ' ' << round_to( l.first.y, 0.001 )
           << ' ' << round_to( l.second.x, 0.001 )
           << ' ' << round_to( l.second.y, 0.001 ) << ')';
        flush_element();
    }

    for ( const Triangle2D & t : M_triangles )
    {
        os << " (tri " << round_to( t.a().x, 0.001 )
           << ' ' << round_to( t.a().y, 0.001 )
           << ' ' << round_to( t.b().x, 0.001 )
           << ' ' << round_to( t.b().y, 0.001 )
           << ' ' << round_to( t.c().x, 0.001 )
           << ' ' << round_to( t.c().y, 0.001 ) << ')';
        flush_element();
    }

    for ( const Rect2D & r : M_rectangles )
    {
        os << " (rect " << round_to( r.left(), 0.001 )
           << ' ' << round_to( r.top(), 0.001 )
           << ' ' << round_to( r.right(), 0.001 )
           << ' ' << round_to( r.bottom(), 0.001 ) << ')';
        flush_element();
    }

    for ( const Circle2D & c : M_circles )
    {
        os << " (circle " << round_to( c.center().x, 0.001 )
           << ' ' << round_to( c.center().y, 0.001 )
           << ' ' << round_to( c.radius(), 0.001 ) << ')';
        flush_element();
    }

    // The closing parenthesis is added without a check. This is why limit kept 2 bytes back: at
    // most 8190 characters, plus ')' and the NUL sent by send, makes 8192.
    M_main_buffer += ')';
}

void
DebugClient::send()
{
    if ( M_connected
         && M_socket )
    {
        // size() + 1 sends the terminating NUL as part of the datagram. A failed send is reported,
        // and the connection is kept.
        if ( M_socket->send( M_main_buffer.c_str(), M_main_buffer.size() + 1 ) == -1 )
        {
            std::cerr << "debug server send error" << std::endl;
        }
    }
}

// Each record takes two lines: "%% step N" (the format's "%%%%" yields "%%") and "%% debug
// [record]". Flushing after every record makes a write failure show at once.
void
DebugClient::write( const long cycle )
{
    if ( M_offline_file.is_open() )
    {
        char buf[32];
        std::snprintf( buf, sizeof( buf ), "%%%% step %ld\n", cycle );
        // errno is zeroed so that the value read after a failure comes from this write.
        errno = 0;
        M_offline_file << buf
                       << "%% debug [" << M_main_buffer << "]\n";
        M_offline_file.flush();
        if ( ! M_offline_file.good() )
        {
            const int error = errno;
            std::cerr << "***ERROR*** DebugClient::write() Failed to write the debug server log file ["
                      << M_offline_path << "]: " << write_error_text( error )
                      << ". Nothing more is written to it." << std::endl;
            M_offline_file.close();
            M_write_failed = true;
            // After a failure the file is dropped for good: write mode goes off and writeFailed
            // stays true until the next open.
            M_write_mode = false;
            // with no debug server either, there is nothing left to collect for
            M_on = M_connected;
        }
    }
}

}  // namespace dova
