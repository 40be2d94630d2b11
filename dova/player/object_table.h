// ObjectTable: the landmark positions and the server's distance quantisation
#ifndef DOVA_PLAYER_OBJECT_TABLE_H
#define DOVA_PLAYER_OBJECT_TABLE_H

#include <dova/geom/vector_2d.h>

#include <map>
#include <vector>

namespace dova {

/*!
  \brief what is known in advance about the pitch and the server's
  distance quantisation: the landmark positions by marker id and, for a
  distance as the server reports it, the interval of true distances.

  Coordinates are the server's pitch frame (x towards "g r", y towards the
  bottom touch line).
*/
class ObjectTable {
public:
    //! one reported distance and the interval of true distances behind it
    struct DistanceEntry {
        double seen;
        double centre;
        double half_width;
    };

    typedef std::map< int, Vector2D > LandmarkMap;

private:
    LandmarkMap M_landmark_map;
    std::vector< DistanceEntry > M_static_table;
    std::vector< DistanceEntry > M_movable_table;

public:
    ObjectTable();

    //! marker id (0..54) to position
    const LandmarkMap & landmarkMap() const { return M_landmark_map; }

    //! the landmark position of id, or null
    const Vector2D * landmark( const int id ) const
    {
        LandmarkMap::const_iterator it = M_landmark_map.find( id );
        return it == M_landmark_map.end() ? nullptr : &it->second;
    }

    /*!
      \brief lookup of a landmark distance.
      \return false (with a report) when the distance is beyond the table;
      the out-parameters are then untouched
    */
    bool getStaticObjInfo( const double & seen_dist,
                           double * ave,
                           double * err ) const;

    //! the same for the ball and players
    bool getMovableObjInfo( const double & seen_dist,
                            double * ave,
                            double * err ) const;

    const std::vector< DistanceEntry > & staticTable() const { return M_static_table; }
    const std::vector< DistanceEntry > & movableTable() const { return M_movable_table; }

private:
    void createLandmarkMap();
    void createDistanceTables();
};

/*!
  \brief the full width of the range of true distances that the server can
  report as seen_dist with that quantise step.
*/
double seen_dist_error_range( const double & seen_dist,
                              const double & qstep );

}  // namespace dova

#endif
