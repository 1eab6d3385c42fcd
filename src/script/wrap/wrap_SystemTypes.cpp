// The system's small helpers for scripts: CommonTools (LevelFolder) and GameObjectIndex
// (descendants by path).

#include "components/GameObjectIndex.h"
#include "core/CommonTools.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"

#include <map>
#include <optional>
#include <vector>

namespace lumenkite {

void bindSystemTypes(lua_State* L) {
    lua::TableBinder(L, "CommonTools").function("LevelFolder", &CommonTools::LevelFolder);

    lua::ClassBinder<GameObjectIndex>(L, "GameObjectIndex")
        .base<lk::Behaviour>()
        // The set-up that runs when the component is created: the index rebuilt from
        // mIndexList.
        .method("Awake", &GameObjectIndex::BuildIndex)
        .method("BuildIndex", &GameObjectIndex::BuildIndex)
        .method("Find", [](const GameObjectIndex& index,
                           const std::string& childpath) { return index.Find(childpath); })
        // Path → object (a copy; destroyed objects are left out). Assigning a table replaces
        // the index, as it stands, until the next BuildIndex.
        .property(
            "mIndexDic",
            [](const GameObjectIndex& index) {
                std::map<std::string, lk::SceneObject*> out;
                for (const auto& [path, object] : index.mIndexDic) {
                    if (lk::SceneObject* o = object.get()) {
                        out.emplace(path, o);
                    }
                }
                return out;
            },
            [](GameObjectIndex& index, const std::map<std::string, lk::SceneObject*>& dic) {
                index.mIndexDic.clear();
                for (const auto& [path, object] : dic) {
                    index.mIndexDic.emplace(path, object);
                }
            })
        // The transforms to index; nil means no list at all (nothing indexed, name kept).
        .property(
            "mIndexList",
            [](const GameObjectIndex& index) -> std::optional<std::vector<lk::Transform*>> {
                if (index.mIndexListIsNil) {
                    return std::nullopt;
                }
                std::vector<lk::Transform*> out;
                for (const auto& t : index.mIndexList) {
                    out.push_back(t.get());
                }
                return out;
            },
            [](GameObjectIndex& index, const std::optional<std::vector<lk::Transform*>>& list) {
                index.mIndexListIsNil = !list;
                index.mIndexList.clear();
                if (list) {
                    index.mIndexList.assign(list->begin(), list->end());
                }
            });
}

} // namespace lumenkite
