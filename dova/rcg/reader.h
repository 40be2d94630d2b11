// Reader: a handler that forwards every record to a holder
#ifndef DOVA_RCG_READER_H
#define DOVA_RCG_READER_H

#include <dova/rcg/handler.h>
#include <dova/rcg/holder.h>

namespace dova {
namespace rcg {

/*!
  \brief a handler that forwards every record to a holder it does not own.
*/
class Reader
    : public Handler {
private:
    // The holder is referenced, not owned, so it must outlive this Reader.
    Holder & M_holder;

public:
    explicit Reader( Holder & holder )
        : M_holder( holder )
    {}

    // The version goes straight into the holder's field and this never fails, so the parser always
    // goes on after the header.
    bool setLogVersion( const int version ) override
    {
        M_holder.M_log_version = version;
        return true;
    }
    // Reads the holder's field back, so a version set on the holder by other code is seen here
    // too.
    int logVersion() const override { return M_holder.M_log_version; }

    // Each record callback returns the holder's result unchanged, so a false from the holder
    // reaches the parser as this handler's own answer.
    bool onDisplayRecord( const DisplayRecord & rec ) override { return M_holder.storeDisplayRecord( rec ); }
    bool onShowRecordV1( const ShowRecordV1 & rec ) override { return M_holder.storeShowRecordV1( rec ); }
    bool onShortShowRecord( const ShortShowRecord & rec ) override { return M_holder.storeShortShowRecord( rec ); }
    bool onMessageRecord( const short board, const std::string & text ) override
    {
        return M_holder.storeMessage( board, text );
    }
    bool onPlayModeRecord( const char playmode ) override { return M_holder.storePlayMode( playmode ); }
    bool onTeamRecords( const TeamRecord & left, const TeamRecord & right ) override
    {
        return M_holder.storeTeamRecords( left, right );
    }
    bool onPlayerTypeRecord( const PlayerTypeRecord & rec ) override { return M_holder.storePlayerTypeRecord( rec ); }
    bool onServerParamRecord( const ServerParamRecord & rec ) override
    {
        return M_holder.storeServerParamRecord( rec );
    }
    bool onPlayerParamRecord( const PlayerParamRecord & rec ) override
    {
        return M_holder.storePlayerParamRecord( rec );
    }
    // Nothing remains to store at the end of the log, so this always reports success.
    bool onEndOfLog() override { return true; }

    bool onShowLine( const int time, const ShowData & show ) override { return M_holder.storeShowLine( time, show ); }
    bool onMsgLine( const int time, const int board, const std::string & text ) override
    {
        return M_holder.storeMsgLine( time, board, text );
    }
    bool onPlayModeLine( const int time, const int playmode ) override
    {
        return M_holder.storePlayModeLine( time, playmode );
    }
    bool onTeamLine( const int time, const TeamData & left, const TeamData & right ) override
    {
        return M_holder.storeTeamLine( time, left, right );
    }
    // Parameter lines are handed over as raw text; the holder alone decides how to read them.
    bool onServerParamLine( const std::string & line ) override { return M_holder.storeServerParamLine( line ); }
    bool onPlayerParamLine( const std::string & line ) override { return M_holder.storePlayerParamLine( line ); }
    bool onPlayerTypeLine( const std::string & line ) override { return M_holder.storePlayerTypeLine( line ); }
};

}  // namespace rcg
}  // namespace dova

#endif
