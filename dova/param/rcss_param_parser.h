// RCSSParamParser: the parser of the server's named-value parameter messages

/*!
  \file rcss_param_parser.h
  \brief parser of the server's named-value parameter messages.
*/

#ifndef DOVA_PARAM_RCSS_PARAM_PARSER_H
#define DOVA_PARAM_RCSS_PARAM_PARSER_H

#include <dova/param/param_parser.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace dova {

/*!
  \class RCSSParamParser
  \brief splits "(name (param value)...)" into pairs and stores them.

  A message that cannot be split as a whole yields no pairs at all, so a
  malformed, cut or oversized message changes nothing.
*/
class RCSSParamParser
    : public ParamParser {
public:
    //! the server never sends a datagram longer than this
    static constexpr std::size_t MAX_MESSAGE_LENGTH = 8192;

    //! longest message name kept
    static constexpr std::size_t MAX_NAME_LENGTH = 31;

    using ParamPair = std::pair< std::string, std::string >;

private:
    std::string M_message_name;
    std::vector< ParamPair > M_params;  //!< in message order

public:
    explicit RCSSParamParser( const char * message );

    /*!
      \brief store every pair whose name the group knows.
      \return false when the message had no pairs or could not be split.
    */
    bool parse( ParamMap & param_map ) override;

    const std::string & messageName() const { return M_message_name; }
    const std::vector< ParamPair > & params() const { return M_params; }

private:
    bool split( const char * message );
};

}  // namespace dova

#endif
