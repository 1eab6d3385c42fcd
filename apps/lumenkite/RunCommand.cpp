#include "RunCommand.h"

#include "ProjectSettings.h"
#include "core/ProjectSetting.h"
#include "core/SystemClasses.h"
#include "engine/app/Application.h"
#include "engine/assets/ResourceStore.h"
#include "engine/filesystem/FileIO.h"
#include "engine/input/Replay.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/prefs/Preferences.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/serialize/FileSceneSource.h"
#include "resources/loaders/EditorLoader.h"

#include <csignal>
#include <cstdio>
#include <thread>

namespace lumenkite {

namespace {

struct RunOptions {
    std::string project = LK_DEMO_PROJECT;
    std::int64_t frames = 0;
    double fixedDt = 0;
    std::string platform = "desktop";
    std::string language;
    std::string logLevel = "info";
    std::string inputFile;
    std::string loader;
    bool editorAssets = false;
};

volatile std::sig_atomic_t interrupted = 0;

int fail(const std::string& message) {
    std::fprintf(stderr, "lumenkite run: %s\n", message.c_str());
    return 2;
}

int run(const RunOptions& options) {
    auto platform = lk::app::parsePlatform(options.platform);
    if (!platform) {
        return fail(platform.error());
    }
    if (options.logLevel == "info") {
        lk::log::setMinimumLevel(lk::log::Level::Info);
    } else if (options.logLevel == "warning") {
        lk::log::setMinimumLevel(lk::log::Level::Warning);
    } else if (options.logLevel == "error") {
        lk::log::setMinimumLevel(lk::log::Level::Error);
    } else {
        return fail("--log-level must be info, warning or error, not '" + options.logLevel + "'");
    }
    if (!options.loader.empty()) {
        std::optional<ResLoaderType> type = parseLoaderType(options.loader);
        if (!type) {
            return fail("--loader must be editor, resources, bundles or addressables, not '" +
                        options.loader + "'");
        }
        ProjectSetting::LoaderTypeOverride = type;
    }
    if (options.editorAssets &&
        ProjectSetting::LoaderTypeOverride != std::optional(ResLoaderType::Editor)) {
        return fail("--editor-assets goes with --loader editor");
    }
    EditorLoader::ProjectPathLookup = options.editorAssets;
    auto settings = ProjectSettings::load(options.project);
    if (!settings) {
        return fail(settings.error());
    }
    if (settings->scenes.empty()) {
        return fail(options.project +
                    "/ProjectSettings/project.json lists no scenes to start with");
    }

    if (ProjectSetting::LoaderTypeOverride == std::optional(ResLoaderType::Assetbundle) &&
        *platform == lk::app::Platform::Desktop) {
        return fail("bundles are built for a device platform: add --platform android (or the "
                    "platform `lumenkite pack --platform` built for)");
    }
    lk::app::Application app(settings->folder, *platform);
    if (!options.language.empty()) {
        auto language = lk::app::parseSystemLanguage(options.language);
        if (!language) {
            return fail(language.error());
        }
        app.setSystemLanguage(*language);
    }
    lk::app::Application::setCurrent(&app);

    lk::registerEngineClasses();
    registerSystemClasses();
    lk::ResourceStore resources(settings->folder);
    lk::ResourceStore::setCurrent(&resources);

    std::unique_ptr<lk::Clock> clock;
    if (options.fixedDt > 0) {
        clock = std::make_unique<lk::SimulatedClock>(options.fixedDt);
    }
    lk::Player player(std::move(clock));
    std::unique_ptr<lk::ReplayPlayer> replay;
    if (!options.inputFile.empty()) {
        auto text = lk::fs::readFile(options.inputFile);
        if (!text) {
            return fail(text.error());
        }
        auto events = lk::parseReplay(*text, options.inputFile);
        if (!events) {
            return fail(events.error());
        }
        replay = std::make_unique<lk::ReplayPlayer>(player, std::move(*events));
    }
    lk::prefs::Preferences prefs(app.userDataFolder());
    player.addHook(lk::FramePhase::EndOfFrame, [&prefs] { prefs.saveIfDirty(); });

    std::filesystem::path sceneFolder = settings->folder / "Assets" / "Scenes";
    lk::registerSceneFolder(player.scenes(), sceneFolder);
    for (const std::string& name : settings->scenes) {
        if (!player.scenes().hasScene(name)) {
            return fail("scene '" + name + "' of the scene list has no file in " +
                        sceneFolder.string());
        }
    }

    lk::log::info("Running project '{}' ({}, {}, language {}){}", settings->name,
                  lk::app::toString(app.platform()),
                  options.fixedDt > 0 ? "simulated clock" : "real clock",
                  lk::app::toString(app.systemLanguage()),
                  options.frames > 0 ? " for " + std::to_string(options.frames) + " frames" : "");
    if (player.scenes().loadScene(settings->scenes.front()) == nullptr) {
        return fail("the first scene '" + settings->scenes.front() + "' could not be loaded");
    }

    std::signal(SIGINT, [](int) { interrupted = 1; });
    std::signal(SIGTERM, [](int) { interrupted = 1; });
    // On the real clock a headless run keeps to about 60 frames a second instead of spinning.
    const auto framePeriod = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    for (std::int64_t i = 0;
         (options.frames == 0 || i < options.frames) && !interrupted && !player.quitRequested();
         ++i) {
        player.step();
        if (options.fixedDt <= 0) {
            next += framePeriod;
            std::this_thread::sleep_until(next);
        }
    }
    prefs.saveIfDirty();
    lk::log::info("Stopped after {} frames", player.time().frameCount());
    lk::app::Application::setCurrent(nullptr);
    return 0;
}

} // namespace

void addRunCommand(CLI::App& app) {
    auto options = std::make_shared<RunOptions>();
    CLI::App* cmd =
        app.add_subcommand("run", "Boot a content project and run its frames (headless)");
    cmd->add_option("project", options->project,
                    "Content project folder (default: the demo project)")
        ->capture_default_str();
    cmd->add_option("--frames", options->frames, "Frames to run, then stop (0: until interrupted)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    cmd->add_option("--fixed-dt", options->fixedDt,
                    "Run on a simulated clock advancing this many seconds per frame (0: real time)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    cmd->add_option("--platform", options->platform,
                    "Platform to emulate: desktop, android, ios, webgl")
        ->capture_default_str();
    cmd->add_option(
        "--language", options->language,
        "Device language, e.g. English, ChineseSimplified (default: from the environment)");
    cmd->add_option("--log-level", options->logLevel, "Lowest level shown: info, warning, error")
        ->capture_default_str();
    cmd->add_option("--input", options->inputFile,
                    "Replay file of keys, clicks and touches to feed in at given frames "
                    "(see docs/replay-files.md)");
    cmd->add_option("--loader", options->loader,
                    "Resource back-end for this run, instead of the project's ResLoaderType: "
                    "editor, resources, bundles (after `lumenkite pack`), addressables");
    cmd->add_flag("--editor-assets", options->editorAssets,
                  "With --loader editor: load assets by their project path (Assets/...) "
                  "straight from the project folder");
    cmd->callback([options] { throw CLI::RuntimeError(run(*options)); });
}

} // namespace lumenkite
