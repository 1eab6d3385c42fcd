/*
 * Runs one level record through the editor screen. Start-up builds the grid in awake, hands the
 * shell to the sub-editors in start and then reads the first level. A read replaces mCurLevelData,
 * clears the history and lets the sub-editors rebuild from the record. A save goes the other way:
 * it empties the shared parts of the record, collects them again, checks the result and writes the
 * file. The sub-editors and the history share this one record, so those steps depend on their
 * order.
 */
#include "editor/MapDataEdit.h"

#include "editor/ArtFolder.h"
#include "editor/EditorBinding.h"
#include "editor/LevelFile.h"
#include "editor/MapBgSelect.h"
#include "editor/MapInfoPreview.h"
#include "editor/MapLevelSelect.h"
#include "editor/MapMonsterEdit.h"
#include "editor/MapRoadEdit.h"
#include "editor/MapTowerEdit.h"
#include "engine/app/Application.h"
#include "engine/filesystem/FileIO.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/widgets/Shortcuts.h"

#include <fmt/format.h>
#include <system_error>

namespace lumenkite {

// The grid cells and the level record are left out, since awake and ReadLevel fill them at run
// time.
void MapDataEdit::describe(lk::TypeBuilder<MapDataEdit>& t) {
    t.field("mToggleGroup", &MapDataEdit::mToggleGroup)
        .field("mFirstToggle", &MapDataEdit::mFirstToggle)
        .field("mGridGroup", &MapDataEdit::mGridGroup)
        .field("mMapGridItem", &MapDataEdit::mMapGridItem)
        .field("mSaveButton", &MapDataEdit::mSaveButton)
        .field("mMapLevelSelect", &MapDataEdit::mMapLevelSelect)
        .field("mMapBgSelect", &MapDataEdit::mMapBgSelect)
        .field("mMapRoadEdit", &MapDataEdit::mMapRoadEdit)
        .field("mMapTowerEdit", &MapDataEdit::mMapTowerEdit)
        .field("mMapMonsterEdit", &MapDataEdit::mMapMonsterEdit)
        .field("mMapInfoPreview", &MapDataEdit::mMapInfoPreview)
        .field("mThemeRoot", &MapDataEdit::mThemeRoot)
        .field("mPoltRoot", &MapDataEdit::mPoltRoot)
        .field("mRoadRoot", &MapDataEdit::mRoadRoot)
        .field("mTowerRoot", &MapDataEdit::mTowerRoot)
        .field("mDecorateRoot", &MapDataEdit::mDecorateRoot)
        .field("mDecorateUpRoot", &MapDataEdit::mDecorateUpRoot)
        .field("mStatusLine", &MapDataEdit::mStatusLine)
        .field("mProblemsPanel", &MapDataEdit::mProblemsPanel)
        .field("mProblemsText", &MapDataEdit::mProblemsText);
}

// The grid is built here and not in start, so mMapGridList is filled before start initialises the
// sub-editors and reads a level.
void MapDataEdit::awake() {
    BindClick(mSaveButton, this, &MapDataEdit::SaveData);
    BuildGrid();
}

// Turns the template into cell 1 and adds copies for cells 2 to kGridCells. Without a usable
// template the list stays empty and the rest of the editor still runs.
void MapDataEdit::BuildGrid() {
    mMapGridList.clear();
    lk::SceneObject* templateCell = mMapGridItem.get();
    MapBgNode* first = templateCell != nullptr ? templateCell->getComponent<MapBgNode>() : nullptr;
    if (first == nullptr) {
        lk::log::error("MapDataEdit: mMapGridItem is not set or carries no MapBgNode; the map "
                       "has no grid");
        return;
    }
    // The template stays on the map as the first cell, so 89 copies complete the 90.
    first->mIndex = 1;
    first->Init();
    mMapGridList.emplace_back(first);
    lk::SceneObject* parent =
        mGridGroup.get() != nullptr ? mGridGroup->sceneObject() : templateCell->parent();
    for (int index = 2; index <= kGridCells; ++index) {
        lk::SceneObject* copy = lk::instantiate(*templateCell, parent);
        MapBgNode* cell = copy != nullptr ? copy->getComponent<MapBgNode>() : nullptr;
        // A copy without a MapBgNode is skipped and leaves a gap in the numbering, so a cell's
        // number is its mIndex and not its place in the list.
        if (cell == nullptr) {
            continue;
        }
        // The copy is taken from a cell already numbered 1, so it needs its own number before Init
        // runs.
        cell->mIndex = index;
        cell->Init();
        mMapGridList.emplace_back(cell);
    }
}

// Links the panels to this shell first and reads the level last, because ReadLevel calls
// UpdateData on the sub-editors, and those reach the record through the shell.
void MapDataEdit::start() {
    if (MapLevelSelect* levels = mMapLevelSelect.get()) {
        levels->mMapDataEdit = this;
    }
    if (MapBgSelect* scenery = mMapBgSelect.get()) {
        scenery->Init(this);
    }
    if (MapRoadEdit* roads = mMapRoadEdit.get()) {
        roads->Init(this);
    }
    if (MapTowerEdit* towers = mMapTowerEdit.get()) {
        towers->Init(this);
    }
    if (MapMonsterEdit* waves = mMapMonsterEdit.get()) {
        waves->Init(this);
    }
    if (MapInfoPreview* preview = mMapInfoPreview.get()) {
        preview->mMapDataEdit = this;
    }
    if (lk::Toggle* first = mFirstToggle.get()) {
        first->setIsOn(true);
        if (lk::ToggleGroup* group = mToggleGroup.get()) {
            group->notifyToggleOn(*first);
        }
    }
    // A positive StartLevel wins over the remembered level; without preferences the choice falls
    // back to level 1.
    int level = Preferences != nullptr ? LevelFile::LevelToOpen(*Preferences) : 1;
    if (StartLevel > 0) {
        level = StartLevel;
    }
    ReadLevel(level);
}

// Undo and redo run once per key press, and not while shortcutsAllowed says no. The status line is
// refreshed each frame as well, because a sub-editor can add a step to the history without calling
// Report.
void MapDataEdit::update() {
    lk::Player* player = lk::Player::current();
    if (player != nullptr && lk::shortcutsAllowed()) {
        const lk::Input& in = player->input();
        bool control = in.getKey(lk::Key::LeftControl) || in.getKey(lk::Key::RightControl);
        bool shift = in.getKey(lk::Key::LeftShift) || in.getKey(lk::Key::RightShift);
        // Z is tested with Ctrl first and Shift then picks the direction, so Ctrl+Shift+Z redoes
        // and does not also undo.
        if (control && in.getKeyDown(lk::Key::Z)) {
            shift ? Redo() : Undo();
        } else if (control && in.getKeyDown(lk::Key::Y)) {
            Redo();
        }
    }
    ShowStatus();
}

std::vector<MapSubEditor*> MapDataEdit::SubEditors() const {
    std::vector<MapSubEditor*> editors;
    // Reads rebuild, and saves collect from, the level panel, the scenery, the roads, the tower
    // beds and the waves, in this order.
    for (MapSubEditor* e : {static_cast<MapSubEditor*>(mMapLevelSelect.get()),
                            static_cast<MapSubEditor*>(mMapBgSelect.get()),
                            static_cast<MapSubEditor*>(mMapRoadEdit.get()),
                            static_cast<MapSubEditor*>(mMapTowerEdit.get()),
                            static_cast<MapSubEditor*>(mMapMonsterEdit.get())}) {
        // A screen may lack some of the panels; callers get only those present and need no null
        // checks.
        if (e != nullptr) {
            editors.push_back(e);
        }
    }
    return editors;
}

void MapDataEdit::AssetsChanged(const std::vector<std::string>& assetPaths) {
    for (MapSubEditor* e : SubEditors()) {
        e->AssetsChanged(assetPaths);
    }
}

// An explicit ProjectFolder comes first, then the running application's folder, then the working
// directory, so a path results even with no application running.
std::filesystem::path MapDataEdit::LevelProjectFolder() const {
    if (!ProjectFolder.empty()) {
        return ProjectFolder;
    }
    const lk::app::Application* app = lk::app::Application::current();
    return app != nullptr ? app->projectFolder() : std::filesystem::current_path();
}

// Lists the folder's pictures and turns each file path into an asset path relative to the project.
// Failure is not passed on: the caller gets an empty list and the log tells why.
std::vector<std::string> MapDataEdit::PaletteFiles(std::string_view folder) {
    const std::filesystem::path project = LevelProjectFolder();
    std::vector<std::string> paths;
    lk::Result<std::vector<std::filesystem::path>> files = ArtFolder::ScreenFiles(project / folder);
    if (!files) {
        std::error_code ec;
        // Looked at only after the listing failed, to tell a project with no art at all from one
        // missing folder. The first case is logged once through artMissingReported_, the second on
        // each call.
        if (!std::filesystem::is_directory(project / "Assets/Art", ec)) {
            if (!artMissingReported_) {
                lk::log::warning("the project {} has no art folders (Assets/Art): the tower-bed "
                                 "and scenery palettes are empty",
                                 project.generic_string());
                artMissingReported_ = true;
            }
        } else {
            lk::log::warning("the palette of {} is empty: {}", folder, files.error());
        }
        return paths;
    }
    if (files->empty()) {
        lk::log::warning("the palette of {} is empty: the folder holds no pictures", folder);
    }
    for (const std::filesystem::path& file : *files) {
        paths.push_back(ArtFolder::AssetPathOf(file, project));
    }
    return paths;
}

void MapDataEdit::ReadLevel(int level) {
    // Reading the open level again would rebuild the views from the record and drop edits not yet
    // collected by a save, so it stops here.
    if (mCurLevelData && mCurLevelData->mLevelId == level) {
        Report(fmt::format("Level {} is open already", level));
        return;
    }
    lk::Result<std::optional<LevelData>> loaded = LevelFile::Load(LevelProjectFolder(), level);
    if (!loaded) {
        lk::log::error("level {} was not opened: {}", level, loaded.error());
        // With a level already open, a failed read changes only the status line: record, history
        // and views stay as they were.
        if (!mCurLevelData) {
            // At start-up there is nothing to keep: a new, unsaved record stands in.
            mCurLevelData = LevelFile::NewLevel(level);
            history_.Clear();
            UpdateData();
        }
        Report(fmt::format("Level {} could not be read ({}); a save keeps the file as .bak", level,
                           loaded.error()));
        return;
    }
    // A level without a file is a success holding an empty optional, while a file that cannot be
    // read is an error and was handled above.
    const bool existed = loaded->has_value();
    mCurLevelData = existed ? std::move(**loaded) : LevelFile::NewLevel(level);
    // The recorded steps belong to the level just replaced; undoing one now would bring that
    // level's content into the new one.
    history_.Clear();
    UpdateData();
    // What the panel showed belongs to the level that was open.
    problems_.clear();
    ShowProblems();
    Report(existed ? fmt::format("Read level {} from {}", level, LevelFile::RelativePath(level))
                   : fmt::format("Level {} is new: nothing is written until you save", level));
}

void MapDataEdit::UpdateData() {
    for (MapSubEditor* editor : SubEditors()) {
        editor->UpdateData();
    }
}

// Works in stages, each of which can stop the save: collect from the sub-editors, put back what
// none of them writes, check, keep a broken old file, write. The file on disk is not replaced
// until the last stage.
bool MapDataEdit::SaveData() {
    if (!mCurLevelData) {
        return false;
    }
    // A full copy, needed twice: to roll back when a sub-editor refuses, and to restore the parts
    // no sub-editor writes.
    const LevelData before = *mCurLevelData;
    // Emptied so that items deleted on the map do not survive in the record beside the ones
    // collected now.
    mCurLevelData->mSceneNodes = {};
    mCurLevelData->mMonster = {};
    mCurLevelData->mRoad = {};
    std::uint32_t written = 0;
    for (MapSubEditor* editor : SubEditors()) {
        if (!editor->SaveData()) {
            *mCurLevelData = before;
            Report("Not saved: a field does not hold a number (the log says which)");
            return false;
        }
        // The bits tell a part that was collected and is really empty from one nobody handled. If
        // MapBgSelect were the one writer, kLevelSceneNodes would be set and its nodes kept, even
        // none, while roads and monsters would come back from the copy.
        written |= editor->Writes();
    }
    // What no sub-editor on this screen edits is written back as it was read.
    if ((written & kLevelRoads) == 0) {
        mCurLevelData->mRoad = before.mRoad;
    }
    if ((written & kLevelSceneNodes) == 0) {
        mCurLevelData->mSceneNodes = before.mSceneNodes;
    }
    if ((written & kLevelMonsters) == 0) {
        mCurLevelData->mMonster = before.mMonster;
    }
    // Runs after the unhandled parts are restored, so the rules see the record exactly as it would
    // be written. Warnings are shown but do not stop the save. From here on a refused save no
    // longer rolls the record back.
    CheckCurrentLevel();
    const int level = mCurLevelData->mLevelId;
    if (HasErrors(problems_)) {
        Report(fmt::format("Not saved: the check found problems in level {}", level));
        return false;
    }
    // Has to come before Save, which replaces the file that may need keeping.
    if (!KeepBrokenFile(level)) {
        return false;
    }
    lk::Result<void> saved = LevelFile::Save(LevelProjectFolder(), *mCurLevelData, Preferences);
    if (!saved) {
        lk::log::error("{}", saved.error());
        Report("Not saved: " + saved.error());
        return false;
    }
    // Reached only once the file is written, so the "*" in the status line stays after any failed
    // save.
    history_.MarkSaved();
    lk::log::info("saved level {} to {}", level, LevelFile::RelativePath(level));
    Report(fmt::format("Saved level {} to {}{}", level, LevelFile::RelativePath(level),
                       ProblemsNote()));
    return true;
}

// Returns true when the save may go on: there is no file yet, the present one parses, or a copy of
// it was made. False means that the copy failed, and SaveData then leaves the file alone.
bool MapDataEdit::KeepBrokenFile(int level) {
    const std::filesystem::path path = LevelFile::PathIn(LevelProjectFolder(), level);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return true;
    }
    lk::Result<std::string> text = lk::fs::readFile(path);
    // A file that cannot be read counts as broken too, just like one that does not parse.
    if (text && LevelFile::Parse(*text)) {
        return true;
    }
    std::filesystem::path backup = path;
    // Appends to the whole file name and keeps the extension, so "a.json" would become
    // "a.json.bak".
    backup += ".bak";
    // An older backup is overwritten, so just the latest broken file is kept.
    std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        lk::log::error("level {} was not saved: its unreadable file could not be kept as {}: {}",
                       level, backup.string(), ec.message());
        Report(fmt::format("Not saved: the unreadable file of level {} could not be kept", level));
        return false;
    }
    lk::log::warning("the unreadable file of level {} is kept as {}", level, backup.string());
    return true;
}

