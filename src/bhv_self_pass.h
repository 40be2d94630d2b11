// Bhv_SelfPass: a kick ahead into space and the run after it
#ifndef BHV_SELF_PASS_H
#define BHV_SELF_PASS_H

#include <dova/action/soccer_behavior.h>
#include <dova/action/soccer_intention.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {
class WorldModel;
}

/*!
  \brief kicks the ball ahead so that it arrives where the self will be
  after its turn and dashes, then leaves IntentionSelfPass to run after it.
  Straight along the body first, else after one turn toward x = 42.
 */
class Bhv_SelfPass
    : public dova::SoccerBehavior {
public:
    //! true when the kick was registered and the intention set
    bool execute( dova::PlayerAgent * agent ) override;

    bool doKickDashes( dova::PlayerAgent * agent );
    bool doKickTurnDashes( dova::PlayerAgent * agent,
                           const dova::Vector2D & point );

    //! the self's positions over the plan, after the kick cycle
    void simulateSelfPositions( dova::PlayerAgent * agent,
                                const int n_turn,
                                const int n_dash,
                                const double dash_dir,
                                std::vector< dova::Vector2D > * self_cache );

    bool canKickOneStep( const dova::WorldModel & wm,
                         const int n_turn,
                         const int n_dash,
                         const dova::Vector2D & receive_pos );

    //! true when no opponent gets to receive_pos in time
    bool checkOpponents( dova::PlayerAgent * agent,
                         const int n_turn,
                         const int n_dash,
                         const dova::Vector2D & receive_pos );

    bool doKick( dova::PlayerAgent * agent,
                 const int n_turn,
                 const int n_dash,
                 const dova::Vector2D & receive_pos );

    //! the dashes a plan may have, by the ball's place and the opponents ahead
    static int dashCount( const dova::WorldModel & wm,
                          const bool with_turn );
};

//! runs after the self-passed ball: to its target, later by interception
class IntentionSelfPass
    : public dova::SoccerIntention {
private:
    dova::Vector2D M_target_point;
    int M_step;
    int M_count;

public:
    IntentionSelfPass( const dova::Vector2D & target_point,
                       const int step )
        : M_target_point( target_point ),
          M_step( step ),
          M_count( 0 )
    {}

    bool finished( dova::PlayerAgent * agent ) override;
    bool execute( dova::PlayerAgent * agent ) override;

    const dova::Vector2D & targetPoint() const { return M_target_point; }
    int step() const { return M_step; }
};

#endif
