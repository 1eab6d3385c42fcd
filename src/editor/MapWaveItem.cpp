/*
 * Shows one monster wave as eight text fields and reads it back. SetUp collects the input fields
 * once, and from then on a field is known only by its position in mInputList, which the Field
 * enum, TextsOf and FieldName all follow. SetData goes through TextsOf to SetTexts; GetData parses
 * the numeric fields through WholeAt or DecimalAt, which log what they cannot read. A field the
 * row lacks shows nothing, reads as empty text and fails as a number.
 */
#include "editor/MapWaveItem.h"

#include "editor/EditorBinding.h"
#include "editor/FieldText.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <charconv>
#include <fmt/format.h>

namespace lumenkite {

namespace {

// Whether `object` and every object up to `root` are active themselves.
bool activeUpTo(const lk::SceneObject* object, const lk::SceneObject* root) {
    // The root is compared before its own flag is read, so a hidden root does not count. If `root`
    // is not above `object`, the walk ends at the top and gives true.
    for (const lk::SceneObject* o = object; o != nullptr; o = o->parent()) {
        if (o == root) {
            return true;
        }
        if (!o->activeSelf()) {
            return false;
        }
    }
    return true;
}

// The shortest decimal without exponent that reads back to `value` (what the field's decimal
// content type lets a designer type, and what FieldText::ParseDecimal reads).
std::string decimalText(float value) {
    // Fixed notation can be long: the largest float takes 39 digits, which 64 characters hold.
    // 0.5f gives "0.5" and 0 gives "0".
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer.data(), end) : fmt::format("{}", value);
}

} // namespace

void MapWaveItem::SetUp() {
    if (setUp_) {
        return;
    }
    setUp_ = true;
    BindClick(mReduceButton, this, &MapWaveItem::ClickReduceButton);
    // The row itself may still be hidden (a copy of the hidden template): what counts is
    // whether each field is shown inside the row.
    std::vector<lk::InputField*> fields;
    sceneObject()->getComponentsInChildren(fields, true);
    mInputList.clear();
    for (lk::InputField* field : fields) {
        // Positions matter here: a hidden field kept in the list would shift the ones behind it,
        // and the road number could end up under kMonsterId.
        if (activeUpTo(field->sceneObject(), sceneObject())) {
            mInputList.emplace_back(field);
        }
    }
    // A wrong count is only a warning: FieldAt gives null for the positions that are lacking, and
    // the loops over kFieldCount ignore extra fields.
    if (mInputList.size() != kFieldCount) {
        lk::log::warning("wave row '{}' holds {} input fields instead of {}", sceneObject()->name(),
                         mInputList.size(), kFieldCount);
    }
}

void MapWaveItem::ClickReduceButton() {
    if (OnReduceWave) {
        OnReduceWave(this);
    }
}

lk::InputField* MapWaveItem::FieldAt(std::size_t position) const {
    return position < mInputList.size() ? mInputList[position].get() : nullptr;
}

MapWaveItem::Texts MapWaveItem::TextsOf(const MonsterWave& wave) {
    // The order has to match the Field enum, because SetTexts writes entry i to field i.
    return {std::to_string(wave.mIndex),
            std::to_string(wave.mRoadIndex),
            wave.mMonsterId.value_or(std::string()),
            std::to_string(wave.mMonsterNum),
            std::to_string(wave.mMonsterBlood),
            decimalText(wave.mEnterInter),
            decimalText(wave.mMonsterInter),
            std::to_string(wave.mAward)};
}

std::string_view MapWaveItem::FieldName(std::size_t position) {
    static constexpr std::array<std::string_view, kFieldCount> names{
        "wave number", "road number",    "monster",          "monster count",
        "blood",       "enter interval", "monster interval", "award per monster"};
    return position < names.size() ? names[position] : std::string_view("unknown");
}

void MapWaveItem::SetData(const MonsterWave& data) {
    SetTexts(TextsOf(data));
}

MapWaveItem::Texts MapWaveItem::GetTexts() const {
    Texts texts;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (const lk::InputField* field = FieldAt(i)) {
            texts[i] = field->text();
        }
    }
    return texts;
}

void MapWaveItem::SetTexts(const Texts& texts) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (lk::InputField* field = FieldAt(i)) {
            field->setTextWithoutNotify(texts[i]);
        }
    }
}

void MapWaveItem::LogFormatError(std::size_t position, std::string_view where,
                                 std::string_view wanted) const {
    const lk::InputField* field = FieldAt(position);
    lk::log::error("{}", FieldText::FormatError(fmt::format("{} {}", where, FieldName(position)),
                                                field != nullptr ? field->text() : std::string(),
                                                wanted));
}

std::optional<std::int32_t> MapWaveItem::WholeAt(std::size_t position,
                                                 std::string_view where) const {
    const lk::InputField* field = FieldAt(position);
    // A field the row lacks takes the same path as one with unreadable text and is logged with
    // empty text.
    std::optional<std::int32_t> value =
        field != nullptr ? FieldText::ParseWholeNumber(field->text()) : std::nullopt;
    if (!value) {
        LogFormatError(position, where, "a whole decimal number");
    }
    return value;
}

std::optional<float> MapWaveItem::DecimalAt(std::size_t position, std::string_view where) const {
    const lk::InputField* field = FieldAt(position);
    std::optional<float> value =
        field != nullptr ? FieldText::ParseDecimal(field->text()) : std::nullopt;
    if (!value) {
        LogFormatError(position, where, "a decimal number");
    }
    return value;
}

std::optional<MonsterWave> MapWaveItem::GetData(std::string_view where) const {
    // Every field is read, so the log names every one that holds no number.
    std::optional<std::int32_t> index = WholeAt(kIndex, where);
    std::optional<std::int32_t> road = WholeAt(kRoadIndex, where);
    std::optional<std::int32_t> count = WholeAt(kMonsterNum, where);
    std::optional<std::int32_t> blood = WholeAt(kMonsterBlood, where);
    std::optional<float> enter = DecimalAt(kEnterInter, where);
    std::optional<float> between = DecimalAt(kMonsterInter, where);
    std::optional<std::int32_t> award = WholeAt(kAward, where);
    // These test for a missing value, not for zero, so an enter interval of 0 is accepted.
    if (!index || !road || !count || !blood || !enter || !between || !award) {
        return std::nullopt;
    }
    // The values are given by position, so they must keep the order of MonsterWave's members. The
    // monster is not checked, and an empty field gives an empty string rather than no value.
    return MonsterWave{*index,   *road, GetTexts()[kMonsterId], *count, *blood, *enter,
                       *between, *award};
}

} // namespace lumenkite
