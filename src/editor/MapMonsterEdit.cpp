/*
 * Keeps a list of turn rows in step with the open level's record and with the undo history.
 * MakeTurn copies the template row and wires its callbacks; UpdateData fills such rows from the
 * record, SaveData parses them back, and the money sums read the same rows. An edit ends in
 * Commit, which compares the rows' texts with lastStep_ and records both states. UpdateData and
 * Restore set lastStep_ themselves, so the next edit is measured from the rows they leave. Readers
 * go through Turns(), because a row marked for destruction can still be reached by its handle.
 */
#include "editor/MapMonsterEdit.h"

#include "editor/EditorBinding.h"
#include "editor/MapDataEdit.h"
#include "engine/log/Log.h"
#include "engine/player/Player.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Shortcuts.h"

#include <algorithm>
#include <climits>
#include <fmt/format.h>

namespace lumenkite {

namespace {

// Sums past the 32-bit range stay at its ends instead of wrapping round.
std::int32_t clamped(long long total) {
    return static_cast<std::int32_t>(std::clamp<long long>(total, INT32_MIN, INT32_MAX));
}

} // namespace

// Counts from the stored record, so unlike GetTurnMoney it has no text to parse and cannot fail. A
// turn with award 50 and waves of 10 monsters at 3 and 5 at 4 gives 50 + 30 + 20 = 100.
std::vector<std::int32_t> TurnMoney(const LevelData& level) {
    std::vector<std::int32_t> money;
    for (const MonsterTurn& turn : level.mMonster) {
        long long total = turn.mAward;
        for (const MonsterWave& wave : turn.mWaveList) {
            // The cast widens the product before it is computed: 100000 monsters at 50000 make
            // 5000000000, which 32 bits cannot hold.
            total += static_cast<long long>(wave.mMonsterNum) * wave.mAward;
        }
        // Clamped once, after the last wave, so a passing excess that a negative award takes back
        // does not distort the result.
        money.push_back(clamped(total));
    }
    return money;
}

void MapMonsterEdit::Init(MapDataEdit* mapdata) {
    MapSubEditor::Init(mapdata);
    BindClick(mAddTurn, this, &MapMonsterEdit::AddTurn);
    // The template only serves as a source for copies and stays hidden; MakeTurn activates each
    // copy.
    if (lk::SceneObject* demo = mTurnDemo.get()) {
        demo->setActive(false);
    }
}

// Does nothing without a grid inside a scroll view, without a UI rectangle on the object, or while
// the tab is not shown.
void MapMonsterEdit::Reveal(const lk::SceneObject* object) {
    lk::ScrollView* list = mGrid.get() != nullptr
                               ? mGrid->sceneObject()->getComponentInParent<lk::ScrollView>()
                               : nullptr;
    const lk::UIRect* row = object != nullptr ? object->uiRect() : nullptr;
    if (list == nullptr || row == nullptr || !isActiveAndEnabled()) {
        return;
    }
    // Lays the list out now, so the row's place is known.
    lk::UiFrame::runNow();
    list->scrollToShow(*row);
}

// Unset fields are left out, so update() can use an entry without a null check.
std::vector<lk::InputField*> MapMonsterEdit::FieldsInOrder() const {
    std::vector<lk::InputField*> fields;
    for (const MapTurnItem* turn : Turns()) {
        if (lk::InputField* award = turn->mAward.get()) {
            fields.push_back(award);
        }
        for (const MapWaveItem* wave : turn->Waves()) {
            for (const auto& field : wave->mInputList) {
                if (lk::InputField* f = field.get()) {
                    fields.push_back(f);
                }
            }
        }
    }
    return fields;
}

void MapMonsterEdit::update() {
    lk::Player* player = lk::Player::current();
    lk::InputField* focused = lk::focusedInputField();
    if (player == nullptr || focused == nullptr || !player->input().getKeyDown(lk::Key::Tab)) {
        return;
    }
    std::vector<lk::InputField*> fields = FieldsInOrder();
    // A focused field outside this list, such as one of another panel, is not found, and Tab is
    // then left alone.
    auto at = std::find(fields.begin(), fields.end(), focused);
    lk::EventSystem* events = lk::EventSystem::current();
    if (at == fields.end() || events == nullptr || events->alreadySelecting()) {
        return;
    }
    const lk::Input& in = player->input();
    const bool back = in.getKey(lk::Key::LeftShift) || in.getKey(lk::Key::RightShift);
    const auto count = static_cast<std::ptrdiff_t>(fields.size());
    const std::ptrdiff_t here = at - fields.begin();
    // Going back adds count - 1 instead of subtracting 1, so the index never turns negative. With
    // 5 fields, Shift+Tab on field 0 gives (0 + 4) % 5 = 4, and Tab on field 4 gives 0. The count
    // is above 0 here because the focused field was found.
    lk::InputField* next =
        fields[static_cast<std::size_t>((here + (back ? count - 1 : 1)) % count)];
    // Leaving the field ends its edit (and records it); the next one starts editing.
    events->setSelectedObject(next->sceneObject());
    // For a wave's field the whole wave row is scrolled into view; a turn's award lies in no wave,
    // so the field itself is shown.
    const MapWaveItem* wave = next->sceneObject()->getComponentInParent<MapWaveItem>();
    Reveal(wave != nullptr ? wave->sceneObject() : next->sceneObject());
}

// Skips handles whose row is gone and rows already marked for destruction, so numbering, saving
// and snapshots agree on what the list holds.
std::vector<MapTurnItem*> MapMonsterEdit::Turns() const {
    std::vector<MapTurnItem*> turns;
    for (const auto& h : mTurnList) {
        if (MapTurnItem* turn = h.get(); turn != nullptr && !turn->isDestroying()) {
            turns.push_back(turn);
        }
    }
    return turns;
}

MapTurnItem* MapMonsterEdit::MakeTurn() {
    lk::SceneObject* demo = mTurnDemo.get();
    if (demo == nullptr) {
        lk::log::error("MapMonsterEdit: mTurnDemo is not set; no turn can be added");
        return nullptr;
    }
    // Without a grid the copies go beside the template, under the same parent.
    lk::SceneObject* parent = mGrid.get() != nullptr ? mGrid->sceneObject() : demo->parent();
    lk::SceneObject* copy = lk::instantiate(*demo, parent);
    MapTurnItem* turn = copy != nullptr ? copy->getComponent<MapTurnItem>() : nullptr;
    if (turn == nullptr) {
        lk::log::error("MapMonsterEdit: mTurnDemo carries no MapTurnItem");
        // A copy without the component would stay in the scene as a row that nothing tracks, so it
        // is removed again.
        if (copy != nullptr) {
            lk::destroy(copy);
        }
        return nullptr;
    }
    turn->SetUp();
    copy->setActive(true);
    // The callbacks hold handles, not pointers, so a row that calls back after the tab is gone
    // reaches nothing.
    lk::Handle<MapMonsterEdit> self(this);
    turn->OnReduceTurn = [self](MapTurnItem* item) {
        if (MapMonsterEdit* waves = self.get()) {
            waves->ReduceTurn(item);
        }
    };
    lk::Handle<MapTurnItem> row(turn);
    turn->OnChanged = [self, row](const std::string& what) {
        MapMonsterEdit* waves = self.get();
        if (waves == nullptr) {
            return;
        }
        MapTurnItem* grown = row.get();
        // The wave just added is the last of its turn; it is scrolled into view before the step is
        // recorded.
        if (what == MapTurnItem::kWaveAdded && grown != nullptr && !grown->Waves().empty()) {
            waves->Reveal(grown->Waves().back()->sceneObject());
        }
        waves->Commit(what);
    };
    mTurnList.emplace_back(turn);
    // Taken after the append, so the first row is number 1.
    turn->SetNumber(static_cast<int>(mTurnList.size()));
    return turn;
}

void MapMonsterEdit::AddTurn() {
    MapTurnItem* turn = MakeTurn();
    if (turn == nullptr) {
        return;
    }
    if (lk::InputField* award = turn->mAward.get()) {
        // The new row is already in the list: the third turn gets 3 x 50 = 150. Listeners are not
        // notified, as Commit below records row and award as one step.
        award->setTextWithoutNotify(
            std::to_string(static_cast<int>(mTurnList.size()) * kAwardStep));
    }
    Reveal(turn->sceneObject());
    Commit("add turn");
}

void MapMonsterEdit::ReduceTurn(MapTurnItem* item) {
    auto it = std::find_if(mTurnList.begin(), mTurnList.end(),
                           [item](const auto& h) { return h.get() == item; });
    // The null test matters on its own: a null item would match a handle whose row is gone.
    if (item == nullptr || it == mTurnList.end()) {
        return;
    }
    // Leaves the list before it is destroyed, so Renumber and the snapshot in Commit no longer see
    // it.
    mTurnList.erase(it);
    lk::destroy(item->sceneObject());
    Renumber();
    Commit("remove turn");
}

// Closes the gap a removed row leaves: of rows 1, 2 and 3 without the second, the last becomes 2.
void MapMonsterEdit::Renumber() {
    int number = 1;
    for (MapTurnItem* turn : Turns()) {
        turn->SetNumber(number++);
    }
}

void MapMonsterEdit::DestroyAll() {
    for (const auto& h : mTurnList) {
        if (MapTurnItem* turn = h.get()) {
            lk::destroy(turn->sceneObject());
        }
    }
    // Cleared at once, so the rows made next are numbered from 1 again.
    mTurnList.clear();
}

// With no open level the list ends up empty.
void MapMonsterEdit::UpdateData() {
    DestroyAll();
    MapDataEdit* shell = Shell();
    if (shell != nullptr && shell->mCurLevelData) {
        for (const MonsterTurn& stored : shell->mCurLevelData->mMonster) {
            if (MapTurnItem* turn = MakeTurn()) {
                turn->SetData(stored);
            }
        }
    }
    // The loaded rows are the state the first edit is compared with; loading itself records no
    // step here.
    lastStep_ = TakeSnapshot();
}

// With no level open there is nothing to write, which counts as success.
bool MapMonsterEdit::SaveData() {
    MapDataEdit* shell = Shell();
    if (shell == nullptr || !shell->mCurLevelData) {
        return true;
    }
    std::vector<MonsterTurn> turns;
    int number = 1;
    for (const MapTurnItem* row : Turns()) {
        std::optional<MonsterTurn> turn = row->GetData(number++);
        if (!turn) {
            return false;
        }
        turns.push_back(std::move(*turn));
    }
    // Replaced only after the last row has parsed, so a bad field leaves the record's turns
    // untouched.
    shell->mCurLevelData->mMonster = std::move(turns);
    return true;
}

std::optional<std::vector<std::int32_t>> MapMonsterEdit::GetTurnMoney() const {
    std::vector<std::int32_t> money;
    int number = 1;
    for (const MapTurnItem* turn : Turns()) {
        std::optional<std::int32_t> award = turn->GetAward(number);
        if (!award) {
            return std::nullopt;
        }
        long long total = *award;
        int position = 1;
        for (const MapWaveItem* wave : turn->Waves()) {
            const std::string where = fmt::format("turn {} wave {}", number, position++);
            // Both fields are read before either is tested, so two bad fields are both reported.
            std::optional<std::int32_t> count = wave->WholeAt(MapWaveItem::kMonsterNum, where);
            std::optional<std::int32_t> each = wave->WholeAt(MapWaveItem::kAward, where);
            if (!count || !each) {
                return std::nullopt;
            }
            total += static_cast<long long>(*count) * *each;
        }
        money.push_back(clamped(total));
        ++number;
    }
    return money;
}

// Leaves the waves out: award 50 with a wave of 10 monsters at 3 gives 50 here and 80 in
// GetTurnMoney.
std::optional<std::vector<std::int32_t>> MapMonsterEdit::GetMonsterMoney() const {
    std::vector<std::int32_t> awards;
    int number = 1;
    for (const MapTurnItem* turn : Turns()) {
        std::optional<std::int32_t> award = turn->GetAward(number++);
        if (!award) {
            return std::nullopt;
        }
        awards.push_back(*award);
    }
    return awards;
}

// Keeps texts rather than parsed numbers, so undo can also bring back a field that holds no valid
// number.
MapMonsterEdit::Snapshot MapMonsterEdit::TakeSnapshot() const {
    Snapshot snapshot;
    for (const MapTurnItem* turn : Turns()) {
        TurnRow row;
        row.award = turn->mAward.get() != nullptr ? turn->mAward->text() : std::string();
        for (const MapWaveItem* wave : turn->Waves()) {
            row.waves.push_back({wave->sceneObject()->name(), wave->GetTexts()});
        }
        snapshot.push_back(std::move(row));
    }
    return snapshot;
}

void MapMonsterEdit::Restore(const Snapshot& snapshot) {
    std::vector<MapTurnItem*> turns = Turns();
    // Only the counts of turns and of waves per turn decide on a rebuild; differing texts are
    // written into the existing rows below.
    bool sameRows = turns.size() == snapshot.size();
    for (std::size_t i = 0; sameRows && i < turns.size(); ++i) {
        sameRows = turns[i]->Waves().size() == snapshot[i].waves.size();
    }
    if (!sameRows) {
        // Rows came or went: build them again.
        DestroyAll();
        for (const TurnRow& stored : snapshot) {
            if (MapTurnItem* turn = MakeTurn()) {
                for (std::size_t w = 0; w < stored.waves.size(); ++w) {
                    // Adds the wave rows only; their texts and names are set in the loop below.
                    turn->AddWave();
                }
            }
        }
        turns = Turns();
    }
    // Only values changed: the rows stay (and with them the list's scroll position).
    for (std::size_t i = 0; i < turns.size() && i < snapshot.size(); ++i) {
        if (lk::InputField* award = turns[i]->mAward.get()) {
            award->setTextWithoutNotify(snapshot[i].award);
        }
        std::vector<MapWaveItem*> waves = turns[i]->Waves();
        for (std::size_t w = 0; w < waves.size() && w < snapshot[i].waves.size(); ++w) {
            waves[w]->SetTexts(snapshot[i].waves[w].texts);
            waves[w]->sceneObject()->setName(snapshot[i].waves[w].name);
        }
    }
    // Set directly instead of through Commit, so the restored rows are what the next edit is
    // compared with.
    lastStep_ = snapshot;
}

// A field left as it was gives equal snapshots and so no empty step in the history.
void MapMonsterEdit::Commit(const std::string& name) {
    Snapshot after = TakeSnapshot();
    if (after == lastStep_) {
        return;
    }
    // Moves the baseline on before the shell is looked up, so it matches the rows even when no
    // history can take the step.
    Snapshot before = std::exchange(lastStep_, after);
    MapDataEdit* shell = Shell();
    if (shell == nullptr) {
        return;
    }
    RecordChange(shell->History(), name, this, &MapMonsterEdit::Restore, std::move(before),
                 std::move(after));
}

} // namespace lumenkite
