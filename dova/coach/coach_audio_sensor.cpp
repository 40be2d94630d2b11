// CoachAudioSensor: what the online coach hears of its players and the trainer
#include <dova/coach/coach_audio_sensor.h>

#include <dova/common/logger.h>
#include <dova/common/say_message_parser.h>
#include <dova/common/text_scan.h>

#include <cstring>
#include <iostream>

namespace dova {

namespace {

/*!
  The text of a heard message from p on: in double quotes when p is at a
  quote, else up to the last closing parenthesis. False when the closing
  character is missing; text then holds the whole rest.
*/
bool
extract_text( const char * p, std::string * text )
{
    // The closing character defaults to ')' for unquoted text. A leading quote switches it to '"',
    // and the quote is skipped so it does not end up in the text.
    char end_char = ')';
    if ( *p == '"' )
    {
        ++p;
        end_char = '"';
    }
    *text = p;
    // rfind looks for the last closing character, so any earlier quotes or parentheses stay in the
    // text. For hi") the quote is skipped, the last '"' is at index 2, and the result is hi.
    const std::string::size_type last = text->rfind( end_char );
    if ( last == std::string::npos )
    {
        return false;
    }
    text->erase( last );
    return true;
}

}  // namespace

// Both times start at (-1, 0), so a first message heard at any other time starts a fresh list.
CoachAudioSensor::CoachAudioSensor() : M_teammate_message_time( -1, 0 ), M_trainer_message_time( -1, 0 ) {}

void
CoachAudioSensor::setTeamName( const std::string & team_name )
{
    // The quotes are added because the sender's team name is read from the hear message as one
    // token with its quotes, and parsePlayerMessage compares the two strings directly.
    M_team_name = '"' + team_name + '"';
}

void
CoachAudioSensor::addParser( const std::shared_ptr<SayMessageParser> & parser )
{
    // A null parser is reported and ignored. So is a second parser for a header already in the
    // map, which means the first parser registered for a header keeps it until removeParser erases
    // it.
    if ( ! parser )
    {
        std::cerr << __FILE__ << ' ' << __LINE__ << " ***ERROR*** CoachAudioSensor::addParser()"
                  << " NULL parser object." << std::endl;
        return;
    }
    if ( M_say_message_parsers.find( parser->header() ) != M_say_message_parsers.end() )
    {
        std::cerr << __FILE__ << ' ' << __LINE__ << " ***ERROR*** CoachAudioSensor::addParser()"
                  << " parser for [" << parser->header() << "] is already registered." << std::endl;
        return;
    }
    M_say_message_parsers.emplace( parser->header(), parser );
}

void
CoachAudioSensor::removeParser( const char header )
{
    const auto it = M_say_message_parsers.find( header );
    if ( it == M_say_message_parsers.end() )
    {
        std::cerr << " ***WARNING*** CoachAudioSensor::removeParser()"
                  << " header [" << header << "] is not registered." << std::endl;
        return;
    }
    M_say_message_parsers.erase( it );
}

void
CoachAudioSensor::parsePlayerMessage( const char * msg, const GameTime & current )
{
    // With no team name set, no message can match our team, so every player message is ignored
    // until setTeamName is called.
    if ( M_team_name.empty() )
    {
        return;
    }

    long cycle = 0;
    char sender[8];
    char team_name[32];
    int unum = -1;
    int n_read = 0;
    // All four fields must be read and the sender must start with 'p'. n_read stays 0 unless the
    // scan reached the position marker after the number, so a message cut short before that point
    // is rejected too.
    if ( scan_text( msg, " ( hear %ld ( %7s %31s %d %n ", &cycle, sender, team_name, &unum, &n_read ) != 4
         || sender[0] != 'p' || n_read == 0 )
    {
        std::cerr << current << " ***ERROR*** CoachAudioSensor::parsePlayerMessage()"
                  << " heard unsupported message. [" << msg << "]" << std::endl;
        return;
    }

    if ( unum < 1 || 11 < unum )
    {
        std::cerr << current << " ***ERROR*** CoachAudioSensor::parsePlayerMessage."
                  << " Illegal player number = " << unum << std::endl;
        return;
    }

    // From the scan's end position, skip the rest of the current token (such as the parenthesis
    // closing the sender part) and the spaces after it, which leaves p at the message text.
    const char * p = msg + n_read;
    while ( *p != '\0' && *p != ' ' )
    {
        ++p;
    }
    while ( *p == ' ' )
    {
        ++p;
    }

    std::string text;
    if ( ! extract_text( p, &text ) )
    {
        std::cerr << current << " ***ERROR*** CoachAudioSensor::parsePlayerMessage."
                  << " Illegal quated message. [" << p << "]" << std::endl;
        return;
    }

    // Empty texts and other teams' texts are dropped only after the format checks. Opponents'
    // messages are therefore still checked and reported, but never stored.
    if ( text.empty() )
    {
        return;
    }

    if ( M_team_name != team_name )
    {
        return;
    }

    // Only messages of the latest hearing time are kept. A new time clears the list, while several
    // messages at the same time add up.
    if ( current != M_teammate_message_time )
    {
        M_teammate_messages.clear();
        M_teammate_message_time = current;
        debugLog.addText( Logger::SENSOR,
                          "CoachAudioSensor: new cycle teammate audio [%ld,%ld]",
                          static_cast<long>( current.cycle() ),
                          static_cast<long>( current.stopped() ) );
    }

    // The entry is stored first and then parsed, so the parsers see exactly the text the accessors
    // return. The direction is always 0 here.
    M_teammate_messages.emplace_back( unum, 0.0, text );
    parseTeammateMessage( M_teammate_messages.back() );
}

void
CoachAudioSensor::parseTeammateMessage( const PlayerMessage & message )
{
    if ( message.message_.empty() )
    {
        return;
    }

    const char * const begin = message.message_.c_str();
    const char * p = begin;
    while ( *p != '\0' )
    {
        // The character at p picks the parser by its header. An unknown header ends the walk, so
        // nothing after it is parsed.
        const auto it = M_say_message_parsers.find( *p );
        if ( it == M_say_message_parsers.end() )
        {
            debugLog.addText( Logger::SENSOR, "CoachAudioSensor: unsupported message [%s] in [%s]", p, begin );
            return;
        }

        // The parser returns how many characters it used. When called from parsePlayerMessage,
        // M_teammate_message_time has just been set to the current time. A negative length ends
        // the walk.
        const int len = it->second->parse( message.unum_, message.dir_, p, M_teammate_message_time );
        if ( len < 0 )
        {
            return;
        }
        if ( len == 0 )
        {
            // a parser that consumes nothing would hold the walk forever
            return;
        }
        // a parser never claims more than the rest
        const std::size_t rest = std::strlen( p );
        // The step is capped at the remaining length so p never moves past the terminating null.
        // For example, len 10 with 4 characters left moves p by 4, and the loop ends.
        p += ( static_cast<std::size_t>( len ) > rest ? rest : static_cast<std::size_t>( len ) );
    }
}

void
CoachAudioSensor::parseTrainerMessage( const char * msg, const GameTime & current )
{
    long cycle = 0;
    char sender[32];
    int n_read = 0;
    if ( scan_text( msg, " ( hear %ld %31s %n ", &cycle, sender, &n_read ) != 2 )
    {
        std::cerr << current << " ***ERRORR*** failed to parse trainer message. [" << msg << "]" << std::endl;
        return;
    }

    // The time is updated and the old text cleared before extraction, so even a malformed message
    // replaces the previous one. On failure the text holds everything after the sender.
    M_trainer_message_time = current;
    M_trainer_message.clear();

    const char * p = msg + n_read;
    while ( *p == ' ' )
    {
        ++p;
    }
    if ( ! extract_text( p, &M_trainer_message ) )
    {
        std::cerr << current << " ***ERROR*** CoachAudioSensor::parsePlayerMessage."
                  << " Illegal quated message. [" << p << "]" << std::endl;
    }
}

}  // namespace dova
