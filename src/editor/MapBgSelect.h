#pragma once
// The scenery editor: three palettes built from "Assets/Art/Theme/", "Assets/Art/Plot/" and
// "Assets/Art/Decorate/", switched by three toggles. A click on a theme picture makes it the
// level's one theme; a plot or decoration is pressed in its palette, dragged onto the map and
// released (a plot lands exactly on the map cell under the pointer, a decoration where it is
// released, in the lower layer or, when its path names an "Up" folder or file, the upper one).
// Placed items are selected by a click, dragged, nudged by one unit with the arrow keys
// (decorations) and deleted with Delete.
//
// Every change is one step of the shell's history: the editor keeps the items as they stood
// after the last step and records them with the new state, so undo and redo rebuild them.

#include "editor/ImageItem.h"
#include "editor/LevelData.h"
#include "editor/MapSubEditor.h"
#include "engine/ui/Image.h"
#include "engine/ui/layout/GridLayout.h"
#include "engine/ui/widgets/Toggle.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite {

class MapBgSelect : public MapSubEditor {
    LK_CLASS(MapBgSelect, MapSubEditor)
public:
    lk::Handle<lk::Toggle> mThemeToggle;
    lk::Handle<lk::Toggle> mBgToggle;
    lk::Handle<lk::Toggle> mDecToggle;
    lk::Handle<lk::GridLayout> mBgGridGroup;
    lk::Handle<lk::GridLayout> mThemeGridGroup;
    lk::Handle<lk::GridLayout> mDecGridGroup;
    lk::Handle<lk::SceneObject> mThemeSelectPart;
    lk::Handle<lk::SceneObject> mBgSelectPart;
    lk::Handle<lk::SceneObject> mDecSelectPart;
    lk::Handle<lk::Image> mThemeTemp;
    lk::Handle<lk::Image> mBgTemp;
    lk::Handle<lk::Image> mDecTemp;
    // The palettes' cells; none until each palette is built.
    std::optional<std::vector<lk::Handle<lk::Image>>> mBgList;
    std::optional<std::vector<lk::Handle<lk::Image>>> mThemeList;
    std::optional<std::vector<lk::Handle<lk::Image>>> mDecList;
    // The copy being dragged out of a palette.
    lk::Handle<lk::SceneObject> mMoveImage;
    std::string mTheme; // not used
    lk::Handle<ImageItem> mCurSelectBgNode;
    // The placed items in order of loading and placing.
    std::vector<lk::Handle<ImageItem>> mSceneNode;

    void Init(MapDataEdit* edit) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void SelectTheme(bool isOn);
    void SelectBg(bool isOn);
    void SelectDec(bool isOn);
    void ChangeTheme(ImageItem* img);
    void OnPressDown(ImageItem* item);
    void OnPressUp(ImageItem* item);
    // A placed plot was dragged: onto the map cell under the pointer, or away when there is none.
    void OnDragEnd(ImageItem* item);
    void OnNodeSelect(ImageItem* node);
    void DeleteSelected();
    // Moves the selected decoration by (dx, dy); plots and themes stay.
    void Nudge(float dx, float dy);
    static SceneNode CreatSceneNode(const ImageItem& item);

    // A picture saved below a palette's folder while the editor runs (hot reload): each built
    // palette it touches lists its folder again.
    void AssetsChanged(const std::vector<std::string>& assetPaths) override;
    void UpdateData() override;
    bool SaveData() override;
    std::uint32_t Writes() const override { return kLevelSceneNodes; }

    // The placed items as they would be saved.
    std::vector<SceneNode> Items() const;
    ImageItem* Selected() const;

    static void describe(lk::TypeBuilder<MapBgSelect>& t);

    // The items as they stand, for undo and redo; a theme made by a palette click takes no
    // clicks (selectable false).
    struct Snapshot {
        std::vector<SceneNode> items;
        std::vector<bool> selectable;
        int selected = -1;
    };
    void Restore(const Snapshot& snapshot);

private:
    enum class Palette { Theme, Plot, Decorate };
    void BuildPalette(Palette which);
    // The cells of a palette, and the art folder it lists.
    std::optional<std::vector<lk::Handle<lk::Image>>>& CellsOf(Palette which);
    static std::string_view FolderOf(Palette which);
    void SetUpCell(Palette which, ImageItem& cell, const std::string& path);
    // A placed item from its palette's template at `entry`'s place, size and picture.
    ImageItem* MakeItem(const SceneNode& entry, bool selectable);
    void Bind(ImageItem& item, bool selectable);
    lk::SceneObject* RootFor(SceneNodeType type) const;
    void Remove(ImageItem* item);
    void DestroyAll();
    std::vector<ImageItem*> Live() const;
    Snapshot TakeSnapshot() const;
    void Commit(std::string name);

    void ShowPalettesOnce();

    bool palettesShown_ = false;
    Snapshot lastStep_;
};

} // namespace lumenkite
