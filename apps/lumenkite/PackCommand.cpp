#include "PackCommand.h"

#include "CliConventions.h"
#include "core/SystemClasses.h"
#include "engine/app/Application.h"
#include "engine/serialize/EngineClasses.h"
#include "resources/AssetUtility.h"
#include "resources/pack/BundleBuilder.h"
#include "resources/pack/ServerFolder.h"

#include <cstdio>
#include <optional>
#include <string>

namespace lumenkite {

namespace {

struct PackCommandOptions {
    std::string project = LK_DEMO_PROJECT;
    std::string platform = "android";
    bool noInstall = false;
    std::string userDataFolder;
    std::string serverDir;
};

// The pack ran and failed: content or settings at fault, a failed write.
int fail(const std::string& message) {
    return cli::report("pack", message, cli::Failed);
}

// The pack could not start: bad arguments, folders it cannot write.
int refuse(const std::string& message) {
    return cli::report("pack", message, cli::CannotStart);
}

std::string sizeText(std::uintmax_t bytes) {
    char text[32];
    if (bytes < 10 * 1024) {
        std::snprintf(text, sizeof text, "%ju B", bytes);
    } else {
        std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / 1024.0);
    }
    return text;
}

int runPack(const PackCommandOptions& options) {
    auto platform = lk::app::parsePlatform(options.platform);
    if (!platform) {
        return refuse(platform.error());
    }
    if (*platform == lk::app::Platform::Desktop) {
        return refuse("bundles are built for a device platform: --platform android, ios or webgl");
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(options.project, ec)) {
        return refuse("no project folder at " + options.project);
    }
    lk::app::Application app(options.project, *platform);
    if (!options.userDataFolder.empty()) {
        app.setUserDataFolder(options.userDataFolder);
    }
    std::vector<std::filesystem::path> outputs{app.packagedContentFolder()};
    if (!options.noInstall) {
        outputs.push_back(app.userDataFolder());
    }
    if (!options.serverDir.empty()) {
        outputs.push_back(options.serverDir);
    }
    for (const std::filesystem::path& folder : outputs) {
        if (std::string problem = cli::outputFolderProblem(folder); !problem.empty()) {
            return refuse(folder.string() + ": " + problem);
        }
    }
    lk::app::Application::setCurrent(&app);
    lk::registerEngineClasses();
    registerSystemClasses();

    auto report = pack::pack({.install = !options.noInstall});
    std::optional<lk::Result<pack::ServerFolderReport>> served;
    if (report && !options.serverDir.empty()) {
        served = pack::writeServerFolder(report->build, options.serverDir,
                                         AssetUtility::GetRunTimePlatformName().value_or(""));
    }
    lk::app::Application::setCurrent(nullptr);
    if (!report) {
        return fail(report.error());
    }
    std::uintmax_t total = 0;
    std::size_t assets = 0;
    for (const pack::BuiltBundle& bundle : report->build.bundles) {
        std::printf("%-40s %10s  %zu asset%s  (%s)\n", bundle.bundleName.c_str(),
                    sizeText(bundle.bytes.size()).c_str(), bundle.assetCount,
                    bundle.assetCount == 1 ? "" : "s", bundle.name.c_str());
        total += bundle.bytes.size();
        assets += bundle.assetCount;
    }
    std::printf("%zu bundles, %zu assets, %s in %s\n", report->build.bundles.size(), assets,
                sizeText(total).c_str(), report->outputFolder.c_str());
    for (const std::string& removed : report->removed) {
        std::printf("removed stale bundle %s\n", removed.c_str());
    }
    if (!report->installFolder.empty()) {
        std::printf("installed into %s\n", report->installFolder.c_str());
    }
    if (served) {
        if (!*served) {
            return fail(served->error());
        }
        for (const std::string& removed : (*served)->removed) {
            std::printf("removed stale bundle %s from the server folder\n", removed.c_str());
        }
        std::printf("server folder %s (serve %s as the content server's address)\n",
                    (*served)->folder.c_str(), options.serverDir.c_str());
    }
    return 0;
}

} // namespace

void addPackCommand(CLI::App& app) {
    auto options = std::make_shared<PackCommandOptions>();
    CLI::App* cmd = app.add_subcommand(
        "pack",
        "Build a project's asset bundles, bundle manifest and Version.xml from the \"bundles\" "
        "layout in ProjectSettings/project.json (docs/content-pipeline.md)");
    cmd->add_option("project", options->project,
                    "Content project folder (default: the demo project)")
        ->capture_default_str();
    cmd->add_option("--platform", options->platform,
                    "Device platform to build for: android, ios, webgl; the bundles go to "
                    "StreamingAssets/AssetBundle/<Platform>/")
        ->capture_default_str();
    cmd->add_flag("--no-install", options->noInstall,
                  "Do not copy the bundles and Version.xml into the per-user bundle folder "
                  "(as a device's first start would)");
    cmd->add_option("--user-data", options->userDataFolder,
                    "Per-user data folder to install into (default: "
                    "$XDG_DATA_HOME/lumenkite/<project>)");
    cmd->add_option("--server-dir", options->serverDir,
                    "Also lay out what a content server serves for `lumenkite update`: the "
                    "bundles and Version.xml in DIR/<Platform>/ (docs/content-update.md)");
    cmd->callback([options] { throw CLI::RuntimeError(runPack(*options)); });
}

} // namespace lumenkite
