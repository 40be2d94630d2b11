// CoachAgent: the library's online coach
#include <dova/coach/coach_agent.h>

#include <dova/coach/coach_audio_sensor.h>
#include <dova/coach/coach_command.h>
#include <dova/coach/global_visual_sensor.h>
#include <dova/coach/server_cycle.h>
#include <dova/common/audio_memory.h>
#include <dova/common/basic_client.h>
#include <dova/common/game_mode.h>
#include <dova/common/game_time.h>
#include <dova/common/logger.h>
#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/common/team_graphic.h>
#include <dova/common/text_scan.h>
#include <dova/common/version.h>
#include <dova/param/cmd_line_parser.h>
#include <dova/param/conf_file_parser.h>
#include <dova/param/param_map.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

namespace dova {

namespace {

// Compares only the first strlen(prefix) characters. A message shorter than the prefix gives a
// shorter substring, so it never matches.
bool
begins_with( const std::string & msg, const char * prefix )
{
    return msg.compare( 0, std::strlen( prefix ), prefix ) == 0;
}

// Example: log_dir "logs", team "foo" and ext ".log" give "logs/foo-coach.log". A dir that already
// ends in '/' gets no second slash, and an empty dir gives the bare "foo-coach.log".
std::string
coach_file_path( const std::string & log_dir, const std::string & team_name, const std::string & ext )
{
    std::string path = log_dir;
    if ( ! path.empty() && path.back() != '/' )
    {
        path += '/';
    }
    return path + team_name + "-coach" + ext;
}

// the team-graphic cap is shared by every coach of the process
GameTime g_team_graphic_time( -1, 0 );
// Counts the doTeamGraphic tries made at g_team_graphic_time. doTeamGraphic sets it back to zero
// when the time changes, and the process reset below does too.
int g_team_graphic_count = 0;

}  // namespace

// Holds the agent's parsing and timing state. As a friend it reaches the agent's protected config,
// world, client and debug client.
class CoachAgent::Impl {
public:
    CoachAgent & M_agent;
    // Set by "(think)" and cleared by action once the done command is sent. handleMessage and
    // handleMessageOffline call action only while it is set.
    bool M_think_received;
    // Starts true, so until the referee sets a play mode, parseTime uses the stopped-time rules.
    // It follows GameMode::isServerCycleStoppedMode after each play mode the referee sends.
    bool M_server_cycle_stopped;
    // Starts at cycle -1, so the first call to action always reaches actionImpl whatever the
    // current time is.
    GameTime M_last_decision_time;
    GameTime M_current_time;
    GameMode M_game_mode;
    CoachVisualSensor M_visual;
    CoachAudioSensor M_audio;
    // The constructor hands this same pointer to the world model through setAudioMemory.
    std::shared_ptr<AudioMemory> M_audio_memory;  //!< also the world model's

    explicit Impl( CoachAgent & agent )
        : M_agent( agent ),
          M_think_received( false ),
          M_server_cycle_stopped( true ),
          M_last_decision_time( -1, 0 ),
          M_current_time( 0, 0 ),
          M_audio_memory( std::make_shared<AudioMemory>() )
    {
    }

    const std::string & teamName() const { return M_agent.M_config.teamName(); }
    BasicClient * client() const { return M_agent.M_client; }

    void analyzeMessage( const std::string & msg );
    bool parseTime( const std::string & msg, const bool by_see_global );
    void analyzeSeeGlobal( const std::string & msg );
    void analyzeHear( const std::string & msg );
    void analyzeReferee( const std::string & msg );
    void analyzeOk( const std::string & msg );
    void analyzeChangePlayerType( const std::string & msg );
    void analyzeInit( const std::string & msg );
    void analyzePlayerType( const std::string & msg );
    void analyzePlayerParam( const std::string & msg );
    void analyzeServerParam( const std::string & msg );

