/*
 * Checks SocketHead's wire form, 12 bytes made of three big-endian 32-bit integers, in both
 * directions. One table of heads and their bytes serves writing and reading alike; further tests
 * cover a head followed by a body, and input too short to hold a head.
 */
#include "engine/log/Log.h"
#include "net/SocketHead.h"

#include <climits>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

using namespace lumenkite;
using ::testing::ElementsAreArray;

namespace {

struct WireCase {
    SocketHead head;
    std::vector<std::uint8_t> bytes;
};

SocketHead headOf(std::int32_t id, std::int32_t index, std::int32_t num) {
    SocketHead head;
    head.packetId = id;
    head.packetIndex = index;
    head.packetNum = num;
    return head;
}

// The first byte is the most significant: 0x01020304 becomes 1, 2, 3, 4. The last case covers the
// sign bit, with -1 as four 0xFF and INT32_MIN as 0x80, 0, 0, 0.
const std::vector<WireCase>& wireCases() {
    static const std::vector<WireCase> cases = {
        {headOf(0, 0, 0), std::vector<std::uint8_t>(12, 0)},
        {headOf(1, 2, 3), {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}},
        {headOf(0x01020304, 0x0A0B0C0D, 0x7F000001),
         {1, 2, 3, 4, 0x0A, 0x0B, 0x0C, 0x0D, 0x7F, 0, 0, 1}},
        {headOf(-1, INT32_MIN, INT32_MAX),
         {0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF}},
    };
    return cases;
}

TEST(SocketHead, WritesTheFieldsBigEndianInDeclarationOrderAndReadsThemBack) {
    for (const WireCase& c : wireCases()) {
        EXPECT_THAT(c.head.Serialization(), ElementsAreArray(c.bytes));
        // Filled with 99 so that a field which UnSerialization left out would show.
        SocketHead parsed = headOf(99, 99, 99);
        EXPECT_TRUE(parsed.UnSerialization(c.bytes));
        EXPECT_EQ(parsed, c.head);
    }
}

TEST(SocketHead, ReadsTheHeadInFrontOfABody) {
    std::vector<std::uint8_t> packet = headOf(5, 0, 2).Serialization();
    packet.insert(packet.end(), {'b', 'o', 'd', 'y'});
    SocketHead parsed;
    EXPECT_TRUE(parsed.UnSerialization(packet));
    EXPECT_EQ(parsed, headOf(5, 0, 2));
}

TEST(SocketHead, ShortInputIsRejectedWithAWarningAndChangesNothing) {
    // 11 is one byte short of a head, and 4 already holds a whole packetId, so storing fields
    // before checking the length would change `parsed`.
    for (std::size_t size : {0u, 1u, 4u, 11u}) {
        lk::log::Capture logs;
        const std::vector<std::uint8_t> bytes(size, 0xAB);
        SocketHead parsed = headOf(7, 8, 9);
        EXPECT_FALSE(parsed.UnSerialization(bytes)) << size;
        EXPECT_EQ(parsed, headOf(7, 8, 9));
        EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "needs 12 bytes")) << logs.dump();
    }
}

} // namespace
