// gzfilebuf: the stream buffer over a compressed file
#ifndef DOVA_GZ_GZFILEBUF_H
#define DOVA_GZ_GZFILEBUF_H

#include <cstddef>
#include <ios>
#include <memory>
#include <streambuf>
#include <string>

namespace dova {

struct gzfilebuf_impl;

/*!
  \brief the stream buffer over a compressed file. Built without a
  compression library it never opens a file: reads give end-of-file and
  writes fail.
*/
class gzfilebuf
    : public std::streambuf {
private:
    std::unique_ptr< gzfilebuf_impl > M_impl;
    std::size_t M_buf_size;
    std::unique_ptr< char[] > M_buf;

public:
    gzfilebuf();
    ~gzfilebuf() override;

    gzfilebuf( const gzfilebuf & ) = delete;
    gzfilebuf & operator=( const gzfilebuf & ) = delete;

    //! null: no file is ever opened
    gzfilebuf * open( const std::string & path, std::ios_base::openmode mode, int level = -1,
                      int strategy = -1 );
    //! null
    gzfilebuf * close();
    bool is_open() const { return false; }

    /*!
      \brief the open-mode text of a compressed file: "rb", or "wb" with the
      level digit and the strategy letter; empty when refused.
    */
    static std::string makeModeString( std::ios_base::openmode mode, int level, int strategy );

protected:
    pos_type seekoff( off_type off, std::ios_base::seekdir dir, std::ios_base::openmode mode ) override;
    pos_type seekpos( pos_type pos, std::ios_base::openmode mode ) override;
    int sync() override;
    std::streamsize showmanyc() override;
    int_type underflow() override;
    int_type overflow( int_type c ) override;

private:
    void destroyInternalBuffer();
};

}  // namespace dova

#endif
