// SamplePlayer: construction, configuration, kick tables and the say policy
#include "sample_player.h"

#include "chain_action/installed_action_generator.h"
#include "chain_action/param_field_evaluator.h"
#include "keepaway_communication.h"
#include "sample_communication.h"
#include "strategy.h"

#include <dova/action/kick_table.h>
#include <dova/common/audio_memory.h>
#include <dova/common/basic_client.h>
#include <dova/common/say_message_parser.h>
#include <dova/common/server_param.h>
#include <dova/param/cmd_line_parser.h>
#include <dova/param/param_map.h>
#include <dova/player/freeform_parser.h>

#include <iostream>
#include <sstream>

using namespace dova;

// The evaluator and generator are made by class-qualified calls, so these first ones are always
// SamplePlayer's own; decide makes both again every cycle through the virtual calls, and there a
// subclass's versions take over.
SamplePlayer::SamplePlayer()
    : PlayerAgent(),
      M_communication(),
      M_field_evaluator( SamplePlayer::makeFieldEvaluator() ),
      M_action_generator( SamplePlayer::makeActionGenerator() ),
      M_stopped_on_error( false )
{
    // One AudioMemory is shared by the world model and every say-message parser built below, so
    // what a parser stores from a heard message is what wm.audioMemory() later returns, as
    // doHeardPassReceive reads it.
    std::shared_ptr< AudioMemory > memory( new AudioMemory );
    M_worldmodel.setAudioMemory( memory );

    // Each parser is handed the same memory; which parsers are added decides which kinds of heard
    // message reach the world model.
    addSayMessageParser( std::make_shared< BallMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< PassMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< InterceptMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< GoalieMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< GoalieAndPlayerMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< OffsideLineMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< DefenseLineMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< WaitRequestMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< PassRequestMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< DribbleMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< BallGoalieMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< OnePlayerMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< TwoPlayerMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< ThreePlayerMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< SelfMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< TeammateMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< OpponentMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< BallPlayerMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< StaminaMessageParser >( memory ) );
    addSayMessageParser( std::make_shared< RecoveryMessageParser >( memory ) );

    setFreeformParser( std::make_shared< FreeformParser >( M_worldmodel ) );

    // The default say policy; onServerParam replaces it with the keepaway one when the server
    // reports keepaway mode.
    M_communication = std::make_shared< SampleCommunication >();
}

// The three shared handles are released in this order, before the base agent is destroyed.
SamplePlayer::~SamplePlayer()
{
    M_action_generator.reset();
    M_field_evaluator.reset();
    M_communication.reset();
}

bool
SamplePlayer::configure( CmdLineParser & cmd_parser )
{
    // addOptions sits on the left of &&, so it runs and registers its options even when the base
    // configure has already failed.
    bool result = PlayerAgent::configure( cmd_parser );
    result = Strategy::instance().addOptions( cmd_parser ) && result;

    // This map holds no options, so parsing it consumes nothing; it gives --help a section of its
    // own to print.
    ParamMap my_params( "Additional options" );
    cmd_parser.parse( my_params );

    // With help asked for, Strategy::addOptions and this method both print their sections and the
    // player does not start.
    if ( cmd_parser.timesParsed( "help" ) > 0 )
    {
        my_params.writeHelp( std::cout, true );
        return false;
    }

    // Counts the words left unparsed; positional arguments are among them, so the count exceeds
    // their number only when some option went unrecognised, e.g. one positional argument and one
    // unknown flag give 2 against 1 and the warning is printed.
    std::ostringstream unparsed;
    cmd_parser.writeUnparsed( unparsed );
    std::istringstream words( unparsed.str() );
    std::size_t unparsed_count = 0;
    for ( std::string w; words >> w; ) ++unparsed_count;
    if ( unparsed_count != cmd_parser.positionalArgs().size() )
    {
        std::cerr << "player: ***WARNING*** detected unsuppprted options: ";
        cmd_parser.writeUnparsed( std::cerr );
        std::cerr << std::endl;
    }

    // The warning comes first, so unknown options are reported even when configuration then fails.
    if ( ! result )
    {
        return false;
    }

    // Formations are read only after the options, since the config directory comes from them;
    // readFormations refuses a second read in the same process, so a second configure fails here.
    if ( ! Strategy::instance().readFormations( config().configDir() ) )
    {
        std::cerr << "***ERROR*** Failed to read team strategy." << std::endl;
        return false;
    }

    // A missing or unreadable kick-table file is not an error: nothing is printed and the tables
    // are built later in onServerParam.
    if ( KickTable::instance().read( config().configDir() + "/kick-table" ) )
    {
        std::cerr << "Loaded the kick table: [" << config().configDir() << "/kick-table]" << std::endl;
    }

    return true;
}

void
SamplePlayer::stopOnError()
{
    // Sets the flag stoppedOnError reports; marking the server as gone ends the client loop, and
    // with no client only the flag is set.
    M_stopped_on_error = true;
    if ( M_client )
    {
        M_client->setServerAlive( false );
    }
}

void
SamplePlayer::onServerParam()
{
    // tables that already fit (a matching kick-table file, a repeated
    // server_param) count as built
    if ( KickTable::instance().createTables() )
    {
        std::cerr << config().teamName() << ' ' << world().self().unum() << ": "
                  << " KickTable created." << std::endl;
    }
    else
    {
        std::cerr << config().teamName() << ' ' << world().self().unum() << ": "
                  << " KickTable failed..." << std::endl;
        // Without kick tables the player cannot kick, so the run is ended.
        stopOnError();
    }

    // Checked on each server_param; in keepaway the say policy is replaced, otherwise the one from
    // the constructor stays.
    if ( ServerParam::instance().keepaway() )
    {
        std::cerr << "set Keepaway mode communication." << std::endl;
        M_communication = std::make_shared< KeepawayCommunication >();
    }
}

void
SamplePlayer::communicate()
{
    if ( M_communication )
    {
        M_communication->execute( this );
    }
}

void
SamplePlayer::onActionStart()
{
}

void
SamplePlayer::onActionEnd()
{
}

void
SamplePlayer::onPlayerParam()
{
}

void
SamplePlayer::onPlayerType()
{
}

FieldEvaluator::Ptr
SamplePlayer::makeFieldEvaluator() const
{
    // A new evaluator on every call; decide calls this once a cycle.
    return std::make_shared< ParamFieldEvaluator >();
}

ActionGenerator::ConstPtr
SamplePlayer::makeActionGenerator() const
{
    // one composition for the player, its tests and the benchmarks
    return make_installed_action_generator();
}
