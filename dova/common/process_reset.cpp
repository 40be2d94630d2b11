// ProcessReset: puts the process-wide caches and latches back as the program starts with them
#include "process_reset.h"

#include <utility>
#include <vector>

namespace dova {

namespace {

// built on first use: the registering objects are static themselves
std::vector< ProcessReset::Function > &
functions()
{
    static std::vector< ProcessReset::Function > s_functions;
    return s_functions;
}

}  // namespace

ProcessReset::ProcessReset( Function reset )
{
    functions().push_back( std::move( reset ) );
}

void
ProcessReset::resetAll()
{
    for ( const ProcessReset::Function & f : functions() )
    {
        f();
    }
}

}  // namespace dova
