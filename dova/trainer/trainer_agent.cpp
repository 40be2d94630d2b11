// TrainerAgent: the library's trainer
#include <dova/trainer/trainer_agent.h>

#include <dova/coach/global_visual_sensor.h>
#include <dova/coach/server_cycle.h>
#include <dova/common/audio_memory.h>
#include <dova/common/basic_client.h>
#include <dova/common/game_mode.h>
#include <dova/common/game_time.h>
#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/common/text_scan.h>
#include <dova/common/version.h>
#include <dova/param/cmd_line_parser.h>
#include <dova/param/conf_file_parser.h>
#include <dova/param/param_map.h>
#include <dova/trainer/trainer_command.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

namespace dova {

namespace {

// True when msg starts with the whole of prefix. The comparison covers only strlen(prefix)
// characters of msg, so a message shorter than the prefix does not match.
bool
begins_with( const std::string & msg, const char * prefix )
{
    return msg.compare( 0, std::strlen( prefix ), prefix ) == 0;
}

}  // namespace

// Holds the trainer's per-connection state. analyzeMessage routes each received text to a parser,
// the parsers update the time, game mode, visual sensor and the agent's world model, and action
// runs the user's decision at most once per game time.
class TrainerAgent::Impl {
public:
    TrainerAgent & M_agent;
    // Set by "(think)" and cleared by action once "(done)" has been sent back.
    bool M_think_received;
    // Starts true, so before the first referee message, time only advances on see_global messages
    // (see parseTime). It is later refreshed from every play mode the referee announces.
    bool M_server_cycle_stopped;
    // Starts at cycle -1 so that it differs from the first current time (0,0), and action's first
    // call runs actionImpl.
    GameTime M_last_decision_time;
    GameTime M_current_time;
    GameMode M_game_mode;
    CoachVisualSensor M_visual;

    explicit Impl( TrainerAgent & agent )
        : M_agent( agent ),
          M_think_received( false ),
          M_server_cycle_stopped( true ),
          M_last_decision_time( -1, 0 ),
          M_current_time( 0, 0 )
    {
    }

    BasicClient * client() const { return M_agent.M_client; }

