// The texts the trainer sends to the server, one class per command.
#ifndef DOVA_TRAINER_TRAINER_COMMAND_H
#define DOVA_TRAINER_TRAINER_COMMAND_H

#include <dova/geom/vector_2d.h>

#include <iosfwd>
#include <string>

namespace dova {

/*!
  \brief one command of the trainer-to-server protocol; writes its exact text.

  A command whose values fail its check writes nothing; the agent then sends
  nothing.
*/
class TrainerCommand {
public:
    // Each protocol command has one value, but the ball move and the player move both report MOVE.
    // So type() alone cannot tell them apart.
    enum Type {
        INIT,  // 0
        CHECK_BALL,
        LOOK,
        TEAM_NAMES,
        EAR,
        EYE,  // 5
        START,
        CHANGE_MODE,
        MOVE,
        RECOVER,
        CHANGE_PLAYER_TYPE,  // 10
        SAY,
        COMPRESSION,
        DONE,
    };

protected:
    // The constructor is protected, so only a concrete command can be created.
    TrainerCommand() = default;

public:
    virtual ~TrainerCommand() = default;

    virtual Type type() const = 0;
    //! the protocol text without a line end
    virtual std::ostream & toStr( std::ostream & to ) const = 0;
    // Returns the protocol keyword, which matches the first word toStr writes. That is why the
    // kick-off class returns "start" and both move classes return "move".
    virtual std::string name() const = 0;
};

class TrainerInitCommand : public TrainerCommand {
private:
    // Written through default double formatting when init is serialized.
    double M_version;

public:
    explicit TrainerInitCommand( const double version ) : M_version( version ) {}
    Type type() const override { return INIT; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "init"; }
};

class TrainerCheckBallCommand : public TrainerCommand {
public:
    Type type() const override { return CHECK_BALL; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "check_ball"; }
};

class TrainerLookCommand : public TrainerCommand {
public:
    Type type() const override { return LOOK; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "look"; }
};

class TrainerTeamNamesCommand : public TrainerCommand {
public:
    Type type() const override { return TEAM_NAMES; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "team_names"; }
};

class TrainerEarCommand : public TrainerCommand {
private:
    bool M_on;

public:
    explicit TrainerEarCommand( const bool on ) : M_on( on ) {}
    Type type() const override { return EAR; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "ear"; }
};

class TrainerEyeCommand : public TrainerCommand {
private:
    bool M_on;

public:
    explicit TrainerEyeCommand( const bool on ) : M_on( on ) {}
    Type type() const override { return EYE; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "eye"; }
};

class TrainerKickOffCommand : public TrainerCommand {
public:
    Type type() const override { return START; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "start"; }
};

//! the play mode by the server's number, 0 to 54; others write nothing
class TrainerChangeModeCommand : public TrainerCommand {
public:
    // This sizes the name table and bounds modeName. Fewer than 55 fails to compile because the
    // table has too many initializers. More leaves extra entries null, and modeName treats those
    // as illegal.
    static constexpr int MODE_NAME_COUNT = 55;

private:
    // Not checked when the object is built; it is checked only when toStr writes it.
    int M_playmode;

public:
    explicit TrainerChangeModeCommand( const int playmode ) : M_playmode( playmode ) {}

    //! the server's name of a play-mode number; null outside 0 to 54
    static const char * modeName( const int playmode );

    Type type() const override { return CHANGE_MODE; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "change_mode"; }
};

//! a velocity not given is the invalid vector and is not written
class TrainerMoveBallCommand : public TrainerCommand {
private:
    Vector2D M_pos;
    // Holds Vector2D::INVALID when no velocity was given, and is then left out of the text.
    Vector2D M_vel;

public:
    TrainerMoveBallCommand( const double x, const double y );
    explicit TrainerMoveBallCommand( const Vector2D & pos );
    TrainerMoveBallCommand( const double x, const double y, const double vx, const double vy );
    TrainerMoveBallCommand( const Vector2D & pos, const Vector2D & vel );

    Type type() const override { return MOVE; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "move"; }
};

/*!
  \brief moves one player; a direction not given is -360, a velocity not
  given the invalid vector. A velocity is written only after a direction.
*/
class TrainerMovePlayerCommand : public TrainerCommand {
private:
    std::string M_team_name;
    int M_unum;
    Vector2D M_pos;
    // Holds -360 when not given. Any other value, including 0, is written.
    double M_dir;
    Vector2D M_vel;

public:
    // The overloads differ only in taking vectors or separate coordinates and in how many of
    // direction and velocity they receive.
    TrainerMovePlayerCommand( const std::string & team_name,
                              const int unum,
                              const Vector2D & pos,
                              const double dir,
                              const Vector2D & vel );
    TrainerMovePlayerCommand( const std::string & team_name,
                              const int unum,
                              const Vector2D & pos,
                              const double dir,
                              const double vx,
                              const double vy );
    TrainerMovePlayerCommand( const std::string & team_name,
                              const int unum,
                              const double x,
                              const double y,
                              const double dir,
                              const double vx,
                              const double vy );
    TrainerMovePlayerCommand( const std::string & team_name, const int unum, const Vector2D & pos, const double dir );
    TrainerMovePlayerCommand( const std::string & team_name,
                              const int unum,
                              const double x,
                              const double y,
                              const double dir );
    TrainerMovePlayerCommand( const std::string & team_name, const int unum, const Vector2D & pos );
    TrainerMovePlayerCommand( const std::string & team_name, const int unum, const double x, const double y );

    //! the uniform number is 1 to 11; otherwise reported
    bool check() const;

    Type type() const override { return MOVE; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "move"; }
};

class TrainerRecoverCommand : public TrainerCommand {
public:
    Type type() const override { return RECOVER; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "recover"; }
};

//! type -1 is allowed; a type id of player_types or more writes nothing
class TrainerChangePlayerTypeCommand : public TrainerCommand {
private:
    std::string M_team_name;
    int M_unum;
    // Checked against -1 and the player-type count only when written.
    int M_type;

public:
    TrainerChangePlayerTypeCommand( const std::string & team_name, const int unum, const int type )
        : M_team_name( team_name ), M_unum( unum ), M_type( type )
    {
    }
    Type type() const override { return CHANGE_PLAYER_TYPE; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "change_player_type"; }
};

//! the message goes out as given, without quotes
class TrainerSayCommand : public TrainerCommand {
private:
    // Sent without quotes or escaping.
    std::string M_message;

public:
    explicit TrainerSayCommand( const std::string & message ) : M_message( message ) {}
    Type type() const override { return SAY; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "say"; }
};

class TrainerCompressionCommand : public TrainerCommand {
private:
    // Written as given, with no range check.
    int M_level;

public:
    explicit TrainerCompressionCommand( const int level ) : M_level( level ) {}
    Type type() const override { return COMPRESSION; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "compression"; }
};

class TrainerDoneCommand : public TrainerCommand {
public:
    Type type() const override { return DONE; }
    std::ostream & toStr( std::ostream & to ) const override;
    std::string name() const override { return "done"; }
};

}  // namespace dova

#endif
