// ParserV4: reads text game logs of version 4
#ifndef DOVA_RCG_PARSER_V4_H
#define DOVA_RCG_PARSER_V4_H

#include <dova/rcg/parser.h>

#include <string>

namespace dova {
namespace rcg {

/*!
  \brief reads text game logs of version 4: a header line, then one
  parenthesised line per record.

  Faulty lines are reported on the standard error stream with their line
  number and skipped; only a line without a keyword ends the parse.
*/
class ParserV4
    : public Parser {
public:
    static Parser::Ptr create();

    int version() const override { return 4; }
    bool parse( std::istream & is, Handler & handler ) override;

    virtual bool parseShowLine( const int n, const std::string & line, Handler & handler );

    //! one line; false only when the line has no keyword
    bool parseLine( const int n, const std::string & line, Handler & handler );

    bool parseMsgLine( const int n, const std::string & line, Handler & handler );
    bool parsePlayModeLine( const int n, const std::string & line, Handler & handler );
    bool parseTeamLine( const int n, const std::string & line, Handler & handler );
    bool parseServerParamLine( const int n, const std::string & line, Handler & handler );
    bool parsePlayerParamLine( const int n, const std::string & line, Handler & handler );
    bool parsePlayerTypeLine( const int n, const std::string & line, Handler & handler );

protected:
    bool parseLog( std::istream & is, Handler & handler, const char * header, const int version );

    //! the show line with stamina groups of that many values
    bool parseShowLineWith( const int n, const std::string & line, Handler & handler, const int stamina_values );
};

/*!
  \brief a message text as a text log line carries it: backslash, newline
  and carriage return escaped, so that a line holds the whole text.
*/
std::string escapeMessageText( const std::string & text );
//! the inverse of escapeMessageText; other backslashes stay as they are
std::string unescapeMessageText( const std::string & text );

}  // namespace rcg
}  // namespace dova

#endif
