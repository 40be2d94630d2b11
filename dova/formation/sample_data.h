// SampleData: the training samples of a formation, a ball and eleven positions each
#ifndef DOVA_FORMATION_SAMPLE_DATA_H
#define DOVA_FORMATION_SAMPLE_DATA_H

#include <dova/geom/vector_2d.h>

#include <cstddef>
#include <iosfwd>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace dova {

class Formation;

namespace formation {

//! one training sample: a ball position and the eleven players' positions
struct SampleData {
    int index;  //!< position in its set, -1 outside a set
    Vector2D ball;
    std::vector< Vector2D > players;  //!< element 0 is player 1

    SampleData()
        : index( -1 ),
          ball( 0.0, 0.0 )
    {}
};

/*!
  \brief the training samples of one formation with their constraints,
  and the samples section of a formation file.

  Constraints point at samples by address, so the samples are kept in a
  list that never moves them.
*/
class SampleDataSet {
public:
    //! the most samples a set holds
    static constexpr std::size_t MAX_DATA_SIZE = 128;
    //! sample balls must be at least this far apart (editing only)
    static constexpr double NEAR_DISTANCE_THR = 0.5;

    enum SampleResult {
        SET_FULL = 1,
        BALL_TOO_CLOSE = 2,
        BALL_ON_AXIS = 3,
        INSERT_POSITION_OUT = 5,
        INDEX_OUT = 6,
        SAME_SAMPLE = 7,
        CONSTRAINT_EXISTS = 8,
        CONSTRAINT_CONFLICT = 9,
        SAMPLE_OK = 10,
    };

    //! an edge required between two sample balls; either direction counts
    struct Constraint {
        const SampleData * first;
        const SampleData * second;

        Constraint( const SampleData * f,
                    const SampleData * s )
            : first( f ),
              second( s )
        {}
    };

    typedef std::list< SampleData > DataCont;
    typedef std::vector< Constraint > Constraints;

private:
    DataCont M_data_cont;
    Constraints M_constraints;

public:
    SampleDataSet();
    virtual ~SampleDataSet();

    SampleDataSet( const SampleDataSet & ) = delete;
    SampleDataSet & operator=( const SampleDataSet & ) = delete;

    const DataCont & dataCont() const { return M_data_cont; }
    const Constraints & constraints() const { return M_constraints; }

    //! counted: the list keeps no size
    std::size_t size() const;
    bool empty() const { return M_data_cont.empty(); }

    //! nullptr when the index is out of range
    const SampleData * data( const std::size_t index ) const;

    void clear();

    //! the first sample (not the nearest) whose ball is within radius
    std::pair< int, const SampleData * > findData( const Vector2D & point,
                                                   const double radius ) const;

    bool existTooNearData( const SampleData & data ) const;
    bool existIntersectedConstraint( const Vector2D & point ) const;
    bool existIntersectedConstraints() const;

    SampleResult addData( const Formation & formation,
                          const SampleData & data,
                          const bool symmetry );
    SampleResult insertData( const Formation & formation,
                             const std::size_t index,
                             const SampleData & data,
                             const bool symmetry );
    SampleResult replaceData( const Formation & formation,
                              const std::size_t index,
                              const SampleData & data,
                              const bool symmetry );
    SampleResult replaceSymmetryData( const Formation & formation,
                                      const SampleData & old_data,
                                      const SampleData & reversed );
    SampleResult removeData( const std::size_t index );
    SampleResult changeDataIndex( const std::size_t old_index,
                                  const std::size_t new_index );

    SampleResult addConstraint( const std::size_t first,
                                const std::size_t second );
    SampleResult replaceConstraint( const std::size_t index,
                                    const std::size_t first,
                                    const std::size_t second );
    SampleResult removeConstraint( const std::size_t first,
                                   const std::size_t second );
    SampleResult removeConstraint( const std::size_t index );

    //! the players of the situation mirrored across the long axis
    static void reversePlayers( const Formation & formation,
                                std::vector< Vector2D > & players );

    //! the sample mirrored across the long axis
    static SampleData reversedData( const Formation & formation,
                                    const SampleData & data );

    //! reads a samples section in either layout; on failure the set is empty
    bool load( std::istream & is );
    std::ostream & save( std::ostream & os ) const;

    bool loadFile( const std::string & path );
    bool saveFile( const std::string & path ) const;

    std::ostream & writeV1( std::ostream & os ) const;
    std::ostream & writeV2( std::ostream & os ) const;

    //! a file coordinate: rounded to 0.01
    static double roundCoordinate( const double v );

private:
    bool readV1( std::istream & is );
    bool readV2( std::istream & is,
                 const int data_size );
    bool readData( std::istream & is,
                   const int index );
    bool readConstraints( std::istream & is );

    std::ostream & writeConstraints( std::ostream & os ) const;

    void updateDataIndex();

    DataCont::iterator iteratorAt( const std::size_t index );
};

}  // namespace formation
}  // namespace dova

#endif
