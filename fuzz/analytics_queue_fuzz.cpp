// The analytics queue file, read back from the user's disk at start-up: any bytes are either
// refused as a whole or read as events (bad lines skipped), and the events read write back to a
// file that reads as the same events with nothing skipped.

#include "analytics/sdk/EventQueueFile.h"
#include "engine/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "analytics queue file broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        lk::log::setTerminalOutput(false);
        return true;
    }();
    (void)quiet;
    using namespace lumenkite::sdk;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto parsed = parseQueueFile(bytes);
    if (!parsed) {
        if (parsed.error().empty()) {
            broken("refused without a reason");
        }
        return 0;
    }
    if (parsed->skippedLines > 0 && parsed->firstProblem.empty()) {
        broken("skipped lines without a reason");
    }
    for (std::size_t i = 1; i < parsed->events.size(); ++i) {
        if (parsed->events[i].seq <= parsed->events[i - 1].seq) {
            broken("seq numbers do not increase");
        }
    }
    const auto again = parseQueueFile(writeQueueFile(parsed->events));
    if (!again) {
        broken("its own output was refused");
    }
    if (again->skippedLines != 0) {
        broken("its own output had unreadable lines");
    }
    if (again->events != parsed->events) {
        broken("events changed on the way through the file");
    }
    return 0;
}
