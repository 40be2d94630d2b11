// Every sensor message of the captured protocol 14, 12 and 8 clients parses
// without a report, and what comes out is sane.

#include <dova/player/audio_sensor.h>
#include <dova/player/body_sensor.h>
#include <dova/player/freeform_parser.h>
#include <dova/player/world_model.h>
#include <dova/player/fullstate_sensor.h>
#include <dova/player/visual_sensor.h>

#include "sensor_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using dova::GameTime;

namespace {

// Counts occurrences of what in text, overlapping ones included, because each new search starts
// one character after the previous match; for example "(((" holds "((" twice.
std::size_t
countOf( const std::string & text, const char * what )
{
    std::size_t n = 0;
    for ( std::size_t pos = text.find( what ); pos != std::string::npos; pos = text.find( what, pos + 1 ) )
    {
        ++n;
    }
    return n;
}

// Both ends are inclusive, so -180 and 180 each count as a direction.
bool
isDirection( double d )
{
    return -180.0 <= d && d <= 180.0;
}

// True when dist never decreases from one element to the next; equal neighbours pass, and an empty
// or one-element container is sorted.
template <typename Cont>
bool
sortedByDist( const Cont & c )
{
    for ( std::size_t i = 1; i < c.size(); ++i )
    {
        if ( c[i].dist < c[i - 1].dist )
        {
            return false;
        }
    }
    return true;
}

// Each instance runs against one captured client, whose file and protocol version come from the
// fixture.
class CaptureTest : public testing::TestWithParam<sensor_fixture::Client> {};

std::string
clientName( const testing::TestParamInfo<sensor_fixture::Client> & info )
{
    // Names the instance by the version cut to an integer, so 14.0 gives "v14"; the names stay
    // distinct only while no two clients share an integer version.
    return "v" + std::to_string( static_cast<int>( info.param.version ) );
}

}  // namespace

TEST_P( CaptureTest, EverySeeParses )
{
    const sensor_fixture::Client & client = GetParam();
    const std::vector<std::string> msgs = sensor_fixture::messages( client.file, "(see " );
    // More than 280 sightings are required, so the checks below cannot pass on a short or empty
    // capture.
    ASSERT_GT( msgs.size(), 280u );

    dova::VisualSensor sensor;
    // Any report the parser prints goes to stderr, and the captured text must be empty at the end
    // of the loop.
    testing::internal::CaptureStderr();
    std::int64_t n = 0;
    for ( const std::string & msg : msgs )
    {
        SCOPED_TRACE( msg );
        // "Alpha" is our team name; each message gets its own time, cycle 1, 2, 3 and so on.
        sensor.parse( msg.c_str(), "Alpha", client.version, GameTime( ++n, 0 ) );

        // every object of the message is recorded in one list
        const std::size_t objects = sensor.balls().size() + sensor.markers().size() + sensor.behindMarkers().size()
                                    + sensor.lines().size() + sensor.teammates().size() + sensor.unknownTeammates().size()
                                    + sensor.opponents().size() + sensor.unknownOpponents().size() + sensor.unknownPlayers().size();
        // The count relies on every seen object opening with "((", as in "((b) 5.2 30)", so no
        // object may be dropped or counted in two lists.
        ASSERT_EQ( objects, countOf( msg, "((" ) );

        ASSERT_LE( sensor.balls().size(), 1u );
        for ( const auto & b : sensor.balls() )
        {
            ASSERT_TRUE( 0.0 <= b.dist && b.dist < 130.0 );
            ASSERT_TRUE( isDirection( b.dir ) );
        }
        // A list of pointers lets the seen and the behind markers share one loop body.
        for ( const auto * markers : { &sensor.markers(), &sensor.behindMarkers() } )
        {
            ASSERT_TRUE( sortedByDist( *markers ) );
            for ( const auto & m : *markers )
            {
                ASSERT_TRUE( 0.0 <= m.dist && m.dist < 130.0 );
                ASSERT_TRUE( isDirection( m.dir ) );
                // Behind markers may carry Marker_Unknown, but the seen markers checked next must
                // be identified.
                ASSERT_TRUE( 0 <= m.id && m.id <= dova::Marker_Unknown );
            }
        }
        for ( const auto & m : sensor.markers() )
        {
            ASSERT_LT( m.id, dova::Marker_Unknown );
        }
        // No more than two field lines are expected in one sighting.
        ASSERT_LE( sensor.lines().size(), 2u );
        for ( const auto & l : sensor.lines() )
        {
            ASSERT_LT( l.id, dova::Line_Unknown );
            ASSERT_TRUE( isDirection( l.dir ) );
        }
        // Players with a known team and number must have numbers 1 to 11, with at most 11 per
        // team.
        for ( const auto * players : { &sensor.teammates(), &sensor.opponents() } )
        {
            ASSERT_LE( players->size(), 11u );
            for ( const auto & p : *players )
            {
                ASSERT_TRUE( 1 <= p.unum && p.unum <= 11 );
            }
        }
        for ( const auto * players : { &sensor.teammates(), &sensor.unknownTeammates(), &sensor.opponents(),
                                       &sensor.unknownOpponents(), &sensor.unknownPlayers() } )
        {
            ASSERT_TRUE( sortedByDist( *players ) );
            for ( const auto & p : *players )
            {
                ASSERT_TRUE( 0.0 <= p.dist && p.dist < 130.0 );
                ASSERT_TRUE( isDirection( p.dir ) );
                // DIR_ERR stands for a direction the message did not carry; any other value must
                // be a real direction.
                ASSERT_TRUE( p.body == dova::VisualSensor::DIR_ERR || isDirection( p.body ) );
                ASSERT_TRUE( p.neck == dova::VisualSensor::DIR_ERR || isDirection( p.neck ) );
                ASSERT_TRUE( p.point_dir == dova::VisualSensor::DIR_ERR || isDirection( p.point_dir ) );
            }
        }
        // The opponents' name stays empty until a player of "Beta" is seen, and after the loop it
        // must have been learned.
        ASSERT_TRUE( sensor.theirTeamName().empty() || sensor.theirTeamName() == "Beta" );
    }
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );
    EXPECT_EQ( sensor.theirTeamName(), "Beta" );
}

