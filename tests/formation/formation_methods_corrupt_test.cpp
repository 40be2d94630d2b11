// Tests of every formation method on cut and corrupted files
#include <dova/formation/formation_bpn.h>
#include <dova/formation/formation_cdt.h>
#include <dova/formation/formation_knn.h>
#include <dova/formation/formation_ngnet.h>
#include <dova/formation/formation_rbf.h>
#include <dova/formation/formation_sbsp.h>
#include <dova/formation/formation_uva.h>

#include "formation_test_util.h"
#include "method_test_util.h"
#include "network_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using dova::Formation;
using dova::Vector2D;

namespace {

// a small file of each method, as the method itself writes it
struct Method {
    // Returns a fresh formation on each call, so every corrupted text is read into a new object.
    const char * name;
    std::function< Formation::Ptr() > create;
    std::string samples;  //!< trained on, when not empty
    std::string text;  //!< the file itself, when the default roles give none
};

//! keeps the reports of the many loads off the test output
class QuietErrors {
private:
    // M_sink is declared before M_old, so it is constructed before M_old's initializer hands its
    // buffer to std::cerr. The destructor restores the saved buffer even when the loop leaves
    // through continue.
    std::ostringstream M_sink;
    std::streambuf * M_old;

public:
    QuietErrors()
        : M_old( std::cerr.rdbuf( M_sink.rdbuf() ) )
    {}

    ~QuietErrors()
    {
        std::cerr.rdbuf( M_old );
    }

    void clear() { M_sink.str( std::string() ); }
};

// Two samples shared by every trained method: ball (-10, 0) with base 0 and ball (10, 5) with base
// 5.
std::string
twoSamples()
{
    return "Begin Samples 2 2\n"
           + formation_test::sampleBlock( 0, -10, 0, 0 )
           + formation_test::sampleBlock( 1, 10, 5, 5 )
           + "End Samples\n";
}

// Returns the file text verbatim when one is set. Otherwise it builds the default roles, loads and
// trains on the samples if there are any, and saves; setup reports go to captured stderr and are
// dropped.
std::string
written( const Method & m )
{
    if ( ! m.text.empty() )
    {
        return m.text;
    }

    Formation::Ptr f = m.create();
    testing::internal::CaptureStderr();
    f->makeDefaultRoles();
    if ( ! m.samples.empty() )
    {
        std::istringstream is( m.samples );
        f->samples()->load( is );
        f->train();
    }
    testing::internal::GetCapturedStderr();
    return method_test::saveText( *f );
}

// FixedSeed makes the training in written() repeat the same way on every run.
class FormationMethodsCorruptTest
    : public network_test::FixedSeed {
};

TEST_F( FormationMethodsCorruptTest, EveryCorruptedCharacterIsHandled )
{
    const Method methods[] = {
        { "CDT", &dova::FormationCDT::create, twoSamples(), "" },
        { "k-NN", &dova::FormationKNN::create, twoSamples(), "" },
        { "BPN", &dova::FormationBPN::create, twoSamples(), "" },
        { "NGNet", &dova::FormationNGNet::create, twoSamples(), "" },
        { "RBF", &dova::FormationRBF::create, twoSamples(), "" },
        { "SBSP", &dova::FormationSBSP::create, "", "" },
        { "UvA", &dova::FormationUvA::create, "",
          "Formation UvA\n"
          "1 Goalie -50 0\n2 Back -20 -8\n3 Back -20 8\n4 Back -18 -18\n5 Back -18 18\n"
          "6 Half -15 0\n7 Half 0 -12\n8 Half 0 12\n9 Forward 10 -22\n10 Forward 10 22\n11 Forward 10 0\n"
          "Goalie 0.1 0.1 0 -52 -40\nBack 0.5 0.25 0 -45 -5\nHalf 0.5 0.5 0 -40 10\nForward 0.5 0.25 1 -10 40\n"
              + twoSamples() },
    };

    // A letter breaks a number, a newline breaks a line, and 1e308 parses as a valid double near
    // the largest, so sums on it may overflow.
    const char * const replacements[] = { "x", "\n", "1e308" };

    std::vector< Vector2D > out;
    for ( const Method & m : methods )
    {
        SCOPED_TRACE( m.name );
        const std::string text = written( m );
        // The untouched text must load, or the corruptions prove nothing.
        ASSERT_TRUE( formation_test::loadText( *m.create(), text ) ) << text;

        int loaded = 0;
        // Each character is replaced by each of the three strings, giving one load per pair; a
        // failed load is simply skipped.
        for ( std::size_t pos = 0; pos < text.size(); ++pos )
        {
            for ( const char * r : replacements )
            {
                std::string bad = text;
                bad.replace( pos, 1, r );

                QuietErrors quiet;
                Formation::Ptr f = m.create();
                std::istringstream is( bad );
                if ( ! f->load( is ) )
                {
                    continue;
                }
                ++loaded;

                // A corrupted file that loads must still answer both a normal and an invalid focus
                // with eleven points, and it must save without trouble.
                f->positions( Vector2D( 3.0, -4.0 ), out );
                f->positions( Vector2D::INVALID, out );
                std::ostringstream os;
                f->save( os );
                EXPECT_EQ( 11u, out.size() );
            }
        }
        // At least one corruption must load, which shows that the checks after loading actually
        // ran.
        EXPECT_GT( loaded, 0 );
    }
}

}  // namespace
