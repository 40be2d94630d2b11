// CoachDebugClient: the coach's per-cycle debug record for a debug server and a file
#include <dova/coach/coach_debug_client.h>

#include <dova/coach/global_world_model.h>
#include <dova/common/game_time.h>
#include <dova/net/udp_socket.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace dova {

namespace {

//! the formatting buffer of added messages; longer output is cut
char g_message_buffer[32768];

// Rounds to the nearest multiple of 0.001 to keep coordinates short in the record. For example,
// 12.34567 becomes 12346 * 0.001, about 12.346.
double
round_coord( const double value )
{
    return std::rint( value / 0.001 ) * 0.001;
}

}  // namespace

CoachDebugClient::CoachDebugClient()
    : M_on( false ), M_connected( false ), M_write_mode( false ), M_target_unum( -1 ), M_target_point( Vector2D::INVALID )
{
    // Reserving up front avoids regrowth during a cycle. The shape vectors never grow past
    // MAX_SHAPES because the add methods stop there.
    M_main_buffer.reserve( 8192 );
    M_message.reserve( 8192 );
    M_lines.reserve( MAX_SHAPES );
    M_triangles.reserve( MAX_SHAPES );
    M_rectangles.reserve( MAX_SHAPES );
    M_circles.reserve( MAX_SHAPES );
}

CoachDebugClient::~CoachDebugClient()
{
    close();
}

bool
CoachDebugClient::connect( const std::string & host, const int port )
{
    // An fd of -1 means the socket could not be set up. The socket is then released and the client
    // stays unconnected, while a file opened earlier keeps M_on true.
    M_socket = std::make_shared<UDPSocket>( host.c_str(), port );
    if ( M_socket->fd() == -1 )
    {
        std::cout << "dova/coach/coach_debug_client.cpp" << ' ' << __LINE__
                  << ":cannot connect to the debug server host=[" << host << "] port=[" << port << "]" << std::endl;
        M_socket.reset();
        M_connected = false;
        return false;
    }
    M_on = true;
    M_connected = true;
    return true;
}

