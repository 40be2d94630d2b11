// ProcessState: puts the process-wide state back as a new process has it
#include "process_state.h"

#include <dova/common/logger.h>
#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>

namespace dova_test {

void
ProcessState::reset()
{
    // the records first: the default player type follows them
    dova::ServerParam::instance().setDefaults();
    dova::PlayerParam::instance().setDefaults();
    dova::PlayerTypeSet::instance().clear();

    dova::debugLog.clear();
    dova::debugLog.close();
    dova::debugLog.setLogFlag( nullptr, ~0, false );

    dova::ProcessReset::resetAll();
}

}  // namespace dova_test
