#pragma once
// The back-end for work in the authoring environment.
//
// By default it resolves nothing: every load gives none, an asynchronous load never calls back,
// and instantiating from a path throws lk::NothingToInstantiate. With project-path look-up
// switched on (`lumenkite run --loader editor --editor-assets`) it loads any asset straight from
// the project folder by its asset path ("Assets/…", extension included) through the running
// project's resource store; asynchronous loads then call back from the next CheckAsyn.

#include "resources/loaders/InstancingLoader.h"

#include <string>
#include <vector>

namespace lumenkite {

class EditorLoader final : public InstancingLoader {
public:
    using InstancingLoader::LoadAsset;
    using InstancingLoader::LoadAssetAsyn;

    // Project-path look-up for the loaders created from now on.
    static inline bool ProjectPathLookup = false;

    EditorLoader() : projectPaths_(ProjectPathLookup) {}

    void Init() override {}
    bool IsInit() const override { return true; }
    void Clean() override {}
    void CheckAsyn() override;
    void Dispose() override;

    std::shared_ptr<lk::Asset> LoadAsset(const std::string& assetPath,
                                         const lk::RecordDesc& type) override;
    void LoadAssetAsyn(const std::string& assetPath, const lk::RecordDesc& type,
                       AssetCallback callBack) override;

    bool LooksUpProjectPaths() const { return projectPaths_; }
    std::string LookupRule(const std::string& assetPath) const override;
    // The project's files below `folder`, with project-path look-up; a folder outside Assets or
    // with a ".." part lists nothing (with a warning).
    std::vector<std::string> ListAssets(const std::string& folder) const override;

private:
    struct Pending {
        std::string path;
        const lk::RecordDesc* type;
        AssetCallback callBack;
    };

    void finishPending();

    bool projectPaths_;
    std::vector<Pending> pending_;
};

} // namespace lumenkite
