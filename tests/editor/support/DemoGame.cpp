/*
 * Closes the editor's player, runs the game from the same project in a nested scope, and hands
 * back the entries captured there. Application, resource store and managers are reached through
 * process-wide state, so the run installs its own and puts the screen's back before its locals are
 * destroyed. The managers are reset on both sides of the run, so nothing they hold passes from one
 * to the other.
 */
#include "support/DemoGame.h"

#include "engine/serialize/FileSceneSource.h"
#include "events/GameSceneMgr.h"
#include "events/MsgMgr.h"
#include "resources/ResMgr.h"
#include "resources/loaders/EditorLoader.h"
#include "script/LuaMgr.h"
#include "tables/TableMgr.h"

namespace lumenkite::test {

namespace {

void resetModules() {
    MsgMgr::ResetForTesting();
    ResMgr::ResetForTesting();
    TableMgr::ResetForTesting();
    GameSceneMgr::ResetForTesting();
    LuaMgr::ResetForTesting();
}

} // namespace

std::vector<lk::log::Entry> PlayLevel(EditorScreen& screen, int level, int frames) {
    screen.player.reset();
    // The shell is a raw pointer into the scene of the player that just ended, so it is cleared
    // with it.
    screen.shell = nullptr;
    resetModules();
    std::vector<lk::log::Entry> log;
    {
        lk::app::Application app(screen.project);
        app.setSystemLanguage(lk::app::SystemLanguage::English);
        app.setStartLevel(level);
        app.setUserDataFolder(screen.temp.path() / "game-user");
        lk::app::Application::setCurrent(&app);
        lk::ResourceStore resources(screen.project);
        lk::ResourceStore::setCurrent(&resources);
        EditorLoader::ProjectPathLookup = true; // as `lumenkite run` with "editorAssets"
        lk::log::Capture capture;
        {
            lk::Player game(std::make_unique<lk::SimulatedClock>(1.0 / 60));
            lk::registerSceneFolder(game.scenes(), screen.project / "Assets/Scenes");
            if (game.scenes().loadScene("Splash") != nullptr) {
                game.run(frames);
            } else {
                lk::log::error("the project has no scene Splash");
            }
        }
        // Read after the inner scope closed, so entries logged while the player is torn down are
        // included.
        log = capture.entries();
        EditorLoader::ProjectPathLookup = false;
        // Must happen before the closing brace: the local store and application die there, and the
        // current pointers would dangle.
        lk::ResourceStore::setCurrent(&screen.resources);
        lk::app::Application::setCurrent(&screen.app);
    }
    resetModules();
    return log;
}

bool Logged(const std::vector<lk::log::Entry>& log, std::string_view text) {
    for (const lk::log::Entry& e : log) {
        if (e.level == lk::log::Level::Info && e.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string Dump(const std::vector<lk::log::Entry>& log) {
    std::string text;
    for (const lk::log::Entry& e : log) {
        text += "[" + std::string(lk::log::toString(e.level)) + "] " + e.message + "\n";
    }
    return text;
}

} // namespace lumenkite::test
