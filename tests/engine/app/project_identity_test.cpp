// Project ids: the settings' "projectId" when it is a plain name, else one derived from the
// folder's path that tells apart folders of the same name.

#include "common/TempFolder.h"
#include "engine/app/Application.h"
#include "engine/app/ProjectIdentity.h"
#include "engine/filesystem/FileIO.h"

#include <gtest/gtest.h>

namespace lk::app {
namespace {

namespace stdfs = std::filesystem;

// A failed ASSERT leaves only this helper, not the test that called it. It also needs a void
// return type, so keep that when changing the function.
void writeSettings(const stdfs::path& project, const std::string& text) {
    ASSERT_TRUE(fs::writeFileAtomic(project / "ProjectSettings" / "project.json", text));
}

TEST(ProjectIdentity, TheSettingsIdKeysThePerUserFolder) {
    test::TempFolder root;
    writeSettings(root.path() / "game", R"({"projectId": "tower-defense.2", "scenes": []})");
    EXPECT_EQ(projectIdOf(root.path() / "game"), "tower-defense.2");
    Application app(root.path() / "game");
    EXPECT_EQ(app.projectId(), "tower-defense.2");
    // The id is the last part of the folder, so changing a project's id moves its user data
    // elsewhere.
    EXPECT_EQ(app.userDataFolder().filename(), "tower-defense.2");
}

TEST(ProjectIdentity, FoldersNamedAlikeWithoutAnIdGetDifferentIds) {
    test::TempFolder root;
    // Both folders end in "game", so only the rest of the path can tell their ids apart.
    const stdfs::path a = root.path() / "one" / "game";
    const stdfs::path b = root.path() / "two" / "game";
    writeSettings(a, R"({"scenes": []})");
    // Settings that can't be parsed are treated like settings without an id: the id comes from the
    // path.
    writeSettings(b, "{ not json");
    const std::string idA = projectIdOf(a);
    EXPECT_NE(idA, projectIdOf(b));
    EXPECT_TRUE(idA.starts_with("game-")) << idA;
    EXPECT_EQ(projectIdProblem(idA), "");
    // Stable: the same folder, however it is named, gives the same id.
    EXPECT_EQ(projectIdOf(root.path() / "one" / "." / "game" / ""), idA);
    EXPECT_NE(Application(a).userDataFolder(), Application(b).userDataFolder());
}

TEST(ProjectIdentity, NewIdsAreValidAndNeverRepeat) {
    // The same name is given twice, so the difference has to come from the part after the name.
    // The space turns into "_", since an id with a space is refused.
    const std::string a = newProjectId("Tower Defense");
    const std::string b = newProjectId("Tower Defense");
    EXPECT_TRUE(a.starts_with("Tower_Defense-")) << a;
    EXPECT_EQ(projectIdProblem(a), "");
    EXPECT_NE(a, b);
}

TEST(ProjectIdentity, AnIdThatIsNoPlainNameIsRefused) {
    for (const char* bad : {"", "../other", "a/b", ".hidden", "with space"}) {
        // projectIdProblem gives a description of the fault, and an empty string means the id is
        // valid.
        EXPECT_NE(projectIdProblem(bad), "") << bad;
    }
    // Length counts too: 65 plain letters are refused.
    EXPECT_NE(projectIdProblem(std::string(65, 'a')), "");
    test::TempFolder root;
    writeSettings(root.path(), R"({"projectId": "../../elsewhere"})");
    // A refused id is replaced by the derived one, so its ".." parts don't get into the user data
    // path.
    EXPECT_EQ(projectIdOf(root.path()), derivedProjectId(root.path()));
}

} // namespace
} // namespace lk::app
