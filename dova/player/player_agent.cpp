#include <dova/player/player_agent.h>

#include <dova/action/arm_action.h>
#include <dova/action/neck_action.h>
#include <dova/action/soccer_intention.h>
#include <dova/action/view_action.h>
#include <dova/common/basic_client.h>
#include <dova/common/logger.h>
#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/common/version.h>
#include <dova/param/cmd_line_parser.h>
#include <dova/param/conf_file_parser.h>
#include <dova/param/param_map.h>
#include <dova/player/audio_sensor.h>
#include <dova/player/body_sensor.h>
#include <dova/player/fullstate_sensor.h>
#include <dova/player/player_command.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/see_state.h>
#include <dova/player/visual_sensor.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

namespace dova {

namespace {

// set from the signal handler; read only by the loop's handlers
volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void
player_agent_stop_handler( int sig )
{
    g_stop_signal = sig;
}

inline bool
starts_with( const char * msg,
             const char * prefix )
{
    return std::strncmp( msg, prefix, std::strlen( prefix ) ) == 0;
}

//! the server's slow-down factor as a divisor: never below 1
inline long
slow_down_factor()
{
    return std::max( 1, ServerParam::instance().slowDownFactor() );
}

}  // namespace

/*-------------------------------------------------------------------*/

class PlayerAgent::Impl {
public:
    PlayerAgent & agent_;

    bool think_received_;
    bool server_cycle_stopped_;
    GameTime last_decision_time_;
    GameTime current_time_;
    int clang_min_;
    int clang_max_;
    GameMode game_mode_;

    SenseBodySensor body_;
    VisualSensor visual_;
    AudioSensor audio_;
    FullstateSensor fullstate_;

    TimeStamp body_time_stamp_;
    TimeStamp see_time_stamp_;

    SeeState see_state_;

    std::shared_ptr< ArmAction > arm_action_;
    std::shared_ptr< NeckAction > neck_action_;
    std::shared_ptr< ViewAction > view_action_;
    std::shared_ptr< SoccerIntention > intention_;

    Clock clock_;

    explicit Impl( PlayerAgent & agent )
        : agent_( agent ),
          think_received_( false ),
          server_cycle_stopped_( true ),
          last_decision_time_( -1, 0 ),
          current_time_( 0, 0 ),
          clang_min_( 0 ),
          clang_max_( 0 )
    {}

    TimeStamp now() const
    {
        if ( clock_ )
        {
            return clock_();
        }
        TimeStamp t;
        t.SetCurrent();
        return t;
    }

    // report prefixes
    std::ostream & shortPrefix( std::ostream & os ) const
    {
        return os << agent_.config().teamName() << ": ";
    }

    std::ostream & longPrefix( std::ostream & os ) const
    {
        return os << agent_.world().ourTeamName() << ' '
                  << agent_.world().self().unum() << ": "
                  << agent_.world().time();
    }

    std::ostream & currentPrefix( std::ostream & os ) const
    {
        return os << agent_.config().teamName() << ' '
                  << agent_.world().self().unum() << ": "
                  << current_time_;
    }

    std::string logPathPrefix() const;

    void sendInitCommand();
    void sendSettingCommands();
    void sendByeCommand();
    void openOutputs();
    bool openOfflineLog();

    void afterMessages( const GameTime & start_time,
                        const int counter );

    bool analyzeCycle( const char * msg,
                       const bool by_sense_body );
    void updateCurrentTime( const long new_cycle,
                            const bool by_sense_body );
    void updateServerStatus();

    void analyzeInit( const char * msg );
    void analyzeSenseBody( const char * msg );
    void analyzeSee( const char * msg );
    void analyzeFullstate( const char * msg );
    void analyzeServerParam( const char * msg );
    void analyzePlayerParam( const char * msg );
    void analyzePlayerType( const char * msg );
    void analyzeChangePlayerType( const char * msg );

    void analyzeHear( const char * msg );
    void analyzeReferee( const char * msg );
    void analyzePlayerMessage( const char * msg );
    void analyzeOurCoachMessage( const char * msg );
    void analyzeOpponentCoachMessage( const char * msg );
    void analyzeTrainerMessage( const char * msg );
    void analyzeOk( const char * msg );
    void analyzeError( const char * msg );
    void analyzeWarning( const char * msg );
    void analyzeScore( const char * msg );

    bool isDecisionTiming( const long msec_from_sense,
                           const int timeout_count );
    void sendViewMode( const ViewWidth & width,
                       const ViewQuality & quality,
                       const char * tag );
    void adjustSeeSynchNormalMode();
    void adjustSeeSynchSynchMode();

    bool isTacklePeriod( const char * op );

    void doArmAction();
    void doViewAction();
    void doNeckAction();

    void writeDebugOutput();

