// Parser: the base of the game-log parsers, and the choice of one by version
#ifndef DOVA_RCG_PARSER_H
#define DOVA_RCG_PARSER_H

#include <dova/formation/factory.h>

#include <iosfwd>
#include <memory>

namespace dova {
namespace rcg {

class Handler;

/*!
  \brief the abstract game-log parser; create() picks the parser of a
  log's version from its first four bytes.
*/
class Parser {
public:
    typedef std::shared_ptr< Parser > Ptr;
    typedef Ptr ( *Creator )();
    typedef rcss::Factory< Creator, int > Creators;

    virtual ~Parser() = default;

    //! the log version this parser reads
    virtual int version() const = 0;

    /*!
      \brief reads the whole log from the start of the stream.
      \return true when the log was read to its end and the handler's
      onEndOfLog agreed
    */
    virtual bool parse( std::istream & is, Handler & handler ) = 0;

    //! the registry by version key ("ULG" + the fourth byte; 1 for no header)
    static Creators & creators();

    /*!
      \brief the parser of the stream's version; consumes up to four bytes.
      \return empty for a stream shorter than four bytes or an unknown version
    */
    static Ptr create( std::istream & is );
};

}  // namespace rcg
}  // namespace dova

#endif
