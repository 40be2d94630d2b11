// gzfilterstream: the streams that read and write through a compressing filter buffer
#include <dova/gz/gzfilterstream.h>

#include <algorithm>

namespace dova {

// without a compression library there is no state to keep
struct gzfilterstreambuf_impl {
};

// The level is ignored. Both areas start empty, so the first write reaches overflow() and the
// first read reaches underflow(), and each allocates its buffer on demand.
gzfilterstreambuf::gzfilterstreambuf( std::streambuf & target,
                                      int,
                                      std::size_t buf_size )
    : M_target( target ),
      M_buf_size( std::max< std::size_t >( buf_size, 1 ) ),
      M_impl( new gzfilterstreambuf_impl() )
{
    setg( nullptr, nullptr, nullptr );
    setp( nullptr, nullptr );
}

gzfilterstreambuf::~gzfilterstreambuf()
{
    // Pending bytes go out without flushing the target. The wrapper streams are then released;
    // they do not own the target buffer.
    writeData( false );
    M_output.reset();
    M_input.reset();
    setg( nullptr, nullptr, nullptr );
    setp( nullptr, nullptr );
}

bool
gzfilterstreambuf::writeData( const bool flush )
{
    // Reports success without touching the target when no put area exists yet or no byte is
    // pending.
    if ( pbase() == nullptr || pptr() == pbase() )
    {
        return true;
    }

    if ( ! M_output )
    {
        // The wrapper is created once and reused. After a write fails, its fail state stays set,
        // so every later writeData() also reports failure.
        M_output.reset( new std::ostream( &M_target ) );
    }
    // Sends everything from pbase to pptr. The put pointer is not reset here; overflow() and
    // sync() do that with setp.
    M_output->write( pbase(), pptr() - pbase() );
    if ( flush )
    {
        M_output->flush();
    }
    return ! M_output->fail();
}

gzfilterstreambuf::int_type
gzfilterstreambuf::overflow( int_type c )
{
    // The first call only allocates the put buffer. Later calls drain the full buffer first; if
    // that fails, eof is returned and the pending bytes stay in place.
    if ( pbase() == nullptr )
    {
        M_put_buf.reset( new char[M_buf_size] );
    }
    else if ( ! writeData( false ) )
    {
        return traits_type::eof();
    }

    // Restarts the put area empty and stores c as its first byte. With a buffer of 8192, the
    // 8193rd character writes the first 8192 bytes and then becomes the first byte of the new
    // area.
    setp( M_put_buf.get(), M_put_buf.get() + M_buf_size );
    if ( ! traits_type::eq_int_type( c, traits_type::eof() ) )
    {
        *pptr() = traits_type::to_char_type( c );
        pbump( 1 );
    }
    return 0;
}

int
gzfilterstreambuf::sync()
{
    // Succeeds at once when nothing was ever written. Otherwise it writes with a flush and, on
    // success, empties the put area.
    if ( pbase() == nullptr )
    {
        return 0;
    }
    if ( ! writeData( true ) )
    {
        return -1;
    }
    setp( M_put_buf.get(), M_put_buf.get() + M_buf_size );
    return 0;
}

std::streamsize
gzfilterstreambuf::readData( char * dest,
                             const std::size_t capacity )
{
    // The wrapper is created once; its state carries from call to call.
    if ( ! M_input )
    {
        M_input.reset( new std::istream( &M_target ) );
    }
    // Once a read has failed or hit the end, every later call returns 0 without reading.
    if ( ! M_input->good() )
    {
        M_input->setstate( std::ios_base::failbit );
        return 0;
    }

    // A value of -1 means the target has no more data. A positive value bounds the read, so the
    // read never waits for more than what was announced: with capacity 8192 and 100 available, 100
    // bytes are read.
    std::streamsize avail = M_target.in_avail();
    if ( avail < 0 )
    {
        M_input->setstate( std::ios_base::eofbit );
        return 0;
    }
    if ( avail > 0 )
    {
        M_input->read( dest, std::min< std::streamsize >( static_cast< std::streamsize >( capacity ), avail ) );
        return M_input->gcount();
    }

    // nothing announced: wait for one byte, then take what came with it
    M_input->read( dest, 1 );
    // A count of 0 means the blocking one-byte read found the end of the data.
    std::streamsize count = M_input->gcount();
    if ( count == 0 )
    {
        return 0;
    }
    // After the first byte, only what is now announced is added, up to capacity - 1, so the call
    // does not block a second time.
    avail = M_target.in_avail();
    if ( avail > 0 && capacity > 1 )
    {
        M_input->read( dest + 1,
                       std::min< std::streamsize >( static_cast< std::streamsize >( capacity - 1 ), avail ) );
        count += M_input->gcount();
    }
    return count;
}

gzfilterstreambuf::int_type
gzfilterstreambuf::underflow()
{
    // The get buffer is allocated on the first read only.
    if ( eback() == nullptr )
    {
        M_get_buf.reset( new char[M_buf_size] );
        setg( M_get_buf.get(), M_get_buf.get(), M_get_buf.get() );
    }

    const std::streamsize count = readData( M_get_buf.get(), M_buf_size );
    // The get area covers only the bytes read. The first byte is returned without advancing gptr,
    // so the next read gets it again. On a count of zero, the area is empty and eof is returned.
    setg( M_get_buf.get(), M_get_buf.get(), M_get_buf.get() + std::max< std::streamsize >( count, 0 ) );
    if ( count <= 0 )
    {
        return traits_type::eof();
    }
    return traits_type::to_int_type( M_get_buf[0] );
}

// The base is built with no buffer because M_buf is constructed after the base; rdbuf then
// attaches it and clears the stream state.
gzfilterstream::gzfilterstream( std::streambuf & target,
                                int level,
                                std::size_t buf_size )
    : std::iostream( nullptr ),
      M_buf( target, level, buf_size )
{
    rdbuf( &M_buf );
}

// Only the target's buffer is used. That buffer must outlive this stream, whatever happens to the
// target stream object.
gzfilterstream::gzfilterstream( std::iostream & target,
                                int level,
                                std::size_t buf_size )
    : gzfilterstream( *target.rdbuf(), level, buf_size )
{
}

// Same order as above: the member buffer is attached after the base is built.
gzifilterstream::gzifilterstream( std::streambuf & src,
                                  int level,
                                  std::size_t buf_size )
    : std::istream( nullptr ),
      M_buf( src, level, buf_size )
{
    rdbuf( &M_buf );
}

gzifilterstream::gzifilterstream( std::istream & src,
                                  int level,
                                  std::size_t buf_size )
    : gzifilterstream( *src.rdbuf(), level, buf_size )
{
}

// Same order as above: the member buffer is attached after the base is built.
gzofilterstream::gzofilterstream( std::streambuf & dest,
                                  int level,
                                  std::size_t buf_size )
    : std::ostream( nullptr ),
      M_buf( dest, level, buf_size )
{
    rdbuf( &M_buf );
}

gzofilterstream::gzofilterstream( std::ostream & dest,
                                  int level,
                                  std::size_t buf_size )
    : gzofilterstream( *dest.rdbuf(), level, buf_size )
{
}

}  // namespace dova
