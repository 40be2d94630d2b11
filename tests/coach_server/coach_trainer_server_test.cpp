// The trainer and the online coach against a real simulator server: what
// they send is obeyed and what they see and hear is what happened. Skipped
// when RCSS_SERVER names no server.
#include <dova/coach/coach_agent.h>
#include <dova/coach/coach_audio_sensor.h>
#include <dova/coach/coach_command.h>
#include <dova/coach/global_visual_sensor.h>
#include <dova/common/basic_client.h>
#include <dova/common/player_param.h>
#include <dova/common/server_param.h>
#include <dova/common/team_graphic.h>
#include <dova/net/udp_socket.h>
#include <dova/trainer/trainer_agent.h>

#include "support/rcss_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace dova;
using dova_test::RcssServer;

namespace {


//! a bare player of a team, speaking through a socket of the test
class RawPlayer {
private:
    // Bound to the local server at the given port; the constructor reads the first answer before
    // fixing the peer.
    UDPSocket M_socket;

public:
    // Every text received, in order of arrival.
    std::vector<std::string> heard;

    RawPlayer( const int port, const std::string & team ) : M_socket( "127.0.0.1", port )
    {
        // An empty team name sends an init without a team, the form the referee below uses on the
        // coach port.
        send( team.empty() ? "(init (version 14))" : "(init " + team + " (version 14))" );
        // the server answers from the player's own port, which later sends go to
        for ( int i = 0; i < 200 && heard.empty(); ++i )
        {
            read();
            std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
        }
        // A refused or missing answer leaves the peer unfixed and ok() false.
        if ( ok() )
        {
            M_socket.lockPeer();
        }
    }

    // Accepted means the first text heard starts with (init and contains no error.
    bool ok() const { return ! heard.empty() && heard.front().compare( 0, 5, "(init" ) == 0 && heard.front().find( "error" ) == std::string::npos; }

    // The size includes the terminating null character, so the server receives it too.
    void send( const std::string & text ) { M_socket.send( text.c_str(), text.size() + 1 ); }

    void read()
    {
        // One byte stays free for the terminator written after each packet.
        char buf[8192];
        int n = 0;
        // Drains the waiting packets; the loop ends at the first receive that returns zero or
        // less.
        while ( ( n = M_socket.receive( buf, sizeof( buf ) - 1 ) ) > 0 )
        {
            buf[n] = '\0';
            heard.emplace_back( buf );
        }
    }

    // A substring search over everything heard so far.
    bool heardText( const std::string & part ) const
    {
        for ( const std::string & h : heard )
        {
            if ( h.find( part ) != std::string::npos )
            {
                return true;
            }
        }
        return false;
    }
};

//! runs an agent's client loop on a thread of its own
template <typename Agent>
struct Running {
    BasicClient client;
    Agent agent;
    std::thread thread;

    bool start( const std::vector<std::string> & args )
    {
        // argv[0] is a program name; the pointers stay valid during init, since args outlives the
        // call.
        std::vector<const char *> argv = { "agent" };
        for ( const std::string & a : args )
        {
            argv.push_back( a.c_str() );
        }
        // A failed init starts no thread.
        if ( ! agent.init( &client, static_cast<int>( argv.size() ), argv.data() ) )
        {
            return false;
        }
        // The client loop gets its own thread, so the test thread can keep sending and polling
        // meanwhile.
        thread = std::thread( [this]
                              { client.run( &agent ); } );
        return true;
    }

    //! waits for the loop to end by itself, within the time
    bool join( const std::chrono::seconds limit )
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        // Polls every 10 ms until the client reports the server gone or the limit passes.
        while ( client.isServerAlive() && std::chrono::steady_clock::now() < until )
        {
            std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
        }
        const bool ended = ! client.isServerAlive();
        // Tells the loop to stop even when the limit ran out, before joining its thread.
        client.setServerAlive( false );
        if ( thread.joinable() )
        {
            thread.join();
        }
        // True only if the loop ended by itself within the limit.
        return ended;
    }
};

