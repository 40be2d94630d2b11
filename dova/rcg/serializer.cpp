// Serializer: the base of the game-log writers, one per version
#include <dova/rcg/serializer.h>

#include <dova/rcg/serializer_v1.h>
#include <dova/rcg/serializer_v2.h>
#include <dova/rcg/serializer_v3.h>
#include <dova/rcg/serializer_v4.h>
#include <dova/rcg/serializer_v5.h>
#include <dova/rcg/util.h>

#include <algorithm>
#include <cstring>

namespace dova {
namespace rcg {

namespace {

// Each binary record starts with its mode as two bytes in network order; for example, mode 2 marks
// a message record.
void
writeMode( std::ostream & os,
           const int mode )
{
    const std::int16_t m = intToNetShort( mode );
    os.write( reinterpret_cast< const char * >( &m ), 2 );
}

// R must provide data() and a static SIZE, and exactly SIZE bytes are written from data().
template < typename R >
void
writeBytes( std::ostream & os,
            const R & rec )
{
    os.write( reinterpret_cast< const char * >( rec.data() ), R::SIZE );
}

}  // namespace

Serializer::Serializer()
    : M_playmode( 0 )
{
}

Serializer::Creators &
Serializer::creators()
{
    // A function-local static is built on first use, so registrations from other files' static
    // initialisers find it ready whatever their order.
    static Creators s_creators;
    return s_creators;
}

Serializer::Ptr
Serializer::create( const int version )
{
    Creator creator = nullptr;
    // A registered creator takes precedence over the built-in writers below.
    if ( creators().newestCreator( version, creator ) )
    {
        return creator();
    }

    switch ( version )
    {
    case 1:
        return Ptr( new SerializerV1() );
    case 2:
        return Ptr( new SerializerV2() );
    case 3:
        return Ptr( new SerializerV3() );
    case 4:
        return Ptr( new SerializerV4() );
    case 5:
        return Ptr( new SerializerV5() );
    default:
        break;
    }
    // Any other version, such as 0 or 6, yields an empty pointer that callers must check.
    return Ptr();
}

std::ostream &
Serializer::writeBinaryHeader( std::ostream & os,
                               const int version )
{
    // Version 1 logs have no header at all.
    if ( version == 1 )
    {
        return os;
    }
    // Versions 4 and 5 are text logs, so the header is a text line such as "ULG4" with a newline;
    // versions 2 and 3 get four bytes, the last being the version number as a raw byte.
    if ( version > 3 )
    {
        return os << "ULG" << version << '\n';
    }
    const char header[4] = { 'U', 'L', 'G', static_cast< char >( version ) };
    return os.write( header, 4 );
}

std::ostream &
Serializer::writeShortShowRecord( std::ostream & os,
                                  const ShortShowRecord & rec )
{
    writeMode( os, 1 );
    writeBytes( os, rec );
    return os;
}

std::ostream &
Serializer::writeShowRecordV1( std::ostream & os,
                               const ShowRecordV1 & rec )
{
    writeMode( os, 1 );
    writeBytes( os, rec );
    return os;
}

std::ostream &
Serializer::writeMessageRecord( std::ostream & os,
                                const MessageRecord & rec )
{
    writeMode( os, 2 );
    // The board is written as stored, without byte-order conversion, unlike the length after it.
    const std::int16_t board = rec.board();
    os.write( reinterpret_cast< const char * >( &board ), 2 );

    // the text and its NUL, or the whole field when it has no NUL
    const unsigned char * text = rec.textField();
    const std::size_t len = static_cast< std::size_t >(
        std::find( text, text + MessageRecord::TEXT_SIZE, '\0' ) - text );
    // If the field holds "hi" then len is 2 and n is 3, which includes the NUL; with no NUL in the
    // field, len and n are both TEXT_SIZE and no terminator is written.
    const std::size_t n = std::min( len + 1, MessageRecord::TEXT_SIZE );
    const std::int16_t n_net = intToNetShort( static_cast< int >( n ) );
    os.write( reinterpret_cast< const char * >( &n_net ), 2 );
    os.write( reinterpret_cast< const char * >( text ), static_cast< std::streamsize >( n ) );
    return os;
}

std::ostream &
Serializer::writeDrawRecord( std::ostream & os,
                             const DrawRecord & rec )
{
    writeMode( os, 3 );
    writeBytes( os, rec );
    return os;
}

std::ostream &
Serializer::writePlayModeRecord( std::ostream & os,
                                 const char playmode )
{
    writeMode( os, 5 );
    return os.write( &playmode, 1 );
}

std::ostream &
Serializer::writeTeamRecords( std::ostream & os,
                              const TeamRecord & left,
                              const TeamRecord & right )
{
    writeMode( os, 6 );
    writeBytes( os, left );
    writeBytes( os, right );
    return os;
}

std::ostream &
Serializer::writePlayerTypeRecord( std::ostream & os,
                                   const PlayerTypeRecord & rec )
{
    writeMode( os, 7 );
    writeBytes( os, rec );
    return os;
}

std::ostream &
Serializer::writeServerParamRecord( std::ostream & os,
                                    const ServerParamRecord & rec )
{
    writeMode( os, 8 );
    writeBytes( os, rec );
    return os;
}

std::ostream &
Serializer::writePlayerParamRecord( std::ostream & os,
                                    const PlayerParamRecord & rec )
{
    writeMode( os, 9 );
    writeBytes( os, rec );
    return os;
}

std::ostream &
Serializer::writeDisplayRecord( std::ostream & os,
                                const DisplayRecord & rec )
{
    // Display records carry no mode prefix.
    writeBytes( os, rec );
    return os;
}

std::ostream &
Serializer::writeFullShow( std::ostream & os,
                           const FullShowRecord & rec )
{
    // Play-mode and team records are written only on change against the remembered state, so a
    // first play mode equal to the initial 0 produces no play-mode record.
    if ( rec.playMode() != M_playmode )
    {
        M_playmode = rec.playMode();
        writePlayModeRecord( os, M_playmode );
    }

    const TeamRecord left = rec.team( 0 );
    const TeamRecord right = rec.team( 1 );
    // Scores are compared after conversion from network order, since the remembered team data is
    // compared as plain ints.
    if ( left.name() != M_teams[0].name || netShortToInt( left.score() ) != M_teams[0].score
         || right.name() != M_teams[1].name || netShortToInt( right.score() ) != M_teams[1].score )
    {
        toTeamData( left, M_teams[0] );
        toTeamData( right, M_teams[1] );
        writeTeamRecords( os, left, right );
    }

    // Only ball, players and time go into the short show; the play mode and teams of the full
    // record were handled above.
    ShortShowRecord show;
    show.setBall( rec.ball() );
    for ( int i = 0; i < ShowData::PLAYER_COUNT; ++i )
    {
        show.setPlayer( i, rec.player( i ) );
    }
    show.setTime( rec.time() );
    return writeShortShowRecord( os, show );
}

std::ostream &
Serializer::writeDisplayRecord2( std::ostream & os,
                                 const DisplayRecord2 & rec )
{
    // Modes without a case write nothing and return the stream untouched.
    switch ( netShortToInt( rec.mode() ) )
    {
    case 1:
        return writeFullShow( os, rec.body< FullShowRecord >() );
    case 2:
        return writeMessageRecord( os, rec.body< MessageRecord >() );
    case 5:
        return writePlayModeRecord( os, static_cast< char >( rec.bytes[4] ) );
    case 6:
    {
        // Team records are taken from the team fields of a full show body.
        const FullShowRecord full = rec.body< FullShowRecord >();
        return writeTeamRecords( os, full.team( 0 ), full.team( 1 ) );
    }
    case 7:
        return writePlayerTypeRecord( os, rec.body< PlayerTypeRecord >() );
    case 8:
        return writeServerParamRecord( os, rec.body< ServerParamRecord >() );
    case 9:
        return writePlayerParamRecord( os, rec.body< PlayerParamRecord >() );
    default:
        return os;
    }
}

MessageRecord
Serializer::makeMessageRecord( const int board,
                               const std::string & text )
{
    MessageRecord rec;
    // The board is cut to its low 16 bits and taken as signed, so 0x12345 is stored as 0x2345.
    rec.setBoard( static_cast< std::int16_t >( static_cast< std::uint16_t >( board & 0xffff ) ) );
    // At most TEXT_SIZE - 1 bytes are copied, so the copied text never reaches the field's last
    // byte.
    const std::size_t n = std::min( text.size(), MessageRecord::TEXT_SIZE - 1 );
    std::memcpy( rec.textField(), text.data(), n );
    return rec;
}

}  // namespace rcg
}  // namespace dova
