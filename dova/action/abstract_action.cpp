// AbstractAction: the base of every action, built with its parameters and executed once
#include <dova/action/abstract_action.h>

namespace dova {

std::int64_t AbstractAction::S_action_counter = 0;

}  // namespace dova
