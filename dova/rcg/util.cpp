// The fixed-point and field conversions of the binary game logs
#include <dova/rcg/util.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace dova {
namespace rcg {

namespace {

// Used by the PositionRecord conversions, which turn whole degrees into radians and back.
constexpr double PI = 3.141592653589793;

// a rounded value to a 32-bit integer without an undefined conversion
std::int32_t
clampToInt32( const double r )
{
    // NaN fails both range comparisons below, so it has to be caught first; it becomes 0.
    if ( std::isnan( r ) )
    {
        return 0;
    }
    // Converting a double outside the int32 range is undefined, so values at or past either end
    // saturate: 65536 * 40000 = 2621440000 gives 2147483647.
    if ( r >= 2147483647.0 )
    {
        return std::numeric_limits< std::int32_t >::max();
    }
    if ( r <= -2147483648.0 )
    {
        return std::numeric_limits< std::int32_t >::min();
    }
    return static_cast< std::int32_t >( r );
}

std::int16_t
low16( const std::int32_t v )
{
    // Keeps only the low 16 bits, going through unsigned types: 70000 (0x11170) becomes 0x1170 =
    // 4464, and -1 becomes 0xffff, which reads back as -1.
    return static_cast< std::int16_t >( static_cast< std::uint16_t >( static_cast< std::uint32_t >( v ) & 0xffffu ) );
}

std::int16_t
hton16( const std::int16_t v )
{
    // The value is reinterpreted as unsigned so the standard byte-order functions can swap it; on
    // a big-endian host they return it unchanged.
    return static_cast< std::int16_t >( htons( static_cast< std::uint16_t >( v ) ) );
}

std::int16_t
ntoh16( const std::int16_t v )
{
    return static_cast< std::int16_t >( ntohs( static_cast< std::uint16_t >( v ) ) );
}

std::int32_t
hton32( const std::int32_t v )
{
    return static_cast< std::int32_t >( htonl( static_cast< std::uint32_t >( v ) ) );
}

std::int32_t
ntoh32( const std::int32_t v )
{
    return static_cast< std::int32_t >( ntohl( static_cast< std::uint32_t >( v ) ) );
}

}  // namespace

std::int32_t
floatToNetLong( const float v )
{
    // Fixed point with 16 fraction bits: the value is scaled by 65536, rounded to the nearest
    // integer and byte-swapped, so 1.5 gives 98304 (0x00018000). UNKNOWN_VALUE scales to 2^32 and
    // saturates to 2147483647, which reads back as just under 32768.
    return hton32( clampToInt32( std::rint( 65536.0f * v ) ) );
}

float
netLongToFloat( const std::int32_t v )
{
    // The inverse of floatToNetLong: a stored 98304 gives 1.5. Multiplying by 1/65536 is exact,
    // because that factor is a power of two.
    return static_cast< float >( ntoh32( v ) ) * ( 1.0f / 65536.0f );
}

std::int32_t
doubleToNetLong( const double v )
{
    // Same as floatToNetLong, computed in double.
    return hton32( clampToInt32( std::rint( 65536.0 * v ) ) );
}

double
netLongToDouble( const std::int32_t v )
{
    return static_cast< double >( ntoh32( v ) ) * ( 1.0 / 65536.0 );
}

std::int16_t
floatToNetShort( const float v )
{
    // Short reals use 1/16 steps: 3.2 scales to 51.2, rounds to 51 and reads back as 3.1875.
    // Values at or past ±2048 wrap through low16 rather than saturate, so 2048 scales to 32768
    // (0x8000) and reads back as -2048.
    return hton16( low16( clampToInt32( std::rint( 16.0f * v ) ) ) );
}

float
netShortToFloat( const std::int16_t v )
{
    // 0.0625 is 1/16, the inverse of the scale in floatToNetShort.
    return static_cast< float >( ntoh16( v ) ) * 0.0625f;
}

std::int16_t
doubleToNetShort( const double v )
{
    return hton16( low16( clampToInt32( std::rint( 16.0 * v ) ) ) );
}

double
netShortToDouble( const std::int16_t v )
{
    return static_cast< double >( ntoh16( v ) ) * 0.0625;
}

std::int16_t
intToNetShort( const int v )
{
    // An int outside the 16-bit range keeps only its low bits, as described for low16.
    return hton16( low16( v ) );
}

int
netShortToInt( const std::int16_t v )
{
    return ntoh16( v );
}

std::int16_t
boolToNetShort( const bool v )
{
    return hton16( v ? 1 : 0 );
}

bool
netShortToBool( const std::int16_t v )
{
    // Any nonzero stored value is true, so no byte swap is needed before the test.
    return v != 0;
}

std::int32_t
netShortToNetLong( const std::int16_t v )
{
    // Goes through double, which holds both the 1/16 and the 1/65536 grids exactly: a stored 51
    // (3.1875) becomes 208896.
    return doubleToNetLong( netShortToDouble( v ) );
}

std::int16_t
netLongToNetShort( const std::int32_t v )
{
    // Rounds to the nearest 1/16 and wraps past ±2048: 98304 (1.5) becomes 24.
    return doubleToNetShort( netLongToDouble( v ) );
}

std::int32_t
intToNetInt32( const std::int32_t v )
{
    // A plain byte swap with no scaling, for whole 32-bit numbers.
    return hton32( v );
}

std::int32_t
netInt32ToInt( const std::int32_t v )
{
    return ntoh32( v );
}

void
toMessageRecord( const std::string & text,
                 MessageRecord & rec )
{
    // The record is reset first so the text is followed by zeros; at most 2047 bytes are copied,
    // so at least one NUL always ends the text field.
    rec = MessageRecord();
    // The board is always 1 here, stored in network order.
    rec.setBoard( intToNetShort( 1 ) );
    const std::size_t n = std::min( text.size(), MessageRecord::TEXT_SIZE - 1 );
    std::memcpy( rec.textField(), text.data(), n );
}

void
toTeamRecord( const TeamData & data,
              TeamRecord & rec )
{
    // A TeamRecord only has room for the name and score; pen_score and pen_miss are not written.
    toTeamRecord( data.name, data.score, rec );
}

void
toTeamRecord( const std::string & name,
              const int score,
              TeamRecord & rec )
{
    rec.setName( name );
    rec.setScore( intToNetShort( score ) );
}

void
toTeamData( const TeamRecord & rec,
            TeamData & data )
{
    data.name = rec.name();
    // pen_score and pen_miss in data are left as they were, since the record carries neither.
    data.score = static_cast< std::int16_t >( netShortToInt( rec.score() ) );
}

void
toBallData( const BallRecord & rec,
            BallData & data )
{
    data.x = netLongToFloat( rec.x() );
    data.y = netLongToFloat( rec.y() );
    data.vx = netLongToFloat( rec.vx() );
    data.vy = netLongToFloat( rec.vy() );
}

void
toBallData( const PositionRecord & rec,
            BallData & data )
{
    // A PositionRecord has no velocity, so vx and vy keep the values data already held.
    data.x = netShortToFloat( rec.x() );
    data.y = netShortToFloat( rec.y() );
}

void
toPlayerRecord( const PlayerData & data,
                PlayerRecord & rec )
{
    // Only the low 16 bits of state fit the mode field.
    rec.setMode( hton16( low16( data.state ) ) );
    rec.setType( intToNetShort( data.type ) );
    rec.setX( floatToNetLong( data.x ) );
    rec.setY( floatToNetLong( data.y ) );
    rec.setVx( floatToNetLong( data.vx ) );
    rec.setVy( floatToNetLong( data.vy ) );
    // PlayerData holds degrees, while the record holds radians in 16.16 fixed point; DEG2RADF
    // converts before the scaling.
    rec.setBody( floatToNetLong( data.body * DEG2RADF ) );
    rec.setNeck( floatToNetLong( data.neck * DEG2RADF ) );
    rec.setViewWidth( floatToNetLong( data.view_width * DEG2RADF ) );
    // Only 'h' is stored as true; any other character becomes false, which toPlayerData reads back
    // as 'l'.
    rec.setViewQuality( boolToNetShort( data.view_quality == 'h' ) );
    // Offset 34, between viewQuality and stamina, has no accessor. It is zeroed because rec is not
    // reset in this overload, and it is the only range of bytes the setters here would otherwise
    // leave alone.
    rec.setRaw16( 34, 0 );
    rec.setStamina( floatToNetLong( data.stamina ) );
    rec.setEffort( floatToNetLong( data.effort ) );
    rec.setRecovery( floatToNetLong( data.recovery ) );
    rec.setCount( PlayerRecord::KICK, intToNetShort( data.kick_count ) );
    rec.setCount( PlayerRecord::DASH, intToNetShort( data.dash_count ) );
    rec.setCount( PlayerRecord::TURN, intToNetShort( data.turn_count ) );
    rec.setCount( PlayerRecord::SAY, intToNetShort( data.say_count ) );
    rec.setCount( PlayerRecord::TURN_NECK, intToNetShort( data.turn_neck_count ) );
    rec.setCount( PlayerRecord::CATCH, intToNetShort( data.catch_count ) );
    rec.setCount( PlayerRecord::MOVE, intToNetShort( data.move_count ) );
    rec.setCount( PlayerRecord::CHANGE_VIEW, intToNetShort( data.change_view_count ) );
}

void
toPlayerRecord( const PositionRecord & pos,
                PlayerRecord & rec )
{
    // The reset leaves the command counts and the gap at offset 34 at zero.
    rec = PlayerRecord();
    // Both fields are network-order shorts, so enable is copied without a swap.
    rec.setMode( pos.enable() );
    rec.setType( 0 );
    rec.setX( netShortToNetLong( pos.x() ) );
    rec.setY( netShortToNetLong( pos.y() ) );
    rec.setVx( 0 );
    rec.setVy( 0 );
    // Whole degrees become radians: 90 gives 1.5708 rad, which is stored as 102944.
    rec.setBody( doubleToNetLong( netShortToInt( pos.angle() ) * PI / 180.0 ) );
    rec.setNeck( 0 );
    rec.setViewWidth( 0 );
    rec.setViewQuality( 0 );
    // A version-1 entry carries no stamina, so fixed values of 4000, 1 and 1 are filled in.
    rec.setStamina( doubleToNetLong( 4000.0 ) );
    rec.setEffort( doubleToNetLong( 1.0 ) );
    rec.setRecovery( doubleToNetLong( 1.0 ) );
}

void
toPlayerData( const PlayerRecord & rec,
              PlayerData & data )
{
    // Read through uint16_t, so a stored -1 becomes state 65535 and never goes negative.
    data.state = static_cast< std::uint16_t >( netShortToInt( rec.mode() ) );
    data.type = static_cast< std::int16_t >( netShortToInt( rec.type() ) );
    data.x = netLongToFloat( rec.x() );
    data.y = netLongToFloat( rec.y() );
    data.vx = netLongToFloat( rec.vx() );
    data.vy = netLongToFloat( rec.vy() );
    data.body = netLongToFloat( rec.body() ) * RAD2DEGF;
    data.neck = netLongToFloat( rec.neck() ) * RAD2DEGF;
    data.view_width = netLongToFloat( rec.viewWidth() ) * RAD2DEGF;
    // Any nonzero value reads as 'h'.
    data.view_quality = ( rec.viewQuality() != 0 ? 'h' : 'l' );
    data.stamina = netLongToFloat( rec.stamina() );
    data.effort = netLongToFloat( rec.effort() );
    data.recovery = netLongToFloat( rec.recovery() );
    // Each count is swapped back to host order and narrowed to 16 bits.
    const auto count = [&rec]( const PlayerRecord::Count c )
    {
        return static_cast< std::int16_t >( netShortToInt( rec.count( c ) ) );
    };
    data.kick_count = count( PlayerRecord::KICK );
    data.dash_count = count( PlayerRecord::DASH );
    data.turn_count = count( PlayerRecord::TURN );
    data.say_count = count( PlayerRecord::SAY );
    data.turn_neck_count = count( PlayerRecord::TURN_NECK );
    data.catch_count = count( PlayerRecord::CATCH );
    data.move_count = count( PlayerRecord::MOVE );
    data.change_view_count = count( PlayerRecord::CHANGE_VIEW );
}

void
toPlayerData( const PositionRecord & pos,
              PlayerData & data )
{
    // 1 means left and -1 means right; any other value gives 'n'.
    const int side = netShortToInt( pos.side() );
    data.side = ( side == 1 ? 'l' : side == -1 ? 'r'
                                               : 'n' );
    data.state = static_cast< std::uint16_t >( netShortToInt( pos.enable() ) );
    data.unum = static_cast< std::int16_t >( netShortToInt( pos.unum() ) );
    // The version-1 angle is in whole degrees and is used as the body direction unchanged.
    data.body = static_cast< float >( netShortToInt( pos.angle() ) );
    // Fields a PositionRecord lacks, such as velocity, neck, stamina and the counts, keep their
    // earlier values in data.
    data.x = netShortToFloat( pos.x() );
    data.y = netShortToFloat( pos.y() );
}

void
toPositionRecord( const int side,
                  const int unum,
                  const PlayerRecord & rec,
                  PositionRecord & pos )
{
    // Both fields are network-order shorts, so mode is copied without a swap.
    pos.setEnable( rec.mode() );
    pos.setSide( intToNetShort( side ) );
    pos.setUnum( intToNetShort( unum ) );
    // Radians back to whole degrees, rounded: 102944 in 16.16 is 1.5708 rad, which gives 90.
    pos.setAngle( intToNetShort( clampToInt32( std::rint( netLongToDouble( rec.body() ) * 180.0 / PI ) ) ) );
    // Positions drop to 1/16 steps and wrap past ±2048.
    pos.setX( netLongToNetShort( rec.x() ) );
    pos.setY( netLongToNetShort( rec.y() ) );
}

namespace {

// the slot of a player by side and number, -1 when it has none
int
playerSlot( const PlayerData & p )
{
    // Left n maps to n - 1 and right n to n + 10, so right 1 is slot 11. A side other than 'l' or
    // 'r', or a result outside 0-21, gives -1.
    int slot = -1;
    if ( p.side == 'l' )
    {
        slot = p.unum - 1;
    }
    else if ( p.side == 'r' )
    {
        slot = p.unum + 10;
    }
    return ( 0 <= slot && slot < ShowData::PLAYER_COUNT ) ? slot : -1;
}

template < typename R >
void
fillShow( const ShowData & show,
          R & rec )
{
    // Used with ShortShowRecord and FullShowRecord, which share setBall, setPlayer and setTime at
    // different offsets.
    BallRecord ball;
    ball.setX( floatToNetLong( show.ball.x ) );
    ball.setY( floatToNetLong( show.ball.y ) );
    ball.setVx( floatToNetLong( show.ball.vx ) );
    ball.setVy( floatToNetLong( show.ball.vy ) );
    rec.setBall( ball );
    // Every slot is cleared first, so a slot that no player maps to stays all zero.
    for ( int i = 0; i < ShowData::PLAYER_COUNT; ++i )
    {
        rec.setPlayer( i, PlayerRecord() );
    }
    // Players are placed by their own side and unum, not by their index in show.players; a later
    // player with the same slot overwrites an earlier one.
    for ( const PlayerData & p : show.players )
    {
        const int slot = playerSlot( p );
        if ( slot < 0 )
        {
            continue;
        }
        PlayerRecord pr;
        toPlayerRecord( p, pr );
        rec.setPlayer( slot, pr );
    }
    // Times above the 16-bit range keep only their low bits.
    rec.setTime( intToNetShort( show.time ) );
}

template < typename R >
void
fillFromV1( const ShowRecordV1 & v1,
            R & rec )
{
    // Entry 0 of a version-1 show is the ball; the ball velocity is never set and stays zero.
    const PositionRecord ball_pos = v1.pos( 0 );
    BallRecord ball;
    ball.setX( netShortToNetLong( ball_pos.x() ) );
    ball.setY( netShortToNetLong( ball_pos.y() ) );
    rec.setBall( ball );
    for ( int i = 0; i < ShowData::PLAYER_COUNT; ++i )
    {
        PlayerRecord pr;
        // Slot i reads entry i + 1, because entry 0 holds the ball.
        toPlayerRecord( v1.pos( i + 1 ), pr );
        rec.setPlayer( i, pr );
    }
    // The time is copied still in network order.
    rec.setTime( v1.time() );
}

template < typename R >
void
fillV1FromPlayers( const R & src,
                   ShowRecordV1 & rec )
{
    const BallRecord ball = src.ball();
    PositionRecord ball_pos;
    ball_pos.setX( netLongToNetShort( ball.x() ) );
    ball_pos.setY( netLongToNetShort( ball.y() ) );
    rec.setPos( 0, ball_pos );
    for ( int i = 0; i < ShowData::PLAYER_COUNT; ++i )
    {
        PositionRecord pos;
        // Slots 0-10 become left players 1-11 with side 1, and slots 11-21 become right players
        // 1-11 with side -1.
        if ( i < 11 )
        {
            toPositionRecord( 1, i + 1, src.player( i ), pos );
        }
        else
        {
            toPositionRecord( -1, i - 10, src.player( i ), pos );
        }
        rec.setPos( i + 1, pos );
    }
    rec.setTime( src.time() );
}

template < typename R >
void
showDataFromPlayers( const R & rec,
                     ShowData & show )
{
    toBallData( rec.ball(), show.ball );
    for ( int i = 0; i < ShowData::PLAYER_COUNT; ++i )
    {
        PlayerData & p = show.players[i];
        // Side and unum come from the slot index, since toPlayerData does not set them from a
        // PlayerRecord.
        p.side = ( i < 11 ? 'l' : 'r' );
        p.unum = static_cast< std::int16_t >( i < 11 ? i + 1 : i - 10 );
        toPlayerData( rec.player( i ), p );
    }
    // Read through uint16_t, so the time stays in 0-65535.
    show.time = static_cast< std::uint16_t >( netShortToInt( rec.time() ) );
}

}  // namespace

void
toShortShowRecord( const ShowData & show,
                   ShortShowRecord & rec )
{
    rec = ShortShowRecord();
    fillShow( show, rec );
}

void
toShortShowRecord( const ShowRecordV1 & v1,
                   ShortShowRecord & rec )
{
    rec = ShortShowRecord();
    fillFromV1( v1, rec );
}

void
toFullShowRecord( const char playmode,
                  const TeamData & left,
                  const TeamData & right,
                  const ShowData & show,
                  FullShowRecord & rec )
{
    rec = FullShowRecord();
    rec.setPlayMode( playmode );
    TeamRecord t;
    toTeamRecord( left, t );
    rec.setTeam( 0, t );
    toTeamRecord( right, t );
    rec.setTeam( 1, t );
    fillShow( show, rec );
}

void
toFullShowRecord( const ShowRecordV1 & v1,
                  FullShowRecord & rec )
{
    rec = FullShowRecord();
    rec.setPlayMode( v1.playMode() );
    // The team bytes are copied exactly as stored.
    rec.setTeam( 0, v1.team( 0 ) );
    rec.setTeam( 1, v1.team( 1 ) );
    fillFromV1( v1, rec );
}

void
toShowRecordV1( const char playmode,
                const TeamData & left,
                const TeamData & right,
                const ShowData & show,
                ShowRecordV1 & rec )
{
    // The reset leaves entries for unfilled slots all zero, so their enable is 0.
    rec = ShowRecordV1();
    rec.setPlayMode( playmode );
    TeamRecord t;
    toTeamRecord( left, t );
    rec.setTeam( 0, t );
    toTeamRecord( right, t );
    rec.setTeam( 1, t );
    PositionRecord ball;
    // Only the ball position fits a version-1 entry, in 1/16 steps; the velocities are not
    // carried.
    ball.setX( floatToNetShort( show.ball.x ) );
    ball.setY( floatToNetShort( show.ball.y ) );
    rec.setPos( 0, ball );
    for ( const PlayerData & p : show.players )
    {
        const int slot = playerSlot( p );
        if ( slot < 0 )
        {
            continue;
        }
        PositionRecord pos;
        pos.setEnable( intToNetShort( p.state ) );
        // Since playerSlot already rejected every other side, anything that is not 'l' is 'r'
        // here.
        pos.setSide( intToNetShort( p.side == 'l' ? 1 : -1 ) );
        pos.setUnum( intToNetShort( p.unum ) );
        // The body direction is rounded to whole degrees.
        pos.setAngle( intToNetShort( clampToInt32( std::rint( p.body ) ) ) );
        pos.setX( floatToNetShort( p.x ) );
        pos.setY( floatToNetShort( p.y ) );
        rec.setPos( slot + 1, pos );
    }
    rec.setTime( intToNetShort( show.time ) );
}

void
toShowRecordV1( const char playmode,
                const TeamData & left,
                const TeamData & right,
                const ShortShowRecord & show,
                ShowRecordV1 & rec )
{
    rec = ShowRecordV1();
    rec.setPlayMode( playmode );
    TeamRecord t;
    toTeamRecord( left, t );
    rec.setTeam( 0, t );
    toTeamRecord( right, t );
    rec.setTeam( 1, t );
    fillV1FromPlayers( show, rec );
}

void
toShowRecordV1( const FullShowRecord & full,
                ShowRecordV1 & rec )
{
    rec = ShowRecordV1();
    rec.setPlayMode( full.playMode() );
    for ( int side = 0; side < 2; ++side )
    {
        // Each team is rebuilt through setName, so any bytes after the first NUL of the source
        // name come out as zeros; the score is copied still in network order.
        const TeamRecord src = full.team( side );
        TeamRecord t;
        t.setName( src.name() );
        t.setScore( src.score() );
        rec.setTeam( side, t );
    }
    fillV1FromPlayers( full, rec );
}

void
toShowData( const ShortShowRecord & rec,
            ShowData & show )
{
    showDataFromPlayers( rec, show );
}

void
toShowData( const FullShowRecord & rec,
            ShowData & show )
{
    showDataFromPlayers( rec, show );
}

void
toShowData( const ShowRecordV1 & rec,
            ShowData & show )
{
    // Side and unum are taken from each entry itself, while players[i] is simply filled in entry
    // order.
    toBallData( rec.pos( 0 ), show.ball );
    for ( int i = 0; i < ShowData::PLAYER_COUNT; ++i )
    {
        toPlayerData( rec.pos( i + 1 ), show.players[i] );
    }
    show.time = static_cast< std::uint16_t >( netShortToInt( rec.time() ) );
}

namespace {

// One entry of a parameter layout: a named field, an unnamed field with a fixed_value, or a
// padding gap that yields no field.
struct FieldItem {
    const char * name;
    FieldKind kind;
    double fixed_value;
    bool padding;
};

constexpr FieldItem
R( const char * name )
{
    return { name, FieldKind::REAL, 0.0, false };
}
constexpr FieldItem
I( const char * name )
{
    return { name, FieldKind::INT, 0.0, false };
}
constexpr FieldItem
B( const char * name )
{
    return { name, FieldKind::BOOL, 0.0, false };
}
constexpr FieldItem
FR( const double v )
{
    return { nullptr, FieldKind::REAL, v, false };
}
constexpr FieldItem
FI( const double v )
{
    return { nullptr, FieldKind::INT, v, false };
}
constexpr FieldItem
PAD()
{
    // Padding counts as INT, so it moves the offset by 2 bytes.
    return { nullptr, FieldKind::INT, 0.0, true };
}

std::size_t
fieldSize( const FieldKind kind )
{
    // REAL and INT32 take 4 bytes; every other kind takes 2.
    return ( kind == FieldKind::REAL || kind == FieldKind::INT32 ) ? 4 : 2;
}

std::vector< ParamField >
layOut( const std::vector< FieldItem > & items )
{
    // Offsets are the running sum of sizes. A PAD adds 2 bytes and yields no field, so the next
    // 4-byte field lands on a 4-byte boundary: team_actuator_noise sits at 84, the PAD at 86 and
    // prand_factor_l at 88.
    std::vector< ParamField > fields;
    std::size_t offset = 0;
    for ( const FieldItem & item : items )
    {
        if ( ! item.padding )
        {
            fields.push_back( { item.name, item.kind, offset, item.fixed_value } );
        }
        // The offset advances for padding too; that is the only effect of a PAD.
        offset += fieldSize( item.kind );
    }
    return fields;
}

}  // namespace

const std::vector< ParamField > &
serverParamFields()
{
    // A function-local static, so the table is built once, on the first call, with initialisation
    // that C++11 makes thread-safe.
    static const std::vector< ParamField > s_fields = layOut( {
        R( "goal_width" ),
        R( "inertia_moment" ),
        R( "player_size" ),
        R( "player_decay" ),
        R( "player_rand" ),
        R( "player_weight" ),
        R( "player_speed_max" ),
        R( "player_accel_max" ),
        R( "stamina_max" ),
        R( "stamina_inc_max" ),
        R( "recover_init" ),
        R( "recover_dec_thr" ),
        R( "recover_min" ),
        R( "recover_dec" ),
        R( "effort_init" ),
        R( "effort_dec_thr" ),
        R( "effort_min" ),
        R( "effort_dec" ),
        R( "effort_inc_thr" ),
        R( "effort_inc" ),
        R( "kick_rand" ),
        B( "team_actuator_noise" ),
        PAD(),
        R( "prand_factor_l" ),
        R( "prand_factor_r" ),
        R( "kick_rand_factor_l" ),
        R( "kick_rand_factor_r" ),
        R( "ball_size" ),
        R( "ball_decay" ),
        R( "ball_rand" ),
        R( "ball_weight" ),
        R( "ball_speed_max" ),
        R( "ball_accel_max" ),
        R( "dash_power_rate" ),
        R( "kick_power_rate" ),
        R( "kickable_margin" ),
        R( "control_radius" ),
        FR( 1.7 ),
        R( "maxpower" ),
        R( "minpower" ),
        R( "maxmoment" ),
        R( "minmoment" ),
        R( "maxneckmoment" ),
        R( "minneckmoment" ),
        R( "maxneckang" ),
        R( "minneckang" ),
        R( "visible_angle" ),
        R( "visible_distance" ),
        R( "wind_dir" ),
        R( "wind_force" ),
        R( "wind_ang" ),
        R( "wind_rand" ),
        FR( 1.085 ),
        R( "catchable_area_l" ),
        R( "catchable_area_w" ),
        R( "catch_probability" ),
        I( "goalie_max_moves" ),
        PAD(),
        R( "ckick_margin" ),
        R( "offside_active_area_size" ),
        B( "wind_none" ),
        B( "wind_random" ),
        I( "say_coach_cnt_max" ),
        I( "say_coach_msg_size" ),
        I( "clang_win_size" ),
        I( "clang_define_win" ),
        I( "clang_meta_win" ),
        I( "clang_advice_win" ),
        I( "clang_info_win" ),
        I( "clang_mess_delay" ),
        I( "clang_mess_per_cycle" ),
        I( "half_time" ),
        I( "simulator_step" ),
        I( "send_step" ),
        I( "recv_step" ),
        I( "sense_body_step" ),
        FI( 300 ),
        I( "say_msg_size" ),
        I( "hear_max" ),
        I( "hear_inc" ),
        I( "hear_decay" ),
        I( "catch_ban_cycle" ),
        I( "slow_down_factor" ),
        B( "use_offside" ),
        B( "forbid_kick_off_offside" ),
        PAD(),
        R( "offside_kick_margin" ),
        R( "audio_cut_dist" ),
        R( "quantize_step" ),
        R( "quantize_step_l" ),
        FR( 0.0 ),
        FR( 0.0 ),
        FR( 0.0 ),
        FR( 0.0 ),
        FR( 0.0 ),
        FR( 0.0 ),
        FR( 0.0 ),
        B( "coach" ),
        B( "coach_w_referee" ),
        B( "old_coach_hear" ),
        I( "send_vi_step" ),
        R( "slowness_on_top_for_left_team" ),
        R( "slowness_on_top_for_right_team" ),
        R( "keepaway_length" ),
        R( "keepaway_width" ),
        R( "ball_stuck_area" ),
        R( "max_tackle_power" ),
        R( "max_back_tackle_power" ),
        R( "tackle_dist" ),
        R( "tackle_back_dist" ),
        R( "tackle_width" ),
        I( "start_goal_l" ),
        I( "start_goal_r" ),
        B( "fullstate_l" ),
        B( "fullstate_r" ),
        I( "drop_ball_time" ),
        B( "synch_mode" ),
        I( "synch_offset" ),
        I( "synch_micro_sleep" ),
        I( "point_to_ban" ),
        I( "point_to_duration" ),
    } );
    return s_fields;
}

const std::vector< ParamField > &
playerParamFields()
{
    // Built in a lambda because one field is appended after layOut with an explicit offset.
    static const std::vector< ParamField > s_fields = []()
    {
        std::vector< ParamField > f = layOut( {
            I( "player_types" ),
            I( "subs_max" ),
            I( "pt_max" ),
            PAD(),
            R( "player_speed_max_delta_min" ),
            R( "player_speed_max_delta_max" ),
            R( "stamina_inc_max_delta_factor" ),
            R( "player_decay_delta_min" ),
            R( "player_decay_delta_max" ),
            R( "inertia_moment_delta_factor" ),
            R( "dash_power_rate_delta_min" ),
            R( "dash_power_rate_delta_max" ),
            R( "player_size_delta_factor" ),
            R( "kickable_margin_delta_min" ),
            R( "kickable_margin_delta_max" ),
            R( "kick_rand_delta_factor" ),
            R( "extra_stamina_delta_min" ),
            R( "extra_stamina_delta_max" ),
            R( "effort_max_delta_factor" ),
            R( "effort_min_delta_factor" ),
            { "random_seed", FieldKind::INT32, 0.0, false },
            R( "new_dash_power_rate_delta_min" ),
            R( "new_dash_power_rate_delta_max" ),
            R( "new_stamina_inc_max_delta_factor" ),
        } );
        // layOut ends at byte 88 (random_seed at 72, then three reals), so this field is placed at
        // 112 directly, and bytes 88-111 are covered by no field.
        f.push_back( { "allow_mult_default_type", FieldKind::BOOL, 112, 0.0 } );
        return f;
    }();
    return s_fields;
}

const std::vector< ParamField > &
playerTypeFields()
{
    // id at 0 and the PAD at 2 put player_speed_max at 4, so each real lines up with
    // PlayerTypeRecord::value(i) at 4 + 4 * i; kick_rand, at 32, is value(7).
    static const std::vector< ParamField > s_fields = layOut( {
        I( "id" ),
        PAD(),
        R( "player_speed_max" ),
        R( "stamina_inc_max" ),
        R( "player_decay" ),
        R( "inertia_moment" ),
        R( "dash_power_rate" ),
        R( "player_size" ),
        R( "kickable_margin" ),
        R( "kick_rand" ),
        R( "extra_stamina" ),
        R( "effort_max" ),
        R( "effort_min" ),
    } );
    return s_fields;
}

}  // namespace rcg
}  // namespace dova
