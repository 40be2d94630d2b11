// Every kind said and heard again: the heard values must lie within half a
// grid step of what was said, after the kind's own clamping.
#include <dova/player/say_message_builder.h>

#include <dova/common/audio_memory.h>
#include <dova/common/logger.h>
#include <dova/common/say_message_parser.h>
#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>

using namespace dova;

namespace {

// Says each message kind with the builders, parses the text back with the parser registered for
// its header, and compares what the parsers stored in the shared AudioMemory with what was said.
// Hearing owns one memory and one parser per kind, keyed by header character. sayAndHear encodes
// the message, checks its length, dispatches on the first character, and checks that the parser
// consumed exactly length() characters and stamped the memory with the fixed time. Expected values
// are the said ones clamped to the range each kind encodes, with tolerances set per kind. The
// sample points include the four corners, the centre and two points off the pitch.
const Vector2D PITCH_POINTS[] = {
    { -52.5, -34 },
    { -52.5, 34 },
    { 52.5, -34 },
    { 52.5, 34 },
    { 0, 0 },
    { 17.3, -8.8 },
    { -41.05, 22.2 },
    { 3.33, 33.3 },
    { -60, 45 },
    { 70, -50 },
};

// Body angles cover both sides of the ±180 wrap and of zero, with fractions that fall between grid
// steps.
const double BODIES[] = { -180, -179.4, -90, -0.6, 0, 0.9, 45, 91, 177.9, 180 };

// Holds v in [lo, hi]; lo must not exceed hi.
double
clampTo( double v, double lo, double hi )
{
    return std::max( lo, std::min( hi, v ) );
}

// smallest turn between two directions
double
angleDiff( double a, double b )
{
    // The absolute value makes the order of a and b irrelevant, so the result is a distance.
    return std::fabs( AngleDeg( a - b ).degree() );
}

// A new Hearing is made for each check, so every memory list starts empty. now and sender are
// passed to every parse and must reappear in what the memory holds.
struct Hearing {
    const GameTime now{ 42, 0 };
    const int sender = 9;
    std::shared_ptr<AudioMemory> memory = std::make_shared<AudioMemory>();
    std::map<char, std::shared_ptr<SayMessageParser>> parsers;

    Hearing()
    {
        // All parsers write to the same memory. A message carrying several parts, such as a pass
        // with its ball or a goalie with a player, therefore fills several lists of one memory.
        const std::shared_ptr<SayMessageParser> all[] = {
            std::make_shared<BallMessageParser>( memory ),
            std::make_shared<PassMessageParser>( memory ),
            std::make_shared<InterceptMessageParser>( memory ),
            std::make_shared<GoalieMessageParser>( memory ),
            std::make_shared<GoalieAndPlayerMessageParser>( memory ),
            std::make_shared<BallGoalieMessageParser>( memory ),
            std::make_shared<OffsideLineMessageParser>( memory ),
            std::make_shared<DefenseLineMessageParser>( memory ),
            std::make_shared<WaitRequestMessageParser>( memory ),
            std::make_shared<PassRequestMessageParser>( memory ),
            std::make_shared<StaminaMessageParser>( memory ),
            std::make_shared<RecoveryMessageParser>( memory ),
            std::make_shared<DribbleMessageParser>( memory ),
            std::make_shared<OnePlayerMessageParser>( memory ),
            std::make_shared<TwoPlayerMessageParser>( memory ),
            std::make_shared<ThreePlayerMessageParser>( memory ),
            std::make_shared<SelfMessageParser>( memory ),
            std::make_shared<TeammateMessageParser>( memory ),
            std::make_shared<OpponentMessageParser>( memory ),
            std::make_shared<BallPlayerMessageParser>( memory ),
        };
        for ( const auto & p : all )
        {
            // Routes text to its parser by header character. emplace would keep the first parser
            // if two shared a header.
            parsers.emplace( p->header(), p );
        }
    }

