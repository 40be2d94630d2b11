// bench_scene: an offline player agent that takes a fullstate scene, for the decision benchmarks
#include "bench_scene.h"

#include <dova/common/time_stamp.h>

#include <sstream>

namespace bench_scene {

// Our side's kick-off shape with the goalie first and every player in our half. fullstate() moves
// all but the goalie by ours_dx, so a shift of 20 puts number 11 from (-5, 0) at (15, 0).
const double OUR_SHAPE[11][2] = { { -50, 0 }, { -38, -6 }, { -38, 6 }, { -36, -18 }, { -36, 18 }, { -28, 0 }, { -22, -12 }, { -22, 12 }, { -10, -20 }, { -10, 20 }, { -5, 0 } };

std::string
sense_body( const long cycle )
{
    return "(sense_body " + std::to_string( cycle )
           + " (view_mode high normal) (stamina 8000 1 130600) (speed 0 0)"
             " (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0)"
             " (move 0) (change_view 0) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
             " (focus (target none) (count 0)) (tackle (expires 0) (count 0)) (collision none)"
             " (foul (charged 0) (card none)))";
}

std::string
player( const char side,
        const int unum,
        const double x,
        const double y,
        const double body,
        const double vel_x )
{
    // A stream is used so that the doubles print in the usual text form the fullstate parser
    // reads.
    std::ostringstream os;
    // Only number 1 gets the goalie flag. The fields after the position are the velocity (vel_x,
    // 0), the body angle and a zero neck, all followed by full stamina.
    os << " ((p " << side << ' ' << unum << ( unum == 1 ? " g" : "" ) << " 0) "
       << x << ' ' << y << ' ' << vel_x << " 0 " << body << " 0 (stamina 8000 1 1 130600))";
    return os.str();
}

std::string
fullstate( const double bx,
           const double by,
           const double ( &ours )[11][2],
           const double ours_dx,
           const double ( &theirs )[11][2],
           const double theirs_dx,
           const double body,
           const double vel_x )
{
    std::ostringstream os;
    os << "(fullstate 10 (pmode play_on) (vmode high normal) (count 0 0 0 0 0 0 0 0)"
       << " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0)"
       << " ((b) " << bx << ' ' << by << " 0 0)";
    for ( int i = 0; i < 11; ++i )
    {
        // Index 0 is the goalie, who stays where the table puts him while the other ten are
        // shifted.
        os << player( 'l', i + 1, ours[i][0] + ( i == 0 ? 0.0 : ours_dx ), ours[i][1], body, vel_x );
    }
    for ( int i = 0; i < 11; ++i )
    {
        os << player( 'r', i + 1, theirs[i][0] + ( i == 0 ? 0.0 : theirs_dx ), theirs[i][1], body, vel_x );
    }
    os << ')';
    return os.str();
}

bool
Agent::start( benchmark::State & state,
              const int self_unum )
{
    M_offline_client.setClientMode( dova::BasicClient::OFFLINE );
    // The clock always returns the same stamp, so the agent's timing never depends on the real
    // time spent in a benchmark.
    setClock( []()
              { return dova::TimeStamp( 1, 0 ); } );
    const char * const argv[] = { "bench", "--team_name", "T", "--version", "14" };
    // The five argv entries give a team name and protocol version 14. If init fails, the benchmark
    // is skipped and nothing is replayed.
    if ( ! init( &M_offline_client, 5, argv ) )
    {
        state.SkipWithError( "agent did not start" );
        return false;
    }
    // The init message makes us the left side's player self_unum. It has to be replayed before any
    // see(), because the world model needs the side and number to find the self in a fullstate.
    replayMessage( ( "(init l " + std::to_string( self_unum ) + " play_on)" ).c_str() );
    return true;
}

void
Agent::see( const long cycle,
            const std::string & fullstate )
{
    // The order is sense_body, then fullstate, then think, all for the same cycle. think is the
    // decision point, and decide() does nothing here.
    replayMessage( sense_body( cycle ).c_str() );
    replayMessage( fullstate.c_str() );
    replayMessage( "(think)" );
}

bool
Agent::take( benchmark::State & state,
             const int self_unum,
             const std::string & fullstate,
             const bool need_ball )
{
    if ( ! start( state, self_unum ) )
    {
        return false;
    }
    // Cycle 10 matches the cycle that fullstate() writes into its message, so the sense_body and
    // the fullstate describe the same game time.
    see( 10, fullstate );
    // The pass and dribble benchmarks pass need_ball, because their behaviours act only when the
    // self can kick.
    if ( need_ball
         && ! world().self().isKickable() )
    {
        state.SkipWithError( "ball not kickable" );
        return false;
    }
    return true;
}

}  // namespace bench_scene