// The trainer's script: move, change the mode, then look at the result.
class ScriptedTrainer : public TrainerAgent {
public:
    // Counts calls to actionImpl; the script keys its steps on this number.
    int decisions = 0;
    bool saw_ball = false;
    bool saw_player = false;
    bool saw_play_on = false;

protected:
    void actionImpl() override
    {
        ++decisions;
        if ( decisions == 3 )
        {
            // At the third decision: the ball to (10, 5), Alpha 1 to (-20, 3) facing 90 degrees,
            // and a type change to 2.
            doMoveBall( Vector2D( 10.0, 5.0 ), Vector2D( 0.0, 0.0 ) );
            doMovePlayer( "Alpha", 1, Vector2D( -20.0, 3.0 ), 90.0 );
            doChangePlayerType( "Alpha", 1, 2 );
        }
        if ( decisions == 6 )
        {
            doChangeMode( 3 );  // play_on
        }
        // From the fourth decision on, each view is checked against those targets, within 1.0 in
        // place and in degrees.
        if ( decisions > 3 )
        {
            saw_ball = saw_ball || world().ballPos().dist( Vector2D( 10.0, 5.0 ) ) < 1.0;
            for ( const CoachPlayerObject * p : world().playersLeft() )
            {
                if ( p->unum() == 1 && p->pos().dist( Vector2D( -20.0, 3.0 ) ) < 1.0 && std::fabs( p->body() - 90.0 ) < 1.0 )
                {
                    saw_player = true;
                }
            }
            saw_play_on = saw_play_on || world().gameMode().type() == GameMode::PlayOn;
        }
        // Ends the run when all three were seen or after 80 decisions, whichever comes first.
        if ( ( saw_ball && saw_player && saw_play_on ) || decisions > 80 )
        {
            M_client->setServerAlive( false );
        }
    }
};

TEST( RealServerTrainer, MovesChangesTheModeAndSeesWhatItDid )
{
    DOVA_REQUIRE_RCSS_SERVER();
    RcssServer server( { "server::coach=true" } );
    ASSERT_TRUE( server.start() ) << server.error();

    // The team needs a player, or there is nobody for the trainer to move.
    RawPlayer player( server.port(), "Alpha" );
    ASSERT_TRUE( player.ok() );

    Running<ScriptedTrainer> trainer;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // --use_ear on is confirmed by the (ok ear on) expected in the output.
    ASSERT_TRUE( trainer.start( { "--host", "127.0.0.1", "--port", std::to_string( server.coachPort() ), "--use_ear", "on" } ) );
    const bool ended = trainer.join( std::chrono::seconds( 20 ) );
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE( ended );
    EXPECT_TRUE( trainer.agent.saw_ball );
    EXPECT_TRUE( trainer.agent.saw_player );
    EXPECT_TRUE( trainer.agent.saw_play_on );
    EXPECT_NE( std::string::npos, out.find( "trainer: [0, " ) ) << out;
    EXPECT_NE( std::string::npos, out.find( " recv (ok eye on)" ) ) << out;
    EXPECT_NE( std::string::npos, out.find( " recv (ok ear on)" ) ) << out;
    EXPECT_NE( std::string::npos, out.find( "recv (ok change_player_type Alpha 1 2)" ) ) << out;
    EXPECT_EQ( std::string::npos, err.find( "unsupported" ) ) << err;
    EXPECT_EQ( std::string::npos, err.find( "ERROR" ) ) << err;
    // The types come from the parameter messages the trainer received from the server.
    EXPECT_EQ( 18, PlayerParam::instance().playerTypes() );
}

// The coach's script: change a type, say something, send its logo.
class ScriptedCoach : public CoachAgent {
public:
    int decisions = 0;
    TeamGraphic graphic;
    bool changed = false;
    bool said = false;
    // Atomic because the test thread reads it while the agent thread adds to it.
    std::atomic< int > tiles_sent{ 0 };
    bool heard_player = false;
    bool saw_player = false;
    bool saw_type = false;

protected:
    void actionImpl() override
    {
        ++decisions;
        // Each flag stays true once set, so a later view without the sight does not clear it.
        saw_player = saw_player || world().teammate( 1 ) != nullptr;
        for ( const auto & m : audioSensor().teammateMessages() )
        {
            heard_player = heard_player || ( m.unum_ == 1 && m.message_ == "Abc" );
        }
        // Type 2 for our number 1 is what the change at decision 3 asks for.
        saw_type = saw_type || world().playerTypeId( 1, 1 ) == 2;

        if ( decisions == 3 )
        {
            // Both requests go out in one decision; their results are kept for the test.
            changed = doChangePlayerType( 1, 2 );
            said = doSayFreeform( "(mark 2 5)" );
        }
        if ( decisions == 4 )
        {
            for ( const auto & tile : graphic.tiles() )
            {
                // Only tiles whose send returned true are counted.
                tiles_sent += doTeamGraphic( tile.first.first, tile.first.second, graphic ) ? 1 : 0;
            }
        }
        // Done only when every tile was acknowledged and more than six decisions have passed.
        const bool done = saw_player && heard_player && saw_type
                          && teamGraphicOkSet().size() == graphic.tiles().size() && decisions > 6;
        if ( done || decisions > 80 )
        {
            M_client->setServerAlive( false );  // the exit handler then says nothing more
            sendCommand( CoachByeCommand() );
        }
    }
};

