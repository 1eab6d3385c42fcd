/*
 * Builds a project's asset bundles and reports the outcome. runPack first settles the project, the
 * platform, the settings and the output folders, so that a bad argument ends the command before
 * any content is read. It then makes a local Application the current one, runs pack::pack with a
 * content check and a progress display as callbacks, and lays out the server folder if one was
 * asked for. Level warnings gathered during the check are held back until the packing is over and
 * do not change the exit status.
 */
#include "PackCommand.h"

#include "CliConventions.h"
#include "ContentCheck.h"
#include "ProgressLine.h"
#include "ProjectLocator.h"
#include "ProjectSettings.h"
#include "core/SystemClasses.h"
#include "engine/app/Application.h"
#include "engine/serialize/EngineClasses.h"
#include "resources/AssetUtility.h"
#include "resources/pack/BundleBuilder.h"
#include "resources/pack/CatalogBuilder.h"
#include "resources/pack/ServerFolder.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite {

namespace {

// An empty userDataFolder leaves the application's own folder in use, and an empty serverDir means
// no server folder is laid out.
struct PackCommandOptions {
    std::string project; // empty: ProjectLocator decides
    std::string platform = "android";
    bool noInstall = false;
    bool noCheck = false;
    std::string userDataFolder;
    std::string serverDir;
    bool catalog = false;
};

// The pack ran and failed: content or settings at fault, a failed write.
int fail(const std::string& message) {
    return cli::report("pack", message, cli::Failed);
}

// The pack could not start: bad arguments, folders it cannot write.
int refuse(const std::string& message) {
    return cli::report("pack", message, cli::CannotStart);
}

// On a terminal one progress line redrawn in place (files read, then bundles written, with
// bytes); elsewhere (logs, CI) a plain line when the reading is done and one per bundle.
class PackProgressDisplay {
public:
    // The clock starts with the display, so the display should be created just before the pack for
    // the reading rate to mean anything.
    PackProgressDisplay() : line_(stdout), start_(std::chrono::steady_clock::now()) {}

    // Called by the pack for each progress report. Reading reports update the one line until the
    // last file; a report of any other stage stands for a bundle just written and must carry that
    // bundle, because it is dereferenced below.
    void operator()(const pack::PackProgress& p) {
        if (p.stage == pack::PackProgress::Stage::Reading) {
            const bool last = p.filesRead == p.filesTotal;
            line_.show(static_cast<double>(p.bytesRead), static_cast<double>(p.bytesTotal),
                       rate(p.bytesRead),
                       "reading " + std::to_string(p.filesRead) + " of " +
                           std::to_string(p.filesTotal) + " files",
                       last);
            if (last) {
                line_.clear();
                line_.print("read " + std::to_string(p.filesRead) + " files, " +
                            byteText(static_cast<double>(p.bytesRead)));
                // Restarts the clock so that the time spent reading does not lower the rate shown
                // while bundles are written.
                start_ = std::chrono::steady_clock::now();
            }
            return;
        }
        const pack::BuiltBundle& b = *p.bundle;
        // Text beyond 511 characters is cut off by snprintf.
        char text[512];
        std::snprintf(text, sizeof text, "%-40s %10s  %zu asset%s  (%s)", b.bundleName.c_str(),
                      byteText(static_cast<double>(b.size)).c_str(), b.assetCount,
                      b.assetCount == 1 ? "" : "s", b.name.c_str());
        line_.print(text);
        // The count is of finished bundles, so the one in work is the next: after 2 of 5 the line
        // says "writing bundle 3 of 5". After the last bundle there is nothing left to announce
        // and the line is cleared.
        if (p.bundlesWritten < p.bundlesTotal) {
            line_.show(static_cast<double>(p.bytesPacked), static_cast<double>(p.bytesTotal),
                       rate(p.bytesPacked),
                       "writing bundle " + std::to_string(p.bundlesWritten + 1) + " of " +
                           std::to_string(p.bundlesTotal),
                       true);
        } else {
            line_.clear();
        }
    }

private:
    // Average bytes per second since start_, so 10 MB after 2 seconds gives 5 MB per second. If
    // the clock has not moved yet the result is 0, which avoids a division by zero. The steady
    // clock keeps the figure free of changes to the system time.
    double rate(std::uintmax_t bytes) const {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        return seconds > 0 ? static_cast<double>(bytes) / seconds : 0;
    }

