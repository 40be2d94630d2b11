// CmdLineParser: fills option groups from the command line

/*!
  \file cmd_line_parser.h
  \brief command-line parser.
*/

#ifndef DOVA_PARAM_CMD_LINE_PARSER_H
#define DOVA_PARAM_CMD_LINE_PARSER_H

#include <dova/param/param_parser.h>

#include <cstddef>
#include <iosfwd>
#include <list>
#include <string>
#include <vector>

namespace dova {

/*!
  \class CmdLineParser
  \brief reads option groups from the program's arguments.

  One parser serves a whole run: each parse consumes what its group knows
  and leaves the rest for the groups parsed after it.
*/
class CmdLineParser
    : public ParamParser {
private:
    //! one argument; a value cut from "--name=value" remembers where it came from
    struct Argument {
        std::string text_;
        bool attached_;  //!< the value part of a split "option=value"
    };

    std::list< Argument > M_args;  //!< not consumed yet
    std::vector< std::string > M_positional_args;
    std::vector< std::string > M_parsed_names;
    int M_error_count;

public:
    /*!
      \brief keep the arguments after the program name; "name=value" is cut
      into the option and its value.
    */
    CmdLineParser( const int argc,
                   const char * const * argv );

    //! keep the given arguments as they are
    explicit CmdLineParser( const std::list< std::string > & args );

    /*!
      \brief consume every argument that the group knows.
      \return true when no argument is left afterwards.
    */
    bool parse( ParamMap & param_map ) override;

    //! how many times an option was consumed, by either of its names
    int timesParsed( const std::string & long_name ) const;

    /*!
      \brief how many option values were missing or could not be read, over
      all parses. Unknown options are no errors: other groups may know them.
    */
    int errorCount() const
    {
        return M_error_count;
    }

    //! the arguments no parse consumed, each followed by a blank
    void writeUnparsed( std::ostream & os ) const;

    //! arguments that do not look like options, as of the latest parse
    const std::vector< std::string > & positionalArgs() const
    {
        return M_positional_args;
    }
};

}  // namespace dova

#endif