    // says the message alone and hears it back
    void sayAndHear( const SayMessage & msg )
    {
        std::string text;
        ASSERT_TRUE( msg.appendEncoded( text ) );
        ASSERT_EQ( text.size(), static_cast<std::size_t>( msg.length() ) );
        const auto it = parsers.find( text[0] );
        ASSERT_NE( it, parsers.end() );
        // parse returns how many characters it consumed; for a message said alone, that must be
        // all of them.
        ASSERT_EQ( it->second->parse( sender, 0.0, text.c_str(), now ), msg.length() ) << text;
        // The parse must set the memory's time to the time passed in.
        ASSERT_EQ( memory->time(), now );
    }
};

const ServerParam &
SP()
{
    return ServerParam::instance();
}

// Position tolerance is half a grid step: 1023 steps over the 105 m length and 511 over the 68 m
// width, so 105 / 1023 / 2 ≈ 0.0513 in x. Velocity may be off by m / 63 either way, after each
// component is clamped to ±ballSpeedMax.
void
expectBall( const AudioMemory::Ball & ball, const Vector2D & pos, const Vector2D & vel )
{
    const double m = SP().ballSpeedMax();
    EXPECT_NEAR( ball.pos.x, clampTo( pos.x, -52.5, 52.5 ), 105.0 / 1023.0 / 2 + 1e-9 );
    EXPECT_NEAR( ball.pos.y, clampTo( pos.y, -34, 34 ), 68.0 / 511.0 / 2 + 1e-9 );
    EXPECT_NEAR( ball.vel.x, clampTo( vel.x, -m, m ), m / 63 + 1e-9 );
    EXPECT_NEAR( ball.vel.y, clampTo( vel.y, -m, m ), m / 63 + 1e-9 );
}

}  // namespace

TEST( SayMessageRoundTripTest, BallAndPass )
{
    const double m = SP().ballSpeedMax();
    // 5 * m lies beyond the speed limit and must come back clamped to m.
    const Vector2D velocities[] = { { 0, 0 }, { m, m }, { -m, -m }, { m, -m }, { 1.234, -0.5 }, { 5 * m, 0 } };
    for ( const Vector2D & pos : PITCH_POINTS )
    {
        for ( const Vector2D & vel : velocities )
        {
            SCOPED_TRACE( testing::Message() << pos << ' ' << vel );
            {
                Hearing h;
                h.sayAndHear( BallMessage( pos, vel ) );
                ASSERT_EQ( h.memory->ball().size(), 1u );
                EXPECT_EQ( h.memory->ball()[0].sender, h.sender );
                expectBall( h.memory->ball()[0], pos, vel );
            }
            for ( const int receiver : { 1, 6, 11 } )
            {
                Hearing h;
                // The point with its coordinates swapped serves as the receive position, so the
                // receive and ball positions differ.
                const Vector2D receive_pos( pos.y, pos.x );
                h.sayAndHear( PassMessage( receiver, receive_pos, pos, vel ) );
                ASSERT_EQ( h.memory->pass().size(), 1u );
                EXPECT_EQ( h.memory->pass()[0].receiver, receiver );
                EXPECT_NEAR( h.memory->pass()[0].receive_pos.x, clampTo( receive_pos.x, -52.5, 52.5 ), 0.052 );
                EXPECT_NEAR( h.memory->pass()[0].receive_pos.y, clampTo( receive_pos.y, -34, 34 ), 0.067 );
                // A pass message also carries the ball, which must be stored in the ball list with
                // the ball's tolerances.
                ASSERT_EQ( h.memory->ball().size(), 1u );
                expectBall( h.memory->ball()[0], pos, vel );
            }
        }
    }
}

TEST( SayMessageRoundTripTest, Intercept )
{
    for ( const bool our : { true, false } )
    {
        for ( const int unum : { 1, 7, 11 } )
        {
            for ( const int cycle : { 0, 1, 2, 30, 73 } )
            {
                Hearing h;
                h.sayAndHear( InterceptMessage( our, unum, cycle ) );
                // Our and their intercepts go to separate lists, chosen by the flag.
                const auto & list = our ? h.memory->ourIntercept() : h.memory->oppIntercept();
                ASSERT_EQ( list.size(), 1u );
                EXPECT_EQ( list[0].unum, unum );
                // The heard cycle is one less than the said one and never below zero: 0 and 1 are
                // both heard as 0, and 73 as 72.
                EXPECT_EQ( list[0].cycle, std::max( 0, cycle - 1 ) );
            }
        }
    }
}

