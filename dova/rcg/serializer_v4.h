// SerializerV4: writes text game logs of version 4
#ifndef DOVA_RCG_SERIALIZER_V4_H
#define DOVA_RCG_SERIALIZER_V4_H

#include <dova/rcg/serializer.h>

namespace dova {
namespace rcg {

/*!
  \brief writes text game logs of version 4: a header line, then one
  parenthesised line per record. Show reals are written with the stream's
  floating-point settings.
*/
class SerializerV4
    : public Serializer {
protected:
    //! the time of the last show, stamped on playmode, team and msg lines
    int M_log_time;

public:
    SerializerV4();

    static Serializer::Ptr create();

    std::ostream & serializeHeader( std::ostream & os ) override;
    std::ostream & serializeParamMessage( std::ostream & os, const std::string & msg ) override;
    std::ostream & serializeServerParam( std::ostream & os, const ServerParamRecord & rec ) override;
    std::ostream & serializePlayerParam( std::ostream & os, const PlayerParamRecord & rec ) override;
    std::ostream & serializePlayerType( std::ostream & os, const PlayerTypeRecord & rec ) override;
    std::ostream & serializeDisplay( std::ostream & os, const DisplayRecord & rec ) override;
    std::ostream & serializeShowV1( std::ostream & os, const ShowRecordV1 & rec ) override;
    std::ostream & serializeFullShow( std::ostream & os, const FullShowRecord & rec ) override;
    std::ostream & serializeShortShow( std::ostream & os, const ShortShowRecord & rec ) override;
    std::ostream & serializeMessageRecord( std::ostream & os, const MessageRecord & rec ) override;
    std::ostream & serializeMessage( std::ostream & os, const int board, const std::string & text ) override;
    std::ostream & serializeDraw( std::ostream & os, const DrawRecord & rec ) override;
    std::ostream & serializePlayMode( std::ostream & os, const char playmode ) override;
    std::ostream & serializeTeamRecords( std::ostream & os, const TeamRecord & left,
                                         const TeamRecord & right ) override;
    std::ostream & serializeTeams( std::ostream & os, const TeamData & left, const TeamData & right ) override;
    std::ostream & serializeShow( std::ostream & os, const ShowData & show ) override;
    std::ostream & serializeDisplayData( std::ostream & os, const DisplayData & disp ) override;

protected:
    //! the stamina item of a player
    virtual void writeStamina( std::ostream & os, const PlayerData & p );

    //! playmode and team lines on change, then the show line
    std::ostream & serializeBinaryShow( std::ostream & os, const std::int16_t time, const char playmode,
                                        const TeamRecord & left, const TeamRecord & right, const ShowData & show );
};

}  // namespace rcg
}  // namespace dova

#endif
