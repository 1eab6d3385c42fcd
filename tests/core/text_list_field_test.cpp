// A list-of-texts field in the JSON and XML forms: written and read as a list of strings.

#include "core/JsonText.h"
#include "core/XmlForm.h"
#include "engine/reflect/TypeOf.h"
#include "engine/text/TextList.h"

#include <gtest/gtest.h>
#include <string>

namespace lumenkite {
namespace {

struct Roster {
    LK_RECORD(Roster)
    lk::TextList Names;
    int Size = 0;
    static void describe(lk::TypeBuilder<Roster>& t) {
        t.field("Names", &Roster::Names).field("Size", &Roster::Size);
    }
};

TEST(TextListField, JsonWritesAndReadsAnArrayOfStrings) {
    Roster roster;
    // Covers plain ASCII, one three-byte UTF-8 character given as raw bytes, and an empty text,
    // which must remain an element of its own.
    roster.Names = {"a", "\xE4\xB8\xAD", ""};
    lk::Result<std::string> text = json::toJson(roster);
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(*text, "{\"Names\":[\"a\",\"\xE4\xB8\xAD\",\"\"],\"Size\":0}");

    Roster read;
    ASSERT_TRUE(json::read(*text, lk::typeOf<Roster>(), &read)) << *text;
    EXPECT_EQ(read.Names, roster.Names);
    // The record still holds three names from the read above, so an empty list proves that null
    // clears the field instead of leaving it alone.
    ASSERT_TRUE(json::read(R"({"Names":null})", lk::typeOf<Roster>(), &read));
    EXPECT_TRUE(read.Names.empty());

    // The nested array is the second element and indexes count from zero, hence Names[1] in the
    // error.
    lk::Result<bool> wrong = json::read(R"({"Names":["a",[1]]})", lk::typeOf<Roster>(), &read);
    ASSERT_FALSE(wrong);
    EXPECT_NE(wrong.error().find("Names[1]"), std::string::npos) << wrong.error();
}

TEST(TextListField, XmlWritesAndReadsAnArrayOfStrings) {
    Roster roster;
    roster.Names = {"a<b", "c"};
    // The less-than sign must be escaped, or the text would open a tag when read back.
    const std::string text = xml::writeText(lk::recordOf<Roster>(), &roster, "utf-8");
    EXPECT_NE(text.find("<string>a&lt;b</string>"), std::string::npos) << text;
    Roster read;
    xml::readText(text, lk::recordOf<Roster>(), &read);
    EXPECT_EQ(read.Names, roster.Names);
}

} // namespace
} // namespace lumenkite
