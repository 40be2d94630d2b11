// ParserV1: reads binary game logs of version 1
#ifndef DOVA_RCG_PARSER_V1_H
#define DOVA_RCG_PARSER_V1_H

#include <dova/rcg/parser.h>

namespace dova {
namespace rcg {

//! reads binary game logs of version 1
class ParserV1
    : public Parser {
public:
    static Parser::Ptr create();

    int version() const override { return 1; }
    bool parse( std::istream & is, Handler & handler ) override;
};

}  // namespace rcg
}  // namespace dova

#endif
