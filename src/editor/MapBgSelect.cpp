/*
 * Places the theme, plots and decorations of a level. Palette cells are filled from the art
 * folders; pressing a plot or decoration cell makes a floating copy, update moves it with the
 * pointer, and the release turns it into a placed item or discards it. Placed items are held in
 * mSceneNode, and the edits that change them end in Commit, which records the step from lastStep_
 * to the present state. UpdateData builds the items from the level and SaveData appends them to
 * it.
 */
#include "editor/MapBgSelect.h"

#include "editor/ArtFolder.h"
#include "editor/EditorPointer.h"
#include "editor/MapBgNode.h"
#include "editor/MapDataEdit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/player/Player.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/widgets/Shortcuts.h"

#include <algorithm>

namespace lumenkite {

namespace {

bool isDecoration(SceneNodeType type) {
    return type == SceneNodeType::DecorateDown || type == SceneNodeType::DecorateUp;
}

// The map cell under the pointer, with `item`'s own collider out of the ray's way; none when the
// first collider the ray meets is something else.
const MapBgNode* cellUnderPointer(ImageItem& item) {
    // The collider ends up enabled whatever it was before, so call this only for an item that
    // should take the ray afterwards.
    ArtFolder::EnableCollider(*item.sceneObject(), false);
    std::optional<lk::RaycastHit> hit = EditorPointer::RayTest();
    ArtFolder::EnableCollider(*item.sceneObject(), true);
    return hit ? hit->sceneObject()->getComponent<MapBgNode>() : nullptr;
}

} // namespace

void MapBgSelect::describe(lk::TypeBuilder<MapBgSelect>& t) {
    t.field("mThemeToggle", &MapBgSelect::mThemeToggle)
        .field("mBgToggle", &MapBgSelect::mBgToggle)
        .field("mDecToggle", &MapBgSelect::mDecToggle)
        .field("mBgGridGroup", &MapBgSelect::mBgGridGroup)
        .field("mThemeGridGroup", &MapBgSelect::mThemeGridGroup)
        .field("mDecGridGroup", &MapBgSelect::mDecGridGroup)
        .field("mThemeSelectPart", &MapBgSelect::mThemeSelectPart)
        .field("mBgSelectPart", &MapBgSelect::mBgSelectPart)
        .field("mDecSelectPart", &MapBgSelect::mDecSelectPart)
        .field("mThemeTemp", &MapBgSelect::mThemeTemp)
        .field("mBgTemp", &MapBgSelect::mBgTemp)
        .field("mDecTemp", &MapBgSelect::mDecTemp)
        .field("mTheme", &MapBgSelect::mTheme);
}

// The listeners hold a handle instead of a plain pointer, so a toggle that changes after this
// component is gone finds null and does nothing.
void MapBgSelect::awake() {
    lk::Handle<MapBgSelect> self(this);
    auto bind = [self](const lk::Handle<lk::Toggle>& toggle, void (MapBgSelect::*select)(bool)) {
        if (lk::Toggle* t = toggle.get()) {
            t->onValueChanged.addListener([self, select](bool isOn) {
                if (MapBgSelect* scenery = self.get()) {
                    (scenery->*select)(isOn);
                }
            });
        }
    };
    bind(mThemeToggle, &MapBgSelect::SelectTheme);
    bind(mBgToggle, &MapBgSelect::SelectBg);
    bind(mDecToggle, &MapBgSelect::SelectDec);
}

void MapBgSelect::Init(MapDataEdit* edit) {
    // The base call comes first because ShowPalettesOnce does nothing while Shell() is null.
    MapSubEditor::Init(edit);
    // Shown from the start: the enable step came before the shell was known.
    if (isActiveAndEnabled()) {
        ShowPalettesOnce();
    }
}

// Undoes what onDisable did to the items. On an early enable without a shell the palettes stay
// unbuilt, and Init shows them later.
void MapBgSelect::onEnable() {
    ShowPalettesOnce();
    for (ImageItem* item : Live()) {
        item->CanDrag = true;
        item->CanRaycast(true);
        ArtFolder::EnableCollider(*item->sceneObject(), true);
    }
}

void MapBgSelect::ShowPalettesOnce() {
    // The first showing shows the palette whose toggle is on (a toggle raises nothing until it
    // changes, and the designer should not have to click one to see a palette).
    if (!palettesShown_ && Shell() != nullptr) {
        // Set only once a shell exists; otherwise an early onEnable would use up the single first
        // showing and leave the palettes unbuilt.
        palettesShown_ = true;
        auto on = [](const lk::Handle<lk::Toggle>& t) { return t.get() != nullptr && t->isOn(); };
        // These two run for an off toggle as well, which hides their part without building
        // anything. SelectDec builds its palette whatever it is passed, so it is called only for
        // an on toggle.
        SelectTheme(on(mThemeToggle));
        SelectBg(on(mBgToggle));
        if (on(mDecToggle)) {
            SelectDec(true);
        }
    }
}

void MapBgSelect::onDisable() {
    // Off the tab, items leave the ray to the map cells (the road tab snaps to them).
    for (ImageItem* item : Live()) {
        item->CanDrag = false;
        item->CanRaycast(false);
        ArtFolder::EnableCollider(*item->sceneObject(), false);
    }
    // Also takes the selection mark off the item, so nothing looks selected when the tab comes
    // back.
    OnNodeSelect(nullptr);
}

void MapBgSelect::SelectTheme(bool isOn) {
    if (lk::SceneObject* part = mThemeSelectPart.get()) {
        part->setActive(isOn);
    }
    // A palette is built on its first showing and kept afterwards. The optional holding a value
    // means built, even if the list inside is empty.
    if (!mThemeList && isOn) {
        BuildPalette(Palette::Theme);
    }
}

void MapBgSelect::SelectBg(bool isOn) {
    if (lk::SceneObject* part = mBgSelectPart.get()) {
        part->setActive(isOn);
    }
    if (!mBgList && isOn) {
        BuildPalette(Palette::Plot);
    }
}

void MapBgSelect::SelectDec(bool isOn) {
    if (lk::SceneObject* part = mDecSelectPart.get()) {
        part->setActive(isOn);
    }
    if (!mDecList) {
        BuildPalette(Palette::Decorate);
    }
}

// Fills one palette with a cell for each picture file. The template itself serves as the first
// cell and the rest are copies of it: 3 files give the template and 2 copies, 0 files give just
// the hidden template.
void MapBgSelect::BuildPalette(Palette which) {
    MapDataEdit* shell = Shell();
    if (shell == nullptr) {
        return;
    }
    auto& list = CellsOf(which);
    lk::Image* temp = (which == Palette::Theme  ? mThemeTemp
                       : which == Palette::Plot ? mBgTemp
                                                : mDecTemp)
                          .get();
    const std::string_view folder = FolderOf(which);
    const lk::GridLayout* grid = (which == Palette::Theme  ? mThemeGridGroup
                                  : which == Palette::Plot ? mBgGridGroup
                                                           : mDecGridGroup)
                                     .get();
    // The list gets its value before the template is checked, so a palette without a template
    // counts as built and is not tried again at each toggle change.
    list.emplace();
    if (temp == nullptr) {
        return;
    }
    list->emplace_back(temp);
    std::vector<std::string> files = shell->PaletteFiles(folder);
    // Without a grid the copies become siblings of the template.
    lk::SceneObject* parent = grid != nullptr ? grid->sceneObject() : temp->sceneObject()->parent();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The template already fills place 0, so the first pass copies nothing. At i = 1 the size
        // is 1, less than 2, and a copy is added.
        if (list->size() < i + 1) {
            lk::SceneObject* copy = lk::instantiate(*temp->sceneObject(), parent);
            list->emplace_back(copy->getComponent<lk::Image>());
        }
        lk::Image* cellImage = (*list)[i].get();
        ImageItem* cell =
            cellImage != nullptr ? cellImage->sceneObject()->getComponent<ImageItem>() : nullptr;
        // A copy lacking an image or an ImageItem keeps its place in the list but gets no path or
        // callbacks, so later files still match their index.
        if (cell != nullptr) {
            SetUpCell(which, *cell, files[i]);
        }
    }
    // With their colliders off, palette cells cannot be the first thing a ray towards the map
    // meets.
    for (const auto& cell : *list) {
        if (cell.get() != nullptr) {
            ArtFolder::EnableCollider(*cell->sceneObject(), false);
        }
    }
    // An empty palette shows nothing rather than a cell that does nothing.
    temp->sceneObject()->setActive(!files.empty());
}

