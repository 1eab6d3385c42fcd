#pragma once
// A resource back-end that serves text assets from memory and counts the loads of each path, for
// the record table tests.

#include "common/StubLoader.h"
#include "engine/assets/TextAsset.h"

#include <map>
#include <memory>
#include <string>

namespace lumenkite::test {

class TextFilesLoader final : public StubLoader {
public:
    using StubLoader::LoadAsset;

    std::map<std::string, std::string> files; // asset path → content
    std::map<std::string, int> loads;         // asset path → number of LoadAsset calls

    std::shared_ptr<lk::Asset> LoadAsset(const std::string& path,
                                         const lk::RecordDesc& type) override {
        ++loads[path];
        auto it = files.find(path);
        if (it == files.end() || !lk::TextAsset::staticClass().derivesFrom(type)) {
            return nullptr;
        }
        return std::make_shared<lk::TextAsset>(path, it->second);
    }
};

} // namespace lumenkite::test
