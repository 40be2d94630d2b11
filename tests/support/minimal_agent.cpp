// MinimalAgent: a player agent that decides nothing unless a test hooks a decision in
#include "minimal_agent.h"

#include <fstream>
#include <sstream>

namespace dova_test {

bool
MinimalAgent::initWith( dova::BasicClient * client,
                        const std::vector< std::string > & args )
{
    // The program name comes first, then pointers into args, which stays alive through init().
    std::vector< const char * > argv;
    argv.push_back( "minimal_agent" );
    for ( const std::string & a : args )
    {
        argv.push_back( a.c_str() );
    }
    return init( client, static_cast< int >( argv.size() ), argv.data() );
}

OfflineAgent::OfflineAgent( const std::string & init_reply,
                            const std::vector< std::string > & extra_args )
{
    // Offline, so init() and later replays need no server.
    client.setClientMode( dova::BasicClient::OFFLINE );

    std::vector< std::string > args = { "--team_name", "T", "--version", "14" };
    // The extra arguments come after the defaults and so are parsed after them.
    args.insert( args.end(), extra_args.begin(), extra_args.end() );
    agent.initWith( &client, args );

    // An empty init_reply leaves the init reply unhandled.
    if ( ! init_reply.empty() )
    {
        agent.replayMessage( init_reply.c_str() );
    }
}

std::string
sense_body_message( const SenseBodyValues & s )
{
    std::ostringstream os;
    // Every field is written in one fixed order. The arm's expiry and target, the focus target,
    // collision and card do not follow the values, and neither does the last stamina number.
    os << "(sense_body " << s.cycle
       << " (view_mode " << s.view_mode << ")"
       << " (stamina " << s.stamina << ' ' << s.effort << " 130600)"
       << " (speed " << s.speed << ' ' << s.speed_dir << ")"
       << " (head_angle " << s.head_angle << ")"
       << " (kick " << s.kick << ") (dash " << s.dash << ") (turn " << s.turn << ")"
       << " (say " << s.say << ") (turn_neck " << s.turn_neck << ")"
       << " (catch " << s.catch_count << ") (move " << s.move << ")"
       << " (change_view " << s.change_view << ")"
       << " (arm (movable " << s.arm_movable << ") (expires 0) (target 0 0) (count " << s.arm_count << "))"
       << " (focus (target none) (count " << s.focus_count << "))"
       << " (tackle (expires " << s.tackle_expires << ") (count " << s.tackle_count << "))"
       << " (collision none)"
       << " (foul (charged " << s.foul_charged << ") (card none)))";
    return os.str();
}

std::string
fullstate_message( long cycle,
                   int unum,
                   double x, double y,
                   double vx, double vy,
                   double body, double neck,
                   double ball_x, double ball_y,
                   double ball_vx, double ball_vy,
                   const std::string & pmode,
                   double stamina )
{
    std::ostringstream os;
    // Only the ball and this one player appear. The counts, arm and score are zero and the view
    // mode is high normal, whatever the arguments.
    os << "(fullstate " << cycle << " (pmode " << pmode << ") (vmode high normal)"
       << " (count 0 0 0 0 0 0 0 0)"
       << " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0)"
       << " ((b) " << ball_x << ' ' << ball_y << ' ' << ball_vx << ' ' << ball_vy << ")"
       << " ((p l " << unum << " 0) " << x << ' ' << y << ' ' << vx << ' ' << vy
       << ' ' << body << ' ' << neck << " (stamina " << stamina << " 1 1 130600)))";
    return os.str();
}

std::vector< std::string >
read_fixture_lines( const std::string & path )
{
    std::vector< std::string > lines;
    // A file that cannot be opened gives an empty vector, since the first getline fails. Each line
    // comes without its newline.
    std::ifstream in( path.c_str() );
    std::string line;
    while ( std::getline( in, line ) )
    {
        lines.push_back( line );
    }
    return lines;
}

}  // namespace dova_test
