// -*-c++-*-
#ifndef DOVA_TESTS_CHAIN_ACTION_DEBUG_LOG_CAPTURE_H
#define DOVA_TESTS_CHAIN_ACTION_DEBUG_LOG_CAPTURE_H

#include <dova/common/game_time.h>
#include <dova/common/logger.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace dova_test {

/*!
  \brief the process-wide debug log written to a file of its own, with the
  given levels on, while the object lives; text() reads what was written.
 */
class DebugLogCapture {
private:
    std::string M_path;
    dova::GameTime M_time;

public:
    explicit
    DebugLogCapture( const std::int32_t levels )
        : M_path( "/tmp/dova_debug_log_" + std::to_string( ::getpid() ) + ".log" ),
          M_time( 1, 0 )
      {
          dova::debugLog.open( M_path );
          dova::debugLog.setLogFlag( &M_time, levels, true );
      }

    ~DebugLogCapture()
      {
          dova::debugLog.setLogFlag( nullptr, -1, false );
          dova::debugLog.close();
          std::remove( M_path.c_str() );
      }

    DebugLogCapture( const DebugLogCapture & ) = delete;
    DebugLogCapture & operator=( const DebugLogCapture & ) = delete;

    std::string text()
      {
          dova::debugLog.flush();
          std::ifstream in( M_path );
          std::ostringstream os;
          os << in.rdbuf();
          return os.str();
      }
};

}  // namespace dova_test

#endif
