/*
 * Converts a packet head to and from its 12-byte wire form. Both directions go through a pair of
 * big-endian helpers built on shifts, so the result does not depend on the host's byte order.
 */
#include "net/SocketHead.h"

#include "engine/log/Log.h"

namespace lumenkite {

namespace {

void putBigEndian(std::int32_t value, std::uint8_t* out) {
    // Unsigned bits make the shifts plain for negative values too: -2 is written as FF FF FF FE,
    // 258 as 00 00 01 02.
    const auto bits = static_cast<std::uint32_t>(value);
    out[0] = static_cast<std::uint8_t>(bits >> 24);
    out[1] = static_cast<std::uint8_t>(bits >> 16);
    out[2] = static_cast<std::uint8_t>(bits >> 8);
    out[3] = static_cast<std::uint8_t>(bits);
}

std::int32_t getBigEndian(const std::uint8_t* in) {
    // Each byte is widened first; promoted to a signed int, one of 0x80 or more would reach the
    // sign bit when shifted by 24.
    const std::uint32_t bits = (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) |
                               (std::uint32_t{in[2]} << 8) | std::uint32_t{in[3]};
    return static_cast<std::int32_t>(bits); // two's complement, defined since C++20
}

} // namespace

std::vector<std::uint8_t> SocketHead::Serialization() const {
    std::vector<std::uint8_t> bytes(Size);
    // The offsets 0, 4 and 8 must match those in UnSerialization.
    putBigEndian(packetId, bytes.data());
    putBigEndian(packetIndex, bytes.data() + 4);
    putBigEndian(packetNum, bytes.data() + 8);
    return bytes;
}

bool SocketHead::UnSerialization(std::span<const std::uint8_t> data) {
    if (data.size() < Size) {
        lk::log::warning("SocketHead: a packet head needs {} bytes, got {}", Size, data.size());
        return false;
    }
    packetId = getBigEndian(data.data());
    packetIndex = getBigEndian(data.data() + 4);
    packetNum = getBigEndian(data.data() + 8);
    return true;
}

} // namespace lumenkite
