// Binary game logs (versions 1 to 3): any bytes are read by each parser and
// by the detected one; what arrives is converted and written as text.

#include <dova/rcg/handler.h>
#include <dova/rcg/parser.h>
#include <dova/rcg/parser_v1.h>
#include <dova/rcg/parser_v2.h>
#include <dova/rcg/parser_v3.h>
#include <dova/rcg/serializer_v4.h>
#include <dova/rcg/util.h>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// converts every record and hands it to a text writer
class ConvertingHandler
    : public dova::rcg::Handler {
private:
    // Each callback below writes through this serializer into M_out, so the version-4 writer meets
    // whatever values the binary parsers produce.
    dova::rcg::SerializerV4 M_writer;
    std::ostringstream M_out;

public:
    // Each callback serializes what it is handed and returns true.
    bool onDisplayRecord( const dova::rcg::DisplayRecord & rec ) override
    {
        M_writer.serializeDisplay( M_out, rec );
        return true;
    }
    // A version-1 show is written twice: as it came, and again after conversion to a full show
    // record, so the converter also runs on parsed values.
    bool onShowRecordV1( const dova::rcg::ShowRecordV1 & rec ) override
    {
        M_writer.serializeShowV1( M_out, rec );
        dova::rcg::FullShowRecord full;
        dova::rcg::toFullShowRecord( rec, full );
        M_writer.serializeFullShow( M_out, full );
        return true;
    }
    bool onShortShowRecord( const dova::rcg::ShortShowRecord & rec ) override
    {
        M_writer.serializeShortShow( M_out, rec );
        dova::rcg::ShowRecordV1 v1;
        // The short show is also converted to a version-1 record, with empty team data and 3 as
        // the first argument. The result is dropped, so only the conversion itself is exercised.
        dova::rcg::toShowRecordV1( 3, dova::rcg::TeamData(), dova::rcg::TeamData(), rec, v1 );
        return true;
    }
    bool onMessageRecord( const short board, const std::string & text ) override
    {
        M_writer.serializeMessage( M_out, board, text );
        return true;
    }
    bool onPlayModeRecord( const char playmode ) override
    {
        M_writer.serializePlayMode( M_out, playmode );
        return true;
    }
    bool onTeamRecords( const dova::rcg::TeamRecord & left, const dova::rcg::TeamRecord & right ) override
    {
        M_writer.serializeTeamRecords( M_out, left, right );
        return true;
    }
    bool onPlayerTypeRecord( const dova::rcg::PlayerTypeRecord & rec ) override
    {
        M_writer.serializePlayerType( M_out, rec );
        return true;
    }
    bool onServerParamRecord( const dova::rcg::ServerParamRecord & rec ) override
    {
        M_writer.serializeServerParam( M_out, rec );
        return true;
    }
    bool onPlayerParamRecord( const dova::rcg::PlayerParamRecord & rec ) override
    {
        M_writer.serializePlayerParam( M_out, rec );
        return true;
    }
    // The line-form callbacks do nothing here except return true.
    bool onEndOfLog() override { return true; }
    bool onShowLine( const int, const dova::rcg::ShowData & ) override { return true; }
    bool onMsgLine( const int, const int, const std::string & ) override { return true; }
    bool onPlayModeLine( const int, const int ) override { return true; }
    bool onTeamLine( const int, const dova::rcg::TeamData &, const dova::rcg::TeamData & ) override { return true; }
    bool onServerParamLine( const std::string & ) override { return true; }
    bool onPlayerParamLine( const std::string & ) override { return true; }
    bool onPlayerTypeLine( const std::string & ) override { return true; }
};

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput( const uint8_t * data,
                        size_t size )
{
    // Because the static is initialized once, the error stream is silenced at the first input and
    // stays silent. With badbit set, writes to std::cerr fail without producing output.
    static const bool s_quiet = []()
    {
        std::cerr.setstate( std::ios_base::badbit );
        return true;
    }();
    (void)s_quiet;

    const std::string bytes( reinterpret_cast< const char * >( data ), size );

    dova::rcg::ParserV1 v1;
    dova::rcg::ParserV2 v2;
    dova::rcg::ParserV3 v3;
    // Each parser gets a fresh stream over the same bytes and a fresh handler, so one parser's
    // reads cannot move where the next parser starts.
    for ( dova::rcg::Parser * parser : { static_cast< dova::rcg::Parser * >( &v1 ),
                                         static_cast< dova::rcg::Parser * >( &v2 ),
                                         static_cast< dova::rcg::Parser * >( &v3 ) } )
    {
        std::istringstream in( bytes );
        ConvertingHandler h;
        parser->parse( in, h );
    }

    std::istringstream in( bytes );
    // The detected parser reads the same stream that create was given, with no rewind in between.
    const dova::rcg::Parser::Ptr detected = dova::rcg::Parser::create( in );
    // When create returns no parser, only the three direct parses have run for this input.
    if ( detected )
    {
        ConvertingHandler h;
        detected->parse( in, h );
    }
    return 0;
}
