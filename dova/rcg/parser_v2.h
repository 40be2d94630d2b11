// ParserV2: reads binary game logs of version 2
#ifndef DOVA_RCG_PARSER_V2_H
#define DOVA_RCG_PARSER_V2_H

#include <dova/rcg/parser.h>

namespace dova {
namespace rcg {

//! reads binary game logs of version 2
class ParserV2
    : public Parser {
public:
    static Parser::Ptr create();

    int version() const override { return 2; }
    bool parse( std::istream & is, Handler & handler ) override;

private:
    bool parseRecord( std::istream & is, Handler & handler );
};

//! a message body (board, signed length, text); shared by versions 2 and 3
bool parseMessageRecord( std::istream & is, Handler & handler );

}  // namespace rcg
}  // namespace dova

#endif
