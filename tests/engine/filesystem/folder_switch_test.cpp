// A folder's content replaced as a whole: staging by hard links, the switch, and the recovery of
// a switch interrupted at each of its steps.

#include "common/TempFolder.h"
#include "engine/filesystem/FileIO.h"
#include "engine/filesystem/FolderSwitch.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace lk::test {
namespace {

namespace stdfs = std::filesystem;
using Files = std::map<std::string, std::string>;

// A failed ASSERT returns from this helper only: the test is marked as failed, but its caller
// carries on. ASSERT also needs the function to return void.
void writeAll(const stdfs::path& folder, const Files& files) {
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(fs::writeFileAtomic(folder / name, bytes));
    }
}

// A missing folder gives an empty map, because the error goes into ec and the iterator starts at
// its end. The folder must be flat, as each entry is read as a file.
Files contentOf(const stdfs::path& folder) {
    Files files;
    std::error_code ec;
    for (const auto& entry : stdfs::directory_iterator(folder, ec)) {
        files[entry.path().filename().string()] = *fs::readFile(entry.path());
    }
    return files;
}

// b.bundle is the same in both sets and stands for an unchanged file. The other two differ, so a
// folder holding a mix of old and new equals neither set.
const Files kOld{{"a.bundle", "old a"}, {"b.bundle", "old b"}, {"Version.xml", "old record"}};
const Files kNew{{"a.bundle", "new a"}, {"b.bundle", "old b"}, {"Version.xml", "new record"}};

TEST(FolderSwitch, StagesByLinksAndSwitchesTheWholeSet) {
    TempFolder temp;
    const stdfs::path live = temp.path() / "Android";
    writeAll(live, kOld);
    // The trailing slash leaves the path with an empty last component, yet the staging folder must
    // still be named after Android and lie beside it.
    fs::FolderSwitch folder(live.string() + "/");
    ASSERT_TRUE(folder.openStaging());
    EXPECT_FALSE(folder.reusedStaging());
    EXPECT_EQ(folder.staging(), temp.path() / ".Android.staging");
    struct stat info {};
    ASSERT_EQ(::stat((folder.staging() / "b.bundle").c_str(), &info), 0);
    EXPECT_EQ(info.st_nlink, 2u) << "an unchanged file is a hard link, not a copy";

    // The staged files may share their data with the live ones through hard links, so a write has
    // to put a new file under the name. Writing into the existing file would change the live set
    // too.
    writeAll(folder.staging(), {{"a.bundle", "new a"}, {"Version.xml", "new record"}});
    EXPECT_EQ(contentOf(live), kOld) << "replacing a staged file leaves the live one";
    ASSERT_TRUE(folder.switchIntoPlace());
    EXPECT_EQ(contentOf(live), kNew);
    // Only the live folder and the lock remain.
    std::vector<std::string> names = temp.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".Android.lock", "Android"}));
}

TEST(FolderSwitch, OneStagerAtATimeAndAnUnfinishedCopyIsReused) {
    TempFolder temp;
    const stdfs::path live = temp.path() / "Android";
    writeAll(live, kOld);
    {
        // Both objects live in one process, so the refusal has to work between objects and not
        // just between processes. The scope ends the first one's hold before the next attempt.
        fs::FolderSwitch first(live);
        ASSERT_TRUE(first.openStaging());
        fs::FolderSwitch second(live);
        auto refused = second.openStaging();
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.error().find("another process is updating"), std::string::npos);
        writeAll(first.staging(), {{"a.bundle", "new a"}});
        // What a writer killed half-way through leaves (no process has so high an id).
        writeAll(first.staging(), {{".Version.xml.999999-1.tmp", "half"}});
        // The name has two leading dots because a temporary name puts a dot before its target's
        // name, and the target .Android.switch already starts with one.
        writeAll(temp.path(), {{"..Android.switch.999999-2.tmp", "half"}});
    } // a run that ended without switching
    fs::FolderSwitch again(live);
    ASSERT_TRUE(again.openStaging());
    EXPECT_TRUE(again.reusedStaging());
    // The live a.bundle still says "old a", so this text can only come from the first run's
    // staging folder.
    EXPECT_EQ(fs::readFile(again.staging() / "a.bundle").valueOr(""), "new a");
    EXPECT_FALSE(stdfs::exists(again.staging() / ".Version.xml.999999-1.tmp"))
        << "a dead writer's temporary file is not carried into the next set";
    EXPECT_FALSE(stdfs::exists(temp.path() / "..Android.switch.999999-2.tmp"))
        << "nor is a half-written switch mark left beside the folder";
    // Discarding removes the staged names; data shared by hard link stays reachable through the
    // live ones.
    ASSERT_TRUE(again.discardStaging());
    EXPECT_FALSE(stdfs::exists(again.staging()));
    EXPECT_EQ(contentOf(live), kOld);
}

