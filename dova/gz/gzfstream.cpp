// gzifstream and gzofstream: the file streams over compressed files
#include <dova/gz/gzfstream.h>

namespace dova {

gzifstream::gzifstream()
    : std::istream( nullptr )
{
    // The base is built with no buffer because M_buf does not exist yet; rdbuf attaches it after
    // construction.
    rdbuf( &M_buf );
}

gzifstream::gzifstream( const std::string & path )
    : gzifstream()
{
    open( path );
}

void
gzifstream::open( const std::string & )
{
    // As a result, a stream constructed with a path starts in the failed state.
    setstate( std::ios_base::failbit );
}

gzofstream::gzofstream()
    : std::ostream( nullptr )
{
    rdbuf( &M_buf );
}

gzofstream::gzofstream( const std::string & path,
                        int level )
    : gzofstream()
{
    open( path, level );
}

void
gzofstream::open( const std::string &,
                  int )
{
    // The path and level are ignored; the stream is left failed, as for input.
    setstate( std::ios_base::failbit );
}

}  // namespace dova
