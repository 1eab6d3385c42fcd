/*
 * Checks that content written to a file reads back byte for byte, and that a write which fails
 * leaves the old file and the names in its folder as they were. Each test works in a fresh folder
 * of its own, so it can compare a listing of that folder with an exact set of names, and a
 * leftover temporary file shows up as an extra one. The failures are provoked through the real
 * file system: a directory as the target, a file as the parent, a folder without write permission
 * and a limit on file size.
 */
#include "common/FileSizeLimit.h"
#include "engine/filesystem/FileIO.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lk::fs {
namespace {

namespace stdfs = std::filesystem;

class FileIO : public testing::Test {
protected:
    void SetUp() override {
        // The process id and a random number keep runs apart that share the temporary directory.
        // create_directories does not fail on a folder that already exists, so a clash would go
        // unnoticed.
        root = stdfs::temp_directory_path() / ("lk-fileio-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(std::random_device{}()));
        stdfs::create_directories(root);
    }
    void TearDown() override {
        std::error_code ec;
        // Entries cannot be deleted from a folder without write permission, so the owner's bits
        // come back first. This reaches root only: a test that locks a folder further down must
        // unlock it itself. Errors land in ec and are not looked at, so a failed cleanup does not
        // fail a test.
        stdfs::permissions(root, stdfs::perms::owner_all, stdfs::perm_options::add, ec);
        stdfs::remove_all(root, ec);
    }
    // Every entry of the folder, so a test can see that no temporary file was left behind.
    std::vector<std::string> namesIn(const stdfs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : stdfs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives entries in no fixed order; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    stdfs::path root;
};

TEST_F(FileIO, WriteThenReadBack) {
    const stdfs::path file = root / "level_01.json";
    // The zero byte is appended as its own string because one built from a literal would end at
    // the first zero. Stopping at that byte would lose the tail.
    const std::string bytes = std::string("{\"名字\": 1}\n") + std::string(1, '\0') + "tail";
    ASSERT_TRUE(writeFileAtomic(file, bytes));
    const Result<std::string> read = readFile(file);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, bytes);
    EXPECT_EQ(namesIn(root), std::vector<std::string>{"level_01.json"});
}

TEST_F(FileIO, ReplacesAndKeepsPermissions) {
    const stdfs::path file = root / "prefs.json";
    ASSERT_TRUE(writeFileAtomic(file, "old"));
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomic(file, std::string(200000, 'x')));
    EXPECT_EQ(readFile(file).value(), std::string(200000, 'x'));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and keeps the permission bits, which must
    // survive the replacement of the file.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(root), std::vector<std::string>{"prefs.json"});
}

TEST_F(FileIO, CreatesMissingParentFolders) {
    // Neither a nor b exists yet, so the write has to create two levels.
    const stdfs::path file = root / "a" / "b" / "c.bin";
    const std::byte bytes[] = {std::byte{1}, std::byte{2}, std::byte{0xff}};
    ASSERT_TRUE(writeFileAtomic(file, std::span<const std::byte>(bytes)));
    EXPECT_EQ(readFile(file).value(), std::string("\x01\x02\xff"));
}

TEST_F(FileIO, EmptyContent) {
    const stdfs::path file = root / "empty.txt";
    ASSERT_TRUE(writeFileAtomic(file, ""));
    EXPECT_EQ(readFile(file).value(), "");
}

TEST_F(FileIO, ReadErrorsNameThePath) {
    const Result<std::string> missing = readFile(root / "missing.txt");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("missing.txt"), std::string::npos) << missing.error();
    EXPECT_NE(missing.error().find("No such file"), std::string::npos) << missing.error();

    const Result<std::string> folder = readFile(root);
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.error().find("directory"), std::string::npos) << folder.error();
}

TEST_F(FileIO, TargetIsADirectory) {
    const stdfs::path target = root / "levels";
    // The child folder shows afterwards that the target was neither replaced nor emptied.
    stdfs::create_directories(target / "inside");
    const Result<void> result = writeFileAtomic(target, "data");
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("levels"), std::string::npos) << result.error();
    EXPECT_TRUE(stdfs::is_directory(target / "inside"));
    EXPECT_EQ(namesIn(root), std::vector<std::string>{"levels"});
}

TEST_F(FileIO, ParentIsAFileLeavesItIntact) {
    const stdfs::path file = root / "version.txt";
    ASSERT_TRUE(writeFileAtomic(file, "1.0.3"));
    const Result<void> result = writeFileAtomic(file / "child", "data");
    ASSERT_FALSE(result);
    EXPECT_EQ(readFile(file).value(), "1.0.3");
    EXPECT_EQ(namesIn(root), std::vector<std::string>{"version.txt"});
}

TEST_F(FileIO, ReadOnlyFolderLeavesOldFileIntact) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    const stdfs::path folder = root / "locked";
    const stdfs::path file = folder / "level.json";
    ASSERT_TRUE(writeFileAtomic(file, "old level"));
    // Read and execute without write: the old file can still be opened and the folder listed, but
    // no new entry can be created in it.
    stdfs::permissions(folder, stdfs::perms::owner_read | stdfs::perms::owner_exec);
    const Result<void> result = writeFileAtomic(file, "new level");
    // Restored before the assertions, since a failing ASSERT leaves the test at once and TearDown
    // unlocks only root.
    stdfs::permissions(folder, stdfs::perms::owner_all);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("temporary"), std::string::npos) << result.error();
    EXPECT_EQ(readFile(file).value(), "old level");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"level.json"});
}

TEST_F(FileIO, FailedWriteLeavesOldFileIntact) {
    // A file size limit makes write() fail part-way (EFBIG), even for root.
    const stdfs::path file = root / "bundle.zip";
    ASSERT_TRUE(writeFileAtomic(file, "old bundle"));
    // The lambda ends the life of the limit before the checks run. The content is 1,048,576 bytes
    // against a limit of 4096, so the write cannot complete.
    const Result<void> result = [&] {
        test::FileSizeLimit full(4096);
        return writeFileAtomic(file, std::string(1 << 20, 'z'));
    }();
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("cannot write"), std::string::npos) << result.error();
    EXPECT_EQ(readFile(file).value(), "old bundle");
    EXPECT_EQ(namesIn(root), std::vector<std::string>{"bundle.zip"});
}

} // namespace
} // namespace lk::fs
