// Handler: what a game-log parser hands every record to, in file order
#ifndef DOVA_RCG_HANDLER_H
#define DOVA_RCG_HANDLER_H

#include <dova/rcg/types.h>

#include <string>

namespace dova {
namespace rcg {

/*!
  \brief what a game-log parser hands every record to, in file order.

  Each callback returns true to go on parsing, false to stop. Binary
  records arrive exactly as stored (network order, fixed point); the board
  of onMessageRecord is the stored 16 bits unconverted, the board of
  onMsgLine the plain number of the text line.
*/
class Handler {
private:
    int M_log_version;

public:
    Handler()
        : M_log_version( 0 )
    {}

    virtual ~Handler() = default;

    virtual bool setLogVersion( const int version )
    {
        M_log_version = version;
        return true;
    }

    virtual int logVersion() const { return M_log_version; }

    virtual bool onDisplayRecord( const DisplayRecord & rec ) = 0;
    virtual bool onShowRecordV1( const ShowRecordV1 & rec ) = 0;
    virtual bool onShortShowRecord( const ShortShowRecord & rec ) = 0;
    virtual bool onMessageRecord( const short board, const std::string & text ) = 0;
    virtual bool onPlayModeRecord( const char playmode ) = 0;
    virtual bool onTeamRecords( const TeamRecord & left, const TeamRecord & right ) = 0;
    virtual bool onPlayerTypeRecord( const PlayerTypeRecord & rec ) = 0;
    virtual bool onServerParamRecord( const ServerParamRecord & rec ) = 0;
    virtual bool onPlayerParamRecord( const PlayerParamRecord & rec ) = 0;
    //! the stream ended cleanly; the result is the parser's
    virtual bool onEndOfLog() = 0;

    virtual bool onShowLine( const int time, const ShowData & show ) = 0;
    virtual bool onMsgLine( const int time, const int board, const std::string & text ) = 0;
    virtual bool onPlayModeLine( const int time, const int playmode ) = 0;
    virtual bool onTeamLine( const int time, const TeamData & left, const TeamData & right ) = 0;
    //! the whole line
    virtual bool onServerParamLine( const std::string & line ) = 0;
    virtual bool onPlayerParamLine( const std::string & line ) = 0;
    virtual bool onPlayerTypeLine( const std::string & line ) = 0;
};

}  // namespace rcg
}  // namespace dova

#endif
