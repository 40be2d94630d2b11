// DebugClient: one decision's debug texts and drawings for a monitor and a file
#ifndef DOVA_PLAYER_DEBUG_CLIENT_H
#define DOVA_PLAYER_DEBUG_CLIENT_H

#include <dova/geom/circle_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/triangle_2d.h>
#include <dova/geom/vector_2d.h>

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dova {

class ActionEffector;
class UDPSocket;
class WorldModel;

/*!
  \brief collects one decision's debug texts and drawings and turns them,
  with the player's view of the world, into one record for an outside
  monitor (over UDP) and/or a ".dcl" file.

  Nothing is collected unless an output is open.
 */
class DebugClient {
public:
    //! at most this many shapes of each kind per cycle
    static constexpr std::size_t MAX_SHAPES = 50;

    /*!
      A record is one datagram: it is kept below this many bytes (its NUL
      included). Elements that would not fit are left out whole, so the
      record always stays well formed.
     */
    static constexpr std::size_t MAX_RECORD_SIZE = 8192;

    typedef std::pair< Vector2D, Vector2D > LineT;

private:
    bool M_on;
    bool M_connected;
    std::shared_ptr< UDPSocket > M_socket;
    std::ofstream M_offline_file;
    bool M_write_mode;

    std::string M_offline_path;
    //! the ".dcl" file could not be written (a full disk) and was dropped
    bool M_write_failed;

    std::string M_main_buffer;

    int M_target_unum;
    Vector2D M_target_point;

    std::string M_message;

    std::vector< LineT > M_lines;
    std::vector< Triangle2D > M_triangles;
    std::vector< Rect2D > M_rectangles;
    std::vector< Circle2D > M_circles;

    DebugClient( const DebugClient & ) = delete;
    DebugClient & operator=( const DebugClient & ) = delete;

public:
    DebugClient();
    ~DebugClient();

    void connect( const std::string & hostname,
                  const int port );

    bool open( const std::string & log_dir,
               const std::string & teamname,
               const int unum );

    void close();

    bool isOn() const { return M_on; }
    bool isConnected() const { return M_connected; }

    /*!
      \brief the ".dcl" file opened last could not be written. It was
      reported once and dropped; the debug server still gets its records.
     */
    bool writeFailed() const { return M_write_failed; }

    void writeAll( const WorldModel & world,
                   const ActionEffector & effector );

    void clear();

    void addMessage( const char * msg,
                     ... )
#ifdef __GNUC__
        __attribute__( ( format( printf, 2, 3 ) ) )
#endif
        ;

    void addLine( const Vector2D & from,
                  const Vector2D & to );
    void addTriangle( const Triangle2D & tri );
    void addRectangle( const Rect2D & rect );
    void addCircle( const Circle2D & circle );

    //! the point the player aims at, shown by the monitor
    void setTarget( const Vector2D & point )
    {
        if ( M_on ) M_target_point = point;
    }

    void buildText( const WorldModel & world,
                    const ActionEffector & effector );

    void send();

    //! appends the record to the ".dcl" file
    void write( const long cycle );

    const std::string & mainBuffer() const { return M_main_buffer; }
    const std::string & message() const { return M_message; }
};

}  // namespace dova

#endif
