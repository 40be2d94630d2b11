// SerializerV4: writes text game logs of version 4
#include <dova/rcg/serializer_v4.h>

#include <dova/rcg/parser_v4.h>
#include <dova/rcg/util.h>

#include <cmath>

namespace dova {
namespace rcg {

namespace {
// Version number under which create is entered in Serializer::creators().
const int s_version = 4;
// Adds create to the creators table under version 4 when this object is initialised.
rcss::RegistrationHolder s_reg( new rcss::AutoReger< Serializer::Creators >( Serializer::creators(),
                                                                             &SerializerV4::create, s_version ) );

bool
unknown( const float v )
{
    // Exact comparison with the UNKNOWN_VALUE sentinel, used below to substitute defaults or drop
    // fields.
    return v == UNKNOWN_VALUE;
}

double
d( const float v )
{
    // Widens to double before streaming.
    return static_cast< double >( v );
}

unsigned int
u16( const int v )
{
    // Keeps the low 16 bits as unsigned. For example, -1 prints as 65535 and 70000 prints as 4464.
    return static_cast< std::uint16_t >( v );
}

const char *
nameOrNull( const std::string & name )
{
    // An empty team name is written as null, so the team line never has an empty field.
    return name.empty() ? "null" : name.c_str();
}

double
roundTo( const double v,
         const double step )
{
    // Rounds to the nearest multiple of step under the default rounding mode. For example,
    // 0.123456 with step 0.0001 becomes rint(1234.56) times 0.0001, which is 0.1235.
    return std::rint( v / step ) * step;
}

// the rounded values written only while plausible
bool
plausible( const std::string & name,
           const double v )
{
    // NaN is never written. Three groups of names have bounds, such as ball_stuck_area 150 failing
    // fabs(v) < 100; every other name passes.
    if ( std::isnan( v ) )
    {
        return false;
    }
    if ( name == "ball_stuck_area" )
    {
        return std::fabs( v ) < 100.0;
    }
    if ( name == "max_tackle_power" || name == "max_back_tackle_power" )
    {
        return 0.0 <= v && v < 200.0;
    }
    if ( name == "tackle_dist" || name == "tackle_back_dist" || name == "tackle_width" )
    {
        return 0.0 <= v && v < 100.0;
    }
    return true;
}

template < typename R >
void
writeParamItems( std::ostream & os,
                 const std::vector< ParamField > & fields,
                 const R & rec )
{
    // Reverses convert in serializer_v3: it walks the same field table, reads each value from rec
    // at its offset, and writes adjacent (name value) pairs. Unnamed fixed fields are skipped.
    for ( const ParamField & f : fields )
    {
        if ( ! f.name )
        {
            continue;
        }
        const std::string name = f.name;
        switch ( f.kind )
        {
        case FieldKind::REAL:
        {
            // These three parameters keep five decimals and the rest keep four. For example,
            // kick_rand 0.123456 becomes 0.12346.
            const bool fine = ( name == "effort_min" || name == "effort_dec" || name == "kick_rand" );
            const double v = roundTo( netLongToDouble( rec.raw32( f.offset ) ), fine ? 0.00001 : 0.0001 );
            // A value that fails plausible is left out entirely, pair and all.
            if ( plausible( name, v ) )
            {
                os << '(' << name << ' ' << v << ')';
            }
            break;
        }
        case FieldKind::INT:
            os << '(' << name << ' ' << netShortToInt( rec.raw16( f.offset ) ) << ')';
            break;
        case FieldKind::INT32:
            os << '(' << name << ' ' << netInt32ToInt( rec.raw32( f.offset ) ) << ')';
            break;
        case FieldKind::BOOL:
            os << '(' << name << ' ';
            // Only this field goes through netShortToBool. Every other BOOL field prints its raw
            // 16-bit integer.
            if ( name == "allow_mult_default_type" )
            {
                os << netShortToBool( rec.raw16( f.offset ) );
            }
            else
            {
                os << netShortToInt( rec.raw16( f.offset ) );
            }
            os << ')';
            break;
        }
    }
}

}  // namespace

// M_log_time starts at 0, so play-mode, team or msg lines written before any show carry time 0.
SerializerV4::SerializerV4()
    : M_log_time( 0 )
{
}

Serializer::Ptr
SerializerV4::create()
{
    return Serializer::Ptr( new SerializerV4() );
}

std::ostream &
SerializerV4::serializeHeader( std::ostream & os )
{
    // A text header line, rather than the binary header of versions 2 and 3.
    return os << "ULG4\n";
}

std::ostream &
SerializerV4::serializeParamMessage( std::ostream & os,
                                     const std::string & msg )
{
    // Parameter messages are already text and are copied verbatim, one per line.
    return os << msg << '\n';
}

std::ostream &
SerializerV4::serializeServerParam( std::ostream & os,
                                    const ServerParamRecord & rec )
{
    // Rebuilds the server_param text line from a binary record. The two methods below do the same
    // for player_param and player_type.
    os << "(server_param ";
    writeParamItems( os, serverParamFields(), rec );
    return os << ")\n";
}

std::ostream &
SerializerV4::serializePlayerParam( std::ostream & os,
                                    const PlayerParamRecord & rec )
{
    os << "(player_param ";
    writeParamItems( os, playerParamFields(), rec );
    return os << ")\n";
}

std::ostream &
SerializerV4::serializePlayerType( std::ostream & os,
                                   const PlayerTypeRecord & rec )
{
    os << "(player_type ";
    writeParamItems( os, playerTypeFields(), rec );
    return os << ")\n";
}

std::ostream &
SerializerV4::serializeDisplay( std::ostream & os,
                                const DisplayRecord & rec )
{
    // Unwraps a version-1 display record by its network-order mode. Unknown modes are dropped.
    switch ( netShortToInt( rec.mode() ) )
    {
    case 1:
        return serializeShowV1( os, rec.body< ShowRecordV1 >() );
    case 2:
        return serializeMessageRecord( os, rec.body< MessageRecord >() );
    case 3:
        return serializeDraw( os, rec.body< DrawRecord >() );
    default:
        return os;
    }
}

std::ostream &
SerializerV4::serializeBinaryShow( std::ostream & os,
                                   const std::int16_t time,
                                   const char playmode,
                                   const TeamRecord & left,
                                   const TeamRecord & right,
                                   const ShowData & show )
{
    // Stored before anything is written, so the play-mode and team lines emitted below carry this
    // frame's time.
    M_log_time = static_cast< std::uint16_t >( netShortToInt( time ) );
    // Binary shows repeat play mode and teams in every frame; a text line is emitted only when
    // they change.
    if ( playmode != M_playmode )
    {
        M_playmode = playmode;
        serializePlayMode( os, playmode );
    }
    // Only names and scores are compared, so a change in penalty counts alone emits no team line.
    if ( left.name() != M_teams[0].name || netShortToInt( left.score() ) != M_teams[0].score
         || right.name() != M_teams[1].name || netShortToInt( right.score() ) != M_teams[1].score )
    {
        toTeamData( left, M_teams[0] );
        toTeamData( right, M_teams[1] );
        serializeTeamRecords( os, left, right );
    }
    return serializeShow( os, show );
}

std::ostream &
SerializerV4::serializeShowV1( std::ostream & os,
                               const ShowRecordV1 & rec )
{
    ShowData show;
    toShowData( rec, show );
    // Converts to ShowData and passes along the per-frame time, play mode and teams that this show
    // form carries.
    return serializeBinaryShow( os, rec.time(), rec.playMode(), rec.team( 0 ), rec.team( 1 ), show );
}

std::ostream &
SerializerV4::serializeFullShow( std::ostream & os,
                                 const FullShowRecord & rec )
{
    ShowData show;
    toShowData( rec, show );
    return serializeBinaryShow( os, rec.time(), rec.playMode(), rec.team( 0 ), rec.team( 1 ), show );
}

std::ostream &
SerializerV4::serializeShortShow( std::ostream & os,
                                  const ShortShowRecord & rec )
{
    // A short show has no play mode or teams, so only the time is updated before the show line.
    M_log_time = static_cast< std::uint16_t >( netShortToInt( rec.time() ) );
    ShowData show;
    toShowData( rec, show );
    return serializeShow( os, show );
}

std::ostream &
SerializerV4::serializeMessageRecord( std::ostream & os,
                                      const MessageRecord & rec )
{
    // Both message entry points produce the same msg line.
    return serializeMessage( os, rec.board(), rec.text() );
}

std::ostream &
SerializerV4::serializeMessage( std::ostream & os,
                                const int board,
                                const std::string & text )
{
    const std::int16_t board_net = static_cast< std::int16_t >( static_cast< std::uint16_t >( board & 0xffff ) );
    // escaped, so that a newline cannot end the record early
    return os << "(msg " << M_log_time << ' ' << u16( netShortToInt( board_net ) ) << " \""
              << escapeMessageText( text ) << "\")\n";
}

std::ostream &
SerializerV4::serializeDraw( std::ostream & os,
                             const DrawRecord & )
{
    // Drawings have no text form here and are dropped.
    return os;
}

std::ostream &
SerializerV4::serializePlayMode( std::ostream & os,
                                 const char playmode )
{
    M_playmode = playmode;
    // The mode is always cached, but a line is written only when it indexes PLAYMODE_STRINGS
    // within range.
    if ( 0 <= playmode && playmode < PLAYMODE_MAX )
    {
        os << "(playmode " << M_log_time << ' ' << PLAYMODE_STRINGS[static_cast< int >( playmode )] << ")\n";
    }
    return os;
}

std::ostream &
SerializerV4::serializeTeamRecords( std::ostream & os,
                                    const TeamRecord & left,
                                    const TeamRecord & right )
{
    toTeamData( left, M_teams[0] );
    toTeamData( right, M_teams[1] );
    const TeamData l = M_teams[0];
    const TeamData r = M_teams[1];
    // Hands over to serializeTeams, so both team entry points write the same line and update the
    // cache the same way.
    return serializeTeams( os, l, r );
}

std::ostream &
SerializerV4::serializeTeams( std::ostream & os,
                              const TeamData & left,
                              const TeamData & right )
{
    M_teams[0] = left;
    M_teams[1] = right;
    // Writes time, both names and both scores, for example (team 0 A B 1 0).
    os << "(team " << M_log_time << ' ' << nameOrNull( left.name ) << ' ' << nameOrNull( right.name ) << ' '
       << u16( left.score ) << ' ' << u16( right.score );
    // The four penalty counts are added only when at least one is nonzero, for example (team 3000
    // A B 1 1 3 2 4 1).
    if ( left.pen_score != 0 || left.pen_miss != 0 || right.pen_score != 0 || right.pen_miss != 0 )
    {
        os << ' ' << u16( left.pen_score ) << ' ' << u16( left.pen_miss ) << ' ' << u16( right.pen_score ) << ' '
           << u16( right.pen_miss );
    }
    return os << ")\n";
}

void
SerializerV4::writeStamina( std::ostream & os,
                            const PlayerData & p )
{
    // Unknown stamina is written as the fixed triple 4000 1 1, so every player entry has a stamina
    // block.
    if ( unknown( p.stamina ) )
    {
        os << " (s 4000 1 1)";
        return;
    }
    os << " (s " << d( p.stamina ) << ' ' << d( p.effort ) << ' ' << d( p.recovery ) << ')';
}

std::ostream &
SerializerV4::serializeShow( std::ostream & os,
                             const ShowData & show )
{
    // Kept so that msg, play-mode and team lines written after this show carry its time.
    M_log_time = show.time;

    os << "(show " << show.time;

    const BallData & b = show.ball;
    os << " ((b) " << d( b.x ) << ' ' << d( b.y );
    // An unknown velocity is written as 0 0, so every ball entry has four numbers.
    if ( unknown( b.vx ) || unknown( b.vy ) )
    {
        os << " 0 0";
    }
    else
    {
        os << ' ' << d( b.vx ) << ' ' << d( b.vy );
    }
    os << ')';

    for ( const PlayerData & p : show.players )
    {
        os << " ((" << p.side << ' ' << p.unum << ')';
        os << ' ' << p.type;
        // The state is printed in hex with a base prefix, then the stream is switched back so that
        // later numbers print in decimal.
        os << ' ' << std::hex << std::showbase << p.state << std::dec << std::noshowbase;
        os << ' ' << d( p.x ) << ' ' << d( p.y );
        if ( unknown( p.vx ) || unknown( p.vy ) )
        {
            os << " 0 0";
        }
        else
        {
            os << ' ' << d( p.vx ) << ' ' << d( p.vy );
        }
        // An unknown neck angle is written as 0.
        os << ' ' << d( p.body ) << ' ' << ( unknown( p.neck ) ? 0.0 : d( p.neck ) );
        // The pointing coordinates are the one optional pair in a player entry; they appear only
        // when both are known.
        if ( ! unknown( p.point_x ) && ! unknown( p.point_y ) )
        {
            os << ' ' << d( p.point_x ) << ' ' << d( p.point_y );
        }
        // An unknown view width is replaced by the fixed view block h 90.
        if ( unknown( p.view_width ) )
        {
            os << " (v h 90)";
        }
        else
        {
            os << " (v " << p.view_quality << ' ' << d( p.view_width ) << ')';
        }
        writeStamina( os, p );
        // A focus block is written only when the focus side is not n.
        if ( p.focus_side != 'n' )
        {
            os << " (f" << p.focus_side << ' ' << p.focus_unum << ')';
        }
        // Each counter is cut to 16 bits unsigned by u16.
        os << " (c " << u16( p.kick_count ) << ' ' << u16( p.dash_count ) << ' ' << u16( p.turn_count ) << ' '
           << u16( p.catch_count ) << ' ' << u16( p.move_count ) << ' ' << u16( p.turn_neck_count ) << ' '
           << u16( p.change_view_count ) << ' ' << u16( p.say_count ) << ' ' << u16( p.tackle_count ) << ' '
           << u16( p.pointto_count ) << ' ' << u16( p.attentionto_count ) << ')';
        os << ')';
    }
    return os << ")\n";
}

std::ostream &
SerializerV4::serializeDisplayData( std::ostream & os,
                                    const DisplayData & disp )
{
    // Same change detection as in serializer_v3: play-mode and team lines appear only when they
    // differ from the cache, and each such call updates the cache.
    if ( disp.playmode != M_playmode )
    {
        serializePlayMode( os, disp.playmode );
    }
    if ( disp.team[0] != M_teams[0] || disp.team[1] != M_teams[1] )
    {
        serializeTeams( os, disp.team[0], disp.team[1] );
    }
    return serializeShow( os, disp.show );
}

}  // namespace rcg
}  // namespace dova