// Returns a reference, so callers can fill or reset the stored list itself. No value means the
// palette has not been built.
std::optional<std::vector<lk::Handle<lk::Image>>>& MapBgSelect::CellsOf(Palette which) {
    return which == Palette::Theme ? mThemeList : which == Palette::Plot ? mBgList : mDecList;
}

// BuildPalette lists this folder and AssetsChanged watches it, so both must ask here to stay in
// agreement.
std::string_view MapBgSelect::FolderOf(Palette which) {
    return which == Palette::Theme  ? ArtFolder::kTheme
           : which == Palette::Plot ? ArtFolder::kPlot
                                    : ArtFolder::kDecorate;
}

// Rebuilds the palettes that already exist and have a changed file below their folder. One not
// built yet is skipped, since it reads the folder when first shown.
void MapBgSelect::AssetsChanged(const std::vector<std::string>& assetPaths) {
    for (Palette which : {Palette::Theme, Palette::Plot, Palette::Decorate}) {
        auto& list = CellsOf(which);
        if (!list || !ArtFolder::AnyBelow(assetPaths, FolderOf(which))) {
            continue;
        }
        // The first cell is the palette's template; the others are its copies.
        for (std::size_t i = 1; i < list->size(); ++i) {
            if (lk::Image* cell = (*list)[i].get()) {
                lk::destroy(cell->sceneObject());
            }
        }
        // If BuildPalette then returns early for want of a shell, the palette counts as unbuilt
        // and a later toggle builds it.
        list.reset();
        BuildPalette(which);
    }
}

