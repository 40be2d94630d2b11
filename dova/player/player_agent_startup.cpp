// The player agent's options and start-up: configuration, the init exchange and output files.

#include <dova/player/player_agent.h>
#include <dova/player/player_agent_internal.h>

#include <dova/common/basic_client.h>
#include <dova/common/logger.h>
#include <dova/common/text_scan.h>
#include <dova/param/cmd_line_parser.h>
#include <dova/param/conf_file_parser.h>
#include <dova/param/param_map.h>
#include <dova/player/player_command.h>

#include <iostream>
#include <sstream>

namespace dova {

using namespace player_agent_internal;

// Returns true only when every setting is accepted; false means either help was shown or a setting
// failed, and the caller must not connect. The command line is read twice. The first pass reads
// the system options, since the player-config path must be known before the file is read. The
// second pass reads the player options after the file, so a command-line value overwrites the same
// option taken from the file.
bool
PlayerAgent::configure( CmdLineParser & cmd_parser )
{
    // Without a client nothing can be configured, started or switched to offline mode, so this
    // counts as a failure.
    if ( ! M_client )
    {
        return false;
    }

    bool help = false;
    std::string player_config_file;

    ParamMap system_options( "System options" );
    // clang-format off
    system_options.add()
        ( "help", "", BoolSwitch( &help ), "print help message." )
        ( "player-config", "", &player_config_file, "specifies player config file." );
    // clang-format on

    ParamMap player_options( "Player options" );
    M_config.buildOptionGroup( player_options );

    cmd_parser.parse( system_options );

    // With help, both option tables are printed and false is returned, so help never goes on to
    // read the config file or connect; setHelpRequested records that this false is a help request.
    if ( help )
    {
        setHelpRequested();
        // init has just printed the banner
        std::cout << std::endl;
        system_options.writeHelp( std::cout, true );
        player_options.writeHelp( std::cout, true );
        return false;
    }

    // A setting that was given but not taken must stop the player before
    // it connects: on the defaults it could join someone else's game.
    bool ok = true;

    // No path means no file: only defaults and command-line values apply.
    if ( ! player_config_file.empty() )
    {
        ConfFileParser conf_parser( player_config_file, ":=", "" );
        // A file that cannot be parsed, or that reports any error, marks the run as failed. The
        // remaining checks still run, so each bad setting is printed in the same run.
        if ( ! conf_parser.parse( player_options )
             || conf_parser.errorCount() > 0 )
        {
            ok = false;
        }
    }

    cmd_parser.parse( player_options );
    if ( cmd_parser.errorCount() > 0 )
    {
        ok = false;
    }

    // Accepts the half-open range [8.0, 15.0): the default 14.0 and 14.5 pass, while 15.0 and 7.9
    // fail.
    if ( ! ( 8.0 <= M_config.version()
             && M_config.version() < 15.0 ) )
    {
        std::cerr << "Unsupported client version: " << M_config.version() << std::endl;
        ok = false;
    }

    // the name goes into the init command and into file names
    if ( ! M_config.checkTeamName() )
    {
        ok = false;
    }

    if ( ! M_config.checkRanges() )
    {
        ok = false;
    }

    // Reached only after every check has printed its own message.
    if ( ! ok )
    {
        return false;
    }

    // The per-category switches take effect only under the master debug switch; otherwise no flag
    // is set here.
    if ( M_config.debug() )
    {
        const bool flags[] = {
            M_config.debugSystem(),
            M_config.debugSensor(),
            M_config.debugWorld(),
            M_config.debugAction(),
            M_config.debugIntercept(),
            M_config.debugKick(),
            M_config.debugHold(),
            M_config.debugDribble(),
            M_config.debugPass(),
            M_config.debugCross(),
            M_config.debugShoot(),
            M_config.debugClear(),
            M_config.debugBlock(),
            M_config.debugMark(),
            M_config.debugPositioning(),
            M_config.debugRole(),
            M_config.debugPlan(),
            M_config.debugTeam(),
            M_config.debugCommunication(),
            M_config.debugAnalyzer(),
            M_config.debugActionChain(),
        };
        // Each category gets the next bit in array order: system 1, sensor 2, world 4, and so on,
        // up to action chain, the twenty-first, with 1<<20 = 1048576. Moving an entry in the array
        // changes which bit it sets.
        std::int32_t level = 1;
        for ( const bool on : flags )
        {
            debugLog.setLogFlag( &M_impl->current_time_, level, on );
            level <<= 1;
        }
    }

    // The count thresholds are set through the classes, not through any one object, and take the
    // values that checkRanges has already bounded to 0..1000.
    SelfObject::setCountThresholds( M_config.selfPosCountThr(),
                                    M_config.selfVelCountThr(),
                                    M_config.selfFaceCountThr() );
    BallObject::setCountThresholds( M_config.ballPosCountThr(),
                                    M_config.ballRposCountThr(),
                                    M_config.ballVelCountThr() );
    PlayerObject::setCountThresholds( M_config.playerPosCountThr(),
                                      M_config.playerVelCountThr(),
                                      M_config.playerFaceCountThr() );

    // Offline mode is chosen only for an offline client number from 1 to 11; the default -1 leaves
    // the client online.
    if ( 1 <= M_config.offlineClientNumber()
         && M_config.offlineClientNumber() <= 11 )
    {
        M_client->setClientMode( BasicClient::OFFLINE );
    }

    return true;
}

// Online start: the host must be non-empty and the connection must succeed before the init or
// reconnect command is sent. On either failure the server is marked not alive and false is
// returned.
bool
PlayerAgent::handleStart()
{
    if ( ! M_client )
    {
        return false;
    }

    if ( M_config.host().empty() )
    {
        M_impl->shortPrefix( std::cerr ) << "***ERROR*** server host name is empty" << std::endl;
        M_client->setServerAlive( false );
        return false;
    }

    if ( ! M_client->connectTo( M_config.host().c_str(),
                                M_config.port(),
                                M_config.intervalMsec() ) )
    {
        M_impl->shortPrefix( std::cerr ) << "***ERROR*** Failed to connect to ["
                                         << M_config.host() << "]" << std::endl;
        M_client->setServerAlive( false );
        return false;
    }

    // A failed send is reported only through the server-alive flag inside sendInitCommand, so true
    // here means the command was attempted, not that it arrived.
    M_impl->sendInitCommand();
    return true;
}

// Offline start makes no connection: it opens the offline client log and only then marks the
// server alive, so a log that fails to open leaves the client stopped.
bool
PlayerAgent::handleStartOffline()
{
    if ( ! M_client )
    {
        return false;
    }

    // The bye that openOfflineLog sends on failure goes out only if the server is already marked
    // alive at this point.
    if ( ! M_impl->openOfflineLog() )
    {
        return false;
    }

    M_client->setServerAlive( true );
    return true;
}

void
PlayerAgent::handleExit()
{
    finish();
    // what the last cycle logged: a failure must show before the exit status is taken
    debugLog.flush();
}

// Sends the bye, then prints the "finished" line only the first time. The bye itself cannot
// repeat, because sendByeCommand clears the server-alive mark after sending.
void
PlayerAgent::finish()
{
    M_impl->sendByeCommand();
    // the client calls the exit handler a second time after a failed start
    if ( M_impl->finish_reported_ )
    {
        return;
    }
    M_impl->finish_reported_ = true;
    std::cout << M_config.teamName() << ' '
              << M_worldmodel.self().unum() << ": "
              << "finished." << std::endl;
}

// A game-over play mode counts as a normal end in either mode. Offline, the log must also have
// been read to its end with at least one message dispatched, so an empty log gives false.
bool
PlayerAgent::endedNormally() const
{
    if ( ! M_client )
    {
        return false;
    }

    if ( M_impl->game_mode_.isGameOver() )
    {
        return true;
    }

    // a log with nothing the player could replay was no replay
    return ( M_client->clientMode() == BasicClient::OFFLINE
             && M_client->offlineLogEnded()
             && M_impl->dispatched_count_ > 0 );
}

// True if any output lost data: the offline client log, the debug log (counted only while debug is
// on) or the debug-client log.
bool
PlayerAgent::lostALog() const
{
    return ( M_client && M_client->offlineLogWriteFailed() )
           || ( M_config.debug() && debugLog.writeFailed() )
           || M_debug_client.writeFailed();
}

// Sends (bye) only while the server is marked alive and then clears the mark, so calls from both
// finish and a failed output send it once.
void
PlayerAgent::Impl::sendByeCommand()
{
    BasicClient * client = agent_.M_client;
    if ( client
         && client->isServerAlive() )
    {
        std::ostringstream os;
        PlayerByeCommand().print( os );
        client->sendText( os.str().c_str() );
        client->setServerAlive( false );
    }
}

// Accepts a message only if it is exactly the reply expected for the configured start. With
// reconnect 1..11 that is "(reconnect <side> <mode>)"; otherwise it is "(init <side> <unum>
// <mode>)" with unum 1..11. Trace: "(init l 7 before_kick_off)" fills 3 fields and end lands on
// the terminating '\0' with side 'l', so true; a trailing " x" leaves msg[end] == ' ' and gives
// false.
bool
PlayerAgent::isIntroductionAnswer( const char * msg ) const
{
    char side = '\0';
    int unum = 0;
    // The 127-character limit in both formats leaves room for the terminator in this 128-byte
    // buffer.
    char mode[128];
    // Starts negative so that a scan which stops before reaching %n fails the end > 0 test.
    int end = -1;

    // The same 1..11 reconnect range decides which command sendInitCommand sends, so the two tests
    // must change together.
    if ( 1 <= M_config.reconnect()
         && M_config.reconnect() <= 11 )
    {
        if ( scan_text( msg, "(reconnect %c %127[A-Za-z0-9_])%n", &side, mode, &end ) != 2 )
        {
            return false;
        }
    }
    else if ( scan_text( msg, "(init %c %d %127[A-Za-z0-9_])%n", &side, &unum, mode, &end ) != 3
              || unum < 1
              || 11 < unum )
    {
        return false;
    }

    // The side must be 'l' or 'r'; the mode field may hold only letters, digits and '_'.
    return end > 0
           && msg[end] == '\0'
           && ( side == 'l' || side == 'r' );
}

// Sends reconnect with the configured number when it is 1..11, otherwise init with the team name,
// protocol version and goalie flag. A send returning zero or less marks the server not alive
// instead of returning an error.
void
PlayerAgent::Impl::sendInitCommand()
{
    BasicClient * client = agent_.M_client;
    const PlayerConfig & config = agent_.config();

    std::ostringstream os;
    if ( 1 <= config.reconnect()
         && config.reconnect() <= 11 )
    {
        shortPrefix( std::cout ) << "reconnect. number = " << config.reconnect() << std::endl;
        PlayerReconnectCommand( config.teamName(), config.reconnect() ).print( os );
    }
    else
    {
        PlayerInitCommand( config.teamName(), config.version(), config.goalie() ).print( os );
    }

    if ( client->sendText( os.str().c_str() ) <= 0 )
    {
        shortPrefix( std::cout ) << "Failed to init ...\n"
                                 << "Exit ..." << std::endl;
        client->setServerAlive( false );
    }
}

// Gives the log directory with a trailing '/': "/tmp" becomes "/tmp/", "/tmp/" stays as it is, and
// an empty directory stays empty, so names are relative to the working directory.
std::string
PlayerAgent::Impl::logPathPrefix() const
{
    std::string prefix = agent_.config().logDir();
    if ( ! prefix.empty()
         && prefix.back() != '/' )
    {
        prefix += '/';
    }
    return prefix;
}

// The file number is the offline client number in offline mode and the player's own uniform number
// online, so online the world model must be initialised first.
bool
PlayerAgent::Impl::openOfflineLog()
{
    BasicClient * client = agent_.M_client;
    const PlayerConfig & config = agent_.config();

    const int number = ( client->clientMode() == BasicClient::OFFLINE
                             ? config.offlineClientNumber()
                             : agent_.world().self().unum() );

    // With the defaults, offline number 7 gives "/tmp/DUNKAR_base-7.ocl". The team name was
    // checked in configure to hold no '/', so it cannot change the directory.
    const std::string path = logPathPrefix()
                             + config.teamName() + "-" + std::to_string( number )
                             + config.offlineLogExt();

    if ( ! client->openOfflineLog( path ) )
    {
        std::cerr << "Failed to open the offline client log file [" << path << "]" << std::endl;
        // online the server has taken the player: it must hear that it leaves
        sendByeCommand();
        client->setServerAlive( false );
        return false;
    }
    return true;
}

// Online only, the debug-server connection is made and the offline log is opened when requested;
// the debug log and the debug-server log are opened in either mode. A file that fails to open
// leads to the bye and a false return, so no settings are sent after it.
bool
PlayerAgent::Impl::openOutputs()
{
    BasicClient * client = agent_.M_client;
    const PlayerConfig & config = agent_.config();
    // Read after analyzeInit has initialised the world model; every file name built here uses it.
    const int unum = agent_.world().self().unum();

    if ( client->clientMode() == BasicClient::ONLINE )
    {
        if ( config.debugServerConnect() )
        {
            agent_.M_debug_client.connect( config.debugServerHost(),
                                           config.debugServerPort() );
        }

        if ( config.offlineLogging()
             && ! openOfflineLog() )
        {
            return false;
        }
    }

    if ( config.debug() )
    {
        const std::string path = logPathPrefix()
                                 + config.teamName() + "-" + std::to_string( unum )
                                 + config.debugLogExt();

        debugLog.open( path );
        if ( ! debugLog.isOpen() )
        {
            std::cerr << config.teamName() << ' ' << unum << ": "
                      << " Failed to open the debug log file [" << path << "]" << std::endl;
            sendByeCommand();
            return false;
        }
    }

    // The file itself is named inside M_debug_client.open; the path in the message below is built
    // here only for the report.
    if ( config.debugServerLogging()
         && ! agent_.M_debug_client.open( config.logDir(), config.teamName(), unum ) )
    {
        std::cerr << config.teamName() << ' ' << unum << ": "
                  << " Failed to open the debug server log file ["
                  << logPathPrefix() << config.teamName() << "-" << unum << ".dcl]" << std::endl;
        sendByeCommand();
        return false;
    }

    return true;
}

// Joins every applicable setting into one text with no separators and sends it once; nothing is
// sent when none applies. With synch_see on and other defaults (opponent audio off, no
// compression), the text starts "(synch_see)(ear (off opp))". A clang command follows only if the
// configured range differs from clang_min_ and clang_max_.
void
PlayerAgent::Impl::sendSettingCommands()
{
    const PlayerConfig & config = agent_.config();

    std::ostringstream os;

    if ( config.synchSee() )
    {
        os << "(synch_see)";
    }

    if ( ! config.hearOpponentAudio() )
    {
        PlayerEarCommand( PlayerEarCommand::OFF,
                          PlayerEarCommand::OPP,
                          PlayerEarCommand::ALL )
            .print( os );
    }

    if ( ! config.useCommunication() )
    {
        PlayerEarCommand( PlayerEarCommand::OFF,
                          PlayerEarCommand::OUR,
                          PlayerEarCommand::ALL )
            .print( os );
    }

    if ( config.clangMin() != clang_min_
         || config.clangMax() != clang_max_ )
    {
        PlayerCLangCommand( config.clangMin(), config.clangMax() ).print( os );
    }

    // The default compression of -1, like any value outside 1..9, sends no compression command.
    if ( 1 <= config.compression()
         && config.compression() <= 9 )
    {
        PlayerCompressionCommand( config.compression() ).print( os );
    }

    const std::string text = os.str();
    if ( ! text.empty() )
    {
        debugLog.addText( Logger::SYSTEM, "---- send[%s]", text.c_str() );
        agent_.M_client->sendText( text.c_str() );
    }
}

// Parses the server's reply to init or reconnect, then sets up the player in a fixed order: play
// mode, server status, player number, world models, their play mode, output files, setting
// commands. The world model must hold the uniform number before openOutputs, whose file names use
// it. Any parse or set-up failure marks the server not alive and stops the sequence.
void
PlayerAgent::Impl::analyzeInit( const char * msg )
{
    BasicClient * client = agent_.M_client;
    PlayerConfig & config = agent_.M_config;

    char side_char = '?';
    int unum = -1;
    char mode_str[128];
    mode_str[0] = '\0';

    // Any reply not starting with "(init " is read as a reconnect reply.
    if ( starts_with( msg, "(init " ) )
    {
        // a reply that does not carry all three fields is no introduction
        if ( scan_text( msg, "(init %c %d %127[^)]", &side_char, &unum, mode_str ) != 3
             || unum < 1 || 11 < unum )
        {
            shortPrefix( std::cerr ) << "***ERROR*** Failed to parse the init reply. ["
                                     << msg << "]" << std::endl;
            if ( client ) client->setServerAlive( false );
            return;
        }

        shortPrefix( std::cerr ) << "init ok.  unum: " << unum
                                 << " side: " << side_char << std::endl;
    }
    else
    {
        if ( scan_text( msg, "(reconnect %c %127[^)]", &side_char, mode_str ) != 2 )
        {
            shortPrefix( std::cerr ) << "***ERROR*** Failed to parse the reconnect reply. ["
                                     << msg << "]" << std::endl;
            if ( client ) client->setServerAlive( false );
            return;
        }

        // A reconnect reply carries no number, so the configured reconnect number is used. It is 0
        // when none was given, which the check below rejects.
        unum = config.reconnect();
        shortPrefix( std::cerr ) << "reconnected as number:" << unum
                                 << "  side: " << side_char << std::endl;
        if ( unum < 1 || 11 < unum )
        {
            shortPrefix( std::cerr ) << "parsed reconnect, but reconect number is not specified??"
                                     << std::endl;
            if ( client ) client->setServerAlive( false );
            return;
        }
    }

    // Only 'l' gives 1; 'r' and any other character give -1.
    const int side = ( side_char == 'l' ? 1 : -1 );

    if ( ! game_mode_.update( mode_str, current_time_ ) )
    {
        std::cerr << config.teamName() << ' '
                  << " Failed to parse init replay message."
                  << " Unknown playmode string. [" << mode_str << "]" << std::endl;
        // An unknown mode string is logged and replaced by play_on, so the play mode still holds a
        // known value.
        game_mode_.update( "play_on", current_time_ );
    }

    updateServerStatus();

    // Player number 0 means not set, and then takes the uniform number: reply unum 7 gives player
    // number 7. A number from 1 to 11 given in the options is kept.
    if ( config.playerNumber() == 0 )
    {
        config.setPlayerNumber( unum );
    }

    if ( ! agent_.M_worldmodel.init( config.teamName(), side, unum, config.goalie() ) )
    {
        if ( client ) client->setServerAlive( false );
        return;
    }

    // The full-state model is set up only under debug_fullstate, with the same team, side, number
    // and goalie flag.
    if ( config.debugFullstate()
         && ! agent_.M_fullstate_worldmodel.init( config.teamName(), side, unum, config.goalie() ) )
    {
        if ( client ) client->setServerAlive( false );
        return;
    }

    // the reply's play mode holds until the referee speaks again: a player
    // that reconnects during play must not take the game as not started
    agent_.M_worldmodel.updateGameMode( game_mode_, current_time_ );
    if ( config.debugFullstate() )
    {
        agent_.M_fullstate_worldmodel.updateGameMode( game_mode_, current_time_ );
    }

    // Without a client the world models are still set up, but no files are opened and no settings
    // are sent.
    if ( ! client )
    {
        return;
    }

    // a player that has said goodbye sends nothing more
    if ( ! openOutputs() )
    {
        return;
    }
    // Reached only when every requested output opened.
    sendSettingCommands();
}

}  // namespace dova
