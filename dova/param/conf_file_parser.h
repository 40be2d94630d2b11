// ConfFileParser: fills option groups from a configuration file

/*!
  \file conf_file_parser.h
  \brief configuration-file parser.
*/

#ifndef DOVA_PARAM_CONF_FILE_PARSER_H
#define DOVA_PARAM_CONF_FILE_PARSER_H

#include <dova/param/param_parser.h>

#include <cstddef>
#include <string>

namespace dova {

/*!
  \class ConfFileParser
  \brief reads "name value" lines of a text file into an option group.

  Blank lines and lines beginning with "#", ";" or "//" are skipped, and
  the first delimiter character of a line counts as a blank between the
  name and the value. A name the group does not know is ignored with a
  warning; a value of more than one word is an error, unless the words
  after the first begin with "#" (a comment).
*/
class ConfFileParser
    : public ParamParser {
public:
    //! longer lines are reported and skipped
    static constexpr std::size_t MAX_LINE_LENGTH = 4096;
    //! reading stops, reported, after this many bytes
    static constexpr std::size_t MAX_FILE_SIZE = 1024 * 1024;

private:
    std::string M_path;
    std::string M_delimiters;
    std::string M_group_name;  //!< when set, only "group::name value" lines of this group
    int M_error_count;

public:
    ConfFileParser( const std::string & path,
                    const std::string & delimiters = ":=",
                    const std::string & group_name = "" );

    /*!
      \brief read the whole file into the group.
      \return false only when the file cannot be opened.
    */
    bool parse( ParamMap & param_map ) override;

    /*!
      \brief how many lines the latest parse could not use (a bad value,
      more than one value, a line too long), counting a file read only in
      part as one more. Unknown names are not counted.
    */
    int errorCount() const
    {
        return M_error_count;
    }

private:
    bool stripGroupName( std::string & line ) const;
    //! false when the line names an option but its value cannot be read
    bool parseLine( ParamMap & param_map,
                    std::string & line,
                    const long line_number ) const;
};

}  // namespace dova

#endif
