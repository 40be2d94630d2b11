// ServerParam: the simulator's parameters, process-wide
#include <dova/common/server_param.h>

#include <dova/common/param_range.h>
#include <dova/common/positional_param_reader.h>
#include <dova/rcg/types.h>
#include <dova/rcg/util.h>
#include <dova/param/param_map.h>
#include <dova/param/rcss_param_parser.h>
#include <dova/geom/soccer_math.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>
#include <sstream>
#include <vector>

namespace dova {

namespace {

// the number of values of the positional message
constexpr int POSITIONAL_COUNT = DOVA_PARAM_POSITIONAL_COUNT( DOVA_SERVER_PARAMS );
static_assert( POSITIONAL_COUNT == 103, "the positional message of the protocol" );

// The player scales its waits by the slow-down factor: the client's
// time-out (interval_msec x factor), the wait for a see after the
// sense_body and the server-down limit. A server keeps the factor as an int
// and runs with and announces a larger one, but then the waits stretch to
// days: the player would never decide, and at worst notice a signal only
// when a wait ends. 32767, the most the monitor's binary record holds, keeps
// them within minutes; a larger factor is ignored.
constexpr int MAX_SLOW_DOWN_FACTOR = 32767;

}  // namespace

DOVA_PARAM_DEFINE_FOR_EACH( ServerParam, DOVA_SERVER_PARAMS )

ServerParam::ServerParam()
    : M_param_map( new ParamMap( "server_param" ) )
{
    setDefaults();
    createParamMap();
}

ServerParam::~ServerParam() = default;

void
ServerParam::setDefaults()
{
    DOVA_SERVER_PARAMS( DOVA_PARAM_DEFAULT )

    updateDerived();
}

void
ServerParam::createParamMap()
{
    param_table::add_named_params( *M_param_map, [this]( auto && visit )
                                   { forEachParam( *this, visit ); } );
}

void
ServerParam::updateDerived()
{
    M_kickable_area = M_kickable_margin + M_ball_size + M_player_size;
    M_catchable_area = std::sqrt( std::pow( M_catchable_area_l, 2 )
                                  + std::pow( M_catchable_area_w * 0.5, 2 ) );
    M_control_radius_width = M_control_radius - M_player_size;
    M_real_speed_max = std::min( geometric_series_total( M_max_dash_power * M_dash_power_rate * M_effort_init,
                                                         M_player_decay ),
                                 M_player_speed_max );
}

double
ServerParam::catchDirection( const double dir ) const
{
    // the server's own order of the bounds: min( max( low, dir ), high )
    const double d = std::min( std::max( M_min_catch_angle, dir ), M_max_catch_angle );
    return std::min( std::max( M_minmoment, d ), M_maxmoment );
}

bool
ServerParam::canDashBackward( const double & dir ) const
{
    if ( M_min_dash_power < 0.0 )
    {
        return true;
    }

    const double back = std::remainder( dir + 180.0, 360.0 );
    const double step = ( M_dash_angle_step < 1.0e-10 ? 0.0 : M_dash_angle_step );
    // the direction run lies within half a step of the one wanted, or the
    // dash would push the player somewhere else
    return std::fabs( std::remainder( dashDirection( back ) - back, 360.0 ) ) <= step * 0.5 + 0.01;
}

ServerDash
ServerParam::serverDash( const double & power,
                         const double & dir ) const
{
    double p = power;
    double d = dir;
    if ( p < 0.0
         && ! ( M_min_dash_power < 0.0 )
         && canDashBackward( d ) )
    {
        p = -p;
        d = std::remainder( d + 180.0, 360.0 );
    }

    ServerDash dash;
    dash.power = std::min( std::max( p, M_min_dash_power ), M_max_dash_power );
    dash.dir = dashDirection( d );
    return dash;
}

ServerDash
ServerParam::dashForAccel( const double & accel,
                           const double & dir,
                           const double & dash_rate ) const
{
    // the form the server runs decides the direction rate, and so the power
    ServerDash dash = serverDash( accel < 0.0 ? -1.0 : 1.0, dir );
    const double rate = dash_rate * dashDirectionRate( dash.dir );
    if ( ! ( rate > 1.0e-10 )
         || std::fabs( dash.power ) < 1.0e-10
         || ( accel < 0.0 && ! canDashBackward( dir ) ) )
    {
        dash.power = 0.0;
        return dash;
    }

    const double power = std::fabs( accel ) / rate * ( dash.power < 0.0 ? -1.0 : 1.0 );
    dash.power = std::min( std::max( power, M_min_dash_power ), M_max_dash_power );
    return dash;
}

bool
ServerParam::parse( const char * msg,
                    const double & version )
{
    const int old_slow_down_factor = M_slow_down_factor;
    const std::vector< double > before = param_table::numbers_of( [this]( auto && visit )
                                                                  { forEachParam( *this, visit ); } );

    bool result = false;
    if ( version >= 8.0 )
    {
        if ( is_whole_param_message( msg ) )
        {
            RCSSParamParser parser( msg );
            result = parser.parse( *M_param_map );
        }
        else
        {
            std::cerr << "***ERROR*** ServerParam::parse(). "
                      << "cut or unbalanced message ignored." << std::endl;
        }
    }
    else
    {
        result = parsePositional( msg );
    }

    param_table::keep_values_that_make_sense( "server_param", before, [this]( auto && visit )
                                              { forEachParam( *this, visit ); } );

    if ( M_slow_down_factor > MAX_SLOW_DOWN_FACTOR )
    {
        std::cerr << "***WARNING*** ServerParam::parse(). slow_down_factor " << M_slow_down_factor
                  << " is beyond " << MAX_SLOW_DOWN_FACTOR << ". ignored, kept " << old_slow_down_factor
                  << std::endl;
        M_slow_down_factor = old_slow_down_factor;
    }

    updateDerived();
    return result;
}

bool
ServerParam::parsePositional( const char * msg )
{
    return param_table::read_positional_params( msg, "ServerParam", POSITIONAL_COUNT,
                                                [this]( auto && visit )
                                                { forEachParam( *this, visit ); } );
}

std::string
ServerParam::toMessageString() const
{
    std::ostringstream os;
    os << "(server_param ";
    // the index by long name gives the server's own (alphabetical) order
    for ( const auto & entry : M_param_map->longNameMap() )
    {
        os << '(' << entry.first << ' ';
        entry.second->printValue( os );
        os << ')';
    }
    os << ')';
    return os.str();
}


namespace {

// encodes one member into its field of the record
struct RecordWriter {
    rcg::ServerParamRecord & rec;
    std::size_t index;