// The states a crash can leave between the steps of switchIntoPlace, and what a start sees.
TEST(FolderSwitch, RecoveryGivesTheOldOrTheNewSetAfterACrashAtEveryStep) {
    // The order matters: the >= comparisons below replay each step up to the chosen one. For
    // example, LiveMovedAway writes the mark and renames the live folder, but leaves staging where
    // it is.
    enum Step { Staged, Marked, LiveMovedAway, StagingMovedIn, OldRemoved };
    struct Case {
        Step crashAfter;
        fs::FolderSwitch::Recovery recovery;
        const Files* expected;
    } cases[] = {
        {Staged, fs::FolderSwitch::Recovery::Nothing, &kOld},
        {Marked, fs::FolderSwitch::Recovery::Finished, &kNew},
        {LiveMovedAway, fs::FolderSwitch::Recovery::Finished, &kNew},
        {StagingMovedIn, fs::FolderSwitch::Recovery::Finished, &kNew},
        {OldRemoved, fs::FolderSwitch::Recovery::Finished, &kNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.crashAfter));
        TempFolder temp;
        const stdfs::path live = temp.path() / "Android";
        const stdfs::path staging = temp.path() / ".Android.staging";
        const stdfs::path old = temp.path() / ".Android.old";
        writeAll(live, kOld);
        writeAll(staging, kNew);
        if (c.crashAfter >= Marked) {
            ASSERT_TRUE(fs::writeFileAtomic(temp.path() / ".Android.switch", "switch\n"));
        }
        // The live folder moves away first, since a rename cannot replace a folder that has files
        // in it.
        if (c.crashAfter >= LiveMovedAway) {
            stdfs::rename(live, old);
        }
        if (c.crashAfter >= StagingMovedIn) {
            stdfs::rename(staging, live);
        }
        if (c.crashAfter >= OldRemoved) {
            stdfs::remove_all(old);
        }
        fs::FolderSwitch folder(live);
        auto recovered = folder.recover();
        ASSERT_TRUE(recovered) << recovered.error();
        EXPECT_EQ(*recovered, c.recovery);
        EXPECT_EQ(contentOf(live), *c.expected);
        // After recovery neither the old set nor the mark may remain, whichever step was reached.
        // In the Staged case neither was ever made.
        EXPECT_FALSE(stdfs::exists(old));
        EXPECT_FALSE(stdfs::exists(temp.path() / ".Android.switch"));
    }

    // The old set moved away with no decision (not a state switchIntoPlace makes): put back.
    TempFolder temp;
    // Here there is no mark, no staging folder and no live folder, so the old set is the only one
    // to return to.
    writeAll(temp.path() / ".Android.old", kOld);
    fs::FolderSwitch folder(temp.path() / "Android");
    EXPECT_EQ(*folder.recover(), fs::FolderSwitch::Recovery::RolledBack);
    EXPECT_EQ(contentOf(temp.path() / "Android"), kOld);
}

} // namespace
} // namespace lk::test