TEST_P( CaptureTest, EverySenseBodyParses )
{
    const sensor_fixture::Client & client = GetParam();
    const std::vector<std::string> msgs = sensor_fixture::messages( client.file, "(sense_body " );
    // More than 400 sense_body messages are required from each capture.
    ASSERT_GT( msgs.size(), 400u );

    dova::SenseBodySensor sensor;
    dova::SenseBodySensor prev;
    testing::internal::CaptureStderr();
    std::int64_t n = 0;
    for ( const std::string & msg : msgs )
    {
        SCOPED_TRACE( msg );
        sensor.parse( msg.c_str(), client.version, GameTime( ++n, 0 ) );

        ASSERT_TRUE( 0.0 <= sensor.stamina() && sensor.stamina() <= 8000.0 );
        ASSERT_TRUE( 0.0 < sensor.effort() && sensor.effort() <= 1.0 );
        // The stamina capacity exists from protocol 13 on; older messages leave it at -1.
        if ( client.version >= 13.0 )
        {
            ASSERT_TRUE( 0.0 <= sensor.staminaCapacity() && sensor.staminaCapacity() <= 130600.0 );
        }
        else
        {
            ASSERT_EQ( sensor.staminaCapacity(), -1.0 );
        }
        ASSERT_TRUE( 0.0 <= sensor.speedMag() && sensor.speedMag() < 2.0 );
        ASSERT_TRUE( isDirection( sensor.speedDir() ) );
        // The head angle relative to the body stays within the neck's range of ±90 degrees.
        ASSERT_TRUE( -90.0 <= sensor.neckRelative() && sensor.neckRelative() <= 90.0 );
        ASSERT_NE( sensor.viewWidth(), dova::ViewWidth::ILLEGAL );

        // the command counters only grow
        ASSERT_GE( sensor.kickCount(), prev.kickCount() );
        ASSERT_GE( sensor.dashCount(), prev.dashCount() );
        ASSERT_GE( sensor.turnCount(), prev.turnCount() );
        ASSERT_GE( sensor.sayCount(), prev.sayCount() );
        ASSERT_GE( sensor.turnNeckCount(), prev.turnNeckCount() );
        ASSERT_GE( sensor.catchCount(), prev.catchCount() );
        ASSERT_GE( sensor.moveCount(), prev.moveCount() );
        ASSERT_GE( sensor.changeViewCount(), prev.changeViewCount() );
        ASSERT_GE( sensor.pointtoCount(), prev.pointtoCount() );
        ASSERT_GE( sensor.attentiontoCount(), prev.attentiontoCount() );
        ASSERT_GE( sensor.tackleCount(), prev.tackleCount() );

        // The arm and tackle timers stay within 0–5, 0–20 and 0–10 in this capture.
        ASSERT_TRUE( 0 <= sensor.armMovable() && sensor.armMovable() <= 5 );
        ASSERT_TRUE( 0 <= sensor.armExpires() && sensor.armExpires() <= 20 );
        ASSERT_TRUE( sensor.attentiontoSide() >= -1 && sensor.attentiontoSide() <= 1 );
        // A side of 0 means no attention target, and then the number must be -1; otherwise it is a
        // player number 1 to 11.
        ASSERT_TRUE( sensor.attentiontoSide() == 0 ? sensor.attentiontoUnum() == -1
                                                   : 1 <= sensor.attentiontoUnum() && sensor.attentiontoUnum() <= 11 );
        ASSERT_TRUE( 0 <= sensor.tackleExpires() && sensor.tackleExpires() <= 10 );

        // Collisions are reported from protocol 12 on: noneCollided holds exactly when no (ball),
        // (player) or (post) tag appears, and each flag follows its own tag.
        if ( client.version >= 12.0 )
        {
            const std::size_t collisions = countOf( msg, "(ball)" ) + countOf( msg, "(player)" ) + countOf( msg, "(post)" );
            ASSERT_EQ( sensor.noneCollided(), collisions == 0 );
            ASSERT_EQ( sensor.ballCollided(), msg.find( "(ball)" ) != std::string::npos );
            ASSERT_EQ( sensor.playerCollided(), msg.find( "(player)" ) != std::string::npos );
            ASSERT_EQ( sensor.postCollided(), msg.find( "(post)" ) != std::string::npos );
        }
        else
        {
            // Older protocols send no collision report, so noneCollided cannot be claimed.
            ASSERT_FALSE( sensor.noneCollided() );
        }
        if ( client.version >= 14.0 )
        {
            // Cards are reported from protocol 14 on; before that the card is always NO_CARD.
            ASSERT_EQ( sensor.card() == dova::NO_CARD, msg.find( "(card none)" ) != std::string::npos );
        }
        else
        {
            ASSERT_EQ( sensor.card(), dova::NO_CARD );
        }
        // Kept for the next message's counter checks.
        prev = sensor;
    }
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );
    // the random play sent every kind of counted command at least once
    EXPECT_GT( sensor.dashCount(), 0 );
    EXPECT_GT( sensor.turnCount(), 0 );
    EXPECT_GT( sensor.changeViewCount(), 0 );
}

