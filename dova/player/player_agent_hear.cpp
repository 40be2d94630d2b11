// The player agent's handling of hear messages and of the server's replies.

#include <dova/player/player_agent.h>
#include <dova/player/player_agent_internal.h>

#include <dova/action/soccer_intention.h>
#include <dova/common/basic_client.h>
#include <dova/common/logger.h>
#include <dova/common/text_scan.h>
#include <dova/player/audio_sensor.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/see_state.h>

#include <iostream>

namespace dova {

using namespace player_agent_internal;

// Handles audio and the server's replies. analyzeHear checks the cycle, reads the sender token and
// passes the message to the player, referee, coach or trainer handler; coach sides are mapped
// through ourSide, where 1 is left and -1 is right. analyzeReferee updates the game mode, cards or
// training time in each world model and sends bye at game over. analyzeOk applies synch-see,
// compression and clang replies. analyzeError stops the client when the server refuses the player
// before its introduction.
void
PlayerAgent::Impl::analyzeHear( const char * msg )
{
    if ( ! analyzeCycle( msg, false ) )
    {
        return;
    }

    long cycle = 0;
    char sender[128];
    // The cycle is read again only to move past it to the sender token, which is at most 127
    // characters.
    if ( scan_text( msg, "(hear %ld %127s ", &cycle, sender ) != 2 )
    {
        longPrefix( std::cerr ) << " ***ERRORR*** failed to parse audio sender. ["
                                << msg << "]" << std::endl;
        debugLog.addText( Logger::SENSOR, "(analyzeHear) Hear parse error [%s]", msg );
        return;
    }

    const int our_side = agent_.world().ourSide();

    // The agent's own say is ignored.
    if ( starts_with( sender, "self" ) )
    {
        return;
    }

    // A sender that starts with a digit or '-' is a number, and the message goes to the
    // player-message parser.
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
        // Before the init reply ourSide is 0, so neither coach handler runs.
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
    // Player messages are always logged but decoded only when communication is enabled.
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
    // The play mode is read up to the first ')' and at most 511 characters.
    if ( scan_text( msg, "(hear %ld referee %511[^)]", &cycle, mode ) != 2 )
    {
        longPrefix( std::cerr ) << " playmode scan error. " << msg << std::endl;
        return;
    }

    // Validity is read once, before the mode update, and used for every branch below.
    const bool fullstate_valid = agent_.fullstateWorld().isValid();

    // A recognised mode refreshes server_cycle_stopped_ first, so the next updateCurrentTime
    // follows the new mode.
    if ( game_mode_.update( mode, current_time_ ) )
    {
        updateServerStatus();

        // At game over, bye is sent and the world models are left as they are.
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

        // Any mode other than PlayOn and PenaltyTaken clears the current intention.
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
        if ( scan_text( mode, yellow ? "yellow_card_%c_%d" : "red_card_%c_%d",
                        &side_char, &unum )
             != 2 )
        {
            longPrefix( std::cerr ) << ( yellow
                                             ? " could not parse the yellow card message ["
                                             : " could not parse the red card message [" )
                                    << msg << "]" << std::endl;
        }
        // "yellow_card_l_7" gives side 1 and number 7; "r" gives -1 and any other letter gives 0.
        const int side = ( side_char == 'l'   ? 1
                           : side_char == 'r' ? -1
                                              : 0 );
        agent_.M_worldmodel.setCard( side, unum, yellow ? YELLOW : RED );
        return;
    }

    // A training mark clears the intention and records the training time in each kept world.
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
    // An unknown mode string is taken as play_on.
    game_mode_.update( "play_on", current_time_ );
}

void
PlayerAgent::Impl::analyzeOk( const char * msg )
{
    debugLog.addText( Logger::SENSOR, "===receive ok [%s]", msg );

    if ( starts_with( msg, "(ok synch_see)" ) )
    {
        longPrefix( std::cerr ) << " set synch see mode." << std::endl;
        // Synch-see is a setting shared by all see states; this see state then takes the agent's
        // current view width and quality.
        SeeState::setSynchSeeMode();
        see_state_.setViewMode( agent_.world().self().viewWidth(),
                                agent_.world().self().viewQuality() );
        return;
    }

    int level = 0;
    // The prefix test picks the form, and the scan must then read the level before it reaches the
    // client.
    if ( starts_with( msg, "(ok compression " )
         && scan_text( msg, "(ok compression %d)", &level ) == 1 )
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
         && scan_text( msg, "(ok clang (ver %d %d))", &vmin, &vmax ) == 2 )
    {
        // The clang version range the server accepted is stored for later use.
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

    // before the answer the server only refuses the init or reconnect:
    // waiting on would only end in "server down??"
    BasicClient * client = agent_.M_client;
    // Only before the introduction, while online and still alive: marking the server dead ends
    // handleMessage's read loop at its next test.
    if ( ! introduced()
         && client
         && client->clientMode() == BasicClient::ONLINE
         && client->isServerAlive() )
    {
        shortPrefix( std::cerr ) << "***ERROR*** the server refused the player. " << msg << std::endl;
        client->setServerAlive( false );
    }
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

}  // namespace dova
