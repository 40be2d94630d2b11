// ProcessState: puts the process-wide state back as a new process has it
#ifndef DOVA_TESTS_SUPPORT_PROCESS_STATE_H
#define DOVA_TESTS_SUPPORT_PROCESS_STATE_H

namespace dova_test {

/*!
  \brief the process-wide state that a test may read and another may have
  changed: the parameter records and player types, the debug log, and
  every cache and latch registered with dova::ProcessReset (the kick
  tables, the skills' and behaviours' per-cycle caches, the strategy, the
  chain-search holder, the generators, the fixtures' game times ...).

  The shared test main resets it before every test but the first, so that
  each test starts from what a fresh process gives it, whatever ran
  before; a test that needs more (the team's formations, the kick tables,
  other parameters) sets it up itself.
 */
class ProcessState {
public:
    static void reset();
};

}  // namespace dova_test

#endif
