#pragma once
// The built-in resource store: every file below a folder named "Resources" anywhere in a
// project's Assets tree, found by its path below that folder without the extension —
// "ui/button" for Assets/Resources/ui/button.png and for Assets/Art/Resources/ui/button.png.
//
// Several files may have one name (the same name in two Resources folders, or button.png next
// to button.txt). A load by name tries them in the byte-wise order of their asset paths
// ("Assets/Art/Resources/ui/button.png" before "Assets/Resources/ui/button.png", ".png" before
// ".txt") and gives the first that loads as the wanted class. Names carry no extension: a name
// with one finds nothing. A name that no file has gives none without a message; a file that
// exists but cannot be loaded is logged.
//
// Loaded assets are cached by asset path until unloadUnusedAssets() finds nothing else holding
// them. The folders are scanned at construction (and by rescan()). Main thread only.

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/AssetRequest.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

class ResourceStore final : public AssetResolver {
public:
    // `projectFolder` holds the Assets folder.
    explicit ResourceStore(std::filesystem::path projectFolder);
    ~ResourceStore() override;
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    // The store of the running project, set by whoever runs it (the host, a test); null when
    // none is set. Not owned.
    static ResourceStore* current();
    static void setCurrent(ResourceStore* store);

    const std::filesystem::path& projectFolder() const;
    void rescan();

    // Every name, sorted; and the asset paths of one name in the order loads try them.
    std::vector<std::string> names() const;
    std::vector<std::string> pathsOf(std::string_view name) const;

    // The first asset of that name that is a `wanted` (any asset by default), or none.
    std::shared_ptr<Asset> load(std::string_view name,
                                const RecordDesc& wanted = Asset::staticClass());
    template <class T>
    std::shared_ptr<T> load(std::string_view name) {
        return assetAs<T>(load(name, T::staticClass()));
    }

    // The same load, read and decoded on a worker; completes on a later frame of the running
    // player (never inside this call), with the asset or none in asset().
    std::shared_ptr<AssetRequest> loadAsync(std::string_view name,
                                            const RecordDesc& wanted = Asset::staticClass());

    // Drops the cached assets that nothing outside the store holds (repeating while dropping
    // one frees another); returns how many were dropped.
    std::size_t unloadUnusedAssets();

    // Any asset of the project by asset path ("Assets/…"), cached like the others: what atlases,
    // templates and record assets refer to. Null (logged) when missing or not loadable; null
    // without a message when it is not a `wanted`.
    std::shared_ptr<Asset> loadPath(const std::string& assetPath,
                                    const RecordDesc& wanted = Asset::staticClass());
    std::shared_ptr<Asset> resolve(const std::string& path, const RecordDesc& wanted) override;

    bool isCached(std::string_view assetPath) const;

    // The files at these asset paths changed on disk (hot reload): cached texts and pictures
    // take the new content in place, so every holder sees it; other cached assets are read
    // again on their next load. New files get their names. Returns the paths that were cached.
    std::vector<std::string> reload(const std::vector<std::string>& assetPaths);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace lk
