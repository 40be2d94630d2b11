// Reading a whole game log of 6000 cycles, per version. The logs are big,
// so the repository does not carry them: DOVA_RCG_DIR names a folder that
// holds game_v3.rcg, game_v4.rcg and game_v5.rcg.

#include <dova/rcg/handler.h>
#include <dova/rcg/parser.h>
#include <dova/rcg/util.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// looks at every show, as a log tool would
class CountingHandler
    : public dova::rcg::Handler {
public:
    // Counts show data from both delivery routes: binary short show records and text show lines.
    long shows = 0;
    // Ball x values are summed and passed to DoNotOptimize, so the work spent on each show cannot
    // be optimised away.
    double sum = 0.0;

    // Every callback other than the two show handlers does no work and returns true.
    bool onDisplayRecord( const dova::rcg::DisplayRecord & ) override { return true; }
    bool onShowRecordV1( const dova::rcg::ShowRecordV1 & ) override { return true; }
    // Binary records arrive here and are converted with toShowData, so a binary log pays the same
    // conversion cost that a log tool would.
    bool onShortShowRecord( const dova::rcg::ShortShowRecord & rec ) override
    {
        dova::rcg::ShowData show;
        dova::rcg::toShowData( rec, show );
        ++shows;
        sum += show.ball.x;
        return true;
    }
    bool onMessageRecord( const short, const std::string & ) override { return true; }
    bool onPlayModeRecord( const char ) override { return true; }
    bool onTeamRecords( const dova::rcg::TeamRecord &, const dova::rcg::TeamRecord & ) override { return true; }
    bool onPlayerTypeRecord( const dova::rcg::PlayerTypeRecord & ) override { return true; }
    bool onServerParamRecord( const dova::rcg::ServerParamRecord & ) override { return true; }
    bool onPlayerParamRecord( const dova::rcg::PlayerParamRecord & ) override { return true; }
    bool onEndOfLog() override { return true; }
    // Text show lines arrive here already converted to ShowData, so only counting and summing are
    // done.
    bool onShowLine( const int, const dova::rcg::ShowData & show ) override
    {
        ++shows;
        sum += show.ball.x;
        return true;
    }
    bool onMsgLine( const int, const int, const std::string & ) override { return true; }
    bool onPlayModeLine( const int, const int ) override { return true; }
    bool onTeamLine( const int, const dova::rcg::TeamData &, const dova::rcg::TeamData & ) override { return true; }
    bool onServerParamLine( const std::string & ) override { return true; }
    bool onPlayerParamLine( const std::string & ) override { return true; }
    bool onPlayerTypeLine( const std::string & ) override { return true; }
};

// Returns the whole log as a byte string. It returns an empty string when DOVA_RCG_DIR is unset,
// and also when the file cannot be opened, because a stream that failed to open yields no
// characters.
std::string
readLog( const int version )
{
    const char * dir = std::getenv( "DOVA_RCG_DIR" );
    if ( ! dir )
    {
        return std::string();
    }
    // The file is opened in binary mode so the bytes reach the parser unchanged.
    std::ifstream in( std::string( dir ) + "/game_v" + std::to_string( version ) + ".rcg", std::ios::binary );
    return std::string( std::istreambuf_iterator< char >( in ), std::istreambuf_iterator< char >() );
}

void
BM_ReadGameLog( benchmark::State & state )
{
    // The range argument is the log version: 3, 4 or 5, as registered below.
    const int version = static_cast< int >( state.range( 0 ) );
    const std::string bytes = readLog( version );
    // An empty result covers both an unset folder and a missing or empty file. The run is skipped
    // before any timing starts.
    if ( bytes.empty() )
    {
        state.SkipWithError( "set DOVA_RCG_DIR to a folder with game_v3.rcg, game_v4.rcg and game_v5.rcg" );
        return;
    }

    long shows = 0;
    for ( auto _ : state )
    {
        // A fresh stream is built each iteration because parsing consumes it. Copying the bytes
        // into it is therefore part of the measured time.
        std::istringstream in( bytes );
        const dova::rcg::Parser::Ptr parser = dova::rcg::Parser::create( in );
        CountingHandler h;
        // A null parser from create, or a false result from parse, stops the loop with an error.
        if ( ! parser || ! parser->parse( in, h ) )
        {
            state.SkipWithError( "the log did not read whole" );
            break;
        }
        // Every iteration reads the same log, so the count from the last pass is the count for all
        // of them.
        shows = h.shows;
        benchmark::DoNotOptimize( h.sum );
    }
    // The counter reports how many shows reached the handler, which shows whether the log was read
    // in full.
    state.counters["shows"] = static_cast< double >( shows );
    // Bytes processed is the number of iterations times the log size, so the report gives log
    // bytes read per second.
    state.SetBytesProcessed( static_cast< std::int64_t >( state.iterations() ) * static_cast< std::int64_t >( bytes.size() ) );
}
BENCHMARK( BM_ReadGameLog )->Arg( 3 )->Arg( 4 )->Arg( 5 )->Unit( benchmark::kMillisecond );

}  // namespace
