// The main of every test program: each test starts from a fresh process's state, in a shuffled order
#include "support/process_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace

int
main( int argc,
      char ** argv )
{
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
    return RUN_ALL_TESTS();
}
