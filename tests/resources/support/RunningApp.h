#pragma once
// A running application for a test: a project folder, a platform and a per-user data folder of
// the test's choosing, made current for the test's lifetime.

#include "common/TempFolder.h"
#include "engine/app/Application.h"

#include <filesystem>
#include <memory>

namespace lumenkite::test {

class RunningApp {
public:
    RunningApp(std::filesystem::path projectFolder, lk::app::Platform platform,
               std::filesystem::path userDataFolder)
        : app_(std::move(projectFolder), platform,
               [](const char*) -> const char* { return nullptr; }) {
        app_.setUserDataFolder(std::move(userDataFolder));
        lk::app::Application::setCurrent(&app_);
    }
    ~RunningApp() { lk::app::Application::setCurrent(nullptr); }
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    lk::app::Application& app() { return app_; }

private:
    lk::app::Application app_;
};

using lk::test::TempFolder;

} // namespace lumenkite::test