    void analyzeMessage( const std::string & msg );
    bool parseTime( const std::string & msg, const bool by_see_global );
    void analyzeSeeGlobal( const std::string & msg );
    void analyzeHear( const std::string & msg );
    void analyzeReferee( const std::string & msg );
    void analyzeChangePlayerType( const std::string & msg );
    void analyzeInit( const std::string & msg );
    void analyzeOk( const std::string & msg );
    void sendInitCommand();
    void action();
};

void
TrainerAgent::Impl::analyzeMessage( const std::string & msg )
{
    // The protocol version chosen in the configuration. It decides which messages are treated as a
    // global view and is passed to every parameter parser.
    const double version = M_agent.M_config.version();

    if ( begins_with( msg, "(see_global " ) || ( version < 7.0 && begins_with( msg, "(see " ) ) )
    {
        // older clients see the whole field in the long-name form
        if ( parseTime( msg, true ) )
        {
            analyzeSeeGlobal( msg );
        }
    }
    else if ( begins_with( msg, "(hear " ) )
    {
        if ( parseTime( msg, false ) )
        {
            analyzeHear( msg );
        }
    }
    else if ( begins_with( msg, "(think)" ) )
    {
        M_think_received = true;
    }
    else if ( begins_with( msg, "(change_player_type " ) )
    {
        analyzeChangePlayerType( msg );
    }
    else if ( begins_with( msg, "(player_type " ) )
    {
        PlayerTypeSet::instance().insert( PlayerType( msg.c_str(), version ) );
    }
    else if ( begins_with( msg, "(player_param " ) )
    {
        PlayerParam::instance().parse( msg.c_str(), version );
    }
    else if ( begins_with( msg, "(server_param " ) )
    {
        // The default player type is rebuilt after the server parameters change. Under
        // asynchronous timing with a slow-down factor of 2 or more, the receive interval is
        // stretched. For example, a 100 ms step with factor 3 gives 300 ms.
        ServerParam::instance().parse( msg.c_str(), version );
        PlayerTypeSet::instance().rebuildDefaultType();
        const ServerParam & SP = ServerParam::instance();
        if ( ! SP.synchMode() && SP.slowDownFactor() >= 2 )
        {
            client()->setIntervalMSec( static_cast<long>( SP.simulatorStep() ) * SP.slowDownFactor() );
        }
    }
    else if ( begins_with( msg, "(ok " ) )
    {
        analyzeOk( msg );
    }
    else if ( begins_with( msg, "(error " ) || begins_with( msg, "(warning " ) )
    {
        std::cerr << "trainer: " << M_current_time << " recv " << msg << std::endl;
    }
    else if ( begins_with( msg, "(score " ) )
    {
        std::cerr << "trainer: " << M_current_time << " recv score " << msg << std::endl;
    }
    else if ( begins_with( msg, "(init " ) || begins_with( msg, "(reconnect " ) )
    {
        analyzeInit( msg );
    }
    else
    {
        std::cerr << "trainer:" << M_current_time << " received unsupported Message : [" << msg << "]" << std::endl;
    }
}

bool
TrainerAgent::Impl::parseTime( const std::string & msg, const bool by_see_global )
{
    // the first form that reaches a number gives the cycle
    ServerCycle read = ServerCycle::MISSING;
    long cycle = 0;
    // Tries three formats in order. The first skips any leading word, as in "(see_global 120 ...".
    // The other two skip a hear sender, written in parentheses or bare, before the cycle. %n
    // records how far the scan got, and the cycle is read from there. The search stops at the
    // first format that does not return MISSING.
    for ( const char * format : { "(%127s %n", "(hear (%127[^)]) %n", "(hear %127s %n" } )
    {
        char name[128];
        int n = -1;
        if ( std::sscanf( msg.c_str(), format, name, &n ) == 1 && n >= 0 )
        {
            read = read_server_cycle( msg.c_str() + n, cycle );
            if ( read != ServerCycle::MISSING )
            {
                break;
            }
        }
    }
    // A search that ended without a readable cycle, or stopped on a result other than READ, counts
    // as a failure. The caller then drops the message without touching the time.
    if ( read != ServerCycle::READ )
    {
        std::cerr << "trainer: time parse error msg=[" << msg << "]" << std::endl;
        return false;
    }

    // In normal play the time is simply (cycle, 0). In stopped modes a new cycle resets the
    // stopped counter, and a repeated cycle from see_global advances it. For example, (100,2)
    // followed by see_global 100 gives (100,3). A hear with the same cycle leaves the time
    // unchanged.
    if ( ! M_server_cycle_stopped )
    {
        M_current_time.assign( cycle, 0 );
    }
    else if ( cycle != M_current_time.cycle() )
    {
        // Within stopped modes the cycle is expected to advance by exactly one. Any other jump is
        // logged, but the new cycle is still taken.
        if ( cycle != M_current_time.cycle() + 1 )
        {
            std::cerr << "trainer: server cycle stopped mode:"
                      << " previous server time is incorrect?? " << M_current_time << " -> " << cycle << std::endl;
        }
        M_current_time.assign( cycle, 0 );
    }
    else if ( by_see_global )
    {
        M_current_time.assign( cycle, M_current_time.stopped() + 1 );
    }
    return true;
}

void
TrainerAgent::Impl::analyzeSeeGlobal( const std::string & msg )
{
    M_visual.parse( msg.c_str(), M_agent.M_config.version(), M_current_time );
    // The world is updated only when the sensor accepted a view for the current time and the world
    // has not yet been updated for that time. This keeps a repeated see_global from applying
    // twice.
    if ( M_visual.time() == M_current_time && M_agent.M_world.time() != M_current_time )
    {
        M_agent.M_world.updateAfterSeeGlobal( M_visual, M_current_time );
    }
}

void
TrainerAgent::Impl::analyzeHear( const std::string & msg )
{
    char sender[128];
    long cycle = 0;
    // Four layouts are accepted: cycle before the sender or after it, with the sender in
    // parentheses or bare. Only a message from "referee" goes on to play-mode handling, and every
    // other sender is ignored here.
    if ( scan_text( msg.c_str(), "(hear %ld (%127[^)]) ", &cycle, sender ) != 2
         && scan_text( msg.c_str(), "(hear %ld %127s", &cycle, sender ) != 2
         && scan_text( msg.c_str(), "(hear (%127[^)]) %ld", sender, &cycle ) != 2
         && scan_text( msg.c_str(), "(hear %127s %ld", sender, &cycle ) != 2 )
    {
        std::cerr << "trainer: " << M_current_time << " *** ERROR *** failed to parse hear sender. [" << msg
                  << std::endl;
        return;
    }

    if ( std::strcmp( sender, "referee" ) == 0 )
    {
        analyzeReferee( msg );
    }
}

void
TrainerAgent::Impl::analyzeReferee( const std::string & msg )
{
    long cycle = 0;
    char mode[512];
    // Reads the referee's text after the cycle, in either order of cycle and "referee". At most
    // 511 characters are taken, up to the closing parenthesis.
    if ( scan_text( msg.c_str(), "(hear %ld referee %511[^)]", &cycle, mode ) != 2
         && scan_text( msg.c_str(), "(hear referee %ld %511[^)]", &cycle, mode ) != 2 )
    {
        std::cerr << "trainer: " << M_current_time << " playmode scan error. " << msg << std::endl;
        return;
    }

    // When the text names a play mode, the stopped-mode flag is refreshed from it. A game-over
    // mode marks the server dead, which ends the client. Any other mode is passed to the world
    // model.
    if ( M_game_mode.update( mode, M_current_time ) )
    {
        M_server_cycle_stopped = M_game_mode.isServerCycleStoppedMode();
        if ( M_game_mode.isGameOver() )
        {
            client()->setServerAlive( false );
        }
        else
        {
            M_agent.M_world.updateGameMode( M_game_mode, M_current_time );
        }
        return;
    }

    // Parses a card text such as "yellow_card_l_7" into a side and a number. 'l' maps to 1, 'r' to
    // -1 and any other character to 0. A failed parse is logged.
    const auto card = [&]( const char * format, const char * report, const bool yellow )
    {
        char side_char = '?';
        int unum = -1;
        if ( scan_text( mode, format, &side_char, &unum ) != 2 )
        {
            std::cerr << M_agent.M_config.teamName() << " coach: " << M_agent.M_world.time() << report << msg << "]"
                      << std::endl;
        }
        const int side = ( side_char == 'l' ? 1 : side_char == 'r' ? -1
                                                                   : 0 );
        if ( yellow )
        {
            M_agent.M_world.setYellowCard( side, unum );
        }
        else
        {
            M_agent.M_world.setRedCard( side, unum );
        }
    };

    // Compared by prefix, so a card text carrying side and number still matches its kind.
    if ( std::strncmp( mode, "yellow_card", 11 ) == 0 )
    {
        card( "yellow_card_%c_%d", " could not parse the yellow card message [", true );
    }
    else if ( std::strncmp( mode, "red_card", 8 ) == 0 )
    {
        card( "red_card_%c_%d", " could not parse the red card message [", false );
    }
    else if ( std::strncmp( mode, "training", 8 ) == 0 )
    {
        M_agent.M_world.setTrainingTime( M_current_time );
    }
    else
    {
        std::cerr << "trainer: " << M_agent.M_world.time() << " Unknown playmode string." << mode << std::endl;
    }
}

void
TrainerAgent::Impl::analyzeChangePlayerType( const std::string & msg )
{
    // the server answers the trainer's command with "(ok change_player_type TEAM UNUM TYPE)"
    char team_name[32];
    int unum = -1;
    int type = -1;
    // Expects the ok-reply form. The team name is at most 31 characters, up to a space, and both
    // numbers must be non-negative.
    if ( scan_text( msg.c_str(), " ( ok change_player_type %31[^ ] %d %d ) ", team_name, &unum, &type ) != 3
         || unum < 0 || type < 0 )
    {
        std::cerr << "trainer: " << M_current_time << " ***ERROR*** parse error. " << msg << std::endl;
        return;
    }

    GlobalWorldModel & world = M_agent.M_world;
    int side = 0;
    // A known team name gives its side. An unknown name fills the first empty slot, left before
    // right. When both names are already set to other teams, the change is ignored.
    if ( world.teamNameLeft() == team_name )
    {
        side = 1;
    }
    else if ( world.teamNameRight() == team_name )
    {
        side = -1;
    }
    else if ( world.teamNameLeft().empty() )
    {
        world.setTeamName( 1, team_name );
        side = 1;
    }
    else if ( world.teamNameRight().empty() )
    {
        world.setTeamName( -1, team_name );
        side = -1;
    }
    else
    {
        return;
    }
    world.changePlayerType( side, unum, type );
}

void
TrainerAgent::Impl::analyzeInit( const std::string & msg )
{
    // Only the exact "(init ok)" prefix counts as success. Any other reply, including "(reconnect
    // ...", marks the server dead.
    if ( ! begins_with( msg, "(init ok)" ) )
    {
        std::cerr << "trainer: Failed to init trainer.. init reply message=[" << msg << "]" << std::endl;
        client()->setServerAlive( false );
        return;
    }

    const TrainerOptions & config = M_agent.M_config;
    if ( config.useEye() )
    {
        M_agent.doEye( true );
    }
    if ( config.useEar() )
    {
        M_agent.doEar( true );
    }
    // Compression is requested only for levels 1 to 9. The client switches to the new level later,
    // when the server confirms it in analyzeOk.
    if ( 1 <= config.compression() && config.compression() <= 9 )
    {
        M_agent.sendCommand( TrainerCompressionCommand( config.compression() ) );
    }
    // Resets the receive interval to one simulator step.
    client()->setIntervalMSec( ServerParam::instance().simulatorStep() );
}

void
TrainerAgent::Impl::analyzeOk( const std::string & msg )
{
    if ( begins_with( msg, "(ok look " ) )
    {
        std::cout << "trainer: " << M_current_time << " recv (ok look ..." << std::endl;
    }
    else if ( begins_with( msg, "(ok check_ball " ) )
    {
        std::cout << "trainer: " << M_current_time << " recv (ok check_ball ..." << std::endl;
    }
    else if ( begins_with( msg, "(ok compression " ) )
    {
        int level = 0;
        // The client's compression level changes only after this confirmation has been parsed.
        if ( scan_text( msg.c_str(), "(ok compression %d)", &level ) == 1 )
        {
            std::cerr << "trainer: " << M_current_time << " set compression level " << level << std::endl;
            client()->setCompressionLevel( level );
        }
    }
    else if ( begins_with( msg, "(ok eye " ) || begins_with( msg, "(ok ear " ) )
    {
        std::cout << "trainer: " << M_current_time << " recv " << msg << std::endl;
    }
    else if ( begins_with( msg, "(ok team_names " ) )
    {
        std::cout << "trainer: " << M_current_time << " recv " << msg << std::endl;
        char left[32];
        char right[32];
        // Reads both team names, each up to 31 characters. When only the left team has joined, the
        // scan stops after one name and only the left side is set.
        const int n = std::sscanf( msg.c_str(), "(ok team_names (team l %31[^)]) (team r %31[^)]))", left, right );
        if ( n == 2 )
        {
            M_agent.M_world.setTeamName( 1, left );
            M_agent.M_world.setTeamName( -1, right );
        }
        else if ( n == 1 )
        {
            M_agent.M_world.setTeamName( 1, left );
        }
    }
    else if ( begins_with( msg, "(ok change_player_type " ) )
    {
        std::cout << "trainer: " << M_current_time << " recv " << msg << std::endl;
        // Shares the parser with the unprompted form, so the world's player types follow the
        // server's confirmation.
        analyzeChangePlayerType( msg );
    }
    else
    {
        std::cout << "trainer: " << M_current_time << " recv " << msg << std::endl;
    }
}

void
TrainerAgent::Impl::sendInitCommand()
{
    // Nothing is sent unless the client still counts the server as alive. A failed send marks it
    // dead, so the run ends.
    if ( ! client()->isServerAlive() )
    {
        std::cerr << "trainer: server is not alive" << std::endl;
        return;
    }
    if ( M_agent.sendCommand( TrainerInitCommand( M_agent.M_config.version() ) ) )
    {
        std::cerr << "trainer: send init" << std::endl;
    }
    else
    {
        std::cerr << "trainer: Failed to init...\nExit." << std::endl;
        client()->setServerAlive( false );
    }
}

void
TrainerAgent::Impl::action()
{
    // actionImpl runs once per distinct game time, even if action is called again within the same
    // time.
    if ( M_current_time != M_last_decision_time )
    {
        M_agent.actionImpl();
        M_last_decision_time = M_current_time;
    }
    // A think request is answered with "(done)" after any decision, and only once, because the
    // flag is then cleared.
    if ( M_think_received )
    {
        M_agent.sendCommand( TrainerDoneCommand() );
        M_think_received = false;
    }
}

//////////////////////////////////////////////////////////////////////

TrainerAgent::TrainerAgent() : SoccerAgent(), M_impl( new Impl( *this ) )
{
    M_world.init( 0, 999 );
    M_world.setAudioMemory( std::make_shared<AudioMemory>() );
}

TrainerAgent::~TrainerAgent() = default;

const CoachVisualSensor &
TrainerAgent::visualSensor() const
{
    // Read-only access to the state kept in Impl.
    return M_impl->M_visual;
}

const GameTime &
TrainerAgent::currentTime() const
{
    return M_impl->M_current_time;
}

bool
TrainerAgent::configure( CmdLineParser & cmd_parser )
{
    bool help = false;
    std::string trainer_config_file;

    // The help and config-file options are parsed first, because they decide whether help is
    // printed and which file is read. The trainer options are then read from that file, followed
    // by the command line.
    ParamMap system_options( "System options" );
    // clang-format off
    system_options.add()
        ( "help", "", BoolSwitch( &help ), "print help message." )
        ( "trainer-config", "", &trainer_config_file, "specifies trainer config file." );
    // clang-format on

    ParamMap trainer_options( "Trainer options" );
    M_config.buildOptionGroup( trainer_options );

    cmd_parser.parse( system_options );

    if ( help )
    {
        std::cout << library_banner() << std::endl;
        system_options.writeHelp( std::cout, true );
        trainer_options.writeHelp( std::cout, true );
        return false;
    }

    if ( ! trainer_config_file.empty() )
    {
        ConfFileParser conf_parser( trainer_config_file, ":=", "" );
        conf_parser.parse( trainer_options );
    }

    cmd_parser.parse( trainer_options );

    // Only protocol versions from 1.0 up to, but not including, 15.0 are accepted. Anything else
    // makes configure return false.
    if ( M_config.version() < 1.0 || 15.0 <= M_config.version() )
    {
        std::cerr << "Unsupported client version: " << M_config.version() << std::endl;
        return false;
    }
    return true;
}

bool
TrainerAgent::handleStart()
{
    if ( ! M_client )
    {
        return false;
    }

    if ( M_config.host().empty() )
    {
        std::cerr << "trainer: ***ERROR*** server host name is empty" << std::endl;
        M_client->setServerAlive( false );
        return false;
    }

    // Connects using one simulator step as the receive interval. The init command is sent only
    // after the connection succeeds.
    if ( ! M_client->connectTo( M_config.host().c_str(), M_config.port(), ServerParam::instance().simulatorStep() ) )
    {
        std::cerr << "trainer: ***ERROR*** failed to connect." << std::endl;
        M_client->setServerAlive( false );
        return false;
    }

    M_impl->sendInitCommand();
    return true;
}

void
TrainerAgent::handleMessage()
{
    if ( ! M_client )
    {
        std::cerr << "TrainerAgent::handleMessage(). Client is not registered." << std::endl;
        return;
    }

    // Drains every message waiting, so that the time and the world reflect all of them before any
    // decision is made.
    while ( M_client->receiveMessage() > 0 )
    {
        M_impl->analyzeMessage( M_client->message() );
    }

    // After a think request, the trainer acts at once.
    if ( M_impl->M_think_received )
    {
        M_impl->action();
        return;
    }

    // Otherwise it acts only in asynchronous mode, once per time, and only after a global view for
    // the current time has arrived.
    if ( ServerParam::instance().synchMode() || M_impl->M_current_time == M_impl->M_last_decision_time
         || M_impl->M_visual.time() != M_impl->M_current_time )
    {
        return;
    }
    M_impl->action();
}

void
TrainerAgent::handleTimeout( const int /*timeout_count*/, const int waited_msec )
{
    if ( ! M_client )
    {
        std::cerr << "TrainerAgent::handleTimeout(). Client is not registered." << std::endl;
        return;
    }
    // The server is given up when the wait exceeds the configured seconds. For example, 5 seconds
    // allows up to 5000 ms.
    if ( static_cast<long>( M_config.serverWaitSeconds() ) * 1000 < waited_msec )
    {
        M_client->setServerAlive( false );
    }
}

void
TrainerAgent::handleExit()
{
    if ( M_client && M_client->isServerAlive() )
    {
        M_client->setServerAlive( false );
    }
    std::cerr << "trainer: finished." << std::endl;
}

//////////////////////////////////////////////////////////////////////

bool
TrainerAgent::sendCommand( const TrainerCommand & com )
{
    if ( ! M_client )
    {
        return false;
    }
    // Serializes the command. An empty text, no client, or a send returning less than 1 makes the
    // call return false.
    std::ostringstream os;
    com.toStr( os );
    const std::string text = os.str();
    if ( text.empty() )
    {
        return false;
    }
    if ( M_client->sendText( text.c_str() ) < 1 )
    {
        std::cout << "failed to send command [" << text << "]" << std::endl;
        return false;
    }
    // Each successful send is echoed to standard output, except the "(done)" answer to a think
    // request.
    if ( text != "(done)" )
    {
        std::cout << "OK send command [" << text << "]" << std::endl;
    }
    return true;
}

bool
TrainerAgent::doCheckBall()
{
    // Like the other do* helpers, this returns sendCommand's result. True means only that the text
    // was sent, not that the server accepted it.
    return sendCommand( TrainerCheckBallCommand() );
}

bool
TrainerAgent::doLook()
{
    return sendCommand( TrainerLookCommand() );
}

bool
TrainerAgent::doTeamNames()
{
    return sendCommand( TrainerTeamNamesCommand() );
}

bool
TrainerAgent::doEye( const bool on )
{
    return sendCommand( TrainerEyeCommand( on ) );
}

bool
TrainerAgent::doEar( const bool on )
{
    return sendCommand( TrainerEarCommand( on ) );
}

bool
TrainerAgent::doKickOff()
{
    return sendCommand( TrainerKickOffCommand() );
}

bool
TrainerAgent::doMoveBall( const Vector2D & pos, const Vector2D & vel )
{
    return sendCommand( TrainerMoveBallCommand( pos, vel ) );
}

bool
TrainerAgent::doMovePlayer( const std::string & team_name, const int unum, const Vector2D & pos )
{
    // Without a direction, the player's facing is not part of the command.
    return sendCommand( TrainerMovePlayerCommand( team_name, unum, pos ) );
}

bool
TrainerAgent::doMovePlayer( const std::string & team_name, const int unum, const Vector2D & pos, const double dir )
{
    return sendCommand( TrainerMovePlayerCommand( team_name, unum, pos, dir ) );
}

bool
TrainerAgent::doRecover()
{
    return sendCommand( TrainerRecoverCommand() );
}

bool
TrainerAgent::doChangeMode( const int playmode )
{
    return sendCommand( TrainerChangeModeCommand( playmode ) );
}

bool
TrainerAgent::doChangePlayerType( const std::string & team_name, const int unum, const int type )
{
    // The server's confirmation is handled by analyzeOk, which updates the player type in the
    // world model.
    return sendCommand( TrainerChangePlayerTypeCommand( team_name, unum, type ) );
}

bool
TrainerAgent::doSay( const std::string & message )
{
    return sendCommand( TrainerSayCommand( message ) );
}

}  // namespace dova
