#pragma once
// One turn row on the wave tab: the turn's award, its waves as a vertical list of wave rows,
// a button that adds a wave and one that removes the turn. The row's background grows with its
// waves, 52 units a wave.

#include "editor/LevelData.h"
#include "editor/MapWaveItem.h"
#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/layout/VerticalLayout.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumenkite {

class MapTurnItem : public lk::Behaviour {
    LK_CLASS(MapTurnItem, lk::Behaviour)
public:
    // The background's height for n waves: max(1, n) * kWaveStep + kBgMargin.
    static constexpr float kWaveStep = 52;
    static constexpr float kBgMargin = 20;
    // What OnChanged is told after a wave was added.
    static constexpr const char* kWaveAdded = "add wave";

    lk::Handle<lk::Button> mAddButton;
    lk::Handle<lk::Button> mReduceButton;
    lk::Handle<lk::VerticalLayout> mGrid;
    lk::Handle<MapWaveItem> mWaveDemo;
    lk::Handle<lk::Image> mBg;
    lk::Handle<lk::InputField> mAward;
    // The turn's number as the row shows it ("Turn 2"); optional.
    lk::Handle<lk::TextLabel> mTitle;
    std::vector<lk::Handle<MapWaveItem>> mWaveList;
    std::function<void(MapTurnItem*)> OnReduceTurn;
    // Told after a change the row made itself ("add wave", "remove wave", "edit turn" for a
    // typed value), so the wave tab can record it.
    std::function<void(const std::string&)> OnChanged;

    void awake() override { SetUp(); }
    // Binds the buttons and the award field, hides the wave template and sizes the background,
    // once. The wave tab calls it right after making a row.
    void SetUp();
    // Adds a wave row with the default wave and tells OnChanged.
    void ClickAddButton();
    // Adds a wave row with the default wave: number = the waves then in the list, road 1, no
    // monster, 1 monster of blood 1, enter interval 0, 0.5 between monsters, award 10.
    MapWaveItem* AddWave();
    // Removes the wave row, renumbers the others' wave numbers from 1 and tells OnChanged.
    void ReduceWave(MapWaveItem* item);
    void ClickReduceButton();
    void UpdateBgSize();
    // Shows a stored turn: its award, and a row for each stored wave with the wave's values
    // (the stored wave numbers as stored).
    void SetData(const MonsterTurn& data);
    // The turn as typed, or nothing when a field does not hold a number in its form (logged as
    // a format error naming `turnNumber`).
    std::optional<MonsterTurn> GetData(int turnNumber) const;
    // The award field as a whole number, or nothing (a format error logged).
    std::optional<std::int32_t> GetAward(int turnNumber) const;
    // The live wave rows, top to bottom.
    std::vector<MapWaveItem*> Waves() const;
    // Shows the turn's number in the title.
    void SetNumber(int turnNumber);

    static void describe(lk::TypeBuilder<MapTurnItem>& t) {
        t.field("mAddButton", &MapTurnItem::mAddButton)
            .field("mReduceButton", &MapTurnItem::mReduceButton)
            .field("mGrid", &MapTurnItem::mGrid)
            .field("mWaveDemo", &MapTurnItem::mWaveDemo)
            .field("mBg", &MapTurnItem::mBg)
            .field("mAward", &MapTurnItem::mAward)
            .field("mTitle", &MapTurnItem::mTitle);
    }

private:
    void Changed(const std::string& what);

    bool setUp_ = false;
};

} // namespace lumenkite
