// AudioMemory: what teammates said, by kind, with the game time of the hearing
#include <dova/common/audio_memory.h>

#include <dova/common/logger.h>

#include <algorithm>

namespace dova {

namespace {

// A list keeps only the records of one hearing: a new time replaces them.
template <typename Record>
void
store( std::vector<Record> & list, GameTime & list_time, const Record & record, const GameTime & current )
{
    // A list holds only the records of one game time. A second ball message in cycle 100 is
    // appended beside the first, but one in cycle 101 drops both first. Duplicates are kept.
    if ( list_time != current )
    {
        list.clear();
    }
    list.push_back( record );
    list_time = current;
}

// True only when the list was filled at exactly the given time and holds at least one record.
template <typename Record>
bool
isCurrent( const std::vector<Record> & list, const GameTime & list_time, const GameTime & time )
{
    return list_time == time && ! list.empty();
}

// Writes one (sender "label") entry per record, for example (7 "Ball"); the records' other fields
// are not printed.
template <typename Record>
void
printItems( std::ostream & os, const std::vector<Record> & list, const char * label )
{
    for ( const Record & r : list )
    {
        os << '(' << r.sender << " \"" << label << "\")";
    }
}

}  // namespace

// Every time starts at (-1, 0), and every list starts empty, so isCurrent stays false for a kind
// until its setter runs.
AudioMemory::AudioMemory()
    : M_time( -1, 0 ),
      M_ball_time( -1, 0 ),
      M_pass_time( -1, 0 ),
      M_our_intercept_time( -1, 0 ),
      M_opp_intercept_time( -1, 0 ),
      M_goalie_time( -1, 0 ),
      M_player_time( -1, 0 ),
      M_offside_line_time( -1, 0 ),
      M_defense_line_time( -1, 0 ),
      M_wait_request_time( -1, 0 ),
      M_pass_request_time( -1, 0 ),
      M_run_request_time( -1, 0 ),
      M_stamina_time( -1, 0 ),
      M_recovery_time( -1, 0 ),
      M_dribble_time( -1, 0 ),
      M_free_message_time( -1, 0 )
{
}

// Every setter follows the same order: log, store under its own list time, then stamp M_time.
// M_time is therefore the time of the latest hearing of any kind.
void
AudioMemory::setBall( int sender, const Vector2D & pos, const Vector2D & vel, const GameTime & current )
{
    debugLog.addText( Logger::WORLD,
                      "dova/common/audio_memory: set heard ball: sender=%d pos=(%.3f, %.3f) vel=(%.2f, %.2f)",
                      sender, pos.x, pos.y, vel.x, vel.y );
    store( M_ball, M_ball_time, Ball{ sender, pos, vel }, current );
    M_time = current;
}

void
AudioMemory::setPass( int sender, int receiver, const Vector2D & receive_pos, const GameTime & current )
{
    debugLog.addText( Logger::WORLD,
                      "dova/common/audio_memory: set heard pass: sender=%d receiver=%d, pos=(%.2f, %.2f)",
                      sender, receiver, receive_pos.x, receive_pos.y );
    store( M_pass, M_pass_time, Pass{ sender, receiver, receive_pos }, current );
    M_time = current;
}

// A unum above 11 names an opponent: 14 is stored as opponent 3 in the opponent list, and 5 as
// teammate 5. The cycle is stored one less than said, floored at 0, so 5 becomes 4 and 0 stays 0.
void
AudioMemory::setIntercept( int sender, int unum, int cycle, const GameTime & current )
{
    // one cycle has passed between saying and hearing
    const int stored_cycle = std::max( 0, cycle - 1 );
    if ( unum > 11 )
    {
        debugLog.addText( Logger::WORLD,
                          "dova/common/audio_memory: set heard opponent intercept: sender=%d unum=%d cycle=%d",
                          sender, unum, cycle );
        store( M_opp_intercept, M_opp_intercept_time, InterceptInfo{ sender, unum - 11, stored_cycle }, current );
    }
    else
    {
        debugLog.addText( Logger::WORLD,
                          "dova/common/audio_memory: set heard teammate intercept: sender=%d unum=%d cycle=%d",
                          sender, unum, cycle );
        store( M_our_intercept, M_our_intercept_time, InterceptInfo{ sender, unum, stored_cycle }, current );
    }
    M_time = current;
}

void
AudioMemory::setOpponentGoalie( int sender, const Vector2D & pos, const AngleDeg & body, const GameTime & current )
{
    debugLog.addText( Logger::WORLD,
                      "dova/common/audio_memory: set heard goalie: sender=%d pos=(%.2f, %.2f) body=%.1f",
                      sender, pos.x, pos.y, body.degree() );
    store( M_goalie, M_goalie_time, Goalie{ sender, pos, body }, current );
    M_time = current;
}

void
AudioMemory::setPlayer( int sender, int unum, const Vector2D & pos, const GameTime & current )
{
    debugLog.addText( Logger::WORLD,
                      "dova/common/audio_memory: set heard player. sender=%d unum=%d pos=(%.2f, %.2f) no body",
                      sender, unum, pos.x, pos.y );
    // A body of -360 and a stamina of -1 mark that the message carried neither.
    const Player record{ sender, unum, pos, -360.0, -1.0 };
    store( M_player, M_player_time, record, current );
    M_time = current;

    // The history is kept apart from M_player. A new time does not clear it; it holds up to
    // PLAYER_RECORD_MAX entries and drops the oldest first, so it spans several hearings.
    M_player_record.emplace_back( current, record );
    while ( M_player_record.size() > PLAYER_RECORD_MAX )
    {
        M_player_record.pop_front();
    }
}

// Same as setPlayer, but keeps the body and stamina as given.
void
AudioMemory::setPlayerWithBody( int sender, int unum, const Vector2D & pos, const double & body,
                                const double & stamina, const GameTime & current )
{
    debugLog.addText( Logger::WORLD,
                      "dova/common/audio_memory: set heard player. sender=%d unum=%d pos=(%.2f, %.2f) body=%.1f",
                      sender, unum, pos.x, pos.y, body );
    const Player record{ sender, unum, pos, body, stamina };
    store( M_player, M_player_time, record, current );
    M_time = current;

    M_player_record.emplace_back( current, record );
    while ( M_player_record.size() > PLAYER_RECORD_MAX )
    {
        M_player_record.pop_front();
    }
}

// Offside and defense lines are stored as their x alone.
void
AudioMemory::setOffsideLine( int sender, const double & x, const GameTime & current )
{
    debugLog.addText( Logger::WORLD, "dova/common/audio_memory: set heard offside line. sender=%d x=%.1f",
                      sender, x );
    store( M_offside_line, M_offside_line_time, OffsideLine{ sender, x }, current );
    M_time = current;
}

void
AudioMemory::setDefenseLine( int sender, const double & x, const GameTime & current )
{
    debugLog.addText( Logger::WORLD, "dova/common/audio_memory: set heard defense line. sender=%d x=%.1f",
                      sender, x );
    store( M_defense_line, M_defense_line_time, DefenseLine{ sender, x }, current );
    M_time = current;
}

// A wait request carries only its sender.
void
AudioMemory::setWaitRequest( int sender, const GameTime & current )
{
    debugLog.addText( Logger::WORLD, "dova/common/audio_memory: set heard wait request. sender=%d", sender );
    store( M_wait_request, M_wait_request_time, WaitRequest{ sender }, current );
    M_time = current;
}

void
AudioMemory::setPassRequest( int sender, const Vector2D & pos, const GameTime & current )
{
    debugLog.addText( Logger::WORLD,
                      "dova/common/audio_memory: set heard pass request. sender=%d pos=(%.1f %.1f)",
                      sender, pos.x, pos.y );
    store( M_pass_request, M_pass_request_time, PassRequest{ sender, pos }, current );
    M_time = current;
}

void
AudioMemory::setRunRequest( int sender, int runner, const Vector2D & pos, const GameTime & current )
{
    debugLog.addText( Logger::WORLD,
                      "dova/common/audio_memory: set heard run request. sender=%d runner=%d pos=(%.1f %.1f)",
                      sender, runner, pos.x, pos.y );
    store( M_run_request, M_run_request_time, RunRequest{ sender, runner, pos }, current );
    M_time = current;
}

void
AudioMemory::setStamina( int sender, const double & rate, const GameTime & current )
{
    debugLog.addText( Logger::WORLD, "dova/common/audio_memory: set heard stamina. sender=%d rate=%.3f",
                      sender, rate );
    store( M_stamina, M_stamina_time, Stamina{ sender, rate }, current );
    M_time = current;
}

void
AudioMemory::setRecovery( int sender, const double & rate, const GameTime & current )
{
    debugLog.addText( Logger::WORLD, "dova/common/audio_memory: set heard recovery. sender=%d rate=%.3f",
                      sender, rate );
    store( M_recovery, M_recovery_time, Recovery{ sender, rate }, current );
    M_time = current;
}

// queue_count is stored as given.
void
AudioMemory::setDribbleTarget( int sender, const Vector2D & target, int queue_count, const GameTime & current )
{
    debugLog.addText( Logger::WORLD,
                      "dova/common/audio_memory: set heard dribble target. sender=%d target=(%.1f %.1f) count=%d",
                      sender, target.x, target.y, queue_count );
    store( M_dribble, M_dribble_time, Dribble{ sender, target, queue_count }, current );
    M_time = current;
}

// Also writes a sensor-level log line with the message length before the world-level one.
void
AudioMemory::setFreeMessage( int sender, const std::string & message, const GameTime & current )
{
    debugLog.addText( Logger::SENSOR, "FreeMessageParser::parse() success! length=%d",
                      static_cast<int>( message.length() ) );
    debugLog.addText( Logger::WORLD, "dova/common/audio_memory: set heard free message. sender=%d message=[%s]",
                      sender, message.c_str() );
    store( M_free_message, M_free_message_time, FreeMessage{ sender, message }, current );
    M_time = current;
}

// Prints only the kinds whose list time equals M_time, the latest hearing. If cycle 100 brought a
// ball and cycle 101 only a pass, the ball list is still stored, but only the pass is printed.
std::ostream &
AudioMemory::print( std::ostream & os ) const
{
    if ( isCurrent( M_ball, M_ball_time, M_time ) )
    {
        printItems( os, M_ball, "Ball" );
    }
    if ( isCurrent( M_pass, M_pass_time, M_time ) )
    {
        printItems( os, M_pass, "Pass" );
    }
    if ( isCurrent( M_our_intercept, M_our_intercept_time, M_time ) )
    {
        for ( const InterceptInfo & r : M_our_intercept )
        {
            // Intercept unums are already side-relative, so the label alone tells the side.
            os << '(' << r.sender << " \"OurIntercept:" << r.unum << "\")";
        }
    }
    if ( isCurrent( M_opp_intercept, M_opp_intercept_time, M_time ) )
    {
        for ( const InterceptInfo & r : M_opp_intercept )
        {
            os << '(' << r.sender << " \"OppIntercept:" << r.unum << "\")";
        }
    }
    if ( isCurrent( M_goalie, M_goalie_time, M_time ) )
    {
        printItems( os, M_goalie, "Goalie" );
    }
    if ( isCurrent( M_player, M_player_time, M_time ) )
    {
        for ( const Player & r : M_player )
        {
            os << '(' << r.sender << " \"";
            // Player unums above 11 print as opponents: 14 gives O_3, while 5 gives T_5.
            if ( r.unum > 11 )
            {
                os << "O_" << r.unum - 11;
            }
            else
            {
                os << "T_" << r.unum;
            }
            os << "\")";
        }
    }
    if ( isCurrent( M_offside_line, M_offside_line_time, M_time ) )
    {
        printItems( os, M_offside_line, "OffsideLine" );
    }
    if ( isCurrent( M_defense_line, M_defense_line_time, M_time ) )
    {
        printItems( os, M_defense_line, "DefenseLine" );
    }
    if ( isCurrent( M_wait_request, M_wait_request_time, M_time ) )
    {
        printItems( os, M_wait_request, "Wait" );
    }
    if ( isCurrent( M_pass_request, M_pass_request_time, M_time ) )
    {
        printItems( os, M_pass_request, "PassRequest" );
    }
    if ( isCurrent( M_run_request, M_run_request_time, M_time ) )
    {
        printItems( os, M_run_request, "RunRequest" );
    }
    if ( isCurrent( M_stamina, M_stamina_time, M_time ) )
    {
        printItems( os, M_stamina, "Stamina" );
    }
    if ( isCurrent( M_recovery, M_recovery_time, M_time ) )
    {
        printItems( os, M_recovery, "Recovery" );
    }
    if ( isCurrent( M_dribble, M_dribble_time, M_time ) )
    {
        printItems( os, M_dribble, "Dribble" );
    }
    if ( isCurrent( M_free_message, M_free_message_time, M_time ) )
    {
        printItems( os, M_free_message, "FreeMessage" );
    }
    return os;
}

}  // namespace dova
