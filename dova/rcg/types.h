// The records of the game logs: play modes, binary records and their fields
#ifndef DOVA_RCG_TYPES_H
#define DOVA_RCG_TYPES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace dova {
namespace rcg {

/*
  The binary records of the game logs are byte arrays of the exact file
  size, read and written at fixed offsets. Multi-byte fields hold their
  bytes as stored (network order); the accessors below copy them without
  conversion, the converters of util.h decode them.
*/

//! the number of play-mode names
constexpr int PLAYMODE_MAX = 50;

//! the play-mode names by index; index 0 is the empty name
extern const char * const PLAYMODE_STRINGS[PLAYMODE_MAX];

//! the index of a play-mode name, 0 when unknown
int playModeIndex( const std::string & name );

//! the value that marks what a log did not give
constexpr float UNKNOWN_VALUE = 65536.0f;

template < std::size_t N >
struct ByteRecord {
    static constexpr std::size_t SIZE = N;

    std::array< unsigned char, N > bytes{};

    unsigned char * data() { return bytes.data(); }
    const unsigned char * data() const { return bytes.data(); }

    //! the 16 bits at offset as stored (network order)
    std::int16_t raw16( const std::size_t offset ) const
    {
        std::int16_t v;
        std::memcpy( &v, bytes.data() + offset, sizeof( v ) );
        return v;
    }
    void setRaw16( const std::size_t offset, const std::int16_t v )
    {
        std::memcpy( bytes.data() + offset, &v, sizeof( v ) );
    }
    std::int32_t raw32( const std::size_t offset ) const
    {
        std::int32_t v;
        std::memcpy( &v, bytes.data() + offset, sizeof( v ) );
        return v;
    }
    void setRaw32( const std::size_t offset, const std::int32_t v )
    {
        std::memcpy( bytes.data() + offset, &v, sizeof( v ) );
    }

    //! a nested record at offset
    template < typename R >
    R sub( const std::size_t offset ) const
    {
        static_assert( R::SIZE <= N, "nested record too large" );
        R r;
        std::memcpy( r.bytes.data(), bytes.data() + offset, R::SIZE );
        return r;
    }
    template < typename R >
    void setSub( const std::size_t offset, const R & r )
    {
        std::memcpy( bytes.data() + offset, r.bytes.data(), R::SIZE );
    }

