// InTempDir: runs a test in a folder of its own, for a file the code under test writes there
#include "support/in_temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace dova_test {

InTempDir::InTempDir( const std::string & prefix,
                      const std::string & file )
    : M_file( file )
{
    char buf[4096];
    M_old = ::getcwd( buf, sizeof( buf ) ) ? buf : ".";
    std::string tmpl = testing::TempDir() + prefix + "XXXXXX";
    M_dir = ::mkdtemp( &tmpl[0] ) ? tmpl : testing::TempDir();
    EXPECT_EQ( ::chdir( M_dir.c_str() ), 0 );
}

InTempDir::~InTempDir()
{
    std::remove( M_file.c_str() );
    EXPECT_EQ( ::chdir( M_old.c_str() ), 0 );
    ::rmdir( M_dir.c_str() );
}

std::string
InTempDir::fileText() const
{
    std::ifstream in( M_file );
    return std::string( std::istreambuf_iterator< char >( in ), std::istreambuf_iterator< char >() );
}

}  // namespace dova_test
