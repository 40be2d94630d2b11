// View_Synch: the view width that keeps the see messages in step with the cycles
#include <dova/action/view_synch.h>

#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/see_state.h>

#include <algorithm>
#include <cmath>

namespace dova {

bool
View_Synch::execute( PlayerAgent * agent )
{
    if ( SeeState::synchSeeMode() )
    {
        return agent->doChangeView( ViewWidth::NARROW );
    }

    if ( agent->seeState().isSynch() )
    {
        // a see that comes with the sense_body would lose its phase in narrow
        return agent->doChangeView( agent->seeState().timing() == SeeState::TIME_0_00
                                        ? ViewWidth::NORMAL
                                        : ViewWidth::NARROW );
    }

    if ( agent->world().gameMode().type() == GameMode::PlayOn )
    {
        return synchForPlayOn( agent );
    }

    return false;
}

bool
View_Synch::synchForPlayOn( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    if ( SP.synchMode()
         || ( agent->bodyTimeStamp().sec() == 0 && agent->bodyTimeStamp().usec() == 0 )
         || wm.seeTime() != wm.time()
         || wm.self().viewWidth() != ViewWidth::NARROW )
    {
        return agent->doChangeView( ViewWidth::NARROW );
    }

    const int slow_down = std::max( 1, SP.slowDownFactor() );
    const long msec = std::lround( agent->seeTimeStamp().msecFrom( agent->bodyTimeStamp() ) / slow_down );

    // a see late in the cycle stays in phase in narrow
    if ( msec >= agent->config().normalViewTimeThr() )
    {
        return true;
    }
    return agent->doChangeView( ViewWidth::NORMAL );
}

}  // namespace dova
