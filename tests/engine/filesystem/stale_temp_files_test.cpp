// Stale temporary files of dead writers are removed; those of live writers and other files stay.

#include "common/TempFolder.h"
#include "engine/filesystem/FileIO.h"
#include "engine/filesystem/StaleTempFiles.h"
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lk::fs {
namespace {

namespace stdfs = std::filesystem;

void put(const stdfs::path& file, const std::string& text) {
    ASSERT_TRUE(writeFileAtomic(file, text));
}

TEST(StaleTempFiles, OnlyThoseOfWritersThatNoLongerRunGo) {
    test::TempFolder folder;
    // A process that has ended: its id is free (until reused, which the test cannot rule out
    // but which would only keep the file).
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const std::string dead = ".prefs.json." + std::to_string(child) + "-0.tmp";
    const std::string live = ".prefs.json." + std::to_string(getpid()) + "-3.tmp";
    const std::string parent = ".queue.json." + std::to_string(getppid()) + "-1.tmp";
    put(folder.path() / dead, "killed half-way");
    put(folder.path() / live, "being written");
    put(folder.path() / parent, "being written by another process");
    put(folder.path() / "notes.tmp", "not one of ours");
    put(folder.path() / "prefs.json", "{}");

    // The preferences own their folder: opening them clears what a killed save left.
    { prefs::Preferences preferences(folder.path()); }
    EXPECT_FALSE(stdfs::exists(folder.path() / dead));
    put(folder.path() / dead, "killed half-way again");
    EXPECT_EQ(removeStaleTempFiles(folder.path()), 1u);
    EXPECT_FALSE(stdfs::exists(folder.path() / dead));
    for (const std::string& kept :
         {live, parent, std::string("notes.tmp"), std::string("prefs.json")}) {
        EXPECT_TRUE(stdfs::exists(folder.path() / kept)) << kept;
    }
}

} // namespace
} // namespace lk::fs
