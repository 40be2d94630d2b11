// Tests of the fixed-point and field conversions of the binary game logs
#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/rcg/types.h>
#include <dova/rcg/util.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace dova::rcg;

// Returns the bytes of v in memory order, so the expectations below hold on any host byte order: a
// value in network order shows its most significant byte first.
std::vector< int >
bytesOf16( const std::int16_t v )
{
    unsigned char b[2];
    std::memcpy( b, &v, 2 );
    return { b[0], b[1] };
}

std::vector< int >
bytesOf32( const std::int32_t v )
{
    unsigned char b[4];
    std::memcpy( b, &v, 4 );
    return { b[0], b[1], b[2], b[3] };
}

// Builds a 16-bit value from two bytes laid out in memory in this order. For a network-order
// short, hi is the most significant byte, so (0xff, 0xf0) gives the raw short 0xfff0.
std::int16_t
from16( const unsigned char hi,
        const unsigned char lo )
{
    const unsigned char b[2] = { hi, lo };
    std::int16_t v;
    std::memcpy( &v, b, 2 );
    return v;
}

// Pins the exact bytes each encoder stores. Shorts carry sixteenths: 52.5 * 16 = 840 = 0x0348.
// Longs carry steps of 1/65536: 1.5 * 65536 = 98304 = 0x00018000, and -1.5 gives its two's
// complement 0xfffe8000. Booleans and plain integers are stored unscaled, as with the seed
// 0x01020304.
TEST( FixedPoint, StoredBytes )
{
    struct Case {
        const char * what;
        std::vector< int > bytes;
        std::vector< int > expected;
    };
    // Out-of-range input is clamped rather than converted: -1e9 * 65536 lies below the int32 range
    // and becomes 0x80000000, and NaN becomes 0. Integer shorts keep their low 16 bits: 70000 is
    // 0x11170 and is stored as 0x1170.
    const Case cases[] = {
        { "short 52.5", bytesOf16( floatToNetShort( 52.5f ) ), { 0x03, 0x48 } },
        { "short 52.5 double", bytesOf16( doubleToNetShort( 52.5 ) ), { 0x03, 0x48 } },
        { "short unknown wraps", bytesOf16( floatToNetShort( UNKNOWN_VALUE ) ), { 0x00, 0x00 } },
        { "long 1.5", bytesOf32( floatToNetLong( 1.5f ) ), { 0x00, 0x01, 0x80, 0x00 } },
        { "long -1.5", bytesOf32( doubleToNetLong( -1.5 ) ), { 0xff, 0xfe, 0x80, 0x00 } },
        // beyond a long real: clamped, never an undefined conversion
        { "long unknown", bytesOf32( floatToNetLong( UNKNOWN_VALUE ) ), { 0x7f, 0xff, 0xff, 0xff } },
        { "long -1e9", bytesOf32( doubleToNetLong( -1.0e9 ) ), { 0x80, 0x00, 0x00, 0x00 } },
        { "long nan", bytesOf32( doubleToNetLong( std::nan( "" ) ) ), { 0x00, 0x00, 0x00, 0x00 } },
        { "short huge", bytesOf16( doubleToNetShort( 1.0e30 ) ), { 0xff, 0xff } },
        { "time 70000", bytesOf16( intToNetShort( 70000 ) ), { 0x11, 0x70 } },
        { "bool", bytesOf16( boolToNetShort( true ) ), { 0x00, 0x01 } },
        { "seed", bytesOf32( intToNetInt32( 0x01020304 ) ), { 0x01, 0x02, 0x03, 0x04 } },
    };
    // Each case streams its label, so a failing row can be told from the others in the output.
    for ( const Case & c : cases )
    {
        EXPECT_EQ( c.expected, c.bytes ) << c.what;
    }
}

