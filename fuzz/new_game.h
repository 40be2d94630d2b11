// What every input of a fuzz target that runs a player agent starts from
#ifndef DOVA_FUZZ_NEW_GAME_H
#define DOVA_FUZZ_NEW_GAME_H

#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>

#include <iostream>
#include <streambuf>

namespace dova_fuzz {

/*!
  silences the standard streams (the agent reports every odd message; the
  fuzzer stays fast), then sets the process-wide state as a new process
  has it: every input a new game
*/
inline void
start_quiet_new_game()
{
    class NullBuffer : public std::streambuf {
    protected:
        int overflow( int c ) override { return c; }
    };
    // never destroyed: the streams are flushed after static destructors
    static NullBuffer * const null_buffer = new NullBuffer;
    static std::streambuf * const saved_err = std::cerr.rdbuf( null_buffer );
    static std::streambuf * const saved_out = std::cout.rdbuf( null_buffer );
    (void)saved_err;
    (void)saved_out;

    dova::ServerParam::instance().setDefaults();
    dova::PlayerParam::instance().setDefaults();
    dova::PlayerTypeSet::instance().clear();
    dova::ProcessReset::resetAll();
}

}  // namespace dova_fuzz

#endif
