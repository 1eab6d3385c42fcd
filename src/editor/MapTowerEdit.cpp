/*
 * Turns palette presses into placed beds and keeps those beds in step with the level record and
 * the undo history. ScreenTower builds the cells from the art folder; a press copies a cell,
 * update keeps the copy under the pointer, and the release snaps it and adds it to mSceneNodes.
 * Saving, hiding and snapshots read that list, so it must be up to date before Commit runs. Steps
 * hold beds as values, not objects: loading and undo destroy the present beds and build new ones
 * through MakeBed.
 */
#include "editor/MapTowerEdit.h"

#include "editor/ArtFolder.h"
#include "editor/EditorPointer.h"
#include "editor/ImageItem.h"
#include "editor/MapBgNode.h"
#include "editor/MapDataEdit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/player/Player.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/widgets/Shortcuts.h"

#include <algorithm>
#include <cmath>

namespace lumenkite {

namespace {

// A new bed follows the pointer inside the map area, as a dragged item does.
lk::Vec3 clampedPointer() {
    lk::Vec3 p = EditorPointer::World(0);
    // Each axis is limited on its own, so a pointer past one edge still slides the bed along that
    // edge.
    p.x = std::clamp(p.x, -ImageItem::kMapHalfWidth, ImageItem::kMapHalfWidth);
    p.y = std::clamp(p.y, -ImageItem::kMapHalfHeight, ImageItem::kMapHalfHeight);
    return p;
}

} // namespace

void MapTowerEdit::describe(lk::TypeBuilder<MapTowerEdit>& t) {
    t.field("mTowerDemo", &MapTowerEdit::mTowerDemo)
        .field("mIfShowTower", &MapTowerEdit::mIfShowTower)
        .field("mIfAdjust", &MapTowerEdit::mIfAdjust)
        .field("mTowerGrid", &MapTowerEdit::mTowerGrid);
}

void MapTowerEdit::Init(MapDataEdit* mapdata) {
    // Has to come first, since ScreenTower below gives up while Shell() is null. Init is meant to
    // run once: a second call would add a second listener, and each toggle change would then
    // record two steps.
    MapSubEditor::Init(mapdata);
    if (lk::Toggle* show = mIfShowTower.get()) {
        lk::Handle<MapTowerEdit> self(this);
        show->onValueChanged.addListener([self](bool isOn) {
            if (MapTowerEdit* towers = self.get()) {
                towers->IfShowTower(isOn);
            }
        });
    }
    // Shown from the start: the enable step came before the shell was known.
    if (isActiveAndEnabled()) {
        ScreenTower();
    }
}

void MapTowerEdit::onEnable() {
    ScreenTower();
    CanHandle(true);
}

void MapTowerEdit::CanHandle(bool can) {
    for (const auto& h : mSceneNodes) {
        if (MapTowerNode* bed = h.get()) {
            bed->CanDrag = can;
            bed->CanRaycast(can);
            // Off the tab, beds leave the ray to the map cells (the road tab snaps to them).
            ArtFolder::EnableCollider(*bed->sceneObject(), can);
        }
    }
}

void MapTowerEdit::ScreenTower() {
    MapDataEdit* shell = Shell();
    // The optional tells "not built yet" from "built but empty", so an empty folder is not listed
    // again each time the tab opens. Without a shell nothing is marked as built, and a later call
    // can still do the work.
    if (mTowers || shell == nullptr) {
        return;
    }
    mTowers.emplace();
    MapTowerNode* demo = mTowerDemo.get();
    if (demo == nullptr) {
        return;
    }
    mTowers->emplace_back(demo);
    std::vector<std::string> files = shell->PaletteFiles(ArtFolder::kTowerBed);
    lk::SceneObject* grid =
        mTowerGrid.get() != nullptr ? mTowerGrid.get() : demo->sceneObject()->parent();
    lk::Handle<MapTowerEdit> self(this);
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The template itself serves as cell 0 and copies are made from the second file on: three
        // files give the template plus two copies.
        if (mTowers->size() < i + 1) {
            lk::SceneObject* copy = lk::instantiate(*demo->sceneObject(), grid);
            mTowers->emplace_back(copy->getComponent<MapTowerNode>());
        }
        MapTowerNode* cell = (*mTowers)[i].get();
        if (cell == nullptr) {
            continue;
        }
        cell->OnPressDown = [self](MapTowerNode* n) {
            if (MapTowerEdit* towers = self.get()) {
                towers->PressDown(n);
            }
        };
        cell->OnPressUp = [self](MapTowerNode* n) {
            if (MapTowerEdit* towers = self.get()) {
                towers->PressUp(n);
            }
        };
        cell->mSpritePath = files[i];
        ArtFolder::ShowPicture(*cell->sceneObject(), files[i]);
    }
    // Palette cells stay out of ray tests; the copies that become beds get their collider switched
    // on in PressDown or set in MakeBed.
    for (const auto& cell : *mTowers) {
        if (cell.get() != nullptr) {
            ArtFolder::EnableCollider(*cell->sceneObject(), false);
        }
    }
    // An empty palette shows nothing rather than a cell that does nothing.
    demo->sceneObject()->setActive(!files.empty());
}

