// Logger: the per-cycle debug log of texts and drawings for a log viewer
#include <dova/common/logger.h>

#include <dova/common/game_time.h>
#include <dova/common/write_error.h>
#include <dova/geom/sector_2d.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <iostream>

namespace dova {

// Default-constructed with no file, no flags and no time, so every add returns at once until both
// setLogFlag and open have been called. Its destructor closes the file, which writes any records
// still collected.
Logger debugLog;

namespace {

// one text record's formatted text, cut beyond this
constexpr std::size_t TEXT_SIZE = 2048;
// header and numbers of one drawing record, cut beyond this
constexpr std::size_t DRAW_SIZE = 128;

// Reserved once in the constructor, above FLUSH_THRESHOLD (24576). A text record that pushes the
// buffer past the threshold adds only about 2080 bytes more, so the buffer usually keeps its first
// allocation.
constexpr std::size_t BUFFER_RESERVE = 32768;

// the turn from left to right in the positive sense; equal angles make
// a full ring, not an empty sector
double
sector_span( const Sector2D & sector )
{
    // The result is the turn from left to right. For example, left 350 and right 10 give
    // fmod(-340, 360) = -340, and the next line turns that into 20; left 10 and right 350 give
    // 340.
    double span = std::fmod( sector.rightAngle().degree()
                                 - sector.leftAngle().degree(),
                             360.0 );
    if ( span < 0.0 ) span += 360.0;
    if ( span >= 360.0 ) span -= 360.0;  // -tiny + 360 rounds to 360
    // Folds an exact zero, including one produced by the line above, into a full ring, so the
    // result always lies in (0, 360].
    if ( span == 0.0 ) span = 360.0;
    return span;
}

// Picks the record letter: upper case for a filled shape, lower case for an outline (for example
// 'C' or 'c' for a circle).
inline char
kind( const char filled,
      const char outline,
      const bool fill )
{
    return fill ? filled : outline;
}

}  // namespace

Logger::Logger()
    : M_time( nullptr ),
      M_fout( nullptr ),
      M_flags( 0 ),
      M_write_failed( false )
{
    // Sized so that appends within one cycle rarely reallocate; clear and flush empty the string
    // but keep this capacity.
    M_buffer.reserve( BUFFER_RESERVE );
}

Logger::~Logger()
{
    // Because debugLog is a global, this runs at static destruction and writes out whatever the
    // last cycle collected.
    close();
}

void
Logger::setLogFlag( const GameTime * time,
                    const std::int32_t level,
                    const bool on )
{
    // The pointer is stored even when bits are cleared. Passing null stops all records, and the
    // GameTime must outlive every add call, since each add reads its cycle then.
    M_time = time;

    if ( on )
    {
        // level may combine bits: SENSOR|WORLD (0x6) enables both at once.
        M_flags |= level;
    }
    else
    {
        M_flags &= ~level;
    }
}

void
Logger::open( const std::string & filepath )
{
    // Closing first writes the pending records to the previous file and resets M_write_failed.
    close();
    M_path = filepath;
    // "w" empties an existing file. If fopen fails, M_fout stays null, accepts stays false, and
    // nothing is collected or reported; M_path still names the failed path.
    M_fout = std::fopen( filepath.c_str(), "w" );
}

void
Logger::flush()
{
    if ( M_fout
         && ! M_buffer.empty() )
    {
        // Cleared so the report shows the error from this fwrite or fflush rather than an older
        // one; if neither sets errno, 0 is reported.
        errno = 0;
        // A short write counts as a failure just like a failing fflush, so a partly written batch
        // also drops the file.
        if ( std::fwrite( M_buffer.data(), 1, M_buffer.size(), M_fout ) != M_buffer.size()
             || std::fflush( M_fout ) != 0 )
        {
            dropFailedFile( errno );
        }
    }

    // Cleared in every case, with no file, after success or after a failure, so records never
    // carry over into a later write.
    M_buffer.clear();
}

void
Logger::dropFailedFile( const int error )
{
    // a log with a hole in it would mislead more than one that stops
    std::cerr << "***ERROR*** Logger::flush() Failed to write the debug log file ["
              << M_path << "]: " << write_error_text( error )
              << ". Nothing more is written to it." << std::endl;
    // The file is closed and forgotten here. Once M_fout is null, accepts fails and every later
    // add returns at once.
    std::fclose( M_fout );
    M_fout = nullptr;
    M_write_failed = true;
}

void
Logger::clear()
{
    M_buffer.clear();
}

void
Logger::close()
{
    if ( M_fout )
    {
        flush();
    }
    // M_fout is checked again because the flush above may have dropped the file and already closed
    // it; without this check it would be closed twice.
    if ( M_fout
         && std::fclose( M_fout ) != 0 )
    {
        std::cerr << "***ERROR*** Logger::close() Failed to write the debug log file ["
                  << M_path << "]: " << write_error_text( errno ) << std::endl;
    }
    M_fout = nullptr;
    // The failure flag is forgotten here, so a caller must read writeFailed before calling close
    // or open.
    M_write_failed = false;
}

void
Logger::addText( const std::int32_t level,
                 const char * msg,
                 ... )
{
    // Checked before any formatting, so disabled levels cost only this test; a null format string
    // is ignored.
    if ( ! accepts( level )
         || ! msg )
    {
        return;
    }

    char text[TEXT_SIZE];
    va_list args;
    va_start( args, msg );
    // vsnprintf cuts the text to 2047 characters plus the terminator, and a cut text is still
    // written. A negative result is an encoding error, and the text is emptied rather than left
    // undefined.
    const int n = std::vsnprintf( text, sizeof( text ), msg, args );
    va_end( args );
    if ( n < 0 )
    {
        text[0] = '\0';
    }

    char head[32];
    // The level is written as the decimal value of its bits: cycle 120 at WORLD gives "120 4 M ".
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d M ",
                   M_time->cycle(), static_cast< int >( level ) );

