// Bhv_Emergency: repairs a low-quality view and scans the field
#include <dova/action/bhv_emergency.h>

#include <dova/action/bhv_scan_field.h>
#include <dova/action/view_synch.h>
#include <dova/common/logger.h>
#include <dova/player/player_agent.h>

namespace dova {

bool
Bhv_Emergency::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "%s:%d: Bhv_Emergency", "dova/action/bhv_emergency", 55 );

    if ( agent->world().self().viewQuality() == ViewQuality::LOW )
    {
        agent->setViewAction( new View_Synch );
    }

    return Bhv_ScanField().execute( agent );
}

}  // namespace dova
