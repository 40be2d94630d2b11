// The texts a monitor sends to the server, one class per command.
#ifndef DOVA_MONITOR_MONITOR_COMMAND_H
#define DOVA_MONITOR_MONITOR_COMMAND_H

#include <dova/player/body_sensor.h>

#include <iosfwd>
#include <string>

namespace dova {

/*!
  \brief one command of the monitor-to-server protocol; writes its exact text.

  Positions and directions travel as integers, sixteen times the value. Sides
  are 1 (left), -1 (right) and 0 (none).
*/
class MonitorCommand {
public:
    enum Type {
        INIT,  // 0
        BYE,
        START,
        FOUL,
        PLAYER,
        DISCARD,  // 5
        CARD,
        COMPRESSION,
    };

protected:
    MonitorCommand() = default;

public:
    virtual ~MonitorCommand() = default;

    virtual Type type() const = 0;
    //! the protocol text without a line end
    virtual std::ostream & toStr( std::ostream & to ) const = 0;
    virtual std::string name() const = 0;
};

class MonitorInitCommand : public MonitorCommand {
private:
    int M_version;  //!< 0: none

public:
    explicit MonitorInitCommand( const int version = 0 ) : M_version( version ) {}
    Type type() const override { return INIT; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "init"; }
};

class MonitorByeCommand : public MonitorCommand {
public:
    Type type() const override { return BYE; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "dispbye"; }
};

class MonitorKickOffCommand : public MonitorCommand {
public:
    Type type() const override { return START; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "dispstart"; }
};

class MonitorDropBallCommand : public MonitorCommand {
private:
    double M_x;
    double M_y;

public:
    MonitorDropBallCommand( const double x, const double y ) : M_x( x ), M_y( y ) {}
    Type type() const override { return FOUL; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "dispfoul"; }
};

class MonitorFreeKickCommand : public MonitorCommand {
private:
    double M_x;
    double M_y;
    int M_side;

public:
    MonitorFreeKickCommand( const double x, const double y, const int side ) : M_x( x ), M_y( y ), M_side( side ) {}
    Type type() const override { return FOUL; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "dispfoul"; }
};

//! a bad side or number is reported at construction and writes nothing
class MonitorMovePlayerCommand : public MonitorCommand {
private:
    int M_side;
    int M_unum;
    double M_x;
    double M_y;
    double M_angle;

public:
    MonitorMovePlayerCommand( const int side, const int unum, const double x, const double y, const double angle );
    Type type() const override { return PLAYER; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "dispplayer"; }
};

//! a bad side or number is reported at construction and writes nothing
class MonitorDiscardPlayerCommand : public MonitorCommand {
private:
    int M_side;
    int M_unum;

public:
    MonitorDiscardPlayerCommand( const int side, const int unum );
    Type type() const override { return DISCARD; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "dispdiscard"; }
};

//! a bad side or number is reported at construction; no card writes nothing
class MonitorCardCommand : public MonitorCommand {
private:
    int M_side;
    int M_unum;
    Card M_card;

public:
    MonitorCardCommand( const int side, const int unum, const Card card );
    Type type() const override { return CARD; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "dispcard"; }
};

class MonitorCompressionCommand : public MonitorCommand {
private:
    int M_level;

public:
    explicit MonitorCompressionCommand( const int level ) : M_level( level ) {}
    Type type() const override { return COMPRESSION; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "compression"; }
};

}  // namespace dova

#endif
