// ParserV3: reads binary game logs of version 3
#ifndef DOVA_RCG_PARSER_V3_H
#define DOVA_RCG_PARSER_V3_H

#include <dova/rcg/parser.h>

namespace dova {
namespace rcg {

//! reads binary game logs of version 3
class ParserV3
    : public Parser {
public:
    static Parser::Ptr create();

    int version() const override { return 3; }
    bool parse( std::istream & is, Handler & handler ) override;

private:
    bool parseRecord( std::istream & is, Handler & handler );
    bool parseShowRecord( std::istream & is, Handler & handler );
    bool parsePlayModeRecord( std::istream & is, Handler & handler );
    bool parseTeamRecord( std::istream & is, Handler & handler );
    bool parsePlayerTypeRecord( std::istream & is, Handler & handler );
    bool parseServerParamRecord( std::istream & is, Handler & handler );
    bool parsePlayerParamRecord( std::istream & is, Handler & handler );
};

}  // namespace rcg
}  // namespace dova

#endif