    const rcg::ParamField & next() { return rcg::serverParamFields()[index++]; }
    void operator()( const double & v ) { rec.setRaw32( next().offset, rcg::doubleToNetLong( v ) ); }
    void operator()( const int & v ) { rec.setRaw16( next().offset, rcg::intToNetShort( v ) ); }
    void operator()( const bool & v ) { rec.setRaw16( next().offset, rcg::boolToNetShort( v ) ); }
    void operator()( const std::string & ) {}  // no text is in the record
};

// the decoded value is taken only when plausible for these members of older
// logs; what no server can mean is refused afterwards as in a message
bool
acceptsRecordValue( const char * name,
                    const double v )
{
    if ( ! name )
    {
        return true;
    }
    const std::string n = name;
    if ( n == "ball_stuck_area" ) return std::fabs( v ) < 1000.0;
    if ( n == "max_tackle_power" || n == "max_back_tackle_power" ) return 0.0 < v && v < 200.0;
    if ( n == "tackle_dist" ) return 0.0 <= v && v < 3.0;
    if ( n == "tackle_back_dist" ) return 0.0 <= v && v < 1.0;
    if ( n == "tackle_width" ) return 0.0 < v && v < 2.0;
    return true;
}

struct RecordReader {
    const rcg::ServerParamRecord & rec;
    std::size_t index;

    const rcg::ParamField & next() { return rcg::serverParamFields()[index++]; }
    void operator()( double & v )
    {
        const rcg::ParamField & f = next();
        const double d = rcg::netLongToDouble( rec.raw32( f.offset ) );
        if ( acceptsRecordValue( f.name, d ) )
        {
            v = d;
        }
    }
    void operator()( int & v ) { v = rcg::netShortToInt( rec.raw16( next().offset ) ); }
    void operator()( bool & v ) { v = rcg::netShortToBool( rec.raw16( next().offset ) ); }
    void operator()( std::string & ) {}  // no text is in the record
};

}  // namespace

void
ServerParam::toRecord( rcg::ServerParamRecord & rec ) const
{
    rec = rcg::ServerParamRecord();
    RecordWriter write{ rec, 0 };
    forEachParam( *this,
                  [&]( const char *, const auto & value, const int flags )
                  {
                      if ( flags & param_table::REC )
                      {
                          write( value );
                      }
                  } );
}

void
ServerParam::fromRecord( const rcg::ServerParamRecord & rec )
{
    const std::vector< double > before = param_table::numbers_of( [this]( auto && visit )
                                                                  { forEachParam( *this, visit ); } );
    RecordReader read{ rec, 0 };
    forEachParam( *this,
                  [&]( const char *, auto & value, const int flags )
                  {
                      if ( flags & param_table::REC )
                      {
                          read( value );
                      }
                  } );
    param_table::keep_values_that_make_sense( "server_param record", before, [this]( auto && visit )
                                              { forEachParam( *this, visit ); } );
    updateDerived();
}

}  // namespace dova
