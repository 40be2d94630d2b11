// SerializerV5: writes text game logs of version 5
#include <dova/rcg/serializer_v5.h>

namespace dova {
namespace rcg {

namespace {
// The version number under which create is registered as a creator.
const int s_version = 5;
// Built during static initialisation, so create is already in Serializer::creators() under version
// 5 before any version-5 log is asked for.
rcss::RegistrationHolder s_reg( new rcss::AutoReger< Serializer::Creators >( Serializer::creators(),
                                                                             &SerializerV5::create, s_version ) );
}  // namespace

Serializer::Ptr
SerializerV5::create()
{
    return Serializer::Ptr( new SerializerV5() );
}

std::ostream &
SerializerV5::serializeHeader( std::ostream & os )
{
    return os << "ULG5\n";
}

void
SerializerV5::writeStamina( std::ostream & os,
                            const PlayerData & p )
{
    // An unknown stamina still yields a four-value item (4000, 1, 1 and capacity -1), so every
    // player line has the same version-5 shape.
    if ( p.stamina == UNKNOWN_VALUE )
    {
        os << " (s 4000 1 1 -1)";
        return;
    }
    // Each float is widened to double, so it prints under the stream's floating-point settings
    // like the other show reals.
    os << " (s " << static_cast< double >( p.stamina ) << ' ' << static_cast< double >( p.effort ) << ' '
       << static_cast< double >( p.recovery ) << ' ' << static_cast< double >( p.stamina_capacity ) << ')';
}

}  // namespace rcg
}  // namespace dova