bool MapDataEdit::Undo() {
    // Taken before the step runs; afterwards UndoName would name the step before it.
    std::string name = history_.UndoName();
    if (!history_.Undo()) {
        return false;
    }
    Report("Undid " + name);
    return true;
}

bool MapDataEdit::Redo() {
    // As in Undo, the name is read first, since redoing moves the history on.
    std::string name = history_.RedoName();
    if (!history_.Redo()) {
        return false;
    }
    Report("Redid " + name);
    return true;
}

void MapDataEdit::Report(std::string message) {
    lastMessage_ = std::move(message);
    ShowStatus();
}

std::string MapDataEdit::StatusText() const {
    if (!mCurLevelData) {
        return lastMessage_;
    }
    // For example "Level 3 *  |  Undid edit start SP" after an undo that leaves changes unsaved.
    return fmt::format("Level {}{}  |  {}", mCurLevelData->mLevelId,
                       history_.HasUnsavedChanges() ? " *" : "", lastMessage_);
}

void MapDataEdit::ShowStatus() {
    std::string text = StatusText();
    // This runs every frame, so the label is touched only when the text differs from what was
    // shown last.
    if (text == shownStatus_) {
        return;
    }
    shownStatus_ = text;
    if (lk::TextLabel* label = mStatusLine.get()) {
        label->setText(text);
    }
}

