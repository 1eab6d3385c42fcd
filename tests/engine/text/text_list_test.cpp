// Lists of texts: a list that refers to texts kept elsewhere, its own copies, and the scene-file
// form of a field of that kind.

#include "engine/reflect/CopyFields.h"
#include "engine/reflect/TypeOf.h"
#include "engine/serialize/ReadReport.h"
#include "engine/serialize/ValueReader.h"
#include "engine/serialize/ValueWriter.h"
#include "engine/text/TextList.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(TextList, ACopyOwnsItsTextsAndOutlivesWhatTheOriginalReferredTo) {
    auto kept = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"ab", ""});
    const std::vector<std::string_view> views((*kept).begin(), (*kept).end());
    lk::TextList referring = lk::TextList::referTo(views);
    EXPECT_FALSE(referring.ownsTexts());
    EXPECT_EQ(referring[0].data(), (*kept)[0].data()); // the texts themselves, not copies

    lk::TextList copied = referring;
    lk::TextList assigned{"old"};
    assigned = referring;
    EXPECT_TRUE(copied.ownsTexts());
    EXPECT_NE(copied[0].data(), (*kept)[0].data());
    kept->front() = "zz"; // the originals change and go: the copies do not notice
    kept.reset();
    EXPECT_EQ(copied, (lk::TextList{"ab", ""}));
    EXPECT_EQ(assigned, (lk::TextList{"ab", ""}));
    EXPECT_NE(copied, (lk::TextList{"ab"}));

    // Moving hands the texts over and leaves the source empty.
    lk::TextList moved = std::move(copied);
    EXPECT_TRUE(copied.empty()); // NOLINT(bugprone-use-after-move): the moved-from state
    EXPECT_EQ(moved.toStrings(), (std::vector<std::string>{"ab", ""}));
    lk::TextList target{"x", "y", "z"};
    target = std::move(moved);
    EXPECT_EQ(target.size(), 2u);
    EXPECT_TRUE(moved.empty()); // NOLINT(bugprone-use-after-move)
}

struct Tags {
    LK_RECORD(Tags)
    lk::TextList names;
    static void describe(lk::TypeBuilder<Tags>& t) { t.field("names", &Tags::names); }
};

TEST(TextList, IsAFieldKindThatCopiesAndTakesTheSceneFormOfAListOfStrings) {
    EXPECT_EQ(lk::typeOf<lk::TextList>().kind, lk::ValueKind::TextList);
    const std::vector<std::string> texts{"a", "b\"c"};
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    Tags from;
    from.names = lk::TextList::referTo(views);
    Tags to;
    lk::copyValue(lk::typeOf<Tags>(), &to, &from, nullptr);
    EXPECT_TRUE(to.names.ownsTexts());
    EXPECT_EQ(to.names, from.names);

    const std::unordered_map<lk::ObjectId, std::int64_t> noIds;
    const lk::SceneJson written =
        lk::ValueWriter(noIds, "test").write(lk::typeOf<Tags>(), &from, "");
    EXPECT_EQ(written.dump(), R"({"names":["a","b\"c"]})");

    const lk::FileIds ids;
    lk::ReadReport report("test");
    lk::ValueReader reader(ids, nullptr, report);
    Tags read;
    ASSERT_TRUE(reader.check(lk::typeOf<Tags>(), written, ""));
    reader.apply(lk::typeOf<Tags>(), &read, written);
    EXPECT_EQ(read.names, from.names);
    EXPECT_FALSE(
        reader.check(lk::typeOf<Tags>(), lk::SceneJson::parse(R"({"names":["a",1]})"), ""));
    EXPECT_EQ(report.errors(), 1u);
}

} // namespace
