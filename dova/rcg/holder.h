// Holder: the interface of an application that keeps a whole game in memory
#ifndef DOVA_RCG_HOLDER_H
#define DOVA_RCG_HOLDER_H

#include <dova/rcg/types.h>

#include <string>

namespace dova {
namespace rcg {

/*!
  \brief the interface of an application that keeps a whole game in
  memory (a log player, a monitor); a Reader feeds it from a parser.
*/
class Holder {
    friend class Reader;

private:
    int M_log_version;

public:
    Holder()
        : M_log_version( 0 )
    {}

    virtual ~Holder() = default;

    int logVersion() const { return M_log_version; }

    virtual bool storeShowRecordV1( const ShowRecordV1 & rec ) = 0;
    virtual bool storeFullShowRecord( const FullShowRecord & rec ) = 0;
    virtual bool storeShortShowRecord( const ShortShowRecord & rec ) = 0;
    //! board as stored (network order)
    virtual bool storeMessage( const short board, const std::string & text ) = 0;
    virtual bool storeDrawRecord( const DrawRecord & rec ) = 0;
    virtual bool storePlayMode( const char playmode ) = 0;
    virtual bool storeTeamRecords( const TeamRecord & left, const TeamRecord & right ) = 0;
    virtual bool storePlayerTypeRecord( const PlayerTypeRecord & rec ) = 0;
    virtual bool storeServerParamRecord( const ServerParamRecord & rec ) = 0;
    virtual bool storePlayerParamRecord( const PlayerParamRecord & rec ) = 0;
    virtual bool storeShowLine( const int time, const ShowData & show ) = 0;
    virtual bool storeMsgLine( const int time, const int board, const std::string & text ) = 0;
    virtual bool storePlayModeLine( const int time, const int playmode ) = 0;
    virtual bool storeTeamLine( const int time, const TeamData & left, const TeamData & right ) = 0;
    virtual bool storeServerParamLine( const std::string & line ) = 0;
    virtual bool storePlayerParamLine( const std::string & line ) = 0;
    virtual bool storePlayerTypeLine( const std::string & line ) = 0;

    //! splits a version-1 display record; sets the log version to 2
    bool storeDisplayRecord( const DisplayRecord & rec );
    //! splits a combined version-2/3 record; sets the log version to 3
    bool storeDisplayRecord2( const DisplayRecord2 & rec );

    //! one line of a version-4 log into this holder
    bool parseTextLineV4( const std::string & line );
    //! one line of a version-5 log into this holder
    bool parseTextLineV5( const std::string & line );
};

}  // namespace rcg
}  // namespace dova

#endif
