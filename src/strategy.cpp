// Strategy: the team's formations, home positions and roles
#include "strategy.h"

#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/formation/formation_dt.h>
#include <dova/formation/formation_static.h>
#include <dova/geom/soccer_math.h>
#include <dova/param/cmd_line_parser.h>
#include <dova/param/param_map.h>
#include <dova/player/intercept_table.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <stdexcept>

using dova::Formation;
using dova::GameMode;
using dova::Vector2D;

namespace {

// in reading order; the index is the formation's place in the strategy
const char * const FORMATION_FILES[Strategy::FORMATION_COUNT] = {
    "before-kick-off_W.conf",
    "before-kick-off_O.conf",
    "B_L.conf",
    "B_R.conf",
    "T.conf",
    "normal-formation.conf",
    "defense-formation.conf",
    "offense-formation.conf",
    "goal-kick-opp.conf",
    "goal-kick-our.conf",
    "goalie-catch-opp.conf",
    "goalie-catch-our.conf",
    "kickin-our-formation.conf",
    "setplay-opp-formation.conf",
    "setplay-our-formation.conf",
    "indirect-freekick-opp-formation.conf",
    "indirect-freekick-our-formation.conf",
};

// what readFormations says when a file fails; empty: only the loader's report
const char * const FORMATION_ERRORS[Strategy::FORMATION_COUNT] = {
    "Failed to read before_kick_off formation",
    "Failed to read before_kick_off formation",
    "Failed to read before_kick_off formation",
    "Failed to read before_kick_off formation",
    "Failed to read before_kick_off formation",
    "Failed to read normal formation",
    "Failed to read defense formation",
    "Failed to read offense formation",
    "",
    "",
    "",
    "",
    "Failed to read kickin our formation",
    "Failed to read setplay opp formation",
    "Failed to read setplay our formation",
    "Failed to read indirect freekick opp formation",
    "Failed to read indirect freekick our formation",
};

// Each value is the position in FORMATION_FILES and FORMATION_ERRORS: e.g. NORMAL is 5,
// "normal-formation.conf".
enum FormationIndex {
    BEFORE_KICK_OFF_W = 0,
    BEFORE_KICK_OFF_O = 1,
    AFTER_GOAL_L = 2,
    AFTER_GOAL_R = 3,
    AFTER_GOAL_T = 4,
    NORMAL = 5,
    DEFENSE = 6,
    OFFENSE = 7,
    GOAL_KICK_OPP = 8,
    GOAL_KICK_OUR = 9,
    GOALIE_CATCH_OPP = 10,
    GOALIE_CATCH_OUR = 11,
    KICKIN_OUR = 12,
    SETPLAY_OPP = 13,
    SETPLAY_OUR = 14,
    INDIRECT_FREEKICK_OPP = 15,
    INDIRECT_FREEKICK_OUR = 16,
};

//! the newest creator of each name that the registry holds
template < typename Registry, typename Map >
void
take_creators( const Registry & registry,
               const std::vector< std::string > & names,
               Map & map )
{
    // Names with no registered creator are skipped, so the map holds only creators that exist; a
    // formation naming a skipped role is then rejected by loadFormationFile.
    for ( const std::string & name : names )
    {
        typename Registry::CreatorType creator = nullptr;
        if ( registry.newestCreator( name, creator ) )
        {
            map[name] = creator;
        }
    }
}

// Gives the name printed in classifySituation's debug log.
const char *
situationName( const Strategy::Situation s )
{
    switch ( s )
    {
    case Strategy::Normal: return "Normal";
    case Strategy::Offense: return "Offense";
    case Strategy::Defense: return "Defense";
    case Strategy::OurSetPlay: return "OurSetPlay";
    case Strategy::OppSetPlay: return "OppSetPlay";
    case Strategy::PenaltyKick: return "PenaltyKick";
    }
    return "Unknown";
}

// Uniform numbers 1 to 11; role numbers share the range and are checked with it too.
bool
validUnum( const int unum )
{
    return 1 <= unum && unum <= 11;
}

}  // namespace

//
// WorldState
//

