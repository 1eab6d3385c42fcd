/*
 * Fills the summary labels from the shell's open level and adds one text row per turn by copying a
 * template. Refresh prefers the live figures of the other tabs and turns to the level record for
 * beds and turns when their tab is absent. Figures are recomputed on enabling, so edits made while
 * the panel stays open do not show until Refresh runs again.
 */
#include "editor/MapInfoPreview.h"

#include "editor/MapDataEdit.h"
#include "editor/MapMonsterEdit.h"
#include "editor/MapRoadEdit.h"
#include "editor/MapTowerEdit.h"
#include "engine/player/Player.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CompositeFormat.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>

namespace lumenkite {

// The template row is only a pattern for copies and is hidden so that it does not show as an extra
// turn.
void MapInfoPreview::awake() {
    if (lk::SceneObject* row = mTurmDemo.get()) {
        row->setActive(false);
    }
}

void MapInfoPreview::onEnable() {
    Refresh();
}

void MapInfoPreview::Refresh() {
    MapDataEdit* shell = Shell();
    if (shell == nullptr || !shell->mCurLevelData) {
        return;
    }
    const LevelData& level = *shell->mCurLevelData;
    auto show = [](const lk::Handle<lk::TextLabel>& label, const std::string& text) {
        if (lk::TextLabel* l = label.get()) {
            l->setText(text);
        }
    };
    show(mLevel, std::to_string(level.mLevelId));
    // The beds on the map; the record's as read when the screen has no tower-bed tab.
    MapTowerEdit* towers = shell->mMapTowerEdit.get();
    // The cast gives both branches the signed type that count_if returns for a vector.
    auto beds =
        towers != nullptr
            ? static_cast<std::ptrdiff_t>(towers->Beds().size())
            : std::count_if(level.mSceneNodes.begin(), level.mSceneNodes.end(),
                            [](const SceneNode& n) { return n.mType == SceneNodeType::TowerBed; });
    show(mTower, std::to_string(beds));
    MapRoadEdit* roads = shell->mMapRoadEdit.get();
    // Without a road editor both road figures read 0, as the record is not consulted for them.
    show(mEnter, std::to_string(roads != nullptr ? roads->GetRoadCount() : 0));
    show(mRoad, fmt::format("{}", roads != nullptr ? roads->GetRoadLength() : 0.0f));

    MapMonsterEdit* waves = shell->mMapMonsterEdit.get();
    std::optional<std::vector<std::int32_t>> turnMoney =
        waves != nullptr ? waves->GetTurnMoney() : TurnMoney(level);
    if (!turnMoney) {
        return; // a format error, logged: the turn figures stay as they were
    }
    const std::vector<std::int32_t>& money = *turnMoney;
    show(mTurn, std::to_string(money.size()));
    // The old rows go only after the turn money has been read, so a format error leaves the
    // previous list intact.
    for (const auto& row : mTurns) {
        if (lk::TextLabel* label = row.get()) {
            lk::destroy(label->sceneObject());
        }
    }
    mTurns.clear();
    // Wider than the 32-bit amounts, so adding up large turns does not overflow.
    long long total = 0;
    lk::SceneObject* demo = mTurmDemo.get();
    lk::SceneObject* rowRoot =
        mTurmItemRoot.get() != nullptr ? mTurmItemRoot->sceneObject() : nullptr;
    for (std::size_t i = 0; i < money.size(); ++i) {
        // Added before the template is tested, so the total is right even when no rows can be
        // made.
        total += money[i];
        if (demo == nullptr) {
            continue;
        }
        lk::SceneObject* row = lk::instantiate(*demo, rowRoot);
        // The template was switched off in awake, so the copy is switched on explicitly.
        row->setActive(true);
        lk::TextLabel* label = row->getComponentInChildren<lk::TextLabel>(true);
        if (label == nullptr) {
            continue;
        }
        mTurns.emplace_back(label);
        // Turns count from 1 on screen: a first turn with 300 gives "第1波:300".
        lk::Result<std::string> text =
            lk::text::formatComposite("第{0}波:{1}", {static_cast<int>(i + 1), money[i]});
        label->setText(text ? *text : std::string());
    }
    show(mMoney, std::to_string(total));
}

} // namespace lumenkite
