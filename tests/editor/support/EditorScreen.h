#pragma once
// The level editor's screen on a copy of a project, headless at the editor's 1600x900 screen on
// a simulated 60 Hz clock, with its own preferences: what `lumenkite edit --fixed-dt` runs.

#include "common/TempFolder.h"
#include "editor/MapDataEdit.h"
#include "editor/MapRoadEdit.h"
#include "engine/app/Application.h"
#include "engine/assets/ResourceStore.h"
#include "engine/input/Replay.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/widgets/InputField.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace lumenkite::test {

class EditorScreen {
public:
    // The demo project, copied.
    static std::filesystem::path Demo();
    // World point (x, y) of the map on the screen (pixels, origin bottom-left).
    static lk::Vec2 ScreenOf(float x, float y) { return {(x + 634) * 0.45f, (y + 1000) * 0.45f}; }

    // Copies `project` (or makes an empty project when it is empty) and prepares the screen;
    // Open() loads it.
    explicit EditorScreen(const std::filesystem::path& project = Demo());
    ~EditorScreen();

    // The small art folders of the editor tests (tests/editor/data/art), with known pictures.
    static std::filesystem::path FixtureArt();
    // Replaces the copy's Assets/Art with a copy of `art`; before Open().
    void UseArt(const std::filesystem::path& art = FixtureArt());
    // Copies `picture` to `to` (a path in the project, e.g. "Assets/Art/TowerBed/a.png"), making
    // its folders; the resources are not told (before Open(), or followed by AssetsChanged).
    void AddPicture(const std::filesystem::path& picture, const std::filesystem::path& to);
    // The replay file `name` of the tests' data folder feeding this screen's player; null (the
    // test failed, saying why) when it cannot be read or parsed.
    std::unique_ptr<lk::ReplayPlayer> Replay(const std::string& name);

    // Loads the editor scene and runs its first frames; false when the scene did not load.
    bool Open(int startLevel = 0);
    void Frames(int n) { player->run(n); }
    void Click(lk::Vec2 screen);
    void Key(lk::Key key);
    // Holds Left Control, moves to `screen` and releases it there (a connect).
    void ConnectTo(lk::Vec2 screen);
    void Drag(lk::Vec2 from, lk::Vec2 to);
    // The screen point (pixels, origin bottom-left) at the centre of a panel element's
    // rectangle (the panels are a screen-space canvas at the 1600x900 reference size).
    static lk::Vec2 CentreOf(const lk::Component& element);
    void Click(const lk::Component& element) { Click(CentreOf(element)); }
    // Clicks the field, replaces its text by typing and presses Return, as a person does.
    void Type(lk::InputField& field, std::string text);
    // Ctrl+key (with Shift when asked), the keys released after.
    void Ctrl(lk::Key key, bool shift = false);

    MapDataEdit& Shell() const { return *shell; }
    MapRoadEdit& Roads() const { return *shell->mMapRoadEdit; }
    std::filesystem::path LevelPath(int level) const;

    lk::test::TempFolder temp;
    std::filesystem::path project;
    lk::log::Capture logs;
    lk::app::Application app;
    lk::ResourceStore resources;
    std::unique_ptr<lk::prefs::Preferences> prefs;
    std::unique_ptr<lk::Player> player;
    MapDataEdit* shell = nullptr;
};

} // namespace lumenkite::test
