#pragma once
// Content-update tests: a small content project packed into a content server's folder, a
// per-user data folder, and an updater run on the real clock until it ends.

#include "common/TempFolder.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "update/ABUpdater.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace lumenkite::test {

namespace fs = std::filesystem;

using BundleSet = std::map<std::string, std::string>; // bundle name -> hash

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The project's assets; `seed` changes the big bundle's content, `table` the tables one.
    void writeProject(int seed = 1, const std::string& table = "[{\"ID\":1}]");
    // Packs the project into the server folder www/Android/ and returns what it lists.
    BundleSet publish();
    // The server's record, as served.
    fs::path serverFolder() const { return www / "Android"; }

    struct Run {
        ABUpdater::Outcome outcome = ABUpdater::Outcome::Running;
        std::string failure;
        int downloaded = 0;
        int shifted = 0;
        float curUpLoadSize = 0;
    };
    // Runs an ABUpdater against `address` until it ends (30 s at most); `eachFrame` may act
    // between frames (cut the server, …).
    Run update(const std::string& address, const std::function<void(ABUpdater&)>& eachFrame = {});

    fs::path liveFolder() const { return user / "AssetBundle" / "Android"; }
    // The installed set from the live record, checking that every listed file is there with that
    // MD5 and that no other bundle file is.
    BundleSet installedSet() const;

    lk::test::TempFolder temp;
    fs::path project;
    fs::path www;
    fs::path user;
    int builds_ = 0;
    lk::log::Capture logs;
    std::unique_ptr<lk::app::Application> app;
};

// The installed set of a live folder, checked as above (also for the kill test).
BundleSet checkedSet(const fs::path& live);

} // namespace lumenkite::test
