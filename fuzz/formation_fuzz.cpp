// Formation files: any text is read as a formation of its header's type,
// and a formation that loads must answer position queries.

#include <dova/formation/formation.h>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int
LLVMFuzzerTestOneInput( const uint8_t * data,
                        size_t size )
{
    static const bool s_quiet = []()
    {
        std::cerr.setstate( std::ios_base::badbit );
        std::cout.setstate( std::ios_base::badbit );
        return true;
    }();
    (void)s_quiet;

    std::istringstream is( std::string( reinterpret_cast< const char * >( data ), size ) );
    dova::Formation::Ptr f = dova::Formation::createFromStream( is );
    if ( ! f || ! f->load( is ) )
    {
        return 0;
    }

    std::vector< dova::Vector2D > pos;
    f->positions( dova::Vector2D( 0.0, 0.0 ), pos );
    f->positions( dova::Vector2D( -60.0, 40.0 ), pos );
    for ( int unum = 0; unum <= 12; ++unum )
    {
        f->roleName( unum );
    }

    std::ostringstream os;
    f->save( os );
    return 0;
}