Strategy::WorldState::WorldState()
    : time( 0, 0 ),
      game_mode(),
      our_side( 1 ),
      our_team_name(),
      self_unum( 1 ),
      self_pos( 0.0, 0.0 ),
      self_stamina(),
      self_stamina_inc_max( dova::ServerParam::instance().staminaIncMax() ),
      self_extra_stamina( 0.0 ),
      ball_pos( 0.0, 0.0 ),
      ball_vel( 0.0, 0.0 ),
      self_reach_cycle( 1000 ),
      teammate_reach_cycle( 1000 ),
      opponent_reach_cycle( 1000 ),
      offside_line_x( dova::ServerParam::pitchHalfLength() ),
      our_defense_line_x( -dova::ServerParam::pitchHalfLength() ),
      exist_kickable_teammate( false )
{
    // The defaults describe no one reaching the ball (1000 cycles), lines at the pitch ends, and
    // play-on at [0, 0].
    game_mode.update( "play_on", time );
}

// A snapshot of what the strategy reads; each WorldModel overload builds one and delegates, and a
// state can also be built by hand.
Strategy::WorldState::WorldState( const dova::WorldModel & world )
    : WorldState()
{
    time = world.time();
    game_mode = world.gameMode();
    our_side = world.ourSide();
    our_team_name = world.ourTeamName();

    const dova::SelfObject & self = world.self();
    self_unum = self.unum();
    self_pos = self.pos();
    self_stamina = self.staminaModel();
    // The player type's values replace the server default stamina increment set by the default
    // constructor.
    self_stamina_inc_max = self.playerType().staminaIncMax();
    self_extra_stamina = self.playerType().extraStamina();

    ball_pos = world.ball().pos();
    ball_vel = world.ball().vel();

    const dova::InterceptTable & table = world.interceptTable();
    self_reach_cycle = table.selfReachCycle();
    teammate_reach_cycle = table.teammateReachCycle();
    opponent_reach_cycle = table.opponentReachCycle();

    offside_line_x = world.offsideLineX();
    our_defense_line_x = world.ourDefenseLineX();
    exist_kickable_teammate = world.existKickableTeammate();
}

// For n ≤ 0 the current position; otherwise where the ball's present velocity carries it after n
// cycles under ball decay.
Vector2D
Strategy::WorldState::ballPredictPos( const int n ) const
{
    if ( n <= 0 )
    {
        return ball_pos;
    }

    return dova::inertia_point_after( ball_pos, ball_vel, n, dova::ServerParam::instance().ballDecay() );
}

//
// Strategy
//

bool Strategy::S_recover_mode = false;

Strategy::Strategy()
    : M_formations_read( false ),
      M_goalie_unum( -1 ),
      M_current_situation( Normal ),
      M_update_time( -1, 0 ),
      M_home_position_time( -1, 0 )
{
    // the recovering flag is the process's, shared with the one instance:
    // another strategy built (a test's own) leaves it alone
    resetMembers();

    // built after static initialisation, so the registries are filled by
    // now; a team's own creator registered under one of the names is taken
    take_creators( SoccerRole::creators(), SoccerRole::teamRoleNames(), M_role_factory );
    // the methods the player reads formation files of
    take_creators( dova::Formation::creators(), { dova::FormationStatic::NAME, dova::FormationDT::NAME },
                   M_formation_factory );
}

Strategy::~Strategy()
{
}

// Unlike the constructor, clear also drops the process-wide recovering flag.
void
Strategy::clear()
{
    resetMembers();
    S_recover_mode = false;
}

void
Strategy::resetMembers()
{
    for ( Formation::Ptr & f : M_formations )
    {
        f.reset();
    }
    M_formations_read = false;
    M_goalie_unum = -1;
    M_current_situation = Normal;
    // Starts as the identity: uniform number i plays role number i until exchangeRole swaps two.
    M_role_number.assign( 11, 0 );
    for ( int i = 0; i < 11; ++i )
    {
        M_role_number[i] = i + 1;
    }
    M_position_types.assign( 11, 0 );
    M_positions.assign( 11, Vector2D( 0.0, 0.0 ) );
    // Empty until the first home-position update, so positionAtCurrentBall's at() throws before it
    // and INVALID is returned.
    M_current_ball_positions.clear();
    M_update_time = dova::GameTime( -1, 0 );
    // -1 as well: a first update at [0, 0] must not be taken as done
    M_home_position_time = dova::GameTime( -1, 0 );
}

