// InTempDir: runs a test in a folder of its own, for a file the code under test writes there
#ifndef DOVA_TEST_IN_TEMP_DIR_H
#define DOVA_TEST_IN_TEMP_DIR_H

#include <string>

namespace dova_test {

/*!
  \brief while it lives, the working folder is a new one under the test
  temporary folder (named prefix and a unique tail); at its end file is
  removed, the old folder restored and the new one removed.
 */
class InTempDir {
private:
    std::string M_old;
    std::string M_dir;
    std::string M_file;

public:
    InTempDir( const std::string & prefix,
               const std::string & file );
    ~InTempDir();

    InTempDir( const InTempDir & ) = delete;
    InTempDir & operator=( const InTempDir & ) = delete;

    //! the whole text of the file; empty when there is none
    std::string fileText() const;
};

}  // namespace dova_test

#endif
