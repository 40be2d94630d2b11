// ViewGridMap: the pitch in 2 m cells, each with the cycles since it was last seen
#ifndef DOVA_PLAYER_VIEW_GRID_MAP_H
#define DOVA_PLAYER_VIEW_GRID_MAP_H

#include <dova/common/game_time.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <memory>

namespace dova {

//! one cycle's view cone
struct ViewArea {
    double width_;  //!< cone angle in degrees; -1 = no view this cycle
    Vector2D origin_;  //!< invalid = no view
    AngleDeg angle_;  //!< axis of the cone: the face direction
    GameTime time_;

    ViewArea()
        : width_( -1.0 ),
          origin_( Vector2D::INVALID ),
          angle_( 0.0 ),
          time_( -1, 0 )
    {}

    ViewArea( const double width,
              const Vector2D & origin,
              const AngleDeg & angle,
              const GameTime & time )
        : width_( width ),
          origin_( origin ),
          angle_( angle ),
          time_( time )
    {}
};

/*!
  \brief the pitch in square cells of 2 m, each with the number of cycles
  since it was last inside a view cone.
*/
class ViewGridMap {
public:
    static constexpr double GRID_LENGTH = 2.0;
    static constexpr int COLUMNS = 52;
    static constexpr int ROWS = 33;
    static constexpr double MIN_X = -50.0;
    static constexpr double MIN_Y = -32.0;

private:
    struct Impl;
    std::unique_ptr< Impl > M_impl;

public:
    ViewGridMap();
    ~ViewGridMap();

    ViewGridMap( const ViewGridMap & ) = delete;
    ViewGridMap & operator=( const ViewGridMap & ) = delete;

    void incrementAll();

    //! the counter of the cell the point falls into; outside the grid the
    //! nearest border cell
    int seenCount( const Vector2D & p ) const;

    //! resets the cells inside the view cone, once per game time
    void update( const GameTime & current,
                 const ViewArea & view_area );
};

}  // namespace dova

#endif