    M_buffer += head;
    M_buffer += text;
    M_buffer += '\n';

    // Only text records check the threshold; drawing and message records grow the buffer until the
    // next flush.
    if ( M_buffer.size() > FLUSH_THRESHOLD )
    {
        flush();
    }
}

void
Logger::appendDrawing( const char * head,
                       const char * color )
{
    // Named-colour heads end in a space, so a colour follows directly. Numeric heads already
    // contain "#rrggbb" and pass null here. A null named colour leaves the trailing space before
    // the newline.
    M_buffer += head;
    if ( color )
    {
        M_buffer += color;
    }
    M_buffer += '\n';
}

void
Logger::addPoint( const std::int32_t level,
                  const double x, const double y,
                  const char * color )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    // For example, level 8, (1.25, -3) and "red" at cycle 57 give "57 8 p 1.2500 -3.0000 red".
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d p %.4f %.4f ",
                   M_time->cycle(), static_cast< int >( level ), x, y );
    appendDrawing( head, color );
}

void
Logger::addPoint( const std::int32_t level,
                  const double x, const double y,
                  const int r, const int g, const int b )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    // Each component in 0..255 prints as two hex digits: 255, 128, 0 gives "#ff8000".
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d p %.4f %.4f #%02x%02x%02x",
                   M_time->cycle(), static_cast< int >( level ), x, y, r, g, b );
    appendDrawing( head, nullptr );
}

void
Logger::addLine( const std::int32_t level,
                 const double x1, const double y1,
                 const double x2, const double y2,
                 const char * color )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    // The two end points in order, each with four decimals.
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d l %.4f %.4f %.4f %.4f ",
                   M_time->cycle(), static_cast< int >( level ), x1, y1, x2, y2 );
    appendDrawing( head, color );
}

void
Logger::addLine( const std::int32_t level,
                 const double x1, const double y1,
                 const double x2, const double y2,
                 const int r, const int g, const int b )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d l %.4f %.4f %.4f %.4f #%02x%02x%02x",
                   M_time->cycle(), static_cast< int >( level ), x1, y1, x2, y2, r, g, b );
    appendDrawing( head, nullptr );
}

void
Logger::addArc( const std::int32_t level,
                const double x, const double y,
                const double radius,
                const double start_angle,
                const double span_angle,
                const char * color )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    // Start and span are written unchanged, with no normalisation of their range.
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d a %.4f %.4f %.4f %.4f %.4f ",
                   M_time->cycle(), static_cast< int >( level ),
                   x, y, radius, start_angle, span_angle );
    appendDrawing( head, color );
}

void
Logger::addArc( const std::int32_t level,
                const double x, const double y,
                const double radius,
                const double start_angle,
                const double span_angle,
                const int r, const int g, const int b )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d a %.4f %.4f %.4f %.4f %.4f #%02x%02x%02x",
                   M_time->cycle(), static_cast< int >( level ),
                   x, y, radius, start_angle, span_angle, r, g, b );
    appendDrawing( head, nullptr );
}

void
Logger::addCircle( const std::int32_t level,
                   const double x, const double y,
                   const double radius,
                   const char * color,
                   const bool fill )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    // The radius follows the centre; the letter from kind tells the viewer whether to fill.
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d %c %.4f %.4f %.4f ",
                   M_time->cycle(), static_cast< int >( level ), kind( 'C', 'c', fill ),
                   x, y, radius );
    appendDrawing( head, color );
}

void
Logger::addCircle( const std::int32_t level,
                   const double x, const double y,
                   const double radius,
                   const int r, const int g, const int b,
                   const bool fill )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d %c %.4f %.4f %.4f #%02x%02x%02x",
                   M_time->cycle(), static_cast< int >( level ), kind( 'C', 'c', fill ),
                   x, y, radius, r, g, b );
    appendDrawing( head, nullptr );
}

void
Logger::addTriangle( const std::int32_t level,
                     const double x1, const double y1,
                     const double x2, const double y2,
                     const double x3, const double y3,
                     const char * color,
                     const bool fill )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    // The three corners are written in the order given.
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d %c %.4f %.4f %.4f %.4f %.4f %.4f ",
                   M_time->cycle(), static_cast< int >( level ), kind( 'T', 't', fill ),
                   x1, y1, x2, y2, x3, y3 );
    appendDrawing( head, color );
}

