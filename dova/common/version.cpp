// The library's version text and start-up banner
#include <dova/common/version.h>

namespace dova {

const char *
library_version()
{
    return "0.1.0";
}

const char *
library_banner()
{
    // The version text is spelled out again here, joined by literal concatenation, so it must be
    // kept equal to what library_version() returns.
    return "******************************************************************\n"
           " dova soccer agent library "
           "0.1.0"
           "\n"
           " a base for RoboCup Soccer Simulation 2D teams\n"
           "******************************************************************\n";
}

}  // namespace dova
