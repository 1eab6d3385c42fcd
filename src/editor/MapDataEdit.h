#pragma once
// The level editor's shell: owns the level record being edited, builds the map grid that the
// sub-editors snap to, reads a level by number, has every sub-editor rebuild its view after a
// read, and on the save button has every sub-editor write its share back, checks the record
// and stores the level file.
//
// Beside that it keeps the one command history of all sub-editors (Ctrl+Z undo, Ctrl+Y or
// Ctrl+Shift+Z redo), a status line (the open level, "*" for unsaved changes, the last read or
// save), and a problems panel that shows what the level checks (LevelRules.h, and any rule
// added) found at the last save of the open level.
//
// The editor works on a project folder (ProjectFolder, else the running application's) and
// remembers the level saved last in the preference "LastEditLevel" (Preferences, when set).

#include "editor/EditorHistory.h"
#include "editor/LevelCheck.h"
#include "editor/LevelData.h"
#include "editor/LevelRules.h"
#include "editor/MapBgNode.h"
#include "engine/object/Handle.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/layout/GridLayout.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite {

class MapBgSelect;
class MapInfoPreview;
class MapLevelSelect;
class MapMonsterEdit;
class MapRoadEdit;
class MapSubEditor;
class MapTowerEdit;

class MapDataEdit : public lk::Behaviour {
    LK_CLASS(MapDataEdit, lk::Behaviour)
public:
    // The map grid has exactly this many cells, named 1 to 90.
    static constexpr int kGridCells = 90;
    // Lines of problems the panel has room for; more are summed up in its last line.
    static constexpr std::size_t kProblemLines = 3;

    // Set by the host before the editor screen loads: the project the level files belong to
    // (empty: the running application's project folder) and the preferences that hold
    // "LastEditLevel" (null: the preference is neither read nor written).
    static inline std::filesystem::path ProjectFolder;
    static inline lk::prefs::Preferences* Preferences = nullptr;
    // The level to open at start instead of the one "LastEditLevel" names (0: that one).
    static inline int StartLevel = 0;

    lk::Handle<lk::ToggleGroup> mToggleGroup;
    lk::Handle<lk::Toggle> mFirstToggle;
    lk::Handle<lk::GridLayout> mGridGroup;
    lk::Handle<lk::SceneObject> mMapGridItem;
    lk::Handle<lk::Button> mSaveButton;
    lk::Handle<MapLevelSelect> mMapLevelSelect;
    lk::Handle<MapBgSelect> mMapBgSelect;
    lk::Handle<MapRoadEdit> mMapRoadEdit;
    lk::Handle<MapTowerEdit> mMapTowerEdit;
    lk::Handle<MapMonsterEdit> mMapMonsterEdit;
    lk::Handle<MapInfoPreview> mMapInfoPreview;
    lk::Handle<lk::Transform> mThemeRoot;
    lk::Handle<lk::Transform> mPoltRoot;
    lk::Handle<lk::Transform> mRoadRoot;
    lk::Handle<lk::Transform> mTowerRoot;
    lk::Handle<lk::Transform> mDecorateRoot;
    lk::Handle<lk::Transform> mDecorateUpRoot;
    // The status line and the problems panel (with the label listing the problems); optional.
    lk::Handle<lk::TextLabel> mStatusLine;
    lk::Handle<lk::SceneObject> mProblemsPanel;
    lk::Handle<lk::TextLabel> mProblemsText;

    std::vector<lk::Handle<MapBgNode>> mMapGridList;
    std::optional<LevelData> mCurLevelData;

    void awake() override;
    void start() override;
    void update() override;

    // Makes `level` the current level: nothing when it is open already; else its file, or a
    // new record when it has none. A file that cannot be read or parsed is refused (the log and
    // the status line say why) and the open level stays.
    void ReadLevel(int level);
    // Every sub-editor rebuilds its view from mCurLevelData, in order.
    void UpdateData();
    // Every sub-editor writes its share, the checks run, and the level file is written; then
    // "LastEditLevel" is set. True when the file was written.
    bool SaveData();

    // The sub-editors in the order reads rebuild them and saves collect from them.
    std::vector<MapSubEditor*> SubEditors() const;
    // Hands the paths of files that changed on disk (hot reload) to every sub-editor.
    void AssetsChanged(const std::vector<std::string>& assetPaths);

    EditorHistory& History() { return history_; }
    // Adds a rule the check runs (after the standard rules, in the order added).
    void AddCheckRule(LevelCheckRule rule) { checkRules_.push_back(std::move(rule)); }
    // The problems the check found at the last save (none after a read).
    const std::vector<LevelProblem>& Problems() const { return problems_; }
    // The text of the status line, also when no label shows it.
    std::string StatusText() const;
    // The project folder level files are read from and written to.
    std::filesystem::path LevelProjectFolder() const;
    // The asset paths of the pictures of an art folder of the project ("Assets/Art/Plot/"), for
    // a palette. A folder that is missing or holds no pictures gives none and one log line; a
    // project without any art folders says so once, for all its palettes.
    std::vector<std::string> PaletteFiles(std::string_view folder);

    bool Undo();
    bool Redo();

    static void describe(lk::TypeBuilder<MapDataEdit>& t);

private:
    void BuildGrid();
    // Runs the checks on mCurLevelData, logs each problem and shows them in the panel.
    void CheckCurrentLevel();
    void ShowProblems();
    // " (2 problems: see the panel)" after a save that found some; else empty.
    std::string ProblemsNote() const;
    void ShowStatus();
    void Report(std::string message);
    // Keeps a level file that does not parse as "<file>.bak" before a save replaces it.
    bool KeepBrokenFile(int level);

    EditorHistory history_;
    std::vector<LevelCheckRule> checkRules_ = StandardLevelRules();
    std::vector<LevelProblem> problems_;
    std::string lastMessage_;
    std::string shownStatus_;
    bool artMissingReported_ = false;
};

} // namespace lumenkite