TEST( SayMessageRoundTripTest, GoalieKinds )
{
    const Vector2D goalies[] = { { 37, -19.9 }, { 37, 19.9 }, { 52.9, 0 }, { 52.9, -19.9 }, { 47.37, 3.14 } };
    for ( const Vector2D & g : goalies )
    {
        for ( const double body : BODIES )
        {
            SCOPED_TRACE( testing::Message() << g << " body " << body );
            Hearing h;
            h.sayAndHear( GoalieMessage( 1, g, AngleDeg( body ) ) );
            ASSERT_EQ( h.memory->goalie().size(), 1u );
            // The goalie position must come back within 0.05, half of a 0.1 step, and the body
            // within one degree.
            EXPECT_NEAR( h.memory->goalie()[0].pos.x, g.x, 0.05 + 1e-9 );
            EXPECT_NEAR( h.memory->goalie()[0].pos.y, g.y, 0.05 + 1e-9 );
            EXPECT_LE( angleDiff( h.memory->goalie()[0].body.degree(), body ), 1.0 + 1e-9 );
        }
        for ( const Vector2D & p : PITCH_POINTS )
        {
            for ( const int number : { 1, 11, 12, 22 } )
            {
                SCOPED_TRACE( testing::Message() << g << ' ' << p << " number " << number );
                Hearing h;
                // Numbers 12 to 22 are stored as said. The player's position has the wider
                // tolerance of 0.555 / 2, after clamping just inside the pitch.
                h.sayAndHear( GoalieAndPlayerMessage( 1, g, AngleDeg( 33 ), number, p ) );
                ASSERT_EQ( h.memory->goalie().size(), 1u );
                EXPECT_NEAR( h.memory->goalie()[0].pos.x, g.x, 0.05 + 1e-9 );
                ASSERT_EQ( h.memory->player().size(), 1u );
                EXPECT_EQ( h.memory->player()[0].unum, number );
                EXPECT_NEAR( h.memory->player()[0].pos.x, clampTo( p.x, -52.49, 52.49 ), 0.555 / 2 + 1e-9 );
                EXPECT_NEAR( h.memory->player()[0].pos.y, clampTo( p.y, -33.99, 33.99 ), 0.555 / 2 + 1e-9 );
            }
        }
    }
}

TEST( SayMessageRoundTripTest, BallAndGoalie )
{
    // For this kind, the velocity limit is the maximum ball speed after one decay.
    const double m = SP().ballSpeedMax() * SP().ballDecay();
    const Vector2D velocities[] = { { 0, 0 }, { m, m }, { -m, -m }, { 0.77, -1.1 }, { -3 * m, 3 * m } };
    // Goalie points include one on each end of the encoded area and one beyond it at x = 60, which
    // must be clamped to 52.4.
    const Vector2D goalies[] = { { 36.5, -20 }, { 52.5, 20 }, { 60, 0 }, { 44.44, -7.77 } };
    for ( const Vector2D & pos : PITCH_POINTS )
    {
        for ( const Vector2D & vel : velocities )
        {
            for ( const Vector2D & g : goalies )
            {
                SCOPED_TRACE( testing::Message() << pos << ' ' << vel << ' ' << g );
                Hearing h;
                h.sayAndHear( BallGoalieMessage( pos, vel, g, AngleDeg( -120 ) ) );
                ASSERT_EQ( h.memory->ball().size(), 1u );
                const AudioMemory::Ball & ball = h.memory->ball()[0];
                // the grid ends one step short of the far touch and goal lines
                EXPECT_NEAR( ball.pos.x, clampTo( pos.x, -52.5, 52.4 ), 0.05 + 1e-9 );
                EXPECT_NEAR( ball.pos.y, clampTo( pos.y, -34, 33.9 ), 0.05 + 1e-9 );
                // and one velocity step short of +m
                EXPECT_NEAR( ball.vel.x, clampTo( vel.x, -m, m - 2 * m / 63 ), m / 63 + 1e-9 );
                EXPECT_NEAR( ball.vel.y, clampTo( vel.y, -m, m - 2 * m / 63 ), m / 63 + 1e-9 );
                ASSERT_EQ( h.memory->goalie().size(), 1u );
                EXPECT_NEAR( h.memory->goalie()[0].pos.x, clampTo( g.x, 36.5, 52.4 ), 0.05 + 1e-9 );
                EXPECT_NEAR( h.memory->goalie()[0].pos.y, clampTo( g.y, -20, 19.9 ), 0.05 + 1e-9 );
                // The goalie's body must come back exactly as said, -120.
                EXPECT_DOUBLE_EQ( h.memory->goalie()[0].body.degree(), -120.0 );
            }
        }
    }
}

