// `lumenkite update` killed at random points: after each kill and the recovery a start makes,
// the installed record and files agree and hold the old set or the new one, never a mix.

#include "common/NginxServer.h"
#include "engine/filesystem/FileIO.h"
#include "engine/filesystem/FolderSwitch.h"
#include "support/UpdateFixture.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumenkite::test {
namespace {

using lk::test::NginxServer;

// Starts `lumenkite update` for the fixture's project and folders; its output goes to `log`.
pid_t startUpdate(const fs::path& project, const std::string& url, const fs::path& user,
                  const fs::path& log) {
    const std::string projectText = project.string();
    const std::string userText = user.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execl(LK_LUMENKITE, LK_LUMENKITE, "update", projectText.c_str(), "--content-url",
                url.c_str(), "--user-data", userText.c_str(), "--platform", "android",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

using KilledUpdate = UpdateTest;

TEST_F(KilledUpdate, RecordAndFilesAlwaysAgree) {
    if (NginxServer::program().empty()) {
        GTEST_SKIP() << "nginx is not installed (scripts/install-deps installs nginx-light)";
    }
    publish();
    // 4 MiB/s: a run takes a few tenths of a second, so kills land in every step of it.
    NginxServer server(www, "location / { limit_rate 4m; }", "sndbuf=32k");
    ASSERT_EQ(update(server.url()).outcome, ABUpdater::Outcome::Updated) << logs.dump();
    BundleSet installed = installedSet();

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(30, 600);
    const fs::path log = temp.path() / "update.log";
    BundleSet published;
    for (int kill = 0; kill < 6; ++kill) {
        // A new version each time, so every run has work to be killed in.
        writeProject(10 + kill, "[{\"ID\":" + std::to_string(10 + kill) + "}]");
        published = publish();
        const int delay = delayMs(random);
        SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
        const pid_t pid = startUpdate(project, server.url(), user, log);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        // What the bundle loader's start does first.
        lk::fs::FolderSwitch folder(liveFolder());
        ASSERT_TRUE(folder.recover());
        const BundleSet now = installedSet();
        EXPECT_TRUE(now == installed || now == published) << "a mix of two sets is installed";
        installed = now;
    }

    const pid_t last = startUpdate(project, server.url(), user, log);
    int status = 0;
    ::waitpid(last, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << lk::fs::readFile(log).valueOr("");
    EXPECT_EQ(installedSet(), published);
}

} // namespace
} // namespace lumenkite::test
