// SerializerV1: writes binary game logs of version 1
#include <dova/rcg/serializer_v1.h>

#include <dova/rcg/util.h>

namespace dova {
namespace rcg {

namespace {
// Version number under which create is entered in Serializer::creators(), so a lookup for version
// 1 yields this class.
const int s_version = 1;
// Adds create to the creators table under s_version when this namespace-scope object is
// initialised.
rcss::RegistrationHolder s_reg( new rcss::AutoReger< Serializer::Creators >( Serializer::creators(),
                                                                             &SerializerV1::create, s_version ) );

// Wraps any record body in a DisplayRecord tagged with mode and writes it. The modes used below
// are 1 for shows, 2 for messages and 3 for drawings, the same values the other serializers'
// serializeDisplay switches on.
template < typename R >
std::ostream &
writeDisplay( std::ostream & os,
              const int mode,
              const R & body )
{
    DisplayRecord rec;
    // The mode is stored in network byte order, which the readers in the other serializers undo
    // with netShortToInt.
    rec.setMode( intToNetShort( mode ) );
    rec.setBody( body );
    // Writes the full DisplayRecord::SIZE bytes whatever the body's size, so every version-1
    // record has the same length. Failure shows only in the returned stream's state.
    return os.write( reinterpret_cast< const char * >( rec.data() ), DisplayRecord::SIZE );
}

}  // namespace

// The returned Ptr owns the new serializer.
Serializer::Ptr
SerializerV1::create()
{
    return Serializer::Ptr( new SerializerV1() );
}

// Version 1 has no header, so the log begins directly with display records.
std::ostream &
SerializerV1::serializeHeader( std::ostream & os )
{
    return os;
}

// Version 1 has no parameter records. This and the next three methods accept the input and leave
// the stream untouched.
std::ostream &
SerializerV1::serializeParamMessage( std::ostream & os,
                                     const std::string & )
{
    return os;
}

std::ostream &
SerializerV1::serializeServerParam( std::ostream & os,
                                    const ServerParamRecord & )
{
    return os;
}

std::ostream &
SerializerV1::serializePlayerParam( std::ostream & os,
                                    const PlayerParamRecord & )
{
    return os;
}

std::ostream &
SerializerV1::serializePlayerType( std::ostream & os,
                                   const PlayerTypeRecord & )
{
    return os;
}

// The record already carries its mode tag, so it is written as it stands rather than wrapped
// again.
std::ostream &
SerializerV1::serializeDisplay( std::ostream & os,
                                const DisplayRecord & rec )
{
    return writeDisplayRecord( os, rec );
}

std::ostream &
SerializerV1::serializeShowV1( std::ostream & os,
                               const ShowRecordV1 & rec )
{
    // Caches the play mode and both teams so that later short shows and ShowData, which carry
    // neither, can be expanded into complete version-1 shows.
    M_playmode = rec.playMode();
    toTeamData( rec.team( 0 ), M_teams[0] );
    toTeamData( rec.team( 1 ), M_teams[1] );
    return writeDisplay( os, 1, rec );
}

std::ostream &
SerializerV1::serializeFullShow( std::ostream & os,
                                 const FullShowRecord & rec )
{
    M_playmode = rec.playMode();
    toTeamData( rec.team( 0 ), M_teams[0] );
    toTeamData( rec.team( 1 ), M_teams[1] );
    // The full show is narrowed to the version-1 layout, the only show form this version stores.
    ShowRecordV1 v1;
    toShowRecordV1( rec, v1 );
    return writeDisplay( os, 1, v1 );
}

std::ostream &
SerializerV1::serializeShortShow( std::ostream & os,
                                  const ShortShowRecord & rec )
{
    ShowRecordV1 v1;
    // The complete show is rebuilt from the cached play mode and teams. It is only as current as
    // the last call that set them.
    toShowRecordV1( M_playmode, M_teams[0], M_teams[1], rec, v1 );
    return writeDisplay( os, 1, v1 );
}

std::ostream &
SerializerV1::serializeMessageRecord( std::ostream & os,
                                      const MessageRecord & rec )
{
    // Mode 2 tags a message record.
    return writeDisplay( os, 2, rec );
}

std::ostream &
SerializerV1::serializeMessage( std::ostream & os,
                                const int board,
                                const std::string & text )
{
    return writeDisplay( os, 2, makeMessageRecord( board, text ) );
}

std::ostream &
SerializerV1::serializeDraw( std::ostream & os,
                             const DrawRecord & rec )
{
    // Mode 3 tags a drawing record.
    return writeDisplay( os, 3, rec );
}

std::ostream &
SerializerV1::serializePlayMode( std::ostream & os,
                                 const char playmode )
{
    // Nothing is written, because version 1 has no play-mode record. The mode reaches the file
    // only inside later shows.
    M_playmode = playmode;
    return os;
}

std::ostream &
SerializerV1::serializeTeamRecords( std::ostream & os,
                                    const TeamRecord & left,
                                    const TeamRecord & right )
{
    // Team data is kept only for later shows. No team record exists in this version.
    toTeamData( left, M_teams[0] );
    toTeamData( right, M_teams[1] );
    return os;
}

std::ostream &
SerializerV1::serializeTeams( std::ostream & os,
                              const TeamData & left,
                              const TeamData & right )
{
    M_teams[0] = left;
    M_teams[1] = right;
    return os;
}

std::ostream &
SerializerV1::serializeShow( std::ostream & os,
                             const ShowData & show )
{
    ShowRecordV1 v1;
    // Fills in play mode and teams from the cache, as serializeShortShow does.
    toShowRecordV1( M_playmode, M_teams[0], M_teams[1], show, v1 );
    return writeDisplay( os, 1, v1 );
}

std::ostream &
SerializerV1::serializeDisplayData( std::ostream & os,
                                    const DisplayData & disp )
{
    // The cache is updated before delegating, so serializeShow picks up this frame's play mode and
    // teams.
    M_playmode = disp.playmode;
    M_teams[0] = disp.team[0];
    M_teams[1] = disp.team[1];
    return serializeShow( os, disp.show );
}

}  // namespace rcg
}  // namespace dova