TEST( SayMessageRoundTripTest, BallGoalieGoldenEdges )
{
    const double m = SP().ballSpeedMax() * SP().ballDecay();
    // Each velocity is said with both components equal, so both heard components must match within
    // 1e-12. Zero is not a grid point and is heard as -m / 63, the nearest point below; the top is
    // heard as m - 2 m / 63.
    const struct {
        Vector2D vel;
        double heard;
    } cases[] = {
        { Vector2D( m, m ), m - 2 * m / 63 },
        { Vector2D( 0, 0 ), -m / 63 },
        // an unknown velocity is heard as the grid point nearest rest
        { Vector2D::INVALID, -m / 63 },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( testing::Message() << c.vel );
        Hearing h;
        h.sayAndHear( BallGoalieMessage( Vector2D( 0, 0 ), c.vel, Vector2D( 60, 0 ), AngleDeg( 0 ) ) );
        EXPECT_NEAR( h.memory->ball().at( 0 ).vel.x, c.heard, 1e-12 );
        EXPECT_NEAR( h.memory->ball().at( 0 ).vel.y, c.heard, 1e-12 );
        // The goalie said at x = 60 is heard at the clamped 52.4.
        EXPECT_NEAR( h.memory->goalie().at( 0 ).pos.x, 52.4, 1e-9 );
    }
}

TEST( SayMessageRoundTripTest, GoalieAndPlayerClampsThePlayer )
{
    Hearing h;
    h.sayAndHear( GoalieAndPlayerMessage( 1, Vector2D( 45, 0 ), AngleDeg( 0 ), 22, Vector2D( 60, -40 ) ) );
    EXPECT_EQ( h.memory->player().at( 0 ).unum, 22 );
    // A player said past the corner at (60, -40) is clamped: x to exactly 52.395 and y to exactly
    // -34.0.
    EXPECT_NEAR( h.memory->player().at( 0 ).pos.x, 52.395, 1e-9 );
    EXPECT_NEAR( h.memory->player().at( 0 ).pos.y, -34.0, 1e-9 );
}

