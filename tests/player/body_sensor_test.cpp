// Tests of SenseBodySensor
#include <dova/player/body_sensor.h>

#include "sensor_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using dova::GameTime;
using dova::SenseBodySensor;

namespace {

// Scans the fixture file's sense_body messages and returns the first one that starts with the
// prefix, such as "(sense_body 52 ". If none matches, it records a non-fatal failure and returns
// an empty string.
std::string
realSenseBody( const char * file, const std::string & prefix )
{
    for ( const std::string & msg : sensor_fixture::messages( file, "(sense_body " ) )
    {
        if ( msg.compare( 0, prefix.size(), prefix ) == 0 )
        {
            return msg;
        }
    }
    ADD_FAILURE() << "no message " << prefix << " in " << file;
    return std::string();
}

// Captures stderr around parse and returns it, so tests can compare the error reports byte for
// byte. An empty result means a clean parse.
std::string
parseCapturing( SenseBodySensor & sensor, const std::string & msg, double version, const GameTime & time )
{
    testing::internal::CaptureStderr();
    sensor.parse( msg.c_str(), version, time );
    return testing::internal::GetCapturedStderr();
}

// A real protocol-14 message with the collision and foul parts replaced.
std::string
v14With( const std::string & collision, const std::string & foul )
{
    // The collision and foul texts are spliced in last, so each test controls only those two
    // parts. The closing paren ends the message.
    return "(sense_body 52 (view_mode high normal) (stamina 8000 1 129460) (speed 0 19) (head_angle -13)"
           " (kick 0) (dash 17) (turn 12) (say 0) (turn_neck 18) (catch 0) (move 0) (change_view 4)"
           " (arm (movable 3) (expires 18) (target 10 -6) (count 3)) (focus (target none) (count 0))"
           " (tackle (expires 4) (count 2)) "
           + collision + " " + foul + ")";
}

}  // namespace

// Before any parse, staminaCapacity reads −1 and attentiontoUnum reads 0. noneCollided stays false
// until a collision part is read.
TEST( SenseBodySensorTest, InitialValues )
{
    const SenseBodySensor s;
    EXPECT_EQ( s.time(), GameTime( 0, 0 ) );
    EXPECT_EQ( s.viewQuality(), dova::ViewQuality::HIGH );
    EXPECT_EQ( s.viewWidth(), dova::ViewWidth::NORMAL );
    EXPECT_EQ( s.stamina(), 4000.0 );
    EXPECT_EQ( s.effort(), 1.0 );
    EXPECT_EQ( s.staminaCapacity(), -1.0 );
    EXPECT_EQ( s.attentiontoUnum(), 0 );
    EXPECT_FALSE( s.noneCollided() );
    EXPECT_EQ( s.card(), dova::NO_CARD );
}

