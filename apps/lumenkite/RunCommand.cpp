/*
 * Boots a content project and runs its frames, from command-line options to exit status.
 * addRunCommand() binds the options and a callback; the callback calls run(), which checks the
 * options, loads the project's settings, sets up the application, resources, player and presenter,
 * loads the first scene and hands over to the frame loop. Several settings travel through static
 * members (LoaderTypeOverride, ProjectPathLookup, Address, Limits), so they are set before the
 * first scene loads. A signal handler shares the `interrupted` flag with the loop.
 */
#include "RunCommand.h"

#include "BundleFreshness.h"
#include "CliConventions.h"
#include "HostFrames.h"
#include "ProjectLocator.h"
#include "ProjectSettings.h"
#include "ScriptErrorReport.h"
#include "core/ProjectSetting.h"
#include "core/SystemClasses.h"
#include "engine/app/Application.h"
#include "engine/assets/ResourceStore.h"
#include "engine/filesystem/FileIO.h"
#include "engine/input/Replay.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/prefs/Preferences.h"
#include "engine/present/offscreen/OffscreenPresenter.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/serialize/FileSceneSource.h"
#include "resources/SceneAssetResolver.h"
#include "resources/addressable/AddressableSetup.h"
#include "resources/loaders/EditorLoader.h"
#include "script/HotReload.h"
#include "script/LuaMgr.h"
#include "script/bridge/LuaWatchdog.h"
#include "script/wrap/ScriptApi.h"
#include "update/ContentServer.h"

#include <cstdio>
#include <cstdlib>

