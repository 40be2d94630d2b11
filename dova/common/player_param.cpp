// PlayerParam: the simulator's heterogeneous-player parameters, process-wide
#include <dova/common/player_param.h>

#include <dova/common/param_range.h>
#include <dova/common/positional_param_reader.h>
#include <dova/param/param_map.h>
#include <dova/param/rcss_param_parser.h>
#include <dova/rcg/types.h>
#include <dova/rcg/util.h>

#include <charconv>
#include <iostream>
#include <sstream>
#include <vector>

namespace dova {

namespace {

// the number of values of the positional message
constexpr int POSITIONAL_COUNT = DOVA_PARAM_POSITIONAL_COUNT( DOVA_PLAYER_PARAMS );
// The count is summed from the POS flags of the table, so adding or dropping POS on a line stops
// the build here instead of shifting every later positional value.
static_assert( POSITIONAL_COUNT == 19, "the positional message of the protocol" );

}  // namespace

// Expands to forEachParam, which visits the members in table order; numbers_of,
// keep_values_that_make_sense and the positional reader all depend on that single shared order.
DOVA_PARAM_DEFINE_FOR_EACH( PlayerParam, DOVA_PLAYER_PARAMS )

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
    DOVA_PLAYER_PARAMS( DOVA_PARAM_DEFAULT )
}

void
PlayerParam::createParamMap()
{
    param_table::add_named_params( *M_param_map, [this]( auto && visit )
                                   { forEachParam( *this, visit ); } );
}

// From version 8 on, the message must be whole before anything is read, so a cut message changes
// no member; positional messages below 8 skip this check.
bool
PlayerParam::parse( const char * msg,
                    const double & version )
{
    if ( version >= 8.0 && ! is_whole_param_message( msg ) )
    {
        std::cerr << "***ERROR*** PlayerParam::parse(). "
                  << "cut or unbalanced message ignored." << std::endl;
        return false;
    }

    // Snapshot of every non-derived number in table order, taken before the parser writes through
    // the map, so that any value refused later can be restored by its index.
    const std::vector< double > before = param_table::numbers_of( [this]( auto && visit )
                                                                  { forEachParam( *this, visit ); } );
    bool result = false;
    if ( version >= 8.0 )
    {
        RCSSParamParser parser( msg );
        result = parser.parse( *M_param_map );
    }
    else
    {
        result = parsePositional( msg );
    }
    // Runs even when parsing failed partway, so the values written before the failure are checked
    // too. No PlayerParam name is in the range table, so here only non-finite values are refused
    // and put back.
    param_table::keep_values_that_make_sense( "player_param", before, [this]( auto && visit )
                                              { forEachParam( *this, visit ); } );
    return result;
}

bool
PlayerParam::parsePositional( const char * msg )
{
    // Reads the 19 POS values in table order, player_types through effort_min; the members flagged
    // only NAMED keep their values.
    return param_table::read_positional_params( msg, "PlayerParam", POSITIONAL_COUNT,
                                                [this]( auto && visit )
                                                { forEachParam( *this, visit ); } );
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
    // Starts from a fresh record, so any byte not written below keeps the record's default
    // contents.
    rec = PlayerParamRecord();
    const std::vector< ParamField > & f = playerParamFields();
    // The three ints go in as 16-bit fields at the offsets of the first three entries of
    // playerParamFields.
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
        // The 16 reals take entries 3 to 18 of the same field list, one network long each.
        rec.setRaw32( f[3 + i].offset, doubleToNetLong( reals[i] ) );
    }
    // The seed, the eight later reals at 76, 80, up to 104, and the bool at 112 use fixed offsets
    // rather than the field list.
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
    const std::vector< double > before = param_table::numbers_of( [this]( auto && visit )
                                                                  { forEachParam( *this, visit ); } );
    // Reading uses fixed offsets throughout: ints at 0, 2 and 4, and reals at 8 + 4i, so the
    // sixteenth lands at 68, just before the seed at 72.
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
    // As in parse, a value that is not finite goes back to what it held before the record, and it
    // is reported under "player_param record".
    param_table::keep_values_that_make_sense( "player_param record", before, [this]( auto && visit )
                                              { forEachParam( *this, visit ); } );
}

}  // namespace dova
