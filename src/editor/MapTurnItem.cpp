/*
 * Lets a designer edit one turn of monster waves as an award field and a column of rows copied
 * from a hidden template. SetUp binds the buttons once; SetData fills the row from a stored turn,
 * and GetData reads the typed texts back, giving nothing if a number cannot be read. The size of
 * mWaveList decides the background's height and the next wave's number. Edits by the user go out
 * through OnChanged, while filling the row from code stays silent.
 */
#include "editor/MapTurnItem.h"

#include "editor/EditorBinding.h"
#include "editor/FieldText.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/UIRect.h"

#include <algorithm>
#include <fmt/format.h>

namespace lumenkite {

void MapTurnItem::SetUp() {
    if (setUp_) {
        return;
    }
    setUp_ = true;
    lk::Handle<MapTurnItem> self(this);
    BindClick(mAddButton, this, &MapTurnItem::ClickAddButton);
    BindClick(mReduceButton, this, &MapTurnItem::ClickReduceButton);
    if (lk::InputField* award = mAward.get()) {
        award->onEndEdit.addListener([self](const std::string&) {
            if (MapTurnItem* turn = self.get()) {
                turn->Changed("edit turn award");
            }
        });
    }
    if (MapWaveItem* demo = mWaveDemo.get()) {
        demo->sceneObject()->setActive(false);
    }
    UpdateBgSize();
}

void MapTurnItem::Changed(const std::string& what) {
    if (OnChanged) {
        OnChanged(what);
    }
}

std::vector<MapWaveItem*> MapTurnItem::Waves() const {
    std::vector<MapWaveItem*> waves;
    for (const auto& h : mWaveList) {
        if (MapWaveItem* wave = h.get(); wave != nullptr && !wave->isDestroying()) {
            waves.push_back(wave);
        }
    }
    return waves;
}

void MapTurnItem::ClickAddButton() {
    // The change is reported here and not in AddWave, because SetData also calls AddWave and
    // loading a stored turn is no edit.
    if (AddWave() != nullptr) {
        Changed(kWaveAdded);
    }
}

MapWaveItem* MapTurnItem::AddWave() {
    MapWaveItem* demo = mWaveDemo.get();
    if (demo == nullptr) {
        lk::log::error("MapTurnItem: mWaveDemo is not set; no wave can be added");
        return nullptr;
    }
    lk::SceneObject* parent =
        mGrid.get() != nullptr ? mGrid->sceneObject() : demo->sceneObject()->parent();
    MapWaveItem* wave = lk::instantiate(*demo, parent);
    if (wave == nullptr) {
        return nullptr;
    }
    // The copy comes from a hidden template and may not have woken yet, so SetUp is called by
    // hand: SetData and the listeners below need mInputList filled. A later awake finds setUp_ set
    // and does nothing.
    wave->SetUp();
    wave->sceneObject()->setActive(true);
    lk::Handle<MapTurnItem> self(this);
    wave->OnReduceWave = [self](MapWaveItem* item) {
        if (MapTurnItem* turn = self.get()) {
            turn->ReduceWave(item);
        }
    };
    // The handle is stored first so that the count includes the new wave: with two waves present
    // it gets number 3 and the name "3".
    mWaveList.emplace_back(wave);
    const int count = static_cast<int>(mWaveList.size());
    MonsterWave defaults;
    defaults.mIndex = count;
    defaults.mRoadIndex = 1;
    defaults.mMonsterId = std::string();
    defaults.mMonsterNum = 1;
    defaults.mMonsterBlood = 1;
    defaults.mEnterInter = 0;
    defaults.mMonsterInter = 0.5f;
    defaults.mAward = 10;
    wave->SetData(defaults);
    for (const auto& field : wave->mInputList) {
        if (lk::InputField* f = field.get()) {
            f->onEndEdit.addListener([self](const std::string&) {
                if (MapTurnItem* turn = self.get()) {
                    turn->Changed("edit wave");
                }
            });
        }
    }
    wave->sceneObject()->setName(std::to_string(count));
    UpdateBgSize();
    return wave;
}

void MapTurnItem::ReduceWave(MapWaveItem* item) {
    auto it = std::find_if(mWaveList.begin(), mWaveList.end(),
                           [item](const auto& h) { return h.get() == item; });
    // The null test matters because a dead handle also gives null and would match a null item.
    if (item == nullptr || it == mWaveList.end()) {
        return;
    }
    // The handle leaves the list before the background is sized and the rows are numbered, so both
    // already count one wave less. Removing 2 from 1, 2, 3 leaves rows numbered 1 and 2.
    mWaveList.erase(it);
    lk::destroy(item->sceneObject());
    UpdateBgSize();
    // The wave numbers follow the rows' positions again; the rows keep their names.
    int position = 1;
    for (MapWaveItem* wave : Waves()) {
        if (lk::InputField* index = wave->FieldAt(MapWaveItem::kIndex)) {
            index->setTextWithoutNotify(std::to_string(position));
        }
        ++position;
    }
    Changed("remove wave");
}

void MapTurnItem::ClickReduceButton() {
    if (OnReduceTurn) {
        OnReduceTurn(this);
    }
}

void MapTurnItem::UpdateBgSize() {
    if (lk::Image* bg = mBg.get()) {
        if (lk::UIRect* rect = bg->sceneObject()->uiRect()) {
            // No waves still gives room for one: 0 and 1 wave both make 72, 3 waves make 3 * 52 +
            // 20 = 176.
            const float waves = static_cast<float>(std::max<std::size_t>(1, mWaveList.size()));
            rect->setSizeWithCurrentAnchors(1, waves * kWaveStep + kBgMargin);
        }
    }
    if (lk::InputField* award = mAward.get()) {
        award->sceneObject()->setActive(true);
    }
}

void MapTurnItem::SetData(const MonsterTurn& data) {
    if (lk::InputField* award = mAward.get()) {
        award->setTextWithoutNotify(std::to_string(data.mAward));
    }
    // Rows are appended to those already there. AddWave first fills in the defaults, which the
    // stored wave then overwrites, its number included.
    for (const MonsterWave& stored : data.mWaveList) {
        if (MapWaveItem* wave = AddWave()) {
            wave->SetData(stored);
        }
    }
}

std::optional<std::int32_t> MapTurnItem::GetAward(int turnNumber) const {
    const std::string text = mAward.get() != nullptr ? mAward->text() : std::string();
    std::optional<std::int32_t> award = FieldText::ParseWholeNumber(text);
    if (!award) {
        lk::log::error("{}", FieldText::FormatError(fmt::format("turn {} award", turnNumber), text,
                                                    "a whole decimal number"));
    }
    return award;
}

std::optional<MonsterTurn> MapTurnItem::GetData(int turnNumber) const {
    std::optional<std::int32_t> award = GetAward(turnNumber);
    if (!award) {
        return std::nullopt;
    }
    MonsterTurn turn;
    turn.mAward = *award;
    int position = 1;
    // Reading stops at the first wave that cannot be read, so later rows log nothing. The label
    // counts live rows from 1, as in "turn 2 wave 3", whatever the number field says.
    for (const MapWaveItem* row : Waves()) {
        std::optional<MonsterWave> wave =
            row->GetData(fmt::format("turn {} wave {}", turnNumber, position++));
        if (!wave) {
            return std::nullopt;
        }
        turn.mWaveList.push_back(std::move(*wave));
    }
    return turn;
}

void MapTurnItem::SetNumber(int turnNumber) {
    if (lk::TextLabel* title = mTitle.get()) {
        title->setText(fmt::format("Turn {}", turnNumber));
    }
}

} // namespace lumenkite