void MapTowerEdit::AssetsChanged(const std::vector<std::string>& assetPaths) {
    if (!mTowers || !ArtFolder::AnyBelow(assetPaths, ArtFolder::kTowerBed)) {
        return;
    }
    // The first cell is the palette's template; the others are its copies.
    for (std::size_t i = 1; i < mTowers->size(); ++i) {
        if (MapTowerNode* cell = (*mTowers)[i].get()) {
            lk::destroy(cell->sceneObject());
        }
    }
    // Clearing the optional is what lets ScreenTower run again; it then reuses the template as
    // cell 0.
    mTowers.reset();
    ScreenTower();
}

bool MapTowerEdit::Shown() const {
    const lk::Toggle* show = mIfShowTower.get();
    return show == nullptr || show->isOn();
}

lk::SceneObject* MapTowerEdit::Root() const {
    MapDataEdit* shell = Shell();
    return shell != nullptr && shell->mTowerRoot.get() != nullptr ? shell->mTowerRoot->sceneObject()
                                                                  : nullptr;
}

MapTowerNode* MapTowerEdit::Selected() const {
    // The handle has the base type, so the cast filters out anything that is not a bed. A bed
    // already marked for destruction counts as no selection.
    auto* bed = dynamic_cast<MapTowerNode*>(mCurSelect.get());
    return bed != nullptr && !bed->isDestroying() ? bed : nullptr;
}

void MapTowerEdit::BindBed(MapTowerNode& bed) {
    // The callbacks hold a handle instead of a bare pointer, so a bed that outlives the editor
    // finds null and does nothing.
    lk::Handle<MapTowerEdit> self(this);
    bed.OnClickNode = [self](MapNodeBase* n) {
        if (MapTowerEdit* towers = self.get()) {
            towers->SelectNode(n);
        }
    };
    bed.OnDragEnd = [self](MapTowerNode* n) {
        if (MapTowerEdit* towers = self.get()) {
            towers->DragEnd(n);
        }
    };
}

MapTowerNode* MapTowerEdit::MakeBed(const SceneNode& entry) {
    MapTowerNode* demo = mTowerDemo.get();
    if (demo == nullptr) {
        return nullptr;
    }
    lk::SceneObject* copy = lk::instantiate(*demo->sceneObject(), Root());
    auto* bed = copy->getComponent<MapTowerNode>();
    copy->setActive(Shown());
    // Undo or a load can rebuild beds while another tab is shown. Collider, dragging and raycast
    // therefore follow the editor's enabled state, as CanHandle would set them.
    ArtFolder::EnableCollider(*copy, isActiveAndEnabled());
    copy->transform().setPosition({entry.x, entry.y, 0});
    ArtFolder::ShowPicture(*copy, entry.assetPath);
    ArtFolder::AdjuctSize(*copy);
    // The collider keeps the picture's natural size; the picture takes the saved one.
    ArtFolder::SetCentredSize(*copy, {entry.width, entry.hight});
    bed->mSpritePath = entry.assetPath;
    bed->CanDrag = isActiveAndEnabled();
    bed->CanRaycast(isActiveAndEnabled());
    BindBed(*bed);
    mSceneNodes.emplace_back(bed);
    return bed;
}

// Records nothing and leaves lastStep_ alone; both callers set it themselves once the new beds
// stand.
void MapTowerEdit::DestroyAll() {
    for (const auto& h : mSceneNodes) {
        if (MapTowerNode* bed = h.get()) {
            lk::destroy(bed->sceneObject());
        }
    }
    mSceneNodes.clear();
    mCurSelect.reset();
}

