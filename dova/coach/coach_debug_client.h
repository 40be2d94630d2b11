// The coach's per-cycle debug record for a debug server and a ".dcl" file.
#ifndef DOVA_COACH_COACH_DEBUG_CLIENT_H
#define DOVA_COACH_COACH_DEBUG_CLIENT_H

#include <dova/geom/circle_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/triangle_2d.h>
#include <dova/geom/vector_2d.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace dova {

class GameTime;
class GlobalWorldModel;
class UDPSocket;

/*!
  \brief collects one cycle's text and drawings and turns them into one
  record, sent to a debug server and/or appended to a file.

  Nothing is collected until a connection or a file was opened. Each kind of
  shape holds at most 50 per cycle; more are dropped.
*/
class CoachDebugClient {
public:
    static constexpr std::size_t MAX_SHAPES = 50;

private:
    bool M_on;
    bool M_connected;
    std::shared_ptr<UDPSocket> M_socket;
    std::ofstream M_offline_file;
    bool M_write_mode;
    std::string M_main_buffer;

    int M_target_unum;
    Vector2D M_target_point;
    std::string M_message;
    std::vector<Segment2D> M_lines;
    std::vector<Triangle2D> M_triangles;
    std::vector<Rect2D> M_rectangles;
    std::vector<Circle2D> M_circles;

public:
    CoachDebugClient();
    ~CoachDebugClient();

    CoachDebugClient( const CoachDebugClient & ) = delete;
    CoachDebugClient & operator=( const CoachDebugClient & ) = delete;

    bool connect( const std::string & host, const int port );
    //! opens log_dir/<team_name>-coach.dcl for writing
    bool open( const std::string & log_dir, const std::string & team_name );

    //! builds the cycle's record, sends and writes it, then clears
    void writeAll( const GlobalWorldModel & world );
    void send();
    void writeToFile( const GameTime & time );
    void clear();
    void close();

    void addMessage( const char * format, ... )
#ifdef __GNUC__
        __attribute__( ( format( printf, 2, 3 ) ) )
#endif
        ;
    void addLine( const Vector2D & from, const Vector2D & to );
    void addTriangle( const Triangle2D & t );
    void addRectangle( const Rect2D & r );
    void addCircle( const Circle2D & c );

    bool isOn() const { return M_on; }
    bool isConnected() const { return M_connected; }
    bool isWriteMode() const { return M_write_mode; }
    //! the record built by the last writeAll
    const std::string & mainBuffer() const { return M_main_buffer; }

private:
    void toStr( const GlobalWorldModel & world );
};

}  // namespace dova

#endif
