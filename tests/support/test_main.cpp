// The main of every test program: each test starts from a fresh process's state, in a shuffled order, with a temporary folder of the process's own
#include "support/process_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

//! puts the process-wide state back before every test but the first, which has it already
class ProcessStateReset
    : public testing::EmptyTestEventListener {
private:
    bool M_fresh = true;

public:
    void OnTestStart( const testing::TestInfo & ) override
    {
        if ( ! M_fresh )
        {
            dova_test::ProcessState::reset();
        }
        M_fresh = false;
    }
};

/*!
  A folder of this process's own under the temporary folder it was started
  with: the tests' files (testing::TempDir(), std::filesystem::temp_directory_path())
  and the programs they start go there through TEST_TMPDIR and TMPDIR, so
  that processes running the same tests at once never meet each other's
  files. Removed at the end unless a failed run (or DOVA_KEEP_SERVER_LOGS)
  left files in it to look at.
 */
class ProcessTempDir {
private:
    std::string M_dir;

public:
    bool make()
    {
        std::string tmpl = testing::TempDir() + "dova-test-" + std::to_string( ::getpid() ) + "-XXXXXX";
        if ( ! ::mkdtemp( &tmpl[0] ) )
        {
            std::cerr << "cannot make a temporary folder like " << tmpl << std::endl;
            return false;
        }
        // absolute: a test may change the working folder
        M_dir = std::filesystem::absolute( tmpl ).string();
        ::setenv( "TEST_TMPDIR", M_dir.c_str(), 1 );
        ::setenv( "TMPDIR", M_dir.c_str(), 1 );
        return true;
    }

    void finish( const bool passed )
    {
        std::error_code ec;
        const bool empty = std::filesystem::is_empty( M_dir, ec ) || ec;
        const bool keep = ( ! passed || std::getenv( "DOVA_KEEP_SERVER_LOGS" ) ) && ! empty;
        if ( keep )
        {
            std::cerr << "test files kept in " << M_dir << std::endl;
            return;
        }
        std::filesystem::remove_all( M_dir, ec );
    }
};

}  // namespace

int
main( int argc,
      char ** argv )
{
    ProcessTempDir temp_dir;
    if ( ! temp_dir.make() )
    {
        return 1;
    }

    // A run by hand sees what the test command sees: the tests in an order
    // of their own each run, its seed printed ("Randomizing tests' orders
    // with a seed of N"). --gtest_random_seed=N repeats an order;
    // --gtest_shuffle=0 or GTEST_SHUFFLE=0 keeps the written order.
    if ( ! std::getenv( "GTEST_SHUFFLE" ) )
    {
        GTEST_FLAG_SET( shuffle, true );
    }
    testing::InitGoogleMock( &argc, argv );

    testing::UnitTest::GetInstance()->listeners().Append( new ProcessStateReset );
    const int result = RUN_ALL_TESTS();
    temp_dir.finish( result == 0 );
    return result;
}
