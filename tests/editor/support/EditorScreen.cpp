/*
 * Sets up a level editor on a throwaway project copy and drives it through queued input, as a user
 * would. The constructor publishes the application, resources, project folder and preferences
 * through process-wide pointers, Open() loads the scene and finds the shell, and the destructor
 * takes the pointers back. The input helpers queue events and then run frames, so a call returns
 * after the editor has had frames to react. Since the state is global, one screen should be live
 * at a time.
 */
#include "support/EditorScreen.h"

#include "core/SystemClasses.h"
#include "editor/LevelFile.h"
#include "engine/filesystem/FileIO.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"
#include "engine/serialize/EngineClasses.h"
#include "engine/serialize/FileSceneSource.h"

#include <gtest/gtest.h>

namespace lumenkite::test {

namespace stdfs = std::filesystem;

namespace {

// An empty `from` gives a project holding just an empty Assets folder. The filesystem calls throw
// on failure, so a missing source ends the constructor.
stdfs::path copyProject(const stdfs::path& from, const stdfs::path& into) {
    stdfs::path to = into / "project";
    if (from.empty()) {
        stdfs::create_directories(to / "Assets");
        return to;
    }
    // Links are copied as links instead of being followed.
    stdfs::copy(from, to, stdfs::copy_options::recursive | stdfs::copy_options::copy_symlinks);
    return to;
}

} // namespace

stdfs::path EditorScreen::Demo() {
    return stdfs::path(LK_SOURCE_DIR) / "content/demo";
}

// The initialisers rely on the order of the members in the class: `temp` must exist before the
// copy is made in it, and `app` and `resources` need the finished `project`.
EditorScreen::EditorScreen(const stdfs::path& from)
    : project(copyProject(from, temp.path())), app(project), resources(project) {
    app.setScreenSize({1600, 900});
    app.setUserDataFolder(temp.path() / "user");
    lk::app::Application::setCurrent(&app);
    lk::registerEngineClasses();
    registerSystemClasses();
    lk::ResourceStore::setCurrent(&resources);
    // Needs the user data folder set above, or the preferences would not land in the temporary
    // folder.
    prefs = std::make_unique<lk::prefs::Preferences>(app.userDataFolder());
    MapDataEdit::ProjectFolder = project;
    MapDataEdit::Preferences = prefs.get();
    player = std::make_unique<lk::Player>(std::make_unique<lk::SimulatedClock>(1.0 / 60));
}

EditorScreen::~EditorScreen() {
    // The player goes first, while the preferences, resources and application its scene may use
    // are still in place. The statics are then cleared, since they would point into a dead screen.
    player.reset();
    MapDataEdit::ProjectFolder.clear();
    MapDataEdit::Preferences = nullptr;
    MapDataEdit::StartLevel = 0;
    lk::ResourceStore::setCurrent(nullptr);
    lk::app::Application::setCurrent(nullptr);
}

stdfs::path EditorScreen::FixtureArt() {
    return stdfs::path(LK_TEST_DATA_DIR) / "art";
}

std::unique_ptr<lk::ReplayPlayer> EditorScreen::Replay(const std::string& name) {
    auto text = lk::fs::readFile(stdfs::path(LK_TEST_DATA_DIR) / name);
    if (!text) {
        ADD_FAILURE() << text.error();
        return nullptr;
    }
    auto events = lk::parseReplay(*text, name);
    if (!events) {
        ADD_FAILURE() << events.error();
        return nullptr;
    }
    // The result refers to this screen's player, so it must be dropped before the player is.
    return std::make_unique<lk::ReplayPlayer>(*player, std::move(*events));
}

void EditorScreen::UseArt(const stdfs::path& art) {
    stdfs::remove_all(project / "Assets/Art");
    stdfs::copy(art, project / "Assets/Art", stdfs::copy_options::recursive);
    // The store was built over the old art, so it has to look at the folder again.
    resources.rescan();
}

void EditorScreen::AddPicture(const stdfs::path& picture, const stdfs::path& to) {
    stdfs::create_directories((project / to).parent_path());
    stdfs::copy_file(picture, project / to);
}

bool EditorScreen::Open(int startLevel) {
    MapDataEdit::StartLevel = startLevel;
    lk::registerSceneFolder(player->scenes(), stdfs::path(LK_SOURCE_DIR) / "content/editor/Scenes");
    if (player->scenes().loadScene("LevelEditor") == nullptr) {
        return false;
    }
    Frames(3);
    lk::SceneObject* o = lk::SceneObject::find("MapDataEdit");
    // Stays null when the object or its component is missing, and Open() then reports false
    // although the scene loaded.
    shell = o != nullptr ? o->getComponent<MapDataEdit>() : nullptr;
    return shell != nullptr;
}

void EditorScreen::Click(lk::Vec2 screen) {
    player->input().queueMouseMove(screen);
    // Press and release fall in different frames, so the editor sees the button held for one
    // frame.
    player->input().queueMouseButton(lk::MouseButton::Left, true);
    Frames(1);
    player->input().queueMouseButton(lk::MouseButton::Left, false);
    Frames(2);
}

void EditorScreen::Key(lk::Key key) {
    player->input().queueKeyDown(key);
    Frames(1);
    player->input().queueKeyUp(key);
    Frames(1);
}

void EditorScreen::ConnectTo(lk::Vec2 screen) {
    player->input().queueKeyDown(lk::Key::LeftControl);
    Frames(1);
    player->input().queueMouseMove(screen);
    Frames(1);
    player->input().queueKeyUp(lk::Key::LeftControl);
    Frames(1);
}

void EditorScreen::Drag(lk::Vec2 from, lk::Vec2 to) {
    player->input().queueMouseMove(from);
    player->input().queueMouseButton(lk::MouseButton::Left, true);
    Frames(1);
    // Moves in quarters with a frame after each: from (0, 0) to (40, 0) the pointer stops at 10,
    // 20, 30 and 40, so the last step is at `to` before the release.
    for (int i = 1; i <= 4; ++i) {
        float t = static_cast<float>(i) / 4;
        player->input().queueMouseMove(from + (to - from) * t);
        Frames(1);
    }
    player->input().queueMouseButton(lk::MouseButton::Left, false);
    Frames(2);
}

lk::Vec2 EditorScreen::CentreOf(const lk::Component& element) {
    const lk::UIRect* rect = element.sceneObject()->uiRect();
    if (rect == nullptr) {
        return {};
    }
    std::array<lk::Vec3, 4> corners = rect->worldCorners();
    // Corners 0 and 2 are diagonal, so their mean is the centre: (10, 20) and (110, 60) give (60,
    // 40).
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

void EditorScreen::Type(lk::InputField& field, std::string text) {
    Click(field);
    auto& in = player->input();
    // The length is read once, before the first Backspace shortens the text.
    for (std::size_t i = field.text().size(); i > 0; --i) {
        in.queueKeyDown(lk::Key::Backspace);
        Frames(1);
        in.queueKeyUp(lk::Key::Backspace);
        Frames(1);
    }
    in.queueText(std::move(text));
    Frames(1);
    Key(lk::Key::Return);
}

void EditorScreen::Ctrl(lk::Key key, bool shift) {
    auto& in = player->input();
    in.queueKeyDown(lk::Key::LeftControl);
    if (shift) {
        in.queueKeyDown(lk::Key::LeftShift);
    }
    // The modifiers get a frame of their own, so they are already held when the key goes down.
    Frames(1);
    in.queueKeyDown(key);
    Frames(1);
    in.queueKeyUp(key);
    // Released even when Shift was not pressed, which spares a second branch.
    in.queueKeyUp(lk::Key::LeftShift);
    in.queueKeyUp(lk::Key::LeftControl);
    Frames(1);
}

stdfs::path EditorScreen::LevelPath(int level) const {
    return LevelFile::PathIn(project, level);
}

} // namespace lumenkite::test