TEST( SenseBodySensorTest, RealV14 )
{
    SenseBodySensor s;
    // Each expectation below is taken straight from the cycle-52 message, e.g. "(speed 0 19)"
    // gives magnitude 0 and direction 19.
    EXPECT_EQ( parseCapturing( s, realSenseBody( "Alpha-0-v14.sensors.txt", "(sense_body 52 " ), 14.0, GameTime( 52, 0 ) ),
               "" );
    EXPECT_EQ( s.time(), GameTime( 52, 0 ) );
    EXPECT_EQ( s.viewQuality(), dova::ViewQuality::HIGH );
    EXPECT_EQ( s.viewWidth(), dova::ViewWidth::NORMAL );
    EXPECT_DOUBLE_EQ( s.stamina(), 8000.0 );
    EXPECT_DOUBLE_EQ( s.effort(), 1.0 );
    EXPECT_DOUBLE_EQ( s.staminaCapacity(), 129460.0 );
    EXPECT_DOUBLE_EQ( s.speedMag(), 0.0 );
    EXPECT_DOUBLE_EQ( s.speedDir(), 19.0 );
    EXPECT_DOUBLE_EQ( s.neckRelative(), -13.0 );
    EXPECT_EQ( s.kickCount(), 0 );
    EXPECT_EQ( s.dashCount(), 17 );
    EXPECT_EQ( s.turnCount(), 12 );
    EXPECT_EQ( s.sayCount(), 0 );
    EXPECT_EQ( s.turnNeckCount(), 18 );
    EXPECT_EQ( s.catchCount(), 0 );
    EXPECT_EQ( s.moveCount(), 0 );
    EXPECT_EQ( s.changeViewCount(), 4 );
    EXPECT_EQ( s.armMovable(), 3 );
    EXPECT_EQ( s.armExpires(), 18 );
    EXPECT_DOUBLE_EQ( s.pointtoDist(), 10.0 );
    EXPECT_DOUBLE_EQ( s.pointtoDir(), -6.0 );
    EXPECT_EQ( s.pointtoCount(), 3 );
    EXPECT_EQ( s.attentiontoSide(), 0 );
    // "(target none)" gives side 0 and unum −1, unlike the initial unum 0.
    EXPECT_EQ( s.attentiontoUnum(), -1 );
    EXPECT_EQ( s.attentiontoCount(), 0 );
    EXPECT_EQ( s.tackleExpires(), 4 );
    EXPECT_EQ( s.tackleCount(), 2 );
    EXPECT_TRUE( s.noneCollided() );
    EXPECT_FALSE( s.ballCollided() );
    EXPECT_FALSE( s.playerCollided() );
    EXPECT_FALSE( s.postCollided() );
    EXPECT_EQ( s.foulCharged(), 0 );
    EXPECT_EQ( s.card(), dova::NO_CARD );

    // (collision (player)) in a later cycle
    EXPECT_EQ( parseCapturing( s, realSenseBody( "Alpha-0-v14.sensors.txt", "(sense_body 57 " ), 14.0, GameTime( 57, 0 ) ),
               "" );
    EXPECT_FALSE( s.noneCollided() );
    EXPECT_TRUE( s.playerCollided() );
    EXPECT_FALSE( s.ballCollided() );
    EXPECT_DOUBLE_EQ( s.speedDir(), -147.0 );
}

TEST( SenseBodySensorTest, RealV12AndV8 )
{
    SenseBodySensor s12;
    EXPECT_EQ( parseCapturing( s12, realSenseBody( "Alpha-4-v12.sensors.txt", "(sense_body 54 " ), 12.0, GameTime( 54, 0 ) ),
               "" );
    EXPECT_EQ( s12.viewWidth(), dova::ViewWidth::NARROW );
    EXPECT_DOUBLE_EQ( s12.stamina(), 7990.0 );
    // The protocol-12 message leaves staminaCapacity at its initial −1.
    EXPECT_EQ( s12.staminaCapacity(), -1.0 );
    EXPECT_DOUBLE_EQ( s12.speedMag(), 0.1 );
    EXPECT_DOUBLE_EQ( s12.speedDir(), -91.0 );
    EXPECT_DOUBLE_EQ( s12.neckRelative(), 90.0 );
    EXPECT_EQ( s12.dashCount(), 27 );
    EXPECT_EQ( s12.turnCount(), 17 );
    EXPECT_EQ( s12.armMovable(), 1 );
    EXPECT_EQ( s12.armExpires(), 16 );
    EXPECT_DOUBLE_EQ( s12.pointtoDist(), 10.5 );
    EXPECT_DOUBLE_EQ( s12.pointtoDir(), 26.0 );
    EXPECT_EQ( s12.attentiontoSide(), 1 );
    EXPECT_EQ( s12.attentiontoUnum(), 1 );
    EXPECT_EQ( s12.attentiontoCount(), 2 );
    EXPECT_TRUE( s12.noneCollided() );
    EXPECT_EQ( s12.card(), dova::NO_CARD );

    SenseBodySensor s8;
    EXPECT_EQ( parseCapturing( s8, realSenseBody( "Alpha-3-v8.sensors.txt", "(sense_body 54 " ), 8.0, GameTime( 54, 0 ) ),
               "" );
    EXPECT_DOUBLE_EQ( s8.speedMag(), 0.01 );
    EXPECT_DOUBLE_EQ( s8.speedDir(), -39.0 );
    EXPECT_DOUBLE_EQ( s8.neckRelative(), 6.0 );
    EXPECT_EQ( s8.dashCount(), 20 );
    EXPECT_EQ( s8.turnNeckCount(), 18 );
    EXPECT_DOUBLE_EQ( s8.pointtoDist(), 9.4 );
    EXPECT_EQ( s8.attentiontoSide(), 1 );
    EXPECT_EQ( s8.tackleExpires(), 7 );
    EXPECT_EQ( s8.tackleCount(), 1 );
    // fields of later versions keep their initial values
    EXPECT_EQ( s8.staminaCapacity(), -1.0 );
    // A version-8 message carries no collision part, so noneCollided stays false.
    EXPECT_FALSE( s8.noneCollided() );
    EXPECT_EQ( s8.foulCharged(), 0 );
    EXPECT_EQ( s8.card(), dova::NO_CARD );
}