    static void runCallbacks( std::vector< std::shared_ptr< PeriodicCallback > > & callbacks );
};

/*-------------------------------------------------------------------*/

PlayerAgent::PlayerAgent()
    : SoccerAgent(),
      M_impl( new Impl( *this ) ),
      M_config(),
      M_debug_client(),
      M_worldmodel(),
      M_fullstate_worldmodel(),
      M_effector( *this )
{
    M_fullstate_worldmodel.setValid( false );
}

PlayerAgent::~PlayerAgent()
{
}

void
PlayerAgent::installSignalHandlers()
{
    struct sigaction sa;
    std::memset( &sa, 0, sizeof( sa ) );
    sa.sa_handler = &player_agent_stop_handler;
    sigemptyset( &sa.sa_mask );
    sa.sa_flags = 0;

    sigaction( SIGINT, &sa, nullptr );
    sigaction( SIGTERM, &sa, nullptr );
    sigaction( SIGHUP, &sa, nullptr );
}

bool
PlayerAgent::stopRequested()
{
    return g_stop_signal != 0;
}

void
PlayerAgent::requestStop()
{
    g_stop_signal = SIGTERM;
}

void
PlayerAgent::clearStopRequest()
{
    g_stop_signal = 0;
}

bool
PlayerAgent::handleStopRequest()
{
    if ( ! stopRequested() )
    {
        return false;
    }

    // the handler only set the flag; the goodbye is said from here
    M_impl->sendByeCommand();
    if ( M_client )
    {
        M_client->setServerAlive( false );
    }
    return true;
}

void
PlayerAgent::setClock( Clock clock )
{
    M_impl->clock_ = std::move( clock );
}

const SeeState &
PlayerAgent::seeState() const
{
    return M_impl->see_state_;
}
const TimeStamp &
PlayerAgent::bodyTimeStamp() const
{
    return M_impl->body_time_stamp_;
}
const TimeStamp &
PlayerAgent::seeTimeStamp() const
{
    return M_impl->see_time_stamp_;
}
const SenseBodySensor &
PlayerAgent::bodySensor() const
{
    return M_impl->body_;
}
const VisualSensor &
PlayerAgent::visualSensor() const
{
    return M_impl->visual_;
}
const AudioSensor &
PlayerAgent::audioSensor() const
{
    return M_impl->audio_;
}
const FullstateSensor &
PlayerAgent::fullstateSensor() const
{
    return M_impl->fullstate_;
}
const GameMode &
PlayerAgent::gameMode() const
{
    return M_impl->game_mode_;
}
const GameTime &
PlayerAgent::currentTime() const
{
    return M_impl->current_time_;
}
const GameTime &
PlayerAgent::lastDecisionTime() const
{
    return M_impl->last_decision_time_;
}
bool
PlayerAgent::isServerCycleStopped() const
{
    return M_impl->server_cycle_stopped_;
}

void
PlayerAgent::setFreeformParser( std::shared_ptr< FreeformParser > parser )
{
    M_impl->audio_.setFreeformParser( std::move( parser ) );
}

void
PlayerAgent::addSayMessageParser( std::shared_ptr< SayMessageParser > parser )
{
    M_impl->audio_.addSayMessageParser( std::move( parser ) );
}

void
PlayerAgent::removeSayMessageParser( const char header )
{
    M_impl->audio_.removeParser( header );
}

/*-------------------------------------------------------------------*/
// options and start-up

bool
PlayerAgent::configure( CmdLineParser & cmd_parser )
{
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

    if ( help )
    {
        std::cout << library_banner() << std::endl;
        system_options.writeHelp( std::cout, true );
        player_options.writeHelp( std::cout, true );
        return false;
    }

    if ( ! player_config_file.empty() )
    {
        ConfFileParser conf_parser( player_config_file, ":=", "" );
        conf_parser.parse( player_options );
    }

    cmd_parser.parse( player_options );

    if ( M_config.version() < 8.0
         || M_config.version() >= 15.0 )
    {
        std::cerr << "Unsupported client version: " << M_config.version() << std::endl;
        return false;
    }

    // the name goes into the init command and into file names
    if ( ! M_config.checkTeamName() )
    {
        return false;
    }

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
        std::int32_t level = 1;
        for ( const bool on : flags )
        {
            debugLog.setLogFlag( &M_impl->current_time_, level, on );
            level <<= 1;
        }
    }

    SelfObject::setCountThresholds( M_config.selfPosCountThr(),
                                    M_config.selfVelCountThr(),
                                    M_config.selfFaceCountThr() );
    BallObject::setCountThresholds( M_config.ballPosCountThr(),
                                    M_config.ballRposCountThr(),
                                    M_config.ballVelCountThr() );
    PlayerObject::setCountThresholds( M_config.playerPosCountThr(),
                                      M_config.playerVelCountThr(),
                                      M_config.playerFaceCountThr() );

    if ( 1 <= M_config.offlineClientNumber()
         && M_config.offlineClientNumber() <= 11 )
    {
        M_client->setClientMode( BasicClient::OFFLINE );
    }

    return true;
}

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

    M_impl->sendInitCommand();
    return true;
}

bool
PlayerAgent::handleStartOffline()
{
    if ( ! M_client )
    {
        return false;
    }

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
}

void
PlayerAgent::finish()
{
    M_impl->sendByeCommand();
    std::cout << M_config.teamName() << ' '
              << M_worldmodel.self().unum() << ": "
              << "finished." << std::endl;
}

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

bool
PlayerAgent::Impl::openOfflineLog()
{
    BasicClient * client = agent_.M_client;
    const PlayerConfig & config = agent_.config();

    const int number = ( client->clientMode() == BasicClient::OFFLINE
                             ? config.offlineClientNumber()
                             : agent_.world().self().unum() );

    const std::string path = logPathPrefix()
                             + config.teamName() + "-" + std::to_string( number )
                             + config.offlineLogExt();

    if ( ! client->openOfflineLog( path ) )
    {
        std::cerr << "Failed to open the offline client log file [" << path << "]" << std::endl;
        client->setServerAlive( false );
        return false;
    }
    return true;
}

void
PlayerAgent::Impl::openOutputs()
{
    BasicClient * client = agent_.M_client;
    const PlayerConfig & config = agent_.config();
    const int unum = agent_.world().self().unum();

    if ( client->clientMode() == BasicClient::ONLINE )
    {
        if ( config.debugServerConnect() )
        {
            agent_.M_debug_client.connect( config.debugServerHost(),
                                           config.debugServerPort() );
        }

        if ( config.offlineLogging() )
        {
            openOfflineLog();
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
            client->setServerAlive( false );
        }
    }

    if ( config.debugServerLogging() )
    {
        agent_.M_debug_client.open( config.logDir(), config.teamName(), unum );
    }
}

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

