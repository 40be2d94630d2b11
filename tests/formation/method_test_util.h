// Helpers of the formation method tests: saving, loading every cut of a text
#ifndef DOVA_TESTS_FORMATION_METHOD_TEST_UTIL_H
#define DOVA_TESTS_FORMATION_METHOD_TEST_UTIL_H

#include <dova/formation/formation.h>

#include "formation_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace method_test {

//! what save wrote; its reports are kept apart
inline std::string
saveText( const dova::Formation & f,
          std::string * err = nullptr )
{
    std::ostringstream os;
    testing::internal::CaptureStderr();
    f.save( os );
    const std::string out = testing::internal::GetCapturedStderr();
    if ( err ) *err = out;
    return os.str();
}

//! ball positions over the pitch and a little beyond it
inline std::vector< dova::Vector2D >
focusGrid()
{
    std::vector< dova::Vector2D > grid;
    for ( double x = -55.0; x <= 55.0; x += 11.0 )
    {
        for ( double y = -36.0; y <= 36.0; y += 9.0 )
        {
            grid.emplace_back( x, y );
        }
    }
    return grid;
}

//! both formations place every player alike for every focus of the grid
inline void
expectSamePositions( const dova::Formation & expected,
                     const dova::Formation & actual,
                     const double tolerance )
{
    std::vector< dova::Vector2D > a, b;
    testing::internal::CaptureStderr();
    for ( const dova::Vector2D & focus : focusGrid() )
    {
        expected.positions( focus, a );
        actual.positions( focus, b );
        ASSERT_EQ( 11u, a.size() );
        ASSERT_EQ( 11u, b.size() );
        for ( std::size_t i = 0; i < 11; ++i )
        {
            EXPECT_NEAR( a[i].x, b[i].x, tolerance ) << "player " << i + 1 << " focus " << focus;
            EXPECT_NEAR( a[i].y, b[i].y, tolerance ) << "player " << i + 1 << " focus " << focus;
        }
    }
    testing::internal::GetCapturedStderr();
}

/*!
  \brief loads every cut of the text: after each line, and in the middle of
  each line. Must never crash; returns how many cuts loaded.
*/
inline int
loadEveryCut( const std::function< dova::Formation::Ptr() > & create,
              const std::string & text )
{
    std::vector< std::string > cuts;
    for ( std::size_t pos = 0; pos < text.size(); ++pos )
    {
        if ( text[pos] == '\n' )
        {
            cuts.push_back( text.substr( 0, pos + 1 ) );
            std::size_t start = text.rfind( '\n', pos == 0 ? 0 : pos - 1 );
            start = ( start == std::string::npos || pos == 0 ) ? 0 : start + 1;
            cuts.push_back( text.substr( 0, start + ( pos - start ) / 2 ) );
        }
    }

    int loaded = 0;
    std::vector< dova::Vector2D > out;
    for ( const std::string & cut : cuts )
    {
        dova::Formation::Ptr f = create();
        if ( formation_test::loadText( *f, cut ) )
        {
            ++loaded;
            testing::internal::CaptureStderr();
            f->positions( dova::Vector2D( 10.0, 5.0 ), out );
            testing::internal::GetCapturedStderr();
            EXPECT_EQ( 11u, out.size() );
        }
    }
    return loaded;
}

}  // namespace method_test

#endif