void MapTowerEdit::update() {
    lk::Player* player = lk::Player::current();
    if (player == nullptr) {
        return;
    }
    if (lk::shortcutsAllowed() && player->input().getKeyUp(lk::Key::Delete) &&
        Selected() != nullptr) {
        DeleteSelected();
    }
    if (lk::SceneObject* drag = mDragNode.get()) {
        drag->transform().setPosition(clampedPointer());
    }
}

void MapTowerEdit::DeleteSelected() {
    MapTowerNode* bed = Selected();
    if (bed == nullptr) {
        return;
    }
    // The bed leaves the list before Commit takes its snapshot, so the new state no longer holds
    // it.
    std::erase_if(mSceneNodes, [bed](const auto& h) { return h.get() == bed; });
    lk::destroy(bed->sceneObject());
    mCurSelect.reset();
    Commit("delete bed");
}

void MapTowerEdit::PressDown(MapTowerNode* node) {
    // One drag at a time: a second press is ignored until the first copy is released.
    if (mDragNode.get() != nullptr || node == nullptr) {
        return;
    }
    lk::SceneObject* copy = lk::instantiate(*node->sceneObject(), Root());
    copy->setActive(true);
    ArtFolder::EnableCollider(*copy, true);
    copy->transform().setPosition(node->transform()->position());
    ArtFolder::AdjuctSize(*copy);
    ArtFolder::SetCentredSize(*copy, ArtFolder::PictureSize(*copy));
    // Until its release the copy is known through mDragNode alone, so saving, hiding and snapshots
    // do not see it.
    mDragNode = copy;
}

void MapTowerEdit::PressUp(MapTowerNode*) {
    lk::SceneObject* drag = mDragNode.get();
    if (drag == nullptr) {
        return;
    }
    // Let go of the handle first, so that update stops moving the object once it is a placed bed.
    mDragNode.reset();
    auto* bed = drag->getComponent<MapTowerNode>();
    if (bed == nullptr) {
        lk::destroy(drag);
        return;
    }
    // Where the pointer was released, also when it moved in this very frame.
    drag->transform().setPosition(clampedPointer());
    bed->CanDrag = true;
    bed->CanRaycast(true);
    BindBed(*bed);
    // Snapping and adding to the list both come before Commit, so the step records the final
    // place.
    CheckAdjust(bed);
    mSceneNodes.emplace_back(bed);
    Commit("place bed");
}

void MapTowerEdit::DragEnd(MapTowerNode* node) {
    CheckAdjust(node);
    Commit("move bed");
}

void MapTowerEdit::CheckAdjust(MapTowerNode* node) {
    const lk::Toggle* adjust = mIfAdjust.get();
    if (adjust == nullptr || !adjust->isOn() || node == nullptr) {
        return;
    }
    auto* collider = node->sceneObject()->getComponent<lk::BoxCollider>();
    // With its own collider on, the bed could catch the ray meant for the map cell beneath it.
    if (collider != nullptr) {
        collider->setEnabled(false);
    }
    std::optional<lk::RaycastHit> hit = EditorPointer::RayTest();
    const MapBgNode* cell = hit ? hit->sceneObject()->getComponent<MapBgNode>() : nullptr;
    if (cell != nullptr && cell->mBg.get() != nullptr) {
        const float step = ArtFolder::PictureSize(*cell->mBg->sceneObject()).x / kFineSteps;
        if (step > 0) {
            lk::Vec3 c = cell->transform()->position();
            lk::Vec3 p = node->transform()->position();
            // Truncation pulls the bed towards the cell's centre on both sides. With a cell 100
            // wide the step is 20: an offset of 35 is 1.75 steps and becomes 20, and -35 becomes
            // -20. The step comes from the picture's width and serves both axes.
            node->transform()->setPosition({c.x + step * std::trunc((p.x - c.x) / step),
                                            c.y + step * std::trunc((p.y - c.y) / step), 0});
        }
    }
    if (collider != nullptr) {
        collider->setEnabled(true);
    }
}