// Decoding divides by the same scale: 0xfff0 is -16, and -16 / 16 = -1.0. netShortToInt applies no
// scale, so 0xfffe reads as -2, and 70000 comes back as its low 16 bits, 4464.
TEST( FixedPoint, Decoding )
{
    EXPECT_FLOAT_EQ( -1.0f, netShortToFloat( from16( 0xff, 0xf0 ) ) );
    EXPECT_DOUBLE_EQ( -1.0, netShortToDouble( from16( 0xff, 0xf0 ) ) );
    EXPECT_EQ( -2, netShortToInt( from16( 0xff, 0xfe ) ) );
    EXPECT_EQ( 4464, netShortToInt( intToNetShort( 70000 ) ) );
    // The bytes 0x01 0x00 read as 256 in network order, and any nonzero short counts as true.
    EXPECT_TRUE( netShortToBool( from16( 0x01, 0x00 ) ) );
    EXPECT_FALSE( netShortToBool( from16( 0x00, 0x00 ) ) );
    EXPECT_DOUBLE_EQ( 1.5, netLongToDouble( doubleToNetLong( 1.5 ) ) );
    // Widening a short to a long and narrowing back both keep 52.5 exactly. It is a whole number
    // of sixteenths, and the long scale is finer.
    EXPECT_DOUBLE_EQ( 52.5, netLongToDouble( netShortToNetLong( floatToNetShort( 52.5f ) ) ) );
    EXPECT_DOUBLE_EQ( 52.5, netShortToDouble( netLongToNetShort( doubleToNetLong( 52.5 ) ) ) );
    EXPECT_EQ( 0x01020304, netInt32ToInt( intToNetInt32( 0x01020304 ) ) );
    // ties round to even
    EXPECT_EQ( 0, netShortToInt( doubleToNetShort( 0.5 / 16.0 ) ) );
    // The value 0.5 / 16 is half a raw unit and rounds down to the even 0. The value 1.5 / 16 is
    // 1.5 units and rounds up to the even 2.
    EXPECT_EQ( 2, netShortToInt( doubleToNetShort( 1.5 / 16.0 ) ) );
}

// A 16-character name fills all 16 bytes of the field with no terminator, and decoding must still
// stop at 16 and return the whole name. toTeamData writes the name and score but not pen_miss.
TEST( Records, TeamNameOfSixteenCharactersHasNoNul )
{
    TeamRecord rec;
    toTeamRecord( "ABCDEFGHIJKLMNOP", 3, rec );
    EXPECT_NE( 0, rec.bytes[15] );
    TeamData data;
    data.pen_miss = 4;
    toTeamData( rec, data );
    EXPECT_EQ( "ABCDEFGHIJKLMNOP", data.name );
    EXPECT_EQ( 3, data.score );
    EXPECT_EQ( 4, data.pen_miss );  // left as it was

    // A longer name is cut at 16 characters.
    toTeamRecord( "ABCDEFGHIJKLMNOPQRST", 0, rec );
    EXPECT_EQ( "ABCDEFGHIJKLMNOP", rec.name() );
    // After a name that filled the field, a short name must still be followed by a zero byte,
    // which ends it.
    toTeamRecord( "ab", 0, rec );
    EXPECT_EQ( "ab", rec.name() );
    EXPECT_EQ( 0, rec.bytes[2] );
}

// A 3000-character message keeps 2047 characters, with a terminating zero at index 2047. Its board
// field holds 1 in network order, the bytes 0x00 0x01.
TEST( Records, MessageTextIsCutTo2047Characters )
{
    MessageRecord rec;
    toMessageRecord( std::string( 3000, 'x' ), rec );
    EXPECT_EQ( ( std::vector< int >{ 0x00, 0x01 } ), bytesOf16( rec.board() ) );
    EXPECT_EQ( 2047u, rec.text().size() );
    EXPECT_EQ( 0, rec.textField()[2047] );
}

