/*
 * Builds a map from hierarchy paths to listed objects, so that a lookup is one map search.
 * BuildIndex() first cleans the object's own name, then has FindIndex() climb from each entry to
 * this object and assemble the path on the way back.
 */
#include "components/GameObjectIndex.h"

#include "engine/log/Log.h"

namespace lumenkite {

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

std::string withoutClone(std::string name) {
    // The search resumes where the text was cut, so repeated suffixes go too: "Btn(Clone)(Clone)"
    // becomes "Btn".
    for (std::size_t at = name.find(kCloneSuffix); at != std::string::npos;
         at = name.find(kCloneSuffix, at)) {
        name.erase(at, kCloneSuffix.size());
    }
    return name;
}

} // namespace

void GameObjectIndex::BuildIndex() {
    mIndexDic.clear();
    if (mIndexListIsNil) {
        return;
    }
    mSelf = transform();
    lk::SceneObject& self = *sceneObject();
    // The rename must precede the loop, because each path begins with this name. Descendants keep
    // their names, "(Clone)" included.
    self.setName(withoutClone(self.name()));
    for (std::size_t i = 0; i < mIndexList.size(); ++i) {
        lk::Transform* t = mIndexList[i].get();
        if (t == nullptr) {
            lk::log::warning("GameObjectIndex on '{}': entry {} of mIndexList is missing",
                             self.name(), i);
            continue;
        }
        std::string path;
        if (!FindIndex(*t, path)) {
            lk::log::error("GameObjectIndex on '{}': '{}' is not under this object and is not "
                           "indexed",
                           self.name(), t->sceneObject()->path());
            continue;
        }
        mIndexDic.insert_or_assign(std::move(path), t->sceneObject());
    }
}

// Recursion reaches mSelf before anything is appended, so names come out top down, as in
// "Panel/Bottom/Btn". When the root is reached without meeting mSelf, `build` is left untouched.
bool GameObjectIndex::FindIndex(const lk::Transform& cur, std::string& build) const {
    if (&cur != mSelf.get()) {
        const lk::Transform* parent = cur.parent();
        if (parent == nullptr || !FindIndex(*parent, build)) {
            return false;
        }
        build += '/';
    }
    build += cur.sceneObject()->name();
    return true;
}

lk::SceneObject* GameObjectIndex::Find(std::string_view childpath) const {
    auto it = mIndexDic.find(childpath);
    return it == mIndexDic.end() ? nullptr : it->second.get();
}

} // namespace lumenkite
