// ProcessReset: puts the process-wide caches and latches back as the program starts with them
#ifndef DOVA_COMMON_PROCESS_RESET_H
#define DOVA_COMMON_PROCESS_RESET_H

namespace dova {

/*!
  \brief the reset of one piece of process-wide state (a per-cycle cache, a
  latch kept from cycle to cycle), registered during static initialisation
  by a static object beside the state it resets.

  A player plays one game per process and never calls resetAll. A process
  that runs many scenes one after another, each as a new game (the test
  programs), calls it between them, so that no scene meets what an
  earlier one left behind. Only the sources linked into the program
  register, and every reset keeps to its own state, so the order of the
  resets does not matter. The parameter records are not among them: they
  are put back by the caller, before the rest.
 */
class ProcessReset {
public:
    typedef void ( *Function )();

    //! registers reset; for a static object
    explicit ProcessReset( Function reset );

    ProcessReset( const ProcessReset & ) = delete;
    ProcessReset & operator=( const ProcessReset & ) = delete;

    //! runs every registered reset
    static void resetAll();
};

}  // namespace dova

#endif