// Theme cells act on a click, as a theme is not dragged into place. Plot and decoration cells act
// on press and release, which start and end the floating copy.
void MapBgSelect::SetUpCell(Palette which, ImageItem& cell, const std::string& path) {
    lk::Handle<MapBgSelect> self(this);
    // Wraps a member function as a cell callback that does nothing once this component is gone.
    auto call = [self](void (MapBgSelect::*action)(ImageItem*)) {
        return [self, action](ImageItem* item) {
            if (MapBgSelect* scenery = self.get()) {
                (scenery->*action)(item);
            }
        };
    };
    if (which == Palette::Theme) {
        cell.ClickCallBack = call(&MapBgSelect::ChangeTheme);
    } else {
        // OnPressUp reads this type from the floating copy to choose its root. Plot cells keep the
        // type their template carries, as none is set for them here.
        if (which == Palette::Decorate) {
            // The project-relative path decides, so where the project lies does not.
            cell.mType = path.find("Up") != std::string::npos ? SceneNodeType::DecorateUp
                                                              : SceneNodeType::DecorateDown;
        }
        cell.ClickUpCallBack = call(&MapBgSelect::OnPressUp);
        cell.ClickDownCallBack = call(&MapBgSelect::OnPressDown);
    }
    cell.mSpritePath = path;
    ArtFolder::ShowPicture(*cell.sceneObject(), path);
}

