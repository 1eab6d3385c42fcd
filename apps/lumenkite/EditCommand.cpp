/*
 * Runs the level editor as a scene inside the engine's player, on a project folder the user
 * chooses. Options are checked and completed first; then the application, resources, player and
 * presenter are built, published through statics and used by the frame loop. Those objects live on
 * the stack of one function, so the order of declaration decides what is still alive when the
 * statics are reset. Failures before the scene loads give the "cannot start" status, later ones
 * "failed".
 */
#include "EditCommand.h"

#include "CliConventions.h"
#include "HostFrames.h"
#include "ProjectLocator.h"
#include "core/SystemClasses.h"
#include "editor/MapDataEdit.h"
#include "engine/app/Application.h"
#include "engine/assets/ResourceStore.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/serialize/FileSceneSource.h"
#include "script/HotReload.h"

#include <csignal>
#include <filesystem>
#include <optional>

namespace lumenkite {

namespace {

namespace stdfs = std::filesystem;

struct EditOptions : host::FrameOptions {
    std::string project;
    // 0 stands for "not given", as the option itself accepts nothing below 1.
    int level = 0;
    bool headless = false;
    bool watch = false;
};

// The editor screen: a scene file of the host's own, loaded like any scene.
constexpr const char* kEditorScene = "LevelEditor";
// The screen the editor lays its map and panels out for, unless --size says otherwise.
constexpr lk::app::ScreenSize kEditorScreen{1600, 900};
constexpr std::int64_t kScreenshotFrames = 30;

// Written by the signal handlers and read by the frame loop, hence the one integer type a handler
// may portably set.
volatile std::sig_atomic_t interrupted = 0;

int fail(const std::string& message) {
    return cli::report("edit", message, cli::CannotStart);
}

// The project a command works on when none is named (ProjectLocator): the one the current
// folder lies in, else the demo.
stdfs::path projectToEdit(const std::string& given) {
    return locateProject(given);
}

int edit(EditOptions options) {
    if (options.headless && (options.window || !options.screenshot.empty())) {
        return fail("--headless goes with neither --window nor --screenshot");
    }
    // A designer gets a window; a replay, a screenshot or --headless run without one.
    if (!options.headless && options.screenshot.empty() && options.inputFile.empty()) {
        options.window = true;
    }
    // Has to come before the clock is chosen: for a screenshot it fills in the frame count and a
    // fixed step of 1/60 s, which is read further down.
    if (auto prepared = host::prepareFrameOptions(options); !prepared) {
        return fail(prepared.error());
    }
    const stdfs::path project = projectToEdit(options.project);
    std::error_code ec;
    if (!stdfs::is_directory(project / "Assets", ec)) {
        return fail(project.string() + " is no content project (it has no Assets folder)");
    }
    const stdfs::path sceneFolder = stdfs::path(LK_EDITOR_CONTENT) / "Scenes";
    lk::app::Application app(stdfs::absolute(project, ec));
    // The editor's own size goes in first so that --size can replace it; both must precede
    // openPresenter, which takes its size from the application.
    app.setScreenSize(kEditorScreen);
    if (auto sized = host::applyScreenSize(options, app); !sized) {
        return fail(sized.error());
    }
    lk::registerEngineClasses();
    registerSystemClasses();
    lk::ResourceStore resources(app.projectFolder());

    // Stays null without a fixed step, which leaves the player on the real clock.
    std::unique_ptr<lk::Clock> clock;
    if (options.fixedDt > 0) {
        clock = std::make_unique<lk::SimulatedClock>(options.fixedDt);
    }
    lk::Player player(std::move(clock));
    // The replay may be a null pointer when no file was named; the test below is for a failed
    // load. Held here, it lasts for the whole run.
    auto replay = host::loadReplay(player, options.inputFile);
    if (!replay) {
        return fail(replay.error());
    }
    auto presenter = host::openPresenter(options.window, options.screenshot, app,
                                         "Lumenkite level editor - " + app.projectName());
    if (!presenter) {
        return fail(presenter.error());
    }
    lk::app::Application::setCurrent(&app);
    lk::ResourceStore::setCurrent(&resources);
    lk::PresenterConnection presentation(player, **presenter);
    lk::prefs::Preferences prefs(app.userDataFolder());
    player.addHook(lk::FramePhase::EndOfFrame, [&prefs] { prefs.saveIfDirty(); });
    // The editor's statics point at this function's objects: handed back on every way out.
    MapDataEdit::ProjectFolder = app.projectFolder();
    MapDataEdit::Preferences = &prefs;
    MapDataEdit::StartLevel = options.level;
    // Declared after the application, the resources and the preferences, so it is destroyed before
    // them and no static is left pointing at a dead object. It also covers the early return when
    // the scene fails to load.
    struct Restore {
        ~Restore() {
            MapDataEdit::ProjectFolder.clear();
            MapDataEdit::Preferences = nullptr;
            MapDataEdit::StartLevel = 0;
            lk::ResourceStore::setCurrent(nullptr);
            lk::app::Application::setCurrent(nullptr);
        }
    } restore;

    // Pictures shown on the map and in the palettes come through the store, which takes their
    // new content in place; the shell then lets the palettes look at their folders again.
    std::optional<HotReload> hotReload;
    if (options.watch) {
        hotReload.emplace(player, resources);
        hotReload->addListener([](const std::vector<std::string>& changed) {
            // Looked up anew for each change, since the shell exists only once the editor scene
            // has been loaded; without it the change is passed over.
            lk::SceneObject* shell = lk::SceneObject::find("MapDataEdit");
            if (auto* edit = shell != nullptr ? shell->getComponent<MapDataEdit>() : nullptr) {
                edit->AssetsChanged(changed);
            }
        });
    }

    // The folder must be registered before the scene is asked for by name.
    lk::registerSceneFolder(player.scenes(), sceneFolder);
    lk::log::info("Editing the levels of '{}' ({}, {})", app.projectFolder().string(),
                  (*presenter)->name(), options.fixedDt > 0 ? "simulated clock" : "real clock");
    if (player.scenes().loadScene(kEditorScene) == nullptr) {
        return cli::report("edit",
                           "the editor screen " + (sceneFolder / kEditorScene).string() +
                               ".scene could not be loaded",
                           cli::Failed);
    }
    // The handlers just set the flag. The loop sees it before its next frame, so the saving below
    // and the resetting of the statics still happen after Ctrl+C.
    std::signal(SIGINT, [](int) { interrupted = 1; });
    std::signal(SIGTERM, [](int) { interrupted = 1; });
    host::runFrames(player, options.frames, options.fixedDt > 0, interrupted);
    // Catches preferences changed after the last end-of-frame save.
    prefs.saveIfDirty();
    lk::log::info("Stopped after {} frames", player.time().frameCount());
    if (!options.screenshot.empty()) {
        // saveScreenshot needs an off-screen presenter. That holds here because --window and
        // --screenshot were refused together, so openPresenter took its second branch.
        if (auto saved = host::saveScreenshot(**presenter, options.screenshot); !saved) {
            return cli::report("edit", saved.error(), cli::Failed);
        }
    }
    return cli::Success;
}

} // namespace

void addEditCommand(CLI::App& app) {
    // Shared because CLI11 keeps references to these fields until the parse, long after this
    // function has returned; the callback's copy of the pointer keeps them alive.
    auto options = std::make_shared<EditOptions>();
    CLI::App* cmd = app.add_subcommand(
        "edit", "Open the level editor of a content project (in a window, headless with a "
                "replay, or to a PNG)");
    cmd->add_option("project", options->project,
                    "Content project folder (default: the project the current folder lies in, "
                    "else the demo project)");
    cmd->add_option("--level", options->level,
                    "Level to open (default: the level saved last, \"LastEditLevel\", else 1)")
        ->check(cli::wholeNumber(1, 2'147'483'647));
    // Set before the options are declared, because their help text quotes the number: it then says
    // 30 rather than the shared default of 60.
    options->screenshotFrames = kScreenshotFrames;
    host::addFrameOptions(*cmd, *options, {"keys, clicks and wheel steps", "closed", "1600x900"});
    cmd->add_flag("--window", options->window,
                  "Show the editor in a window (the default, unless --input, --screenshot or "
                  "--headless is given)");
    cmd->add_flag("--headless", options->headless, "Run without a window and draw nothing");
    cmd->add_flag("--watch", options->watch,
                  "Show pictures of the project saved while the editor runs, new ones in their "
                  "palettes (it looks twice a second; docs/level-editor.md, \"Watching the "
                  "art\")");
    // Thrown for success as well: the exception is how the status reaches runCommandLine. The
    // options are passed by value, so what the run fills in stays in its own copy.
    cmd->callback([options] { throw CLI::RuntimeError(edit(*options)); });
}

} // namespace lumenkite