TEST( RealServerCoach, FollowsItsTeamChangesATypeSaysAndSendsItsLogo )
{
    DOVA_REQUIRE_RCSS_SERVER();
    RcssServer server( { "server::coach_w_referee=true" } );
    ASSERT_TRUE( server.start() ) << server.error();

    const std::string xpm_path = server.logDir() + "/logo.xpm";
    {
        std::ofstream out( xpm_path );
        // A 16 by 8 image of two colours: each row is eight a pixels then eight b pixels.
        out << "/* XPM */\nstatic char * logo[] = {\n\"16 8 2 1\",\n\"a c #FF0000\",\n\"b c #0000FF\",\n";
        for ( int i = 0; i < 8; ++i )
        {
            // Rows are separated by commas, and the last one closes the array.
            out << "\"aaaaaaaabbbbbbbb\"" << ( i < 7 ? ",\n" : "};\n" );
        }
    }

    RawPlayer player( server.port(), "Alpha" );
    ASSERT_TRUE( player.ok() );
    player.send( "(clang (ver 7 8))" );  // so that freeform messages reach it
    // a bare trainer starts the game later, so that the clock runs
    RawPlayer referee( server.coachPort(), "" );

    Running<ScriptedCoach> coach;
    // The test expects this image to give two tiles.
    ASSERT_TRUE( coach.agent.graphic.readXpmFile( xpm_path.c_str() ) );
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE( coach.start( { "--host", "127.0.0.1", "--port", std::to_string( server.onlineCoachPort() ), "--team_name",
                                "Alpha" } ) );
    // the player speaks while the coach runs
    bool started = false;
    // At least ten rounds of 50 ms, then as long as the coach runs, but never more than 100
    // rounds.
    for ( int i = 0; i < 100 && ( i < 10 || coach.client.isServerAlive() ); ++i )
    {
        // the server takes a logo only before the kick-off
        if ( ! started && ( coach.agent.tiles_sent == 2 || i == 60 ) )
        {
            // Sent once, after both tiles went out or at round 60 at the latest.
            referee.send( "(start)" );
            started = true;
        }
        // The player speaks each round, so the coach has something to hear whenever it listens.
        player.send( "(say Abc)" );
        player.read();
        std::this_thread::sleep_for( std::chrono::milliseconds( 50 ) );
    }
    const bool ended = coach.join( std::chrono::seconds( 15 ) );
    // One more read picks up what arrived during the join.
    player.read();
    // The coach's stdout is discarded; only stderr is checked.
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    const ScriptedCoach & c = coach.agent;
    EXPECT_TRUE( ended );
    EXPECT_EQ( 1, c.world().ourSide() );
    EXPECT_TRUE( c.saw_player );
    EXPECT_TRUE( c.heard_player );
    EXPECT_TRUE( c.changed );
    EXPECT_TRUE( c.saw_type );
    EXPECT_TRUE( c.said );
    EXPECT_EQ( 2, c.tiles_sent.load() );
    EXPECT_EQ( 2u, c.teamGraphicOkSet().size() );
    // The player hears its own type change and the coach's freeform quoted inside the message.
    EXPECT_TRUE( player.heardText( "(change_player_type 1 2)" ) );
    EXPECT_TRUE( player.heardText( "online_coach_left (freeform \"(mark 2 5)\"))" ) );
    EXPECT_EQ( std::string::npos, err.find( "unsupported" ) ) << err;
    EXPECT_EQ( std::string::npos, err.find( "ERROR" ) ) << err;
}

}  // namespace