// Built on first use.
Strategy &
Strategy::instance()
{
    static Strategy s_instance;
    return s_instance;
}

const char *
Strategy::formationFileName( const int index )
{
    return ( 0 <= index && index < FORMATION_COUNT
                 ? FORMATION_FILES[index]
                 : "" );
}

bool
Strategy::addOptions( dova::CmdLineParser & cmd_parser )
{
    // The map holds no options of its own; with help requested its section is printed and false
    // returned, so configure stops.
    dova::ParamMap param_map( "DUNKAR_base options" );

    if ( cmd_parser.timesParsed( "help" ) > 0 )
    {
        param_map.writeHelp( std::cout, true );
        return false;
    }

    cmd_parser.parse( param_map );
    return true;
}

bool
Strategy::readFormations( const std::string & config_dir )
{
    // Formations are read once per process; clear resets the flag.
    if ( M_formations_read )
    {
        constexpr int ALREADY_INITIALIZED_LINE = 194;
        std::cerr << "src/strategy"
                  << " " << ALREADY_INITIALIZED_LINE << ": already initialized." << std::endl;
        return false;
    }

    std::string dir = config_dir;
    // An empty directory stays empty, so files are looked up relative to the working directory;
    // "conf" becomes "conf/".
    if ( ! dir.empty()
         && dir[dir.size() - 1] != '/' )
    {
        dir += '/';
    }

    // Files load in table order and the first failure stops the loop, with the table's message
    // printed when it is non-empty.
    for ( int i = 0; i < FORMATION_COUNT; ++i )
    {
        M_formations[i] = loadFormationFile( dir + FORMATION_FILES[i] );
        if ( ! M_formations[i] )
        {
            if ( *FORMATION_ERRORS[i] )
            {
                std::cerr << FORMATION_ERRORS[i] << std::endl;
            }
            return false;
        }
    }

    M_formations_read = true;
    return true;
}

Formation::Ptr
Strategy::loadFormationFile( const std::string & path )
{
    std::ifstream fin( path.c_str() );
    if ( ! fin.is_open() )
    {
        constexpr int FAILED_OPEN_FILE_LINE = 340;
        std::cerr << "src/strategy:" << FAILED_OPEN_FILE_LINE << ":"
                  << " ***ERROR*** failed to open file [" << path << "]" << std::endl;
        return Formation::Ptr();
    }

    // The type name comes first in the file; load then reads the rest from the same stream.
    const std::string type_name = Formation::readTypeName( fin );

    Formation::Ptr f = makeFormation( type_name );
    if ( ! f )
    {
        constexpr int FAILED_CREATE_FORMATION_LINE = 354;
        std::cerr << "src/strategy:" << FAILED_CREATE_FORMATION_LINE << ":"
                  << " ***ERROR*** failed to create formation [" << path << "]" << std::endl;
        return Formation::Ptr();
    }

    if ( ! f->load( fin ) )
    {
        constexpr int FAILED_READ_FORMATION_LINE = 365;
        std::cerr << "src/strategy:" << FAILED_READ_FORMATION_LINE << ":"
                  << " ***ERROR*** failed to read formation [" << path << "]" << std::endl;
        return Formation::Ptr();
    }

    for ( int unum = 1; unum <= 11; ++unum )
    {
        const std::string role_name = f->roleName( unum );
        // A role called "Savior" or "Goalie" fixes the goalie's number at the first file naming
        // it, and every later file must give it to the same number: unum 1 in one file and unum 2
        // in another fails.
        if ( role_name == "Savior"
             || role_name == "Goalie" )
        {
            if ( M_goalie_unum == -1 )
            {
                M_goalie_unum = unum;
            }
            else if ( M_goalie_unum != unum )
            {
                constexpr int ILLEGAL_GOALIE_NUMBER_LINE = 389;
                std::cerr << "src/strategy:" << ILLEGAL_GOALIE_NUMBER_LINE << ":"
                          << " ***ERROR*** Illegal goalie's uniform number"
                          << " read unum=" << unum
                          << " expected=" << M_goalie_unum << std::endl;
                return Formation::Ptr();
            }
        }

        // Every role in every file must have a creator in the role map.
        if ( M_role_factory.find( role_name ) == M_role_factory.end() )
        {
            constexpr int UNSUPPORTED_ROLE_NAME_LINE = 414;
            std::cerr << "src/strategy:" << UNSUPPORTED_ROLE_NAME_LINE << ":"
                      << " ***ERROR*** Unsupported role name ["
                      << role_name << "] is appered in ["
                      << path << "]" << std::endl;
            return Formation::Ptr();
        }
    }

    return f;
}