TEST( SayMessageRoundTripTest, LinesRequestsStaminaRecoveryDribble )
{
    for ( const double x : { 10.0, 10.3, 23.456, 31.0, 51.9, 52.0, 80.0 } )
    {
        Hearing h;
        h.sayAndHear( OffsideLineMessage( x ) );
        // Offside values above 52 are heard as 52. 73 steps span the 42 m from 10 to 52, so the
        // tolerance is half of 42 / 73 ≈ 0.575, about 0.288.
        EXPECT_NEAR( h.memory->offsideLine().at( 0 ).x, std::min( x, 52.0 ), 42.0 / 73 / 2 + 1e-9 ) << x;
    }
    for ( const double x : { -10.0, -10.3, -23.456, -51.9, -52.0, -80.0 } )
    {
        Hearing h;
        h.sayAndHear( DefenseLineMessage( x ) );
        // Defense mirrors offside on the negative side and is capped at -52.
        EXPECT_NEAR( h.memory->defenseLine().at( 0 ).x, std::max( x, -52.0 ), 42.0 / 73 / 2 + 1e-9 ) << x;
    }
    {
        Hearing h;
        h.sayAndHear( WaitRequestMessage() );
        EXPECT_EQ( h.memory->waitRequest().at( 0 ).sender, h.sender );
    }
    for ( const Vector2D & p : PITCH_POINTS )
    {
        Hearing h;
        h.sayAndHear( PassRequestMessage( p ) );
        // Pass requests clamp x to ±52 and use 511 steps on each axis.
        EXPECT_NEAR( h.memory->passRequest().at( 0 ).pos.x, clampTo( p.x, -52, 52 ), 104.0 / 511 / 2 + 1e-9 ) << p;
        EXPECT_NEAR( h.memory->passRequest().at( 0 ).pos.y, clampTo( p.y, -34, 34 ), 68.0 / 511 / 2 + 1e-9 ) << p;
    }
    for ( const double rate : { 0.0, 0.01, 0.35, 0.5, 0.999, 1.0 } )
    {
        Hearing h;
        // Stamina and recovery are said as values and heard as rates from 0 to 1. The recovery
        // rate is measured from recoverMin to recoverInit, so rate 0.5 is said as their midpoint.
        // Both are heard into one memory, in separate lists.
        h.sayAndHear( StaminaMessage( rate * SP().staminaMax() ) );
        EXPECT_NEAR( h.memory->stamina().at( 0 ).rate, rate, 0.5 / 73 + 1e-9 ) << rate;
        h.sayAndHear( RecoveryMessage( SP().recoverMin() + rate * ( SP().recoverInit() - SP().recoverMin() ) ) );
        EXPECT_NEAR( h.memory->recovery().at( 0 ).rate, rate, 0.5 / 73 + 1e-9 ) << rate;
    }
    for ( const Vector2D & p : PITCH_POINTS )
    {
        for ( const int count : { -5, 1, 4, 10, 99 } )
        {
            Hearing h;
            h.sayAndHear( DribbleMessage( p, count ) );
            const AudioMemory::Dribble & d = h.memory->dribble().at( 0 );
            EXPECT_NEAR( d.target.x, clampTo( p.x, -52.5, 52.5 ), 0.25 + 1e-9 ) << p;
            EXPECT_NEAR( d.target.y, clampTo( p.y, -34, 33.5 ), 0.25 + 1e-9 ) << p;
            // Queue counts -5 and 99 come back as 1 and 10, and the target grid stops at 33.5 in
            // y.
            EXPECT_EQ( d.queue_count, clampTo( count, 1, 10 ) );
        }
    }
}