// Null means either that the root is absent or that the kind is not handled on this tab, tower
// beds included. UpdateData relies on this to pass over such entries.
lk::SceneObject* MapBgSelect::RootFor(SceneNodeType type) const {
    MapDataEdit* shell = Shell();
    if (shell == nullptr) {
        return nullptr;
    }
    const lk::Handle<lk::Transform>* root = nullptr;
    switch (type) {
    case SceneNodeType::Theme:
        root = &shell->mThemeRoot;
        break;
    case SceneNodeType::Plot:
        root = &shell->mPoltRoot;
        break;
    case SceneNodeType::DecorateDown:
        root = &shell->mDecorateRoot;
        break;
    case SceneNodeType::DecorateUp:
        root = &shell->mDecorateUpRoot;
        break;
    default:
        return nullptr;
    }
    return root->get() != nullptr ? (*root)->sceneObject() : nullptr;
}

// A handle can still resolve while its item is being destroyed, so both conditions are tested.
// Read the placed items through this function, or an item deleted moments ago could be saved or
// recorded.
std::vector<ImageItem*> MapBgSelect::Live() const {
    std::vector<ImageItem*> items;
    for (const auto& h : mSceneNode) {
        if (ImageItem* item = h.get(); item != nullptr && !item->isDestroying()) {
            items.push_back(item);
        }
    }
    return items;
}

ImageItem* MapBgSelect::Selected() const {
    ImageItem* item = mCurSelectBgNode.get();
    return item != nullptr && !item->isDestroying() ? item : nullptr;
}

// Connects a placed item to this tab. A selectable item reports its clicks to OnNodeSelect; with
// false, ClickCallBack is left as it was.
void MapBgSelect::Bind(ImageItem& item, bool selectable) {
    lk::Handle<MapBgSelect> self(this);
    if (selectable) {
        item.ClickCallBack = [self](ImageItem* i) {
            if (MapBgSelect* scenery = self.get()) {
                scenery->OnNodeSelect(i);
            }
        };
    }
    item.DragEndCallBack = [self](ImageItem* i) {
        MapBgSelect* scenery = self.get();
        if (scenery == nullptr) {
            return;
        }
        // A plot has to end on a map cell, so its drop goes through OnDragEnd to be snapped or
        // removed. Other kinds stay where they were dropped and only need recording.
        if (i->mType == SceneNodeType::Plot) {
            scenery->OnDragEnd(i);
        } else {
            scenery->Commit("move item");
        }
    };
}

// Builds one placed item from its saved entry, for both UpdateData and Restore. It adds the item
// to mSceneNode but records no step; the result is null, with nothing added, when there is no
// usable template.
ImageItem* MapBgSelect::MakeItem(const SceneNode& entry, bool selectable) {
    lk::Image* temp = entry.mType == SceneNodeType::Theme  ? mThemeTemp.get()
                      : entry.mType == SceneNodeType::Plot ? mBgTemp.get()
                                                           : mDecTemp.get();
    if (temp == nullptr) {
        return nullptr;
    }
    lk::SceneObject* copy = lk::instantiate(*temp->sceneObject(), RootFor(entry.mType));
    auto* item = copy->getComponent<ImageItem>();
    if (item == nullptr) {
        // The copy already exists in the scene at this point, so it would stay there as a stray
        // object if not destroyed.
        lk::destroy(copy);
        return nullptr;
    }
    // The template is inactive when its palette has no files, so the copy is switched on
    // explicitly.
    copy->setActive(true);
    ArtFolder::EnableCollider(*copy, isActiveAndEnabled());
    copy->transform().setPosition({entry.x, entry.y, 0});
    ArtFolder::ShowPicture(*copy, entry.assetPath);
    ArtFolder::AdjuctSize(*copy);
    // The collider keeps the picture's natural size; the picture takes the saved one.
    ArtFolder::SetCentredSize(*copy, {entry.width, entry.hight});
    item->mSpritePath = entry.assetPath;
    item->mType = entry.mType;
    // An item made while the tab is off must match what onDisable set on the others, or it would
    // take the ray from the map cells.
    item->CanDrag = isActiveAndEnabled();
    item->CanRaycast(isActiveAndEnabled());
    Bind(*item, selectable);
    mSceneNode.emplace_back(item);
    return item;
}