Formation::Ptr
Strategy::makeFormation( const std::string & type_name ) const
{
    // Only the two formation methods taken in the constructor can be made.
    FormationFactory::const_iterator it = M_formation_factory.find( type_name );
    if ( it == M_formation_factory.end() )
    {
        constexpr int UNSUPPORTED_FORMATION_TYPE_LINE = 442;
        std::cerr << "src/strategy: " << UNSUPPORTED_FORMATION_TYPE_LINE << " ***ERROR*** unsupported formation type ["
                  << type_name << "]" << std::endl;
        return Formation::Ptr();
    }

    Formation::Ptr f = it->second();
    if ( ! f )
    {
        constexpr int UNSUPPORTED_FORMATION_TYPE_LINE = 453;
        std::cerr << "src/strategy: " << UNSUPPORTED_FORMATION_TYPE_LINE << " ***ERROR*** unsupported formation type ["
                  << type_name << "]" << std::endl;
    }
    return f;
}

void
Strategy::classifySituation( const dova::WorldModel & world )
{
    classifySituation( WorldState( world ) );
}

void
Strategy::classifySituation( const WorldState & state )
{
    // Outside play-on the mode alone decides; in play-on the reach cycles do, with a margin of
    // one: our best 5 against their 7 gives Offense, 6 against 7 stays Normal, 8 against 6 gives
    // Defense.
    M_current_situation = Normal;

    if ( state.game_mode.type() != GameMode::PlayOn )
    {
        if ( state.game_mode.isPenaltyKickMode() )
        {
            M_current_situation = PenaltyKick;
        }
        else if ( state.game_mode.isOurSetPlay( state.our_side ) )
        {
            M_current_situation = OurSetPlay;
        }
        else
        {
            M_current_situation = OppSetPlay;
        }
    }
    else
    {
        const int our_min = std::min( state.self_reach_cycle, state.teammate_reach_cycle );
        const int opp_min = state.opponent_reach_cycle;

        if ( our_min - 1 > opp_min )
        {
            M_current_situation = Defense;
        }
        else if ( opp_min - 1 > our_min )
        {
            M_current_situation = Offense;
        }
    }

    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/strategy: Situation %s",
                            situationName( M_current_situation ) );
}

Formation::Ptr
Strategy::selectFormation( const dova::WorldModel & world ) const
{
    return selectFormation( WorldState( world ) );
}

