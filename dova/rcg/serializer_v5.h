// SerializerV5: writes text game logs of version 5
#ifndef DOVA_RCG_SERIALIZER_V5_H
#define DOVA_RCG_SERIALIZER_V5_H

#include <dova/rcg/serializer_v4.h>

namespace dova {
namespace rcg {

//! writes text game logs of version 5: stamina items carry the capacity
class SerializerV5
    : public SerializerV4 {
public:
    static Serializer::Ptr create();

    std::ostream & serializeHeader( std::ostream & os ) override;

protected:
    void writeStamina( std::ostream & os, const PlayerData & p ) override;
};

}  // namespace rcg
}  // namespace dova

#endif