void
PlayerAgent::Impl::analyzeInit( const char * msg )
{
    BasicClient * client = agent_.M_client;
    PlayerConfig & config = agent_.M_config;

    char side_char = '?';
    int unum = -1;
    char mode_str[128];
    mode_str[0] = '\0';

    if ( starts_with( msg, "(init " ) )
    {
        // a reply that does not carry all three fields is no introduction
        if ( std::sscanf( msg, "(init %c %d %127[^)]", &side_char, &unum, mode_str ) != 3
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
        if ( std::sscanf( msg, "(reconnect %c %127[^)]", &side_char, mode_str ) != 2 )
        {
            shortPrefix( std::cerr ) << "***ERROR*** Failed to parse the reconnect reply. ["
                                     << msg << "]" << std::endl;
            if ( client ) client->setServerAlive( false );
            return;
        }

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

    const int side = ( side_char == 'l' ? 1 : -1 );

    if ( ! game_mode_.update( mode_str, current_time_ ) )
    {
        std::cerr << config.teamName() << ' '
                  << " Failed to parse init replay message."
                  << " Unknown playmode string. [" << mode_str << "]" << std::endl;
        game_mode_.update( "play_on", current_time_ );
    }

    updateServerStatus();

    if ( config.playerNumber() == 0 )
    {
        config.setPlayerNumber( unum );
    }

    if ( ! agent_.M_worldmodel.init( config.teamName(), side, unum, config.goalie() ) )
    {
        if ( client ) client->setServerAlive( false );
        return;
    }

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

    if ( ! client )
    {
        return;
    }

    openOutputs();
    sendSettingCommands();
}

/*-------------------------------------------------------------------*/
// message dispatch and server time

void
PlayerAgent::handleMessage()
{
    if ( ! M_client )
    {
        std::cerr << "dova/player/player_agent"
                  << " (handleMessage) Client is not registered." << std::endl;
        return;
    }

    if ( handleStopRequest() )
    {
        return;
    }

    const GameTime start_time = M_impl->current_time_;
    int counter = 0;
    while ( M_client->receiveMessage() > 0 )
    {
        ++counter;
        parse( M_client->message().c_str() );
    }

    M_impl->afterMessages( start_time, counter );
}

void
PlayerAgent::replayMessage( const char * msg )
{
    const GameTime start_time = M_impl->current_time_;
    parse( msg );
    M_impl->afterMessages( start_time, 1 );
}

void
PlayerAgent::Impl::afterMessages( const GameTime & start_time,
                                  const int counter )
{
    if ( start_time.cycle() + 1 < current_time_.cycle()
         && start_time.stopped() == 0
         && current_time_.stopped() == 0 )
    {
        std::ostringstream os;
        os << agent_.world().ourTeamName() << ' '
           << agent_.world().self().unum() << ": "
           << "parser used several steps -- Missed an action?"
           << "  sensory counts= " << counter
           << "  start_time= " << start_time
           << "  end_time= " << current_time_;
        std::cout << os.str() << std::endl;
        debugLog.addText( Logger::SYSTEM, "%s", os.str().c_str() );
    }

    if ( think_received_ )
    {
        debugLog.addText( Logger::SYSTEM,
                          "(handleMessage) Got think message: decide action" );
        agent_.action();
        think_received_ = false;
        return;
    }

    if ( ServerParam::instance().synchMode() )
    {
        return;
    }

    if ( current_time_ == last_decision_time_ )
    {
        return;
    }

    if ( current_time_ == agent_.world().seeTime() )
    {
        debugLog.addText( Logger::SYSTEM,
                          "(handleMessage) Got see info: decide action" );
        agent_.action();
    }
}

void
PlayerAgent::handleMessageOffline()
{
    if ( ! M_client )
    {
        std::cerr << "dova/player/player_agent"
                  << " (handleMessageOffline) Client is not registered." << std::endl;
        return;
    }

    if ( handleStopRequest() )
    {
        return;
    }

    if ( M_client->receiveMessage() > 0 )
    {
        parse( M_client->message().c_str() );
    }

    if ( M_impl->think_received_ )
    {
        debugLog.addText( Logger::SYSTEM,
                          "(handleMessageOffline) Got think message: decide action" );
        action();
        M_impl->think_received_ = false;
    }
}

void
PlayerAgent::parse( const char * msg )
{
    if ( ! msg )
    {
        return;
    }

    if ( starts_with( msg, "(see " ) )
    {
        M_impl->analyzeSee( msg );
    }
    else if ( starts_with( msg, "(sense_body " ) )
    {
        M_impl->analyzeSenseBody( msg );
    }
    else if ( starts_with( msg, "(hear " ) )
    {
        M_impl->analyzeHear( msg );
    }
    else if ( starts_with( msg, "(think)" ) )
    {
        M_impl->think_received_ = true;
    }
    else if ( starts_with( msg, "(fullstate " ) )
    {
        M_impl->analyzeFullstate( msg );
    }
    else if ( starts_with( msg, "(change_player_type " ) )
    {
        M_impl->analyzeChangePlayerType( msg );
    }
    else if ( starts_with( msg, "(player_type " ) )
    {
        M_impl->analyzePlayerType( msg );
    }
    else if ( starts_with( msg, "(player_param " ) )
    {
        M_impl->analyzePlayerParam( msg );
    }
    else if ( starts_with( msg, "(server_param " ) )
    {
        M_impl->analyzeServerParam( msg );
    }
    else if ( starts_with( msg, "(ok " ) )
    {
        M_impl->analyzeOk( msg );
    }
    else if ( starts_with( msg, "(error " ) )
    {
        M_impl->analyzeError( msg );
    }
    else if ( starts_with( msg, "(warning " ) )
    {
        M_impl->analyzeWarning( msg );
    }
    else if ( starts_with( msg, "(score " ) )
    {
        M_impl->analyzeScore( msg );
    }
    else if ( starts_with( msg, "(init " )
              || starts_with( msg, "(reconnect " ) )
    {
        M_impl->analyzeInit( msg );
    }
    else
    {
        M_impl->longPrefix( std::cout ) << " Received unsupported message : ["
                                        << msg << "]" << std::endl;
    }
}

bool
PlayerAgent::Impl::analyzeCycle( const char * msg,
                                 const bool by_sense_body )
{
    // a cycle beyond any game (or below 0) is garbage, not a time to count on
    static const long MAX_CYCLE = 0x7fffffffL;

    char id[16];
    int n = 0;
    long cycle = -1;
    if ( std::sscanf( msg, "(%15s %n", id, &n ) == 1
         && n > 0 )
    {
        const char * begin = msg + n;
        char * end = nullptr;
        errno = 0;
        const long value = std::strtol( begin, &end, 10 );
        if ( end != begin
             && errno == 0 )
        {
            cycle = value;
        }
    }

    if ( cycle < 0
         || MAX_CYCLE < cycle )
    {
        std::cerr << agent_.world().ourTeamName() << ' '
                  << agent_.world().self().unum() << ": "
                  << "time parse error in [" << msg << std::endl;
        debugLog.addText( Logger::SENSOR, "(analyzeCycle) Cycle parse error [%s]", msg );
        return false;
    }

    updateCurrentTime( cycle, by_sense_body );
    return true;
}

void
PlayerAgent::Impl::updateCurrentTime( const long new_cycle,
                                      const bool by_sense_body )
{
    const GameTime old_time = current_time_;
    const std::int32_t all_levels = ~std::int32_t( 0 );

    if ( server_cycle_stopped_ )
    {
        if ( new_cycle != current_time_.cycle() )
        {
            current_time_.assign( new_cycle, 0 );
            debugLog.addText( all_levels,
                              "CYCLE %ld-0 -------------------- return from cycle stop",
                              new_cycle );
            if ( new_cycle != old_time.cycle() + 1 )
            {
                std::ostringstream os;
                currentPrefix( os ) << " Stop Mode: previous server time is incorrect?? "
                                    << old_time << " -> " << new_cycle;
                std::cout << os.str() << std::endl;
                debugLog.addText( Logger::SYSTEM, "%s", os.str().c_str() );
            }
        }
        else if ( by_sense_body )
        {
            current_time_.assign( current_time_.cycle(), old_time.stopped() + 1 );
            debugLog.addText( all_levels,
                              "CYCLE %ld-%ld -------------------- stopped time was updated by sense_body",
                              static_cast< long >( current_time_.cycle() ),
                              static_cast< long >( current_time_.stopped() ) );
            if ( last_decision_time_ != old_time
                 && old_time.stopped() != 0 )
            {
                std::ostringstream os;
                currentPrefix( os ) << " missed last action?(1) last decision="
                                    << last_decision_time_;
                std::cout << os.str() << std::endl;
                debugLog.addText( Logger::SYSTEM, "%s", os.str().c_str() );
            }
        }
        return;
    }

    current_time_.assign( new_cycle, 0 );
    if ( new_cycle == old_time.cycle() )
    {
        return;
    }

    debugLog.addText( all_levels,
                      "CYCLE %ld-0  -------------------------------------------------",
                      new_cycle );

    if ( new_cycle != old_time.cycle() + 1 )
    {
        std::ostringstream os;
        currentPrefix( os ) << " skipped server time?? " << old_time << " -> " << new_cycle;
        std::cout << os.str() << std::endl;
        debugLog.addText( Logger::SYSTEM, "%s", os.str().c_str() );
    }

    if ( last_decision_time_.stopped() == 0
         && last_decision_time_.cycle() != new_cycle - 1 )
    {
        std::ostringstream os;
        currentPrefix( os ) << " missed last action?(2) last decision=" << last_decision_time_;
        std::cout << os.str() << std::endl;
        debugLog.addText( Logger::SYSTEM, "%s", os.str().c_str() );
    }
}

void
PlayerAgent::Impl::updateServerStatus()
{
    server_cycle_stopped_ = game_mode_.isServerCycleStoppedMode();
}

void
PlayerAgent::Impl::analyzeSenseBody( const char * msg )
{
    body_time_stamp_ = now();

    if ( ! analyzeCycle( msg, true ) )
    {
        return;
    }

    debugLog.addText( Logger::SENSOR, "===receive sense_body" );

    body_.parse( msg, agent_.config().version(), current_time_ );
    see_state_.updateBySenseBody( current_time_, body_.viewWidth(), body_.viewQuality() );
    agent_.M_effector.checkCommandCount( body_ );
    agent_.M_worldmodel.updateAfterSense( body_, agent_.M_effector, current_time_ );
}

void
PlayerAgent::Impl::analyzeSee( const char * msg )
{
    see_time_stamp_ = now();
    const long msec_from_sense = ( body_time_stamp_.sec() > 0
                                       ? static_cast< long >( see_time_stamp_.msecFromInt( body_time_stamp_ ) )
                                       : -1L );

    if ( ! analyzeCycle( msg, false ) )
    {
        return;
    }

    debugLog.addText( Logger::SENSOR,
                      "===receive see --- [%ld]ms from sense_body", msec_from_sense );

    const WorldModel & wm = agent_.world();

    visual_.parse( msg, agent_.config().teamName(), agent_.config().version(), current_time_ );
    see_state_.updateBySee( current_time_, wm.self().viewWidth(), wm.self().viewQuality() );

    if ( visual_.time() != body_.time() )
    {
        longPrefix( std::cout ) << " got see without sense_body." << std::endl;
        debugLog.addText( Logger::SYSTEM, "(analyzeSee) (%ld, %ld) without sense_body",
                          static_cast< long >( current_time_.cycle() ),
                          static_cast< long >( current_time_.stopped() ) );
    }

    if ( visual_.time() == current_time_
         && wm.seeTime() != current_time_ )
    {
        agent_.M_worldmodel.updateAfterSee( visual_, body_, agent_.M_effector, current_time_ );
    }

    if ( ! ServerParam::instance().synchMode()
         && ! see_state_.isSynch() )
    {
        debugLog.addText( Logger::SYSTEM,
                          "(analyzeSee) SEE received. but see timing is not synched. try to adjust" );
        adjustSeeSynchNormalMode();
    }
}

void
PlayerAgent::Impl::analyzeFullstate( const char * msg )
{
    if ( ! analyzeCycle( msg, false ) )
    {
        return;
    }

    debugLog.addText( Logger::SENSOR, "===receive fullstate" );

    fullstate_.parse( msg, agent_.config().version(), current_time_ );
    if ( agent_.world().ourSide() == -1 )
    {
        fullstate_.reverseSide();
    }

    if ( agent_.config().debugFullstate() )
    {
        agent_.M_fullstate_worldmodel.updateAfterFullstate( fullstate_, agent_.M_effector, current_time_ );
        agent_.M_fullstate_worldmodel.setValid( true );
    }

    if ( agent_.config().useFullstate() )
    {
        agent_.M_worldmodel.updateAfterFullstate( fullstate_, agent_.M_effector, current_time_ );
    }
}

void
PlayerAgent::Impl::analyzeServerParam( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive server_param" );

    ServerParam::instance().parse( msg, agent_.config().version() );
    PlayerTypeSet::instance().rebuildDefaultType();

    agent_.M_worldmodel.setTeammatePlayerType( agent_.world().self().unum(), 0 );
    if ( agent_.config().debugFullstate() )
    {
        agent_.M_fullstate_worldmodel.setTeammatePlayerType( agent_.fullstateWorld().self().unum(), 0 );
    }

    const ServerParam & SP = ServerParam::instance();
    if ( ! SP.synchMode()
         && SP.slowDownFactor() > 1
         && agent_.M_client )
    {
        agent_.M_client->setIntervalMSec( static_cast< long >( agent_.config().intervalMsec() )
                                          * SP.slowDownFactor() );
    }

    agent_.onServerParam();
}

void
PlayerAgent::Impl::analyzePlayerParam( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive player_param" );
    PlayerParam::instance().parse( msg, agent_.config().version() );
    agent_.onPlayerParam();
}

void
PlayerAgent::Impl::analyzePlayerType( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive player_type" );
    PlayerTypeSet::instance().insert( PlayerType( msg, agent_.config().version() ) );
    agent_.onPlayerType();
}

void
PlayerAgent::Impl::analyzeChangePlayerType( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "(analyzeChangePlayerType) [%s]", msg );

    const bool fullstate_too = ( agent_.config().debugFullstate()
                                 && agent_.fullstateWorld().isValid() );

    int unum = -1;
    int type = -1;
    if ( std::sscanf( msg, " ( change_player_type %d %d ) ", &unum, &type ) == 2 )
    {
        agent_.M_worldmodel.setTeammatePlayerType( unum, type );
        if ( fullstate_too )
        {
            agent_.M_fullstate_worldmodel.setTeammatePlayerType( unum, type );
        }
    }
    else if ( std::sscanf( msg, " ( change_player_type %d ) ", &unum ) == 1 )
    {
        agent_.M_worldmodel.setOpponentPlayerType( unum, -1 );
        if ( fullstate_too )
        {
            agent_.M_fullstate_worldmodel.setOpponentPlayerType( unum, -1 );
        }
    }
    else
    {
        longPrefix( std::cerr ) << " ***ERROR*** Failed to analyze change_player_type" << std::endl;
        debugLog.addText( Logger::SENSOR, "(analyzeChangePlayerType) error change_player_type" );
    }
}

/*-------------------------------------------------------------------*/
// hear messages and server replies

void
PlayerAgent::Impl::analyzeHear( const char * msg )
{
    if ( ! analyzeCycle( msg, false ) )
    {
        return;
    }

    long cycle = 0;
    char sender[128];
    if ( std::sscanf( msg, "(hear %ld %127s ", &cycle, sender ) != 2 )
    {
        longPrefix( std::cerr ) << " ***ERRORR*** failed to parse audio sender. ["
                                << msg << "]" << std::endl;
        debugLog.addText( Logger::SENSOR, "(analyzeHear) Hear parse error [%s]", msg );
        return;
    }

    const int our_side = agent_.world().ourSide();

    if ( starts_with( sender, "self" ) )
    {
        return;
    }

    if ( ( '0' <= sender[0] && sender[0] <= '9' )
         || sender[0] == '-' )
    {
        analyzePlayerMessage( msg );
    }
    else if ( starts_with( sender, "our" )
              || starts_with( sender, "opp" ) )
    {
        // voices reported without a direction are not decoded
    }
    else if ( starts_with( sender, "referee" ) )
    {
        analyzeReferee( msg );
    }
    else if ( starts_with( sender, "online_coach_left" ) )
    {
        if ( our_side == 1 )
            analyzeOurCoachMessage( msg );
        else if ( our_side == -1 )
            analyzeOpponentCoachMessage( msg );
    }
    else if ( starts_with( sender, "online_coach_right" ) )
    {
        if ( our_side == -1 )
            analyzeOurCoachMessage( msg );
        else if ( our_side == 1 )
            analyzeOpponentCoachMessage( msg );
    }
    else if ( starts_with( sender, "coach" ) )
    {
        analyzeTrainerMessage( msg );
    }
    else
    {
        longPrefix( std::cerr ) << " Received unsupported hear message [" << msg << "]" << std::endl;
    }
}

void
PlayerAgent::Impl::analyzePlayerMessage( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive hear [%s]", msg );
    if ( agent_.config().useCommunication() )
    {
        audio_.parsePlayerMessage( msg, current_time_ );
    }
}

void
PlayerAgent::Impl::analyzeOurCoachMessage( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive say message from our coach" );
    audio_.parseCoachMessage( msg, current_time_ );
}

void
PlayerAgent::Impl::analyzeOpponentCoachMessage( const char * )
{
    debugLog.addText( Logger::SENSOR, "===receive say message from opponent coach" );
}

void
PlayerAgent::Impl::analyzeTrainerMessage( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive trainer audio" );
    audio_.parseTrainerMessage( msg, current_time_ );
}

void
PlayerAgent::Impl::analyzeReferee( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive referee [%s]", msg );

    long cycle = 0;
    char mode[512];
    if ( std::sscanf( msg, "(hear %ld referee %511[^)]", &cycle, mode ) != 2 )
    {
        longPrefix( std::cerr ) << " playmode scan error. " << msg << std::endl;
        return;
    }

    const bool fullstate_valid = agent_.fullstateWorld().isValid();

    if ( game_mode_.update( mode, current_time_ ) )
    {
        updateServerStatus();

        if ( game_mode_.isGameOver() )
        {
            sendByeCommand();
            return;
        }

        agent_.M_worldmodel.updateGameMode( game_mode_, current_time_ );
        if ( fullstate_valid )
        {
            agent_.M_fullstate_worldmodel.updateGameMode( game_mode_, current_time_ );
        }

        if ( game_mode_.type() != GameMode::PlayOn
             && game_mode_.type() != GameMode::PenaltyTaken )
        {
            intention_.reset();
        }
        return;
    }

    if ( starts_with( mode, "yellow_card" )
         || starts_with( mode, "red_card" ) )
    {
        const bool yellow = starts_with( mode, "yellow_card" );
        char side_char = '?';
        int unum = -1;
        if ( std::sscanf( mode, yellow ? "yellow_card_%c_%d" : "red_card_%c_%d",
                          &side_char, &unum )
             != 2 )
        {
            longPrefix( std::cerr ) << ( yellow
                                             ? " could not parse the yellow card message ["
                                             : " could not parse the red card message [" )
                                    << msg << "]" << std::endl;
        }
        const int side = ( side_char == 'l'   ? 1
                           : side_char == 'r' ? -1
                                              : 0 );
        agent_.M_worldmodel.setCard( side, unum, yellow ? YELLOW : RED );
        return;
    }

    if ( starts_with( mode, "training" ) )
    {
        intention_.reset();
        agent_.M_worldmodel.setTrainingTime( current_time_ );
        if ( fullstate_valid )
        {
            agent_.M_fullstate_worldmodel.setTrainingTime( current_time_ );
        }
        return;
    }

    longPrefix( std::cerr ) << " Unknown playmode string. [" << mode << "]" << std::endl;
    game_mode_.update( "play_on", current_time_ );
}

void
PlayerAgent::Impl::analyzeOk( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive ok [%s]", msg );

    if ( starts_with( msg, "(ok synch_see)" ) )
    {
        longPrefix( std::cerr ) << " set synch see mode." << std::endl;
        SeeState::setSynchSeeMode();
        see_state_.setViewMode( agent_.world().self().viewWidth(),
                                agent_.world().self().viewQuality() );
        return;
    }

    int level = 0;
    if ( starts_with( msg, "(ok compression " )
         && std::sscanf( msg, "(ok compression %d)", &level ) == 1 )
    {
        longPrefix( std::cerr ) << " set compression level " << level << std::endl;
        if ( agent_.M_client )
        {
            agent_.M_client->setCompressionLevel( level );
        }
        return;
    }

    int vmin = 0;
    int vmax = 0;
    if ( starts_with( msg, "(ok clang " )
         && std::sscanf( msg, "(ok clang (ver %d %d))", &vmin, &vmax ) == 2 )
    {
        clang_min_ = vmin;
        clang_max_ = vmax;
        return;
    }

    std::cerr << agent_.config().teamName() << ' '
              << agent_.world().self().unum() << ": "
              << current_time_
              << " recv unsupported or illegal ok message [" << msg << "]" << std::endl;
    debugLog.addText( Logger::SENSOR, "(analyzeOk) unsupported ok" );
}

void
PlayerAgent::Impl::analyzeError( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive error [%s]", msg );
    longPrefix( std::cerr ) << " recv error message [" << msg << "]" << std::endl;
}

void
PlayerAgent::Impl::analyzeWarning( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive warning [%s]", msg );
    longPrefix( std::cerr ) << "recv warning message [" << msg << "]" << std::endl;
}

void
PlayerAgent::Impl::analyzeScore( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive score [%s]", msg );
}

/*-------------------------------------------------------------------*/
// decision timing and the action cycle

void
PlayerAgent::handleTimeout( const int timeout_count,
                            const int waited_msec )
{
    if ( ! M_client )
    {
        std::cerr << "dova/player/player_agent"
                  << " (handleTimeout) Client is not registered." << std::endl;
        return;
    }

    if ( handleStopRequest() )
    {
        return;
    }

    const TimeStamp cur = M_impl->now();
    const long msec_from_sense = ( M_impl->body_time_stamp_.sec() > 0
                                       ? static_cast< long >( cur.msecFromInt( M_impl->body_time_stamp_ ) )
                                       : -1L );

    debugLog.addText( Logger::SYSTEM,
                      "----- Timeout. msec from sense_body = [%ld] ms. Timeout count = %d",
                      msec_from_sense / slow_down_factor(), timeout_count );

    if ( static_cast< long >( M_config.serverWaitSeconds() ) * 1000L < waited_msec )
    {
        std::cout << M_worldmodel.ourTeamName() << ' '
                  << M_worldmodel.self().unum() << ": "
                  << "waited " << ( waited_msec / 1000 )
                  << " seconds. server down??" << std::endl;
        M_client->setServerAlive( false );
        return;
    }

    if ( M_impl->isDecisionTiming( msec_from_sense, timeout_count ) )
    {
        debugLog.addText( Logger::SYSTEM,
                          "----- TIMEOUT DECISION !! [%ld]ms from sense_body",
                          msec_from_sense / slow_down_factor() );
        action();
    }
}

bool
PlayerAgent::Impl::isDecisionTiming( const long msec_from_sense,
                                     const int timeout_count )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent_.world();

    if ( SP.synchMode() ) return false;
    if ( msec_from_sense < 0 ) return false;
    if ( current_time_ == last_decision_time_ ) return false;
    if ( wm.self().unum() == -1 ) return false;
    if ( current_time_ == wm.seeTime() ) return true;

    if ( last_decision_time_ == wm.senseBodyTime()
         && timeout_count <= 2 )
    {
        debugLog.addText( Logger::SYSTEM,
                          "(isDecisionTiming) last_decision_time=(%ld,%ld) is same as last_sense_body=(%ld,%ld)",
                          static_cast< long >( last_decision_time_.cycle() ),
                          static_cast< long >( last_decision_time_.stopped() ),
                          static_cast< long >( wm.senseBodyTime().cycle() ),
                          static_cast< long >( wm.senseBodyTime().stopped() ) );
        return false;
    }

    if ( see_state_.isSynch()
         && see_state_.cyclesTillNextSee() > 0 )
    {
        debugLog.addText( Logger::SYSTEM,
                          "(isDicisionTiming) estimated cycles till next see ----- %d",
                          see_state_.cyclesTillNextSee() );
        return true;
    }

    const long factor = slow_down_factor();
    const long thr = ( see_state_.isSynch()
                           ? agent_.config().waitTimeThrSynchView()
                           : agent_.config().waitTimeThrNosynchView() );
    if ( msec_from_sense < thr * factor )
    {
        return false;
    }

    if ( see_state_.isSynch()
         && ! ( SeeState::synchSeeMode()
                && msec_from_sense <= SP.synchSeeOffset() * factor ) )
    {
        currentPrefix( std::cout ) << " over offset - " << msec_from_sense
                                   << "   server response delayed??" << std::endl;
    }

    debugLog.addText( Logger::SYSTEM, "(isDecisionTiming) over offset - %ld", msec_from_sense );
    return true;
}