// Play-on reads the situation set by classifySituation, so classification must come first, as
// updateForCycle does it.
Formation::Ptr
Strategy::selectFormation( const WorldState & state ) const
{
    const GameMode::Type type = state.game_mode.type();
    const int gm_side = state.game_mode.side();
    const int our_side = state.our_side;
    const int their_side = ( our_side == 1 ? -1 : 1 );
    const Vector2D & ball = state.ball_pos;

    int index = -1;

    switch ( type )
    {
    case GameMode::PlayOn:
        index = ( M_current_situation == Offense   ? OFFENSE
                  : M_current_situation == Defense ? DEFENSE
                                                   : NORMAL );
        break;
    case GameMode::KickIn:
    case GameMode::CornerKick:
        // Kick-ins and corners share formations: the mode's side being ours picks the kick-in one,
        // otherwise the opponents' set-play one.
        index = ( gm_side == our_side ? KICKIN_OUR : SETPLAY_OPP );
        break;
    case GameMode::BackPass:
    case GameMode::IndirectFreeKick:
        // a back pass is punished with an indirect free kick for the others
        if ( type == GameMode::BackPass )
        {
            index = ( gm_side == their_side ? INDIRECT_FREEKICK_OUR
                      : gm_side == our_side ? INDIRECT_FREEKICK_OPP
                                            : -1 );
        }
        else
        {
            index = ( gm_side == our_side     ? INDIRECT_FREEKICK_OUR
                      : gm_side == their_side ? INDIRECT_FREEKICK_OPP
                                              : -1 );
        }
        break;
    case GameMode::FoulCharge:
    case GameMode::FoulPush:
        // With the mode's side ours the opponents' formations apply, the indirect free kick one
        // when the ball is near our goal (x < -35, |y| < 21.16); otherwise ours, the indirect one
        // when x > 36 and |y| < 20.16.
        if ( gm_side == our_side )
        {
            index = ( ball.x < -35.0 && std::fabs( ball.y ) < 21.16
                          ? INDIRECT_FREEKICK_OPP
                          : SETPLAY_OPP );
        }
        else
        {
            index = ( ball.x > 36.0 && std::fabs( ball.y ) < 20.16
                          ? INDIRECT_FREEKICK_OUR
                          : SETPLAY_OUR );
        }
        break;
    case GameMode::GoalKick:
        index = ( gm_side == our_side ? GOAL_KICK_OUR : GOAL_KICK_OPP );
        break;
    case GameMode::GoalieCatchBall:
        index = ( gm_side == our_side ? GOALIE_CATCH_OUR : GOALIE_CATCH_OPP );
        break;
    case GameMode::BeforeKickOff:
        // A team on side -1 uses BEFORE_KICK_OFF_O, the other BEFORE_KICK_OFF_W.
        index = ( our_side == -1 ? BEFORE_KICK_OFF_O : BEFORE_KICK_OFF_W );
        break;
    case GameMode::AfterGoal:
        // When the mode's side is not ours, BEFORE_KICK_OFF_W at once; when it is, the stopped
        // clock picks: 10 gives L or R by side, 30 gives T, 45 gives O.
        if ( gm_side != our_side )
        {
            index = BEFORE_KICK_OFF_W;
        }
        else
        {
            const std::int64_t stopped = state.time.stopped();
            index = ( stopped > 40     ? BEFORE_KICK_OFF_O
                      : stopped > 20   ? AFTER_GOAL_T
                      : our_side == -1 ? AFTER_GOAL_R
                                       : AFTER_GOAL_L );
        }
        break;
    default:
        break;
    }

    // Modes not handled above, and a back pass or indirect free kick whose side matches neither
    // team, fall back on the set-play formation of whoever owns the play.
    if ( index < 0 )
    {
        index = ( state.game_mode.isOurSetPlay( our_side ) ? SETPLAY_OUR : SETPLAY_OPP );
    }

    // Empty until readFormations has succeeded.
    return M_formations[index];
}

void
Strategy::updateForCycle( const dova::WorldModel & world )
{
    updateForCycle( WorldState( world ) );
}

void
Strategy::updateForCycle( const WorldState & state )
{
    // Runs once per game time; classification precedes home positions because the formation choice
    // reads it.
    if ( state.time == M_update_time )
    {
        return;
    }
    M_update_time = state.time;

    classifySituation( state );
    updateHomePositions( state );
}

int
Strategy::reachStep( const WorldState & state )
{
    // The earliest cycle at which any player reaches the ball, the teammate count capped at 1000.
    return std::min( std::min( state.teammate_reach_cycle, 1000 ),
                     std::min( state.opponent_reach_cycle, state.self_reach_cycle ) );
}

void
Strategy::updateHomePositions( const dova::WorldModel & world )
{
    updateHomePositions( WorldState( world ) );
}

