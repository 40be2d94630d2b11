// ActGen_DirectPass: passes to where each teammate stands, at every step of a chain
#include "actgen_direct_pass.h"

#include "pass.h"
#include "simple_pass_checker.h"

#include <dova/common/game_time.h>
#include <dova/common/logger.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/intercept_table.h>
#include <dova/player/world_model.h>

#include <array>
#include <fstream>
#include <memory>

namespace {

//! the game time of the last call and the actions made in it
dova::GameTime s_update_time( 0, 0 );
int s_action_count = 0;

double
first_speed_for( const double dist )
{
    return ( dist >= 20.0  ? 2.5
             : dist >= 8.0 ? 2.0
             : dist >= 5.0 ? 1.8
                           : 1.5 );
}

//! flags the holder of the state, when its number is a player's
void
flag_holder( const PredictState & state,
             std::array< bool, 11 > & flags )
{
    const int unum = state.ballHolderUnum();
    if ( unum != -1
         && state.playerByUnum( unum ) )
    {
        flags[unum - 1] = true;
    }
}

/*
  The candidate file is a debugging aid: eleven players in one folder would
  grow it without end, so it is written only with pass debugging on.
*/
void
note_candidate( const dova::WorldModel & wm,
                const dova::AbstractPlayerObject & player )
{
    if ( ! dova::debugLog.isEnabled( dova::Logger::PASS ) )
    {
        return;
    }

    std::ofstream out( "AAAAA.txt", std::ios::app );
    if ( ! out )
    {
        return;
    }
    out << '[' << wm.time().cycle() << ", " << wm.time().stopped() << ']'
        << "Num:" << wm.self().unum()
        << "Action:" << player.unum()
        << "can reach to on offside line"
        << '(' << player.pos().x << ", " << player.pos().y << ')' << '\n';
}

}  // namespace

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( []()
                                          {
    s_update_time = dova::GameTime( 0, 0 );
    s_action_count = 0; } );

void
ActGen_DirectPass::generate( std::vector< ChainStep > * result,
                             const PredictState & state,
                             const dova::WorldModel & wm,
                             const std::vector< ChainStep > & path ) const
{
    if ( s_update_time != wm.time() )
    {
        s_update_time = wm.time();
        s_action_count = 0;
    }

    // who held the ball earlier in the chain gets no pass back
    std::array< bool, 11 > held{};
    if ( ! path.empty() )
    {
        for ( std::size_t i = path.size() - 1; i-- > 0; )
        {
            flag_holder( *path[i].state, held );
        }

        const dova::InterceptTable & table = wm.interceptTable();
        const dova::AbstractPlayerObject * first_holder = &wm.self();
        if ( table.selfReachCycle() > table.teammateReachCycle() )
        {
            first_holder = table.fastestTeammate();
        }
        if ( first_holder
             && 1 <= first_holder->unum() && first_holder->unum() <= 11 )
        {
            held[first_holder->unum() - 1] = true;
        }
    }

    const int holder_unum = state.ballHolderUnum();
    if ( holder_unum == -1 )
    {
        return;
    }
    const PredictPlayerObject * holder = state.playerByUnum( holder_unum );
    if ( ! holder )
    {
        return;
    }

    const double decay = dova::ServerParam::instance().ballDecay();
    const SimplePassChecker checker;

    for ( const PredictPlayerObject::ConstPtr & p : state.ourPlayers() )
    {
        if ( ! p->isValid()
             || p->unum() < 1 || 11 < p->unum()  // not known
             || held[p->unum() - 1]
             || p->unum() == holder_unum
             || p->posCount() > 10
             || p->isGhost()
             || p->unumCount() > 10 )
        {
            continue;
        }

        const double dist = holder->pos().dist( p->pos() );
        const double first_speed = first_speed_for( dist );

        note_candidate( wm, *p );

        if ( ! checker( state, *holder, *p, p->pos(), first_speed ) )
        {
            continue;
        }

        const int duration = 2 + dova::bound_int( dova::geometric_series_term_count( first_speed, dist, decay ), -1, 1000 );

        auto pass = std::make_shared< dova::Pass >( holder_unum, p->unum(), p->pos(), first_speed,
                                                    duration, 2, false, "actgenDirect" );
        pass->setIndex( ++s_action_count );
        result->emplace_back( pass,
                              std::make_shared< PredictState >( state, duration, p->unum(), p->pos() ) );
    }
}
