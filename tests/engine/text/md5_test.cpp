#include "engine/text/Md5.h"

#include <gtest/gtest.h>

namespace lk::text {
namespace {

TEST(Md5, WellKnownDigests) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    const Md5Digest abc = md5("abc");
    EXPECT_EQ(abc[0], 0x90);
    EXPECT_EQ(abc[15], 0x72);
}

TEST(Md5, BytesAndPiecesGiveTheSameDigest) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const auto bytes = std::as_bytes(std::span(text.data(), text.size()));
    EXPECT_EQ(md5Hex(bytes), md5Hex(text));

    Md5Hasher hasher;
    hasher.update("The quick brown ");
    hasher.update(std::string_view());
    hasher.update(bytes.subspan(16));
    EXPECT_EQ(toHex(hasher.finish()), "9e107d9d372bb6826bd81d3542a419d6");
    hasher.update("abc"); // starts over after finish
    EXPECT_EQ(toHex(hasher.finish()), "900150983cd24fb0d6963f7d28e17f72");
}

} // namespace
} // namespace lk::text
