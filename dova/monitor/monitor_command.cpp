// The texts a monitor sends to the server, one class per command
#include <dova/monitor/monitor_command.h>

#include <cmath>
#include <iostream>

namespace dova {

namespace {

//! sixteen times the value, halves to even
int
scaled( const double value )
{
    // For example, -3.2 becomes -51.2 and then -51, and 10.5 becomes 168.
    return static_cast<int>( std::rint( value * 16.0 ) );
}

bool
valid_unum( const int unum )
{
    // Valid uniform numbers run from 1 to 11.
    return 1 <= unum && unum <= 11;
}

/*!
  The constructors' check: a bad number or side is reported and leaves -1
  as the number, so the command writes nothing.
*/
int
checked_unum( const int side, const int unum, const char * unum_report, const char * side_report )
{
    // Both checks always run, so a bad number and a bad side are both reported.
    int result = unum;
    if ( ! valid_unum( unum ) )
    {
        std::cerr << unum_report << unum << std::endl;
        result = -1;
    }
    if ( side != 1 && side != -1 )
    {
        std::cerr << side_report << side << std::endl;
        result = -1;
    }
    return result;
}

}  // namespace

std::ostream &
MonitorInitCommand::toStr( std::ostream & to ) const
{
    // A version of 0 leaves the version out; version 4 gives "(dispinit version 4)".
    if ( M_version != 0 )
    {
        return to << "(dispinit version " << M_version << ')';
    }
    return to << "(dispinit)";
}

std::ostream &
MonitorByeCommand::toStr( std::ostream & to ) const
{
    return to << "(dispbye)";
}

std::ostream &
MonitorKickOffCommand::toStr( std::ostream & to ) const
{
    return to << "(dispstart)";
}

std::ostream &
MonitorDropBallCommand::toStr( std::ostream & to ) const
{
    // A drop ball uses the foul text with side 0.
    return to << "(dispfoul " << scaled( M_x ) << ' ' << scaled( M_y ) << ' ' << 0 << ')';
}

std::ostream &
MonitorFreeKickCommand::toStr( std::ostream & to ) const
{
    // The side is written as given; this constructor does not check it.
    return to << "(dispfoul " << scaled( M_x ) << ' ' << scaled( M_y ) << ' ' << M_side << ')';
}

MonitorMovePlayerCommand::MonitorMovePlayerCommand( const int side,
                                                    const int unum,
                                                    const double x,
                                                    const double y,
                                                    const double angle )
    : M_side( side ),
      M_unum( checked_unum( side,
                            unum,
                            "MonitorMovePlayerCommand illegal uniform number ",
                            "MonitorMovePlayerCommand illegal side type " ) ),
      M_x( x ),
      M_y( y ),
      M_angle( angle )
{
}

std::ostream &
MonitorMovePlayerCommand::toStr( std::ostream & to ) const
{
    // A failed check leaves M_unum at -1, which fails valid_unum, so nothing is written. For
    // example, side 1, number 7 at (10.5, -3) facing 90 gives "(dispplayer 1 7 168 -48 1440)".
    if ( M_side == 0 || ! valid_unum( M_unum ) )
    {
        return to;
    }
    return to << "(dispplayer " << M_side << ' ' << M_unum << ' ' << scaled( M_x ) << ' ' << scaled( M_y ) << ' '
              << scaled( M_angle ) << ')';
}

MonitorDiscardPlayerCommand::MonitorDiscardPlayerCommand( const int side, const int unum )
    : M_side( side ),
      M_unum( checked_unum( side,
                            unum,
                            "MonitorDiscardPlayerCommand: illegal uniform number ",
                            "MonitorDiscardPlayerCommand: illegal side type " ) )
{
}

std::ostream &
MonitorDiscardPlayerCommand::toStr( std::ostream & to ) const
{
    // As with the move command, a failed construction check leaves an invalid number, so the
    // stream is returned unchanged.
    if ( M_side == 0 || ! valid_unum( M_unum ) )
    {
        return to;
    }
    return to << "(dispdiscard " << M_side << ' ' << M_unum << ')';
}

MonitorCardCommand::MonitorCardCommand( const int side, const int unum, const Card card )
    : M_side( side ),
      M_unum( checked_unum( side, unum, "MonitorCardCommand: illegal uniform number ", "MonitorCardCommand: illegal side type " ) ),
      M_card( card )
{
}

std::ostream &
MonitorCardCommand::toStr( std::ostream & to ) const
{
    // A card other than YELLOW or RED writes nothing, like a bad side or number.
    if ( M_side == 0 || ! valid_unum( M_unum ) || ( M_card != YELLOW && M_card != RED ) )
    {
        return to;
    }
    return to << "(dispcard " << M_side << ' ' << M_unum << ( M_card == YELLOW ? " yellow" : " red" ) << ')';
}

std::ostream &
MonitorCompressionCommand::toStr( std::ostream & to ) const
{
    // The level is written unchecked.
    return to << "(compression " << M_level << ')';
}

}  // namespace dova
