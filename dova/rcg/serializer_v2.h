// SerializerV2: writes binary game logs of version 2
#ifndef DOVA_RCG_SERIALIZER_V2_H
#define DOVA_RCG_SERIALIZER_V2_H

#include <dova/rcg/serializer.h>

namespace dova {
namespace rcg {

//! writes binary game logs of version 2: shows of the version-1 form, messages, drawings
class SerializerV2
    : public Serializer {
public:
    // Creates a new SerializerV2 owned by the returned Ptr. It is entered in the creators table as
    // the version-2 factory.
    static Serializer::Ptr create();

    // The output starts with the version-2 binary header written here.
    std::ostream & serializeHeader( std::ostream & os ) override;
    // Parameter messages and the three parameter record kinds are accepted but produce no output
    // in this version.
    std::ostream & serializeParamMessage( std::ostream & os, const std::string & msg ) override;
    std::ostream & serializeServerParam( std::ostream & os, const ServerParamRecord & rec ) override;
    std::ostream & serializePlayerParam( std::ostream & os, const PlayerParamRecord & rec ) override;
    std::ostream & serializePlayerType( std::ostream & os, const PlayerTypeRecord & rec ) override;
    // Dispatches a version-1 display record by its mode to the show, message or drawing writer.
    // Unknown modes write nothing.
    std::ostream & serializeDisplay( std::ostream & os, const DisplayRecord & rec ) override;
    std::ostream & serializeShowV1( std::ostream & os, const ShowRecordV1 & rec ) override;
    std::ostream & serializeFullShow( std::ostream & os, const FullShowRecord & rec ) override;
    std::ostream & serializeShortShow( std::ostream & os, const ShortShowRecord & rec ) override;
    std::ostream & serializeMessageRecord( std::ostream & os, const MessageRecord & rec ) override;
    std::ostream & serializeMessage( std::ostream & os, const int board, const std::string & text ) override;
    std::ostream & serializeDraw( std::ostream & os, const DrawRecord & rec ) override;
    // Play-mode and team calls only update the cached state that later shows are completed from.
    std::ostream & serializePlayMode( std::ostream & os, const char playmode ) override;
    std::ostream & serializeTeamRecords( std::ostream & os, const TeamRecord & left,
                                         const TeamRecord & right ) override;
    std::ostream & serializeTeams( std::ostream & os, const TeamData & left, const TeamData & right ) override;
    // Written as a version-1 show built from the cached play mode and teams.
    std::ostream & serializeShow( std::ostream & os, const ShowData & show ) override;
    std::ostream & serializeDisplayData( std::ostream & os, const DisplayData & disp ) override;
};

}  // namespace rcg
}  // namespace dova

#endif