    ProgressLine line_;
    std::chrono::steady_clock::time_point start_;
};

// What the level rules found: listed, but the levels are packed all the same.
void reportLevelWarnings(const std::vector<std::string>& warnings) {
    if (warnings.empty()) {
        return;
    }
    std::fprintf(stderr,
                 "lumenkite pack: the level checks found %zu problem%s (packed all the same; "
                 "`lumenkite level check` gates on them):\n",
                 warnings.size(), warnings.size() == 1 ? "" : "s");
    for (const std::string& line : warnings) {
        std::fprintf(stderr, "  %s\n", line.c_str());
    }
}

// Takes the options by value because the project path is replaced by the located one. Returns the
// exit status: CannotStart for what refuse reports, Failed once the pack itself or the server
// folder has gone wrong, and 0 otherwise.
int runPack(PackCommandOptions options) {
    options.project = locateProject(options.project);
    auto platform = lk::app::parsePlatform(options.platform);
    if (!platform) {
        return refuse(platform.error());
    }
    // Desktop is a name the parser accepts, so it needs its own refusal here.
    if (*platform == lk::app::Platform::Desktop) {
        return refuse("bundles are built for a device platform: --platform android, ios or webgl");
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(options.project, ec)) {
        return refuse("no project folder at " + options.project);
    }
    // Only the success of the load matters here; the settings themselves are dropped. Broken
    // settings are thus reported before any output folder is looked at, with a status that
    // loadFailureStatus picks.
    if (auto settings = ProjectSettings::load(options.project); !settings) {
        return cli::report("pack", settings.error(),
                           ProjectSettings::loadFailureStatus(options.project));
    }
    lk::app::Application app(options.project, *platform);
    // Has to come before the outputs are collected, because userDataFolder() is asked there for
    // the folder to check.
    if (!options.userDataFolder.empty()) {
        app.setUserDataFolder(options.userDataFolder);
    }
    // Lists just the folders this run will write: the packaged one in any case, the per-user one
    // unless --no-install is given, the server folder if named. One that cannot be used stops the
    // command before the build, not halfway through it.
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
    // The current application is a pointer to a local object, so it is reset below before this
    // function returns. A new early return between the two calls would leave it dangling.
    lk::app::Application::setCurrent(&app);
    lk::registerEngineClasses();
    registerSystemClasses();

    PackProgressDisplay display;
    pack::PackOptions packOptions;
    packOptions.install = !options.noInstall;
    packOptions.catalog = options.catalog;
    packOptions.withServer = !options.serverDir.empty();
    std::vector<std::string> levelWarnings;
    if (!options.noCheck) {
        // The return value carries what the check reports to the pack, while level rule findings
        // go into levelWarnings on the side. The list and the display are captured by reference
        // and must outlive the call to pack::pack.
        packOptions.check = [&levelWarnings](const std::string& assetPath, std::string_view bytes) {
            return checkContentFile(assetPath, bytes, &levelWarnings);
        };
    }
    packOptions.progress = [&display](const pack::PackProgress& p) { display(p); };
    auto report = pack::pack(packOptions);
    // Has three states: empty when no server folder was asked for or the pack failed, an error
    // when writing it failed, and a report when it worked.
    std::optional<lk::Result<pack::ServerFolderReport>> served;
    if (report && !options.serverDir.empty()) {
        // Stays empty without --catalog, so the server folder then gets no catalog files.
        std::vector<std::pair<std::string, std::string>> catalogFiles;
        if (options.catalog) {
            catalogFiles = pack::catalogServerFiles(report->catalogText);
        }
        served = pack::writeServerFolder(report->build, options.serverDir,
                                         AssetUtility::GetRunTimePlatformName().value_or(""),
                                         catalogFiles);
    }
    lk::app::Application::setCurrent(nullptr);
    // Comes before the test of the report, so the warnings are shown even when the pack failed.
    reportLevelWarnings(levelWarnings);
    if (!report) {
        return fail(report.error());
    }
    std::uintmax_t total = 0;
    std::size_t assets = 0;
    for (const pack::BuiltBundle& bundle : report->build.bundles) {
        total += bundle.size;
        assets += bundle.assetCount;
    }
    std::printf("%zu bundles, %zu assets, %s in %s\n", report->build.bundles.size(), assets,
                byteText(static_cast<double>(total)).c_str(), report->outputFolder.c_str());
    for (const std::string& removed : report->removed) {
        std::printf("removed stale bundle %s\n", removed.c_str());
    }
    if (!report->installFolder.empty()) {
        std::printf("installed into %s\n", report->installFolder.c_str());
    }
    if (!report->catalogFolder.empty()) {
        std::printf("addressable catalog and local bundles in %s\n", report->catalogFolder.c_str());
    }
    // By now the bundles are built and their lines printed. A server folder that could not be
    // written still makes the whole command fail, so a script does not go on to publish it.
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
    // Shared with the callback, because the parser writes into these fields after this function
    // has returned.
    auto options = std::make_shared<PackCommandOptions>();
    CLI::App* cmd = app.add_subcommand(
        "pack",
        "Check a project's content, then build its asset bundles, bundle manifest and "
        "Version.xml from the \"bundles\" layout in ProjectSettings/project.json "
        "(docs/content-pipeline.md). Every problem found is listed as file:line and nothing is "
        "written. The packaged and the per-user bundle folders switch to the new set as a "
        "whole: an interrupted pack leaves the old set.");
    // Not required: left out, it stays empty and locateProject picks the project.
    cmd->add_option("project", options->project, kProjectArgumentHelp);
    cmd->add_option("--platform", options->platform,
                    "Device platform to build for: android, ios, webgl; the bundles go to "
                    "StreamingAssets/AssetBundle/<Platform>/")
        ->capture_default_str();
    cmd->add_flag("--no-install", options->noInstall,
                  "Do not copy the bundles and Version.xml into the per-user bundle folder "
                  "(as a device's first start would)");
    cmd->add_flag("--no-check", options->noCheck,
                  "Pack without checking the content first (by default Lua scripts must "
                  "compile, level files read as levels and JSON files parse; what the level "
                  "rules of `lumenkite level check` find is listed as warnings)");
    cmd->add_option("--user-data", options->userDataFolder,
                    "Per-user data folder to install into (default: "
                    "$XDG_DATA_HOME/lumenkite/<project id>)");
    cmd->add_option("--server-dir", options->serverDir,
                    "Also lay out what a content server serves for `lumenkite update`: the "
                    "bundles and Version.xml in DIR/<Platform>/ (docs/content-update.md)");
    cmd->add_flag("--catalog", options->catalog,
                  "Also build the addressable catalog (for `run --loader addressable`): the "
                  "catalog and the local bundles in StreamingAssets/aa/<Platform>/; with "
                  "--server-dir its remote copy and catalog.hash beside the bundles there "
                  "(docs/addressable-assets.md)");
    // Hands runPack a copy of the options and throws its status, which is how a CLI11 callback
    // passes on an exit code.
    cmd->callback([options] { throw CLI::RuntimeError(runPack(*options)); });
}

} // namespace lumenkite