void
Strategy::updateHomePositions( const WorldState & state )
{
    // Has its own time guard, so a direct call also runs only once per game time.
    if ( state.time == M_home_position_time )
    {
        return;
    }
    M_home_position_time = state.time;

    const Formation::Ptr f = selectFormation( state );
    if ( ! f )
    {
        std::cerr << state.our_team_name << ":" << state.self_unum << ": "
                  << "[" << state.time.cycle() << ", " << state.time.stopped() << "]"
                  << " ***ERROR*** could not get the current formation" << std::endl;
        return;
    }

    // In play-on and goal kicks the formation follows where the ball will be: reach 20 looks 12
    // cycles ahead, 7 looks 7 ahead, 30 looks 15; other modes use the ball where it is.
    int step = 0;
    if ( state.game_mode.type() == GameMode::PlayOn
         || state.game_mode.type() == GameMode::GoalKick )
    {
        const int r = reachStep( state );
        step = ( r >= 25   ? 15
                 : r >= 17 ? 12
                 : r >= 10 ? 10
                           : r );
    }

    const Vector2D focus = state.ballPredictPos( step );
    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/strategy: HOME POSITION: ball pos=(%.1f %.1f) step=%d",
                            focus.x, focus.y, step );

    // Two sets are kept: home positions for the predicted ball, clipped below, and unclipped
    // positions for the present ball.
    f->positions( focus, M_positions );
    f->positions( state.ball_pos, M_current_ball_positions );

    const dova::ServerParam & SP = dova::ServerParam::instance();
    if ( SP.useOffside() )
    {
        double limit = 0.0;
        // With kick-off offside forbidden, before kick-off and after a goal no home position lies
        // past x = 0.
        if ( SP.forbidKickOffOffside()
             && ( state.game_mode.type() == GameMode::BeforeKickOff
                  || state.game_mode.type() == GameMode::AfterGoal ) )
        {
            limit = 0.0;
        }
        else
        {
            limit = state.offside_line_x;
            if ( state.teammate_reach_cycle < 50 )
            {
                limit = std::max( limit, state.ballPredictPos( state.teammate_reach_cycle ).x );
            }
            limit -= 1.0;
        }

        for ( int role = 1; role <= 11 && role <= static_cast< int >( M_positions.size() ); ++role )
        {
            Vector2D & p = M_positions[role - 1];
            if ( p.x > limit )
            {
                dova::debugLog.addText( dova::Logger::TEAM,
                                        "____ %d offside. home_pos_x %.2f -> %.2f",
                                        role, p.x, limit );
                p.x = limit;
            }
        }
    }

    // Each role's side type is the sign of its symmetry number: -1, 0 or 1.
    M_position_types.assign( 11, 0 );
    for ( int role = 1; role <= 11; ++role )
    {
        const int s = f->symmetryNumber( role );
        M_position_types[role - 1] = ( s < 0 ? -1 : s > 0 ? 1
                                                          : 0 );
    }
}

void
Strategy::exchangeRole( const int unum0,
                        const int unum1 )
{
    // Invalid or equal numbers are reported and nothing changes.
    if ( ! validUnum( unum0 ) || ! validUnum( unum1 ) )
    {
        constexpr int ILLEGAL_UNIFORM_NUMBER_LINE = 492;
        std::cerr << "src/strategy:" << ILLEGAL_UNIFORM_NUMBER_LINE << ":"
                  << "(exchangeRole) Illegal uniform number. "
                  << unum0 << " " << unum1 << std::endl;
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/strategy:(exchangeRole) Illegal unum. %d %d",
                                unum0, unum1 );
        return;
    }

    if ( unum0 == unum1 )
    {
        constexpr int SAME_UNIFORM_NUMBER_LINE = 504;
        std::cerr << "src/strategy:" << SAME_UNIFORM_NUMBER_LINE << ":"
                  << "(exchangeRole) same uniform number. "
                  << unum0 << " " << unum1 << std::endl;
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/strategy:(exchangeRole) same unum. %d %d",
                                unum0, unum1 );
        return;
    }

    const int role0 = M_role_number[unum0 - 1];
    const int role1 = M_role_number[unum1 - 1];

    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/strategy:(exchangeRole) unum=%d(role=%d) <-> unum=%d(role=%d)",
                            unum0, role0, unum1, role1 );

    // Swapping role numbers makes each player take the other's home position, side type and role.
    M_role_number[unum0 - 1] = role1;
    M_role_number[unum1 - 1] = role0;
}

bool
Strategy::isBackRole( const int unum ) const
{
    if ( ! validUnum( unum ) )
    {
        return false;
    }

    const int role = M_role_number[unum - 1];
    // Back roles are role numbers 2 to 5, whatever the formation names them.
    return 2 <= role && role <= 5;
}

Vector2D
Strategy::homePosition( const int unum ) const
{
    // A valid uniform number goes through its role number; an invalid one is checked as it is,
    // reported and answered with INVALID.
    const int number = ( validUnum( unum ) ? M_role_number[unum - 1] : unum );
    if ( ! validUnum( number ) )
    {
        constexpr int ILLEGAL_NUMBER_LINE = 801;
        std::cerr << "src/strategy"
                  << " " << ILLEGAL_NUMBER_LINE << ": Illegal number : " << number << std::endl;
        return Vector2D::INVALID;
    }

    try
    {
        // at() turns a positions vector shorter than the number into a reported exception and
        // INVALID.
        return M_positions.at( number - 1 );
    }
    catch ( std::exception & e )
    {
        constexpr int EXCEPTION_CAUGHT_LINE = 813;
        std::cerr << "src/strategy"
                  << ":" << EXCEPTION_CAUGHT_LINE << ":"
                  << " Exception caught! " << e.what() << std::endl;
    }
    return Vector2D::INVALID;
}

