// Bhv_PenaltyKick: the penalty shoot-out: our taker, our goalie and the players waiting in line
#ifndef BHV_PENALTY_KICK_H
#define BHV_PENALTY_KICK_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief gives each player its part in a penalty shoot-out: our current
  taker walks up, waits and shoots or dribbles; our goalie waits in front of
  our goal and defends the opponents' kicks; everybody else waits in a line
  near the centre of the pitch. False outside the penalty modes.

  The steps are public so that each can be tried on its own.
 */
class Bhv_PenaltyKick
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    // our taker
    static bool approachBall( dova::PlayerAgent * agent );
    static bool kickerReadyStep( dova::PlayerAgent * agent );
    static bool kickerTakeStep( dova::PlayerAgent * agent );
    static bool doShoot( dova::PlayerAgent * agent );
    static bool shootWithOneKick( dova::PlayerAgent * agent );
    static bool dribbleToGoal( dova::PlayerAgent * agent );

    /*!
      \brief the side of their goal the slowest sure shot goes to, with its
      first speed; false when the ball is too far or no speed gets past
      their goalie
     */
    static bool getShootTarget( const dova::PlayerAgent * agent,
                                dova::Vector2D * point,
                                double * first_speed );

    // our goalie and the others
    static bool goalieGoToWaitPoint( dova::PlayerAgent * agent );
    static bool faceBall( dova::PlayerAgent * agent );
    static bool waitInLine( dova::PlayerAgent * agent );
    static bool goalieTakenStep( dova::PlayerAgent * agent );
    static bool goalieChaseStep( dova::PlayerAgent * agent );
    static bool goalieBasicMove( dova::PlayerAgent * agent );

    //! where the goalie meets a ball point: the point itself near our goal,
    //! else 24 out on the bisector of the directions to our posts
    static dova::Vector2D goalieMovePoint( const dova::Vector2D & ball_point );

    //! an alternative to goalieMovePoint on an arc around our goal; unused
    static dova::Vector2D goalieArcPoint( const dova::Vector2D & ball_point );
};

#endif
