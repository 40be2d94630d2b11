// ParamParser: the base of the parsers that fill an option group

/*!
  \file param_parser.h
  \brief abstract parser that fills an option group.
*/

#ifndef DOVA_PARAM_PARAM_PARSER_H
#define DOVA_PARAM_PARAM_PARSER_H

namespace dova {

class ParamMap;

/*!
  \class ParamParser
  \brief reads option values from one source into an option group.
*/
class ParamParser {
public:
    virtual ~ParamParser() = default;

    /*!
      \brief store the values that the group knows into its variables.
      \return false when the source could not be used as a whole.
    */
    virtual bool parse( ParamMap & param_map ) = 0;
};

}  // namespace dova

#endif
