// Feeds arbitrary bytes to the three hear parsers. The say-message parsers
// here claim arbitrary lengths, so that the walk over a said text is tried
// with every answer a parser may give.
#include <dova/player/audio_sensor.h>

#include <dova/common/say_message_parser.h>
#include <dova/player/freeform_parser.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

class AnyLengthParser : public dova::SayMessageParser {
public:
    explicit AnyLengthParser(char header) : M_header(header) {}
    char header() const override { return M_header; }
    int parse(int, const double &, const char * text, const dova::GameTime &) override
    {
        // reads the whole rest, as a real parser may
        const std::size_t len = std::strlen(text);
        if (len < 2) {
            return -1;
        }
        return static_cast<signed char>(text[1]) % 64;
    }

private:
    char M_header;
};

class ReadingFreeform : public dova::FreeformParser {
public:
    int parse(const char * msg) override { return static_cast<int>(std::strlen(msg)); }
};

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    static dova::AudioSensor * sensor = [] {
        auto * s = new dova::AudioSensor;
        for (const char h : std::string("bpigeGodwhsrDPQRSTOBA0+")) {
            s->addSayMessageParser(std::make_shared<AnyLengthParser>(h));
        }
        s->setFreeformParser(std::make_shared<ReadingFreeform>());
        return s;
    }();

    const std::string msg(reinterpret_cast<const char *>(data), size);
    static std::int64_t cycle = 0;
    const dova::GameTime now(++cycle / 3, 0);
    sensor->parsePlayerMessage(msg.c_str(), now);
    sensor->parseCoachMessage(msg.c_str(), now);
    sensor->parseTrainerMessage(msg.c_str(), now);
    return 0;
}
