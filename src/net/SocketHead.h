#pragma once
// The packet head of the socket protocol: three signed 32-bit fields, 12 bytes on the wire, in
// declaration order, each big-endian (network byte order, as the binary tables store numbers).
//
// Nothing in the host frames packets; a caller that speaks a protocol with heads writes one in
// front of its body and parses it back from the first bytes it reads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumenkite {

struct SocketHead {
    static constexpr std::size_t Size = 12;

    std::int32_t packetId = 0;
    std::int32_t packetIndex = 0;
    std::int32_t packetNum = 0;

    // A new 12-byte array holding the three fields.
    std::vector<std::uint8_t> Serialization() const;
    // Reads the fields from the first 12 bytes of `data` (bytes after them, a packet's body, are
    // left alone). Fewer than 12 bytes: a warning is logged, no field changes and the answer is
    // false.
    bool UnSerialization(std::span<const std::uint8_t> data);

    bool operator==(const SocketHead&) const = default;
};

} // namespace lumenkite
