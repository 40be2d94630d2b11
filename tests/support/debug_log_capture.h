// DebugLogCapture: collects what the debug log records while it lives
#ifndef DOVA_TESTS_SUPPORT_DEBUG_LOG_CAPTURE_H
#define DOVA_TESTS_SUPPORT_DEBUG_LOG_CAPTURE_H

#include <dova/common/game_time.h>
#include <dova/common/logger.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace dova_test {

/*!
  \brief collects what the process-wide debug log records at the given
  levels while it lives; text() ends the capture and gives the file's text.
  Start it after the agent is built (an agent may set the log up itself).
 */
class DebugLogCapture {
private:
    const std::int32_t M_levels;
    const std::string M_path;
    const dova::GameTime M_time;
    std::string M_text;
    bool M_open;

public:
    explicit DebugLogCapture( const std::int32_t levels )
        : M_levels( levels ),
          M_path( testing::TempDir() + "dova_debug_log_capture."
                  + std::to_string( ::getpid() ) + ".log" ),
          M_time( 0, 0 ),
          M_open( true )
    {
        dova::debugLog.setLogFlag( &M_time, M_levels, true );
        dova::debugLog.open( M_path );
    }

    ~DebugLogCapture()
    {
        text();
    }

    DebugLogCapture( const DebugLogCapture & ) = delete;
    DebugLogCapture & operator=( const DebugLogCapture & ) = delete;

    const std::string & text()
    {
        if ( M_open )
        {
            M_open = false;
            dova::debugLog.close();
            dova::debugLog.setLogFlag( nullptr, M_levels, false );
            std::ifstream in( M_path );
            M_text.assign( std::istreambuf_iterator< char >( in ), std::istreambuf_iterator< char >() );
            std::remove( M_path.c_str() );
        }
        return M_text;
    }

    bool contains( const std::string & s )
    {
        return text().find( s ) != std::string::npos;
    }
};

}  // namespace dova_test

#endif
