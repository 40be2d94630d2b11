// gzfilebuf: the stream buffer over a compressed file
#include <dova/gz/gzfilebuf.h>

namespace dova {

// would hold the compressed-file handle
struct gzfilebuf_impl {
    // Nothing in this file assigns the handle, so it stays null.
    void * file = nullptr;
};

// Only the size is recorded; no buffer is allocated, so the get and put areas stay empty.
gzfilebuf::gzfilebuf()
    : M_impl( new gzfilebuf_impl() ),
      M_buf_size( 8192 )
{
}

gzfilebuf::~gzfilebuf()
{
    // Clears the get and put pointers along with the buffer, so the base streambuf keeps no
    // pointer into freed memory.
    destroyInternalBuffer();
}

gzfilebuf *
gzfilebuf::open( const std::string &,
                 std::ios_base::openmode,
                 int,
                 int )
{
    // Returning null tells callers the open failed.
    return nullptr;
}

gzfilebuf *
gzfilebuf::close()
{
    return nullptr;
}

std::string
gzfilebuf::makeModeString( std::ios_base::openmode mode,
                           int level,
                           int strategy )
{
    // The mode must be exactly one of in and out; both or neither gives the empty refusal.
    const bool in = ( mode & std::ios_base::in ) != 0;
    const bool out = ( mode & std::ios_base::out ) != 0;
    if ( in == out )
    {
        return std::string();
    }
    if ( in )
    {
        return "rb";
    }

    std::string text = "wb";
    // Levels 0–9 add one digit, -1 adds none, and any other level is refused. For example, out
    // with level 6 and strategy 2 gives "wb6h".
    if ( 0 <= level && level <= 9 )
    {
        text += static_cast< char >( '0' + level );
    }
    else if ( level != -1 )
    {
        return std::string();
    }

    // Only strategies 1, 2 and 3 add a letter; any other value, including -1, adds nothing.
    switch ( strategy )
    {
    case 1:
        text += 'f';
        break;
    case 2:
        text += 'h';
        break;
    case 3:
        text += 'R';
        break;
    default:
        break;
    }
    return text;
}

gzfilebuf::pos_type
gzfilebuf::seekoff( off_type,
                    std::ios_base::seekdir,
                    std::ios_base::openmode )
{
    // A position of -1 is the streambuf signal for a failed seek.
    return pos_type( off_type( -1 ) );
}

gzfilebuf::pos_type
gzfilebuf::seekpos( pos_type,
                    std::ios_base::openmode )
{
    return pos_type( off_type( -1 ) );
}

int
gzfilebuf::sync()
{
    return -1;
}

std::streamsize
gzfilebuf::showmanyc()
{
    return 0;
}

gzfilebuf::int_type
gzfilebuf::underflow()
{
    return traits_type::eof();
}

gzfilebuf::int_type
gzfilebuf::overflow( int_type c )
{
    // A character is stored only if a put area with room exists. None is ever set up here, so
    // every write returns eof.
    if ( ! traits_type::eq_int_type( c, traits_type::eof() ) && pbase() != nullptr && pptr() < epptr() )
    {
        *pptr() = traits_type::to_char_type( c );
        pbump( 1 );
        return 0;
    }
    // no file is open: the write fails instead of vanishing
    return traits_type::eof();
}

void
gzfilebuf::destroyInternalBuffer()
{
    // Empties the get and put areas after the buffer is released, so no stale pointers remain.
    M_buf.reset();
    setg( nullptr, nullptr, nullptr );
    setp( nullptr, nullptr );
}

}  // namespace dova
