// The content update against a real nginx: first update, an update after one asset changed,
// HTTP errors, a cut response, a wrong hash and a server that goes away.

#include "common/NginxServer.h"
#include "engine/filesystem/FileIO.h"
#include "engine/filesystem/FolderSwitch.h"
#include "resources/AssetUtility.h"
#include "resources/loaders/ABLoader.h"
#include "resources/pack/BundleBuilder.h"
#include "support/UpdateFixture.h"

#include <algorithm>

namespace lumenkite::test {
namespace {

using lk::test::NginxServer;
using Outcome = ABUpdater::Outcome;

class ContentUpdate : public UpdateTest {
protected:
    void SetUp() override {
        if (NginxServer::program().empty()) {
            GTEST_SKIP() << "nginx is not installed (scripts/install-deps installs nginx-light)";
        }
        UpdateTest::SetUp();
    }

    // The URIs of the requests nginx logged from index `from` on, as "URI STATUS".
    static std::vector<std::string> requests(const NginxServer& server, std::size_t from = 0) {
        std::vector<std::string> out;
        auto log = server.accessLog();
        for (std::size_t i = from; i < log.size(); ++i) {
            out.push_back(log[i].uri + " " + std::to_string(log[i].status));
        }
        return out;
    }

    std::string bundleUri(const std::string& layoutName) const {
        return "/Android/" + AssetUtility::BundleNameFormat(layoutName);
    }
    std::string manifestUri() const { return "/Android/" + AssetUtility::ManifestBundleName(); }
};

TEST_F(ContentUpdate, FirstUpdateThenOnlyTheChangedBundleAndTheManifest) {
    const BundleSet v1 = publish();
    ASSERT_EQ(v1.size(), 4u); // three bundles and the manifest bundle
    NginxServer server(www);

    Run first = update(server.url());
    ASSERT_EQ(first.outcome, Outcome::Updated) << first.failure << logs.dump();
    EXPECT_EQ(first.downloaded, 4);
    EXPECT_EQ(installedSet(), v1);
    EXPECT_FALSE(fs::exists(user / "AssetBundle" / ".Android.staging"));
    // The progress sum is the listed sizes.
    float listed = 0;
    for (const auto& entry : fs::directory_iterator(serverFolder())) {
        if (entry.path().filename() != "Version.xml") {
            listed += static_cast<float>(entry.file_size());
        }
    }
    EXPECT_FLOAT_EQ(first.curUpLoadSize, listed);

    writeProject(1, "[{\"ID\":2}]"); // one table changed
    const BundleSet v2 = publish();
    const std::size_t before = server.accessLog().size();
    Run second = update(server.url());
    ASSERT_EQ(second.outcome, Outcome::Updated) << second.failure << logs.dump();
    EXPECT_EQ(second.downloaded, 2);
    std::vector<std::string> asked = requests(server, before);
    std::sort(asked.begin(), asked.end());
    std::vector<std::string> expected{"/Android/Version.xml 200", bundleUri("tables") + " 200",
                                      manifestUri() + " 200"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(installedSet(), v2);

    const std::size_t third = server.accessLog().size();
    EXPECT_EQ(update(server.url()).outcome, Outcome::UpToDate);
    EXPECT_EQ(requests(server, third), std::vector<std::string>{"/Android/Version.xml 200"});
}

TEST_F(ContentUpdate, PackagedBundlesAreShiftedInFirstAndNeverReplaceDownloadedOnes) {
    pack::PackOptions options;
    options.install = false;
    auto packaged = pack::pack(options); // StreamingAssets/AssetBundle/Android/
    ASSERT_TRUE(packaged) << packaged.error();
    publish();
    writeProject(1, "[{\"ID\":5}]");
    const BundleSet v2 = publish();
    NginxServer server(www);

    Run run = update(server.url());
    ASSERT_EQ(run.outcome, Outcome::Updated) << run.failure << logs.dump();
    EXPECT_EQ(run.shifted, 4);
    EXPECT_EQ(run.downloaded, 2) << "the packaged set came in; only what changed since was fetched";
    EXPECT_EQ(installedSet(), v2);

    // A later start shifts nothing over the downloaded bundles.
    Run again = update(server.url());
    EXPECT_EQ(again.outcome, Outcome::UpToDate);
    EXPECT_EQ(again.shifted, 0);
    EXPECT_EQ(installedSet(), v2);
}

TEST_F(ContentUpdate, ABundleLoaderAlreadyReadingTheFolderGetsTheNewSetAtTheNextStart) {
    const BundleSet v1 = publish();
    NginxServer server(www);
    ASSERT_EQ(update(server.url()).outcome, Outcome::Updated);
    writeProject(4, "[{\"ID\":6}]");
    const BundleSet v2 = publish();

    ABLoader::BundleFolderRead = true; // this process's bundle loader has read the manifest
    Run run = update(server.url());
    EXPECT_EQ(run.outcome, Outcome::UpdatedAtNextStart) << run.failure << logs.dump();
    EXPECT_EQ(installedSet(), v1) << "not switched under the running loader";

    lk::fs::FolderSwitch folder(liveFolder()); // the next start's bundle loader does this
    EXPECT_EQ(*folder.recover(), lk::fs::FolderSwitch::Recovery::Finished);
    EXPECT_EQ(installedSet(), v2);
}

TEST_F(ContentUpdate, RefusedDownloadsLeaveTheInstalledSetWhole) {
    publish();
    NginxServer server(www);
    ASSERT_EQ(update(server.url()).outcome, Outcome::Updated) << logs.dump();
    const BundleSet v1 = installedSet();

    writeProject(2, "[{\"ID\":3}]"); // the tables and the big bundle change
    const BundleSet v2 = publish();
    const std::string big = AssetUtility::BundleNameFormat("big");

    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string logged;
    } cases[] = {
        // The manifest bundle, listed after the big one, is requested while the big one is
        // checked.
        {"wrong hash",
         [&] {
             auto record = lk::fs::readFile(serverFolder() / "Version.xml");
             std::string text = *record;
             const std::string hash = v2.at(big);
             text.replace(text.find(hash), hash.size(), std::string(32, '0'));
             ASSERT_TRUE(lk::fs::writeFileAtomic(serverFolder() / "Version.xml", text));
         },
         "MD5"},
        {"404", [&] { fs::remove(serverFolder() / big); },
         server.url("/Android/" + big) + " Load Fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        publish();
        c.spoil();
        logs.clear();
        Run run = update(server.url());
        EXPECT_EQ(run.outcome, Outcome::Failed) << logs.dump();
        EXPECT_TRUE(logs.contains(lk::log::Level::Error, c.logged)) << logs.dump();
        EXPECT_EQ(installedSet(), v1) << "the old set stays, whole";
        // What is staged for the next run agrees with the staged record, also a bundle whose
        // request was already under way when the run stopped.
        checkedSet(user / "AssetBundle" / ".Android.staging");
    }

    // With the server mended, the next run goes on from the staging copy and switches.
    publish();
    Run mended = update(server.url());
    ASSERT_EQ(mended.outcome, Outcome::Updated) << mended.failure << logs.dump();
    EXPECT_EQ(installedSet(), v2);
}

TEST_F(ContentUpdate, A500IsRetriedUntilTheServerAnswers) {
    const BundleSet v1 = publish();
    const fs::path flag = temp.path() / "fail";
    ASSERT_TRUE(lk::fs::writeFileAtomic(flag, "x"));
    const std::string levels = "/Android/" + AssetUtility::BundleNameFormat("levels");
    NginxServer server(www, "location = " + levels + " { if (-f " + flag.string() +
                                ") { return 500; } }");
    Run run = update(server.url(), [&](ABUpdater&) {
        if (fs::exists(flag) && logs.contains(lk::log::Level::Error, " Load Fail")) {
            fs::remove(flag); // the server recovers after the first failure
        }
    });
    ASSERT_EQ(run.outcome, Outcome::Updated) << run.failure << logs.dump();
    EXPECT_TRUE(logs.contains(lk::log::Level::Error, server.url(levels) + " Load Fail"));
    EXPECT_TRUE(logs.contains(lk::log::Level::Warning, "trying again"));
    auto asked = requests(server);
    EXPECT_NE(std::find(asked.begin(), asked.end(), levels + " 500"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), levels + " 200"), asked.end());
    EXPECT_EQ(installedSet(), v1);
}

// The big bundle is sent at 1 MiB/s, so the test can act while it is on its way (about 1.2 s
// from its first 256 KiB to its end, also on a busy machine).
constexpr const char* kSlow = "location / { limit_rate 1m; }";
constexpr const char* kSmallBuffer = "sndbuf=32k";

// Bytes of `name` received so far in the current attempt.
std::uint64_t receiving(const ABUpdater& updater, const std::string& name) {
    const ResUpdateItem* item = updater.currentItem();
    const auto& request = updater.currentRequest();
    return item != nullptr && item->ResName == name && request ? request->downloadedBytes() : 0;
}

TEST_F(ContentUpdate, ACutResponseIsResumedWithARangeRequest) {
    const BundleSet v1 = publish();
    NginxServer server(www, kSlow, kSmallBuffer);
    const std::string big = AssetUtility::BundleNameFormat("big");
    bool cut = false;
    Run run = update(server.url(), [&](ABUpdater& updater) {
        if (!cut && receiving(updater, big) > 256 * 1024) {
            cut = true;
            server.killWorkers();
        }
    });
    ASSERT_TRUE(cut);
    ASSERT_EQ(run.outcome, Outcome::Updated) << run.failure << logs.dump();
    EXPECT_EQ(installedSet(), v1);
    bool resumed = false;
    for (const auto& r : server.accessLog()) {
        if (r.uri == "/Android/" + big && r.status == 206) {
            resumed = true;
            EXPECT_TRUE(r.range.starts_with("bytes=")) << r.range;
            EXPECT_LT(r.bodyBytes, fs::file_size(serverFolder() / big)) << "only the rest is sent";
        }
    }
    std::string asked;
    for (const auto& r : server.accessLog()) {
        asked += r.uri + " " + std::to_string(r.status) + " " + std::to_string(r.bodyBytes) + " " +
                 r.range + "\n";
    }
    EXPECT_TRUE(resumed) << "no range request for " << big << "\n" << asked << logs.dump();
}

TEST_F(ContentUpdate, AServerThatGoesAwayStopsTheRunAndTheNextOneGoesOn) {
    publish();
    NginxServer server(www, kSlow, kSmallBuffer);
    ASSERT_EQ(update(server.url()).outcome, Outcome::Updated) << logs.dump();
    const BundleSet v1 = installedSet();
    writeProject(3);
    const BundleSet v2 = publish();
    const std::string big = AssetUtility::BundleNameFormat("big");

    Run cut = update(server.url(), [&](ABUpdater& updater) {
        if (server.running() && receiving(updater, big) > 256 * 1024) {
            server.stop();
        }
    });
    EXPECT_EQ(cut.outcome, Outcome::Failed);
    EXPECT_NE(cut.failure.find("after 4 attempts"), std::string::npos) << cut.failure;
    EXPECT_EQ(installedSet(), v1);

    server.start();
    Run next = update(server.url());
    ASSERT_EQ(next.outcome, Outcome::Updated) << next.failure << logs.dump();
    EXPECT_EQ(installedSet(), v2);
    bool resumed = false;
    for (const auto& r : server.accessLog()) {
        resumed = resumed || (r.uri == "/Android/" + big && r.status == 206);
    }
    EXPECT_TRUE(resumed) << "the second run continues the partial download";
}

} // namespace
} // namespace lumenkite::test
