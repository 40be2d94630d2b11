// GZCompressor and GZDecompressor: the compressors of whole strings
#include <dova/gz/gzcompressor.h>

namespace dova {

// without a compression library there is no state to keep
struct GZCompressorImpl {
};

struct GZDecompressorImpl {
};

GZCompressor::GZCompressor( const int )
    : M_impl( new GZCompressorImpl() )
{
}

GZCompressor::~GZCompressor() = default;

int
GZCompressor::setLevel( const int )
{
    return 0;
}

int
GZCompressor::compress( const char * src,
                        const int len,
                        std::string & dest )
{
    dest.clear();
    if ( src && len > 0 )
    {
        dest.assign( src, static_cast< std::size_t >( len ) );
    }
    return 0;
}

GZDecompressor::GZDecompressor()
    : M_impl( new GZDecompressorImpl() )
{
}

GZDecompressor::~GZDecompressor() = default;

int
GZDecompressor::decompress( const char * src,
                            const int len,
                            std::string & dest )
{
    dest.clear();
    if ( src && len > 0 )
    {
        dest.assign( src, static_cast< std::size_t >( len ) );
    }
    return 0;
}

}  // namespace dova
