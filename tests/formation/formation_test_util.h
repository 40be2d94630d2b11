// Helpers of the formation tests: loading a text and keeping the errors
#ifndef DOVA_TESTS_FORMATION_FORMATION_TEST_UTIL_H
#define DOVA_TESTS_FORMATION_FORMATION_TEST_UTIL_H

#include <dova/formation/formation.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace formation_test {

//! loads text into the formation and keeps what it wrote on stderr
inline bool
loadText( dova::Formation & f,
          const std::string & text,
          std::string * err = nullptr )
{
    std::istringstream is( text );
    testing::internal::CaptureStderr();
    const bool result = f.load( is );
    const std::string out = testing::internal::GetCapturedStderr();
    if ( err ) *err = out;
    return result;
}

//! the eleven lines of a static body
inline std::string
staticBody()
{
    return "1 Goalie -50 0\n"
           "2 CenterBack -20 -8\n"
           "3 CenterBack -20 8\n"
           "4 SideBack -18 -18\n"
           "5 SideBack -18 18\n"
           "6 DefensiveHalf -15 0\n"
           "7 OffensiveHalf 0 -12\n"
           "8 OffensiveHalf 0 12\n"
           "9 SideForward 10 -22\n"
           "10 SideForward 10 22\n"
           "11 CenterForward 10 0\n";
}

//! the role block of a Delaunay body, 4-3-3 with mirrored pairs
inline std::string
rolesV2()
{
    return "Begin Roles\n"
           "1 Goalie 0\n"
           "2 CenterBack -1\n"
           "3 CenterBack 2\n"
           "4 SideBack -1\n"
           "5 SideBack 4\n"
           "6 DefensiveHalf 0\n"
           "7 OffensiveHalf -1\n"
           "8 OffensiveHalf 7\n"
           "9 SideForward -1\n"
           "10 SideForward 9\n"
           "11 CenterForward 0\n"
           "End Roles\n";
}

//! one sample block: every player at (base + unum, base - unum)
inline std::string
sampleBlock( const int index,
             const double bx,
             const double by,
             const double base )
{
    std::ostringstream os;
    os << "----- " << index << " -----\n"
       << "Ball " << bx << ' ' << by << '\n';
    for ( int unum = 1; unum <= 11; ++unum )
    {
        os << unum << ' ' << base + unum << ' ' << base - unum << '\n';
    }
    return os.str();
}

}  // namespace formation_test

#endif