TEST( SenseBodySensorTest, CollisionParts )
{
    SenseBodySensor s;
    // Two collision items set two flags together and clear noneCollided.
    s.parse( v14With( "(collision (ball) (post))", "(foul (charged 0) (card none))" ).c_str(), 14.0, GameTime( 1, 0 ) );
    EXPECT_FALSE( s.noneCollided() );
    EXPECT_TRUE( s.ballCollided() );
    EXPECT_FALSE( s.playerCollided() );
    EXPECT_TRUE( s.postCollided() );

    // "none" clears every collision flag and sets noneCollided.
    s.parse( v14With( "(collision none)", "(foul (charged 0) (card none))" ).c_str(), 14.0, GameTime( 2, 0 ) );
    EXPECT_TRUE( s.noneCollided() );
    EXPECT_FALSE( s.ballCollided() );
    EXPECT_FALSE( s.postCollided() );

    // blanks around the items are allowed; an unknown word is reported
    EXPECT_EQ( parseCapturing( s, v14With( "(collision ( player ) (wall))", "(foul (charged 3) (card none))" ), 14.0,
                               GameTime( 3, 0 ) ),
               "[3, 0] sense_body. Unknown collision type [wall]\n" );
    // After the unknown word, the known "player" item still sets its flag, and the foul part is
    // read as charged 3.
    EXPECT_FALSE( s.noneCollided() );
    EXPECT_TRUE( s.playerCollided() );
    EXPECT_EQ( s.foulCharged(), 3 );

    // without the tag the flags stay and the foul part is still read
    EXPECT_EQ( parseCapturing( s, v14With( "(colision none)", "(foul (charged 5) (card red))" ), 14.0, GameTime( 4, 0 ) ),
               "[4, 0] sense_body. illegal collision tag [(colision none) (foul (charged 5) (card red)))]\n"
               "[4, 0] sense_body. illegal foul charge expires [(colision none) (foul (charged 5) (card red)))]\n" );
    // The flags from cycle 3 stay. Both reports quote the text from the misspelled tag to the end.
    EXPECT_TRUE( s.playerCollided() );
}