TEST( SayMessageRoundTripTest, PlayerKinds )
{
    // Checks the number, and a position clamped just inside the pitch to ±52.49 and ±33.99, within
    // the given half step.
    const auto expectPlayer = []( const AudioMemory::Player & heard, int number, const Vector2D & pos, double half )
    {
        EXPECT_EQ( heard.unum, number );
        EXPECT_NEAR( heard.pos.x, clampTo( pos.x, -52.49, 52.49 ), half + 1e-9 ) << pos;
        EXPECT_NEAR( heard.pos.y, clampTo( pos.y, -33.99, 33.99 ), half + 1e-9 ) << pos;
    };

    for ( const Vector2D & p : PITCH_POINTS )
    {
        // The second and third positions are derived from p, so the players in one message differ.
        const Vector2D q( -p.x * 0.5, p.y * 0.7 );
        const Vector2D r( p.y, -p.x * 0.3 );
        for ( const int n : { 1, 11, 12, 22 } )
        {
            SCOPED_TRACE( testing::Message() << p << " number " << n );
            {
                Hearing h;
                h.sayAndHear( OnePlayerMessage( n, p ) );
                expectPlayer( h.memory->player().at( 0 ), n, p, 0.315 );
                // A one-player message carries no body; the parser stores -360 in its place.
                EXPECT_DOUBLE_EQ( h.memory->player().at( 0 ).body, -360.0 );
            }
            {
                Hearing h;
                // 23 - n pairs 1 with 22 and 11 with 12, so every message mixes a teammate with an
                // opponent.
                h.sayAndHear( TwoPlayerMessage( n, p, 23 - n, q ) );
                ASSERT_EQ( h.memory->player().size(), 2u );
                expectPlayer( h.memory->player()[0], n, p, 0.315 );
                expectPlayer( h.memory->player()[1], 23 - n, q, 0.315 );
            }
            {
                Hearing h;
                h.sayAndHear( ThreePlayerMessage( n, p, 23 - n, q, 5, r ) );
                ASSERT_EQ( h.memory->player().size(), 3u );
                expectPlayer( h.memory->player()[0], n, p, 0.315 );
                expectPlayer( h.memory->player()[1], 23 - n, q, 0.315 );
                expectPlayer( h.memory->player()[2], 5, r, 0.315 );
                // playerRecord must hold all three heard players as well.
                EXPECT_EQ( h.memory->playerRecord().size(), 3u );
            }
        }
        for ( const double body : BODIES )
        {
            SCOPED_TRACE( testing::Message() << p << " body " << body );
            for ( const double rate : { 0.0, 0.34, 0.36, 1.0, 1.5 } )
            {
                Hearing h;
                // Rate 1.5 means more than the maximum stamina and must be heard as the maximum.
                h.sayAndHear( SelfMessage( p, AngleDeg( body ), rate * SP().staminaMax() ) );
                const AudioMemory::Player & heard = h.memory->player().at( 0 );
                // A self message names no number, so the heard player takes the sender's.
                EXPECT_EQ( heard.unum, h.sender );
                EXPECT_NEAR( heard.pos.x, clampTo( p.x, -52.5, 52.5 ), 0.2 + 1e-9 );
                EXPECT_NEAR( heard.pos.y, clampTo( p.y, -34, 34 ), 0.2 + 1e-9 );
                EXPECT_LE( angleDiff( heard.body, body ), 6.0 + 1e-9 );
                EXPECT_NEAR( heard.stamina, std::min( rate, 1.0 ) * SP().staminaMax(), SP().staminaMax() / 20 + 1e-9 );
            }
            for ( const int unum : { 1, 11 } )
            {
                Hearing h;
                h.sayAndHear( TeammateMessage( unum, p, AngleDeg( body ) ) );
                // Both kinds are heard into one memory. The opponent's number 1 or 11 is stored as
                // 12 or 22 after the teammate entry, and its stamina is unknown, -1.
                h.sayAndHear( OpponentMessage( unum, p, AngleDeg( body ) ) );
                ASSERT_EQ( h.memory->player().size(), 2u );
                expectPlayer( h.memory->player()[0], unum, p, 0.35 );
                expectPlayer( h.memory->player()[1], unum + 11, p, 0.35 );
                EXPECT_LE( angleDiff( h.memory->player()[0].body, body ), 2.0 + 1e-9 );
                EXPECT_DOUBLE_EQ( h.memory->player()[1].stamina, -1.0 );

                Hearing b;
                const Vector2D ball_pos( p.y, p.x );
                const Vector2D ball_vel( 0.3, -0.2 );
                b.sayAndHear( BallPlayerMessage( ball_pos, ball_vel, unum + 11, p, AngleDeg( body ) ) );
                expectBall( b.memory->ball().at( 0 ), ball_pos, ball_vel );
                // When a ball is said with the player, the player's position gets a wider 0.5
                // tolerance.
                expectPlayer( b.memory->player().at( 0 ), unum + 11, p, 0.5 );
                EXPECT_LE( angleDiff( b.memory->player().at( 0 ).body, body ), 2.0 + 1e-9 );
            }
        }
    }
}

