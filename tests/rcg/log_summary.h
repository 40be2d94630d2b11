// LogSummary: what a game log says of the game, whatever its version
#ifndef DOVA_TESTS_RCG_LOG_SUMMARY_H
#define DOVA_TESTS_RCG_LOG_SUMMARY_H

#include "recording_handler.h"

#include <dova/rcg/serializer.h>
#include <dova/rcg/util.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace dova_test {

inline std::string
rcgFixturePath( const std::string & name )
{
    // DOVA_TEST_DATA_DIR comes from the build; "game_v3.rcg" becomes that directory plus
    // "/fixtures/rcg/game_v3.rcg".
    return std::string( DOVA_TEST_DATA_DIR ) + "/fixtures/rcg/" + name;
}

inline std::string
readFile( const std::string & path )
{
    // Read in binary mode so the bytes stay unchanged; a file that cannot be opened gives an empty
    // string.
    std::ifstream in( path, std::ios::binary );
    return std::string( std::istreambuf_iterator< char >( in ), std::istreambuf_iterator< char >() );
}

//! what a game log says of the game, whatever its version
struct LogSummary {
    std::vector< int > show_times;
    //! play-mode index and the time of the show it applies to
    std::vector< std::pair< int, int > > playmodes;
    std::string left_name;
    std::string right_name;
    int left_score = 0;
    int right_score = 0;
};

// Binary logs are walked through the order of calls, with one cursor per record vector, because
// calls names only the kind and the index is the count of earlier calls of that kind. Text logs
// give each line its time, so they are copied directly.
inline LogSummary
summarize( const RecordingHandler & h )
{
    LogSummary s;
    if ( h.logVersion() <= 3 )
    {
        // binary records carry no time: a play mode applies from the next show
        std::size_t show = 0;
        std::size_t pm = 0;
        std::size_t team = 0;
        for ( const std::string & call : h.calls )
        {
            if ( call == "short_show" || call == "show_v1" )
            {
                const int time = dova::rcg::netShortToInt( call == "short_show" ? h.short_shows[show].time()
                                                                                : h.shows_v1[show].time() );
                // A v1 show carries its own play mode and teams; a mode is added only when it
                // differs from the last one, and the names and scores are overwritten each time.
                if ( call == "show_v1" )
                {
                    const int mode = h.shows_v1[show].playMode();
                    if ( s.playmodes.empty() || s.playmodes.back().first != mode )
                    {
                        s.playmodes.emplace_back( mode, time );
                    }
                    dova::rcg::TeamData l, r;
                    dova::rcg::toTeamData( h.shows_v1[show].team( 0 ), l );
                    dova::rcg::toTeamData( h.shows_v1[show].team( 1 ), r );
                    s.left_name = l.name;
                    s.right_name = r.name;
                    s.left_score = l.score;
                    s.right_score = r.score;
                }
                s.show_times.push_back( time );
                ++show;
            }
            else if ( call == "playmode" )
            {
                // A binary play-mode record has no time, so it is stored with -1 until the second
                // pass.
                s.playmodes.emplace_back( h.playmodes[pm++], -1 );
            }
            else if ( call == "teams" )
            {
                dova::rcg::TeamData l, r;
                dova::rcg::toTeamData( h.team_records[team].first, l );
                dova::rcg::toTeamData( h.team_records[team].second, r );
                ++team;
                s.left_name = l.name;
                s.right_name = r.name;
                s.left_score = l.score;
                s.right_score = r.score;
            }
        }
        // fill the times of play modes from the shows that follow them
        std::size_t next_show = 0;
        // The second pass counts the shows seen before each play-mode call and gives the play mode
        // the time of the next show, or -1 if none follows. For example, with the calls playmode,
        // show t1, show t2, playmode, show t3, the play modes get times 1 and 3.
        std::size_t p = 0;
        show = 0;
        for ( const std::string & call : h.calls )
        {
            if ( call == "playmode" && p < s.playmodes.size() )
            {
                next_show = show;
                s.playmodes[p].second = next_show < s.show_times.size() ? s.show_times[next_show] : -1;
                ++p;
            }
            if ( call == "short_show" || call == "show_v1" )
            {
                ++show;
            }
        }
        return s;
    }

    for ( const auto & show : h.show_lines )
    {
        s.show_times.push_back( show.first );
    }
    for ( const auto & pm : h.playmode_lines )
    {
        s.playmodes.emplace_back( pm.second, pm.first );
    }
    // The last team line holds the final names and scores.
    if ( ! h.team_lines.empty() )
    {
        const TeamLine & t = h.team_lines.back();
        s.left_name = t.left.name;
        s.right_name = t.right.name;
        s.left_score = t.left.score;
        s.right_score = t.right.score;
    }
    return s;
}