TEST( SenseBodySensorTest, FoulAndCard )
{
    struct Case {
        const char * foul;
        int charged;
        dova::Card card;
        const char * err;
    };
    // Each case starts from a sensor already holding charged 7 and a yellow card. Any value a case
    // expects to be 7 or YELLOW was kept, not read.
    const Case cases[] = {
        { "(foul (charged 2) (card yellow))", 2, dova::YELLOW, "" },
        { "(foul (charged 0) (card red))", 0, dova::RED, "" },
        { "(foul (charged 1) ( card none ))", 1, dova::NO_CARD, "" },
        { "(foul (charged 1) (card blue))", 1, dova::NO_CARD, "[9, 0] sense_body. unknown card type [blue]\n" },
        // the card keeps its value when the part cannot be read
        { "(foul (charged x) (card none))", 7, dova::YELLOW,
          "[9, 0] sense_body. illegal foul charge expires [(foul (charged x) (card none)))]\n" },
        { "(foul (charged 4) (card yellowish))", 4, dova::YELLOW,
          "[9, 0] sense_body. illegal card information [(foul (charged 4) (card yellowish)))]\n" },
        { "(foul (charged 4))", 4, dova::YELLOW, "[9, 0] sense_body. illegal card information [(foul (charged 4)))]\n" },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.foul );
        SenseBodySensor s;
        s.parse( v14With( "(collision none)", "(foul (charged 7) (card yellow))" ).c_str(), 14.0, GameTime( 8, 0 ) );
        // The parse runs at cycle 9, which gives the "[9, 0]" prefix in each expected report.
        EXPECT_EQ( parseCapturing( s, v14With( "(collision none)", c.foul ), 14.0, GameTime( 9, 0 ) ), c.err );
        EXPECT_EQ( s.foulCharged(), c.charged );
        EXPECT_EQ( s.card(), c.card );
    }
}

TEST( SenseBodySensorTest, FocusViewModeAndCapacity )
{
    SenseBodySensor s;
    const std::string base = realSenseBody( "Alpha-0-v14.sensors.txt", "(sense_body 52 " );

    std::string msg = base;
    // 31 is the length of "(focus (target none) (count 0))", and 11 that of "high normal". Target
    // side r gives attentiontoSide −1.
    msg.replace( msg.find( "(focus (target none) (count 0))" ), 31, "(focus (target r 7) (count 3))" );
    msg.replace( msg.find( "high normal" ), 11, "low narrow" );
    s.parse( msg.c_str(), 14.0, GameTime( 1, 0 ) );
    EXPECT_EQ( s.attentiontoSide(), -1 );
    EXPECT_EQ( s.attentiontoUnum(), 7 );
    EXPECT_EQ( s.attentiontoCount(), 3 );
    EXPECT_EQ( s.viewQuality(), dova::ViewQuality::LOW );
    EXPECT_EQ( s.viewWidth(), dova::ViewWidth::NARROW );

    msg = base;
    // 20 covers "(focus (target none)". "mid" and "xyz" both produce reports.
    msg.replace( msg.find( "(focus (target none)" ), 20, "(focus (target x 7)" );
    msg.replace( msg.find( "high normal" ), 11, "mid xyz" );
    const std::string err = parseCapturing( s, msg, 14.0, GameTime( 2, 0 ) );
    // The first 64 characters are exactly the two reports: 33 for the quality line and 31 for the
    // width line.
    EXPECT_EQ( err.substr( 0, 64 ),
               "sense_body: Unknown View Quality\nsense_body: Unknown View Width\n" );
    // The focus report quotes the text from the unrecognised side letter onward.
    EXPECT_NE( err.find( "sense_body: focus ?? [x 7) (count 0))" ), std::string::npos );
    // unknown words keep the previous values
    EXPECT_EQ( s.viewQuality(), dova::ViewQuality::LOW );
    EXPECT_EQ( s.viewWidth(), dova::ViewWidth::NARROW );
    EXPECT_EQ( s.attentiontoSide(), -1 );
    EXPECT_EQ( s.attentiontoUnum(), 7 );

    // protocol 13: a third stamina value is the capacity; two leave it
    msg = base;
    // 23 is the length of "(stamina 8000 1 129460)". Under protocol 13 the third value is read as
    // the capacity.
    s.parse( msg.c_str(), 13.0, GameTime( 3, 0 ) );
    EXPECT_DOUBLE_EQ( s.staminaCapacity(), 129460.0 );
    msg.replace( msg.find( "(stamina 8000 1 129460)" ), 23, "(stamina 7000 0.5)" );
    s.parse( msg.c_str(), 13.0, GameTime( 4, 0 ) );
    EXPECT_DOUBLE_EQ( s.stamina(), 7000.0 );
    EXPECT_DOUBLE_EQ( s.effort(), 0.5 );
    // With only two values, stamina and effort update while the capacity from the previous parse
    // stays.
    EXPECT_DOUBLE_EQ( s.staminaCapacity(), 129460.0 );
}

