// docs/components-reference.md is what `lumenkite doc components` prints today.

#include "core/SystemClasses.h"
#include "engine/filesystem/FileIO.h"
#include "engine/serialize/ComponentReference.h"
#include "engine/serialize/EngineClasses.h"

#include <gtest/gtest.h>

namespace lumenkite::test {
namespace {

TEST(ComponentsReference, IsCurrent) {
    lk::registerEngineClasses();
    registerSystemClasses();
    std::string generated = lk::componentReferenceMarkdown();
    auto stored = lk::fs::readFile(LK_SOURCE_DIR "/docs/components-reference.md");
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_TRUE(*stored == generated)
        << "docs/components-reference.md is out of date; regenerate it with\n"
           "  lumenkite doc components > docs/components-reference.md";
    // It lists the enumeration values a scene file may name.
    EXPECT_NE(generated.find("`ScreenSpaceOverlay` = 0"), std::string::npos);
    EXPECT_NE(generated.find("## ProjectSetting"), std::string::npos);
}

} // namespace
} // namespace lumenkite::test