TEST_P( CaptureTest, EveryFullstateParses )
{
    const sensor_fixture::Client & client = GetParam();
    const std::vector<std::string> msgs = sensor_fixture::messages( client.file, "(fullstate " );
    // At least 40 fullstate messages are needed; stderr is not captured in this test.
    ASSERT_GE( msgs.size(), 40u );

    dova::FullstateSensor sensor;
    std::int64_t n = 0;
    for ( const std::string & msg : msgs )
    {
        SCOPED_TRACE( msg );
        sensor.parse( msg.c_str(), client.version, GameTime( ++n, 0 ) );

        // Each "(p l " or "(p r " opens one player record.
        ASSERT_EQ( sensor.leftPlayers().size(), countOf( msg, "(p l " ) );
        ASSERT_EQ( sensor.rightPlayers().size(), countOf( msg, "(p r " ) );
        ASSERT_TRUE( std::fabs( sensor.ballPos().x ) < 65.0 && std::fabs( sensor.ballPos().y ) < 50.0 );
        ASSERT_TRUE( std::fabs( sensor.ballVel().x ) < 3.0 && std::fabs( sensor.ballVel().y ) < 3.0 );
        ASSERT_TRUE( 0 <= sensor.scoreLeft() && sensor.scoreLeft() < 20 );
        ASSERT_TRUE( 0 <= sensor.scoreRight() && sensor.scoreRight() < 20 );
        for ( const auto * players : { &sensor.leftPlayers(), &sensor.rightPlayers() } )
        {
            for ( const auto & p : *players )
            {
                // The side is chosen by which list is being walked: 1 for left, -1 for right.
                ASSERT_EQ( p.side, players == &sensor.leftPlayers() ? 1 : -1 );
                ASSERT_TRUE( 1 <= p.unum && p.unum <= 11 );
                // In these captures the goalie is exactly the player numbered 1.
                ASSERT_EQ( p.goalie, p.unum == 1 );
                ASSERT_TRUE( 0 <= p.type && p.type < 18 );
                ASSERT_TRUE( std::fabs( p.pos.x ) < 65.0 && std::fabs( p.pos.y ) < 50.0 );
                ASSERT_TRUE( std::fabs( p.vel.x ) < 2.0 && std::fabs( p.vel.y ) < 2.0 );
                ASSERT_TRUE( isDirection( p.body ) );
                ASSERT_TRUE( -90.0 <= p.neck && p.neck <= 90.0 );
                ASSERT_TRUE( 0.0 <= p.stamina && p.stamina <= 8000.0 );
                ASSERT_TRUE( 0.0 < p.effort && p.effort <= 1.0 );
                ASSERT_TRUE( 0.0 < p.recovery && p.recovery <= 1.0 );
                // A value of -1 marks a missing stamina capacity or a player not pointing;
                // otherwise pointto_dir must be a direction.
                ASSERT_TRUE( p.stamina_capacity == -1.0 || p.stamina_capacity >= 0.0 );
                ASSERT_TRUE( p.pointto_dist == -1.0 || ( p.pointto_dist >= 0.0 && isDirection( p.pointto_dir ) ) );
                // At most one of kicked, tackle and foul_charged is set for a player in one
                // message.
                ASSERT_LE( int( p.kicked ) + int( p.tackle ) + int( p.foul_charged ), 1 );
            }
        }
    }
}