void
PlayerAgent::Impl::sendViewMode( const ViewWidth & width,
                                 const ViewQuality & quality,
                                 const char * tag )
{
    std::ostringstream os;
    PlayerChangeViewCommand( width, quality, agent_.config().version() ).print( os );
    const std::string text = os.str();

    if ( agent_.M_client )
    {
        agent_.M_client->sendText( text.c_str() );
    }
    debugLog.addText( Logger::SYSTEM, "---- send[%s]%s", text.c_str(), tag );

    agent_.M_effector.incCommandCount( PlayerCommand::CHANGE_VIEW );
    agent_.M_worldmodel.setSelfViewMode( width, quality );
    see_state_.setViewMode( width, quality );
}

void
PlayerAgent::Impl::adjustSeeSynchNormalMode()
{
    if ( see_state_.isSynch() )
    {
        return;
    }

    const WorldModel & wm = agent_.world();

    if ( see_state_.hasSeeCountPattern23() )
    {
        debugLog.addText( Logger::SYSTEM, "(adjustSeeSynchNormalMode) see count is synch case" );
        see_state_.setTiming( SeeState::TIME_0_00 );
        sendViewMode( ViewWidth::NORMAL, ViewQuality::HIGH, " see sync" );
        longPrefix( std::cout ) << "  see synch." << std::endl;
        return;
    }

    if ( wm.gameMode().type() == GameMode::PlayOn )
    {
        if ( wm.self().viewQuality() == ViewQuality::LOW )
        {
            sendViewMode( ViewWidth::NARROW, ViewQuality::HIGH, " no sync. change to high" );
        }
        return;
    }

    if ( wm.self().viewWidth() != ViewWidth::NARROW
         || wm.self().viewQuality() != ViewQuality::LOW )
    {
        sendViewMode( ViewWidth::NARROW, ViewQuality::LOW, " prepare see sync" );
        longPrefix( std::cerr ) << "  prepare see synch" << std::endl;
    }
}

