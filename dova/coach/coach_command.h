// The texts the online coach sends to the server, one class per command.
#ifndef DOVA_COACH_COACH_COMMAND_H
#define DOVA_COACH_COACH_COMMAND_H

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace dova {

/*!
  \brief one command of the coach-to-server protocol; writes its exact text.

  A command whose values fail its check writes nothing; the agent then sends
  nothing.
*/
class CoachCommand {
public:
    enum Type {
        INIT,  // 0
        BYE,
        CHECK_BALL,
        LOOK,
        TEAM_NAMES,
        EYE,  // 5
        CHANGE_PLAYER_TYPE,
        CHANGE_PLAYER_TYPES,
        SAY,
        TEAM_GRAPHIC,
        COMPRESSION,  // 10
        DONE,
    };

protected:
    CoachCommand() = default;

public:
    virtual ~CoachCommand() = default;

    virtual Type type() const = 0;
    //! the protocol text without a line end
    virtual std::ostream & toStr( std::ostream & to ) const = 0;
    virtual std::string name() const = 0;
};

class CoachInitCommand : public CoachCommand {
private:
    std::string M_team_name;
    double M_version;
    std::string M_coach_name;  //!< may be empty

public:
    CoachInitCommand( const std::string & team_name, const double version, const std::string & coach_name = "" )
        : M_team_name( team_name ), M_version( version ), M_coach_name( coach_name )
    {
    }
    Type type() const override { return INIT; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "init"; }
};

class CoachByeCommand : public CoachCommand {
public:
    Type type() const override { return BYE; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "bye"; }
};

class CoachCheckBallCommand : public CoachCommand {
public:
    Type type() const override { return CHECK_BALL; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "check_ball"; }
};

class CoachLookCommand : public CoachCommand {
public:
    Type type() const override { return LOOK; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "look"; }
};

class CoachTeamNamesCommand : public CoachCommand {
public:
    Type type() const override { return TEAM_NAMES; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "team_names"; }
};

class CoachEyeCommand : public CoachCommand {
private:
    bool M_on;

public:
    explicit CoachEyeCommand( const bool on ) : M_on( on ) {}
    Type type() const override { return EYE; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "eye"; }
};

//! the uniform number is checked by the agent; the type id when written
class CoachChangePlayerTypeCommand : public CoachCommand {
private:
    int M_unum;
    int M_type;

public:
    CoachChangePlayerTypeCommand( const int unum, const int type ) : M_unum( unum ), M_type( type ) {}
    Type type() const override { return CHANGE_PLAYER_TYPE; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "change_player_type"; }
};

class CoachChangePlayerTypesCommand : public CoachCommand {
public:
    using Pair = std::pair<int, int>;  //!< uniform number, type id

private:
    std::vector<Pair> M_types;  //!< in insertion order

public:
    CoachChangePlayerTypesCommand( const int unum, const int type );
    explicit CoachChangePlayerTypesCommand( const std::vector<Pair> & types );

    /*!
      \brief adds one pair; a bad number or type id is reported and left
      out, a number already held gets the new type in place.
    */
    void add( const int unum, const int type );

    const std::vector<Pair> & types() const { return M_types; }

    Type type() const override { return CHANGE_PLAYER_TYPES; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "change_player_types"; }
};

//! the old say form; the message goes out as given, without quotes
class CoachSayCommand : public CoachCommand {
private:
    std::string M_message;  //!< a copy: the caller's text may not outlive the command

public:
    explicit CoachSayCommand( const std::string & message ) : M_message( message ) {}
    Type type() const override { return SAY; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "say"; }
};

//! one 8 x 8 tile of the team graphic
class CoachTeamGraphicCommand : public CoachCommand {
public:
    static constexpr std::size_t MAX_LINES = 8;
    static constexpr std::size_t MAX_LINE_LENGTH = 8;

private:
    unsigned int M_x;
    unsigned int M_y;
    std::vector<std::string> M_lines;

public:
    //! keeps at most eight lines of at most eight characters, reporting the cuts
    CoachTeamGraphicCommand( const unsigned int x, const unsigned int y, const std::vector<std::string> & lines );

    const std::vector<std::string> & lines() const { return M_lines; }

    Type type() const override { return TEAM_GRAPHIC; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "team_graphic"; }
};

class CoachCompressionCommand : public CoachCommand {
private:
    int M_level;

public:
    explicit CoachCompressionCommand( const int level ) : M_level( level ) {}
    Type type() const override { return COMPRESSION; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "compression"; }
};

class CoachDoneCommand : public CoachCommand {
public:
    Type type() const override { return DONE; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "done"; }
};

}  // namespace dova

#endif
