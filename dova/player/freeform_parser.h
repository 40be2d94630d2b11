// Interpreter of the coach's freeform messages, as the audio sensor sees it.

#ifndef DOVA_PLAYER_FREEFORM_PARSER_H
#define DOVA_PLAYER_FREEFORM_PARSER_H

namespace dova {

class FreeformParser {
public:
    virtual ~FreeformParser() = default;

    // Interprets one freeform text (NUL-terminated, without its wrapper).
    virtual int parse(const char * msg) = 0;
};

}  // namespace dova

#endif
