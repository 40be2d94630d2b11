// PlayerParam: the simulator's heterogeneous-player parameters, process-wide
#include <dova/common/player_param.h>

#include <dova/common/positional_param_reader.h>
#include <dova/param/param_map.h>
#include <dova/param/rcss_param_parser.h>
#include <dova/rcg/types.h>
#include <dova/rcg/util.h>

#include <charconv>
#include <iostream>
#include <sstream>

namespace dova {


PlayerParam::PlayerParam()
    : M_param_map( new ParamMap( "player_param" ) )
{
    setDefaults();
    createParamMap();
}

PlayerParam::~PlayerParam() = default;

void
PlayerParam::setDefaults()
{
    M_player_types = 7;
    M_subs_max = 3;
    M_pt_max = 3;
    M_allow_mult_default_type = true;
    M_player_speed_max_delta_min = 0.0;
    M_player_speed_max_delta_max = 0.0;
    M_stamina_inc_max_delta_factor = 0.0;
    M_player_decay_delta_min = 0.0;
    M_player_decay_delta_max = 0.0;
    M_inertia_moment_delta_factor = 25.0;
    M_dash_power_rate_delta_min = 0.0;
    M_dash_power_rate_delta_max = 0.0;
    M_player_size_delta_factor = -100.0;
    M_kickable_margin_delta_min = 0.0;
    M_kickable_margin_delta_max = 0.2;
    M_kick_rand_delta_factor = 0.5;
    M_extra_stamina_delta_min = 0.0;
    M_extra_stamina_delta_max = 100.0;
    M_effort_max_delta_factor = -0.002;
    M_effort_min_delta_factor = -0.002;
    M_random_seed = -1;
    M_new_dash_power_rate_delta_min = 0.0;
    M_new_dash_power_rate_delta_max = 0.002;
    M_new_stamina_inc_max_delta_factor = -10000.0;
    M_kick_power_rate_delta_min = 0.0;
    M_kick_power_rate_delta_max = 0.0;
    M_foul_detect_probability_delta_factor = 0.0;
    M_catchable_area_l_stretch_min = 1.0;
    M_catchable_area_l_stretch_max = 1.3;
}

void
PlayerParam::createParamMap()
{
    // clang-format off
    M_param_map->add()
        ( "player_types", "", &M_player_types, "" )
        ( "subs_max", "", &M_subs_max, "" )
        ( "pt_max", "", &M_pt_max, "" )
        ( "allow_mult_default_type", "", &M_allow_mult_default_type, "" )
        ( "player_speed_max_delta_min", "", &M_player_speed_max_delta_min, "" )
        ( "player_speed_max_delta_max", "", &M_player_speed_max_delta_max, "" )
        ( "stamina_inc_max_delta_factor", "", &M_stamina_inc_max_delta_factor, "" )
        ( "player_decay_delta_min", "", &M_player_decay_delta_min, "" )
        ( "player_decay_delta_max", "", &M_player_decay_delta_max, "" )
        ( "inertia_moment_delta_factor", "", &M_inertia_moment_delta_factor, "" )
        ( "dash_power_rate_delta_min", "", &M_dash_power_rate_delta_min, "" )
        ( "dash_power_rate_delta_max", "", &M_dash_power_rate_delta_max, "" )
        ( "player_size_delta_factor", "", &M_player_size_delta_factor, "" )
        ( "kickable_margin_delta_min", "", &M_kickable_margin_delta_min, "" )
        ( "kickable_margin_delta_max", "", &M_kickable_margin_delta_max, "" )
        ( "kick_rand_delta_factor", "", &M_kick_rand_delta_factor, "" )
        ( "extra_stamina_delta_min", "", &M_extra_stamina_delta_min, "" )
        ( "extra_stamina_delta_max", "", &M_extra_stamina_delta_max, "" )
        ( "effort_max_delta_factor", "", &M_effort_max_delta_factor, "" )
        ( "effort_min_delta_factor", "", &M_effort_min_delta_factor, "" )
        ( "random_seed", "", &M_random_seed, "" )
        ( "new_dash_power_rate_delta_min", "", &M_new_dash_power_rate_delta_min, "" )
        ( "new_dash_power_rate_delta_max", "", &M_new_dash_power_rate_delta_max, "" )
        ( "new_stamina_inc_max_delta_factor", "", &M_new_stamina_inc_max_delta_factor, "" )
        ( "kick_power_rate_delta_min", "", &M_kick_power_rate_delta_min, "" )
        ( "kick_power_rate_delta_max", "", &M_kick_power_rate_delta_max, "" )
        ( "foul_detect_probability_delta_factor", "", &M_foul_detect_probability_delta_factor, "" )
        ( "catchable_area_l_stretch_min", "", &M_catchable_area_l_stretch_min, "" )
        ( "catchable_area_l_stretch_max", "", &M_catchable_area_l_stretch_max, "" )
        ;
    // clang-format on
}

bool
PlayerParam::parse( const char * msg,
                    const double & version )
{
    if ( version >= 8.0 )
    {
        if ( ! is_whole_param_message( msg ) )
        {
            std::cerr << "***ERROR*** PlayerParam::parse(). "
                      << "cut or unbalanced message ignored." << std::endl;
            return false;
        }
        RCSSParamParser parser( msg );
        return parser.parse( *M_param_map );
    }

    return parsePositional( msg );
}

bool
PlayerParam::parsePositional( const char * msg )
{
    PositionalParamReader in( msg );
    int count = 0;
    auto value = [&]( auto & v )
    { if ( ! in.read( v ) ) return false; ++count; return true; };

    const bool ok = value( M_player_types ) && value( M_subs_max ) && value( M_pt_max )
                    && value( M_player_speed_max_delta_min ) && value( M_player_speed_max_delta_max )
                    && value( M_stamina_inc_max_delta_factor )
                    && value( M_player_decay_delta_min ) && value( M_player_decay_delta_max )
                    && value( M_inertia_moment_delta_factor )
                    && value( M_dash_power_rate_delta_min ) && value( M_dash_power_rate_delta_max )
                    && value( M_player_size_delta_factor )
                    && value( M_kickable_margin_delta_min ) && value( M_kickable_margin_delta_max )
                    && value( M_kick_rand_delta_factor )
                    && value( M_extra_stamina_delta_min ) && value( M_extra_stamina_delta_max )
                    && value( M_effort_max_delta_factor ) && value( M_effort_min_delta_factor );

    if ( ! ok )
    {
        std::cerr << "***ERROR*** PlayerParam::parse(). positional message: value "
                  << count + 1 << " of 19 is missing or unreadable." << std::endl;
        return false;
    }

    if ( ! in.closed() )
    {
        std::cerr << "***ERROR*** PlayerParam::parse(). positional message: "
                  << "no closing parenthesis after the last value." << std::endl;
        return false;
    }

    return true;
}

std::string
PlayerParam::toMessageString() const
{
    std::ostringstream os;
    os << "(player_param ";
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

void
PlayerParam::toRecord( rcg::PlayerParamRecord & rec ) const
{
    using namespace rcg;
    rec = PlayerParamRecord();
    const std::vector< ParamField > & f = playerParamFields();
    const int ints[3] = { M_player_types, M_subs_max, M_pt_max };
    for ( int i = 0; i < 3; ++i )
    {
        rec.setRaw16( f[i].offset, intToNetShort( ints[i] ) );
    }
    const double reals[16] = {
        M_player_speed_max_delta_min,
        M_player_speed_max_delta_max,
        M_stamina_inc_max_delta_factor,
        M_player_decay_delta_min,
        M_player_decay_delta_max,
        M_inertia_moment_delta_factor,
        M_dash_power_rate_delta_min,
        M_dash_power_rate_delta_max,
        M_player_size_delta_factor,
        M_kickable_margin_delta_min,
        M_kickable_margin_delta_max,
        M_kick_rand_delta_factor,
        M_extra_stamina_delta_min,
        M_extra_stamina_delta_max,
        M_effort_max_delta_factor,
        M_effort_min_delta_factor,
    };
    for ( int i = 0; i < 16; ++i )
    {
        rec.setRaw32( f[3 + i].offset, doubleToNetLong( reals[i] ) );
    }
    rec.setRaw32( 72, intToNetInt32( M_random_seed ) );
    const double later[8] = {
        M_new_dash_power_rate_delta_min,
        M_new_dash_power_rate_delta_max,
        M_new_stamina_inc_max_delta_factor,
        M_kick_power_rate_delta_min,
        M_kick_power_rate_delta_max,
        M_foul_detect_probability_delta_factor,
        M_catchable_area_l_stretch_min,
        M_catchable_area_l_stretch_max,
    };
    for ( int i = 0; i < 8; ++i )
    {
        rec.setRaw32( 76 + 4 * i, doubleToNetLong( later[i] ) );
    }
    rec.setRaw16( 112, boolToNetShort( M_allow_mult_default_type ) );
}

void
PlayerParam::fromRecord( const rcg::PlayerParamRecord & rec )
{
    using namespace rcg;
    M_player_types = netShortToInt( rec.raw16( 0 ) );
    M_subs_max = netShortToInt( rec.raw16( 2 ) );
    M_pt_max = netShortToInt( rec.raw16( 4 ) );
    double * const reals[16] = {
        &M_player_speed_max_delta_min,
        &M_player_speed_max_delta_max,
        &M_stamina_inc_max_delta_factor,
        &M_player_decay_delta_min,
        &M_player_decay_delta_max,
        &M_inertia_moment_delta_factor,
        &M_dash_power_rate_delta_min,
        &M_dash_power_rate_delta_max,
        &M_player_size_delta_factor,
        &M_kickable_margin_delta_min,
        &M_kickable_margin_delta_max,
        &M_kick_rand_delta_factor,
        &M_extra_stamina_delta_min,
        &M_extra_stamina_delta_max,
        &M_effort_max_delta_factor,
        &M_effort_min_delta_factor,
    };
    for ( int i = 0; i < 16; ++i )
    {
        *reals[i] = netLongToDouble( rec.raw32( 8 + 4 * i ) );
    }
    M_random_seed = netInt32ToInt( rec.raw32( 72 ) );
    double * const later[8] = {
        &M_new_dash_power_rate_delta_min,
        &M_new_dash_power_rate_delta_max,
        &M_new_stamina_inc_max_delta_factor,
        &M_kick_power_rate_delta_min,
        &M_kick_power_rate_delta_max,
        &M_foul_detect_probability_delta_factor,
        &M_catchable_area_l_stretch_min,
        &M_catchable_area_l_stretch_max,
    };
    for ( int i = 0; i < 8; ++i )
    {
        *later[i] = netLongToDouble( rec.raw32( 76 + 4 * i ) );
    }
    M_allow_mult_default_type = netShortToBool( rec.raw16( 112 ) );
}

}  // namespace dova
