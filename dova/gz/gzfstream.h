// gzifstream and gzofstream: the file streams over compressed files
#ifndef DOVA_GZ_GZFSTREAM_H
#define DOVA_GZ_GZFSTREAM_H

#include <dova/gz/gzfilebuf.h>

#include <istream>
#include <ostream>
#include <string>

namespace dova {

//! an input file stream over a compressed file; never opens one here
class gzifstream
    : public std::istream {
private:
    gzfilebuf M_buf;

public:
    gzifstream();
    explicit gzifstream( const std::string & path );

    //! sets the fail bit: no file can be opened
    void open( const std::string & path );
    bool is_open() const { return M_buf.is_open(); }
};

//! an output file stream over a compressed file; never opens one here
class gzofstream
    : public std::ostream {
private:
    gzfilebuf M_buf;

public:
    gzofstream();
    explicit gzofstream( const std::string & path, int level = -1 );

    //! sets the fail bit: no file can be opened
    void open( const std::string & path, int level = -1 );
    bool is_open() const { return M_buf.is_open(); }
};

}  // namespace dova

#endif