bool
CoachDebugClient::open( const std::string & log_dir, const std::string & team_name )
{
    if ( M_offline_file.is_open() )
    {
        M_offline_file.close();
    }

    // A slash is added only when the directory is non-empty and lacks one. log_dir /tmp and team T
    // give /tmp/T-coach.dcl; an empty log_dir gives T-coach.dcl.
    std::string path = log_dir;
    if ( ! path.empty() && path.back() != '/' )
    {
        path += '/';
    }
    path += team_name;
    path += "-coach.dcl";

    // Clearing resets any error flags the stream kept from earlier use before it is opened again.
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

void
CoachDebugClient::writeAll( const GlobalWorldModel & world )
{
    if ( ! M_on )
    {
        return;
    }

    // The record is built even when only the file is open, because both outputs read
    // M_main_buffer.
    toStr( world );
    if ( M_connected )
    {
        send();
    }
    // The file gets a record only when the stopped counter is 0, so cycles in stopped time add
    // nothing to the file. The server still gets each record.
    if ( M_write_mode && world.time().stopped() == 0 )
    {
        writeToFile( world.time() );
    }
    // Clearing after output makes each record hold only what was added since the last writeAll.
    clear();
}

void
CoachDebugClient::toStr( const GlobalWorldModel & world )
{
    std::ostringstream os;
    os << "((debug (format-version 3)) (time " << world.time().cycle() << ")";
    // Side 1 writes the left side tag; any other value writes the right one.
    os << ( world.ourSide() == 1 ? " (s l c)" : " (s r c)" );

    if ( M_target_unum != -1 )
    {
        os << " (target-teammate " << M_target_unum << ")";
    }
    if ( M_target_point.isValid() )
    {
        os << " (target-point " << M_target_point.x << " " << M_target_point.y << ")";
    }
    if ( ! M_message.empty() )
    {
        os << " (message \"" << M_message << "\")";
    }
    for ( const Segment2D & s : M_lines )
    {
        os << " (line " << round_coord( s.origin().x ) << " " << round_coord( s.origin().y ) << " "
           << round_coord( s.terminal().x ) << " " << round_coord( s.terminal().y ) << ")";
    }
    for ( const Triangle2D & t : M_triangles )
    {
        os << " (tri " << round_coord( t.a().x ) << " " << round_coord( t.a().y ) << " " << round_coord( t.b().x ) << " "
           << round_coord( t.b().y ) << " " << round_coord( t.c().x ) << " " << round_coord( t.c().y ) << ")";
    }
    for ( const Rect2D & r : M_rectangles )
    {
        // A rectangle is written as two corners: right is left plus length, and bottom is top plus
        // width. For example, left -10, top 5, length 20 and width 8 give -10 5 10 13.
        os << " (rect " << round_coord( r.left() ) << " " << round_coord( r.top() ) << " "
           << round_coord( r.left() + r.length() ) << " " << round_coord( r.top() + r.width() ) << ")";
    }
    for ( const Circle2D & c : M_circles )
    {
        os << " (circle " << round_coord( c.center().x ) << " " << round_coord( c.center().y ) << " "
           << round_coord( c.radius() ) << ")";
    }
    os << ")";
    M_main_buffer = os.str();
}

void
CoachDebugClient::send()
{
    if ( M_connected && M_socket )
    {
        // Sending length plus one also sends the buffer's terminating null.
        if ( M_socket->send( M_main_buffer.c_str(), M_main_buffer.length() + 1 ) == -1 )
        {
            std::cerr << "debug server send error" << std::endl;
        }
    }
}

void
CoachDebugClient::writeToFile( const GameTime & time )
{
    if ( M_offline_file.is_open() )
    {
        // Each record follows a step line with its cycle. std::endl flushes the stream, so the
        // file keeps up with the game.
        M_offline_file << "%% step " << time.cycle() << '\n'
                       << "%% debug [" << M_main_buffer << "]" << std::endl;
    }
}

void
CoachDebugClient::clear()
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
CoachDebugClient::close()
{
    if ( M_connected && M_socket )
    {
        M_socket->close();
        M_socket.reset();
    }
    if ( M_offline_file.is_open() )
    {
        M_offline_file.flush();
        M_offline_file.close();
    }
    // Collection is switched off here, so the add methods do nothing until connect or open
    // succeeds again.
    M_write_mode = false;
    M_on = false;
}

void
CoachDebugClient::addMessage( const char * format, ... )
{
    if ( ! M_on )
    {
        return;
    }
    va_list args;
    va_start( args, format );
    // vsnprintf cuts the output to fit the 32768-byte buffer. Each message is then appended with a
    // slash after it, so two calls give text1/text2/.
    std::vsnprintf( g_message_buffer, sizeof( g_message_buffer ), format, args );
    va_end( args );
    M_message += g_message_buffer;
    M_message += '/';
}

void
CoachDebugClient::addLine( const Vector2D & from, const Vector2D & to )
{
    // Each shape kind stops collecting at MAX_SHAPES per cycle; further shapes are dropped without
    // a report.
    if ( M_on && M_lines.size() < MAX_SHAPES )
    {
        M_lines.emplace_back( from, to );
    }
}

void
CoachDebugClient::addTriangle( const Triangle2D & t )
{
    if ( M_on && M_triangles.size() < MAX_SHAPES )
    {
        M_triangles.push_back( t );
    }
}

void
CoachDebugClient::addRectangle( const Rect2D & r )
{
    if ( M_on && M_rectangles.size() < MAX_SHAPES )
    {
        M_rectangles.push_back( r );
    }
}

void
CoachDebugClient::addCircle( const Circle2D & c )
{
    if ( M_on && M_circles.size() < MAX_SHAPES )
    {
        M_circles.push_back( c );
    }
}

}  // namespace dova
