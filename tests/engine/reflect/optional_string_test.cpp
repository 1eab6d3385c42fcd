// Optional strings as a field kind, and the per-field flags of the descriptions.

#include "engine/reflect/CopyFields.h"
#include "engine/reflect/TypeOf.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Holds an optional on its own, a list of optionals and a plain number, each described with
// different flags.
struct Tagged {
    LK_RECORD(Tagged)
    std::optional<std::string> label;
    std::vector<std::optional<std::string>> notes;
    int size = 0;
    // The order of these calls is the order of the record's fields, which the flags test reads by
    // index. size passes no flags and so ends up with None.
    static void describe(lk::TypeBuilder<Tagged>& t) {
        t.field("label", &Tagged::label, lk::FieldFlags::XmlAttribute)
            .field("notes", &Tagged::notes, lk::FieldFlags::XmlInlineList)
            .field("size", &Tagged::size);
    }
};

TEST(OptionalString, IsAKindOfItsOwnAndCopiesWithAndWithoutAValue) {
    EXPECT_EQ(lk::typeOf<std::optional<std::string>>().kind, lk::ValueKind::OptionalString);
    EXPECT_EQ(lk::toString(lk::ValueKind::OptionalString), "optional string");

    Tagged from;
    from.label = "gate";
    from.notes = {std::nullopt, std::string("two")};
    Tagged to;
    // The target starts with an entry of its own, so the copy has to replace the list and not add
    // to it.
    to.notes = {std::string("old")};
    lk::copyValue(lk::typeOf<Tagged>(), &to, &from, nullptr);
    EXPECT_EQ(to.label, "gate");
    EXPECT_EQ(to.notes, from.notes);

    // The target still holds "gate" from the first copy; copying an empty optional has to clear
    // it.
    from.label.reset();
    lk::copyValue(lk::typeOf<Tagged>(), &to, &from, nullptr);
    EXPECT_FALSE(to.label.has_value());
}

TEST(FieldFlags, AreKeptPerField) {
    const std::vector<lk::FieldDesc>& fields = lk::recordOf<Tagged>().fields;
    // Stops the test here if the count differs, since the lines below index the fields.
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_TRUE(fields[0].has(lk::FieldFlags::XmlAttribute));
    EXPECT_FALSE(fields[0].has(lk::FieldFlags::XmlInlineList));
    EXPECT_TRUE(fields[1].has(lk::FieldFlags::XmlInlineList));
    EXPECT_EQ(fields[2].flags, lk::FieldFlags::None);
}

} // namespace