    bool openOfflineLog();
    bool openDebugLog();
    void initDebug();
    void sendSettingCommands();
    void sendInitCommand();
    void sendByeCommand();
    void action();
};

// Dispatches on the message's opening word. "(see " is read as see_global only below version 7;
// "(see_global " cannot match "(see " because the fifth character differs. A message that matches
// no prefix is printed as unsupported.
void
CoachAgent::Impl::analyzeMessage( const std::string & msg )
{
    // Read for each message, because both the dispatch and the parsers depend on the configured
    // protocol version.
    const double version = M_agent.M_config.version();

    if ( begins_with( msg, "(see_global " ) )
    {
        analyzeSeeGlobal( msg );
    }
    else if ( version < 7.0 && begins_with( msg, "(see " ) )
    {
        // older clients see the whole field in the long-name form
        analyzeSeeGlobal( msg );
    }
    else if ( begins_with( msg, "(hear " ) )
    {
        analyzeHear( msg );
    }
    else if ( begins_with( msg, "(think)" ) )
    {
        // Only raises the flag. The decision runs after handleMessage has read every pending
        // message, so the world holds the whole cycle's input first.
        M_think_received = true;
    }
    else if ( begins_with( msg, "(change_player_type " ) )
    {
        analyzeChangePlayerType( msg );
    }
    else if ( begins_with( msg, "(clang " ) )
    {
        // ignored
    }
    else if ( begins_with( msg, "(player_type " ) )
    {
        analyzePlayerType( msg );
    }
    else if ( begins_with( msg, "(player_param " ) )
    {
        analyzePlayerParam( msg );
    }
    else if ( begins_with( msg, "(server_param " ) )
    {
        analyzeServerParam( msg );
    }
    else if ( begins_with( msg, "(ok " ) )
    {
        analyzeOk( msg );
    }
    else if ( begins_with( msg, "(error " ) || begins_with( msg, "(warning " ) || begins_with( msg, "(score " )
              || begins_with( msg, "(include " ) )
    {
        // Only printed to stderr, stamped with the world model's time; the agent's state is left
        // unchanged.
        std::cerr << teamName() << " coach: " << M_agent.M_world.time() << " recv " << msg << std::endl;
    }
    else if ( begins_with( msg, "(init " ) )
    {
        analyzeInit( msg );
    }
    else
    {
        std::cerr << teamName() << " coach: " << M_agent.M_world.time() << " received unsupported Message : ["
                  << msg << "]" << std::endl;
    }
}

// Skips the opening word (at most 15 characters) and uses %n to find where the cycle starts, then
// reads it with read_server_cycle. A false return makes the caller drop the whole message.
bool
CoachAgent::Impl::parseTime( const std::string & msg, const bool by_see_global )
{
    char name[16];
    int n = -1;
    long cycle = 0;
    if ( std::sscanf( msg.c_str(), "(%15s %n", name, &n ) != 1 || n < 0
         || read_server_cycle( msg.c_str() + n, cycle ) != ServerCycle::READ )
    {
        std::cerr << teamName() << " coach:" << M_agent.M_world.time() << " ***ERROR*** failed to parse time msg=["
                  << msg << "]" << std::endl;
        return false;
    }

    // In normal play, each timed message sets the time to (cycle, 0). The cycle banner goes to the
    // debug log only when the cycle actually changes.
    if ( ! M_server_cycle_stopped )
    {
        if ( cycle != M_current_time.cycle() )
        {
            debugLog.addText( -1, "CYCLE %ld-0  -------------------------------------------------", cycle );
        }
        M_current_time.assign( cycle, 0 );
    }
    else if ( cycle == M_current_time.cycle() )
    {
        // In stopped mode at the same cycle, only see_global advances the stopped count: (100,2)
        // followed by see_global at 100 gives (100,3). Hear messages leave the count as it is.
        if ( by_see_global )
        {
            debugLog.addText( -1,
                              "CYCLE %ld-%ld -------------------- stopped time was updated by see_global",
                              cycle,
                              static_cast<long>( M_current_time.stopped() + 1 ) );
            M_current_time.assign( cycle, M_current_time.stopped() + 1 );
        }
    }
    else
    {
        // Stopped mode with a new cycle means play has resumed. The new time is (cycle, 0) in
        // every case, but a jump other than +1 is reported. For example, (100,3) followed by 103
        // warns, while 101 does not.
        debugLog.addText( -1, "CYCLE %ld-0 -------------------- return from cycle stop", cycle );
        if ( cycle != M_current_time.cycle() + 1 )
        {
            std::cerr << "coach: server cycle stopped mode:"
                      << " previous server time is incorrect?? " << M_current_time << " -> " << cycle << std::endl;
            debugLog.addText( Logger::SYSTEM,
                              "server cycle stopped mode: previous server time is incorrect??  (%ld, %ld) -> %ld",
                              static_cast<long>( M_current_time.cycle() ),
                              static_cast<long>( M_current_time.stopped() ),
                              cycle );
        }
        M_current_time.assign( cycle, 0 );
    }
    return true;
}

void
CoachAgent::Impl::analyzeSeeGlobal( const std::string & msg )
{
    // Advances the time first, so the sensor parses with the time of this very message.
    if ( ! parseTime( msg, true ) )
    {
        return;
    }
    M_visual.parse( msg.c_str(), M_agent.M_config.version(), M_current_time );
    // The world model is updated only when the sensor's time equals the agent's current time after
    // parsing.
    if ( M_visual.time() == M_current_time )
    {
        M_agent.M_world.updateAfterSeeGlobal( M_visual, M_current_time );
    }
}

void
CoachAgent::Impl::analyzeHear( const std::string & msg )
{
    // Passes false, so a hear message in stopped mode never raises the stopped count.
    if ( ! parseTime( msg, false ) )
    {
        return;
    }

    long cycle = 0;
    char sender[128];
    // Re-reads the cycle only to reach the sender word, which is cut at 127 characters. Only a
    // sender of "referee" or one starting with "(p" is acted on; any other sender is dropped
    // without a message.
    if ( scan_text( msg.c_str(), "(hear %ld %127s ", &cycle, sender ) != 2 )
    {
        std::cerr << teamName() << " coach: " << M_agent.M_world.time() << " Error. failed to parse audio sender. ["
                  << msg << std::endl;
        return;
    }

    if ( std::strcmp( sender, "referee" ) == 0 )
    {
        analyzeReferee( msg );
    }
    else if ( std::strncmp( sender, "(p", 2 ) == 0 )
    {
        if ( M_agent.M_config.hearSay() )
        {
            // Player messages go to the audio sensor only when hear_say is on.
            M_audio.parsePlayerMessage( msg.c_str(), M_current_time );
        }
    }
}

void
CoachAgent::Impl::analyzeReferee( const std::string & msg )
{
    long cycle = 0;
    char mode[512];
    // Takes the play-mode text up to the first ')', at most 511 characters, e.g. "yellow_card_l_7"
    // from "(hear 100 referee yellow_card_l_7)".
    if ( scan_text( msg.c_str(), "(hear %ld referee %511[^)]", &cycle, mode ) != 2 )
    {
        std::cerr << teamName() << " coach: " << M_agent.M_world.time() << " ***ERROR*** Failed to scan playmode."
                  << msg << std::endl;
        return;
    }

    // A mode that GameMode accepts updates the stopped flag, which parseTime uses for the next
    // message. At game over the bye command is sent in place of a world update.
    if ( M_game_mode.update( mode, M_current_time ) )
    {
        M_server_cycle_stopped = M_game_mode.isServerCycleStoppedMode();
        if ( M_game_mode.isGameOver() )
        {
            sendByeCommand();
        }
        else
        {
            M_agent.M_world.updateGameMode( M_game_mode, M_current_time );
        }
        return;
    }

    // Reads the side letter and the number from the mode. 'l' maps to 1 and 'r' to -1, so
    // "red_card_r_5" becomes side -1, unum 5. Any other letter maps to 0.
    const auto card = [&]( const char * format, const char * report, const bool yellow )
    {
        char side_char = '?';
        int unum = -1;
        if ( scan_text( mode, format, &side_char, &unum ) != 2 )
        {
            std::cerr << teamName() << " coach: " << M_agent.M_world.time() << report << msg << "]" << std::endl;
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

    // The compared lengths 11, 8 and 8 are exactly the lengths of "yellow_card", "red_card" and
    // "training".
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
        std::cerr << teamName() << " coach: " << M_agent.M_world.time() << " Unknown playmode string." << mode
                  << std::endl;
    }
}

void
CoachAgent::Impl::analyzeOk( const std::string & msg )
{
    const std::string & team = teamName();
    const GameTime & wtime = M_agent.M_world.time();

    if ( begins_with( msg, "(ok say)" ) )
    {
        // nothing
    }
    else if ( begins_with( msg, "(ok team_graphic " ) )
    {
        int x = -1;
        int y = -1;
        // A tile is recorded only when both coordinates scan and neither is negative. "(ok
        // team_graphic 3 2)" adds (3,2) to the set the agent exposes through teamGraphicOkSet.
        if ( scan_text( msg.c_str(), "(ok team_graphic %d %d)", &x, &y ) == 2 && x >= 0 && y >= 0 )
        {
            M_agent.M_team_graphic_ok_set.insert( TileIndex( x, y ) );
        }
        else
        {
            std::cout << team << " coach: " << wtime << " recv illegal message. " << msg << std::endl;
        }
    }
    else if ( begins_with( msg, "(ok look " ) )
    {
        std::cout << team << " coach: " << wtime << "recv (ok look ..." << std::endl;
    }
    else if ( begins_with( msg, "(ok check_ball " ) )
    {
        std::cout << team << " coach: " << wtime << " recv (ok check_ball ..." << std::endl;
    }
    else if ( begins_with( msg, "(ok change_player_type " ) )
    {
        // analyzeChangePlayerType matches this as the answer to our own command and changes
        // nothing.
        analyzeChangePlayerType( msg );
    }
    else if ( begins_with( msg, "(ok compression " ) )
    {
        int level = 0;
        if ( scan_text( msg.c_str(), "(ok compression %d)", &level ) == 1 )
        {
            std::cout << team << " coach: " << wtime << " set compression level " << level << std::endl;
            // The client is given the level only once the server has confirmed it, not when
            // sendSettingCommands sends the request.
            client()->setCompressionLevel( level );
        }
    }
    else if ( begins_with( msg, "(ok team_names " ) )
    {
        std::cout << team << " coach: " << wtime << " recv " << msg << std::endl;
        char left[32];
        char right[32];
        // Each name is cut at 31 characters. n is 1 when only the left team's entry scans, so only
        // side 1 is named then.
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
    else
    {
        std::cout << team << " coach: " << wtime << " recv " << msg << std::endl;
    }
}

// Tries three forms in turn. "(ok change_player_type 3 5)" is our own answer and is ignored.
// "(change_player_type 3 5)" sets our unum 3 to type 5. "(change_player_type 4)" marks opponent 4
// with unknown type -1.
void
CoachAgent::Impl::analyzeChangePlayerType( const std::string & msg )
{
    int unum = -1;
    int type = -1;
    if ( scan_text( msg.c_str(), " ( ok change_player_type %d %d ) ", &unum, &type ) == 2 )
    {
        // the answer to our own command
    }
    else if ( scan_text( msg.c_str(), " ( change_player_type %d %d ) ", &unum, &type ) == 2 )
    {
        M_agent.M_world.changePlayerType( M_agent.M_world.ourSide(), unum, type );
    }
    // the whole message: a second number that does not read is not the opponents' form
    else if ( int end = 0;
              scan_text( msg.c_str(), " ( change_player_type %d ) %n", &unum, &end ) == 1
              && end > 0 )
    {
        // an opponent changed to a type the server does not tell
        M_agent.M_world.changePlayerType( M_agent.M_world.ourSide() == 1 ? -1 : 1, unum, -1 );
    }
    else
    {
        std::cerr << " ***ERROR*** parse error. " << msg << std::endl;
    }
}

void
CoachAgent::Impl::analyzePlayerType( const std::string & msg )
{
    // Parsed with the configured version, then stored in the process-wide set before the subclass
    // hook runs.
    const PlayerType player_type( msg.c_str(), M_agent.M_config.version() );
    PlayerTypeSet::instance().insert( player_type );
    M_agent.onPlayerType();
}

void
CoachAgent::Impl::analyzePlayerParam( const std::string & msg )
{
    // The global parameters are parsed first, so both the world model and onPlayerParam read the
    // new values.
    PlayerParam::instance().parse( msg.c_str(), M_agent.M_config.version() );
    M_agent.M_world.setPlayerParam();
    M_agent.onPlayerParam();
}

void
CoachAgent::Impl::analyzeServerParam( const std::string & msg )
{
    ServerParam::instance().parse( msg.c_str(), M_agent.M_config.version() );
    // Rebuilds the default player type because it is derived from the server parameters just read.
    PlayerTypeSet::instance().rebuildDefaultType();

    const ServerParam & SP = ServerParam::instance();
    if ( ! SP.synchMode() && SP.slowDownFactor() > 1 )
    {
        // Example: a 10 ms interval with slow_down_factor 2 becomes 20 ms. This is skipped in
        // synch mode or when the factor is 1. The cast to long happens before the multiply.
        client()->setIntervalMSec( static_cast<long>( M_agent.M_config.intervalMSec() ) * SP.slowDownFactor() );
    }
    M_agent.M_world.setServerParam();
    M_agent.onServerParam();
}

void
CoachAgent::Impl::analyzeInit( const std::string & msg )
{
    char side_char = 0;
    // A message that does not scan, such as an init error, marks the server as not alive. Only the
    // side character counts toward the return value.
    if ( std::sscanf( msg.c_str(), "(init %c ok)", &side_char ) < 1 )
    {
        client()->setServerAlive( false );
        return;
    }

    int side = 0;
    if ( side_char == 'l' )
    {
        side = 1;
    }
    else if ( side_char == 'r' )
    {
        side = -1;
    }
    else
    {
        std::cerr << teamName() << " coach: " << M_agent.M_world.time() << " received unexpected init message. "
                  << msg << std::endl;
        client()->setServerAlive( false );
        return;
    }

    // The version is truncated to an int for the world, e.g. 14.5 becomes 14.
    M_agent.M_world.init( side, static_cast<int>( M_agent.M_config.version() ) );

    // The eye command and the audio team name come only after the side is known.
    if ( M_agent.M_config.useEye() )
    {
        M_agent.doEye( true );
    }
    if ( M_agent.M_config.hearSay() )
    {
        M_audio.setTeamName( teamName() );
    }

    // Debug logs and setting commands wait for init, because the team is only accepted from this
    // point on.
    initDebug();
    sendSettingCommands();
}

bool
CoachAgent::Impl::openOfflineLog()
{
    const CoachOptions & config = M_agent.M_config;
    const std::string path = coach_file_path( config.logDir(), config.teamName(), config.offlineLogExt() );
    // On failure the server is marked as not alive and false is returned. handleStart and
    // handleStartOffline then return false.
    if ( ! client()->openOfflineLog( path ) )
    {
        std::cerr << "Failed to open the offline client log file [" << path << "]" << std::endl;
        client()->setServerAlive( false );
        return false;
    }
    return true;
}

bool
CoachAgent::Impl::openDebugLog()
{
    const CoachOptions & config = M_agent.M_config;
    const std::string path = coach_file_path( config.logDir(), config.teamName(), config.debugLogExt() );
    // A debug log that cannot be opened also marks the server as not alive, even though initDebug
    // ignores the return value.
    debugLog.open( path );
    if ( ! debugLog.isOpen() )
    {
        std::cerr << teamName() << " coach: "
                  << " Failed to open the debug log file [" << path << "]" << std::endl;
        client()->setServerAlive( false );
        return false;
    }
    return true;
}

void
CoachAgent::Impl::initDebug()
{
    const CoachOptions & config = M_agent.M_config;
    // The debug-server link and the offline log are set up here only in online mode. In offline
    // mode handleStartOffline opens the log.
    if ( client()->clientMode() == BasicClient::ONLINE )
    {
        if ( config.debugServerConnect() )
        {
            M_agent.M_debug_client.connect( config.debugServerHost(), config.debugServerPort() );
        }
        if ( config.offlineLogging() )
        {
            openOfflineLog();
        }
    }

    if ( config.debug() )
    {
        openDebugLog();
    }
    if ( config.debugServerLogging() )
    {
        M_agent.M_debug_client.open( config.logDir(), config.teamName() );
    }
}

void
CoachAgent::Impl::sendSettingCommands()
{
    const int level = M_agent.M_config.compression();
    // Levels outside 1..9 send nothing, and the client keeps its current level until "(ok
    // compression ...)" arrives.
    if ( 1 <= level && level <= 9 )
    {
        std::ostringstream os;
        CoachCompressionCommand( level ).toStr( os );
        const std::string text = os.str();
        if ( ! text.empty() )
        {
            debugLog.addText( Logger::SYSTEM, "---- send[%s]", text.c_str() );
            // Sent straight through the client rather than through sendCommand, after logging the
            // text as a SYSTEM entry.
            client()->sendText( text.c_str() );
        }
    }
}

void
CoachAgent::Impl::sendInitCommand()
{
    // Nothing is sent once the server is marked as not alive, e.g. after a failed connect or a
    // failed log open.
    if ( ! client()->isServerAlive() )
    {
        std::cerr << teamName() << " coach: server is not alive" << std::endl;
        return;
    }

    const CoachOptions & config = M_agent.M_config;
    // A coach name is sent only when use_coach_name is on and the name is not empty; otherwise the
    // command gets an empty name.
    const std::string coach_name = ( config.useCoachName() && ! config.coachName().empty() ? config.coachName() : "" );
    if ( ! M_agent.sendCommand( CoachInitCommand( config.teamName(), config.version(), coach_name ) ) )
    {
        std::cerr << teamName() << " coach: Failed to init coach...\nExit ..." << std::endl;
        client()->setServerAlive( false );
    }
}

void
CoachAgent::Impl::sendByeCommand()
{
    // Marking the server as not alive after the bye means a second call, such as handleExit after
    // game over, sends nothing.
    if ( client()->isServerAlive() )
    {
        M_agent.sendCommand( CoachByeCommand() );
        client()->setServerAlive( false );
    }
}

void
CoachAgent::Impl::action()
{
    // Order of one decision step: think mark, world update, at most one actionImpl per game time,
    // done, then debug output.
    const CoachOptions & config = M_agent.M_config;

    if ( config.offlineLogging() && ! ServerParam::instance().synchMode() )
    {
        // The think mark is written only outside synch mode.
        client()->writeThinkMark();
    }

    // Runs on every call, even when the decision below is skipped.
    M_agent.M_world.updateJustBeforeDecision( M_current_time );

    // A timeout decision at (100,0) followed by think at (100,0) updates the world again but does
    // not call actionImpl a second time.
    if ( M_current_time != M_last_decision_time )
    {
        M_agent.actionImpl();
        M_last_decision_time = M_current_time;
    }

    if ( M_think_received )
    {
        // Done answers the server's think, so a decision made on timeout sends no done.
        M_agent.sendCommand( CoachDoneCommand() );
        M_think_received = false;
    }

    if ( config.debugServerConnect() || config.debugServerLogging() )
    {
        M_agent.M_debug_client.writeAll( M_agent.M_world );
    }
    else
    {
        // Without a debug connection or debug logging, the gathered debug data is discarded each
        // step.
        M_agent.M_debug_client.clear();
    }
    debugLog.flush();
}

//////////////////////////////////////////////////////////////////////

CoachAgent::CoachAgent() : SoccerAgent(), M_impl( new Impl( *this ) )
{
    // Giving the world the same memory means parsers built on audioMemory() feed what the world
    // model reads.
    M_world.setAudioMemory( M_impl->M_audio_memory );
}

CoachAgent::~CoachAgent() = default;

const CoachVisualSensor &
CoachAgent::visualSensor() const
{
    return M_impl->M_visual;
}

const CoachAudioSensor &
CoachAgent::audioSensor() const
{
    return M_impl->M_audio;
}

const std::shared_ptr<AudioMemory> &
CoachAgent::audioMemory() const
{
    return M_impl->M_audio_memory;
}

const GameTime &
CoachAgent::currentTime() const
{
    return M_impl->M_current_time;
}

bool
CoachAgent::configure( CmdLineParser & cmd_parser )
{
    // System options are parsed first, so that help and the config file path are known before the
    // coach options are read.
    bool help = false;
    std::string coach_config_file;

    ParamMap system_options( "System options" );
    // clang-format off
    system_options.add()
        ( "help", "", BoolSwitch( &help ), "print help message." )
        ( "coach-config", "", &coach_config_file, "specifies coach config file." );
    // clang-format on
    cmd_parser.parse( system_options );

    ParamMap coach_options( "Coach options" );
    M_config.buildOptionGroup( coach_options );

    if ( help )
    {
        std::cout << library_banner() << std::endl;
        system_options.writeHelp( std::cout, true );
        coach_options.writeHelp( std::cout, true );
        return false;
    }

    // The config file is parsed before the command line, so a value given on the command line is
    // applied last.
    if ( ! coach_config_file.empty() )
    {
        ConfFileParser conf_parser( coach_config_file, ":=", "" );
        conf_parser.parse( coach_options );
    }

    cmd_parser.parse( coach_options );

    // Only versions in [1.0, 15.0) are accepted.
    if ( M_config.version() < 1.0 || 15.0 <= M_config.version() )
    {
        std::cerr << "Unsupported client version: " << M_config.version() << std::endl;
        return false;
    }

    if ( M_config.debug() )
    {
        // Each debug level is set up with the address of the agent's current time, which the
        // logger is given along with the level's flag.
        for ( int i = 0; i < CoachOptions::DEBUG_LEVEL_COUNT; ++i )
        {
            debugLog.setLogFlag( &M_impl->M_current_time, CoachOptions::debugLevelBit( i ), M_config.debugLevel( i ) );
        }
    }

    // Offline client mode is set only when a client is already registered.
    if ( M_config.offlineClientMode() && M_client )
    {
        M_client->setClientMode( BasicClient::OFFLINE );
    }

    return true;
}

bool
CoachAgent::handleStart()
{
    if ( ! M_client )
    {
        return false;
    }

    // Each failure below marks the server as not alive and returns false before any init is sent.
    if ( M_config.host().empty() )
    {
        std::cerr << M_config.teamName() << " coach: ***ERROR*** coach: server host name is empty" << std::endl;
        M_client->setServerAlive( false );
        return false;
    }

    if ( ! M_client->connectTo( M_config.host().c_str(), M_config.port(), M_config.intervalMSec() ) )
    {
        std::cerr << M_config.teamName() << " coach: ***ERROR*** Failed to connect." << std::endl;
        M_client->setServerAlive( false );
        return false;
    }

    if ( M_config.offlineLogging() && ! M_impl->openOfflineLog() )
    {
        return false;
    }

    // Returns true even if the init send fails; sendInitCommand then marks the server as not
    // alive.
    M_impl->sendInitCommand();
    return true;
}

bool
CoachAgent::handleStartOffline()
{
    if ( ! M_client )
    {
        return false;
    }
    if ( ! M_impl->openOfflineLog() )
    {
        return false;
    }
    // Offline runs have no server to answer init, so the server is marked as alive here.
    M_client->setServerAlive( true );
    return true;
}

void
CoachAgent::handleMessage()
{
    if ( ! M_client )
    {
        std::cerr << "CoachAgent::handleMessage(). Client is not registered." << std::endl;
        return;
    }

    // The time is remembered so a gap can be detected after every pending message has been read.
    const GameTime start_time = M_impl->M_current_time;
    int count = 0;
    while ( M_client->receiveMessage() > 0 )
    {
        ++count;
        M_impl->analyzeMessage( M_client->message() );
    }

    const GameTime & current = M_impl->M_current_time;
    // From (100,0) to (102,0) within one read warns, while (100,0) to (101,0) does not. Stopped
    // times at either end skip the check.
    if ( current.cycle() > start_time.cycle() + 1 && start_time.stopped() == 0 && current.stopped() == 0 )
    {
        std::cerr << M_config.teamName() << " coach: parser used several steps -- missed an action!  received"
                  << count << " messages     start time=" << start_time << " end time=" << current << std::endl;
    }

    if ( M_impl->M_think_received )
    {
        M_impl->action();
    }
}

void
CoachAgent::handleMessageOffline()
{
    if ( ! M_client )
    {
        std::cerr << "CoachAgent::handleMessageOffline(). Client is not registered." << std::endl;
        return;
    }

    // Offline mode handles one message per call.
    if ( M_client->receiveMessage() > 0 )
    {
        M_impl->analyzeMessage( M_client->message() );
    }

    if ( M_impl->M_think_received )
    {
        debugLog.addText( Logger::SYSTEM, "dova/coach/coach_agent.cpp: Got think message: decide action" );
        M_impl->action();
    }
}

void
CoachAgent::handleTimeout( const int /*timeout_count*/, const int waited_msec )
{
    if ( ! M_client )
    {
        std::cerr << "CoachAgent::handleTimeout(). Client is not registered." << std::endl;
        return;
    }

    // Example: 5 seconds gives a 5000 ms limit. With the eye on, any wait past 5000 ms marks the
    // server down. With the eye off, 5000–10000 ms sends check_ball, and only past 10000 ms is the
    // server marked down.
    const long wait_limit = static_cast<long>( M_config.serverWaitSeconds() ) * 1000;
    if ( waited_msec > wait_limit )
    {
        if ( M_config.useEye() || waited_msec > wait_limit * 2 )
        {
            std::cout << M_config.teamName() << " coach: waited " << waited_msec / 1000 << " seconds. server down??"
                      << std::endl;
            M_client->setServerAlive( false );
            return;
        }
        // with the eye off the server says nothing by itself
        doCheckBall();
    }

    // Decides on timeout only when no decision was made at this time yet. It also needs either a
    // see_global for the current time or a wait of at least 20 ms times the slow-down factor, e.g.
    // 40 ms with factor 2.
    if ( M_impl->M_current_time != M_impl->M_last_decision_time
         && ( M_impl->M_visual.time() == M_impl->M_current_time
              || waited_msec >= 20 * ServerParam::instance().slowDownFactor() ) )
    {
        debugLog.addText( Logger::SYSTEM, "----- TIMEOUT DECISION !! [%d]ms from last sensory", waited_msec );
        M_impl->action();
    }
}

void
CoachAgent::handleExit()
{
    if ( M_client )
    {
        // Only sends bye if the server is still marked as alive.
        M_impl->sendByeCommand();
    }
    std::cout << M_config.teamName() << " coach: finished." << std::endl;
}

//////////////////////////////////////////////////////////////////////

bool
CoachAgent::sendCommand( const CoachCommand & com )
{
    if ( ! M_client )
    {
        return false;
    }
    // Returns true only when the text is not empty and sendText reports more than zero.
    std::ostringstream os;
    com.toStr( os );
    const std::string text = os.str();
    if ( text.empty() )
    {
        return false;
    }
    return M_client->sendText( text.c_str() ) > 0;
}

bool
CoachAgent::doCheckBall()
{
    return sendCommand( CoachCheckBallCommand() );
}

bool
CoachAgent::doLook()
{
    return sendCommand( CoachLookCommand() );
}

bool
CoachAgent::doTeamNames()
{
    return sendCommand( CoachTeamNamesCommand() );
}

bool
CoachAgent::doEye( const bool on )
{
    return sendCommand( CoachEyeCommand( on ) );
}

bool
CoachAgent::doChangePlayerType( const int unum, const int type )
{
    // The player number must be 1..11 and the type must be 0..playerTypes()-1; otherwise nothing
    // is sent.
    if ( unum < 1 || 11 < unum )
    {
        std::cerr << M_config.teamName() << "coach: " << M_world.time()
                  << " (doChangePlayerType) Illegal player number = " << unum << std::endl;
        return false;
    }
    if ( type < 0 || PlayerParam::instance().playerTypes() <= type )
    {
        std::cerr << M_config.teamName() << " coach: " << M_world.time()
                  << "(doChangePlayerType) Illegal player type = " << type << std::endl;
        return false;
    }
    return sendCommand( CoachChangePlayerTypeCommand( unum, type ) );
}

bool
CoachAgent::doChangePlayerTypes( const std::vector<std::pair<int, int>> & types )
{
    // Only the last pair decides the result, so an earlier failure is not reported. An empty
    // vector returns false.
    bool result = false;
    for ( const std::pair<int, int> & t : types )
    {
        result = doChangePlayerType( t.first, t.second );
    }
    return result;
}

bool
CoachAgent::doSayFreeform( const std::string & message )
{
    if ( ! M_client )
    {
        return false;
    }

    // The length must be 1..say_coach_msg_size characters.
    if ( message.empty() || static_cast<int>( message.length() ) > ServerParam::instance().sayCoachMsgSize() )
    {
        std::cerr << M_config.teamName() << " coach: " << M_world.time()
                  << " ***WARNING** invalid free form message length = " << message.length() << std::endl;
        return false;
    }

    // Below version 7 the old say command is used and refused during PlayOn. In both forms the
    // send count is raised before sending, whatever the send returns.
    if ( M_config.version() < 7.0 )
    {
        if ( M_world.gameMode().type() == GameMode::PlayOn )
        {
            std::cerr << M_config.teamName() << " coach: " << M_world.time()
                      << " ***WARNING*** cannot send message while playon. " << std::endl;
            return false;
        }
        M_world.incFreeformSendCount();
        return sendCommand( CoachSayCommand( message ) );
    }

    if ( ! M_world.canSendFreeform() )
    {
        std::cerr << M_config.teamName() << " coach: " << M_world.time() << " ***WARNING*** cannot send freeform now. "
                  << std::endl;
        return false;
    }

    M_world.incFreeformSendCount();
    // The message is placed between quotes as it stands, after the world model's canSendFreeform
    // allows it.
    const std::string text = "(say (freeform \"" + message + "\"))";
    return M_client->sendText( text.c_str() ) > 0;
}

// a process that starts over (the tests) forgets it
const ProcessReset s_process_reset( []()
                                    {
    g_team_graphic_time = GameTime( -1, 0 );
    g_team_graphic_count = 0; } );

bool
CoachAgent::doTeamGraphic( const int x, const int y, const TeamGraphic & team_graphic )
{
    if ( ! M_client )
    {
        return false;
    }

    // The cap is per full game time, so (100,0) and (100,1) each get their own count. With a cap
    // of 32, the 33rd call at one time returns false. A call for a missing tile still counts.
    if ( M_impl->M_current_time != g_team_graphic_time )
    {
        g_team_graphic_count = 0;
        g_team_graphic_time = M_impl->M_current_time;
    }
    ++g_team_graphic_count;
    if ( g_team_graphic_count > M_config.maxTeamGraphicPerCycle() )
    {
        return false;
    }

    // The tile is looked up by the same (x, y) that is sent; a missing tile sends nothing.
    const TeamGraphic::Map::const_iterator it = team_graphic.tiles().find( TeamGraphic::Index( x, y ) );
    if ( it == team_graphic.tiles().end() )
    {
        std::cerr << M_config.teamName() << " coach: " << M_world.time() << " ***WARNING*** The xpm tile (" << x
                  << "," << y << ") does not found in the team graphic." << std::endl;
        return false;
    }

    std::ostringstream os;
    // Builds "(team_graphic (x y <tile>))", with the tile's own printed form placed in the middle.
    os << "(team_graphic (" << x << ' ' << y << ' ';
    it->second->print( os );
    os << "))";
    return M_client->sendText( os.str().c_str() ) > 0;
}

void
CoachAgent::addSayMessageParser( const std::shared_ptr<SayMessageParser> & parser )
{
    // Parsers live in the audio sensor and are used only for player messages when hear_say is on;
    // removal is by header character.
    M_impl->M_audio.addParser( parser );
}

void
CoachAgent::removeSayMessageParser( const char header )
{
    M_impl->M_audio.removeParser( header );
}

}  // namespace dova
