// Level files: any bytes read as a level must be rejected with a message or read without a
// crash; a level that was read must write out, read back, and write out to the same text.

#include "core/Tools.h"
#include "editor/LevelData.h"
#include "engine/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void broken(const char* what, const std::string& text) {
    std::fprintf(stderr, "level round trip broken: %s\n%s\n", what, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        lk::log::setTerminalOutput(false); // every rejected input logs an error
        return true;
    }();
    (void)quiet;

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::optional<lumenkite::LevelData> level =
        lumenkite::Tools::Deserialization<lumenkite::LevelData>(input);
    if (!level) {
        return 0;
    }
    // Whatever the reader accepts, the writer can write: the reader admits no NaN, no
    // infinity and no malformed text.
    const std::optional<std::string> first = lumenkite::Tools::Serialize(*level);
    if (!first) {
        broken("an accepted level could not be written", std::string(input));
    }
    const std::optional<lumenkite::LevelData> again =
        lumenkite::Tools::Deserialization<lumenkite::LevelData>(*first);
    if (!again) {
        broken("the written level could not be read back", *first);
    }
    const std::optional<std::string> second = lumenkite::Tools::Serialize(*again);
    if (second != first) {
        broken("writing the level read back gave other text", *first + "\n" + second.value_or(""));
    }
    return 0;
}
