// Tests of the holder helpers and of the reader that forwards to a holder
#include <dova/rcg/holder.h>
#include <dova/rcg/reader.h>
#include <dova/rcg/util.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace dova::rcg;

// Every store callback appends its name to calls, so tests can check which callbacks ran and in
// what order, and returns answer, so a test can make each store fail.
class RecordingHolder
    : public Holder {
public:
    std::vector< std::string > calls;
    // board and text keep the board and text of the last message callback.
    short board = 0;
    std::string text;
    bool answer = true;

    bool note( const char * name )
    {
        calls.push_back( name );
        return answer;
    }

    bool storeShowRecordV1( const ShowRecordV1 & ) override { return note( "show_v1" ); }
    bool storeFullShowRecord( const FullShowRecord & ) override { return note( "full_show" ); }
    bool storeShortShowRecord( const ShortShowRecord & ) override { return note( "short_show" ); }
    // The board is kept exactly as passed, with no byte-order conversion.
    bool storeMessage( const short b, const std::string & t ) override
    {
        board = b;
        text = t;
        return note( "message" );
    }
    bool storeDrawRecord( const DrawRecord & ) override { return note( "draw" ); }
    bool storePlayMode( const char ) override { return note( "playmode" ); }
    bool storeTeamRecords( const TeamRecord &, const TeamRecord & ) override { return note( "teams" ); }
    bool storePlayerTypeRecord( const PlayerTypeRecord & ) override { return note( "player_type" ); }
    bool storeServerParamRecord( const ServerParamRecord & ) override { return note( "server_param" ); }
    bool storePlayerParamRecord( const PlayerParamRecord & ) override { return note( "player_param" ); }
    bool storeShowLine( const int, const ShowData & ) override { return note( "show_line" ); }
    bool storeMsgLine( const int, const int, const std::string & t ) override
    {
        text = t;
        return note( "msg_line" );
    }
    bool storePlayModeLine( const int, const int ) override { return note( "playmode_line" ); }
    bool storeTeamLine( const int, const TeamData &, const TeamData & ) override { return note( "team_line" ); }
    bool storeServerParamLine( const std::string & ) override { return note( "server_param_line" ); }
    bool storePlayerParamLine( const std::string & ) override { return note( "player_param_line" ); }
    bool storePlayerTypeLine( const std::string & ) override { return note( "player_type_line" ); }
};

// storeDisplayRecord sends mode 1 to a v1 show, 2 to a message and 3 to a draw; modes 4 and 0 are
// refused with a stderr report and no store. Every case leaves log version 2, whether it succeeds
// or not.
TEST( Holder, VersionOneSplitter )
{
    struct Case {
        int mode;
        const char * call;
        bool ok;
    };
    const Case cases[] = {
        { 1, "show_v1", true },
        { 2, "message", true },
        { 3, "draw", true },
        { 4, nullptr, false },
        { 0, nullptr, false },
    };
    for ( const Case & c : cases )
    {
        RecordingHolder h;
        DisplayRecord rec;
        rec.setMode( intToNetShort( c.mode ) );
        // Offsets 2 and 3 are the board, and the text "hello" begins at offset 4.
        rec.bytes[2] = 0x00;
        rec.bytes[3] = 0x01;
        std::memcpy( rec.data() + 4, "hello", 5 );
        testing::internal::CaptureStderr();
        EXPECT_EQ( c.ok, h.storeDisplayRecord( rec ) ) << c.mode;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ( 2, h.logVersion() );
        if ( c.call )
        {
            EXPECT_EQ( std::vector< std::string >{ c.call }, h.calls );
            EXPECT_EQ( "", errors );
        }
        else
        {
            EXPECT_TRUE( h.calls.empty() );
            EXPECT_NE( std::string::npos, errors.find( "dova/rcg/holder:" ) );
            EXPECT_NE( std::string::npos,
                       errors.find( " detect unsupported mode [" + std::to_string( c.mode ) + "]" ) );
        }
        // The board is compared with memcmp against the record's bytes, so byte order is not
        // interpreted.
        if ( c.mode == 2 )
        {
            // the board as stored, the text up to its NUL
            EXPECT_EQ( 0, std::memcmp( &h.board, rec.data() + 2, 2 ) );
            EXPECT_EQ( "hello", h.text );
        }
    }
}

