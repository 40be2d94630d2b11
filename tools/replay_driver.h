// ReplayDriver: feeds recorded server messages through a player agent without a server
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

#include <dova/common/audio_memory.h>
#include <dova/common/basic_client.h>
#include <dova/common/say_message_parser.h>
#include <dova/common/server_param.h>
#include <dova/common/time_stamp.h>
#include <dova/player/player_agent.h>
#include <dova/player/freeform_parser.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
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
    //! called at every decision, after the world was updated
    std::function< void( const ReplayAgent & ) > on_decide;

    ReplayAgent()
        : M_print( nullptr ),
          M_decisions( 0 )
    {}

    void setPrint( std::ostream * os ) { M_print = os; }

    //! what teammates say and the coach's freeform messages reach the world
    //! model as they would in the team's player
    void listen( std::shared_ptr< dova::FreeformParser > freeform = nullptr )
    {
        const auto memory = std::make_shared< dova::AudioMemory >();
        M_worldmodel.setAudioMemory( memory );
        addSayMessageParser( std::make_shared< dova::BallMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::PassMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::InterceptMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::GoalieMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::GoalieAndPlayerMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::BallGoalieMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::OffsideLineMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::DefenseLineMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::WaitRequestMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::PassRequestMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::StaminaMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::RecoveryMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::DribbleMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::OnePlayerMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::TwoPlayerMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::ThreePlayerMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::SelfMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::TeammateMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::OpponentMessageParser >( memory ) );
        addSayMessageParser( std::make_shared< dova::BallPlayerMessageParser >( memory ) );
        setFreeformParser( freeform
                               ? std::move( freeform )
                               : std::make_shared< dova::FreeformParser >( M_worldmodel ) );
    }

    dova::WorldModel & mutableWorld() { return M_worldmodel; }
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
        if ( on_decide )
        {
            on_decide( *this );
        }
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
  \brief distances between what the world model holds and the fullstate
  truth of the same cycle (kept by the agent's second world model when
  debug_fullstate is on): the ball while its position is valid, and every
  other player seen in that cycle.
 */
class TruthErrors {
private:
    std::vector< double > M_ball;
    std::vector< double > M_seen_ball;
    std::vector< double > M_players;

public:
    void add( const dova::WorldModel & wm,
              const dova::WorldModel & truth )
    {
        if ( ! truth.isValid()
             || truth.fullstateTime() != wm.time() )
        {
            return;
        }

        if ( wm.ball().posValid()
             && wm.ball().pos().isValid()
             && truth.ball().pos().isValid() )
        {
            M_ball.push_back( wm.ball().pos().dist( truth.ball().pos() ) );
            if ( wm.ball().posCount() == 0 )
            {
                M_seen_ball.push_back( M_ball.back() );
            }
        }

        for ( const dova::WorldModel::PlayerCont * cont : { &wm.teammates(), &wm.opponents(), &wm.unknownPlayers() } )
        {
            for ( const dova::PlayerObject & p : *cont )
            {
                if ( p.posCount() != 0 || ! p.pos().isValid() ) continue;
                const double d = nearestTruth( p, wm, truth );
                if ( d < 1000.0 ) M_players.push_back( d );
            }
        }
    }

    const std::vector< double > & ball() const { return M_ball; }
    //! the ball seen in that very cycle
    const std::vector< double > & seenBall() const { return M_seen_ball; }
    const std::vector< double > & players() const { return M_players; }

    //! the value below which the given share of the errors lies
    static double percentile( std::vector< double > v,
                              const double & share )
    {
        if ( v.empty() ) return -1.0;
        std::sort( v.begin(), v.end() );
        const std::size_t i = std::min( v.size() - 1,
                                        static_cast< std::size_t >( share * ( v.size() - 1 ) + 0.5 ) );
        return v[i];
    }

private:
    // the truth of its number when both side and number are known, else
    // the nearest one it can be
    static double nearestTruth( const dova::PlayerObject & p,
                                const dova::WorldModel & wm,
                                const dova::WorldModel & truth )
    {
        double best = 1000.0;
        const auto consider = [&]( const dova::AbstractPlayerObject & t, const int side )
        {
            if ( p.side() != 0 && p.side() != side ) return;
            if ( p.side() != 0 && p.unum() != -1 && p.unum() != t.unum() ) return;
            best = std::min( best, p.pos().dist( t.pos() ) );
        };
        for ( const dova::PlayerObject & t : truth.teammates() ) consider( t, wm.ourSide() );
        for ( const dova::PlayerObject & t : truth.opponents() ) consider( t, wm.theirSide() );
        return best;
    }
};

/*!
  \brief the replay: an offline client that sends nothing, the agent and the
  clock the agent's decision timing reads. Agent is a player agent with
  start( client, args ) and a public handleTimeout, as ReplayAgent.
 */
template < typename Agent >
class BasicReplayDriver {
private:
    dova::BasicClient M_client;
    Agent M_agent;
    dova::TimeStamp M_now;
    dova::TimeStamp M_last_body;
    bool M_body_seen;
    long M_lines;

public:
    BasicReplayDriver()
        : M_now( 1000, 0 ),
          M_last_body( 1000, 0 ),
          M_body_seen( false ),
          M_lines( 0 )
    {
        M_client.setClientMode( dova::BasicClient::OFFLINE );
        M_agent.setClock( [this]()
                          { return M_now; } );
    }

    Agent & agent() { return M_agent; }
    const Agent & agent() const { return M_agent; }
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

//! the replay of the agent that decides nothing
using ReplayDriver = BasicReplayDriver< ReplayAgent >;

}  // namespace dova_replay

#endif
