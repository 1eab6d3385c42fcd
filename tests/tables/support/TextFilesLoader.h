#pragma once
// A resource back-end that serves text assets from memory and counts the loads of each path, for
// the record table tests.

#include "engine/assets/TextAsset.h"
#include "resources/loaders/InstancingLoader.h"

#include <map>
#include <memory>
#include <string>

namespace lumenkite::test {

class TextFilesLoader final : public InstancingLoader {
public:
    using InstancingLoader::LoadAsset;
    using InstancingLoader::LoadAssetAsyn;

    std::map<std::string, std::string> files; // asset path → content
    std::map<std::string, int> loads;         // asset path → number of LoadAsset calls

    void Init() override {}
    bool IsInit() const override { return true; }
    void Clean() override {}
    void CheckAsyn() override {}
    void Dispose() override {}
    std::shared_ptr<lk::Asset> LoadAsset(const std::string& path,
                                         const lk::RecordDesc& type) override {
        ++loads[path];
        auto it = files.find(path);
        if (it == files.end() || !lk::TextAsset::staticClass().derivesFrom(type)) {
            return nullptr;
        }
        return std::make_shared<lk::TextAsset>(path, it->second);
    }
    void LoadAssetAsyn(const std::string&, const lk::RecordDesc&, AssetCallback) override {}
};

} // namespace lumenkite::test
