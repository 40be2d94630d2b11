// Serializer: the base of the game-log writers, one per version
#ifndef DOVA_RCG_SERIALIZER_H
#define DOVA_RCG_SERIALIZER_H

#include <dova/formation/factory.h>
#include <dova/rcg/types.h>

#include <memory>
#include <ostream>
#include <string>

namespace dova {
namespace rcg {

//! an in-memory display that every writer accepts
struct DisplayData {
    char playmode = 0;
    TeamData team[2];
    ShowData show;
};

/*!
  \brief the abstract game-log writer of one version.

  Every operation writes to the stream it is given and returns it; stream
  failures stay in the stream's state. The writer remembers the last play
  mode and teams, so that formats which record them only on change know
  when to. Binary records and the board of serializeMessage are passed as
  stored (network order, fixed point).
*/
class Serializer {
public:
    typedef std::shared_ptr< Serializer > Ptr;
    typedef Ptr ( *Creator )();
    typedef rcss::Factory< Creator, int > Creators;

protected:
    char M_playmode;
    TeamData M_teams[2];

    Serializer();

public:
    virtual ~Serializer() = default;

    static Creators & creators();
    //! the writer of that version; empty when there is none
    static Ptr create( const int version );

    virtual std::ostream & serializeHeader( std::ostream & os ) = 0;
    //! a parameter message in the server's text form
    virtual std::ostream & serializeParamMessage( std::ostream & os, const std::string & msg ) = 0;
    virtual std::ostream & serializeServerParam( std::ostream & os, const ServerParamRecord & rec ) = 0;
    virtual std::ostream & serializePlayerParam( std::ostream & os, const PlayerParamRecord & rec ) = 0;
    virtual std::ostream & serializePlayerType( std::ostream & os, const PlayerTypeRecord & rec ) = 0;
    virtual std::ostream & serializeDisplay( std::ostream & os, const DisplayRecord & rec ) = 0;
    virtual std::ostream & serializeShowV1( std::ostream & os, const ShowRecordV1 & rec ) = 0;
    virtual std::ostream & serializeFullShow( std::ostream & os, const FullShowRecord & rec ) = 0;
    virtual std::ostream & serializeShortShow( std::ostream & os, const ShortShowRecord & rec ) = 0;
    virtual std::ostream & serializeMessageRecord( std::ostream & os, const MessageRecord & rec ) = 0;
    virtual std::ostream & serializeMessage( std::ostream & os, const int board, const std::string & text ) = 0;
    virtual std::ostream & serializeDraw( std::ostream & os, const DrawRecord & rec ) = 0;
    virtual std::ostream & serializePlayMode( std::ostream & os, const char playmode ) = 0;
    virtual std::ostream & serializeTeamRecords( std::ostream & os, const TeamRecord & left,
                                                 const TeamRecord & right )
        = 0;
    virtual std::ostream & serializeTeams( std::ostream & os, const TeamData & left, const TeamData & right ) = 0;
    virtual std::ostream & serializeShow( std::ostream & os, const ShowData & show ) = 0;
    virtual std::ostream & serializeDisplayData( std::ostream & os, const DisplayData & disp ) = 0;

    char playMode() const { return M_playmode; }
    const TeamData & team( const int side ) const { return M_teams[side == 0 ? 0 : 1]; }

    //! the framing of the binary records, for the writers and for converters
    std::ostream & writeBinaryHeader( std::ostream & os, const int version );
    std::ostream & writeShortShowRecord( std::ostream & os, const ShortShowRecord & rec );
    std::ostream & writeShowRecordV1( std::ostream & os, const ShowRecordV1 & rec );
    std::ostream & writeMessageRecord( std::ostream & os, const MessageRecord & rec );
    std::ostream & writeDrawRecord( std::ostream & os, const DrawRecord & rec );
    std::ostream & writePlayModeRecord( std::ostream & os, const char playmode );
    std::ostream & writeTeamRecords( std::ostream & os, const TeamRecord & left, const TeamRecord & right );
    std::ostream & writePlayerTypeRecord( std::ostream & os, const PlayerTypeRecord & rec );
    std::ostream & writeServerParamRecord( std::ostream & os, const ServerParamRecord & rec );
    std::ostream & writePlayerParamRecord( std::ostream & os, const PlayerParamRecord & rec );
    std::ostream & writeDisplayRecord( std::ostream & os, const DisplayRecord & rec );
    //! play-mode and team records when they changed, then the short show
    std::ostream & writeFullShow( std::ostream & os, const FullShowRecord & rec );
    std::ostream & writeDisplayRecord2( std::ostream & os, const DisplayRecord2 & rec );

protected:
    //! a message record from a board as stored and a text cut to 2047 characters
    static MessageRecord makeMessageRecord( const int board, const std::string & text );
};

}  // namespace rcg
}  // namespace dova

#endif
