// The texts the trainer sends to the server, one class per command
#include <dova/trainer/trainer_command.h>

#include <dova/common/player_param.h>

#include <iostream>

namespace dova {

namespace {

// Marks a direction that was not given. toStr compares against it exactly, so a caller who passes
// -360 as a real direction gets neither a direction nor a velocity written.
constexpr double NO_DIR = -360.0;

// A vector counts as given unless either coordinate equals Vector2D::INVALID_VALUE, so marking one
// coordinate is enough to drop the whole velocity.
bool
given( const Vector2D & v )
{
    return v.x != Vector2D::INVALID_VALUE && v.y != Vector2D::INVALID_VALUE;
}

// the server's play-mode names by number
const char * const PLAYMODE_NAMES[TrainerChangeModeCommand::MODE_NAME_COUNT] = {
    "",
    "before_kick_off",
    "time_over",
    "play_on",
    "kick_off_l",
    "kick_off_r",
    "kick_in_l",
    "kick_in_r",
    "free_kick_l",
    "free_kick_r",
    "corner_kick_l",  // 10
    "corner_kick_r",
    "goal_kick_l",
    "goal_kick_r",
    "goal_l",
    "goal_r",
    "drop_ball",
    "offside_l",
    "offside_r",
    "penalty_kick_l",
    "penalty_kick_r",  // 20
    "first_half_over",
    "pause",
    "human_judge",
    "foul_charge_l",
    "foul_charge_r",
    "foul_push_l",
    "foul_push_r",
    "foul_multiple_attack_l",
    "foul_multiple_attack_r",
    "foul_ballout_l",  // 30
    "foul_ballout_r",
    "back_pass_l",
    "back_pass_r",
    "free_kick_fault_l",
    "free_kick_fault_r",
    "catch_fault_l",
    "catch_fault_r",
    "indirect_free_kick_l",
    "indirect_free_kick_r",
    "penalty_setup_l",  // 40
    "penalty_setup_r",
    "penalty_ready_l",
    "penalty_ready_r",
    "penalty_taken_l",
    "penalty_taken_r",
    "penalty_miss_l",
    "penalty_miss_r",
    "penalty_score_l",
    "penalty_score_r",
    "",  // 50
    "",
    "",
    "",
    "",
};

}  // namespace

// The version goes through the stream's default double formatting, so 14.0 is written as "(init
// (version 14))".
std::ostream &
TrainerInitCommand::toStr( std::ostream & to ) const
{
    return to << "(init (version " << M_version << "))";
}

std::ostream &
TrainerCheckBallCommand::toStr( std::ostream & to ) const
{
    return to << "(check_ball)";
}

std::ostream &
TrainerLookCommand::toStr( std::ostream & to ) const
{
    return to << "(look)";
}

std::ostream &
TrainerTeamNamesCommand::toStr( std::ostream & to ) const
{
    return to << "(team_names)";
}

// The flag only picks between two fixed texts, and the eye command below works the same way.
std::ostream &
TrainerEarCommand::toStr( std::ostream & to ) const
{
    return to << ( M_on ? "(ear on)" : "(ear off)" );
}

std::ostream &
TrainerEyeCommand::toStr( std::ostream & to ) const
{
    return to << ( M_on ? "(eye on)" : "(eye off)" );
}

// The protocol word for a kick-off is start, which is why type() reports START and name() returns
// "start".
std::ostream &
TrainerKickOffCommand::toStr( std::ostream & to ) const
{
    return to << "(start)";
}

// Valid numbers run from 0 to MODE_NAME_COUNT - 1, that is 0 to 54. For example, 3 gives
// "play_on", while -1 or 55 give null.
const char *
TrainerChangeModeCommand::modeName( const int playmode )
{
    if ( playmode < 0 || MODE_NAME_COUNT <= playmode )
    {
        return nullptr;
    }
    return PLAYMODE_NAMES[playmode];
}

std::ostream &
TrainerChangeModeCommand::toStr( std::ostream & to ) const
{
    // An unknown number is reported on stderr and nothing is written, so the stream comes back
    // exactly as it went in.
    const char * mode_name = modeName( M_playmode );
    if ( ! mode_name )
    {
        std::cerr << "TrainerChangeModeCommand: illegal play mode " << M_playmode << std::endl;
        return to;
    }
    return to << "(change_mode " << mode_name << ')';
}

// Both constructors that take no velocity store Vector2D::INVALID, so given() is false and only
// the position is written.
TrainerMoveBallCommand::TrainerMoveBallCommand( const double x, const double y )
    : M_pos( x, y ), M_vel( Vector2D::INVALID )
{
}

TrainerMoveBallCommand::TrainerMoveBallCommand( const Vector2D & pos ) : M_pos( pos ), M_vel( Vector2D::INVALID ) {}

TrainerMoveBallCommand::TrainerMoveBallCommand( const double x, const double y, const double vx, const double vy )
    : M_pos( x, y ), M_vel( vx, vy )
{
}

TrainerMoveBallCommand::TrainerMoveBallCommand( const Vector2D & pos, const Vector2D & vel ) : M_pos( pos ), M_vel( vel )
{
}

// With position (10, -5) and no velocity this writes "(move (ball) 10 -5)". With velocity (1, 2)
// it writes "(move (ball) 10 -5 0 1 2)".
std::ostream &
TrainerMoveBallCommand::toStr( std::ostream & to ) const
{
    to << "(move (ball) " << M_pos.x << ' ' << M_pos.y;
    if ( given( M_vel ) )
    {
        // the server reads a direction before the velocity
        to << " 0 " << M_vel.x << ' ' << M_vel.y;
    }
    return to << ')';
}

// This is the only overload that takes a velocity as a vector. Every other form without velocity
// arguments stores the invalid vector.
TrainerMovePlayerCommand::TrainerMovePlayerCommand( const std::string & team_name,
                                                    const int unum,
                                                    const Vector2D & pos,
                                                    const double dir,
                                                    const Vector2D & vel )
    : M_team_name( team_name ), M_unum( unum ), M_pos( pos ), M_dir( dir ), M_vel( vel )
{
}

TrainerMovePlayerCommand::TrainerMovePlayerCommand( const std::string & team_name,
                                                    const int unum,
                                                    const Vector2D & pos,
                                                    const double dir,
                                                    const double vx,
                                                    const double vy )
    : M_team_name( team_name ), M_unum( unum ), M_pos( pos ), M_dir( dir ), M_vel( vx, vy )
{
}

TrainerMovePlayerCommand::TrainerMovePlayerCommand( const std::string & team_name,
                                                    const int unum,
                                                    const double x,
                                                    const double y,
                                                    const double dir,
                                                    const double vx,
                                                    const double vy )
    : M_team_name( team_name ), M_unum( unum ), M_pos( x, y ), M_dir( dir ), M_vel( vx, vy )
{
}

TrainerMovePlayerCommand::TrainerMovePlayerCommand( const std::string & team_name,
                                                    const int unum,
                                                    const Vector2D & pos,
                                                    const double dir )
    : M_team_name( team_name ), M_unum( unum ), M_pos( pos ), M_dir( dir ), M_vel( Vector2D::INVALID )
{
}

TrainerMovePlayerCommand::TrainerMovePlayerCommand( const std::string & team_name,
                                                    const int unum,
                                                    const double x,
                                                    const double y,
                                                    const double dir )
    : M_team_name( team_name ), M_unum( unum ), M_pos( x, y ), M_dir( dir ), M_vel( Vector2D::INVALID )
{
}

// The two overloads without a direction store NO_DIR. That also suppresses any velocity, because
// the velocity is written only inside the direction branch.
TrainerMovePlayerCommand::TrainerMovePlayerCommand( const std::string & team_name,
                                                    const int unum,
                                                    const Vector2D & pos )
    : M_team_name( team_name ), M_unum( unum ), M_pos( pos ), M_dir( NO_DIR ), M_vel( Vector2D::INVALID )
{
}

TrainerMovePlayerCommand::TrainerMovePlayerCommand( const std::string & team_name,
                                                    const int unum,
                                                    const double x,
                                                    const double y )
    : M_team_name( team_name ), M_unum( unum ), M_pos( x, y ), M_dir( NO_DIR ), M_vel( Vector2D::INVALID )
{
}

// Only the uniform number is checked, inclusive 1 to 11, so 0 and 12 fail. The team name, position
// and direction are not checked.
bool
TrainerMovePlayerCommand::check() const
{
    if ( M_unum < 1 || 11 < M_unum )
    {
        std::cerr << "TranierMovePlayerCommand: illegal uniform number" << std::endl;
        return false;
    }
    return true;
}

std::ostream &
TrainerMovePlayerCommand::toStr( std::ostream & to ) const
{
    // A failed check leaves the stream untouched, so the text comes out empty.
    if ( ! check() )
    {
        return to;
    }
    // Take team Alpha, number 7, position (1.5, -3), direction 90 and velocity (0.2, 0). This
    // writes "(move (player Alpha 7) 1.5 -3 90 0.2 0)". Without a direction it writes "(move
    // (player Alpha 7) 1.5 -3)".
    to << "(move (player " << M_team_name << ' ' << M_unum << ") " << M_pos.x << ' ' << M_pos.y;
    // A velocity given together with NO_DIR is dropped, because the server reads the velocity only
    // after a direction.
    if ( M_dir != NO_DIR )
    {
        to << ' ' << M_dir;
        if ( given( M_vel ) )
        {
            to << ' ' << M_vel.x << ' ' << M_vel.y;
        }
    }
    return to << ')';
}

std::ostream &
TrainerRecoverCommand::toStr( std::ostream & to ) const
{
    return to << "(recover)";
}

std::ostream &
TrainerChangePlayerTypeCommand::toStr( std::ostream & to ) const
{
    // The upper limit is read from the PlayerParam singleton at write time. With 18 types, 17
    // passes and 18 fails; -1 always passes this check. The uniform number goes out unchecked.
    if ( M_type < -1 || PlayerParam::instance().playerTypes() <= M_type )
    {
        std::cerr << "TranierChangePlayerTypeCommand: illegal type Id" << M_type << std::endl;
        return to;
    }
    return to << "(change_player_type " << M_team_name << ' ' << M_unum << ' ' << M_type << ')';
}

std::ostream &
TrainerSayCommand::toStr( std::ostream & to ) const
{
    // The message is written verbatim, so spaces or parentheses inside it are not escaped.
    return to << "(say " << M_message << ')';
}

std::ostream &
TrainerCompressionCommand::toStr( std::ostream & to ) const
{
    // The level is written as given, with no range check in this class.
    return to << "(compression " << M_level << ')';
}

std::ostream &
TrainerDoneCommand::toStr( std::ostream & to ) const
{
    return to << "(done)";
}

}  // namespace dova