TEST( SenseBodySensorTest, TruncatedAndCorruptedMessages )
{
    const std::string msg = realSenseBody( "Alpha-0-v14.sensors.txt", "(sense_body 52 " );
    SenseBodySensor whole;
    whole.parse( msg.c_str(), 14.0, GameTime( 1, 0 ) );

    // every prefix: the fields before the cut are those of the whole message
    for ( std::size_t len = 0; len <= msg.size(); ++len )
    {
        const std::string cut = msg.substr( 0, len );
        SenseBodySensor s;
        testing::internal::CaptureStderr();
        s.parse( cut.c_str(), 14.0, GameTime( 1, 0 ) );
        // Reports for the cut messages are discarded. Only the parsed values are checked.
        testing::internal::GetCapturedStderr();
        // "(head_angle " comes after the stamina part, so once it is in the cut, stamina is
        // complete.
        if ( cut.find( "(head_angle " ) != std::string::npos )
        {
            ASSERT_DOUBLE_EQ( s.stamina(), whole.stamina() ) << len;
        }
        // "(focus " follows the dash count and the arm target, so those must already match.
        if ( cut.find( "(focus " ) != std::string::npos )
        {
            ASSERT_EQ( s.dashCount(), whole.dashCount() ) << len;
            ASSERT_DOUBLE_EQ( s.pointtoDir(), whole.pointtoDir() ) << len;
        }
        // 12 is the length of "(sense_body ". A cut shorter than that header leaves stamina at the
        // initial 4000.
        if ( len < 12 )
        {
            ASSERT_DOUBLE_EQ( s.stamina(), 4000.0 ) << len;
        }
    }

    // unreadable or non-finite numbers give 0, never garbage
    std::string bad = msg;
    bad.replace( bad.find( "(stamina 8000 1 129460)" ), 23, "(stamina nan inf x)" );
    // 9 is the length of "(dash 17)". The replacement overflows int.
    bad.replace( bad.find( "(dash 17)" ), 9, "(dash 99999999999999999999)" );
    SenseBodySensor s;
    s.parse( bad.c_str(), 14.0, GameTime( 1, 0 ) );
    EXPECT_EQ( s.stamina(), 0.0 );
    EXPECT_EQ( s.effort(), 0.0 );
    EXPECT_EQ( s.staminaCapacity(), 0.0 );
    // The overflowing dash count reads as the int maximum 2147483647, and the turn count after it
    // is still read.
    EXPECT_EQ( s.dashCount(), 2147483647 );
    EXPECT_EQ( s.turnCount(), 12 );
}

TEST( SenseBodySensorTest, Print )
{
    SenseBodySensor s;
    // The protocol-12 message gives a narrow view, dash 27 and attention side 1, printed below as
    // "left". The expected tackle-expires is 0.
    s.parse( realSenseBody( "Alpha-4-v12.sensors.txt", "(sense_body 54 " ).c_str(), 12.0, GameTime( 1, 0 ) );
    std::ostringstream os;
    s.print( os );
    const std::string out = os.str();
    EXPECT_EQ( out.compare( 0, 10, "sense_body" ), 0 );
    EXPECT_NE( out.find( "\n view_width: narrow" ), std::string::npos );
    EXPECT_NE( out.find( "\n dash:  27" ), std::string::npos );
    EXPECT_NE( out.find( "\n attentionto-side: left" ), std::string::npos );
    EXPECT_NE( out.find( "\n tackle-expires: 0" ), std::string::npos );
}
