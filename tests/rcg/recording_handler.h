// RecordingHandler: keeps every record a game-log parser hands over, in order
#ifndef DOVA_TESTS_RCG_RECORDING_HANDLER_H
#define DOVA_TESTS_RCG_RECORDING_HANDLER_H

#include <dova/rcg/handler.h>
#include <dova/rcg/types.h>

#include <string>
#include <utility>
#include <vector>

namespace dova_test {

// Stores each record or line a parser hands over in a typed list and adds one name per callback to
// calls, so tests can check both content and order. note makes every callback after the first
// refuse_after ones answer false, which lets a test stop a parse at a chosen point. onEndOfLog
// skips note and answers end_result. MsgLine and TeamLine bundle the arguments of the text-log
// message and team callbacks.
struct MsgLine {
    int time;
    int board;
    std::string text;
};

struct TeamLine {
    int time;
    dova::rcg::TeamData left;
    dova::rcg::TeamData right;
};

//! keeps every record a parser hands over, and the order of the calls
class RecordingHandler
    : public dova::rcg::Handler {
public:
    // One name per callback in arrival order, refused ones included, with "end" for onEndOfLog.
    std::vector< std::string > calls;
    std::vector< dova::rcg::DisplayRecord > displays;
    std::vector< dova::rcg::ShowRecordV1 > shows_v1;
    std::vector< dova::rcg::ShortShowRecord > short_shows;
    std::vector< std::pair< short, std::string > > messages;
    std::vector< char > playmodes;
    std::vector< std::pair< dova::rcg::TeamRecord, dova::rcg::TeamRecord > > team_records;
    std::vector< dova::rcg::PlayerTypeRecord > player_types;
    std::vector< dova::rcg::ServerParamRecord > server_params;
    std::vector< dova::rcg::PlayerParamRecord > player_params;
    // The time passed with each show line, paired with the parsed show.
    std::vector< std::pair< int, dova::rcg::ShowData > > show_lines;
    std::vector< MsgLine > msg_lines;
    std::vector< std::pair< int, int > > playmode_lines;
    std::vector< TeamLine > team_lines;
    // Server, player and player-type lines all land here in arrival order, so only their text
    // tells them apart.
    std::vector< std::string > param_lines;

    //! what onEndOfLog answers
    bool end_result = true;
    //! the callback count after which every callback refuses; -1 never
    int refuse_after = -1;

private:
    // The call is recorded before the answer is decided, so a refused callback still shows in
    // calls. With refuse_after 2, the first two callbacks answer true and the third false, because
    // calls.size() is then 3; with 0, every callback refuses.
    bool note( const char * name )
    {
        calls.push_back( name );
        return refuse_after < 0 || static_cast< int >( calls.size() ) <= refuse_after;
    }

public:
    // Each callback stores its record before note, so even a refused record is kept.
    bool onDisplayRecord( const dova::rcg::DisplayRecord & rec ) override
    {
        displays.push_back( rec );
        return note( "display" );
    }
    bool onShowRecordV1( const dova::rcg::ShowRecordV1 & rec ) override
    {
        shows_v1.push_back( rec );
        return note( "show_v1" );
    }
    bool onShortShowRecord( const dova::rcg::ShortShowRecord & rec ) override
    {
        short_shows.push_back( rec );
        return note( "short_show" );
    }
    bool onMessageRecord( const short board, const std::string & text ) override
    {
        messages.emplace_back( board, text );
        return note( "message" );
    }
    bool onPlayModeRecord( const char playmode ) override
    {
        playmodes.push_back( playmode );
        return note( "playmode" );
    }
    bool onTeamRecords( const dova::rcg::TeamRecord & left, const dova::rcg::TeamRecord & right ) override
    {
        team_records.emplace_back( left, right );
        return note( "teams" );
    }
    bool onPlayerTypeRecord( const dova::rcg::PlayerTypeRecord & rec ) override
    {
        player_types.push_back( rec );
        return note( "player_type" );
    }
    bool onServerParamRecord( const dova::rcg::ServerParamRecord & rec ) override
    {
        server_params.push_back( rec );
        return note( "server_param" );
    }
    bool onPlayerParamRecord( const dova::rcg::PlayerParamRecord & rec ) override
    {
        player_params.push_back( rec );
        return note( "player_param" );
    }
    // Its answer is end_result alone, whatever refuse_after says, though its "end" entry still
    // counts toward calls.size() in later note checks.
    bool onEndOfLog() override
    {
        calls.push_back( "end" );
        return end_result;
    }
    bool onShowLine( const int time, const dova::rcg::ShowData & show ) override
    {
        show_lines.emplace_back( time, show );
        return note( "show_line" );
    }
    bool onMsgLine( const int time, const int board, const std::string & text ) override
    {
        msg_lines.push_back( MsgLine{ time, board, text } );
        return note( "msg_line" );
    }
    bool onPlayModeLine( const int time, const int playmode ) override
    {
        playmode_lines.emplace_back( time, playmode );
        return note( "playmode_line" );
    }
    bool onTeamLine( const int time, const dova::rcg::TeamData & left, const dova::rcg::TeamData & right ) override
    {
        team_lines.push_back( TeamLine{ time, left, right } );
        return note( "team_line" );
    }
    bool onServerParamLine( const std::string & line ) override
    {
        param_lines.push_back( line );
        return note( "server_param_line" );
    }
    bool onPlayerParamLine( const std::string & line ) override
    {
        param_lines.push_back( line );
        return note( "player_param_line" );
    }
    bool onPlayerTypeLine( const std::string & line ) override
    {
        param_lines.push_back( line );
        return note( "player_type_line" );
    }
};

}  // namespace dova_test

#endif
