// Bhv_BasicMove: what a field player without the ball does in play-on
#ifndef BHV_BASIC_MOVE_H
#define BHV_BASIC_MOVE_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class PlayerAgent;
}

/*!
  \brief what a field player without the ball does in play-on: tackle when
  it is worth it, intercept when it is the one to go, step in front of the
  opponent who gets the ball, mark, or take its formation position. Always
  registers the cycle's body command and returns true.
 */
class Bhv_BasicMove
    : public dova::SoccerBehavior {
private:
    dova::Vector2D M_home_pos;

public:
    Bhv_BasicMove()
        : M_home_pos( 0.0, 0.0 )
    {}

    bool execute( dova::PlayerAgent * agent ) override;

    //! the dash power for moving to target, saving stamina by the situation
    static double getDashPower( const dova::PlayerAgent * agent,
                                const dova::Vector2D & target );

    //! whether the player is saving stamina (kept across cycles)
    static bool isRecovering();

    //! forgets the stamina-saving state, as at the start of the process
    static void resetState();

private:
    bool doIntercept( dova::PlayerAgent * agent );
    bool doBlock( dova::PlayerAgent * agent );
    bool doMarkTarget( dova::PlayerAgent * agent );
    void doHomePosition( dova::PlayerAgent * agent );
};

/*!
  \brief the point where the self steps into the path of the fastest
  opponent toward our goal; false when no opponent is known to get the ball
 */
bool getBlockPoint( const dova::PlayerAgent * agent,
                    dova::Vector2D * point );

//! the x a defender (numbers 2 to 5) holds for the home position home_pos
double getDefenderTargetX( const dova::PlayerAgent * agent,
                           const dova::Vector2D & home_pos );

#endif