TEST( SayMessageRoundTripTest, SelfBodyAndStaminaEdges )
{
    Hearing h;
    // Exact checks at edges where rounding is easy to get wrong: the rate 0.35 lies halfway
    // between two tenths and must be heard as the upper one, and body 178 as 174.
    h.sayAndHear( SelfMessage( Vector2D( 0, 0 ), AngleDeg( 178 ), 0.35 * SP().staminaMax() ) );
    EXPECT_DOUBLE_EQ( h.memory->player().at( 0 ).body, 174.0 );
    // the rate is multiplied by ten, not divided by a tenth
    EXPECT_DOUBLE_EQ( h.memory->player().at( 0 ).stamina, 0.4 * SP().staminaMax() );
}

TEST( SayMessageRoundTripTest, JoinedTextIsHeardWhole )
{
    std::string text;
    ASSERT_TRUE( OnePlayerMessage( 14, Vector2D( -3, 4 ) ).appendEncoded( text ) );
    ASSERT_TRUE( InterceptMessage( true, 6, 3 ).appendEncoded( text ) );
    ASSERT_TRUE( StaminaMessage( 2000 ).appendEncoded( text ) );
    ASSERT_TRUE( WaitRequestMessage().appendEncoded( text ) );
    // 4 + 3 + 2 + 1 characters fill the 10-character limit exactly.
    ASSERT_EQ( text.size(), 10u );

    Hearing h;
    const char * p = text.c_str();
    int messages = 0;
    while ( *p != '\0' )
    {
        // Each parser returns the characters it consumed, so p steps from one header to the next.
        // at() throws on a character that is no known header, and ASSERT_GT stops the loop on a
        // zero or negative return.
        const int n = h.parsers.at( *p )->parse( h.sender, 0.0, p, h.now );
        ASSERT_GT( n, 0 );
        p += n;
        ++messages;
    }
    EXPECT_EQ( messages, 4 );
    EXPECT_EQ( h.memory->player().at( 0 ).unum, 14 );
    // Intercept cycle 3 is heard as 2, one less.
    EXPECT_EQ( h.memory->ourIntercept().at( 0 ).cycle, 2 );
    EXPECT_NEAR( h.memory->stamina().at( 0 ).rate, 0.5, 0.5 / 73 + 1e-9 );
    EXPECT_EQ( h.memory->waitRequest().size(), 1u );
}

TEST( SayMessageRoundTripTest, SayingAndHearingAreLogged )
{
    const std::string path = testing::TempDir() + "say_message_log_test."
                             + std::to_string( ::getpid() ) + ".log";
    const GameTime log_time( 42, 0 );
    // Logging for the sensor and world flags is switched on at time 42 before the file opens. It
    // is switched off again after close, so later tests write nothing to this log.
    debugLog.setLogFlag( &log_time, Logger::SENSOR | Logger::WORLD, true );
    debugLog.open( path );
    ASSERT_TRUE( debugLog.isOpen() );

    Hearing h;
    h.sayAndHear( PassRequestMessage( Vector2D( 10, -20 ) ) );
    std::string full( 10, 'w' );
    // A ball message after 10 filler characters is over the size limit, and the refusal must be
    // logged.
    EXPECT_FALSE( BallMessage( Vector2D(), Vector2D() ).appendEncoded( full ) );
    debugLog.close();
    debugLog.setLogFlag( nullptr, Logger::SENSOR | Logger::WORLD, false );

    std::ifstream in( path );
    const std::string log( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
    // The file is read whole and removed before the checks, so a failed check leaves no file
    // behind.
    std::remove( path.c_str() );
    // Each expected entry starts with the logged time 42 and comes in turn from the builder, the
    // parser and the memory.
    EXPECT_NE( log.find( "42 2 M PassRequestMessage. success!. dash_target=(10.0 -20.0) -> [" ), std::string::npos ) << log;
    EXPECT_NE( log.find( "42 2 M PassRequestMessageParser: success! sender = 9  request pos = (" ), std::string::npos )
        << log;
    EXPECT_NE( log.find( "42 4 M dova/common/audio_memory: set heard pass request. sender=9 pos=(" ), std::string::npos )
        << log;
    EXPECT_NE( log.find( "42 2 M BallMessage. over the message size : buf = 10, this = 6" ), std::string::npos ) << log;
}
