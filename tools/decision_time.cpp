// dova_decision_time: the CPU time of the team player's decision per cycle, replayed from a game
//
//   dova_decision_time [player options] FILE   (the file last)
//
// FILE is a player's offline client log (written online with
// --offline_logging): every message the server sent, with a "(think)" line
// where the player decided. The team player is fed the same messages with
// the same options (--team_name, --config_dir, --goalie ...), decides where
// the recording decided, and the CPU time of each decision (the decision
// and the say policy) is measured. Printed: the number of decisions and the
// median, 99th percentile and maximum in milliseconds, and the cycles of
// the five slowest.

#include "recording_replay.h"
#include "sample_player.h"

#include <dova/common/basic_client.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

double
thread_cpu_msec()
{
    timespec ts;
    clock_gettime( CLOCK_THREAD_CPUTIME_ID, &ts );
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1.0e6;
}

class TimedPlayer
    : public SamplePlayer {
private:
    double M_start = 0.0;

public:
    std::vector< std::pair< double, long > > samples;  //!< msec, cycle

    bool start( dova::BasicClient * client,
                const std::vector< std::string > & args )
    {
        std::vector< const char * > argv = { "dova_decision_time" };
        for ( const std::string & a : args ) argv.push_back( a.c_str() );
        return init( client, static_cast< int >( argv.size() ), argv.data() );
    }

protected:
    void decide() override
    {
        M_start = thread_cpu_msec();
        SamplePlayer::decide();
    }

    void communicate() override
    {
        SamplePlayer::communicate();
        samples.emplace_back( thread_cpu_msec() - M_start, static_cast< long >( world().time().cycle() ) );
    }
};

double
quantile( std::vector< double > v,
          const double q )
{
    if ( v.empty() ) return 0.0;
    std::sort( v.begin(), v.end() );
    const std::size_t i = std::min( v.size() - 1, static_cast< std::size_t >( q * ( v.size() - 1 ) + 0.5 ) );
    return v[i];
}

}  // namespace

int
main( int argc, char ** argv )
{
    if ( argc < 2 )
    {
        std::cerr << "usage: dova_decision_time [player options] FILE" << std::endl;
        return 1;
    }
    const std::string path = argv[argc - 1];
    std::vector< std::string > args( argv + 1, argv + argc - 1 );

    std::ifstream in( path.c_str() );
    if ( ! in )
    {
        std::cerr << "cannot read " << path << std::endl;
        return 1;
    }

    dova::BasicClient client;
    client.setClientMode( dova::BasicClient::OFFLINE );
    TimedPlayer player;
    if ( ! player.start( &client, args ) )
    {
        return 1;
    }
    client.setServerAlive( true );

    replay_recording( player, in );

    std::vector< double > msec;
    for ( const auto & s : player.samples ) msec.push_back( s.first );
    std::printf( "decisions %zu median %.3f ms p99 %.3f ms max %.3f ms\n", msec.size(), quantile( msec, 0.5 ),
                 quantile( msec, 0.99 ), msec.empty() ? 0.0 : *std::max_element( msec.begin(), msec.end() ) );
    std::vector< std::pair< double, long > > slowest = player.samples;
    std::sort( slowest.rbegin(), slowest.rend() );
    std::printf( "slowest cycles:" );
    for ( std::size_t i = 0; i < slowest.size() && i < 5; ++i )
    {
        std::printf( " %ld (%.2f ms)", slowest[i].second, slowest[i].first );
    }
    std::printf( "\n" );
    return 0;
}
