// ParserV5: reads text game logs of version 5
#ifndef DOVA_RCG_PARSER_V5_H
#define DOVA_RCG_PARSER_V5_H

#include <dova/rcg/parser_v4.h>

namespace dova {
namespace rcg {

//! reads text game logs of version 5: stamina groups carry the capacity
class ParserV5
    : public ParserV4 {
public:
    static Parser::Ptr create();

    int version() const override { return 5; }
    bool parse( std::istream & is, Handler & handler ) override;
    bool parseShowLine( const int n, const std::string & line, Handler & handler ) override;
};

}  // namespace rcg
}  // namespace dova

#endif
