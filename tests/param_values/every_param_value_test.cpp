// The team's decision under every numeric parameter set to each extreme value, one at a time.
#include "support/decide_fixture.h"
#include "support/finishes_within.h"
#include "support/process_state.h"
#include "support/skill_test_util.h"
#include "support/team_strategy.h"

#include <dova/action/kick_table.h>
#include <dova/common/param_table.h>
#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

using dova::Vector2D;
using dova_test::DecideFixture;
using dova_test::Decision;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;

namespace {

/*
  The bound of one decision, or of the handling of the parameter message,
  in CPU seconds of its thread: TIME_FACTOR times the same step under the
  real values in the same process, plus TIME_FLOOR. An extreme value may
  rightly send a decision down another path than the real one (the ball
  always kickable plans kicks where the real scene only moves): over the
  whole table such a decision took at most 20 ms, 9 times (12 ms more than)
  its scene's real one, in the sanitized build. The floor holds that with
  room for a loaded machine; the loops that grow with a value took 2 to 5
  s a decision.
*/
constexpr double TIME_FACTOR = 5.0;
constexpr double TIME_FLOOR = 0.1;

// a decision that has not returned by then never will: the process ends
// with the case named instead of waiting for the runner's time-out
constexpr int HANG_SECONDS = 120;

/*
  The growth of the process's peak resident memory over one value's run of
  every scene: at most 6 MB over the table (the first run, with the real
  values, sets the peak); the list that grew with a value took 1.4 GB.
*/
constexpr long MEMORY_GROWTH_KB = 64L * 1024L;

// the lines a refused value adds to what the message prints with the real
// values: one by the rule, two by the parser (what it could not read, and
// the item it skipped); nothing is reported once per use
constexpr int REFUSAL_LINES = 2;

// cycles each scene is played for
constexpr int CYCLES = 2;

//! one numeric parameter of the three tables
struct Param {
    const char * table;  //!< "server_param", "player_param" or "player_type"
    std::string name;
    bool integer = false;
    //! only the positional message (protocol 7) carries it
    bool positional_only = false;