// Takes an item out of the list, the selection and the scene, but records nothing; callers follow
// it with Commit.
void MapBgSelect::Remove(ImageItem* item) {
    if (item == nullptr) {
        return;
    }
    std::erase_if(mSceneNode, [item](const auto& h) { return h.get() == item; });
    // This comparison must come before the destroy call, because Selected() gives null for an item
    // being destroyed and would leave the old handle in place.
    if (item == Selected()) {
        mCurSelectBgNode.reset();
    }
    lk::destroy(item->sceneObject());
}

// Clears the placed items without recording a step. A floating copy is untouched, as it is not in
// mSceneNode.
void MapBgSelect::DestroyAll() {
    for (ImageItem* item : Live()) {
        lk::destroy(item->sceneObject());
    }
    mSceneNode.clear();
    mCurSelectBgNode.reset();
}

void MapBgSelect::ChangeTheme(ImageItem* img) {
    if (img == nullptr) {
        return;
    }
    std::vector<ImageItem*> items = Live();
    // An existing theme item is reused and only its picture changes, so picking a second theme
    // does not stack another on top.
    auto found = std::find_if(items.begin(), items.end(),
                              [](ImageItem* i) { return i->mType == SceneNodeType::Theme; });
    ImageItem* theme = found != items.end() ? *found : nullptr;
    if (theme == nullptr) {
        lk::SceneObject* copy = lk::instantiate(*img->sceneObject(), RootFor(SceneNodeType::Theme));
        theme = copy->getComponent<ImageItem>();
        copy->setActive(true);
        ArtFolder::EnableCollider(*copy, true);
        copy->transform().setPosition({0, 0, 0});
        // A theme placed here is not given the selecting click, so it is not picked up for Delete
        // through this binding.
        Bind(*theme, false);
        mSceneNode.emplace_back(theme);
    }
    theme->mSpritePath = img->mSpritePath;
    // The theme covers the map at its picture's own size, not at the palette cell's.
    ArtFolder::ShowPicture(*theme->sceneObject(), theme->mSpritePath);
    ArtFolder::AdjuctSize(*theme->sceneObject());
    ArtFolder::SetCentredSize(*theme->sceneObject(), ArtFolder::PictureSize(*theme->sceneObject()));
    Commit("set theme");
}

// Starts a placement from a palette cell. The copy is held only by mMoveImage until OnPressUp
// accepts it, so saving and snapshots do not see it.
void MapBgSelect::OnPressDown(ImageItem* item) {
    // One floating copy at a time: a second press before the release would lose track of the first
    // copy.
    if (mMoveImage.get() != nullptr || item == nullptr) {
        return;
    }
    // The copy follows the pointer over the map, above every layer.
    lk::SceneObject* copy =
        lk::instantiate(*item->sceneObject(), RootFor(SceneNodeType::DecorateUp));
    copy->setActive(true);
    ArtFolder::EnableCollider(*copy, true);
    copy->transform().setPosition(item->transform()->position());
    ArtFolder::AdjuctSize(*copy);
    ArtFolder::SetCentredSize(*copy, ArtFolder::PictureSize(*copy));
    mMoveImage = copy;
}

// The item passed in is not used; what counts is the floating copy from OnPressDown. Without one,
// the release does nothing.
void MapBgSelect::OnPressUp(ImageItem*) {
    lk::SceneObject* move = mMoveImage.get();
    ImageItem* copy = move != nullptr ? move->getComponent<ImageItem>() : nullptr;
    if (copy == nullptr) {
        return;
    }
    // Where the pointer was released, also when it moved in this very frame.
    move->transform().setPosition(EditorPointer::World(0));
    if (copy->mType == SceneNodeType::Plot) {
        // Letting go of the handle stops update from moving the item and lets the next press start
        // a new copy, whichever way this release ends.
        mMoveImage.reset();
        const MapBgNode* cell = cellUnderPointer(*copy);
        if (cell == nullptr) {
            // A plot released off the grid vanishes without an undo step, since the placed items
            // have not changed.
            lk::destroy(move);
            return;
        }
        // The copy was floating under the upper decorations and now moves to the plot layer. Its
        // position is set afterwards, to the cell's centre point with z 0.
        move->setParent(RootFor(SceneNodeType::Plot));
        lk::Vec3 at = cell->transform()->position();
        move->transform().setPosition({at.x, at.y, 0});
        copy->CanDrag = true;
        copy->CanRaycast(true);
        Bind(*copy, true);
        mSceneNode.emplace_back(copy);
        Commit("place plot");
    } else if (isDecoration(copy->mType)) {
        mMoveImage.reset();
        // A release to the right of this limit discards the decoration without an undo step; one
        // exactly on the limit is kept.
        if (move->transform().position().x > ImageItem::kMapHalfWidth) {
            lk::destroy(move);
            return;
        }
        copy->CanDrag = true;
        copy->CanRaycast(true);
        Bind(*copy, true);
        move->setParent(RootFor(copy->mType));
        mSceneNode.emplace_back(copy);
        Commit("place decoration");
    }
}

