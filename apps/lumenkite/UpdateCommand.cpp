/*
 * Runs one content update from the command line. The options become a project folder, a platform
 * and a server address. An Application is then made current, and a Player steps an ABUpdater
 * component until it finishes or a signal arrives. The server address and the current application
 * are process-wide and are set before the component exists. The loop in runUpdate also owns the
 * terminal: it drains the captured log, redraws the progress line and then waits for work. The
 * updater's outcome decides both the closing line and the exit status.
 */
#include "UpdateCommand.h"

#include "CliConventions.h"
#include "ProgressLine.h"
#include "ProjectLocator.h"
#include "ProjectSettings.h"
#include "core/SystemClasses.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/serialize/EngineClasses.h"
#include "resources/AssetUtility.h"
#include "update/ABUpdater.h"
#include "update/ContentServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

namespace lumenkite {

namespace {

struct UpdateOptions {
    std::string project;
    std::string contentUrl;
    std::string userDataFolder;
    std::string platform = "android";
    bool verbose = false;
};

// Set by the signal handler and tested by the update loop. A handler may portably write little
// more than a volatile sig_atomic_t, so the cleanup and the closing message are left to the loop's
// caller.
volatile std::sig_atomic_t interrupted = 0;

int usageError(const std::string& message) {
    return cli::report("update", message, cli::CannotStart);
}

// The project a command works on when none is named: the one the current folder lies in, else
// the demo (ProjectLocator).
std::string projectOrDefault(const std::string& named) {
    return locateProject(named);
}

// Builds the closing line from the outcome alone, so an update that finished just as a signal came
// in is still reported as finished.
std::string summary(const ABUpdater& updater, double seconds) {
    const double received = static_cast<double>(updater.receivedBytes());
    // A duration of zero shows "-" in place of a rate, which avoids the division.
    const std::string rate = seconds > 0 ? byteText(received / seconds) + "/s" : std::string("-");
    char timing[128];
    std::snprintf(timing, sizeof timing, "%s in %.1f s (%s)", byteText(received).c_str(), seconds,
                  rate.c_str());
    switch (updater.outcome()) {
    case ABUpdater::Outcome::UpToDate:
        return "up to date: nothing to fetch";
    case ABUpdater::Outcome::Updated:
    case ABUpdater::Outcome::UpdatedAtNextStart:
        // With three bundles fetched and one shifted this reads "updated: 3 bundles fetched, 1
        // copied from the package, " followed by the timing. With none shifted the middle part is
        // left out.
        return "updated: " + std::to_string(updater.downloadedCount()) + " bundle" +
               (updater.downloadedCount() == 1 ? "" : "s") + " fetched" +
               (updater.shiftedCount() > 0
                    ? ", " + std::to_string(updater.shiftedCount()) + " copied from the package"
                    : std::string()) +
               ", " + timing;
    case ABUpdater::Outcome::Failed:
        return "update failed: " + updater.failure() +
               ". The installed bundles are unchanged; run again to go on where it stopped";
    // The caller's loop ends on finished() or on a signal, so an outcome still Running here means
    // the signal ended it.
    case ABUpdater::Outcome::Running:
        break;
    }
    return "update interrupted. The installed bundles are unchanged; run again to go on where it "
           "stopped";
}

// Returns the process exit status. The refusals come first, so a bad option or address is reported
// before the application, the player and the signal handlers are set up.
int runUpdate(const UpdateOptions& options) {
    const std::string project = projectOrDefault(options.project);
    auto platform = lk::app::parsePlatform(options.platform);
    if (!platform) {
        return usageError(platform.error());
    }
    // Desktop is a platform the parser can return, so it needs a refusal of its own here.
    if (*platform == lk::app::Platform::Desktop) {
        return usageError("bundles are built for a device platform: --platform android, ios or "
                          "webgl");
    }
    auto settings = ProjectSettings::load(project);
    if (!settings) {
        // Unlike the usage errors, which end with CannotStart, a failed load takes its status from
        // loadFailureStatus for this project.
        return cli::report("update", settings.error(), ProjectSettings::loadFailureStatus(project));
    }
    auto address = ContentServer::resolveAddress(options.contentUrl, settings->contentServer);
    if (!address) {
        return usageError(address.error());
    }
    // The result has two layers: the test above catches an address that could not be resolved,
    // this one catches that none was given anywhere. Past this point address->value() can be read.
    if (!*address) {
        return usageError(std::string("no content server: pass --content-url URL, set $") +
                          ContentServer::kEnvironmentVariable +
                          " or \"contentServer\" in ProjectSettings/project.json");
    }
    ContentServer::Address = *address;

    lk::app::Application app(settings->folder, *platform);
    if (!options.userDataFolder.empty()) {
        app.setUserDataFolder(options.userDataFolder);
    }
    // Checked after the override above, so the folder tested is the one the application will use.
    if (std::string problem = cli::outputFolderProblem(app.userDataFolder()); !problem.empty()) {
        return usageError(app.userDataFolder().string() + ": " + problem);
    }
    lk::app::Application::setCurrent(&app);
    lk::registerEngineClasses();
    registerSystemClasses();

    // Log lines are printed here, above the progress line, instead of by the log itself.
    lk::log::Capture logs(lk::log::Capture::Echo::Mute);
    ProgressLine progress(stderr);
    std::printf("updating %s from %s/%s/\n", AssetUtility::AssetBundleInputPath().c_str(),
                address->value().c_str(), AssetUtility::GetRunTimePlatformName()->c_str());
    // stdout is fully buffered when it goes to a pipe or a file; without the flush this line could
    // appear only after the downloads.
    std::fflush(stdout);

    // Locals are destroyed in reverse order, so the player goes before the log capture and the
    // application.
    lk::Player player;
    lk::SceneObject* holder = lk::SceneObject::create("ContentUpdate");
    ABUpdater* updater = holder->addComponent<ABUpdater>();

    // From here an interrupt no longer kills the process. The loop sees the flag at its next test,
    // and the summary is still printed.
    std::signal(SIGINT, [](int) { interrupted = 1; });
    std::signal(SIGTERM, [](int) { interrupted = 1; });
    const auto started = std::chrono::steady_clock::now();
    // Kept to notice when the updater moves to another item. It is brought level with
    // currentItem() in each pass before it is dereferenced.
    const ResUpdateItem* shownItem = nullptr;
    while (!updater->finished() && interrupted == 0) {
        player.step();
        for (const lk::log::Entry& entry : logs.entries()) {
            if (entry.level != lk::log::Level::Info || options.verbose) {
                progress.print("[" + std::string(lk::log::toString(entry.level)) + "] " +
                               entry.message);
            }
        }
        // Clearing after printing keeps an entry from being shown again in the next pass and stops
        // the capture from growing.
        logs.clear();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (const ResUpdateItem* item = updater->currentItem(); item != shownItem) {
            shownItem = item;
            // Without a terminal, one plain line per item stands in for the progress line.
            if (item != nullptr && !progress.onTerminal()) {
                std::printf("fetching %s (%s)\n", item->ResName.c_str(),
                            byteText(item->ResSize).c_str());
                std::fflush(stdout);
            }
        }
        if (shownItem != nullptr) {
            progress.show(updater->doneBytes(), updater->totalBytes(),
                          elapsed > 0 ? static_cast<double>(updater->receivedBytes()) / elapsed : 0,
                          shownItem->ResName);
        }
        // The downloads run on the web thread; the frames only hand over between them. The
        // loop waits until the updater has something to do (or for the next refresh of the
        // progress line), so that the next request goes out at once.
        updater->waitForWork(std::chrono::milliseconds(100));
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    progress.clear();
    // Entries logged after the loop's last clear, such as during the final wait, would otherwise
    // be lost.
    for (const lk::log::Entry& entry : logs.entries()) {
        if (entry.level != lk::log::Level::Info || options.verbose) {
            std::fprintf(stderr, "[%s] %s\n", std::string(lk::log::toString(entry.level)).c_str(),
                         entry.message.c_str());
        }
    }
    std::printf("%s\n", summary(*updater, elapsed).c_str());
    std::fflush(stdout);
    // An interrupted run is still Running, so it exits with Failed just as a failed update does.
    const bool ok = updater->outcome() == ABUpdater::Outcome::UpToDate ||
                    updater->outcome() == ABUpdater::Outcome::Updated ||
                    updater->outcome() == ABUpdater::Outcome::UpdatedAtNextStart;
    // app is a local; the global pointer to it must not outlive this function.
    lk::app::Application::setCurrent(nullptr);
    return ok ? cli::Success : cli::Failed;
}

} // namespace

// The options are shared because CLI11 keeps references to the fields and fills them while
// parsing, after this function has returned. The callback's copy of the pointer keeps them alive.
void addUpdateCommand(CLI::App& app) {
    auto options = std::make_shared<UpdateOptions>();
    CLI::App* cmd = app.add_subcommand(
        "update", "Bring the per-user bundle folder up to date from the content server: fetch "
                  "the bundles whose hash changed, check each against its MD5 and switch the "
                  "new set in whole (docs/content-update.md)");
    cmd->add_option("project", options->project, kProjectArgumentHelp);
    cmd->add_option("--content-url", options->contentUrl,
                    "Content server address (default: $LK_CONTENT_URL, else \"contentServer\" in "
                    "ProjectSettings/project.json); files are URL/<Platform>/<file>");
    cmd->add_option("--user-data", options->userDataFolder,
                    "Per-user data folder to update (default: $XDG_DATA_HOME/lumenkite/<project>)");
    cmd->add_option("--platform", options->platform,
                    "Device platform whose bundles to fetch: android, ios, webgl")
        ->capture_default_str();
    cmd->add_flag("--verbose", options->verbose, "Also show information lines (each request)");
    // A CLI11 callback returns nothing, so the exit status travels as an exception, for success
    // too.
    cmd->callback([options] { throw CLI::RuntimeError(runUpdate(*options)); });
}

} // namespace lumenkite
