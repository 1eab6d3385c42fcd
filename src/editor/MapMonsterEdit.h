#pragma once
// The wave tab: the level's turns as a vertical list of turn rows (MapTurnItem), each with its
// award and its waves (MapWaveItem). The designer adds and removes turns and waves and types
// the values; the tab rebuilds the rows from the level record after a read, writes them back
// as the record's turns on save, and tells the summary what each turn brings.
//
// Every change (a turn or wave added or removed, a value typed) is one step of the shell's
// history: the tab keeps the rows' texts after the last step and records them together with
// the new texts, so undo and redo put the rows back as they stood.

#include "editor/LevelData.h"
#include "editor/MapSubEditor.h"
#include "editor/MapTurnItem.h"
#include "engine/ui/layout/VerticalLayout.h"
#include "engine/ui/widgets/Button.h"

#include <optional>
#include <string>
#include <vector>

namespace lumenkite {

class MapMonsterEdit : public MapSubEditor {
    LK_CLASS(MapMonsterEdit, MapSubEditor)
public:
    // A new turn's award is the number of turns then in the list times this.
    static constexpr int kAwardStep = 50;

    lk::Handle<lk::Button> mAddTurn;
    lk::Handle<lk::SceneObject> mTurnDemo;
    lk::Handle<lk::VerticalLayout> mGrid;
    std::vector<lk::Handle<MapTurnItem>> mTurnList;

    void Init(MapDataEdit* mapdata) override;
    // Tab moves the typing on to the next field of the list (Shift+Tab: back), so a designer
    // can fill a wave without the mouse.
    void update() override;

    // Appends a turn row with the award (turns then in the list) x 50.
    void AddTurn();
    void ReduceTurn(MapTurnItem* item);

    void UpdateData() override;
    // Replaces the record's turns with the rows; false (a format error logged, the rows as they
    // are) when a field does not hold a number in its form.
    bool SaveData() override;
    std::uint32_t Writes() const override { return kLevelMonsters; }

    // The money of each turn, top to bottom: its award plus, over its waves, monsters times
    // award per monster. Nothing when a field it reads is not a whole number (logged).
    std::optional<std::vector<std::int32_t>> GetTurnMoney() const;
    // The award of each turn, top to bottom; nothing when one is not a whole number (logged).
    std::optional<std::vector<std::int32_t>> GetMonsterMoney() const;

    // The live turn rows, top to bottom.
    std::vector<MapTurnItem*> Turns() const;
    // The fields in the order Tab visits them: each turn's award, then its waves' fields.
    std::vector<lk::InputField*> FieldsInOrder() const;

    static void describe(lk::TypeBuilder<MapMonsterEdit>& t) {
        t.field("mAddTurn", &MapMonsterEdit::mAddTurn)
            .field("mTurnDemo", &MapMonsterEdit::mTurnDemo)
            .field("mGrid", &MapMonsterEdit::mGrid);
    }

private:
    // The rows' texts as they stand, for undo and redo.
    struct WaveRow {
        std::string name;
        MapWaveItem::Texts texts;
        bool operator==(const WaveRow&) const = default;
    };
    struct TurnRow {
        std::string award;
        std::vector<WaveRow> waves;
        bool operator==(const TurnRow&) const = default;
    };
    using Snapshot = std::vector<TurnRow>;

    Snapshot TakeSnapshot() const;
    void Restore(const Snapshot& snapshot);
    // Records the change from the last step's rows to the present ones (nothing when equal).
    void Commit(const std::string& name);
    MapTurnItem* MakeTurn();
    void DestroyAll();
    void Renumber();

    // Scrolls the list so that `row` (a turn just added, a wave just added, the row of the
    // field typed in next) is in view.
    void Reveal(const lk::SceneObject* row);

    Snapshot lastStep_;
};

// The money of each turn of `level`, as GetTurnMoney counts it.
std::vector<std::int32_t> TurnMoney(const LevelData& level);

} // namespace lumenkite