    bool operator==( const ByteRecord & other ) const { return bytes == other.bytes; }
    bool operator!=( const ByteRecord & other ) const { return bytes != other.bytes; }
};

//! a monitor drawing, carried as opaque bytes
struct DrawRecord
    : public ByteRecord< 74 > {
};

//! a team's name (16 bytes, zero-padded) and score
struct TeamRecord
    : public ByteRecord< 18 > {
    static constexpr std::size_t NAME_SIZE = 16;

    //! the name up to its first NUL, at most 16 characters
    std::string name() const;
    //! cut to 16 characters, zero-filled
    void setName( const std::string & name );
    std::int16_t score() const { return raw16( 16 ); }
    void setScore( const std::int16_t v ) { setRaw16( 16, v ); }
};

//! board and NUL-terminated text
struct MessageRecord
    : public ByteRecord< 2050 > {
    static constexpr std::size_t TEXT_SIZE = 2048;

    std::int16_t board() const { return raw16( 0 ); }
    void setBoard( const std::int16_t v ) { setRaw16( 0, v ); }
    const unsigned char * textField() const { return bytes.data() + 2; }
    unsigned char * textField() { return bytes.data() + 2; }
    //! the text up to its first NUL, at most 2048 bytes
    std::string text() const;
};

//! one entry of a version-1/2 show: enable, side, unum, angle, x, y
struct PositionRecord
    : public ByteRecord< 12 > {
    std::int16_t enable() const { return raw16( 0 ); }
    std::int16_t side() const { return raw16( 2 ); }
    std::int16_t unum() const { return raw16( 4 ); }
    std::int16_t angle() const { return raw16( 6 ); }
    std::int16_t x() const { return raw16( 8 ); }
    std::int16_t y() const { return raw16( 10 ); }
    void setEnable( const std::int16_t v ) { setRaw16( 0, v ); }
    void setSide( const std::int16_t v ) { setRaw16( 2, v ); }
    void setUnum( const std::int16_t v ) { setRaw16( 4, v ); }
    void setAngle( const std::int16_t v ) { setRaw16( 6, v ); }
    void setX( const std::int16_t v ) { setRaw16( 8, v ); }
    void setY( const std::int16_t v ) { setRaw16( 10, v ); }
};

//! the show of versions 1 and 2: play mode, teams, ball and 22 players
struct ShowRecordV1
    : public ByteRecord< 316 > {
    static constexpr int POSITION_COUNT = 23;

    char playMode() const { return static_cast< char >( bytes[0] ); }
    void setPlayMode( const char v ) { bytes[0] = static_cast< unsigned char >( v ); }
    TeamRecord team( const int side ) const { return sub< TeamRecord >( 2 + 18 * side ); }
    void setTeam( const int side, const TeamRecord & t ) { setSub( 2 + 18 * side, t ); }
    //! entry 0 the ball, 1-11 the left players, 12-22 the right players
    PositionRecord pos( const int i ) const { return sub< PositionRecord >( 38 + 12 * i ); }
    void setPos( const int i, const PositionRecord & p ) { setSub( 38 + 12 * i, p ); }
    std::int16_t time() const { return raw16( 314 ); }
    void setTime( const std::int16_t v ) { setRaw16( 314, v ); }
};

//! x, y, vx, vy as long reals
struct BallRecord
    : public ByteRecord< 16 > {
    std::int32_t x() const { return raw32( 0 ); }
    std::int32_t y() const { return raw32( 4 ); }
    std::int32_t vx() const { return raw32( 8 ); }
    std::int32_t vy() const { return raw32( 12 ); }
    void setX( const std::int32_t v ) { setRaw32( 0, v ); }
    void setY( const std::int32_t v ) { setRaw32( 4, v ); }
    void setVx( const std::int32_t v ) { setRaw32( 8, v ); }
    void setVy( const std::int32_t v ) { setRaw32( 12, v ); }
};

//! one player of a version-3 show; directions in radians
struct PlayerRecord
    : public ByteRecord< 64 > {
    //! the command counts in their stored order
    enum Count {
        KICK,
        DASH,
        TURN,
        SAY,
        TURN_NECK,
        CATCH,
        MOVE,
        CHANGE_VIEW,
        COUNT_MAX
    };

    std::int16_t mode() const { return raw16( 0 ); }
    std::int16_t type() const { return raw16( 2 ); }
    std::int32_t x() const { return raw32( 4 ); }
    std::int32_t y() const { return raw32( 8 ); }
    std::int32_t vx() const { return raw32( 12 ); }
    std::int32_t vy() const { return raw32( 16 ); }
    std::int32_t body() const { return raw32( 20 ); }
    std::int32_t neck() const { return raw32( 24 ); }
    std::int32_t viewWidth() const { return raw32( 28 ); }
    std::int16_t viewQuality() const { return raw16( 32 ); }
    std::int32_t stamina() const { return raw32( 36 ); }
    std::int32_t effort() const { return raw32( 40 ); }
    std::int32_t recovery() const { return raw32( 44 ); }
    std::int16_t count( const Count c ) const { return raw16( 48 + 2 * c ); }

    void setMode( const std::int16_t v ) { setRaw16( 0, v ); }
    void setType( const std::int16_t v ) { setRaw16( 2, v ); }
    void setX( const std::int32_t v ) { setRaw32( 4, v ); }
    void setY( const std::int32_t v ) { setRaw32( 8, v ); }
    void setVx( const std::int32_t v ) { setRaw32( 12, v ); }
    void setVy( const std::int32_t v ) { setRaw32( 16, v ); }
    void setBody( const std::int32_t v ) { setRaw32( 20, v ); }
    void setNeck( const std::int32_t v ) { setRaw32( 24, v ); }
    void setViewWidth( const std::int32_t v ) { setRaw32( 28, v ); }
    void setViewQuality( const std::int16_t v ) { setRaw16( 32, v ); }
    void setStamina( const std::int32_t v ) { setRaw32( 36, v ); }
    void setEffort( const std::int32_t v ) { setRaw32( 40, v ); }
    void setRecovery( const std::int32_t v ) { setRaw32( 44, v ); }
    void setCount( const Count c, const std::int16_t v ) { setRaw16( 48 + 2 * c, v ); }
};

//! the show of version 3: ball, 22 players (left 1-11, right 1-11), time
struct ShortShowRecord
    : public ByteRecord< 1428 > {
    BallRecord ball() const { return sub< BallRecord >( 0 ); }
    void setBall( const BallRecord & b ) { setSub( 0, b ); }
    PlayerRecord player( const int slot ) const { return sub< PlayerRecord >( 16 + 64 * slot ); }
    void setPlayer( const int slot, const PlayerRecord & p ) { setSub( 16 + 64 * slot, p ); }
    std::int16_t time() const { return raw16( 1424 ); }
    void setTime( const std::int16_t v ) { setRaw16( 1424, v ); }
};

//! a version-3 show with its play mode and teams
struct FullShowRecord
    : public ByteRecord< 1468 > {
    char playMode() const { return static_cast< char >( bytes[0] ); }
    void setPlayMode( const char v ) { bytes[0] = static_cast< unsigned char >( v ); }
    TeamRecord team( const int side ) const { return sub< TeamRecord >( 2 + 18 * side ); }
    void setTeam( const int side, const TeamRecord & t ) { setSub( 2 + 18 * side, t ); }
    BallRecord ball() const { return sub< BallRecord >( 40 ); }
    void setBall( const BallRecord & b ) { setSub( 40, b ); }
    PlayerRecord player( const int slot ) const { return sub< PlayerRecord >( 56 + 64 * slot ); }
    void setPlayer( const int slot, const PlayerRecord & p ) { setSub( 56 + 64 * slot, p ); }
    std::int16_t time() const { return raw16( 1464 ); }
    void setTime( const std::int16_t v ) { setRaw16( 1464, v ); }
};

//! the record of a version-1 log: mode and a body of 2050 bytes
struct DisplayRecord
    : public ByteRecord< 2052 > {
    std::int16_t mode() const { return raw16( 0 ); }
    void setMode( const std::int16_t v ) { setRaw16( 0, v ); }

    template < typename R >
    R body() const
    {
        return sub< R >( 2 );
    }
    template < typename R >
    void setBody( const R & r )
    {
        setSub( 2, r );
    }
};

struct PlayerTypeRecord
    : public ByteRecord< 88 > {
    std::int16_t id() const { return raw16( 0 ); }
    void setId( const std::int16_t v ) { setRaw16( 0, v ); }
    //! value i (0 player_speed_max ... 13 catchable_area_l_stretch)
    std::int32_t value( const int i ) const { return raw32( 4 + 4 * i ); }
    void setValue( const int i, const std::int32_t v ) { setRaw32( 4 + 4 * i, v ); }
};

struct ServerParamRecord
    : public ByteRecord< 396 > {
};

struct PlayerParamRecord
    : public ByteRecord< 132 > {
};

//! the combined in-memory record of versions 2 and 3: mode, padding, body
struct DisplayRecord2
    : public ByteRecord< 4 + MessageRecord::SIZE > {
    std::int16_t mode() const { return raw16( 0 ); }
    void setMode( const std::int16_t v ) { setRaw16( 0, v ); }

    template < typename R >
    R body() const
    {
        return sub< R >( 4 );
    }
    template < typename R >
    void setBody( const R & r )
    {
        setSub( 4, r );
    }
};

//
// in-memory records in host representation
//

struct BallData {
    float x = 0.0f;
    float y = 0.0f;
    float vx = UNKNOWN_VALUE;
    float vy = UNKNOWN_VALUE;
};

struct PlayerData {
    char side = 'n';
    std::int16_t unum = 0;
    std::int16_t type = -1;
    char view_quality = 'h';
    char focus_side = 'n';
    std::int16_t focus_unum = 0;
    std::int32_t state = 0;
    float x = 0.0f;
    float y = 0.0f;
    float vx = UNKNOWN_VALUE;
    float vy = UNKNOWN_VALUE;
    float body = 0.0f;
    float neck = UNKNOWN_VALUE;
    float point_x = UNKNOWN_VALUE;
    float point_y = UNKNOWN_VALUE;
    float view_width = 0.0f;
    float stamina = UNKNOWN_VALUE;
    float effort = UNKNOWN_VALUE;
    float recovery = UNKNOWN_VALUE;
    float stamina_capacity = -1.0f;
    std::int16_t kick_count = 0;
    std::int16_t dash_count = 0;
    std::int16_t turn_count = 0;
    std::int16_t catch_count = 0;
    std::int16_t move_count = 0;
    std::int16_t turn_neck_count = 0;
    std::int16_t change_view_count = 0;
    std::int16_t say_count = 0;
    std::int16_t tackle_count = 0;
    std::int16_t pointto_count = 0;
    std::int16_t attentionto_count = 0;
};

struct ShowData {
    static constexpr int PLAYER_COUNT = 22;

    int time = 0;
    BallData ball;
    //! left player n at n - 1, right player n at n + 10
    PlayerData players[PLAYER_COUNT];
};

struct TeamData {
    std::string name;
    std::int16_t score = 0;
    std::int16_t pen_score = 0;
    std::int16_t pen_miss = 0;

    //! name and all three counts
    bool operator==( const TeamData & other ) const
    {
        return name == other.name && score == other.score && pen_score == other.pen_score
               && pen_miss == other.pen_miss;
    }
    bool operator!=( const TeamData & other ) const { return ! ( *this == other ); }
};

}  // namespace rcg
}  // namespace dova

#endif