int
Strategy::sideType( const int unum ) const
{
    const int number = ( validUnum( unum ) ? M_role_number[unum - 1] : unum );
    if ( ! validUnum( number ) )
    {
        constexpr int ILLEGAL_NUMBER_LINE = 771;
        std::cerr << "src/strategy"
                  << " " << ILLEGAL_NUMBER_LINE << ": Illegal number : " << number << std::endl;
        return 0;
    }

    try
    {
        // Same lookup as homePosition; an invalid number or missing entry gives 0.
        return M_position_types.at( number - 1 );
    }
    catch ( std::exception & e )
    {
        constexpr int EXCEPTION_CAUGHT_LINE = 783;
        std::cerr << "src/strategy"
                  << ":" << EXCEPTION_CAUGHT_LINE << ":"
                  << " Exception caught! " << e.what() << std::endl;
    }
    return 0;
}

Vector2D
Strategy::positionAtCurrentBall( const int unum ) const
{
    const int number = ( validUnum( unum ) ? M_role_number[unum - 1] : unum );
    if ( ! validUnum( number ) )
    {
        constexpr int ILLEGAL_NUMBER_LINE = 832;
        std::cerr << "src/strategy"
                  << " " << ILLEGAL_NUMBER_LINE << ": Illegal number : " << number << std::endl;
        return Vector2D::INVALID;
    }

    try
    {
        return M_current_ball_positions.at( number - 1 );
    }
    catch ( std::exception & e )
    {
        constexpr int EXCEPTION_CAUGHT_LINE = 844;
        std::cerr << "src/strategy"
                  << ":" << EXCEPTION_CAUGHT_LINE << ":"
                  << " Exception caught! " << e.what() << std::endl;
    }
    return Vector2D::INVALID;
}

SoccerRole::Ptr
Strategy::makeRole( const int unum,
                    const dova::WorldModel & world )
{
    return makeRole( unum, WorldState( world ) );
}

SoccerRole::Ptr
Strategy::makeRole( const int unum,
                    const WorldState & state )
{
    // The role name comes from the current state's formation for the role number, so after
    // exchangeRole a player plays the role it swapped to.
    const int number = ( validUnum( unum ) ? M_role_number[unum - 1] : unum );
    if ( ! validUnum( number ) )
    {
        constexpr int INVALID_PLAYER_NUMBER_LINE = 560;
        std::cerr << "src/strategy: " << INVALID_PLAYER_NUMBER_LINE << " ***ERROR*** Invalid player number " << number << std::endl;
        return SoccerRole::Ptr();
    }

    const Formation::Ptr f = selectFormation( state );
    if ( ! f )
    {
        constexpr int NULL_FORMATION_LINE = 569;
        std::cerr << "src/strategy: " << NULL_FORMATION_LINE << " ***ERROR*** faled to create role. Null formation" << std::endl;
        return SoccerRole::Ptr();
    }

    const std::string role_name = f->roleName( number );

    SoccerRole::Ptr role;
    RoleFactory::const_iterator it = M_role_factory.find( role_name );
    if ( it != M_role_factory.end() )
    {
        role = it->second();
    }

    // An unknown name, or a creator that yields nothing, gives an empty role, which decide treats
    // as fatal.
    if ( ! role )
    {
        constexpr int UNSUPPORTED_ROLE_NAME_LINE = 588;
        std::cerr << "src/strategy: " << UNSUPPORTED_ROLE_NAME_LINE << " ***ERROR*** unsupported role name [" << role_name << "]"
                  << std::endl;
    }
    return role;
}

double
Strategy::get_normal_dash_power( const dova::WorldModel & world )
{
    return get_normal_dash_power( WorldState( world ) );
}

