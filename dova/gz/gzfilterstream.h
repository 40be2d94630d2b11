// gzfilterstream: the streams that read and write through a compressing filter buffer
#ifndef DOVA_GZ_GZFILTERSTREAM_H
#define DOVA_GZ_GZFILTERSTREAM_H

#include <cstddef>
#include <iostream>
#include <memory>
#include <streambuf>

namespace dova {

struct gzfilterstreambuf_impl;

/*!
  \brief a stream buffer that would compress what is written to its target
  and decompress what is read from it. Built without a compression library
  it passes the bytes through unchanged.

  The target must outlive this buffer; it is neither flushed nor deleted.
*/
class gzfilterstreambuf
    : public std::streambuf {
private:
    std::streambuf & M_target;
    std::unique_ptr< std::ostream > M_output;
    std::unique_ptr< std::istream > M_input;
    std::size_t M_buf_size;
    std::unique_ptr< char[] > M_get_buf;
    std::unique_ptr< char[] > M_put_buf;
    std::unique_ptr< gzfilterstreambuf_impl > M_impl;

public:
    //! level is accepted and not used; a buffer size of 0 counts as 1
    explicit gzfilterstreambuf( std::streambuf & target, int level = -1, std::size_t buf_size = 8192 );
    ~gzfilterstreambuf() override;

    gzfilterstreambuf( const gzfilterstreambuf & ) = delete;
    gzfilterstreambuf & operator=( const gzfilterstreambuf & ) = delete;

protected:
    int_type overflow( int_type c ) override;
    int_type underflow() override;
    int sync() override;

private:
    bool writeData( const bool flush );
    std::streamsize readData( char * dest, const std::size_t capacity );
};

//! a stream that reads and writes through a filter buffer on a target
class gzfilterstream
    : public std::iostream {
private:
    gzfilterstreambuf M_buf;

public:
    explicit gzfilterstream( std::streambuf & target, int level = -1, std::size_t buf_size = 8192 );
    explicit gzfilterstream( std::iostream & target, int level = -1, std::size_t buf_size = 8192 );
};

//! an input stream that reads through a filter buffer
class gzifilterstream
    : public std::istream {
private:
    gzfilterstreambuf M_buf;

public:
    explicit gzifilterstream( std::streambuf & src, int level = -1, std::size_t buf_size = 8192 );
    explicit gzifilterstream( std::istream & src, int level = -1, std::size_t buf_size = 8192 );
};

//! an output stream that writes through a filter buffer
class gzofilterstream
    : public std::ostream {
private:
    gzfilterstreambuf M_buf;

public:
    explicit gzofilterstream( std::streambuf & dest, int level = -1, std::size_t buf_size = 8192 );
    explicit gzofilterstream( std::ostream & dest, int level = -1, std::size_t buf_size = 8192 );
};

}  // namespace dova

#endif
