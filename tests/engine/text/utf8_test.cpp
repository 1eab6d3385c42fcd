#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace lk::text {
namespace {

TEST(Utf8, ValidSequences) {
    for (std::string_view text :
         {std::string_view(""), std::string_view("plain ASCII \x7F"), std::string_view("\xC2\xA9"),
          std::string_view("中文"), std::string_view("\xF0\x9F\x98\x80"),
          std::string_view("\xEF\xBB\xBF"
                           "bom"),
          std::string_view("\xED\x9F\xBF"), std::string_view("\xEE\x80\x80"),
          std::string_view("\xF4\x8F\xBF\xBF"), std::string_view("a\0b", 3),
          std::string_view("more than eight ASCII bytes, then 中文")}) {
        const auto error = validateUtf8(text);
        EXPECT_FALSE(error.has_value()) << "'" << text << "': " << error->message();
        EXPECT_TRUE(decodeUtf8(text).ok());
    }
}

struct Malformed {
    std::string_view text;
    std::size_t offset;
    Utf8ErrorKind kind;
};

TEST(Utf8, MalformedSequencesAndTheirOffsets) {
    using K = Utf8ErrorKind;
    const Malformed cases[] = {
        {"\x80", 0, K::StrayContinuation},
        {"a\xBF", 1, K::StrayContinuation},
        {"\xC2\xA9\xA9", 2, K::StrayContinuation},
        {"\xC0\xAF", 0, K::Overlong},
        {"\xC1\xBF", 0, K::Overlong},
        {"xy\xE0\x80\xAF", 2, K::Overlong},
        {"\xE0\x9F\xBF", 0, K::Overlong},
        {"\xF0\x8F\xBF\xBF", 0, K::Overlong},
        {"ab\xED\xA0\x80", 2, K::Surrogate},
        {"\xED\xBF\xBF", 0, K::Surrogate},
        {"\xF4\x90\x80\x80", 0, K::TooLarge},
        {"\xF5\x80\x80\x80", 0, K::TooLarge},
        {"\xF7\xBF\xBF\xBF", 0, K::TooLarge},
        {"ok\xFF", 2, K::InvalidByte},
        {"\xF8\x88\x80\x80\x80", 0, K::InvalidByte},
        {"\xFE", 0, K::InvalidByte},
        {"\xE4\xB8", 0, K::Truncated},
        {"中\xE6", 3, K::Truncated},
        {"\xF0\x9F\x98", 0, K::Truncated},
        {"\xC2", 0, K::Truncated},
        {"\xC2"
         "A",
         0, K::MissingContinuation},
        {"中\xE4\xB8x", 3, K::MissingContinuation},
        {"\xF0\x9F\x98\xC2\xA9", 0, K::MissingContinuation},
        // Past a run of plain ASCII read a word at a time.
        {"abcdefgh\xFF", 8, K::InvalidByte},
        {"abcdefghij\x80", 10, K::StrayContinuation},
        {"0123456789abcdef中\xE6", 19, K::Truncated},
    };
    for (const Malformed& c : cases) {
        const auto error = validateUtf8(c.text);
        ASSERT_TRUE(error.has_value()) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(*error, (Utf8Error{c.offset, c.kind}))
            << testing::PrintToString(std::string(c.text)) << ": " << error->message();
        const Result<std::u32string> decoded = decodeUtf8(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error(), error->message());
    }
}

TEST(Utf8, ErrorMessage) {
    EXPECT_EQ(validateUtf8("ab\xC0\xAF")->message(),
              "malformed UTF-8 at byte 2: overlong encoding");
}

TEST(Utf8, DecodeAndEncode) {
    const Result<std::u32string> decoded = decodeUtf8("A\xC2\xA9中😀");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, U"A\u00A9\u4E2D\U0001F600");
    EXPECT_EQ(encodeUtf8(*decoded), "A\xC2\xA9中😀");

    std::string out;
    appendUtf8(out, U'\0');
    appendUtf8(out, 0x7F);
    appendUtf8(out, 0x80);
    appendUtf8(out, 0x7FF);
    appendUtf8(out, 0x800);
    appendUtf8(out, 0xFFFF);
    appendUtf8(out, 0x10000);
    appendUtf8(out, 0x10FFFF);
    EXPECT_EQ(out, std::string("\0\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80"
                               "\xF4\x8F\xBF\xBF",
                               20));
    std::string replaced;
    appendUtf8(replaced, 0xD800);
    appendUtf8(replaced, 0x110000);
    EXPECT_EQ(replaced, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, Bom) {
    EXPECT_EQ(stripUtf8Bom("\xEF\xBB\xBF{\"a\":1}"), "{\"a\":1}");
    EXPECT_EQ(stripUtf8Bom("{}"), "{}");
    EXPECT_EQ(stripUtf8Bom("\xEF\xBB"), "\xEF\xBB");
    EXPECT_EQ(stripUtf8Bom(""), "");
}

TEST(Utf8, Length) {
    EXPECT_EQ(utf8Length("a中😀"), 3u);
    EXPECT_EQ(utf8Length(""), 0u);
}

} // namespace
} // namespace lk::text