void
PlayerAgent::Impl::adjustSeeSynchSynchMode()
{
    if ( see_state_.isSynch() )
    {
        return;
    }

    const WorldModel & wm = agent_.world();

    if ( see_state_.hasSeeCountPattern2323() )
    {
        see_state_.setTiming( SeeState::TIME_50_0 );
        sendViewMode( ViewWidth::NARROW, ViewQuality::HIGH, " synch_mode. see synch" );
        longPrefix( std::cout ) << "  see synch." << std::endl;
        return;
    }

    if ( wm.gameMode().type() == GameMode::PlayOn )
    {
        if ( wm.self().viewQuality() == ViewQuality::LOW )
        {
            sendViewMode( ViewWidth::NARROW, ViewQuality::HIGH, " synch_mode. no sync. change to high" );
        }
        return;
    }

    if ( wm.self().viewWidth() != ViewWidth::NARROW
         && wm.self().viewQuality() != ViewQuality::LOW )
    {
        sendViewMode( ViewWidth::NARROW, ViewQuality::LOW, " synch_mode. prepare see sync" );
        longPrefix( std::cerr ) << "  prepare see synch" << std::endl;
    }
}

void
PlayerAgent::Impl::runCallbacks( std::vector< std::shared_ptr< PeriodicCallback > > & callbacks )
{
    // a callback may add others while it runs; walk by index
    for ( std::size_t i = 0; i < callbacks.size(); ++i )
    {
        std::shared_ptr< PeriodicCallback > cb = callbacks[i];
        cb->execute();
    }

    callbacks.erase( std::remove_if( callbacks.begin(), callbacks.end(),
                                     []( const std::shared_ptr< PeriodicCallback > & cb )
                                     {
                                         return cb->finished;
                                     } ),
                     callbacks.end() );
}

