// Bhv_BlockBallOwner: stands in the way of the opponent who gets the ball
#ifndef BHV_BLOCK_BALL_OWNER_H
#define BHV_BLOCK_BALL_OWNER_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/vector_2d.h>

#include <memory>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief puts the player in front of the opponent who will get the ball, on
  its way toward our goal, while that block point lies inside the given
  rectangle. It intercepts instead when a teammate is already on the
  opponent, or after ten runs in a row in which the move did not act.
 */
class Bhv_BlockBallOwner
    : public dova::SoccerBehavior {
private:
    //! the block point must lie inside; none means never block
    std::unique_ptr< dova::Rect2D > M_bounding_rect;

public:
    explicit Bhv_BlockBallOwner( std::unique_ptr< dova::Rect2D > bounding_rect )
        : M_bounding_rect( std::move( bounding_rect ) )
    {}

    //! true when a body command was registered
    bool execute( dova::PlayerAgent * agent ) override;

    //! the crossing of the owner's path with the self's body line, else 4 m
    //! along the path; invalid without an owner
    static dova::Vector2D getBlockPoint( const dova::WorldModel & wm,
                                         const dova::AbstractPlayerObject * owner );

    //! a teammate seen lately stands within 1 m of the owner's next position
    static bool isOwnerPressed( const dova::WorldModel & wm,
                                const dova::AbstractPlayerObject * owner,
                                const dova::Vector2D & block_point );

    //! always true
    static bool doBodyAction( dova::PlayerAgent * agent,
                              const dova::AbstractPlayerObject * owner,
                              const dova::Vector2D & block_point );

    //! consecutive runs in which the move to the block point did not act
    static int failedCount();
    static void resetState();
};

#endif
