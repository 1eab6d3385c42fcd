// Socket packet heads: any bytes are either rejected (fewer than a head's 12, nothing changed) or
// read as a head that writes back to exactly the bytes it was read from.

#include "engine/log/Log.h"
#include "net/SocketHead.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "socket head broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        lk::log::setTerminalOutput(false); // every short input logs
        return true;
    }();
    (void)quiet;
    lumenkite::SocketHead head;
    head.packetId = 11;
    head.packetIndex = 22;
    head.packetNum = 33;
    const lumenkite::SocketHead before = head;
    const bool read = head.UnSerialization(std::span<const std::uint8_t>(data, size));
    if (read != (size >= lumenkite::SocketHead::Size)) {
        broken("accepted a short head or rejected a full one");
    }
    if (!read) {
        if (!(head == before)) {
            broken("a rejected head changed fields");
        }
        return 0;
    }
    const auto written = head.Serialization();
    if (written.size() != lumenkite::SocketHead::Size ||
        std::memcmp(written.data(), data, written.size()) != 0) {
        broken("the head does not write back to the bytes it was read from");
    }
    return 0;
}
