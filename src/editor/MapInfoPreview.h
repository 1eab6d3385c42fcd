#pragma once
// The summary panel: the open level's number, tower beds, roads and their length, turns and the
// money each turn brings, recomputed each time the panel is shown.
//
// Tower beds come from the tower-bed tab, roads from the road editor and turns from the wave
// tab, as they stand (unsaved edits included); a screen without one of these tabs counts the
// record as read. When a wave field holds no whole number, the turn figures keep what they
// showed (the log names the field).

#include "editor/LevelData.h"
#include "editor/MapSubEditor.h"
#include "engine/ui/TextLabel.h"

#include <vector>

namespace lumenkite {

class MapInfoPreview : public MapSubEditor {
    LK_CLASS(MapInfoPreview, MapSubEditor)
public:
    lk::Handle<lk::TextLabel> mLevel;
    lk::Handle<lk::TextLabel> mTower;
    lk::Handle<lk::TextLabel> mEnter;
    lk::Handle<lk::TextLabel> mTurn;
    lk::Handle<lk::TextLabel> mRoad;
    lk::Handle<lk::TextLabel> mMoney;
    // The template of one row (it carries a label) and the rows' parent.
    lk::Handle<lk::SceneObject> mTurmDemo;
    lk::Handle<lk::Transform> mTurmItemRoot;
    std::vector<lk::Handle<lk::TextLabel>> mTurns;

    void awake() override;
    void onEnable() override;
    // Recomputes every label and row.
    void Refresh();
    // The preview has nothing to rebuild or save; the shell does not call these.
    void UpdateData() override {}
    bool SaveData() override { return true; }
    std::uint32_t Writes() const override { return 0; }

    static void describe(lk::TypeBuilder<MapInfoPreview>& t) {
        t.field("mLevel", &MapInfoPreview::mLevel)
            .field("mTower", &MapInfoPreview::mTower)
            .field("mEnter", &MapInfoPreview::mEnter)
            .field("mTurn", &MapInfoPreview::mTurn)
            .field("mRoad", &MapInfoPreview::mRoad)
            .field("mMoney", &MapInfoPreview::mMoney)
            .field("mTurmDemo", &MapInfoPreview::mTurmDemo)
            .field("mTurmItemRoot", &MapInfoPreview::mTurmItemRoot);
    }
};

} // namespace lumenkite
