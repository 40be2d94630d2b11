// Logger: the per-cycle debug log of texts and drawings for a log viewer
#ifndef DOVA_COMMON_LOGGER_H
#define DOVA_COMMON_LOGGER_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace dova {

class GameTime;
class Sector2D;

/*!
  \brief the per-cycle debug log: text and drawing records for a log viewer.

  Records are collected in memory and written to the file once per cycle
  (flush), or earlier when the collected text grows large. Every add
  operation returns at once, formatting nothing, unless a file is open,
  its level is enabled and a time is held.
*/
class Logger {
public:
    enum Level : std::int32_t {
        SYSTEM = 0x00000001,
        SENSOR = 0x00000002,
        WORLD = 0x00000004,
        ACTION = 0x00000008,
        INTERCEPT = 0x00000010,
        KICK = 0x00000020,
        HOLD = 0x00000040,
        DRIBBLE = 0x00000080,
        PASS = 0x00000100,
        CROSS = 0x00000200,
        SHOOT = 0x00000400,
        CLEAR = 0x00000800,
        BLOCK = 0x00001000,
        MARK = 0x00002000,
        POSITIONING = 0x00004000,
        ROLE = 0x00008000,
        PLAN = 0x00010000,
        TEAM = 0x00020000,
        COMMUNICATION = 0x00040000,
        ANALYZER = 0x00080000,
        ACTION_CHAIN = 0x00100000,
    };

    //! collected text beyond this many bytes is written at once
    static constexpr std::size_t FLUSH_THRESHOLD = 24576;

private:
    const GameTime * M_time;
    std::FILE * M_fout;
    std::int32_t M_flags;

    //! the path of the file opened last, for reports
    std::string M_path;
    //! that file could not be written and was dropped
    bool M_write_failed;

    std::string M_buffer;

    // not copyable: owns the file
    Logger( const Logger & ) = delete;
    Logger & operator=( const Logger & ) = delete;

public:
    Logger();
    ~Logger();

    /*!
      \brief stores the holder's time (always) and sets or clears level bits.
      Records take their cycle from this time when they are added.
    */
    void setLogFlag( const GameTime * time,
                     const std::int32_t level,
                     const bool on = true );

    //! opens (or empties) the file; an earlier file is closed first
    void open( const std::string & filepath );

    bool isOpen() const
    {
        return M_fout != nullptr;
    }

    bool isEnabled( const std::int32_t level ) const
    {
        return ( M_flags & level ) != 0;
    }

    /*!
      \brief writes the collected records to the file (or drops them without
      one). A file that cannot be written (a full disk) is reported once on
      the standard error stream and dropped: nothing more is kept.
     */
    void flush();

    //! the file opened last could not be written; forgotten by open and close
    bool writeFailed() const
    {
        return M_write_failed;
    }

    //! drops the collected records
    void clear();

    //! flushes and closes an open file, and forgets a failed one
    void close();

    //! text record ("M"); the text is cut to 2047 characters
    void addText( const std::int32_t level,
                  const char * msg,
                  ... )
#ifdef __GNUC__
        __attribute__( ( format( printf, 3, 4 ) ) )
#endif
        ;

    // Drawing records. A named colour is written as given (null: none); a
    // numeric colour is red, green and blue in 0..255.

    void addPoint( const std::int32_t level,
                   const double x, const double y,
                   const char * color = nullptr );
    void addPoint( const std::int32_t level,
                   const double x, const double y,
                   const int r, const int g, const int b );

    void addLine( const std::int32_t level,
                  const double x1, const double y1,
                  const double x2, const double y2,
                  const char * color = nullptr );
    void addLine( const std::int32_t level,
                  const double x1, const double y1,
                  const double x2, const double y2,
                  const int r, const int g, const int b );

    void addArc( const std::int32_t level,
                 const double x, const double y,
                 const double radius,
                 const double start_angle,
                 const double span_angle,
                 const char * color = nullptr );
    void addArc( const std::int32_t level,
                 const double x, const double y,
                 const double radius,
                 const double start_angle,
                 const double span_angle,
                 const int r, const int g, const int b );

    void addCircle( const std::int32_t level,
                    const double x, const double y,
                    const double radius,
                    const char * color = nullptr,
                    const bool fill = false );
    void addCircle( const std::int32_t level,
                    const double x, const double y,
                    const double radius,
                    const int r, const int g, const int b,
                    const bool fill = false );

    void addTriangle( const std::int32_t level,
                      const double x1, const double y1,
                      const double x2, const double y2,
                      const double x3, const double y3,
                      const char * color = nullptr,
                      const bool fill = false );
    void addTriangle( const std::int32_t level,
                      const double x1, const double y1,
                      const double x2, const double y2,
                      const double x3, const double y3,
                      const int r, const int g, const int b,
                      const bool fill = false );

    //! left and top corner, extent along x (length) and along y (width)
    void addRect( const std::int32_t level,
                  const double left, const double top,
                  const double length, const double width,
                  const char * color = nullptr,
                  const bool fill = false );
    void addRect( const std::int32_t level,
                  const double left, const double top,
                  const double length, const double width,
                  const int r, const int g, const int b,
                  const bool fill = false );

    void addSector( const std::int32_t level,
                    const double x, const double y,
                    const double min_radius,
                    const double max_radius,
                    const double start_angle,
                    const double span_angle,
                    const char * color = nullptr,
                    const bool fill = false );
    void addSector( const std::int32_t level,
                    const double x, const double y,
                    const double min_radius,
                    const double max_radius,
                    const double start_angle,
                    const double span_angle,
                    const int r, const int g, const int b,
                    const bool fill = false );

    //! the sector's span runs from its left to its right angle, in (0, 360]
    void addSector( const std::int32_t level,
                    const Sector2D & sector,
                    const char * color = nullptr,
                    const bool fill = false );
    void addSector( const std::int32_t level,
                    const Sector2D & sector,
                    const int r, const int g, const int b,
                    const bool fill = false );

    //! positioned text; the message is written unchanged after the colour
    void addMessage( const std::int32_t level,
                     const double x, const double y,
                     const char * msg,
                     const char * color = nullptr );
    void addMessage( const std::int32_t level,
                     const double x, const double y,
                     const char * msg,
                     const int r, const int g, const int b );

private:
    bool accepts( const std::int32_t level ) const
    {
        return M_fout
               && ( M_flags & level ) != 0
               && M_time;
    }

    void appendDrawing( const char * head,
                        const char * color );

    void dropFailedFile( const int error );
};

//! the process-wide debug log
extern Logger debugLog;

}  // namespace dova

#endif
