// Small text helpers the tests share
#ifndef DOVA_TEST_TEST_TEXT_H
#define DOVA_TEST_TEST_TEXT_H

#include <cstddef>
#include <string>

namespace dova_test {

//! how often text occurs in s
inline std::size_t
count_of( const std::string & s,
          const std::string & text )
{
    std::size_t n = 0;
    for ( std::size_t i = s.find( text ); i != std::string::npos; i = s.find( text, i + 1 ) ) ++n;
    return n;
}

//! length bytes of any value, the same for the same seed
inline std::string
random_bytes( unsigned int seed,
              const std::size_t length )
{
    std::string bytes;
    bytes.reserve( length );
    for ( std::size_t i = 0; i < length; ++i )
    {
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast< char >( ( seed >> 16 ) & 0xff );
    }
    return bytes;
}

}  // namespace dova_test

#endif
