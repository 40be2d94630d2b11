// An action effector for the object tests, driven through a minimal agent
#include "object_effector_support.h"

#include "support/minimal_agent.h"

#include <sstream>

namespace objects_test {

// Holds the offline test agent; every member below reaches the real agent through its agent field.
struct EffectorAgent::Impl {
    dova_test::OfflineAgent o;
};

EffectorAgent::EffectorAgent()
    : M_impl( new Impl )
{
}

EffectorAgent::~EffectorAgent() = default;

dova::ActionEffector &
EffectorAgent::effector()
{
    return M_impl->o.agent.mutableEffector();
}

void
EffectorAgent::receive( const std::string & msg )
{
    M_impl->o.agent.replayMessage( msg.c_str() );
}

// Resets the effector, lets the body queue commands, and renders them into a local stream that is
// then dropped. After the call, all that remains is the effector's state following makeCommand and
// clearAllCommands.
void
EffectorAgent::decide( const std::function< void( dova::ActionEffector & ) > & body )
{
    dova::ActionEffector & eff = effector();
    eff.reset();
    body( eff );
    std::ostringstream os;
    eff.makeCommand( os );
    eff.clearAllCommands();
}

void
EffectorAgent::decideKick( const double power,
                           const double dir )
{
    // The hook is set only for this one action() call and cleared afterwards, so a later action
    // does not kick again.
    M_impl->o.agent.on_decide = [power, dir]( dova_test::MinimalAgent & a )
    {
        a.doKick( power, dir );
    };
    M_impl->o.agent.action();
    M_impl->o.agent.on_decide = nullptr;
}

}  // namespace objects_test