void MapTowerEdit::SelectNode(MapNodeBase* node) {
    // Unmarking comes before marking, so clicking the selected bed again leaves it marked.
    // Selecting is no step of its own; the next snapshot picks it up.
    if (MapTowerNode* before = Selected()) {
        before->MarkSelected(false);
    }
    mCurSelect = node;
    if (node != nullptr) {
        node->MarkSelected(true);
    }
}

void MapTowerEdit::IfShowTower(bool isOn) {
    for (const auto& h : mSceneNodes) {
        if (MapTowerNode* bed = h.get()) {
            bed->sceneObject()->setActive(isOn);
        }
    }
    Commit(isOn ? "show beds" : "hide beds");
}

void MapTowerEdit::UpdateData() {
    DestroyAll();
    MapDataEdit* shell = Shell();
    if (shell != nullptr && shell->mCurLevelData) {
        for (const SceneNode& entry : shell->mCurLevelData->mSceneNodes) {
            if (entry.mType == SceneNodeType::TowerBed) {
                MakeBed(entry);
            }
        }
    }
    isFirst = false;
    // Loading is not a step; the loaded beds become the "before" of the first change made after
    // it.
    lastStep_ = TakeSnapshot();
}

std::vector<SceneNode> MapTowerEdit::Beds() const {
    std::vector<SceneNode> beds;
    for (const auto& h : mSceneNodes) {
        MapTowerNode* bed = h.get();
        if (bed == nullptr || bed->isDestroying()) {
            continue;
        }
        lk::Vec3 p = bed->transform()->position();
        lk::SceneObject* picture =
            bed->mBg.get() != nullptr ? bed->mBg->sceneObject() : bed->sceneObject();
        lk::Vec2 size = ArtFolder::PictureSize(*picture);
        // The search is case-sensitive and covers the whole path: "lock1.png" counts as locked,
        // "Lock1.png" does not.
        beds.push_back({bed->mSpritePath, SceneNodeType::TowerBed, p.x, p.y, size.x, size.y,
                        bed->mSpritePath.find("lock") != std::string::npos});
    }
    return beds;
}

bool MapTowerEdit::SaveData() {
    MapDataEdit* shell = Shell();
    if (shell != nullptr && shell->mCurLevelData) {
        std::vector<SceneNode> beds = Beds();
        auto& nodes = shell->mCurLevelData->mSceneNodes;
        // Appends without clearing, as the list also holds other kinds of node. Beds still in it
        // from a read or an earlier save would appear twice, so the caller must have removed them.
        nodes.insert(nodes.end(), beds.begin(), beds.end());
    }
    return true;
}

MapTowerEdit::Snapshot MapTowerEdit::TakeSnapshot() const {
    Snapshot s;
    s.beds = Beds();
    s.shown = Shown();
    MapTowerNode* selected = Selected();
    int index = 0;
    for (const auto& h : mSceneNodes) {
        MapTowerNode* bed = h.get();
        // Must skip exactly what Beds() skips, because the index points into s.beds. With three
        // handles, the first dead and the third selected, the index is 1.
        if (bed == nullptr || bed->isDestroying()) {
            continue;
        }
        if (bed == selected) {
            s.selected = index;
        }
        ++index;
    }
    return s;
}

void MapTowerEdit::Restore(const Snapshot& s) {
    if (lk::Toggle* show = mIfShowTower.get()) {
        // Set before the rebuild because MakeBed reads the toggle, and without notifying because
        // IfShowTower would record a new step in the middle of an undo.
        show->setIsOnWithoutNotify(s.shown);
    }
    DestroyAll();
    for (const SceneNode& bed : s.beds) {
        MakeBed(bed);
    }
    if (s.selected >= 0 && static_cast<std::size_t>(s.selected) < mSceneNodes.size()) {
        SelectNode(mSceneNodes[static_cast<std::size_t>(s.selected)].get());
    }
    // The next change has to start from the restored state, not from the one just undone.
    lastStep_ = s;
}

void MapTowerEdit::Commit(std::string name) {
    Snapshot after = TakeSnapshot();
    // Call this after the change is complete: the old state moves out of lastStep_ and the present
    // one takes its place, even when there is no shell to record it.
    Snapshot before = std::exchange(lastStep_, after);
    if (MapDataEdit* shell = Shell()) {
        RecordChange(shell->History(), std::move(name), this, &MapTowerEdit::Restore,
                     std::move(before), std::move(after));
    }
}

} // namespace lumenkite
