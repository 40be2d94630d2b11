// FreeformParser: reads the coach's freeform messages into the world model
#ifndef DOVA_PLAYER_FREEFORM_PARSER_H
#define DOVA_PLAYER_FREEFORM_PARSER_H

namespace dova {

class WorldModel;

/*!
  \brief interprets the coach's freeform messages: the opponents' player
  types and the marking assignments, written into the world model.
 */
class FreeformParser {
private:
    WorldModel & M_world;

public:
    explicit FreeformParser( WorldModel & world );

    virtual ~FreeformParser() = default;

    //! one freeform text (NUL-terminated, without its wrapper); the count
    //! of characters used of a player-types message, 0 for any other text
    virtual int parse( const char * msg );

    //! 6 when the table text was handed on, else 0
    int parseMark( const char * msg );

protected:
    WorldModel & world() { return M_world; }
};

}  // namespace dova

#endif