    std::string label() const { return std::string( table ) + "_" + name; }
};

// the parameter's name in the test's name, where the runner lists it
void
PrintTo( const Param & p,
         std::ostream * os )
{
    *os << p.label();
}

template < typename T >
void
add_number( std::vector< Param > & out,
            const char * table,
            const char * name,
            const int flags )
{
    using namespace dova::param_table;
    if constexpr ( std::is_same< T, double >::value || std::is_same< T, int >::value )
    {
        // no message sets what the record computes from the others
        if ( flags == DERIVED ) return;
        Param p;
        p.table = table;
        p.name = name;
        p.integer = std::is_same< T, int >::value;
        p.positional_only = ! ( flags & ( NAMED | SWITCH ) );
        out.push_back( p );
    }
}

//! every numeric parameter, read from the tables themselves
std::vector< Param >
all_params()
{
    using namespace dova::param_table;
    std::vector< Param > out;
#define DOVA_TEST_SERVER_NUMBER( ptype, member, accessor, def, flags ) \
    add_number< ptype >( out, "server_param", #member, flags );
    DOVA_SERVER_PARAMS( DOVA_TEST_SERVER_NUMBER )
#undef DOVA_TEST_SERVER_NUMBER
#define DOVA_TEST_PLAYER_NUMBER( ptype, member, accessor, def, flags ) \
    add_number< ptype >( out, "player_param", #member, flags );
    DOVA_PLAYER_PARAMS( DOVA_TEST_PLAYER_NUMBER )
#undef DOVA_TEST_PLAYER_NUMBER
    for ( const char * name : dova::PlayerType::valueNames() )
    {
        Param p;
        p.table = "player_type";
        p.name = name;
        out.push_back( p );
    }
    return out;
}

//! the extreme values, and 1 (a decay that never slows, a whole share), as
//! a server writes them; an int parameter gets the integer ones as
//! integers and the others as they are
struct Value {
    const char * text;
    const char * int_text;
};

const Value VALUES[] = {
    { "0", "0" },
    { "-1", "-1" },
    { "1", "1" },
    { "1e-300", "1e-300" },
    { "1e-06", "1e-06" },
    { "1e+06", "1000000" },
    { "1e+09", "1000000000" },
    { "-1e+09", "-1000000000" },
    { "1e+300", "1e+300" },
    { "nan", "nan" },
    { "inf", "inf" },
};

std::string
first_line( const std::string & name )
{
    std::ifstream in( std::string( DOVA_TEST_DATA_DIR "/fixtures/server/" ) + name );
    std::string line;
    std::getline( in, line );
    EXPECT_FALSE( line.empty() ) << name;
    return line;
}

//! the message with the named item's value replaced (or the item added)
std::string
with_item( const std::string & msg,
           const std::string & name,
           const std::string & text )
{
    const std::string key = "(" + name + " ";
    const std::string::size_type at = msg.find( key );
    if ( at == std::string::npos )
    {
        return msg.substr( 0, msg.rfind( ')' ) ) + key + text + "))";
    }
    const std::string::size_type begin = at + key.size();
    return msg.substr( 0, begin ) + text + msg.substr( msg.find( ')', begin ) );
}

template < typename T >
void
write_positional( std::ostream & os,
                  const T & value )
{
    if constexpr ( std::is_same< T, bool >::value )
    {
        os << ( value ? 1 : 0 );
    }
    else
    {
        os << value;
    }
}

//! the positional message (protocol 7) of the server's current values,
//! the named one's value replaced
std::string
positional_server_param( const std::string & name,
                         const std::string & text )
{
    using namespace dova::param_table;
    const dova::ServerParam & SP = dova::ServerParam::instance();
    std::ostringstream os;
    os.precision( 17 );
    os << "(server_param";
#define DOVA_TEST_POSITIONAL( ptype, member, accessor, def, flags ) \
    if ( (flags)&POS )                                              \
    {                                                               \
        os << ' ';                                                  \
        if ( name == #member )                                      \
            os << text;                                             \
        else                                                        \
            write_positional( os, SP.accessor() );                  \
    }
    DOVA_SERVER_PARAMS( DOVA_TEST_POSITIONAL )
#undef DOVA_TEST_POSITIONAL
    os << ')';
    return os.str();
}

//! the place of the named parameter in the positional message, from 1
int
positional_index( const std::string & name )
{
    using namespace dova::param_table;
    int index = 0;
    int found = 0;
#define DOVA_TEST_POSITIONAL_INDEX( ptype, member, accessor, def, flags ) \
    if ( (flags)&POS )                                                    \
    {                                                                     \
        ++index;                                                          \
        if ( name == #member ) found = index;                             \
    }
    DOVA_SERVER_PARAMS( DOVA_TEST_POSITIONAL_INDEX )
#undef DOVA_TEST_POSITIONAL_INDEX
    return found;
}

const std::string &
real_message( const char * table )
{
    static const std::string s_server = first_line( "server_param_v14.txt" );
    static const std::string s_player = first_line( "player_param_v14.txt" );
    static const std::string s_type = first_line( "player_types_v14.txt" );  // type 0, the default
    const std::string t = table;
    return t == "server_param" ? s_server : t == "player_param" ? s_player
                                                                : s_type;
}

//! what the player is told: the message of the parameter's table as the
//! real server sent it, but for the one value
struct Told {
    //! not empty: the value of a parameter that only the positional
    //! message (protocol 7) carries; that message is read just before
    std::string positional_value;
    std::string message;
};

//! the value text empty: the real message
Told
told_with( const Param & p,
           const std::string & text )
{
    Told t;
    t.message = real_message( p.table );
    if ( text.empty() )
    {
        return t;
    }
    if ( p.positional_only )
    {
        t.positional_value = text;
    }
    else
    {
        t.message = with_item( t.message, p.name, text );
    }
    return t;
}

//! the "(name value)" items of a record's message that differ from another's
std::string
changed_items( const std::string & before,
               const std::string & after )
{
    const auto items = []( const std::string & msg )
    {
        std::vector< std::string > out;
        for ( std::string::size_type at = msg.find( '(', 1 ); at != std::string::npos; at = msg.find( '(', at + 1 ) )
        {
            out.push_back( msg.substr( at, msg.find( ')', at ) - at + 1 ) );
        }
        return out;
    };
    const std::vector< std::string > a = items( before );
    std::string changed;
    for ( const std::string & item : items( after ) )
    {
        if ( std::find( a.begin(), a.end(), item ) == a.end() ) changed += item;
    }
    return changed;
}

double
thread_cpu_seconds()
{
    timespec t;
    ::clock_gettime( CLOCK_THREAD_CPUTIME_ID, &t );
    return static_cast< double >( t.tv_sec ) + 1.0e-9 * static_cast< double >( t.tv_nsec );
}

long
peak_rss_kb()
{
    rusage u;
    ::getrusage( RUSAGE_SELF, &u );
    return u.ru_maxrss;
}

std::vector< std::string >
lines_of( const std::string & text )
{
    std::vector< std::string > lines;
    std::istringstream in( text );
    for ( std::string line; std::getline( in, line ); )
    {
        if ( ! line.empty() ) lines.push_back( line );
    }
    return lines;
}

//! the text without its quoted strings (the say message's letters)
std::string
outside_quotes( const std::string & text )
{
    std::string out;
    bool quoted = false;
    for ( const char c : text )
    {
        if ( c == '"' )
            quoted = ! quoted;
        else if ( ! quoted )
            out += static_cast< char >( std::tolower( static_cast< unsigned char >( c ) ) );
    }
    return out;
}

bool
is_body_command( const std::string & text )
{
    for ( const char * c : { "(dash ", "(turn ", "(kick ", "(tackle ", "(catch ", "(move " } )
    {
        if ( text.compare( 0, std::string( c ).size(), c ) == 0 ) return true;
    }
    return false;
}

//! the self and the ball where a scene puts them, with both teams, in the play mode
Scene
scene( const char * play_mode,
       const Vector2D & self_pos,
       const double self_body,
       const Vector2D & ball_pos,
       const Vector2D & ball_vel,
       const std::vector< ScenePlayer > & teammates,
       const std::vector< ScenePlayer > & opponents )
{
    Scene s = dova_test::ballScene( self_pos, self_body, ball_pos, ball_vel, opponents );
    s.play_mode = play_mode;
    s.teammates = teammates;
    return s;
}

//! a scene of the table, as it stands in each of its cycles
struct SceneCase {
    const char * what;
    bool goalie;
    Scene start;
};

const std::vector< SceneCase > &
scenes()
{
    static const std::vector< SceneCase > s_scenes = {
        { "the goalie, a shot coming at his goal", true,
          scene( "play_on", Vector2D( -49.0, 0.0 ), 0.0, Vector2D( -25.0, 8.0 ), Vector2D( -2.7, -0.8 ),
                 { scenePlayer( 2, Vector2D( -40.0, -6.0 ) ), scenePlayer( 3, Vector2D( -41.0, 9.0 ) ) },
                 { scenePlayer( 9, Vector2D( -36.0, 6.5 ), 180.0 ), scenePlayer( 11, Vector2D( -30.0, -4.0 ), 180.0 ) } ) },
        { "a field player, the ball at his feet", false,
          scene( "play_on", Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ), Vector2D(),
                 { scenePlayer( 9, Vector2D( 15.0, 5.0 ) ), scenePlayer( 11, Vector2D( 10.0, -12.0 ) ) },
                 { scenePlayer( 2, Vector2D( 8.0, 2.0 ), 180.0 ), scenePlayer( 3, Vector2D( 12.0, -6.0 ), 180.0 ),
                   scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ) } ) },
        { "a field player off the ball, theirs", false,
          scene( "play_on", Vector2D( -10.0, 5.0 ), 0.0, Vector2D( 5.0, -5.0 ), Vector2D( -0.5, 0.2 ),
                 { scenePlayer( 4, Vector2D( -15.0, -5.0 ) ), scenePlayer( 8, Vector2D( 0.0, 10.0 ) ) },
                 { scenePlayer( 9, Vector2D( 5.5, -5.0 ), 180.0 ), scenePlayer( 10, Vector2D( 0.0, -15.0 ), 180.0 ) } ) },
        { "our kick-in, he the kicker at the ball", false,
          scene( "kick_in_l", Vector2D( 10.0, -33.0 ), 90.0, Vector2D( 10.0, -34.0 ), Vector2D(),
                 { scenePlayer( 9, Vector2D( 20.0, -25.0 ) ), scenePlayer( 8, Vector2D( 5.0, -20.0 ) ) },
                 { scenePlayer( 4, Vector2D( 15.0, -28.0 ), 180.0 ) } ) },
        { "their free kick near him", false,
          scene( "free_kick_r", Vector2D( -15.0, 12.0 ), 0.0, Vector2D( -20.0, 10.0 ), Vector2D(),
                 { scenePlayer( 4, Vector2D( -25.0, 0.0 ) ) },
                 { scenePlayer( 9, Vector2D( -19.5, 10.0 ), 180.0 ), scenePlayer( 10, Vector2D( -12.0, 20.0 ), 180.0 ) } ) },
    };
    return s_scenes;
}

//! the scene in its cycle-th cycle: the ball rolls on as with the real values
Scene
in_cycle( const SceneCase & c,
          const int cycle )
{
    Scene s = c.start;
    for ( int i = 0; i < cycle; ++i )
    {
        s.ball_pos += s.ball_vel;
        s.ball_vel *= 0.94;
    }
    return s;
}

//! what one run of every scene measured
struct ValueRun {
    std::string message_lines;  //!< printed while the message was handled
    std::string server_table;
    std::string player_table;
    std::string type_table;
    //! CPU seconds: the message's handling, then each scene's costliest decision
    double message_cpu = 0.0;
    std::vector< double > decision_cpu;
    bool refused = false;
};

//! the tables as the real server's messages leave them
void
tell_real_values()
{
    // what the real messages leave out keeps the built-in value
    dova::ServerParam::instance().setDefaults();
    dova::PlayerParam::instance().setDefaults();
    testing::internal::CaptureStderr();
    EXPECT_TRUE( dova::ServerParam::instance().parse( real_message( "server_param" ).c_str(), 14.0 ) );
    EXPECT_TRUE( dova::PlayerParam::instance().parse( real_message( "player_param" ).c_str(), 14.0 ) );
    dova::PlayerTypeSet::instance().rebuildDefaultType();
    EXPECT_EQ( "", testing::internal::GetCapturedStderr() );
}

class EveryParamValue
    : public ::testing::TestWithParam< Param > {
protected:
    ValueRun M_baseline;

    //! the message read by its own reader over the real values: what it printed and left
    ValueRun read( const Told & t )
    {
        tell_real_values();
        ValueRun r;
        testing::internal::CaptureStderr();
        if ( ! t.positional_value.empty() )
        {
            dova::ServerParam::instance().parse( positional_server_param( GetParam().name, t.positional_value ).c_str(), 7.0 );
        }
        const std::string table = GetParam().table;
        std::string type;
        if ( table == "server_param" )
        {
            dova::ServerParam::instance().parse( t.message.c_str(), 14.0 );
        }
        else if ( table == "player_param" )
        {
            dova::PlayerParam::instance().parse( t.message.c_str(), 14.0 );
        }
        else
        {
            type = dova::PlayerType( t.message.c_str(), 14.0 ).toMessageString();
        }
        r.message_lines = testing::internal::GetCapturedStderr();
        r.server_table = dova::ServerParam::instance().toMessageString();
        r.player_table = dova::PlayerParam::instance().toMessageString();
        r.type_table = ( type.empty() ? dova::PlayerTypeSet::instance().get( 0 )->toMessageString() : type );
        return r;
    }

    //! the player told the message, as the server tells it when the player connects
    ValueRun tell( DecideFixture & f,
                   const Told & t,
                   const std::string & what )
    {
        ValueRun r;
        dova_test::finishes_within( HANG_SECONDS, what + ", the message", [&]()
                                    {
                                        testing::internal::CaptureStderr();
                                        const double start = thread_cpu_seconds();
                                        if ( ! t.positional_value.empty() )
                                        {
                                            dova::ServerParam::instance().parse(
                                                positional_server_param( GetParam().name, t.positional_value ).c_str(), 7.0 );
                                        }
                                        f.replay( t.message );
                                        r.message_cpu = thread_cpu_seconds() - start;
                                        r.message_lines = testing::internal::GetCapturedStderr(); } );
        r.server_table = dova::ServerParam::instance().toMessageString();
        r.player_table = dova::PlayerParam::instance().toMessageString();
        r.type_table = dova::PlayerTypeSet::instance().get( 0 )->toMessageString();
        return r;
    }

    /*!
      every scene in a process as a player starts it, holding the real
      server's values (as after the server's first messages) and told the
      message; with a value, each step is checked against the baseline's
     */
    ValueRun runScenes( const Told & t,
                        const std::string & value )
    {
        const bool checked = ! value.empty();
        const std::string what = GetParam().label() + " " + ( checked ? value : "real" );

        ValueRun result;
        if ( checked )
        {
            // a refused value leaves the real tables, and so the real decision
            result = read( t );
            result.refused = refused( result, value );
            if ( result.refused ) return result;
        }

        dova_test::ProcessState::reset();
        EXPECT_TRUE( dova_test::use_team_formations() );
        tell_real_values();
        // a server_param message builds the kick tables as the player does
        if ( t.message.rfind( "(server_param ", 0 ) != 0 )
        {
            EXPECT_TRUE( dova::KickTable::instance().createTables() );
        }

        const long rss_before = peak_rss_kb();
        // one goalie and one field player, each told the message as it connects
        std::unique_ptr< DecideFixture > players[2];
        for ( std::size_t i = 0; i < scenes().size(); ++i )
        {
            const SceneCase & c = scenes()[i];
            SCOPED_TRACE( c.what );
            std::unique_ptr< DecideFixture > & player = players[c.goalie ? 0 : 1];
            if ( player )
            {
                result.decision_cpu.push_back( playScene( *player, i, what, checked ) );
                continue;
            }
            player = std::make_unique< DecideFixture >( c.goalie );
            const ValueRun told = tell( *player, t, what + ", " + c.what );
            if ( i == 0 )
            {
                result = told;
                if ( checked )
                {
                    EXPECT_LE( told.message_cpu, TIME_FACTOR * M_baseline.message_cpu + TIME_FLOOR ) << what;
                    EXPECT_LE( lines_of( told.message_lines ).size(), lines_of( M_baseline.message_lines ).size() + REFUSAL_LINES )
                        << what << ":\n"
                        << told.message_lines.substr( 0, 2000 );
                }
            }

            result.decision_cpu.push_back( playScene( *player, i, what, checked ) );
        }
        if ( checked )
        {
            EXPECT_LE( peak_rss_kb() - rss_before, MEMORY_GROWTH_KB ) << what << ": the peak memory grew by "
                                                                      << ( peak_rss_kb() - rss_before ) / 1024 << " MB";
        }
        return result;
    }

    //! the scene's cycles, each decision checked; the costliest decision's CPU seconds
    double playScene( DecideFixture & f,
                      const std::size_t i,
                      const std::string & what,
                      const bool checked )
    {
        const SceneCase & c = scenes()[i];
        double costliest = 0.0;
        for ( int cycle = 0; cycle < CYCLES; ++cycle )
        {
            const std::string step = what + ", " + c.what + ", cycle " + std::to_string( cycle );
            Decision d;
            double cpu = 0.0;
            dova_test::finishes_within( HANG_SECONDS, step, [&]()
                                        {
                                            const double start = thread_cpu_seconds();
                                            d = f.decide( in_cycle( c, cycle ) );
                                            cpu = thread_cpu_seconds() - start; } );
            costliest = std::max( costliest, cpu );
            check_decision( d, step );
            if ( checked )
            {
                const double bound = TIME_FACTOR * M_baseline.decision_cpu[i] + TIME_FLOOR;
                EXPECT_LE( cpu, bound ) << step << ": " << cpu << " s of CPU against " << M_baseline.decision_cpu[i]
                                        << " s with the real values";
            }
        }
        return costliest;
    }

    //! a body command of the decision, sent whole, and no number that is none
    static void check_decision( const Decision & d,
                                const std::string & step )
    {
        EXPECT_NE( "", d.body ) << step << " registered no body command:\n"
                                << d.error_text.substr( 0, 2000 );
        ASSERT_EQ( 1U, d.sent.size() ) << step;
        const std::string & sent = d.sent.front();
        EXPECT_TRUE( is_body_command( sent ) ) << step << ": " << sent;
        EXPECT_EQ( 0U, sent.rfind( d.body, 0 ) ) << step << ": " << sent;
        const std::string words = outside_quotes( sent );
        EXPECT_EQ( std::string::npos, words.find( "nan" ) ) << step << ": " << sent;
        EXPECT_EQ( std::string::npos, words.find( "inf" ) ) << step << ": " << sent;
    }

    /*!
      true when the value was not taken: then the tables are the real ones
      and it was reported in one line, by the rule (a value no server can
      mean) or by the message's parser (no number of the parameter's kind)
     */
    bool refused( const ValueRun & r,
                  const std::string & value ) const
    {
        const Param & p = GetParam();
        const std::string rule = std::string( "***WARNING*** " ) + p.table + ": " + p.name + " ";
        const std::string parser = ( p.positional_only
                                         ? "positional message: value " + std::to_string( positional_index( p.name ) ) + " of "
                                         : "invalid value. name=[" + p.name + "] value=[" + value + "]" );
        int rule_lines = 0;
        int parser_lines = 0;
        for ( const std::string & line : lines_of( r.message_lines ) )
        {
            rule_lines += ( line.find( rule ) != std::string::npos );
            parser_lines += ( line.find( parser ) != std::string::npos );
        }
        if ( rule_lines + parser_lines == 0 )
        {
            return false;
        }
        EXPECT_EQ( 1, rule_lines + parser_lines ) << r.message_lines;
        EXPECT_LE( lines_of( r.message_lines ).size(), static_cast< std::size_t >( REFUSAL_LINES ) ) << r.message_lines;
        EXPECT_EQ( "", changed_items( M_baseline.server_table, r.server_table ) );
        EXPECT_EQ( "", changed_items( M_baseline.player_table, r.player_table ) );
        EXPECT_EQ( "", changed_items( M_baseline.type_table, r.type_table ) );
        return true;
    }
};

}  // namespace

/*
  For every numeric parameter and each extreme value: a process as the
  player starts it is told the real server's message with that one value
  changed, then the team's own decision runs a few cycles in each scene.
  Every decision ends within its bound, registers a body command and sends
  no number that is none; a value the rule or the parser refuses leaves the
  real tables, and so the real decision.
*/
TEST_P( EveryParamValue, DecisionsEndInTimeWithSoundCommands )
{
    const Param & p = GetParam();
    M_baseline = runScenes( told_with( p, "" ), "" );
    ASSERT_FALSE( HasFailure() ) << "the real values";
    ASSERT_EQ( scenes().size(), M_baseline.decision_cpu.size() );

    for ( const Value & v : VALUES )
    {
        const std::string text = p.integer ? v.int_text : v.text;
        SCOPED_TRACE( p.label() + " " + text );
        runScenes( told_with( p, text ), text );
    }
}

INSTANTIATE_TEST_SUITE_P( Tables, EveryParamValue, ::testing::ValuesIn( all_params() ),
                          []( const ::testing::TestParamInfo< Param > & info )
                          { return info.param.label(); } );
