// finishes_within: runs work on a thread of its own and ends the process when
// it does not return in time, so that a computation that never ends fails
// the test quickly instead of holding it until the test runner's timeout
#ifndef DOVA_TESTS_SUPPORT_FINISHES_WITHIN_H
#define DOVA_TESTS_SUPPORT_FINISHES_WITHIN_H

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <string>
#include <thread>

namespace dova_test {

/*!
  \brief runs work and waits for it at most seconds. When it has not
  returned by then, reports what on both streams and ends the process
  with status 1: the thread cannot be stopped, and the test cannot go on
  while it runs.
 */
inline void
finishes_within( const int seconds,
                 const std::string & what,
                 const std::function< void() > & work )
{
    std::promise< void > done;
    std::future< void > finished = done.get_future();
    std::thread worker( [&]()
                        {
                            work();
                            done.set_value(); } );
    if ( finished.wait_for( std::chrono::seconds( seconds ) ) != std::future_status::ready )
    {
        // the error stream may be captured by the test at that moment
        std::cout << "still running after " << seconds << " s: " << what << std::endl;
        std::cerr << "still running after " << seconds << " s: " << what << std::endl;
        std::_Exit( EXIT_FAILURE );
    }
    worker.join();
}

}  // namespace dova_test

#endif