void
PlayerAgent::action()
{
    Impl & impl = *M_impl;
    const TimeStamp start_time = impl.now();
    debugLog.addText( Logger::SYSTEM, "(action) start" );

    const ServerParam & SP = ServerParam::instance();

    if ( M_client
         && M_config.offlineLogging()
         && ! SP.synchMode() )
    {
        M_client->writeThinkMark();
    }

    Impl::runCallbacks( M_pre_action_callbacks );

    onActionStart();

    if ( impl.see_state_.isSynch()
         && impl.see_state_.cyclesTillNextSee() == 0
         && impl.current_time_ != M_worldmodel.seeTime() )
    {
        debugLog.addText( Logger::SYSTEM, "(action) missed see synch. action without see" );
        impl.longPrefix( std::cout ) << " missed see synch. action without see" << std::endl;
        impl.see_state_.setTiming( SeeState::TIME_NOSYNCH );
    }

    M_worldmodel.updateJustBeforeDecision( M_effector, impl.current_time_ );
    if ( M_config.debugFullstate()
         && M_fullstate_worldmodel.isValid() )
    {
        M_fullstate_worldmodel.updateJustBeforeDecision( M_effector, impl.current_time_ );
    }

    M_effector.reset();

    if ( SP.synchMode()
         && ! impl.see_state_.isSynch() )
    {
        impl.adjustSeeSynchSynchMode();
    }

    decide();

    impl.doArmAction();
    impl.doViewAction();
    impl.doNeckAction();

    communicate();

    M_worldmodel.updateJustAfterDecision( M_effector );

    impl.see_state_.setViewMode( M_worldmodel.self().viewWidth(),
                                 M_worldmodel.self().viewQuality() );

    std::ostringstream os;
    M_effector.makeCommand( os );
    const std::string text = os.str();
    if ( ! text.empty() )
    {
        debugLog.addText( Logger::SYSTEM, "---- send[%s]", text.c_str() );
        if ( M_client )
        {
            M_client->sendText( text.c_str() );
        }
    }

    impl.last_decision_time_ = impl.current_time_;

    debugLog.addText( Logger::SYSTEM, "(action) elapsed %lf [ms]",
                      impl.now().msecFrom( start_time ) );

    onActionEnd();

    Impl::runCallbacks( M_post_action_callbacks );

    impl.writeDebugOutput();

    M_effector.clearAllCommands();
}

