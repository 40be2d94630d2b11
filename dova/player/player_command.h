// PlayerCommand: the commands of the player-to-server protocol, one class per command
#ifndef DOVA_PLAYER_PLAYER_COMMAND_H
#define DOVA_PLAYER_PLAYER_COMMAND_H

#include <dova/player/view_mode.h>

#include <iosfwd>
#include <string>

namespace dova {

/*!
  \brief one command of the player-to-server protocol; writes its exact text.

  Texts carry no separators; a cycle's commands are joined as they are.
  Real numbers are written in the stream's current format.
*/
class PlayerCommand {
public:
    // Values run from 0 to 20 in declaration order, as the marks on every fifth entry show;
    // ILLEGAL comes last and stands for no command. Inserting an entry shifts the value of each
    // one after it.
    enum Type {
        INIT,  // 0
        RECONNECT,
        BYE,
        MOVE,
        DASH,
        TURN,  // 5
        KICK,
        CATCH,
        TACKLE,
        TURN_NECK,
        CHANGE_VIEW,  // 10
        SAY,
        POINTTO,
        ATTENTIONTO,
        CLANG,
        EAR,  // 15
        SENSE_BODY,
        SCORE,
        COMPRESSION,
        DONE,
        ILLEGAL,  // 20: no command
    };

protected:
    // Protected, so only subclasses are built; the class is abstract in any case.
    PlayerCommand() = default;

public:
    virtual ~PlayerCommand() = default;

