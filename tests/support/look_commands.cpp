// looksOf, neckOf: the neck, view and arm commands one decision of a fresh agent sends
#include "support/look_commands.h"

#include <dova/player/player_agent.h>

namespace dova_test {

OtherCommands
looksOf( const Scene & s,
         const std::function< void( dova::PlayerAgent * ) > & decision,
         const int self_unum )
{
    SkillFixture f( false, {}, self_unum );
    f.run( s, [&]( dova::PlayerAgent * a )
           { decision( a ); return true; } );
    return f.others;
}

OtherCommands
neckOf( const Scene & s,
        const std::function< dova::NeckAction *() > & neck )
{
    return looksOf( s, [&]( dova::PlayerAgent * a )
                    { a->setNeckAction( neck() ); } );
}

}  // namespace dova_test