void
PlayerAgent::Impl::writeDebugOutput()
{
    const PlayerConfig & config = agent_.config();
    if ( config.debugServerConnect()
         || config.debugServerLogging() )
    {
        agent_.M_debug_client.writeAll( agent_.world(), agent_.M_effector );
    }
    else
    {
        agent_.M_debug_client.clear();
    }

    debugLog.flush();
}

/*-------------------------------------------------------------------*/
// command requests

bool
PlayerAgent::Impl::isTacklePeriod( const char * op )
{
    const SelfObject & self = agent_.world().self();
    const int count = std::max( self.tackleExpires(), self.chargedExpires() );
    if ( self.tackleExpires() > 0
         || self.chargedExpires() > 0 )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/player/player_agent: agent->%s. but in tackle expire period  %d",
                          op, count );
        longPrefix( std::cerr ) << " Now Tackle expire period" << std::endl;
        return true;
    }
    return false;
}

bool
PlayerAgent::doDash( const double power,
                     const AngleDeg & rel_dir )
{
    if ( M_impl->isTacklePeriod( "doDash" ) )
    {
        return false;
    }
    M_effector.setDash( power, rel_dir.degree() );
    return true;
}

bool
PlayerAgent::doTurn( const AngleDeg & moment )
{
    if ( M_impl->isTacklePeriod( "doTurn" ) )
    {
        return false;
    }
    M_effector.setTurn( moment.degree() );
    return true;
}

bool
PlayerAgent::doKick( const double power,
                     const AngleDeg & rel_dir )
{
    if ( ! M_worldmodel.self().isKickable() )
    {
        debugLog.addText( Logger::ACTION, "(doKick) but not kickable" );
        M_impl->longPrefix( std::cerr ) << " doKick(). but not kickable" << std::endl;
        return false;
    }

    if ( M_impl->isTacklePeriod( "doKick" ) )
    {
        return false;
    }

    M_effector.setKick( power, rel_dir.degree() );
    return true;
}

bool
PlayerAgent::doTackle( const double power_or_dir,
                       const bool foul )
{
    if ( M_impl->isTacklePeriod( "doTackle" ) )
    {
        return false;
    }
    M_effector.setTackle( power_or_dir, foul );
    return true;
}

bool
PlayerAgent::doMove( const double x,
                     const double y )
{
    if ( M_impl->isTacklePeriod( "doMove" ) )
    {
        return false;
    }

    const GameMode & mode = M_worldmodel.gameMode();
    const bool allowed = ( mode.type() == GameMode::BeforeKickOff
                           || mode.type() == GameMode::AfterGoal
                           || ( M_worldmodel.self().goalie()
                                && mode.type() == GameMode::GoalieCatchBall
                                && mode.side() == M_worldmodel.ourSide() ) );
    if ( ! allowed )
    {
        M_impl->longPrefix( std::cerr ) << " Can move only in before kickoff mode (or after goalie catch)"
                                        << std::endl;
        debugLog.addText( Logger::ACTION, "agent->doMove. cannot move to (%.1f %.1f)", x, y );
        return false;
    }

    M_effector.setMove( x, y );
    return true;
}

bool
PlayerAgent::doCatch()
{
    if ( M_impl->isTacklePeriod( "doCatch" ) )
    {
        return false;
    }

    if ( ! M_worldmodel.self().goalie() )
    {
        M_impl->longPrefix( std::cerr ) << " Only goalies can catch" << std::endl;
        debugLog.addText( Logger::ACTION, "agent->doCatch. only goalie can catch" );
        return false;
    }

    const GameMode::Type mode = M_worldmodel.gameMode().type();
    if ( mode != GameMode::PlayOn
         && mode != GameMode::PenaltyTaken )
    {
        M_impl->longPrefix( std::cerr ) << " not play_on mode, cannot catch" << std::endl;
        debugLog.addText( Logger::ACTION, "agent->doCatch. playmode is not play_on" );
        return false;
    }

    if ( M_worldmodel.ball().rposCount() >= M_config.ballRposCountThr() )
    {
        std::cerr << M_worldmodel.ourTeamName() << ": "
                  << M_worldmodel.self().unum() << ' '
                  << M_worldmodel.time()
                  << " doCatch: ball is unknown." << std::endl;
        debugLog.addText( Logger::ACTION,
                          "Effector::setCatch. ball is unknown. rpos conf count = %d",
                          M_worldmodel.ball().rposCount() );
        return false;
    }

    M_effector.setCatch();
    return true;
}

