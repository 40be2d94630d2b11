// -*-c++-*-
#ifndef DOVA_TOOLS_REPLAY_DRIVER_H
#define DOVA_TOOLS_REPLAY_DRIVER_H

/*
  Feeds recorded server messages, one a line, through a player agent without
  a server. The agent decides once per cycle as it would online: after a see
  of the cycle, or when the wait after the sense_body runs out. The wait is
  played on a clock of our own: every sense_body comes 100 ms after the one
  before, and the other messages at the moment of their sense_body.

  Header only, so that the tests drive the same code as the program.
*/

#include <dova/common/basic_client.h>
#include <dova/common/server_param.h>
#include <dova/common/time_stamp.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace dova_replay {

/*!
  \brief an agent that decides nothing (the zero turn goes out) and may
  print, at each decision, its own position and facing and the ball.
 */
class ReplayAgent
    : public dova::PlayerAgent {
private:
    std::ostream * M_print;
    int M_decisions;

public:
    ReplayAgent()
        : M_print( nullptr ),
          M_decisions( 0 )
      { }

    void setPrint( std::ostream * os ) { M_print = os; }
    int decisions() const { return M_decisions; }

    bool start( dova::BasicClient * client,
                const std::vector< std::string > & args )
      {
          std::vector< const char * > argv;
          argv.push_back( "dova_replay" );
          for ( const std::string & a : args ) argv.push_back( a.c_str() );
          return init( client, static_cast< int >( argv.size() ), argv.data() );
      }

    using dova::PlayerAgent::handleTimeout;

protected:
    void decide() override
      {
          ++M_decisions;
          if ( M_print )
          {
              printState( *M_print );
          }
      }

private:
    static void printPoint( std::ostream & os,
                            const dova::Vector2D & p,
                            const bool valid )
      {
          if ( ! valid || ! p.isValid() )
          {
              os << "(- -)";
              return;
          }
          char buf[64];
          std::snprintf( buf, sizeof( buf ), "(%.2f %.2f)", p.x, p.y );
          os << buf;
      }

    void printState( std::ostream & os ) const
      {
          const dova::WorldModel & wm = world();
          const dova::SelfObject & self = wm.self();

          os << wm.time() << " self ";
          printPoint( os, self.pos(), self.posValid() );
          if ( self.faceValid() )
          {
              char buf[64];
              std::snprintf( buf, sizeof( buf ), " body %.1f face %.1f",
                             self.body().degree(), self.face().degree() );
              os << buf;
          }
          else
          {
              os << " body - face -";
          }
          os << " ball ";
          printPoint( os, wm.ball().pos(), wm.ball().posValid() );
          os << '\n';
      }
};

/*!
  \brief the replay: an offline client that sends nothing, the agent and the
  clock the agent's decision timing reads.
 */
class ReplayDriver {
private:
    dova::BasicClient M_client;
    ReplayAgent M_agent;
    dova::TimeStamp M_now;
    dova::TimeStamp M_last_body;
    bool M_body_seen;
    long M_lines;

public:
    ReplayDriver()
        : M_now( 1000, 0 ),
          M_last_body( 1000, 0 ),
          M_body_seen( false ),
          M_lines( 0 )
      {
          M_client.setClientMode( dova::BasicClient::OFFLINE );
          M_agent.setClock( [this]() { return M_now; } );
      }

    ReplayAgent & agent() { return M_agent; }
    const ReplayAgent & agent() const { return M_agent; }
    long lines() const { return M_lines; }

    //! reads the agent's options; false when they are refused
    bool init( const std::vector< std::string > & args )
      {
          if ( ! M_agent.start( &M_client, args ) )
          {
              return false;
          }
          M_client.setServerAlive( true );
          return true;
      }

    //! one recorded message
    void feed( const std::string & line )
      {
          if ( line.empty() )
          {
              return;
          }
          ++M_lines;

          if ( line.compare( 0, 12, "(sense_body " ) == 0 )
          {
              endOfCycle();
              M_last_body = M_now;
              M_body_seen = true;
          }

          M_agent.replayMessage( line.c_str() );
      }

    //! the cycle's wait runs out: a decision unless one was taken already
    void endOfCycle()
      {
          if ( ! M_body_seen )
          {
              return;
          }

          const long step = 100L * std::max( 1, dova::ServerParam::instance().slowDownFactor() );
          const std::int64_t usec = M_last_body.usec() + step * 1000;
          M_now = dova::TimeStamp( M_last_body.sec() + usec / 1000000, usec % 1000000 );

          // beyond the two time-outs that wait for a late sense_body
          M_agent.handleTimeout( 3, static_cast< int >( step ) );
      }

    //! replays a whole stream; the count of messages fed
    long run( std::istream & in )
      {
          std::string line;
          while ( std::getline( in, line ) )
          {
              if ( ! line.empty() && line.back() == '\r' ) line.pop_back();
              feed( line );
          }
          endOfCycle();
          return M_lines;
      }
};

}  // namespace dova_replay

#endif
