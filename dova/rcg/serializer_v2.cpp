// SerializerV2: writes binary game logs of version 2
#include <dova/rcg/serializer_v2.h>

#include <dova/rcg/util.h>

namespace dova {
namespace rcg {

namespace {
// Version number under which create is entered in Serializer::creators().
const int s_version = 2;
// Adds create to the creators table under version 2 when this object is initialised.
rcss::RegistrationHolder s_reg( new rcss::AutoReger< Serializer::Creators >( Serializer::creators(),
                                                                             &SerializerV2::create, s_version ) );

}  // namespace

Serializer::Ptr
SerializerV2::create()
{
    // The returned Ptr owns the new serializer.
    return Serializer::Ptr( new SerializerV2() );
}

std::ostream &
SerializerV2::serializeHeader( std::ostream & os )
{
    // Unlike version 1, the output begins with a binary header tagged with version 2.
    return writeBinaryHeader( os, 2 );
}

std::ostream &
SerializerV2::serializeParamMessage( std::ostream & os,
                                     const std::string & )
{
    // Version 2 has no parameter records. This and the next three methods write nothing.
    return os;
}

std::ostream &
SerializerV2::serializeServerParam( std::ostream & os,
                                    const ServerParamRecord & )
{
    return os;
}

std::ostream &
SerializerV2::serializePlayerParam( std::ostream & os,
                                    const PlayerParamRecord & )
{
    return os;
}

std::ostream &
SerializerV2::serializePlayerType( std::ostream & os,
                                   const PlayerTypeRecord & )
{
    return os;
}

std::ostream &
SerializerV2::serializeDisplay( std::ostream & os,
                                const DisplayRecord & rec )
{
    // Unwraps a version-1 display record by its network-order mode and dispatches on it, so the
    // output carries no DisplayRecord wrapper. For example, mode 2 goes to writeMessageRecord. Any
    // other mode is dropped silently.
    switch ( netShortToInt( rec.mode() ) )
    {
    case 1:
        return serializeShowV1( os, rec.body< ShowRecordV1 >() );
    case 2:
        return serializeMessageRecord( os, rec.body< MessageRecord >() );
    case 3:
        return serializeDraw( os, rec.body< DrawRecord >() );
    default:
        return os;
    }
}

std::ostream &
SerializerV2::serializeShowV1( std::ostream & os,
                               const ShowRecordV1 & rec )
{
    // Caches play mode and teams for later short shows before writing the record unwrapped.
    M_playmode = rec.playMode();
    toTeamData( rec.team( 0 ), M_teams[0] );
    toTeamData( rec.team( 1 ), M_teams[1] );
    return writeShowRecordV1( os, rec );
}

std::ostream &
SerializerV2::serializeFullShow( std::ostream & os,
                                 const FullShowRecord & rec )
{
    M_playmode = rec.playMode();
    toTeamData( rec.team( 0 ), M_teams[0] );
    toTeamData( rec.team( 1 ), M_teams[1] );
    ShowRecordV1 v1;
    // Full shows are narrowed to the version-1 show layout, the only show form version 2 stores.
    toShowRecordV1( rec, v1 );
    return writeShowRecordV1( os, v1 );
}

std::ostream &
SerializerV2::serializeShortShow( std::ostream & os,
                                  const ShortShowRecord & rec )
{
    ShowRecordV1 v1;
    // Completed from the play mode and teams cached by earlier calls.
    toShowRecordV1( M_playmode, M_teams[0], M_teams[1], rec, v1 );
    return writeShowRecordV1( os, v1 );
}

std::ostream &
SerializerV2::serializeMessageRecord( std::ostream & os,
                                      const MessageRecord & rec )
{
    return writeMessageRecord( os, rec );
}

std::ostream &
SerializerV2::serializeMessage( std::ostream & os,
                                const int board,
                                const std::string & text )
{
    // Builds the message record from board and text, then writes it like serializeMessageRecord.
    return writeMessageRecord( os, makeMessageRecord( board, text ) );
}

std::ostream &
SerializerV2::serializeDraw( std::ostream & os,
                             const DrawRecord & rec )
{
    // Drawings are written bare, with no mode tag.
    return writeDrawRecord( os, rec );
}

std::ostream &
SerializerV2::serializePlayMode( std::ostream & os,
                                 const char playmode )
{
    // There is no play-mode record in version 2, so the mode is only cached for later shows.
    M_playmode = playmode;
    return os;
}

std::ostream &
SerializerV2::serializeTeamRecords( std::ostream & os,
                                    const TeamRecord & left,
                                    const TeamRecord & right )
{
    // Team records only refresh the cache; nothing is written.
    toTeamData( left, M_teams[0] );
    toTeamData( right, M_teams[1] );
    return os;
}

std::ostream &
SerializerV2::serializeTeams( std::ostream & os,
                              const TeamData & left,
                              const TeamData & right )
{
    M_teams[0] = left;
    M_teams[1] = right;
    return os;
}

std::ostream &
SerializerV2::serializeShow( std::ostream & os,
                             const ShowData & show )
{
    ShowRecordV1 v1;
    // ShowData lacks play mode and teams, so the cached ones are used to build the version-1 show.
    toShowRecordV1( M_playmode, M_teams[0], M_teams[1], show, v1 );
    return writeShowRecordV1( os, v1 );
}

std::ostream &
SerializerV2::serializeDisplayData( std::ostream & os,
                                    const DisplayData & disp )
{
    // The cache is taken from disp first, so the show written next reflects this frame.
    M_playmode = disp.playmode;
    M_teams[0] = disp.team[0];
    M_teams[1] = disp.team[1];
    return serializeShow( os, disp.show );
}

}  // namespace rcg
}  // namespace dova