namespace {

// the parser under test only records; it needs a world model to exist
inline dova::WorldModel &
world_for_freeform()
{
    // A function-local static, built on the first call and shared by every RecordingFreeform.
    static dova::WorldModel world;
    return world;
}

// A freeform parser that only stores each text it gets and returns 0, so the test can count what
// the audio sensor passes on.
class RecordingFreeform : public dova::FreeformParser {
public:
    RecordingFreeform() : dova::FreeformParser( world_for_freeform() ) {}
    int parse( const char * msg ) override
    {
        texts.emplace_back( msg );
        return 0;
    }
    std::vector<std::string> texts;
};

}  // namespace

TEST_P( CaptureTest, EveryHearParses )
{
    const sensor_fixture::Client & client = GetParam();
    const std::vector<std::string> msgs = sensor_fixture::messages( client.file, "(hear " );
    ASSERT_GT( msgs.size(), 50u );

    dova::AudioSensor sensor;
    // The sensor keeps one share of the parser and the test keeps another to read texts
    // afterwards.
    auto freeform = std::make_shared<RecordingFreeform>();
    sensor.setFreeformParser( freeform );

    std::size_t said = 0;
    std::size_t coach = 0;
    testing::internal::CaptureStderr();
    std::int64_t n = 0;
    for ( const std::string & msg : msgs )
    {
        SCOPED_TRACE( msg );
        const GameTime now( ++n, 0 );
        char sender[128];
        long cycle = 0;
        // Reads the cycle and the sender token; sender holds 127 characters plus the terminator,
        // so %127s cannot overflow it.
        ASSERT_EQ( std::sscanf( msg.c_str(), "(hear %ld %127s", &cycle, sender ), 2 );
        // A sender starting with a digit or a minus sign is a number, and the message is handled
        // as one from a player.
        if ( sender[0] == '-' || ( '0' <= sender[0] && sender[0] <= '9' ) )
        {
            sensor.parsePlayerMessage( msg.c_str(), now );
            ++said;
            ASSERT_EQ( sensor.teammateMessageTime(), now );
            ASSERT_EQ( sensor.teammateMessages().size(), 1u );
            const auto & m = sensor.teammateMessages().front();
            // Every player message in the captures comes from number 2 with the text "Abc09+-.".
            ASSERT_EQ( m.unum, 2 );
            ASSERT_TRUE( isDirection( m.dir ) );
            ASSERT_EQ( m.str, "Abc09+-." );
        }
        else if ( std::strcmp( sender, "online_coach_left" ) == 0 )
        {
            sensor.parseCoachMessage( msg.c_str(), now );
            ++coach;
            ASSERT_EQ( sensor.freeformMessageTime(), now );
            // The left coach's text is delivered whole as the freeform message.
            ASSERT_EQ( sensor.freeformMessage(), "(mark 2 5)" );
        }
        else
        {
            // Anything that is not a player or the left coach must be the referee.
            ASSERT_STREQ( sender, "referee" );
        }
    }
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );
    EXPECT_GT( said, 20u );
    EXPECT_GT( coach, 5u );
    // Only coach messages reach the freeform parser, each exactly once.
    EXPECT_EQ( freeform->texts.size(), coach );
}

// Runs every capture test once for each client that the fixture lists.
INSTANTIATE_TEST_SUITE_P( Clients, CaptureTest, testing::ValuesIn( sensor_fixture::clients() ), clientName );