    // Every subclass here supplies all three. name returns the command word that print writes
    // after the opening parenthesis, e.g. "turn_neck" for "(turn_neck 30)".
    virtual Type type() const = 0;
    virtual std::ostream & print( std::ostream & to ) const = 0;
    virtual std::string name() const = 0;
};

//! the commands of which the server executes at most one per cycle
class PlayerBodyCommand
    : public PlayerCommand {
protected:
    PlayerBodyCommand() = default;
};

// The other commands, such as neck turns, view changes and messages, kept apart from the body
// commands by their base type.
class PlayerSupportCommand
    : public PlayerCommand {
protected:
    PlayerSupportCommand() = default;
};

//////////////////////////////////////////////////////////////////////

class PlayerInitCommand
    : public PlayerCommand {
private:
    // Written as given; configure allows only letters, digits, '-' and '_'.
    std::string M_team_name;
    // At 4.0 and above the version and goalie mark are added; below 4 only the team name is
    // written.
    double M_version;
    bool M_goalie;

public:
    PlayerInitCommand( const std::string & team_name,
                       const double version,
                       const bool goalie )
        : M_team_name( team_name ),
          M_version( version ),
          M_goalie( goalie )
    {}
    Type type() const override { return INIT; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "init"; }
};

// Sent instead of init when the configured reconnect number is 1 to 11; M_unum is that number.
class PlayerReconnectCommand
    : public PlayerCommand {
private:
    std::string M_team_name;
    int M_unum;

public:
    PlayerReconnectCommand( const std::string & team_name,
                            const int unum )
        : M_team_name( team_name ),
          M_unum( unum )
    {}
    Type type() const override { return RECONNECT; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "reconnect"; }
};

// Has no fields; its text is fixed.
class PlayerByeCommand
    : public PlayerCommand {
public:
    PlayerByeCommand() = default;
    Type type() const override { return BYE; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "bye"; }
};

//////////////////////////////////////////////////////////////////////
// body commands

class PlayerMoveCommand
    : public PlayerBodyCommand {
private:
    // Target position, written as given with no conversion.
    double M_x;
    double M_y;

public:
    PlayerMoveCommand( const double x,
                       const double y )
        : M_x( x ),
          M_y( y )
    {}
    Type type() const override { return MOVE; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "move"; }
};

class PlayerDashCommand
    : public PlayerBodyCommand {
private:
    // Written as the first argument in every case.
    double M_power;
    double M_dir;  // relative to the body, degrees
public:
    // A zero direction drops the second argument from the text.
    PlayerDashCommand( const double power,
                       const double dir )
        : M_power( power ),
          M_dir( dir )
    {}
    Type type() const override { return DASH; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "dash"; }
};

class PlayerTurnCommand
    : public PlayerBodyCommand {
private:
    double M_moment;

public:
    // explicit, so a bare number cannot turn into a command by implicit conversion.
    explicit PlayerTurnCommand( const double moment )
        : M_moment( moment )
    {}
    Type type() const override { return TURN; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "turn"; }
};

class PlayerKickCommand
    : public PlayerBodyCommand {
private:
    double M_power;
    double M_dir;  // relative to the body
public:
    PlayerKickCommand( const double power,
                       const double dir )
        : M_power( power ),
          M_dir( dir )
    {}
    Type type() const override { return KICK; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "kick"; }
};

class PlayerCatchCommand
    : public PlayerBodyCommand {
private:
    double M_dir;  // relative to the body
public:
    explicit PlayerCatchCommand( const double dir )
        : M_dir( dir )
    {}
    Type type() const override { return CATCH; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "catch"; }
};

class PlayerTackleCommand
    : public PlayerBodyCommand {
private:
    // Written as the single numeric argument, whichever meaning it has.
    double M_power_or_dir;
    // Adds " on" to the text when set.
    bool M_foul;

public:
    PlayerTackleCommand( const double power_or_dir,
                         const bool foul )
        : M_power_or_dir( power_or_dir ),
          M_foul( foul )
    {}
    Type type() const override { return TACKLE; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "tackle"; }
};

//////////////////////////////////////////////////////////////////////
// support commands

class PlayerTurnNeckCommand
    : public PlayerSupportCommand {
private:
    double M_moment;

public:
    explicit PlayerTurnNeckCommand( const double moment )
        : M_moment( moment )
    {}
    Type type() const override { return TURN_NECK; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "turn_neck"; }
};

class PlayerChangeViewCommand
    : public PlayerSupportCommand {
private:
    ViewWidth M_width;
    // Left out of the text while SeeState reports synchronised see mode.
    ViewQuality M_quality;

public:
    // the text is the same in every protocol version the player speaks
    PlayerChangeViewCommand( const ViewWidth & width,
                             const ViewQuality & quality,
                             const double /*version*/ = 0.0 )
        : M_width( width ),
          M_quality( quality )
    {}
    Type type() const override { return CHANGE_VIEW; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "change_view"; }

    // Let callers read back the width and quality this command asks for.
    const ViewWidth & width() const { return M_width; }
    const ViewQuality & quality() const { return M_quality; }
};

class PlayerSayCommand
    : public PlayerSupportCommand {
private:
    // Written verbatim with no escaping, quoted only when M_version is 8 or more; an empty one
    // prints nothing at all.
    std::string M_msg;
    double M_version;

public:
    PlayerSayCommand( const std::string & msg,
                      const double version )
        : M_msg( msg ),
          M_version( version )
    {}
    Type type() const override { return SAY; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "say"; }
};

class PlayerPointtoCommand
    : public PlayerSupportCommand {
private:
    // When false, the text is "(pointto off)" and the distance and direction are not written.
    bool M_on;
    double M_dist;
    double M_dir;

public:
    PlayerPointtoCommand( const bool on,
                          const double dist,
                          const double dir )
        : M_on( on ),
          M_dist( dist ),
          M_dir( dir )
    {}
    Type type() const override { return POINTTO; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "pointto"; }
};

class PlayerAttentiontoCommand
    : public PlayerSupportCommand {
public:
    // NONE writes "(attentionto off)" and ignores M_unum; OUR and OPP write "our" and "opp".
    enum SideType {
        OUR = 0,
        OPP = 1,
        NONE = 2,
    };

private:
    SideType M_side;
    int M_unum;

public:
    PlayerAttentiontoCommand( const SideType side,
                              const int unum )
        : M_side( side ),
          M_unum( unum )
    {}
    Type type() const override { return ATTENTIONTO; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "attentionto"; }
};

class PlayerCLangCommand
    : public PlayerSupportCommand {
private:
    // Written min then max; checkRanges requires both to be in 0..99, with min no greater than
    // max.
    int M_min;
    int M_max;

public:
    PlayerCLangCommand( const int min,
                        const int max )
        : M_min( min ),
          M_max( max )
    {}
    Type type() const override { return CLANG; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "clang"; }
};

class PlayerEarCommand
    : public PlayerSupportCommand {
public:
    // ON writes "on" and OFF writes "off".
    enum OnOff {
        ON = 0,
        OFF = 1,
    };
    enum SideType {
        OUR = 0,
        OPP = 1,
    };
    // COMPLETE and PARTIAL add their word to the text; ALL adds none.
    enum Mode {
        COMPLETE = 0,
        PARTIAL = 1,
        ALL = 2,
    };

private:
    OnOff M_onoff;
    SideType M_side;
    Mode M_mode;

public:
    // sendSettingCommands builds (OFF, OPP, ALL) and (OFF, OUR, ALL) to stop hearing opponents and
    // teammates.
    PlayerEarCommand( const OnOff onoff,
                      const SideType side,
                      const Mode mode )
        : M_onoff( onoff ),
          M_side( side ),
          M_mode( mode )
    {}
    Type type() const override { return EAR; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "ear"; }
};

// Sense body, score and done take no arguments; their texts are fixed.
class PlayerSenseBodyCommand
    : public PlayerSupportCommand {
public:
    PlayerSenseBodyCommand() = default;
    Type type() const override { return SENSE_BODY; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "sense_body"; }
};

class PlayerScoreCommand
    : public PlayerSupportCommand {
public:
    PlayerScoreCommand() = default;
    Type type() const override { return SCORE; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "score"; }
};

class PlayerCompressionCommand
    : public PlayerSupportCommand {
private:
    // Sent by the agent only for levels 1 to 9; other values produce no command.
    int M_level;

public:
    explicit PlayerCompressionCommand( const int level )
        : M_level( level )
    {}
    Type type() const override { return COMPRESSION; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "compression"; }
};

class PlayerDoneCommand
    : public PlayerSupportCommand {
public:
    PlayerDoneCommand() = default;
    Type type() const override { return DONE; }
    std::ostream & print( std::ostream & to ) const override;
    std::string name() const override { return "done"; }
};

}  // namespace dova

#endif