// Builds a show in which most fields differ from player to player, so a slot mix-up or a dropped
// field changes the values. Entries 0 to 10 are left with numbers 1 to 11; the rest are right with
// numbers i - 10.
ShowData
sampleShow()
{
    ShowData show;
    show.time = 1234;
    show.ball = BallData{ 1.25f, -3.5f, 0.5f, -0.25f };
    for ( int i = 0; i < ShowData::PLAYER_COUNT; ++i )
    {
        PlayerData & p = show.players[i];
        p.side = ( i < 11 ? 'l' : 'r' );
        p.unum = static_cast< std::int16_t >( i < 11 ? i + 1 : i - 10 );
        p.type = static_cast< std::int16_t >( i % 18 );
        // Bit 0 is set, plus the index shifted left by 4, so each player's state is distinct.
        p.state = 0x1 | ( i << 4 );
        p.x = -50.0f + 4.5f * i;
        p.y = 30.0f - 2.75f * i;
        p.vx = 0.01f * i;
        p.vy = -0.02f * i;
        p.body = -170.0f + 15.0f * i;
        p.neck = 45.0f - 4.0f * i;
        p.view_quality = ( i % 2 ? 'h' : 'l' );
        // Every third player gets width 120; the others get 60.
        p.view_width = ( i % 3 ? 60.0f : 120.0f );
        p.stamina = 8000.0f - 100.0f * i;
        p.effort = 0.8f;
        p.recovery = 0.9f;
        p.stamina_capacity = 130000.0f - i;
        p.focus_side = 'l';
        p.focus_unum = 7;
        p.point_x = 10.0f;
        p.point_y = -10.0f;
        p.kick_count = static_cast< std::int16_t >( i );
        p.dash_count = static_cast< std::int16_t >( 2 * i );
        p.turn_count = static_cast< std::int16_t >( 3 * i );
        p.catch_count = static_cast< std::int16_t >( i % 2 );
        p.move_count = 1;
        p.turn_neck_count = static_cast< std::int16_t >( 4 * i );
        p.change_view_count = 5;
        p.say_count = 6;
        p.tackle_count = 7;
        p.pointto_count = 8;
        p.attentionto_count = 9;
    }
    return show;
}

// Round trip through the short show record. Counts, sides, numbers, types and states come back
// exact. Positions, velocities, effort and recovery come back within one 1/65536 step, and angles,
// view width and stamina within 0.01.
TEST( Converters, ShowThroughShortRecordKeepsWhatTheRecordCarries )
{
    const ShowData in = sampleShow();
    ShortShowRecord rec;
    toShortShowRecord( in, rec );
    ShowData out;
    toShowData( rec, out );

    // One step of the long fixed-point scale; 1.5, for example, is stored as 98304 steps.
    const float step = 1.0f / 65536.0f;
    EXPECT_EQ( in.time, out.time );
    EXPECT_NEAR( in.ball.x, out.ball.x, step );
    EXPECT_NEAR( in.ball.vy, out.ball.vy, step );
    for ( int i = 0; i < ShowData::PLAYER_COUNT; ++i )
    {
        const PlayerData & a = in.players[i];
        const PlayerData & b = out.players[i];
        SCOPED_TRACE( i );
        EXPECT_EQ( a.side, b.side );
        EXPECT_EQ( a.unum, b.unum );
        EXPECT_EQ( a.type, b.type );
        EXPECT_EQ( a.state, b.state );
        EXPECT_NEAR( a.x, b.x, step );
        EXPECT_NEAR( a.y, b.y, step );
        EXPECT_NEAR( a.vx, b.vx, step );
        EXPECT_NEAR( a.vy, b.vy, step );
        EXPECT_NEAR( a.body, b.body, 0.01f );
        EXPECT_NEAR( a.neck, b.neck, 0.01f );
        EXPECT_NEAR( a.view_width, b.view_width, 0.01f );
        EXPECT_EQ( a.view_quality, b.view_quality );
        EXPECT_NEAR( a.stamina, b.stamina, 0.01f );
        EXPECT_NEAR( a.effort, b.effort, step );
        EXPECT_NEAR( a.recovery, b.recovery, step );
        EXPECT_EQ( a.kick_count, b.kick_count );
        EXPECT_EQ( a.dash_count, b.dash_count );
        EXPECT_EQ( a.turn_count, b.turn_count );
        EXPECT_EQ( a.say_count, b.say_count );
        EXPECT_EQ( a.turn_neck_count, b.turn_neck_count );
        EXPECT_EQ( a.catch_count, b.catch_count );
        EXPECT_EQ( a.move_count, b.move_count );
        EXPECT_EQ( a.change_view_count, b.change_view_count );
        // what the record has no place for comes back at its default
        const PlayerData def;
        EXPECT_EQ( def.focus_side, b.focus_side );
        EXPECT_EQ( def.point_x, b.point_x );
        EXPECT_EQ( def.stamina_capacity, b.stamina_capacity );
        EXPECT_EQ( def.tackle_count, b.tackle_count );
        EXPECT_EQ( def.attentionto_count, b.attentionto_count );
    }
}