TEST( Holder, CombinedSplitter )
{
    // The modes are paired with calls by index: 1, 2, 7, 8 and 9 go to full_show, message,
    // player_type, server_param and player_param; 0, 3, 5, 6 and 10 must be refused without a
    // call.
    const int modes[] = { 1, 2, 7, 8, 9, 0, 3, 5, 6, 10 };
    const char * const calls[] = { "full_show", "message", "player_type", "server_param", "player_param" };
    for ( int i = 0; i < 10; ++i )
    {
        RecordingHolder h;
        DisplayRecord2 rec;
        rec.setMode( intToNetShort( modes[i] ) );
        std::memcpy( rec.data() + 6, "text", 4 );
        testing::internal::CaptureStderr();
        const bool ok = h.storeDisplayRecord2( rec );
        // Stderr is captured only to keep refusal reports out of the test output.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ( 3, h.logVersion() );
        EXPECT_EQ( i < 5, ok ) << modes[i];
        if ( i < 5 )
        {
            EXPECT_EQ( std::vector< std::string >{ calls[i] }, h.calls );
        }
        else
        {
            EXPECT_TRUE( h.calls.empty() );
        }
    }
}

// Each helper sets the version it parses, even on failure: the empty line returns false, sets
// version 4 again and adds no call, so only two calls remain.
TEST( Holder, TextLineHelpers )
{
    RecordingHolder h;
    EXPECT_TRUE( h.parseTextLineV4( "(msg 3 1 \"hi\")" ) );
    EXPECT_EQ( 4, h.logVersion() );
    EXPECT_EQ( "hi", h.text );
    EXPECT_TRUE( h.parseTextLineV5( "(playmode 3 play_on)" ) );
    EXPECT_EQ( 5, h.logVersion() );
    testing::internal::CaptureStderr();
    EXPECT_FALSE( h.parseTextLineV4( "" ) );
    testing::internal::GetCapturedStderr();
    EXPECT_EQ( 4, h.logVersion() );
    EXPECT_EQ( ( std::vector< std::string >{ "msg_line", "playmode_line" } ), h.calls );
}

// The reader starts at version 0, passes setLogVersion through to the holder and stores nothing at
// the end of the log.
TEST( Reader, ForwardsEveryRecordToTheHolder )
{
    RecordingHolder h;
    Reader r( h );
    EXPECT_EQ( 0, r.logVersion() );
    EXPECT_TRUE( r.setLogVersion( 3 ) );
    EXPECT_EQ( 3, r.logVersion() );
    EXPECT_EQ( 3, h.logVersion() );

    EXPECT_TRUE( r.onEndOfLog() );
    EXPECT_TRUE( h.calls.empty() );

    r.onShowRecordV1( ShowRecordV1() );
    r.onShortShowRecord( ShortShowRecord() );
    r.onMessageRecord( 1, "m" );
    r.onPlayModeRecord( 3 );
    r.onTeamRecords( TeamRecord(), TeamRecord() );
    r.onPlayerTypeRecord( PlayerTypeRecord() );
    r.onServerParamRecord( ServerParamRecord() );
    r.onPlayerParamRecord( PlayerParamRecord() );
    r.onShowLine( 1, ShowData() );
    r.onMsgLine( 1, 1, "m" );
    r.onPlayModeLine( 1, 3 );
    r.onTeamLine( 1, TeamData(), TeamData() );
    r.onServerParamLine( "" );
    r.onPlayerParamLine( "" );
    r.onPlayerTypeLine( "" );
    DisplayRecord draw;
    draw.setMode( intToNetShort( 3 ) );
    // A display record with mode 3 goes through the version-one splitter and arrives as a draw.
    r.onDisplayRecord( draw );
    EXPECT_EQ( ( std::vector< std::string >{ "show_v1", "short_show", "message", "playmode", "teams", "player_type",
                                             "server_param", "player_param", "show_line", "msg_line",
                                             "playmode_line", "team_line", "server_param_line",
                                             "player_param_line", "player_type_line", "draw" } ),
               h.calls );

    // With the holder refusing, the reader returns the holder's false.
    h.answer = false;
    EXPECT_FALSE( r.onShowLine( 1, ShowData() ) );
}

}  // namespace
