// The system's small helpers for scripts: CommonTools (LevelFolder) and GameObjectIndex
// (descendants by path).

#include "components/GameObjectIndex.h"
#include "core/CommonTools.h"
#include "script/bridge/LuaBinding.h"
#include "script/wrap/ScriptApi.h"

#include <map>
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
        // Path → object (a copy; destroyed objects are left out).
        .getter("mIndexDic",
                [](const GameObjectIndex& index) {
                    std::map<std::string, lk::SceneObject*> out;
                    for (const auto& [path, object] : index.mIndexDic) {
                        if (lk::SceneObject* o = object.get()) {
                            out.emplace(path, o);
                        }
                    }
                    return out;
                })
        .property(
            "mIndexList",
            [](const GameObjectIndex& index) {
                std::vector<lk::Transform*> out;
                for (const auto& t : index.mIndexList) {
                    out.push_back(t.get());
                }
                return out;
            },
            [](GameObjectIndex& index, const std::vector<lk::Transform*>& list) {
                index.mIndexList.assign(list.begin(), list.end());
            });
}

} // namespace lumenkite