// Each entry goes to the slot of its side and number: left number n goes to slot n - 1, so left 5
// lands in slot 4. An entry with an unknown side, or with a number outside 1 to 11, is dropped.
TEST( Converters, ShowsPlaceEntriesBySideAndNumber )
{
    ShowData in;
    in.players[0].side = 'l';
    in.players[0].unum = 5;
    in.players[0].x = 7.0f;
    in.players[1].side = 'x';  // skipped
    in.players[1].unum = 1;
    in.players[2].side = 'r';
    in.players[2].unum = 12;  // outside the slots: skipped
    in.players[3].side = 'l';
    in.players[3].unum = 0;  // as well
    ShortShowRecord rec;
    toShortShowRecord( in, rec );
    EXPECT_FLOAT_EQ( 7.0f, netLongToFloat( rec.player( 4 ).x() ) );
    // A default record stands for an empty slot. Slot 0 stays empty because no entry is left
    // number 1. The right slots stay empty because the only right entry has number 12.
    const PlayerRecord zero;
    EXPECT_TRUE( rec.player( 0 ) == zero );
    for ( int slot = 11; slot < ShowData::PLAYER_COUNT; ++slot )
    {
        EXPECT_TRUE( rec.player( slot ) == zero ) << slot;
    }
}

// The version-one record holds the play mode, both teams and the show. It goes to a full record
// and back to a show: positions survive within 1/16, the short scale, and player 12 keeps side,
// number and a body angle of -90.
TEST( Converters, VersionOneShowKeepsTeamsAndPositions )
{
    ShowData in = sampleShow();
    in.players[12].body = -90.0f;
    TeamData left;
    left.name = "left";
    left.score = 2;
    TeamData right;
    right.name = "right";
    right.score = 1;
    ShowRecordV1 v1;
    toShowRecordV1( 3, left, right, in, v1 );
    EXPECT_EQ( 3, v1.playMode() );

    FullShowRecord full;
    toFullShowRecord( v1, full );
    TeamData t;
    toTeamData( full.team( 0 ), t );
    EXPECT_EQ( "left", t.name );
    EXPECT_EQ( 2, t.score );
    toTeamData( full.team( 1 ), t );
    EXPECT_EQ( "right", t.name );

    ShowData out;
    toShowData( v1, out );
    EXPECT_EQ( 1234, out.time );
    EXPECT_EQ( 'r', out.players[12].side );
    EXPECT_EQ( 2, out.players[12].unum );
    EXPECT_FLOAT_EQ( -90.0f, out.players[12].body );
    for ( int i = 0; i < ShowData::PLAYER_COUNT; ++i )
    {
        EXPECT_NEAR( in.players[i].x, out.players[i].x, 1.0f / 16.0f ) << i;
        EXPECT_NEAR( in.players[i].y, out.players[i].y, 1.0f / 16.0f ) << i;
    }

    // and back from the full record, through radians
    ShowRecordV1 back;
    // Converting the full record back must give the very same bytes, so the conversions between
    // degrees and radians must not shift any value.
    toShowRecordV1( full, back );
    EXPECT_TRUE( back == v1 );
}

// Show time travels as a short: 70000 is 0x11170, which keeps 0x1170, or 4464.
TEST( Converters, TimeKeepsItsLow16Bits )
{
    ShowData in;
    in.time = 70000;
    ShortShowRecord rec;
    toShortShowRecord( in, rec );
    ShowData out;
    toShowData( rec, out );
    EXPECT_EQ( 4464, out.time );
}

// Fixture for tests that change the shared ServerParam instance. SetUp saves its values as a
// record and TearDown writes them back, so later tests see the values from before.
class ParamRecordTest
    : public ::testing::Test {
protected:
    ServerParamRecord M_saved;

    void SetUp() override { dova::ServerParam::instance().toRecord( M_saved ); }
    void TearDown() override { dova::ServerParam::instance().fromRecord( M_saved ); }

    // Writes v in long fixed point at the offset of the named field. Table entries without a name
    // are skipped, and an unknown name fails the test, so a misspelt field does not pass
    // unnoticed.
    static void setReal( ServerParamRecord & rec, const char * name, const double v )
    {
        for ( const ParamField & f : serverParamFields() )
        {
            if ( f.name && std::string( f.name ) == name )
            {
                rec.setRaw32( f.offset, doubleToNetLong( v ) );
                return;
            }
        }
        FAIL() << name;
    }
};