namespace lumenkite {

namespace {

// Strings left empty mean the option was not given, and run() then falls back to the project or
// the environment. A level of 0 means the same, since --level accepts only 1 and up.
struct RunOptions : host::FrameOptions {
    std::string project; // empty: ProjectLocator decides
    std::string platform = "desktop";
    std::string language;
    std::string loader;
    bool editorAssets = false;
    bool noWatchdog = false;
    bool watch = false;
    std::string contentUrl;
    int level = 0;
};

// Frames a screenshot run takes when --frames is not given, on a 60 Hz simulated clock unless
// --fixed-dt says otherwise: long enough for the start scenes to settle.
constexpr std::int64_t kScreenshotFrames = 60;

// Written inside a signal handler, where volatile sig_atomic_t is the type the language allows for
// such a flag.
volatile std::sig_atomic_t interrupted = 0;

// The first SIGINT or SIGTERM stops the run at the end of the frame, interrupting a script that
// is running; a second one ends the process at once.
void onStopSignal(int signal) {
    // The second signal leaves through _Exit, which runs no destructors and flushes no streams, so
    // unsaved preferences are lost. The status follows the shell's custom: Ctrl-C is signal 2 and
    // gives 130, SIGTERM is 15 and gives 143.
    if (interrupted != 0) {
        std::_Exit(128 + signal);
    }
    interrupted = 1;
    lua::requestScriptStop();
}

// The run could not start: bad arguments, a project it cannot boot, no display for --window.
int fail(const std::string& message) {
    return cli::report("run", message, cli::CannotStart);
}

// Returns the process's exit status. The order matters: option errors are reported before anything
// is built, and the objects further down are locals that refer to earlier ones, so they are
// destroyed in reverse. Moving a declaration can leave one of them with a dangling reference
// during that teardown.
int run(RunOptions options) {
    if (auto prepared = host::prepareFrameOptions(options); !prepared) {
        return fail(prepared.error());
    }
    auto platform = lk::app::parsePlatform(options.platform);
    if (!platform) {
        return fail(platform.error());
    }
    // Without --loader the override is left as it is, so the project's own loader type applies.
    if (!options.loader.empty()) {
        std::optional<ResLoaderType> type = parseLoaderType(options.loader);
        if (!type) {
            return fail("--loader must be editor, resources, bundles or addressable, not '" +
                        options.loader + "'");
        }
        ProjectSetting::LoaderTypeOverride = type;
    }
    // Comparing with an optional also catches the case where no override is set: --editor-assets
    // alone is refused, not just --editor-assets with another loader.
    if (options.editorAssets &&
        ProjectSetting::LoaderTypeOverride != std::optional(ResLoaderType::Editor)) {
        return fail("--editor-assets goes with --loader editor");
    }
    EditorLoader::ProjectPathLookup = options.editorAssets;
    options.project = locateProject(options.project);
    auto settings = ProjectSettings::load(options.project);
    if (!settings) {
        // The status depends on why the load failed: a folder that is no project cannot start,
        // while a faulty settings file counts as failed content.
        return cli::report("run", settings.error(),
                           ProjectSettings::loadFailureStatus(options.project));
    }
    auto contentServer = ContentServer::resolveAddress(options.contentUrl, settings->contentServer);
    if (!contentServer) {
        return fail(contentServer.error());
    }
    ContentServer::Address = *contentServer;
    // Set a second time because the project's own "editorAssets" is known only now. Either source
    // switches the lookup on, and the flag cannot switch the project's setting off.
    EditorLoader::ProjectPathLookup = options.editorAssets || settings->editorAssets;
    // This check is what makes scenes.front() valid further down.
    if (settings->scenes.empty()) {
        return fail(options.project +
                    "/ProjectSettings/project.json lists no scenes to start with");
    }

    // The platform defaults to desktop, so `--loader bundles` without --platform ends here. Only a
    // loader named in the override is tested.
    if ((ProjectSetting::LoaderTypeOverride == std::optional(ResLoaderType::Assetbundle) ||
         ProjectSetting::LoaderTypeOverride == std::optional(ResLoaderType::Addressable)) &&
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
    if (auto sized = host::applyScreenSize(options, app); !sized) {
        return fail(sized.error());
    }
    app.setStartLevel(options.level);
    lk::app::Application::setCurrent(&app);
    // Stale bundles bring only a warning; the run goes on with them.
    if (ProjectSetting::LoaderTypeOverride == std::optional(ResLoaderType::Assetbundle)) {
        if (std::optional<std::string> stale = installedBundlesWarning()) {
            lk::log::warning("{}", *stale);
        }
    }

    // Both sets of classes are registered before any scene is loaded.
    lk::registerEngineClasses();
    registerSystemClasses();
    lk::ResourceStore resources(settings->folder);
    lk::ResourceStore::setCurrent(&resources);
    SceneAssetResolver sceneAssets; // outlives the player, which owns the scene sources
    // The addressable back-end's system: it reads nothing until the back-end initialises it.
    std::unique_ptr<lk::addressable::AddressableSystem> addressableSystem =
        makeAddressableSystem(app, ContentServer::Address.value_or(""));
    lk::addressable::AddressableSystem::setCurrent(addressableSystem.get());
    installAddressableLoader();

    // The clock stays null unless a fixed step is given, and the player then runs on the real
    // clock. With a step, time advances by that amount, whatever the real time a frame takes.
    std::unique_ptr<lk::Clock> clock;
    if (options.fixedDt > 0) {
        clock = std::make_unique<lk::SimulatedClock>(options.fixedDt);
    }
    lk::Player player(std::move(clock));
    LuaMgr::Limits = settings->scripts;
    // Only the time limit is lifted, as 0 seconds means off; the project's memory limit still
    // applies.
    if (options.noWatchdog) {
        LuaMgr::Limits.callSeconds = 0;
    }
    // Installed before the first scene starts the scripts, so even a runaway entry script stops.
    std::signal(SIGINT, &onStopSignal);
    std::signal(SIGTERM, &onStopSignal);
    auto replay = host::loadReplay(player, options.inputFile);
    if (!replay) {
        return fail(replay.error());
    }
    auto presenter = host::openPresenter(options.window, options.screenshot, app,
                                         "Lumenkite - " + app.projectName());
    if (!presenter) {
        lk::app::Application::setCurrent(nullptr);
        return fail(presenter.error());
    }
    lk::PresenterConnection presentation(player, **presenter);
    std::optional<HotReload> hotReload;
    if (options.watch) {
        // Built in place only with --watch. It is declared after the player and the resources it
        // works on, so it goes away before them.
        hotReload.emplace(player, resources);
    }
    lk::prefs::Preferences prefs(app.userDataFolder());
    // The hook keeps a reference to prefs, which is destroyed before the player. No frame may
    // therefore run once this function starts to unwind.
    player.addHook(lk::FramePhase::EndOfFrame, [&prefs] { prefs.saveIfDirty(); });
    // Scripts share the host's preferences, so one save writes every key; they are handed back
    // on every way out of this function.
    setScriptPreferences(&prefs);
    // Declared after prefs, so its destructor runs first: the scripts lose their pointer while the
    // preferences still exist. This covers the early returns below as well.
    struct ScriptPreferencesGuard {
        ~ScriptPreferencesGuard() { setScriptPreferences(nullptr); }
    } scriptPreferencesGuard;

    std::filesystem::path sceneFolder = settings->folder / "Assets" / "Scenes";
    lk::registerSceneFolder(player.scenes(), sceneFolder, &sceneAssets);
    // Checks the whole list before the run starts, so a missing third scene is reported at once
    // and not when the game first asks for it.
    for (const std::string& name : settings->scenes) {
        if (!player.scenes().hasScene(name)) {
            return fail("scene '" + name + "' of the scene list has no file in " +
                        sceneFolder.string());
        }
    }

    lk::log::info("Running project '{}' ({}, {}, {}, language {}){}", settings->name,
                  (*presenter)->name(), lk::app::toString(app.platform()),
                  options.fixedDt > 0 ? "simulated clock" : "real clock",
                  lk::app::toString(app.systemLanguage()),
                  options.frames > 0 ? " for " + std::to_string(options.frames) + " frames" : "");
    if (player.scenes().loadScene(settings->scenes.front()) == nullptr) {
        return fail("the first scene '" + settings->scenes.front() + "' could not be loaded");
    }

    host::runFrames(player, options.frames, options.fixedDt > 0, interrupted);
    // Catches changes made after the last end-of-frame save.
    prefs.saveIfDirty();
    lk::log::info("Stopped after {} frames", player.time().frameCount());
    if (!options.screenshot.empty()) {
        if (auto saved = host::saveScreenshot(**presenter, options.screenshot); !saved) {
            lk::app::Application::setCurrent(nullptr);
            return cli::report("run", saved.error(), cli::Failed);
        }
    }
    lk::app::Application::setCurrent(nullptr);
    // The run itself succeeded, so 0 goes in; it comes back as 1 if any script failed.
    return finishRunAfterScriptErrors(0);
}

} // namespace

// The options live in a shared_ptr because CLI11 fills them in while parsing, after this function
// has returned. The callback holds a copy of the pointer and so keeps them alive.
void addRunCommand(CLI::App& app) {
    auto options = std::make_shared<RunOptions>();
    CLI::App* cmd = app.add_subcommand(
        "run", "Boot a content project and run its frames (headless, in a window, or to a PNG)");
    cmd->add_option("project", options->project, kProjectArgumentHelp);
    // Set on the shared options before addFrameOptions() receives them. At the default 60 Hz, 60
    // frames are one second of simulated time.
    options->screenshotFrames = kScreenshotFrames;
    host::addFrameOptions(*cmd, *options,
                          {"keys, clicks and touches", "interrupted", "the platform's"});
    cmd->add_option("--platform", options->platform,
                    "Platform to emulate: desktop, android, ios, webgl")
        ->capture_default_str();
    cmd->add_option(
        "--language", options->language,
        "Device language, e.g. English, ChineseSimplified (default: from the environment)");
    cmd->add_option(
        "--loader", options->loader,
        "Resource back-end for this run, instead of the project's ResLoaderType: "
        "editor, resources, bundles (after `lumenkite pack`), addressable (after `lumenkite "
        "pack --catalog`)");
    cmd->add_flag("--editor-assets", options->editorAssets,
                  "With --loader editor: load assets by their project path (Assets/...) "
                  "straight from the project folder");
    cmd->add_flag("--no-watchdog", options->noWatchdog,
                  "Let script calls run as long as they take (for stepping through code in a "
                  "debugger); Ctrl-C still stops a running script");
    cmd->add_flag("--watch", options->watch,
                  "Reload changed Lua scripts, pictures and texts while the game runs (twice a "
                  "second; docs/getting-started.md, \"Hot reload\")");
    cmd->add_flag("--window", options->window,
                  "Show the project in a window, with keyboard, mouse and touch input (without a "
                  "usable display the run does not start: exit status 2)");
    cmd->add_option("--content-url", options->contentUrl,
                    "Content server of a scene's ABUpdater (default: $LK_CONTENT_URL, else "
                    "\"contentServer\" in ProjectSettings/project.json)");
    // The range starts at 1, which keeps 0 free to mean "not given", and ends at the largest
    // 32-bit signed integer.
    cmd->add_option("--level", options->level,
                    "Level number handed to the scripts (lk.Application.startLevel): the demo "
                    "plays that level, e.g. one just saved with `lumenkite edit`")
        ->check(cli::wholeNumber(1, 2'147'483'647));
    // Throwing is how the status leaves CLI11: RuntimeError carries run()'s result as the exit
    // code, for success as well. run() takes the options by value, so its changes stay in its own
    // copy.
    cmd->callback([options] { throw CLI::RuntimeError(run(*options)); });
}

} // namespace lumenkite
