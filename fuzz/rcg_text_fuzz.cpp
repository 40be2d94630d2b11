// Text game logs (versions 4 and 5): any text is read whole by both parsers
// and line by line through a record holder; shows are written again.

#include <dova/rcg/holder.h>
#include <dova/rcg/parser_v4.h>
#include <dova/rcg/parser_v5.h>
#include <dova/rcg/reader.h>
#include <dova/rcg/serializer_v5.h>
#include <dova/rcg/util.h>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Whole records are accepted and dropped. Line data is written back as version-5 text, so this
// serializer meets the parsed values.
class WritingHolder
    : public dova::rcg::Holder {
private:
    dova::rcg::SerializerV5 M_writer;
    std::ostringstream M_out;

public:
    bool storeShowRecordV1( const dova::rcg::ShowRecordV1 & ) override { return true; }
    bool storeFullShowRecord( const dova::rcg::FullShowRecord & ) override { return true; }
    bool storeShortShowRecord( const dova::rcg::ShortShowRecord & ) override { return true; }
    bool storeMessage( const short, const std::string & ) override { return true; }
    bool storeDrawRecord( const dova::rcg::DrawRecord & ) override { return true; }
    bool storePlayMode( const char ) override { return true; }
    bool storeTeamRecords( const dova::rcg::TeamRecord &, const dova::rcg::TeamRecord & ) override { return true; }
    bool storePlayerTypeRecord( const dova::rcg::PlayerTypeRecord & ) override { return true; }
    bool storeServerParamRecord( const dova::rcg::ServerParamRecord & ) override { return true; }
    bool storePlayerParamRecord( const dova::rcg::PlayerParamRecord & ) override { return true; }
    // After the show is written, it is converted to a short show and to a version-1 record (empty
    // team data, first argument 3). Both results are discarded.
    bool storeShowLine( const int, const dova::rcg::ShowData & show ) override
    {
        M_writer.serializeShow( M_out, show );
        dova::rcg::ShortShowRecord rec;
        dova::rcg::toShortShowRecord( show, rec );
        dova::rcg::ShowRecordV1 v1;
        dova::rcg::toShowRecordV1( 3, dova::rcg::TeamData(), dova::rcg::TeamData(), show, v1 );
        return true;
    }
    bool storeMsgLine( const int, const int board, const std::string & text ) override
    {
        M_writer.serializeMessage( M_out, board, text );
        return true;
    }
    bool storePlayModeLine( const int, const int playmode ) override
    {
        // the parser hands over known play modes only
        if ( playmode < 0 || dova::rcg::PLAYMODE_MAX <= playmode )
        {
            // __builtin_trap ends the process at once, and the fuzzer reports that as a crash. Any
            // play mode outside 0 to PLAYMODE_MAX - 1 stops the run here.
            __builtin_trap();
        }
        M_writer.serializePlayMode( M_out, static_cast< char >( playmode ) );
        return true;
    }
    bool storeTeamLine( const int, const dova::rcg::TeamData & left, const dova::rcg::TeamData & right ) override
    {
        M_writer.serializeTeams( M_out, left, right );
        return true;
    }
    bool storeServerParamLine( const std::string & ) override { return true; }
    bool storePlayerParamLine( const std::string & ) override { return true; }
    bool storePlayerTypeLine( const std::string & ) override { return true; }
};

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput( const uint8_t * data,
                        size_t size )
{
    // Because the static is initialized once, std::cerr is silenced at the first input. With
    // badbit set, its writes produce nothing.
    static const bool s_quiet = []()
    {
        std::cerr.setstate( std::ios_base::badbit );
        return true;
    }();
    (void)s_quiet;

    const std::string text( reinterpret_cast< const char * >( data ), size );

    // One holder takes both parsers' output and then every line parse, so its writer's output
    // grows across all of them.
    WritingHolder holder;
    {
        // The reader lives only in this block and is shared by both parsers. Each parser reads the
        // whole text from its own stream.
        dova::rcg::Reader reader( holder );
        dova::rcg::ParserV4 v4;
        std::istringstream in( text );
        v4.parse( in, reader );
        dova::rcg::ParserV5 v5;
        std::istringstream in5( text );
        v5.parse( in5, reader );
    }

    std::istringstream lines( text );
    std::string line;
    int n = 0;
    while ( std::getline( lines, line ) && n < 1000 )
    {
        holder.parseTextLineV4( line );
        holder.parseTextLineV5( line );
        ++n;
    }
    return 0;
}
