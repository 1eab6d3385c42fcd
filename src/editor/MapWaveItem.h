#pragma once
// One wave row of a turn on the wave tab: eight input fields for the wave's members, in the
// order of the level record (number, road, monster, count, blood, enter interval, interval
// between monsters, award per monster), and a button that removes the row.

#include "editor/LevelData.h"
#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite {

class MapWaveItem : public lk::Behaviour {
    LK_CLASS(MapWaveItem, lk::Behaviour)
public:
    // The number of input fields a wave row holds, and the positions of the members in them.
    static constexpr std::size_t kFieldCount = 8;
    enum Field : std::size_t {
        kIndex = 0,
        kRoadIndex,
        kMonsterId,
        kMonsterNum,
        kMonsterBlood,
        kEnterInter,
        kMonsterInter,
        kAward,
    };
    using Texts = std::array<std::string, kFieldCount>;

    lk::Handle<lk::Button> mReduceButton;
    std::function<void(MapWaveItem*)> OnReduceWave;
    // Every active input field among the row's descendants, in hierarchy order.
    std::vector<lk::Handle<lk::InputField>> mInputList;

    void awake() override { SetUp(); }
    // Binds the remove button and collects mInputList, once. The wave tab calls it right after
    // making a row, so a row made while its tab is hidden (not yet woken) can be filled.
    void SetUp();
    void ClickReduceButton();
    // Shows the wave's eight members; a null monster shows as empty text.
    void SetData(const MonsterWave& data);
    // The wave as typed, or nothing when a numeric field does not hold a number in its form (a
    // format error naming `where` and the field is logged).
    std::optional<MonsterWave> GetData(std::string_view where) const;
    // The field at `position` as a whole number (or a decimal number), or nothing with a format
    // error naming `where` and the field logged.
    std::optional<std::int32_t> WholeAt(std::size_t position, std::string_view where) const;
    std::optional<float> DecimalAt(std::size_t position, std::string_view where) const;

    // The texts of the eight fields (empty for a field the row lacks).
    Texts GetTexts() const;
    // Sets the fields' texts without raising their change events.
    void SetTexts(const Texts& texts);
    // The field at `position`, or null.
    lk::InputField* FieldAt(std::size_t position) const;

    // The eight texts a wave is shown as: integers in decimal, intervals as the shortest decimal
    // that reads back to the same value.
    static Texts TextsOf(const MonsterWave& wave);
    // What each field is called in a format error ("monster count").
    static std::string_view FieldName(std::size_t position);

    static void describe(lk::TypeBuilder<MapWaveItem>& t) {
        t.field("mReduceButton", &MapWaveItem::mReduceButton);
    }

private:
    void LogFormatError(std::size_t position, std::string_view where,
                        std::string_view wanted) const;

    bool setUp_ = false;
};

} // namespace lumenkite