// Pins the number of entries and chosen offsets of the three field tables. A changed table fails
// here, instead of shifting every later field in a record.
TEST_F( ParamRecordTest, ServerParameterLayout )
{
    ASSERT_EQ( 118u, serverParamFields().size() );
    EXPECT_EQ( 84u, serverParamFields()[21].offset );  // team_actuator_noise
    EXPECT_EQ( 394u, serverParamFields().back().offset );  // point_to_duration
    EXPECT_EQ( 24u, playerParamFields().size() );
    EXPECT_EQ( 72u, playerParamFields()[19].offset );  // random_seed
    EXPECT_EQ( 112u, playerParamFields().back().offset );
    EXPECT_EQ( 12u, playerTypeFields().size() );
    EXPECT_EQ( 44u, playerTypeFields().back().offset );  // effort_min
}

// A value out of the accepted range is dropped: tackle_dist 5 and max_tackle_power 0 leave the
// members as they were, while ball_stuck_area 999 and goal_width 20 are taken.
TEST_F( ParamRecordTest, ImplausibleTackleAndStuckValuesLeaveTheMember )
{
    dova::ServerParam & sp = dova::ServerParam::instance();
    const double tackle_dist = sp.tackleDist();
    const double max_tackle_power = sp.maxTacklePower();
    ServerParamRecord rec;
    sp.toRecord( rec );
    setReal( rec, "tackle_dist", 5.0 );
    setReal( rec, "max_tackle_power", 0.0 );
    setReal( rec, "ball_stuck_area", 999.0 );
    setReal( rec, "goal_width", 20.0 );
    setReal( rec, "control_radius", 3.0 );
    sp.fromRecord( rec );
    EXPECT_DOUBLE_EQ( tackle_dist, sp.tackleDist() );
    EXPECT_DOUBLE_EQ( max_tackle_power, sp.maxTacklePower() );
    EXPECT_DOUBLE_EQ( 999.0, sp.ballStuckArea() );
    EXPECT_DOUBLE_EQ( 20.0, sp.goalWidth() );
    // derived members are recomputed, not taken from the record
    EXPECT_DOUBLE_EQ( 3.0 - sp.playerSize(), sp.controlRadiusWidth() );
}

// The number of player types sits as a short at offset 0, and the random seed as an unscaled int32
// at offset 72. Reading a record in and writing it out again must give the same bytes.
TEST( PlayerParamRecord, RoundTrip )
{
    dova::PlayerParam & pp = dova::PlayerParam::instance();
    PlayerParamRecord rec;
    pp.toRecord( rec );
    EXPECT_EQ( pp.playerTypes(), netShortToInt( rec.raw16( 0 ) ) );
    EXPECT_EQ( pp.randomSeed(), netInt32ToInt( rec.raw32( 72 ) ) );
    pp.fromRecord( rec );
    PlayerParamRecord again;
    pp.toRecord( again );
    EXPECT_TRUE( rec == again );
}

// A record whose later values are zero keeps the defaults for them. Value 0 becomes the maximum
// speed, 1.2 within the fixed-point error, while value 11, set to 0, leaves kickPowerRate at its
// default.
TEST( PlayerTypeRecord, MissingLaterValuesKeepTheDefaults )
{
    const dova::PlayerType def;
    PlayerTypeRecord rec;
    def.toRecord( rec );
    rec.setId( intToNetShort( 4 ) );
    rec.setValue( 0, doubleToNetLong( 1.2 ) );
    rec.setValue( 11, 0 );  // kick_power_rate absent
    const dova::PlayerType t( rec );
    EXPECT_EQ( 4, t.id() );
    EXPECT_NEAR( 1.2, t.playerSpeedMax(), 1.0e-4 );
    EXPECT_DOUBLE_EQ( def.kickPowerRate(), t.kickPowerRate() );
    EXPECT_NEAR( def.foulDetectProbability(), t.foulDetectProbability(), 1.0e-4 );
}

}  // namespace