// Ends the drag of a placed plot. Over a cell it snaps to that cell; anywhere else the plot is
// removed, and unlike a discarded new copy this is recorded, so it can be undone.
void MapBgSelect::OnDragEnd(ImageItem* item) {
    if (item == nullptr) {
        return;
    }
    if (const MapBgNode* cell = cellUnderPointer(*item)) {
        lk::Vec3 at = cell->transform()->position();
        item->transform()->setPosition({at.x, at.y, 0});
        Commit("move plot");
    } else {
        Remove(item);
        Commit("remove plot");
    }
}

// The old mark goes before the new one is set, so choosing the same item again leaves it marked.
// Null just clears the selection.
void MapBgSelect::OnNodeSelect(ImageItem* node) {
    if (ImageItem* before = Selected()) {
        before->MarkSelected(false);
    }
    mCurSelectBgNode = node;
    if (node != nullptr) {
        node->MarkSelected(true);
    }
}

void MapBgSelect::DeleteSelected() {
    ImageItem* item = Selected();
    if (item == nullptr) {
        return;
    }
    Remove(item);
    // Comes after the removal, because Commit takes the present items as the state after the step.
    Commit("delete item");
}

void MapBgSelect::Nudge(float dx, float dy) {
    ImageItem* item = Selected();
    // Plots sit on map cells, so moving one by a single unit would take it off the grid; only
    // decorations are nudged.
    if (item == nullptr || !isDecoration(item->mType)) {
        return;
    }
    lk::Vec3 p = item->transform()->position();
    item->transform()->setPosition({p.x + dx, p.y + dy, p.z});
    // Each call records its own step, so three arrow presses take three undos.
    Commit("nudge decoration");
}

void MapBgSelect::update() {
    lk::Player* player = lk::Player::current();
    if (player == nullptr) {
        return;
    }
    if (lk::SceneObject* move = mMoveImage.get()) {
        move->transform().setPosition(EditorPointer::World(0));
        // With no selection while a copy floats, Delete and the arrows have nothing to act on.
        OnNodeSelect(nullptr);
    }
    // Placed after the floating copy is moved, so a drag keeps following the pointer even when
    // shortcuts are not allowed.
    if (!lk::shortcutsAllowed()) {
        return;
    }
    const lk::Input& in = player->input();
    // Delete acts when the key is released, the arrows when pressed. If both fall in one frame,
    // the deletion comes first and Nudge finds nothing selected.
    if (in.getKeyUp(lk::Key::Delete) && Selected() != nullptr) {
        DeleteSelected();
    }
    if (in.getKeyDown(lk::Key::LeftArrow)) {
        Nudge(-1, 0);
    }
    if (in.getKeyDown(lk::Key::RightArrow)) {
        Nudge(1, 0);
    }
    if (in.getKeyDown(lk::Key::UpArrow)) {
        // Up adds to y, as y grows upwards on the map.
        Nudge(0, 1);
    }
    if (in.getKeyDown(lk::Key::DownArrow)) {
        Nudge(0, -1);
    }
}

