// SampleData: the training samples of a formation, a ball and eleven positions each
#include <dova/formation/sample_data.h>

#include <dova/formation/formation.h>
#include <dova/geom/segment_2d.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace dova {
namespace formation {

namespace {

const char * const FILE_PATH = "dova/formation/sample_data";

std::ostream &
report( const int line )
{
    // A trailing colon is added after the number, so messages start right after it.
    return std::cerr << FILE_PATH << ':' << line << ':';
}

// coordinates read from a file must be usable numbers after rounding
bool
readCoordinate( const double v,
                double & out )
{
    // Values are snapped to the 0.01 grid first. NaN and infinity stay non-finite through the
    // rounding, so they are refused.
    out = SampleDataSet::roundCoordinate( v );
    return std::isfinite( out );
}

bool
beginsWith( const std::string & line,
            const char * prefix )
{
    // The line's leading characters are compared with the whole prefix, so a line shorter than the
    // prefix never matches.
    return line.compare( 0, std::char_traits< char >::length( prefix ), prefix ) == 0;
}

}  // namespace

SampleDataSet::SampleDataSet()
{
}

SampleDataSet::~SampleDataSet()
{
}

std::size_t
SampleDataSet::size() const
{
    // The count is found by walking every sample. Each add, insert and check calls size(), so the
    // cost grows with the set.
    std::size_t n = 0;
    for ( DataCont::const_iterator it = M_data_cont.begin(); it != M_data_cont.end(); ++it )
    {
        ++n;
    }
    return n;
}

double
SampleDataSet::roundCoordinate( const double v )
{
    // Rounds to the nearest multiple of 0.01 in the current rounding mode. For example, 12.347
    // becomes 1234.7, which rounds to 1235, which gives 12.35. The product is the nearest double,
    // not always an exact decimal.
    return std::rint( v / 0.01 ) * 0.01;
}

const SampleData *
SampleDataSet::data( const std::size_t index ) const
{
    // The address of the index-th sample is found by walking from the front, and nullptr is
    // returned past the end. Constraints store these addresses.
    std::size_t i = 0;
    for ( const SampleData & d : M_data_cont )
    {
        if ( i == index ) return &d;
        ++i;
    }
    return nullptr;
}

SampleDataSet::DataCont::iterator
SampleDataSet::iteratorAt( const std::size_t index )
{
    DataCont::iterator it = M_data_cont.begin();
    // An index past the end stops at end(), so index == size() yields the append position that
    // insertData and changeDataIndex use.
    for ( std::size_t i = 0; i < index && it != M_data_cont.end(); ++i )
    {
        ++it;
    }
    return it;
}

void
SampleDataSet::clear()
{
    // Constraints hold addresses of samples, so both lists are emptied together.
    M_constraints.clear();
    M_data_cont.clear();
}

void
SampleDataSet::updateDataIndex()
{
    // Samples are renumbered from 0 in container order. writeV2 and writeConstraints write these
    // numbers, so every change in order or count is followed by this call.
    int index = 0;
    for ( SampleData & d : M_data_cont )
    {
        d.index = index++;
    }
}

std::pair< int, const SampleData * >
SampleDataSet::findData( const Vector2D & point,
                         const double radius ) const
{
    // The first sample in container order whose ball is strictly inside the radius is returned,
    // not the nearest one. A radius of 0 never matches, and (-1, nullptr) means no sample matched.
    const double r2 = radius * radius;
    int index = 0;
    for ( const SampleData & d : M_data_cont )
    {
        if ( d.ball.distSquared( point ) < r2 )
        {
            return std::make_pair( index, &d );
        }
        ++index;
    }
    return std::pair< int, const SampleData * >( -1, nullptr );
}

bool
SampleDataSet::existTooNearData( const SampleData & data ) const
{
    const double thr2 = NEAR_DISTANCE_THR * NEAR_DISTANCE_THR;
    for ( const SampleData & d : M_data_cont )
    {
        // The comparison is strict, so a ball exactly NEAR_DISTANCE_THR away is still allowed.
        if ( d.ball.distSquared( data.ball ) < thr2 )
        {
            return true;
        }
    }
    return false;
}

bool
SampleDataSet::existIntersectedConstraint( const Vector2D & point ) const
{
    for ( const Constraint & c : M_constraints )
    {
        // Returns true if the point lies on any segment between the balls of a constraint's two
        // samples.
        if ( Segment2D( c.first->ball, c.second->ball ).containsPoint( point ) )
        {
            return true;
        }
    }
    return false;
}

bool
SampleDataSet::existIntersectedConstraints() const
{
    for ( std::size_t i = 0; i < M_constraints.size(); ++i )
    {
        const Constraint & a = M_constraints[i];
        const Segment2D sa( a.first->ball, a.second->ball );
        for ( std::size_t j = i + 1; j < M_constraints.size(); ++j )
        {
            const Constraint & b = M_constraints[j];
            // Pairs that share a sample always meet at that ball, so they are skipped. Only
            // crossings between unrelated segments count.
            if ( a.first == b.first || a.first == b.second
                 || a.second == b.first || a.second == b.second )
            {
                continue;
            }
            if ( sa.crosses( Segment2D( b.first->ball, b.second->ball ) ) )
            {
                return true;
            }
        }
    }
    return false;
}

void
SampleDataSet::reversePlayers( const Formation & formation,
                               std::vector< Vector2D > & players )
{
    // A copy is read from so that earlier swaps within this loop do not feed into later ones.
    const std::vector< Vector2D > p = players;
    const std::size_t n = std::min< std::size_t >( 11, players.size() );

    for ( std::size_t i = 1; i <= n; ++i )
    {
        // A number of 0 mirrors the player onto itself. A positive number s takes player s's
        // position with y negated, or leaves the slot unchanged if s is beyond the list. A
        // negative number takes the mirror of the last player j whose number equals i, or its own
        // mirror if there is none.
        const int s = formation.symmetryNumber( static_cast< int >( i ) );
        if ( s == 0 )
        {
            players[i - 1] = Vector2D( p[i - 1].x, -p[i - 1].y );
        }
        else if ( s > 0 )
        {
            if ( static_cast< std::size_t >( s ) <= p.size() )
            {
                // For example, if player 5's number is 4, player 5 becomes (x4, -y4) from the
                // copy.
                players[i - 1] = Vector2D( p[s - 1].x, -p[s - 1].y );
            }
        }
        else
        {
            players[i - 1] = Vector2D( p[i - 1].x, -p[i - 1].y );
            for ( std::size_t j = 1; j <= n; ++j )
            {
                if ( formation.symmetryNumber( static_cast< int >( j ) ) == static_cast< int >( i ) )
                {
                    players[i - 1] = Vector2D( p[j - 1].x, -p[j - 1].y );
                }
            }
        }
    }
}

SampleData
SampleDataSet::reversedData( const Formation & formation,
                             const SampleData & data )
{
    // The ball's y is negated and the players are swapped and mirrored, so the sample stands for
    // the same situation on the other side.
    SampleData r = data;
    r.ball.y = -r.ball.y;
    reversePlayers( formation, r.players );
    return r;
}

SampleDataSet::SampleResult
SampleDataSet::addData( const Formation & formation,
                        const SampleData & data,
                        const bool symmetry )
{
    // The checks run in a fixed order: full set, a ball too close to an existing one, then a ball
    // on a constraint segment. The first failure is returned and nothing is added.
    if ( size() >= MAX_DATA_SIZE )
    {
        return SET_FULL;
    }

    if ( existTooNearData( data ) )
    {
        return BALL_TOO_CLOSE;
    }

    if ( existIntersectedConstraint( data.ball ) )
    {
        return CONSTRAINT_CONFLICT;
    }

    // Samples are appended at the end, and every index is then refreshed.
    M_data_cont.push_back( data );
    updateDataIndex();
    std::cerr << "Added data. current data size = " << size() << std::endl;

    // a NaN y counts as off the axis
    if ( symmetry
         && ! ( std::fabs( data.ball.y ) < NEAR_DISTANCE_THR ) )
    {
        return addData( formation, reversedData( formation, data ), false );
    }

    return SAMPLE_OK;
}

SampleDataSet::SampleResult
SampleDataSet::insertData( const Formation & formation,
                           const std::size_t index,
                           const SampleData & data,
                           const bool symmetry )
{
    const std::size_t n = size();
    if ( n >= MAX_DATA_SIZE )
    {
        return SET_FULL;
    }

    // index == n is allowed and appends, and anything larger is refused.
    if ( index > n )
    {
        return INSERT_POSITION_OUT;
    }

    if ( existTooNearData( data ) )
    {
        return BALL_TOO_CLOSE;
    }

    if ( existIntersectedConstraint( data.ball ) )
    {
        return CONSTRAINT_CONFLICT;
    }

    // The sample goes before the element now at the index, so afterwards it sits exactly at that
    // index.
    M_data_cont.insert( iteratorAt( index ), data );
    updateDataIndex();
    // The message counts from 1, while the index argument counts from 0.
    std::cerr << "Inserted data at index=" << index + 1
              << ". current data size = " << size() << std::endl;

    if ( symmetry
         && ! ( std::fabs( data.ball.y ) < NEAR_DISTANCE_THR ) )
    {
        // The mirror goes right after the original, at index + 1.
        return insertData( formation, index + 1, reversedData( formation, data ), false );
    }

    return SAMPLE_OK;
}

SampleDataSet::SampleResult
SampleDataSet::replaceData( const Formation & formation,
                            const std::size_t index,
                            const SampleData & data,
                            const bool symmetry )
{
    // Only an existing slot can be replaced.
    if ( index >= size() )
    {
        return INDEX_OUT;
    }

    const double thr2 = NEAR_DISTANCE_THR * NEAR_DISTANCE_THR;
    std::size_t i = 0;
    for ( const SampleData & d : M_data_cont )
    {
        // The slot being replaced is left out of the nearness test, so a sample moved only
        // slightly does not collide with its old self.
        if ( i != index
             && d.ball.distSquared( data.ball ) < thr2 )
        {
            return BALL_TOO_CLOSE;
        }
        ++i;
    }

    DataCont::iterator it = iteratorAt( index );
    // The new data is written into the same element, so constraints pointing at it now follow the
    // new ball. The copy allows the change to be undone.
    const SampleData old_data = *it;
    *it = data;

    // Only crossings between constraint segments are checked here. On a conflict the old sample is
    // written back and nothing else changes.
    if ( existIntersectedConstraints() )
    {
        *it = old_data;
        return CONSTRAINT_CONFLICT;
    }

    updateDataIndex();
    std::cerr << "Replaced data at index=" << index << std::endl;

    if ( symmetry
         && ! ( std::fabs( data.ball.y ) < NEAR_DISTANCE_THR ) )
    {
        // The old ball is passed on so its former mirror partner can be found and updated.
        return replaceSymmetryData( formation, old_data, reversedData( formation, data ) );
    }

    return SAMPLE_OK;
}

SampleDataSet::SampleResult
SampleDataSet::replaceSymmetryData( const Formation & formation,
                                    const SampleData & old_data,
                                    const SampleData & reversed )
{
    // A reversed ball on the axis would coincide with its own mirror, so it is refused.
    if ( std::fabs( reversed.ball.y ) < NEAR_DISTANCE_THR )
    {
        return BALL_ON_AXIS;
    }

    // For example, an old ball at (10, 5) looks for the sample nearest (10, -5), and only one
    // within NEAR_DISTANCE_THR can be chosen.
    const Vector2D mirror_pos( old_data.ball.x, -old_data.ball.y );
    const double thr2 = NEAR_DISTANCE_THR * NEAR_DISTANCE_THR;

    DataCont::iterator found = M_data_cont.end();
    double min_d2 = thr2;
    std::size_t found_index = 0;
    std::size_t i = 0;
    for ( DataCont::iterator it = M_data_cont.begin(); it != M_data_cont.end(); ++it, ++i )
    {
        const double d2 = it->ball.distSquared( mirror_pos );
        if ( d2 < min_d2 )
        {
            min_d2 = d2;
            found = it;
            found_index = i;
        }
    }

    // If there is no old partner, the mirror is added as a new sample, with the full checks that
    // addData makes.
    if ( found == M_data_cont.end() )
    {
        return addData( formation, reversed, false );
    }

    // The partner's slot is overwritten in place and restored if the constraints would then cross.
    const SampleData backup = *found;
    *found = reversed;

    if ( existIntersectedConstraints() )
    {
        *found = backup;
        return CONSTRAINT_CONFLICT;
    }

    updateDataIndex();
    // The message counts from 1.
    std::cerr << "Replaced symmetry data at index=" << found_index + 1 << std::endl;
    return SAMPLE_OK;
}

SampleDataSet::SampleResult
SampleDataSet::removeData( const std::size_t index )
{
    if ( index >= size() )
    {
        return INDEX_OUT;
    }

    DataCont::iterator it = iteratorAt( index );
    // The sample's address is what constraints store, so it identifies the constraints to drop.
    const SampleData * ptr = &( *it );

    // Constraints on the removed sample are dropped before it is erased, so none is left pointing
    // at freed memory.
    Constraints kept;
    for ( const Constraint & c : M_constraints )
    {
        if ( c.first != ptr && c.second != ptr )
        {
            kept.push_back( c );
        }
    }
    M_constraints.swap( kept );

    M_data_cont.erase( it );
    updateDataIndex();
    return SAMPLE_OK;
}

SampleDataSet::SampleResult
SampleDataSet::changeDataIndex( const std::size_t old_index,
                                const std::size_t new_index )
{
    const std::size_t n = size();
    // new_index is the position to move before, in the current order. With [A,B,C,D,E], moving 0
    // to 3 puts A before D, which gives [B,C,A,D,E], so A ends at index 2. new_index == n moves a
    // sample to the end.
    if ( old_index == new_index
         || old_index >= n
         || new_index > n )
    {
        return INDEX_OUT;
    }

    // splice keeps the moved sample at its address for the constraints
    M_data_cont.splice( iteratorAt( new_index ), M_data_cont, iteratorAt( old_index ) );
    updateDataIndex();
    return SAMPLE_OK;
}

SampleDataSet::SampleResult
SampleDataSet::addConstraint( const std::size_t first,
                              const std::size_t second )
{
    // A constraint needs two distinct samples.
    if ( first == second )
    {
        constexpr int ADDCONSTRAINT_DUPLICATED_INDEX_LINE = 618;
        report( ADDCONSTRAINT_DUPLICATED_INDEX_LINE ) << " addConstraint() duplicated index"
                                                      << " first=" << first << " second=" << second << std::endl;
        return SAME_SAMPLE;
    }

    const std::size_t n = size();
    if ( first >= n || second >= n )
    {
        constexpr int ADDCONSTRAINT_RANGE_OVER_LINE = 629;
        report( ADDCONSTRAINT_RANGE_OVER_LINE ) << " addConstraint() range over. data_size=" << n
                                                << " first=" << first << " second=" << second << std::endl;
        return INDEX_OUT;
    }

    const SampleData * f = data( first );
    const SampleData * s = data( second );

    // A pair is a duplicate in either direction, so (a, b) and (b, a) count as the same
    // constraint.
    for ( const Constraint & c : M_constraints )
    {
        if ( c.first == f && c.second == s )
        {
            constexpr int ADDCONSTRAINT_CONSTRAINT_ALREADY_REGISTERED_LINE = 649;
            report( ADDCONSTRAINT_CONSTRAINT_ALREADY_REGISTERED_LINE ) << " addConstraint() the constraint is already registered. "
                                                                       << " first=" << first << " second=" << second << std::endl;
            return CONSTRAINT_EXISTS;
        }
    }

    for ( const Constraint & c : M_constraints )
    {
        if ( c.first == s && c.second == f )
        {
            constexpr int ADDCONSTRAINT_CONSTRAINT_ALREADY_REGISTERED_LINE = 661;
            report( ADDCONSTRAINT_CONSTRAINT_ALREADY_REGISTERED_LINE ) << " addConstraint() the constraint is already registered. "
                                                                       << " first=" << first << " second=" << second << std::endl;
            return CONSTRAINT_EXISTS;
        }
    }

    // The constraint is the straight segment between the two samples' balls.
    const Segment2D segment( f->ball, s->ball );

    for ( const Constraint & c : M_constraints )
    {
        if ( segment.crosses( Segment2D( c.first->ball, c.second->ball ) ) )
        {
            constexpr int ADDCONSTRAINT_INPUT_CONSTRAINT_INTERSECTS_LINE = 683;
            report( ADDCONSTRAINT_INPUT_CONSTRAINT_INTERSECTS_LINE ) << " addConstraint() the input constraint intersects with existing constraint. "
                                                                     << " input:" << f->ball << "-" << s->ball
                                                                     << " intersected:" << c.first->ball << "-" << c.second->ball
                                                                     << std::endl;
            return CONSTRAINT_CONFLICT;
        }
    }

    for ( const SampleData & d : M_data_cont )
    {
        // The two endpoints lie on the segment by construction, so they are skipped.
        if ( &d == f || &d == s ) continue;
        if ( segment.containsPoint( d.ball ) )
        {
            constexpr int ADDCONSTRAINT_INPUT_CONSTRAINT_INTERSECTS_LINE = 707;
            report( ADDCONSTRAINT_INPUT_CONSTRAINT_INTERSECTS_LINE ) << " addConstraint() the input constraint intersects with existing sample. "
                                                                     << " input:" << f->ball << "-" << s->ball
                                                                     << " intersected:" << d.ball << "-" << d.ball
                                                                     << std::endl;
            return CONSTRAINT_CONFLICT;
        }
    }

    // Pointers are stored, not indices, so constraints survive reordering but not erasure.
    M_constraints.push_back( Constraint( f, s ) );
    return SAMPLE_OK;
}

SampleDataSet::SampleResult
SampleDataSet::replaceConstraint( const std::size_t index,
                                  const std::size_t first,
                                  const std::size_t second )
{
    if ( index >= M_constraints.size() )
    {
        constexpr int REPLACECONSTRAINT_RANGE_OVER_SIZE_LINE = 735;
        report( REPLACECONSTRAINT_RANGE_OVER_SIZE_LINE ) << " replaceConstraint() range over. size=" << M_constraints.size()
                                                         << " index=" << index << std::endl;
        return INDEX_OUT;
    }

    const Constraint old_constraint = M_constraints[index];
    // The old constraint is removed first so it cannot count as a duplicate of the new one or a
    // crossing with it.
    M_constraints.erase( M_constraints.begin() + index );

    const SampleResult result = addConstraint( first, second );
    if ( result == SAMPLE_OK )
    {
        // addConstraint appends the new constraint, so it is moved back into the old slot and the
        // list keeps its order.
        const Constraint added = M_constraints.back();
        M_constraints.pop_back();
        M_constraints.insert( M_constraints.begin() + index, added );
    }
    else
    {
        constexpr int REPLACECONSTRAINT_COULD_NOT_REPLACE_LINE = 752;
        report( REPLACECONSTRAINT_COULD_NOT_REPLACE_LINE ) << " replaceConstraint() could not replace the constraint."
                                                           << " index=" << index << std::endl;
        // On failure the old constraint is put back at the same position.
        M_constraints.insert( M_constraints.begin() + index, old_constraint );
    }

    return result;
}

SampleDataSet::SampleResult
SampleDataSet::removeConstraint( const std::size_t first,
                                 const std::size_t second )
{
    const std::size_t n = size();
    if ( first >= n || second >= n )
    {
        constexpr int REMOVECONSTRAINT_RANGE_OVER_LINE = 802;
        report( REMOVECONSTRAINT_RANGE_OVER_LINE ) << " removeConstraint() range over. data_size=" << n
                                                   << " first=" << first << " second=" << second << std::endl;
        return INDEX_OUT;
    }

    const SampleData * f = data( first );
    const SampleData * s = data( second );

    for ( Constraints::iterator it = M_constraints.begin(); it != M_constraints.end(); ++it )
    {
        // Either direction of the pair matches, and only the first match is removed.
        if ( it->first == f && it->second == s )
        {
            M_constraints.erase( it );
            return SAMPLE_OK;
        }
    }

    for ( Constraints::iterator it = M_constraints.begin(); it != M_constraints.end(); ++it )
    {
        if ( it->first == s && it->second == f )
        {
            M_constraints.erase( it );
            return SAMPLE_OK;
        }
    }

    constexpr int REMOVECONSTRAINT_NO_CONSTRAINT_LINE = 835;
    report( REMOVECONSTRAINT_NO_CONSTRAINT_LINE ) << " removeConstraint() no constraint (" << first << "," << second << ")"
                                                  << std::endl;
    // A pair with no constraint also reports INDEX_OUT.
    return INDEX_OUT;
}

SampleDataSet::SampleResult
SampleDataSet::removeConstraint( const std::size_t index )
{
    if ( index >= M_constraints.size() )
    {
        constexpr int REMOVECONSTRAINT_RANGE_OVER_SIZE_LINE = 776;
        report( REMOVECONSTRAINT_RANGE_OVER_SIZE_LINE ) << " removeConstraint() range over. size=" << M_constraints.size()
                                                        << " index=" << index << std::endl;
        return INDEX_OUT;
    }

    // This form works by position in the constraint list, not by sample indices.
    M_constraints.erase( M_constraints.begin() + index );
    return SAMPLE_OK;
}

//
// reading
//

bool
SampleDataSet::load( std::istream & is )
{
    // Any earlier data is dropped, even if the read later fails.
    clear();

    std::string line;
    std::streampos line_start = is.tellg();
    bool found = false;
    while ( std::getline( is, line ) )
    {
        if ( ! Formation::isCommentLine( line ) )
        {
            found = true;
            break;
        }
        // The start of each line is remembered so the first non-comment line can be read again.
        line_start = is.tellg();
    }

    if ( ! found )
    {
        // Input that holds only comments, or nothing at all, loads as an empty set.
        return true;
    }

    // Input with no header keeps version 0 and goes through the one-line reader.
    int version = 0;
    int data_size = 0;
    if ( beginsWith( line, "Begin Samples" ) )
    {
        if ( std::sscanf( line.c_str(), " Begin Samples %d %d ", &version, &data_size ) != 2 )
        {
            constexpr int ILLEGAL_HEADER_LINE = 945;
            report( ILLEGAL_HEADER_LINE ) << " Illegal header [" << line << "]" << std::endl;
            return false;
        }
    }

    bool result = false;
    if ( version < 2 )
    {
        // the one-line layout starts with the line just read
        if ( line_start == std::streampos( -1 ) )
        {
            constexpr int CANNOT_GO_BACK_LINE = 945;
            report( CANNOT_GO_BACK_LINE ) << " cannot go back to the line [" << line << "]" << std::endl;
            return false;
        }
        // The state is reset before seeking so that any stream flags do not block the reread.
        is.clear();
        is.seekg( line_start );
        result = readV1( is );
    }
    else
    {
        result = readV2( is, data_size );
    }

    if ( ! result )
    {
        // A failed read leaves no partial samples or constraints.
        clear();
    }
    return result;
}

bool
SampleDataSet::readV1( std::istream & is )
{
    std::string line;
    int n_line = 0;
    while ( std::getline( is, line ) )
    {
        ++n_line;

        // The limit is tested before parsing, so one line past MAX_DATA_SIZE fails the whole read.
        if ( size() >= MAX_DATA_SIZE )
        {
            constexpr int TOO_MANY_SAMPLES_LINE = 1005;
            report( TOO_MANY_SAMPLES_LINE ) << " *** ERROR *** Too many samples. data=" << n_line
                                            << " max=" << MAX_DATA_SIZE << std::endl;
            return false;
        }

        std::istringstream istr( line );
        SampleData data;
        double bx = 0.0, by = 0.0;
        // Each line holds the ball's x and y and then eleven player x and y pairs, separated by
        // spaces.
        istr >> bx >> by;

        for ( int unum = 1; unum <= 11; ++unum )
        {
            // The stream must still be good before each pair, so a short or empty line fails.
            // Reaching the end right after the last y sets only eof, which the fail test below
            // accepts.
            if ( ! istr.good() )
            {
                constexpr int ILLEGAL_PLAYER_DATA_LINE = 1005;
                report( ILLEGAL_PLAYER_DATA_LINE ) << " *** ERROR *** Illegal player data."
                                                   << " data=" << n_line << " unum=" << unum << std::endl;
                return false;
            }
            double x = 0.0, y = 0.0;
            istr >> x >> y;
            data.players.emplace_back( x, y );
        }

        if ( istr.fail() )
        {
            constexpr int ILLEGAL_PLAYER_DATA_LINE = 1005;
            report( ILLEGAL_PLAYER_DATA_LINE ) << " *** ERROR *** Illegal player data."
                                               << " data=" << n_line << " unum=" << 11 << std::endl;
            return false;
        }

        // Coordinates are rounded in place, and any non-finite one fails the read.
        bool finite = readCoordinate( bx, data.ball.x ) && readCoordinate( by, data.ball.y );
        for ( Vector2D & p : data.players )
        {
            finite = finite && readCoordinate( p.x, p.x ) && readCoordinate( p.y, p.y );
        }
        if ( ! finite )
        {
            constexpr int ILLEGAL_NUMBER_LINE = 1005;
            report( ILLEGAL_NUMBER_LINE ) << " *** ERROR *** Illegal number. data=" << n_line << std::endl;
            return false;
        }

        M_data_cont.push_back( data );
    }

    // Indices are assigned once, after every line has been read.
    updateDataIndex();
    return true;
}

bool
SampleDataSet::readV2( std::istream & is,
                       const int data_size )
{
    // The count comes from the header and must be between 0 and MAX_DATA_SIZE.
    if ( data_size < 0 )
    {
        std::cerr << "Formationdata::readV2()"
                  << " illegal data size =" << data_size << std::endl;
        return false;
    }

    if ( static_cast< std::size_t >( data_size ) > MAX_DATA_SIZE )
    {
        std::cerr << "Formationdata::readV2()"
                  << " illegal data size =" << data_size
                  << " max=" << MAX_DATA_SIZE << std::endl;
        return false;
    }

    // Exactly data_size samples are read, and then the next line must be exactly "End Samples".
    for ( int i = 0; i < data_size; ++i )
    {
        if ( ! readData( is, i ) )
        {
            return false;
        }
    }

    updateDataIndex();

    std::string line;
    if ( ! std::getline( is, line )
         || line != "End Samples" )
    {
        constexpr int READV2_NO_END_TAG_LINE = 1059;
        report( READV2_NO_END_TAG_LINE ) << " *** ERROR *** readV2(). No end tag"
                                         << " add 'End Samples' at the end of data." << std::endl;
        return false;
    }

    // The constraint section is optional.
    return readConstraints( is );
}

bool
SampleDataSet::readData( std::istream & is,
                         const int index )
{
    std::string line;
    bool found = false;
    while ( std::getline( is, line ) )
    {
        // Comment lines before each sample's separator are skipped.
        if ( ! Formation::isCommentLine( line ) )
        {
            found = true;
            break;
        }
    }

    if ( found )
    {
        int n = -1;
        // The separator must carry this sample's index, so samples must appear in order 0, 1, 2
        // and so on. If the input ends first, the separator check is skipped and the ball read
        // fails.
        if ( std::sscanf( line.c_str(), "----- %d -----", &n ) != 1
             || n != index )
        {
            std::cerr << " *** ERROR *** Illegal data segment. "
                      << " data=" << index << "[" << line << "]" << std::endl;
            return false;
        }
    }

    SampleData data;

    if ( ! std::getline( is, line ) )
    {
        std::cerr << " *** ERROR *** failed to read ball data."
                  << " data=" << index << std::endl;
        return false;
    }

    double bx = 0.0, by = 0.0;
    // The ball line needs the "Ball" tag and two finite values, which are rounded to 0.01.
    if ( std::sscanf( line.c_str(), " Ball %lf %lf ", &bx, &by ) != 2
         || ! readCoordinate( bx, data.ball.x )
         || ! readCoordinate( by, data.ball.y ) )
    {
        std::cerr << " *** ERROR *** Illegal ball data."
                  << " data=" << index << " [" << line << "]" << std::endl;
        return false;
    }

    for ( int unum = 1; unum <= 11; ++unum )
    {
        if ( ! std::getline( is, line ) )
        {
            std::cerr << " *** ERROR *** failed to read player data."
                      << " data=" << index << " unum=" << unum << std::endl;
            return false;
        }

        int n = 0;
        double x = 0.0, y = 0.0;
        Vector2D pos;
        // Each player line must carry its own number, 1 to 11 in order, followed by finite
        // coordinates.
        if ( std::sscanf( line.c_str(), " %d %lf %lf ", &n, &x, &y ) != 3
             || n != unum
             || ! readCoordinate( x, pos.x )
             || ! readCoordinate( y, pos.y ) )
        {
            constexpr int ILLEGAL_PLAYER_DATA_LINE = 1172;
            report( ILLEGAL_PLAYER_DATA_LINE ) << " *** ERROR *** Illegal player data."
                                               << " data=" << index << " unum=" << unum
                                               << " [" << line << "]" << std::endl;
            return false;
        }
        data.players.push_back( pos );
    }

    M_data_cont.push_back( data );
    return true;
}

bool
SampleDataSet::readConstraints( std::istream & is )
{
    // The position is kept so a line that is not a constraint header can be handed back.
    const std::streampos start = is.tellg();

    std::string line;
    if ( ! std::getline( is, line ) )
    {
        // End of input means no constraint section, which is not an error.
        return true;
    }

    if ( ! beginsWith( line, "Begin Constraints" ) )
    {
        // not ours: the caller reads this line again
        is.clear();
        // The stream state is reset and the line is given back.
        is.seekg( start );
        return true;
    }

    int constraint_size = 0;
    if ( std::sscanf( line.c_str(), " Begin Constraints %d ", &constraint_size ) != 1 )
    {
        constexpr int READCONSTRAINTS_COULD_NOT_PARSE_LINE = 1220;
        report( READCONSTRAINTS_COULD_NOT_PARSE_LINE ) << " *** ERROR *** readConstraints(). Could not parse the size of constraints."
                                                       << " [" << line << "]" << std::endl;
        return false;
    }

    // Each pair is taken by sample index and given to addConstraint, whose result is not checked.
    // Pairs it refuses are reported and skipped, and reading goes on.
    for ( int i = 0; i < constraint_size; ++i )
    {
        if ( ! std::getline( is, line ) )
        {
            constexpr int READCONSTRAINTS_COULD_NOT_READ_LINE = 1234;
            report( READCONSTRAINTS_COULD_NOT_READ_LINE ) << " readConstraints()"
                                                          << " Could not read a new line" << std::endl;
            return false;
        }

        int first = 0, second = 0;
        if ( std::sscanf( line.c_str(), " %d %d ", &first, &second ) != 2 )
        {
            constexpr int READCONSTRAINTS_ILLEGAL_FORMAT_LINE = 1246;
            report( READCONSTRAINTS_ILLEGAL_FORMAT_LINE ) << " readConstraints()"
                                                          << " Illegal format. [" << line << "]" << std::endl;
            return false;
        }

        // negative numbers become huge indices and are refused there
        addConstraint( static_cast< std::size_t >( first ),
                       static_cast< std::size_t >( second ) );
    }

    // The closing line must be exactly "End Constraints".
    if ( ! std::getline( is, line )
         || line != "End Constraints" )
    {
        constexpr int READCONSTRAINTS_NO_END_TAG_LINE = 1262;
        report( READCONSTRAINTS_NO_END_TAG_LINE ) << " readConstraints(). No end tag"
                                                  << " add 'End Constraints' at the end of constraints." << std::endl;
        return false;
    }

    return true;
}

//
// writing
//

std::ostream &
SampleDataSet::writeV1( std::ostream & os ) const
{
    for ( const SampleData & d : M_data_cont )
    {
        // Each sample is written on one line, ball first and then every player pair, all rounded,
        // which is the layout readV1 parses.
        os << roundCoordinate( d.ball.x ) << ' ' << roundCoordinate( d.ball.y ) << ' ';
        for ( const Vector2D & p : d.players )
        {
            os << roundCoordinate( p.x ) << ' ' << roundCoordinate( p.y ) << ' ';
        }
        os << '\n';
    }
    return os << std::flush;
}

std::ostream &
SampleDataSet::writeV2( std::ostream & os ) const
{
    // The version 2 header carries the sample count that readV2 reads back.
    os << "Begin Samples 2 " << size() << '\n';

    for ( const SampleData & d : M_data_cont )
    {
        // The separator uses the stored index, so updateDataIndex must be current for readData's
        // order check to pass.
        os << "----- " << d.index << " -----\n";
        os << "Ball " << roundCoordinate( d.ball.x ) << ' ' << roundCoordinate( d.ball.y ) << '\n';
        int unum = 1;
        for ( const Vector2D & p : d.players )
        {
            // Player numbers start at 1, as readData expects.
            os << unum << ' ' << roundCoordinate( p.x ) << ' ' << roundCoordinate( p.y ) << '\n';
            ++unum;
        }
    }

    os << "End Samples\n";

    return writeConstraints( os );
}

std::ostream &
SampleDataSet::writeConstraints( std::ostream & os ) const
{
    // With no constraints the section is left out entirely, which readConstraints accepts.
    if ( M_constraints.empty() )
    {
        return os;
    }

    os << "Begin Constraints " << M_constraints.size() << '\n';
    for ( const Constraint & c : M_constraints )
    {
        // Each constraint is written as the current indices of its two samples, the same numbers
        // readConstraints passes back to addConstraint.
        os << c.first->index << ' ' << c.second->index << '\n';
    }
    os << "End Constraints\n";
    return os;
}

std::ostream &
SampleDataSet::save( std::ostream & os ) const
{
    // Saving always uses the version 2 layout.
    writeV2( os );
    return os << std::flush;
}

bool
SampleDataSet::loadFile( const std::string & path )
{
    std::ifstream fin( path.c_str() );
    if ( ! fin.is_open() )
    {
        std::cerr << "Failed to open the training data file [" << path << "]" << std::endl;
        return false;
    }

    if ( ! load( fin ) )
    {
        std::cerr << "Failed to read the training data file [" << path << "]" << std::endl;
        // A failed read leaves the set empty.
        clear();
        return false;
    }

    return true;
}

bool
SampleDataSet::saveFile( const std::string & path ) const
{
    // Any existing file is truncated and overwritten.
    std::ofstream fout( path.c_str(), std::ios_base::out | std::ios_base::trunc );
    if ( ! fout.is_open() )
    {
        std::cerr << " *** ERROR *** failed to open the data file"
                  << " [" << path << "]" << std::endl;
        return false;
    }

    save( fout );
    // Write errors show only in the stream state, so it is checked after saving.
    if ( fout.fail() || fout.bad() )
    {
        std::cerr << " *** ERROR *** failed to save the data file"
                  << " [" << path << "]" << std::endl;
        return false;
    }

    return true;
}

}  // namespace formation
}  // namespace dova
