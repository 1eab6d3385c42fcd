#pragma once
// An index of chosen descendants of an object (usually a template instance) by their path, so
// scripts fetch "Panel/Bottom/Btn" instead of walking the hierarchy.
//
// A path starts with the own object's name, "(Clone)" removed, then the name of each level
// below it down to the indexed object, joined by "/". The index is built when the component is
// created; later changes of the hierarchy are not seen until BuildIndex() runs again.

#include "engine/object/Handle.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite {

class GameObjectIndex : public lk::Behaviour {
    LK_CLASS(GameObjectIndex, lk::Behaviour)
public:
    // Path → indexed object. Run-time state, rebuilt by BuildIndex(); scripts may replace it.
    std::map<std::string, lk::Handle<lk::SceneObject>, std::less<>> mIndexDic;
    // The transforms to index, in order; a later one with the same path replaces an earlier one.
    // Even an empty list takes "(Clone)" out of the object's name.
    std::vector<lk::Handle<lk::Transform>> mIndexList;
    // There is no list at all (a script assigned nil to mIndexList): BuildIndex indexes nothing
    // and leaves the name alone. Scenes and copies always have a list, empty or not.
    bool mIndexListIsNil = false;
    lk::Handle<lk::Transform> mSelf;

    void awake() override { BuildIndex(); }

    // Starts a new, empty index and fills it from mIndexList. Entries that are missing or lie
    // outside the own object are reported and left out.
    void BuildIndex();
    // The object stored under exactly `childpath`, or null.
    lk::SceneObject* Find(std::string_view childpath) const;

    static void describe(lk::TypeBuilder<GameObjectIndex>& t) {
        t.field("mIndexList", &GameObjectIndex::mIndexList)
            .method("BuildIndex", &GameObjectIndex::BuildIndex);
    }

private:
    // Appends the path of `cur` to `build`; false when `cur` does not lie under mSelf.
    bool FindIndex(const lk::Transform& cur, std::string& build) const;
};

} // namespace lumenkite