void
Logger::addTriangle( const std::int32_t level,
                     const double x1, const double y1,
                     const double x2, const double y2,
                     const double x3, const double y3,
                     const int r, const int g, const int b,
                     const bool fill )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d %c %.4f %.4f %.4f %.4f %.4f %.4f #%02x%02x%02x",
                   M_time->cycle(), static_cast< int >( level ), kind( 'T', 't', fill ),
                   x1, y1, x2, y2, x3, y3, r, g, b );
    appendDrawing( head, nullptr );
}

void
Logger::addRect( const std::int32_t level,
                 const double left, const double top,
                 const double length, const double width,
                 const char * color,
                 const bool fill )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    // left and top are one corner; length and width are the extents along x and y.
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d %c %.4f %.4f %.4f %.4f ",
                   M_time->cycle(), static_cast< int >( level ), kind( 'R', 'r', fill ),
                   left, top, length, width );
    appendDrawing( head, color );
}

void
Logger::addRect( const std::int32_t level,
                 const double left, const double top,
                 const double length, const double width,
                 const int r, const int g, const int b,
                 const bool fill )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d %c %.4f %.4f %.4f %.4f #%02x%02x%02x",
                   M_time->cycle(), static_cast< int >( level ), kind( 'R', 'r', fill ),
                   left, top, length, width, r, g, b );
    appendDrawing( head, nullptr );
}

void
Logger::addSector( const std::int32_t level,
                   const double x, const double y,
                   const double min_radius,
                   const double max_radius,
                   const double start_angle,
                   const double span_angle,
                   const char * color,
                   const bool fill )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    // Unlike the Sector2D overloads, these angles are written unchanged, so a zero span stays zero
    // here.
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d %c %.4f %.4f %.4f %.4f %.4f %.4f ",
                   M_time->cycle(), static_cast< int >( level ), kind( 'S', 's', fill ),
                   x, y, min_radius, max_radius, start_angle, span_angle );
    appendDrawing( head, color );
}

void
Logger::addSector( const std::int32_t level,
                   const double x, const double y,
                   const double min_radius,
                   const double max_radius,
                   const double start_angle,
                   const double span_angle,
                   const int r, const int g, const int b,
                   const bool fill )
{
    if ( ! accepts( level ) ) return;

    char head[DRAW_SIZE];
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d %c %.4f %.4f %.4f %.4f %.4f %.4f #%02x%02x%02x",
                   M_time->cycle(), static_cast< int >( level ), kind( 'S', 's', fill ),
                   x, y, min_radius, max_radius, start_angle, span_angle, r, g, b );
    appendDrawing( head, nullptr );
}

void
Logger::addSector( const std::int32_t level,
                   const Sector2D & sector,
                   const char * color,
                   const bool fill )
{
    if ( ! accepts( level ) ) return;

    // Checking accepts first avoids computing the span for a disabled level; the overload called
    // checks it again. The start is the left angle.
    addSector( level,
               sector.center().x, sector.center().y,
               sector.minRadius(), sector.maxRadius(),
               sector.leftAngle().degree(), sector_span( sector ),
               color, fill );
}

void
Logger::addSector( const std::int32_t level,
                   const Sector2D & sector,
                   const int r, const int g, const int b,
                   const bool fill )
{
    if ( ! accepts( level ) ) return;

    // The same conversion as above, with a numeric colour passed on unchanged.
    addSector( level,
               sector.center().x, sector.center().y,
               sector.minRadius(), sector.maxRadius(),
               sector.leftAngle().degree(), sector_span( sector ),
               r, g, b, fill );
}

void
Logger::addMessage( const std::int32_t level,
                    const double x, const double y,
                    const char * msg,
                    const char * color )
{
    if ( ! accepts( level )
         || ! msg )
    {
        return;
    }

    char head[DRAW_SIZE];
    std::snprintf( head, sizeof( head ), "%" PRId64 " %d m %.4f %.4f ",
                   M_time->cycle(), static_cast< int >( level ), x, y );

    M_buffer += head;
    // Messages wrap a colour as "(c red) ", unlike drawings, where it follows the numbers bare.
    if ( color )
    {
        M_buffer += "(c ";
        M_buffer += color;
        M_buffer += ") ";
    }
    // The text goes in unchanged, without the length cut that addText applies.
    M_buffer += msg;
    M_buffer += '\n';
}

void
Logger::addMessage( const std::int32_t level,
                    const double x, const double y,
                    const char * msg,
                    const int r, const int g, const int b )
{
    if ( ! accepts( level )
         || ! msg )
    {
        return;
    }

    // "#rrggbb" takes 7 characters plus the terminator for components in 0..255; the numeric
    // colour then goes through the named-colour path.
    char color[8];
    std::snprintf( color, sizeof( color ), "#%02x%02x%02x", r, g, b );
    addMessage( level, x, y, msg, color );
}

}  // namespace dova