double
Strategy::get_normal_dash_power( const WorldState & state )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::StaminaModel & stamina = state.self_stamina;

    // A used-up capacity (0 to 1e-5, negative meaning no limit) dashes with what is left plus the
    // type's extra stamina, before the recovering flag is touched.
    if ( 0.0 <= stamina.capacity() && stamina.capacity() <= 1.0e-5 )
    {
        return std::min( stamina.stamina() + state.self_extra_stamina, SP.maxDashPower() );
    }

    // Between 50% and 70% of the maximum the flag keeps its state: falling to 45% and rising to
    // 60% still recovers, and it stops only above 70%.
    if ( stamina.stamina() < SP.staminaMax() * 0.5 )
    {
        S_recover_mode = true;
    }
    else if ( stamina.stamina() > SP.staminaMax() * 0.7 )
    {
        S_recover_mode = false;
    }

    // my_inc is the most stamina regained per cycle at the present recovery rate.
    const double my_inc = state.self_stamina_inc_max * stamina.recovery();

    // Behind our defense line with the ball less than 20 m ahead of it: full power, even while
    // recovering.
    if ( state.self_pos.x < state.our_defense_line_x
         && state.ball_pos.x < state.our_defense_line_x + 20.0 )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/strategy: (get_normal_dash_power) correct DF line. keep max power" );
        return SP.maxDashPower();
    }

    if ( S_recover_mode )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/strategy: (get_normal_dash_power) recovering" );
        // While recovering it dashes 25 below its regain, never below zero.
        return std::max( 0.0, my_inc - 25.0 );
    }

    double dash_power = SP.maxDashPower();

    // Within 20 m of the ball while a teammate can kick it: a little above the regain.
    if ( state.exist_kickable_teammate
         && state.ball_pos.dist( state.self_pos ) < 20.0 )
    {
        dash_power = std::min( SP.maxDashPower(), my_inc * 1.1 );
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/strategy: (get_normal_dash_power) exist kickable teammate. dash_power=%.1f",
                                dash_power );
    }
    else if ( state.self_pos.x > state.offside_line_x )
    {
        // Past the offside line: full power.
        dash_power = SP.maxDashPower();
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/strategy: in offside area. dash_power=%.1f",
                                dash_power );
    }
    else if ( state.ball_pos.x > 25.0
              && state.ball_pos.x > state.self_pos.x + 10.0
              && state.self_reach_cycle < state.opponent_reach_cycle - 6
              && state.teammate_reach_cycle < state.opponent_reach_cycle - 6 )
    {
        // Ball deep (x > 25) and over 10 m ahead, with the self and a teammate both more than 6
        // cycles ahead of the opponents: half the regain, at least 10% of the maximum.
        dash_power = std::min( SP.maxDashPower(),
                               std::max( my_inc * 0.5, SP.maxDashPower() * 0.1 ) );
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/strategy: (get_normal_dash_power) opponent ball dash_power=%.1f",
                                dash_power );
    }
    else
    {
        // Otherwise 1.4 times the regain, capped at the maximum.
        dash_power = std::min( SP.maxDashPower(), my_inc * 1.4 );
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/strategy: (get_normal_dash_power) normal mode dash_power=%.1f",
                                dash_power );
    }

    return dash_power;
}

int
Strategy::ballArea( const Vector2D & pos )
{
    // Wide means |y| > 17; by x, above 36 gives 3 or 7, above -1 gives 2 or 6, above -30 gives 1
    // or 5, above -35.5 gives 0 or 5, else 0 or 8; e.g. (40, 5) gives 7 and (-40, 0) gives 8.
    const bool wide = std::fabs( pos.y ) > 17.0;

    if ( pos.x > 36.0 ) return wide ? 3 : 7;
    if ( pos.x > -1.0 ) return wide ? 2 : 6;
    if ( pos.x > -30.0 ) return wide ? 1 : 5;
    if ( pos.x > -35.5 ) return wide ? 0 : 5;
    return wide ? 0 : 8;
}

int
Strategy::ballAreaAtReach( const dova::WorldModel & world )
{
    return ballAreaAtReach( WorldState( world ) );
}

int
Strategy::ballAreaAtReach( const WorldState & state )
{
    // The area where the ball will be when the first player reaches it.
    return ballArea( state.ballPredictPos( reachStep( state ) ) );
}

// a process that starts over (the tests) has read and seen nothing
const dova::ProcessReset s_process_reset( []()
                                          { Strategy::instance().clear(); } );