// Needs an open level, since it reads mCurLevelData without a test; SaveData makes sure of that.
// The new list replaces the one from the last check.
void MapDataEdit::CheckCurrentLevel() {
    problems_ = CheckLevel(*mCurLevelData, checkRules_);
    for (const LevelProblem& problem : problems_) {
        const std::string line =
            fmt::format("level {}: {}", mCurLevelData->mLevelId, DescribeProblem(problem));
        if (problem.severity == LevelProblem::Severity::Error) {
            lk::log::error("{}", line);
        } else {
            lk::log::warning("{}", line);
        }
    }
    ShowProblems();
}

std::string MapDataEdit::ProblemsNote() const {
    if (problems_.empty()) {
        return {};
    }
    return problems_.size() == 1 ? " (1 problem: see the panel)"
                                 : fmt::format(" ({} problems: see the panel)", problems_.size());
}

// Also called with an empty list after a read, which hides the panel. Panel and label are handled
// apart, since a screen may have either one alone.
void MapDataEdit::ShowProblems() {
    if (lk::SceneObject* panel = mProblemsPanel.get()) {
        panel->setActive(!problems_.empty());
    }
    lk::TextLabel* label = mProblemsText.get();
    if (label == nullptr) {
        return;
    }
    if (problems_.size() <= kProblemLines) {
        label->setText(DescribeProblems(problems_));
        return;
    }
    // The panel holds a few lines; the log has every problem.
    std::vector<LevelProblem> shown(problems_.begin(), problems_.begin() + (kProblemLines - 1));
    // One line is given up for the summary: 3 problems are listed in full, while 5 give two lines
    // and "… and 3 more".
    label->setText(DescribeProblems(shown) + fmt::format("\n… and {} more (the log lists them all)",
                                                         problems_.size() - shown.size()));
}

} // namespace lumenkite
