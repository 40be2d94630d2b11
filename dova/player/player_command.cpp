// PlayerCommand: the commands of the player-to-server protocol, one class per command
#include <dova/player/player_command.h>

#include <dova/player/see_state.h>

#include <ostream>

namespace dova {

// With version 14, which the default stream format writes as "14", a field player's text is "(init
// DUNKAR_base (version 14))" and a goalie's is "(init DUNKAR_base (version 14) (goalie))".
std::ostream &
PlayerInitCommand::print( std::ostream & to ) const
{
    // protocols below 4 (or no number at all) know no version or goalie mark
    if ( M_version >= 4.0 )
    {
        to << "(init " << M_team_name << " (version " << M_version;
        if ( M_goalie )
        {
            to << ") (goalie))";
        }
        else
        {
            to << "))";
        }
    }
    else
    {
        to << "(init " << M_team_name << ")";
    }
    return to;
}

std::ostream &
PlayerReconnectCommand::print( std::ostream & to ) const
{
    return to << "(reconnect " << M_team_name << " " << M_unum << ")";
}

std::ostream &
PlayerByeCommand::print( std::ostream & to ) const
{
    return to << "(bye)";
}

std::ostream &
PlayerMoveCommand::print( std::ostream & to ) const
{
    return to << "(move " << M_x << " " << M_y << ")";
}

// Power 100 with direction 0 gives "(dash 100)"; direction 90 gives "(dash 100 90)".
std::ostream &
PlayerDashCommand::print( std::ostream & to ) const
{
    to << "(dash " << M_power;
    // a straight dash keeps the old one-argument form
    if ( M_dir != 0.0 )
    {
        to << " " << M_dir;
    }
    return to << ")";
}

std::ostream &
PlayerTurnCommand::print( std::ostream & to ) const
{
    return to << "(turn " << M_moment << ")";
}

std::ostream &
PlayerKickCommand::print( std::ostream & to ) const
{
    return to << "(kick " << M_power << " " << M_dir << ")";
}

std::ostream &
PlayerCatchCommand::print( std::ostream & to ) const
{
    return to << "(catch " << M_dir << ")";
}

// One numeric argument, then " on" when the foul flag is set: "(tackle 30 on)".
std::ostream &
PlayerTackleCommand::print( std::ostream & to ) const
{
    to << "(tackle " << M_power_or_dir;
    if ( M_foul )
    {
        to << " on";
    }
    return to << ")";
}

std::ostream &
PlayerTurnNeckCommand::print( std::ostream & to ) const
{
    return to << "(turn_neck " << M_moment << ")";
}

std::ostream &
PlayerChangeViewCommand::print( std::ostream & to ) const
{
    to << "(change_view " << M_width.toString();
    // with synchronised sees the server takes the width only
    if ( ! SeeState::synchSeeMode() )
    {
        to << " " << M_quality.toString();
    }
    return to << ")";
}

// An empty message writes nothing, so it adds nothing when a cycle's commands are joined. From
// version 8 the message is quoted; below that it is written bare.
std::ostream &
PlayerSayCommand::print( std::ostream & to ) const
{
    if ( M_msg.empty() )
    {
        return to;
    }

    if ( M_version >= 8.0 )
    {
        to << "(say \"" << M_msg << "\")";
    }
    else
    {
        to << "(say " << M_msg << ")";
    }
    return to;
}

std::ostream &
PlayerPointtoCommand::print( std::ostream & to ) const
{
    if ( M_on )
    {
        to << "(pointto " << M_dist << " " << M_dir << ")";
    }
    else
    {
        to << "(pointto off)";
    }
    return to;
}

// NONE turns attention off and ignores the number; otherwise opponent 5, for example, gives
// "(attentionto opp 5)".
std::ostream &
PlayerAttentiontoCommand::print( std::ostream & to ) const
{
    if ( M_side == NONE )
    {
        return to << "(attentionto off)";
    }

    to << "(attentionto " << ( M_side == OUR ? "our " : "opp " ) << M_unum << ")";
    return to;
}

std::ostream &
PlayerCLangCommand::print( std::ostream & to ) const
{
    // Min 7 and max 8 give "(clang (ver 7 8))".
    return to << "(clang (ver " << M_min << " " << M_max << "))";
}

// Any side other than OUR is written as "opp". Mode ALL adds no word, so OFF, OPP, ALL gives "(ear
// (off opp))", the form sendSettingCommands sends.
std::ostream &
PlayerEarCommand::print( std::ostream & to ) const
{
    to << "(ear (" << ( M_onoff == ON ? "on" : "off" )
       << ( M_side == OUR ? " our" : " opp" );
    if ( M_mode == COMPLETE )
    {
        to << " complete";
    }
    else if ( M_mode == PARTIAL )
    {
        to << " partial";
    }
    return to << "))";
}

std::ostream &
PlayerSenseBodyCommand::print( std::ostream & to ) const
{
    return to << "(sense_body)";
}

std::ostream &
PlayerScoreCommand::print( std::ostream & to ) const
{
    return to << "(score)";
}

std::ostream &
PlayerCompressionCommand::print( std::ostream & to ) const
{
    // Written as given; the agent sends it only for levels 1 to 9.
    return to << "(compression " << M_level << ")";
}

std::ostream &
PlayerDoneCommand::print( std::ostream & to ) const
{
    return to << "(done)";
}

}  // namespace dova