// The reverse of MakeItem: path, kind, position and picture size are read back from the scene, so
// moves need no separate bookkeeping. An item without an image gets size 0 by 0.
SceneNode MapBgSelect::CreatSceneNode(const ImageItem& item) {
    lk::Vec3 p = item.transform()->position();
    lk::Vec2 size = item.mBg.get() != nullptr ? ArtFolder::PictureSize(*item.mBg->sceneObject())
                                              : lk::Vec2{0, 0};
    return {item.mSpritePath, item.mType, p.x, p.y, size.x, size.y, false};
}

std::vector<SceneNode> MapBgSelect::Items() const {
    std::vector<SceneNode> items;
    for (ImageItem* item : Live()) {
        items.push_back(CreatSceneNode(*item));
    }
    return items;
}

// Replaces the items with those of the current level, or leaves the tab empty when there is none.
void MapBgSelect::UpdateData() {
    DestroyAll();
    MapDataEdit* shell = Shell();
    if (shell != nullptr && shell->mCurLevelData) {
        for (const SceneNode& entry : shell->mCurLevelData->mSceneNodes) {
            // Tower beds belong to the tower-bed tab; unknown kinds are not shown (nor saved).
            if (RootFor(entry.mType) != nullptr) {
                MakeItem(entry, true);
            }
        }
    }
    // Sets the starting point for undo. Without it the first Commit after loading would record the
    // items of the previous level as the state before the step.
    lastStep_ = TakeSnapshot();
}

// Appends to the level's list and clears nothing, so this tab's earlier entries must be gone from
// it first; a second call on the same list would add the items twice.
bool MapBgSelect::SaveData() {
    MapDataEdit* shell = Shell();
    if (shell != nullptr && shell->mCurLevelData) {
        std::vector<SceneNode> items = Items();
        auto& nodes = shell->mCurLevelData->mSceneNodes;
        nodes.insert(nodes.end(), items.begin(), items.end());
    }
    return true;
}

// Captures the items in Live() order, with the selection as an index into that order: with A, B
// and C placed and B selected, it stores 1.
MapBgSelect::Snapshot MapBgSelect::TakeSnapshot() const {
    Snapshot s;
    ImageItem* selected = Selected();
    std::vector<ImageItem*> items = Live();
    for (std::size_t i = 0; i < items.size(); ++i) {
        s.items.push_back(CreatSceneNode(*items[i]));
        // A callback cannot be stored as plain data, so only its presence is kept; Restore hands
        // the flag to MakeItem, which binds a new one.
        s.selectable.push_back(static_cast<bool>(items[i]->ClickCallBack));
        if (items[i] == selected) {
            s.selected = static_cast<int>(i);
        }
    }
    return s;
}

// Rebuilds the scene from a snapshot, so pointers to the earlier items must not be kept across it.
// It does not call Commit, as going to a recorded state is not a new step.
void MapBgSelect::Restore(const Snapshot& s) {
    DestroyAll();
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        // An item without a matching flag is made unselectable.
        MakeItem(s.items[i], i < s.selectable.size() && s.selectable[i]);
    }
    // MakeItem adds nothing when a template is missing, so the list can be shorter than the
    // snapshot and the index is checked.
    if (s.selected >= 0 && static_cast<std::size_t>(s.selected) < mSceneNode.size()) {
        OnNodeSelect(mSceneNode[static_cast<std::size_t>(s.selected)].get());
    }
    // The next edit must start from the restored state, not from the one that was just left.
    lastStep_ = s;
}

// Call this after the change is made. If lastStep_ is A and the items now form B, the step
// recorded is A to B and lastStep_ becomes B, ready for the next edit.
void MapBgSelect::Commit(std::string name) {
    Snapshot after = TakeSnapshot();
    Snapshot before = std::exchange(lastStep_, after);
    if (MapDataEdit* shell = Shell()) {
        RecordChange(shell->History(), std::move(name), this, &MapBgSelect::Restore,
                     std::move(before), std::move(after));
    }
}

} // namespace lumenkite
