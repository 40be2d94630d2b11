// GZCompressor and GZDecompressor: the compressors of whole strings
#ifndef DOVA_GZ_GZCOMPRESSOR_H
#define DOVA_GZ_GZCOMPRESSOR_H

#include <memory>
#include <string>

namespace dova {

struct GZCompressorImpl;
struct GZDecompressorImpl;

/*!
  \brief the compressor of whole strings. Built without a compression
  library, it copies its input.
*/
class GZCompressor {
private:
    std::unique_ptr< GZCompressorImpl > M_impl;

public:
    explicit GZCompressor( const int level = 6 );
    ~GZCompressor();

    GZCompressor( const GZCompressor & ) = delete;
    GZCompressor & operator=( const GZCompressor & ) = delete;

    //! the level of later compressions; 0 (nothing to set without a library)
    int setLevel( const int level );

    //! dest becomes the len bytes at src; 0
    int compress( const char * src, const int len, std::string & dest );
};

//! the decompressor of whole strings; copies its input
class GZDecompressor {
private:
    std::unique_ptr< GZDecompressorImpl > M_impl;

public:
    GZDecompressor();
    ~GZDecompressor();

    GZDecompressor( const GZDecompressor & ) = delete;
    GZDecompressor & operator=( const GZDecompressor & ) = delete;

    //! dest becomes the len bytes at src; 0
    int decompress( const char * src, const int len, std::string & dest );
};

}  // namespace dova

#endif