bool
PlayerAgent::doTurnNeck( const AngleDeg & moment )
{
    M_effector.setTurnNeck( moment.degree() );
    return true;
}

bool
PlayerAgent::doChangeView( const ViewWidth & width )
{
    const SeeState & see_state = M_impl->see_state_;
    if ( see_state.isSynch() )
    {
        if ( ! see_state.canChangeViewTo( width, M_worldmodel.time() ) )
        {
            return false;
        }
    }
    else if ( M_worldmodel.gameMode().type() != GameMode::PlayOn )
    {
        return false;
    }

    if ( width == M_effector.queuedNextViewWidth() )
    {
        debugLog.addText( Logger::ACTION, "agent->doChangeView. already same view mode %d",
                          static_cast< int >( width.type() ) );
        return false;
    }

    M_effector.setChangeView( width );
    return true;
}

bool
PlayerAgent::doPointto( const double x,
                        const double y )
{
    if ( M_worldmodel.self().armMovable() > 0 )
    {
        debugLog.addText( Logger::ACTION, "agent->doPointto. now pointing and cannot move arm." );
        return false;
    }

    if ( ! M_worldmodel.self().posValid() )
    {
        M_impl->longPrefix( std::cerr ) << " doPointto : invalid localization" << std::endl;
        debugLog.addText( Logger::ACTION, "Effector::setPointto. invalid self localization..." );
        return false;
    }

    M_effector.setPointto( x, y );
    return true;
}

bool
PlayerAgent::doPointtoOff()
{
    if ( M_worldmodel.self().armMovable() > 0 )
    {
        debugLog.addText( Logger::ACTION, "agent->doPointtoOff. now pointing and cannot move arm." );
        return false;
    }

    M_effector.setPointtoOff();
    return true;
}

bool
PlayerAgent::doAttentionto( const int side,
                            const int unum )
{
    if ( side == 0 )
    {
        M_impl->longPrefix( std::cerr ) << "  attentionto. invalid side " << side << std::endl;
        debugLog.addText( Logger::ACTION, "agent->doAttentionto. Invalid side %d", side );
        return false;
    }

    if ( unum == -1 )
    {
        return false;
    }

    if ( unum < 1 || 11 < unum )
    {
        M_impl->longPrefix( std::cerr ) << "  attentionto. invalid unum " << unum << std::endl;
        debugLog.addText( Logger::ACTION, "agent->doAttentionto. Invalid unum %d", unum );
        return false;
    }

    const SelfObject & self = M_worldmodel.self();
    if ( side == M_worldmodel.ourSide()
         && unum == self.unum() )
    {
        M_impl->longPrefix( std::cerr ) << "  attentionto. try to attention to itself " << std::endl;
        debugLog.addText( Logger::ACTION, "agent->doAttentionto. try to attention to self." );
        return false;
    }

    if ( side == self.attentiontoSide()
         && unum == self.attentiontoUnum() )
    {
        debugLog.addText( Logger::ACTION, "agent->doAttentionto. already attended." );
        return false;
    }

    M_effector.setAttentionto( side, unum );
    return true;
}

bool
PlayerAgent::doAttentiontoOff()
{
    M_effector.setAttentiontoOff();
    return true;
}

void
PlayerAgent::addSayMessage( SayMessage * message )
{
    if ( ! M_config.useCommunication() )
    {
        debugLog.addText( Logger::ACTION, "agent->addSayMessage. communication is not allowed" );
        delete message;
        return;
    }

    M_effector.addSayMessage( message );
}

void
PlayerAgent::removeSayMessage( const char header )
{
    M_effector.removeSayMessage( header );
}

void
PlayerAgent::setNeckAction( NeckAction * action )
{
    if ( M_impl->neck_action_ && action )
    {
        debugLog.addText( Logger::ACTION, "(setNeckAction) overwrite exsiting neck action." );
    }
    M_impl->neck_action_.reset( action );
}

void
PlayerAgent::setViewAction( ViewAction * action )
{
    M_impl->view_action_.reset( action );
}

void
PlayerAgent::setArmAction( ArmAction * action )
{
    M_impl->arm_action_.reset( action );
}

void
PlayerAgent::setIntention( SoccerIntention * intention )
{
    M_impl->intention_.reset( intention );
}

bool
PlayerAgent::doIntention()
{
    if ( ! M_impl->intention_ )
    {
        return false;
    }

    // keep it alive while it runs: it may replace itself
    std::shared_ptr< SoccerIntention > intention = M_impl->intention_;
    if ( intention->finished( this ) )
    {
        if ( M_impl->intention_ == intention )
        {
            M_impl->intention_.reset();
        }
        return false;
    }

    return intention->execute( this );
}

void
PlayerAgent::addPreActionCallback( const std::shared_ptr< PeriodicCallback > & cb )
{
    if ( cb )
    {
        M_pre_action_callbacks.push_back( cb );
    }
}

void
PlayerAgent::addPostActionCallback( const std::shared_ptr< PeriodicCallback > & cb )
{
    if ( cb )
    {
        M_post_action_callbacks.push_back( cb );
    }
}

void
PlayerAgent::Impl::doArmAction()
{
    if ( arm_action_ )
    {
        std::shared_ptr< ArmAction > action = std::move( arm_action_ );
        action->execute( &agent_ );
    }
}

void
PlayerAgent::Impl::doViewAction()
{
    if ( ! see_state_.isSynch()
         && agent_.world().gameMode().type() != GameMode::PlayOn )
    {
        debugLog.addText( Logger::SYSTEM,
                          "(doViewAction) not play_on. system must be adjust see synch..." );
        return;
    }

    if ( view_action_ )
    {
        std::shared_ptr< ViewAction > action = std::move( view_action_ );
        action->execute( &agent_ );
    }
}

void
PlayerAgent::Impl::doNeckAction()
{
    if ( neck_action_ )
    {
        std::shared_ptr< NeckAction > action = std::move( neck_action_ );
        action->execute( &agent_ );
    }
    else
    {
        longPrefix( std::cerr ) << "  WARNING. no turn_neck." << std::endl;
    }
}

}  // namespace dova