//! the referee lines of the server's text log
struct RefereeLog {
    int last_cycle = 0;
    //! cycle and play-mode name, goals as "goal_l" and "goal_r"
    std::vector< std::pair< int, std::string > > modes;
    int left_goals = 0;
    int right_goals = 0;
};

// Lines of the form "cycle,stopped\t(referee NAME)" are kept and any other line is skipped; NAME
// is read up to ')' and capped at 63 characters. For example, "120,0\t(referee goal_l_1)" counts
// one left goal and stores (120, "goal_l").
inline RefereeLog
readRefereeLog( const std::string & text )
{
    RefereeLog r;
    std::istringstream in( text );
    std::string line;
    while ( std::getline( in, line ) )
    {
        int cycle = 0;
        int stopped = 0;
        char name[64] = { 0 };
        if ( std::sscanf( line.c_str(), "%d,%d\t(referee %63[^)])", &cycle, &stopped, name ) != 3 )
        {
            continue;
        }
        // The result is the highest cycle, not the cycle of the last line.
        r.last_cycle = std::max( r.last_cycle, cycle );
        std::string mode = name;
        if ( mode.compare( 0, 7, "goal_l_" ) == 0 )
        {
            ++r.left_goals;
            mode = "goal_l";
        }
        else if ( mode.compare( 0, 7, "goal_r_" ) == 0 )
        {
            ++r.right_goals;
            mode = "goal_r";
        }
        r.modes.emplace_back( cycle, mode );
    }
    return r;
}

//! every show of a log with the play mode and teams in force, any version
struct LogDisplays {
    std::vector< dova::rcg::DisplayData > displays;
    std::vector< std::string > messages;
};

// current carries the latest play mode and teams; each show pushes a copy, so every display has
// the mode and teams in force at that point. n holds one cursor per record kind, indexed by the
// enum.
inline LogDisplays
collectDisplays( const RecordingHandler & h )
{
    using namespace dova::rcg;
    LogDisplays out;
    DisplayData current;
    std::size_t n[8] = { 0, 0, 0, 0, 0, 0, 0, 0 };
    enum {
        DISPLAY,
        V1,
        SHORT,
        MSG,
        PM,
        TEAMS,
        LINE_PM,
        LINE_TEAM
    };
    std::size_t show_line = 0;
    std::size_t msg_line = 0;
    // A v1 show replaces the play mode and teams with its own, and each show starts from a default
    // ShowData.
    const auto fromV1 = [&]( const ShowRecordV1 & v1 )
    {
        current.playmode = v1.playMode();
        toTeamData( v1.team( 0 ), current.team[0] );
        toTeamData( v1.team( 1 ), current.team[1] );
        current.show = ShowData();
        toShowData( v1, current.show );
        out.displays.push_back( current );
    };
    for ( const std::string & call : h.calls )
    {
        if ( call == "display" )
        {
            const DisplayRecord & d = h.displays[n[DISPLAY]++];
            // Version-one display records are split here by mode: 1 is a show, 2 is a message, and
            // any other mode, such as a draw, is skipped.
            if ( netShortToInt( d.mode() ) == 1 )
            {
                fromV1( d.body< ShowRecordV1 >() );
            }
            else if ( netShortToInt( d.mode() ) == 2 )
            {
                out.messages.push_back( d.body< MessageRecord >().text() );
            }
        }
        else if ( call == "show_v1" )
        {
            fromV1( h.shows_v1[n[V1]++] );
        }
        else if ( call == "short_show" )
        {
            // A short show carries only positions; the play mode and teams come from the latest
            // play-mode and team records.
            current.show = ShowData();
            toShowData( h.short_shows[n[SHORT]++], current.show );
            out.displays.push_back( current );
        }
        else if ( call == "message" )
        {
            out.messages.push_back( h.messages[n[MSG]++].second );
        }
        else if ( call == "playmode" )
        {
            current.playmode = h.playmodes[n[PM]++];
        }
        else if ( call == "teams" )
        {
            toTeamData( h.team_records[n[TEAMS]].first, current.team[0] );
            toTeamData( h.team_records[n[TEAMS]].second, current.team[1] );
            ++n[TEAMS];
        }
        else if ( call == "playmode_line" )
        {
            // Narrowed to char to match the type of binary play modes.
            current.playmode = static_cast< char >( h.playmode_lines[n[LINE_PM]++].second );
        }
        else if ( call == "team_line" )
        {
            current.team[0] = h.team_lines[n[LINE_TEAM]].left;
            current.team[1] = h.team_lines[n[LINE_TEAM]].right;
            ++n[LINE_TEAM];
        }
        else if ( call == "show_line" )
        {
            current.show = h.show_lines[show_line++].second;
            out.displays.push_back( current );
        }
        else if ( call == "msg_line" )
        {
            out.messages.push_back( h.msg_lines[msg_line++].text );
        }
    }
    return out;
}

}  // namespace dova_test

#endif
