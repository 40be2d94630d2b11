// FormationNetwork: the frame of the formations that keep a trained network per player
#include <dova/formation/formation_network.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace dova {

FormationNetwork::FormationNetwork( const char * source_path )
    : Formation(),
      M_source_path( source_path )
{
}

FormationNetwork::~FormationNetwork()
{
}

std::ostream &
FormationNetwork::report( const int line ) const
{
    // Reports look like "<source path>:<line>", for example "dova/formation/formation_bpn:170",
    // and the caller appends the message text.
    return std::cerr << M_source_path << ':' << line;
}

void
FormationNetwork::positions( const Vector2D & focus_point,
                             std::vector< Vector2D > & out ) const
{
    // Clearing first means out ends with exactly 11 entries, with player unum at index unum - 1.
    out.clear();
    for ( int unum = 1; unum <= 11; ++unum )
    {
        out.push_back( position( unum, focus_point ) );
    }
}

void
FormationNetwork::trainPasses( const int unum,
                               const double converged_error,
                               const TrainingStep & step ) const
{
    // The pass count starts at 1, and each step is told the number of the pass it belongs to.
    int pass = 0;
    double max_err = 0.0;
    double ave_err = 0.0;
    while ( true )
    {
        ++pass;
        max_err = 0.0;
        ave_err = 0.0;
        // When no sample holds the player, n stays 0 and max_err stays 0.0, which is below any
        // positive converged_error, so training stops after one pass and reports both errors as 0.
        double n = 0.0;

        for ( const formation::SampleData & d : M_samples->dataCont() )
        {
            // A sample with fewer players than unum is skipped and is not counted in n, so the
            // average covers only samples that hold this player.
            if ( d.players.size() < static_cast< std::size_t >( unum ) )
            {
                continue;
            }

            const double err = step( d, pass );

            n += 1.0;
            max_err = std::max( max_err, err );
            // This is a running mean that needs no stored list: errors 0.2 then 0.4 give 0.2 at
            // n=1, then 0.4/2 + 1/2*0.2 = 0.3 at n=2.
            ave_err = err / n + ( n - 1.0 ) / n * ave_err;
        }

        // Convergence is tested before the pass limit, so a pass that converges on pass MAX_PASSES
        // is still reported as converged.
        if ( max_err < converged_error )
        {
            std::cerr << "  ----> converged. average err=" << ave_err
                      << "  last max err=" << max_err << std::endl;
            break;
        }

        if ( pass >= MAX_PASSES )
        {
            std::cerr << "  *** Failed to converge *** " << std::endl;
            // On failure the final report shows MAX_PASSES + 1, that is 5001.
            ++pass;
            break;
        }
    }

    std::cerr << "  ----> " << pass << " loop. last average err=" << ave_err
              << "  last max err=" << max_err << std::endl;
}

bool
FormationNetwork::readBody( std::istream & is )
{
    // Players must come in order 1 to 11, each with its own player line followed by its entry
    // lines.
    for ( int n = 1; n <= 11; ++n )
    {
        std::string line;
        if ( ! std::getline( is, line ) )
        {
            report( __LINE__ ) << " ***ERROR*** Invalid formation format."
                               << " The number of read player is " << n - 1 << std::endl;
            return false;
        }

        int unum = 0;
        int symmetry = 0;
        // The leading space in the format lets the line start with whitespace, and both numbers
        // must be present.
        if ( std::sscanf( line.c_str(), " player %d %d ", &unum, &symmetry ) != 2 )
        {
            report( __LINE__ ) << " *** ERROR *** failed to read formation at number " << n
                               << " [" << line << "]" << std::endl;
            return false;
        }

        if ( unum != n )
        {
            report( __LINE__ ) << " *** ERROR *** failed to read formation "
                               << " Invalid player number.  Expected " << n
                               << "  but read number = " << unum << std::endl;
            return false;
        }

        // A player cannot be its own mirror.
        if ( symmetry == n )
        {
            report( __LINE__ ) << " *** ERROR *** failed to read formation."
                               << " Invalid symmetry number. at " << n - 1
                               << " mirroing player itself. unum = " << n
                               << "  symmetry = " << n << std::endl;
            return false;
        }

        // Only the upper bound is tested, so 0 and negative symmetry numbers pass on.
        if ( symmetry > 11 )
        {
            report( __LINE__ ) << " *** ERROR *** failed to read formation."
                               << " Invalid symmetry number. at " << n - 1
                               << "  Symmetry number is out of range. unum = " << n
                               << "  symmetry = " << symmetry << std::endl;
            return false;
        }

        // negative numbers all mean a side player
        M_symmetry_number[n - 1] = symmetry;

        // The entry is read from the same stream directly after the player line, and it is given
        // the symmetry just read.
        if ( ! readEntry( n, symmetry, is ) )
        {
            report( __LINE__ ) << " *** ERROR *** failed to read formation. at number " << n
                               << " [" << line << "]" << std::endl;
            return false;
        }
    }

    std::string line;
    // The closing line must be exactly "End", so trailing spaces or a carriage return make the
    // read fail.
    if ( ! std::getline( is, line )
         || line != "End" )
    {
        report( __LINE__ ) << " ***ERROR*** Illegal end tag." << std::endl;
        return false;
    }

    return true;
}

std::ostream &
FormationNetwork::writeBody( std::ostream & os ) const
{
    for ( int unum = 1; unum <= 11; ++unum )
    {
        // The layout is the same one readBody expects, so a written body reads back.
        os << "player " << unum << ' ' << symmetryNumber( unum ) << '\n';
        writeEntry( unum, os );
    }

    os << "End\n";
    return os;
}

}  // namespace dova
