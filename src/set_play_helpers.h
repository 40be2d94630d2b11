// Small helpers the set-play behaviours share: counts, inertia points, wait requests
#ifndef SET_PLAY_HELPERS_H
#define SET_PLAY_HELPERS_H

#include <dova/common/player_type.h>
#include <dova/geom/soccer_math.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/abstract_player_object.h>
#include <dova/player/player_agent.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/world_model.h>

#include <cmath>

namespace set_play {

//! cycles since the set play started, whatever was heard since
inline int
real_set_play_count( const dova::WorldModel & wm )
{
    return static_cast< int >( wm.time().cycle() - wm.setplayStartTime().cycle() );
}

//! true when the see of this cycle has arrived
inline bool
see_arrived( const dova::WorldModel & wm )
{
    return wm.seeTime() == wm.time();
}

/*!
  \brief where the player's present motion dies out. A player whose type
  is not known yet is taken to be of the default type, so that a kick
  always gets a valid target.
 */
inline dova::Vector2D
inertia_end_point( const dova::AbstractPlayerObject & p )
{
    const dova::PlayerType * ptype = p.playerTypePtr();
    if ( ! ptype ) ptype = dova::PlayerTypeSet::instance().get( -1 );

    return dova::inertia_final_point( p.pos(), p.vel(), ptype->playerDecay() );
}

//! the capacity counts as used up between 0 and 1e-5; negative means no limit
inline bool
stamina_capacity_left( const dova::WorldModel & wm )
{
    const double capacity = wm.self().staminaCapacity();
    return capacity < 0.0 || capacity > 1.0e-5;
}

//! asks the kicker to wait, with the label "Sayw" for the debug client when labelled
inline void
request_wait( dova::PlayerAgent * agent,
              const bool labelled )
{
    if ( labelled ) agent->debugClient().addMessage( "Sayw" );
    agent->addSayMessage( new dova::WaitRequestMessage() );
}

//! the self steps off a close marker: 3 m to one side of its spot, the side alternating every 20 cycles
dova::Vector2D step_off_marker( const dova::WorldModel & wm,
                                const dova::Vector2D & target );

/*!
  \brief the first speed for a pass of a set-play kicker to target: the
  ball arrives at about 1.4 m per cycle when it gets there within three
  cycles, otherwise it arrives in the fewest cycles it can.
 */
double set_play_pass_speed( const dova::Vector2D & ball_pos,
                            const dova::Vector2D & target,
                            const double max_ball_speed );

/*!
  \brief plays the ball through this cycle's chain search; true when it
  acted, and then the kicker keeps off the ball while it is in reach.
 */
bool chain_action_kick( dova::PlayerAgent * agent );

}  // namespace set_play

#endif
