// docs/components-reference.md is what `lumenkite doc components` prints today.

#include "engine/filesystem/FileIO.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

namespace lumenkite::test {
namespace {

TEST(ComponentsReference, IsCurrent) {
    lk::test::CommandResult generated = lk::test::runLumenkite({"doc", "components"});
    ASSERT_EQ(generated.status, 0) << generated.err;
    auto stored = lk::fs::readFile(LK_SOURCE_DIR "/docs/components-reference.md");
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_TRUE(*stored == generated.out)
        << "docs/components-reference.md is out of date; regenerate it with\n"
           "  lumenkite doc components > docs/components-reference.md";
    // It lists the enumeration values a scene file may name.
    EXPECT_NE(generated.out.find("`ScreenSpaceOverlay` = 0"), std::string::npos);
    EXPECT_NE(generated.out.find("## ProjectSetting"), std::string::npos);
}

} // namespace
} // namespace lumenkite::test
