// ProcessReset: puts the process-wide caches and latches back as the program starts with them
#ifndef DOVA_COMMON_PROCESS_RESET_H
#define DOVA_COMMON_PROCESS_RESET_H

#include <functional>
#include <utility>

namespace dova {

/*!
  \brief the reset of one piece of process-wide state (a per-cycle cache, a
  latch kept from cycle to cycle, a value fixed at its first use),
  registered by a static object beside the state it resets.

  A player plays one game per process and never calls resetAll. A process
  that runs many scenes one after another, each as a new game (the test
  programs), calls it between them, so that no scene meets what an
  earlier one left behind. Only the state of the sources linked into the
  program registers, and every reset keeps to its own state, so the order
  of the resets does not matter. The parameter records are not among
  them: the caller puts them back first.
 */
class ProcessReset {
public:
    typedef std::function< void() > Function;

    //! registers reset; for a static object
    explicit ProcessReset( Function reset );

    ProcessReset( const ProcessReset & ) = delete;
    ProcessReset & operator=( const ProcessReset & ) = delete;

    //! runs every registered reset
    static void resetAll();
};

/*!
  \brief a value computed at its first use and kept from then on, such as
  a threshold derived from the server parameters of that time. For a
  static object; ProcessReset::resetAll forgets the value, and the next
  use computes it again.
 */
template < typename T >
class FirstUseValue {
private:
    bool M_known;
    T M_value;
    ProcessReset M_reset;

public:
    FirstUseValue()
        : M_known( false ),
          M_value(),
          M_reset( [this]()
                   { M_known = false; } )
    {}

    FirstUseValue( const FirstUseValue & ) = delete;
    FirstUseValue & operator=( const FirstUseValue & ) = delete;

    //! the value; make() computes it at the first use
    template < typename Make >
    const T & get( Make && make )
    {
        if ( ! M_known )
        {
            M_value = std::forward< Make >( make )();
            M_known = true;
        }
        return M_value;
    }
};

}  // namespace dova

#endif
