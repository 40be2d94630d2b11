// ConfFileFixture: a configuration file in a folder of the test's own
#ifndef DOVA_TEST_CONF_FILE_FIXTURE_H
#define DOVA_TEST_CONF_FILE_FIXTURE_H

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace dova_test {

class ConfFileFixture
    : public testing::Test {
protected:
    std::string M_dir;
    std::string M_path;

    void SetUp() override
    {
        std::string tmpl = testing::TempDir() + "conf_file.XXXXXX";
        ASSERT_NE( nullptr, ::mkdtemp( &tmpl[0] ) );
        M_dir = tmpl;
        M_path = M_dir + "/player.conf";
    }

    void TearDown() override
    {
        std::remove( M_path.c_str() );
        ::rmdir( M_dir.c_str() );
    }

    //! replaces the file's text
    void write( const std::string & text )
    {
        std::ofstream out( M_path, std::ios::binary | std::ios::trunc );
        out << text;
    }
};

}  // namespace dova_test

#endif
